// A small JSON document builder for the machine-readable output of every command:
// objects keep their keys in the order they were set.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace refhost {

// The JSON documents' format, the number every document starts with; it changes when a
// key changes its meaning or goes away (docs/refhost-json.md).
inline constexpr int kJsonFormat = 1;

// `text` with every byte that is not part of a well-formed UTF-8 sequence shown as "\xNN":
// what a library wrote that is no text stays readable, and the output valid UTF-8.
std::string validUtf8(const std::string& text);

class Json {
public:
    Json() = default;                                                   // null
    Json(bool value) : value_(value) {}                                 // NOLINT(google-explicit-constructor)
    Json(double value) : value_(value) {}                               // NOLINT(google-explicit-constructor)
    Json(int value) : value_(static_cast<std::int64_t>(value)) {}       // NOLINT(google-explicit-constructor)
    Json(unsigned value) : value_(static_cast<std::int64_t>(value)) {}  // NOLINT(google-explicit-constructor)
    Json(std::int64_t value) : value_(value) {}                         // NOLINT(google-explicit-constructor)
    Json(std::string value) : value_(std::move(value)) {}               // NOLINT(google-explicit-constructor)
    Json(const char* value) : value_(std::string(value)) {}             // NOLINT(google-explicit-constructor)

    static Json object();
    static Json array();

    // Adds `key` to an object (keeps the order); returns the object.
    Json& set(const std::string& key, Json value);
    // Appends to an array; returns the array.
    Json& push(Json value);
    // Adds the keys of the object `other` after this object's own; returns this object.
    Json& extend(const Json& other);

    [[nodiscard]] std::string dump() const;

private:
    using Members = std::vector<std::pair<std::string, Json>>;
    using Items = std::vector<Json>;
    void write(std::string& out, int depth) const;
    [[nodiscard]] bool isNumber() const {
        return std::holds_alternative<double>(value_) || std::holds_alternative<std::int64_t>(value_);
    }

    std::variant<std::monostate, bool, double, std::int64_t, std::string, std::shared_ptr<Members>,
                 std::shared_ptr<Items>>
        value_;
};

}  // namespace refhost
