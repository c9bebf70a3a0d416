#include "refhost/validate/checks/call_sweep.h"

#include "hostsim/host_records.h"

namespace refhost::validate {

using hostsim::Slot;

Sweep::Sweep(LibraryHost& host, const Inputs& inputs) {
    const hostsim::Exports& api = host.api();
    const std::uint32_t items = host.items();
    add("PElectro", [&host] { host.attach(); });
    add("GetCompo", [this, &api] { api.GetCompo(text_.address(), 5000, 9, 0); });
    for (std::uint32_t line = 0; line <= items + 2; ++line) {
        add("PrintCompo, line " + std::to_string(line), [this, &api, line] {
            std::byte* n = numbers_.data();
            api.PrintCompo(0, text_.address(), 5000, line, 9, 0, reinterpret_cast<Slot>(n),
                           reinterpret_cast<Slot>(n + 10), reinterpret_cast<Slot>(n + 20), 0);
        });
    }
    add("GetTypOp", [&api] { (void)api.GetTypOp(); });
    add("RInCompo", [&api] { (void)api.RInCompo(0, 0, 0, 0); });
    add("CalCompo", [&api] {
        (void)api.CalCompo(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    });
    add("Identity", [this, &api] {
        const auto at = [this](int i) { return identity_.address() + static_cast<Slot>(i * 256); };
        api.Identity(at(0), 255, at(1), 255, at(2), 255, at(3), 255, at(4), 255);
    });
    for (std::uint32_t entry = 0; entry <= items; ++entry) {
        add("ImagCompo, entry " + std::to_string(entry) + ", then SupImage", [this, &api, entry] {
            api.ImagCompo(entry, handle_.address(), 0);
            api.SupImage(handle_.address());
        });
    }
    for (std::uint32_t kind = 0; kind < (inputs.everyItemInTheSweep ? items : 1); ++kind) addItem(host, kind);
}

void Sweep::addItem(LibraryHost& host, std::uint32_t kind) {
    const hostsim::Exports& api = host.api();
    const std::u16string defaults = host.defaultList(kind);
    const std::string item = ", item " + std::to_string(kind);
    std::byte* record = components_.entry(0);
    const auto place = [record, kind, defaults] {
        std::memset(record, 0, hostsim::record::kSize);
        hostsim::write<std::uint16_t>(record, hostsim::record::kKind, static_cast<std::uint16_t>(kind));
        hostsim::record::setParamTexts(record, defaults);
    };
    add("GetValCompo" + item, [this, &api, kind] { api.GetValCompo(text_.address(), 5000, kind, 9); });
    add("CtlValCompo" + item, [this, &api, kind, defaults] {
        text_.set(defaults);
        api.CtlValCompo(text_.address(), 5000, kind, 9, 0, 0, 0);
    });
    const Slot array = components_.reference();
    add("MakeCompo" + item, [&api, place, array] {
        place();
        (void)api.MakeCompo(0, 0, array, 0, 0, 0, 9);
    });
    add("ChangeCompo" + item, [&api, array] { (void)api.ChangeCompo(0, 0, 0, array, 0, 0, 9); });
    add("NumChgCompo" + item, [&api, array] { (void)api.NumChgCompo(0, 0, 0, array, 0, 0, 0, 0, 0); });
    add("PointCompo" + item, [&api, place, record] {
        place();
        api.PointCompo(reinterpret_cast<Slot>(record));
    });
    add("DonneCompo" + item + ", then SupImage", [this, &api, place, record] {
        place();
        api.DonneCompo(handle_.address(), reinterpret_cast<Slot>(record), 1);
        api.SupImage(handle_.address());
    });
    add("InitParCompo" + item, [this, &api, place, array] {
        place();
        hostsim::write<std::uint16_t>(slot_.data(), 0, 0);
        hostsim::write<std::uint16_t>(counter_.data(), 0, 0);
        (void)api.InitParCompo(0, 0, slot_.address(), array, elements_.reference(), 0, counter_.address(), 0, 9, 0, 0);
    });
    add("TypeCompoVisual" + item, [this, &api, place, record] {
        place();
        hostsim::RecordByValue copy{};
        std::memcpy(copy.bytes, record, sizeof(copy.bytes));
        (void)api.TypeCompoVisual(copy, descriptor_.address(), 0);
    });
}

}  // namespace refhost::validate
