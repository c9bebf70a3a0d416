#include "refhost/shell/options.h"

#include <charconv>

namespace refhost {

std::uint32_t parseNumber(const std::string& text, std::uint32_t low, std::uint32_t high, const std::string& what) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    if (text.empty() || problem != std::errc() || stop != end || value < low || value > high) {
        throw UsageError(what + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                         ", not \"" + text + "\"");
    }
    return value;
}

std::uint16_t parseKind(const std::string& text, std::uint32_t kinds) {
    try {
        return static_cast<std::uint16_t>(parseNumber(text, 0, kinds - 1, "KIND"));
    } catch (const UsageError&) {
        throw UsageError("unknown kind \"" + text + "\": the kinds are 0 to " + std::to_string(kinds - 1) +
                         " (see refhost catalogue)");
    }
}

namespace {

// The value of the option at `args[i]`, which must follow it.
const std::string& optionValue(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) throw UsageError("option " + args[i] + " needs a value");
    return args[++i];
}

}  // namespace

Options parseOptions(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--all") {
            options.all = true;
        } else if (arg == "--lang") {
            options.language = static_cast<std::uint16_t>(parseNumber(optionValue(args, i), 0, 65535, "--lang"));
        } else if (arg == "--counter") {
            options.counter = static_cast<std::uint16_t>(parseNumber(optionValue(args, i), 0, 65535, "--counter"));
        } else if (arg == "--slot") {
            options.slot = static_cast<std::uint16_t>(parseNumber(optionValue(args, i), 0, 65535, "--slot"));
        } else if (arg == "--out") {
            options.out = optionValue(args, i);
        } else if (arg == "--dll") {
            options.dll = optionValue(args, i);
        } else if (arg.size() > 1 && arg[0] == '-' && arg.rfind("--", 0) == 0) {
            throw UsageError("unknown option " + arg + " (see refhost --help)");
        } else if (options.command.empty()) {
            options.command = arg;
        } else {
            options.positional.push_back(arg);
        }
    }
    return options;
}

}  // namespace refhost
