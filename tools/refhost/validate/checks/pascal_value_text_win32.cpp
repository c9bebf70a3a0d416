#include "hostsim/loader.h"
#include "refhost/validate/checks/pascal_value_text.h"

namespace refhost::validate {
namespace {

using ForwardTo = void(__stdcall*)(void* toFloat, void* toNormalForm);

constexpr const char* kFile = "refhost_pascal_valuetext.dll";

}  // namespace

const char* pascalValueTextUnavailable() { return nullptr; }

std::uint32_t pascalValueText(LibraryHost& host) {
    hostsim::Plugin& plugin = host.plugin();
    const std::string path = hostsim::programFolder() + kFile;
    const std::uint32_t module = plugin.loadValueLibraryFile(path);
    const auto forward = reinterpret_cast<ForwardTo>(plugin.valueLibraryFileProcedure(path, "ForwardTo"));
    if (module == 0 || forward == nullptr) return 0;
    forward(plugin.valueLibraryFileProcedure(host.valueTextFile(), "StrVumToFloat"),
            plugin.valueLibraryFileProcedure(host.valueTextFile(), "StrToStrVum"));
    return module;
}

}  // namespace refhost::validate
