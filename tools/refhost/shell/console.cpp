/*
 * Passes text to standard output unchanged and gives error lines a prefix and a newline.
 */
#include "refhost/shell/console.h"

#include <string>

namespace refhost {

void print(std::string_view text) { writeTo(stdout, text); }

void printError(std::string_view line) { writeTo(stderr, "refhost: " + std::string(line) + "\n"); }

}  // namespace refhost
