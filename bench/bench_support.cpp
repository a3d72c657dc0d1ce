// SPDX-License-Identifier: MIT
// Heap accounting for the memory cases: the C allocation functions of the
// benchmark executable wrap glibc's and count the usable size of every block.
#include "bench_support.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <string>
#include <unistd.h>

extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
void __libc_free(void *);
}

namespace {

// Constant-initialized, so allocations made before main, during static construction, are already
// counted correctly.
std::atomic<long long> g_inUse{0};
std::atomic<long long> g_peak{0};

void Count(void *p) {
    if (!p)
        return;
    long long now = g_inUse.fetch_add(static_cast<long long>(malloc_usable_size(p))) +
                    static_cast<long long>(malloc_usable_size(p));
    long long peak = g_peak.load();
    // A failed exchange reloads peak, so the loop ends once this thread stores its value or
    // another has stored one at least as high.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

void Uncount(void *p) {
    if (p)
        g_inUse.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
}

} // namespace

extern "C" {

void *malloc(size_t n) {
    void *p = __libc_malloc(n);
    Count(p);
    return p;
}

void *calloc(size_t n, size_t size) {
    void *p = __libc_calloc(n, size);
    Count(p);
    return p;
}

void *realloc(void *old, size_t n) {
    // Read before the call, because old may be freed by it and its size can't be asked for
    // afterwards.
    long long before = old ? static_cast<long long>(malloc_usable_size(old)) : 0;
    void *p = __libc_realloc(old, n);
    // A null result with n nonzero is a failure: the old block lives on and stays counted. With n
    // zero, glibc has freed it, so its size comes off.
    if (p || n == 0) {
        g_inUse.fetch_sub(before);
        Count(p);
    }
    return p;
}

void free(void *p) {
    // Must precede the free, since the size is read from the live block.
    Uncount(p);
    __libc_free(p);
}

void *memalign(size_t align, size_t n) {
    void *p = __libc_memalign(align, n);
    Count(p);
    return p;
}

void *aligned_alloc(size_t align, size_t n) { return memalign(align, n); }

int posix_memalign(void **out, size_t align, size_t n) {
    void *p = memalign(align, n);
    if (!p)
        return 12; // ENOMEM
    *out = p;
    return 0;
}

} // extern "C"

namespace orrery::bench {

long long HeapInUse() { return g_inUse.load(); }
long long HeapPeak() { return g_peak.load(); }
// Restarts the peak at current use, not zero, so HeapPeak() minus an earlier HeapInUse() gives the
// growth.
void ResetHeapPeak() { g_peak.store(g_inUse.load()); }

const char *TempDir() {
    // Initialized once, so every call returns the same directory.
    static const std::string dir = [] {
        const char *base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/orrery-bench-XXXXXX";
        char *d = mkdtemp(&tmpl[0]);
        return d ? std::string(d) : std::string("/tmp");
    }();
    return dir.c_str();
}

} // namespace orrery::bench

// rmdir removes only an empty directory.
void orrery::bench::RemoveTempDir() { rmdir(TempDir()); }
