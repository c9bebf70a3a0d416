// The processes under Windows: CreateProcessW, every check's process in a job that ends
// with refhost, WaitForMultipleObjects on those running, files through the wide API.
#include <windows.h>

#include <vector>

#include "hostsim/text_conversion.h"
#include "refhost/validate/run/file_path.h"
#include "refhost/validate/run/process.h"

namespace refhost::validate {
namespace {

// A wchar_t has 16 bits under Windows, so the UTF-16 units are copied one for one, surrogate pairs
// included.
std::wstring wide(const std::string& text) {
    const std::u16string units = hostsim::utf16(text);
    return {units.begin(), units.end()};
}

// One argument as CommandLineToArgvW reads it back: in quotes, with the backslashes
// before a quote doubled.
void appendQuoted(std::wstring& line, const std::wstring& argument) {
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only before a quote. One backslash and a quote become 1 * 2 + 1
        // = 3 backslashes and the quote, read back as one of each; the backslash in C:\x is
        // written once, as it is.
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

// The job every check's process is put in: it kills them when refhost ends, however it
// ends, since the handle closes with it.
HANDLE checkJob() {
    // Made once, at the first call, and kept open for the life of the process. Closing the handle
    // earlier would kill every process in the job.
    static HANDLE job = [] {
        HANDLE made = CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (made != nullptr) SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
        return made;
    }();
    return job;
}

// The attribute that lets a started process inherit the one handle named and no other:
// a check's process that inherited another's output file would keep it open, and
// undeletable, for as long as it runs.
class InheritOnly {
public:
    explicit InheritOnly(HANDLE handle) : handle_(handle) {
        SIZE_T size = 0;
        // With no list given, this call only reports the size needed; its failure is expected.
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_.resize(size);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
        if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) return;
        list_ = list;
        if (!UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &handle_, sizeof(handle_), nullptr,
                                       nullptr)) {
            // The list is initialised but useless here. It is deleted at once, since the
            // destructor only deletes what list_ points to.
            DeleteProcThreadAttributeList(list_);
            list_ = nullptr;
        }
    }
    ~InheritOnly() {
        if (list_ != nullptr) DeleteProcThreadAttributeList(list_);
    }
    InheritOnly(const InheritOnly&) = delete;
    InheritOnly& operator=(const InheritOnly&) = delete;
    // Nothing where the system has no such attribute: every inheritable handle goes along.
    [[nodiscard]] LPPROC_THREAD_ATTRIBUTE_LIST list() const { return list_; }

private:
    // The attribute list keeps a pointer to this member, not a copy of the handle, so the object
    // must live at least until CreateProcessW has returned.
    HANDLE handle_;
    std::vector<char> storage_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

}  // namespace

// CREATE_ALWAYS empties an older file. Others may read or delete the file while it is open here,
// but not open it for writing.
LineFile::LineFile(const std::string& path)
    : file_(reinterpret_cast<std::intptr_t>(CreateFileW(wide(path).c_str(), GENERIC_WRITE,
                                                        FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                                                        FILE_ATTRIBUTE_NORMAL, nullptr))) {}
LineFile::~LineFile() { CloseHandle(reinterpret_cast<HANDLE>(file_)); }
void LineFile::raw(const char* bytes, std::size_t size) const {
    DWORD written = 0;
    WriteFile(reinterpret_cast<HANDLE>(file_), bytes, static_cast<DWORD>(size), &written, nullptr);
}
void LineFile::line(std::string_view text) const {
    const std::string whole = std::string(text) + "\n";
    DWORD written = 0;
    WriteFile(reinterpret_cast<HANDLE>(file_), whole.data(), static_cast<DWORD>(whole.size()), &written, nullptr);
}

// Builds the command line, opens the output file and creates the process suspended. A failure to
// start is stored in exit_, so that ended() reports it at once.
Child::Child(const std::string& program, const std::vector<std::string>& args, std::string output,
             const std::string& reports, const TimeLimit& limit)
    : output_(std::move(output)), watch_(reports, limit) {
    std::wstring line;
    appendQuoted(line, wide(program));
    for (const std::string& arg : args) {
        line += L' ';
        appendQuoted(line, wide(arg));
    }
    // TRUE makes the output handle inheritable, without which the child could not use it as its
    // standard output.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE out =
        CreateFileW(wide(output_).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    const InheritOnly inheritOnly(out);
    STARTUPINFOEXW start{};
    // The size tells the system which of the two structures it gets, and must agree with
    // EXTENDED_STARTUPINFO_PRESENT in the flags below.
    start.StartupInfo.cb = inheritOnly.list() != nullptr ? sizeof(start) : sizeof(start.StartupInfo);
    start.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    start.StartupInfo.hStdInput = nullptr;
    start.StartupInfo.hStdOutput = out;
    start.StartupInfo.hStdError = out;
    start.lpAttributeList = inheritOnly.list();
    const DWORD flags = CREATE_SUSPENDED | (inheritOnly.list() != nullptr ? EXTENDED_STARTUPINFO_PRESENT : 0);
    PROCESS_INFORMATION child{};
    // With no application name the program is taken from the first quoted word of the line. The
    // line must be writable, because CreateProcessW may change it. Handles must be inherited
    // (TRUE) for the handle list to take effect.
    const bool started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                                        &start.StartupInfo, &child) != 0;
    // The child has its own copy by now. This one would keep the output file open for as long as
    // refhost holds it.
    CloseHandle(out);
    if (!started) {
        exit_ = Exit{};
        return;
    }
    // Done while the process is still suspended, so that none of its code runs outside the job.
    if (checkJob() != nullptr) AssignProcessToJobObject(checkJob(), child.hProcess);
    handle_ = reinterpret_cast<std::intptr_t>(child.hProcess);
    thread_ = reinterpret_cast<std::intptr_t>(child.hThread);
}

void Child::run() {
    // Zero when the process never started or already runs, so a second call does nothing.
    if (thread_ == 0) return;
    // Restarts the clock, which has counted since construction, so that the time spent suspended
    // is not charged to the limit.
    watch_.start();
    ResumeThread(reinterpret_cast<HANDLE>(thread_));
    CloseHandle(reinterpret_cast<HANDLE>(thread_));
    thread_ = 0;
}

Child::~Child() {
    // Still set only when run() was never called. Closing the handle does not end the suspended
    // thread; the termination below does.
    if (thread_ != 0) CloseHandle(reinterpret_cast<HANDLE>(thread_));
    // With an exit stored, the process handle is already closed or never existed.
    if (exit_) return;
    const auto process = reinterpret_cast<HANDLE>(handle_);
    TerminateProcess(process, 1);
    WaitForSingleObject(process, INFINITE);
    CloseHandle(process);
}

std::optional<Exit> Child::ended() {
    if (exit_) return exit_;
    const auto process = reinterpret_cast<HANDLE>(handle_);
    Exit exit;
    exit.how = Exit::How::Exited;
    if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
        const std::optional<Exit::How> over = watch_.over();
        if (!over) return std::nullopt;
        TerminateProcess(process, 1);
        // TerminateProcess returns before the process is gone. The wait makes sure that it has
        // ended before its exit code is read.
        WaitForSingleObject(process, INFINITE);
        exit.how = *over;
    }
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    // Closed once, as exit_ answers every later call. handle_ keeps its old value, so a child that
    // has ended must not be passed to awaitAny.
    CloseHandle(process);
    exit.code = code;
    exit.seconds = watch_.seconds();
    exit_ = exit;
    return exit_;
}

// Woken by the first of them that ends.
void awaitAny(const std::vector<Child*>& running) {
    std::vector<HANDLE> processes;
    for (const Child* child : running) {
        // The system waits for at most 64 handles in one call and fails for more. Children beyond
        // that do not wake the wait, but are asked again after 20 ms at the latest.
        if (child->handle() != 0 && processes.size() < MAXIMUM_WAIT_OBJECTS)
            processes.push_back(reinterpret_cast<HANDLE>(child->handle()));
    }
    if (processes.empty()) return;
    WaitForMultipleObjects(static_cast<DWORD>(processes.size()), processes.data(), FALSE, 20);
}

std::uint64_t fileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &data)) return 0;
    // The size comes in two 32-bit halves: a high half of 1 and a low half of 0 make 4294967296
    // bytes.
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::string thisProgram() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return hostsim::utf8(reinterpret_cast<const char16_t*>(path));
}

void endWithParent() {}

void removeFile(const std::string& path) { DeleteFileW(wide(path).c_str()); }

std::string signalName(std::uint32_t) { return {}; }

void endProcessNow(int code) {
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
    // The function is declared noreturn but TerminateProcess is not; this tells the compiler that
    // control does not come back.
    __builtin_unreachable();
}

}  // namespace refhost::validate
