// Eight threads calling every export in a random mix, each on host memory of its own, with
// the host window on a thread of its own answering the reports that arrive from all of
// them. Every result must be one a single-threaded run gives for some language (the
// language is one global for all threads), reports must come whole and one at a time,
// and calls must keep coming back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "hostsim/bed_thread.h"
#include "hostsim/expected_kinds.h"
#include "hostsim/fixture.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "hostsim/languages.h"
#include "hostsim/report_texts.h"
#include "hostsim/text_conversion.h"

using namespace hostsim;

namespace {

const std::uint32_t kKinds = hostsim::kindCount();
constexpr int kThreads = 8;
constexpr int kCallsPerThread = 1500;
// A deadlock shows as no call coming back for this long; a slow machine only makes the
// run longer.
constexpr auto kStallLimit = std::chrono::seconds(60);

// What a call gave, in pieces: a text in its ';'-separated fields (a text is built from
// several localised texts, each read with the language of that moment), anything else
// as one piece of bytes.
using Result = std::vector<std::u16string>;

void addText(Result& result, std::u16string_view text) {
    for (std::size_t end = text.find(u';'); end != std::u16string_view::npos; end = text.find(u';')) {
        result.emplace_back(text.substr(0, end + 1));
        text.remove_prefix(end + 1);
    }
    result.emplace_back(text);
}

void addBytes(Result& result, const std::vector<std::byte>& bytes) {
    std::u16string piece(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) piece[i] = static_cast<char16_t>(bytes[i]);
    result.push_back(std::move(piece));
}

template <class T>
void addValue(Result& result, T value) {
    std::vector<std::byte> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    addBytes(result, bytes);
}

// The host memory one thread works on.
struct Memory {
    TextBuffer text{400};
    HostArray components{record::kSize, 1};
    HostArray elements{element::kSize, 16};
    GuardedBlock slot{2};
    GuardedBlock counter{2};
    GuardedBlock descriptor{99};
    GuardedBlock handle{sizeof(Slot)};
    GuardedBlock numbers{21};  // two extended numbers and the end flag
    GuardedBlock identity{5 * 32};
    std::unique_ptr<LibraryTable> table;
    std::unique_ptr<LibraryTable> zeroHandle;
    Slot window = 0;

    // A placed component of `kind` with a position and two electrical values.
    void place(std::uint32_t kind) {
        std::memset(components.entry(0), 0, record::kSize);
        write<std::uint16_t>(components.entry(0), record::kKind, static_cast<std::uint16_t>(kind));
        record::setParamTexts(components.entry(0), u"2;12 V;1.5 A;10;");
    }
};

// The component record after a call, and the call's result.
Result recordAndResult(const Memory& m, std::uint8_t result) {
    Result r;
    addBytes(r, m.components.snapshot());
    addValue(r, result);
    return r;
}

struct Operation {
    const char* name;
    // Calls the export once on `m` for `kind` and `language`; what it gave.
    Result (*call)(Memory& m, std::uint32_t kind, std::uint16_t language);
    // Whether every call shows a report.
    bool reports = false;
};

const Exports& api() { return plugin().api(); }

// The code an export raised, or the result of `body`.
template <class Body>
Result caught(Body body) {
    Result result;
    const auto code = catchRaised([&] { result = body(); });
    if (code) {
        result.clear();
        addValue(result, *code);
    }
    return result;
}

// The operations, one export call (or a pair that hands out and frees a bitmap) each.

Result catalogueCall(Memory& m, std::uint32_t /*kind*/, std::uint16_t language) {
    m.text.set(u"");
    api().GetCompo(m.text.address(), 400, language, 0);
    Result r;
    addText(r, m.text.text());
    return r;
}

Result schemaCall(Memory& m, std::uint32_t kind, std::uint16_t language) {
    m.text.set(u"");
    api().GetValCompo(m.text.address(), 400, kind, language);
    Result r;
    addText(r, m.text.text());
    return r;
}

Result valueCheck(Memory& m, std::uint32_t kind, std::uint16_t language) {
    return caught([&] {
        m.text.set(u"7;12 V;abc;-1;true;1;0;2;");
        api().CtlValCompo(m.text.address(), 400, kind, language, 0, 0, 0);
        Result r;
        addText(r, m.text.text());
        return r;
    });
}

Result listingLine(Memory& m, std::uint32_t kind, std::uint16_t language) {
    m.text.set(u"");
    m.numbers.fill(std::byte{0x11});
    const std::uint8_t result = api().PrintCompo(0, m.text.address(), 400, kind + 2, language, 0, m.numbers.address(),
                                                 m.numbers.address() + 10, m.numbers.address() + 20, 0);
    Result r;
    addText(r, m.text.text());
    addBytes(r, m.numbers.snapshot());
    addValue(r, result);
    return r;
}

Result placement(Memory& m, std::uint32_t kind, std::uint16_t language) {
    m.place(kind);
    return recordAndResult(m, api().MakeCompo(0, 0, m.components.reference(), 0, 0, 0, language));
}

Result change(Memory& m, std::uint32_t kind, std::uint16_t language) {
    m.place(kind);
    return recordAndResult(m, api().ChangeCompo(0, 0, 0, m.components.reference(), 0, 0, language));
}

Result numberChange(Memory& m, std::uint32_t kind, std::uint16_t /*language*/) {
    m.place(kind);
    return recordAndResult(m, api().NumChgCompo(0, 0, 0, m.components.reference(), 0, 0, 0, 0, 0));
}

Result connectionPoints(Memory& m, std::uint32_t kind, std::uint16_t /*language*/) {
    m.place(kind);
    api().PointCompo(reinterpret_cast<Slot>(m.components.entry(0)));
    Result r;
    addBytes(r, m.components.snapshot());
    return r;
}

// Frees the bitmap in the host's variable; whether there was one.
bool freeBitmap(Memory& m) {
    const bool given = read<Slot>(m.handle.data(), 0) != 0;
    api().SupImage(m.handle.address());
    return given;
}

Result symbol(Memory& m, std::uint32_t kind, std::uint16_t /*language*/) {
    m.place(kind);
    write<Slot>(m.handle.data(), 0, 0);
    api().DonneCompo(m.handle.address(), reinterpret_cast<Slot>(m.components.entry(0)), 1);
    const bool given = freeBitmap(m);
    Result r;
    addBytes(r, m.components.snapshot());
    addValue(r, given);
    addBytes(r, m.handle.snapshot());
    return r;
}

Result icon(Memory& m, std::uint32_t kind, std::uint16_t /*language*/) {
    write<Slot>(m.handle.data(), 0, 0);
    api().ImagCompo(kind + 1, m.handle.address(), 0);
    const bool given = freeBitmap(m);
    Result r;
    addValue(r, given);
    addBytes(r, m.handle.snapshot());
    return r;
}

Result control(Memory& m, std::uint32_t kind, std::uint16_t /*language*/) {
    return caught([&] {
        RecordByValue record{};
        write<std::uint16_t>(record.bytes, record::kKind, static_cast<std::uint16_t>(kind));
        record::setParamTexts(record.bytes, u"2;12 V;1.5 A;10;");
        m.descriptor.fill(std::byte{0});
        const std::int32_t result = api().TypeCompoVisual(record, m.descriptor.address(), 0);
        Result r;
        addBytes(r, m.descriptor.snapshot());
        addValue(r, result);
        return r;
    });
}

Result expansion(Memory& m, std::uint32_t kind, std::uint16_t language) {
    return caught([&] {
        m.place(kind);
        std::memset(m.elements.first(), 0, element::kSize * 16);
        write<std::uint16_t>(m.slot.data(), 0, 3);
        write<std::uint16_t>(m.counter.data(), 0, 5);
        const std::uint8_t result =
            api().InitParCompo(0, 0, m.slot.address(), m.components.reference(), m.elements.reference(), 0,
                               m.counter.address(), 0, language, 0, 0);
        Result r;
        addBytes(r, m.elements.snapshot());
        addBytes(r, m.slot.snapshot());
        addBytes(r, m.counter.snapshot());
        addValue(r, result);
        return r;
    });
}

// Reports error 7.
Result expansionWithoutVector(Memory& m, std::uint32_t kind, std::uint16_t language) {
    m.place(kind);
    const std::uint8_t result = api().InitParCompo(0, 0, m.slot.address(), m.components.reference(),
                                                   m.elements.reference(), 0, m.counter.address(), 0, language, 0, 1);
    Result r;
    addValue(r, result);
    return r;
}

Result attach(Memory& m, std::uint32_t /*kind*/, std::uint16_t language) {
    api().PElectro(1, m.window, language, m.table->reference(), 0);
    return Result{};
}

// Reports error 1.
Result attachWithZeroHandle(Memory& m, std::uint32_t /*kind*/, std::uint16_t language) {
    api().PElectro(1, m.window, language, m.zeroHandle->reference(), 0);
    return Result{};
}

Result identity(Memory& m, std::uint32_t kind, std::uint16_t /*language*/) {
    m.identity.fill(std::byte{0});
    const Slot b = m.identity.address();
    api().Identity(b, kind + 1, b + 32, 255, b + 64, kind, b + 96, 255, b + 128, 256 + kind);
    Result r;
    addBytes(r, m.identity.snapshot());
    return r;
}

Result constants(Memory& /*m*/, std::uint32_t kind, std::uint16_t /*language*/) {
    Result r;
    addValue(r, api().GetTypOp());
    addValue(r, api().RInCompo(kind, 0, 0, 0));
    addValue(r,
             api().CalCompo(kind, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    return r;
}

const std::vector<Operation>& operations() {
    static const std::vector<Operation> all = {
        {.name = "GetCompo", .call = &catalogueCall},
        {.name = "GetValCompo", .call = &schemaCall},
        {.name = "CtlValCompo", .call = &valueCheck},
        {.name = "PrintCompo", .call = &listingLine},
        {.name = "MakeCompo", .call = &placement},
        {.name = "ChangeCompo", .call = &change},
        {.name = "NumChgCompo", .call = &numberChange},
        {.name = "PointCompo", .call = &connectionPoints},
        {.name = "DonneCompo+SupImage", .call = &symbol},
        {.name = "ImagCompo+SupImage", .call = &icon},
        {.name = "TypeCompoVisual", .call = &control},
        {.name = "InitParCompo", .call = &expansion},
        {.name = "InitParCompo with no vector", .call = &expansionWithoutVector, .reports = true},
        {.name = "PElectro", .call = &attach},
        {.name = "PElectro with a zero handle", .call = &attachWithZeroHandle, .reports = true},
        {.name = "Identity", .call = &identity},
        {.name = "GetTypOp, RInCompo, CalCompo", .call = &constants},
    };
    return all;
}

// Whether each piece of `got` is the same piece of what some language gives.
bool someLanguageGives(const std::vector<Result>& perLanguage, const Result& got) {
    for (std::size_t piece = 0; piece < got.size(); ++piece) {
        bool found = false;
        for (const Result& expected : perLanguage) {
            found = found || (expected.size() == got.size() && expected[piece] == got[piece]);
        }
        if (!found) return false;
    }
    return std::any_of(perLanguage.begin(), perLanguage.end(), [&](const Result& e) { return e.size() == got.size(); });
}

// What one thread alone gets, by operation and kind: one result per language.
using Expected = std::map<std::pair<std::size_t, std::uint32_t>, std::vector<Result>>;

// Checks that reports went out under the lock: each arrives whole, 1029 then 1028 then
// 1030, never interleaved with another, and with one of the two texts that were asked for.
void expectWholeReports(const std::vector<WindowMessage>& messages, int reportingCalls) {
    ASSERT_EQ(messages.size(), 3u * static_cast<std::size_t>(reportingCalls));
    for (std::size_t i = 0; i < messages.size(); i += 3) {
        ASSERT_EQ(messages[i].message, 1029u) << i;
        ASSERT_EQ(messages[i + 1].message, 1028u) << i;
        ASSERT_EQ(messages[i + 2].message, 1030u) << i;
        EXPECT_TRUE(messages[i + 1].text == report::kHandleZero || messages[i + 1].text == report::kEmptyVector)
            << utf8(messages[i + 1].text);
    }
}

class Stress : public AttachedPlugin {
protected:
    void SetUp() override {
        AttachedPlugin::SetUp();
        valueLibrary = plugin().loadValueLibrary("pelmorad");
    }

    void prepare(Memory& m) const {
        m.table = std::make_unique<LibraryTable>(std::vector<LibraryTable::Entry>{{u"pelmorad.dll", valueLibrary}});
        m.zeroHandle = std::make_unique<LibraryTable>(std::vector<LibraryTable::Entry>{{u"other.dll", 0}});
        m.window = window->handle();
    }

    // Every operation, kind and language on one thread; NumChgCompo and TypeCompoVisual
    // take the language last stored, which a GetCompo sets first.
    [[nodiscard]] Expected singleThreaded() const {
        const auto& ops = operations();
        Expected expected;
        Memory m;
        prepare(m);
        for (std::size_t op = 0; op < ops.size(); ++op) {
            for (std::uint32_t kind = 0; kind < kKinds; ++kind) {
                for (const std::uint16_t language : kLanguages) {
                    ops[0].call(m, kind, language);
                    expected[{op, kind}].push_back(ops[op].call(m, kind, language));
                }
            }
        }
        return expected;
    }

    // The window's thread answers reports; its handler calls only exports that take no
    // lock, and counts in handlerFaults what they got wrong.
    void answerWithLockFreeCalls() {
        window->setHandler([this](const WindowMessage& m) {
            if (m.message != 1028) return;
            if (api().GetTypOp() != 2 || api().RInCompo(0, 0, 0, 0) != 15) ++handlerFaults;
            GuardedBlock name(8);
            api().Identity(name.address(), 3, name.address(), 3, name.address(), 3, name.address(), 3, name.address(),
                           3);
            if (read<std::uint8_t>(name.data(), 0) != 3 || read<char>(name.data(), 1) != 'K') ++handlerFaults;
        });
    }

    // One thread's random mix of calls, each checked against `expected`.
    void callAtRandom(int thread, const Expected& expected) {
        const auto& ops = operations();
        Memory m;
        prepare(m);
        std::mt19937 random(static_cast<std::uint32_t>(1000 + thread));
        for (int i = 0; i < kCallsPerThread; ++i) {
            const std::size_t op = random() % ops.size();
            const std::uint32_t kind = random() % kKinds;
            const std::uint16_t language = kLanguages[random() % kLanguages.size()];
            const Result got = ops[op].call(m, kind, language);
            ++callsDone;
            if (ops[op].reports) ++reportingCalls;
            if (!someLanguageGives(expected.at({op, kind}), got)) {
                const std::lock_guard<std::mutex> guard(faultsLock);
                faults.push_back(std::string(ops[op].name) + " for kind " + std::to_string(kind) +
                                 " gave what no language gives");
            }
        }
    }

    // All threads at once, each started before the run: a thread of the test bed that does
    // not start fails the test as the bed's fault. A run in which no call comes back for
    // kStallLimit is a deadlock and ends the program.
    void runThreads(const Expected& expected) {
        std::vector<std::unique_ptr<BedThread>> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.push_back(std::make_unique<BedThread>("stress " + std::to_string(t)));
        const auto start = std::chrono::steady_clock::now();
        for (int t = 0; t < kThreads; ++t) threads[t]->hand([this, t, &expected] { callAtRandom(t, expected); });
        auto progressed = start;
        for (int seen = 0, running = kThreads; running > 0;) {
            running = 0;
            for (const auto& thread : threads) running += thread->returned(std::chrono::milliseconds(10)) ? 0 : 1;
            const auto now = std::chrono::steady_clock::now();
            if (const int done = callsDone.load(); done != seen) {
                seen = done;
                progressed = now;
            } else if (running > 0 && now - progressed > kStallLimit) {
                std::fprintf(stderr,
                             "stress: %d of %d threads still running and no call came back for %lld s: a deadlock\n",
                             running, kThreads, static_cast<long long>(kStallLimit.count()));
                std::fflush(stderr);
                std::abort();
            }
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("stress: %d operations (one to three export calls each) in %.2f s, %.0f per second\n",
                    kThreads * kCallsPerThread, seconds, kThreads * kCallsPerThread / seconds);
    }

    std::uint32_t valueLibrary = 0;
    std::atomic<int> handlerFaults{0};
    std::atomic<int> reportingCalls{0};
    std::atomic<int> callsDone{0};
    std::mutex faultsLock;
    std::vector<std::string> faults;
};

}  // namespace

TEST_F(Stress, EightThreadsCallingEveryExportGiveSingleThreadedResultsAndNeverDeadlock) {
    const Expected expected = singleThreaded();
    const std::size_t reportsAlone = window->reports().size();
    window->clear();

    answerWithLockFreeCalls();
    runThreads(expected);

    for (std::size_t i = 0; i < faults.size() && i < 20; ++i) ADD_FAILURE() << faults[i];
    EXPECT_TRUE(faults.empty()) << faults.size() << " results no single thread gives";
    EXPECT_EQ(handlerFaults.load(), 0);
    EXPECT_GT(reportsAlone, 0u);
    expectWholeReports(window->messages(), reportingCalls.load());
}
