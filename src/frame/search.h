// A byte-sequence matcher that reads its text once, front to back: on a
// mismatch it falls back along the pattern's own borders instead of
// re-reading bytes, so overlapping candidates are found without rescans.
// Works on strings and on streams alike (feed it one byte at a time).
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace orrery {

class Matcher {
  public:
    // ok() is false when the pattern is empty or its table could not be had.
    Matcher(const char *pattern, std::size_t len) : pattern_(pattern), len_(len) {
        if (len == 0)
            return;
        try {
            border_.assign(len, 0);
        } catch (const std::bad_alloc &) {
            return;
        }
        for (std::size_t i = 1, k = 0; i < len; ++i) {
            while (k > 0 && pattern[i] != pattern[k])
                k = border_[k - 1];
            if (pattern[i] == pattern[k])
                ++k;
            border_[i] = k;
        }
        ok_ = true;
    }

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
    std::vector<std::size_t> border_;
    std::size_t matched_ = 0;
    bool ok_ = false;
};

} // namespace orrery
