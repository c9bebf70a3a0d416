/*
 * Converts both ways through single code points: utf8 joins surrogate pairs before appendUtf8
 * encodes them, and utf16 gathers a byte sequence before splitting what one unit cannot hold.
 * Neither keeps state between calls, and empty input gives an empty string.
 */
#include "hostsim/text_conversion.h"

#include <cstdint>
#include <cstdio>

namespace hostsim {

namespace {

bool highSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool lowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// Expects a code point up to 0x10FFFF that is no surrogate; utf8 sorts those out before calling.
void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string utf8(std::u16string_view text, LoneSurrogate shown) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint32_t unit = text[i];
        if (highSurrogate(unit) && i + 1 < text.size() && lowSurrogate(text[i + 1])) {
            // The increment consumes the low half, so the loop does not meet it again as a lone
            // one. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00u));
        } else if (!highSurrogate(unit) && !lowSurrogate(unit)) {
            appendUtf8(out, unit);
        } else if (shown == LoneSurrogate::Replaced) {
            appendUtf8(out, 0xFFFD);
        } else {
            // Six characters and the NUL take seven bytes, since a surrogate always has four hex
            // digits.
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04X", static_cast<unsigned>(unit));
            out += escaped;
        }
    }
    return out;
}

std::u16string utf16(std::string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::uint32_t c = lead;
        std::size_t extra = 0;
        if (lead >= 0xF0) {
            c = lead & 0x07;
            extra = 3;
        } else if (lead >= 0xE0) {
            c = lead & 0x0F;
            extra = 2;
        } else if (lead >= 0xC0) {
            c = lead & 0x1F;
            extra = 1;
        }
        ++i;
        // Each further byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC. The bound on i ends a
        // sequence cut short by the end of the text.
        for (; extra > 0 && i < text.size(); --extra, ++i) c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        if (c >= 0x10000) {
            // The offset leaves ten bits for each half: 0x1F600 becomes 0xF600, then D83D and
            // DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}
}  // namespace hostsim
