// The loader natively: the plug-in and the value-text libraries are shared objects; the
// plug-in's system table stands in for the Windows loader and its string table.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "hostsim/library_files.h"
#include "hostsim/loader.h"
#include "platform/native_host.h"

namespace hostsim {

namespace library_files {

// With RTLD_NOW a library with an unresolved function fails here, where lastFailure() can tell
// why, not at its first call; RTLD_LOCAL keeps its exports out of the symbol search of libraries
// loaded later.
void* open(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }

void* symbol(void* library, const char* name) { return dlsym(library, name); }

void close(void* library) { dlclose(library); }

std::string lastFailure(const std::string& /*path*/) {
    // dlerror() clears its message on being read, so one call's result serves both the test and
    // the text.
    const char* reason = dlerror();
    return reason != nullptr ? reason : "no reason given";
}

std::string programPath() {
    char path[PATH_MAX] = {};
    // readlink() writes no NUL and returns the length, or -1 on failure, which gives an empty
    // path.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return {path, length > 0 ? static_cast<std::size_t>(length) : 0};
}

}  // namespace library_files

std::string pluginFile() { return "libKovask.so"; }
std::string valueLibraryFile(const std::string& name) { return "lib" + name + ".so"; }

void Plugin::freeValueLibraries() {
    // The handles go back to the loader that gave them, in the plug-in itself, so this has to run
    // while the plug-in is still loaded.
    for (void* handle : valueLibraries_)
        system().freeModule(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle)));
}

std::uint32_t Plugin::loadValueLibraryFile(const std::string& path) {
    const std::uint32_t handle = system().loadModule(path.c_str());
    if (handle == 0) error_ = "cannot load the value-text library " + path + ": " + library_files::lastFailure(path);
    // Each successful load adds an entry, so a path loaded twice is freed twice.
    if (handle != 0) valueLibraries_.push_back(reinterpret_cast<void*>(static_cast<std::uintptr_t>(handle)));
    return handle;
}

std::u16string Plugin::stringResource(std::uint32_t id) const {
    const char16_t* text = system().findString.load()(id);
    return text == nullptr ? std::u16string() : std::u16string(text);
}

kovask::platform::NativeSystem& Plugin::system() const {
    using Accessor = kovask::platform::NativeSystem* (*)();
    // Looked up at every call, so after a reload the table is the newly loaded library's.
    auto accessor = reinterpret_cast<Accessor>(procedure("KovaskNativeSystem"));
    if (accessor == nullptr) {
        std::fprintf(stderr, "the plug-in %s%s lacks KovaskNativeSystem\n", folder_.c_str(), file_.c_str());
        std::exit(2);
    }
    return *accessor();
}

}  // namespace hostsim
