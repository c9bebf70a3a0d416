// The three switch families: which elements each kind becomes. Each is written once, over
// the context it writes through: the element by element one (`ExpansionContext`), which
// checks every slot, step and entry as it goes, or the one-run one (`OneRun`), for which
// all of them were checked beforehand.
#pragma once

#include <cstdint>

#include "kinds/kinds.h"
#include "model/float_bits.h"
#include "records/element_record.h"

namespace kovask {

inline constexpr std::uint16_t kSwitchContact = 11;
inline constexpr std::uint16_t kRotaryContact = 30000;
// Until on the components that have no such parameter.
inline constexpr std::uint64_t kNoUntil = bitsOf(1.0e37);

// How far a family reaches: the elements it writes and the entries of PTPa it reads
// (entries 0 to `entries` - 1).
struct FamilyReach {
    std::uint32_t elements;
    std::uint32_t entries;
};

inline FamilyReach reachOf(const ComponentKindRow& row) {
    switch (row.family) {
        case ExpansionFamily::Changeover:
            return {2U * row.poles, 5};
        case ExpansionFamily::Dil:
            return {row.contacts, row.contacts + 3U};
        case ExpansionFamily::Rotary:
            break;
    }
    return {std::uint32_t{row.circuits} * row.positions, 4};
}

// Two contacts per pole p: A joins the common point 3p to the first contact point 3p + 1,
// B joins the common point, through A's pin 0, to the second contact point 3p + 2. Their
// states are complementary.
template <class Context>
void ExpandChangeoverSwitch(Context& context, const ComponentKindRow& row) {
    const auto& ptpa = context.parameters();
    for (std::uint8_t p = 0; p < row.poles; ++p) {
        if (p > 0) context.NextElement();
        const std::uint16_t a = context.counter();
        const auto common = static_cast<std::int16_t>(3 * p);
        const ElementView contactA = context.writeElement(kSwitchContact);
        contactA.writePin(0, {a, 1}, common);
        contactA.writePin(1, {a, 0}, static_cast<std::int16_t>(common + 1));
        contactA.setValue(ElementValue::State, ptpa.bits(1));
        contactA.setValue(ElementValue::Until, ptpa.bits(2));
        contactA.setValue(ElementValue::MaxVoltage, ptpa.bits(3));
        contactA.setValue(ElementValue::MaxCurrent, ptpa.bits(4));

        context.NextElement();
        const std::uint16_t b = context.counter();
        const ElementView contactB = context.writeElement(kSwitchContact);
        contactB.writePin(0, {static_cast<std::uint16_t>(b - 1), 1}, -1);
        contactB.writePin(1, {b, 0}, static_cast<std::int16_t>(common + 2));
        contactB.setValue(ElementValue::State, oneMinusBits(ptpa.bits(1)));
        contactB.setValue(ElementValue::Until, ptpa.bits(2));
        contactB.setValue(ElementValue::MaxVoltage, ptpa.bits(3));
        contactB.setValue(ElementValue::MaxCurrent, ptpa.bits(4));
    }
}

// Contact k (1 to the number of contacts K) joins point k - 1 of the left column to point
// k - 1 + K of the right one; its state is PTPa[k], the limits follow the K states.
template <class Context>
void ExpandDilSwitch(Context& context, const ComponentKindRow& row) {
    const auto& ptpa = context.parameters();
    const std::uint8_t contacts = row.contacts;
    for (std::uint8_t k = 1; k <= contacts; ++k) {
        if (k > 1) context.NextElement();
        const std::uint16_t n = context.counter();
        const ElementView contact = context.writeElement(kSwitchContact);
        contact.writePin(0, {n, 1}, static_cast<std::int16_t>(k - 1));
        contact.writePin(1, {n, 0}, static_cast<std::int16_t>(k - 1 + contacts));
        contact.setValue(ElementValue::State, ptpa.bits(k));
        contact.setValue(ElementValue::Until, kNoUntil);
        contact.setValue(ElementValue::MaxVoltage, ptpa.bits(contacts + 1U));
        contact.setValue(ElementValue::MaxCurrent, ptpa.bits(contacts + 2U));
    }
}

// One element per circuit and position. A circuit's first element joins its common point
// (the row's first common point + c) to its first position point; each further position p
// ties its pin 0 to that first element and its pin 1 to point c * N + p - 1. All carry the
// selected position.
template <class Context>
void ExpandRotarySwitch(Context& context, const ComponentKindRow& row) {
    const auto& ptpa = context.parameters();
    const std::uint8_t circuits = row.circuits;
    const std::uint8_t positions = row.positions;
    for (std::uint8_t c = 0; c < circuits; ++c) {
        for (std::uint8_t p = 1; p <= positions; ++p) {
            if (c > 0 || p > 1) context.NextElement();
            const std::uint16_t n = context.counter();
            const auto point = static_cast<std::int16_t>(c * positions + p - 1);
            const ElementView contact = context.writeElement(kRotaryContact);
            if (p == 1) {
                contact.writePin(0, {n, 1}, static_cast<std::int16_t>(row.firstCommonPoint + c));
            } else {
                contact.writePin(0, {static_cast<std::uint16_t>(n - (p - 1)), 0}, -1);
            }
            contact.writePin(1, {n, 0}, point);
            contact.setValue(ElementValue::State, ptpa.bits(1));
            contact.setValue(ElementValue::Until, kNoUntil);
            contact.setValue(ElementValue::MaxVoltage, ptpa.bits(2));
            contact.setValue(ElementValue::MaxCurrent, ptpa.bits(3));
            contact.setValue(ElementValue::PositionNumber, bitsOf(p));
        }
    }
}

// The kind's family, over either context.
template <class Context>
void expandFamily(Context& context, const ComponentKindRow& row) {
    switch (row.family) {
        case ExpansionFamily::Changeover:
            ExpandChangeoverSwitch(context, row);
            break;
        case ExpansionFamily::Dil:
            ExpandDilSwitch(context, row);
            break;
        case ExpansionFamily::Rotary:
            ExpandRotarySwitch(context, row);
            break;
    }
}

}  // namespace kovask
