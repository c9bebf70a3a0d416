/*
 * Sets up the library under test as a host would and answers questions about it. The constructor
 * loads the library, then the value-text library through it, then makes the window, and attach
 * hands window and table to PElectro. The catalogue and the schemas are asked for when first
 * needed and kept, and defaults are derived from them. Each of these steps is reported before its
 * call, so a crash or hang can be tied to it; failures to load or parse are thrown as Unavailable.
 */
#include "refhost/validate/library_host.h"

#include "hostsim/faults.h"
#include "hostsim/host_blocks.h"
#include "hostsim/lock_probe.h"
#include "refhost/validate/check.h"
#include "refhost/validate/fault_names.h"

namespace refhost::validate {
std::pair<std::string, std::string> folderAndFile(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    // A bare file name gets "./" as its folder; "lib/a.dll" gives "lib/" and "a.dll".
    if (slash == std::string::npos) return {"./", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// Members are destroyed in reverse order of declaration, so the prober and the window go before
// the plugin whose exports they were used with.
LibraryHost::LibraryHost(const std::string& libraryPath, const std::string& valueTextPath, StepReport step)
    : step_(std::move(step)) {
    const auto [folder, file] = folderAndFile(libraryPath);
    step_("loading " + libraryPath);
    plugin_ = std::make_unique<host::Plugin>(folder, file);
    if (!plugin_->loaded()) throw Unavailable{plugin_->error()};
    step_("loading the value-text library " + valueTextPath);
    valueLibrary_ = plugin_->loadValueLibraryFile(valueTextPath);
    // A handle of 0 means the load failed, and the plugin holds the reason.
    if (valueLibrary_ == 0) throw Unavailable{plugin_->error()};
    window_ = std::make_unique<host::HostWindow>();
    step_("PElectro, attaching to the host's window and library table");
    attach();
}

void LibraryHost::attach() {
    const host::LibraryTable table({{u"pelmorad.dll", valueLibrary_}});
    api().PElectro(0, window_->handle(), 9, table.reference(), 0);
}

const Catalogue& LibraryHost::catalogue() {
    if (catalogue_ != nullptr) return *catalogue_;
    step_("GetCompo, language 9, the catalogue that gives the items");
    std::u16string text;
    // An error raised by the export is caught here, so that it ends as an Unavailable with its
    // name instead of escaping from the check.
    const auto raised = host::catchRaised([&] {
        text = askText([&](host::Slot buffer, std::size_t capacity) { api().GetCompo(buffer, capacity, 9, 0); });
    });
    std::string problem = raised ? "GetCompo raised " + errorText(*raised) : "";
    // After a raised error nothing is parsed, which keeps the reason already in `problem`. A
    // failure stores nothing, so the next call asks the library again.
    const auto parsed = raised ? std::nullopt : parseCatalogue(text, problem);
    if (!parsed) throw Unavailable{"the catalogue does not parse (" + problem + "; see palette.catalogue-parses)"};
    catalogue_ = std::make_unique<Catalogue>(*parsed);
    return *catalogue_;
}

const std::vector<SchemaEntry>& LibraryHost::schema(std::uint32_t kind) {
    const auto known = schemas_.find(kind);
    if (known != schemas_.end()) return known->second;
    step_("GetValCompo, item " + std::to_string(kind) + ", the schema that gives its defaults");
    std::u16string text;
    const auto raised = host::catchRaised([&] {
        text = askText([&](host::Slot buffer, std::size_t capacity) { api().GetValCompo(buffer, capacity, kind, 9); });
    });
    std::string problem = raised ? "GetValCompo raised " + errorText(*raised) : "";
    const auto parsed = raised ? std::nullopt : parseSchema(text, problem);
    if (!parsed) {
        throw Unavailable{"the schema of item " + std::to_string(kind) + " does not parse (" + problem +
                          "; see items.schema-parses)"};
    }
    // Adding further items to a std::map does not move this entry, so references handed out
    // earlier stay valid.
    return schemas_[kind] = *parsed;
}

std::vector<std::u16string> LibraryHost::defaults(std::uint32_t kind) {
    std::vector<std::u16string> values;
    for (const SchemaEntry& entry : schema(kind)) values.push_back(entry.defaultValue());
    return values;
}

std::vector<std::string> LibraryHost::identity() {
    step_("Identity, the library's name");
    // Each buffer has room for a length byte and 255 characters, the longest length passed below.
    std::uint8_t buffers[5][256] = {};
    const auto at = [&](int i) { return reinterpret_cast<host::Slot>(buffers[i]); };
    api().Identity(at(0), 255, at(1), 255, at(2), 255, at(3), 255, at(4), 255);
    std::vector<std::string> texts;
    // The first byte is the length and no NUL is needed: the bytes 3, a, b, c give "abc".
    for (const auto& buffer : buffers) texts.emplace_back(reinterpret_cast<const char*>(buffer + 1), buffer[0]);
    return texts;
}

bool LibraryHost::lockFreeWithin(std::chrono::milliseconds limit) {
    // Made at the first question and kept, so later ones go through the same prober.
    if (prober_ == nullptr) prober_ = std::make_unique<host::LockProber>(api());
    return prober_->through(limit);
}

}  // namespace refhost::validate
