/* SPDX-License-Identifier: MIT */
// The module entry functions (not exported; tests call them directly).
#pragma once

#if defined(_WIN32)
#include <windows.h>
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);
extern "C" BOOL WINAPI DllEntryPoint(HINSTANCE module, DWORD reason, LPVOID reserved);
#else
namespace orrery {
int DllMain(void *module, unsigned long reason, void *reserved);
int DllEntryPoint(void *module, unsigned long reason, void *reserved);
} // namespace orrery
#endif
