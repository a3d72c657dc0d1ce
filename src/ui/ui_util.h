/* SPDX-License-Identifier: MIT */
// Small helpers shared by the user-interface families: attribute reads that
// keep the caller's value when the read fails, saturating conversions, texts
// cut to a byte limit on a character boundary, and state that lives beside
// the user-interface model.
#pragma once

#include "orrery.h"

#include "frame/cp949.h"
#include "frame/text_util.h"
#include "frame/runtime/ui_model.h"

#include <climits>
#include <string>

namespace orrery::ui {

// A value held by the model as a number, brought into the int range.
inline int ClampToInt(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

// Attribute reads: *out changes only when the read succeeds.
inline void ReadCtrlInt(int panel, int control, int attr, int *out) {
    rt::Value v;
    if (rt::GetCtrlAttribute(panel, control, attr, &v) >= 0)
        *out = rt::AsInt(v);
}

inline void ReadPanelInt(int panel, int attr, int *out) {
    rt::Value v;
    if (rt::GetPanelAttribute(panel, attr, &v) >= 0)
        *out = rt::AsInt(v);
}

inline int CtrlInt(int panel, int control, int attr) {
    int value = 0;
    ReadCtrlInt(panel, control, attr, &value);
    return value;
}

inline int PanelInt(int panel, int attr) {
    int value = 0;
    ReadPanelInt(panel, attr, &value);
    return value;
}

// text cut to at most limit bytes, never inside a double-byte character.
inline std::string Bounded(std::string text, std::size_t limit) {
    text.resize(cp949::Boundary(text.data(), text.size(), limit));
    return text;
}

// Keeps one timer control of the library's on panel: when panel differs from
// *timerPanel, the timer there is discarded and a new one with cb and
// interval is made on panel (*timerControl 0 when it cannot be made).
inline void MoveTimerTo(int panel, int *timerPanel, int *timerControl, rt::CtrlCallback cb, double interval) {
    if (panel == *timerPanel)
        return;
    if (*timerControl > 0) {
        rt::DiscardCtrl(*timerPanel, *timerControl);
        *timerControl = 0;
    }
    *timerPanel = panel;
    int id = rt::NewCtrl(panel, QV_CTRL_TIMER_STYLE, "", 0, 0);
    if (id > 0) {
        rt::InstallCtrlCallback(panel, id, cb, nullptr);
        rt::SetCtrlAttribute(panel, id, QV_ATTR_INTERVAL, interval);
        *timerControl = id;
    }
}

} // namespace orrery::ui
