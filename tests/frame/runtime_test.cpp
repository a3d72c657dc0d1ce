// The run-time layer: popups, panels and controls, timers, operating-system
// services and the narrow-to-UTF-16 conversion.
#include "orrery.h"
#include "support.h"

#include <cstdio>

namespace orrery::test {
namespace {

// Drives the rt layer through its own test seams: scripted popup answers, a replaceable clock and
// text measurer, an overridden project directory and an allocation set to fail. The tests then
// read the outcome from return codes, the popup log and the file system. Clock, measurer and
// directory override are held by rt, not by this empty fixture, so each test that sets one puts
// the default back before it ends. The encoding test needs none of this and runs without the
// fixture.
class Runtime : public ModelTest {};

TEST_F(Runtime, PopupsAreRecordedAndConfirmFollowsTheScript) {
    rt::MessagePopup("T", "hello");
    rt::ScriptConfirmAnswer(1);
    EXPECT_EQ(rt::ConfirmPopup("Q", "sure?"), 1);
    EXPECT_EQ(rt::ConfirmPopup("Q", "again?"), 0); // the queue is empty: no
    // One message and two confirmations make three entries. ASSERT stops here on a shorter log,
    // because the lines below index into it.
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
    EXPECT_EQ(rt::SetCtrlAttribute(panel, ctrl, QV_ATTR_CTRL_VAL, std::string("abc")), 0);
    rt::Value v;
    EXPECT_EQ(rt::GetCtrlVal(panel, ctrl, &v), 0);
    EXPECT_EQ(rt::AsText(v), "abc");
    int top, left, height, width;
    rt::SetCtrlAttribute(panel, ctrl, QV_ATTR_HEIGHT, 30);
    rt::SetCtrlAttribute(panel, ctrl, QV_ATTR_WIDTH, 40);
    EXPECT_EQ(rt::GetCtrlBoundingRect(panel, ctrl, &top, &left, &height, &width), 0);
    EXPECT_EQ(top, 5);
    EXPECT_EQ(left, 6);
    EXPECT_EQ(height, 30);
    EXPECT_EQ(width, 40);
    // Each wrong identifier is tried alone: a missing control on a real panel, then a real control
    // on a missing panel. Failure shows as a negative result, success as 0.
    EXPECT_LT(rt::SetCtrlAttribute(panel, ctrl + 100, QV_ATTR_CTRL_VAL, 1), 0);
    EXPECT_LT(rt::SetCtrlAttribute(panel + 100, ctrl, QV_ATTR_CTRL_VAL, 1), 0);
    EXPECT_EQ(rt::DiscardPanel(panel), 0);
    EXPECT_FALSE(rt::CtrlExists(panel, ctrl));
}

TEST_F(Runtime, TimersFireWhenEventsAreProcessed) {
    double now = 0;
    rt::SetClock([&] { return now; });
    // Static because the callback is a plain function pointer and its lambda can capture nothing.
    // The assignment below restarts the count if the test is repeated in one process.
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
    // The clock moves from 0 to 0.6, past the 0.5 interval, so one tick is due.
    now = 0.6;
    rt::ProcessSystemEvents();
    EXPECT_EQ(ticks, 1);
    rt::SetCtrlAttribute(panel, timer, QV_ATTR_ENABLED, 0);
    // Many intervals have gone by, yet the disabled timer adds no tick.
    now = 5;
    rt::ProcessSystemEvents();
    EXPECT_EQ(ticks, 1);
    // The installed clock refers to the local variable now, so it must be removed before the test
    // returns.
    rt::SetClock(nullptr);
}

TEST_F(Runtime, TextMeasurementIsReplaceable) {
    // The default measurer gives 28 for four characters, the replacement 10 * 4 = 40. TextSize
    // takes the height first, then the width.
    EXPECT_EQ(rt::MeasureText(rt::Font{"f", 12}, "abcd").width, 28);
    rt::SetTextMeasure([](const rt::Font &, const std::string &t) {
        return rt::TextSize{20, 10 * static_cast<int>(t.size())};
    });
    EXPECT_EQ(rt::MeasureText(rt::Font{"f", 12}, "abcd").width, 40);
    rt::SetTextMeasure(nullptr);
}

TEST_F(Runtime, FileServices) {
    std::string dir = TempPath("dir");
    EXPECT_EQ(rt::GetFileAttrs(dir), -1);
    EXPECT_EQ(rt::MakeDir(dir), 0);
    // GetFileAttrs answers 1 for a directory, 0 for the plain file below and -1 when nothing is
    // there.
    EXPECT_EQ(rt::GetFileAttrs(dir), 1);
    std::string a = rt::MakePathname(dir, "a.txt");
    std::string b = rt::MakePathname(dir, "b.txt");
    WriteFile(a, "one");
    EXPECT_EQ(rt::GetFileAttrs(a), 0);
    std::string found;
    EXPECT_EQ(rt::GetFirstFile(rt::MakePathname(dir, "*.txt"), &found), 0);
    EXPECT_EQ(found, "a.txt");
    EXPECT_EQ(rt::GetFirstFile(rt::MakePathname(dir, "*.none"), &found), -1);
    EXPECT_EQ(rt::RenameFile(a, b), 0);
    WriteFile(a, "two");
    EXPECT_LT(rt::RenameFile(a, b), 0); // rename does not replace
    EXPECT_EQ(ReadFile(b), "one");
    EXPECT_EQ(rt::DeleteFile(a), 0);
    EXPECT_EQ(rt::DeleteFile(b), 0);
    EXPECT_LT(rt::DeleteFile(b), 0);
    EXPECT_EQ(rt::RemoveDir(dir), 0);
    EXPECT_EQ(rt::GetFileAttrs(dir), -1);
}

TEST_F(Runtime, ProjectDirIsTheExecutablesDirectory) {
    std::string dir = rt::ProjectDir();
    EXPECT_EQ(rt::GetFileAttrs(dir), 1);
    rt::SetProjectDirOverride("/somewhere");
    EXPECT_EQ(rt::ProjectDir(), "/somewhere");
    // An empty override means none, so the directory read at the start comes back.
    rt::SetProjectDirOverride("");
    EXPECT_EQ(rt::ProjectDir(), dir);
}

TEST_F(Runtime, AllocationSeamFailsTheNthCall) {
    // Malloc and Calloc share one count: the second call fails whichever function it is, and the
    // third succeeds again.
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
    const std::string cp949 = "\xC7\xD1\xB1\xDB abc"; // 한글 abc
    EXPECT_EQ(rt::Cp949ToUtf8(cp949), u8"한글 abc");
    EXPECT_EQ(rt::Utf8ToCp949(u8"한글 abc"), cp949);
}

} // namespace
} // namespace orrery::test
