// The library's exports. Each variant is this file built with other switches:
// PELMORAD_WITH_VUMTOFLOAT and PELMORAD_WITH_STRTOSTRVUM leave a function out,
// PELMORAD_RAISING makes one function fault on every call (fault.h names which), and
// PELMORAD_UNUSUAL adds the texts of pelmorad_unusual.h. Nothing here throws except that
// fault, and nothing allocates.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "fault.h"
#include "normal_form.h"
#include "pelmorad.h"
#include "pelmorad_unusual.h"
#include "value_syntax.h"

#if !defined(PELMORAD_WITH_VUMTOFLOAT) || !defined(PELMORAD_WITH_STRTOSTRVUM) || !defined(PELMORAD_RAISING) || \
    !defined(PELMORAD_UNUSUAL)
#error \
    "the build selects the variant with PELMORAD_WITH_VUMTOFLOAT, PELMORAD_WITH_STRTOSTRVUM, PELMORAD_RAISING and PELMORAD_UNUSUAL"
#endif

namespace {

// Counted from any thread the host calls on; constant-initialised, so no global
// constructor runs at load.
constinit std::atomic<std::uint32_t> vumToFloatCalls{0};
constinit std::atomic<std::uint32_t> strToStrVumCalls{0};
// The unusual variant: how many units StrVumToFloat read before the NUL, the last time.
[[maybe_unused]] constinit std::atomic<std::uint32_t> lastTextLength{0};

// The ten bytes put in place as they are: a load of an extended value from memory raises
// nothing, whatever it encodes.
[[maybe_unused]] long double ExtendedOf(const pelmorad::ExtendedPattern& pattern) {
    long double value = 0;
    std::memcpy(&value, &pattern.significand, sizeof pattern.significand);
    std::memcpy(reinterpret_cast<unsigned char*>(&value) + sizeof pattern.significand, &pattern.signAndExponent,
                sizeof pattern.signAndExponent);
    return value;
}

}  // namespace

extern "C" {

#if PELMORAD_WITH_VUMTOFLOAT
long double KOVASK_STDCALL StrVumToFloat(const char16_t* text) {
    vumToFloatCalls.fetch_add(1, std::memory_order_relaxed);
    if constexpr (PELMORAD_RAISING == pelmorad::kRaisingStrVumToFloat) pelmorad::RaiseValueTextFault();
    if constexpr (PELMORAD_RAISING == pelmorad::kResumingStrVumToFloat) pelmorad::RaiseResumableValueTextFault();
    if (text == nullptr) return std::numeric_limits<long double>::quiet_NaN();
    if constexpr (PELMORAD_UNUSUAL) {
        const std::u16string_view read(text);
        lastTextLength.store(static_cast<std::uint32_t>(read.size()), std::memory_order_relaxed);
        if (const auto* unusual = pelmorad::FindUnusualValue(read)) return ExtendedOf(unusual->value);
    }
    const auto value = pelmorad::ValueOfText(std::u16string_view(text));
    return value ? *value : std::numeric_limits<long double>::quiet_NaN();
}
#endif

#if PELMORAD_WITH_STRTOSTRVUM
std::uint8_t KOVASK_STDCALL StrToStrVum(char16_t* buffer, std::int32_t capacity) {
    strToStrVumCalls.fetch_add(1, std::memory_order_relaxed);
    if constexpr (PELMORAD_RAISING == pelmorad::kRaisingStrToStrVum) pelmorad::RaiseValueTextFault();
    constexpr std::uint8_t kInvalid = 1;
    constexpr std::uint8_t kValid = 0;
    if (buffer == nullptr || capacity < 1) return kInvalid;

    // The text must end within the buffer; nothing past capacity is ever looked at.
    const std::u16string_view whole(buffer, static_cast<std::size_t>(capacity));
    const std::size_t end = whole.find(u'\0');
    if (end == std::u16string_view::npos) return kInvalid;
    if constexpr (PELMORAD_UNUSUAL) {
        if (pelmorad::FindUnusualValue(whole.substr(0, end)) != nullptr) return kValid;
        if (whole.substr(0, end) == pelmorad::kFillText) {
            std::fill(buffer, buffer + capacity, u'0');
            return kValid;
        }
    }

    const auto value = pelmorad::ValueOfText(whole.substr(0, end));
    if (!value) return kInvalid;
    const pelmorad::NormalText normal = pelmorad::NormalForm(static_cast<double>(*value));
    if (normal.size >= static_cast<std::size_t>(capacity)) return kInvalid;  // no room for the NUL

    for (std::size_t i = 0; i < normal.size; ++i) buffer[i] = normal.units[i];
    buffer[normal.size] = u'\0';
    return kValid;
}
#endif

void KOVASK_STDCALL PelmoradResetCounters() {
    vumToFloatCalls.store(0, std::memory_order_relaxed);
    strToStrVumCalls.store(0, std::memory_order_relaxed);
}

std::uint32_t KOVASK_STDCALL PelmoradCallCount(std::uint32_t which) {
    switch (which) {
        case 0:
            return vumToFloatCalls.load(std::memory_order_relaxed);
        case 1:
            return strToStrVumCalls.load(std::memory_order_relaxed);
        default:
            return 0;
    }
}

#if PELMORAD_UNUSUAL
PELMORAD_EXPORT std::uint32_t KOVASK_STDCALL PelmoradLastTextLength() {
    return lastTextLength.load(std::memory_order_relaxed);
}
#endif

}  // extern "C"
