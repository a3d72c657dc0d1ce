// SPDX-License-Identifier: MIT
// Small numeric helpers: ceiling, the string number, colour parts, single
// bits and swaps.
#include "orrery.h"

#include "frame/fatal.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

unsigned BitMask(int bit, int width) { return bit >= 0 && bit < width ? 1u << bit : 0u; }

} // namespace

extern "C" {

ORRERY_API int ORRERY_CALL QV_ceil(double val) try {
    // Values an int cannot hold would make the truncation undefined: they
    // give the nearest int (and NaN gives 0).
    if (std::isnan(val))
        return 0;
    if (val > static_cast<double>(INT_MAX))
        return INT_MAX;
    if (val <= static_cast<double>(INT_MIN))
        return INT_MIN;
    int i = static_cast<int>(val);
    return val - i <= 0 ? i : i + 1;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_ThinkVal(char *str) try {
    auto byte = [str](std::size_t k) { return static_cast<int>(static_cast<signed char>(str[k])); };
    std::size_t length = std::strlen(str);
    if (length == 0)
        return 0;
    // The sine of an integer never reaches 1 in magnitude, so this is 1; kept
    // in this form because it is how the number has always been defined.
    // Unsigned arithmetic wraps instead of overflowing on huge strings.
    unsigned sum = 1u + static_cast<unsigned>(static_cast<int>(std::sin(static_cast<double>(byte(0)))));
    if (length > 1)
        sum += 2u * static_cast<unsigned>(byte(1));
    for (std::size_t k = 2; k < length; ++k)
        sum += static_cast<unsigned>(byte(k));
    return static_cast<int>(sum);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_GetR(int color) try {
    return (color >> 16) & 0xFF;
} catch (...) {
    orrery::StopOnException();
}
ORRERY_API int ORRERY_CALL QV_GetG(int color) try {
    return (color >> 8) & 0xFF;
} catch (...) {
    orrery::StopOnException();
}
ORRERY_API int ORRERY_CALL QV_GetB(int color) try {
    return color & 0xFF;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_SetBit_uc(unsigned char *val, int bit, int flag) try {
    unsigned mask = BitMask(bit, 8);
    *val = static_cast<unsigned char>(flag == 1 ? *val | mask : *val & ~mask);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_GetBit_uc(unsigned char val, int bit) try {
    return (val & BitMask(bit, 8)) != 0;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_SetBit_us(unsigned short *val, int bit, int flag) try {
    unsigned mask = BitMask(bit, 16);
    *val = static_cast<unsigned short>(flag == 1 ? *val | mask : *val & ~mask);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_GetBit_us(unsigned short val, int bit) try {
    return (val & BitMask(bit, 16)) != 0;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_Swap_int(int *a, int *b) try {
    int t = *a;
    *a = *b;
    *b = t;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_Swap_double(double *a, double *b) try {
    double t = *a;
    *a = *b;
    *b = t;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_Swap_String(char *a, char *b, int n) try {
    if (n == -1) {
        std::size_t la = std::strlen(a), lb = std::strlen(b);
        std::size_t longer = la > lb ? la : lb;
        n = longer > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(longer);
    }
    if (n < 0)
        n = 0;
    for (int k = 0; k < n; ++k) {
        char t = a[k];
        a[k] = b[k];
        b[k] = t;
    }
    a[n] = '\0';
    b[n] = '\0';
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
