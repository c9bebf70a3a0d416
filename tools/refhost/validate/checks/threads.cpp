// Several threads calling every export at once for a while, each on host memory of its
// own: every answer must be the one a single thread gets, and every call must come back.
// A thread that never does shows as the check's process running past its time limit,
// with the calls the threads were still in as its last step.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <numeric>
#include <random>
#include <thread>

#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "hostsim/text_conversion.h"
#include "refhost/host/library_host.h"
#include "refhost/host/library_texts.h"
#include "refhost/validate/checks/check.h"

namespace refhost::validate {
namespace {

using hostsim::Slot;
namespace rec = hostsim::record;

// The host memory of one thread.
struct Workbench {
    // The operations pass 5000 as this buffer's size in every call that takes it, so the two
    // numbers have to change together.
    hostsim::TextBuffer text{5000};
    hostsim::HostArray components{rec::kSize, 1};
    hostsim::HostArray elements{hostsim::element::kSize, 64};
    hostsim::GuardedBlock slot{2};
    hostsim::GuardedBlock counter{2};
    hostsim::GuardedBlock descriptor{hostsim::descriptor::kSize};
    // PrintCompo gets three output addresses in this one block, at offsets 0, 10 and 20; the last
    // leaves room for a single byte, hence 21.
    hostsim::GuardedBlock numbers{21};
    hostsim::GuardedBlock identity{5 * 256};
    // It carries over from one operation to the next. The operations that load a bitmap take a
    // nonzero value as "loaded", so it has to be 0 again when each of them ends, which is why they
    // call SupImage themselves.
    std::uintptr_t handle = 0;

    std::byte* record() const { return components.entry(0); }
    // The record is cleared first because operations return all its bytes as their answer:
    // anything left by the previous operation would make the answer depend on the order of calls.
    void place(LibraryHost& host, std::uint32_t kind) const {
        std::memset(record(), 0, rec::kSize);
        hostsim::write<std::uint16_t>(record(), rec::kKind, static_cast<std::uint16_t>(kind));
        rec::setParamTexts(record(), host.defaultList(kind));
    }
};

// The size is passed along so that zero bytes stay in the string and take part in the comparison.
std::string bytes(const std::byte* data, std::size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// One call, or a load with its release, whose answer is packed into a string so that all kinds
// compare with ==. The answer may depend only on the operation, not on the bench or on what ran
// before: the expected one comes from another bench and another order.
struct Operation {
    std::string name;
    std::function<std::string(Workbench&)> run;
};

// The closures refer to `host`, so the list must not outlive it. All threads run the same closures
// at once; whatever a call writes to therefore belongs in the Workbench, not in a capture.
std::vector<Operation> operations(LibraryHost& host) {
    const hostsim::Exports& api = host.api();
    std::vector<Operation> ops;
    ops.push_back({"GetCompo", [&api](Workbench& w) {
                       api.GetCompo(w.text.address(), 5000, 9, 0);
                       return hostsim::utf8(w.text.text());
                   }});
    ops.push_back({"Identity", [&api](Workbench& w) {
                       const auto at = [&](int i) { return w.identity.address() + static_cast<Slot>(i * 256); };
                       api.Identity(at(0), 255, at(1), 255, at(2), 255, at(3), 255, at(4), 255);
                       // All 1280 bytes are the answer, so what lies behind the end of each text
                       // is compared too.
                       return bytes(w.identity.data(), 5 * 256);
                   }});
    for (std::uint32_t line = 0; line <= host.items() + 1; ++line) {
        ops.push_back({"PrintCompo, line " + std::to_string(line), [&api, line](Workbench& w) {
                           std::byte* n = w.numbers.data();
                           api.PrintCompo(0, w.text.address(), 5000, line, 9, 0, reinterpret_cast<Slot>(n),
                                          reinterpret_cast<Slot>(n + 10), reinterpret_cast<Slot>(n + 20), 0);
                           return hostsim::utf8(w.text.text()) + bytes(n, 21);
                       }});
    }
    for (std::uint32_t entry = 0; entry <= host.items(); ++entry) {
        ops.push_back({"ImagCompo and SupImage, entry " + std::to_string(entry), [&api, entry](Workbench& w) {
                           api.ImagCompo(entry, reinterpret_cast<Slot>(&w.handle), 0);
                           const bool loaded = w.handle != 0;
                           api.SupImage(reinterpret_cast<Slot>(&w.handle));
                           // Only the course of the handle is told, nonzero after the load and 0
                           // after the release. Its value stays out, as it need not be the same on
                           // another thread.
                           return std::string(loaded && w.handle == 0 ? "loaded and freed" : "not");
                       }});
    }
    for (std::uint32_t kind = 0; kind < host.items(); ++kind) {
        const std::string item = ", item " + std::to_string(kind);
        const std::u16string defaults = host.defaultList(kind);
        ops.push_back({"GetValCompo" + item, [&api, kind](Workbench& w) {
                           api.GetValCompo(w.text.address(), 5000, kind, 9);
                           return hostsim::utf8(w.text.text());
                       }});
        ops.push_back({"CtlValCompo" + item, [&api, kind, defaults](Workbench& w) {
                           // The buffer is both input and answer, so the defaults are set anew
                           // before each call.
                           w.text.set(defaults);
                           api.CtlValCompo(w.text.address(), 5000, kind, 9, 0, 0, 0);
                           return hostsim::utf8(w.text.text());
                       }});
        ops.push_back({"MakeCompo" + item, [&host, kind](Workbench& w) {
                           w.place(host, kind);
                           (void)host.api().MakeCompo(0, 0, w.components.reference(), 0, 0, 0, 9);
                           return bytes(w.record(), rec::kSize);
                       }});
        ops.push_back({"DonneCompo and SupImage" + item, [&host, kind](Workbench& w) {
                           w.place(host, kind);
                           host.api().DonneCompo(reinterpret_cast<Slot>(&w.handle), reinterpret_cast<Slot>(w.record()),
                                                 1);
                           const bool loaded = w.handle != 0;
                           host.api().SupImage(reinterpret_cast<Slot>(&w.handle));
                           return bytes(w.record(), rec::kSize) + (loaded ? "loaded" : "none");
                       }});
        ops.push_back({"InitParCompo" + item, [&host, kind](Workbench& w) {
                           w.place(host, kind);
                           // Elements, slot and counter are cleared before each call because all
                           // of them go into the answer, followed by the result as one last byte.
                           std::memset(w.elements.entry(0), 0, 64 * hostsim::element::kSize);
                           hostsim::write<std::uint16_t>(w.slot.data(), 0, 0);
                           hostsim::write<std::uint16_t>(w.counter.data(), 0, 0);
                           const std::uint8_t result =
                               host.api().InitParCompo(0, 0, w.slot.address(), w.components.reference(),
                                                       w.elements.reference(), 0, w.counter.address(), 0, 9, 0, 0);
                           const std::vector<std::byte> all = w.elements.snapshot();
                           return bytes(all.data(), all.size()) + bytes(w.slot.data(), 2) + bytes(w.counter.data(), 2) +
                                  static_cast<char>(result);
                       }});
        ops.push_back({"TypeCompoVisual" + item, [&host, kind](Workbench& w) {
                           w.place(host, kind);
                           hostsim::RecordByValue copy{};
                           std::memcpy(copy.bytes, w.record(), rec::kSize);
                           w.descriptor.fill(std::byte{0});
                           const std::int32_t type = host.api().TypeCompoVisual(copy, w.descriptor.address(), 0);
                           return bytes(w.descriptor.data(), hostsim::descriptor::kSize) + std::to_string(type);
                       }});
    }
    return ops;
}

struct Mismatch {
    std::string call;
    std::string expected;
    std::string got;
};

// What a thread is doing, for the main thread to see.
struct ThreadState {
    // Points at a name inside the list of operations, which must stay unchanged until the threads
    // are joined. It is null before the first call and keeps the last name after a call returns.
    std::atomic<const std::string*> current{nullptr};
    std::atomic<bool> done{false};
    std::atomic<std::size_t> calls{0};
};

// Threads are counted from 1 in the text, for example "thread 1 in GetCompo, thread 3 in
// Identity"; one that has not begun a call shows "?".
std::string stillInACall(const std::vector<std::unique_ptr<ThreadState>>& states) {
    std::string out;
    for (std::size_t t = 0; t < states.size(); ++t) {
        if (states[t]->done) continue;
        const std::string* call = states[t]->current;
        out += (out.empty() ? "" : ", ") + ("thread " + std::to_string(t + 1) + " in ") + (call ? *call : "?");
    }
    return out;
}

// While threads run, the counters are read one after another, so the sum is only approximate;
// after the join it is exact.
std::size_t callsOf(const std::vector<std::unique_ptr<ThreadState>>& states) {
    std::size_t calls = 0;
    for (const auto& state : states) calls += state->calls;
    return calls;
}

std::string readable(const std::string& result) {
    for (const char c : result) {
        // Without the cast, bytes above 0x7F in UTF-8 text would be negative where char is signed
        // and pass for control characters.
        if (static_cast<unsigned char>(c) < 0x20) return std::to_string(result.size()) + " bytes of host memory";
    }
    return "\"" + result + "\"";
}

// The order in which thread `t` of round `round` takes the operations: a shuffle that the
// run's seed fixes, so that a run can be repeated call for call in each thread.
std::vector<std::size_t> orderFor(std::uint32_t seed, int round, int t, std::size_t count) {
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Round and thread number go into the seed so that each thread gets a sequence of its own.
    // What std::shuffle makes of it is up to the standard library, so an order repeats only with
    // the same one.
    std::seed_seq mixed{seed, static_cast<std::uint32_t>(round), static_cast<std::uint32_t>(t)};
    std::mt19937 random(mixed);
    std::shuffle(order.begin(), order.end(), random);
    return order;
}

struct Round {
    std::size_t calls = 0;
    std::optional<Mismatch> mismatch;
};

// One round: the threads call the operations in their orders until the round's end, and
// the main thread names what they are doing as its steps.
Round runThreads(CheckRun& run, const std::vector<Operation>& ops, const std::vector<std::string>& expected,
                 int round) {
    const Inputs& in = run.inputs();
    char steps[128];
    std::snprintf(steps, sizeof(steps), "%d threads calling every export for %.1f s (round %d of %d, seed %u)",
                  in.threads, in.threadSeconds, round + 1, in.repeat, static_cast<unsigned>(in.seed));
    run.step(steps);
    // Set before the threads start, so starting them uses up part of the time. At strictness 4,
    // for example, 4 threads share a deadline 1.2 s away.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(in.threadSeconds);
    std::vector<std::unique_ptr<ThreadState>> states;
    // Guards `result.mismatch` alone; `result.calls` is written only after the join.
    std::mutex mismatchLock;
    Round result;
    std::vector<std::thread> threads;
    for (int t = 0; t < in.threads; ++t) {
        // Each state is allocated separately because its thread keeps a plain pointer to it, which
        // must hold while the vector grows.
        states.push_back(std::make_unique<ThreadState>());
        threads.emplace_back([&, state = states.back().get(), order = orderFor(in.seed, round, t, ops.size())] {
            Workbench bench;
            // The time is looked at only between calls, so a call under way at the deadline still
            // finishes and is compared. A thread that starts too late makes no call.
            for (std::size_t i = 0; std::chrono::steady_clock::now() < deadline; ++i) {
                const std::size_t which = order[i % order.size()];
                // Set before the call, so that a call that never returns can be named.
                state->current = &ops[which].name;
                const std::string got = ops[which].run(bench);
                ++state->calls;
                if (got != expected[which]) {
                    const std::lock_guard<std::mutex> guard(mismatchLock);
                    // The first mismatch is kept; the threads still go on to the deadline.
                    if (!result.mismatch) result.mismatch = Mismatch{ops[which].name, expected[which], got};
                }
            }
            state->done = true;
        });
    }
    // A step whenever the picture changes: while the calls go on, their count now and then;
    // after the run's end, the calls the threads are still in. Threads that never come back
    // change nothing, and the runner stops the process as hung.
    std::string lastSeen;
    for (int tick = 1; !std::all_of(states.begin(), states.end(), [](const auto& s) { return s->done.load(); });
         ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Calls under way at the deadline get one second to return before they are reported as
        // still running. Until then a step comes at every tenth tick, about once a second.
        const bool over = std::chrono::steady_clock::now() > deadline + std::chrono::seconds(1);
        if (!over && tick % 10 != 0) continue;
        const std::string seen = over ? "after the run's end, still in a call: " + stillInACall(states)
                                      : std::string(steps) + ": " + std::to_string(callsOf(states)) + " calls so far";
        if (seen != lastSeen) run.step(lastSeen = seen);
    }
    // Reached only once every thread has set `done`. A stuck thread keeps the loop above turning,
    // where its call is reported, instead of blocking silently here.
    for (std::thread& thread : threads) thread.join();
    result.calls = callsOf(states);
    return result;
}

// Runs each operation once on one thread to get the expected answers, then the rounds. `expected`
// and `ops` share their indices, and the first round with a mismatch is the last.
Outcome noDeadlock(CheckRun& run) {
    LibraryHost& host = run.host();
    const std::vector<Operation> ops = operations(host);
    std::vector<std::string> expected;
    {
        Workbench alone;
        for (const Operation& op : ops) {
            run.step(op.name + ", on one thread");
            expected.push_back(op.run(alone));
        }
    }
    std::size_t calls = 0;
    std::optional<Mismatch> mismatch;
    for (int round = 0; round < run.inputs().repeat && !mismatch; ++round) {
        Round done = runThreads(run, ops, expected, round);
        calls += done.calls;
        mismatch = std::move(done.mismatch);
    }
    Verdict verdict;
    verdict.count(calls > 0 ? calls - 1 : 0);  // the calls; the case below is the last of them
    // The arguments are evaluated even when there is no mismatch, so each one tests for it before
    // reading its fields.
    verdict.expect(!mismatch, mismatch ? mismatch->call + ", among other threads' calls" : "",
                   mismatch ? "the single-threaded answer, " + readable(mismatch->expected) : "",
                   mismatch ? readable(mismatch->got) : "");
    return verdict.outcome();
}

// The summary of what a strictness leaves out looks this check up by its name and drops the line
// on longer runs when it finds none, so a new name has to be set there too.
const Check kChecks[] = {
    {"threads.no-deadlock", "several threads call every export at once; each call returns the single-threaded answer",
     2, noDeadlock, true},
};

}  // namespace

std::span<const Check> threadChecks() { return kChecks; }

}  // namespace refhost::validate
