// refhost: a command-line host for the Kovask plug-in. It loads the plug-in and the
// value-text library as a host would, attaches, and drives the plug-in through its
// exports, showing what a host sees at each step of a component's life.
#include <exception>

#include "hostsim/language_names.h"
#include "refhost/commands.h"
#include "refhost/output/text_table.h"
#include "refhost/shell/console.h"
#include "refhost/validate/validate.h"

using namespace refhost;

namespace {

std::string commandHelp(const Command& c) {
    return std::string("usage: refhost ") + c.name + (*c.usage != '\0' ? " " : "") + c.usage + "\n" +
           paragraph(c.summary, 2) + "  example: " + c.example + "\n";
}

std::string languageList() {
    std::string list;
    for (std::size_t i = 0; i < host::kLanguages.size(); ++i) {
        list += (i == 0 ? "" : ", ") + std::to_string(host::kLanguages[i]) + " " + host::kLanguageFacts[i].name;
    }
    return list;
}

std::string generalHelp() {
    std::string out =
        "refhost: a host for the Kovask plug-in, driving it through its exports as a circuit simulator does.\n"
        "usage: refhost COMMAND [ARGUMENTS] [--lang L] [--json] [--dll PATH]\n"
        "       refhost --help | --version | COMMAND --help\n\ncommands:\n";
    for (const Command& c : commands()) {
        out += "  " + std::string(c.name) + (*c.usage != '\0' ? " " : "") + c.usage + "\n" + paragraph(c.summary, 6);
    }
    out += "\noptions:\n";
    out += paragraph("--lang L    a language code: " + languageList() +
                         "; 9 when not given. Any other code is shown, and the plug-in answers in English.",
                     2, 14);
    out += paragraph("--json      the same facts as one JSON document (its keys: docs/refhost-json.md)", 2, 14);
    out += paragraph("--dll PATH  the plug-in to load (default: Kovask.dll beside refhost)", 2, 14);
    out += paragraph("KIND is the number of an item on the palette page, from 0; refhost catalogue lists them.", 0);
    out += paragraph(
        "refhost validate [--dll PATH] [--valuetext PATH] [--strictness 1-10] ... checks any component "
        "library of this host, each check in a process of its own (refhost validate --help).",
        0);
    out += "\nexit codes:\n";
    for (const ExitCode& e : kExitCodes) out += paragraph(std::to_string(e.code) + "  " + e.meaning, 2, 5);
    return out;
}

const Command* findCommand(const std::string& name) {
    for (const Command& c : commands()) {
        if (name == c.name) return &c;
    }
    return nullptr;
}

// The report as one JSON document: its format and command first, then the report's keys.
std::string jsonDocument(const Command& command, const Report& report) {
    Json document = Json::object().set("format", kJsonFormat).set("command", command.name);
    return document.extend(report.json).dump();
}

int run(const std::vector<std::string>& args) {
    if (validate::handles(args)) return validate::validateMain(args);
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
    Session session(options.dll, options.language);
    if (!options.positional.empty() && command->arguments > 0) parseKind(options.positional[0], session.kindCount());
    const Report report = command->run(session, options);
    print(options.json ? jsonDocument(*command, report) : report.text);
    return 0;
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
