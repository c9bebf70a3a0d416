#include "fuzz/harness.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hostsim/expected_kinds.h"
#include "hostsim/host_memory.h"
#include "hostsim/languages.h"
#include "hostsim/lock_probe.h"
#include "hostsim/position_control.h"
#include "hostsim/report_texts.h"
#include "hostsim/text_conversion.h"

namespace fuzz {
namespace {

constexpr std::array<std::uint32_t, 5> kErrorCodes = {hostsim::kRangeError, hostsim::kOverflowError,
                                                      hostsim::kConversionError, hostsim::kListIndexError,
                                                      hostsim::kNoMemoryError};

// How often the re-entering handler ran since it was set up.
std::size_t reEntries = 0;

// Under Windows: the thread that probes PluginLock, made before the first input; whether
// it was asked while a report re-entered the plug-in, to be let through once the call is
// over; and the errors raised so far.
hostsim::LockProber* prober = nullptr;
bool probedDuringReport = false;
unsigned raisedErrors = 0;

// How long a probe may take to come back during a report: a check that it must still
// wait, which a late thread can only make pass.
constexpr auto kDuringReport = std::chrono::milliseconds(20);

void expectGot(hostsim::LockAnswer answer, const std::string& when) {
    if (answer != hostsim::LockAnswer::Got) fail(hostsim::describe(answer, when, hostsim::kGetInTime));
}

// The handler's checks of PluginLock around its call, with `depth` the lock depth on
// entry: the lock is held while a report is on its way, and the call from the handler
// leaves it as it found it. Under Windows another thread must not get it meanwhile.
void expectHeldDuringReport(std::optional<std::uint32_t> depth) {
    if (depth) {
        if (*depth == 0) fail("a report arrived without PluginLock held");
        return;
    }
    prober->ask();
    probedDuringReport = true;
    if (prober->answer(kDuringReport) == hostsim::LockAnswer::Got)
        fail("another thread got PluginLock during a report");
}

// After a call: this thread no longer holds PluginLock. Under Windows another thread gets
// it, after the sampled raised errors and after a report that re-entered the plug-in.
void expectLockFree(bool raised) {
    if (const auto depth = hostsim::lockDepth()) {
        if (*depth != 0) fail("PluginLock still held after the call");
        return;
    }
    const bool sampled = raised && ++raisedErrors % kLockProbeEvery == 0;
    if (probedDuringReport) {
        probedDuringReport = false;
        expectGot(prober->answer(hostsim::kGetInTime), "a re-entered report");
    } else if (sampled) {
        prober->ask();
        expectGot(prober->answer(hostsim::kGetInTime), "a raised error");
    }
}

}  // namespace

void fail(const std::string& what) {
    const std::string& input = replayedInput();
    std::fprintf(stderr, "fuzz check failed: %s%s%s\n", what.c_str(), input.empty() ? "" : ", input ", input.c_str());
    std::fflush(stderr);
    std::abort();
}

Session& session() {
    static Session* made = [] {
        auto* s = new Session;  // lives for the whole run
        hostsim::Plugin& plugin = hostsim::plugin();
        s->full = plugin.loadValueLibrary("pelmorad");
        s->noStrVumToFloat = plugin.loadValueLibrary("pelmorad_no_vumtofloat");
        s->noStrToStrVum = plugin.loadValueLibrary("pelmorad_no_strtostrvum");
        if (s->full == 0 || s->noStrVumToFloat == 0 || s->noStrToStrVum == 0) fail("cannot load pelmorad");
        // The oracles read values with the very library the plug-in is given.
        s->strVumToFloat =
            reinterpret_cast<hostsim::StrVumToFloatFunction>(plugin.valueLibraryProcedure("pelmorad", "StrVumToFloat"));
        s->strToStrVum =
            reinterpret_cast<hostsim::StrToStrVumFunction>(plugin.valueLibraryProcedure("pelmorad", "StrToStrVum"));
        if (s->strVumToFloat == nullptr || s->strToStrVum == nullptr) fail("pelmorad lacks its functions");
        if (!hostsim::lockDepth()) {
            try {
                prober = new hostsim::LockProber(plugin.api());  // lives for the whole run
            } catch (const hostsim::TestBedFault& fault) {
                fail(fault.what());
            }
        }
        return s;
    }();
    return *made;
}

const hostsim::Exports& api() { return hostsim::plugin().api(); }

void attach(ValueLibrary library) {
    Session& h = session();
    std::uint32_t handle = 0;
    switch (library) {
        case ValueLibrary::Full:
            handle = h.full;
            break;
        case ValueLibrary::NoStrVumToFloat:
            handle = h.noStrVumToFloat;
            break;
        case ValueLibrary::NoStrToStrVum:
            handle = h.noStrToStrVum;
            break;
        case ValueLibrary::None:
            break;
    }
    if (handle == 0) {
        // A table without the value-text library would keep the old handle; this one
        // replaces it by a handle under which the loader finds nothing.
        const hostsim::LibraryTable table({{u"pelmorad.dll", 0xFFFFFF00u}});
        api().PElectro(0, h.window.handle(), 9, table.reference(), 0);
    } else {
        const hostsim::LibraryTable table({{u"pelmorad.dll", handle}});
        api().PElectro(0, h.window.handle(), 9, table.reference(), 0);
    }
    h.window.clear();
    answerReports(WindowAnswer::Buffer);
}

WindowAnswer anyWindowAnswer(FuzzedDataProvider& data) {
    switch (data.ConsumeIntegralInRange<int>(0, 5)) {
        case 4:
            return WindowAnswer::NoBuffer;
        case 5:
            return WindowAnswer::ReEnter;
        default:
            return WindowAnswer::Buffer;
    }
}

void answerReports(WindowAnswer answer) {
    hostsim::HostWindow& window = session().window;
    window.setGivesBuffer(answer != WindowAnswer::NoBuffer);
    reEntries = 0;
    if (answer != WindowAnswer::ReEnter) {
        window.setHandler(nullptr);
        return;
    }
    window.setHandler([](const hostsim::WindowMessage& message) {
        if (message.message != 1028) return;
        ++reEntries;
        const std::optional<std::uint32_t> depth = hostsim::lockDepth();
        expectHeldDuringReport(depth);
        const hostsim::TextBuffer inner(300);
        api().GetCompo(inner.address(), 300, 9, 0);
        if (hostsim::lockDepth() != depth)
            fail("a call from the window's handler did not leave the lock as it found it");
        if (inner.text() != catalogue(9)) fail("GetCompo from the window's handler did not write the catalogue");
    });
}

std::vector<std::u16string> reportsFor(WindowAnswer answer, std::u16string_view text) {
    const bool arrives = !text.empty() && answer != WindowAnswer::NoBuffer;
    if (answer == WindowAnswer::ReEnter && reEntries != (arrives ? 1u : 0u)) {
        fail("the window's handler did not run once per report");
    }
    if (!arrives) return {};
    return {std::u16string(text)};
}

std::optional<std::uint32_t> call(const std::function<void()>& body) {
    const std::optional<std::uint32_t> raised = hostsim::catchRaised(body);
    if (raised && std::find(kErrorCodes.begin(), kErrorCodes.end(), *raised) == kErrorCodes.end()) {
        char text[64];
        std::snprintf(text, sizeof(text), "undocumented error code 0x%08X", *raised);
        fail(text);
    }
    expectLockFree(raised.has_value());
    return raised;
}

std::vector<std::u16string> takeReports() {
    std::vector<std::u16string> reports = session().window.reports();
    for (const std::u16string& report : reports) {
        if (std::find(hostsim::report::kAll.begin(), hostsim::report::kAll.end(), report) ==
            hostsim::report::kAll.end()) {
            fail("a report that is not one of the fixed texts: " + hostsim::utf8(report));
        }
    }
    session().window.clear();
    return reports;
}

std::u16string localText(std::uint16_t language, std::uint16_t n) {
    return hostsim::plugin().stringResource(hostsim::effectiveLanguage(language) * 1000u + n);
}

std::uint16_t anyLanguage(FuzzedDataProvider& data) {
    if (data.ConsumeBool()) return data.ConsumeIntegral<std::uint16_t>();
    return data.PickValueInArray(hostsim::kLanguages);
}

std::u16string catalogue(std::uint16_t language) {
    std::u16string text;
    for (const std::uint16_t n : {0, 1, 2, 3, 4, 13, 14, 15, 16}) text += localText(language, n);
    return text;
}

void storeLanguage(std::uint16_t language) {
    // GetValCompo stores the language before it looks at the kind; a number past the last
    // kind writes nothing.
    const hostsim::TextBuffer unused(1);
    const auto raised = call([&] { api().GetValCompo(unused.address(), 0, hostsim::kindCount(), language); });
    expect(!raised, "GetValCompo of no kind raised");
}

std::optional<std::int32_t> plainInteger(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    std::string plain;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) plain += static_cast<char>(text[i++]);
    if (i == text.size()) return std::nullopt;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
        plain += static_cast<char>(text[i]);
    }
    errno = 0;
    const long long value = std::strtoll(plain.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

void expectLanguage(std::uint16_t language) {
    hostsim::PositionControl shown;
    const auto raised = call([&] { shown = hostsim::positionControl(api()); });
    expect(!raised, "TypeCompoVisual of a rotary switch raised");
    const std::u16string wanted = localText(language, 81).substr(0, 30);
    if (shown.label != wanted) fail("CurrentLanguage is not " + std::to_string(language));
    note("language label", {shown.label});
}

std::uint32_t capacityError(std::int32_t capacity) {
    return capacity == INT32_MIN ? hostsim::kOverflowError : hostsim::kRangeError;
}

void expectRefusedCapacity(std::optional<std::uint32_t> raised, std::int32_t capacity,
                           const hostsim::TextBuffer& buffer, const std::vector<char16_t>& before) {
    expect(raised == capacityError(capacity), "a capacity below 1 did not raise its error");
    expect(unitsOf(buffer) == before, "the buffer was written under a capacity below 1");
}

std::vector<char16_t> unitsOf(const hostsim::TextBuffer& buffer) {
    const char16_t* units = buffer.units();
    return {units, units + std::max<std::size_t>(buffer.capacity(), 1)};
}

bool sameBytes(const std::vector<std::byte>& a, const std::vector<std::byte>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

void expectWrittenText(const char16_t* units, const std::vector<char16_t>& before, std::int32_t capacity,
                       std::u16string_view full) {
    if (capacity < 1) fail("a text was written under a capacity below 1");
    const std::size_t length = std::min(full.size(), static_cast<std::size_t>(capacity) - 1);
    for (std::size_t i = 0; i < length; ++i) {
        if (units[i] != full[i]) fail("unit " + std::to_string(i) + " is not the expected one");
    }
    if (units[length] != u'\0') fail("no NUL after the written text");
    for (std::size_t i = length + 1; i < before.size(); ++i) {
        if (units[i] != before[i]) fail("unit " + std::to_string(i) + " past the text was written");
    }
}

std::u16string anyText(FuzzedDataProvider& data, std::size_t maxUnits) {
    static constexpr std::array<char16_t, 14> kSpecial = {u'\0',
                                                          u'\t',
                                                          u'\u00B5',
                                                          u'\u03BC',
                                                          u'\u03A9',
                                                          u'\u2126',
                                                          u'\u00A0',
                                                          static_cast<char16_t>(0xD800),
                                                          static_cast<char16_t>(0xDC00),
                                                          u'\uFFFF',
                                                          u'\uA5A5',
                                                          u'\u0660',
                                                          u'\uFF10',
                                                          u'\u00E0'};
    const std::vector<std::uint8_t> bytes = data.ConsumeRemainingBytes<std::uint8_t>();
    std::u16string text;
    for (std::size_t i = 0; i < bytes.size() && text.size() < maxUnits; ++i) {
        const std::uint8_t lead = bytes[i];
        if (lead < 0xF0) {
            text += static_cast<char16_t>(lead);
        } else if (lead < 0xFE) {
            text += kSpecial[lead - 0xF0];
        } else if (lead == 0xFE && i + 1 < bytes.size()) {
            // A run: the unit before, repeated 24 times the next byte.
            const char16_t unit = text.empty() ? u'1' : text.back();
            text.append(std::min<std::size_t>(bytes[++i] * 24u, maxUnits - text.size()), unit);
        } else if (lead == 0xFF && i + 2 < bytes.size()) {
            text += static_cast<char16_t>(bytes[i + 1] | (bytes[i + 2] << 8));
            i += 2;
        }
    }
    return text;
}

std::int32_t anyCapacity(FuzzedDataProvider& data, std::int32_t size) {
    switch (data.ConsumeIntegralInRange<int>(0, 7)) {
        case 0:
            return INT32_MIN;
        case 1:
            return data.ConsumeIntegralInRange<std::int32_t>(INT32_MIN, 0);
        default:
            return data.ConsumeIntegralInRange<std::int32_t>(0, size);
    }
}

}  // namespace fuzz

// Every target loads the plug-in and its value-text libraries before the first input,
// so that libFuzzer sees all their coverage from the start.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    fuzz::session();
    return 0;
}
