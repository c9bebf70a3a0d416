// refhost: a command-line host for the Kovask plug-in. It loads the plug-in and the
// value-text library as a host would, attaches, and drives the plug-in through its
// exports, showing what a host sees at each step of a component's life.
#include <exception>

#include "commands.h"
#include "console.h"
#include "text_table.h"

using namespace refhost;

namespace {

std::string commandHelp(const Command& c) {
    return std::string("usage: refhost ") + c.name + " " + c.usage + "\n  " + c.summary + "\n  example: " + c.example +
           "\n";
}

std::string generalHelp() {
    std::string out =
        "refhost: a host for the Kovask plug-in, driving it through its exports as a circuit simulator does.\n"
        "usage: refhost COMMAND [ARGUMENTS] [--lang L] [--json] [--dll PATH]\n\n";
    Table table({"command", "arguments", "what it shows"});
    for (const Command& c : commands()) table.row({c.name, c.usage, c.summary});
    out += table.render();
    out +=
        "\nKIND is a component kind, 0 to 7 (refhost catalogue lists them). L is a language code:\n"
        "  1 Arabic, 4 Chinese, 7 German, 9 English (default), 10 Spanish, 12 French, 13 Hebrew,\n"
        "  16 Italian, 17 Japanese, 22 Portuguese, 25 Russian, 33 Indonesian, 57 Hindi.\n"
        "--json prints the same facts as JSON; --dll PATH loads the plug-in from PATH (default: beside refhost).\n"
        "refhost COMMAND --help explains one command; refhost --version prints the version.\n";
    return out;
}

const Command* findCommand(const std::string& name) {
    for (const Command& c : commands()) {
        if (name == c.name) return &c;
    }
    return nullptr;
}

int run(const std::vector<std::string>& args) {
    const Options options = parseOptions(args);
    if (options.version) {
        print("refhost " KOVASK_VERSION "\n");
        return 0;
    }
    if (options.command.empty()) {
        if (options.help) {
            print(generalHelp());
            return 0;
        }
        throw UsageError("no command given (refhost --help lists them)");
    }
    const Command* command = findCommand(options.command);
    if (command == nullptr) throw UsageError("unknown command \"" + options.command + "\" (refhost --help lists them)");
    if (options.help) {
        print(commandHelp(*command));
        return 0;
    }
    if (options.positional.size() < command->arguments ||
        options.positional.size() > command->arguments + command->optional) {
        throw UsageError(std::string("usage: refhost ") + command->name + " " + command->usage);
    }
    if (!options.positional.empty() && command->arguments > 0) parseKind(options.positional[0]);
    Session session(options.dll, options.language);
    const Report report = command->run(session, options);
    print(options.json ? report.json.dump() : report.text);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = startConsole(argc, argv);
    try {
        return run(args);
    } catch (const UsageError& e) {
        printError(e.what());
        return 2;
    } catch (const SetupError& e) {
        printError(e.what());
        return 3;
    } catch (const std::exception& e) {
        printError(e.what());
        return 1;
    }
}
