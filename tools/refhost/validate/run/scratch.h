// The scratch files of a run, in the run's own folder: each removed when it goes out of
// scope, the folder when the run ends.
#pragma once

#include <atomic>
#include <string>

#include "refhost/validate/run/process.h"

namespace refhost::validate {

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

}  // namespace refhost::validate
