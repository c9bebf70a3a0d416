// How a switch behaves, in the words of a page's language, from its truth table and the roles
// of its points (not from a description per switch): how many poles, circuits or contacts it
// has, what sets them, which points each position connects (a changeover pole's normally
// closed and normally open side, a DIL contact's two points), and how a user operates it;
// for a rotary switch also the numbering of its points.
#pragma once

#include <cstdint>
#include <string>

#include "refhost/examine/truth.h"
#include "refhost/output/html.h"

namespace refhost {

// The paragraphs as HTML: plug-in texts isolated in `page`'s way, point numbers left to right.
std::string behaviourHtml(const TruthTable& truth, const Control& control, std::uint16_t language,
                          const PageLanguage& page);

// The points a setting connects, as HTML: "0-1 3-4", or the word for none.
std::string joinedHtml(const PointGroups& groups, std::uint16_t language);

// What a user reads beside a rotary switch's symbol, where the truth table bears out its
// numbering (position p of circuit c is point c * N + p - 1, the circuits' common points
// following each other): which stubs are the common terminals, and that the digits drawn
// on the symbol are not position numbers; empty for other switches.
std::string wiringHtml(const TruthTable& truth, const Control& control, std::uint16_t language);

// That numbering as an integrator reads it, a formula; empty where wiringHtml is.
std::string numberingHtml(const TruthTable& truth, const Control& control, std::uint16_t language);

}  // namespace refhost
