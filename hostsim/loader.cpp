/*
 * Loads the plug-in, binds its exports and keeps the value-text libraries loaded beside it,
 * through LoadLibrary on Windows and dlopen elsewhere. plugin() creates the shared instance at its
 * first call; open() fills the export table and leaves a message in error_ when it fails.
 * Libraries loaded later are noted in two lists, whose references close() gives back before it
 * lets the plug-in go. Function pointers and handles obtained from a Plugin therefore hold until
 * close() or reload(). The remaining functions check a value-text library, reach its counters and
 * report broken calling conventions.
 */
#include "hostsim/loader.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>

#include "hostsim/host_memory.h"
#else
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#endif

namespace host {
namespace {

#ifdef _WIN32
// A path as the wide loader takes it: a folder may have any letter in its name.
std::wstring widePath(const std::string& path) {
    // wchar_t has 16 bits on Windows, so the UTF-16 units carry over one for one, surrogate pairs
    // included.
    const std::u16string units = utf16(path);
    return {units.begin(), units.end()};
}
#endif

// A library opened by the host side itself; the same module the plug-in has, when it has it.
void* openLibrary(const std::string& path) {
#ifdef _WIN32
    return reinterpret_cast<void*>(LoadLibraryW(widePath(path).c_str()));
#else
    // RTLD_NOW makes an unresolved function fail the load here rather than at its first call;
    // RTLD_LOCAL keeps the library's symbols from resolving those of libraries loaded later.
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
}

// Why the last load of `path` failed, as the system says it, its inserts ("%1") filled
// with the path.
std::string loadFailure([[maybe_unused]] const std::string& path) {
#ifdef _WIN32
    // Read first, because the calls below may overwrite the thread's last error. For the same
    // reason this function has to run soon after the failed load.
    const DWORD code = GetLastError();
    const std::wstring file = widePath(path);
    std::array<DWORD_PTR, 4> inserts{};
    // All four inserts point at the path, so a message that uses more than %1 still finds a valid
    // string. The array holds pointers into file, which must outlive the FormatMessageW call.
    inserts.fill(reinterpret_cast<DWORD_PTR>(file.c_str()));
    wchar_t text[512] = {};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ARGUMENT_ARRAY, nullptr, code, 0,
                                        text, 512, reinterpret_cast<va_list*>(inserts.data()));
    std::string reason = utf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
    // System messages end in a full stop and a line break, which would stand before the code:
    // "Access is denied.\r\n" with code 5 becomes "Access is denied (error 5)". When the system
    // has no text, length is 0 and the result is just "error 5".
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    return reason.empty() ? "error " + std::to_string(code) : reason + " (error " + std::to_string(code) + ")";
#else
    // dlerror clears the message as it returns it, so a second call for the same failure would get
    // null.
    const char* reason = dlerror();
    return reason != nullptr ? reason : "no reason given";
#endif
}

void* librarySymbol(void* library, const char* symbol) {
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), symbol));
#else
    return dlsym(library, symbol);
#endif
}

void closeLibrary(void* library) {
#ifdef _WIN32
    FreeLibrary(static_cast<HMODULE>(library));
#else
    dlclose(library);
#endif
}

// A missing export is bound as null without complaint; open() looks for those once the slots are
// filled.
template <class Sig>
void bindExport(Export<Sig>& slot, const char* name, const Plugin& plugin) {
    slot.bind(name, plugin.procedure(name));
}

}  // namespace

namespace {
// The problems are bits added together: 9, printed as 0x9, means ebx (1) and esp (8). _Exit runs
// no destructors or exit handlers and need not flush streams, hence the explicit fflush before it.
void stopOnBrokenConvention(const char* name, std::uint32_t problems) {
    std::fprintf(stderr,
                 "%s broke the stdcall convention (problems 0x%x: 1 ebx, 2 esi, 4 edi, 8 esp, 16 mark, 32 ebp, "
                 "64 x87 control word, 128 MXCSR, 256 x87 exception pending, 512 x87 stack not empty)\n",
                 name, problems);
    std::fflush(stderr);
    std::_Exit(3);
}
// Atomic, so that a handler can be exchanged while another thread is reporting a problem.
std::atomic<ConventionHandler> conventionHandler{&stopOnBrokenConvention};
}  // namespace

// Null brings back the default handler, so the stored pointer can always be called.
void setConventionHandler(ConventionHandler handler) {
    conventionHandler = handler == nullptr ? &stopOnBrokenConvention : handler;
}

#ifdef _WIN32
namespace detail {
void conventionBroken(const char* name, std::uint32_t problems) { conventionHandler.load()(name, problems); }
}  // namespace detail
#endif

#ifdef _WIN32
std::string pluginFile() { return "Kovask.dll"; }
std::string valueLibraryFile(const std::string& name) { return name + ".dll"; }
#else
std::string pluginFile() { return "libKovask.so"; }
std::string valueLibraryFile(const std::string& name) { return "lib" + name + ".so"; }
#endif

std::string programFolder() {
#ifdef _WIN32
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::string folder = utf8(reinterpret_cast<const char16_t*>(path));
#else
    char path[PATH_MAX] = {};
    // readlink writes no terminator, so the string is built from the length returned; a failure
    // (-1) gives an empty string, which ends as "./" below.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    std::string folder(path, length > 0 ? static_cast<std::size_t>(length) : 0);
#endif
    const std::size_t slash = folder.find_last_of("/\\");
    // The separator is kept, because file names are appended directly: "/opt/bed/run" gives
    // "/opt/bed/".
    return slash == std::string::npos ? std::string("./") : folder.substr(0, slash + 1);
}

// An empty argument selects the default. A folder that is given is joined to file names as it
// stands, so it must end in a separator. A failed load does not throw; it shows in loaded() and
// error().
Plugin::Plugin(const std::string& folder, const std::string& file)
    : folder_(folder.empty() ? programFolder() : folder), file_(file.empty() ? pluginFile() : file) {
    open();
}

// The static is constructed once, at the first call, even when threads race for it. Callers get a
// loaded plug-in or the program ends with status 2, so they need not check.
Plugin& plugin() {
    static Plugin loaded;
    if (!loaded.loaded()) {
        std::fprintf(stderr, "%s\n", loaded.error().c_str());
        std::exit(2);
    }
    return loaded;
}

Plugin::~Plugin() { close(); }

bool Plugin::open() {
    const std::string path = folder_ + file_;
#ifdef _WIN32
    module_ = reinterpret_cast<void*>(LoadLibraryW(widePath(path).c_str()));
#else
    module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
    if (module_ == nullptr) {
        error_ = "cannot load the plug-in " + path + ": " + loadFailure(path);
        return false;
    }
    bindExport(exports_.PElectro, "PElectro", *this);
    bindExport(exports_.PrintCompo, "PrintCompo", *this);
    bindExport(exports_.GetTypOp, "GetTypOp", *this);
    bindExport(exports_.CalCompo, "CalCompo", *this);
    bindExport(exports_.CtlValCompo, "CtlValCompo", *this);
    bindExport(exports_.GetValCompo, "GetValCompo", *this);
    bindExport(exports_.ImagCompo, "ImagCompo", *this);
    bindExport(exports_.NumChgCompo, "NumChgCompo", *this);
    bindExport(exports_.ChangeCompo, "ChangeCompo", *this);
    bindExport(exports_.MakeCompo, "MakeCompo", *this);
    bindExport(exports_.PointCompo, "PointCompo", *this);
    bindExport(exports_.DonneCompo, "DonneCompo", *this);
    bindExport(exports_.SupImage, "SupImage", *this);
    bindExport(exports_.GetCompo, "GetCompo", *this);
    bindExport(exports_.Identity, "Identity", *this);
    bindExport(exports_.InitParCompo, "InitParCompo", *this);
    bindExport(exports_.RInCompo, "RInCompo", *this);
    bindExport(exports_.TypeCompoVisual, "TypeCompoVisual", *this);
    // The names are looked up afresh here, and the first one missing fails the whole load.
    for (const char* name : kExportNames) {
        if (procedure(name) == nullptr) {
            error_ = std::string("the plug-in ") + path + " lacks the export " + name;
            // Unloads the module and empties the slots just bound, so a failed open() leaves no
            // pointers into it.
            close();
            return false;
        }
    }
    return true;
}

// Does nothing when no module is loaded, so the destructor may follow a failed open() or an
// earlier close(). The value libraries go before the plug-in: natively they are freed through
// system(), which is itself an export of the plug-in and needs module_ still loaded.
void Plugin::close() {
    if (module_ == nullptr) return;
    for (void* library : hostModules_) closeLibrary(library);
#ifdef _WIN32
    for (void* library : valueLibraries_) FreeLibrary(static_cast<HMODULE>(library));
    FreeLibrary(static_cast<HMODULE>(module_));
#else
    for (void* handle : valueLibraries_)
        system().freeModule(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle)));
    dlclose(module_);
#endif
    hostModules_.clear();
    valueLibraries_.clear();
    module_ = nullptr;
    exports_ = Exports{};
}

// Value libraries are not loaded again, so callers have to repeat loadValueLibrary() and drop the
// handles they had.
void Plugin::reload() {
    close();
    if (!open()) {
        std::fprintf(stderr, "%s\n", error_.c_str());
        std::exit(2);
    }
}

std::uint32_t Plugin::loadValueLibrary(const std::string& name) {
    return loadValueLibraryFile(folder_ + valueLibraryFile(name));
}

// Returns the library's handle, or 0 with the reason in error_. Each successful load adds an entry
// to valueLibraries_, even for the same path, so that close() releases as many references as were
// taken.
std::uint32_t Plugin::loadValueLibraryFile(const std::string& path) {
#ifdef _WIN32
    // What a library named by a full path loads is looked for beside it first, as it is in
    // the simulator's folder (the flag is for full paths only).
    const bool full = path.size() > 2 && (path[1] == ':' || (path[0] == '\\' && path[1] == '\\'));
    // "C:\texts\a.dll" has a colon second and "\\server\a.dll" starts with two backslashes, so
    // both count as full; "a.dll" gets flag 0 and the usual search.
    HMODULE library = LoadLibraryExW(widePath(path).c_str(), nullptr, full ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
    if (library == nullptr) {
        error_ = "cannot load the value-text library " + path + ": " + loadFailure(path);
        return 0;
    }
    valueLibraries_.push_back(library);
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(library));
#else
    const std::uint32_t handle = system().loadModule(path.c_str());
    if (handle == 0) error_ = "cannot load the value-text library " + path + ": " + loadFailure(path);
    // The native handle is a 32-bit number; it is widened to fit the list of pointers, and close()
    // narrows it back.
    if (handle != 0) valueLibraries_.push_back(reinterpret_cast<void*>(static_cast<std::uintptr_t>(handle)));
    return handle;
#endif
}

// Returns null both when the library cannot be loaded and when it lacks the symbol. The library
// stays referenced in either of the remaining cases, so a function found here can be called until
// close().
void* Plugin::valueLibraryProcedure(const std::string& name, const char* symbol) {
    void* library = openLibrary(folder_ + valueLibraryFile(name));
    if (library == nullptr) return nullptr;
    void* found = librarySymbol(library, symbol);
    // One reference per module is enough to keep it loaded until close().
    if (std::find(hostModules_.begin(), hostModules_.end(), library) != hostModules_.end()) {
        // Opening a loaded module again adds a reference and returns the same handle; this gives
        // the extra one back.
        closeLibrary(library);
    } else {
        hostModules_.push_back(library);
    }
    return found;
}

// An empty result means the library loads and has the required functions. It is opened for this
// check alone and closed again before the answer is built.
std::string valueTextProblem(const std::string& path) {
    // A bare file name is the one in the current folder, as the user means it, not one
    // the system's search finds.
    void* library = openLibrary(path.find_first_of("/\\") == std::string::npos ? "./" + path : path);
    if (library == nullptr) return "cannot load the value-text library " + path + ": " + loadFailure(path);
    std::string missing;
    for (const char* name : kValueTextFunctions) {
        // Collects the missing names instead of stopping at the first; two of them read "A and B".
        if (librarySymbol(library, name) == nullptr) missing += (missing.empty() ? "" : " and ") + std::string(name);
    }
    closeLibrary(library);
    if (missing.empty()) return {};
    return "the value-text library " + path + " lacks " + missing;
}

namespace value_text_calls {
namespace {
#ifdef _WIN32
using ResetFn = void(__stdcall*)();
using CountFn = std::uint32_t(__stdcall*)(std::uint32_t);
using LengthFn = std::uint32_t(__stdcall*)();
#else
using ResetFn = void (*)();
using CountFn = std::uint32_t (*)(std::uint32_t);
using LengthFn = std::uint32_t (*)();
#endif
// Fn must match the function's real signature, as the cast checks nothing. On 32-bit Windows that
// includes __stdcall, where the callee clears its arguments off the stack. The look-up is repeated
// at each use, so no pointer outlives a reload().
template <class Fn>
Fn counterFunction(const char* symbol, const char* library = "pelmorad") {
    void* found = plugin().valueLibraryProcedure(library, symbol);
    if (found == nullptr) {
        std::fprintf(stderr, "%s lacks %s\n", library, symbol);
        std::exit(2);
    }
    return reinterpret_cast<Fn>(found);
}
}  // namespace

void reset() { counterFunction<ResetFn>("PelmoradResetCounters")(); }
std::uint32_t strVumToFloat() { return counterFunction<CountFn>("PelmoradCallCount")(0); }
std::uint32_t unusualLastTextLength() {
    return counterFunction<LengthFn>("PelmoradLastTextLength", "pelmorad_unusual")();
}
}  // namespace value_text_calls

void* Plugin::procedure(const char* name) const {
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module_), name));
#else
    return dlsym(module_, name);
#endif
}

#ifndef _WIN32
// Asked of the module each time rather than stored, so the reference belongs to the plug-in loaded
// now; one kept across reload() may dangle.
kovask::platform::NativeSystem& Plugin::system() const {
    using Accessor = kovask::platform::NativeSystem* (*)();
    auto accessor = reinterpret_cast<Accessor>(procedure("KovaskNativeSystem"));
    if (accessor == nullptr) {
        std::fprintf(stderr, "the plug-in %s%s lacks KovaskNativeSystem\n", folder_.c_str(), file_.c_str());
        std::exit(2);
    }
    return *accessor();
}
#endif

std::u16string Plugin::stringResource(std::uint32_t id) const {
#ifdef _WIN32
    const wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource itself instead of
    // copying. That text need not be terminated, so the returned length sets how much is copied
    // below.
    const int length = LoadStringW(static_cast<HMODULE>(module_), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0) return {};
    return {reinterpret_cast<const char16_t*>(text), static_cast<std::size_t>(length)};
#else
    const char16_t* text = system().findString.load()(id);
    // An id without a string gives an empty result, as on Windows.
    return text == nullptr ? std::u16string() : std::u16string(text);
#endif
}

}  // namespace host
