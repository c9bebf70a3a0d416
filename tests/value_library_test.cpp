// Finding the value-text library's two functions at every call, and a library that is
// unloaded and loaded again starting from its globals at 0.
#include <gtest/gtest.h>

#include "hostsim/expansion_host.h"
#include "hostsim/fixture.h"
#include "hostsim/host_memory.h"
#include "hostsim/report_texts.h"

using namespace hostsim;

namespace {

class ValueLibraryLookup : public AttachedPlugin {
protected:
    // CtlValCompo on a rotary list; what the host's window was shown.
    std::vector<std::u16string> check(TextBuffer& values) {
        window->clear();
        api().CtlValCompo(values.address(), static_cast<Slot>(values.capacity()), 4, 9, 0, 0, 0);
        return window->reports();
    }
    // InitParCompo of a rotary switch; its result and what the window was shown.
    std::pair<std::uint8_t, std::vector<std::u16string>> expand() {
        window->clear();
        const ExpansionHost rotary(4);
        const std::uint8_t result = rotary.expand();
        return {result, window->reports()};
    }
};

}  // namespace

TEST_F(ValueLibraryLookup, EachMissingFunctionIsReportedByTheCallThatNeedsIt) {
    struct Case {
        const char* library;
        std::vector<std::u16string> checkReports;
        std::vector<std::u16string> expandReports;
    };
    const std::vector<Case> cases = {
        {.library = "pelmorad", .checkReports = {}, .expandReports = {}},
        {.library = "pelmorad_no_vumtofloat",
         .checkReports = {report::kNoStrVumToFloat},
         .expandReports = {report::kNoStrVumToFloatInExpansion}},
        {.library = "pelmorad_no_strtostrvum", .checkReports = {report::kNoStrToStrVum}, .expandReports = {}},
    };
    for (const Case& c : cases) {
        attach(u"pelmorad.dll", plugin().loadValueLibrary(c.library), 9);
        TextBuffer values(32, u"7;1;2;");
        EXPECT_EQ(check(values), c.checkReports) << c.library;
        if (!c.checkReports.empty()) {
            EXPECT_EQ(values.text(), u"7;1;2;") << c.library;
        }
        const auto [result, reports] = expand();
        EXPECT_EQ(result, reports.empty() ? 1 : 0) << c.library;
        EXPECT_EQ(reports, c.expandReports) << c.library;
    }
}

TEST_F(ValueLibraryLookup, AReloadedLibraryStartsFromItsGlobalsAtZero) {
    plugin().reload();
    // HostWindow 0: a report goes nowhere and crashes nothing.
    const LibraryTable zeroHandle({{u"x.dll", 0}});
    api().PElectro(0, 0, 9, zeroHandle.reference(), 0);
    // ValueLibrary 0: the look-up is made all the same and finds nothing.
    api().PElectro(0, window->handle(), 9, 0, 0);
    TextBuffer values(32, u"7;1;2;");
    EXPECT_EQ(check(values), std::vector<std::u16string>{report::kNoStrVumToFloat});
    const auto [result, reports] = expand();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(reports, std::vector<std::u16string>{report::kNoStrVumToFloatInExpansion});
    // Reattached, everything works again.
    attach(u"pelmorad.dll", plugin().loadValueLibrary("pelmorad"), 9);
    EXPECT_TRUE(check(values).empty());
    values.set(u"13;1500;x;");
    EXPECT_TRUE(check(values).empty());
    EXPECT_EQ(values.text(), u"1;1.5k;0;");
}
