// The loader under Windows: the plug-in and the value-text libraries are DLLs, the module
// handle is what the host's library table holds, the texts are the DLL's string table.
#include <windows.h>

#include "hostsim/library_files.h"
#include "hostsim/loader.h"

namespace host {

namespace library_files {

void* open(const std::string& path) { return reinterpret_cast<void*>(LoadLibraryA(path.c_str())); }

void* symbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void close(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

std::string lastFailure() {
    const DWORD code = GetLastError();
    char text[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        text, sizeof(text), nullptr);
    std::string reason(text, length);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    return reason.empty() ? "error " + std::to_string(code) : reason + " (error " + std::to_string(code) + ")";
}

std::string programPath() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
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
    HMODULE library = LoadLibraryExA(path.c_str(), nullptr, full ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
    if (library == nullptr) {
        error_ = "cannot load the value-text library " + path + ": " + library_files::lastFailure();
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

}  // namespace host
