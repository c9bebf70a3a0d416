// Placing a component: its symbol's size and connection points, and its name and flag.
#pragma once

namespace kovask {

// Writes Width, Height, PointCount and the points of the record's Kind; a Kind the
// library does not have leaves the record as it is. The host bytes of each point entry
// and every entry from PointCount on stay as they were.
void writeGeometry(void* record);

// Writes Name whole ("Int" and seven NUL units) and sets bit 7 of Flags.
void writeNameAndFlag(void* record);

}  // namespace kovask
