// The calling convention under Windows: stdcall, each call through kovask_invoke_stdcall
// (invoke_win32.S), which reports what the callee broke. Included by calling_convention.h.
#pragma once

#include <cstring>
#include <type_traits>
#include <vector>

#define KOVASK_HOST_CALL __stdcall

namespace hostsim::detail {

extern "C" std::uint32_t kovask_invoke_stdcall(const void* fn, const std::uint32_t* slots, std::uint32_t count,
                                               std::uint32_t* problems);
inline void pushSlots(std::vector<std::uint32_t>& slots, Slot value) { slots.push_back(value); }
inline void pushSlots(std::vector<std::uint32_t>& slots, const RecordByValue& record) {
    const std::size_t first = slots.size();
    // The record's 6680 bytes become 1670 slots of four bytes, so a TypeCompoVisual call, with its
    // two further arguments, passes 1672.
    slots.resize(first + sizeof(record.bytes) / 4);
    std::memcpy(slots.data() + first, record.bytes, sizeof(record.bytes));
}

template <class R, class... A>
R callExport(const char* name, const void* fn, A... args) {
    // Filled by the comma fold below, which runs left to right, so the slots stand in argument
    // order.
    std::vector<std::uint32_t> slots;
    slots.reserve(sizeof...(A) + 4);
    (pushSlots(slots, args), ...);
    std::uint32_t problems = 0;
    const std::uint32_t eax =
        kovask_invoke_stdcall(fn, slots.data(), static_cast<std::uint32_t>(slots.size()), &problems);
    // A handler that returns lets the call go on to its result. Three plain arguments report 12
    // slot bytes.
    if (problems != 0) conventionBroken(name, problems, static_cast<std::uint32_t>(slots.size() * 4));
    // A std::uint8_t result takes only the lowest byte of eax, whatever the callee left above it.
    if constexpr (!std::is_void_v<R>) return static_cast<R>(eax);
}

}  // namespace hostsim::detail
