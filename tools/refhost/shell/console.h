// The terminal side of the reference host: the command line as UTF-8 and output that a
// UTF-8 terminal shows correctly, also under Wine, whose console would otherwise decode
// our bytes with its own code page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace refhost {

// Sets the console up for UTF-8 output (restored at exit) and returns the arguments after
// the program name, as UTF-8.
std::vector<std::string> startConsole(int argc, char** argv);

void print(std::string_view text);
// One line on standard error.
void printError(std::string_view line);

}  // namespace refhost
