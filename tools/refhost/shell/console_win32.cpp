// The console under Windows: the command line as UTF-16 turned into UTF-8, output in the
// console's wide text or as bytes, and a last-chance filter for a fault nothing caught.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "hostsim/text_conversion.h"
#include "refhost/shell/console.h"
#include "refhost/shell/exit_codes.h"

namespace refhost {
namespace {

UINT previousOutputPage = 0;

void restoreOutputPage() {
    if (previousOutputPage != 0) SetConsoleOutputCP(previousOutputPage);
}

// A fault that nothing caught ends the program with one line, not with Wine's backtrace.
LONG WINAPI lastChance(EXCEPTION_POINTERS* fault) {
    char line[96];
    std::snprintf(line, sizeof(line), "refhost: stopped by an uncaught fault, code 0x%08lX\n",
                  static_cast<unsigned long>(fault->ExceptionRecord->ExceptionCode));
    std::fputs(line, stderr);
    std::fflush(stderr);
    std::_Exit(kExitFault);
}

}  // namespace

std::vector<std::string> startConsole(int /*argc*/, char** /*argv*/) {
    std::vector<std::string> args;
    SetUnhandledExceptionFilter(lastChance);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    previousOutputPage = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
    std::atexit(restoreOutputPage);
    // Bytes out exactly as written: no CR added before each LF.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // The arguments in the ANSI code page would lose what it cannot hold ("µ", "Ω").
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; wide != nullptr && i < count; ++i)
        args.push_back(hostsim::utf8(reinterpret_cast<const char16_t*>(wide[i])));
    LocalFree(wide);
    return args;
}

// A console that Explorer opened for a double-clicked program holds that one process; one
// a command prompt opened holds the prompt too.
bool startedAlone() {
    DWORD mode = 0;
    DWORD processes[2];
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0 && GetConsoleProcessList(processes, 2) == 1;
}

void waitForKey() {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    FlushConsoleInputBuffer(input);
    INPUT_RECORD record{};
    DWORD read = 0;
    while (ReadConsoleInputW(input, &record, 1, &read) != 0 && read == 1) {
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
    }
}

// To a console the text goes as wide text in one piece: the console then shows every
// character whatever its code page, and no multi-byte sequence is split between writes.
// To a file or a pipe it goes as the UTF-8 bytes.
void writeTo(std::FILE* stream, std::string_view text) {
    HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode) != 0 && !text.empty()) {
        std::fflush(stream);
        const int size = static_cast<int>(text.size());
        const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(units), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), units);
        DWORD done = 0;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &done, nullptr);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace refhost
