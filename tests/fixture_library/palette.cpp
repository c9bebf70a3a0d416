// The fixture's palette: the catalogue, the icons and symbols, and the listing.
#include <atomic>
#include <chrono>
#include <climits>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/checked.h"
#include "base/errors.h"
#include "base/host_memory.h"
#include "base/x87.h"
#include "fixture_library/fixture_library.h"
#include "plugin/boundary.h"
#include "plugin/slots.h"
#include "records/component_record.h"

using namespace kovask;
using namespace fixture;

namespace fixture {

std::u16string catalogueText(std::uint16_t language) {
    if constexpr (kBreak == Break::Empty) return u"PFixtures;IButton;ISelector;;";
    if constexpr (kBreak == Break::Long) return u"PFixtures;IButton;ISelector " + std::u16string(2991, u'x') + u";";
    if constexpr (kBreak == Break::Surrogate)
        return u"PFix\xDC00tures;IButton\xD800;ISel\xD800\xD800"
               u"ector;";
    const std::u16string text = french(language) ? u"PFixtures;IBouton;ISélecteur;" : u"PFixtures;IButton;ISelector;";
    const bool noPage = kBreak == Break::Overrun || faulty(Fault::CatalogueNoPage);
    return noPage ? text.substr(text.find(u';') + 1) : text;
}

}  // namespace fixture

namespace {

constexpr std::size_t kIconCount = 1 + kComponents;  // the page, then one per component
constexpr std::u16string_view kListingPrefix = u"Components Fixture: ";
constexpr std::u16string_view kIdentityLine = u"Fixture Fx V1.0 example.invalid Fixture components";

// The broken variant's second lock, which ImagCompo takes before the plug-in's and
// DonneCompo after it.
std::mutex bitmapLock;

// The symbols handed out and not yet given back (the broken variant's SupImage leaves
// them alive, a fault their variable set); kept under the lock that both exports hold.
std::set<std::uintptr_t> symbolsHandedOut;

// The last entry's icons handed out, for the fault that leaves them alive; ImagCompo
// takes no lock, so they have one of their own.
std::mutex lastIconsLock;
std::set<std::uintptr_t> lastIconsHandedOut;

// The calls of ImagCompo and of PrintCompo running now, for the faults that answer
// otherwise when two meet.
std::atomic<int> iconCalls{0};
std::atomic<int> listingCalls{0};

// How long the broken variant holds its first lock before it takes the second.
constexpr auto kWhileLoading = std::chrono::milliseconds(1);

std::uintptr_t loadIcon(std::int32_t entry) {
    if (entry == INT32_MAX && faulty(Fault::EntryOverflowSilent)) return 0;
    std::int32_t number = checkedAdd(entry, 1);
    const bool pastTheEnd = static_cast<std::size_t>(number) == kIconCount + 1 && faulty(Fault::IconPastTheEnd);
    if (pastTheEnd || (number == 0 && faulty(Fault::IconMinusOne))) number = 1;
    if (number < 1 || static_cast<std::size_t>(number) > kIconCount) return 0;
    const std::uintptr_t icon = platform::loadBitmap(("IMAG" + std::to_string(number)).c_str());
    if (static_cast<std::size_t>(number) == kIconCount && faulty(Fault::LastIconKept)) {
        const std::lock_guard<std::mutex> guard(lastIconsLock);
        lastIconsHandedOut.insert(icon);
    }
    return icon;
}

// Whether SupImage leaves `given` alive, as a fault asks.
bool keptAlive(std::uintptr_t given) {
    if (kBreak == Break::Symbol && symbolsHandedOut.contains(given)) return true;
    const std::lock_guard<std::mutex> guard(lastIconsLock);
    return lastIconsHandedOut.erase(given) > 0;
}

std::uintptr_t loadSymbol(std::uint16_t kind) {
    if (kind == kButton) return platform::loadBitmap(faulty(Fault::SymbolWrongSize) ? "IMAGC6" : "IMAGC2");
    if (kind == kSelector) return platform::loadBitmap("IMAGC6");
    return 0;
}

// The listing's lines: the page line, one line per item; the identity line follows them.
std::vector<std::u16string> listingLines(std::uint16_t language) {
    const std::u16string catalogue = catalogueText(language);
    std::vector<std::u16string> lines;
    // Only closed entries count; text after the last semicolon would be dropped. For "PFixtures;"
    // start is 0 and end is 9, so the name is the 8 units from 1, "Fixtures". An entry must hold
    // at least its letter, since end - start - 1 is unsigned.
    for (std::size_t start = 0, end = catalogue.find(u';'); end != std::u16string::npos;
         start = end + 1, end = catalogue.find(u';', start)) {
        const std::u16string name = catalogue.substr(start + 1, end - start - 1);
        // Only the first entry gets the prefix and the colon, giving "Components Fixture:
        // Fixtures:" with the full catalogue.
        lines.push_back(lines.empty() ? std::u16string(kListingPrefix) + name + u":" : name);
    }
    return lines;
}

}  // namespace

KOVASK_EXPORT void KOVASK_CALL GetCompo(Slot buffer, Slot capacity, Slot language, Slot) {
    // Before the call takes anything: the error is as documented but for its flag.
    if (signed32(capacity) < 1 && faulty(Fault::RaisedContinuable)) {
        raiseContinuable(static_cast<std::uint32_t>(ErrorCode::Range));
    }
    callBoundaryVoid([&](platform::UnwindFrame& frame) {
        const FixtureLock lock(frame);
        rememberLanguage(languageSlot(language));
        if (signed32(capacity) < 1 && faulty(Fault::CapacityZeroSilent)) return;
        writeText(static_cast<char16_t*>(pointerSlot(buffer)), signed32(capacity),
                  catalogueText(languageSlot(language)));
    });
}

KOVASK_EXPORT void KOVASK_CALL ImagCompo(Slot entry, Slot handle, Slot) {
    callBoundaryVoid([&](platform::UnwindFrame& frame) {
        std::uintptr_t loaded = 0;
        // A plain if, not if constexpr: the deadlocking variant still compiles the other
        // branches, so that no variant's build finds their counters unused.
        if (kBreak == Break::Deadlock) {
            const std::lock_guard<std::mutex> bitmaps(bitmapLock);
            std::this_thread::sleep_for(kWhileLoading);
            const FixtureLock lock(frame);
            loaded = loadIcon(signed32(entry));
        } else if (faulty(Fault::RaceIcon)) {
            const CallInFlight call(iconCalls);
            loaded = call.met() ? 0 : loadIcon(signed32(entry));
        } else {
            loaded = loadIcon(signed32(entry));
        }
        if (signed32(entry) == static_cast<std::int32_t>(kIconCount) - 1 && faulty(Fault::X87LastIcon)) {
            std::uint16_t control = 0;
            asm volatile("fnstcw %0" : "=m"(control));
            control ^= 0x0100;  // precision control
            asm volatile("fldcw %0" : : "m"(control));
        }
        storeField<std::uintptr_t>(pointerSlot(handle), 0, loaded);
    });
}

KOVASK_EXPORT void KOVASK_CALL DonneCompo(Slot handle, Slot record, Slot withPoints) {
    callBoundaryVoid([&](platform::UnwindFrame& frame) {
        const FixtureLock lock(frame);
        std::unique_lock<std::mutex> bitmaps(bitmapLock, std::defer_lock);
        if constexpr (kBreak == Break::Deadlock) {
            std::this_thread::sleep_for(kWhileLoading);
            bitmaps.lock();
        }
        const std::uintptr_t symbol = loadSymbol(recordKind(pointerSlot(record)));
        if (faulty(Fault::SymbolLeaksACopy)) (void)loadSymbol(recordKind(pointerSlot(record)));  // never given back
        symbolsHandedOut.insert(symbol);
        storeField<std::uintptr_t>(pointerSlot(handle), 0, symbol);
        const bool asked = faulty(Fault::DonneWithPointsWholeSlot) ? low32(withPoints) != 0 : lowByte(withPoints) != 0;
        if (asked || faulty(Fault::SymbolPointsUnasked)) placePoints(pointerSlot(record));
    });
}

KOVASK_EXPORT void KOVASK_CALL SupImage(Slot handle) {
    callBoundaryVoid([&](platform::UnwindFrame& frame) {
        const FixtureLock lock(frame);
        const auto given = loadField<std::uintptr_t>(pointerSlot(handle), 0);
        if (!keptAlive(given)) platform::deleteBitmap(given);
        const bool symbol = symbolsHandedOut.erase(given) > 0;
        storeField<std::uintptr_t>(pointerSlot(handle), 0, symbol && faulty(Fault::SymbolVariableSet) ? given : 0);
    });
}

KOVASK_EXPORT std::uint8_t KOVASK_CALL PrintCompo(Slot, Slot buffer, Slot capacity, Slot line, Slot language, Slot,
                                                  Slot first, Slot second, Slot endFlag, Slot) {
    return callBoundary<std::uint8_t>([&](platform::UnwindFrame& frame) {
        rememberLanguage(languageSlot(language));
        std::vector<std::u16string> lines;
        {
            const FixtureLock lock(frame);
            lines = listingLines(rememberedLanguage());
        }
        const std::int32_t index = signed32(line);
        if (index < 0) {
            if (faulty(Fault::ListingWritesBeforeError)) storeField<std::uint8_t>(pointerSlot(endFlag), 0, 0);
            if (faulty(Fault::LineMinusOneSilent)) return std::uint8_t{0};
            throw ListIndexError();
        }
        const auto count = static_cast<std::int32_t>(lines.size());
        if (index > count) {
            if (faulty(Fault::ListingWritesAtEnd)) writeText(static_cast<char16_t*>(pointerSlot(buffer)), 1, u"");
            storeField<std::uint8_t>(pointerSlot(endFlag), 0, 1);
            return std::uint8_t{0};
        }
        if (signed32(capacity) < 1 && faulty(Fault::ListingCapacityZeroSilent)) return std::uint8_t{0};
        std::u16string text(index < count ? std::u16string_view(lines[static_cast<std::size_t>(index)])
                                          : kIdentityLine);
        if (faulty(Fault::IdentityTab) && index == count) text[0] = u'\t';
        if (faulty(Fault::RaceIdentityLine)) {
            // Every line counts as a call in flight; only the identity line answers otherwise.
            const CallInFlight call(listingCalls);
            if (call.met() && index == count) text += u" (busy)";
        }
        writeText(static_cast<char16_t*>(pointerSlot(buffer)), signed32(capacity), text);
        const bool minusOne = index == 0 && !faulty(Fault::ListingFirstNumber);
        writeExtended(pointerSlot(first), minusOne ? kExtendedMinusOne : kExtendedZero);
        writeExtended(pointerSlot(second), kExtendedMinusOne);
        storeField<std::uint8_t>(pointerSlot(endFlag), 0, 0);
        return std::uint8_t{0};
    });
}
