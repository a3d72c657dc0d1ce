/* SPDX-License-Identifier: MIT */
// CP949 character boundaries for the functions that must never split a
// double-byte character when they cut or bound a text.
//
// A lead byte 0x81..0xFE followed by a trail byte (0x41..0x5A, 0x61..0x7A,
// 0x81..0xFE) is one character; any other byte stands alone, so malformed
// text is still cut somewhere safe and passes through unharmed.
#pragma once

#include <cstddef>
#include <cstring>

namespace orrery::cp949 {

inline bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

inline bool IsTrailByte(unsigned char c) {
    return (c >= 0x41 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A) || (c >= 0x81 && c <= 0xFE);
}

// Length (1 or 2) of the character that starts at s[i], of n bytes in all.
inline std::size_t CharLen(const char *s, std::size_t i, std::size_t n) {
    if (i + 1 < n && IsLeadByte(static_cast<unsigned char>(s[i])) &&
        IsTrailByte(static_cast<unsigned char>(s[i + 1])))
        return 2;
    return 1;
}

// The INI format's rule: a lead byte and the byte after it, whatever that
// is, are one character (1 or 2 bytes).
inline std::size_t PairLen(const char *s, std::size_t i, std::size_t n) {
    return (i + 1 < n && IsLeadByte(static_cast<unsigned char>(s[i]))) ? 2 : 1;
}

// The longest prefix of s[0..n) of at most limit bytes that ends on a
// character boundary (characters as charLen measures them).
inline std::size_t Boundary(const char *s, std::size_t n, std::size_t limit,
                            std::size_t (*charLen)(const char *, std::size_t, std::size_t) = CharLen) {
    if (n <= limit)
        return n;
    std::size_t i = 0;
    while (i < n) {
        std::size_t c = charLen(s, i, n);
        if (i + c > limit)
            break;
        i += c;
    }
    return i;
}

// Copies src into dst of cap bytes (cap >= 1), cut on a character boundary
// so that the terminator always fits. A NULL src gives "".
inline void CopyBounded(char *dst, std::size_t cap, const char *src) {
    if (!dst || cap == 0)
        return;
    if (!src) {
        dst[0] = '\0';
        return;
    }
    std::size_t n = 0;
    while (n < cap && src[n])
        ++n;
    if (n >= cap)
        n = Boundary(src, n, cap - 1);
    std::memmove(dst, src, n);
    dst[n] = '\0';
}

} // namespace orrery::cp949
