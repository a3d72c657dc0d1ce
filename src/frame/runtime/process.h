/* SPDX-License-Identifier: MIT */
// Process exit, module attach state and the fault seams that production code
// passes through (tests arm them through test_hooks.h).
#pragma once

#include <cstddef>

namespace orrery::rt {

// Runs the exit handlers and ends the process with code; never returns.
[[noreturn]] void ExitProcess(int code);

// Module attach and detach of the run-time support.
int AttachModule(void *module);
void DetachModule();
bool ModuleAttached();

// Allocation through the seam: nullptr when a test has armed a failure.
void *Calloc(std::size_t count, std::size_t size);
void *Malloc(std::size_t size);

// The file operations a test can make fail: one step of a file replace each,
// a rename (RenameFile), the instance lock (CheckForDuplicateAppInstance) and
// the reads of a file being copied (kRead).
enum class FileOp { kOpenWrite, kWrite, kSync, kKeepMode, kReplace, kRename, kInstanceLock, kRead, kCount };
// True when a test has armed a failure of this use of op.
bool FileOpFails(FileOp op);

} // namespace orrery::rt
