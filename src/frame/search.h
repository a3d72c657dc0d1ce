/* SPDX-License-Identifier: MIT */
// The one marker search of the library: a matcher that reads its text once,
// front to back. On a mismatch it falls back along the pattern's own borders
// (Knuth-Morris-Pratt) instead of re-reading text, so a search costs time in
// proportion to the text plus the pattern, whatever the pattern looks like:
// a long marker that nearly matches everywhere costs no more than a short one.
// Between candidates it skips ahead to the next place where both the
// pattern's first and last units stand at the right distance (sixteen bytes
// at a time with SSE2, else through memchr for the first unit), so ordinary
// text goes by at the speed of a scan, even text in which the first unit
// alone is common, such as '<' in markup.
//
// The matcher keeps its state between calls, so a text may arrive in pieces:
// one unit at a time (Feed, for streams) or in blocks (FindIn). Matched()
// tells how many of the last units fed begin an occurrence; only those can
// still be part of one.
#pragma once

#include "frame/alloc.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orrery {

template <class Unit>
class BasicMatcher {
  public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // ok() is false when the pattern is empty. A table that cannot be had
    // (or counted) is the fatal stop: without it there is no search. The
    // pattern must outlive the matcher.
    BasicMatcher(const Unit *pattern, std::size_t len) : pattern_(pattern), len_(len) {
        if (len == 0)
            return;
        const long long count = len > static_cast<std::size_t>(-1) / 2 ? -1 : static_cast<long long>(len);
        border_ = static_cast<std::size_t *>(CallocArrayOrStop(count, sizeof(std::size_t), kTypedAllocStop));
        for (std::size_t i = 1, k = 0; i < len; ++i) {
            while (k > 0 && pattern[i] != pattern[k])
                k = border_[k - 1];
            if (pattern[i] == pattern[k])
                ++k;
            border_[i] = k;
        }
        ok_ = true;
    }

    ~BasicMatcher() { std::free(border_); }
    BasicMatcher(const BasicMatcher &) = delete;
    BasicMatcher &operator=(const BasicMatcher &) = delete;

    bool ok() const { return ok_; }
    std::size_t size() const { return len_; }
    // Units at the end of what was fed that begin an occurrence.
    std::size_t Matched() const { return matched_; }
    // Forgets what was fed: the next unit is the start of a new text.
    void Reset() { matched_ = 0; }

    // Takes the next unit; true when it completes an occurrence.
    bool Feed(Unit c) {
        while (matched_ > 0 && c != pattern_[matched_])
            matched_ = border_[matched_ - 1];
        if (c == pattern_[matched_])
            ++matched_;
        if (matched_ == len_) {
            matched_ = border_[len_ - 1];
            return true;
        }
        return false;
    }

    // Feeds text[0, n) up to the first occurrence it completes and returns
    // the index just past that occurrence, or kNone when none completes (all
    // n units are then taken).
    std::size_t FindIn(const Unit *text, std::size_t n) {
        std::size_t i = 0;
        while (i < n) {
            if (matched_ == 0) {
                i = static_cast<std::size_t>(Skip(text + i, n - i) - text);
                if (i == n)
                    break;
            }
            if (Feed(text[i++]))
                return i;
        }
        return kNone;
    }

  private:
    // Where an occurrence may begin in p[0, n), or p + n. Where the whole
    // pattern would lie inside the text both its end units are checked;
    // in the last len - 1 units only the first, since the rest of an
    // occurrence there may come with the next piece of text.
    const Unit *Skip(const Unit *p, std::size_t n) const {
        std::size_t i = 0;
        if (len_ >= 2 && n >= len_) {
            const std::size_t stop = n - (len_ - 1);
            i = SkipToEnds(p, stop);
            if (i < stop)
                return p + i;
        }
        return SkipToFirst(p + i, n - i);
    }

    // The first i < stop with p[i] and p[i + len - 1] equal to the
    // pattern's first and last units, or stop; p[0, stop + len - 1) is text.
    std::size_t SkipToEnds(const Unit *p, std::size_t stop) const {
        const std::size_t last = len_ - 1;
        const Unit tail = pattern_[last];
        std::size_t i = 0;
#if defined(__SSE2__)
        if constexpr (sizeof(Unit) == 1 || sizeof(Unit) == 2) {
            constexpr std::size_t kLanes = 16 / sizeof(Unit);
            const __m128i wantHead = Splat(pattern_[0]), wantTail = Splat(tail);
            for (; i + kLanes <= stop; i += kLanes) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
                const __m128i z = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + last));
                const unsigned hits =
                    static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(Equal(a, wantHead), Equal(z, wantTail))));
                if (hits != 0)
                    return i + LowestBit(hits) / sizeof(Unit);
            }
        }
#endif
        while (i < stop) {
            i = static_cast<std::size_t>(SkipToFirst(p + i, stop - i) - p);
            if (i == stop || p[i + last] == tail)
                return i;
            ++i;
        }
        return stop;
    }

#if defined(__SSE2__)
    static __m128i Splat(Unit u) {
        if constexpr (sizeof(Unit) == 1)
            return _mm_set1_epi8(static_cast<char>(u));
        else
            return _mm_set1_epi16(static_cast<short>(u));
    }
    static __m128i Equal(__m128i a, __m128i b) {
        if constexpr (sizeof(Unit) == 1)
            return _mm_cmpeq_epi8(a, b);
        else
            return _mm_cmpeq_epi16(a, b);
    }
#endif

    // Index of the lowest set bit of a non-zero mask.
    static unsigned LowestBit(unsigned mask) {
#if defined(__GNUC__)
        return static_cast<unsigned>(__builtin_ctz(mask));
#else
        unsigned k = 0;
        while (!(mask & 1u)) {
            mask >>= 1;
            ++k;
        }
        return k;
#endif
    }

    // The first copy of the pattern's first unit in p[0, n), or p + n.
    const Unit *SkipToFirst(const Unit *p, std::size_t n) const {
        if constexpr (sizeof(Unit) == 1) {
            const void *hit = std::memchr(p, static_cast<unsigned char>(pattern_[0]), n);
            return hit ? static_cast<const Unit *>(hit) : p + n;
        } else if constexpr (sizeof(Unit) == 2) {
            // A byte search for the unit's low byte (the first one in
            // memory on a little-endian machine), keeping only hits at the
            // start of a unit that match it whole.
            const auto *bytes = reinterpret_cast<const unsigned char *>(p);
            const std::size_t len = n * 2;
            const Unit first = pattern_[0];
            unsigned char probe;
            std::memcpy(&probe, &first, 1);
            std::size_t from = 0;
            while (from < len) {
                const void *hit = std::memchr(bytes + from, probe, len - from);
                if (!hit)
                    break;
                std::size_t off = static_cast<std::size_t>(static_cast<const unsigned char *>(hit) - bytes);
                if (off % 2 == 0 && p[off / 2] == first)
                    return p + off / 2;
                from = off + 1;
            }
            return p + n;
        } else {
            return std::find(p, p + n, pattern_[0]);
        }
    }

    const Unit *pattern_;
    std::size_t len_;
    std::size_t *border_ = nullptr;
    std::size_t matched_ = 0;
    bool ok_ = false;
};

using Matcher = BasicMatcher<char>;

} // namespace orrery
