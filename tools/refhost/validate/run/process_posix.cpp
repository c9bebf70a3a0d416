// The process runner natively: posix_spawn, a check's process ended with its parent, files
// through the system calls.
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
#include "refhost/validate/run/process_watch.h"

extern char** environ;

namespace refhost::validate {

LineFile::LineFile(const std::string& path)
    : file_(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600)) {}
LineFile::~LineFile() { close(static_cast<int>(file_)); }
void LineFile::raw(const char* bytes, std::size_t size) const { (void)!write(static_cast<int>(file_), bytes, size); }
void LineFile::line(std::string_view text) const {
    const std::string whole = std::string(text) + "\n";
    (void)!write(static_cast<int>(file_), whole.data(), whole.size());
}

Ended runProcess(const std::string& program, const std::vector<std::string>& args, const std::string& output,
                 const std::string& reports, const TimeLimit& limit) {
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    Ended ended;
    Watch watch(reports, limit);
    pid_t child = 0;
    const int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return ended;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (const auto over = watch.over()) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ended.how = *over;
            ended.seconds = watch.seconds();
            return ended;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ended.how = WIFSIGNALED(status) ? Ended::How::Signalled : Ended::How::Exited;
    ended.code = static_cast<std::uint32_t>(WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    ended.seconds = watch.seconds();
    return ended;
}

std::uint64_t fileSize(const std::string& path) {
    struct stat data {};
    return stat(path.c_str(), &data) == 0 ? static_cast<std::uint64_t>(data.st_size) : 0;
}

std::string thisProgram() {
    char path[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return {path, length > 0 ? static_cast<std::size_t>(length) : 0};
}

void endWithParent() {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1) _exit(1);  // refhost ended before the line above
}

void removeFile(const std::string& path) { unlink(path.c_str()); }

std::string signalName(std::uint32_t number) { return strsignal(static_cast<int>(number)); }

void endProcessNow(int code) { _exit(code); }

}  // namespace refhost::validate
