/* SPDX-License-Identifier: MIT */
// The fault seams that the library's allocations and file operations pass
// through: each answers "no failure" unless a test has armed one (through
// test_hooks.h), so that tests reach the failure paths of real code.
#pragma once

#include <cstddef>

namespace orrery::rt {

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
