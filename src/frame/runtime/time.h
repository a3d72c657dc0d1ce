/* SPDX-License-Identifier: MIT */
// Calendar time broken down by the operating system: the one place that
// calls localtime, gmtime and mktime (Windows keeps their result per thread, POSIX
// has the reentrant forms).
#pragma once

#include <ctime>

namespace orrery::rt {

// The broken-down local time of t; false when the system cannot convert it.
bool LocalTime(std::time_t t, std::tm *out);
// The same in UTC.
bool UtcTime(std::time_t t, std::tm *out);
// The calendar time of a broken-down local time (normalised in place, as
// mktime does); (time_t)-1 when the system cannot represent it.
std::time_t FromLocalTime(std::tm *tm);

} // namespace orrery::rt
