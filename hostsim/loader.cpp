#include "hostsim/loader.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "hostsim/calling_convention.h"
#include "hostsim/library_files.h"

namespace hostsim {
namespace {

// A missing export is bound as null without complaint; open() looks for those once the slots are
// filled.
template <class Sig>
void bindExport(Export<Sig>& slot, const char* name, const Plugin& plugin) {
    slot.bind(name, plugin.procedure(name));
}

}  // namespace

namespace {
void stopOnBrokenConvention(const char* name, std::uint32_t problems, std::uint32_t slotBytes) {
    std::fprintf(stderr,
                 "%s broke the stdcall convention (problems 0x%x: 1 ebx, 2 esi, 4 edi, 8 esp, 16 mark, 32 ebp, "
                 "64 x87 control word, 128 MXCSR, 256 x87 exception pending, 512 x87 stack not empty; "
                 "%u bytes of slots, %d left on the stack)\n",
                 name, problems & convention::kProblemBits, slotBytes, convention::bytesLeft(problems));
    std::fflush(stderr);
    std::_Exit(3);
}
std::atomic<ConventionHandler> conventionHandler{&stopOnBrokenConvention};
}  // namespace

void setConventionHandler(ConventionHandler handler) {
    conventionHandler = handler == nullptr ? &stopOnBrokenConvention : handler;
}

namespace detail {
void conventionBroken(const char* name, std::uint32_t problems, std::uint32_t slotBytes) {
    conventionHandler.load()(name, problems, slotBytes);
}
}  // namespace detail

std::string programFolder() {
    const std::string folder = library_files::programPath();
    const std::size_t slash = folder.find_last_of("/\\");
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
    module_ = library_files::open(path);
    if (module_ == nullptr) {
        error_ = "cannot load the plug-in " + path + ": " + library_files::lastFailure(path);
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
    for (const char* name : kExportNames) {
        if (procedure(name) == nullptr) {
            error_ = std::string("the plug-in ") + path + " lacks the export " + name;
            close();
            return false;
        }
    }
    return true;
}

void Plugin::close() {
    if (module_ == nullptr) return;
    for (void* library : hostModules_) library_files::close(library);
    freeValueLibraries();
    library_files::close(module_);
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

void* Plugin::valueLibraryProcedure(const std::string& name, const char* symbol) {
    return valueLibraryFileProcedure(folder_ + valueLibraryFile(name), symbol);
}

void* Plugin::valueLibraryFileProcedure(const std::string& path, const char* symbol) {
    void* library = library_files::open(path);
    if (library == nullptr) return nullptr;
    void* found = library_files::symbol(library, symbol);
    // One reference per module is enough to keep it loaded until close().
    if (std::find(hostModules_.begin(), hostModules_.end(), library) != hostModules_.end()) {
        library_files::close(library);
    } else {
        hostModules_.push_back(library);
    }
    return found;
}

std::string valueTextProblem(const std::string& path) {
    // A bare file name is the one in the current folder, as the user means it, not one
    // the system's search finds.
    void* library = library_files::open(path.find_first_of("/\\") == std::string::npos ? "./" + path : path);
    if (library == nullptr)
        return "cannot load the value-text library " + path + ": " + library_files::lastFailure(path);
    std::string missing;
    for (const char* name : kValueTextFunctions) {
        if (library_files::symbol(library, name) == nullptr)
            missing += (missing.empty() ? "" : " and ") + std::string(name);
    }
    library_files::close(library);
    if (missing.empty()) return {};
    return "the value-text library " + path + " lacks " + missing;
}

namespace value_text_calls {
namespace {
using ResetFn = void(KOVASK_HOST_CALL*)();
using CountFn = std::uint32_t(KOVASK_HOST_CALL*)(std::uint32_t);
using LengthFn = std::uint32_t(KOVASK_HOST_CALL*)();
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

void* Plugin::procedure(const char* name) const { return library_files::symbol(module_, name); }

}  // namespace hostsim
