// The host a check drives the library through: the library and the value-text library
// loaded from their paths, a host window, the library attached with a table that holds
// the value-text library; and what the library said of itself, read once.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hostsim/host_window.h"
#include "hostsim/loader.h"
#include "hostsim/lock_probe.h"
#include "refhost/validate/contract_texts.h"

namespace refhost::validate {

class LibraryHost {
public:
    using StepReport = std::function<void(const std::string&)>;
    // Throws Unavailable with the reason when either library cannot be loaded. `step` names
    // each call of the host's own (loading, attaching, the catalogue and schemas it reads)
    // before it is made.
    LibraryHost(const std::string& libraryPath, const std::string& valueTextPath, StepReport step);
    LibraryHost(const LibraryHost&) = delete;
    LibraryHost& operator=(const LibraryHost&) = delete;

    [[nodiscard]] const host::Exports& api() const { return plugin_->api(); }
    [[nodiscard]] const host::Plugin& plugin() const { return *plugin_; }
    [[nodiscard]] host::HostWindow& window() { return *window_; }
    [[nodiscard]] std::uint32_t valueLibrary() const { return valueLibrary_; }

    // PElectro with this host's window, language 9 and a table holding the value-text
    // library as "pelmorad.dll".
    void attach();

    // The catalogue in language 9, and the schema of each item; Unavailable when they do
    // not parse (the checks of the palette and the schemas say why).
    const Catalogue& catalogue();
    [[nodiscard]] std::uint32_t items() { return static_cast<std::uint32_t>(catalogue().items.size()); }
    const std::vector<SchemaEntry>& schema(std::uint32_t kind);
    // The defaults of item `kind`, in parameter order, and as a value list.
    std::vector<std::u16string> defaults(std::uint32_t kind);
    std::u16string defaultList(std::uint32_t kind) { return joinValues(defaults(kind)); }
    // The five identity strings, each asked with the longest length, 255.
    std::vector<std::string> identity();

    // Whether another thread's call of a locking export (SupImage on no bitmap) returns
    // within `limit`; the same thread every time, left behind when it stays blocked.
    bool lockFreeWithin(std::chrono::milliseconds limit);

private:
    StepReport step_;
    std::unique_ptr<host::Plugin> plugin_;
    std::unique_ptr<host::HostWindow> window_;
    std::uint32_t valueLibrary_ = 0;
    std::unique_ptr<Catalogue> catalogue_;
    std::map<std::uint32_t, std::vector<SchemaEntry>> schemas_;
    std::unique_ptr<host::LockProber> prober_;
};

// The folder (with its slash) and the file name of `path`, as host::Plugin takes them.
std::pair<std::string, std::string> folderAndFile(const std::string& path);

// A host text of `capacity` units written by `call`, given the buffer's address and the
// capacity; the text up to its NUL.
template <class Call>
std::u16string askText(Call&& call, std::size_t capacity = 5000) {
    const host::TextBuffer buffer(capacity);
    call(buffer.address(), capacity);
    return buffer.text();
}

}  // namespace refhost::validate
