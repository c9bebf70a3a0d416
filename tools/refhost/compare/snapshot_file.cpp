/*
 * Turns recorded answers into JSON text and reads that text back. Writing goes through line(),
 * which serves both a single answer with its one language and the snapshot, where answers alike
 * but for their language are gathered into one line. Reading goes through Reader, which builds a
 * tree of Node, and answerOf, which picks an Answer out of it; readSnapshot then spreads a line
 * over its languages again. Writer and reader must agree on the member names, and a document whose
 * format number is not kJsonFormat is refused.
 */
#include "refhost/compare/snapshot_file.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "hostsim/text_conversion.h"
#include "refhost/shell/exit_codes.h"

namespace refhost::compare {
namespace {

// Node::value() comes back here to encode a decoded string again, so a string fact that is read
// and written keeps one spelling.
std::string quoted(const std::string& text) { return factValue(Json(text)); }

std::string optionalNumber(const std::optional<int>& n) { return n ? std::to_string(*n) : "null"; }

std::string factsObject(const Facts& facts) {
    std::string out = "{";
    // Names are encoded here, but values go in as they stand because a fact's value is already
    // JSON text. Once out is longer than the opening brace, a fact came before and a comma is due.
    for (const auto& [name, value] : facts) out += (out.size() > 1 ? ", " : "") + quoted(name) + ": " + value;
    return out + "}";
}

// An answer with the languages it holds in: a number for one (the child's lines), an
// array for the snapshot's, null for a call that takes no language.
std::string line(const Answer& a, const char* languageKey, const std::string& languages) {
    // The languages text must already be JSON, such as 9, [9, 12] or null. An empty note is
    // written as null, which textOf reads back as empty.
    return "{\"call\": " + quoted(a.call) + ", \"kind\": " + optionalNumber(a.kind) + ", \"" + languageKey +
           "\": " + languages + ", \"question\": " + quoted(a.question) + ", \"facts\": " + factsObject(a.facts) +
           ", \"note\": " + (a.note.empty() ? std::string("null") : quoted(a.note)) + "}";
}

// A reader of the JSON this file writes, which is plain JSON: a value is a scalar (its
// canonical text kept, a string's decoded), an object or an array.
struct Node {
    enum class Type { Scalar, String, Object, Array } type = Type::Scalar;
    std::string text = {};  // a scalar's JSON text, a string's decoded value
    std::vector<std::pair<std::string, Node>> members = {};
    std::vector<Node> items = {};

    // Gives the first member of that name, or null where there is none; a node that is no object
    // has no members and so gives null too. The pointer lasts only as long as the node.
    [[nodiscard]] const Node* find(const std::string& key) const {
        for (const auto& [k, v] : members) {
            if (k == key) return &v;
        }
        return nullptr;
    }
    [[nodiscard]] bool null() const { return type == Type::Scalar && text == "null"; }
    // The canonical JSON text of a scalar or string.
    [[nodiscard]] std::string value() const { return type == Type::String ? quoted(text) : text; }
};

// Recursive descent over one position, at_, which only moves forward: value() and the methods it
// calls leave it just past what they read. The text is a view, so the caller's characters must
// outlive the reader.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    Node document() {
        Node node = value();
        space();
        // Only white space may follow the value, so a second document in the same text is refused.
        if (at_ != text_.size()) fail("text after the document");
        return node;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error(what + " at byte " + std::to_string(at_));
    }
    void space() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) {
            ++at_;
        }
    }
    // Skips white space and throws at the end of the text, so a caller may use the character at
    // at_ without a bounds check of its own.
    char peek() {
        space();
        if (at_ >= text_.size()) fail("the document ends early");
        return text_[at_];
    }
    void expect(char c) {
        if (peek() != c) fail(std::string("'") + c + "' expected");
        ++at_;
    }
    Node value() {
        const char c = peek();
        if (c == '{') return object();
        if (c == '[') return array();
        if (c == '"') return {.type = Node::Type::String, .text = string()};
        // A number, true, false or null stays text up to the next delimiter and is converted
        // later, by optionalInt for instance. An empty run, as after the comma in [1,], means that
        // no value stood there.
        const std::size_t start = at_;
        while (at_ < text_.size() && std::string_view(",]} \n\r\t").find(text_[at_]) == std::string_view::npos) ++at_;
        if (at_ == start) fail("a value expected");
        return {.text = std::string(text_.substr(start, at_ - start))};
    }
    Node object() {
        Node node{.type = Node::Type::Object};
        expect('{');
        if (peek() == '}') return ++at_, node;
        for (;;) {
            // Checked after each comma too, so a comma before the closing brace fails here.
            if (peek() != '"') fail("a key expected");
            std::string key = string();
            expect(':');
            node.members.emplace_back(std::move(key), value());
            if (peek() == '}') return ++at_, node;
            expect(',');
        }
    }
    Node array() {
        Node node{.type = Node::Type::Array};
        expect('[');
        if (peek() == ']') return ++at_, node;
        for (;;) {
            node.items.push_back(value());
            if (peek() == ']') return ++at_, node;
            expect(',');
        }
    }
    unsigned hex4() {
        if (at_ + 4 > text_.size()) fail("a short \\u escape");
        const unsigned value = std::stoul(std::string(text_.substr(at_, 4)), nullptr, 16);
        at_ += 4;
        return value;
    }
    // A string's text as UTF-8; its \u escapes are UTF-16 units, pairs of them one letter.
    std::string string() {
        expect('"');
        std::string out;
        std::u16string units;
        const auto flush = [&] {
            out += hostsim::utf8(units);
            units.clear();
        };
        while (at_ < text_.size() && text_[at_] != '"') {
            char c = text_[at_++];
            if (c == '\\' && at_ < text_.size() && text_[at_] == 'u') {
                ++at_;
                units += static_cast<char16_t>(hex4());
                continue;
            }
            flush();
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash at the very end leaves the loop, and the expect below then fails for
            // want of a closing quote.
            if (at_ >= text_.size()) break;
            c = text_[at_++];
            // Pairs of an escape letter and its character: n is found at 0 and gives the line feed
            // at 1. Only even places are letters; others, such as an escaped quote or backslash,
            // stand for themselves.
            const std::string_view escapes = "n\nt\tr\rb\bf\f";
            const std::size_t known = escapes.find(c);
            out += known != std::string_view::npos && known % 2 == 0 ? escapes[known + 1] : c;
        }
        flush();
        expect('"');
        return out;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

std::optional<int> optionalInt(const Node* node) {
    // A missing member and a null one both mean no number.
    if (node == nullptr || node->null()) return std::nullopt;
    return std::stoi(node->text);
}

std::string textOf(const Node* node) { return node == nullptr || node->null() ? std::string() : node->text; }

Answer answerOf(const Node& node) {
    Answer a{.call = textOf(node.find("call")),
             .kind = optionalInt(node.find("kind")),
             .language = optionalInt(node.find("language")),
             .question = textOf(node.find("question"))};
    a.note = textOf(node.find("note"));
    if (const Node* facts = node.find("facts"); facts != nullptr && facts->type == Node::Type::Object) {
        // Facts are kept as JSON text, so value() encodes a string again; factText is the way to
        // its decoded form.
        for (const auto& [name, value] : facts->members) a.facts.emplace_back(name, value.value());
    }
    return a;
}

// The question without its language.
std::string questionKey(const Answer& a) {
    // The language is cleared on a copy, so the answers to one question in several languages get
    // the same key and the caller's answer stays as it was.
    Answer any = a;
    any.language.reset();
    return keyOf(any);
}

}  // namespace

std::string factText(const std::string& value) {
    if (value.empty() || value[0] != '"') return value;
    // A value that starts like a string but does not parse comes back unchanged instead of
    // throwing.
    try {
        return Reader(value).document().text;
    } catch (const std::exception&) {
        return value;
    }
}

std::string answerLine(const Answer& answer) { return line(answer, "language", optionalNumber(answer.language)); }

Answer readAnswerLine(std::string_view text) { return answerOf(Reader(text).document()); }

std::string snapshotDocument(const Snapshot& snapshot) {
    // Each question once, in the order first asked, with one line for each different answer
    // and the languages that gave it.
    std::vector<std::string> order;
    // The map sorts by key, so order remembers which question came first. The pointers lead into
    // snapshot.answers, which must not change while they are in use.
    std::map<std::string, std::vector<std::pair<const Answer*, std::vector<int>>>> lines;
    for (const Answer& a : snapshot.answers) {
        const std::string key = questionKey(a);
        auto& same = lines[key];
        if (same.empty()) order.push_back(key);
        // Only answers that both have a language can share a line. If languages 7 and 12 agree and
        // 9 differs, the question gets two lines, with [7, 12] and [9]; an answer without a
        // language gets a line of its own.
        const auto found = std::find_if(same.begin(), same.end(), [&](const auto& line) {
            return line.first->facts == a.facts && line.first->note == a.note && a.language.has_value() &&
                   line.first->language.has_value();
        });
        if (found == same.end()) {
            same.push_back({&a, {}});
            if (a.language) same.back().second.push_back(*a.language);
        } else {
            // A match is found only when a has a language, so reading it here is valid.
            found->second.push_back(*a.language);
        }
    }
    std::string out = "{\"format\": " + std::to_string(kJsonFormat) +
                      ", \"command\": \"snapshot\", \"kinds\": " + std::to_string(snapshot.kinds) +
                      ", \"answers\": [\n";
    std::string separator;
    for (const std::string& key : order) {
        for (const auto& [answer, languages] : lines[key]) {
            std::string list = answer->language ? "[" : "null";
            for (std::size_t i = 0; i < languages.size(); ++i)
                list += (i == 0 ? "" : ", ") + std::to_string(languages[i]);
            if (answer->language) list += "]";
            out += separator + line(*answer, "languages", list);
            separator = ",\n";
        }
    }
    // With no answers the array holds nothing but white space, which the reader skips.
    return out + "\n]}\n";
}

Snapshot readSnapshot(std::string_view document) {
    const Node root = Reader(document).document();
    const Node* format = root.find("format");
    const Node* command = root.find("command");
    const Node* answers = root.find("answers");
    // Tested before the format, so another kind of document is reported as such and not as a wrong
    // format. A root that is no object has no members and fails here as well.
    if (command == nullptr || command->text != "snapshot" || answers == nullptr || answers->type != Node::Type::Array) {
        throw std::runtime_error("it is no snapshot of refhost");
    }
    if (format == nullptr || format->text != std::to_string(kJsonFormat)) {
        throw std::runtime_error("it is a snapshot of format " + textOf(format) + ", and this refhost reads format " +
                                 std::to_string(kJsonFormat));
    }
    Snapshot out;
    out.kinds = static_cast<std::uint32_t>(optionalInt(root.find("kinds")).value_or(0));
    for (const Node& item : answers->items) {
        const Answer a = answerOf(item);
        const Node* languages = item.find("languages");
        // A line with null for its languages becomes one answer without a language, while [7, 12]
        // becomes two. The result is therefore grouped by question, which need not be the sequence
        // of the snapshot that was written.
        if (languages == nullptr || languages->type != Node::Type::Array) {
            out.answers.push_back(a);
            continue;
        }
        for (const Node& language : languages->items) {
            out.answers.push_back(a);
            out.answers.back().language = std::stoi(language.text);
        }
    }
    return out;
}

}  // namespace refhost::compare
