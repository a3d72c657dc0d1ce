// SPDX-License-Identifier: MIT
// The run-time layer: popups, panels and controls, timers, operating-system
// services and the narrow-to-UTF-16 conversion.
#include "orrery.h"
#include "support.h"

#include <cstdio>

namespace orrery::test {
namespace {

// Drives the run-time services one group at a time and reads each effect back through a second
// call. The interface tests make a panel, hang controls on it by the handles returned, set
// attributes and then query them; timers run only when the test moves the clock and processes
// events. Clock, text measurement and project directory can be replaced from outside, and a test
// that replaces one undoes it before it ends. The encoding test needs none of this state and runs
// without the fixture.
class Runtime : public ModelTest {};

TEST_F(Runtime, PopupsAreRecordedAndConfirmFollowsTheScript) {
    rt::MessagePopup("T", "hello");
    // Queues a single answer; the first ConfirmPopup uses it up, which leaves the second with
    // nothing to take.
    rt::ScriptConfirmAnswer(1);
    EXPECT_EQ(rt::ConfirmPopup("Q", "sure?"), 1);
    EXPECT_EQ(rt::ConfirmPopup("Q", "again?"), 0); // the queue is empty: no
    // Messages and confirmations share one log in call order: one message and two questions make
    // three.
    ASSERT_EQ(rt::PopupLog().size(), 3u);
    EXPECT_EQ(rt::PopupLog()[0].kind, rt::Popup::kMessage);
    EXPECT_EQ(rt::PopupLog()[0].text, "hello");
    EXPECT_EQ(rt::PopupLog()[1].answer, 1);
    EXPECT_EQ(rt::PopupLog()[2].answer, 0);
}

TEST_F(Runtime, PanelsAndControlsKeepTheirAttributes) {
    int panel = rt::NewPanel(0, "Main", 10, 20, 300, 400);
    ASSERT_GT(panel, 0);
    int ctrl = rt::NewCtrl(panel, 150, "Name", 5, 6);
    ASSERT_GT(ctrl, 0);
    // Set as an attribute but read with GetCtrlVal below: both reach the same stored value.
    EXPECT_EQ(rt::SetCtrlAttribute(panel, ctrl, QV_ATTR_CTRL_VAL, std::string("abc")), 0);
    rt::Value v;
    EXPECT_EQ(rt::GetCtrlVal(panel, ctrl, &v), 0);
    EXPECT_EQ(rt::AsText(v), "abc");
    int top, left, height, width;
    rt::SetCtrlAttribute(panel, ctrl, QV_ATTR_HEIGHT, 30);
    rt::SetCtrlAttribute(panel, ctrl, QV_ATTR_WIDTH, 40);
    // The rectangle is relative to the panel: top and left are the 5 and 6 given to NewCtrl,
    // without the panel's own 10 and 20.
    EXPECT_EQ(rt::GetCtrlBoundingRect(panel, ctrl, &top, &left, &height, &width), 0);
    EXPECT_EQ(top, 5);
    EXPECT_EQ(left, 6);
    EXPECT_EQ(height, 30);
    EXPECT_EQ(width, 40);
    // One handle is wrong at a time, first the control and then the panel, so each lookup is shown
    // to fail by itself.
    EXPECT_LT(rt::SetCtrlAttribute(panel, ctrl + 100, QV_ATTR_CTRL_VAL, 1), 0);
    EXPECT_LT(rt::SetCtrlAttribute(panel + 100, ctrl, QV_ATTR_CTRL_VAL, 1), 0);
    EXPECT_EQ(rt::DiscardPanel(panel), 0);
    EXPECT_FALSE(rt::CtrlExists(panel, ctrl));
}

TEST_F(Runtime, TimersFireWhenEventsAreProcessed) {
    double now = 0;
    // The clock refers to the local variable now, so it must be taken out again before the test
    // returns.
    rt::SetClock([&] { return now; });
    // Static because the callback is a plain function pointer and cannot capture. It is zeroed
    // separately, as a static's initialiser would not run again if the test were repeated in one
    // process.
    static int ticks;
    ticks = 0;
    int panel = rt::NewPanel(0, "", 0, 0, 10, 10);
    int timer = rt::NewCtrl(panel, QV_CTRL_TIMER_STYLE, "", 0, 0);
    rt::SetCtrlAttribute(panel, timer, QV_ATTR_INTERVAL, 0.5);
    rt::InstallCtrlCallback(
        panel, timer,
        [](int, int, int event, void *, int, int) {
            if (event == 15)
                ++ticks;
            return 0;
        },
        nullptr);
    rt::ProcessSystemEvents();
    EXPECT_EQ(ticks, 0);
    // 0.6 is past the interval of 0.5, so one tick is due; at 0 none was.
    now = 0.6;
    rt::ProcessSystemEvents();
    EXPECT_EQ(ticks, 1);
    rt::SetCtrlAttribute(panel, timer, QV_ATTR_ENABLED, 0);
    // Many intervals have gone by at 5, but a disabled timer stays silent.
    now = 5;
    rt::ProcessSystemEvents();
    EXPECT_EQ(ticks, 1);
    rt::SetClock(nullptr);
}

TEST_F(Runtime, TextMeasurementIsReplaceable) {
    // The default measure takes 7 per character here, 4 * 7 = 28; the replacement below takes 10
    // and gives 40.
    EXPECT_EQ(rt::MeasureText(rt::Font{"f", 12}, "abcd").width, 28);
    rt::SetTextMeasure([](const rt::Font &, const std::string &t) {
        return rt::TextSize{20, 10 * static_cast<int>(t.size())};
    });
    EXPECT_EQ(rt::MeasureText(rt::Font{"f", 12}, "abcd").width, 40);
    rt::SetTextMeasure(nullptr);
}

// Known attributes hold one kind of value; a value of the wrong kind is
// refused and the attribute keeps what it had.
TEST_F(Runtime, AttributesKeepTheirKind) {
    int panel = rt::NewPanel(0, "Main", 0, 0, 100, 100);
    int ctrl = rt::NewCtrl(panel, 150, "Name", 5, 6);
    // A toggle stores just 0 or 1. Its 0.25 row reads back as 1, so the test for non-zero comes
    // before any cut to a whole number, which would have made it 0.
    int toggle = rt::NewCtrl(panel, rt::kCheckBoxStyle, "On", 30, 6);
    // The value held is what a read gives after the row's set. For a refused set that is the value
    // from before.
    struct Row {
        int control; // 0: the panel
        int attr;
        rt::Value value;
        int status;
        rt::Value held;
    };
    // The rows run in order on the same controls, so moving one can change what later rows must
    // hold. Whole-number attributes cut towards zero (12.9 to 12, -7.9 to -7) and stop at the
    // largest int (3e12 to 2147483647), which the refused text "12" then leaves in place. A
    // negative width is refused and keeps the 80 from creation, but a height of 0 is allowed.
    // Attribute 4321 is not a known one and takes a text as it is.
    const std::vector<Row> rows = {
        {ctrl, QV_ATTR_LEFT, 12, 0, 12},
        {ctrl, QV_ATTR_LEFT, 12.9, 0, 12},
        {ctrl, QV_ATTR_LEFT, -7.9, 0, -7},
        {ctrl, QV_ATTR_LEFT, 3e12, 0, 2147483647},
        {ctrl, QV_ATTR_LEFT, std::string("12"), rt::kInvalidAttributeValue, 2147483647},
        {ctrl, QV_ATTR_WIDTH, -1, rt::kInvalidAttributeValue, 80},
        {ctrl, QV_ATTR_HEIGHT, 0, 0, 0},
        {ctrl, QV_ATTR_LABEL_TEXT, 5, rt::kInvalidAttributeValue, std::string("Name")},
        {ctrl, QV_ATTR_LABEL_TEXT, std::string("Nom"), 0, std::string("Nom")},
        {ctrl, QV_ATTR_INTERVAL, 2, 0, 2.0},
        {ctrl, QV_ATTR_CTRL_VAL, std::string("text"), 0, std::string("text")},
        {ctrl, QV_ATTR_CTRL_VAL, 2.5, 0, 2.5},
        {ctrl, 4321, std::string("any"), 0, std::string("any")},
        {toggle, QV_ATTR_CTRL_VAL, 5, 0, 1},
        {toggle, QV_ATTR_CTRL_VAL, 0.25, 0, 1},
        {toggle, QV_ATTR_CTRL_VAL, 0, 0, 0},
        {toggle, QV_ATTR_CTRL_VAL, std::string("on"), rt::kInvalidAttributeValue, 0},
        {0, QV_ATTR_TITLE, 3, rt::kInvalidAttributeValue, std::string("Main")},
        {0, QV_ATTR_TOP, 40.5, 0, 40},
        {0, QV_ATTR_HEIGHT, -2, rt::kInvalidAttributeValue, 100},
    };
    for (const Row &r : rows) {
        int status = r.control ? rt::SetCtrlAttribute(panel, r.control, r.attr, r.value)
                               : rt::SetPanelAttribute(panel, r.attr, r.value);
        EXPECT_EQ(status, r.status) << r.attr;
        rt::Value v;
        int read = r.control ? rt::GetCtrlAttribute(panel, r.control, r.attr, &v)
                             : rt::GetPanelAttribute(panel, r.attr, &v);
        EXPECT_EQ(read, 0) << r.attr;
        EXPECT_EQ(v, r.held) << r.attr;
    }
}

TEST_F(Runtime, ToggleControlsStartOffWithTheirLabelInTheirFrame) {
    int panel = rt::NewPanel(0, "", 0, 0, 100, 100);
    struct Row {
        int style;
        const char *label;
        int width;
    };
    // The width is a box of 16, a gap of 4 and the label at 7 per character: "Auto" and "Hold"
    // both give 16 + 4 + 28 = 48.
    for (const Row &r : std::vector<Row>{{rt::kRadioButtonStyle, "Auto", 16 + 4 + 28},
                                         {rt::kToggleButtonStyle, "", 16},
                                         {rt::kCheckBoxStyle, "Hold", 48}}) {
        int c = rt::NewCtrl(panel, r.style, r.label, 7, 9);
        int top, left, height, width;
        EXPECT_EQ(rt::GetCtrlBoundingRect(panel, c, &top, &left, &height, &width), 0);
        EXPECT_EQ(top, 7);
        EXPECT_EQ(left, 9);
        EXPECT_EQ(height, 16);
        EXPECT_EQ(width, r.width) << r.label;
        rt::Value v;
        EXPECT_EQ(rt::GetCtrlVal(panel, c, &v), 0);
        EXPECT_EQ(v, rt::Value(0));
    }
    int top = -1;
    int ignored;
    // A failed query must leave the caller's variables alone, so top keeps its -1.
    EXPECT_EQ(rt::GetCtrlBoundingRect(panel, 999, &top, &ignored, &ignored, &ignored), rt::kInvalidControl);
    EXPECT_EQ(top, -1);
}

TEST_F(Runtime, TheTestClockStandsStillUntilMoved) {
    int panel = rt::NewPanel(0, "", 0, 0, 10, 10);
    // The clock is set before the timer is made, so the timer counts from 100.
    rt::SetTestClock(100.0);
    int timer = rt::NewCtrl(panel, QV_CTRL_TIMER_STYLE, "", 0, 0);
    EXPECT_EQ(rt::Timer(), 100.0);
    EXPECT_EQ(rt::ProcessSystemEvents(), 0);
    rt::AdvanceTestClock(0.5);
    // No interval was set, and the default has not run out after half a second but has after a
    // whole one. The return value counts the tick although no callback is installed, and a second
    // call at the same time finds nothing due.
    EXPECT_EQ(rt::ProcessSystemEvents(), 0);
    rt::AdvanceTestClock(0.5);
    EXPECT_EQ(rt::Timer(), 101.0);
    EXPECT_EQ(rt::ProcessSystemEvents(), 1);
    EXPECT_EQ(rt::ProcessSystemEvents(), 0);
    rt::SetCtrlAttribute(panel, timer, QV_ATTR_ENABLED, 0);
    rt::AdvanceTestClock(10);
    EXPECT_EQ(rt::ProcessSystemEvents(), 0);
    rt::Delay(50); // no sleep: the wait moves the clock on
    // 101 plus the 10 advanced plus the 50 waited is 161.
    EXPECT_EQ(rt::Timer(), 161.0);
    rt::SetClock(nullptr); // the real clock again
    EXPECT_LT(rt::Timer(), 1e6);
}

TEST_F(Runtime, FileServices) {
    std::string dir = TempPath("dir");
    // The answers used here are -1 for nothing there, 1 for a directory and 0 for a plain file.
    EXPECT_EQ(rt::GetFileAttrs(dir), -1);
    EXPECT_EQ(rt::MakeDir(dir), 0);
    EXPECT_EQ(rt::GetFileAttrs(dir), 1);
    std::string a = rt::MakePathname(dir, "a.txt");
    std::string b = rt::MakePathname(dir, "b.txt");
    WriteFile(a, "one");
    EXPECT_EQ(rt::GetFileAttrs(a), 0);
    std::string found;
    EXPECT_EQ(rt::GetFirstFile(rt::MakePathname(dir, "*.txt"), &found), 0);
    // The search takes a full path with a pattern but gives back the bare name.
    EXPECT_EQ(found, "a.txt");
    EXPECT_EQ(rt::GetFirstFile(rt::MakePathname(dir, "*.none"), &found), -1);
    EXPECT_EQ(rt::RenameFile(a, b), 0);
    WriteFile(a, "two");
    // A plain POSIX rename would replace b without a word, so the refusal has to be made by the
    // layer itself; b still reads "one" afterwards.
    EXPECT_LT(rt::RenameFile(a, b), 0); // rename does not replace
    EXPECT_EQ(ReadFile(b), "one");
    EXPECT_EQ(rt::DeleteFile(a), 0);
    EXPECT_EQ(rt::DeleteFile(b), 0);
    EXPECT_LT(rt::DeleteFile(b), 0);
    // Comes last because both files must be gone before the directory can be removed.
    EXPECT_EQ(rt::RemoveDir(dir), 0);
    EXPECT_EQ(rt::GetFileAttrs(dir), -1);
}

TEST_F(Runtime, ProjectDirIsTheExecutablesDirectory) {
    // Read before the override, so the last check has the real value to compare with.
    std::string dir = rt::ProjectDir();
    EXPECT_EQ(rt::GetFileAttrs(dir), 1);
    rt::SetProjectDirOverride("/somewhere");
    EXPECT_EQ(rt::ProjectDir(), "/somewhere");
    rt::SetProjectDirOverride("");
    EXPECT_EQ(rt::ProjectDir(), dir);
}

TEST_F(Runtime, AllocationSeamFailsTheNthCall) {
    // Malloc and Calloc share one count. The second call fails whichever of them it is, and the
    // third works again, so the fault strikes once.
    rt::FailAllocationAfter(2);
    void *a = rt::Malloc(4);
    void *b = rt::Calloc(1, 4);
    void *c = rt::Malloc(4);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_NE(c, nullptr);
    std::free(a);
    std::free(c);
}

TEST(Encoding, Cp949RoundTripsThroughUtf8) {
    // The space after \xDB also ends that escape; without it the letters abc would be read as more
    // hex digits. Each Korean letter takes two bytes here and three in UTF-8, so 8 bytes become
    // 10.
    const std::string cp949 = "\xC7\xD1\xB1\xDB abc"; // 한글 abc
    EXPECT_EQ(rt::Cp949ToUtf8(cp949), u8"한글 abc");
    EXPECT_EQ(rt::Utf8ToCp949(u8"한글 abc"), cp949);
}

} // namespace
} // namespace orrery::test
