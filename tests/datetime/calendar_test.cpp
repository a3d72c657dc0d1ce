// SPDX-License-Identifier: MIT
// Calendar, clock, angle, duration and compass-point functions.
#include "orrery.h"

#include "support.h"

#include <climits>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <random>
#include <vector>
#include <string>

namespace orrery::test {
namespace {

// Checks the calendar and text functions against tables of expected answers, and sweeps wide input
// ranges where just a property, such as a bound or a day-by-day step, can be tested. Korean text
// arrives as CP949, so Term converts it before it is compared with u8 literals, while raw-byte
// checks bypass it. Where a call may have to write nothing, the output is filled with a marker
// first, so that silence can be told from a result. The zone-dependent weekday test pins its zone
// through a fixture; the clock test runs in whatever zone the process has.
std::string Term(const std::string &cp949) { return rt::Cp949ToUtf8(cp949); }

// Pins the process's time zone for one test and restores it afterwards.
class ZoneTest : public ::testing::Test {
  protected:
    // May be called repeatedly within a test; the weekday test switches through four zones this
    // way.
    void Pin(const char *zone) { zone_.Set(zone); }

  private:
    // GoogleTest builds a fresh fixture object for each test, so a pinned zone lasts no longer
    // than the test that set it.
    ScopedTimeZone zone_;
};

class CalendarZone : public ZoneTest {};

// The weekday of a date does not depend on the zone, daylight saving or not.
TEST_F(CalendarZone, Weekday) {
    // Weekdays count from 0 for Sunday. The calendar is Gregorian throughout and has a year 0,
    // which is a leap year: 1 January of year 1 is a Monday, 366 days earlier is a Saturday, and
    // so 31 December of year -1 is a Friday, 5.
    struct {
        int y, m, d, wday;
    } cases[] = {
        {2006, 11, 5, 0},   {2006, 13, 1, 1},  // month 13 is January of the next year
        {2006, 11, 0, 2},   {2006, 12, 1, 5},  // day 0 is 31 October
        {2000, 2, 29, 2},   {2000, 3, 0, 2},  {1970, 1, 1, 4}, {2038, 1, 19, 2},
        {2024, 1, 1, 1},    {2006, 0, 1, 4},  // month 0 is December of the year before
        {2006, -11, 1, 6},  // month -11 is January of the year before
        {2006, 1, 366, 1},  // day 366 of 2006 is 1 January 2007
        // Dates that some platforms' conversion cannot represent.
        {1900, 1, 1, 1},    {1600, 3, 1, 3},  {1, 1, 1, 1},   {2400, 2, 29, 2},
        {9999, 12, 31, 5},  {-1, 12, 31, 5},
    };
    // In these POSIX zone strings a positive offset lies west of Greenwich, so KST-9 is nine hours
    // east. The last two also name a daylight saving zone.
    for (const char *zone : {"UTC0", "KST-9", "EST5EDT", "PST8PDT"}) {
        Pin(zone);
        for (const auto &c : cases)
            EXPECT_EQ(QV_GetWeekday(c.y, c.m, c.d), c.wday) << zone << " " << c.y << "-" << c.m << "-" << c.d;
        // Summer dates, where the zones above keep daylight saving time.
        EXPECT_EQ(QV_GetWeekday(2006, 7, 4), 2) << zone;
        // US clocks went forward on this Sunday, so a weekday worked out from local seconds would
        // meet a 23-hour day here.
        EXPECT_EQ(QV_GetWeekday(2023, 3, 12), 0) << zone;
    }
}

// All 343 combinations of the seven values are tried. Most have no agreed weekday, so just the
// range of the result is checked.
TEST(Calendar, WeekdayOfExtremeInputsIsDefined) {
    const int extremes[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, INT_MAX - 1, INT_MAX};
    for (int y : extremes)
        for (int m : extremes)
            for (int d : extremes) {
                int w = QV_GetWeekday(y, m, d);
                // The remainder operator keeps the sign of its left operand, so a bare % 7 on a
                // negative day count would fail here.
                EXPECT_GE(w, 0);
                EXPECT_LE(w, 6);
            }
}

// Days past the end of January are passed as January days, so the test leans on day overflow. In a
// common year d = 365 is compared with 366, which is 1 January of the next year.
TEST(Calendar, WeekdayAdvancesDayByDay) {
    // Consecutive days advance the weekday by one, across month and year ends.
    for (int y = 1900; y <= 2100; y += 7)
        for (int d = 1; d <= 400; d += 13) {
            int a = QV_GetWeekday(y, 1, d), b = QV_GetWeekday(y, 1, d + 1);
            // The modulo takes Saturday, 6, round to Sunday, 0.
            EXPECT_EQ((a + 1) % 7, b) << y << " day " << d;
        }
}

// The packed form is year * 10000 + month * 100 + day. In the last check the product wraps modulo
// 2^32 and reads as -10000 when taken as an int.
TEST(Calendar, IntegratedDate) {
    EXPECT_EQ(QV_Calc_Integrated_YMD(2006, 11, 5), 20061105L);
    EXPECT_EQ(QV_Calc_Integrated_YMD(0, 12, 31), 1231L);
    EXPECT_EQ(QV_Calc_Integrated_YMD(2006, 13, 45), 20061345L); // no checking
    // Unpacking truncates towards zero, so a negative value gives three negative parts. 2147483647
    // splits into 214748, 36 and 47 with no check on month or day. The lowest value is written as
    // a subtraction because 2147483648 does not fit a 32-bit long.
    struct {
        long iymd;
        int y, m, d;
    } cases[] = {
        {20061105L, 2006, 11, 5}, {1231L, 0, 12, 31},        {0L, 0, 0, 0},
        {-20061105L, -2006, -11, -5}, {2147483647L, 214748, 36, 47}, {-2147483647L - 1, -214748, -36, -48},
    };
    for (const auto &c : cases) {
        // Starting from 9 shows that the zeros expected for input 0 were really written.
        int y = 9, m = 9, d = 9;
        QV_Extract_YMD_from_Integrated_YMD(c.iymd, &y, &m, &d);
        EXPECT_EQ(y, c.y) << c.iymd;
        EXPECT_EQ(m, c.m) << c.iymd;
        EXPECT_EQ(d, c.d) << c.iymd;
    }
    // Values beyond 32 bits wrap, as 32-bit arithmetic always did.
    EXPECT_EQ(QV_Calc_Integrated_YMD(INT_MAX, 0, 0), static_cast<long>(static_cast<int>(2147483647u * 10000u)));
}

TEST(Calendar, HourTime) {
    // 21 minutes are 21 / 60 = 0.35 of an hour.
    EXPECT_DOUBLE_EQ(QV_Calc_Htime(10, 21, 0), 10.35);
    // Seconds are cut, not rounded: 0.999 hours are 59.94 minutes, and 0.94 minutes are 56.4
    // seconds, giving 56. Negative hours do not mirror positive ones: 10.5 gives 30 minutes and 0
    // seconds, but -1.5 gives -29 and -59. Splitting the absolute value and restoring the sign
    // would break that row.
    struct {
        double h;
        int hour, min, sec;
    } cases[] = {
        {10.35, 10, 21, 0}, {10.5, 10, 30, 0}, {0.0, 0, 0, 0}, {23.999, 23, 59, 56}, {-1.5, -1, -29, -59},
        {NAN, 0, 0, 0},
    };
    for (const auto &c : cases) {
        int h = -7, m = -7, s = -7;
        QV_Extract_HMS_from_Htime(c.h, &h, &m, &s);
        EXPECT_EQ(h, c.hour) << c.h;
        EXPECT_EQ(m, c.min) << c.h;
        EXPECT_EQ(s, c.sec) << c.h;
    }
    // Packs and unpacks all 86400 seconds of a day, since many of these fractions have no exact
    // double and a plain truncation could lose a second.
    for (int h = 0; h < 24; ++h)
        for (int m = 0; m < 60; ++m)
            for (int s = 0; s < 60; ++s) {
                int hh, mm, ss;
                // This is the function without the QV_ prefix, unlike the calls around it.
                Extract_HMS_from_Htime(QV_Calc_Htime(h, m, s), &hh, &mm, &ss);
                ASSERT_EQ(hh * 3600 + mm * 60 + ss, h * 3600 + m * 60 + s) << h << ":" << m << ":" << s;
                // The total alone would accept 10:20:60 for 10:21:00, so the minute is compared as
                // well.
                ASSERT_EQ(mm, m);
            }
    int h, m, s;
    QV_Extract_HMS_from_Htime(1e300, &h, &m, &s); // saturates instead of overflowing
    // Minutes and seconds are left unchecked for a saturated hour.
    EXPECT_EQ(h, INT_MAX);
}

TEST(Calendar, SecondTime) {
    EXPECT_EQ(QV_Calc_Stime(1, 2, 5), 3725);
    // Hours do not wrap at 24: 90061 = 25 * 3600 + 1 * 60 + 1. A negative count puts the sign on
    // all three parts.
    struct {
        long st;
        int hour, min, sec;
    } cases[] = {{90061L, 25, 1, 1}, {3725L, 1, 2, 5}, {0L, 0, 0, 0}, {59L, 0, 0, 59}, {-3725L, -1, -2, -5}};
    for (const auto &c : cases) {
        int h, m, s;
        QV_Extract_HMS_from_Stime(c.st, &h, &m, &s);
        EXPECT_EQ(h, c.hour) << c.st;
        EXPECT_EQ(m, c.min) << c.st;
        EXPECT_EQ(s, c.sec) << c.st;
    }
}

TEST(Calendar, DegreesMinutesSeconds) {
    EXPECT_DOUBLE_EQ(QV_Calc_LonLatDegree(127, 30, 0.0), 127.5);
    // Seconds of 60 are accepted and simply added in, so no carry is needed beforehand.
    EXPECT_DOUBLE_EQ(QV_Calc_LonLatDegree(10, 20, 60.0), QV_Calc_LonLatDegree(10, 21, 0.0));
    int d, m;
    double s;
    QV_Extract_DMS_from_LonLatDegree(127.5, &d, &m, &s);
    EXPECT_EQ(d, 127);
    EXPECT_EQ(m, 30);
    EXPECT_DOUBLE_EQ(s, 0.0);
    // No guard: just below 21 minutes stays 20 minutes and almost 60 seconds.
    QV_Extract_DMS_from_LonLatDegree(10.35, &d, &m, &s);
    EXPECT_EQ(d, 10);
    EXPECT_EQ(m, 20);
    EXPECT_LT(s, 60.0);
    // The double nearest 10.35 leaves slightly less than 21 minutes, so truncation gives 20 and
    // the rest shows up as almost 60 seconds. The hour functions above return 21 for the same
    // number.
    EXPECT_NEAR(s, 60.0, 1e-8);
    QV_Extract_DMS_from_LonLatDegree(-37.25, &d, &m, &s);
    EXPECT_EQ(d, -37);
    // The sign goes on the minutes too: -0.25 * 60 = -15.
    EXPECT_EQ(m, -15);
    EXPECT_DOUBLE_EQ(s, 0.0);
    // Each step rounds to double, in every build: extended-precision
    // intermediates would end one unit in the last place away.
    EXPECT_EQ(QV_Calc_LonLatDegree(77, 47, 30.261), 77.79173916666666);
    QV_Extract_DMS_from_LonLatDegree(0.468508, &d, &m, &s);
    EXPECT_EQ(m, 28);
    // Compared exactly, because EXPECT_DOUBLE_EQ tolerates four units in the last place and would
    // hide the drift this guards against. The tail of the number is the rounding error left by the
    // separate steps.
    EXPECT_EQ(s, 6.628799999999941);
}

// Takes the calendar year and a month from 1, and shifts them to the tm convention of years since
// 1900 and months from 0. The weekday is stored as given, with no mktime to correct it, so callers
// can pass one that contradicts the date or lies outside 0 to 6.
std::tm Tm(int year, int mon, int mday, int wday, int hour = 0, int min = 0, int sec = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = mon - 1;
    t.tm_mday = mday;
    t.tm_wday = wday;
    t.tm_hour = hour;
    t.tm_min = min;
    t.tm_sec = sec;
    return t;
}

TEST(Calendar, DateText) {
    const char *names[] = {u8"일요일", u8"월요일", u8"화요일", u8"수요일", u8"목요일", u8"금요일", u8"토요일"};
    // The date stays fixed while the weekday changes, which shows that the name comes from tm_wday
    // and not from the date.
    for (int w = 0; w < 7; ++w) {
        std::tm t = Tm(2006, 11, 5, w);
        char buf[64];
        QV_Generate_Date_string(&t, buf);
        EXPECT_EQ(Term(buf), std::string(u8"2006년 11월 5일 ") + names[w]);
    }
    // A weekday outside 0 to 6 drops the name but keeps the space before it. The year is padded
    // with blanks to four places and may grow beyond them; month and day are not padded.
    struct {
        std::tm t;
        const char *text;
    } cases[] = {
        {Tm(2006, 11, 5, 7), u8"2006년 11월 5일 "},
        {Tm(2006, 11, 5, -1), u8"2006년 11월 5일 "},
        {Tm(999, 1, 1, 1), u8" 999년 1월 1일 월요일"},
        {Tm(12345, 12, 31, 6), u8"12345년 12월 31일 토요일"},
    };
    for (auto &c : cases) {
        char buf[64];
        QV_Generate_Date_string(&c.t, buf);
        EXPECT_EQ(Term(buf), c.text);
    }
    char raw[64];
    std::tm t = Tm(2006, 11, 5, 0);
    QV_Generate_Date_string(&t, raw);
    // Compares the CP949 bytes themselves, so this check does not rest on the converter behind
    // Term.
    EXPECT_STREQ(raw, "2006\xB3\xE2 11\xBF\xF9 5\xC0\xCF \xC0\xCF\xBF\xE4\xC0\xCF");
}

TEST(Calendar, TimeText) {
    std::tm t = Tm(2006, 11, 5, 0, 9, 7, 3);
    char buf[32];
    QV_Generate_Time_string(&t, buf);
    EXPECT_STREQ(buf, "09:07:03");
    // Fields are printed unchecked; two digits is a minimum width, so 123 takes three places and
    // -1 fills its two without a zero.
    t = Tm(2006, 11, 5, 0, 123, -1, 60);
    QV_Generate_Time_string(&t, buf);
    EXPECT_STREQ(buf, "123:-1:60");
}

// The longest texts of any fields fill buffers of exactly the stated sizes
// (heap buffers, so the sanitizer run sees a byte past them): 49 bytes for
// the date, 36 for the time; an ordinary date 24 bytes, an ordinary time 9.
TEST(Calendar, DateAndTimeTextsFitTheirStatedSizes) {
    std::tm t{};
    t.tm_year = INT_MAX - 1899; // year + 1900 wraps to -2147483648
    t.tm_mon = INT_MAX;         // month + 1 wraps to -2147483648
    t.tm_mday = INT_MIN;
    t.tm_wday = 3;
    std::vector<char> date(49, '#');
    QV_Generate_Date_string(&t, date.data());
    EXPECT_EQ(std::strlen(date.data()), 48u);
    EXPECT_EQ(std::string(date.data()),
              "-2147483648\xB3\xE2 -2147483648\xBF\xF9 -2147483648\xC0\xCF \xBC\xF6\xBF\xE4\xC0\xCF");

    std::tm ordinary = Tm(9999, 12, 31, 5);
    std::vector<char> shortDate(24, '#');
    QV_Generate_Date_string(&ordinary, shortDate.data());
    EXPECT_EQ(std::strlen(shortDate.data()), 23u);

    t.tm_hour = INT_MIN;
    t.tm_min = INT_MIN;
    t.tm_sec = INT_MIN;
    std::vector<char> time(36, '#');
    QV_Generate_Time_string(&t, time.data());
    EXPECT_STREQ(time.data(), "-2147483648:-2147483648:-2147483648");

    std::tm clock = Tm(2006, 11, 5, 0, 99, 99, 99);
    std::vector<char> shortTime(9, '#');
    QV_Generate_Time_string(&clock, shortTime.data());
    EXPECT_STREQ(shortTime.data(), "99:99:99");
}

TEST(Calendar, TextFromCallerFormat) {
    // Mode 0 supplies year, month and day, mode 1 hour, minute and second, and mode 2 all six. A
    // format asking for more values than its mode supplies is refused, while surplus values are
    // ignored. Two %99d fields are each acceptable alone, yet together make 198 characters.
    struct {
        const char *form;
        int mode;
        const char *out; // nullptr: unchanged
    } cases[] = {
        {"%04d%02d%02d_%02d%02d%02d.txt", 2, "20061105_090703.txt"},
        {"%04d-%02d-%02d", 0, "2006-11-05"},
        {"%02d%02d%02d", 1, "090703"},
        {"%d%%", 0, "2006%"},
        {"plain", 1, "plain"},
        {"%-6d|%+.3d|%x", 0, "2006  |+011|5"}, // flags, width and precision
        {"%d", 2, "2006"},                    // fewer conversions than values
        {"%04d%02d%02d_%02d%02d%02d.txt", 3, nullptr},  // mode outside the list
        {"%04d%02d%02d_%02d%02d%02d.txt", -1, nullptr},
        {"%04d%02d%02d_%02d%02d%02d.txt", 0, nullptr},  // six values asked, three passed
        {"%s", 2, nullptr},
        {"%d %n", 2, nullptr},
        {"%f", 0, nullptr},
        {"%ld", 0, nullptr},
        {"%*d", 0, nullptr},
        {"%99d%99d", 0, nullptr}, // the result would not fit the work buffer
        {"%", 0, nullptr},
    };
    for (const auto &c : cases) {
        char buf[256] = "untouched";
        // A writable copy, so that no string literal is handed over through a plain char pointer.
        std::string form = c.form;
        char *r = QV_GenString_by_DateTime(buf, form.data(), c.mode, 2006, 11, 5, 9, 7, 3);
        // The destination is returned even when the format or mode was refused, so the return
        // value does not signal failure.
        EXPECT_EQ(r, buf);
        EXPECT_STREQ(buf, c.out ? c.out : "untouched") << c.form << " mode " << c.mode;
    }
    std::string longForm(100, 'x'); // longer than the work buffer
    char buf[256] = "untouched";
    QV_GenString_by_DateTime(buf, longForm.data(), 0, 1, 2, 3, 4, 5, 6);
    EXPECT_STREQ(buf, "untouched");
    // 99 characters and the terminator make 100 bytes, the longest format that still passes; one
    // more was refused above.
    longForm.resize(99);
    QV_GenString_by_DateTime(buf, longForm.data(), 0, 1, 2, 3, 4, 5, 6);
    EXPECT_EQ(std::string(buf), longForm);
}

TEST(Calendar, TextFromTheClock) {
    char form[] = "%04d%02d%02d_%02d%02d%02d";
    char buf[64] = "untouched";
    // The second may change during the call, so the clock is read on both sides and any second in
    // that span is accepted.
    std::time_t before = std::time(nullptr);
    char *r = QV_GenString_by_CurrDateTime(buf, form, 2);
    std::time_t after = std::time(nullptr);
    EXPECT_EQ(r, buf);
    // Eight date digits, an underscore and six time digits.
    ASSERT_EQ(std::strlen(buf), 15u);
    // The text is the local time of some moment between the two readings.
    bool found = false;
    for (std::time_t t = before; t <= after && !found; ++t) {
        std::tm *lt = std::localtime(&t);
        char expect[64];
        std::snprintf(expect, sizeof expect, form, lt->tm_year + 1900, lt->tm_mon + 1, lt->tm_mday, lt->tm_hour,
                      lt->tm_min, lt->tm_sec);
        found = std::string(buf) == expect;
    }
    EXPECT_TRUE(found) << buf;
    char unchanged[16] = "untouched";
    QV_GenString_by_CurrDateTime(unchanged, form, 5);
    EXPECT_STREQ(unchanged, "untouched");
}

TEST(Calendar, DurationText) {
    // Leading units that are zero are left out, but once a larger unit appears the lower ones
    // follow even at zero, as in 3600. In mode 2 a fraction after a minute has three decimals,
    // while lone seconds print as 0.5. Rounding happens per unit with no carry, so 59.9999999
    // reads as 60 seconds, not one minute.
    struct {
        double sec;
        int mode;
        const char *text;
    } cases[] = {
        {3725, 0, u8"1시간 2분 5초"},
        {3725, 1, u8"1시 2분 5초"},
        {3725, 2, "1:02:05"},
        {90061.5, 0, u8"1일 1시간 1분 1.5초"},
        {90061.5, 1, u8"1일 1시 1분 1.5초"},
        {90061.5, 2, u8"1일 1:01:01.500"},
        {90061, 2, u8"1일 1:01:01"},
        {65.25, 2, "1:05.250"},
        {65, 2, "1:05"},
        {65.25, 0, u8"1분 5.25초"},
        {0, 0, u8"0초"},
        {0, 1, u8"0초"},
        {0, 2, "0"},
        {0.5, 2, "0.5"},
        {3600, 0, u8"1시간 0분 0초"},
        {86400, 0, u8"1일 0시간 0분 0초"},
        {3600.25, 2, "1:00:00.250"},
        {59.9999999, 0, u8"60초"},
        {-3725, 0, u8"-1시간 -2분 -5초"},
    };
    for (const auto &c : cases) {
        char buf[128] = "";
        EXPECT_EQ(QVStr_GenString_Time_by_seconds(buf, c.sec, c.mode), 1);
        EXPECT_EQ(Term(buf), c.text) << c.sec << " mode " << c.mode;
    }
    for (int mode : {7, -1, 3}) {
        char buf[16] = "untouched";
        // An unknown mode also returns 1, so the result does not tell whether text was written.
        EXPECT_EQ(QVStr_GenString_Time_by_seconds(buf, 3725, mode), 1);
        EXPECT_STREQ(buf, "untouched");
    }
    char buf[128];
    for (double v : {1e300, -1e300, static_cast<double>(NAN), static_cast<double>(INFINITY)})
        EXPECT_EQ(QVStr_GenString_Time_by_seconds(buf, v, 0), 1); // defined, no overflow
}

// Every input gives a text of at most 39 bytes (the contract's 40-byte
// buffer), and a value beyond the int range reads as the largest one.
TEST(Calendar, DurationTextIsBoundedForEveryInput) {
    // Values on both sides of the int limits, non-finite ones, and tiny ones that might print with
    // a long exponent. In the day loops below, 24854 is the largest day count that leaves room for
    // a full 23:59:59 under 2147483647.
    std::vector<double> values = {1e300, -1e300, 1e20, -1e20, 2147483648.0, 2147483648.5, -2147483649.0,
                                  -2147483649.5, 2147483647.0, 2147483647.999, -2147483648.0, -2147483648.999,
                                  static_cast<double>(NAN), static_cast<double>(INFINITY),
                                  -static_cast<double>(INFINITY), 1e-300, -1.23456789e-300, 4.9e-324};
    // Days with every lower unit at its widest and fractions of many digits.
    for (double days : {1.0, 24854.0, -24854.0})
        for (double f : {0.0, 1.23456789e-7, -1.23456789e-7, 0.9999999, -0.9999999, 0.123456789})
            values.push_back(days * 86400 + (days < 0 ? -1 : 1) * (23 * 3600 + 59 * 60 + 59) + f);
    // A fixed seed makes the engine yield the same bit patterns in every run.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits = rng();
        double v;
        // Random bits cover the whole exponent range, NaN and infinity included. memcpy is the
        // defined way to reinterpret them.
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
        // Under two per cent of random bit patterns have a magnitude between 1 and 2^31, so this
        // adds values spread over and just past the int range.
        values.push_back(std::uniform_real_distribution<double>(-3e9, 3e9)(rng));
    }
    std::size_t longest = 0;
    for (double v : values)
        for (int mode = 0; mode <= 2; ++mode) {
            // Far larger than the 40 bytes allowed, so an overlong text can be measured instead of
            // overrunning. The '#' filling keeps a stray zero byte from ending it early.
            char buf[512];
            std::memset(buf, '#', sizeof buf);
            QVStr_GenString_Time_by_seconds(buf, v, mode);
            std::size_t n = std::strlen(buf);
            longest = std::max(longest, n);
            ASSERT_LT(n, 40u) << v << " mode " << mode;
        }
    EXPECT_GE(longest, 30u); // the bound is near what the widest texts take
    char a[64], b[64];
    QVStr_GenString_Time_by_seconds(a, 1e300, 2);
    QVStr_GenString_Time_by_seconds(b, 2147483647.0, 2);
    EXPECT_STREQ(a, b);
    // 2147483647 = 24855 * 86400 + 11647, and 11647 seconds are 3:14:07.
    EXPECT_EQ(Term(a), u8"24855일 3:14:07");
    QVStr_GenString_Time_by_seconds(a, -1e300, 2);
    QVStr_GenString_Time_by_seconds(b, -2147483648.0, 2);
    EXPECT_STREQ(a, b);
}

TEST(Calendar, WindDirection) {
    // The answers fit (deg + 11.25) / 22.5 truncated and taken modulo 16: 45 gives 2.5, so sector
    // 2, and 348.75 gives 16, back to north. Truncation towards zero keeps -33.74 in the north
    // sector, while -33.75 reaches -1 and gets an empty text. Negative angles are not brought into
    // 0 to 360.
    struct {
        double deg;
        const char *text;
    } cases[] = {
        {0, u8"북"},       {11.24, u8"북"},    {11.25, u8"북북동"}, {45, u8"북동"},     {67.5, u8"북동동"},
        {90, u8"동"},      {112.5, u8"남동동"}, {135, u8"남동"},     {157.5, u8"남남동"}, {180, u8"남"},
        {202.5, u8"남남서"}, {225, u8"남서"},   {247.5, u8"남서서"}, {270, u8"서"},       {292.5, u8"북서서"},
        {315, u8"북서"},   {337.5, u8"북북서"}, {348.74, u8"북북서"}, {348.75, u8"북"},    {720, u8"북"},
        {-20, u8"북"},     {-33.74, u8"북"},   {-33.75, ""},       {-1000, ""},        {NAN, ""},
        {INFINITY, u8"북"}, {-INFINITY, ""},
        // One unit in the last place below a boundary: the sum rounds up to
        // it in double arithmetic, so the next sector.
        {11.249999999999998, u8"북북동"}, {56.24999999999999, u8"북동동"}, {123.74999999999999, u8"남동"},
    };
    for (const auto &c : cases) {
        // The marker shows that the empty text for low angles is written, not merely left over.
        char buf[32] = "untouched";
        QV_GenStr_WindDirection(c.deg, buf);
        EXPECT_EQ(Term(buf), c.text) << c.deg;
    }
}

} // namespace
} // namespace orrery::test
