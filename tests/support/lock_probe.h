// Whether PluginLock is free: another thread tries a locking export and must get through.
#pragma once

namespace host {

// True when another thread can take PluginLock (through GetCompo) within five seconds.
bool lockIsFree();

}  // namespace host
