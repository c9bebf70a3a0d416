// The host side's own way to the two things that the plug-in looks up at every call: a
// function of the value-text library by name, and a text of the plug-in's string table.
// The floors use them to do the same look-ups that the exports make.
#pragma once

#include <cstdint>
#include <string_view>

#include "hostsim/loader.h"

namespace bench {

// Opens the same value-text library that the plug-in was given (`handle` as it stands in
// the host's library table).
void openLookups(const host::Plugin& plugin, std::uint32_t valueLibraryHandle);

// A function of the value-text library, looked up by name now; nullptr when missing.
void* valueTextFunction(const char* name);

// Text `id` of the plug-in's string table, in place; empty when there is none.
std::u16string_view pluginText(std::uint32_t id);

}  // namespace bench
