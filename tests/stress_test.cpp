// Eight threads calling every export in a random mix, each on host memory of its own, with
// the host window on a thread of its own answering the reports that arrive from all of
// them. Every result must be one a single-threaded run gives for some language (the
// language is one global for all threads), reports must come whole and one at a time,
// and the run must end within its time.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <thread>

#include "fixture.h"
#include "languages.h"
#include "reports.h"

using namespace host;

namespace {

constexpr std::uint32_t kKinds = 8;
constexpr int kThreads = 8;
constexpr int kCallsPerThread = 1500;
constexpr auto kTimeLimit = std::chrono::seconds(120);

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

const std::vector<Operation>& operations() {
    static const std::vector<Operation> all = {
        {"GetCompo",
         [](Memory& m, std::uint32_t, std::uint16_t language) {
             m.text.set(u"");
             api().GetCompo(m.text.address(), 400, language, 0);
             Result r;
             addText(r, m.text.text());
             return r;
         }},
        {"GetValCompo",
         [](Memory& m, std::uint32_t kind, std::uint16_t language) {
             m.text.set(u"");
             api().GetValCompo(m.text.address(), 400, kind, language);
             Result r;
             addText(r, m.text.text());
             return r;
         }},
        {"CtlValCompo",
         [](Memory& m, std::uint32_t kind, std::uint16_t language) {
             return caught([&] {
                 m.text.set(u"7;12 V;abc;-1;true;1;0;2;");
                 api().CtlValCompo(m.text.address(), 400, kind, language, 0, 0, 0);
                 Result r;
                 addText(r, m.text.text());
                 return r;
             });
         }},
        {"PrintCompo",
         [](Memory& m, std::uint32_t kind, std::uint16_t language) {
             m.text.set(u"");
             m.numbers.fill(std::byte{0x11});
             const std::uint8_t result =
                 api().PrintCompo(0, m.text.address(), 400, kind + 2, language, 0, m.numbers.address(),
                                  m.numbers.address() + 10, m.numbers.address() + 20, 0);
             Result r;
             addText(r, m.text.text());
             addBytes(r, m.numbers.snapshot());
             addValue(r, result);
             return r;
         }},
        {"MakeCompo",
         [](Memory& m, std::uint32_t kind, std::uint16_t language) {
             m.place(kind);
             return recordAndResult(m, api().MakeCompo(0, 0, m.components.reference(), 0, 0, 0, language));
         }},
        {"ChangeCompo",
         [](Memory& m, std::uint32_t kind, std::uint16_t language) {
             m.place(kind);
             return recordAndResult(m, api().ChangeCompo(0, 0, 0, m.components.reference(), 0, 0, language));
         }},
        {"NumChgCompo",
         [](Memory& m, std::uint32_t kind, std::uint16_t) {
             m.place(kind);
             return recordAndResult(m, api().NumChgCompo(0, 0, 0, m.components.reference(), 0, 0, 0, 0, 0));
         }},
        {"PointCompo",
         [](Memory& m, std::uint32_t kind, std::uint16_t) {
             m.place(kind);
             api().PointCompo(reinterpret_cast<Slot>(m.components.entry(0)));
             Result r;
             addBytes(r, m.components.snapshot());
             return r;
         }},
        {"DonneCompo+SupImage",
         [](Memory& m, std::uint32_t kind, std::uint16_t) {
             m.place(kind);
             write<Slot>(m.handle.data(), 0, 0);
             api().DonneCompo(m.handle.address(), reinterpret_cast<Slot>(m.components.entry(0)), 1);
             const bool given = read<Slot>(m.handle.data(), 0) != 0;
             api().SupImage(m.handle.address());
             Result r;
             addBytes(r, m.components.snapshot());
             addValue(r, given);
             addBytes(r, m.handle.snapshot());
             return r;
         }},
        {"ImagCompo+SupImage",
         [](Memory& m, std::uint32_t kind, std::uint16_t) {
             write<Slot>(m.handle.data(), 0, 0);
             api().ImagCompo(kind + 1, m.handle.address(), 0);
             const bool given = read<Slot>(m.handle.data(), 0) != 0;
             api().SupImage(m.handle.address());
             Result r;
             addValue(r, given);
             addBytes(r, m.handle.snapshot());
             return r;
         }},
        {"TypeCompoVisual",
         [](Memory& m, std::uint32_t kind, std::uint16_t) {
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
         }},
        {"InitParCompo",
         [](Memory& m, std::uint32_t kind, std::uint16_t language) {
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
         }},
        {"InitParCompo with no vector",  // reports error 7
         [](Memory& m, std::uint32_t kind, std::uint16_t language) {
             m.place(kind);
             const std::uint8_t result =
                 api().InitParCompo(0, 0, m.slot.address(), m.components.reference(), m.elements.reference(), 0,
                                    m.counter.address(), 0, language, 0, 1);
             Result r;
             addValue(r, result);
             return r;
         }},
        {"PElectro",
         [](Memory& m, std::uint32_t, std::uint16_t language) {
             api().PElectro(1, m.window, language, m.table->reference(), 0);
             return Result{};
         }},
        {"PElectro with a zero handle",  // reports error 1
         [](Memory& m, std::uint32_t, std::uint16_t language) {
             api().PElectro(1, m.window, language, m.zeroHandle->reference(), 0);
             return Result{};
         }},
        {"Identity",
         [](Memory& m, std::uint32_t kind, std::uint16_t) {
             m.identity.fill(std::byte{0});
             const Slot b = m.identity.address();
             api().Identity(b, kind + 1, b + 32, 255, b + 64, kind, b + 96, 255, b + 128, 256 + kind);
             Result r;
             addBytes(r, m.identity.snapshot());
             return r;
         }},
        {"GetTypOp, RInCompo, CalCompo",
         [](Memory&, std::uint32_t kind, std::uint16_t) {
             Result r;
             addValue(r, api().GetTypOp());
             addValue(r, api().RInCompo(kind, 0, 0, 0));
             addValue(r, api().CalCompo(kind, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                        0, 0, 0));
             return r;
         }},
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

class Stress : public AttachedPlugin {};

}  // namespace

TEST_F(Stress, EightThreadsCallingEveryExportGiveSingleThreadedResultsAndEndInTime) {
    const auto& ops = operations();
    const std::uint32_t valueLibrary = plugin().loadValueLibrary("pelmorad");
    const auto prepare = [&](Memory& m) {
        m.table = std::make_unique<LibraryTable>(std::vector<LibraryTable::Entry>{{u"pelmorad.dll", valueLibrary}});
        m.zeroHandle = std::make_unique<LibraryTable>(std::vector<LibraryTable::Entry>{{u"other.dll", 0}});
        m.window = window->handle();
    };

    // What one thread alone gets, for every operation, kind and language; NumChgCompo and
    // TypeCompoVisual take the language last stored, which a GetCompo sets first.
    std::map<std::pair<std::size_t, std::uint32_t>, std::vector<Result>> expected;
    {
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
    }
    const std::size_t reportsAlone = window->reports().size();
    window->clear();

    // The window's thread answers reports; its handler calls only exports that take no lock.
    std::atomic<int> handlerFaults{0};
    window->setHandler([&](const WindowMessage& m) {
        if (m.message != 1028) return;
        if (api().GetTypOp() != 2 || api().RInCompo(0, 0, 0, 0) != 15) ++handlerFaults;
        GuardedBlock name(8);
        api().Identity(name.address(), 3, name.address(), 3, name.address(), 3, name.address(), 3, name.address(), 3);
        if (read<std::uint8_t>(name.data(), 0) != 3 || read<char>(name.data(), 1) != 'K') ++handlerFaults;
    });

    std::mutex faultsLock;
    std::vector<std::string> faults;
    std::atomic<int> finished{0};
    std::atomic<int> reportingCalls{0};
    std::vector<std::thread> threads;
    const auto start = std::chrono::steady_clock::now();
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            Memory m;
            prepare(m);
            std::mt19937 random(static_cast<std::uint32_t>(1000 + t));
            for (int i = 0; i < kCallsPerThread; ++i) {
                const std::size_t op = random() % ops.size();
                const std::uint32_t kind = random() % kKinds;
                const std::uint16_t language = kLanguages[random() % kLanguages.size()];
                const Result got = ops[op].call(m, kind, language);
                if (std::string(ops[op].name).find("zero handle") != std::string::npos ||
                    std::string(ops[op].name).find("no vector") != std::string::npos) {
                    ++reportingCalls;
                }
                if (!someLanguageGives(expected.at({op, kind}), got)) {
                    const std::lock_guard<std::mutex> guard(faultsLock);
                    faults.push_back(std::string(ops[op].name) + " for kind " + std::to_string(kind) +
                                     " gave what no language gives");
                }
            }
            ++finished;
        });
    }
    while (finished.load() < kThreads) {
        if (std::chrono::steady_clock::now() - start > kTimeLimit) {
            std::fprintf(stderr, "stress: %d of %d threads still running after the time limit: a deadlock\n",
                         kThreads - finished.load(), kThreads);
            std::fflush(stderr);
            std::abort();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (std::thread& thread : threads) thread.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("stress: %d operations (one to three export calls each) in %.2f s, %.0f per second\n",
                kThreads * kCallsPerThread, seconds, kThreads * kCallsPerThread / seconds);

    for (std::size_t i = 0; i < faults.size() && i < 20; ++i) ADD_FAILURE() << faults[i];
    EXPECT_TRUE(faults.empty()) << faults.size() << " results no single thread gives";
    EXPECT_EQ(handlerFaults.load(), 0);
    EXPECT_GT(reportsAlone, 0u);

    // Reports go out under the lock: each arrives whole, 1029 then 1028 then 1030, never
    // interleaved with another, and with one of the two texts that were asked for.
    const auto messages = window->messages();
    ASSERT_EQ(messages.size(), 3u * static_cast<std::size_t>(reportingCalls.load()));
    for (std::size_t i = 0; i < messages.size(); i += 3) {
        ASSERT_EQ(messages[i].message, 1029u) << i;
        ASSERT_EQ(messages[i + 1].message, 1028u) << i;
        ASSERT_EQ(messages[i + 2].message, 1030u) << i;
        EXPECT_TRUE(messages[i + 1].text == report::kHandleZero || messages[i + 1].text == report::kEmptyVector)
            << utf8(messages[i + 1].text);
    }
}
