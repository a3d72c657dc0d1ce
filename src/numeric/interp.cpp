// SPDX-License-Identifier: MIT
// Linear interpolation in point tables, the inverse search in a table whose
// y values are not ordered, and SI-prefix scaling of a value with its unit.
#include "orrery.h"

#include "frame/fatal.h"

#include <cfloat>
#include <cmath>
#include <cstring>

// Every build rounds each double operation to double, as the results here
// are defined: a 32-bit x86 build must compute in SSE2 registers, never in
// the x87 unit's wider ones (the toolchain file sets -msse2 -mfpmath=sse; a
// configure that drops those flags stops here).
#if FLT_EVAL_METHOD != 0
#error "double arithmetic must be evaluated in double precision (x86: -msse2 -mfpmath=sse)"
#endif

namespace orrery {
namespace {

// One row of the prefix table: magnitudes from `from` (inclusive) up to the
// next row are multiplied by `factor`. The factors are multipliers on
// purpose: stored values were scaled this way and must round the same.
struct Prefix {
    double from;
    double factor;
    const char *text;
};

constexpr Prefix kPrefixes[] = {
    {1e18, 1e-18, "E"},  {1e15, 1e-15, "P"}, {1e12, 1e-12, "T"}, {1e9, 1e-9, "G"},
    {1e6, 1e-6, "M"},    {1e3, 1e-3, "k"},   {1.0, 1.0, ""},     {1e-3, 1e3, "m"},
    {1e-6, 1e6, "\xA5\xEC"}, // μ in CP949
    {1e-9, 1e9, "n"},    {1e-12, 1e12, "p"}, {1e-15, 1e15, "f"},
};

} // namespace
} // namespace orrery

using namespace orrery;

extern "C" {

ORRERY_API double ORRERY_CALL QV_LinearInterp(double *x, double *y, int Num, double x_value) try {
    // Too few points for a segment: a single point is a constant, none is 0.
    if (Num < 1)
        return 0.0;
    if (Num < 2)
        return y[0];
    double slope;
    int base;
    if (x_value < x[0]) {
        slope = (y[1] - y[0]) / (x[1] - x[0]);
        base = 0;
    } else if (x_value > x[Num - 1]) {
        slope = (y[Num - 1] - y[Num - 2]) / (x[Num - 1] - x[Num - 2]);
        base = Num - 2;
    } else {
        for (int i = 0; i < Num; ++i)
            if (x[i] == x_value)
                return y[i];
        // Neighbours by value, so the interior need not be sorted.
        int lower = 0;
        double bound = x[0];
        for (int i = 0; i < Num; ++i) {
            if (x[i] < x_value && x[i] >= bound) {
                bound = x[i];
                lower = i;
            }
        }
        int upper = Num - 1;
        bound = x[Num - 1];
        for (int i = Num - 1; i >= 0; --i) {
            if (x[i] > x_value && x[i] <= bound) {
                bound = x[i];
                upper = i;
            }
        }
        slope = (y[upper] - y[lower]) / (x[upper] - x[lower]);
        base = lower;
    }
    return slope * (x_value - x[base]) + y[base];
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API double ORRERY_CALL QV_LinearInterp_NotSortedArrayY(double *x, double *y, int Num, double y_value) try {
    if (Num < 1)
        return 0.0;
    int found = -1;
    if (y[0] > y_value) {
        for (int i = 1; i < Num && found < 0; ++i)
            if (y[i] < y_value)
                found = i;
        if (found < 0)
            return x[Num - 1];
    } else if (y[0] < y_value) {
        for (int i = 1; i < Num && found < 0; ++i)
            if (y[i] > y_value)
                found = i;
        if (found < 0)
            return x[0];
    } else {
        return x[0];
    }
    // The chord always runs from the anchor, point 0, to the point found.
    bool anchorLow = y[0] < y[found];
    double ys[2] = {anchorLow ? y[0] : y[found], anchorLow ? y[found] : y[0]};
    double xs[2] = {anchorLow ? x[0] : x[found], anchorLow ? x[found] : x[0]};
    return QV_LinearInterp(ys, xs, 2, y_value);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API double ORRERY_CALL QV_Adj_val_unit(double val, char *base_unit, char *unit, int mode) try {
    std::strcpy(unit, mode != 0 ? "[" : "");
    double magnitude = std::fabs(val);
    double result = val;
    if (magnitude > 0.0) { // neither zero nor NaN
        const char *prefix = "a";
        double factor = 1e18;
        for (const Prefix &row : kPrefixes) {
            if (magnitude >= row.from) {
                prefix = row.text;
                factor = row.factor;
                break;
            }
        }
        result = factor == 1.0 ? val : val * factor;
        std::strcat(unit, prefix);
    }
    std::strcat(unit, base_unit);
    if (mode != 0)
        std::strcat(unit, "]");
    return result;
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
