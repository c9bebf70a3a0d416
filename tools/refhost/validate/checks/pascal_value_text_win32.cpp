/*
 * Loads the Pascal value-text library from the program's folder through the host's plugin and
 * hands it the two functions of the run's own value-text library to forward to. Marks reach it
 * through a procedure of the same file, looked up by path on each call, so no state is kept here.
 */
#include "hostsim/loader.h"
#include "refhost/validate/checks/pascal_value_text.h"

namespace refhost::validate {
namespace {

using ForwardTo = void(__stdcall*)(void* toFloat, void* toNormalForm);
using MarkText = void(__stdcall*)(const char16_t* text, std::uint32_t answer, const std::uint8_t* extended);

constexpr const char* kFile = "refhost_pascal_valuetext.dll";

std::string path() { return hostsim::programFolder() + kFile; }

MarkText marker(LibraryHost& host) {
    return reinterpret_cast<MarkText>(host.plugin().valueLibraryFileProcedure(path(), marking::kMarkTextName));
}

}  // namespace

const char* pascalValueTextUnavailable() { return nullptr; }

std::uint32_t pascalValueText(LibraryHost& host) {
    hostsim::Plugin& plugin = host.plugin();
    const std::uint32_t module = plugin.loadValueLibraryFile(path());
    const auto forward = reinterpret_cast<ForwardTo>(plugin.valueLibraryFileProcedure(path(), "ForwardTo"));
    // Checked before forwarding: a file that lacks either procedure counts as no library at all.
    if (module == 0 || forward == nullptr || marker(host) == nullptr) return 0;
    // The order is fixed by ForwardTo: StrVumToFloat first, then StrToStrVum.
    forward(plugin.valueLibraryFileProcedure(host.valueTextFile(), "StrVumToFloat"),
            plugin.valueLibraryFileProcedure(host.valueTextFile(), "StrToStrVum"));
    return module;
}

void markValueText(LibraryHost& host, const std::u16string& text, marking::MarkedAnswer answer,
                   const ExtendedBits& extended) {
    if (const MarkText mark = marker(host)) mark(text.c_str(), static_cast<std::uint32_t>(answer), extended.data());
}

void forgetMarks(LibraryHost& host) {
    // A null text is the sign to drop all marks.
    if (const MarkText mark = marker(host)) mark(nullptr, 0, nullptr);
}

}  // namespace refhost::validate
