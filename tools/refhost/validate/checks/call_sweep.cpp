/*
 * Builds a list of closures, each calling one export on buffers the sweep owns, with a call for
 * each listing line, palette entry or item where the export takes one. Nothing is called while the
 * list is built, and the closures hold `this` and the host's exports, so the sweep must not move
 * and the host must outlive it. Arguments that may be replaced pass through a lookup that puts in
 * the dressing's value and notes that it was used. The buffers are shared: most calls on a
 * component record set it up afresh, but ChangeCompo and NumChgCompo take it as it stands, so list
 * order matters.
 */
#include "refhost/validate/checks/call_sweep.h"

#include <cstring>

#include "hostsim/host_records.h"

namespace refhost::validate {

using hostsim::Slot;

Sweep::Sweep(LibraryHost& host, const Inputs& inputs) {
    const hostsim::Exports& api = host.api();
    const std::uint32_t items = host.items();
    // This call goes through the host's attach, so only argument 3 can be dressed. An empty result
    // means that the export answers nothing.
    add("PElectro", "", [this, &host] {
        host.attach(arg(3, 9));
        return SweepResult{};
    });
    add("GetCompo", "", [this, &api] {
        api.GetCompo(text_.address(), 5000, arg(3, 9), 0);
        return SweepResult{};
    });
    for (std::uint32_t line = 0; line <= items + 2; ++line) {
        add("PrintCompo", ", line " + std::to_string(line), [this, &api, line] {
            // The three addresses use up the 21 bytes: two numbers of 10 bytes and the flag in the
            // last byte.
            std::byte* n = numbers_.data();
            return SweepResult{api.PrintCompo(0, text_.address(), 5000, line, arg(5, 9), 0, reinterpret_cast<Slot>(n),
                                              reinterpret_cast<Slot>(n + 10), reinterpret_cast<Slot>(n + 20), 0)};
        });
    }
    add("GetTypOp", "", [&api] { return SweepResult{api.GetTypOp()}; });
    add("RInCompo", "", [&api] { return SweepResult{static_cast<std::uint32_t>(api.RInCompo(0, 0, 0, 0))}; });
    add(
        "CalCompo", "",
        [&api] {
            return SweepResult{
                api.CalCompo(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)};
        },
        true);
    add("Identity", "", [this, &api] {
        // Each text has 256 bytes, its length byte and up to 255 characters, so the fifth ends
        // with the block's last byte, 1279.
        const auto at = [this](int i) { return identity_.address() + static_cast<Slot>(i * 256); };
        api.Identity(at(0), 255, at(1), 255, at(2), 255, at(3), 255, at(4), 255);
        return SweepResult{};
    });
    for (std::uint32_t entry = 0; entry <= items; ++entry) {
        // The bitmap is given back within the same call, as the next one overwrites the shared
        // handle variable.
        add("ImagCompo", ", entry " + std::to_string(entry) + ", then SupImage", [this, &api, entry] {
            api.ImagCompo(entry, handle_.address(), 0);
            api.SupImage(handle_.address());
            return SweepResult{};
        });
    }
    // Item 0 alone is swept unless the inputs ask for every item.
    for (std::uint32_t kind = 0; kind < (inputs.everyItemInTheSweep ? items : 1); ++kind) addItem(host, kind);
}

void Sweep::addItem(LibraryHost& host, std::uint32_t kind) {
    const hostsim::Exports& api = host.api();
    const std::u16string defaults = host.defaultList(kind);
    const std::string item = ", item " + std::to_string(kind);
    std::byte* record = components_.entry(0);
    // Clears the record and writes the kind and default values. It runs when a call is made, not
    // when the list is built, because earlier calls or a fill may have changed the record by then.
    // The defaults are copied in, as the local string is gone by that time.
    const auto place = [record, kind, defaults] {
        std::memset(record, 0, hostsim::record::kSize);
        hostsim::write<std::uint16_t>(record, hostsim::record::kKind, static_cast<std::uint16_t>(kind));
        hostsim::record::setParamTexts(record, defaults);
    };
    add("GetValCompo", item, [this, &api, kind] {
        api.GetValCompo(text_.address(), 5000, kind, arg(4, 9));
        return SweepResult{};
    });
    add("CtlValCompo", item, [this, &api, kind, defaults] {
        // The text buffer is shared with calls that write into it, so the list to check is set
        // again each time.
        text_.set(defaults);
        api.CtlValCompo(text_.address(), 5000, kind, arg(4, 9), 0, 0, 0);
        return SweepResult{};
    });
    const Slot array = components_.reference();
    add(
        "MakeCompo", item,
        [this, &api, place, array] {
            place();
            return SweepResult{api.MakeCompo(0, arg(2, 0), array, 0, 0, 0, arg(7, 9))};
        },
        true);
    // The record isn't set up here or for NumChgCompo; both work on what the calls before them
    // left, MakeCompo's coming just ahead in the list.
    add(
        "ChangeCompo", item,
        [this, &api, array] { return SweepResult{api.ChangeCompo(0, arg(2, 0), arg(3, 0), array, 0, 0, arg(7, 9))}; },
        true);
    add(
        "NumChgCompo", item,
        [this, &api, array] { return SweepResult{api.NumChgCompo(0, arg(2, 0), arg(3, 0), array, 0, 0, 0, 0, 0)}; },
        true);
    add("PointCompo", item, [&api, place, record] {
        place();
        api.PointCompo(reinterpret_cast<Slot>(record));
        return SweepResult{};
    });
    add("DonneCompo", item + ", then SupImage", [this, &api, place, record] {
        place();
        api.DonneCompo(handle_.address(), reinterpret_cast<Slot>(record), arg(3, 1));
        api.SupImage(handle_.address());
        return SweepResult{};
    });
    add(
        "InitParCompo", item,
        [this, &api, place, array] {
            place();
            // The slot and the counter start from 0 at each call, so a value left by an earlier
            // one or by a fill can't reach the export.
            hostsim::write<std::uint16_t>(slot_.data(), 0, 0);
            hostsim::write<std::uint16_t>(counter_.data(), 0, 0);
            return SweepResult{api.InitParCompo(0, arg(2, 0), slot_.address(), array, elements_.reference(), 0,
                                                counter_.address(), 0, arg(9, 9), 0, arg(11, 0))};
        },
        true);
    add("TypeCompoVisual", item, [this, &api, place, record] {
        place();
        // The export takes the record itself, not its address, so it gets a copy made after the
        // set-up.
        hostsim::RecordByValue copy{};
        std::memcpy(copy.bytes, record, sizeof(copy.bytes));
        return SweepResult{static_cast<std::uint32_t>(api.TypeCompoVisual(copy, descriptor_.address(), 0))};
    });
}

// With a dressing for argument 4, `arg(4, 9)` gives the dressing's slot and `arg(3, 9)` gives 9.
// The mark is set only when a call asks for the dressed argument, so a dressing for one that the
// export doesn't look up here leaves `dressed()` false.
Slot Sweep::arg(int argument, Slot own) const {
    if (!dressing_ || dressing_->argument != argument) return own;
    dressed_ = true;
    return dressing_->slot;
}

void Sweep::fill(std::byte value) const {
    for (const hostsim::GuardedBlock* block : {&numbers_, &identity_, &handle_, &descriptor_, &slot_, &counter_}) {
        block->fill(value);
    }
    // The fill goes byte by byte, so 0xEE makes each text unit 0xEEEE.
    std::memset(text_.units(), static_cast<int>(value), text_.capacity() * sizeof(char16_t));
    std::memset(components_.entry(0), static_cast<int>(value), hostsim::record::kSize);
    // The entries lie one after another from entry 0, so one fill covers them all.
    std::memset(elements_.entry(0), static_cast<int>(value), std::size_t{elements_.count()} * hostsim::element::kSize);
}

// The blocks are copied in a fixed order, so two results can be compared pair by pair even after
// further calls.
std::vector<std::pair<const char*, std::vector<std::byte>>> Sweep::memory() const {
    return {
        {"the text buffer", text_.snapshot()},           {"the listing's numbers and end flag", numbers_.snapshot()},
        {"the identity buffers", identity_.snapshot()},  {"the control descriptor", descriptor_.snapshot()},
        {"the element slot", slot_.snapshot()},          {"the element counter", counter_.snapshot()},
        {"the component array", components_.snapshot()}, {"the element array", elements_.snapshot()}};
}

}  // namespace refhost::validate
