/*
 * Turns two snapshots into a list of changes and writes that list as text or JSON. Answers are
 * paired by their key and compared fact by fact, which gives one Differing for each fact to
 * report. These are then grouped, so that the same change seen in several languages or cases
 * becomes one Change that gathers them. Only after grouping are the languages of a change
 * complete, so the place is put in front of its line last. The Differing entries point into the
 * snapshots, which must outlive them, while a Change holds copies.
 */
#include "refhost/compare/differences.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

#include "hostsim/text_conversion.h"
#include "refhost/host/library_texts.h"
#include "refhost/host/raised_names.h"

namespace refhost::compare {
namespace {

// One fact that differs, before it is grouped.
struct Differing {
    const Answer* answer;  // either library's: the question is the same
    std::string fact;      // empty: the whole answer is one library's only
    std::string before;    // empty: none
    std::string after;
    std::string note;
};

// Limits for the text report only; the JSON form carries whole values and all changes.
constexpr std::size_t kShownLength = 70;
constexpr std::size_t kShownChanges = 40;

// An absent fact and a null one read the same, as "nothing". A value that starts with a quote is a
// string: it is decoded by factText and quoted again. The limit counts the quotes too, so a text
// of 100 characters shows its first 67 and three dots, 70 in all.
std::string shownValue(const std::string& value) {
    if (value.empty()) return "nothing";
    if (value == "null") return "nothing";
    std::string text = value[0] == '"' ? "\"" + factText(value) + "\"" : value;
    if (text.size() > kShownLength) text = text.substr(0, kShownLength - 3) + "...";
    return text;
}

// For values set into a sentence: no quotes are added and nothing is cut, unlike shownValue.
std::string plain(const std::string& value) { return value.empty() ? "nothing" : factText(value); }

// The English names of the kinds, from the catalogue of either snapshot.
std::map<int, std::string> kindNames(const Snapshot& s) {
    std::map<int, std::string> names;
    for (const Answer& a : s.answers) {
        // One fixed question is enough, the one asked in language 9, since its text holds the
        // catalogue. An answer without a language does not equal 9 and is passed over.
        if (a.call != "GetCompo" || a.language != 9 || a.question != "capacity 5000") continue;
        for (const auto& [fact, value] : a.facts) {
            if (fact != "text" || value == "null") continue;
            std::string problem;
            if (const auto catalogue = parseCatalogue(hostsim::utf16(factText(value)), problem)) {
                for (std::size_t k = 0; k < catalogue->items.size(); ++k) {
                    // The place in the catalogue is the kind's number, counted from 0. A text that
                    // does not parse adds no names, and grouped then says the kind is none of the
                    // catalogue.
                    names[static_cast<int>(k)] = hostsim::utf8(catalogue->items[k]);
                }
            }
        }
    }
    return names;
}

// An error code as the host names it: "the range error (0xC000008C)".
std::string raisedName(const std::string& value) {
    // Base 16 lets stoul accept the leading 0x. It throws on text that is no number, so callers
    // must rule out empty and null values first.
    return errorText(static_cast<std::uint32_t>(std::stoul(factText(value), nullptr, 16)));
}

// Null means nothing was raised. describe has already dealt with empty values, and two values that
// differ cannot both be null, so at least one side is a code here.
std::string raisedChange(const std::string& before, const std::string& after) {
    const bool was = !before.empty() && before != "null";
    const bool is = !after.empty() && after != "null";
    if (!was) return "now raises " + raisedName(after);
    if (!is) return "no longer raises " + raisedName(before);
    return "raises " + raisedName(after) + " instead of " + raisedName(before);
}

// Words one difference without its place, which compareSnapshots adds later. The order of the
// tests matters: the special meanings of an empty fact or an empty side must be settled before the
// general "is new" and "is gone", and those before the wordings that need both values.
std::string describe(const Differing& d) {
    const std::string& fact = d.fact;
    // An empty fact means that one library alone has this answer; for the loading call, that is
    // the library whose loading ended badly. The filled side tells which one it was.
    if (fact.empty() && d.answer->call == kLoadingCall) {
        const std::string why = d.note.empty() ? "" : " (" + d.note + ")";
        const std::string ended = d.answer->facts.empty() ? "" : factText(d.answer->facts.front().second);
        return "the " + std::string(d.before.empty() ? "new" : "old") + " library " +
               (ended == "did not load" ? ended : ended + " while it loads") + why;
    }
    if (fact.empty()) return d.before.empty() ? "asked of the new library only" : "asked of the old library only";
    // An empty side means here that the library answered, not that a fact is missing, so this
    // comes before the general tests. Both sides are filled when both libraries ended, but in
    // different ways.
    if (fact == "ended") {
        const std::string why = d.note.empty() ? "" : " (" + d.note + ")";
        if (d.before.empty()) return plain(d.after) + why + ", where the old library answered";
        if (d.after.empty()) return "answers, where the old library " + plain(d.before) + why;
        return plain(d.after) + why + ", where the old library " + plain(d.before);
    }
    if (d.before.empty()) return fact + " is new: " + shownValue(d.after);
    if (d.after.empty()) return fact + " is gone (was " + shownValue(d.before) + ")";
    if (fact == "raised") return raisedChange(d.before, d.after);
    if (fact == kLanguageFact) return "the text is now " + plain(d.after) + ", was " + plain(d.before);
    if (fact.starts_with("connection point ")) return fact + " moved from " + plain(d.before) + " to " + plain(d.after);
    if (fact.ends_with(" handed back")) {
        // The 12 characters cut off are " handed back" with its leading space, so "size handed
        // back" leaves "size".
        return "hands back the " + fact.substr(0, fact.size() - 12) + " " + plain(d.after) + " instead of " +
               plain(d.before);
    }
    return fact + " is now " + shownValue(d.after) + ", was " + shownValue(d.before);
}

std::string languagesText(const std::set<int>& languages, const std::set<int>& asked) {
    if (languages.empty()) return "";
    // A call asked in one language only names that language, as "every language" would claim more
    // than was tested.
    if (languages.size() > 1 && languages == asked) return "every language";
    const auto listed = [](const std::set<int>& codes) {
        std::string out;
        for (const int l : codes) out += (out.empty() ? "" : ", ") + std::to_string(l);
        return out;
    };
    std::set<int> others;
    std::set_difference(asked.begin(), asked.end(), languages.begin(), languages.end(),
                        std::inserter(others, others.end()));
    // Names the exceptions where that is shorter: asked in 1, 4, 7, 9 and 12 and holding in all
    // but 12, it gives "every language but 12". The set of exceptions is not empty here, because
    // the equal case has returned above.
    if (languages.size() > 3 && others.size() <= 3) return "every language but " + listed(others);
    return (languages.size() == 1 ? "language " : "languages ") + listed(languages);
}

// Needs at least one question, which grouped sees to. Two are quoted at most: three cases a, b and
// c give "3 cases: a; b; ...".
std::string questionsText(const std::vector<std::string>& questions) {
    if (questions.size() == 1) return questions[0];
    std::string out = std::to_string(questions.size()) + " cases: " + questions[0] + "; " + questions[1];
    return out + (questions.size() > 2 ? "; ..." : "");
}

bool ended(const Answer& a) {
    return std::any_of(a.facts.begin(), a.facts.end(), [](const auto& fact) { return fact.first == "ended"; });
}

void differingFacts(const Answer& b, const Answer& a, Comparison& out, std::vector<Differing>& found) {
    // A question one library did not come back from differs in that alone.
    if (ended(a) != ended(b)) {
        // Counts as a single fact, however many facts the other library's answer holds; otherwise
        // each of them would be reported as new or gone.
        ++out.facts, ++out.differing;
        const auto end = [](const Answer& x) { return ended(x) ? x.facts.front().second : std::string(); };
        found.push_back({&b, "ended", end(b), end(a), a.note.empty() ? b.note : a.note});
        return;
    }
    // Marks where this pair's entries begin, so that the removal further down leaves those of
    // earlier questions alone.
    const std::size_t first = found.size();
    std::map<std::string, std::string> after(a.facts.begin(), a.facts.end());
    std::set<std::string> seen;
    // Counts each compared fact, equal or not, and records only the unequal ones. The new
    // library's note is preferred, and the old one's serves when that is empty.
    const auto differ = [&](const std::string& fact, const std::string& before, const std::string& now) {
        ++out.facts;
        if (before == now) return;
        ++out.differing;
        found.push_back({&b, fact, before, now, a.note.empty() ? b.note : a.note});
    };
    for (const auto& [fact, value] : b.facts) {
        seen.insert(fact);
        const auto there = after.find(fact);
        // A fact the new library lacks is passed as an empty string, which describe words as "is
        // gone".
        differ(fact, value, there == after.end() ? "" : there->second);
    }
    for (const auto& [fact, value] : a.facts) {
        // Facts of both libraries were compared in the first loop; skipping them here keeps them
        // from being counted twice.
        if (!seen.contains(fact)) differ(fact, "", value);
    }
    // A text now in another language says so; the text itself is the same change.
    const auto language = std::find_if(found.begin() + static_cast<std::ptrdiff_t>(first), found.end(),
                                       [&](const Differing& d) { return d.answer == &b && d.fact == kLanguageFact; });
    if (language != found.end()) {
        // Only the entry goes. The text was already added to the counts and stays there, so the
        // differing facts can outnumber the entries found.
        found.erase(std::remove_if(found.begin() + static_cast<std::ptrdiff_t>(first), found.end(),
                                   [&](const Differing& d) { return d.answer == &b && d.fact == "text"; }),
                    found.end());
    }
}

// Every fact that differs, and the counts, in the order the old library was asked.
std::vector<Differing> differingAnswers(const Snapshot& before, const Snapshot& after, Comparison& out) {
    std::map<std::string, const Answer*> afterByKey;
    // Should two answers share a key, the later one is kept.
    for (const Answer& a : after.answers) afterByKey[keyOf(a)] = &a;
    std::set<std::string> beforeKeys;
    std::vector<Differing> found;
    for (const Answer& b : before.answers) {
        beforeKeys.insert(keyOf(b));
        const auto there = afterByKey.find(keyOf(b));
        if (there == afterByKey.end()) {
            ++out.facts, ++out.differing;
            // The words in the before or after place only mark which library has the answer. With
            // an empty fact, describe looks at which side is empty and does not print them.
            found.push_back({&b, "", "the old library", "", b.note});
            continue;
        }
        // Only questions found in both snapshots are counted here, while an answer of one library
        // alone still counts as one differing fact.
        ++out.questions;
        differingFacts(b, *there->second, out, found);
    }
    // Answers that only the new library has come last, in its own order.
    for (const Answer& a : after.answers) {
        if (beforeKeys.contains(keyOf(a))) continue;
        ++out.facts, ++out.differing;
        found.push_back({&a, "", "", "the new library", a.note});
    }
    return found;
}

// The key under which asked languages are gathered and looked up, so both must build it here. Kind
// 3 gives "GetCompo|3", and a call without a kind ends in "|-".
std::string callOf(const std::string& call, const std::optional<int>& kind) {
    return call + "|" + (kind ? std::to_string(*kind) : "-");
}

// The languages each call was asked in, for each kind.
std::map<std::string, std::set<int>> askedLanguages(const Snapshot& before, const Snapshot& after) {
    std::map<std::string, std::set<int>> asked;
    for (const Snapshot* s : {&before, &after}) {
        for (const Answer& a : s->answers) {
            if (a.language) asked[callOf(a.call, a.kind)].insert(*a.language);
        }
    }
    return asked;
}

// One change for each subject, call, fact and pair of values, with its languages and cases.
std::vector<Change> grouped(const std::vector<Differing>& found, const std::map<int, std::string>& names) {
    std::vector<Change> changes;
    // Holds positions in changes rather than pointers, which would dangle when the vector grows.
    std::map<std::string, std::size_t> index;
    for (const Differing& d : found) {
        const Answer& a = *d.answer;
        std::string subject = "the library";
        if (a.kind) {
            const auto name = names.find(*a.kind);
            subject = "kind " + std::to_string(*a.kind) +
                      (name == names.end() ? " (no kind of the catalogue)" : ", " + name->second);
        }
        // The note is not part of the key, so a change keeps the note, and the line made from it,
        // of the first difference that had this key.
        const std::string key = subject + "\n" + a.call + "\n" + d.fact + "\n" + d.before + "\n" + d.after;
        const auto [at, fresh] = index.emplace(key, changes.size());
        if (fresh) {
            changes.push_back({.subject = subject,
                               .kind = a.kind,
                               .call = a.call,
                               .fact = d.fact,
                               .before = d.before,
                               .after = d.after,
                               .note = d.note,
                               .line = describe(d)});
        }
        Change& c = changes[at->second];
        if (a.language) c.languageCodes.insert(*a.language);
        // The same question comes back once for each language; it is listed once, in the order
        // first met.
        if (std::find(c.questions.begin(), c.questions.end(), a.question) == c.questions.end()) {
            c.questions.push_back(a.question);
        }
    }
    return changes;
}

}  // namespace

Comparison compareSnapshots(const Snapshot& before, const Snapshot& after) {
    Comparison out;
    const std::vector<Differing> found = differingAnswers(before, after, out);
    std::map<int, std::string> names = kindNames(after);
    // merge leaves names that are already there, so the new library's name wins and the old one's
    // fills in kinds that only it has.
    names.merge(kindNames(before));
    out.changes = grouped(found, names);
    // A library that does not load answers nothing else: that comes first.
    std::stable_partition(out.changes.begin(), out.changes.end(),
                          [](const Change& c) { return c.call == kLoadingCall; });
    std::map<std::string, std::set<int>> asked = askedLanguages(before, after);
    for (Change& c : out.changes) {
        // A call asked without a language finds no entry; the lookup then makes an empty set, and
        // the place stays empty.
        c.where = languagesText(c.languageCodes, asked[callOf(c.call, c.kind)]);
        // The subject "the library" is dropped when languages are known, leaving for example
        // "language 9". A kind keeps its subject and gets the languages after it.
        const std::string place = c.subject == "the library" && !c.where.empty() ? c.where
                                  : c.where.empty()                              ? c.subject
                                                                                 : c.subject + ", " + c.where;
        c.line = place + ": " + c.call + " (" + questionsText(c.questions) + "): " + c.line;
    }
    return out;
}

std::string comparisonText(const Comparison& c, const std::string& before, const std::string& after) {
    std::string out = "compared " + before + " with " + after + ": " + std::to_string(c.questions) + " questions, " +
                      std::to_string(c.facts) + " answers";
    if (c.differing == 0) return out + ", every one the same\n";
    out += ", " + std::to_string(c.differing) + " differ, in " + std::to_string(c.changes.size()) +
           (c.changes.size() == 1 ? " change:\n" : " changes:\n");
    for (std::size_t i = 0; i < c.changes.size() && i < kShownChanges; ++i) out += "  " + c.changes[i].line + "\n";
    if (c.changes.size() > kShownChanges) {
        // With 45 changes, 40 are shown and this line tells of the other 5.
        out +=
            "  ... and " + std::to_string(c.changes.size() - kShownChanges) + " more changes (--json lists them all)\n";
    }
    return out;
}

Json comparisonJson(const Comparison& c) {
    Json changes = Json::array();
    for (const Change& change : c.changes) {
        Json questions = Json::array();
        for (const std::string& q : change.questions) questions.push(q);
        // An empty string stands for no value inside the comparison, so it is written as an empty
        // Json and not as an empty text.
        const auto value = [](const std::string& v) { return v.empty() ? Json() : Json(factText(v)); };
        changes.push(Json::object()
                         .set("subject", change.subject)
                         .set("languages", change.where.empty() ? Json() : Json(change.where))
                         .set("call", change.call)
                         .set("questions", questions)
                         .set("fact", change.fact.empty() ? Json() : Json(change.fact))
                         .set("before", value(change.before))
                         .set("after", value(change.after))
                         .set("note", change.note.empty() ? Json() : Json(change.note))
                         .set("line", change.line));
    }
    return Json::object()
        .set("questions", static_cast<std::int64_t>(c.questions))
        .set("answers", static_cast<std::int64_t>(c.facts))
        .set("differing", static_cast<std::int64_t>(c.differing))
        .set("same", c.differing == 0)
        .set("changes", changes);
}

}  // namespace refhost::compare
