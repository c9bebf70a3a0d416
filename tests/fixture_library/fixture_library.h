// The fixture library: a second component library of the host's family, written for the
// validator's tests and never shipped. It has two components, a push button (kind 0) and
// a three-way selector (kind 1), and keeps every rule of the host's contract, unless it
// is built as one of its broken variants (FIXTURE_BREAK), each of which breaks one rule.
// It shares the plug-in's ground layers (platform, host memory, records, the call
// boundary, the report channel, the value-text look-ups) and has exports of its own.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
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

// The faults a run of any variant may ask for, one at a time, by naming it in the
// environment variable FIXTURE_FAULT (the names are in faults.cpp): each breaks one rule
// of the host's contract at run time, so that one build shows every check failing on a
// fault of its own. The comment says what the fault does.
enum class Fault {
    None,
    // attaching and the reports
    ReportOnAttach,       // a good attach sends a report
    NameCaseKept,         // "PELMORAD.DLL" is not the value-text library: capitals are not folded
    ScanPastMatch,        // the scan goes on after the value-text library's entry
    FailedAttachForgets,  // a zero handle also forgets the value-text library
    NoTableForgets,       // an attach with no table forgets the value-text library
    WindowZeroKept,       // an attach with window 0 keeps the earlier window
    ReportPastNul,        // a report writes past its text's NUL into the host's buffer
    ReportOrder,          // a report sends 1030 before 1028
    ReportWithoutBuffer,  // a report goes on with 1028 and 1030 when 1029 gives no buffer
    LockKeptAfterReport,  // a report of PElectro leaves the lock taken
    // the identity strings and the frame
    IdentityNul,             // a NUL after the characters
    IdentityNoModulo,        // the length asked for is not taken modulo 256
    IdentityCutAtItsLength,  // asked for exactly a text's length, one character fewer
    X87Stack,                // GetTypOp leaves a value on the x87 stack
    Mxcsr,                   // GetTypOp changes the SSE rounding
    Ebx,                     // GetTypOp changes ebx (Windows)
    X87LastIcon,             // ImagCompo of the last entry changes the x87 precision control
    PendingUnderPascal,      // GetTypOp leaves the invalid-operation flag set, a trap where a Pascal host unmasks it
    // the palette
    CatalogueNoPage,            // the catalogue has no page entry
    IconPastTheEnd,             // the entry past the last has an icon
    IconMinusOne,               // entry -1 has an icon
    LastIconKept,               // SupImage leaves the last entry's icon alive
    SymbolVariableSet,          // SupImage on a symbol leaves the host's variable set
    ListingWritesAtEnd,         // the line after the identity line writes the buffer
    ListingFirstNumber,         // the page line's first number is 0
    ListingWritesBeforeError,   // line -1 writes the end flag before it raises
    LineMinusOneSilent,         // line -1 raises nothing
    ListingCapacityZeroSilent,  // a listing line into capacity 0 raises nothing
    CapacityZeroSilent,         // GetCompo into capacity 0 raises nothing
    EntryOverflowSilent,        // ImagCompo's entry 2147483647 raises nothing
    RaceIcon,                   // ImagCompo gives no icon while another ImagCompo runs
    RaceIdentityLine,           // the identity line differs while another PrintCompo runs
    // the texts' capacities
    Capacity1NoNul,            // capacity 1: the first unit, no NUL
    Capacity2NoNul,            // capacity 2: the first two units, no NUL
    CapacityOneShortNoNul,     // a capacity of the text's length: the whole text, no NUL
    ValueCheckWritesAtZero,    // CtlValCompo writes a NUL into capacity 0
    ValueCheckWritesPastZero,  // CtlValCompo writes a NUL one unit past capacity 0
    // placing, the symbol and the control
    MakeResult,             // MakeCompo answers 2
    FlagsReplaced,          // MakeCompo replaces the host's flag bits
    NameEleventhUnit,       // the name is written with an 11th unit
    NameNotPadded,          // a unit after the name's NUL is not NUL
    NameTenthUnit,          // the name's 10th unit is not NUL
    ByteAfterHeight,        // MakeCompo writes the byte after the height
    PointSpareByte,         // MakeCompo writes a byte of a point entry that is the host's
    PointPastCount,         // MakeCompo writes a point past those it counts
    ChangePastArraySilent,  // ChangeCompo on an index past the array raises nothing
    WrongError,             // ChangeCompo on an index past the array raises the overflow error, not the range error
    SymbolWrongSize,        // the button's symbol is the selector's
    SymbolPointsUnasked,    // DonneCompo writes the points when not asked
    SymbolLeaksACopy,       // DonneCompo loads each symbol twice and keeps the copy
    ControlType2,           // the selector's control type is 2
    ControlPastTheItems,    // the kind past the items has a control
    DescriptorByte20,       // the descriptor's byte 20 is written
    DescriptorByte23,       // the descriptor's byte 23 is written
    LabelNoNul,             // the label fills 31 units, no NUL
    // the parameters
    SchemaPastTheLast,       // the kind past the items has a schema
    SchemaNulBeforeError,    // GetValCompo writes a NUL into capacity 0 before it raises
    FrenchDefault,           // the French schema has another default
    ReportOnValueCheck,      // checking the selector's values sends a report
    ShortListSilent,         // a value list one short raises nothing
    ValueTextWholeRegister,  // StrToStrVum's one-byte Boolean read as the whole register (Windows)
    ValueTextTail,           // the normal form read up to the buffer's last non-NUL unit, not its NUL
    // the expansion
    ElementByte6,         // an element's byte 6, the host's, is written
    ElementByte71,        // an element's byte 71, the host's, is written
    SlotOffByOne,         // the slot handed back is one past the last element's
    SlotPastArraySilent,  // a first slot past the array raises nothing
    PinFlag2,             // a pin's flag is 2
    PinPointOutside,      // a pin names a connection point the component lacks
    ElementReserved,      // an element's word at 12 is 1
    // the narrow arguments and the Boolean results
    LanguageWholeSlot,         // every language slot read whole: 0xFFFF000C is no language, not French
    MakeIndexWholeSlot,        // MakeCompo reads its component index from the whole slot
    DonneWithPointsWholeSlot,  // DonneCompo asks for the points by the whole slot, not its low byte
    CalcResult2,               // CalCompo answers 2
    ChangeResultFF,            // ChangeCompo answers 0xFF
    NumChgResult2,             // NumChgCompo answers 2
    AttachLanguageWholeSlot,   // PElectro alone reads its language slot whole
    InitParUseGivenWholeSlot,  // InitParCompo takes the given vector by the whole slot, not its low byte
    // the errors raised and the exceptions passing through
    RaisedContinuable,  // GetCompo's range error of capacity 0 raised continuable (Windows)
    ForeignConverted,   // a foreign exception out of a report becomes the no-memory error
    ForeignKeepsLock,   // a report takes the lock by hand, so that a foreign exception leaves it taken
    // the parameter vector's reference and the value-text library's 80-bit values
    VectorKept,                // the expansion gives back one reference fewer than it takes on a normal return
    VectorConstantCounted,     // the expansion counts a vector whose reference count is negative
    VectorKeptOnForeign,       // the reference is given back by destructors only, not when a foreign exception passes
    NanCompared,               // a value from StrVumToFloat is compared with itself (x87) before it is classified
    PseudoDenormalAsNoNumber,  // a pseudo-denormal from StrVumToFloat is taken for no number
    // the reports of a missing value-text function or vector, and the lock during a report
    ReportThreeMissing,      // CtlValCompo without StrToStrVum reports error 2, not 3
    ReportSixSilent,         // InitParCompo without StrVumToFloat answers 0 and reports nothing
    ReportSevenWrongNumber,  // the host's null vector is reported as error 6
    EmptyVectorCounted,      // the host's counter goes up by one before the null vector is reported
    LockNotReentrant,        // a thread that holds the lock waits for itself when it enters it again
    LockFreeExportLocks,     // Identity takes the lock
    // the rules the checks' mutants found without a fault of their own
    IdentityTab,               // the library's name starts with a tab, in its identity string and the listing alike
    RaceIdentity,              // Identity's first string differs while another Identity runs
    PinElementOutside,         // a pin names an element number past the expansion's last
    DescriptorByte0,           // the button, which has no control, writes the descriptor's byte 0
    ControlType1Stray,         // the selector's control is of type 1, and byte 24 is written besides its fields
    RaceExpansion,             // InitParCompo writes nothing while another InitParCompo runs
    ComponentPastArraySilent,  // InitParCompo of a component past the array raises nothing
    NameCutLengthByte,         // the library's name, cut, counts one character more in its length byte
    ExpansionWholeRegister,    // the expansion asks StrToStrVum of each text, its Boolean read as the whole register
                               // (Windows)
};
bool faulty(Fault fault);

inline constexpr std::uint32_t kButton = 0;
inline constexpr std::uint32_t kSelector = 1;
inline constexpr std::uint32_t kComponents = 2;
inline constexpr std::uint32_t kSelectorPositions = 3;

// The two languages of the fixture; every other code reads English.
inline constexpr std::uint16_t kFrench = 12;
inline bool french(std::uint16_t language) { return language == kFrench; }

// The language a slot passes: its low half (the fault LanguageWholeSlot, or for PElectro's
// `attaching` AttachLanguageWholeSlot, reads the whole slot, and a code above 0xFFFF is
// none of the fixture's languages: 0).
std::uint16_t languageSlot(kovask::Slot slot, bool attaching = false);

// The language last given, as the host's other libraries keep it.
void rememberLanguage(std::uint16_t language);
std::uint16_t rememberedLanguage();

// The report texts; fixed and not localised.
inline constexpr std::u16string_view kReportHandleZero = u"0101;Fixture.dll; Handle=0, error = 1";
inline constexpr std::u16string_view kReportNoStrVumToFloatCheck = u"0101;Fixture.dll; StrVumToFloat=nil, error = 2";
inline constexpr std::u16string_view kReportNoStrToStrVum = u"0101;Fixture.dll; StrToStrVum=nil, error = 3";
inline constexpr std::u16string_view kReportNoStrVumToFloatExpand = u"0101;Fixture.dll; StrVumToFloat=nil, error = 6";
inline constexpr std::u16string_view kReportEmptyVector = u"0101;Fixture.dll; TVal=false, error = 7";

// PluginLock, entered and left; with the fault LockNotReentrant a second entry by the
// thread that holds it waits for ever, as a lock that is not recursive does.
void enterLock();
void leaveLock();

// PluginLock for one call, counted on the call's unwind frame like the plug-in's own.
class FixtureLock {
public:
    explicit FixtureLock(kovask::platform::UnwindFrame& frame)
        : frame_(frame), exceptions_(std::uncaught_exceptions()) {
        enterLock();
        ++frame_.lockDepth;
    }
    ~FixtureLock() {
        if (kBreak == Break::Lock && std::uncaught_exceptions() > exceptions_) return;
        --frame_.lockDepth;
        leaveLock();
    }
    FixtureLock(const FixtureLock&) = delete;
    FixtureLock& operator=(const FixtureLock&) = delete;

private:
    kovask::platform::UnwindFrame& frame_;
    int exceptions_;
};

// The number a value StrVumToFloat returned stands for, read by its bits (nothing for a
// NaN or an encoding the x87 rejects), with the faults that misread it.
std::optional<long double> valueTextNumber(long double returned);

// The value-text library's module as attach found it, kept for the faults that call its
// functions otherwise than the shared look-ups do (under the lock).
void keepValueLibrary(std::uint32_t module);
std::uint32_t keptValueLibrary();
// StrToStrVum on `buffer` through that module, its one-byte Boolean read as the whole
// register, as the faults that misread it do.
bool rejectedReadWhole(char16_t* buffer, std::int32_t capacity);

// The report channel, through which a fault may break its rules: the window the reports
// go to (PElectro, under the lock), and one report.
void setReportWindow(std::uintptr_t window);
void report(std::u16string_view text);

// Whether another call of the same export is running on another thread now, for the
// faults whose answers differ only then: counts the calls in flight for the length of one
// and holds it a little, so that calls meet.
class CallInFlight {
public:
    explicit CallInFlight(std::atomic<int>& running);
    ~CallInFlight();
    CallInFlight(const CallInFlight&) = delete;
    CallInFlight& operator=(const CallInFlight&) = delete;
    [[nodiscard]] bool met() const { return met_; }

private:
    std::atomic<int>& running_;
    bool met_;
};

// A host text buffer of `capacity` units: the capacity is checked first (the range or
// overflow error), then the text is copied under the limit of capacity - 1 units.
void writeText(char16_t* buffer, std::int32_t capacity, std::u16string_view text);

// Writes the symbol size and the connection points of the record's kind (nothing for a
// kind the fixture does not have).
void placePoints(void* record);

// The catalogue text in `language`: the page and the two items.
std::u16string catalogueText(std::uint16_t language);

// Raises `code` as the shared boundary does, but continuable: a handler may resume it, and
// then it returns (boundary_faults_win32.cpp; natively the boundary's own error).
void raiseContinuable(std::uint32_t code);

// Calls `call`, which sends a report; a foreign exception out of it comes out as the
// fixture's own no-memory error (boundary_faults_win32.cpp: a handler of its own on the
// thread's chain; boundary_faults_posix.cpp: a catch of the native stand-in).
void convertingForeign(const std::function<void()>& call);

// Starts a process that waits half a minute, with the calling process's handles
// (child_posix.cpp, child_win32.cpp).
void startLingeringProcess();

}  // namespace fixture
