// What a test can see of the plug-in's shared state from outside: whether PluginLock is
// free, and the language the text lookup uses now.
#pragma once

#include <string>

namespace host {

// True when another thread can take PluginLock (through a locking export) at once.
bool lockIsFree();

// The label of a rotary switch's position control: text 81 in CurrentLanguage, read
// through TypeCompoVisual, which takes no lock. "?" when no rotary control came back.
std::u16string rotaryLabel();

}  // namespace host
