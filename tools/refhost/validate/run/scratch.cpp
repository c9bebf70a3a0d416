#include "refhost/validate/run/scratch.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string_view>

#include "refhost/shell/exit_codes.h"

namespace refhost::validate {
namespace {

using scratch::RunLock;

// A run's folder is "refhost-scratch-<process id>", its lock that name and ".lock".
constexpr std::string_view kPrefix = "refhost-scratch-";
constexpr std::string_view kLockSuffix = ".lock";

// The run a name in the temporary folder belongs to; nothing for the names of others.
std::optional<std::string> runNamed(std::string_view name) {
    if (name.ends_with(kLockSuffix)) name.remove_suffix(kLockSuffix.size());
    if (!name.starts_with(kPrefix) || name.size() == kPrefix.size()) return std::nullopt;
    const bool number =
        std::all_of(name.begin() + kPrefix.size(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    return number ? std::optional<std::string>(name) : std::nullopt;
}

// Removes the folder of every run whose lock this process can take: the run that held it
// is gone. The lock is held while its folder goes, so that a run starting with the same
// name meanwhile waits for it.
void removeFoldersOfRunsGone(const std::string& temporary) {
    std::set<std::string> runs;
    for (const std::string& name : scratch::namesIn(temporary)) {
        if (auto run = runNamed(name)) runs.insert(*run);
    }
    for (const std::string& run : runs) {
        const std::optional<RunLock> lock = RunLock::take(temporary + run + std::string(kLockSuffix), false);
        if (lock) scratch::removeFolder(temporary + run);
    }
}

struct RunFolder {
    std::string path;  // with its separator
    std::optional<RunLock> lock;
};

RunFolder madeRunFolder() {
    const std::string temporary = scratch::temporaryFolder();
    removeFoldersOfRunsGone(temporary);
    const std::string run = temporary + std::string(kPrefix) + std::to_string(scratch::processId());
    RunFolder made{run + scratch::separator(), RunLock::take(run + std::string(kLockSuffix), true)};
    scratch::removeFolder(run);  // a run of the same process id that is gone
    // A name taken by what is not this user's own is no place for the files.
    if (!made.lock || !scratch::makeFolder(run)) throw OutputError("cannot make the scratch folder " + run);
    return made;
}

// The folder, once made; the workers of a run ask for it side by side.
std::mutex folderLock;
std::optional<RunFolder> folder;

}  // namespace

const std::string& scratchFolder() {
    const std::lock_guard<std::mutex> held(folderLock);
    if (!folder) folder.emplace(madeRunFolder());
    return folder->path;
}

std::string scratchPath(const std::string& tag) { return scratchFolder() + tag; }

void removeScratchFolder() {
    const std::lock_guard<std::mutex> held(folderLock);
    if (!folder) return;
    scratch::removeFolder(folder->path.substr(0, folder->path.size() - 1));
    folder.reset();
}

}  // namespace refhost::validate
