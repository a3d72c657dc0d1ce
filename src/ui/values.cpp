// SPDX-License-Identifier: MIT
// Control value, table and graph helpers: numbers written to and read from
// text controls in a chosen printed form (optionally with a unit and its SI
// prefix), list items chosen by label, table menu and cell helpers, plotting
// the newest part of a series, graph colours and axis ranges.
#include "orrery.h"

#include "frame/fatal.h"
#include "frame/runtime/ui_model.h"
#include "frame/text_util.h"
#include "ui/ui_util.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace orrery::ui {
namespace {

// Texts a control receives or gives: at most this many bytes, as in the
// library's 260-byte work buffer.
constexpr std::size_t kWorkTextMax = 259;
// The unit setters: unit text (brackets, prefix, base unit) and finished text.
constexpr std::size_t kUnitTextMax = 11;
constexpr std::size_t kUnitValueTextMax = 51;
// Labels compared by the label functions.
constexpr std::size_t kLabelMax = 99;
// Significant digits beyond which no double prints differently with %g.
constexpr int kMaxPrecision = 1100;
// Widths and precisions a caller's format may give (at most three digits).
constexpr int kMaxFieldDigits = 3;
// The built-in items of a table's context menu that are hidden.
constexpr int kHiddenTableMenuItems[] = {-4, -3, -2};

// ---------------------------------------------------------------------------
// Caller formats. A format is read into literal text and at most one
// conversion, and the conversion is rebuilt from what was read: the caller's
// text is never handed to printf or scanf as a format, so it cannot make them
// read arguments that were never passed or write through %n.

struct Conversion {
    std::string flags; // of "-+ #0"
    int width = -1;    // -1: none
    int precision = -1;
    char type = 0; // 0: the format has no conversion
};

struct Format {
    std::vector<std::string> literals{std::string()}; // text before the conversion; after it
    Conversion conversion;
};

// Up to kMaxFieldDigits digits at p; false for more.
bool ReadField(const char *&p, int *value) {
    int digits = 0, v = 0;
    while (*p >= '0' && *p <= '9') {
        if (++digits > kMaxFieldDigits)
            return false;
        v = v * 10 + (*p++ - '0');
    }
    *value = digits ? v : -1;
    return true;
}

// Reads format into *out. A conversion is % with flags (printing only), a
// width, a precision (printing only), an optional l and one of the letters
// of `types`; %% is a literal percent sign. False for anything else, or for
// a second conversion.
bool ParseFormat(const char *format, const char *types, bool scanning, Format *out) {
    Format f;
    for (const char *p = format; *p; ++p) {
        if (*p != '%') {
            f.literals.back() += *p;
            continue;
        }
        if (p[1] == '%') {
            f.literals.back() += '%';
            ++p;
            continue;
        }
        if (f.conversion.type)
            return false;
        Conversion c;
        ++p;
        while (!scanning && *p && std::strchr("-+ #0", *p))
            c.flags += *p++;
        if (!ReadField(p, &c.width))
            return false;
        if (*p == '.') {
            if (scanning)
                return false;
            ++p;
            if (!ReadField(p, &c.precision))
                return false;
            if (c.precision < 0)
                c.precision = 0;
        }
        if (*p == 'l')
            ++p;
        if (!*p || !std::strchr(types, *p))
            return false;
        c.type = *p;
        if (c.flags.find('#') != std::string::npos && std::strchr("diu", c.type))
            return false; // undefined for decimal integers
        f.conversion = c;
        f.literals.emplace_back();
    }
    *out = std::move(f);
    return true;
}

constexpr char kDoubleTypes[] = "fFeEgGaA";
constexpr char kLongTypes[] = "diuxXo";

// The format the caller gave when it suits, else the default.
Format CallerFormat(const char *format, const char *types, bool scanning, const char *fallback) {
    Format f;
    if (format && *format && ParseFormat(format, types, scanning, &f))
        return f;
    ParseFormat(fallback, types, scanning, &f);
    return f;
}

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
// printf of one value with a format built here.
template <class T> std::string PrintOne(const std::string &spec, T value) {
    int n = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (n <= 0)
        return std::string();
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    std::snprintf(buffer.data(), buffer.size(), spec.c_str(), value);
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

template <class T> std::string Render(const Format &f, T value, bool isLong) {
    std::string out = f.literals.front();
    const Conversion &c = f.conversion;
    if (!c.type)
        return out;
    std::string spec = "%" + c.flags;
    if (c.width >= 0)
        spec += std::to_string(c.width);
    if (c.precision >= 0)
        spec += "." + std::to_string(c.precision);
    if (isLong)
        spec += 'l';
    spec += c.type;
    return out + PrintOne(spec, value) + f.literals.back();
}

// scanf of one long with a format read by ParseFormat: white space in the
// format skips any white space of the text, other literal bytes must match,
// the conversion skips white space and reads at most its width. False when
// the conversion is not reached or reads no digits.
bool ScanLong(const Format &f, const std::string &text, long *out) {
    std::size_t i = 0, n = text.size();
    for (char want : f.literals.front()) {
        if (IsWhite(want)) {
            while (i < n && IsWhite(text[i]))
                ++i;
        } else if (i < n && text[i] == want) {
            ++i;
        } else {
            return false;
        }
    }
    const Conversion &c = f.conversion;
    if (!c.type)
        return false;
    while (i < n && IsWhite(text[i]))
        ++i;
    std::string field = text.substr(i, c.width > 0 ? static_cast<std::size_t>(c.width) : std::string::npos);
    int base = c.type == 'x' || c.type == 'X' ? 16 : c.type == 'o' ? 8 : c.type == 'i' ? 0 : 10;
    char *end = nullptr;
    long value;
    errno = 0;
    if (c.type == 'd' || c.type == 'i')
        value = std::strtol(field.c_str(), &end, base); // saturates
    else
        value = static_cast<long>(std::strtoul(field.c_str(), &end, base));
    if (end == field.c_str())
        return false;
    *out = value;
    return true;
}

// ---------------------------------------------------------------------------

// Writes text as the control's value with the control hidden meanwhile, and
// gives it back the visibility it had. Returns the status of the write.
int WriteHidden(int panel, int control, const std::string &text) {
    rt::Value visible;
    bool known = rt::GetCtrlAttribute(panel, control, QV_ATTR_VISIBLE, &visible) >= 0;
    int saved = rt::AsInt(visible);
    if (known && saved)
        rt::SetCtrlAttribute(panel, control, QV_ATTR_VISIBLE, 0);
    int status = rt::SetCtrlVal(panel, control, text);
    if (known)
        rt::SetCtrlAttribute(panel, control, QV_ATTR_VISIBLE, saved);
    return status;
}

// The control's text, or false when it cannot be read.
bool ReadText(int panel, int control, std::string *text) {
    rt::Value v;
    if (rt::GetCtrlVal(panel, control, &v, rt::Want::kText) < 0)
        return false;
    *text = Bounded(rt::AsText(v), kWorkTextMax);
    return true;
}

// val scaled to its SI prefix, printed with printed() and followed by the
// unit text.
template <class Print> int WriteWithUnit(int panel, int control, double val, const char *base_unit, int mode,
                                         Print printed) {
    std::string base = base_unit ? base_unit : "";
    std::vector<char> unit(base.size() + 8); // "[", a two-byte prefix, base, "]", terminator
    double scaled = QV_Adj_val_unit(val, base.data(), unit.data(), mode);
    std::string text = printed(scaled) + " " + Bounded(unit.data(), kUnitTextMax);
    return WriteHidden(panel, control, Bounded(text, kUnitValueTextMax));
}

bool SameLabel(int panel, int control, int index, const char *label) {
    std::string item;
    if (rt::GetLabelFromIndex(panel, control, index, &item) < 0)
        return false;
    return std::strcmp(Bounded(item, kLabelMax).c_str(), label) == 0;
}

// The first item whose label is label; -1 when none is.
int FindLabel(int panel, int control, const char *label) {
    int count = 0;
    rt::GetNumListItems(panel, control, &count);
    if (!label)
        return -1;
    for (int i = 0; i < count; ++i)
        if (SameLabel(panel, control, i, label))
            return i;
    return -1;
}

bool ReadNumber(const rt::Value &v, double *out) {
    if (std::holds_alternative<std::string>(v))
        return false;
    *out = rt::AsDouble(v);
    return true;
}

template <class T>
int PlotWindow(int panel, int control, const T *x, const T *y, int num, int window, int type, int plotStyle,
               int pointStyle, int lineStyle, int pointFrequency, int color) {
    int count = num < window ? num : window < 0 ? 0 : window == 0 ? num : window;
    if (count <= 0) {
        rt::DeleteGraphPlot(panel, control, rt::kDeleteAllPlots, 1);
        return 0;
    }
    if (!x || !y)
        return rt::kNullPointer;
    int first = num - count;
    return rt::PlotXY(panel, control, x + first, y + first, count, type, type, plotStyle, pointStyle, lineStyle,
                      pointFrequency, color);
}

void SetManualRange(int panel, int control, int axis, double lower, double upper) {
    double bound = upper > lower ? upper : lower + 1.0;
    rt::SetAxisScalingMode(panel, control, axis, rt::kScaleManual, lower, bound);
}

} // namespace
} // namespace orrery::ui

using namespace orrery;
using namespace orrery::ui;

extern "C" {

ORRERY_API int ORRERY_CALL QV_SetStringVal(int panel, int control, double val, char *str) try {
    Format f = CallerFormat(str, kDoubleTypes, false, "%lg");
    return WriteHidden(panel, control, Bounded(Render(f, val, false), kWorkTextMax));
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API double ORRERY_CALL QV_GetStringVal(int panel, int control, double *val) try {
    std::string text;
    double number = ReadText(panel, control, &text) ? std::strtod(text.c_str(), nullptr) : 0.0;
    if (val)
        *val = number;
    return number;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_SetStringVal_long(int panel, int control, long val, char *modestr) try {
    Format f = CallerFormat(modestr, kLongTypes, false, "%ld");
    return WriteHidden(panel, control, Bounded(Render(f, val, true), kWorkTextMax));
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API long ORRERY_CALL QV_GetStringVal_long(int panel, int control, long *val, char *modestr) try {
    long local = 0;
    long *target = val ? val : &local;
    std::string text;
    if (!ReadText(panel, control, &text)) {
        *target = 0;
        return 0;
    }
    Format f = CallerFormat(modestr, kLongTypes, true, "%ld");
    long scanned;
    if (ScanLong(f, text, &scanned))
        *target = scanned;
    return *target;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_SetStringVal_AdjValUnit(int panel, int control, double val, char *base_unit,
                                                      int mode) try {
    return WriteWithUnit(panel, control, val, base_unit, mode, [](double v) { return PrintOne("%g", v); });
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_SetStringVal_AdjValUnit2(int panel, int control, double val, char *base_unit,
                                                       int precision, int mode) try {
    int digits = std::min(precision, kMaxPrecision);
    return WriteWithUnit(panel, control, val, base_unit, mode, [digits](double v) {
        return digits > 2 ? PrintOne("%." + std::to_string(digits) + "g", v) : PrintOne("%g", v);
    });
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_SetIndexFromLabel(int panel, int control, char *label) try {
    int index = std::max(FindLabel(panel, control, label), 0);
    rt::SetCtrlIndex(panel, control, index);
    return index;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_GetIndexFromLabel(int panel, int control, char *label, int *Index) try {
    int found = FindLabel(panel, control, label);
    if (Index)
        *Index = std::max(found, 0);
    return found;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_HideBuiltInCtrlMenuItem_Table(int panel, int control) try {
    for (int item : kHiddenTableMenuItems)
        rt::HideBuiltInCtrlMenuItem(panel, control, item);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_Swap_double_TableCell(int panel, int control, QVPoint a, QVPoint b) try {
    rt::Value va, vb;
    double da, db;
    // Both cells are read before either is written; a cell that cannot be
    // read as a number leaves both as they are.
    if (rt::GetTableCellVal(panel, control, a.x, a.y, &va, rt::Want::kDouble) < 0 || !ReadNumber(va, &da) ||
        rt::GetTableCellVal(panel, control, b.x, b.y, &vb, rt::Want::kDouble) < 0 || !ReadNumber(vb, &db))
        return;
    rt::SetTableCellAttribute(panel, control, a.x, a.y, QV_ATTR_CTRL_VAL, db);
    rt::SetTableCellAttribute(panel, control, b.x, b.y, QV_ATTR_CTRL_VAL, da);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_PlotXY_Window_double(int panel, int control, double *x, double *y, int num, int window,
                                                   int Plot_Style, int Point_Style, int Line_Style,
                                                   int Point_Frequency, int Color) try {
    return PlotWindow(panel, control, x, y, num, window, rt::kDataDouble, Plot_Style, Point_Style, Line_Style,
                      Point_Frequency, Color);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_PlotXY_Window_float(int panel, int control, float *x, float *y, int num, int window,
                                                  int Plot_Style, int Point_Style, int Line_Style,
                                                  int Point_Frequency, int Color) try {
    return PlotWindow(panel, control, x, y, num, window, rt::kDataFloat, Plot_Style, Point_Style, Line_Style,
                      Point_Frequency, Color);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_GetGraphColor_PlotGrid(int panel, int control, int *bkcolor, int *gridColor) try {
    if (bkcolor)
        ReadCtrlInt(panel, control, QV_ATTR_PLOT_BGCOLOR, bkcolor);
    if (gridColor)
        ReadCtrlInt(panel, control, QV_ATTR_GRID_COLOR, gridColor);
    return 1;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_SetGraphColor_PlotGrid(int panel, int control, int bkcolor, int gridColor) try {
    rt::SetCtrlAttribute(panel, control, QV_ATTR_PLOT_BGCOLOR, bkcolor);
    rt::SetCtrlAttribute(panel, control, QV_ATTR_GRID_COLOR, gridColor);
    return 1;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_Refresh_Graph_LeftYBound(int panel, int control, double Lower, double Upper) try {
    SetManualRange(panel, control, rt::kAxisLeftY, Lower, Upper);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_Refresh_Graph_XBound(int panel, int control, double Lower, double Upper) try {
    SetManualRange(panel, control, rt::kAxisX, Lower, Upper);
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
