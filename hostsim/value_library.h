// The value-text library's two functions as the host process calls them, by the
// convention the plug-in calls them with too: stdcall under Windows.
#pragma once

#include <cstdint>

namespace host {

#ifdef _WIN32
using StrVumToFloatFunction = long double(__stdcall*)(const char16_t* text);
using StrToStrVumFunction = std::uint8_t(__stdcall*)(char16_t* buffer, std::int32_t capacity);
#else
using StrVumToFloatFunction = long double (*)(const char16_t* text);
using StrToStrVumFunction = std::uint8_t (*)(char16_t* buffer, std::int32_t capacity);
#endif

}  // namespace host
