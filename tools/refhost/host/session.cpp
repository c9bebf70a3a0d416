#include "refhost/host/session.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "hostsim/faults.h"
#include "refhost/host/host_reading.h"

namespace refhost {

using host::read;
using host::write;

using namespace reading;

namespace {

std::vector<Point> recordPoints(const std::byte* record) {
    std::vector<Point> points;
    const int count = read<std::int16_t>(record, host::record::kPointCount);
    for (int i = 0; i < count && i < 16; ++i) {
        const std::size_t entry = host::record::kPoints + static_cast<std::size_t>(i) * host::record::kPointSize;
        points.push_back({i, read<std::int16_t>(record, entry), read<std::int16_t>(record, entry + 2)});
    }
    return points;
}

}  // namespace

namespace {

struct RaisedKind {
    std::uint32_t code;
    const char* word;  // for JSON
    const char* name;  // for a sentence
};

constexpr RaisedKind kRaisedKinds[] = {
    {.code = host::kRangeError, .word = "range", .name = "range error"},
    {.code = host::kOverflowError, .word = "overflow", .name = "overflow error"},
    {.code = host::kConversionError, .word = "conversion", .name = "conversion error"},
    {.code = host::kListIndexError, .word = "listIndex", .name = "list-index error"},
    {.code = host::kNoMemoryError, .word = "outOfMemory", .name = "out-of-memory error"},
};

RaisedKind raisedKind(std::uint32_t code) {
    for (const RaisedKind& kind : kRaisedKinds) {
        if (kind.code == code) return kind;
    }
    return {.code = code, .word = "unknown", .name = "unknown error"};
}

}  // namespace

std::string raisedName(std::uint32_t code) {
    char hex[16];
    std::snprintf(hex, sizeof(hex), "0x%08X", static_cast<unsigned>(code));
    return std::string(raisedKind(code).name) + " (" + hex + ")";
}

std::string raisedWord(std::uint32_t code) { return raisedKind(code).word; }

double extendedToDouble(const std::uint8_t* bytes) {
    std::uint64_t significand = 0;
    for (int i = 7; i >= 0; --i) significand = (significand << 8) | bytes[i];
    const int signAndExponent = bytes[8] | (bytes[9] << 8);
    const int exponent = signAndExponent & 0x7FFF;
    const double sign = (signAndExponent & 0x8000) != 0 ? -1.0 : 1.0;
    if (exponent == 0 && significand == 0) return sign * 0.0;
    if (exponent == 0x7FFF) return significand << 1 == 0 ? sign * HUGE_VAL : NAN;
    return sign * std::ldexp(static_cast<double>(significand), exponent - 16383 - 63);
}

std::vector<std::string> splitValues(const std::string& list) {
    std::vector<std::string> values;
    std::size_t start = 0;
    for (std::size_t end = list.find(';'); end != std::string::npos; end = list.find(';', start)) {
        values.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return values;
}

Session::Session(const std::string& dllPath, std::uint16_t language) {
    std::string folder;
    const std::size_t slash = dllPath.find_last_of("/\\");
    if (!dllPath.empty()) {
        folder = slash == std::string::npos ? "./" : dllPath.substr(0, slash + 1);
        pluginFile_ = slash == std::string::npos ? dllPath : dllPath.substr(slash + 1);
    }
    plugin_ = std::make_unique<host::Plugin>(folder, pluginFile_);
    if (!plugin_->loaded()) throw SetupError(plugin_->error());
#ifdef _WIN32
    if (pluginFile_.empty()) pluginFile_ = "Kovask.dll";
#else
    if (pluginFile_.empty()) pluginFile_ = "libKovask.so";
#endif
    window_ = std::make_unique<host::HostWindow>();
    const std::uint32_t valueLibrary = plugin_->loadValueLibrary("pelmorad");
    if (valueLibrary == 0) throw SetupError(plugin_->error());
    table_ = {{u"pelmorad.dll", valueLibrary}};
    strToStrVum_ = plugin_->valueLibraryProcedure("pelmorad", "StrToStrVum");
    strVumToFloat_ = plugin_->valueLibraryProcedure("pelmorad", "StrVumToFloat");
    const host::LibraryTable table(table_);
    plugin_->api().PElectro(0, window_->handle(), language, table.reference(), 0);
}

Session::~Session() {
    // The window goes before the plug-in: leave it nowhere to report to.
    plugin_->api().PElectro(0, 0, 9, 0, 0);
}

std::vector<std::string> Session::takeReports() {
    const std::vector<std::u16string> all = window_->reports();
    std::vector<std::string> fresh;
    for (std::size_t i = reportsSeen_; i < all.size(); ++i) fresh.push_back(host::utf8(all[i]));
    reportsSeen_ = all.size();
    return fresh;
}

std::uint32_t Session::kindCount() {
    std::optional<std::uint32_t> raised;
    const std::vector<std::string> entries = splitValues(catalogue(9, raised));
    if (raised || entries.size() < 2) throw SetupError("the plug-in gave no catalogue with a page and its items");
    return static_cast<std::uint32_t>(entries.size() - 1);
}

Identity Session::identity() {
    Identity out;
    std::uint8_t buffers[5][256] = {};
    plugin_->api().Identity(reinterpret_cast<host::Slot>(buffers[0]), 255, reinterpret_cast<host::Slot>(buffers[1]),
                            255, reinterpret_cast<host::Slot>(buffers[2]), 255,
                            reinterpret_cast<host::Slot>(buffers[3]), 255, reinterpret_cast<host::Slot>(buffers[4]),
                            255);
    for (const auto& buffer : buffers) out.texts.emplace_back(reinterpret_cast<const char*>(buffer + 1), buffer[0]);
    out.typOp = plugin_->api().GetTypOp();
    out.rInCompo = plugin_->api().RInCompo(0, 0, 0, 0);
    return out;
}

std::string Session::catalogue(std::uint16_t language, std::optional<std::uint32_t>& raised) {
    const host::TextBuffer buffer(kTextCapacity);
    raised = host::catchRaised([&] { plugin_->api().GetCompo(buffer.address(), kTextCapacity, language, 0); });
    return raised ? std::string() : text(buffer);
}

std::vector<ListingLine> Session::listing(std::uint16_t language) {
    std::vector<ListingLine> lines;
    for (std::int32_t index = 0; index < 64; ++index) {
        const host::TextBuffer buffer(256);
        const std::vector<std::byte> bufferBefore = buffer.snapshot();
        const host::GuardedBlock numbers(21);  // first, second, end flag
        numbers.fill(kUntouched);
        std::byte* base = numbers.data();
        ListingLine line;
        line.index = index;
        line.raised = host::catchRaised([&] {
            plugin_->api().PrintCompo(0, buffer.address(), 256, static_cast<host::Slot>(index), language, 0,
                                      reinterpret_cast<host::Slot>(base), reinterpret_cast<host::Slot>(base + 10),
                                      reinterpret_cast<host::Slot>(base + 20), 0);
        });
        line.bufferWritten = buffer.snapshot() != bufferBefore;
        if (line.bufferWritten) line.text = text(buffer);
        if (!untouched(base, 10)) line.first = extendedToDouble(reinterpret_cast<const std::uint8_t*>(base));
        if (!untouched(base + 10, 10)) line.second = extendedToDouble(reinterpret_cast<const std::uint8_t*>(base + 10));
        line.endFlag = static_cast<std::uint8_t>(base[20]);
        lines.push_back(line);
        if (line.raised || line.endFlag == 1) break;
    }
    return lines;
}

std::optional<host::Picture> Session::paletteIcon(std::int32_t entry) {
    std::uintptr_t handle = 0;
    const auto raised = host::catchRaised(
        [&] { plugin_->api().ImagCompo(static_cast<host::Slot>(entry), reinterpret_cast<host::Slot>(&handle), 0); });
    if (raised || handle == 0) return std::nullopt;
    auto pixels = host::readBitmap(*plugin_, handle);
    plugin_->api().SupImage(reinterpret_cast<host::Slot>(&handle));
    return pixels;
}

Symbol Session::symbol(std::uint16_t kind) {
    host::GuardedBlock record(host::record::kSize);
    record.fill(std::byte{0});
    write<std::uint16_t>(record.data(), host::record::kKind, kind);
    std::uintptr_t handle = 0;
    Symbol out;
    const auto raised = host::catchRaised(
        [&] { plugin_->api().DonneCompo(reinterpret_cast<host::Slot>(&handle), record.address(), 1); });
    if (raised) return out;
    out.points = recordPoints(record.data());
    if (handle != 0) {
        out.pixels = host::readBitmap(*plugin_, handle);
        plugin_->api().SupImage(reinterpret_cast<host::Slot>(&handle));
    }
    return out;
}

Placed Session::place(std::uint16_t kind, std::uint16_t language) {
    const host::HostArray components(host::record::kSize, 1);
    std::byte* record = components.entry(0);
    write<std::uint16_t>(record, host::record::kKind, kind);
    // The host's own flag bits and an old name, to show what MakeCompo keeps and writes.
    write<std::uint16_t>(record, host::record::kFlags, 0x0101);
    for (std::size_t u = 0; u < 10; ++u) write<char16_t>(record, host::record::kName + u * 2, u'x');
    Placed out;
    out.kind = kind;
    out.flagsBefore = read<std::uint16_t>(record, host::record::kFlags);
    out.raised = host::catchRaised(
        [&] { out.result = plugin_->api().MakeCompo(0, 0, components.reference(), 0, 0, 0, language); });
    for (std::size_t u = 0; u < 10; ++u) out.name += read<char16_t>(record, host::record::kName + u * 2);
    out.flagsAfter = read<std::uint16_t>(record, host::record::kFlags);
    out.width = read<std::int16_t>(record, host::record::kWidth);
    out.height = read<std::int16_t>(record, host::record::kHeight);
    out.points = recordPoints(record);
    return out;
}

Schema Session::schema(std::uint16_t kind, std::uint16_t language) {
    const host::TextBuffer buffer(kTextCapacity);
    Schema out;
    out.raised =
        host::catchRaised([&] { plugin_->api().GetValCompo(buffer.address(), kTextCapacity, kind, language); });
    if (out.raised) return out;
    out.raw = text(buffer);
    const std::vector<std::string> fields = splitValues(out.raw);
    for (std::size_t i = 0; i + 2 < fields.size(); i += 3) {
        SchemaEntry entry;
        entry.label = fields[i];
        entry.typeAndDefault = fields[i + 1];
        entry.type = entry.typeAndDefault.empty() ? '?' : entry.typeAndDefault[0];
        entry.defaultValue = entry.typeAndDefault.size() > 2 ? entry.typeAndDefault.substr(2) : "";
        entry.unit = fields[i + 2];
        out.entries.push_back(entry);
    }
    return out;
}

std::vector<std::string> Session::defaults(std::uint16_t kind) {
    std::vector<std::string> values;
    for (const SchemaEntry& entry : schema(kind, 9).entries) values.push_back(entry.defaultValue);
    return values;
}

Checked Session::check(std::uint16_t kind, const std::string& values, std::uint16_t language) {
    const host::TextBuffer buffer(kTextCapacity, host::utf16(values));
    Checked out;
    out.before = values;
    out.raised = host::catchRaised(
        [&] { plugin_->api().CtlValCompo(buffer.address(), kTextCapacity, kind, language, 0, 0, 0); });
    out.after = text(buffer);
    out.reports = takeReports();
    return out;
}

}  // namespace refhost
