// SPDX-License-Identifier: MIT
// The test program's operator new. Every allocation through it first asks
// the allocation seam (rt::FailNewAfter), so that a test can make an
// allocation deep inside the library fail the way the standard library
// reports it: with std::bad_alloc. The array and aligned forms stay the
// standard library's (or the sanitizer's); they call this one or keep to
// their own pairs.
#include "frame/runtime/test_hooks.h"

#include <cstdlib>
#include <new>

namespace {
void *Allocate(std::size_t size) noexcept {
    if (orrery::rt::NewFails())
        return nullptr;
    return std::malloc(size ? size : 1);
}
} // namespace

void *operator new(std::size_t size) {
    if (void *block = Allocate(size))
        return block;
    throw std::bad_alloc();
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return Allocate(size); }

void operator delete(void *block) noexcept { std::free(block); }
void operator delete(void *block, std::size_t) noexcept { std::free(block); }
void operator delete(void *block, const std::nothrow_t &) noexcept { std::free(block); }
