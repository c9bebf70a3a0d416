/*
 * Drives the plug-in through its exports, one step of a component's life at a time, and returns
 * what each step wrote as plain structs. The steps follow one pattern: prepare a host buffer or
 * record, call the export inside catchRaised, then read the memory back. An error the plug-in
 * raises there is thus a result for the caller and not an exception. Steps build their own
 * records, so they need no order among themselves; what they share is the loaded host and the
 * count of window reports already taken.
 */
#include "refhost/host/session.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "hostsim/faults.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "hostsim/text_conversion.h"
#include "refhost/host/entries.h"
#include "refhost/host/host_reading.h"

namespace refhost {

using hostsim::read;
using hostsim::write;

using namespace reading;

namespace {

std::vector<Point> recordPoints(const std::byte* record) {
    std::vector<Point> points;
    // The count is the plug-in's own and may be anything: a negative one gives no points, and one
    // above 16 is cut to 16, so that the loop stays within that many entries.
    const int count = read<std::int16_t>(record, hostsim::record::kPointCount);
    for (int i = 0; i < count && i < 16; ++i) {
        const std::size_t entry = hostsim::record::kPoints + static_cast<std::size_t>(i) * hostsim::record::kPointSize;
        points.push_back({i, read<std::int16_t>(record, entry), read<std::int16_t>(record, entry + 2)});
    }
    return points;
}

// A function of its own so that the constructor's initialiser can turn Unavailable into the
// SetupError callers expect. The hint about --valuetext is added only when the value-text library
// is what failed.
std::unique_ptr<LibraryHost> openHost(const std::string& dllPath, std::uint16_t language, const ValueText& valueText) {
    try {
        return std::make_unique<LibraryHost>(
            LibraryFiles{.library = dllPath, .valueText = valueText.path, .withValueText = valueText.needed}, language);
    } catch (const Unavailable& e) {
        if (!e.valueText) throw SetupError(e.reason);
        throw SetupError(e.reason +
                         "; this command reads values through the simulator's value-text "
                         "library: give it with --valuetext PATH");
    }
}

}  // namespace

Session::Session(const std::string& dllPath, std::uint16_t language, const ValueText& valueText)
    : host_(openHost(dllPath, language, valueText)) {
    // Without the library both function pointers stay null, and readValue() then answers with an
    // invalid reading.
    if (!valueText.needed) return;
    hostsim::Plugin& plugin = host_->plugin();
    strToStrVum_ = plugin.valueLibraryFileProcedure(host_->valueTextFile(), "StrToStrVum");
    strVumToFloat_ = plugin.valueLibraryFileProcedure(host_->valueTextFile(), "StrVumToFloat");
}

Session::~Session() {
    // The window goes before the plug-in: leave it nowhere to report to.
    api().PElectro(0, 0, 9, 0, 0);
}

// The window gives its whole list each time, and reportsSeen_ marks where the new part starts:
// with 3 seen and 5 in the list, reports 3 and 4 are returned and the mark moves to 5.
std::vector<std::string> Session::takeReports() {
    const std::vector<std::u16string> all = host_->window().reports();
    std::vector<std::string> fresh;
    for (std::size_t i = reportsSeen_; i < all.size(); ++i) fresh.push_back(hostsim::utf8(all[i]));
    reportsSeen_ = all.size();
    return fresh;
}

std::uint32_t Session::kindCount() {
    try {
        return host_->items();
    } catch (const Unavailable& e) {
        throw SetupError("the plug-in gave no catalogue with a page and its items: " + e.reason);
    }
}

Identity Session::identity() {
    Identity out;
    out.texts = host_->identity();
    out.typOp = api().GetTypOp();
    out.rInCompo = api().RInCompo(0, 0, 0, 0);
    return out;
}

std::u16string Session::catalogueText(std::uint16_t language, std::optional<std::uint32_t>& raised) {
    const hostsim::TextBuffer buffer(kTextCapacity);
    raised = hostsim::catchRaised([&] { api().GetCompo(buffer.address(), kTextCapacity, language, 0); });
    // After a raise the buffer may hold half a text, so none is returned; `raised` tells this from
    // a catalogue that is really empty.
    return raised ? std::u16string() : buffer.text();
}

std::string Session::catalogue(std::uint16_t language, std::optional<std::uint32_t>& raised, std::string& problem) {
    const std::u16string text = catalogueText(language, raised);
    // Parsed only for the reason in `problem`. The text itself is returned even when it does not
    // parse, so that it can be shown.
    if (!raised) parseCatalogue(text, problem);
    return hostsim::utf8(text);
}

std::optional<Catalogue> Session::palette(std::uint16_t language) {
    std::optional<std::uint32_t> raised;
    const std::u16string text = catalogueText(language, raised);
    std::string problem;
    return raised ? std::nullopt : parseCatalogue(text, problem);
}

std::vector<ListingLine> Session::listing(std::uint16_t language) {
    std::vector<ListingLine> lines;
    // The plug-in ends the listing with its end flag; the limit of 64 stops one that never sets
    // it.
    for (std::int32_t index = 0; index < 64; ++index) {
        const hostsim::TextBuffer buffer(256);
        // Kept to find out whether the call wrote to the buffer at all. Text that equals what was
        // there before counts as not written.
        const std::vector<std::byte> bufferBefore = buffer.snapshot();
        // Two 10-byte extended floats, at 0 and 10, and the flag byte at 20.
        const hostsim::GuardedBlock numbers(21);  // first, second, end flag
        numbers.fill(kUntouched);
        std::byte* base = numbers.data();
        ListingLine line;
        line.index = index;
        line.raised = hostsim::catchRaised([&] {
            api().PrintCompo(0, buffer.address(), 256, static_cast<hostsim::Slot>(index), language, 0,
                             reinterpret_cast<hostsim::Slot>(base), reinterpret_cast<hostsim::Slot>(base + 10),
                             reinterpret_cast<hostsim::Slot>(base + 20), 0);
        });
        line.bufferWritten = buffer.snapshot() != bufferBefore;
        if (line.bufferWritten) line.text = text(buffer);
        if (!untouched(base, 10)) line.first = extendedToDouble(reinterpret_cast<const std::uint8_t*>(base));
        if (!untouched(base + 10, 10)) line.second = extendedToDouble(reinterpret_cast<const std::uint8_t*>(base + 10));
        // Read without the untouched test that the numbers get, so a flag the plug-in did not
        // write shows the fill byte.
        line.endFlag = static_cast<std::uint8_t>(base[20]);
        // Stored before the test for the end, so the line that raised or carried the end flag is
        // in the result as well.
        lines.push_back(line);
        if (line.raised || line.endFlag == 1) break;
    }
    return lines;
}

std::optional<hostsim::Picture> Session::paletteIcon(std::int32_t entry) {
    std::uintptr_t handle = 0;
    const auto raised = hostsim::catchRaised(
        [&] { api().ImagCompo(static_cast<hostsim::Slot>(entry), reinterpret_cast<hostsim::Slot>(&handle), 0); });
    if (raised || handle == 0) return std::nullopt;
    // The pixels have to be read before SupImage is given the handle to release.
    auto pixels = hostsim::readBitmap(host_->plugin(), handle);
    api().SupImage(reinterpret_cast<hostsim::Slot>(&handle));
    return pixels;
}

Symbol Session::symbol(std::uint16_t kind) {
    hostsim::GuardedBlock record(hostsim::record::kSize);
    // With the record zeroed, the point count starts at 0, and a plug-in that writes no points
    // yields an empty list.
    record.fill(std::byte{0});
    write<std::uint16_t>(record.data(), hostsim::record::kKind, kind);
    std::uintptr_t handle = 0;
    Symbol out;
    const auto raised =
        hostsim::catchRaised([&] { api().DonneCompo(reinterpret_cast<hostsim::Slot>(&handle), record.address(), 1); });
    if (raised) return out;
    out.points = recordPoints(record.data());
    // A call that gives no bitmap still returns its points; only `pixels` stays empty.
    if (handle != 0) {
        out.pixels = hostsim::readBitmap(host_->plugin(), handle);
        api().SupImage(reinterpret_cast<hostsim::Slot>(&handle));
    }
    return out;
}

Placed Session::place(std::uint16_t kind, std::uint16_t language) {
    const hostsim::HostArray components(hostsim::record::kSize, 1);
    std::byte* record = components.entry(0);
    write<std::uint16_t>(record, hostsim::record::kKind, kind);
    // The host's own flag bits and an old name, to show what MakeCompo keeps and writes.
    write<std::uint16_t>(record, hostsim::record::kFlags, 0x0101);
    for (std::size_t u = 0; u < 10; ++u) write<char16_t>(record, hostsim::record::kName + u * 2, u'x');
    Placed out;
    out.kind = kind;
    out.flagsBefore = read<std::uint16_t>(record, hostsim::record::kFlags);
    out.raised =
        hostsim::catchRaised([&] { out.result = api().MakeCompo(0, 0, components.reference(), 0, 0, 0, language); });
    // All of this is read even when MakeCompo raised, so that a partial write can be seen. A unit
    // that is still "x" was left alone or written with the same letter.
    for (std::size_t u = 0; u < 10; ++u) out.name += read<char16_t>(record, hostsim::record::kName + u * 2);
    out.flagsAfter = read<std::uint16_t>(record, hostsim::record::kFlags);
    out.width = read<std::int16_t>(record, hostsim::record::kWidth);
    out.height = read<std::int16_t>(record, hostsim::record::kHeight);
    out.points = recordPoints(record);
    return out;
}

Schema Session::schema(std::uint16_t kind, std::uint16_t language) {
    const hostsim::TextBuffer buffer(kTextCapacity);
    Schema out;
    out.raised = hostsim::catchRaised([&] { api().GetValCompo(buffer.address(), kTextCapacity, kind, language); });
    if (out.raised) return out;
    out.raw = text(buffer);
    // A text that does not parse leaves the entries empty, with the reason in `problem` and the
    // text in `raw`.
    out.entries = parseSchema(buffer.text(), out.problem).value_or(std::vector<SchemaEntry>());
    return out;
}

// A raise or a schema that does not parse gives an empty list here, with no reason; call schema()
// to learn it.
std::vector<std::string> Session::defaults(std::uint16_t kind) {
    std::vector<std::string> values;
    for (const SchemaEntry& entry : schema(kind, 9).entries) values.push_back(hostsim::utf8(entry.defaultValue()));
    return values;
}

Checked Session::check(std::uint16_t kind, const std::string& values, std::uint16_t language) {
    // The values go in through the same buffer that CtlValCompo may rewrite, so `before` is kept
    // from the argument and `after` is read from the buffer.
    const hostsim::TextBuffer buffer(kTextCapacity, hostsim::utf16(values));
    Checked out;
    out.before = values;
    out.raised =
        hostsim::catchRaised([&] { api().CtlValCompo(buffer.address(), kTextCapacity, kind, language, 0, 0, 0); });
    out.after = text(buffer);
    // Takes everything since the last takeReports(), so reports of an earlier step that did not
    // collect its own turn up here.
    out.reports = takeReports();
    return out;
}

}  // namespace refhost
