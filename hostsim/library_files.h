// What the loader asks of the system, one file per platform (loader_win32.cpp,
// loader_posix.cpp): opening a library by path, finding its exports, and why a load failed.
#pragma once

#include <string>

namespace hostsim::library_files {

// A library opened by the host side itself; the same module the plug-in has, when it has it.
void* open(const std::string& path);
void* symbol(void* library, const char* name);
void close(void* library);
// Why the last load of `path` failed, as the system says it, its inserts ("%1") filled
// with the path.
std::string lastFailure(const std::string& path);
// The path of the running program.
std::string programPath();

}  // namespace hostsim::library_files
