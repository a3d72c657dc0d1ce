// SPDX-License-Identifier: MIT
// The date and time family: binary date-time records, the clock, durations,
// compass points and the day of the week.
#include "command.h"

#include "orrery.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace orrery::cli {
namespace {

// The record as "YYYY-MM-DD hh:mm:ss".
std::string Text(const QV_DATETIME &record) {
    // The library gets a copy, so the caller's const record stays out of its reach.
    QV_DATETIME copy = record;
    char text[64] = "";
    QV_DATETIME_Generate_String(&copy, text, 20);
    return text;
}

// Drops wday, yday and isdst so that long records can share Text, Json and OutOfRange with the
// short ones.
QV_DATETIME Short(const QV_DATETIME2 &r) {
    QV_DATETIME t{};
    t.year = r.year;
    t.month = r.month;
    t.day = r.day;
    t.hour = r.hour;
    t.minute = r.minute;
    t.second = r.second;
    return t;
}

// The object is left open on purpose: callers append their own fields and must add the closing
// brace. Even with every number at full int width the text stays under 160 bytes.
std::string Json(const QV_DATETIME &r) {
    char text[160];
    std::snprintf(text, sizeof text, "{\"year\": %u, \"month\": %d, \"day\": %d, \"hour\": %d, \"minute\": %d, \"second\": %d",
                  static_cast<unsigned>(r.year), r.month, r.day, r.hour, r.minute, r.second);
    return text;
}

// Century years are leap only when divisible by 400: 2000 is, 1900 is not.
bool IsLeap(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already lie in 1..12, because it indexes the table directly. Both callers check
// it before they call.
int DaysIn(long long year, long long month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// The fields of a record outside their ranges, by name ("" when none).
std::string OutOfRange(const QV_DATETIME &r) {
    std::string names;
    // Names are joined with ", ", and DatetimeDump splits on exactly that separator for its JSON
    // list, so the two have to change together.
    auto check = [&](bool ok, const char *name) {
        if (!ok)
            names += (names.empty() ? "" : ", ") + std::string(name);
    };
    bool monthOk = r.month >= 1 && r.month <= 12;
    check(r.year >= 1 && r.year <= 9999, "year");
    check(monthOk, "month");
    // The day limit depends on a valid month; with a bad one the day is held only to 31, which
    // also keeps DaysIn inside its table. Month 13 day 31 reports "month" alone, while April 31
    // reports "day".
    check(r.day >= 1 && r.day <= (monthOk ? DaysIn(r.year, r.month) : 31), "day");
    check(r.hour >= 0 && r.hour <= 23, "hour");
    check(r.minute >= 0 && r.minute <= 59, "minute");
    check(r.second >= 0 && r.second <= 59, "second");
    return names;
}

} // namespace

// Works in two passes: the file is read whole to check its size, then opened again and read record
// by record through the library. Output gathers in one string that is printed at the end, so a
// read error midway prints no partial listing.
int DatetimeDump(const Call &call) {
    bool wide = call.Has("--long"), json = call.Has("--json");
    const long size = wide ? 11 : 7;
    InputFile file(call.args[0]);
    const std::string shown = file.IsStdin() ? std::string("standard input") : call.args[0];
    if (IsDirectory(file.Path()))
        IoFailed(shown + " is a directory, not a file of date-time records");
    // The whole file first: one that does not hold whole records is refused
    // before anything is printed.
    std::string bytes;
    int err = 0;
    if (!ReadBytes(file.Path(), &bytes, &err))
        CannotRead(call.args[0], err);
    // A 25-byte file read as short records leaves 25 % 7 = 4, and the message says 3 records and 4
    // bytes. Size alone cannot tell the layouts apart: 77 bytes is 11 short records or 7 long
    // ones, so the caller has to choose with --long.
    if (bytes.size() % static_cast<std::size_t>(size) != 0)
        Failed(shown + " holds " + std::to_string(bytes.size()) + " bytes, not a whole number of " +
               std::to_string(size) + "-byte records (" + std::to_string(bytes.size() / size) + " records and " +
               std::to_string(bytes.size() % size) + " bytes" + (wide ? "" : "; --long reads 11-byte records") +
               "); nothing printed");
    errno = 0;
    std::FILE *fp = std::fopen(file.Path().c_str(), "rb");
    if (!fp)
        CannotRead(call.args[0], errno);
    std::string out = json ? "[" : "";
    long records = 0, marked = 0;
    // The count rises only after a record is handled, since the breaks skip the increment. At the
    // end it equals the number of records read, and inside the loop zero marks the first.
    for (;; ++records) {
        std::string line, bad;
        if (wide) {
            QV_DATETIME2 r{};
            // A short read ends the loop for end of file and for errors alike; ferror tells them
            // apart afterwards.
            if (fread_QV_DATETIME2(&r, 1, fp) != 1)
                break;
            bad = OutOfRange(Short(r));
            if (r.wday < 0 || r.wday > 6)
                bad += std::string(bad.empty() ? "" : ", ") + "wday";
            // yday counts from 0, so 365 is the last day of a leap year. It is not checked against
            // the record's own year.
            if (r.yday > 365)
                bad += std::string(bad.empty() ? "" : ", ") + "yday";
            char more[80];
            // The leading comma continues the object that Json left open.
            if (json)
                std::snprintf(more, sizeof more, ", \"wday\": %d, \"yday\": %u, \"isdst\": %d", r.wday,
                              static_cast<unsigned>(r.yday), r.isdst);
            else
                std::snprintf(more, sizeof more, " wday %d yday %u isdst %d", r.wday, static_cast<unsigned>(r.yday),
                              r.isdst);
            line = (json ? Json(Short(r)) : Text(Short(r))) + more;
        } else {
            QV_DATETIME r{};
            if (fread_QV_DATETIME(&r, 1, fp) != 1)
                break;
            bad = OutOfRange(r);
            line = json ? Json(r) : Text(r);
        }
        if (!bad.empty())
            ++marked;
        if (json) {
            std::string list;
            // Splits the joined names back into quoted strings. For "month, day" the comma is at
            // 5, so "month" is taken, the search resumes at 7, and "day" ends the loop because no
            // comma follows.
            for (std::size_t at = 0; at <= bad.size() && !bad.empty();) {
                std::size_t comma = bad.find(", ", at);
                std::string name = bad.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
                list += (list.empty() ? "\"" : ", \"") + name + "\"";
                if (comma == std::string::npos)
                    break;
                at = comma + 2;
            }
            // Closes the object; out_of_range appears only when there is something to list.
            line += (list.empty() ? std::string() : ", \"out_of_range\": [" + list + "]") + "}";
            out += std::string(records ? ",\n " : "\n ") + line;
        } else {
            out += line + (bad.empty() ? "" : "  (out of range: " + bad + ")") + "\n";
        }
    }
    // The error flag has to be read while the stream is open, and errno saved before fclose can
    // change it.
    bool failed = std::ferror(fp) != 0;
    err = errno;
    std::fclose(fp);
    if (failed)
        CannotRead(call.args[0], err);
    // With no records the result is "[]" on one line.
    if (json)
        out += records ? "\n]\n" : "]\n";
    Print(out);
    // Bad fields do not fail the command. The summary goes to standard error, so the listing
    // itself stays unmixed.
    if (marked && !json)
        PrintError("orrery datetime dump: " + std::to_string(marked) + " of " + std::to_string(records) +
                   " records have fields out of range (marked)\n");
    return kDone;
}

int DatetimeNow(const Call &call) {
    QV_DATETIME now{};
    // The clock is read once, so the JSON fields and their text describe the same second.
    QV_DATETIME_Get_Current(&now);
    const std::string *formatArg = call.Value("--format");
    if (call.Has("--json")) {
        if (formatArg)
            Usage("--json and --format do not go together");
        Print(Json(now) + ", \"text\": " + JsonString(Text(now)) + "}\n");
        return kDone;
    }
    if (!formatArg) {
        Print(Text(now) + "\n");
        return kDone;
    }
    std::string format = ToLibrary(*formatArg, "F");
    char text[1024];
    // The length is measured after conversion, so it counts bytes in the library's encoding, not
    // characters typed. This bound also keeps the strcpy below within its buffer.
    if (format.size() >= 100)
        Usage("the format is longer than 99 characters");
    std::strcpy(text, format.c_str());
    // The buffer is both the format going in and the result coming out, so the original is kept in
    // format for the comparison that follows. A format without '%' may come back unchanged, which
    // is why that comparison also looks for one.
    QV_DATETIME_Generate_String(&now, text, 30);
    // The library leaves an unsuitable format as it is.
    if (format == text && format.find('%') != std::string::npos)
        Usage("the format '" + *formatArg +
              "' asks for something other than six ints (%d %i %u %x %X %o %c with flags, width, precision)");
    Print(FromLibrary(text) + "\n");
    return kDone;
}

int Duration(const Call &call) {
    double seconds = ParseNumber(call.args[0], "SECONDS");
    // The limits are symmetric, so -2147483648 is refused as well and the whole seconds fit an int
    // with either sign.
    if (seconds > 2147483647.0 || seconds < -2147483647.0)
        Usage("SECONDS " + call.args[0] + " is out of range (within ±2147483647)");
    int style = 0;
    if (const std::string *s = call.Value("--style")) {
        if (*s != "0" && *s != "1" && *s != "2")
            Usage("style '" + *s + "' is not 0, 1 or 2");
        // The check above leaves a single character '0' to '2', so the subtraction gives the style
        // directly.
        style = (*s)[0] - '0';
    }
    char text[256] = "";
    QVStr_GenString_Time_by_seconds(text, seconds, style);
    Print(FromLibrary(text) + "\n");
    return kDone;
}

int Wind(const Call &call) {
    double degrees = ParseNumber(call.args[0], "DEGREES");
    char text[16] = "";
    QV_GenStr_WindDirection(degrees, text);
    // The buffer starts empty, so an empty result means no direction was written. The limit of
    // -33.75 is one and a half sectors of 22.5 degrees below north.
    if (!text[0])
        Usage("DEGREES " + call.args[0] + " has no compass point (the sectors begin above -33.75)");
    Print(FromLibrary(text) + "\n");
    return kDone;
}

int Weekday(const Call &call) {
    const std::string &date = call.args[0];
    std::size_t d1 = date.find('-');
    // A missing first hyphen is carried on as npos, so one test of d2 covers both hyphens.
    std::size_t d2 = d1 == std::string::npos ? d1 : date.find('-', d1 + 1);
    // The npos test must come first, because the unsigned subtractions after it need real
    // positions. In "2006-11-05" the hyphens are at 4 and 7, giving parts of 4, 2 and 2
    // characters; one-digit months and days pass too.
    if (d2 == std::string::npos || d1 == 0 || d1 > 4 || d2 - d1 - 1 < 1 || d2 - d1 - 1 > 2 ||
        date.size() - d2 - 1 < 1 || date.size() - d2 - 1 > 2 ||
        date.find_first_not_of("0123456789-") != std::string::npos)
        Usage("DATE '" + date + "' is not YYYY-MM-DD");
    long long year = ParseInteger(date.substr(0, d1), "year", 1, 9999);
    long long month = ParseInteger(date.substr(d1 + 1, d2 - d1 - 1), "month", 1, 12);
    // Year and month are checked first because they set the upper limit for the day: 2023-02-29 is
    // refused against 28, while 2024-02-29 passes.
    long long day = ParseInteger(date.substr(d2 + 1), "day", 1, DaysIn(year, month));
    std::tm t{};
    t.tm_year = static_cast<int>(year) - 1900;
    t.tm_mon = static_cast<int>(month) - 1;
    t.tm_mday = static_cast<int>(day);
    t.tm_wday = QV_GetWeekday(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
    char text[64] = "";
    QV_Generate_Date_string(&t, text);
    std::string out = FromLibrary(text);
    while (!out.empty() && out[0] == ' ')
        out.erase(0, 1);
    Print(out + "\n");
    return kDone;
}

} // namespace orrery::cli
