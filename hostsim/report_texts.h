// The reports the plug-in shows in the host window, each a fixed text.
#pragma once

#include <array>
#include <string>

namespace hostsim::report {

// The value-text library's handle in the host's table is 0.
inline const std::u16string kHandleZero = u"0101;Kovask.dll; Handle=0, error = 1";
// The library lacks StrVumToFloat, seen by the check of typed values.
inline const std::u16string kNoStrVumToFloat = u"0101;Kovask.dll; StrVumToFloat=nil, error = 2";
// The library lacks StrToStrVum.
inline const std::u16string kNoStrToStrVum = u"0101;Kovask.dll; StrToStrVum=nil, error = 3";
// The library lacks StrVumToFloat, seen by the expansion.
inline const std::u16string kNoStrVumToFloatInExpansion = u"0101;Kovask.dll; StrVumToFloat=nil, error = 6";
// The expansion was handed no parameter vector.
inline const std::u16string kEmptyVector = u"0101;Kovask.dll; TVal=false, error = 7";

inline const std::array<std::u16string, 5> kAll = {kHandleZero, kNoStrVumToFloat, kNoStrToStrVum,
                                                   kNoStrVumToFloatInExpansion, kEmptyVector};

}  // namespace hostsim::report
