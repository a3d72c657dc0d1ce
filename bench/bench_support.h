/* SPDX-License-Identifier: MIT */
// Shared pieces of the benchmarks.
#pragma once

#include <cstddef>

namespace orrery::bench {

// Bytes of heap in use now, and the most in use since the last reset. The
// benchmark executable counts every malloc, calloc, realloc and free.
long long HeapInUse();
long long HeapPeak();
void ResetHeapPeak();

// A directory of its own under the system's temporary directory.
const char *TempDir();
// Removes that directory (the cases remove their own files).
void RemoveTempDir();

} // namespace orrery::bench
