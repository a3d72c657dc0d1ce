/* SPDX-License-Identifier: MIT */
// The headless model's shared pieces: the model's attribute codes, the
// lookups of panels, controls and cells, the clock and the screen helpers
// that the model's files (model_*.cpp) share. Only those files include it.
#pragma once

#include "frame/runtime/state.h"

#include "frame/runtime/codepage.h"
#include "frame/runtime/os.h"
#include "frame/runtime/seams.h"
#include "orrery.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace orrery::rt::detail {


using state::Control;
using state::ListItem;
using state::M;
using state::Model;
using state::Panel;

constexpr int kAttrVisible = QV_ATTR_VISIBLE;
constexpr int kAttrLeft = QV_ATTR_LEFT;
constexpr int kAttrTop = QV_ATTR_TOP;
constexpr int kAttrWidth = QV_ATTR_WIDTH;
constexpr int kAttrHeight = QV_ATTR_HEIGHT;
constexpr int kAttrTitle = QV_ATTR_TITLE;
constexpr int kAttrSystemWindow = QV_ATTR_SYSTEM_WINDOW_HANDLE;
constexpr int kAttrStyle = QV_ATTR_CTRL_STYLE;
constexpr int kAttrValue = QV_ATTR_CTRL_VAL;
constexpr int kAttrLabel = QV_ATTR_LABEL_TEXT;
constexpr int kAttrInterval = QV_ATTR_INTERVAL;
constexpr int kAttrEnabled = QV_ATTR_ENABLED;
constexpr int kTimerStyle = QV_CTRL_TIMER_STYLE;
constexpr int kEventTimerTick = QV_EVENT_TIMER_TICK;
constexpr int kDefaultColumnWidth = 80;
constexpr int kDefaultFrameWidth = 4;
constexpr int kDefaultCaptionHeight = 23;

inline bool IsStringStyle(int style) { return style == QV_CTRL_STRING_STYLE || style == QV_CTRL_STRING_STYLE2; }
inline bool IsTextBoxStyle(int style) { return style == QV_CTRL_TEXT_BOX_STYLE || style == QV_CTRL_TEXT_BOX_STYLE2; }
inline bool IsTableStyle(int style) { return style == QV_CTRL_TABLE_STYLE || style == QV_CTRL_TABLE_STYLE2; }

inline double RealClock() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

inline TextSize DefaultMeasure(const Font &, const std::string &text) {
    long long width = 7LL * static_cast<long long>(text.size());
    return TextSize{13, static_cast<int>(std::min<long long>(width, INT_MAX))};
}

// The clock of the model's timers: the provider in use's, so that a
// provider over the model (the tests') may run them on a clock of its own.
inline double Now() { return Timer(); }

inline Panel *FindPanel(int panel) {
    auto it = M().panels.find(panel);
    return it == M().panels.end() ? nullptr : &it->second;
}

// The frame of a new control of a toggle style: the mark and, beside it, the
// label measured in the model's metric.
constexpr int kToggleMark = 16;
constexpr int kToggleGap = 4;

inline int IntAttr(const std::map<int, Value> &attrs, int attr) {
    auto it = attrs.find(attr);
    return it == attrs.end() ? 0 : AsInt(it->second);
}

// v as attr of an object of style holds it; false when it cannot hold it.
inline bool Conform(int attr, int style, const Value &v, Value *out) {
    const bool number = !std::holds_alternative<std::string>(v);
    if (attr == kAttrValue && IsToggleStyle(style)) {
        if (!number)
            return false;
        *out = AsDouble(v) != 0.0 ? 1 : 0;
        return true;
    }
    switch (AttributeKind(attr)) {
    case AttrKind::kInt:
        if (!number)
            return false;
        *out = AsInt(v);
        return !((attr == kAttrWidth || attr == kAttrHeight || attr == QV_ATTR_COLUMN_WIDTH) && AsInt(*out) < 0);
    case AttrKind::kNumber:
        if (!number)
            return false;
        *out = AsDouble(v);
        return true;
    case AttrKind::kText:
        if (number)
            return false;
        *out = v;
        return true;
    case AttrKind::kAny:
        break;
    }
    *out = v;
    return true;
}

inline Control *FindControl(int panel, int control, int *status) {
    Panel *p = FindPanel(panel);
    if (!p) {
        *status = kInvalidPanel;
        return nullptr;
    }
    auto it = p->controls.find(control);
    if (it == p->controls.end()) {
        *status = kInvalidControl;
        return nullptr;
    }
    *status = kOk;
    return &it->second;
}

// The control (panel, control) of the model, or the status that tells why
// there is none (kInvalidPanel, kInvalidControl): the one lookup of every
// operation on a control.
//     ControlRef c = LookupControl(panel, control);
//     if (!c)
//         return c.status;
struct ControlRef {
    Control *control;
    int status;
    operator Control *() const { return control; }
    Control *operator->() const { return control; }
};
inline ControlRef LookupControl(int panel, int control) {
    int status = kOk;
    Control *c = FindControl(panel, control, &status);
    return ControlRef{c, status};
}

// The cell (column, row) of a table control; nullptr (and kIndexOutOfRange)
// outside the table.
inline state::Cell *FindCell(Control *c, int column, int row, int *status) {
    if (column < 1 || row < 1 || column > c->columns || row > c->rows) {
        *status = kIndexOutOfRange;
        return nullptr;
    }
    *status = kOk;
    return &c->cells[{column, row}];
}

inline int ColumnWidth(Control *c, int column) {
    auto it = c->columnAttrs[column].find(QV_ATTR_COLUMN_WIDTH);
    return it == c->columnAttrs[column].end() ? kDefaultColumnWidth : AsInt(it->second);
}

// The rectangle that encloses every monitor.
inline void VirtualScreen(int *left, int *top, int *right, int *bottom) {
    *left = *top = *right = *bottom = 0;
    bool first = true;
    for (const Monitor &mon : Monitors()) {
        long long r = static_cast<long long>(mon.left) + mon.width;
        long long b = static_cast<long long>(mon.top) + mon.height;
        int ri = static_cast<int>(std::clamp<long long>(r, INT_MIN, INT_MAX));
        int bi = static_cast<int>(std::clamp<long long>(b, INT_MIN, INT_MAX));
        if (first) {
            *left = mon.left, *top = mon.top, *right = ri, *bottom = bi;
            first = false;
            continue;
        }
        *left = std::min(*left, mon.left);
        *top = std::min(*top, mon.top);
        *right = std::max(*right, ri);
        *bottom = std::max(*bottom, bi);
    }
}

// Where a panel of the given size starts when centred along one axis of the
// primary monitor.
inline int CentredOnScreen(bool vertical, int size) {
    const auto &mons = Monitors();
    if (mons.empty())
        return 0;
    const Monitor &mon = mons.front();
    long long start = vertical ? mon.top : mon.left;
    long long extent = vertical ? mon.height : mon.width;
    return static_cast<int>(std::clamp<long long>(start + (extent - size) / 2, INT_MIN, INT_MAX));
}

// A popup of the model presentation, told on standard error as UTF-8.
inline void Echo(const char *kind, const std::string &title, const std::string &text) {
    std::string line = std::string("[") + kind + "] " + Cp949ToUtf8(title) + ": " + Cp949ToUtf8(text) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}


} // namespace orrery::rt::detail
