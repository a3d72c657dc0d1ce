// A byte-sequence matcher that reads its text once, front to back: on a
// mismatch it falls back along the pattern's own borders instead of
// re-reading bytes, so overlapping candidates are found without rescans.
// Works on strings and on streams alike (feed it one byte at a time).
#pragma once

#include "frame/alloc.h"

#include <cstddef>
#include <cstdlib>

namespace orrery {

class Matcher {
  public:
    // ok() is false when the pattern is empty. A table that cannot be had
    // (or counted) is the fatal stop: without it there is no search.
    Matcher(const char *pattern, std::size_t len) : pattern_(pattern), len_(len) {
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

    ~Matcher() { std::free(border_); }
    Matcher(const Matcher &) = delete;
    Matcher &operator=(const Matcher &) = delete;

    bool ok() const { return ok_; }

    // Takes the next byte; true when it completes an occurrence.
    bool Feed(char c) {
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

  private:
    const char *pattern_;
    std::size_t len_;
    std::size_t *border_ = nullptr;
    std::size_t matched_ = 0;
    bool ok_ = false;
};

} // namespace orrery
