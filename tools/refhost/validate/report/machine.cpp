// What the log says of a library a run was made with; the machine's own facts are in
// machine_win32.cpp and machine_posix.cpp.
#include "refhost/validate/report/run.h"

namespace refhost::validate {

LibraryFile libraryFile(const std::string& path) { return {path, fileDigest(path)}; }

}  // namespace refhost::validate
