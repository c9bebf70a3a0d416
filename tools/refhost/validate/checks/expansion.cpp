// Expanding every item with its defaults: the elements go into consecutive slots of the
// host's array and nowhere else, the counter advances by what was written, and every pin
// names an element of the component or one of its connection points.
#include <cstring>

#include "hostsim/faults.h"
#include "hostsim/field_access.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "refhost/host/library_host.h"
#include "refhost/host/raised_names.h"
#include "refhost/validate/checks/check.h"

namespace refhost::validate {
namespace {

using hostsim::read;
namespace el = hostsim::element;
namespace rec = hostsim::record;

// Fills the array before the call, so that a written byte shows, a written zero included; a
// library writing 0xEE itself would go unseen.
constexpr std::byte kHostByte{0xEE};
// Not 0, so that entries 0 and 1 lie before the expansion and show a write below the first slot.
constexpr std::uint16_t kFirstSlot = 2;
constexpr std::uint16_t kCounter = 1000;
constexpr std::uint16_t kComponent = 1;  // the second of two records, so that its index shows
constexpr std::uint32_t kRoom = 64;

// What one expansion left behind. When the call raised, `result` stays 0, while the counter, slot
// and array are still read afterwards.
struct Expanded {
    std::uint8_t result = 0;
    std::optional<std::uint32_t> raised;
    std::uint16_t counter = 0;
    std::uint16_t slot = 0;
    std::vector<std::byte> before;
    std::vector<std::byte> after;  // the element array, from entry 0
    // A counter that went backwards wraps: 999 gives 65535, which then fails the bound against the
    // array's entries.
    [[nodiscard]] std::uint16_t written() const { return static_cast<std::uint16_t>(counter - kCounter); }
    // The snapshot has 8 bytes ahead of entry 0, so slot 2 begins at 8 + 2 * el::kSize.
    [[nodiscard]] const std::byte* element(std::size_t slotIndex) const {
        return after.data() + 8 + slotIndex * el::kSize;
    }
};

// InitParCompo of record 1, holding the defaults of `kind`, from slot 2 with the counter
// at 1000, into an element array of `entries` entries that ends against a guard page.
Expanded expand(LibraryHost& host, std::uint32_t kind, std::uint32_t entries, bool mayRaise) {
    // Record 0 is left as the array was made; the kind and the texts go into record 1 alone, the
    // one the call names.
    const hostsim::HostArray components(rec::kSize, 2);
    hostsim::write<std::uint16_t>(components.entry(kComponent), rec::kKind, static_cast<std::uint16_t>(kind));
    rec::setParamTexts(components.entry(kComponent), host.defaultList(kind));
    const hostsim::HostArray elements(el::kSize, entries);
    std::memset(elements.entry(0), static_cast<int>(kHostByte), std::size_t{entries} * el::kSize);
    hostsim::GuardedBlock slot(2);
    hostsim::GuardedBlock counter(2);
    hostsim::write<std::uint16_t>(slot.data(), 0, kFirstSlot);
    hostsim::write<std::uint16_t>(counter.data(), 0, kCounter);
    Expanded out;
    // Taken after the fill and before the call: the later comparison is byte by byte against this
    // state.
    out.before = elements.snapshot();
    const auto call = [&] {
        out.result = host.api().InitParCompo(0, kComponent, slot.address(), components.reference(),
                                             elements.reference(), 0, counter.address(), 0, 9, 0, 0);
    };
    // Only the run that is one entry short expects an error. In the others an exception leaves
    // this function uncaught instead of being recorded as a result.
    if (mayRaise) {
        out.raised = hostsim::catchRaised(call);
    } else {
        call();
    }
    out.after = elements.snapshot();
    out.counter = read<std::uint16_t>(counter.data(), 0);
    out.slot = read<std::uint16_t>(slot.data(), 0);
    return out;
}

// The bytes of an element that the host keeps: after the type, the pins' first words and
// last bytes, and between the points and the values.
bool hostsElementByte(std::size_t offset) {
    // Each pin takes 12 bytes, 20 to 31 and 32 to 43, hence the single bytes 31 and 43. An offset
    // not listed here may change in a slot that was written.
    return (offset >= 6 && offset < 8) || (offset >= 20 && offset < 24) || (offset >= 32 && offset < 36) ||
           offset == 31 || offset == 43 || (offset >= 48 && offset < 72);
}

// Both ends are included: first 2 with count 3 reads "slots 2 to 4".
std::string slotsShown(std::uint16_t first, std::uint16_t count) {
    return "slots " + std::to_string(first) + " to " + std::to_string(first + count - 1);
}

// Judges one expansion by its counter: the number of elements it claims decides which slots may
// have changed, and the slot handed back must agree with it. It shows stray writes only; an
// allowed byte left unwritten is not reported here.
void expectElementsInside(Verdict& verdict, const std::string& what, const Expanded& e, std::uint32_t entries) {
    const std::uint16_t n = e.written();
    // True; that the byte is 1 is frame.booleans-are-0-or-1's.
    verdict.expect(e.result != 0 && !e.raised && n >= 1 && std::size_t{kFirstSlot} + n <= entries, what,
                   "the result true and the counter advanced by the elements written",
                   "the result " + std::to_string(e.result) + ", the counter at " + std::to_string(e.counter));
    // The slot word ends on the last element, not one past it: three elements from slot 2 fill 2,
    // 3 and 4, and 4 comes back.
    verdict.expect(e.slot == kFirstSlot + n - 1, what + ", the slot handed back",
                   "the slot of the last element, " + std::to_string(kFirstSlot + n - 1), std::to_string(e.slot));
    for (std::size_t s = 0; s < entries; ++s) {
        const bool inside = s >= kFirstSlot && s < std::size_t{kFirstSlot} + n;
        // el::kSize stands for "no stray byte", as no offset in an element reaches it; the first
        // stray byte found ends the inner loop.
        std::size_t stray = el::kSize;
        for (std::size_t b = 0; b < el::kSize && stray == el::kSize; ++b) {
            const bool kept = e.element(s)[b] == e.before[8 + s * el::kSize + b];
            // Outside the claimed slots a change to any byte is stray; inside them only a change
            // to a byte that the host keeps.
            if (!kept && (!inside || hostsElementByte(b))) stray = b;
        }
        verdict.expect(stray == el::kSize, what + ", slot " + std::to_string(s),
                       "elements only in " + slotsShown(kFirstSlot, n) + ", and there only the element's fields",
                       "byte " + std::to_string(stray) + " of slot " + std::to_string(s) + " written");
    }
}

// Expands each item three times. The first run, with room to spare, measures how many elements the
// item makes; that count sizes the exact array and the one that is an entry short.
Outcome expansionInsideTheArray(CheckRun& run) {
    LibraryHost& host = run.host();
    Verdict verdict;
    for (std::uint32_t kind = 0; kind < host.items(); ++kind) {
        const std::string item = "InitParCompo, item " + std::to_string(kind);
        run.step(item + ", " + std::to_string(kRoom) + " entries from slot 2");
        const Expanded roomy = expand(host, kind, kRoom, false);
        expectElementsInside(verdict, item + " into " + std::to_string(kRoom) + " entries", roomy, kRoom);
        // With three elements from slot 2 this is 5, so the fitting array has entries 0 to 4 and
        // the short one lacks entry 4, where the last element belongs.
        const std::uint32_t exact = kFirstSlot + roomy.written();
        // Without a usable count there is no exact size to try; the expectations on the roomy run
        // have already failed by then.
        if (roomy.written() == 0 || exact > kRoom) continue;
        run.step(item + ", exactly " + std::to_string(exact) + " entries");
        // With no spare entry the last element ends at the guard page, so an access just past it
        // faults instead of landing in unused room.
        const Expanded fitting = expand(host, kind, exact, false);
        expectElementsInside(verdict, item + " into exactly " + std::to_string(exact) + " entries", fitting, exact);
        run.step(item + ", one entry short: " + std::to_string(exact - 1) + " entries");
        const Expanded shortOne = expand(host, kind, exact - 1, true);
        verdict.expect(shortOne.raised == hostsim::kRangeError, item + " into one entry too few",
                       "the range error when the last element's slot is outside the array",
                       shortOne.raised ? errorText(*shortOne.raised) : "no error");
    }
    return verdict.outcome();
}

// Checks the content of the elements, where the check above looks at their place. The item is
// placed with MakeCompo to learn its number of connection points, then expanded separately, and
// each pin is held against that number and the range of element numbers.
Outcome pinsNameWhatExists(CheckRun& run) {
    LibraryHost& host = run.host();
    Verdict verdict;
    for (std::uint32_t kind = 0; kind < host.items(); ++kind) {
        const std::string item = "InitParCompo, item " + std::to_string(kind);
        run.step(item);
        const hostsim::HostArray placed(rec::kSize, 1);
        hostsim::write<std::uint16_t>(placed.entry(0), rec::kKind, static_cast<std::uint16_t>(kind));
        (void)host.api().MakeCompo(0, 0, placed.reference(), 0, 0, 0, 9);
        // Read only after MakeCompo, which is given a record with nothing but its kind set.
        const auto points = read<std::int16_t>(placed.entry(0), rec::kPointCount);
        const Expanded e = expand(host, kind, kRoom, false);
        const std::uint16_t n = e.written();
        // The second condition keeps the reads inside the snapshot when the counter claims more
        // elements than the array has entries.
        for (std::uint32_t i = 0; i < n && kFirstSlot + i < kRoom; ++i) {
            const el::Fields f = el::readFields(e.element(kFirstSlot + i));
            const std::string at = item + ", element " + std::to_string(kCounter + 1 + i);
            // Numbers follow on from the counter's starting value, so with 1000 the first element
            // must carry 1001, the second 1002.
            const bool framed = f.tag == el::kRecordTag && f.pinCount == 2 && f.pinTags[0] == el::kRecordTag &&
                                f.pinTags[1] == el::kRecordTag && f.componentIndex == kComponent && f.reserved == 0 &&
                                f.number == kCounter + 1 + i && f.type != 0;
            verdict.expect(framed, at, "the tags, 2 pins, its number, a type, the component's index and 0 at 12",
                           el::describe(f));
            for (const el::PinTie& pin : f.pins) {
                // With three elements the valid numbers are 1001 to 1003. A pin may name a later
                // element of the same component as well as an earlier one.
                const bool element = pin.number > kCounter && pin.number <= kCounter + n;
                // Points count from 0: with three of them, -1, 0, 1 and 2 pass and 3 fails.
                const bool point = pin.point >= -1 && pin.point < points;
                verdict.expect(element && point && pin.flag <= 1, at + ", a pin",
                               "an element of the component (" + std::to_string(kCounter + 1) + " to " +
                                   std::to_string(kCounter + n) + "), flag 0 or 1, point -1 or one of its " +
                                   std::to_string(points),
                               el::describe(f));
            }
        }
    }
    return verdict.outcome();
}

const Check kChecks[] = {
    {"items.expansion-inside-the-array",
     "InitParCompo writes consecutive slots only, counts them, and raises when one entry short", 1,
     expansionInsideTheArray},
    {"items.pins-name-what-exists", "every element has its tags, number and component; every pin names what exists", 1,
     pinsNameWhatExists},
};

}  // namespace

// The span views the static array above, so it stays valid for the whole run.
std::span<const Check> expansionChecks() { return kChecks; }

}  // namespace refhost::validate
