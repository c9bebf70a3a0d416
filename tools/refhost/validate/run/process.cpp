#include "refhost/validate/run/process.h"

#include <fstream>
#include <sstream>

#include "refhost/validate/run/file_path.h"

namespace refhost::validate {

std::string readFile(const std::string& path) {
    std::ifstream file(filePath(path), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace refhost::validate
