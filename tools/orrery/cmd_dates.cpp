// Commands that show the base-560 numerals, PC identifiers and the calendar
// functions on real input.
#include "command.h"

#include "orrery.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace orrery::cli {
namespace {

// The whole string has to be one decimal int. strtol stops at the first character it cannot use,
// so "12x" leaves *end nonzero and is refused. *out is written only on success.
bool ParseInt(const std::string &s, int *out) {
    char *end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    // Where long has 64 bits, 2147483648 parses without an error and only the range test refuses
    // it. Where long has 32 bits, errno reports it instead. The lower bound is written as a
    // subtraction because 2147483648 does not fit a 32-bit long.
    if (s.empty() || *end || errno || v < -2147483647L - 1 || v > 2147483647L)
        return false;
    *out = static_cast<int>(v);
    return true;
}

// Unlike ParseInt, this stores a result even when it returns false, so callers must test the
// return value before using *out. strtod's special forms such as "inf" and "nan" count as numbers
// here.
bool ParseDouble(const std::string &s, double *out) {
    char *end = nullptr;
    *out = std::strtod(s.c_str(), &end);
    return !s.empty() && !*end;
}

// Address to identifier, with and without the check number; without an
// address, this machine's (its first network adapter's).
int Pcid(const Args &args) {
    if (args.size() > 1) {
        std::fprintf(stderr, "usage: orrery pcid [MAC]   (e.g. 00-1A-2B-3C-4D-5E; none: this machine)\n");
        return 2;
    }
    // An address written like 00-1A-2B-3C-4D-5E takes 17 characters, plus the terminator. The
    // array is filled only when no argument was given, and it is read only under that same
    // condition.
    char own[18];
    if (args.empty() && !QV_GetMAC(own)) {
        std::fprintf(stderr, "orrery pcid: this machine has no network adapter with a hardware address\n");
        return 1;
    }
    std::string mac = args.empty() ? own : args[0];
    if (args.empty())
        std::printf("%s\n", mac.c_str());
    char id[32], checked[32];
    QV_Conv_MAC_to_PCID(mac.data(), id);
    QV_Conv_MAC_to_PCID_with_Check(mac.data(), checked);
    // An empty id is how a failed conversion shows. The test comes after both calls and covers the
    // pair, since both were given the same address.
    if (!id[0]) {
        std::fprintf(stderr, "orrery pcid: not an address of six hexadecimal pairs: %s\n", mac.c_str());
        return 1;
    }
    std::printf("%s\n%s\n", ToTerminal(id).c_str(), ToTerminal(checked).c_str());
    return 0;
}

// Identifier (with or without check) back to the address.
int Mac(const Args &args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: orrery mac PCID\n");
        return 2;
    }
    // The string is a local copy because the conversion takes a writable character pointer.
    std::string id = FromTerminal(args[0]);
    char mac[32];
    if (!QV_Conv_PCID_to_MAC_with_Check(id.data(), mac)) {
        std::fprintf(stderr, "orrery mac: not a valid identifier (or the check number does not match)\n");
        return 1;
    }
    std::printf("%s\n", mac);
    return 0;
}

// A 32-bit value as a base-560 numeral, or a numeral back to its value.
int Numeral(const Args &args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: orrery numeral VALUE|NUMERAL\n");
        return 2;
    }
    const std::string &a = args[0];
    char *end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(a.c_str(), &end, 10);
    // Decimal is tried first, and whatever fails here is read as a numeral below. The '-' test is
    // needed because strtoull accepts a minus sign and wraps: "-18446744073709551615" would come
    // out as 1 with no error.
    if (!a.empty() && !*end && !errno && a[0] != '-' && v <= 0xFFFFFFFFull) {
        char str[32];
        QVSys560_ui_to_String(static_cast<unsigned>(v), str);
        std::printf("%s\n", ToTerminal(str).c_str());
        return 0;
    }
    std::string text = FromTerminal(a);
    unsigned value = 0;
    if (!QVSys560_String_to_ui(text.data(), &value)) {
        std::fprintf(stderr, "orrery numeral: neither a 32-bit value nor a base-560 numeral\n");
        return 1;
    }
    std::printf("%u\n", value);
    return 0;
}

// ParseInt checks only that the three arguments are ints; month and day ranges are not tested
// before they go to the library.
int Weekday(const Args &args) {
    int y, m, d;
    if (args.size() != 3 || !ParseInt(args[0], &y) || !ParseInt(args[1], &m) || !ParseInt(args[2], &d)) {
        std::fprintf(stderr, "usage: orrery weekday YEAR MONTH DAY\n");
        return 2;
    }
    // A tm counts years from 1900 and months from 0, so 2006 11 5 becomes tm_year 106 and tm_mon
    // 10. The weekday is filled in separately, as the zeroed struct would otherwise say Sunday for
    // any date.
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = d;
    t.tm_wday = QV_GetWeekday(y, m, d);
    char text[96];
    QV_Generate_Date_string(&t, text);
    std::printf("%s (day %d of the week, 0 = Sunday; packed %ld)\n", ToTerminal(text).c_str(), t.tm_wday,
                QV_Calc_Integrated_YMD(y, m, d));
    return 0;
}

int Wind(const Args &args) {
    double deg;
    if (args.size() != 1 || !ParseDouble(args[0], &deg)) {
        std::fprintf(stderr, "usage: orrery wind DEGREES\n");
        return 2;
    }
    char out[16];
    QV_GenStr_WindDirection(deg, out);
    // An empty string means the library found no direction. That is still a normal result here,
    // with exit code 0.
    std::printf("%s\n", out[0] ? ToTerminal(out).c_str() : "(no compass point)");
    return 0;
}

int Duration(const Args &args) {
    double sec;
    if (args.size() != 1 || !ParseDouble(args[0], &sec)) {
        std::fprintf(stderr, "usage: orrery duration SECONDS\n");
        return 2;
    }
    // The same value goes through modes 0, 1 and 2, so the differences show side by side.
    for (int mode = 0; mode <= 2; ++mode) {
        char out[128];
        QVStr_GenString_Time_by_seconds(out, sec, mode);
        std::printf("mode %d: %s\n", mode, ToTerminal(out).c_str());
    }
    return 0;
}

int Dms(const Args &args) {
    double deg;
    if (args.size() != 1 || !ParseDouble(args[0], &deg)) {
        std::fprintf(stderr, "usage: orrery dms DEGREES\n");
        return 2;
    }
    int d, m;
    double s;
    QV_Extract_DMS_from_LonLatDegree(deg, &d, &m, &s);
    std::printf("%d deg %d min %.15g sec\n", d, m, s);
    return 0;
}

// These objects are built during start-up and tie each command name to its handler, so a new
// command needs only a handler and one more object here.
Registration pcid({"pcid", "[MAC]", "write an adapter address (default: this machine's) as a PC identifier", Pcid,
                   "00-1A-2B-3C-4D-5E"});
// A hex escape runs on over any hexadecimal digits that follow it. The last one ends properly
// because '(' is not such a digit.
Registration mac({"mac", "PCID", "turn a PC identifier (optional check) back into the address", Mac,
                  "\xEA\xB1\xB8\xED\x99\x80-\xEA\xB2\x80\xEC\xA1\xB1\xEB\x82\xAB(95)"}); // 걸홀-검족낫(95) in UTF-8
Registration numeral({"numeral", "VALUE|NUMERAL", "convert between a 32-bit value and its base-560 numeral", Numeral,
                      "4294967295"});
Registration weekday({"weekday", "YEAR MONTH DAY", "day of the week and Korean date text", Weekday, "2006 11 5"});
// 202.5 is 9 steps of 22.5 degrees from north, the exact centre of the south-southwest sector.
Registration wind({"wind", "DEGREES", "wind direction as one of 16 compass points", Wind, "202.5"});
// 90061.5 is 86400 + 3600 + 60 + 1.5, so the day, hour, minute and second parts are each nonzero.
Registration duration({"duration", "SECONDS", "a duration as text in the three modes", Duration, "90061.5"});
Registration dms({"dms", "DEGREES", "decimal degrees as degrees, minutes and seconds", Dms, "127.5"});

} // namespace
} // namespace orrery::cli
