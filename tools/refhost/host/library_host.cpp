/*
 * Loads a library and, if wanted, its value-text library, makes a window, attaches the library
 * through PElectro and then reads what it says of itself. The constructor's order matters: attach
 * passes on both the window and the table that holds the value-text library's handle. The
 * catalogue and the schemas are read at the first request and kept, so later requests make no
 * call. A raise or a failed parse while reading them becomes Unavailable.
 */
#include "refhost/host/library_host.h"

#include "hostsim/faults.h"
#include "hostsim/host_memory.h"
#include "hostsim/lock_probe.h"
#include "refhost/host/raised_names.h"

namespace refhost {

// The last slash of either kind splits the path: "a/b.dll" gives "a/" and "b.dll", and a bare
// "b.dll" gives "./" and "b.dll".
std::pair<std::string, std::string> folderAndFile(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return {"./", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

LibraryHost::LibraryHost(const LibraryFiles& files, std::uint16_t language, StepReport report)
    : step_(std::move(report)) {
    // No file named: the loader's own default, the plug-in beside the program.
    const auto [folder, file] =
        files.library.empty() ? std::pair<std::string, std::string>() : folderAndFile(files.library);
    step("loading " + (files.library.empty() ? hostsim::pluginFile() : files.library));
    plugin_ = std::make_unique<hostsim::Plugin>(folder, file);
    if (!plugin_->loaded()) throw Unavailable{plugin_->error()};
    libraryName_ = file.empty() ? hostsim::pluginFile() : file;
    if (files.withValueText) {
        // The default path is built from the folder of the loaded plug-in, so the plug-in has to
        // be loaded first.
        valueTextFile_ =
            files.valueText.empty() ? plugin_->folder() + hostsim::valueLibraryFile("pelmorad") : files.valueText;
        step("loading the value-text library " + valueTextFile_);
        valueLibrary_ = plugin_->loadValueLibraryFile(valueTextFile_);
        if (valueLibrary_ == 0) throw Unavailable{.reason = plugin_->error(), .valueText = true};
        table_ = {{u"pelmorad.dll", valueLibrary_}};
    }
    window_ = std::make_unique<hostsim::HostWindow>();
    step("PElectro, attaching to the host's window and library table");
    attach(language);
}

void LibraryHost::step(const std::string& what) const {
    // The report is optional, and calling an empty std::function would throw.
    if (step_) step_(what);
}

void LibraryHost::attach(hostsim::Slot language) {
    // Built anew from table_ for each attach and gone when this function returns; without value
    // text, table_ is empty.
    const hostsim::LibraryTable table(table_);
    api().PElectro(0, window_->handle(), language, table.reference(), 0);
}

const Catalogue& LibraryHost::catalogue() {
    if (catalogue_ != nullptr) return *catalogue_;
    step("GetCompo, language 9, the catalogue that gives the items");
    std::u16string text;
    const auto raised = hostsim::catchRaised([&] {
        text = askText([&](hostsim::Slot buffer, std::size_t capacity) { api().GetCompo(buffer, capacity, 9, 0); });
    });
    std::string problem = raised ? "GetCompo raised " + errorText(*raised) : "";
    // After a raise, text was never assigned, so the parse is skipped and problem keeps the
    // raise's own wording.
    const auto parsed = raised ? std::nullopt : parseCatalogue(text, problem);
    // Nothing is stored before this throw, so the next request asks the library again.
    if (!parsed) throw Unavailable{"the catalogue does not parse (" + problem + "; see palette.catalogue-parses)"};
    catalogue_ = std::make_unique<Catalogue>(*parsed);
    return *catalogue_;
}

const std::vector<SchemaEntry>& LibraryHost::schema(std::uint32_t kind) {
    const auto known = schemas_.find(kind);
    if (known != schemas_.end()) return known->second;
    step("GetValCompo, item " + std::to_string(kind) + ", the schema that gives its defaults");
    std::u16string text;
    const auto raised = hostsim::catchRaised([&] {
        text =
            askText([&](hostsim::Slot buffer, std::size_t capacity) { api().GetValCompo(buffer, capacity, kind, 9); });
    });
    std::string problem = raised ? "GetValCompo raised " + errorText(*raised) : "";
    const auto parsed = raised ? std::nullopt : parseSchema(text, problem);
    if (!parsed) {
        throw Unavailable{"the schema of item " + std::to_string(kind) + " does not parse (" + problem +
                          "; see items.schema-parses)"};
    }
    // A std::map does not move its elements when others are added, so references handed out
    // earlier stay valid as more schemas are read.
    return schemas_[kind] = *parsed;
}

std::vector<std::u16string> LibraryHost::defaults(std::uint32_t kind) {
    std::vector<std::u16string> values;
    for (const SchemaEntry& entry : schema(kind)) values.push_back(entry.defaultValue());
    return values;
}

IdentityStrings LibraryHost::identity() {
    step("Identity, the library's name");
    // Each buffer holds a length byte followed by up to 255 characters: a first byte of 3 makes
    // the next three bytes the text. Zeroing them makes a string the library leaves alone read as
    // empty.
    std::uint8_t buffers[5][256] = {};
    const auto at = [&](int i) { return reinterpret_cast<hostsim::Slot>(buffers[i]); };
    api().Identity(at(0), 255, at(1), 255, at(2), 255, at(3), 255, at(4), 255);
    const auto text = [&](int i) { return std::string(reinterpret_cast<const char*>(buffers[i] + 1), buffers[i][0]); };
    return {
        .description = text(0), .author = text(1), .version = text(2), .webAddress = text(3), .libraryName = text(4)};
}

bool LibraryHost::lockFreeWithin(std::chrono::milliseconds limit) {
    // Made at the first question and kept, so a host that never asks has no prober.
    if (prober_ == nullptr) prober_ = std::make_unique<hostsim::LockProber>(api());
    return prober_->through(limit);
}

}  // namespace refhost
