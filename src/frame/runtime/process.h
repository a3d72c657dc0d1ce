/* SPDX-License-Identifier: MIT */
// Process exit and the module attach state.
#pragma once

namespace orrery::rt {

// Runs the exit handlers and ends the process with code; never returns.
[[noreturn]] void ExitProcess(int code);

// Module attach and detach of the run-time support.
int AttachModule(void *module);
void DetachModule();
bool ModuleAttached();

} // namespace orrery::rt
