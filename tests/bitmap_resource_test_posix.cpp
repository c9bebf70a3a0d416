// Natively the bitmaps are the in-memory ones that the exports hand out.
#include <cstdint>
#include <string>

#include "hostsim/fixture.h"
#include "hostsim/host_bitmaps.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "tests/bitmap_resource_test.h"

using namespace hostsim;

// The colours of bitmap `name` as the library hands it out: the palette icons through
// ImagCompo, the symbols through DonneCompo.
std::optional<Picture> bitmap_resource_test::builtBitmap(const std::string& name) {
    const auto& api = plugin().api();
    GuardedBlock variable(sizeof(std::uintptr_t));
    if (name.rfind("IMAGC", 0) == 0) {
        GuardedBlock component(record::kSize);
        write<std::uint16_t>(component.data(), record::kKind,
                             static_cast<std::uint16_t>(std::stoi(name.substr(5)) - 2));
        api.DonneCompo(variable.address(), component.address(), 0);
    } else {
        api.ImagCompo(static_cast<Slot>(std::stoi(name.substr(4)) - 1), variable.address(), 0);
    }
    auto picture = readBitmap(read<std::uintptr_t>(variable.data(), 0));
    api.SupImage(variable.address());
    return picture;
}
