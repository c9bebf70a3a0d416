#include "refhost/validate/validate.h"

#include <chrono>
#include <random>
#include <regex>

#include "hostsim/loader.h"
#include "refhost/host/raised_names.h"
#include "refhost/output/json.h"
#include "refhost/output/text_table.h"
#include "refhost/shell/console.h"
#include "refhost/shell/exit_codes.h"
#include "refhost/shell/options.h"
#include "refhost/validate/check.h"
#include "refhost/validate/child.h"
#include "refhost/validate/inputs.h"
#include "refhost/validate/process.h"
#include "refhost/validate/run_log.h"
#include "refhost/validate/runner.h"
#include "refhost/validate/scratch.h"

namespace refhost::validate {
namespace {

constexpr const char* kUsage =
    "usage: refhost validate [--dll PATH] [--valuetext PATH] [--strictness 1-10] [--only-failed]\n"
    "                        [--include REGEX] [--exclude REGEX] [--json] [--log FILE] [--list]\n"
    "                        [--time-limit SECONDS] [--seed N] [--repeat N] [--in-process NAME]\n";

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
    bool probeInputs = false;  // the hidden process that tries both libraries
    bool seeded = false;
    std::string inProcess;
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
        } else if (arg == "--seed") {
            o.child.seed = static_cast<std::uint32_t>(parseNumber(value(i), 0, 4294967295.0, "--seed"));
            o.seeded = true;
        } else if (arg == "--repeat") {
            o.child.repeat = static_cast<int>(parseNumber(value(i), 1, 1000, "--repeat"));
        } else if (arg == "--in-process") {
            o.inProcess = value(i);
        } else if (arg == "--probe-inputs") {
            o.probeInputs = true;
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
    if (!o.seeded) o.child.seed = std::random_device{}();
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

Json listingJson() {
    Json list = Json::array();
    for (const Check& check : checks()) {
        Json one = Json::object();
        one.set("name", check.name);
        one.set("description", check.description);
        one.set("fromStrictness", check.fromStrictness);
        list.push(one);
    }
    Json out = Json::object();
    out.set("format", kJsonFormat);
    out.set("command", "validate --list");
    out.set("checks", list);
    return out;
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
           "  --list             the checks, with the strictness each runs from (with --json as JSON)\n"
           "  --time-limit S     the seconds without a new step after which a check counts as hung (default 30)\n"
           "  --seed N           the order of the threads' calls (the log names the one each run took);\n"
           "  --repeat N         how often the threaded checks run their threads (default 1)\n"
           "  --in-process NAME  runs the one check NAME inside refhost itself, for a debugger: its steps and\n"
           "                     its result on the console, a fault left to the debugger\n"
           "Both libraries are tried before any check: a file that is no 32-bit DLL, cannot be loaded or lacks\n"
           "its functions stops the run with one line and exit code 3.\n"
           "Exit code: 0 when every check that ran passed, 5 when one failed, 6 when none ran to a verdict (all\n"
           "skipped: nothing passed), 2 for a wrong command line, 3 when a library cannot be used, 1 when the\n"
           "log cannot be written.\n";
}

}  // namespace

bool handles(const std::vector<std::string>& args) {
    return !args.empty() && (args[0] == "validate" || args[0] == "--run-check" || args[0] == "--probe-inputs");
}

int validateMain(const std::vector<std::string>& args) {
    const ValidateOptions o = parse(args);
    if (o.probeInputs) runInputsProcess(o.paths, o.child.result);
    if (!o.child.check.empty()) runCheckProcess(o.child);
    if (o.help || o.list) {
        print(o.help ? help() : o.json ? listingJson().dump() + "\n" : listing());
        return 0;
    }
    const ScratchFolder scratch;
    Run run{thisMachine(),
            thisProgram(),
            libraryFile(o.paths.library),
            libraryFile(o.paths.valueText),
            o.strictness,
            o.include,
            o.exclude,
            scratchFolder(),
            o.child.seed,
            o.child.repeat,
            {},
            {},
            0};
    if (!run.library.digest) throw SetupError("cannot read the library " + o.paths.library);
    if (!run.valueText.digest) {
        throw SetupError("cannot read the value-text library " + o.paths.valueText +
                         " (--valuetext names the simulator's pelmorad.dll)");
    }
    const std::vector<const Check*> chosen = selected(o);
    if (chosen.empty()) throw UsageError("no check is chosen (refhost validate --list names them)");
    RunLogFile log(o.log);
    requireUsableInputs(o.paths, o.quietSeconds);
    if (!o.inProcess.empty()) {
        ChildArguments one = o.child;
        one.check = o.inProcess;
        return runCheckInProcess(one);
    }
    const auto began = std::chrono::steady_clock::now();
    Inputs inputs = inputsFor(o.strictness);
    inputs.seed = o.child.seed;
    inputs.repeat = o.child.repeat;
    run.leftOut = leftOutAt(o.strictness, chosen.size());
    if (!o.json) print(runHeader(run));
    run.results = runChecks(chosen, o.paths, inputs, o.quietSeconds, kJobs, [&](const CheckResult& result) {
        if (!o.json && (!o.onlyFailed || result.outcome.status == Status::Failed)) print(checkText(result));
    });
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const std::string whole = o.json ? runJson(run).dump() : runText(run, false);
    print(o.json ? whole : "\n" + summaryLine(run) + "\n" + validUtf8(summaryNotes(run)));
    log.write(whole);
    return exitCode(run);
}

}  // namespace refhost::validate
