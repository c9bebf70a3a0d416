// What a strictness level chooses, and what a run at a lower one leaves unchecked.
#include <cstdio>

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

std::vector<std::string> leftOutAt(int strictness, std::size_t chosen) {
    std::vector<std::string> left;
    if (strictness < 4) {
        left.emplace_back(
            "every language but 9, the codes 0 and 1036, the frame's sweep over every item, and the "
            "bitmaps taken and given back many times (from strictness 4)");
    }
    if (strictness < 8) left.emplace_back("every capacity, in every language, and the code 65535 (from strictness 8)");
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
