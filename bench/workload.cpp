/*
 * Builds the workload: benchmark cases that call the plug-in's exports directly, many of them
 * paired with a floor, which is host-side code doing the same work. One Host owns the loaded
 * plug-in, the buffers and the component arrays, and the case bodies hold a reference to it, so it
 * must outlive their runs. While the workload is constructed, the floors are run against their
 * exports and the outputs compared; a mismatch ends the program before anything is timed. A
 * harness then calls prepare, run and cleanup for each batch, sizes batches with batchSize and
 * hands its figures to writeResults.
 */
#include "bench/workload.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <tuple>
#include <utility>

#include "bench/floors.h"
#include "bench/lookups.h"
#include "hostsim/expected_kinds.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "hostsim/host_window.h"
#include "hostsim/loader.h"
#include "platform/abi.h"

namespace bench {
namespace {

using hostsim::Slot;

// Ends the process with status 2 instead of throwing, so a floor that disagrees with its export
// cannot yield a results file. Being noreturn, it lets callers go on as if the tested condition
// held.
[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "bench: %s\n", why.c_str());
    std::exit(2);
}

// Keeps a result that the compiler could otherwise drop.
template <class T>
void keep(const T& value) {
    // The empty assembly takes the value as an input, so the compiler has to produce it in a
    // register or in memory. The memory clobber also makes it assume that memory is read and
    // written here, so stores made before cannot be dropped or moved past.
    asm volatile("" : : "r,m"(value) : "memory");
}

// An export called straight through its address, as a host calls it: the suite's
// checking wrapper would add its own cost to every call.
template <class Sig>
struct Direct;
// Matches plain function types only: the signature is split into result and arguments, and Fn puts
// the plug-in's calling convention back on the pointer.
template <class R, class... A>
struct Direct<R(A...)> {
    using Fn = R(KOVASK_CALL*)(A...);
};
// Sig is deduced from the export, so the pointer type follows the declared signature. The cast
// itself checks nothing: a wrong declaration shows up only as a bad call.
template <class Sig>
typename Direct<Sig>::Fn direct(const hostsim::Export<Sig>& e) {
    return reinterpret_cast<typename Direct<Sig>::Fn>(e.address());
}

using ResetCountersFn = void(KOVASK_CALL*)();
using CallCountFn = std::uint32_t(KOVASK_CALL*)(std::uint32_t);

// Every export with a floor is held to at most this ratio to it.
constexpr double kTarget = 1.3;
// InitParCompo runs once per placed component before every simulation run: its own work,
// beside what any expansion pays (the lock, the look-up, the twenty texts), is held closer.
constexpr double kExpansionTarget = 1.1;
constexpr std::uint16_t kLanguage = 9;
// Counted in char16_t, not bytes. It is both the size of Host::text and the capacity passed with
// it, so the two have to change together.
constexpr std::size_t kTextCapacity = 1000;
// The expansion advances a 16-bit counter by one per element, starting from zero for a circuit.
// 65534 elements still fit below its limit of 65535; a larger circuit could wrap it.
constexpr std::uint32_t kCircuitElements = 65534;
const auto kKinds = static_cast<std::uint16_t>(hostsim::kindCount());
// The palette's icons: the page's, then one a kind.
const std::int32_t kIcons = kKinds + 1;

// The parameter texts a host stores after the checks, by kind.
const std::vector<std::u16string_view> kParamTexts = {
    u"1;2.5;230;10m;", u"0;2.5;230;10m;", u"1;0;48;2;",  u"true;false;true;false;false;true;false;true;12;1;",
    u"3;24;500m;",     u"2;24;500m;",     u"4;24;500m;", u"3;24;500m;",
};

using floors::Piece;

// Text numbers in the order the catalogue joins them. The listing's floor uses the same list, so a
// change here affects the checks of both GetCompo and PrintCompo.
const std::vector<Piece> kCataloguePieces = {{0, {}},  {1, {}},  {2, {}},  {3, {}}, {4, {}},
                                             {13, {}}, {14, {}}, {15, {}}, {16, {}}};

// The schema of `kind`: label, type and default, unit for each parameter in turn.
std::vector<Piece> schemaPieces(std::uint32_t kind) {
    // The two parameters that close each kind's schema, three pieces apiece. A piece carrying
    // literal text has number 0 here, the others name a text to look up.
    const std::vector<Piece> limits = {{41, {}}, {0, u"ft0;"}, {36, {}}, {80, {}}, {0, u"ft0;"}, {49, {}}};
    std::vector<Piece> pieces;
    const hostsim::ExpectedKind& row = hostsim::expectedKinds().at(kind);
    if (row.family == hostsim::Family::Changeover) {
        pieces = {{79, {}}, {0, u"ft0;"}, {21, {}}, {43, {}}, {0, u"ft5;"}, {44, {}}};
    } else if (row.family == hostsim::Family::Dil) {
        // Contact k takes its label from text 5 + k, so eight contacts use texts 5 to 12, each
        // followed by its own default and unit piece.
        for (std::uint16_t k = 0; k < row.contacts; ++k)
            pieces.insert(pieces.end(), {{std::uint16_t(5 + k), {}}, {0, u"btfalse;"}, {21, {}}});
    } else {
        pieces = {{79, {}}, {0, u"it1;"}, {21, {}}};
    }
    pieces.insert(pieces.end(), limits.begin(), limits.end());
    return pieces;
}

// What the expansion makes of each kind, by kind, as the host's side knows the kinds.
const std::vector<hostsim::ExpectedKind>& kKindRows = hostsim::expectedKinds();

// The most elements one component of any kind expands into.
std::uint32_t mostElements() {
    std::size_t most = 0;
    for (const hostsim::ExpectedKind& k : hostsim::expectedKinds()) most = std::max(most, k.elements());
    return static_cast<std::uint32_t>(most);
}

// The rules of the kinds whose checks are measured.
floors::ValueRules rulesOf(std::uint32_t kind) {
    using enum floors::Rule;
    // The rules stand in the order of the schema's parameters, one per value in the list. A Dil
    // row with 8 contacts gives 8 TrueOrFalse rules and then 2 Electrical ones, ten in all, as
    // many as the typed list for kind 3 holds.
    const hostsim::ExpectedKind& row = hostsim::expectedKinds().at(kind);
    if (row.family == hostsim::Family::Changeover) return {.rules = {ZeroOrOne, Time, Electrical, Electrical}};
    if (row.family == hostsim::Family::Dil) {
        floors::ValueRules dil{.rules = std::vector<floors::Rule>(row.contacts, TrueOrFalse)};
        dil.rules.insert(dil.rules.end(), {Electrical, Electrical});
        return dil;
    }
    return {.rules = {Position, Electrical, Electrical}, .positions = row.positions};
}

// The kinds of a circuit of exactly `elements` elements: all of them in turn, then the
// largest that still fit.
std::vector<std::uint16_t> circuitKinds(std::uint32_t elements) {
    // Cycles through the kinds until the next one in turn no longer fits, then fills the remainder
    // greedily. With 5 elements left and kinds of 4, 2 and 1 elements, the second step would add
    // the 4 and then the 1.
    std::vector<std::uint16_t> kinds;
    std::uint32_t left = elements;
    for (std::uint16_t k = 0;; k = static_cast<std::uint16_t>((k + 1) % kKinds)) {
        if (kKindRows[k].elements() > left) break;
        kinds.push_back(k);
        left -= kKindRows[k].elements();
    }
    while (left > 0) {
        // kKinds is one past the last kind and stands for "none found yet". The test for it comes
        // first in the condition below, so the row table is not indexed with it.
        std::uint16_t best = kKinds;
        for (std::uint16_t k = 0; k < kKinds; ++k) {
            const std::uint16_t count = kKindRows[k].elements();
            if (count <= left && (best == kKinds || count > kKindRows[best].elements())) best = k;
        }
        if (best == kKinds) fail("no mix of the kinds gives " + std::to_string(elements) + " elements");
        kinds.push_back(best);
        left -= kKindRows[best].elements();
    }
    return kinds;
}

}  // namespace

// All the state the cases share: the plug-in and its direct pointers, the input records, and the
// buffers that the exports and their floors write to in turn. Because the buffers are shared, a
// check has to copy one side's output before it runs the other.
struct Workload::Host {
    // Members are initialised in the order they are declared, and that order matters here: the
    // value library is loaded through the plug-in, the table names the loaded library, and the
    // pointers below are read from the plug-in's exports.
    hostsim::Plugin& plugin = hostsim::plugin();
    hostsim::HostWindow window;
    std::uint32_t valueLibrary = plugin.loadValueLibrary("pelmorad");
    hostsim::LibraryTable table{{{u"pelmorad.dll", valueLibrary}}};

    // The pointers are resolved once, so a timed call costs no look-up. Taking the type with
    // decltype keeps each signature in one place, the export's declaration.
    decltype(direct(plugin.api().GetTypOp)) GetTypOp = direct(plugin.api().GetTypOp);
    decltype(direct(plugin.api().RInCompo)) RInCompo = direct(plugin.api().RInCompo);
    decltype(direct(plugin.api().CalCompo)) CalCompo = direct(plugin.api().CalCompo);
    decltype(direct(plugin.api().Identity)) Identity = direct(plugin.api().Identity);
    decltype(direct(plugin.api().PElectro)) PElectro = direct(plugin.api().PElectro);
    decltype(direct(plugin.api().GetCompo)) GetCompo = direct(plugin.api().GetCompo);
    decltype(direct(plugin.api().GetValCompo)) GetValCompo = direct(plugin.api().GetValCompo);
    decltype(direct(plugin.api().CtlValCompo)) CtlValCompo = direct(plugin.api().CtlValCompo);
    decltype(direct(plugin.api().ImagCompo)) ImagCompo = direct(plugin.api().ImagCompo);
    decltype(direct(plugin.api().DonneCompo)) DonneCompo = direct(plugin.api().DonneCompo);
    decltype(direct(plugin.api().SupImage)) SupImage = direct(plugin.api().SupImage);
    decltype(direct(plugin.api().PointCompo)) PointCompo = direct(plugin.api().PointCompo);
    decltype(direct(plugin.api().MakeCompo)) MakeCompo = direct(plugin.api().MakeCompo);
    decltype(direct(plugin.api().ChangeCompo)) ChangeCompo = direct(plugin.api().ChangeCompo);
    decltype(direct(plugin.api().NumChgCompo)) NumChgCompo = direct(plugin.api().NumChgCompo);
    decltype(direct(plugin.api().TypeCompoVisual)) TypeCompoVisual = direct(plugin.api().TypeCompoVisual);
    decltype(direct(plugin.api().PrintCompo)) PrintCompo = direct(plugin.api().PrintCompo);
    decltype(direct(plugin.api().InitParCompo)) InitParCompo = direct(plugin.api().InitParCompo);

    // One component of each kind, at the index of its kind, and room for its elements.
    hostsim::HostArray components{hostsim::record::kSize, kKinds};
    // Large enough for any single kind, because the per-kind cases start each run at slot and
    // counter zero and overwrite the same elements.
    hostsim::HostArray elements{hostsim::element::kSize, mostElements()};

    std::vector<std::uint16_t> circuit;
    // These three stay null until buildCircuit has run; expandCircuit and expandCircuitFloor
    // dereference them without a test.
    std::unique_ptr<hostsim::HostArray> circuitComponents;
    std::unique_ptr<hostsim::HostArray> circuitElements;
    std::unique_ptr<hostsim::HostArray> floorElements;

    std::vector<char16_t> text = std::vector<char16_t>(kTextCapacity);
    // Five length-prefixed strings: byte 0 holds the length and the characters follow. The 255
    // passed as capacity plus the length byte fill the 256 bytes exactly.
    std::array<std::array<std::uint8_t, 256>, 5> identity{};
    std::array<std::byte, 10> firstNumber{};
    std::array<std::byte, 10> secondNumber{};
    std::uint8_t endFlag = 0;
    std::array<std::byte, 100> descriptor{};
    hostsim::RecordByValue record{};
    // Handles given out by the plug-in and not yet given back. The exports receive addresses of
    // entries in this vector, so it must not grow during a call.
    std::vector<std::uintptr_t> bitmaps;

    Host() {
        // The order counts: the look-ups need the loaded library, and attach hands the plug-in the
        // window and the library table before any other export is called from here.
        if (valueLibrary == 0) fail("the value-text library cannot be loaded");
        openLookups(plugin, valueLibrary);
        attach();
        for (std::uint16_t k = 0; k < kKinds; ++k) {
            hostsim::write<std::uint16_t>(components.entry(k), hostsim::record::kKind, k);
            // at() throws if a kind has been added without a parameter text, so kParamTexts needs
            // an entry for each kind.
            hostsim::record::setParamTexts(components.entry(k), kParamTexts.at(k));
        }
        // Copied only after the texts are stored, so the record passed by value matches component
        // 4 as the other record cases see it.
        std::memcpy(record.bytes, components.entry(4), sizeof record.bytes);
    }

    void attach() const { PElectro(0x1234, window.handle(), kLanguage, table.reference(), 0); }

    void identityCall() {
        Identity(Slot(identity[0].data()), 255, Slot(identity[1].data()), 255, Slot(identity[2].data()), 255,
                 Slot(identity[3].data()), 255, Slot(identity[4].data()), 255);
    }
    void catalogue(char16_t* buffer, std::int32_t capacity) const {
        GetCompo(Slot(buffer), Slot(capacity), kLanguage, 0);
    }
    // One line of the listing; false once the end flag is set.
    bool listingLine(std::int32_t line) {
        PrintCompo(0, Slot(text.data()), kTextCapacity, Slot(line), kLanguage, 0, Slot(firstNumber.data()),
                   Slot(secondNumber.data()), Slot(&endFlag), 0);
        return endFlag == 0;
    }
    // The entry is added first so that the export can write the handle straight into it. Callers
    // that time this reserve the room beforehand; otherwise a reallocation would be counted in the
    // time.
    void icon(std::int32_t entry) {
        bitmaps.push_back(0);
        ImagCompo(Slot(entry), Slot(&bitmaps.back()), 0);
    }
    void freeBitmaps() {
        for (std::uintptr_t& handle : bitmaps) SupImage(Slot(&handle));
        bitmaps.clear();
    }

    // Slot and counter go in and out by address and carry over from one component to the next. The
    // caller sets their starting values.
    std::uint8_t expand(const hostsim::HostArray& array, const hostsim::HostArray& into, std::uint16_t index,
                        std::uint16_t& slot, std::uint16_t& counter) const {
        return InitParCompo(0, index, Slot(&slot), array.reference(), into.reference(), 0, Slot(&counter), 0, kLanguage,
                            0, 0);
    }

    // Starts from zero on each run, so repeated runs write the same elements. The slot is stepped
    // once more after each component, on top of what the export does to it; the floor's loop must
    // do the same or the outputs drift apart.
    void expandCircuit() const {
        std::uint16_t slot = 0;
        std::uint16_t counter = 0;
        for (std::size_t i = 0; i < circuit.size(); ++i) {
            expand(*circuitComponents, *circuitElements, static_cast<std::uint16_t>(i), slot, counter);
            ++slot;
        }
    }
    void expandCircuitFloor() const {
        std::uint16_t slot = 0;
        std::uint16_t counter = 0;
        for (std::size_t i = 0; i < circuit.size(); ++i) {
            expandFloor(*circuitComponents, *floorElements, static_cast<std::uint16_t>(i), slot, counter,
                        kKindRows[circuit[i]]);
            ++slot;
        }
    }
    static void expandFloor(const hostsim::HostArray& array, const hostsim::HostArray& into, std::uint16_t index,
                            std::uint16_t& slot, std::uint16_t& counter, const hostsim::ExpectedKind& kind) {
        floors::expand(reinterpret_cast<const void*>(array.reference()),
                       reinterpret_cast<const void*>(into.reference()), index, slot, counter, kLanguage, kind);
    }

    // The identity line as the host builds it from Identity's five strings.
    std::u16string identityLine() {
        // Joins the strings in the order 4, 1, 2, 3, 0 with single spaces between. Each byte is
        // widened to one char16_t, so the bytes 3, 'a', 'b', 'c' add "abc".
        identityCall();
        std::u16string line;
        for (const std::size_t pair : {4, 1, 2, 3, 0}) {
            if (!line.empty()) line += u' ';
            const auto& text = identity[pair];
            for (std::size_t i = 1; i <= text[0]; ++i) line += static_cast<char16_t>(text[i]);
        }
        return line;
    }

    // How often StrVumToFloat and StrToStrVum are called while `work` runs.
    std::pair<std::uint32_t, std::uint32_t> valueTextCalls(const std::function<void()>& work) const {
        // The counters live in the library and are shared, so they are cleared first and read
        // right after the work. Calls to this must not be nested, since the inner one would clear
        // the outer one's counts.
        const auto reset = reinterpret_cast<ResetCountersFn>(valueTextFunction("PelmoradResetCounters"));
        const auto count = reinterpret_cast<CallCountFn>(valueTextFunction("PelmoradCallCount"));
        if (reset == nullptr || count == nullptr) fail("the value-text library has no call counters");
        reset();
        work();
        return {count(0), count(1)};
    }

    // Each kind's floor checked against the plug-in from a counter and slot of their own,
    // on arrays filled alike beforehand, so that a byte either one leaves or writes differs.
    void checkExpansionFloors() {
        for (std::uint16_t k = 0; k < kKinds; ++k) {
            hostsim::HostArray byPlugin(hostsim::element::kSize, 16);
            hostsim::HostArray byFloor(hostsim::element::kSize, 16);
            std::memset(byPlugin.first(), 0x5A, 16 * hostsim::element::kSize);
            std::memset(byFloor.first(), 0x5A, 16 * hostsim::element::kSize);
            // Starting values other than zero tell a side that adds to the slot or counter from
            // one that simply sets it.
            std::uint16_t pluginSlot = 3;
            std::uint16_t pluginCounter = 100;
            std::uint16_t floorSlot = 3;
            std::uint16_t floorCounter = 100;
            const auto pluginCalls =
                valueTextCalls([&] { expand(components, byPlugin, k, pluginSlot, pluginCounter); });
            const auto floorCalls =
                valueTextCalls([&] { expandFloor(components, byFloor, k, floorSlot, floorCounter, kKindRows[k]); });
            // Beyond equal bytes and equal value-text calls, the counter must have grown by
            // exactly the element count of the kind's row: a kind of 3 elements has to end at 103.
            // This ties the plug-in to the table that the circuit is built from.
            if (byPlugin.snapshot() != byFloor.snapshot() || pluginCounter != floorCounter || pluginSlot != floorSlot ||
                pluginCalls != floorCalls || pluginCounter != 100 + kKindRows[k].elements()) {
                fail("the InitParCompo floor of kind " + std::to_string(k) + " does other work than the export");
            }
        }
    }

    void buildCircuit() {
        circuit = circuitKinds(kCircuitElements);
        circuitComponents = std::make_unique<hostsim::HostArray>(hostsim::record::kSize, circuit.size());
        for (std::size_t i = 0; i < circuit.size(); ++i) {
            // A byte copy of the component already prepared for that kind, so the constructor must
            // have filled the components before this runs.
            std::memcpy(circuitComponents->entry(i), components.entry(circuit[i]), hostsim::record::kSize);
        }
        circuitElements = std::make_unique<hostsim::HostArray>(hostsim::element::kSize, kCircuitElements);
        floorElements = std::make_unique<hostsim::HostArray>(hostsim::element::kSize, kCircuitElements);
        // Runs both sides once over the whole circuit, which also covers the carrying of slot and
        // counter between components that the per-kind check leaves out.
        const auto pluginCalls = valueTextCalls([&] { expandCircuit(); });
        const auto floorCalls = valueTextCalls([&] { expandCircuitFloor(); });
        if (circuitElements->snapshot() != floorElements->snapshot() || pluginCalls != floorCalls) {
            fail("the circuit floor does other work than the expansion");
        }
    }
};

namespace {

using Host = Workload::Host;

// The cases in the order they are added.
class CaseList {
public:
    // Holds a reference to the workload's own vector, so cases land there directly and this object
    // is needed only while they are being added.
    explicit CaseList(std::vector<Case>& cases) : cases_(cases) {}

    // A case of `runs` calls of `body`, held against `floor` when one is named. The case
    // returned is valid until the next one is added.
    template <class Body>
    Case& add(std::string name, Body body, std::string floor = {}, double target = 0) {
        Case c;
        c.name = std::move(name);
        c.floor = std::move(floor);
        c.target = target;
        // The loop sits inside the stored function, so the indirect call is paid once per batch
        // and not once per run. The lambda is mutable because some bodies keep a position that
        // carries on from batch to batch.
        c.run = [body](std::size_t runs) mutable {
            for (std::size_t i = 0; i < runs; ++i) body();
        };
        cases_.push_back(std::move(c));
        return cases_.back();
    }

private:
    std::vector<Case>& cases_;
};

// Cases without a floor; their target stays 0. The PElectro case repeats the constructor's attach
// with the same arguments.
void addBareCalls(Host& h, CaseList& cases) {
    cases.add(kBareCall, [&h] { keep(h.GetTypOp()); });
    cases.add("RInCompo", [&h] { keep(h.RInCompo(0, 0, 0, 0)); });
    cases.add("CalCompo", [&h] {
        keep(h.CalCompo(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    });
    cases.add("Identity", [&h] { h.identityCall(); });
    cases.add("PElectro", [&h] { h.attach(); });
}

// The catalogue and the schemas, each against its look-ups and copy.
void addTexts(Host& h, CaseList& cases) {
    cases.add(
        "GetCompo", [&h] { h.catalogue(h.text.data(), kTextCapacity); }, "GetCompo floor", kTarget);
    cases.add("GetCompo floor",
              [&h] { floors::writeTexts(h.text.data(), kTextCapacity, kLanguage, kCataloguePieces); });
    // The whole buffers are compared, including what lies behind the text. That works because both
    // start as zeros, so this must run before anything else writes h.text; in the loop below both
    // sides still hold the same previous text.
    std::vector<char16_t> check(kTextCapacity);
    h.catalogue(h.text.data(), kTextCapacity);
    floors::writeTexts(check.data(), kTextCapacity, kLanguage, kCataloguePieces);
    if (check != h.text) fail("the GetCompo floor writes another text");
    for (const std::uint32_t kind : {0U, 3U, 5U}) {
        const std::string name = "GetValCompo kind " + std::to_string(kind);
        // Built here, outside the timing, and shared, so the floor pays only for the look-ups and
        // the copy.
        const auto pieces = std::make_shared<std::vector<Piece>>(schemaPieces(kind));
        cases.add(
            name, [&h, kind] { h.GetValCompo(Slot(h.text.data()), kTextCapacity, kind, kLanguage); }, name + " floor",
            kTarget);
        cases.add(name + " floor",
                  [&h, pieces] { floors::writeTexts(h.text.data(), kTextCapacity, kLanguage, *pieces); });
        h.GetValCompo(Slot(h.text.data()), kTextCapacity, kind, kLanguage);
        floors::writeTexts(check.data(), kTextCapacity, kLanguage, *pieces);
        if (check != h.text) fail("the floor of " + name + " writes another text");
    }
}

// The checks of typed values, each against its kind's rules done by the host side.
void addValueChecks(Host& h, CaseList& cases) {
    struct Typed {
        std::uint32_t kind;
        std::u16string list;
        floors::ValueRules rules;
    };
    const std::vector<Typed> typed = {
        {.kind = 0, .list = u"1;2.5;230 V;10 mA;", .rules = rulesOf(0)},
        {.kind = 3, .list = u"true;false;true;false;false;true;false;true;12 V;1 A;", .rules = rulesOf(3)},
        {.kind = 4, .list = u"7;24 V;500 mA;", .rules = rulesOf(4)},
    };
    for (const Typed& t : typed) {
        const std::string name = "CtlValCompo kind " + std::to_string(t.kind);
        const auto values = std::make_shared<Typed>(t);
        // Puts the typed list back before each call, because the check may rewrite it in place.
        // Both sides pay for this copy. The size includes the terminator: the 14 characters of
        // kind 4's list are copied as 15 units, 30 bytes.
        const auto setList = [&h, values] {
            std::memcpy(h.text.data(), values->list.c_str(), (values->list.size() + 1) * sizeof(char16_t));
        };
        const auto checkValues = [&h, values, setList] {
            setList();
            h.CtlValCompo(Slot(h.text.data()), kTextCapacity, values->kind, kLanguage, 0, 0, 0);
        };
        const auto floor = [&h, values, setList] {
            setList();
            floors::checkValues(h.text.data(), kTextCapacity, kLanguage, values->rules);
        };
        cases.add(name, checkValues, name + " floor", kTarget);
        cases.add(name + " floor", floor);
        // Equal text alone would not show a floor that skips or repeats conversions, so the calls
        // into the value-text library are compared as well.
        if (h.valueTextCalls(checkValues) != h.valueTextCalls(floor)) {
            fail("the floor of " + name + " makes other value-text calls");
        }
        checkValues();
        const std::vector<char16_t> byPlugin = h.text;
        floor();
        if (byPlugin != h.text) fail("the floor of " + name + " writes another list");
    }
}

// Bitmaps: each batch gives back what it was handed.
void addBitmaps(Host& h, CaseList& cases) {
    // Each lambda below captures its own copy, starting at 0 and kept across batches.
    std::size_t next = 0;
    const auto freeBitmaps = [&h] { h.freeBitmaps(); };
    Case& icons = cases.add("ImagCompo", [&h, next]() mutable { h.icon(static_cast<std::int32_t>(next++ % kIcons)); });
    // Counted over whole rounds of the icons, ten of them.
    icons.countedRuns = 10 * static_cast<std::size_t>(kIcons);
    // Reserving here keeps the growth of the vector out of the timed part.
    icons.prepare = [&h](std::size_t runs) { h.bitmaps.reserve(runs); };
    icons.cleanup = freeBitmaps;
    // A batch of n runs works on n slots, and n consecutive positions modulo n hit each slot once,
    // wherever the last batch stopped. So no handle is overwritten before cleanup frees it.
    Case& symbols = cases.add("DonneCompo", [&h, next]() mutable {
        h.DonneCompo(Slot(&h.bitmaps[next++ % h.bitmaps.size()]), Slot(h.components.entry(4)), 1);
    });
    symbols.prepare = [&h](std::size_t runs) { h.bitmaps.assign(runs, 0); };
    symbols.cleanup = freeBitmaps;
    Case& deletes =
        cases.add("SupImage", [&h, next]() mutable { h.SupImage(Slot(&h.bitmaps[next++ % h.bitmaps.size()])); });
    // Makes one bitmap per run, untimed, so that each timed call has a real handle to delete.
    deletes.prepare = [&h](std::size_t runs) {
        for (std::size_t i = 0; i < runs; ++i) h.icon(static_cast<std::int32_t>(i % kIcons));
    };
    deletes.countedRuns = 10 * static_cast<std::size_t>(kIcons);
    // The run has already given these handles back. Using freeBitmaps here would pass them to
    // SupImage a second time.
    deletes.cleanup = [&h] { h.bitmaps.clear(); };
}

// The component record and the control.
void addRecordCalls(Host& h, CaseList& cases) {
    cases.add("PointCompo", [&h] { h.PointCompo(Slot(h.components.entry(4))); });
    cases.add("MakeCompo", [&h] { keep(h.MakeCompo(0, 4, h.components.reference(), 0, 0, 0, kLanguage)); });
    cases.add("ChangeCompo", [&h] { keep(h.ChangeCompo(0, 4, 0, h.components.reference(), 0, 0, kLanguage)); });
    cases.add("NumChgCompo", [&h] { keep(h.NumChgCompo(0, 4, 0, h.components.reference(), 0, 0, 0, 0, 0)); });
    cases.add("TypeCompoVisual", [&h] { keep(h.TypeCompoVisual(h.record, Slot(h.descriptor.data()), 0)); });
}

// The listing, each line against its floor: the catalogue's floor in a block of the
// listing's size, the line found and written.
void addListing(Host& h, CaseList& cases) {
    // Built once from the plug-in's own strings and shared by the floors, which therefore do not
    // pay for the Identity call.
    const auto identity = std::make_shared<std::u16string>(h.identityLine());
    // The page's line, the identity line and the line past it.
    for (const std::int32_t line : {0, kKinds + 1, kKinds + 2}) {
        const std::string name = "PrintCompo line " + std::to_string(line);
        cases.add(
            name, [&h, line] { keep(h.listingLine(line)); }, name + " floor", kTarget);
        const auto floor = [&h, line, identity] {
            floors::listingLine(line, kLanguage, kCataloguePieces, *identity,
                                {.text = h.text.data(),
                                 .capacity = kTextCapacity,
                                 .firstNumber = h.firstNumber.data(),
                                 .secondNumber = h.secondNumber.data(),
                                 .endFlag = &h.endFlag});
        };
        cases.add(name + " floor", floor);
        const auto written = [&h] { return std::make_tuple(h.text, h.firstNumber, h.secondNumber, h.endFlag); };
        // Both sides start from the same odd flag value, so one that leaves the flag alone differs
        // from one that writes it.
        h.endFlag = 7;
        h.listingLine(line);
        const auto byPlugin = written();
        h.endFlag = 7;
        floor();
        if (byPlugin != written()) fail("the floor of " + name + " writes another line");
    }
}

// The expansion per kind, then a whole circuit as a host expands it.
void addExpansions(Host& h, CaseList& cases) {
    for (std::uint16_t k = 0; k < kKinds; ++k) {
        const std::string name = "InitParCompo kind " + std::to_string(k);
        cases.add(
            name,
            [&h, k] {
                // Fresh for each run; carried over, they would move the output past an array that
                // has room for one component only.
                std::uint16_t slot = 0;
                std::uint16_t counter = 0;
                keep(h.expand(h.components, h.elements, k, slot, counter));
            },
            name + " floor", kExpansionTarget);
        cases.add(name + " floor", [&h, k] {
            std::uint16_t slot = 0;
            std::uint16_t counter = 0;
            Host::expandFloor(h.components, h.elements, k, slot, counter, kKindRows[k]);
        });
    }
    const std::string circuitName = "Circuit of " + std::to_string(kCircuitElements) + " elements";
    // Divides the time of a run by 65534 to give a figure per element. It is applied to the
    // reference add returns before the next case is added, which would make that reference
    // invalid.
    const auto perElement = [](Case& c) {
        c.unit = "element";
        c.unitsPerRun = kCircuitElements;
        c.countedRuns = 1;
    };
    perElement(cases.add(
        circuitName, [&h] { h.expandCircuit(); }, circuitName + " floor", kExpansionTarget));
    perElement(cases.add(circuitName + " floor", [&h] { h.expandCircuitFloor(); }));
}

// The whole palette: identity, catalogue, every icon and the full listing.
void addPalette(Host& h, CaseList& cases) {
    Case& palette = cases.add("Palette", [&h] {
        h.identityCall();
        h.catalogue(h.text.data(), kTextCapacity);
        for (std::int32_t entry = 0; entry < kIcons; ++entry) h.icon(entry);
        // The loop has no body: listingLine does the work, and the end flag set by the plug-in
        // stops it.
        for (std::int32_t line = 0; h.listingLine(line); ++line) {
        }
    });
    palette.unit = "palette";
    palette.countedRuns = 9;
    // Each run makes kIcons bitmaps and frees none, so 4 runs with 9 icons need room for 36.
    palette.prepare = [&h](std::size_t runs) { h.bitmaps.reserve(runs * kIcons); };
    palette.cleanup = [&h] { h.freeBitmaps(); };
}

}  // namespace

// The expansion floors are checked first, then the circuit is built from the same records, and
// only then are cases added. The order of the add calls is the order of the cases, which
// writeResults keeps in its lines.
Workload::Workload() : host_(new Host) {
    Host& h = *host_;
    h.checkExpansionFloors();
    h.buildCircuit();
    CaseList cases(cases_);
    addBareCalls(h, cases);
    addTexts(h, cases);
    addValueChecks(h, cases);
    addBitmaps(h, cases);
    addRecordCalls(h, cases);
    addListing(h, cases);
    addExpansions(h, cases);
    addPalette(h, cases);
}

// The case bodies still refer to the host at this point, but destroying them does not touch it. No
// case may be run after this.
Workload::~Workload() { delete host_; }

// Doubles the runs until one batch takes the wanted time, so the result is a power of two. At 10
// ns a run and 50 µs wanted, 4096 runs take about 41 µs and 8192 are returned. The cap of 4194304
// runs ends the search for very cheap cases. Preparation and cleanup stay outside the clock but
// happen for each trial.
std::size_t batchSize(const Case& c, double (*now)(), double seconds) {
    for (std::size_t runs = 1;; runs *= 2) {
        c.prepare(runs);
        const double start = now();
        c.run(runs);
        const double took = now() - start;
        c.cleanup();
        if (took >= seconds || runs >= (std::size_t{1} << 22)) return runs;
    }
}

// Writes one tab-separated line per case. results[i] belongs to cases[i], so the results must be
// in case order and at least as many as the cases.
void writeResults(const std::string& path, const std::vector<Case>& cases, const std::vector<CaseResult>& results) {
    FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) fail("cannot write " + path);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const CaseResult& r = results[i];
        std::fprintf(out, "%s\t%s\t%g\t%s\t%.4f\t", c.name.c_str(), c.floor.c_str(), c.target, c.unit.c_str(),
                     r.nsPerUnit);
        // A case without a ratio gets three empty fields in place of the figures, so each line
        // keeps its eight columns.
        if (r.ratio > 0)
            std::fprintf(out, "%.4f\t%.4f\t%.4f", r.ratio, r.ratioMin, r.ratioMax);
        else
            std::fprintf(out, "\t\t");
        std::fprintf(out, "\n");
    }
    std::fclose(out);
}

}  // namespace bench
