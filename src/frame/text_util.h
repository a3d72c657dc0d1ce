/* SPDX-License-Identifier: MIT */
// Small byte-string and number helpers shared by several families.
#pragma once

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace orrery {

// The library's white space: tab, line feed, vertical tab, form feed,
// carriage return and space. The byte is taken as a signed char, so nothing
// from 0x80 up (CP949 lead and trail bytes among them) is ever white.
inline bool IsWhite(char c) {
    signed char s = static_cast<signed char>(c);
    return s == ' ' || (s >= '\t' && s <= '\r');
}

// atoi without undefined behaviour on overflow: the value saturates at the
// 32-bit range.
inline int SafeAtoi(const char *s) {
    long long v = std::strtoll(s, nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

// Double to int, truncating toward zero. Values outside int saturate and NaN
// gives 0, so no input makes the conversion undefined.
inline int TruncToInt(double x) {
    if (std::isnan(x))
        return 0;
    if (x >= 2147483647.0)
        return INT_MAX;
    if (x <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(x);
}

} // namespace orrery
