// The plug-in's pictures as files: the palette icons as they are, and each component's
// symbol enlarged with its connection points marked and numbered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image.h"
#include "session.h"

namespace refhost {

inline constexpr int kSymbolScale = 8;

struct Picture {
    std::string file;  // name inside the folder
    std::string shows;
    int width = 0;  // of the bitmap the plug-in gave
    int height = 0;
};

// The symbol enlarged, on a white margin that holds the point numbers.
Image enlargedSymbol(const Symbol& symbol);

// Writes IMAG1.png ... IMAG9.png and IMAGC2.png ... IMAGC9.png into `folder` (made when
// missing). Throws SetupError naming what could not be written.
std::vector<Picture> writePictures(Session& session, const std::string& folder);

// The folder for output, made when missing; throws SetupError when it cannot be.
std::string outputFolder(const std::string& folder);

}  // namespace refhost
