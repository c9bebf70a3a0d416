// The fixture library: a second component library of the host's family, written for the
// validator's tests and never shipped. It has two components, a push button (kind 0) and
// a three-way selector (kind 1), and keeps every rule of the host's contract, unless it
// is built as one of its broken variants (FIXTURE_BREAK), each of which breaks one rule.
// It shares the plug-in's ground layers (platform, host memory, records, the call
// boundary, the report channel, the value-text look-ups) and has exports of its own.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <string_view>

#include "platform/abi.h"
#include "platform/platform.h"

namespace fixture {

// The rule a variant breaks.
enum class Break {
    None,
    Slots,     // RInCompo removes three slots instead of four
    Capacity,  // a text is written one unit past its buffer's capacity when it is cut
    Lock,      // the lock stays taken when an error leaves a call
    X87,       // GetTypOp changes the x87 precision control
    Point,     // a connection point of the selector lies outside its symbol
    Element,   // the expansion writes a later element past the end of the element array
    Default,   // the button's default is one that the value check rewrites
    Deadlock,  // ImagCompo and DonneCompo take two locks in opposite orders
    Symbol,    // SupImage deletes the icons but not the symbols that DonneCompo hands out
    Overrun,   // the catalogue has no page entry, and a text is written one unit past its capacity
    Load,      // the library crashes while it loads
    // Texts that keep the contract's form or break it, for the host's readers of them:
    Empty,      // the catalogue has an empty entry (";;") after its items
    Long,       // the selector's name is 3,000 units long
    Surrogate,  // every catalogue and schema text holds lone surrogates ("fals\uD800;" the button's default)
    Child,      // the first attach starts a process that inherits the host's handles and outlives the call
};
inline constexpr Break kBreak = Break::FIXTURE_BREAK;

inline constexpr std::uint32_t kButton = 0;
inline constexpr std::uint32_t kSelector = 1;
inline constexpr std::uint32_t kComponents = 2;
inline constexpr std::uint32_t kSelectorPositions = 3;

// The two languages of the fixture; every other code reads English.
inline constexpr std::uint16_t kFrench = 12;
inline bool french(std::uint16_t language) { return language == kFrench; }

// The language last given, as the host's other libraries keep it.
void rememberLanguage(std::uint16_t language);
std::uint16_t rememberedLanguage();

// The report texts; fixed and not localised.
inline constexpr std::u16string_view kReportHandleZero = u"0101;Fixture.dll; Handle=0, error = 1";
inline constexpr std::u16string_view kReportNoStrVumToFloatCheck = u"0101;Fixture.dll; StrVumToFloat=nil, error = 2";
inline constexpr std::u16string_view kReportNoStrToStrVum = u"0101;Fixture.dll; StrToStrVum=nil, error = 3";
inline constexpr std::u16string_view kReportNoStrVumToFloatExpand = u"0101;Fixture.dll; StrVumToFloat=nil, error = 6";
inline constexpr std::u16string_view kReportEmptyVector = u"0101;Fixture.dll; TVal=false, error = 7";

// PluginLock for one call, counted on the call's unwind frame like the plug-in's own.
class FixtureLock {
public:
    explicit FixtureLock(kovask::platform::UnwindFrame& frame)
        : frame_(frame), exceptions_(std::uncaught_exceptions()) {
        kovask::platform::lockEnter();
        ++frame_.lockDepth;
    }
    ~FixtureLock() {
        if (kBreak == Break::Lock && std::uncaught_exceptions() > exceptions_) return;
        --frame_.lockDepth;
        kovask::platform::lockLeave();
    }
    FixtureLock(const FixtureLock&) = delete;
    FixtureLock& operator=(const FixtureLock&) = delete;

private:
    kovask::platform::UnwindFrame& frame_;
    int exceptions_;
};

// A host text buffer of `capacity` units: the capacity is checked first (the range or
// overflow error), then the text is copied under the limit of capacity - 1 units.
void writeText(char16_t* buffer, std::int32_t capacity, std::u16string_view text);

// Writes the symbol size and the connection points of the record's kind (nothing for a
// kind the fixture does not have).
void placePoints(void* record);

// The catalogue text in `language`: the page and the two items.
std::u16string catalogueText(std::uint16_t language);

// Starts a process that waits half a minute, with the calling process's handles
// (child_posix.cpp, child_win32.cpp).
void startLingeringProcess();

}  // namespace fixture
