// The scratch folders under Windows: in the user's own temporary folder. A run's lock is
// a file opened for no one else to share and deleted when it closes: while the run lives
// nobody else can open it, and when the run ends, however it ends, the system closes it.
#include <windows.h>

#include "hostsim/text_conversion.h"
#include "refhost/validate/run/scratch.h"

namespace refhost::validate::scratch {
namespace {

std::wstring wide(const std::string& text) {
    const std::u16string units = hostsim::utf16(text);
    return {units.begin(), units.end()};
}

std::string narrow(const wchar_t* text) { return hostsim::utf8(reinterpret_cast<const char16_t*>(text)); }

// How a run waits for its own lock, which another run may hold for as long as it takes to
// remove a folder of the same name: a try every 10 ms, for a minute at the most (a file
// that stays refused, read-only say, is no lock to wait for).
constexpr DWORD kRetryMilliseconds = 10;
constexpr int kTries = 6000;

}  // namespace

std::string temporaryFolder() {
    wchar_t temporary[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temporary);
    return narrow(temporary);
}

char separator() { return '\\'; }

std::uint32_t processId() { return GetCurrentProcessId(); }

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(wide(folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = narrow(found.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

std::optional<RunLock> RunLock::take(const std::string& path, bool wait) {
    for (int tried = 1;; ++tried) {
        // Not inherited: the checks' processes must not keep their run's lock.
        HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) return RunLock(path, reinterpret_cast<std::intptr_t>(file));
        const DWORD why = GetLastError();
        if (!wait || tried == kTries || (why != ERROR_SHARING_VIOLATION && why != ERROR_ACCESS_DENIED)) {
            return std::nullopt;
        }
        Sleep(kRetryMilliseconds);
    }
}

RunLock::~RunLock() {
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

void removeFolder(const std::string& path) {
    // A link to a folder elsewhere is left as it is, with what it points to.
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return;
    }
    for (const std::string& name : namesIn(path + "\\")) DeleteFileW(wide(path + "\\" + name).c_str());
    RemoveDirectoryW(wide(path).c_str());
}

bool makeFolder(const std::string& path) {
    if (CreateDirectoryW(wide(path).c_str(), nullptr)) return true;
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

}  // namespace refhost::validate::scratch
