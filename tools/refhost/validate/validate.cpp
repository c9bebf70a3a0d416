#include "refhost/validate/validate.h"

#include <cerrno>
#include <chrono>
#include <fstream>
#include <regex>
#include <system_error>

#include "hostsim/loader.h"
#include "refhost/host/session.h"
#include "refhost/output/text_table.h"
#include "refhost/shell/console.h"
#include "refhost/shell/errors.h"
#include "refhost/shell/options.h"
#include "refhost/validate/check.h"
#include "refhost/validate/child.h"
#include "refhost/validate/process.h"
#include "refhost/validate/run_log.h"
#include "refhost/validate/runner.h"

namespace refhost::validate {
namespace {

constexpr const char* kUsage =
    "usage: refhost validate [--dll PATH] [--valuetext PATH] [--strictness 1-10] [--only-failed]\n"
    "                        [--include REGEX] [--exclude REGEX] [--json] [--log FILE] [--list]\n"
    "                        [--time-limit SECONDS]\n";

// The checks' processes that run at a time.
constexpr unsigned kJobs = 4;

struct ValidateOptions {
    Paths paths;
    int strictness = 5;
    // Half a minute without a new step is a hang: a Wine server shared by many processes can
    // stall one for seconds.
    double quietSeconds = 30;
    bool onlyFailed = false;
    bool json = false;
    bool help = false;
    bool list = false;
    std::string include;
    std::string exclude;
    std::string log;
    ChildArguments child;  // --run-check NAME --result FILE
};

ValidateOptions parse(const std::vector<std::string>& args) {
    ValidateOptions o;
    o.paths = {host::programFolder() + host::pluginFile(), host::programFolder() + host::valueLibraryFile("pelmorad")};
    const auto value = [&](std::size_t& i) -> const std::string& {
        if (i + 1 >= args.size()) throw UsageError("option " + args[i] + " needs a value");
        return args[++i];
    };
    for (std::size_t i = args[0] == "validate" ? 1 : 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--dll") {
            o.paths.library = value(i);
        } else if (arg == "--valuetext") {
            o.paths.valueText = value(i);
        } else if (arg == "--strictness") {
            o.strictness = static_cast<int>(parseNumber(value(i), 1, 10, "--strictness"));
        } else if (arg == "--time-limit") {
            o.quietSeconds = parseNumber(value(i), 1, 600, "--time-limit");
        } else if (arg == "--include") {
            o.include = value(i);
        } else if (arg == "--exclude") {
            o.exclude = value(i);
        } else if (arg == "--log") {
            o.log = value(i);
        } else if (arg == "--run-check") {
            o.child.check = value(i);
        } else if (arg == "--result") {
            o.child.result = value(i);
        } else if (arg == "--only-failed") {
            o.onlyFailed = true;
        } else if (arg == "--json") {
            o.json = true;
        } else if (arg == "--list") {
            o.list = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else {
            throw UsageError("unknown argument " + arg + " (see refhost validate --help)");
        }
    }
    o.child.library = o.paths.library;
    o.child.valueText = o.paths.valueText;
    o.child.strictness = o.strictness;
    return o;
}

std::regex pattern(const std::string& text, const char* option) {
    try {
        return std::regex(text);
    } catch (const std::regex_error&) {
        throw UsageError(std::string(option) + " takes a regular expression, not \"" + text + "\"");
    }
}

std::vector<const Check*> selected(const ValidateOptions& o) {
    const std::regex include = pattern(o.include.empty() ? "." : o.include, "--include");
    const std::regex exclude = pattern(o.exclude.empty() ? "$^" : o.exclude, "--exclude");
    std::vector<const Check*> chosen;
    for (const Check& check : checks()) {
        if (check.fromStrictness > o.strictness) continue;
        if (!std::regex_search(check.name, include) || std::regex_search(check.name, exclude)) continue;
        chosen.push_back(&check);
    }
    return chosen;
}

std::string listing() {
    Table table({"check", "from strictness", "what it checks"});
    for (const Check& check : checks()) {
        table.row({check.name, std::to_string(check.fromStrictness), check.description});
    }
    return table.render();
}

std::string help() {
    return std::string(kUsage) +
           "\nChecks a component library of this host against the contract every such library keeps: its exports\n"
           "and their calling convention, the palette, every item's geometry, schema, values, expansion and\n"
           "control, the capacities of its texts, its errors and its lock, several threads at once; and, when the\n"
           "library names itself Kovask, Kovask's own answers. Each check runs in a process of its own.\n\n"
           "  --dll PATH         the library (default: the Kovask plug-in beside refhost)\n"
           "  --valuetext PATH   the value-text library, e.g. the simulator's own pelmorad.dll (default: beside "
           "refhost)\n"
           "  --strictness N     1 to 10: how many inputs, how long the threads run (default 5)\n"
           "  --only-failed      show only the checks that failed\n"
           "  --include REGEX    only the checks whose names match; --exclude REGEX: not those\n"
           "  --json             the whole run as JSON; --log FILE: the whole run into FILE as well\n"
           "  --list             the checks, with the strictness each runs from\n"
           "  --time-limit S     the seconds without a new step after which a check counts as hung (default 30)\n"
           "Exit code: 0 when no check failed, 5 when one did, 2 for a wrong command line, 3 when a library file\n"
           "cannot be read, 1 when the log cannot be written.\n";
}

}  // namespace

bool handles(const std::vector<std::string>& args) {
    return !args.empty() && (args[0] == "validate" || args[0] == "--run-check");
}

int validateMain(const std::vector<std::string>& args) {
    const ValidateOptions o = parse(args);
    if (!o.child.check.empty()) runCheckProcess(o.child);
    if (o.help || o.list) {
        print(o.help ? help() : listing());
        return 0;
    }
    const auto began = std::chrono::steady_clock::now();
    Run run{thisMachine(),
            thisProgram(),
            libraryFile(o.paths.library),
            libraryFile(o.paths.valueText),
            o.strictness,
            o.include,
            o.exclude,
            {},
            0};
    if (!run.library.digest) throw SetupError("cannot read the library " + o.paths.library);
    if (!run.valueText.digest) {
        throw SetupError("cannot read the value-text library " + o.paths.valueText +
                         " (--valuetext names the simulator's pelmorad.dll)");
    }
    const std::vector<const Check*> chosen = selected(o);
    if (chosen.empty()) throw UsageError("no check is chosen (refhost validate --list names them)");
    const Inputs inputs = inputsFor(o.strictness);
    if (!o.json) print(runHeader(run));
    run.results = runChecks(chosen, o.paths, inputs, o.quietSeconds, kJobs, [&](const CheckResult& result) {
        if (!o.json && (!o.onlyFailed || result.outcome.status == Status::Failed)) print(checkText(result));
    });
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const std::string whole = o.json ? runJson(run).dump() : runText(run, false);
    print(o.json ? whole : "\n" + summaryLine(run) + "\n");
    if (!o.log.empty()) {
        errno = 0;
        std::ofstream log(o.log, std::ios::binary);
        log << whole;
        if (!log) {
            const std::string reason = errno != 0 ? std::generic_category().message(errno) : "the write failed";
            throw OutputError("cannot write the log " + o.log + ": " + reason);
        }
    }
    for (const CheckResult& r : run.results) {
        if (r.outcome.status == Status::Failed) return kExitChecksFailed;
    }
    return 0;
}

}  // namespace refhost::validate
