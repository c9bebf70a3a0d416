// The host's ElementRecord (152 bytes) and its two ElementPins (12 bytes each).
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/host_memory.h"

namespace kovask {

namespace element_record {
inline constexpr std::size_t kSize = 152;
inline constexpr std::size_t kTag = 0;
inline constexpr std::size_t kElementType = 4;
inline constexpr std::size_t kComponentIndex = 8;
inline constexpr std::size_t kReserved = 12;
inline constexpr std::size_t kElementNumber = 16;
inline constexpr std::size_t kPinCount = 18;
inline constexpr std::size_t kPins = 20;
inline constexpr std::size_t kPinSize = 12;
inline constexpr std::size_t kPinTag = 4;
inline constexpr std::size_t kPinElementNumber = 8;
inline constexpr std::size_t kPinFlag = 10;
inline constexpr std::size_t kPinPoints = 44;
inline constexpr std::size_t kValues = 72;
inline constexpr std::size_t kValueCount = 10;
inline constexpr std::uint32_t kRecordTag = 0x2E808424;
}  // namespace element_record

// The ten Values by name.
enum class ElementValue : std::size_t { State = 0, Until = 1, MaxVoltage = 2, MaxCurrent = 3, PositionNumber = 4 };

// One pin's tie within the component: the element it names and its flag.
struct PinPair {
    std::uint16_t elementNumber;
    std::uint8_t flag;
};

class ElementView {
public:
    explicit ElementView(std::byte* record) : record_(record) {}

    void clearValues() const { clearValuesFrom(0); }
    void clearValuesFrom(std::size_t first) const {
        for (std::size_t i = first; i < element_record::kValueCount; ++i) setValueBits(i, 0);
    }

    // Tag, type, component, number and pin count, and both pin tags.
    void writeCommon(std::uint16_t type, std::uint16_t componentIndex, std::uint16_t number) const {
        using namespace element_record;
        storeField<std::uint32_t>(record_, kTag, kRecordTag);
        storeField<std::uint16_t>(record_, kElementType, type);
        storeField<std::uint32_t>(record_, kComponentIndex, componentIndex);
        storeField<std::uint32_t>(record_, kReserved, 0);
        storeField<std::uint16_t>(record_, kElementNumber, number);
        storeField<std::uint16_t>(record_, kPinCount, 2);
        for (std::size_t pin = 0; pin < 2; ++pin)
            storeField<std::uint32_t>(record_, kPins + pin * kPinSize + kPinTag, kRecordTag);
    }

    // Pin `pin`'s pair and the connection point it is tied to (-1 for none of its own).
    void writePin(std::size_t pin, PinPair pair, std::int16_t point) const {
        using namespace element_record;
        const std::size_t base = kPins + pin * kPinSize;
        storeField<std::uint16_t>(record_, base + kPinElementNumber, pair.elementNumber);
        storeField<std::uint8_t>(record_, base + kPinFlag, pair.flag);
        storeField<std::int16_t>(record_, kPinPoints + pin * 2, point);
    }

    // Values are written as bits: a value stored as it came is copied, never loaded onto
    // the floating-point stack.
    void setValueBits(std::size_t index, std::uint64_t bits) const {
        storeField<std::uint64_t>(record_, element_record::kValues + index * 8, bits);
    }
    void setValue(ElementValue value, std::uint64_t bits) const { setValueBits(static_cast<std::size_t>(value), bits); }

private:
    std::byte* record_;
};

}  // namespace kovask
