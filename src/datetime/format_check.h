/* SPDX-License-Identifier: MIT */
// Checks on caller-supplied printf formats that the library fills with int
// values only.
#pragma once

#include <cstddef>

namespace orrery {

// Longest caller format the date-time texts accept (their work buffer holds
// this many characters and the terminating zero).
inline constexpr std::size_t kIntFormatMaxLength = 99;

// True when format is safe to pass to sprintf followed by maxConversions int
// arguments: at most maxConversions conversions, each one of %d %i %u %x %X
// %o %c with optional flags (- + space 0 #), a width and a precision written
// as digits (each at most 99), and no length modifier; %% is allowed and
// does not count. Everything else (%s, %n, %f, %p, *, positional arguments,
// length modifiers, a lone % at the end) makes the format unsuitable, as
// does a format longer than maxLength characters. A null format is refused.
bool IsIntFormat(const char *format, int maxConversions, std::size_t maxLength = kIntFormatMaxLength);

} // namespace orrery
