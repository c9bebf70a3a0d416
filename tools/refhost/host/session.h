// One host session: the plug-in and the value-text library loaded, the host window made,
// the plug-in attached with a library table that holds the value-text library; then each
// step of a component's life as the host makes it, through the exports only, with what the
// plug-in wrote read back from the host's own records.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hostsim/host_bitmaps.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "refhost/host/entries.h"
#include "refhost/host/library_host.h"
#include "refhost/host/raised_names.h"
#include "refhost/shell/exit_codes.h"

namespace refhost {

struct Identity {
    IdentityStrings texts;
    std::uint16_t typOp = 0;    // GetTypOp
    std::int32_t rInCompo = 0;  // RInCompo
};

struct ListingLine {
    std::int32_t index = 0;
    std::string text;
    std::optional<double> first;  // nothing when the number was not written
    std::optional<double> second;
    std::uint8_t endFlag = 0;
    bool bufferWritten = false;
    std::optional<std::uint32_t> raised;
};

struct Point {
    int number = 0;
    int x = 0;
    int y = 0;
};

struct Placed {
    std::uint16_t kind = 0;
    std::uint8_t result = 0;
    std::u16string name;  // all ten units of Name
    std::uint16_t flagsBefore = 0;
    std::uint16_t flagsAfter = 0;
    int width = 0;
    int height = 0;
    std::vector<Point> points;
    std::optional<std::uint32_t> raised;
};

// GetValCompo's text, and its entries when it parses (`problem` says why not).
struct Schema {
    std::string raw;
    std::vector<SchemaEntry> entries;
    std::string problem;
    std::optional<std::uint32_t> raised;
};

struct Checked {
    std::string before;
    std::string after;
    std::optional<std::uint32_t> raised;
    std::vector<std::string> reports;  // what the host window was shown
};

struct ElementPin {
    std::uint32_t tag = 0;
    std::uint16_t number = 0;
    std::uint8_t flag = 0;
    std::int16_t point = 0;
};

struct Element {
    std::uint16_t slot = 0;
    std::uint32_t tag = 0;
    std::uint16_t type = 0;
    std::uint32_t componentIndex = 0;
    std::uint32_t reserved = 0;
    std::uint16_t number = 0;
    std::uint16_t pinCount = 0;
    ElementPin pins[2];
    double values[hostsim::element::kValueCount] = {};
};

// The element in one entry of the host's element array, the entry at `slot`: hostsim's
// reading of the record's fields, in the form the reports and the checks take.
Element elementAt(const std::byte* record, std::uint16_t slot);

struct Expansion {
    std::vector<std::string> paramTexts;
    std::uint16_t counterBefore = 0;
    std::uint16_t slotBefore = 0;
    std::uint16_t counterAfter = 0;
    std::uint16_t slotAfter = 0;
    std::uint8_t result = 0;
    std::vector<Element> elements;
    bool pastLastWritten = false;  // a byte of the slot after the last element is not the host's
    std::optional<std::uint32_t> raised;
    std::vector<std::string> reports;
};

// The fields of a ControlDescriptor; nothing where the plug-in left the host's bytes.
struct Control {
    std::int32_t type = 0;
    std::optional<double> low;            // offset 0
    std::optional<double> value;          // offset 8: the position, or N
    std::optional<std::uint32_t> colour;  // offset 16
    std::optional<double> step;           // offset 24
    std::optional<std::uint16_t> style;   // offset 32
    std::optional<std::uint8_t> byte34;
    std::optional<std::string> label;  // offset 36
    std::optional<std::uint8_t> byte98;
    std::optional<std::uint32_t> raised;
};

// The symbol of a placed component as DonneCompo gives it, with its connection points.
struct Symbol {
    std::optional<hostsim::Picture> pixels;
    std::vector<Point> points;
};

// What the value-text library itself makes of a text.
struct ValueReading {
    bool valid = false;
    std::string normalForm;
    double number = 0;
};

// Which value-text library a session loads: none for the commands that read no value, the
// one at `path` (the simulator's own, given with --valuetext), or pelmorad.dll beside the
// program when no path is given.
struct ValueText {
    bool needed = true;
    std::string path;
};

// The host of the commands that show one step of a component's life: a LibraryHost, and
// what each step writes read back from the host's own records.
class Session {
public:
    // Loads the plug-in from `dllPath` (beside the program when empty) and the value-text
    // library `valueText` asks for, and attaches with a library table that holds it (an
    // empty one when none is needed); SetupError when either cannot be loaded.
    Session(const std::string& dllPath, std::uint16_t language, const ValueText& valueText = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    [[nodiscard]] const std::vector<hostsim::LibraryTable::Entry>& libraryTable() const {
        return host_->libraryTable();
    }
    [[nodiscard]] std::uintptr_t windowHandle() const { return host_->window().handle(); }
    [[nodiscard]] std::string pluginPath() const { return host_->libraryFile(); }
    [[nodiscard]] const hostsim::Plugin& plugin() const { return host_->plugin(); }

    // Reports the host window received since the last call.
    std::vector<std::string> takeReports();

    // The number of component kinds: the items of the palette page as the catalogue lists
    // them. Throws SetupError when the plug-in gives no catalogue.
    std::uint32_t kindCount();

    Identity identity();
    // GetCompo's text as UTF-8, with why it does not parse in `problem` (empty when it does).
    std::string catalogue(std::uint16_t language, std::optional<std::uint32_t>& raised, std::string& problem);
    // The page and its items in `language`; nothing when GetCompo raised or its text does not parse.
    std::optional<Catalogue> palette(std::uint16_t language);
    std::vector<ListingLine> listing(std::uint16_t language);
    std::optional<hostsim::Picture> paletteIcon(std::int32_t entry);
    Symbol symbol(std::uint16_t kind);
    Placed place(std::uint16_t kind, std::uint16_t language);
    Schema schema(std::uint16_t kind, std::uint16_t language);
    Checked check(std::uint16_t kind, const std::string& values, std::uint16_t language);
    // Into an element array of `entries` (0: room for the largest component from `slot` on),
    // whose end a guard page follows.
    Expansion expand(std::uint16_t kind, const std::vector<std::string>& paramTexts, std::uint16_t counter,
                     std::uint16_t slot, std::uint16_t language, std::uint32_t entries = 0);
    // TypeCompoVisual on a record of `kind` whose first ParamTexts entry is `position`;
    // the label is in the language the plug-in last stored.
    Control control(std::uint16_t kind, const std::string& position);
    ValueReading readValue(const std::string& text);
    // Whether another thread's call of a locking export returns within `limit`.
    bool lockFreeWithin(std::chrono::milliseconds limit) { return host_->lockFreeWithin(limit); }

    // The schema's defaults, the values a newly placed component holds.
    std::vector<std::string> defaults(std::uint16_t kind);

private:
    [[nodiscard]] const hostsim::Exports& api() const { return host_->api(); }
    std::u16string catalogueText(std::uint16_t language, std::optional<std::uint32_t>& raised);

    std::unique_ptr<LibraryHost> host_;
    std::size_t reportsSeen_ = 0;
    void* strToStrVum_ = nullptr;  // the value-text library's own functions, for explaining
    void* strVumToFloat_ = nullptr;
};

}  // namespace refhost
