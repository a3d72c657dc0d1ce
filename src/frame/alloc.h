/* SPDX-License-Identifier: MIT */
// Type codes, array sizes and the integer work vector.
#pragma once

#include "frame/fatal.h"

#include <cstddef>

namespace orrery {

// The size of every array the library allocates. Counts are ints throughout
// the library, so an array is countable when its element count lies in
// 0 .. INT_MAX, and it can exist when its bytes fit the address space
// (PTRDIFF_MAX). Stores count * size in *bytes and returns true, or returns
// false. Widen before adding to an int: ArrayBytes(1LL + num, ...).
bool ArrayBytes(long long count, std::size_t size, std::size_t *bytes);

// count zero-filled elements of size bytes through the allocation seam; null
// when the array is not countable (see ArrayBytes) or memory runs out.
void *CallocArray(long long count, std::size_t size);
// The same; a failure is the fatal stop with stop's texts.
void *CallocArrayOrStop(long long count, std::size_t size, const AllocStop &stop);

// Element size of an element type code (QVDT_), 0 for a code outside 1..10.
int ElementSize(int dataType);

// Integer vector addressed from lower to upper, both inclusive, with one spare
// element below lower. Not zero-filled. A failed allocation ends the process
// with exit code 1.
int *ivector(int lower, int upper);
void free_ivector(int *v, int lower, int upper);

} // namespace orrery
