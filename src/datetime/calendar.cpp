// SPDX-License-Identifier: MIT
// Calendar, clock and angle arithmetic: weekdays, packed dates, times of day
// as hours or seconds, durations and dates as text, compass points and
// degree-minute-second angles.
#include "orrery.h"

#include "frame/fatal.h"
#include "datetime/format_check.h"
#include "frame/runtime/time.h"
#include "frame/runtime/ui_model.h"
#include "frame/text_util.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace orrery {
namespace {

// Day names by tm_wday (0 = Sunday), CP949.
constexpr const char *kWeekdayNames[7] = {
    "\xC0\xCF\xBF\xE4\xC0\xCF", // 일요일
    "\xBF\xF9\xBF\xE4\xC0\xCF", // 월요일
    "\xC8\xAD\xBF\xE4\xC0\xCF", // 화요일
    "\xBC\xF6\xBF\xE4\xC0\xCF", // 수요일
    "\xB8\xF1\xBF\xE4\xC0\xCF", // 목요일
    "\xB1\xDD\xBF\xE4\xC0\xCF", // 금요일
    "\xC5\xE4\xBF\xE4\xC0\xCF", // 토요일
};

// Compass points by sector of 22.5 degrees, clockwise from north, CP949.
// Next to east and west the intercardinal point comes first.
constexpr const char *kCompassPoints[16] = {
    "\xBA\xCF",                 // 북
    "\xBA\xCF\xBA\xCF\xB5\xBF", // 북북동
    "\xBA\xCF\xB5\xBF",         // 북동
    "\xBA\xCF\xB5\xBF\xB5\xBF", // 북동동
    "\xB5\xBF",                 // 동
    "\xB3\xB2\xB5\xBF\xB5\xBF", // 남동동
    "\xB3\xB2\xB5\xBF",         // 남동
    "\xB3\xB2\xB3\xB2\xB5\xBF", // 남남동
    "\xB3\xB2",                 // 남
    "\xB3\xB2\xB3\xB2\xBC\xAD", // 남남서
    "\xB3\xB2\xBC\xAD",         // 남서
    "\xB3\xB2\xBC\xAD\xBC\xAD", // 남서서
    "\xBC\xAD",                 // 서
    "\xBA\xCF\xBC\xAD\xBC\xAD", // 북서서
    "\xBA\xCF\xBC\xAD",         // 북서
    "\xBA\xCF\xBA\xCF\xBC\xAD", // 북북서
};

// Date text: "%4d년 %d월 %d일 ".
constexpr const char kDateFormat[] = "%4d\xB3\xE2 %d\xBF\xF9 %d\xC0\xCF "; // %4d년 %d월 %d일

// Duration texts by mode and largest unit (days, hours, minutes, seconds).
// Modes 0 and 1 print the seconds with %g; mode 2 is clock-like, with a
// whole-second and a millisecond form.
constexpr const char *kDurationWords[2][4] = {
    {
        "%d\xC0\xCF %d\xBD\xC3\xB0\xA3 %d\xBA\xD0 %g\xC3\xCA", // %d일 %d시간 %d분 %g초
        "%d\xBD\xC3\xB0\xA3 %d\xBA\xD0 %g\xC3\xCA",            // %d시간 %d분 %g초
        "%d\xBA\xD0 %g\xC3\xCA",                               // %d분 %g초
        "%g\xC3\xCA",                                          // %g초
    },
    {
        "%d\xC0\xCF %d\xBD\xC3 %d\xBA\xD0 %g\xC3\xCA", // %d일 %d시 %d분 %g초
        "%d\xBD\xC3 %d\xBA\xD0 %g\xC3\xCA",            // %d시 %d분 %g초
        "%d\xBA\xD0 %g\xC3\xCA",                       // %d분 %g초
        "%g\xC3\xCA",                                  // %g초
    },
};
constexpr const char kClockDaysWhole[] = "%d\xC0\xCF %d:%02d:%02d";    // %d일 %d:%02d:%02d
constexpr const char kClockDaysFrac[] = "%d\xC0\xCF %d:%02d:%06.3f";   // %d일 %d:%02d:%06.3f

// 32-bit wrap-around arithmetic, as the packed values have always had.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1 January 1970 of a proleptic Gregorian date (month 1 .. 12).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    int64_t era = FloorDiv(y, 400);
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The weekday by calendar arithmetic, normalising month and day the way
// mktime does. Used where the platform's conversion cannot represent a date.
int WeekdayByArithmetic(int year, int month, int day) {
    int64_t m0 = static_cast<int64_t>(month) - 1;
    int64_t y = static_cast<int64_t>(year) + FloorDiv(m0, 12);
    int64_t m = m0 - FloorDiv(m0, 12) * 12 + 1;
    int64_t days = DaysFromCivil(y, m, 1) + (static_cast<int64_t>(day) - 1);
    int64_t wd = (days + 4) % 7; // 1 January 1970 was a Thursday
    return static_cast<int>(wd < 0 ? wd + 7 : wd);
}

} // namespace
} // namespace orrery

using namespace orrery;

extern "C" {

ORRERY_API int ORRERY_CALL QV_GetWeekday(int year, int month, int day) try {
    // The platform's conversion first, as hosts have always had it; where it
    // cannot represent the date (before its epoch, beyond its range), the
    // same normalisation done by arithmetic.
    int64_t tmYear = static_cast<int64_t>(year) - 1900;
    if (tmYear >= INT32_MIN && month != INT32_MIN) {
        std::tm tm{};
        tm.tm_year = static_cast<int>(tmYear);
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_isdst = 0;
        std::time_t t = rt::FromLocalTime(&tm);
        std::tm back{};
        if (t != static_cast<std::time_t>(-1) && rt::LocalTime(t, &back))
            return back.tm_wday;
    }
    return WeekdayByArithmetic(year, month, day);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API long ORRERY_CALL QV_Calc_Integrated_YMD(int year, int month, int day) try {
    return Wrap(static_cast<int64_t>(year) * 10000 + static_cast<int64_t>(month) * 100 + day);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_Extract_YMD_from_Integrated_YMD(long iymd, int *year, int *month, int *day) try {
    int64_t v = iymd;
    *day = static_cast<int>(v % 100);
    *month = static_cast<int>(v / 100 % 100);
    *year = Wrap(v / 10000);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API double ORRERY_CALL QV_Calc_Htime(int hour, int min, int sec) try {
    return hour + min / 60.0 + sec / 3600.0;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_Extract_HMS_from_Htime(double Htime, int *hour, int *min, int *sec) try {
    Extract_HMS_from_Htime(Htime, hour, min, sec);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL Extract_HMS_from_Htime(double Htime, int *hour, int *min, int *sec) try {
    // The 0.001 guards let every whole minute and second survive the
    // representation error of hours held as a double.
    int h = TruncToInt(Htime);
    double m = 60.0 * (Htime - h);
    int mi = TruncToInt(m + 0.001);
    *hour = h;
    *min = mi;
    *sec = TruncToInt(60.0 * (m - mi) + 0.001);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_Calc_Stime(int hour, int min, int sec) try {
    return Wrap(static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(min) * 60 + sec);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_Extract_HMS_from_Stime(long Stime, int *hour, int *min, int *sec) try {
    int64_t v = Stime;
    *sec = static_cast<int>(v % 60);
    *min = static_cast<int>(v / 60 % 60);
    *hour = Wrap(v / 3600); // not reduced to a day
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API double ORRERY_CALL QV_Calc_LonLatDegree(int degree, int minute, double second) try {
    return degree + minute / 60.0 + second / 3600.0;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_Extract_DMS_from_LonLatDegree(double lonlatDegree, int *degree, int *minute,
                                                             double *second) try {
    // No guard here: a value just below a whole minute keeps that minute and
    // a second just below 60, which is what stored coordinates were made with.
    int d = TruncToInt(lonlatDegree);
    double m = 60.0 * (lonlatDegree - d);
    int mi = TruncToInt(m);
    *degree = d;
    *minute = mi;
    *second = 60.0 * (m - mi);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_Generate_Date_string(struct tm *newtime, char *StrDate) try {
    int year = Wrap(static_cast<int64_t>(newtime->tm_year) + 1900);
    int month = Wrap(static_cast<int64_t>(newtime->tm_mon) + 1);
    int n = std::sprintf(StrDate, kDateFormat, year, month, newtime->tm_mday);
    if (n > 0 && newtime->tm_wday >= 0 && newtime->tm_wday <= 6)
        std::strcpy(StrDate + n, kWeekdayNames[newtime->tm_wday]);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_Generate_Time_string(struct tm *newtime, char *StrTime) try {
    std::sprintf(StrTime, "%02d:%02d:%02d", newtime->tm_hour, newtime->tm_min, newtime->tm_sec);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API char *ORRERY_CALL QV_GenString_by_DateTime(char *filename, char *form, int mode, int year, int month,
                                                      int day, int hour, int minute, int second) try {
    // The caller's format is filled with ints only; a format that asks for
    // anything else, or for more values than the mode passes, would read
    // past the arguments, so it leaves the output alone. So does a result
    // longer than the work buffer.
    int count = (mode == 0 || mode == 1) ? 3 : mode == 2 ? 6 : -1;
    if (count < 0 || !IsIntFormat(form, count))
        return filename;
    char work[kIntFormatMaxLength + 1];
    int n = -1;
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
    switch (mode) {
    case 0:
        n = std::snprintf(work, sizeof work, form, year, month, day);
        break;
    case 1:
        n = std::snprintf(work, sizeof work, form, hour, minute, second);
        break;
    default:
        n = std::snprintf(work, sizeof work, form, year, month, day, hour, minute, second);
        break;
    }
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    if (n < 0 || static_cast<size_t>(n) >= sizeof work)
        return filename;
    std::memcpy(filename, work, static_cast<size_t>(n) + 1);
    return filename;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API char *ORRERY_CALL QV_GenString_by_CurrDateTime(char *filename, char *form, int mode) try {
    std::tm now{};
    std::time_t t = rt::CurrentTime();
    if (t == static_cast<std::time_t>(-1) || !rt::LocalTime(t, &now))
        return filename; // no clock reading: nothing to write
    return QV_GenString_by_DateTime(filename, form, mode, now.tm_year + 1900, now.tm_mon + 1, now.tm_mday,
                                    now.tm_hour, now.tm_min, now.tm_sec);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVStr_GenString_Time_by_seconds(char *str, double sec, int mode) try {
    if (mode < 0 || mode > 2)
        return 1;
    // Beyond the int range the whole value saturates, and the fraction with
    // it: the text stays within 40 bytes with its terminator for every input.
    if (sec >= 2147483648.0)
        sec = 2147483647.0;
    else if (sec <= -2147483649.0)
        sec = -2147483648.0;
    int w = TruncToInt(sec);
    double f = sec - w;
    int h, m, s;
    QV_Extract_HMS_from_Stime(w, &h, &m, &s);
    int days = h / 24;
    h %= 24;
    double S = s + f;
    int unit = days != 0 ? 0 : h != 0 ? 1 : m != 0 ? 2 : 3;
    if (mode < 2) {
        const char *form = kDurationWords[mode][unit];
        switch (unit) {
        case 0:
            std::sprintf(str, form, days, h, m, S);
            break;
        case 1:
            std::sprintf(str, form, h, m, S);
            break;
        case 2:
            std::sprintf(str, form, m, S);
            break;
        default:
            std::sprintf(str, form, S);
            break;
        }
        return 1;
    }
    bool whole = f < 0.0000001;
    switch (unit) {
    case 0:
        if (whole)
            std::sprintf(str, kClockDaysWhole, days, h, m, s);
        else
            std::sprintf(str, kClockDaysFrac, days, h, m, S);
        break;
    case 1:
        if (whole)
            std::sprintf(str, "%d:%02d:%02d", h, m, s);
        else
            std::sprintf(str, "%d:%02d:%06.3f", h, m, S);
        break;
    case 2:
        if (whole)
            std::sprintf(str, "%d:%02d", m, s);
        else
            std::sprintf(str, "%d:%06.3f", m, S);
        break;
    default:
        std::sprintf(str, "%g", S);
        break;
    }
    return 1;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_GenStr_WindDirection(double winddirect, char *Output) try {
    Output[0] = '\0';
    if (winddirect >= 348.75) {
        std::strcpy(Output, kCompassPoints[0]);
        return;
    }
    // The sector truncates toward zero, so a little below north is still
    // north; the test on the quotient also turns NaN away.
    double q = (winddirect + 11.25) / 22.5;
    if (!(q > -1.0 && q < 16.0))
        return;
    std::strcpy(Output, kCompassPoints[static_cast<int>(q)]);
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
