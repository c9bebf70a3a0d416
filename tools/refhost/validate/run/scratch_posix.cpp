// The scratch folders natively: in TMPDIR (or /tmp), which other users share, so that a
// folder or lock is taken only when it is this user's own and no link, and a run's lock
// is an flock, which the kernel drops when the process ends.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "refhost/validate/run/scratch.h"

namespace refhost::validate::scratch {
namespace {

bool ownFile(const struct stat& data, mode_t type) {
    return data.st_uid == getuid() && (data.st_mode & S_IFMT) == type;
}

}  // namespace

std::string temporaryFolder() {
    const char* temporary = std::getenv("TMPDIR");
    return std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") + "/";
}

char separator() { return '/'; }

std::uint32_t processId() { return static_cast<std::uint32_t>(getpid()); }

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* listing = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(listing)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(listing);
    }
    return names;
}

std::optional<RunLock> RunLock::take(const std::string& path, bool wait) {
    for (;;) {
        const int file = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file < 0) return std::nullopt;
        struct stat held {};
        if (fstat(file, &held) != 0 || !ownFile(held, S_IFREG) ||
            flock(file, wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
            close(file);
            return std::nullopt;
        }
        // The one who held it before may have removed the file meanwhile: then the lock
        // taken is on a file that no longer stands for the run, and the next one is.
        struct stat now {};
        if (lstat(path.c_str(), &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino) {
            return RunLock(path, file);
        }
        close(file);
    }
}

RunLock::~RunLock() {
    if (handle_ < 0) return;
    unlink(path_.c_str());
    close(static_cast<int>(handle_));
}

void removeFolder(const std::string& path) {
    const int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return;
    struct stat data {};
    DIR* listing = fstat(folder, &data) == 0 && ownFile(data, S_IFDIR) ? fdopendir(folder) : nullptr;
    if (listing == nullptr) {
        close(folder);
        return;
    }
    // unlinkat without AT_REMOVEDIR takes a link as the link, and leaves folders alone.
    while (const dirent* entry = readdir(listing)) unlinkat(folder, entry->d_name, 0);
    closedir(listing);
    rmdir(path.c_str());
}

bool makeFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) == 0) return true;
    struct stat data {};
    return lstat(path.c_str(), &data) == 0 && ownFile(data, S_IFDIR);
}

}  // namespace refhost::validate::scratch
