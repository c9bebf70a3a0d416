// The loader under Windows: the plug-in and the value-text libraries are DLLs, the module
// handle is what the host's library table holds, the texts are the DLL's string table.
#include <windows.h>

#include <array>

#include "hostsim/library_files.h"
#include "hostsim/loader.h"
#include "hostsim/text_conversion.h"

namespace hostsim {

namespace {

// A path as the wide loader takes it: a folder may have any letter in its name.
std::wstring widePath(const std::string& path) {
    const std::u16string units = utf16(path);
    return {units.begin(), units.end()};
}

}  // namespace

namespace library_files {

void* open(const std::string& path) { return reinterpret_cast<void*>(LoadLibraryW(widePath(path).c_str())); }

void* symbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void close(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

std::string lastFailure(const std::string& path) {
    const DWORD code = GetLastError();
    const std::wstring file = widePath(path);
    std::array<DWORD_PTR, 4> inserts{};
    inserts.fill(reinterpret_cast<DWORD_PTR>(file.c_str()));
    wchar_t text[512] = {};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ARGUMENT_ARRAY, nullptr, code, 0,
                                        text, 512, reinterpret_cast<va_list*>(inserts.data()));
    std::string reason = utf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    return reason.empty() ? "error " + std::to_string(code) : reason + " (error " + std::to_string(code) + ")";
}

std::string programPath() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return utf8(reinterpret_cast<const char16_t*>(path));
}

}  // namespace library_files

std::string pluginFile() { return "Kovask.dll"; }
std::string valueLibraryFile(const std::string& name) { return name + ".dll"; }

void Plugin::freeValueLibraries() {
    for (void* library : valueLibraries_) FreeLibrary(static_cast<HMODULE>(library));
}

std::uint32_t Plugin::loadValueLibraryFile(const std::string& path) {
    // What a library named by a full path loads is looked for beside it first, as it is in
    // the simulator's folder (the flag is for full paths only).
    const bool full = path.size() > 2 && (path[1] == ':' || (path[0] == '\\' && path[1] == '\\'));
    HMODULE library = LoadLibraryExW(widePath(path).c_str(), nullptr, full ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
    if (library == nullptr) {
        error_ = "cannot load the value-text library " + path + ": " + library_files::lastFailure(path);
        return 0;
    }
    valueLibraries_.push_back(library);
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(library));
}

std::u16string Plugin::stringResource(std::uint32_t id) const {
    const wchar_t* text = nullptr;
    const int length = LoadStringW(static_cast<HMODULE>(module_), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0) return {};
    return {reinterpret_cast<const char16_t*>(text), static_cast<std::size_t>(length)};
}

}  // namespace hostsim
