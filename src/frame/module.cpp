// SPDX-License-Identifier: MIT
// Module entry: the loader attaches the run-time support at process attach
// and closes it at process detach.
#if defined(_WIN32)
#include <windows.h>
#endif

#include "frame/runtime/process.h"

#if defined(_WIN32)

extern "C" {

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        if (orrery::rt::AttachModule(module) == 0)
            return FALSE;
        break;
    case DLL_PROCESS_DETACH:
        orrery::rt::DetachModule();
        break;
    default:
        break;
    }
    return TRUE;
}

BOOL WINAPI DllEntryPoint(HINSTANCE module, DWORD reason, LPVOID reserved);

BOOL WINAPI DllEntryPoint(HINSTANCE module, DWORD reason, LPVOID reserved) {
    return DllMain(module, reason, reserved);
}

} // extern "C"

#else

namespace orrery {

// The shared library's counterparts of the two entry functions, with the same
// reason codes: 1 process attach, 0 process detach, 2 and 3 thread events.
int DllMain(void *module, unsigned long reason, void *) {
    switch (reason) {
    case 1:
        if (rt::AttachModule(module) == 0)
            return 0;
        break;
    case 0:
        rt::DetachModule();
        break;
    default:
        break;
    }
    return 1;
}

int DllEntryPoint(void *module, unsigned long reason, void *reserved) { return DllMain(module, reason, reserved); }

namespace {
__attribute__((constructor)) void LoadHook() { DllMain(nullptr, 1, nullptr); }
__attribute__((destructor)) void UnloadHook() { DllMain(nullptr, 0, nullptr); }
} // namespace

} // namespace orrery

#endif
