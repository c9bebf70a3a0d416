// The processes natively: posix_spawn and waitpid, a check's process ended with its parent,
// files through the system calls.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "refhost/validate/run/process.h"

extern char** environ;

namespace refhost::validate {

// The file is emptied on opening and each write goes to its end. Close-on-exec keeps the
// descriptor out of any program that this process starts.
LineFile::LineFile(const std::string& path)
    : file_(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600)) {}
LineFile::~LineFile() { close(static_cast<int>(file_)); }
void LineFile::raw(const char* bytes, std::size_t size) const { (void)!write(static_cast<int>(file_), bytes, size); }
void LineFile::line(std::string_view text) const {
    // Text and newline go out in one write, so that a process dying between two calls cannot leave
    // a line without its end.
    const std::string whole = std::string(text) + "\n";
    (void)!write(static_cast<int>(file_), whole.data(), whole.size());
}

Child::Child(const std::string& program, const std::vector<std::string>& args, std::string output,
             const std::string& reports, const TimeLimit& limit)
    : command_{program}, output_(std::move(output)), watch_(reports, limit) {
    command_.insert(command_.end(), args.begin(), args.end());
}

void Child::run() {
    std::vector<char*> argv;
    // The pointers lead into the strings of command_, which must not change before posix_spawn
    // returns.
    for (std::string& word : command_) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in the order they were added, so output must be open before error is made
    // its duplicate. Sharing one open file also shares the offset, and neither stream overwrites
    // the other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    watch_.start();
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) handle_ = child;
    posix_spawn_file_actions_destroy(&actions);
    if (handle_ == 0) exit_ = Exit{};
}

Child::~Child() {
    // Once exit_ is set the pid has been reaped and the system may give it to another process,
    // which a kill would then hit.
    if (exit_ || handle_ == 0) return;
    kill(static_cast<pid_t>(handle_), SIGKILL);
    waitpid(static_cast<pid_t>(handle_), nullptr, 0);
}

std::optional<Exit> Child::ended() {
    if (exit_) return exit_;
    const auto pid = static_cast<pid_t>(handle_);
    int status = 0;
    Exit exit;
    // Zero means that the child still runs; only then is the time limit asked.
    if (waitpid(pid, &status, WNOHANG) == 0) {
        const std::optional<Exit::How> over = watch_.over();
        if (!over) return std::nullopt;
        kill(pid, SIGKILL);
        // Reaps the killed child, so that no zombie stays. Its status is not used: the exit tells
        // which limit was met, not signal 9, and its code stays 0.
        waitpid(pid, &status, 0);
        exit.how = *over;
    } else {
        exit.how = WIFSIGNALED(status) ? Exit::How::Signalled : Exit::How::Exited;
        exit.code = static_cast<std::uint32_t>(WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    }
    exit.seconds = watch_.seconds();
    exit_ = exit;
    return exit_;
}

// Nothing here wakes when a child ends, so a short sleep, after which waitpid is asked again.
void awaitAny(const std::vector<Child*>&) { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }

std::uint64_t fileSize(const std::string& path) {
    struct stat data {};
    // A file that does not exist yet counts as empty, which is how the watch sees a child before
    // its first line.
    return stat(path.c_str(), &data) == 0 ? static_cast<std::uint64_t>(data.st_size) : 0;
}

std::string thisProgram() {
    char path[PATH_MAX] = {};
    // readlink writes no terminating zero, so the length it returns bounds the string; a failure
    // gives an empty one.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return {path, length > 0 ? static_cast<std::size_t>(length) : 0};
}

void endWithParent() {
    // The signal is asked for before the parent is looked at. In the other order, a parent ending
    // between the two would go unnoticed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1) _exit(1);  // refhost ended before the line above
}

void removeFile(const std::string& path) { unlink(path.c_str()); }

std::string signalName(std::uint32_t number) { return strsignal(static_cast<int>(number)); }

void endProcessNow(int code) { _exit(code); }

}  // namespace refhost::validate
