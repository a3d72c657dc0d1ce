// SPDX-License-Identifier: MIT
// Validation of caller formats: sprintf reads one argument per conversion
// with the type the conversion names, so a format asking for a string, a
// pointer, a double or more values than were passed reads past the
// arguments. Only plain int conversions are let through.
#include "datetime/format_check.h"

#include <cstring>

namespace orrery {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads up to two digits; three or more make the field unacceptable.
bool ReadSmallNumber(const char *&p) {
    int digits = 0;
    while (IsDigit(*p)) {
        if (++digits > 2)
            return false;
        ++p;
    }
    return true;
}

} // namespace

bool IsIntFormat(const char *format, int maxConversions, std::size_t maxLength) {
    if (!format)
        return false;
    // Bounded scan: never look further than one byte past the limit.
    if (std::strlen(format) > maxLength)
        return false;
    int conversions = 0;
    for (const char *p = format; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        bool alternate = false, zero = false;
        for (;; ++p) {
            if (*p == '#')
                alternate = true;
            else if (*p == '0')
                zero = true;
            else if (*p != '-' && *p != '+' && *p != ' ')
                break;
        }
        if (!ReadSmallNumber(p))
            return false;
        bool precision = false;
        if (*p == '.') {
            ++p;
            precision = true;
            if (!ReadSmallNumber(p))
                return false;
        }
        switch (*p) {
        case 'd':
        case 'i':
        case 'u':
            if (alternate)
                return false;
            break;
        case 'x':
        case 'X':
        case 'o':
            break;
        case 'c':
            if (alternate || zero || precision)
                return false;
            break;
        default: // length modifiers, other conversions, '*', '$', end of text
            return false;
        }
        if (++conversions > maxConversions)
            return false;
    }
    return true;
}

} // namespace orrery
