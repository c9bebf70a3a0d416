// PNG encoding through stb_image_write (Debian's libstb-dev), kept to this one file.
#include "refhost/output/image.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace refhost {

// The encoder hands over finished PNG data piece by piece instead of writing a file, so the result
// stays in memory.
std::vector<std::uint8_t> pngBytes(const Image& image) {
    std::vector<std::uint8_t> out;
    // `context` is the `&out` passed below; appending at the end keeps the bytes in order however
    // many calls come.
    const auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* begin = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), begin, begin + size);
    };
    // Four bytes a pixel and no gap between rows: at width 16 a row starts 64 bytes after the one
    // before. A failed encoding leaves `out` empty.
    stbi_write_png_to_func(append, &out, image.width(), image.height(), 4, image.rgba().data(), image.width() * 4);
    return out;
}

}  // namespace refhost
