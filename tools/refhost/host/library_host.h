// The one host every command drives a library through: the library and the value-text
// library loaded from their files, a host window, the library attached with a table that
// holds the value-text library; and what the library said of itself, read once.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hostsim/host_memory.h"
#include "hostsim/host_window.h"
#include "hostsim/loader.h"
#include "hostsim/lock_probe.h"
#include "refhost/host/library_texts.h"

namespace refhost {

// The library could not be loaded or attached, or what every host reads first did not
// parse: the reason, in one line.
struct Unavailable {
    std::string reason;
    bool valueText = false;  // it is the value-text library that could not be loaded
};

// The five identity strings by what each says, in the order Identity hands them out.
struct IdentityStrings {
    std::string description;  // pair 1
    std::string author;       // pair 2, the author's initials
    std::string version;      // pair 3
    std::string webAddress;   // pair 4, the maker's web address
    std::string libraryName;  // pair 5
    // The five in pair order, for what treats every pair alike.
    [[nodiscard]] std::array<std::string, 5> inPairOrder() const {
        return {description, author, version, webAddress, libraryName};
    }
};

// The files a host loads.
struct LibraryFiles {
    std::string library;        // empty: the plug-in beside the program
    std::string valueText;      // empty: pelmorad beside the library
    bool withValueText = true;  // false: none, and the library table is empty
};

class LibraryHost {
public:
    using StepReport = std::function<void(const std::string&)>;
    // Loads both libraries, makes the window and attaches in `language`; throws Unavailable
    // with the reason when a library cannot be loaded. `report` is told each call of the
    // host's own (loading, attaching, the catalogue and schemas it reads) before it is made.
    explicit LibraryHost(const LibraryFiles& files, std::uint16_t language = 9, StepReport report = {});
    LibraryHost(const LibraryHost&) = delete;
    LibraryHost& operator=(const LibraryHost&) = delete;

    [[nodiscard]] const hostsim::Exports& api() const { return plugin_->api(); }
    [[nodiscard]] const hostsim::Plugin& plugin() const { return *plugin_; }
    [[nodiscard]] hostsim::Plugin& plugin() { return *plugin_; }
    [[nodiscard]] hostsim::HostWindow& window() { return *window_; }
    [[nodiscard]] const hostsim::HostWindow& window() const { return *window_; }
    [[nodiscard]] std::uint32_t valueLibrary() const { return valueLibrary_; }
    [[nodiscard]] const std::string& valueTextFile() const { return valueTextFile_; }
    [[nodiscard]] const std::vector<hostsim::LibraryTable::Entry>& libraryTable() const { return table_; }
    // The library's file, its folder with the file name the loader took.
    [[nodiscard]] std::string libraryFile() const { return plugin_->folder() + libraryName_; }

    // PElectro with this host's window, `language` and the library table (the value-text
    // library as "pelmorad.dll"); the language as the slot it is passed in.
    void attach(hostsim::Slot language = 9);

    // The catalogue in language 9, and the schema of each item; Unavailable when they do
    // not parse (the checks of the palette and the schemas say why).
    const Catalogue& catalogue();
    [[nodiscard]] std::uint32_t items() { return static_cast<std::uint32_t>(catalogue().items.size()); }
    const std::vector<SchemaEntry>& schema(std::uint32_t kind);
    // The defaults of item `kind`, in parameter order, and as a value list.
    std::vector<std::u16string> defaults(std::uint32_t kind);
    std::u16string defaultList(std::uint32_t kind) { return joinValues(defaults(kind)); }
    // The five identity strings, each asked with the longest length, 255.
    IdentityStrings identity();

    // Whether another thread's call of a locking export (SupImage on no bitmap) returns
    // within `limit`; the same thread every time, left behind when it stays blocked.
    bool lockFreeWithin(std::chrono::milliseconds limit);

private:
    void step(const std::string& what) const;

    StepReport step_;
    std::unique_ptr<hostsim::Plugin> plugin_;
    std::string libraryName_;
    std::unique_ptr<hostsim::HostWindow> window_;
    std::uint32_t valueLibrary_ = 0;
    std::string valueTextFile_;
    std::vector<hostsim::LibraryTable::Entry> table_;
    std::unique_ptr<Catalogue> catalogue_;
    std::map<std::uint32_t, std::vector<SchemaEntry>> schemas_;
    std::unique_ptr<hostsim::LockProber> prober_;
};

// The folder (with its slash) and the file name of `path`, as hostsim::Plugin takes them.
std::pair<std::string, std::string> folderAndFile(const std::string& path);

// A host text of `capacity` units written by `call`, given the buffer's address and the
// capacity; the text up to its NUL.
template <class Call>
std::u16string askText(Call&& call, std::size_t capacity = 5000) {
    const hostsim::TextBuffer buffer(capacity);
    call(buffer.address(), capacity);
    return buffer.text();
}

}  // namespace refhost
