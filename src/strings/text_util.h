// Small byte-string helpers shared by the string and tagged-text families.
#pragma once

#include <cstddef>

namespace orrery {

// The library's white space: tab, line feed, vertical tab, form feed,
// carriage return and space. The byte is taken as a signed char, so nothing
// from 0x80 up (CP949 lead and trail bytes among them) is ever white.
inline bool IsWhite(char c) {
    signed char s = static_cast<signed char>(c);
    return s == ' ' || (s >= '\t' && s <= '\r');
}

// The largest cut of text[0..len) that fits in max bytes without ending in
// the middle of a CP949 double-byte character (lead bytes 0x81 to 0xFE take
// the next byte with them).
inline std::size_t Cp949Cut(const char *text, std::size_t len, std::size_t max) {
    if (len <= max)
        return len;
    std::size_t i = 0;
    while (i < max) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t step = (c >= 0x81 && c <= 0xFE && i + 1 < len) ? 2 : 1;
        if (i + step > max)
            break;
        i += step;
    }
    return i;
}

} // namespace orrery
