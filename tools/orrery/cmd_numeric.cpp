// Commands that show the numeric and date-time families on real input.
#include "command.h"

#include "orrery.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace orrery::cli {
namespace {

bool ParseNumber(const std::string &text, double &out) {
    if (text.empty())
        return false;
    char *end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return *end == '\0' && errno == 0;
}

// Ranks the numbers both ways and sorts them with a companion array that
// remembers where each came from.
int Sort(const Args &args) {
    std::vector<double> values;
    for (const std::string &a : args) {
        double v;
        if (!ParseNumber(a, v)) {
            std::fprintf(stderr, "orrery sort: '%s' is not a number\n", a.c_str());
            return 2;
        }
        values.push_back(v);
    }
    if (values.empty() || values.size() > 100000) {
        std::fprintf(stderr, "orrery sort: give 1 to 100000 numbers\n");
        return 2;
    }
    int n = static_cast<int>(values.size());
    std::vector<int> idx(n);
    for (int mode : {0, 1}) {
        int ok = QV_Indexing_double(mode, n, values.data(), idx.data());
        std::printf("%s ranking (result %d):", mode == 1 ? "descending" : "ascending ", ok);
        for (int k : idx)
            std::printf(" %d", k);
        std::printf("\n");
    }
    std::vector<double> origin(n);
    for (int k = 0; k < n; ++k)
        origin[k] = k;
    QV_Sort_doubleArray(0, 2, n, values.data(), origin.data());
    std::printf("sorted with their positions:");
    for (int k = 0; k < n; ++k)
        std::printf(" %g@%d", values[k], static_cast<int>(origin[k]));
    std::printf("\n");
    double max = values[0], min = values[0];
    Find_Max_Min_value(values.data(), 5, n, &max, &min);
    std::printf("range: %g .. %g\n", min, max);
    return 0;
}

// Scales a value to its SI prefix.
int Unit(const Args &args) {
    double value;
    if (args.size() != 2 || !ParseNumber(args[0], value)) {
        std::fprintf(stderr, "usage: orrery unit VALUE UNIT\n");
        return 2;
    }
    std::string base = FromTerminal(args[1]);
    if (base.size() > 200) {
        std::fprintf(stderr, "orrery unit: unit too long\n");
        return 2;
    }
    char unit[256];
    for (int mode : {0, 1}) {
        double scaled = QV_Adj_val_unit(value, base.data(), unit, mode);
        std::printf("%.15g %s\n", scaled, ToTerminal(unit).c_str());
    }
    return 0;
}

// Interpolates in a table given as x,y pairs: orrery interp X  x0,y0 x1,y1 ...
int Interp(const Args &args) {
    double at;
    if (args.size() < 3 || !ParseNumber(args[0], at)) {
        std::fprintf(stderr, "usage: orrery interp X x0,y0 x1,y1 ...\n");
        return 2;
    }
    std::vector<double> x, y;
    for (std::size_t k = 1; k < args.size(); ++k) {
        std::string::size_type comma = args[k].find(',');
        double xv, yv;
        if (comma == std::string::npos || !ParseNumber(args[k].substr(0, comma), xv) ||
            !ParseNumber(args[k].substr(comma + 1), yv)) {
            std::fprintf(stderr, "orrery interp: '%s' is not a point x,y\n", args[k].c_str());
            return 2;
        }
        x.push_back(xv);
        y.push_back(yv);
    }
    int n = static_cast<int>(x.size());
    std::printf("y at x = %g: %.15g\n", at, QV_LinearInterp(x.data(), y.data(), n, at));
    std::printf("first x where y reaches %g: %.15g\n", at, QV_LinearInterp_NotSortedArrayY(x.data(), y.data(), n, at));
    return 0;
}

// Shows the current time in every text form of the date-time record, and
// in a caller format when one is given.
int Now(const Args &args) {
    QV_DATETIME local{}, utc{};
    QV_DATETIME_Get_Current(&local);
    QV_DATETIME_GetUTC(&utc, local.ltime);
    std::printf("time value %ld\n", local.ltime);
    char text[256];
    for (int mode : {0, 1, 10, 20, 21}) {
        QV_DATETIME_Generate_String(&local, text, mode);
        std::printf("  local mode %2d: %s\n", mode, ToTerminal(text).c_str());
    }
    QV_DATETIME_Generate_String(&utc, text, 20);
    std::printf("  UTC   mode 20: %s\n", text);
    if (!args.empty()) {
        std::string format = FromTerminal(args[0]);
        if (format.size() >= sizeof text) {
            std::fprintf(stderr, "orrery now: format too long\n");
            return 2;
        }
        std::strcpy(text, format.c_str());
        QV_DATETIME_Generate_String(&local, text, 30);
        if (format == text && format.find('%') != std::string::npos)
            std::printf("  format refused (only up to six int conversions, 99 characters): %s\n", args[0].c_str());
        else
            std::printf("  local mode 30: %s\n", ToTerminal(text).c_str());
    }
    FILE *fp = std::tmpfile();
    if (fp) {
        fwrite_QV_DATETIME(&local, 1, fp);
        std::rewind(fp);
        std::printf("  as a 7-byte record:");
        for (int c; (c = std::fgetc(fp)) != EOF;)
            std::printf(" %02X", c);
        std::printf("\n");
        std::fclose(fp);
    }
    return 0;
}

Registration sortCommand({"sort", "NUMBERS...", "rank numbers and sort them with a companion array", Sort,
                          "3 1 2 5 5 -0.5"});
Registration unitCommand({"unit", "VALUE UNIT", "scale a value to its SI prefix", Unit, "0.0000025 V"});
Registration interpCommand({"interp", "X x0,y0 x1,y1 ...", "interpolate in a table of points", Interp,
                            "15 0,0 10,100 20,400"});
Registration nowCommand({"now", "[FORMAT]", "the current time as date-time record texts", Now,
                         "%04d%02d%02d_%02d%02d%02d.txt"});

} // namespace
} // namespace orrery::cli
