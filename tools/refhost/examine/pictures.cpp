/*
 * Turns the plug-in's bitmaps into PNG files and lists them. writePictures saves the palette icons
 * first, then for each kind the numbered enlargement and the keyed picture, and returns one record
 * per file. symbolsReport gets the folder ready through outputFolder before that, and shows the
 * records as a table and as JSON.
 */
#include "refhost/examine/pictures.h"

#include <filesystem>

#include "refhost/examine/reports.h"
#include "refhost/output/text_table.h"

namespace refhost {
namespace {

// Pixels on each side of the enlarged symbol. Numbers stand 8 pixels off the symbol, which leaves
// 20 for the digits; they are 10 high, and a number wider than 20 would start outside the picture
// on the left.
constexpr int kMargin = 28;
constexpr int kDigitCell = 2;
constexpr std::uint32_t kMarkColour = 0xFF6600;
constexpr std::uint32_t kNumberColour = 0x000000;

// Joins the two names directly, so folder must already end in a separator, as outputFolder returns
// it.
void save(const std::string& folder, const std::string& file, const Image& image) {
    writeFile(folder + file, pngBytes(image));
}

}  // namespace

std::string outputFolder(const std::string& folder) {
    std::error_code problem;
    std::filesystem::create_directories(folder, problem);
    // Asked as well, so that a path that exists but is no folder is reported here and not at the
    // first file written.
    if (!problem && !std::filesystem::is_directory(folder, problem)) {
        problem = std::make_error_code(std::errc::not_a_directory);
    }
    if (problem) throw OutputError("cannot make the folder " + folder + ": " + problem.message());
    // back() has a character to read: an empty name is not a directory and has thrown above.
    return folder.back() == '/' || folder.back() == '\\' ? folder : folder + "/";
}

// Kind 0 gives IMAGC2.png. Its palette icon is catalogue entry 1, saved as IMAG2.png, so the two
// files of a kind share a number.
std::string symbolFile(std::uint16_t kind) { return "IMAGC" + std::to_string(kind + 2) + ".png"; }
std::string keyedSymbolFile(std::uint16_t kind) { return "IMAGC" + std::to_string(kind + 2) + "-keyed.png"; }

// symbol.pixels must be set, here and in enlargedSymbol; writePictures checks it before calling
// either.
Image keyedSymbol(const Symbol& symbol) {
    const hostsim::Picture& bitmap = *symbol.pixels;
    Image image(bitmap.width * kSymbolScale + 2 * kMargin, bitmap.height * kSymbolScale + 2 * kMargin, std::nullopt);
    image.drawScaled(bitmap, kMargin, kMargin, kSymbolScale, bitmap.at(0, 0));
    return image;
}

Image enlargedSymbol(const Symbol& symbol) {
    const hostsim::Picture& bitmap = *symbol.pixels;
    const int w = bitmap.width * kSymbolScale;
    const int h = bitmap.height * kSymbolScale;
    Image image(w + 2 * kMargin, h + 2 * kMargin, 0xFFFFFF);
    image.drawScaled(bitmap, kMargin, kMargin, kSymbolScale);
    const int digitHeight = 5 * kDigitCell;
    for (const Point& p : symbol.points) {
        // The centre of the enlarged pixel, not its corner: x = 3 gives 28 + 24 + 4 = 56.
        const int cx = kMargin + p.x * kSymbolScale + kSymbolScale / 2;
        const int cy = kMargin + p.y * kSymbolScale + kSymbolScale / 2;
        image.ring(cx, cy, 7, 2, kMarkColour);
        const std::string number = std::to_string(p.number);
        const int tw = Image::digitsWidth(number, kDigitCell);
        // The number stands outside the symbol, beside the edge the point lies on.
        int x = cx - tw / 2;
        int y = cy - digitHeight / 2;
        // Left and right are tested before top and bottom, so a corner point has its number at the
        // side, in line with edgeOf. The last branch takes whatever remains and puts the number
        // below the symbol: for a bitmap 16 high, y is 28 + 128 + 8 = 164.
        if (p.x == 0) {
            x = kMargin - 8 - tw;
        } else if (p.x == bitmap.width - 1) {
            x = kMargin + w + 8;
        } else if (p.y == 0) {
            y = kMargin - 8 - digitHeight;
        } else {
            y = kMargin + h + 8;
        }
        image.digits(x, y, number, kDigitCell, kNumberColour);
    }
    return image;
}

std::vector<Picture> writePictures(Session& session, const std::string& folder) {
    std::vector<Picture> written;
    const std::uint32_t kinds = session.kindCount();
    // Runs up to and including kinds, because entry 0 is the page icon and kind k is entry k + 1.
    // Five kinds give six icons, IMAG1.png to IMAG6.png.
    for (std::uint32_t entry = 0; entry <= kinds; ++entry) {
        const auto icon = session.paletteIcon(static_cast<std::int32_t>(entry));
        if (!icon) throw SetupError("the plug-in gave no icon for catalogue entry " + std::to_string(entry));
        Image image(icon->width, icon->height, 0xFFFFFF);
        image.drawScaled(*icon, 0, 0, 1);
        const std::string file = "IMAG" + std::to_string(entry + 1) + ".png";
        save(folder, file, image);
        written.push_back({file, entry == 0 ? "palette page icon" : "palette icon of kind " + std::to_string(entry - 1),
                           icon->width, icon->height});
    }
    for (std::uint16_t kind = 0; kind < kinds; ++kind) {
        const Symbol symbol = session.symbol(kind);
        // Throwing here leaves the files written so far in the folder.
        if (!symbol.pixels) throw SetupError("the plug-in gave no symbol for kind " + std::to_string(kind));
        const std::string k = std::to_string(kind);
        save(folder, symbolFile(kind), enlargedSymbol(symbol));
        // The recorded size is that of the plug-in's bitmap, not of the enlarged file.
        written.push_back({symbolFile(kind),
                           "symbol of kind " + k + " x" + std::to_string(kSymbolScale) + ", " +
                               std::to_string(symbol.points.size()) + " points numbered",
                           symbol.pixels->width, symbol.pixels->height});
        save(folder, keyedSymbolFile(kind), keyedSymbol(symbol));
        written.push_back(
            {keyedSymbolFile(kind),
             "symbol of kind " + k + " x" + std::to_string(kSymbolScale) + ", top-left colour transparent",
             symbol.pixels->width, symbol.pixels->height});
    }
    return written;
}

Json pictureJson(const Picture& p) {
    return Json::object().set("file", p.file).set("width", p.width).set("height", p.height).set("shows", p.shows);
}

Report symbolsReport(Session& session, const Options& options) {
    const std::string folder = outputFolder(options.out);
    Report r;
    Table table({"file", "bitmap", "shows"});
    Json files = Json::array();
    for (const Picture& p : writePictures(session, folder)) {
        const std::string size = std::to_string(p.width) + "x" + std::to_string(p.height);
        table.row({p.file, size, p.shows});
        files.push(pictureJson(p));
    }
    r.text = "  written into " + folder + ":\n" + table.render();
    // page is null because this command writes pictures and no page.
    r.json.set("folder", folder).set("page", Json()).set("files", files);
    return r;
}

}  // namespace refhost
