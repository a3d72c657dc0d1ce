// SPDX-License-Identifier: MIT
// The marker search on bytes and on 16-bit units: every occurrence, also
// overlapping ones, whatever pieces the text arrives in, wherever in a
// sixteen-byte stretch a pattern's ends fall, and on text full of near
// matches that agree with the pattern at one end only.
#include "frame/search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace orrery::test {
namespace {

// The end index of every occurrence of pattern in text, by trying each
// place.
template <class Unit>
std::vector<std::size_t> NaiveEnds(const std::vector<Unit> &text, const std::vector<Unit> &pattern) {
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i + pattern.size() <= text.size(); ++i) {
        bool all = true;
        for (std::size_t k = 0; k < pattern.size() && all; ++k)
            all = text[i + k] == pattern[k];
        if (all)
            ends.push_back(i + pattern.size());
    }
    return ends;
}

// The same through the matcher, text[skip..] fed in pieces of the given
// sizes (cycled), each piece searched again after every hit in it.
template <class Unit>
std::vector<std::size_t> MatcherEnds(const std::vector<Unit> &text, std::size_t skip,
                                     const std::vector<Unit> &pattern, const std::vector<std::size_t> &pieces) {
    BasicMatcher<Unit> m(pattern.data(), pattern.size());
    std::vector<std::size_t> ends;
    std::size_t at = skip, k = 0;
    while (at < text.size()) {
        std::size_t n = std::min(pieces[k++ % pieces.size()], text.size() - at);
        std::size_t from = 0;
        while (from < n) {
            std::size_t past = m.FindIn(text.data() + at + from, n - from);
            if (past == BasicMatcher<Unit>::kNone)
                break;
            from += past;
            ends.push_back(at + from - skip);
        }
        at += n;
    }
    return ends;
}

template <class Unit>
std::vector<Unit> Units(const std::string &s, Unit high) {
    std::vector<Unit> u;
    for (char c : s)
        u.push_back(static_cast<Unit>(static_cast<unsigned char>(c) | high));
    return u;
}

template <class Unit>
void CheckRandom(Unit high) {
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](std::size_t lo, std::size_t hi) { return std::uniform_int_distribution<std::size_t>(lo, hi)(rng); };
        const char *alphabet = seed % 3 == 0 ? "ab" : "ab<>";
        std::string p;
        for (std::size_t i = 0, n = pick(1, seed % 5 == 0 ? 40 : 6); i < n; ++i)
            p += alphabet[pick(0, std::string(alphabet).size() - 1)];
        std::string t;
        for (std::size_t i = 0, n = pick(0, 300); i < n; ++i) {
            // Mostly text that agrees with one end of the pattern.
            switch (pick(0, 5)) {
            case 0: t += p; break;
            case 1: t += p.front(); break;
            case 2: t += p.back(); break;
            default: t += alphabet[pick(0, std::string(alphabet).size() - 1)];
            }
        }
        const std::size_t skip = pick(0, 3); // text not at the buffer's start
        std::vector<Unit> text = Units(std::string(skip, 'z') + t, high);
        std::vector<Unit> pattern = Units(p, high);
        std::vector<std::size_t> pieces{pick(1, 40), pick(1, 5), pick(1, 300)};
        std::vector<Unit> plain(text.begin() + static_cast<std::ptrdiff_t>(skip), text.end());
        ASSERT_EQ(MatcherEnds(text, skip, pattern, pieces), NaiveEnds(plain, pattern))
            << "seed " << seed << " pattern " << p << " text " << t;
    }
}

TEST(FrameSearch, BytesMatchTheNaiveSearch) { CheckRandom<char>(0); }

TEST(FrameSearch, UnitsMatchTheNaiveSearch) {
    CheckRandom<std::uint16_t>(0);
    CheckRandom<std::uint16_t>(0x0100);
}

// A pattern's first unit everywhere before its one occurrence and its last
// unit everywhere after it, the occurrence at every place within and across
// the sixteen-byte stretches of a scan.
template <class Unit>
void CheckEveryPlace() {
    for (std::size_t len : {2u, 3u, 9u, 17u, 33u}) {
        std::vector<Unit> pattern(len, static_cast<Unit>('m'));
        pattern.front() = static_cast<Unit>('<');
        pattern.back() = static_cast<Unit>('>');
        for (std::size_t size = len; size <= 80; ++size) {
            for (std::size_t at = 0; at + len <= size; ++at) {
                std::vector<Unit> text(size);
                for (std::size_t i = 0; i < size; ++i)
                    text[i] = static_cast<Unit>(i < at ? '<' : '>');
                std::copy(pattern.begin(), pattern.end(), text.begin() + static_cast<std::ptrdiff_t>(at));
                BasicMatcher<Unit> m(pattern.data(), pattern.size());
                ASSERT_EQ(m.FindIn(text.data(), size), at + len) << len << " " << size << " " << at;
            }
        }
    }
}

TEST(FrameSearch, AnOccurrenceAtEveryPlaceOfAScan) {
    CheckEveryPlace<char>();
    CheckEveryPlace<std::uint16_t>();
}

// Units that agree with the pattern's in one byte only are no match; nor is
// a pair of bytes at an odd offset that looks like a unit.
TEST(FrameSearch, UnitsMatchWhole) {
    const std::vector<std::uint16_t> pattern{0x003C, 0x0061, 0x003E};
    std::vector<std::uint16_t> text(64, 0x3C3C);
    text[5] = 0x013C;
    text[6] = 0x0061;
    text[7] = 0x003E;
    text[20] = 0x3C00; // bytes 00 3C: with text[19]'s high byte a 3C 00 pair
    text[19] = 0x3C3C;
    text[21] = 0x0061;
    text[22] = 0x3E00;
    BasicMatcher<std::uint16_t> m(pattern.data(), pattern.size());
    EXPECT_EQ(m.FindIn(text.data(), text.size()), BasicMatcher<std::uint16_t>::kNone);
    text[40] = 0x003C;
    text[41] = 0x0061;
    text[42] = 0x003E;
    m.Reset();
    EXPECT_EQ(m.FindIn(text.data(), text.size()), 43u);
}

} // namespace
} // namespace orrery::test
