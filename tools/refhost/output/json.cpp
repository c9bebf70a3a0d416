/*
 * Builds a tree of JSON values and writes it out as indented text. Objects and arrays are filled
 * through chained calls, then one recursive pass appends the whole tree to a single string.
 * Strings and keys are made valid UTF-8 on the way out, so text in another encoding cannot break
 * the document.
 */
#include "refhost/output/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace refhost {

Json Json::object() {
    Json j;
    j.value_ = std::make_shared<Members>();
    return j;
}

Json Json::array() {
    Json j;
    j.value_ = std::make_shared<Items>();
    return j;
}

// Appends without looking for the key, so setting one twice writes it twice. On a value that is
// not an object, std::get throws.
Json& Json::set(const std::string& key, Json value) {
    std::get<std::shared_ptr<Members>>(value_)->emplace_back(key, std::move(value));
    return *this;
}

Json& Json::push(Json value) {
    std::get<std::shared_ptr<Items>>(value_)->push_back(std::move(value));
    return *this;
}

// `other` must be a different object, since members are appended here while its own are being
// walked.
Json& Json::extend(const Json& other) {
    for (const auto& [key, value] : *std::get<std::shared_ptr<Members>>(other.value_)) set(key, value);
    return *this;
}

namespace {

// The length of the well-formed UTF-8 sequence at `at`, or 0.
std::size_t sequenceAt(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // C0 and C1 could only begin overlong forms, and F5 upwards would exceed 10FFFF, so none of
    // them counts as a lead byte.
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    // Checked before the loop reads on, so a sequence cut off by the end of the text gives 0.
    if (length == 0 || at + length > text.size()) return 0;
    // Keeps the payload bits of a longer lead byte: E2 82 AC gives 2, then 0x82, then 0x20AC. For
    // one byte the mask also drops a payload bit, which does not matter because the code serves
    // only the range checks below.
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code < 0xE000;
    return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

}  // namespace

// Replaces each byte that starts no valid sequence with a visible \xNN and moves on by one byte,
// so good text after it survives: 61 C3 62 becomes a\xC3b.
std::string validUtf8(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sequenceAt(text, i);
        if (length == 0) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02X", static_cast<unsigned char>(text[i]));
            out += escaped;
            ++i;
            continue;
        }
        out.append(text, i, length);
        i += length;
    }
    return out;
}

namespace {

void writeString(std::string& out, const std::string& given) {
    const std::string text = validUtf8(given);
    out += '"';
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes are negative and would pass for control characters
        // below.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", u);
            out += escaped;
        } else {
            out += c;  // UTF-8 passes as it is
        }
    }
    out += '"';
}

void writeNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";  // JSON has no NaN or infinity
        return;
    }
    // std::to_chars gives the shortest text that reads back as the same double, whatever the
    // locale. It writes no terminator, so the end comes from result.ptr.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    out.append(text, result.ptr);
}

void newline(std::string& out, int depth) {
    out += '\n';
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

}  // namespace

void Json::write(std::string& out, int depth) const {
    if (std::holds_alternative<std::monostate>(value_)) {
        out += "null";
    } else if (const auto* b = std::get_if<bool>(&value_)) {
        out += *b ? "true" : "false";
    } else if (const auto* d = std::get_if<double>(&value_)) {
        writeNumber(out, *d);
    } else if (const auto* i = std::get_if<std::int64_t>(&value_)) {
        // Integers have their own branch, so large ones keep every digit instead of being rounded
        // to a double.
        out += std::to_string(*i);
    } else if (const auto* s = std::get_if<std::string>(&value_)) {
        writeString(out, *s);
    } else if (const auto* members = std::get_if<std::shared_ptr<Members>>(&value_)) {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : **members) {
            out += first ? "" : ",";
            first = false;
            newline(out, depth + 1);
            writeString(out, key);
            out += ": ";
            member.write(out, depth + 1);
        }
        // The closing brace returns to the parent's indent; an empty object stays {}.
        if (!(*members)->empty()) newline(out, depth);
        out += '}';
    } else if (const auto* items = std::get_if<std::shared_ptr<Items>>(&value_)) {
        // A short row of numbers (a group of points, ten values) stays on one line.
        bool inline_ = (*items)->size() <= 16;
        // One item that is not a number, or a 17th item, puts every item on its own line. An empty
        // array stays inline as [].
        for (const Json& item : **items) inline_ = inline_ && item.isNumber();
        out += '[';
        bool first = true;
        for (const Json& item : **items) {
            out += first ? "" : (inline_ ? ", " : ",");
            first = false;
            if (!inline_) newline(out, depth + 1);
            item.write(out, depth + 1);
        }
        if (!inline_ && !(*items)->empty()) newline(out, depth);
        out += ']';
    }
}

std::string Json::dump() const {
    std::string out;
    write(out, 0);
    out += '\n';
    return out;
}

}  // namespace refhost
