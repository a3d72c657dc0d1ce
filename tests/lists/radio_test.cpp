// SPDX-License-Identifier: MIT
// Radio groups on toggle controls of the user-interface model.
#include "orrery.h"

#include "support.h"

#include <string>
#include <vector>

namespace orrery::test {
namespace {

// Runs radio groups over three toggle controls of the model and compares four things after each
// step: the control values, the member list, the stored mark and the popup log. The fixture builds
// a new panel before a test and finishes the shared group after it, so a test that builds several
// groups in a loop finishes each one itself. The expected messages here are UTF-8, while the log
// holds CP949 that is decoded before comparing. The u8 literals convert to const char pointers
// only under the rules before C++20.
const char *const kInformation = u8"정보";
const char *const kFull = u8"추가할 수 있는 최대 항목을 넘어섭니다.\n추가되지 않았습니다.";
const char *const kDuplicate = u8"똑같은 radio control을 두번 추가할 수는 없습니다.";
const char *const kOutOfRange = u8"Radio 설정값이 범위를 넘어섭니다.\n값이 반영되지 않았습니다.";
const char *const kNoMembers = u8"해당 컨트롤이 하나도 없습니다.";

class RadioGroup : public ModelTest {
  protected:
    // Zeroed at construction, so TearDown can finish the group even in a test that never
    // initializes it.
    QVRadioGroup_s g{};
    int panel = 0;
    int P = 0, Q = 0, R = 0;
    void SetUp() override {
        ModelTest::SetUp();
        panel = rt::NewPanel(0, "Mode", 0, 0, 200, 200);
        P = rt::NewCtrl(panel, rt::kRadioButtonStyle, "Voltage", 10, 10);
        Q = rt::NewCtrl(panel, rt::kRadioButtonStyle, "Current", 30, 10);
        R = rt::NewCtrl(panel, rt::kRadioButtonStyle, "Resistance", 50, 10);
    }
    void TearDown() override {
        // A test may already have finished the group. A second call changes nothing, as
        // FinishingTwiceDoesNothingTheSecondTime checks.
        QVRadioGroup_Finish(&g);
        ModelTest::TearDown();
    }
    // P, Q and R in a group of the given capacity, refreshed.
    void MakeGroup(int capacity) {
        QVRadioGroup_Initialize(&g, capacity, panel);
        // The order of adding fixes the indices the tests rely on: P is 0, Q is 1 and R is 2.
        for (int c : {P, Q, R})
            QVRadioGroup_Add(&g, c);
        // Adding leaves the controls as they are, so the mark at index 0 shows on P only after
        // this refresh.
        QVRadioGroup_Refresh(&g);
    }
    int Value(int control) {
        rt::Value v;
        rt::GetCtrlVal(panel, control, &v);
        // The -1 is neither of the two states 0 and 1, so it cannot be taken for one of them in a
        // comparison.
        return rt::AsInt(v, -1);
    }
    std::vector<int> States() { return {Value(P), Value(Q), Value(R)}; }
    // Takes numData entries rather than numTotal, so slots that are allocated but unused are not
    // compared.
    std::vector<int> Members() const { return std::vector<int>(g.control, g.control + g.numData); }
    // The popups shown, decoded to UTF-8 as "title|text".
    std::vector<std::string> Popups() {
        std::vector<std::string> out;
        for (const auto &p : rt::PopupLog())
            out.push_back(rt::Cp949ToUtf8(p.title) + "|" + rt::Cp949ToUtf8(p.text));
        return out;
    }
    static std::string Info(const char *text) { return std::string(kInformation) + "|" + text; }
};

TEST_F(RadioGroup, InitializeMakesAnEmptyGroupOnThePanel) {
    QVRadioGroup_Initialize(&g, 3, panel);
    EXPECT_EQ(g.numTotal, 3);
    EXPECT_EQ(g.numData, 0);
    EXPECT_EQ(g.panel, panel);
    EXPECT_EQ(g.value, 0);
    ASSERT_NE(g.control, nullptr);
}

TEST_F(RadioGroup, RefreshTurnsTheMarkedMemberOnAndTheOthersOff) {
    MakeGroup(3);
    EXPECT_EQ(States(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(QVRadioGroup_SetMarkedOption_control(&g, R), 2);
    EXPECT_EQ(States(), (std::vector<int>{0, 0, 1}));
    int value = -1;
    EXPECT_EQ(QVRadioGroup_GetMarkedOption(&g, &value), 2);
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(rt::PopupLog().empty());
}

TEST_F(RadioGroup, MarkingByIndex) {
    struct Row {
        int index;
        int result;
        std::vector<int> states;
        bool message;
    };
    // The rows run in order on one group, so a refused index must return the mark left by the row
    // before it. Index 3 follows a mark at 1 and gives 1; index 100 follows a mark at 2 and gives
    // 2. With three members the accepted range is 0 to 2.
    const std::vector<Row> rows = {
        {1, 1, {0, 1, 0}, false}, {3, 1, {0, 1, 0}, true},  {-1, 1, {0, 1, 0}, true},
        {0, 0, {1, 0, 0}, false}, {2, 2, {0, 0, 1}, false}, {100, 2, {0, 0, 1}, true},
    };
    MakeGroup(3);
    for (const Row &r : rows) {
        rt::ClearPopupLog();
        EXPECT_EQ(QVRadioGroup_SetMarkedOption_index(&g, r.index), r.result) << r.index;
        EXPECT_EQ(States(), r.states) << r.index;
        EXPECT_EQ(g.value, r.result) << r.index;
        EXPECT_EQ(Popups(), r.message ? std::vector<std::string>{Info(kOutOfRange)} : std::vector<std::string>{})
            << r.index;
    }
}

TEST_F(RadioGroup, MarkingAControlThatIsNotAMemberChangesNothingSilently) {
    MakeGroup(3);
    QVRadioGroup_SetMarkedOption_control(&g, Q);
    int other = rt::NewCtrl(panel, rt::kRadioButtonStyle, "Other", 70, 10);
    // The 1 is the index of Q, the mark that is kept, and not an error code.
    EXPECT_EQ(QVRadioGroup_SetMarkedOption_control(&g, other), 1);
    EXPECT_EQ(States(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(Value(other), 0);
    EXPECT_TRUE(rt::PopupLog().empty());
}

TEST_F(RadioGroup, AddingToAFullGroupOrTwiceShowsItsMessageAndAddsNothing) {
    struct Row {
        int capacity;
        const char *message;
    };
    // P is already a member in both rows. With capacity 3 the group is also full and the message
    // about the limit is the one shown, so fullness is decided before duplication. Capacity 4
    // leaves a free slot and lets the duplicate message appear.
    for (const Row &r : std::vector<Row>{{3, kFull}, {4, kDuplicate}}) {
        MakeGroup(r.capacity);
        rt::ClearPopupLog();
        QVRadioGroup_Add(&g, P);
        EXPECT_EQ(g.numData, 3) << r.capacity;
        EXPECT_EQ(Members(), (std::vector<int>{P, Q, R})) << r.capacity;
        EXPECT_EQ(Popups(), std::vector<std::string>{Info(r.message)}) << r.capacity;
        // MakeGroup initializes the same g again in the next row, so this row's group has to be
        // finished first.
        QVRadioGroup_Finish(&g);
    }
}

TEST_F(RadioGroup, AddingDoesNotRefresh) {
    QVRadioGroup_Initialize(&g, 3, panel);
    // Q is switched on by hand while the stored mark is 0, which means P. A refresh inside the
    // adding would give 1, 0, 0 instead of the 0, 1, 0 expected below.
    rt::SetCtrlVal(panel, Q, 1);
    QVRadioGroup_Add(&g, P);
    QVRadioGroup_Add(&g, Q);
    EXPECT_EQ(States(), (std::vector<int>{0, 1, 0}));
}

TEST_F(RadioGroup, DeletingKeepsTheMarkedIndex) {
    MakeGroup(3);
    QVRadioGroup_SetMarkedOption_control(&g, R);
    // The mark is an index and does not follow its control. Deleting P moves R from index 2 to 1
    // while the mark stays 2, so it now lies on no member and the refresh turns both Q and R off.
    QVRadioGroup_Delete(&g, P);
    EXPECT_EQ(Members(), (std::vector<int>{Q, R}));
    EXPECT_EQ(g.value, 2);
    QVRadioGroup_Refresh(&g);
    EXPECT_EQ(Value(Q), 0);
    EXPECT_EQ(Value(R), 0);
    int value = -1;
    EXPECT_EQ(QVRadioGroup_GetMarkedOption(&g, &value), 2);
    EXPECT_EQ(value, 2);
}

TEST_F(RadioGroup, DeletingANonMemberOrFromAnEmptyGroupIsIgnored) {
    MakeGroup(3);
    QVRadioGroup_Delete(&g, 999);
    EXPECT_EQ(Members(), (std::vector<int>{P, Q, R}));
    QVRadioGroup_Delete(&g, Q);
    EXPECT_EQ(Members(), (std::vector<int>{P, R}));
    QVRadioGroup_Delete(&g, P);
    QVRadioGroup_Delete(&g, R);
    QVRadioGroup_Delete(&g, R);
    EXPECT_EQ(g.numData, 0);
    EXPECT_TRUE(rt::PopupLog().empty());
    QVRadioGroup_Add(&g, Q); // the freed room is used again
    EXPECT_EQ(Members(), (std::vector<int>{Q}));
}

// A refused index is never returned as if it had been marked, even when the
// mark kept lies on no member.
TEST_F(RadioGroup, ARefusedIndexIsNeverReportedAsMarked) {
    struct Row {
        const char *what;
        int deleteCount; // members deleted after marking R (index 2)
        int index;
        int result;
    };
    // A refused call returns the kept mark if that lies on a member, else -1. In the second row
    // the members are Q and R and the mark is still 2; index 2 is refused, and returning the kept
    // 2 would look like success.
    const std::vector<Row> rows = {
        {"mark on a member", 0, 5, 2},
        {"mark left past the members", 1, 2, -1},
        {"empty group", 3, 0, -1},
    };
    for (const Row &r : rows) {
        MakeGroup(3);
        QVRadioGroup_SetMarkedOption_control(&g, R);
        const int order[] = {P, Q, R};
        for (int i = 0; i < r.deleteCount; ++i)
            QVRadioGroup_Delete(&g, order[i]);
        // Taken after the deletions, so the comparison below covers just what the refused calls do
        // to the controls.
        std::vector<int> before = States();
        rt::ClearPopupLog();
        EXPECT_EQ(QVRadioGroup_SetMarkedOption_index(&g, r.index), r.result) << r.what;
        // This repeats the refused call and so logs a second popup, which is why only the first
        // entry is compared below.
        EXPECT_NE(QVRadioGroup_SetMarkedOption_index(&g, r.index), r.index) << r.what;
        EXPECT_EQ(g.value, 2) << r.what;
        EXPECT_EQ(States(), before) << r.what;
        EXPECT_EQ(Popups().front(), Info(kOutOfRange)) << r.what;
        QVRadioGroup_Finish(&g);
    }
}

TEST_F(RadioGroup, AttributesAreSetOnEveryMemberAndReadFromTheFirst) {
    MakeGroup(3);
    EXPECT_EQ(QVRadioGroup_SetAttribute(&g, QV_ATTR_VISIBLE, 0), 0);
    for (int c : {P, Q, R}) {
        rt::Value v;
        rt::GetCtrlAttribute(panel, c, QV_ATTR_VISIBLE, &v);
        EXPECT_EQ(rt::AsInt(v, -1), 0);
    }
    // P now differs from Q and R, which are still hidden, so reading 1 shows that the value comes
    // from the first member.
    rt::SetCtrlAttribute(panel, P, QV_ATTR_VISIBLE, 1); // the first stands for the group
    int value = -1;
    EXPECT_EQ(QVRadioGroup_GetAttribute(&g, QV_ATTR_VISIBLE, &value), 1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(QVRadioGroup_GetAttribute(&g, QV_ATTR_TOP, &value), 10);
}

TEST_F(RadioGroup, AttributesThatHoldNoIntAreLeftAlone) {
    MakeGroup(3);
    rt::SetCtrlAttribute(panel, P, QV_ATTR_INTERVAL, 2.75);
    struct Row {
        int attr;
        int start;
        int result;
    };
    // The label is text: nothing is stored into the int. A double truncates.
    for (const Row &r : std::vector<Row>{{QV_ATTR_LABEL_TEXT, 42, 42}, {QV_ATTR_INTERVAL, 42, 2}, {9999, 42, 42}}) {
        int value = r.start;
        EXPECT_EQ(QVRadioGroup_GetAttribute(&g, r.attr, &value), r.result) << r.attr;
        EXPECT_EQ(value, r.result) << r.attr;
    }
    // The call returns the value it was given although a text attribute cannot take it; the label
    // read below is still the first member's.
    EXPECT_EQ(QVRadioGroup_SetAttribute(&g, QV_ATTR_LABEL_TEXT, 5), 5);
    char label[32];
    EXPECT_EQ(QVRadio_GetSelectedLabel(&g, label), 0);
    EXPECT_STREQ(label, "Voltage");
}

TEST_F(RadioGroup, AnEmptyGroupReadsNothingAndSetsNothing) {
    QVRadioGroup_Initialize(&g, 3, panel);
    int value = 77;
    // The returned number is the caller's own 77, so the result alone does not tell that nothing
    // was read; the popup does.
    EXPECT_EQ(QVRadioGroup_GetAttribute(&g, QV_ATTR_VISIBLE, &value), 77);
    EXPECT_EQ(value, 77);
    EXPECT_EQ(Popups(), std::vector<std::string>{Info(kNoMembers)});
    EXPECT_EQ(QVRadioGroup_SetAttribute(&g, QV_ATTR_VISIBLE, 0), 0);
    rt::Value v;
    rt::GetCtrlAttribute(panel, P, QV_ATTR_VISIBLE, &v);
    EXPECT_EQ(rt::AsInt(v), 1);
}

TEST_F(RadioGroup, TheSelectedLabelIsTheMarkedMembers) {
    MakeGroup(3);
    struct Row {
        int control;
        const char *label;
    };
    for (const Row &r : std::vector<Row>{{P, "Voltage"}, {R, "Resistance"}, {Q, "Current"}}) {
        QVRadioGroup_SetMarkedOption_control(&g, r.control);
        // The junk makes a label that was never written show up in the comparison.
        char label[32] = "junk";
        EXPECT_EQ(QVRadio_GetSelectedLabel(&g, label), 0);
        EXPECT_STREQ(label, r.label);
    }
}

TEST_F(RadioGroup, ALabelOfNoMemberIsAnErrorAndEmpty) {
    MakeGroup(3);
    QVRadioGroup_SetMarkedOption_control(&g, R);
    QVRadioGroup_Delete(&g, P);
    char label[32] = "junk";
    // The mark is still 2 while only Q and R remain at indices 0 and 1, so no member has the label
    // and the buffer is emptied.
    EXPECT_EQ(QVRadio_GetSelectedLabel(&g, label), rt::kIndexOutOfRange);
    EXPECT_STREQ(label, "");
    QVRadioGroup_SetMarkedOption_control(&g, Q); // index 0 again
    // The group still lists Q after the control is gone, so the index is valid and the failure
    // comes from the control itself, with a different code.
    rt::DiscardCtrl(panel, Q);
    std::snprintf(label, sizeof label, "junk");
    EXPECT_EQ(QVRadio_GetSelectedLabel(&g, label), rt::kInvalidControl);
    EXPECT_STREQ(label, "");
}

TEST_F(RadioGroup, FinishingTwiceDoesNothingTheSecondTime) {
    MakeGroup(3);
    QVRadioGroup_SetMarkedOption_control(&g, Q);
    QVRadioGroup_Finish(&g);
    EXPECT_EQ(g.control, nullptr);
    EXPECT_EQ(g.numTotal, 0);
    EXPECT_EQ(g.numData, 0);
    EXPECT_EQ(g.panel, panel);
    // Finishing clears the array and both counts but keeps the panel and the mark, here index 1
    // for Q.
    EXPECT_EQ(g.value, 1);
    QVRadioGroup_Finish(&g);
    EXPECT_EQ(g.panel, panel);
    EXPECT_EQ(g.value, 1);
}

TEST_F(RadioGroup, FailedAllocationStops) {
    // The stop leaves with exit code 0, so the message on standard error is what identifies it.
    // The death test runs the block in a child process, which keeps the armed failure out of the
    // other tests.
    EXPECT_EXIT(
        {
            rt::SetPopupEcho(true);
            QVRadioGroup_s h{};
            rt::FailAllocationAfter(1);
            QVRadioGroup_Initialize(&h, 3, 1);
        },
        ::testing::ExitedWithCode(0), "Eorror: Memory not allocated!");
}

} // namespace
} // namespace orrery::test
