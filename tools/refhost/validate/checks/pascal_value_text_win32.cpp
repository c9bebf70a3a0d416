#include <windows.h>

#include <algorithm>
#include <atomic>

#include "hostsim/value_text_calls.h"
#include "refhost/validate/checks/pascal_value_text.h"

namespace refhost::validate {
namespace {

// What the forwarding functions call: the run's value-text library.
std::atomic<hostsim::StrVumToFloatFunction> realToFloat{nullptr};
std::atomic<hostsim::StrToStrVumFunction> realToNormalForm{nullptr};

constexpr char16_t kFill = u'\xA5A5';
constexpr std::uint32_t kUpperBytes = 0xA5A5A500;

}  // namespace

const char* pascalValueTextUnavailable() { return nullptr; }

std::uint32_t pascalValueText(LibraryHost& host) {
    hostsim::Plugin& plugin = host.plugin();
    realToFloat = reinterpret_cast<hostsim::StrVumToFloatFunction>(
        plugin.valueLibraryFileProcedure(host.valueTextFile(), "StrVumToFloat"));
    realToNormalForm = reinterpret_cast<hostsim::StrToStrVumFunction>(
        plugin.valueLibraryFileProcedure(host.valueTextFile(), "StrToStrVum"));
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr)));
}

}  // namespace refhost::validate

// refhost's own exports (linked with --kill-at, so by these plain names), found by the
// library through the module handle above.
extern "C" __declspec(dllexport) long double __stdcall StrVumToFloat(const char16_t* text) {
    return refhost::validate::realToFloat.load()(text);
}

extern "C" __declspec(dllexport) std::uint32_t __stdcall StrToStrVum(char16_t* buffer, std::int32_t capacity) {
    using namespace refhost::validate;
    const bool invalid = realToNormalForm.load()(buffer, capacity) != 0;
    if (capacity > 0) {
        char16_t* end = buffer + capacity;
        char16_t* nul = std::find(buffer, end, u'\0');
        if (nul != end) std::fill(nul + 1, end, kFill);
    }
    return kUpperBytes | (invalid ? 1U : 0U);
}
