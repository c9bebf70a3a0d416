#include "refhost/compare/asking.h"

#include <memory>

#include "hostsim/faults.h"
#include "hostsim/host_window.h"
#include "hostsim/loader.h"
#include "refhost/compare/questions.h"
#include "refhost/host/raised_names.h"
#include "refhost/shell/exit_codes.h"
#include "refhost/validate/checks/floating_point.h"
#include "refhost/validate/run/process.h"
#include "refhost/validate/run/runner.h"
#include "refhost/validate/run/scratch.h"

namespace refhost::compare {
namespace {

using validate::Exit;

constexpr unsigned kJobs = 4;
// A group whose library crashes this often is not asked further: each crash is a new process.
constexpr int kRestarts = 8;
// Progress, not speed, tells a hang: a question answers in milliseconds, a loaded Wine server
// may stall a process for seconds.
// (the quiet seconds are the caller's; in all, ten minutes).
constexpr double kWholeSeconds = 600;

// What a child wrote: each line a tag, a space and the rest.
struct ChildLines {
    std::string kinds;
    std::string unavailable;
    std::vector<std::pair<int, Answer>> asked;  // the question numbered, as it was about to be asked
    std::vector<Answer> answered;
    std::string fault;  // the code of a fault the child caught before it ended
    bool done = false;
};

ChildLines readLines(const std::string& text) {
    ChildLines out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) break;  // a line the child did not finish
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t space = line.find(' ');
        const std::string tag = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (tag == "kinds") out.kinds = rest;
        if (tag == "unavailable") out.unavailable = rest;
        if (tag == "fault") out.fault = rest;
        if (tag == "done") out.done = true;
        if (tag == "answer") out.answered.push_back(readAnswerLine(rest));
        if (tag == "ask") {
            const std::size_t gap = rest.find(' ');
            out.asked.emplace_back(std::stoi(rest.substr(0, gap)), readAnswerLine(rest.substr(gap + 1)));
        }
    }
    return out;
}

std::string causeOf(const Exit& ended, const ChildLines& lines, const std::string& printed) {
    if (ended.how == Exit::How::Quiet || ended.how == Exit::How::TimedOut) return "no answer within the time limit";
    if (!lines.fault.empty()) return faultText(static_cast<std::uint32_t>(std::stoul(lines.fault)));
    if (ended.how == Exit::How::Signalled) return validate::signalName(ended.code);
    // A sanitizer, or the host's own call helper, says why it stopped the process; without
    // the process's number and the addresses, which differ from run to run.
    if (std::string why = validate::whyItEnded(printed); !why.empty()) {
        if (const std::size_t error = why.find("ERROR: "); error != std::string::npos) why.erase(0, error + 7);
        if (const std::size_t address = why.find(" on unknown address"); address != std::string::npos) {
            why.erase(address);
        }
        return why;
    }
    // Under Windows a process that a fault ends exits with the fault's code.
    if (ended.code >= 0xC0000000U) return faultText(ended.code);
    return "the process ended with exit code " + std::to_string(ended.code);
}

struct GroupRun {
    std::vector<Answer> answers;
    std::string kinds;
};

// One group asked in children of refhost's own, one after another: after a crash or a hang
// a new one goes on from the question after it. Every child is made on the one thread that
// runs the snapshot, so that no child inherits the files another is being given.
class GroupAsking {
public:
    GroupAsking(std::string group, const LibraryFiles& files, double quietSeconds)
        : group_(std::move(group)), files_(files), quietSeconds_(quietSeconds) {}

    [[nodiscard]] bool done() const { return done_; }
    validate::Child& child() { return *child_; }
    GroupRun& run() { return run_; }

    // A child for the questions from `first_` on, running.
    void start() {
        child_.reset();
        result_ = std::make_unique<validate::ScratchFile>("snapshot-result");
        output_ = std::make_unique<validate::ScratchFile>("snapshot-output");
        std::vector<std::string> args{"snapshot",     "--ask",         group_ + ":" + std::to_string(first_),
                                      "--result",     result_->path(), "--out",
                                      output_->path()};
        if (!files_.library.empty()) args.insert(args.end(), {"--dll", files_.library});
        if (!files_.valueText.empty()) args.insert(args.end(), {"--valuetext", files_.valueText});
        child_ = std::make_unique<validate::Child>(validate::thisProgram(), args, output_->path(), result_->path(),
                                                   validate::TimeLimit{.quiet = quietSeconds_, .whole = kWholeSeconds});
        child_->run();
    }

    // What the child that ended wrote; the group is done, or ready for the next child.
    void finish(const Exit& ended) {
        const ChildLines lines = readLines(validate::readFile(result_->path()));
        const std::string printed = validate::readFile(output_->path());
        child_.reset();
        run_.answers.insert(run_.answers.end(), lines.answered.begin(), lines.answered.end());
        if (run_.kinds.empty()) run_.kinds = lines.kinds;
        done_ = true;
        if (!lines.unavailable.empty()) {
            // The library's file is there (the caller looked), and the loader refused it.
            run_.answers.push_back({.call = kLoadingCall,
                                    .question = group_,
                                    .facts = FactList().add("ended", "did not load").take(),
                                    .note = lines.unavailable});
            return;
        }
        if (lines.done) return;
        const bool hung = ended.how == Exit::How::Quiet || ended.how == Exit::How::TimedOut;
        // The question it was asking when it ended; none when it ended while it loaded.
        Answer stopped{.call = kLoadingCall, .question = group_};
        const bool asking =
            !lines.asked.empty() && lines.asked.back().first >= first_ + static_cast<int>(lines.answered.size());
        if (asking) stopped = lines.asked.back().second;
        stopped.facts = FactList().add("ended", hung ? "hung" : "crashed").take();
        stopped.note = causeOf(ended, lines, printed);
        run_.answers.push_back(stopped);
        if (!asking) return;
        if (++restarts_ > kRestarts) {
            run_.answers.push_back({.call = "the rest of " + group_,
                                    .question = "not asked",
                                    .facts = FactList().add("ended", "crashed too often").take()});
            return;
        }
        first_ = lines.asked.back().first + 1;
        done_ = false;
    }

private:
    std::string group_;
    const LibraryFiles& files_;
    double quietSeconds_;
    int first_ = 0;
    int restarts_ = 0;
    bool done_ = false;
    GroupRun run_;
    std::unique_ptr<validate::ScratchFile> result_;
    std::unique_ptr<validate::ScratchFile> output_;
    std::unique_ptr<validate::Child> child_;  // goes before its files
};

// Every group, `kJobs` children at a time, in one loop.
std::vector<GroupRun> askAll(const std::vector<std::string>& groups, const LibraryFiles& files, double quietSeconds) {
    std::vector<std::unique_ptr<GroupAsking>> asking;
    for (const std::string& group : groups) asking.push_back(std::make_unique<GroupAsking>(group, files, quietSeconds));
    std::vector<GroupAsking*> running;
    std::size_t next = 0;
    while (next < asking.size() || !running.empty()) {
        for (; running.size() < kJobs && next < asking.size(); ++next) {
            asking[next]->start();
            running.push_back(asking[next].get());
        }
        std::erase_if(running, [](GroupAsking* one) {
            const std::optional<Exit> ended = one->child().ended();
            if (!ended) return false;
            one->finish(*ended);
            if (!one->done()) one->start();
            return one->done();
        });
        std::vector<validate::Child*> children;
        for (GroupAsking* one : running) children.push_back(&one->child());
        if (!children.empty()) validate::awaitAny(children);
    }
    std::vector<GroupRun> runs;
    for (const auto& one : asking) runs.push_back(std::move(one->run()));
    return runs;
}

}  // namespace

Snapshot takeSnapshot(const LibraryFiles& files, double quietSeconds) {
    // A file that is not there is the command line's mistake; one the loader refuses, an answer.
    const std::string library =
        files.library.empty() ? hostsim::programFolder() + hostsim::pluginFile() : files.library;
    const std::string valueText = !files.valueText.empty()
                                      ? files.valueText
                                      : folderAndFile(library).first + hostsim::valueLibraryFile("pelmorad");
    if (validate::fileSize(library) == 0) throw SetupError("cannot read the library " + library);
    if (validate::fileSize(valueText) == 0) {
        throw SetupError("cannot read the value-text library " + valueText +
                         " (--valuetext names the simulator's pelmorad.dll)");
    }
    // A window of the snapshot's own first: under Wine the first window of a session starts the
    // desktop's process, which inherits the handles of the process it starts from and lives on.
    // Started from a child, it would keep that child's output file open, and the scratch folder.
    const hostsim::HostWindow window;
    Snapshot snapshot;
    // The frame first, alone: it says how many kinds the other groups ask of.
    GroupRun frame = std::move(askAll({"frame"}, files, quietSeconds).front());
    snapshot.kinds = frame.kinds.empty() ? 0 : static_cast<std::uint32_t>(std::stoul(frame.kinds));
    snapshot.answers = std::move(frame.answers);
    std::vector<std::string> rest = groupsFor(snapshot.kinds);
    rest.erase(rest.begin());
    for (GroupRun& run : askAll(rest, files, quietSeconds)) {
        for (Answer& a : run.answers) snapshot.answers.push_back(std::move(a));
    }
    return snapshot;
}

void askGroup(const std::string& groupAndFirst, const LibraryFiles& files, const std::string& result) {
    validate::endWithParent();
    const validate::LineFile file(result);
    const std::size_t colon = groupAndFirst.rfind(':');
    const std::string group = groupAndFirst.substr(0, colon);
    const int first = colon == std::string::npos ? 0 : std::stoi(groupAndFirst.substr(colon + 1));
    validate::watchConventions();
    const std::optional<hostsim::Caught> fault = hostsim::catchFault([&] {
        std::unique_ptr<Session> session;
        try {
            session = std::make_unique<Session>(files.library, 9,
                                                ValueText{.needed = readsValues(group), .path = files.valueText});
            if (group == "frame") file.line("kinds " + std::to_string(session->kindCount()));
        } catch (const SetupError& e) {
            // A library that loads but gives no catalogue has no kinds; one that does not load, nothing.
            if (session == nullptr) file.line(std::string("unavailable ") + e.what());
            if (session == nullptr) return;
            file.line("kinds 0");
        }
        const std::vector<Question> questions = questionsOf(group, *session);
        for (std::size_t i = static_cast<std::size_t>(first); i < questions.size(); ++i) {
            file.line("ask " + std::to_string(i) + " " + answerLine(questions[i].asked));
            Answer answer = questions[i].asked;
            try {
                answer.facts = questions[i].ask();
            } catch (const std::exception& e) {
                answer.facts = FactList().add("the host could not read the answer", e.what()).take();
            }
            // Where the convention is the callee's (the 32-bit Windows build), a call that broke it.
            for (const validate::BrokenCall& broken : validate::takeBrokenCalls()) {
                answer.facts.emplace_back("calling convention broken by " + broken.exportName,
                                          factValue(validate::problemNames(broken.problems)));
            }
            file.line("answer " + answerLine(answer));
        }
        file.line("done");
    });
    if (fault) file.line("fault " + std::to_string(fault->code));
    validate::endProcessNow(fault ? 1 : 0);
}

}  // namespace refhost::compare
