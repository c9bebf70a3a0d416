// How a switch behaves, in the words of a page's language, from its truth table and the roles
// of its points (not from a description per switch): how many poles, circuits or contacts it
// has, what sets them, and which points each setting connects; for a rotary switch also the
// numbering of its points.
#pragma once

#include <cstdint>
#include <string>

#include "refhost/examine/truth.h"
#include "refhost/output/html.h"

namespace refhost {

// The paragraph as HTML: plug-in texts isolated in `page`'s way, point numbers left to right.
std::string behaviourHtml(const TruthTable& truth, const Control& control, std::uint16_t language,
                          const PageLanguage& page);

// The points a setting connects, as HTML: "0-1 3-4", or the word for none.
std::string joinedHtml(const PointGroups& groups, std::uint16_t language);

// A rotary switch's numbering of its points, where the truth table bears it out: position p
// of circuit c is point c * N + p - 1, and the circuits' common points follow each other;
// empty for other switches.
std::string wiringHtml(const TruthTable& truth, const Control& control, std::uint16_t language);

}  // namespace refhost
