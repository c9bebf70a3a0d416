// Every bitmap a library hands out belongs to the host, which gives it back through
// SupImage: each palette icon and each item's symbol, with and without its points, is
// taken, given back and looked for; at a higher strictness many times over, with the
// process's GDI objects no more at the end than after the first round.
#include <functional>

#include "hostsim/field_access.h"
#include "hostsim/host_bitmaps.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "refhost/host/library_host.h"
#include "refhost/validate/checks/check.h"
#include "refhost/validate/checks/gdi_objects.h"

namespace refhost::validate {
namespace {

using hostsim::Slot;
namespace rec = hostsim::record;

// `take` makes the library write a bitmap's handle into the variable whose address it is given;
// whoever calls it must then give the bitmap back.
struct Handout {
    std::string what;
    std::function<void(Slot variable)> take;
};

// The closures keep a reference to the host's exports, so the host must outlive the list. The loop
// counters are copied into them.
std::vector<Handout> everyBitmap(LibraryHost& host) {
    const hostsim::Exports& api = host.api();
    std::vector<Handout> all;
    // The palette has one entry more than there are items, so the bound is included. With 3 items
    // the list has entries 0 to 3 and 6 symbols, 10 bitmaps in all.
    for (std::uint32_t entry = 0; entry <= host.items(); ++entry) {
        all.push_back({"ImagCompo, entry " + std::to_string(entry),
                       [&api, entry](Slot variable) { api.ImagCompo(entry, variable, 0); }});
    }
    for (std::uint32_t kind = 0; kind < host.items(); ++kind) {
        for (const int withPoints : {0, 1}) {
            all.push_back(
                {"DonneCompo, item " + std::to_string(kind) + (withPoints ? ", with" : ", without") + " its points",
                 [&api, kind, withPoints](Slot variable) {
                     // Each call builds its own record, zero but for the kind, and frees it on
                     // return, so nothing carries over between rounds.
                     const hostsim::GuardedBlock record(rec::kSize);
                     record.fill(std::byte{0});
                     hostsim::write<std::uint16_t>(record.data(), rec::kKind, static_cast<std::uint16_t>(kind));
                     api.DonneCompo(variable, record.address(), static_cast<Slot>(withPoints));
                 }});
        }
    }
    return all;
}

// The zero test comes first, so a variable that was never filled is not looked up as a bitmap.
bool alive(const LibraryHost& host, std::uintptr_t handle) {
    return handle != 0 && hostsim::readBitmap(host.plugin(), handle).has_value();
}

// One round: each bitmap taken and given back; with `verdict`, each looked for after.
void giveEachBack(CheckRun& run, LibraryHost& host, const std::vector<Handout>& all, Verdict* verdict) {
    std::uintptr_t handle = 0;
    const auto variable = reinterpret_cast<Slot>(&handle);
    for (const Handout& h : all) {
        if (verdict != nullptr) run.step(h.what + ", then SupImage on it");
        // Without this reset, a call that wrote nothing could pass off an earlier handle as its
        // own.
        handle = 0;
        h.take(variable);
        // SupImage is expected to zero the variable, so the handle is kept apart to look for the
        // bitmap afterwards.
        const std::uintptr_t given = handle;
        if (verdict != nullptr && !verdict->expect(alive(host, given), h.what, "a bitmap that can be read",
                                                   "the handle " + std::to_string(given))) {
            // With no readable bitmap there is nothing to give back, and SupImage isn't called.
            // The rounds without a verdict make no such test and call it each time.
            continue;
        }
        host.api().SupImage(variable);
        if (verdict == nullptr) continue;
        // Both halves are needed: a zeroed variable could hide a bitmap still alive, and a deleted
        // one could leave its old handle behind.
        verdict->expect(handle == 0 && !alive(host, given), "SupImage on the bitmap of " + h.what,
                        "the bitmap deleted and the variable 0",
                        handle != 0 ? "the variable " + std::to_string(handle) : "the bitmap still alive");
    }
}

Outcome bitmapsGivenBack(CheckRun& run) {
    LibraryHost& host = run.host();
    const std::vector<Handout> all = everyBitmap(host);
    Verdict verdict;
    giveEachBack(run, host, all, &verdict);
    const int cycles = run.inputs().bitmapCycles;
    // A failed first round ends the check, as a count over many rounds would add nothing to that
    // verdict.
    if (cycles <= 1 || verdict.failed()) return verdict.outcome();
    // The count is taken after the first round, so objects a library makes once and keeps are
    // already in it and don't look like growth.
    const std::optional<std::uint32_t> before = gdiObjects(host.plugin());
    if (!before) {
        verdict.notChecked("the rounds of every bitmap taken and given back: the system gives no count of GDI objects");
        return verdict.outcome();
    }
    run.step("every bitmap taken and given back " + std::to_string(cycles) + " times");
    // The rounds run without a verdict, so they name no steps and look nothing up; the one step
    // above stands for them all.
    for (int c = 0; c < cycles; ++c) giveEachBack(run, host, all, nullptr);
    const std::optional<std::uint32_t> after = gdiObjects(host.plugin());
    if (!after) {
        verdict.notChecked("the GDI objects after the rounds: the system gave no count of them");
        return verdict.outcome();
    }
    // With 40 objects before, 40 or fewer pass and 41 fails, so even one object left over from all
    // the rounds counts.
    verdict.expect(*after <= *before,
                   "the process's GDI objects after " + std::to_string(cycles) + " rounds of every bitmap",
                   "no more than the " + std::to_string(*before) + " after the first", std::to_string(*after));
    return verdict.outcome();
}

const Check kChecks[] = {
    {"palette.bitmaps-given-back",
     "every icon and symbol (with and without points) is deleted by SupImage; many rounds leave no GDI object", 1,
     bitmapsGivenBack},
};

}  // namespace

std::span<const Check> bitmapChecks() { return kChecks; }

}  // namespace refhost::validate
