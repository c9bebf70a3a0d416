// Every item of the palette: placing it, its symbol, its schema, its defaults through the
// value check, and its position control.
#include <algorithm>
#include <cstring>

#include "hostsim/host_bitmaps.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "refhost/host/library_host.h"
#include "refhost/host/library_texts.h"
#include "refhost/validate/checks/check.h"

namespace refhost::validate {
namespace {

using hostsim::read;
using hostsim::Slot;
namespace rec = hostsim::record;

// The fill for bytes the library should leave alone. A write shows only as a difference from it,
// so a library that writes 0xEE itself goes unnoticed.
constexpr std::byte kHostByte{0xEE};
constexpr std::size_t kDescriptor = hostsim::descriptor::kSize;
// The low byte 0x6E has bit 7 clear, so the library's setting of that bit is visible: 0x6E6E
// becomes 0x6EEE.
constexpr std::uint16_t kHostFlags = 0x6E6E;  // the host's own flag bits, bit 7 clear

// One MakeCompo call: the whole record before and after it, and its raw result byte. The accessors
// read what the library wrote, so their values are unchecked and may be negative, zero or too
// large.
struct Placed {
    std::vector<std::byte> before;
    std::vector<std::byte> after;
    std::uint8_t result = 0;
    [[nodiscard]] std::int16_t width() const { return read<std::int16_t>(after.data(), rec::kWidth); }
    [[nodiscard]] std::int16_t height() const { return read<std::int16_t>(after.data(), rec::kHeight); }
    [[nodiscard]] std::uint16_t points() const { return read<std::uint16_t>(after.data(), rec::kPointCount); }
};

// MakeCompo on a record of `kind` whose other bytes hold what the host had there.
Placed place(LibraryHost& host, std::uint32_t kind) {
    const hostsim::HostArray components(rec::kSize, 1);
    std::byte* record = components.entry(0);
    std::memset(record, static_cast<int>(kHostByte), rec::kSize);
    hostsim::write<std::uint16_t>(record, rec::kKind, static_cast<std::uint16_t>(kind));
    hostsim::write<std::uint16_t>(record, rec::kFlags, kHostFlags);
    Placed out;
    // Copied after the kind and the flags are set, so that these host writes do not count as the
    // library's.
    out.before.assign(record, record + rec::kSize);
    out.result = host.api().MakeCompo(0, 0, components.reference(), 0, 0, 0, 9);
    out.after.assign(record, record + rec::kSize);
    return out;
}

// The bytes that placing may write: Name, Width, Height, Flags, PointCount, and X, Y and
// the Flag byte of the points it counts.
bool mayWrite(std::size_t offset, std::uint16_t points) {
    // The name takes 20 bytes, ten UTF-16 units.
    if (offset >= rec::kName && offset < rec::kName + 20) return true;
    if (offset >= rec::kWidth && offset < rec::kHeight + 2) return true;
    if (offset >= rec::kFlags && offset < rec::kPointCount + 2) return true;
    // Only the entries the library counts are open to it. With points 2, byte 11 of the second
    // entry passes; with points 1 the same offset lies past the end and is refused.
    if (offset < rec::kPoints || offset >= rec::kPoints + std::size_t{points} * rec::kPointSize) return false;
    // Bytes 0 to 3 of an entry are X and Y, two 16-bit numbers, and byte 11 is the Flag byte; the
    // rest of the entry stays the host's.
    const std::size_t inEntry = (offset - rec::kPoints) % rec::kPointSize;
    return inEntry < 4 || inEntry == 11;
}

// The caller must keep i within the points that fit the record, since nothing here checks it.
std::string pointShown(const std::vector<std::byte>& record, std::size_t i) {
    const std::size_t entry = rec::kPoints + i * rec::kPointSize;
    return "point " + std::to_string(i) + " at (" + std::to_string(read<std::int16_t>(record.data(), entry)) + ", " +
           std::to_string(read<std::int16_t>(record.data(), entry + 2)) + ")";
}

// Places every item once and judges the record from several sides. Each expectation is recorded on
// its own, so one item can fail for its name and for a point as well.
Outcome pointsInsideTheSymbol(CheckRun& run) {
    LibraryHost& host = run.host();
    // The entries that fit between the first point and the parameter texts. The library's count is
    // a 16-bit number that could name far more, so it is held to this limit before the points are
    // read.
    constexpr std::size_t kMostPoints = (rec::kParamTexts - rec::kPoints) / rec::kPointSize;
    Verdict verdict;
    for (std::uint32_t kind = 0; kind < host.items(); ++kind) {
        const std::string item = "MakeCompo, item " + std::to_string(kind);
        run.step(item);
        const Placed p = place(host, kind);
        // True; that the byte is 1 is frame.booleans-are-0-or-1's.
        verdict.expect(p.result != 0, item, "the result true", "the result " + std::to_string(p.result));
        const auto flags = read<std::uint16_t>(p.after.data(), rec::kFlags);
        // The whole word is compared, so a library that sets bit 7 but clears another host bit
        // fails too. The expected value is 0x6EEE, which a failure would show in decimal as 28398.
        verdict.expect(flags == (kHostFlags | 0x0080), item + ", its flags", "bit 7 set, the others kept",
                       std::to_string(flags));
        bool padded = true;
        // Once a unit is NUL the next one must be NUL as well. A name "AB", NUL, "C" fails at u =
        // 3, and so does one whose tail still holds the 0xEE fill. Ten units without any NUL pass.
        for (std::size_t u = 1; u < 10; ++u) {
            const bool ended = read<char16_t>(p.after.data(), rec::kName + (u - 1) * 2) == u'\0';
            padded = padded && (!ended || read<char16_t>(p.after.data(), rec::kName + u * 2) == u'\0');
        }
        // An empty name is padded correctly but still fails, by its first unit.
        verdict.expect(padded && read<char16_t>(p.after.data(), rec::kName) != u'\0', item + ", its name",
                       "a name of up to 10 units, NUL-padded", "another text");
        verdict.expect(p.width() > 0 && p.height() > 0 && p.points() > 0 && p.points() <= kMostPoints,
                       item + ", its symbol", "a width, a height and connection points",
                       std::to_string(p.width()) + " x " + std::to_string(p.height()) + ", " +
                           std::to_string(p.points()) + " points");
        // The limit keeps the reads inside the record even when the count was just found too
        // large.
        for (std::size_t i = 0; i < std::min<std::size_t>(p.points(), kMostPoints); ++i) {
            const std::size_t entry = rec::kPoints + i * rec::kPointSize;
            const auto x = read<std::int16_t>(p.after.data(), entry);
            const auto y = read<std::int16_t>(p.after.data(), entry + 2);
            // The far edges are outside: in a symbol 40 wide, x may be 0 to 39 and not 40.
            verdict.expect(x >= 0 && x < p.width() && y >= 0 && y < p.height(), item + ", " + pointShown(p.after, i),
                           "inside the symbol of " + std::to_string(p.width()) + " x " + std::to_string(p.height()),
                           pointShown(p.after, i));
        }
        // The record's size stands for no stray byte. The loop stops at the first one found, which
        // is the one reported.
        std::size_t stray = p.after.size();
        for (std::size_t b = 0; b < p.after.size() && stray == p.after.size(); ++b) {
            // The range allowed follows the library's own count. A count above kMostPoints would
            // stretch it into the parameter texts, but the symbol expectation above has failed by
            // then.
            if (p.after[b] != p.before[b] && !mayWrite(b, p.points())) stray = b;
        }
        verdict.expect(stray == p.after.size(), item + ", the host's bytes",
                       "only the name, flags, size and counted points written",
                       "byte " + std::to_string(stray) + " of the record written");
    }
    return verdict.outcome();
}

// Takes what MakeCompo wrote as the reference and holds DonneCompo to it, both the bitmap's size
// and, when points are asked for, the geometry in the record.
Outcome symbolLoadsAtItsSize(CheckRun& run) {
    LibraryHost& host = run.host();
    Verdict verdict;
    for (std::uint32_t kind = 0; kind < host.items(); ++kind) {
        const std::string item = "DonneCompo, item " + std::to_string(kind);
        run.step("MakeCompo, item " + std::to_string(kind));
        const Placed placed = place(host, kind);
        // Each item is asked for twice, and each time the record starts again from the bytes
        // before MakeCompo. Geometry left by MakeCompo or by an earlier pass would hide a
        // DonneCompo that writes nothing.
        for (const int withPoints : {0, 1}) {
            run.step(item + (withPoints ? ", with its points" : ", without its points"));
            hostsim::GuardedBlock record(rec::kSize);
            std::memcpy(record.data(), placed.before.data(), rec::kSize);
            // Zero beforehand, so that a library that hands out no bitmap is told from one that
            // does.
            std::uintptr_t handle = 0;
            host.api().DonneCompo(reinterpret_cast<Slot>(&handle), record.address(), withPoints);
            // A handle that cannot be read as a bitmap fails the size expectation just as a
            // missing one does.
            const auto symbol = handle == 0 ? std::nullopt : hostsim::readBitmap(host.plugin(), handle);
            const bool sized = symbol && symbol->width == placed.width() && symbol->height == placed.height();
            verdict.expect(sized, item,
                           "a bitmap of " + std::to_string(placed.width()) + " x " + std::to_string(placed.height()) +
                               ", the size MakeCompo wrote",
                           symbol ? std::to_string(symbol->width) + " x " + std::to_string(symbol->height)
                                  : "no bitmap that can be read");
            const std::vector<std::byte> after = record.snapshot();
            bool asPlaced = true;
            for (std::size_t b = 0; b < rec::kSize; ++b) {
                // Geometry is what MakeCompo may write less the name and the flags: the size, the
                // point count and the counted points. DonneCompo must leave the name and flags as
                // the host had them.
                const bool geometry = mayWrite(b, placed.points()) && !(b >= rec::kName && b < rec::kName + 20) &&
                                      !(b >= rec::kFlags && b < rec::kFlags + 2);
                // Without points every byte must equal the record before; with points only the
                // geometry bytes are taken from MakeCompo's result.
                const std::byte expected = withPoints && geometry ? placed.after[b] : placed.before[b];
                asPlaced = asPlaced && after[b] == expected;
            }
            verdict.expect(asPlaced, item + (withPoints ? ", the record" : ", the record without points"),
                           withPoints ? "the geometry MakeCompo writes, nothing else" : "the record untouched",
                           "other bytes");
            // Each pass asks for a bitmap of its own, so it is given back here, after its size was
            // read and before the handle goes out of scope.
            if (handle != 0) host.api().SupImage(reinterpret_cast<Slot>(&handle));
        }
    }
    return verdict.outcome();
}

Outcome schemaParses(CheckRun& run) {
    LibraryHost& host = run.host();
    Verdict verdict;
    // The bound is inclusive on purpose: the last round asks for an item number just past the
    // palette.
    for (std::uint32_t kind = 0; kind <= host.items(); ++kind) {
        const std::string what = "GetValCompo, item " + std::to_string(kind);
        run.step(what);
        const hostsim::TextBuffer buffer(5000);
        // The whole buffer is kept and not only its text, so that a write behind the terminator is
        // noticed in the round past the last item.
        const std::vector<std::byte> before = buffer.snapshot();
        host.api().GetValCompo(buffer.address(), 5000, kind, 9);
        // There is no schema to parse here; any changed byte is a failure.
        if (kind == host.items()) {
            verdict.expect(buffer.snapshot() == before, what + ", past the last item", "the buffer left as it was",
                           shown(buffer.text()));
            continue;
        }
        std::string problem;
        verdict.expect(parseSchema(buffer.text(), problem).has_value(), what,
                       "label, type and default, unit for each parameter", shown(buffer.text()) + ": " + problem);
    }
    return verdict.outcome();
}

// The host stores values whatever the language: every language has the same items and,
// for each, the same types and defaults.
Outcome languagesAgree(CheckRun& run) {
    // Compares each language with the schemas the host holds for language 9. Labels and units are
    // left out of the comparison, as they may be translated.
    LibraryHost& host = run.host();
    const std::uint32_t items = host.items();
    Verdict verdict;
    for (const std::uint16_t language : run.inputs().languages) {
        const std::string in = ", language " + std::to_string(language);
        run.step("GetCompo" + in);
        const std::u16string text =
            askText([&](Slot buffer, std::size_t capacity) { host.api().GetCompo(buffer, capacity, language, 0); });
        std::string problem;
        const auto catalogue = parseCatalogue(text, problem);
        // A catalogue that does not parse fails here, but the schemas below are still asked for,
        // because their loop runs over the host's item count.
        verdict.expect(catalogue && catalogue->items.size() == items, "GetCompo" + in,
                       std::to_string(items) + " items, as in language 9", shown(text));
        for (std::uint32_t kind = 0; kind < items; ++kind) {
            run.step("GetValCompo, item " + std::to_string(kind) + in);
            const std::u16string schema = askText(
                [&](Slot buffer, std::size_t capacity) { host.api().GetValCompo(buffer, capacity, kind, language); });
            const auto entries = parseSchema(schema, problem);
            std::vector<std::u16string> types;
            // A schema that does not parse gives an empty list, so the loop is harmless. The test
            // of entries below still fails it, even for an item whose reference list is empty.
            for (const SchemaEntry& e : entries.value_or(std::vector<SchemaEntry>{})) types.push_back(e.typeAndDefault);
            std::vector<std::u16string> english;
            for (const SchemaEntry& e : host.schema(kind)) english.push_back(e.typeAndDefault);
            verdict.expect(entries && types == english, "GetValCompo, item " + std::to_string(kind) + in,
                           "the types and defaults of language 9, " + shown(joinValues(english)), shown(schema));
        }
    }
    return verdict.outcome();
}

// The defaults are what a newly placed item holds, so a value check that alters or reports them
// would contradict the library's own schema.
Outcome defaultsPassTheValueCheck(CheckRun& run) {
    LibraryHost& host = run.host();
    Verdict verdict;
    for (std::uint32_t kind = 0; kind < host.items(); ++kind) {
        const std::u16string defaults = host.defaultList(kind);
        const std::string what = "CtlValCompo on the defaults of item " + std::to_string(kind);
        run.step(what);
        const hostsim::TextBuffer buffer(5000, defaults);
        // Cleared before each call, or a report about one item would count against the next as
        // well.
        host.window().clear();
        host.api().CtlValCompo(buffer.address(), 5000, kind, 9, 0, 0, 0);
        verdict.expect(buffer.text() == defaults, what, shown(defaults) + " unchanged", shown(buffer.text()));
        verdict.expect(host.window().messages().empty(), what + ", the host window", "no report",
                       std::to_string(host.window().messages().size()) + " messages");
    }
    return verdict.outcome();
}

// The descriptor's bytes of each control type: type 1 the position and colour, type 3
// also the range, step, style and label; type 0 none.
bool controlMayWrite(std::int32_t type, std::size_t offset) {
    // Type 1 may write bytes 8 to 19. Type 3 may write 0 to 19, 24 to 34 and from 36 to the end,
    // so bytes 20 to 23 and byte 35 must keep the host's fill. Any other type may write nothing.
    if (type == 1) return offset >= 8 && offset < 20;
    if (type == 3) return offset < 20 || (offset >= 24 && offset < 35) || (offset >= 36 && offset < kDescriptor);
    return false;
}

// Asks for the control of every item and of one number past the palette, where the only right
// answer is type 0 with the descriptor untouched.
Outcome controlWhereItBelongs(CheckRun& run) {
    LibraryHost& host = run.host();
    Verdict verdict;
    for (std::uint32_t kind = 0; kind <= host.items(); ++kind) {
        const std::string what = "TypeCompoVisual, item " + std::to_string(kind);
        run.step(what);
        hostsim::RecordByValue record{};
        hostsim::write<std::uint16_t>(record.bytes, rec::kKind, static_cast<std::uint16_t>(kind));
        // Past the last item there are no defaults to set, so the record keeps its zeros apart
        // from the kind.
        if (kind < host.items()) rec::setParamTexts(record.bytes, host.defaultList(kind));
        hostsim::GuardedBlock descriptor(kDescriptor);
        descriptor.fill(kHostByte);
        const std::int32_t type = host.api().TypeCompoVisual(record, descriptor.address(), 0);
        const bool known = type == 0 || type == 1 || type == 3;
        verdict.expect(known && (kind < host.items() || type == 0), what,
                       "the control type 0, 1 or 3 (0 past the items)", "the type " + std::to_string(type));
        // As with the placed record, the full size means that no stray byte was found. A type
        // outside 0, 1 and 3 allows no byte at all, so it can fail here a second time.
        std::size_t stray = kDescriptor;
        for (std::size_t b = 0; b < kDescriptor && stray == kDescriptor; ++b) {
            if (descriptor.data()[b] != kHostByte && !controlMayWrite(type, b)) stray = b;
        }
        verdict.expect(stray == kDescriptor, what + ", the descriptor",
                       "only the fields of control type " + std::to_string(type),
                       "byte " + std::to_string(stray) + " written");
        // Only type 3 has a label. For the other types that part of the descriptor still holds the
        // host's fill and would read as a label without an end.
        if (type != 3) continue;
        // The label starts at byte 36 and has 31 units, the NUL included, so the last unit read is
        // at byte 96. Thirty characters and a NUL pass; 31 characters do not.
        bool labelEnds = false;
        for (std::size_t u = 0; u < 31 && !labelEnds; ++u)
            labelEnds = read<char16_t>(descriptor.data(), 36 + u * 2) == 0;
        verdict.expect(labelEnds, what + ", the label", "at most 30 units and a NUL", "no NUL");
    }
    return verdict.outcome();
}

const Check kChecks[] = {
    {"items.points-inside-the-symbol",
     "MakeCompo writes a name, the flag bit, a size and points inside the symbol, nothing else", 1,
     pointsInsideTheSymbol},
    {"items.symbol-loads-at-its-size",
     "DonneCompo's symbol has the size MakeCompo writes; the geometry comes only when asked", 1, symbolLoadsAtItsSize},
    {"items.schema-parses", "every item's schema is (label, type and default, unit) triples; none past the last item",
     1, schemaParses},
    {"items.languages-agree", "every language has the same items, and for each the same types and defaults", 4,
     languagesAgree},
    {"items.defaults-pass-the-value-check", "CtlValCompo gives every item's defaults back unchanged, with no report", 1,
     defaultsPassTheValueCheck},
    {"items.control-only-where-it-belongs",
     "TypeCompoVisual writes only its control type's fields, and none for an item without one", 1,
     controlWhereItBelongs},
};

}  // namespace

// The span refers to a static array, so it stays valid for the whole run.
std::span<const Check> itemChecks() { return kChecks; }

}  // namespace refhost::validate
