// The console natively: the arguments are UTF-8 already, output goes out as its bytes, and a
// shell always started the program.
#include <cstdio>

#include "refhost/shell/console.h"

namespace refhost {

std::vector<std::string> startConsole(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return args;
}

// Natively a shell started the program, which shows what it printed.
bool startedAlone() { return false; }

void waitForKey() {}

void writeTo(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

}  // namespace refhost
