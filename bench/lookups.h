// The host side's own way to what the plug-in reaches through the system at every call: a
// function of the value-text library by name, a text of the plug-in's string table, a lock
// and the user's decimal separator. The floors use them to do the same work that the
// exports' contracts demand.
#pragma once

#include <cstdint>
#include <string_view>

#include "hostsim/loader.h"

namespace bench {

// Opens the same value-text library that the plug-in was given (`handle` as it stands in
// the host's library table).
void openLookups(const hostsim::Plugin& plugin, std::uint32_t valueLibraryHandle);

// A function of the value-text library, looked up by name now; nullptr when missing.
void* valueTextFunction(const char* name);

// Text `id` of the plug-in's string table, in place; empty when there is none.
std::u16string_view pluginText(std::uint32_t id);

// A lock of the kind PluginLock is (a critical section on Windows, a recursive mutex
// natively), for the floors of the exports that take PluginLock.
void floorLockEnter();
void floorLockLeave();

// The decimal separator of the user's number format, read as the plug-in reads it.
char16_t userDecimalSeparator();

}  // namespace bench
