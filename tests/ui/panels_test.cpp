// SPDX-License-Identifier: MIT
// Panel helpers: minimising through the routed system command, the drag
// with its timer, centring and sub-panel placement, splash, message and
// progress panels, timers, the serving wait and the brand label.
#include "orrery.h"
#include "support.h"
#include "ui/ui_test.h"

#include <cmath>
#include <string>
#include <vector>

namespace orrery::test {
namespace {

// Wraps attribute reads as plain values so that tests can state positions and visibility directly.
// The helpers are static and keep nothing: each call reads the model again, so a result shows the
// state at that moment.
class Panels : public UiTest {
  protected:
    static int Top(int panel) { return Int(panel, QV_ATTR_TOP); }
    static int Left(int panel) { return Int(panel, QV_ATTR_LEFT); }
    // A failed read is reported but does not stop the test, so later checks may then compare a
    // default value.
    static int Int(int panel, int attr) {
        rt::Value v;
        EXPECT_EQ(rt::GetPanelAttribute(panel, attr, &v), 0);
        return rt::AsInt(v);
    }
    static bool Visible(int panel) { return Int(panel, QV_ATTR_VISIBLE) != 0; }
    // The timer controls of a panel.
    static std::vector<int> Timers(int panel) {
        std::vector<int> timers;
        for (int id : ui::PanelControls(panel)) {
            rt::Value style;
            rt::GetCtrlAttribute(panel, id, QV_ATTR_CTRL_STYLE, &style);
            if (rt::AsInt(style) == QV_CTRL_TIMER_STYLE)
                timers.push_back(id);
        }
        return timers;
    }
    static bool Enabled(int panel, int control) {
        rt::Value v;
        rt::GetCtrlAttribute(panel, control, QV_ATTR_ENABLED, &v);
        return rt::AsInt(v) != 0;
    }
};

// ---------------------------------------------------------------------------
// Minimising

// A host's panel callback: every event goes to QV_MinimizePanel.
int MinimizingPanelCB(int, int event, void *, int eventData1, int) { return QV_MinimizePanel(event, eventData1); }

TEST_F(Panels, TheMinimiseCommandMinimisesTheWholeProgram) {
    // The last row differs from the minimise command in its lowest bit. Clearing the low four bits
    // would turn 0xF021 into 0xF020 and wrongly minimise everything.
    struct Case {
        int wParam;
        int handled;
        int minimizeAll;
        bool panelMinimized; // also by the window's own handling
    } cases[] = {
        {0xF020, 1, 1, true},  // minimise: all windows, the panel's own handling suppressed
        {0xF030, 0, 0, false}, // maximise: not ours
        {0xF021, 0, 0, false}, // compared whole, not masked
    };
    for (const Case &c : cases) {
        // Starts each row with no panels and a zero minimise count; otherwise the first row's
        // count would carry over into the next ones.
        ui::ResetModel();
        int main = rt::NewPanel(0, "Main", 0, 0, 100, 100);
        // Neither registered nor given a callback. It can become minimised only through the
        // program-wide action, which is what tells that action from the window's own.
        int other = rt::NewPanel(0, "Other", 0, 0, 100, 100);
        ui::InstallPanelCallback(main, MinimizingPanelCB, nullptr);
        // Registration is what routes window messages to the callback; installing the callback
        // alone is not enough, as the next test shows.
        EXPECT_EQ(QV_RegisterMinimizablePanel(main), 0);
        // Neither 0 nor 1, so an output that was never written fails in every row.
        int handled = -1;
        ui::SendWindowMessage(main, 274, c.wParam, 0, &handled);
        EXPECT_EQ(handled, c.handled) << std::hex << c.wParam;
        EXPECT_EQ(ui::MinimizeCount(), c.minimizeAll) << std::hex << c.wParam;
        EXPECT_EQ(ui::PanelMinimized(main), c.panelMinimized) << std::hex << c.wParam;
        EXPECT_EQ(ui::PanelMinimized(other), c.panelMinimized) << std::hex << c.wParam;
    }
}

TEST_F(Panels, AnUnroutedMinimiseIsTheWindowsOwn) {
    int main = rt::NewPanel(0, "Main", 0, 0, 100, 100);
    int other = rt::NewPanel(0, "Other", 0, 0, 100, 100);
    ui::InstallPanelCallback(main, MinimizingPanelCB, nullptr);
    int handled = -1;
    // The callback is installed but receives no such message, so the command keeps its usual
    // effect: this panel is minimised, the other is not, and the program-wide count stays 0.
    ui::SendWindowMessage(main, 274, 0xF020, 0, &handled); // never registered
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(ui::MinimizeCount(), 0);
    EXPECT_TRUE(ui::PanelMinimized(main));
    EXPECT_FALSE(ui::PanelMinimized(other));
}

TEST_F(Panels, MinimizePanelIgnoresOtherEventsAndValuesThatAreNoMessage) {
    // No panel 99 exists, and registering it reports a negative error.
    EXPECT_LT(QV_RegisterMinimizablePanel(99), 0);
    EXPECT_EQ(QV_MinimizePanel(QV_EVENT_WINDOW_MESSAGE, 0), 0);
    // The event data stands for a message being delivered. With none under way, any number must be
    // turned down with 0 instead of being used.
    EXPECT_EQ(QV_MinimizePanel(QV_EVENT_WINDOW_MESSAGE, 12345), 0); // no message in flight
    EXPECT_EQ(QV_MinimizePanel(QV_EVENT_COMMIT, 0), 0);
    EXPECT_EQ(ui::MinimizeCount(), 0);
}

// ---------------------------------------------------------------------------
// Dragging

TEST_F(Panels, DragSequenceMovesThePanelWithTheMouse) {
    // The rows form one sequence on one panel: position, timer and last mouse point carry over
    // from row to row, so their order matters.
    ui::SetTestClock(0.0);
    int panel = rt::NewPanel(0, "Drag", 200, 300, 100, 100);
    ui::InstallPanelCallback(
        panel,
        [](int p, int event, void *, int, int) {
            QV_DragPanel(p, event);
            return 0;
        },
        nullptr);
    // A tick is real timer service, while click and lost focus go straight to the panel's
    // callback.
    enum Step { kClick, kTick, kLostFocus };
    // Mouse movement is added to the panel's position. From 100, 100 to 110, 95 is 10 right and 5
    // up, so left goes from 300 to 310 and top from 200 to 195. The second drag starts anew at 10,
    // 10, and moving to 15, 20 gives left 315 and top 205.
    struct Row {
        Step step;
        int x, y, down;
        int top, left;
        bool timerOn;
    } rows[] = {
        {kClick, 100, 100, 1, 200, 300, true},  // button held: the drag starts
        {kTick, 110, 95, 1, 195, 310, true},    // follows the mouse
        {kTick, 110, 95, 1, 195, 310, true},    // no movement, no move
        {kTick, 120, 100, 0, 195, 310, false},  // released: the drag ends
        {kTick, 200, 200, 1, 195, 310, false},  // the timer is off: no more ticks
        {kClick, 10, 10, 0, 195, 310, false},   // a click without the button does not start
        {kClick, 10, 10, 1, 195, 310, true},    // with it, it does
        {kTick, 15, 20, 1, 205, 315, true},
        {kLostFocus, 15, 20, 1, 205, 315, false},
        {kTick, 50, 50, 1, 205, 315, false},    // the focus is gone
    };
    int n = 0;
    for (const Row &r : rows) {
        ++n;
        // Set before the event, because the drag code reads the mouse while handling it.
        ui::SetGlobalMouseState({panel, r.x, r.y, r.down, 0, 0});
        if (r.step == kClick) {
            ui::CallPanelCallback(panel, QV_EVENT_LEFT_CLICK);
        } else if (r.step == kLostFocus) {
            ui::CallPanelCallback(panel, QV_EVENT_LOST_FOCUS);
        } else {
            // Well beyond the drag timer's 0.01 second interval, so an enabled timer is due and a
            // disabled one stays silent.
            ui::AdvanceTestClock(0.05);
            rt::ProcessSystemEvents();
        }
        EXPECT_EQ(Top(panel), r.top) << "row " << n;
        EXPECT_EQ(Left(panel), r.left) << "row " << n;
        // Ending a drag disables the timer but does not discard it, so there is exactly one after
        // every row. The assertion also guards the index on the next line.
        ASSERT_EQ(Timers(panel).size(), 1u) << "row " << n;
        EXPECT_EQ(Enabled(panel, Timers(panel)[0]), r.timerOn) << "row " << n;
    }
}

TEST_F(Panels, DragTimerMovesToTheLastClickedPanel) {
    ui::SetTestClock(0.0);
    int a = rt::NewPanel(0, "A", 0, 0, 100, 100);
    int b = rt::NewPanel(0, "B", 0, 0, 100, 100);
    // The button is up, so no drag begins, but a click still creates the timer on its panel.
    ui::SetGlobalMouseState({0, 0, 0, 0, 0, 0});
    QV_DragPanel(a, QV_EVENT_LEFT_CLICK);
    ASSERT_EQ(Timers(a).size(), 1u);
    int timer = Timers(a)[0];
    rt::Value interval;
    rt::GetCtrlAttribute(a, timer, QV_ATTR_INTERVAL, &interval);
    EXPECT_DOUBLE_EQ(rt::AsDouble(interval), 0.01);
    QV_DragPanel(a, QV_EVENT_LEFT_CLICK); // the same panel: nothing new
    // Same identifier and still a single entry: a repeated click reuses the timer.
    EXPECT_EQ(Timers(a), std::vector<int>{timer});
    QV_DragPanel(b, QV_EVENT_LEFT_CLICK);
    // There is one drag timer for the program. Clicking b must remove it from a rather than leave
    // one on each panel.
    EXPECT_TRUE(Timers(a).empty());
    EXPECT_EQ(Timers(b).size(), 1u);
    QV_DragPanel(b, QV_EVENT_COMMIT); // other events do nothing
    EXPECT_EQ(Timers(b).size(), 1u);
}

// ---------------------------------------------------------------------------
// Placing panels

TEST_F(Panels, MovePanelCenterCentresOverTheBaseAndKeepsThePanelOnTheScreen) {
    // The first row gives top 50 + (300 - 100) / 2 = 150 and left 60 + (400 - 200) / 2 = 160. For
    // the right edge, 1700 + 50 = 1750 would end at 2050, so left becomes 1916 - 300 = 1616. The
    // least top is caption plus frame, 23 + 4 = 27, and the least left is the frame, 4. These
    // lower limits apply last, which decides the row with the oversized panel.
    struct Row {
        const char *what;
        int baseTop, baseLeft, baseHeight, baseWidth;
        int height, width;
        int top, left;
    } rows[] = {
        {"centred", 50, 60, 300, 400, 100, 200, 150, 160},
        {"odd sizes halve by truncation", 0, 0, 301, 401, 100, 200, 100, 100},
        {"right edge of a 1920 screen stays at 1916", 100, 1700, 300, 400, 100, 300, 200, 1616},
        {"bottom edge of a 1080 screen stays at 1076", 1000, 100, 200, 200, 100, 100, 976, 150},
        {"base at negative coordinates", -500, -500, 100, 200, 50, 100, 27, 4},
        {"larger than the screen: the lower bounds win", 0, 0, 100, 100, 2000, 3000, 27, 4},
    };
    for (const Row &r : rows) {
        ui::ResetModel();
        // Set after the reset and fixed by the test, because the expected limits are worked out
        // from these two values.
        ui::SetSystemMetric(32, 4);  // frame
        ui::SetSystemMetric(4, 23);  // caption
        int base = rt::NewPanel(0, "base", r.baseTop, r.baseLeft, r.baseHeight, r.baseWidth);
        // The starting position 7, 9 matches no expected result, so a panel that was not moved
        // fails.
        int panel = rt::NewPanel(0, "panel", 7, 9, r.height, r.width);
        EXPECT_EQ(QV_MovePanelCenter(base, panel), 0);
        EXPECT_EQ(Top(panel), r.top) << r.what;
        EXPECT_EQ(Left(panel), r.left) << r.what;
    }
}

TEST_F(Panels, MovePanelCenterWithoutABaseCentresOnTheScreen) {
    // The second monitor is taller and lies to the right. Centring on both together would give top
    // 550 and left 1660 instead of the values below.
    ui::SetMonitors({{1, 32, 0, 0, 1080, 1920}, {2, 32, 0, 1920, 1200, 1600}});
    int panel = rt::NewPanel(0, "panel", 7, 9, 100, 200);
    EXPECT_EQ(QV_MovePanelCenter(0, panel), 0);
    EXPECT_EQ(Top(panel), 490);  // (1080 - 100) / 2 on the primary monitor
    EXPECT_EQ(Left(panel), 860); // (1920 - 200) / 2
}

TEST_F(Panels, MovePanelCenterUsesTheWholeVirtualScreen) {
    ui::SetMonitors({{1, 32, 0, 0, 1080, 1920}, {2, 32, 0, 1920, 1080, 1920}});
    // Centring gives 3000 + (800 - 400) / 2 = 3200, and the right edge at 3600 still fits.
    // Limiting to the first monitor would pull the panel back to 1516.
    int base = rt::NewPanel(0, "base", 100, 3000, 400, 800);
    int panel = rt::NewPanel(0, "panel", 0, 0, 200, 400);
    QV_MovePanelCenter(base, panel);
    EXPECT_EQ(Left(panel), 3200); // on the second monitor, inside 3840 - 4
}

TEST_F(Panels, SubPanelOffsetsAndCentring) {
    // Zero is an offset, and every negative value asks for centring on its axis, not just -1. The
    // two truncations matter: 400.5 - 50.5 in one step would give 350, while truncating to 400
    // first gives 349.5 and then 349.
    struct Row {
        int x, y;
        int top, left;
    } rows[] = {
        {-1, 10, 110, 349}, // centred across: trunc(trunc(200 + 200.5) - 50.5) = 349
        {20, -1, 224, 220}, // centred down: trunc(trunc(100 + 150) - 25.5) = 224
        {0, 0, 100, 200},
        {-5, -7, 224, 349},
        {500, 600, 700, 700}, // offsets are not kept on the screen
    };
    for (const Row &r : rows) {
        // Gives each row a panel still at 0, 0, so no position is left over from the row before.
        ui::ResetModel();
        int base = rt::NewPanel(0, "base", 100, 200, 300, 401);
        int panel = rt::NewPanel(0, "panel", 0, 0, 51, 101);
        QV_SetSubPanelPos(base, panel, r.x, r.y);
        EXPECT_EQ(Top(panel), r.top) << r.x << "," << r.y;
        EXPECT_EQ(Left(panel), r.left) << r.x << "," << r.y;
    }
}

TEST_F(Panels, SubPanelCentringTruncatesTowardZero) {
    // Negative coordinates tell truncation from rounding down. Rounding down would give -251 for
    // the centre and -277 for the panel, where truncation gives -250 and -275.
    int base = rt::NewPanel(0, "base", -301, -301, 101, 101); // centre -250.5 -> -250
    int panel = rt::NewPanel(0, "panel", 0, 0, 51, 51);      // -250 - 25.5 -> -275
    QV_SetSubPanelPos(base, panel, -1, -1);
    EXPECT_EQ(Top(panel), -275);
    EXPECT_EQ(Left(panel), -275);
}

// ---------------------------------------------------------------------------
// Splash, message and progress panels, timers

TEST_F(Panels, LogoAndMessagePanels) {
    // Waiting moves the test clock instead of taking real time, so a delay can be read off as a
    // difference: 10 + 1.5 = 11.5.
    ui::SetTestClock(10.0);
    int panel = rt::NewPanel(0, "logo", 0, 0, 100, 100);
    int text = rt::NewCtrl(panel, QV_CTRL_STRING_STYLE, "", 0, 0);
    QV_ViewLogo(panel, 1);
    EXPECT_TRUE(Visible(panel));
    QV_ViewLogo(panel, 0);
    EXPECT_FALSE(Visible(panel));
    QV_ViewLogo_delay(panel, 1.5);
    // The delayed form shows, waits and hides again before it returns, so the panel is hidden here
    // and the clock tells that the wait took place.
    EXPECT_FALSE(Visible(panel));
    EXPECT_DOUBLE_EQ(rt::Timer(), 11.5);

    char hello[] = "Hello";
    QV_ViewMessage(panel, text, 1, hello);
    EXPECT_TRUE(Visible(panel));
    rt::Value v;
    rt::GetCtrlVal(panel, text, &v, rt::Want::kText);
    EXPECT_EQ(rt::AsText(v), "Hello");
    char other[] = "Other";
    // A different text is passed on purpose: had hiding also written it, the check below would
    // find "Other".
    QV_ViewMessage(panel, text, 0, other); // hides; the text stays
    EXPECT_FALSE(Visible(panel));
    rt::GetCtrlVal(panel, text, &v, rt::Want::kText);
    EXPECT_EQ(rt::AsText(v), "Hello");
    QV_ViewMessage_delay(panel, text, other, 0.25);
    EXPECT_FALSE(Visible(panel));
    rt::GetCtrlVal(panel, text, &v, rt::Want::kText);
    EXPECT_EQ(rt::AsText(v), "Other");
    // 11.5 from the logo's delay plus 0.25 from this one; the plain show and hide calls take no
    // time.
    EXPECT_DOUBLE_EQ(rt::Timer(), 11.75);
}

TEST_F(Panels, ProgressBarModes) {
    // Each row passes 0.5. An expected value of -1 therefore means that the bar was not written,
    // and mode 0 centres at 50 + (300 - 100) / 2 = 150.
    struct Row {
        int mode;
        double value;
        bool visible;
        int top; // 0: not moved
    } rows[] = {
        {0, 0.5, true, 150}, // value, centred over the base, shown
        {1, 0.5, false, 0},  // value only
        {2, 0.5, false, 0},  // value, hidden
        {3, -1.0, false, 0}, // nothing at all
        {-1, -1.0, false, 0},
    };
    for (const Row &r : rows) {
        ui::ResetModel();
        int base = rt::NewPanel(0, "base", 50, 60, 300, 400);
        int panel = rt::NewPanel(0, "progress", 0, 0, 100, 200);
        int bar = rt::NewCtrl(panel, 1000, "", 0, 0); // a plain control
        // A starting value outside the one passed, so an untouched bar can be told from an updated
        // one.
        rt::SetCtrlVal(panel, bar, -1.0);
        // Mode 2 needs a visible panel to begin with; hiding one that is already hidden would
        // prove nothing.
        if (r.mode == 2)
            rt::DisplayPanel(panel);
        QV_SetProgressBar(base, panel, bar, 0.5, r.mode);
        rt::Value v;
        rt::GetCtrlVal(panel, bar, &v, rt::Want::kDouble);
        EXPECT_DOUBLE_EQ(rt::AsDouble(v), r.value) << "mode " << r.mode;
        EXPECT_EQ(Visible(panel), r.visible) << "mode " << r.mode;
        EXPECT_EQ(Top(panel), r.top) << "mode " << r.mode;
    }
}

TEST_F(Panels, StartAndStopTimer) {
    int panel = rt::NewPanel(0, "p", 0, 0, 10, 10);
    int timer = rt::NewCtrl(panel, QV_CTRL_TIMER_STYLE, "", 0, 0);
    // Stopping comes first, so that the start below has a disabled timer to enable.
    QV_StopTimer(panel, timer);
    EXPECT_FALSE(Enabled(panel, timer));
    QV_StartTimer(panel, timer);
    EXPECT_TRUE(Enabled(panel, timer));
}

// ---------------------------------------------------------------------------
// The serving wait

int served;
// Adds one for a timer tick and nothing for other events. The counter is shared by the whole file
// and has to be cleared before each measurement.
int CountTicks(int, int, int event, void *, int, int) {
    served += event == QV_EVENT_TIMER_TICK;
    return 0;
}

TEST_F(Panels, DelayServesEventsAndReturnsTheRemainder) {
    // A further slice is waited only while the rest, less 1 ms, can hold it. For 1.0 and 0.125,
    // seven slices leave 0.125 - 0.001 = 0.124, too short for an eighth. That rest is waited in
    // one piece without serving, so 0.875 + 0.124 = 0.999 in all. A negative rest is returned but
    // adds no wait: 0.05 - 0.1 - 0.001 = -0.051.
    struct Row {
        double delay, separate;
        int rounds;       // times the user interface was served
        double remainder; // returned
        double waited;    // in all
    } rows[] = {
        {1.0, 0.125, 7, 0.124, 0.999},  // seven slices, then the rest less 1 ms
        {1.0, 0.25, 3, 0.249, 0.999},
        {1.0, 0.375, 2, 0.249, 0.999},
        {0.05, 0.1, 1, -0.051, 0.1},    // at least one slice; no further wait
        {0.5, 0.5, 1, -0.001, 0.5},
        {0.0, 0.0, 1, -0.001, 0.0},
    };
    for (const Row &r : rows) {
        ui::ResetModel();
        ui::SetTestClock(100.0);
        int panel = rt::NewPanel(0, "p", 0, 0, 10, 10);
        int counter = rt::NewCtrl(panel, QV_CTRL_TIMER_STYLE, "", 0, 0);
        // With no interval the timer is due whenever events are served, so the tick count equals
        // the number of servings.
        rt::SetCtrlAttribute(panel, counter, QV_ATTR_INTERVAL, 0.0); // ticks at every serving
        rt::InstallCtrlCallback(panel, counter, CountTicks, nullptr);
        served = 0;
        double remainder = QV_Delay(r.delay, r.separate);
        EXPECT_EQ(served, r.rounds) << r.delay << "/" << r.separate;
        // A tolerance is needed because values such as 0.1 and 0.001 have no exact binary form.
        EXPECT_NEAR(remainder, r.remainder, 1e-9) << r.delay << "/" << r.separate;
        EXPECT_NEAR(rt::Timer() - 100.0, r.waited, 1e-9) << r.delay << "/" << r.separate;
    }
}

// ---------------------------------------------------------------------------

TEST_F(Panels, CalibrationMainPanelPutsTheBrandInFrontOfTheTitle) {
    int panel = rt::NewPanel(0, "Main", 0, 0, 10, 10);
    CalibrationMainPanel(panel);
    rt::Value v;
    rt::GetPanelAttribute(panel, QV_ATTR_TITLE, &v);
    std::string title = rt::AsText(v);
    // Guards the next line: with a shorter title, size() - 7 would wrap around and substr would
    // throw.
    ASSERT_GT(title.size(), 7u);
    EXPECT_EQ(title.substr(title.size() - 7), " - Main");
    EXPECT_NE(title.find(" ("), std::string::npos); // the maker and its web address
}

TEST_F(Panels, CalibrationMainPanelKeeps255BytesOfALongTitleOnACharacterBoundary) {
    // The title has 402 bytes, and the two leading ones put each two-byte character at an even
    // offset. A cut at 254 therefore falls between characters.
    std::string old = "ab";
    for (int i = 0; i < 200; ++i)
        old += "\xC7\xD1"; // 한
    int panel = rt::NewPanel(0, old.c_str(), 0, 0, 10, 10);
    CalibrationMainPanel(panel);
    rt::Value v;
    rt::GetPanelAttribute(panel, QV_ATTR_TITLE, &v);
    std::string title = rt::AsText(v);
    // The old title contains no " - ", so the first one found ends the brand, and everything after
    // it is the kept part of the old title.
    std::size_t at = title.find(" - ");
    ASSERT_NE(at, std::string::npos);
    // Comparing the whole remainder also shows that nothing follows the shortened title.
    EXPECT_EQ(title.substr(at + 3), old.substr(0, 254)); // the 255th byte would split a character
}

} // namespace
} // namespace orrery::test
