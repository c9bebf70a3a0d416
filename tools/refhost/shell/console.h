// The terminal side of the reference host: the command line as UTF-8 and output that a
// UTF-8 terminal shows correctly, also under Wine, whose console would otherwise decode
// our bytes with its own code page.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace refhost {

// Sets the console up for UTF-8 output (restored at exit) and returns the arguments after
// the program name, as UTF-8.
std::vector<std::string> startConsole(int argc, char** argv);

// Whether the program is alone in a console of its own, as when it was double-clicked: no
// shell waits to show what it printed once it ends, and the window would close at once.
bool startedAlone();
// Waits for a key pressed in that console.
void waitForKey();

void print(std::string_view text);
// One line on standard error.
void printError(std::string_view line);

// `text` on `stream` as this platform's console shows it (console_win32.cpp,
// console_posix.cpp).
void writeTo(std::FILE* stream, std::string_view text);

}  // namespace refhost
