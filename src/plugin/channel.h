// The host message channel: a failure the host must show, sent to HostWindow as one
// fixed text line. Called only while PluginLock is held.
#pragma once

#include <cstdint>
#include <string_view>

namespace kovask {

// The five reports; the texts are fixed and not localised.
inline constexpr std::u16string_view kReportHandleZero = u"0101;Kovask.dll; Handle=0, error = 1";
inline constexpr std::u16string_view kReportNoStrVumToFloatCheck = u"0101;Kovask.dll; StrVumToFloat=nil, error = 2";
inline constexpr std::u16string_view kReportNoStrToStrVum = u"0101;Kovask.dll; StrToStrVum=nil, error = 3";
inline constexpr std::u16string_view kReportNoStrVumToFloatExpand = u"0101;Kovask.dll; StrVumToFloat=nil, error = 6";
inline constexpr std::u16string_view kReportEmptyVector = u"0101;Kovask.dll; TVal=false, error = 7";

// Keeps the window the reports go to (PElectro, under PluginLock). 0, as at load, sends
// nothing.
void setHostWindow(std::uintptr_t window);

// Messages 1029 (give me a buffer), 1028 and 1030 (show it), in that order. With no host
// window, or when 1029 hands back no buffer, the report goes nowhere.
void reportToHost(std::u16string_view text);

}  // namespace kovask
