// The palette's answers: the catalogue and the listing in every language the host knows and
// in codes no library has, every icon and symbol as its size and a hash of its pixels, and
// the catalogue and a listing line cut at small capacities.
#include <cstdio>
#include <map>
#include <memory>
#include <thread>

#include "hostsim/faults.h"
#include "hostsim/field_access.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "hostsim/language_names.h"
#include "hostsim/text_conversion.h"
#include "refhost/compare/questions.h"
#include "refhost/host/host_reading.h"

namespace refhost::compare::groups {
namespace {

std::vector<std::uint16_t> everyCode() {
    std::vector<std::uint16_t> codes(hostsim::kLanguages.begin(), hostsim::kLanguages.end());
    codes.insert(codes.end(), std::begin(kForeignCodes), std::end(kForeignCodes));
    return codes;
}

// The catalogues of the host's languages, asked once for the group.
using Catalogues = std::map<std::uint16_t, std::string>;

// The catalogue text as GetCompo wrote it, whether it parses or not.
std::string rawCatalogue(Session& session, std::uint16_t language, std::optional<std::uint32_t>& raised) {
    std::string problem;
    return session.catalogue(language, raised, problem);
}

std::string catalogueIn(Session& session, std::uint16_t language) {
    std::optional<std::uint32_t> raised;
    const std::string text = rawCatalogue(session, language, raised);
    return raised ? std::string() : text;
}

// The language whose catalogue `text` is: the one asked when it is its own, else English,
// else the first of the others; a library that falls back names it so.
std::string languageOfText(const Catalogues& all, std::uint16_t asked, const std::string& text) {
    std::vector<std::uint16_t> order{asked, 9};
    order.insert(order.end(), hostsim::kLanguages.begin(), hostsim::kLanguages.end());
    for (const std::uint16_t code : order) {
        const auto found = all.find(code);
        if (found != all.end() && !text.empty() && found->second == text) return hostsim::languageFacts(code).name;
    }
    return "none of the host's languages";
}

Facts catalogueFacts(Session& session, const std::shared_ptr<Catalogues>& all, std::uint16_t language) {
    if (all->empty()) {
        for (const std::uint16_t code : hostsim::kLanguages) (*all)[code] = catalogueIn(session, code);
    }
    std::optional<std::uint32_t> raised;
    const std::string text = rawCatalogue(session, language, raised);
    FactList facts;
    facts.add("raised", raisedFact(raised));
    facts.add("text", raised ? Json() : Json(text));
    facts.add(kLanguageFact, raised ? Json() : Json(languageOfText(*all, language, text)));
    return facts.take();
}

Json numberFact(const std::optional<double>& n) { return n ? Json(*n) : Json(); }

Facts listingFacts(Session& session, std::uint16_t language) {
    FactList facts;
    const std::vector<ListingLine> lines = session.listing(language);
    facts.add("lines", static_cast<int>(lines.size()));
    for (const ListingLine& line : lines) {
        const std::string n = "line " + std::to_string(line.index);
        facts.add(n, line.bufferWritten ? Json(line.text) : Json());
        facts.add(n + ", first number", numberFact(line.first));
        facts.add(n + ", second number", numberFact(line.second));
        facts.add(n + ", end flag", static_cast<int>(line.endFlag));
        facts.add(n + ", raised", raisedFact(line.raised));
    }
    return facts.take();
}

// FNV-1a over the size and the pixels: the same picture, the same hash, on every machine.
std::string pixelHash(const hostsim::Picture& picture) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    const auto mix = [&hash](std::uint32_t word) {
        for (int b = 0; b < 4; ++b) {
            hash ^= (word >> (8 * b)) & 0xFFU;
            hash *= 0x100000001b3ULL;
        }
    };
    mix(static_cast<std::uint32_t>(picture.width));
    mix(static_cast<std::uint32_t>(picture.height));
    for (const std::uint32_t p : picture.pixels) mix(p);
    char text[20];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

void pictureFacts(FactList& facts, const std::optional<hostsim::Picture>& picture) {
    facts.add("size",
              picture ? Json(std::to_string(picture->width) + " x " + std::to_string(picture->height)) : Json());
    facts.add("pixels", picture ? Json(pixelHash(*picture)) : Json());
}

Facts symbolFacts(Session& session, std::uint16_t kind) {
    const Symbol symbol = session.symbol(kind);
    FactList facts;
    pictureFacts(facts, symbol.pixels);
    for (const Point& p : symbol.points) {
        facts.add("connection point " + std::to_string(p.number),
                  "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
    }
    return facts.take();
}

// A text of `capacity` units written by `call`: what came, and whether it raised.
template <class Call>
Facts cutText(std::size_t capacity, Call call) {
    const hostsim::TextBuffer buffer(capacity);
    const auto raised = hostsim::catchRaised([&] { call(buffer.address(), capacity); });
    return FactList().add("raised", raisedFact(raised)).add("text", reading::text(buffer)).take();
}

void addCuts(std::vector<Question>& out, const std::string& call, std::size_t length,
             const std::function<void(hostsim::Slot, std::size_t)>& ask) {
    for (const std::size_t capacity : {std::size_t{1}, std::size_t{2}, length}) {
        if (capacity == 0) continue;
        // The question is the same for any length; the capacity itself is a fact.
        const std::string question = capacity == length ? "capacity one short" : "capacity " + std::to_string(capacity);
        out.push_back({{.call = call, .language = 9, .question = question}, [capacity, ask] {
                           Facts facts = cutText(capacity, ask);
                           facts.insert(facts.begin(), {"capacity", factValue(static_cast<std::int64_t>(capacity))});
                           return facts;
                       }});
    }
}

// Every icon and symbol asked for and given back: the handles SupImage leaves in the
// variable, and those whose bitmap can still be read after it.
Facts bitmapsGivenBack(Session& session, std::uint32_t kinds) {
    const hostsim::Exports& api = session.plugin().api();
    std::uintptr_t handle = 0;
    const auto variable = reinterpret_cast<hostsim::Slot>(&handle);
    int kept = 0;
    int alive = 0;
    const auto giveBack = [&] {
        const std::uintptr_t given = handle;
        if (given == 0) return;
        api.SupImage(variable);
        kept += handle != 0 ? 1 : 0;
        alive += hostsim::readBitmap(session.plugin(), given).has_value() ? 1 : 0;
    };
    for (std::uint32_t entry = 0; entry <= kinds + 1; ++entry) {
        handle = 0;
        api.ImagCompo(entry, variable, 0);
        giveBack();
    }
    for (std::uint32_t kind = 0; kind <= kinds; ++kind) {
        const hostsim::GuardedBlock record(hostsim::record::kSize);
        record.fill(std::byte{0});
        hostsim::write<std::uint16_t>(record.data(), hostsim::record::kKind, static_cast<std::uint16_t>(kind));
        handle = 0;
        api.DonneCompo(variable, record.address(), 1);
        giveBack();
    }
    return FactList().add("variables not set to 0", kept).add("bitmaps still there", alive).take();
}

// ImagCompo and DonneCompo on two threads at once, each with its SupImage: a library that
// takes two locks in opposite orders hangs here, and the snapshot's time limit says so.
Facts bitmapsOnTwoThreads(Session& session, std::uint32_t kinds) {
    constexpr int kRounds = 200;
    std::thread icons([&] {
        for (int i = 0; i < kRounds; ++i) (void)session.paletteIcon(static_cast<std::int32_t>(1 + i % (kinds + 1)));
    });
    for (int i = 0; i < kRounds; ++i) (void)session.symbol(static_cast<std::uint16_t>(i % (kinds + 1)));
    icons.join();
    return FactList().add("came back", true).take();
}

}  // namespace

std::vector<Question> palette(Session& session) {
    std::vector<Question> out;
    auto all = std::make_shared<Catalogues>();
    Session* s = &session;
    for (const std::uint16_t code : everyCode()) {
        out.push_back({{.call = "GetCompo", .language = code, .question = "capacity 5000"},
                       [s, all, code] { return catalogueFacts(*s, all, code); }});
        out.push_back({{.call = "PrintCompo", .language = code, .question = "every line, capacity 256"},
                       [s, code] { return listingFacts(*s, code); }});
    }
    const std::uint32_t kinds = kindsOf(session);
    for (std::uint32_t entry = 0; entry <= kinds + 1; ++entry) {
        out.push_back({{.call = "ImagCompo", .question = "entry " + std::to_string(entry)}, [s, entry] {
                           FactList facts;
                           pictureFacts(facts, s->paletteIcon(static_cast<std::int32_t>(entry)));
                           return facts.take();
                       }});
    }
    for (std::uint32_t kind = 0; kind <= kinds; ++kind) {
        out.push_back({{.call = "DonneCompo", .kind = static_cast<int>(kind), .question = "with its points"},
                       [s, kind] { return symbolFacts(*s, static_cast<std::uint16_t>(kind)); }});
    }
    out.push_back({{.call = "SupImage", .question = "every icon and symbol handed out"},
                   [s, kinds] { return bitmapsGivenBack(*s, kinds); }});
    if (kinds > 0) {
        out.push_back({{.call = "ImagCompo and DonneCompo", .question = "on two threads at once"},
                       [s, kinds] { return bitmapsOnTwoThreads(*s, kinds); }});
    }
    const hostsim::Exports& api = session.plugin().api();
    std::optional<std::uint32_t> raised;
    const std::size_t catalogueLength = hostsim::utf16(rawCatalogue(session, 9, raised)).size();
    addCuts(out, "GetCompo", catalogueLength,
            [&api](hostsim::Slot b, std::size_t c) { api.GetCompo(b, static_cast<hostsim::Slot>(c), 9, 0); });
    const std::vector<ListingLine> lines = session.listing(9);
    const std::size_t lineLength = lines.empty() ? 0 : hostsim::utf16(lines[0].text).size();
    addCuts(out, "PrintCompo line 0", lineLength, [&api](hostsim::Slot b, std::size_t c) {
        const hostsim::GuardedBlock numbers(21);  // first, second, end flag
        const auto at = [&numbers](std::size_t offset) { return numbers.address() + offset; };
        api.PrintCompo(0, b, static_cast<hostsim::Slot>(c), 0, 9, 0, at(0), at(10), at(20), 0);
    });
    return out;
}

}  // namespace refhost::compare::groups
