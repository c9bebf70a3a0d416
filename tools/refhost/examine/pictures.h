// The plug-in's pictures as files: the palette icons as they are, and each component's
// symbol enlarged with its connection points marked and numbered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "refhost/host/session.h"
#include "refhost/output/image.h"
#include "refhost/output/json.h"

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
// The symbol enlarged as a host draws it with its top-left colour transparent, on a
// transparent margin of the same size as enlargedSymbol's.
Image keyedSymbol(const Symbol& symbol);

// The file of a component's symbol as stored, and keyed out.
std::string symbolFile(std::uint16_t kind);
std::string keyedSymbolFile(std::uint16_t kind);

// Writes the palette icons IMAG1.png ... (one per catalogue entry) and each kind's symbol
// IMAGC2.png ... with its keyed-out picture IMAGC2-keyed.png ... into `folder` (made when
// missing). Throws OutputError naming what could not be written, SetupError when the
// plug-in gives no bitmap.
std::vector<Picture> writePictures(Session& session, const std::string& folder);

// A written picture as the JSON of symbols and datasheet shows it.
Json pictureJson(const Picture& picture);

// The folder for output, made when missing; throws OutputError when it cannot be.
std::string outputFolder(const std::string& folder);

}  // namespace refhost
