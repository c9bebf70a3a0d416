#include "refhost/validate/checks/decoy_module.h"

#include "hostsim/loader.h"

namespace refhost::validate {
namespace {

// `path` loaded as a value-text library when it has StrVumToFloat (or, with `withToFloat`
// false, not) and never StrToStrVum; 0 otherwise.
std::uint32_t loadedLacking(LibraryHost& host, const std::string& path, bool withToFloat) {
    hostsim::Plugin& plugin = host.plugin();
    const std::uint32_t module = plugin.loadValueLibraryFile(path);
    const bool hasToFloat = plugin.valueLibraryFileProcedure(path, "StrVumToFloat") != nullptr;
    const bool lacks = hasToFloat == withToFloat && plugin.valueLibraryFileProcedure(path, "StrToStrVum") == nullptr;
    return lacks ? module : 0;
}

}  // namespace

std::uint32_t decoyModule(LibraryHost& host) { return loadedLacking(host, host.libraryFile(), false); }

std::uint32_t partialValueText(LibraryHost& host) {
    return loadedLacking(host, hostsim::programFolder() + hostsim::valueLibraryFile("refhost_partial_valuetext"), true);
}

}  // namespace refhost::validate
