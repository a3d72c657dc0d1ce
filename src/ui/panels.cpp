// SPDX-License-Identifier: MIT
// Panel helpers: minimising the whole program from one panel, dragging a
// panel by its body with the mouse, centring and placing panels, splash,
// message and progress panels, timers, a wait that keeps the user interface
// alive, and the brand label in a panel's title.
#include "orrery.h"

#include "frame/fatal.h"
#include "frame/runtime/ui_model.h"
#include "ui/ui_state.h"
#include "ui/ui_util.h"

#include <string>

namespace orrery::ui {
namespace {

// Exported functions take panel and control numbers and act through the rt layer, and each hands
// any exception to orrery::StopOnException. Dragging is the part that keeps state between calls:
// QV_DragPanel puts a timer on the clicked panel and records the mouse and panel positions in the
// shared DragState, then TimerDragPanelCB adds the mouse movement on each tick until release. The
// placing functions read panel boxes, compute in a wider type and narrow the result to int. The
// splash, message and progress functions set contents before showing the panel.
constexpr double kDragTimerInterval = 0.01; // seconds
// Text put in front of a calibration panel's title: the maker and its web
// address.
constexpr char kBrandLabel[] = "Orrery Instruments (www.orrery.example)";
constexpr std::size_t kTitleMax = 255; // bytes of the old title kept
constexpr double kDelayMargin = 0.001; // seconds left out of QV_Delay's last wait

// Ui() clears this state in place when the model generation changes, so the reference stays valid
// while its values may fall back to zero between calls.
DragState &Drag() { return Ui().drag; }

// The drag timer's callback: the panel follows the mouse until the left
// button is released. The user-interface library calls it, so it is guarded
// as every entry point is.
int TimerDragPanelCB(int, int, int event, void *, int, int) try {
    DragState &d = Drag();
    if (event != QV_EVENT_TIMER_TICK || d.buttonDown != 1)
        return 0;
    rt::MouseState mouse = rt::GetGlobalMouseState();
    // Button and position come from one sample, and movement seen together with the release is not
    // applied.
    d.buttonDown = mouse.leftDown ? 1 : 0;
    if (!d.buttonDown) {
        rt::SetCtrlAttribute(d.panel, d.timer, QV_ATTR_ENABLED, 0);
        return 0;
    }
    if (mouse.x == d.mouseX && mouse.y == d.mouseY)
        return 0;
    // Widened before subtracting, so that two distant int coordinates cannot overflow.
    long long dx = static_cast<long long>(mouse.x) - d.mouseX;
    long long dy = static_cast<long long>(mouse.y) - d.mouseY;
    d.mouseX = mouse.x;
    d.mouseY = mouse.y;
    // With the mouse going from (100, 50) to (107, 46), dx is 7 and dy is -4, so a panel at top
    // 200, left 300 moves to top 196, left 307. The sum starts from the stored position, not from
    // one read back from the panel.
    d.top = ClampToInt(d.top + dy);
    d.left = ClampToInt(d.left + dx);
    rt::SetPanelPos(d.panel, d.top, d.left);
    return 0;
} catch (...) {
    orrery::StopOnException();
}

struct PanelBox {
    int top = 0, left = 0, height = 0, width = 0;
};

// A field whose read fails stays 0, because ReadPanelInt writes only on success.
PanelBox ReadBox(int panel) {
    PanelBox b;
    ReadPanelInt(panel, QV_ATTR_TOP, &b.top);
    ReadPanelInt(panel, QV_ATTR_LEFT, &b.left);
    ReadPanelInt(panel, QV_ATTR_HEIGHT, &b.height);
    ReadPanelInt(panel, QV_ATTR_WIDTH, &b.width);
    return b;
}

// A null str clears the control's text.
void SetText(int panel, int control, const char *str) {
    rt::SetCtrlVal(panel, control, std::string(str ? str : ""));
}

} // namespace
} // namespace orrery::ui

using namespace orrery;
using namespace orrery::ui;

extern "C" {

ORRERY_API int ORRERY_CALL QV_RegisterMinimizablePanel(int panel) try {
    return rt::RouteWinMsgToPanelCallback(panel, rt::kMsgSysCommand);
} catch (...) {
    orrery::StopOnException();
}

// Meant for the events of a panel registered with QV_RegisterMinimizablePanel; returns 1 only when
// the minimise command was carried out.
ORRERY_API int ORRERY_CALL QV_MinimizePanel(int event, int eventData1) try {
    if (event != QV_EVENT_WINDOW_MESSAGE)
        return 0;
    const int *record = rt::RoutedMessageRecord(eventData1); // message, wParam, lParam, result
    if (!record || record[1] != rt::kSysCommandMinimize)
        return 0;
    rt::MinimizeAllWindows();
    return 1;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_DragPanel(int panel, int event) try {
    DragState &d = Drag();
    if (event == QV_EVENT_LOST_FOCUS) {
        // Stops the timer of the panel stored in the state, which need not be the panel passed in.
        rt::SetCtrlAttribute(d.panel, d.timer, QV_ATTR_ENABLED, 0);
        return;
    }
    if (event != QV_EVENT_LEFT_CLICK)
        return;
    // Must run before d.panel is used below, since it stores the new panel there. A repeated click
    // on the same panel keeps the existing timer.
    MoveTimerTo(panel, &d.panel, &d.timer, TimerDragPanelCB, kDragTimerInterval);
    // While this is 0 a tick returns at once, so none can measure movement from a half-written
    // starting point.
    d.buttonDown = 0;
    rt::MouseState mouse = rt::GetGlobalMouseState();
    d.mouseX = mouse.x;
    d.mouseY = mouse.y;
    // A click already released by now starts no drag, and the timer is not enabled.
    d.buttonDown = mouse.leftDown ? 1 : 0;
    if (d.buttonDown) {
        ReadPanelInt(d.panel, QV_ATTR_TOP, &d.top);
        ReadPanelInt(d.panel, QV_ATTR_LEFT, &d.left);
        rt::SetCtrlAttribute(d.panel, d.timer, QV_ATTR_ENABLED, 1);
    }
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_MovePanelCenter(int Basepanel, int panel) try {
    if (Basepanel == 0) {
        rt::SetPanelPos(panel, rt::kAutoCenter, rt::kAutoCenter);
        return 0;
    }
    PanelBox base = ReadBox(Basepanel);
    PanelBox box = ReadBox(panel);
    long long baseX = base.width / 2 + static_cast<long long>(base.left);
    long long baseY = base.height / 2 + static_cast<long long>(base.top);
    long long ownX = box.width / 2 + static_cast<long long>(box.left);
    long long ownY = box.height / 2 + static_cast<long long>(box.top);
    // The panel's own offset cancels out: with base left 100 and width 400, and panel left 0 and
    // width 200, the centres are 300 and 100, giving left 200.
    long long top = box.top + (baseY - ownY);
    long long left = box.left + (baseX - ownX);

    // Kept on the virtual screen, taken to start at 0,0.
    long long screenWidth = rt::GetSystemMetrics(rt::kMetricVirtualScreenWidth);
    long long screenHeight = rt::GetSystemMetrics(rt::kMetricVirtualScreenHeight);
    long long frame = rt::GetSystemMetrics(rt::kMetricFrameWidth);
    long long caption = rt::GetSystemMetrics(rt::kMetricCaptionHeight);
    if (top + box.height > screenHeight - frame)
        top = screenHeight - box.height - frame;
    // The top and left limits are applied last so they win when the panel is larger than the
    // screen. With screen height 1000, frame 8, caption 30 and panel height 1100, top becomes -108
    // and then 38, leaving room for the title bar.
    if (top < caption + frame)
        top = caption + frame;
    if (left + box.width > screenWidth - frame)
        left = screenWidth - box.width - frame;
    if (left < frame)
        left = frame;
    rt::SetPanelAttribute(panel, QV_ATTR_TOP, ClampToInt(top));
    rt::SetPanelAttribute(panel, QV_ATTR_LEFT, ClampToInt(left));
    return 0;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_SetSubPanelPos(int Base_panel, int panel, int x, int y) try {
    PanelBox base = ReadBox(Base_panel);
    int centreX = TruncToInt(base.width / 2.0 + base.left);
    int centreY = TruncToInt(base.height / 2.0 + base.top);
    int height = 0, width = 0;
    ReadPanelInt(panel, QV_ATTR_HEIGHT, &height);
    ReadPanelInt(panel, QV_ATTR_WIDTH, &width);
    // Each axis is chosen separately: zero or more is an offset from the base's corner, negative
    // centres. With base top 100 and height 300 and a panel 100 high, y = 20 gives 120 and y = -1
    // gives 200.
    int top = y >= 0 ? ClampToInt(static_cast<long long>(base.top) + y) : TruncToInt(centreY - height / 2.0);
    int left = x >= 0 ? ClampToInt(static_cast<long long>(base.left) + x) : TruncToInt(centreX - width / 2.0);
    rt::SetPanelPos(panel, top, left);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_ViewLogo(int panel, int mode) try {
    if (mode != 0)
        rt::DisplayPanel(panel);
    else
        rt::HidePanel(panel);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_ViewLogo_delay(int panel, double t) try {
    rt::DisplayPanel(panel);
    // Unlike QV_Delay, this wait makes no call to process events.
    rt::Delay(t);
    rt::HidePanel(panel);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_ViewMessage(int panel, int control, int mode, char *str) try {
    if (mode != 0) {
        SetText(panel, control, str);
        rt::DisplayPanel(panel);
    } else {
        rt::HidePanel(panel);
    }
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_ViewMessage_delay(int panel, int control, char *str, double t) try {
    SetText(panel, control, str);
    rt::DisplayPanel(panel);
    rt::Delay(t);
    rt::HidePanel(panel);
} catch (...) {
    orrery::StopOnException();
}

// Mode 0 sets the value, centres and shows the panel, 1 only updates the value, and 2 updates it
// and hides the panel; other modes change nothing. Base_panel matters only in mode 0.
ORRERY_API void ORRERY_CALL QV_SetProgressBar(int Base_panel, int panel, int control, double progress, int mode) try {
    if (mode < 0 || mode > 2)
        return;
    rt::SetCtrlAttribute(panel, control, QV_ATTR_CTRL_VAL, progress);
    if (mode == 0) {
        QV_MovePanelCenter(Base_panel, panel);
        rt::DisplayPanel(panel);
    } else if (mode == 2) {
        rt::HidePanel(panel);
    }
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_StartTimer(int panel, int control) try {
    rt::SetCtrlAttribute(panel, control, QV_ATTR_ENABLED, 1);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_StopTimer(int panel, int control) try {
    rt::SetCtrlAttribute(panel, control, QV_ATTR_ENABLED, 0);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API double ORRERY_CALL QV_Delay(double delaytime, double separatetime) try {
    double start = rt::Timer();
    double elapsed;
    // At least one slice is waited, and another follows only if it fits whole. For delaytime 1.0
    // and separatetime 0.3, ignoring event time, three slices reach 0.9 and the remainder is
    // 0.099.
    do {
        rt::Delay(separatetime);
        rt::ProcessSystemEvents();
        // Read after the events are processed, so time spent in their callbacks counts towards the
        // delay.
        elapsed = rt::Timer() - start;
    } while (delaytime > separatetime + elapsed);
    double remainder = delaytime - elapsed - kDelayMargin;
    if (remainder > 0)
        rt::Delay(remainder);
    // Zero or negative when the slices used up the time: delaytime 0.1 with separatetime 0.3 gives
    // about -0.201.
    return remainder;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL CalibrationMainPanel(int panel) try {
    rt::Value title;
    std::string old;
    // If the title cannot be read, old stays empty and the label is still written. The byte limit
    // applies to the old title alone, so the joined text can be longer.
    if (rt::GetPanelAttribute(panel, QV_ATTR_TITLE, &title) >= 0)
        old = Bounded(rt::AsText(title), kTitleMax);
    rt::SetPanelAttribute(panel, QV_ATTR_TITLE, std::string(kBrandLabel) + " - " + old);
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
