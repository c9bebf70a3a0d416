// refhost: a command-line host for the Kovask plug-in. It loads the plug-in and the
// value-text library as a host would, attaches, and drives the plug-in through its
// exports, showing what a host sees at each step of a component's life.
#include <exception>

#include "refhost/commands.h"
#include "refhost/help.h"
#include "refhost/shell/console.h"

using namespace refhost;

namespace {

// What refhost takes without a command.
constexpr OptionSet kProgramOptions{Option::help, Option::version};

// The report as one JSON document: its format and command first, then the report's keys.
std::string jsonDocument(const Command& command, const Report& report) {
    Json document = Json::object().set("format", kJsonFormat).set("command", command.name);
    return document.extend(report.json).dump();
}

// The options of `line`, read against what `command` takes and needs.
Options commandOptions(const Command& command, const CommandLine& line) {
    const Options options = readOptions(line, command.takes | OptionSet{Option::help}, command.requiredOptions);
    const std::size_t given = options.positional.size();
    if (!options.help && (given < command.required || given > command.required + command.optional)) {
        throw UsageError(usageLine(command));
    }
    return options;
}

int runCommand(const Command& command, const Options& options) {
    if (command.needs == Needs::nothing) return command.alone(options);
    Session session(options.dll, options.language,
                    {.needed = command.needs == Needs::readingValues, .path = options.valueText});
    if (command.required > 0) parseKind(options.positional[0], session.kindCount());
    const Report report = command.report(session, options);
    print(options.json ? jsonDocument(command, report) : report.text);
    return 0;
}

// Double-clicked, refhost has no command to run and a window that would close before its
// one line could be read: it says what it is and keeps the window until a key is pressed.
int startedAloneMain() {
    print(
        "refhost is a command-line program. Open a command prompt in this folder and type\n"
        "refhost --help to see its commands; README.txt beside it says more.\n\n"
        "Press a key to close this window.\n");
    waitForKey();
    return kExitUsage;
}

int run(const std::vector<std::string>& args) {
    if (args.empty() && startedAlone()) return startedAloneMain();
    const CommandLine line = splitCommandLine(args);
    if (line.command.empty()) {
        const Options options = readOptions(line, kProgramOptions);
        if (options.version) {
            print("refhost " KOVASK_VERSION "\n");
            return 0;
        }
        if (!options.help) throw UsageError("no command given (refhost --help lists them)");
        print(generalHelp());
        return 0;
    }
    const Command* command = findCommand(line.command);
    if (command == nullptr) throw UsageError("unknown command \"" + line.command + "\" (refhost --help lists them)");
    const Options options = commandOptions(*command, line);
    if (options.help) {
        print(commandHelp(*command));
        return 0;
    }
    return runCommand(*command, options);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = startConsole(argc, argv);
    try {
        return run(args);
    } catch (const UsageError& e) {
        printError(e.what());
        return kExitUsage;
    } catch (const SetupError& e) {
        printError(e.what());
        return kExitSetup;
    } catch (const std::exception& e) {  // OutputError, and whatever else stops a command
        printError(e.what());
        return kExitOutput;
    }
}
