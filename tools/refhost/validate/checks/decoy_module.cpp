#include "refhost/validate/checks/decoy_module.h"

namespace refhost::validate {

std::uint32_t decoyModule(LibraryHost& host) {
    const std::uint32_t module = host.plugin().loadValueLibraryFile(host.libraryFile());
    const bool lacksBoth = host.plugin().valueLibraryFileProcedure(host.libraryFile(), "StrVumToFloat") == nullptr &&
                           host.plugin().valueLibraryFileProcedure(host.libraryFile(), "StrToStrVum") == nullptr;
    return lacksBoth ? module : 0;
}

}  // namespace refhost::validate
