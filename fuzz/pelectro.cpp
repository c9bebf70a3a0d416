// PElectro with any library table: names with and without a NUL, in any case, with
// blanks or a folder; handles 0, of a value-text library or of nothing loaded; any count;
// no table at all. The scan's outcome is computed here and then observed through other
// exports: which value-text library CtlValCompo finds, which window a report reaches,
// and the language a control label comes in. An entry with handle 0 reached by the scan
// reports error 1 to the earlier window and changes nothing. Module handles differ
// between the builds: the record names the library a handle stands for instead.
#include <array>

#include "fuzz/harness.h"
#include "hostsim/host_memory.h"
#include "hostsim/report_texts.h"

using namespace fuzz;

namespace {

constexpr std::uint32_t kNothingLoaded = 0xFFFFFF00u;

hostsim::HostWindow& otherWindow() {
    static auto* window = new hostsim::HostWindow;
    return *window;
}

std::u16string anyName(FuzzedDataProvider& data) {
    static const std::array<std::u16string, 10> kNames = {
        u"pelmorad.dll",      u"PELMORAD.DLL",     u"PelMorad.Dll", u"pelmorad.dll ",
        u"c:\\pelmorad.dll",  u"kovask.dll",       u"pelmorad.dl",  std::u16string(u"pelmorad.dll\0x.dll", 18),
        u"pelmorad.dll12345", u"p\u00C9lmorad.dll"};
    if (data.ConsumeIntegralInRange<int>(0, 5) == 0) {
        std::u16string name;
        const auto length = data.ConsumeIntegralInRange<std::size_t>(0, 17);
        for (std::size_t i = 0; i < length; ++i) name += static_cast<char16_t>(data.ConsumeIntegral<std::uint16_t>());
        return name;
    }
    return data.PickValueInArray(kNames);
}

// The name as the scan compares it: up to its first NUL, at most 17 units, A-Z lowered.
bool namesValueLibrary(const std::u16string& name) {
    std::u16string compared;
    for (std::size_t i = 0; i < 17 && i < name.size() && name[i] != u'\0'; ++i) {
        const char16_t unit = name[i];
        compared += unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit;
    }
    return compared == u"pelmorad.dll";
}

enum class Window { Session, Other, None };

std::uintptr_t handleOf(Window window) {
    return window == Window::Session ? session().window.handle() : window == Window::Other ? otherWindow().handle() : 0;
}

// The report that an InitParCompo call without a vector sends, and the window it reached.
Window reportWindow() {
    const auto raised = call([&] { api().InitParCompo(0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 1); });
    expect(!raised, "InitParCompo without a vector raised an error");
    const std::size_t here = takeReports().size();
    const std::size_t there = otherWindow().reports().size();
    otherWindow().clear();
    expect(here + there <= 1, "one report reached two windows");
    return here == 1 ? Window::Session : there == 1 ? Window::Other : Window::None;
}

// Which value-text library ValueLibrary names, as CtlValCompo finds it; its reports go
// to `window`, which is not None.
std::uint32_t libraryFound(std::uint16_t language, Window window) {
    const hostsim::TextBuffer buffer(3, u"a;");
    const auto raised = call([&] { api().CtlValCompo(buffer.address(), 3, 99, language, 0, 0, 0); });
    expect(!raised, "CtlValCompo of kind 99 raised an error");
    const std::vector<std::u16string> reports =
        window == Window::Session ? session().window.reports() : otherWindow().reports();
    otherWindow().clear();
    takeReports();
    if (reports.empty()) return session().full;
    return reports.front().back() == u'3' ? session().noStrToStrVum : session().noStrVumToFloat;
}

// The state before the call, drawn from the data and set up through PElectro.
struct Earlier {
    std::uint32_t library = 0;
    Window window = Window::None;
    std::uint16_t language = 0;
};

Earlier setUpEarlier(FuzzedDataProvider& data, const std::array<std::uint32_t, 4>& libraries) {
    Earlier earlier;
    earlier.library = data.PickValueInArray(libraries);
    earlier.window = data.ConsumeBool() ? Window::Session : Window::None;
    earlier.language = anyLanguage(data);
    const hostsim::LibraryTable table({{u"pelmorad.dll", earlier.library}});
    api().PElectro(0, handleOf(earlier.window), 9, table.reference(), 0);
    storeLanguage(earlier.language);
    takeReports();
    return earlier;
}

// A table of up to six entries.
std::vector<hostsim::LibraryTable::Entry> anyEntries(FuzzedDataProvider& data,
                                                     const std::array<std::uint32_t, 4>& libraries) {
    const auto entryCount = data.ConsumeIntegralInRange<std::size_t>(0, 6);
    std::vector<hostsim::LibraryTable::Entry> entries;
    for (std::size_t i = 0; i < entryCount; ++i) {
        const std::u16string name = anyName(data);
        const int handleChoice = data.ConsumeIntegralInRange<int>(0, 5);
        const std::uint32_t handle = handleChoice == 0   ? 0
                                     : handleChoice == 1 ? kNothingLoaded - data.ConsumeIntegral<std::uint8_t>()
                                                         : libraries[static_cast<std::size_t>(handleChoice - 2)];
        entries.push_back({name, handle});
    }
    return entries;
}

// The scan, as it should go: it stops at the first zero handle or value-text library
// among the counted entries.
struct Scan {
    bool handleZero = false;
    std::uint32_t library = 0;
};

Scan scanOf(const std::vector<hostsim::LibraryTable::Entry>& entries, std::uint32_t counted, bool hasTable,
            std::uint32_t earlierLibrary) {
    Scan scan{.library = earlierLibrary};
    for (std::uint32_t i = 0; hasTable && i < counted; ++i) {
        if (entries[i].handle == 0) {
            scan.handleZero = true;
            break;
        }
        if (namesValueLibrary(entries[i].name)) {
            scan.library = entries[i].handle;
            break;
        }
    }
    return scan;
}

// What the call left, seen through the reports and other exports: a zero handle reported
// to the earlier window and nothing changed, or the window, language and library set.
void expectScanOutcome(const Scan& scan, const Earlier& earlier, Window window, std::uint16_t language) {
    const Session& s = session();
    const std::vector<std::u16string> reports = takeReports();
    const std::size_t elsewhere = otherWindow().reports().size();
    otherWindow().clear();
    note("reports", reports);
    note("reports elsewhere", elsewhere);
    const Window nowWindow = scan.handleZero ? earlier.window : window;
    const std::uint16_t nowLanguage = scan.handleZero ? earlier.language : language;
    if (scan.handleZero && earlier.window == Window::Session) {
        expect(reports == std::vector<std::u16string>{hostsim::report::kHandleZero},
               "a zero handle was not reported to the earlier window");
    } else {
        expect(reports.empty(), "a report without a zero handle, or to a window the host did not have");
    }
    expect(elsewhere == 0, "a report reached the window of the failed call");

    expectLanguage(nowLanguage);
    const Window reported = reportWindow();
    note("window", static_cast<int>(reported));
    expect(reported == nowWindow, "HostWindow is not the window the scan leaves");
    // Handles of nothing loaded find nothing, as the library without StrVumToFloat does.
    const std::uint32_t wanted =
        scan.library == s.full || scan.library == s.noStrToStrVum ? scan.library : s.noStrVumToFloat;
    if (nowWindow != Window::None) {
        const std::uint32_t found = libraryFound(nowLanguage, nowWindow);
        note("library", static_cast<int>(found == s.full ? 0 : found == s.noStrToStrVum ? 1 : 2));
        expect(found == wanted, "ValueLibrary is not the library the scan leaves");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    Session& s = session();
    const std::array<std::uint32_t, 4> libraries = {s.full, s.noStrVumToFloat, s.noStrToStrVum, kNothingLoaded};
    const Earlier earlier = setUpEarlier(data, libraries);

    // The call: a table of up to six entries, a count of at most as many.
    const std::vector<hostsim::LibraryTable::Entry> entries = anyEntries(data, libraries);
    const auto counted = static_cast<std::uint32_t>(data.ConsumeIntegralInRange<std::size_t>(0, entries.size()));
    const int tableForm = data.ConsumeIntegralInRange<int>(0, 7);  // 6: null array, 7: no variable
    const auto window = static_cast<Window>(data.ConsumeIntegralInRange<int>(0, 2));
    const std::uint16_t language = anyLanguage(data);
    SlotNoise slot(data);
    const hostsim::LibraryTable table(entries);
    table.array().setCount(counted);
    const hostsim::HostArray none = hostsim::HostArray::empty(56);
    const hostsim::Slot reference = tableForm == 7 ? 0 : tableForm == 6 ? none.reference() : table.reference();
    const std::vector<std::byte> tableBefore = table.array().snapshot();

    const auto raised =
        call([&] { api().PElectro(slot(0x1234), handleOf(window), slot(language), reference, slot(7)); });
    note("error", raised);
    expect(!raised, "PElectro raised an error");
    expect(table.array().snapshot() == tableBefore, "PElectro wrote into the host's table");
    expectScanOutcome(scanOf(entries, counted, tableForm < 6, earlier.library), earlier, window, language);
    return 0;
}
