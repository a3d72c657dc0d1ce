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

} // namespace orrery
