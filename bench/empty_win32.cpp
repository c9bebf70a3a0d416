// The DLL that Kovask.dll's load time is held against: the same C runtime start-up (the
// same static runtime options), a PElectro that does nothing, and nothing else.
#include <windows.h>

#include <cstdint>

extern "C" BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD /*reason*/, LPVOID /*reserved*/) { return TRUE; }

extern "C" __declspec(dllexport) void __stdcall PElectro(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                                         std::uint32_t) {}
