// How long a host takes to bring the plug-in up: LoadLibrary, PElectro and FreeLibrary of
// Kovask.dll, against the same of an empty DLL, in turns in one run. Windows only: defined
// in load_time_win32.cpp, for the win32 program alone.
#pragma once

namespace bench {

// Prints the median of each and their ratio; returns 0, or 2 when a DLL does not load.
int measureLoadTime(double (*now)());

}  // namespace bench
