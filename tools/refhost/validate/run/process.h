// The processes of a validation: each check runs in a child process of its own, started
// from this same program, with a time limit; a crash, a hang or a lock left held then
// ends that child only. What the child has to say goes into a file, a line at a time.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace refhost::validate {

// A file that every line reaches at once, so that what a process wrote before it died
// can be read.
class LineFile {
public:
    explicit LineFile(const std::string& path);
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;
    void line(std::string_view text) const;
    // Bytes as they are, taking no memory: what a signal handler may write.
    void raw(const char* bytes, std::size_t size) const;

private:
    std::intptr_t file_;
};

// When a process counts as hung: once the file it reports to has its first line, after
// `quiet` seconds in which the file does not grow; in any case after `whole` seconds.
// A loaded machine slows a process down, but one that goes on still writes.
struct TimeLimit {
    double quiet;
    double whole;
};

struct Exit {
    enum class How { Exited, Signalled, Quiet, TimedOut, NotStarted };
    How how = How::NotStarted;
    std::uint32_t code = 0;  // the exit code, or the signal
    double seconds = 0;
};

// Whether a running process has met its time limit: asked again and again while it runs.
class Watch {
public:
    Watch(std::string reports, const TimeLimit& limit);
    // The process runs from now.
    void start();
    // Nothing while the process may go on; else how it met the limit.
    std::optional<Exit::How> over();
    [[nodiscard]] double seconds() const;

private:
    std::string reports_;
    TimeLimit limit_;
    std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastGrowth_ = began_;
    std::uint64_t size_ = 0;
};

// A process of `program` with `args`, its standard output and error into `output`, the
// file `reports` it writes watched for its time limit: stopped when it meets it, or when
// it is destroyed still running.
class Child {
public:
    // Ready to run: under Windows created suspended (which under Wine takes a while, so it
    // is done while others run); natively nothing yet.
    Child(const std::string& program, const std::vector<std::string>& args, std::string output,
          const std::string& reports, const TimeLimit& limit);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    // Lets it run; its time limit counts from here.
    void run();
    // Nothing while it runs; how it ended, once it has (at once when it never started).
    std::optional<Exit> ended();
    // The system's handle of the process (its pid natively); 0 when it never started.
    [[nodiscard]] std::intptr_t handle() const { return handle_; }

private:
    std::vector<std::string> command_;  // natively, the program and its arguments, until it runs
    std::string output_;
    std::intptr_t handle_ = 0;
    [[maybe_unused]] std::intptr_t thread_ = 0;  // under Windows, its first thread, suspended until it runs
    Watch watch_;
    std::optional<Exit> exit_;
};

// Waits until one of `running` may have ended, or at most 20 ms, after which their time
// limits are looked at again.
void awaitAny(const std::vector<Child*>& running);

// Runs one Child to its end.
Exit runProcess(const std::string& program, const std::vector<std::string>& args, const std::string& output,
                const std::string& reports, const TimeLimit& limit);

// The name of signal `number` ("Segmentation fault"); natively only.
std::string signalName(std::uint32_t number);

// The running program's own file.
std::string thisProgram();
// A check's process ends when refhost does (natively; under Windows the job that refhost
// puts every check's process in does it).
void endWithParent();
std::string readFile(const std::string& path);
// The file's size; 0 when there is none.
std::uint64_t fileSize(const std::string& path);
void removeFile(const std::string& path);
// Ends this process at once, with no destructors, atexit handlers or library detach
// code of its own (a check may leave a thread blocked in the library).
[[noreturn]] void endProcessNow(int code);

}  // namespace refhost::validate
