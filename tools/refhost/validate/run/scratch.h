// The scratch files of a run, in the run's own folder in the system's temporary folder:
// each removed when it goes out of scope, the folder when the run ends. A run that cannot
// clean up (killed from outside, or a process a library started still holding a file)
// leaves its folder to the next run: beside each folder lies its run's lock, which the
// system lets go of when the run's process ends, so that a run removes the folders whose
// lock it can take and never those of a live run.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "refhost/validate/run/process.h"

namespace refhost::validate {

// A path for a scratch file of this run, different for each `tag`, in the run's folder
// (made on first use, after the folders of runs that are gone are removed).
std::string scratchPath(const std::string& tag);
// That folder, with its separator.
const std::string& scratchFolder();
// Removes that folder and whatever is left in it, then lets go of its lock.
void removeScratchFolder();

// The run's scratch folder goes with the run, however the run ends.
class ScratchFolder {
public:
    ScratchFolder() = default;
    ~ScratchFolder() { removeScratchFolder(); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

class ScratchFile {
public:
    explicit ScratchFile(const std::string& tag) : path_(scratchPath(std::to_string(++made()) + "-" + tag)) {}
    ~ScratchFile() { removeFile(path_); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    static std::atomic<int>& made() {
        static std::atomic<int> count{0};
        return count;
    }
    std::string path_;
};

// The system's side (scratch_posix.cpp, scratch_win32.cpp).
namespace scratch {

// The temporary folder, with its separator; the separator of the system's paths.
std::string temporaryFolder();
char separator();
std::uint32_t processId();
// The names in `folder`, "." and ".." left out.
std::vector<std::string> namesIn(const std::string& folder);

// The lock of one run: a file that only one process can hold, which the system lets go of
// when that process ends, however it ends.
class RunLock {
public:
    // The lock at `path` (made when missing), waiting while another process holds it; or,
    // without `wait`, nothing when another process holds it or it is not this user's file.
    static std::optional<RunLock> take(const std::string& path, bool wait);
    RunLock(RunLock&& other) noexcept : path_(std::move(other.path_)), handle_(other.handle_) { other.handle_ = -1; }
    RunLock& operator=(RunLock&&) = delete;
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;
    // Removes the lock's file and lets go of it.
    ~RunLock();

private:
    RunLock(std::string path, std::intptr_t handle) : path_(std::move(path)), handle_(handle) {}
    std::string path_;
    std::intptr_t handle_;
};

// Removes the folder at `path` with the files in it, if it is a folder of this user's
// (not a link to one); what it cannot remove stays.
void removeFolder(const std::string& path);
// Makes the folder at `path`, open to this user only; false when it cannot.
bool makeFolder(const std::string& path);

}  // namespace scratch
}  // namespace refhost::validate
