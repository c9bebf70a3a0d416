// What a strictness level chooses, and what a run at a lower one leaves unchecked.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "hostsim/languages.h"
#include "refhost/validate/checks/check.h"

namespace refhost::validate {

Inputs inputsFor(int strictness) {
    Inputs in;
    in.strictness = strictness;
    in.languages = {9};
    if (strictness >= 4) {
        // Every language, and two codes a host may pass that none has.
        in.languages.assign(hostsim::kLanguages.begin(), hostsim::kLanguages.end());
        in.languages.insert(in.languages.end(), {0, 1036});
    }
    if (strictness >= 8) in.languages.push_back(65535);
    in.everyCapacity = strictness >= 8;
    in.everyItemInTheSweep = strictness >= 4;
    in.threads = 2 + strictness / 2;
    in.threadSeconds = 0.3 * strictness;
    in.bitmapCycles = strictness >= 4 ? 20 * strictness : 1;
    return in;
}

namespace {

// A part of the inputs that a strictness has or lacks, named as the summary names it.
struct InputPart {
    const char* name;
    bool (*has)(const Inputs& in);
};

// In the order the summary names them; the parts that come at one strictness share a line.
const InputPart kParts[] = {
    {"every language but 9, the codes 0 and 1036",
     [](const Inputs& in) { return in.languages.size() > hostsim::kLanguages.size(); }},
    {"the frame's sweep over every item", [](const Inputs& in) { return in.everyItemInTheSweep; }},
    {"the bitmaps taken and given back many times", [](const Inputs& in) { return in.bitmapCycles > 1; }},
    {"every capacity, in every language", [](const Inputs& in) { return in.everyCapacity; }},
    {"the code 65535",
     [](const Inputs& in) { return std::find(in.languages.begin(), in.languages.end(), 65535) != in.languages.end(); }},
};

int firstStrictnessWith(const InputPart& part) {
    int strictness = 1;
    while (strictness < 10 && !part.has(inputsFor(strictness))) ++strictness;
    return strictness;
}

// "a, b, and c (from strictness 4)": the parts that `inputs` lacks, a line for each strictness
// from which they come, so that the summary says what the inputs themselves leave out.
void leftOutParts(const Inputs& inputs, std::vector<std::string>& left) {
    std::vector<std::pair<int, std::vector<std::string>>> lines;
    for (const InputPart& part : kParts) {
        if (part.has(inputs)) continue;
        const int from = firstStrictnessWith(part);
        auto line = std::find_if(lines.begin(), lines.end(), [from](const auto& l) { return l.first == from; });
        if (line == lines.end()) line = lines.emplace(lines.end(), from, std::vector<std::string>{});
        line->second.emplace_back(part.name);
    }
    for (const auto& [from, names] : lines) {
        std::string text;
        for (std::size_t i = 0; i < names.size(); ++i) {
            text += (i == 0 ? "" : i + 1 < names.size() ? ", " : ", and ") + names[i];
        }
        left.push_back(text + " (from strictness " + std::to_string(from) + ")");
    }
}

}  // namespace

std::vector<std::string> leftOutAt(int strictness, std::size_t chosen) {
    std::vector<std::string> left;
    leftOutParts(inputsFor(strictness), left);
    const Check* threads = findCheck("threads.no-deadlock");
    if (threads != nullptr && strictness >= threads->fromStrictness && strictness < 10) {
        const Inputs now = inputsFor(strictness);
        const Inputs most = inputsFor(10);
        char text[160];
        std::snprintf(text, sizeof(text), "the threads' longer runs: %d threads for %.1f s here, %d for %.1f s at 10",
                      now.threads, now.threadSeconds, most.threads, most.threadSeconds);
        left.emplace_back(text);
    }
    std::size_t atThisStrictness = 0;
    for (const Check& check : checks()) {
        if (check.fromStrictness <= strictness) {
            ++atThisStrictness;
            continue;
        }
        left.push_back(std::string("the check ") + check.name + " (from strictness " +
                       std::to_string(check.fromStrictness) + ")");
    }
    if (chosen < atThisStrictness) {
        left.push_back(std::to_string(atThisStrictness - chosen) + " checks that --include and --exclude left out");
    }
    return left;
}

}  // namespace refhost::validate
