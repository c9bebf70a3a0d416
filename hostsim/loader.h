// Loading the plug-in and the stand-in value-text libraries as a host does: by file name
// from the folder of the running program, exports found by name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hostsim/exports.h"
#include "platform/native_host.h"

namespace hostsim {

// The folder the test program or the reference host runs from, with a trailing slash.
std::string programFolder();
// The plug-in's file name, and that of the value-text library `name` ("pelmorad"), as
// this platform spells them: Kovask.dll and pelmorad.dll, natively libKovask.so ...
std::string pluginFile();
std::string valueLibraryFile(const std::string& name);

class Plugin {
public:
    // Loads the plug-in file `file` (Kovask.dll, or libKovask.so natively, when empty) from
    // `folder` (the program's folder when empty); see loaded(). The value-text libraries
    // are looked for in the same folder.
    explicit Plugin(const std::string& folder = "", const std::string& file = "");
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    [[nodiscard]] bool loaded() const { return module_ != nullptr; }
    // Why the plug-in, or the last value-text library asked for, could not be loaded, in one
    // line with the system's reason.
    [[nodiscard]] const std::string& error() const { return error_; }

    const Exports& api() const { return exports_; }
    const Exports* operator->() const { return &exports_; }

    // Unloads the library and loads it again: its globals start from 0. Value libraries
    // loaded through this object are unloaded too.
    void reload();

    // The module handle of a loaded value-text library (e.g. "pelmorad",
    // "pelmorad_no_strtostrvum"), as it stands in the host's library table; 0 when it
    // cannot be loaded. Natively the handle is one the plug-in's loader stand-in gives.
    std::uint32_t loadValueLibrary(const std::string& name);
    // The same for the value-text library at `path`, wherever it lies (a user's own).
    std::uint32_t loadValueLibraryFile(const std::string& path);

    // Export `symbol` of the value-text library `name`, as the host process sees it: the
    // same loaded module the plug-in calls into (nullptr when there is none).
    void* valueLibraryProcedure(const std::string& name, const char* symbol);
    // The same for the value-text library at `path`.
    void* valueLibraryFileProcedure(const std::string& path, const char* symbol);

    // String resource `id` read from the loaded library's own string table.
    std::u16string stringResource(std::uint32_t id) const;

    // The loaded library's export `name`, or nullptr.
    void* procedure(const char* name) const;

    // Natively only (loader_posix.cpp), the loaded library's system table: its loader,
    // bitmaps and lock as the host sees them, and the system calls a test may steer.
    kovask::platform::NativeSystem& system() const;

    void* module() const { return module_; }
    const std::string& folder() const { return folder_; }

private:
    bool open();
    void close();
    void freeValueLibraries();

    std::string folder_;
    std::string file_;
    std::string error_;
    void* module_ = nullptr;
    std::vector<void*> valueLibraries_;
    std::vector<void*> hostModules_;  // value libraries the host side opened itself
    Exports exports_;
};

// The plug-in loaded once for a test program; the program stops with the reason when it
// cannot be loaded.
Plugin& plugin();

// The two functions a value-text library has, looked up by name.
inline constexpr const char* kValueTextFunctions[2] = {"StrVumToFloat", "StrToStrVum"};

// Why the library at `path` is no value-text library this host can use: it cannot be
// loaded (the loader's reason), or it lacks one of the two functions; empty when it is one.
std::string valueTextProblem(const std::string& path);

// The call counters of the stand-in value-text library "pelmorad", and what the last call
// of StrVumToFloat in its unusual variant "pelmorad_unusual" read: the units before the NUL.
namespace value_text_calls {
void reset();
std::uint32_t strVumToFloat();
std::uint32_t unusualLastTextLength();
}  // namespace value_text_calls

}  // namespace hostsim
