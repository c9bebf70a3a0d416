// The fault a run asks for: FIXTURE_FAULT names one, read once, in the process that
// loads the fixture (a validator check's).
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <utility>

#include "fixture_library/fixture_library.h"

namespace fixture {
namespace {

// Turns the text of an environment variable into one Fault value and answers, for the fixture's
// other code, whether a given fault is the one in force. faulty() is the way in: its first call
// runs askedFault(), which searches this table, and later calls compare against the stored result,
// so at most one listed fault is active in a process. CallInFlight stands apart from that choice:
// it counts overlapping calls in a counter its caller owns, for faults that show only when two
// calls meet. A fault missing from this table can't be switched on by name.
constexpr std::pair<Fault, std::string_view> kFaultNames[] = {
    {Fault::ReportOnAttach, "report-on-attach"},
    {Fault::NameCaseKept, "name-case-kept"},
    {Fault::ScanPastMatch, "scan-past-match"},
    {Fault::FailedAttachForgets, "failed-attach-forgets"},
    {Fault::NoTableForgets, "no-table-forgets"},
    {Fault::WindowZeroKept, "window-zero-kept"},
    {Fault::ReportPastNul, "report-past-nul"},
    {Fault::ReportOrder, "report-order"},
    {Fault::ReportWithoutBuffer, "report-without-buffer"},
    {Fault::LockKeptAfterReport, "lock-kept-after-report"},
    {Fault::IdentityNul, "identity-nul"},
    {Fault::IdentityNoModulo, "identity-no-modulo"},
    {Fault::IdentityCutAtItsLength, "identity-cut-at-its-length"},
    {Fault::X87Stack, "x87-stack"},
    {Fault::Mxcsr, "mxcsr"},
    {Fault::Ebx, "ebx"},
    {Fault::X87LastIcon, "x87-last-icon"},
    {Fault::PendingUnderPascal, "pending-under-pascal"},
    {Fault::CatalogueNoPage, "catalogue-no-page"},
    {Fault::IconPastTheEnd, "icon-past-the-end"},
    {Fault::IconMinusOne, "icon-minus-one"},
    {Fault::LastIconKept, "last-icon-kept"},
    {Fault::SymbolVariableSet, "symbol-variable-set"},
    {Fault::ListingWritesAtEnd, "listing-writes-at-end"},
    {Fault::ListingFirstNumber, "listing-first-number"},
    {Fault::ListingWritesBeforeError, "listing-writes-before-error"},
    {Fault::LineMinusOneSilent, "line-minus-one-silent"},
    {Fault::ListingCapacityZeroSilent, "listing-capacity-zero-silent"},
    {Fault::CapacityZeroSilent, "capacity-zero-silent"},
    {Fault::EntryOverflowSilent, "entry-overflow-silent"},
    {Fault::RaceIcon, "race-icon"},
    {Fault::RaceIdentityLine, "race-identity-line"},
    {Fault::Capacity1NoNul, "capacity-1-no-nul"},
    {Fault::Capacity2NoNul, "capacity-2-no-nul"},
    {Fault::CapacityOneShortNoNul, "capacity-one-short-no-nul"},
    {Fault::ValueCheckWritesAtZero, "value-check-writes-at-zero"},
    {Fault::ValueCheckWritesPastZero, "value-check-writes-past-zero"},
    {Fault::MakeResult, "make-result"},
    {Fault::FlagsReplaced, "flags-replaced"},
    {Fault::NameEleventhUnit, "name-eleventh-unit"},
    {Fault::NameNotPadded, "name-not-padded"},
    {Fault::NameTenthUnit, "name-tenth-unit"},
    {Fault::ByteAfterHeight, "byte-after-height"},
    {Fault::PointSpareByte, "point-spare-byte"},
    {Fault::PointPastCount, "point-past-count"},
    {Fault::ChangePastArraySilent, "change-past-array-silent"},
    {Fault::WrongError, "wrong-error"},
    {Fault::SymbolWrongSize, "symbol-wrong-size"},
    {Fault::SymbolPointsUnasked, "symbol-points-unasked"},
    {Fault::SymbolLeaksACopy, "symbol-leaks-a-copy"},
    {Fault::ControlType2, "control-type-2"},
    {Fault::ControlPastTheItems, "control-past-the-items"},
    {Fault::DescriptorByte20, "descriptor-byte-20"},
    {Fault::DescriptorByte23, "descriptor-byte-23"},
    {Fault::LabelNoNul, "label-no-nul"},
    {Fault::SchemaPastTheLast, "schema-past-the-last"},
    {Fault::SchemaNulBeforeError, "schema-nul-before-error"},
    {Fault::FrenchDefault, "french-default"},
    {Fault::ReportOnValueCheck, "report-on-value-check"},
    {Fault::ShortListSilent, "short-list-silent"},
    {Fault::ValueTextWholeRegister, "value-text-whole-register"},
    {Fault::ValueTextTail, "value-text-tail"},
    {Fault::ElementByte6, "element-byte-6"},
    {Fault::ElementByte71, "element-byte-71"},
    {Fault::SlotOffByOne, "slot-off-by-one"},
    {Fault::SlotPastArraySilent, "slot-past-array-silent"},
    {Fault::PinFlag2, "pin-flag-2"},
    {Fault::PinPointOutside, "pin-point-outside"},
    {Fault::ElementReserved, "element-reserved"},
    {Fault::LanguageWholeSlot, "language-whole-slot"},
    {Fault::MakeIndexWholeSlot, "make-index-whole-slot"},
    {Fault::DonneWithPointsWholeSlot, "donne-withpoints-whole-slot"},
    {Fault::CalcResult2, "calc-result-2"},
    {Fault::ChangeResultFF, "change-result-ff"},
    {Fault::NumChgResult2, "numchg-result-2"},
    {Fault::AttachLanguageWholeSlot, "attach-language-whole-slot"},
    {Fault::InitParUseGivenWholeSlot, "initpar-usegiven-whole-slot"},
    {Fault::RaisedContinuable, "raised-continuable"},
    {Fault::ForeignConverted, "foreign-converted"},
    {Fault::ForeignKeepsLock, "foreign-keeps-lock"},
    {Fault::VectorKept, "vector-kept"},
    {Fault::VectorConstantCounted, "vector-constant-counted"},
    {Fault::VectorKeptOnForeign, "vector-kept-on-foreign"},
    {Fault::NanCompared, "nan-compared"},
    {Fault::PseudoDenormalAsNoNumber, "pseudo-denormal-as-no-number"},
    {Fault::ReportThreeMissing, "report-3-missing"},
    {Fault::ReportSixSilent, "report-6-silent"},
    {Fault::ReportSevenWrongNumber, "report-7-wrong-number"},
    {Fault::EmptyVectorCounted, "empty-vector-counted"},
    {Fault::LockNotReentrant, "lock-not-reentrant"},
    {Fault::LockFreeExportLocks, "lock-free-export-locks"},
    {Fault::IdentityTab, "identity-tab"},
    {Fault::RaceIdentity, "race-identity"},
    {Fault::PinElementOutside, "pin-element-outside"},
    {Fault::DescriptorByte0, "descriptor-byte-0"},
    {Fault::ControlType1Stray, "control-type-1-stray"},
    {Fault::RaceExpansion, "race-expansion"},
    {Fault::ComponentPastArraySilent, "component-past-array-silent"},
    {Fault::NameCutLengthByte, "name-cut-length-byte"},
    {Fault::ExpansionWholeRegister, "expansion-whole-register"},
};

// Walks the table from the top and returns the first entry whose name equals the whole text, case
// included: "mxcsr" gives Fault::Mxcsr, while "MXCSR" or "mxcsr " gives Fault::None.
Fault askedFault() {
    const char* asked = std::getenv("FIXTURE_FAULT");
    // getenv returns null for an unset variable, and comparing a string_view with a null pointer
    // is undefined, so this test has to come before the loop.
    if (asked == nullptr) return Fault::None;
    for (const auto& [fault, name] : kFaultNames) {
        if (name == asked) return fault;
    }
    // An unknown name ends up here just like an unset variable, so a misspelt fault runs the
    // fixture without one and gives no message.
    return Fault::None;
}

}  // namespace

// With no fault in force the stored value is Fault::None, so faulty(Fault::None) is then true;
// callers pass a real fault.
bool faulty(Fault fault) {
    // A function-local static is initialised once even when several threads arrive together; the
    // others wait for it. Changing the variable after the first call has no effect.
    static const Fault asked = askedFault();
    return fault == asked;
}

// The increment and the test are one atomic step, so of two calls that overlap, the later one sees
// 2 and has met at once. Create the object before taking a lock the calls share, or the second
// thread would wait there uncounted.
CallInFlight::CallInFlight(std::atomic<int>& running) : running_(running), met_(++running > 1) {
    // Holds the call in flight for at least a millisecond, which gives a call on another thread
    // time to be counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The second look serves the earlier call: it entered at 1, and reads 2 here if another came
    // during the sleep and is still running. A call that comes after this read is not noticed by
    // this object, though the newcomer sees this one.
    met_ = met_ || running_.load() > 1;
}

// Takes back the constructor's increment, also when a C++ exception unwinds the call. A count left
// behind would make every later call seem to have met another.
CallInFlight::~CallInFlight() { --running_; }

}  // namespace fixture
