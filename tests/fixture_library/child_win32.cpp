// The lingering process under Windows: the system's ping, which waits a second between
// echoes, with every inheritable handle the caller has.
#include <windows.h>

#include "fixture_library/fixture_library.h"

namespace fixture {

void startLingeringProcess() {
    wchar_t line[] = L"ping.exe -n 30 127.0.0.1";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, line, nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &started)) {
        return;
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
}

}  // namespace fixture
