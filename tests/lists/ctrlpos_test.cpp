// SPDX-License-Identifier: MIT
// Control positions (the plain list and the object, always through its
// installed operations) and control arrays.
#include "orrery.h"

#include "support.h"

#include <string>
#include <vector>

namespace orrery::test {
namespace {

// A control of the model at top, left with the given size.
int Control(int panel, int top, int left, int height, int width) {
    // The control starts with a position only; its size follows through the two attributes.
    int c = rt::NewCtrl(panel, 0, "", top, left);
    rt::SetCtrlAttribute(panel, c, QV_ATTR_HEIGHT, height);
    rt::SetCtrlAttribute(panel, c, QV_ATTR_WIDTH, width);
    return c;
}

// The two position records behind one face, so every behaviour they share is
// checked on both.
struct PositionForm {
    const char *name;
    // The popup text expected when an item is added to a full record; it differs between the two
    // forms.
    const char *notAdded;
    // The void pointer in each of these functions is a Records, from which each form takes its own
    // member.
    void (*init)(void *, int);
    void (*finish)(void *);
    void (*add)(void *, int panel, int control);
    // Answers the control's identifier, while findIndex answers its place in the record; both give
    // -1 for a miss.
    int (*find)(void *, int panel, int x, int y);
    int (*findIndex)(void *, int panel, int x, int y);
    int (*count)(void *);
};

// Holds both records side by side, so one fixture member serves either form. A test touches just
// the one its form selects; both start zeroed.
struct Records {
    QV_ControlPosition plain{};
    QVCtrlPos_s object{};
};

// The plain list is driven by free functions. The lambdas capture nothing, which lets them convert
// to the function pointers of PositionForm.
const PositionForm kPlain = {
    "plain",
    "QV_ControlPosition not added!",
    [](void *r, int n) { QV_ControlPosition_Initialize(&static_cast<Records *>(r)->plain, n); },
    [](void *r) { QV_ControlPosition_Finish(&static_cast<Records *>(r)->plain); },
    [](void *r, int panel, int control) {
        QV_ControlPosition_AddControl(&static_cast<Records *>(r)->plain, panel, control);
    },
    [](void *r, int panel, int x, int y) {
        return QV_ControlPosition_FindControl(&static_cast<Records *>(r)->plain, panel, x, y);
    },
    [](void *r, int panel, int x, int y) {
        return QV_ControlPosition_FindControlIndex(&static_cast<Records *>(r)->plain, panel, x, y);
    },
    [](void *r) { return static_cast<Records *>(r)->plain.numData; },
};

// The object is driven through the operations stored in the record itself, so init must have
// installed them before add, find or findIndex is called.
const PositionForm kObject = {
    "object",
    "QVCtrlPos not added!",
    [](void *r, int n) { QVCtrlPos_Initialize2(&static_cast<Records *>(r)->object, n); },
    [](void *r) { QVCtrlPos_Finish(&static_cast<Records *>(r)->object); },
    [](void *r, int panel, int control) {
        QVCtrlPos_s *o = &static_cast<Records *>(r)->object;
        o->AddItem(o, panel, control);
    },
    [](void *r, int panel, int x, int y) {
        QVCtrlPos_s *o = &static_cast<Records *>(r)->object;
        return o->FindControl(o, panel, x, y);
    },
    [](void *r, int panel, int x, int y) {
        QVCtrlPos_s *o = &static_cast<Records *>(r)->object;
        return o->FindControlIndex(o, panel, x, y);
    },
    [](void *r) { return static_cast<Records *>(r)->object.numData; },
};

// Runs every test below once for each form. A test calls Init with the capacity it wants before it
// adds anything; SetUp creates the panels but leaves the record uninitialised.
class Positions : public ModelTest, public ::testing::WithParamInterface<const PositionForm *> {
  protected:
    Records records;
    const PositionForm &form = *GetParam();
    // The digits only label the panels; the real identifiers come from NewPanel in SetUp.
    int panel5 = 0, panel6 = 0;
    void SetUp() override {
        ModelTest::SetUp();
        panel5 = rt::NewPanel(0, "five", 0, 0, 400, 400);
        panel6 = rt::NewPanel(0, "six", 0, 0, 400, 400);
    }
    void TearDown() override {
        // The record is released before the base class tears down, the reverse of the order in
        // SetUp.
        form.finish(&records);
        ModelTest::TearDown();
    }
    void Init(int n) { form.init(&records, n); }
    void Add(int panel, int control) { form.add(&records, panel, control); }
    int Find(int panel, int x, int y) { return form.find(&records, panel, x, y); }
    int FindIndex(int panel, int x, int y) { return form.findIndex(&records, panel, x, y); }
};

TEST_P(Positions, HitTestBoundsAreInclusiveOnTheControlsPanelOnly) {
    Init(4);
    int c = Control(panel5, 10, 20, 30, 40); // top 10, left 20, height 30, width 40
    Add(panel5, c);
    struct Row {
        bool onPanel5;
        int x, y;
        bool hit;
    };
    // The rectangle covers x from 20 to 20 + 40 = 60 and y from 10 to 10 + 30 = 40, ends included.
    // So 60,40 is a hit while 61, 19, 41 and 9 each miss by one. The last three rows repeat
    // hitting points on the other panel, where they must miss.
    const std::vector<Row> rows = {
        {true, 20, 10, true},  {true, 60, 40, true},   {true, 40, 25, true},  {true, 61, 40, false},
        {true, 19, 10, false}, {true, 60, 41, false},  {true, 20, 9, false},  {false, 20, 10, false},
        {false, 60, 40, false}, {false, 40, 25, false},
    };
    for (const Row &r : rows) {
        int panel = r.onPanel5 ? panel5 : panel6;
        EXPECT_EQ(Find(panel, r.x, r.y), r.hit ? c : -1) << form.name << " " << r.x << "," << r.y;
        EXPECT_EQ(FindIndex(panel, r.x, r.y), r.hit ? 0 : -1) << form.name << " " << r.x << "," << r.y;
    }
}

TEST_P(Positions, OverlappingControlsAnswerTheFirstAdded) {
    Init(3);
    int first = Control(panel5, 0, 0, 50, 50);
    int second = Control(panel5, 25, 25, 50, 50);
    int elsewhere = Control(panel6, 0, 0, 100, 100);
    // This item takes index 0, so the first control of panel5 sits at index 1: indexes count the
    // items of all panels together.
    Add(panel6, elsewhere);
    Add(panel5, first);
    Add(panel5, second);
    // The point 30,30 lies in all three rectangles. The panel rules out one, and of the other two
    // the earlier entry wins.
    EXPECT_EQ(Find(panel5, 30, 30), first);
    EXPECT_EQ(FindIndex(panel5, 30, 30), 1);
    // The first control ends at 50, so 60,60 is left to the second, which spans 25 to 75.
    EXPECT_EQ(Find(panel5, 60, 60), second);
    EXPECT_EQ(Find(panel6, 30, 30), elsewhere);
}

TEST_P(Positions, TheRectangleIsASnapshot) {
    Init(1);
    int c = Control(panel5, 10, 10, 10, 10);
    Add(panel5, c);
    // Moving the control changes the model but not the stored rectangle, which still spans 10 to
    // 20. A lookup at 205 would hit only if the position were read afresh.
    rt::SetCtrlAttribute(panel5, c, QV_ATTR_LEFT, 200);
    EXPECT_EQ(Find(panel5, 15, 15), c);
    EXPECT_EQ(Find(panel5, 205, 15), -1);
}

TEST_P(Positions, AFullListSaysNotAddedAndKeepsItsItems) {
    Init(2);
    int a = Control(panel5, 0, 0, 10, 10), b = Control(panel5, 20, 0, 10, 10), c = Control(panel5, 40, 0, 10, 10);
    Add(panel5, a);
    Add(panel5, b);
    EXPECT_TRUE(rt::PopupLog().empty());
    Add(panel5, c); // would be the third entry of two-entry arrays
    EXPECT_EQ(form.count(&records), 2);
    ASSERT_EQ(rt::PopupLog().size(), 1u);
    EXPECT_EQ(rt::PopupLog()[0].title, "Information");
    EXPECT_EQ(rt::PopupLog()[0].text, form.notAdded);
    // Here y = 45 falls in the rectangle of the refused control, which starts at top 40, and y =
    // 25 falls in that of the second one, which was kept.
    EXPECT_EQ(Find(panel5, 5, 45), -1);
    EXPECT_EQ(Find(panel5, 5, 25), b);
}

TEST_P(Positions, ACapacityOfZeroAddsNothing) {
    Init(0);
    Add(panel5, Control(panel5, 0, 0, 10, 10));
    EXPECT_EQ(form.count(&records), 0);
    // Even the first item meets a full record, so it is refused with the same single popup.
    EXPECT_EQ(rt::PopupLog().size(), 1u);
    EXPECT_EQ(Find(panel5, 5, 5), -1);
}

TEST_P(Positions, AControlThatCannotBeMeasuredIsKeptAtTheOrigin) {
    Init(2);
    Add(panel5, 99); // no such control
    EXPECT_EQ(form.count(&records), 1);
    // The rectangle of such an item is all zero. With inclusive bounds it still covers exactly one
    // point, 0,0, and 1,0 is already outside.
    EXPECT_EQ(Find(panel5, 0, 0), 99);
    EXPECT_EQ(Find(panel5, 1, 0), -1);
}

TEST_P(Positions, FinishingTwiceDoesNothingTheSecondTime) {
    Init(2);
    Add(panel5, Control(panel5, 0, 0, 10, 10));
    form.finish(&records);
    EXPECT_EQ(form.count(&records), 0);
    form.finish(&records);
    EXPECT_EQ(form.count(&records), 0);
    // Finishing leaves the record ready for a new Init. TearDown then releases this second
    // allocation.
    Init(1); // and it can be initialised again
    Add(panel5, Control(panel5, 0, 0, 10, 10));
    EXPECT_EQ(form.count(&records), 1);
}

// The generator names the cases plain and object in the test output; by default they would be
// numbered.
INSTANTIATE_TEST_SUITE_P(BothForms, Positions, ::testing::Values(&kPlain, &kObject),
                         [](const auto &info) { return std::string(info.param->name); });

// --- what only the plain list does ----------------------------------------------

class PlainPositions : public ModelTest {};

TEST_F(PlainPositions, InitialisingSizesTheThreeArraysAndFinishingClearsThem) {
    QV_ControlPosition l{};
    QV_ControlPosition_Initialize(&l, 3);
    EXPECT_EQ(l.numTotal, 3);
    EXPECT_EQ(l.numData, 0);
    // ASSERT rather than EXPECT, because the loop below reads through these pointers.
    ASSERT_NE(l.control, nullptr);
    ASSERT_NE(l.panel, nullptr);
    ASSERT_NE(l.rect, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l.control[i], 0);
        EXPECT_EQ(l.panel[i], 0);
        EXPECT_EQ(l.rect[i].p2.y, 0);
    }
    QV_ControlPosition_Finish(&l);
    EXPECT_EQ(l.numTotal, 0);
    EXPECT_EQ(l.control, nullptr);
    EXPECT_EQ(l.panel, nullptr);
    EXPECT_EQ(l.rect, nullptr);
}

TEST_F(PlainPositions, TheRectangleSpansLeftTopToLeftPlusWidthTopPlusHeight) {
    int panel = rt::NewPanel(0, "", 0, 0, 100, 100);
    QV_ControlPosition l{};
    QV_ControlPosition_Initialize(&l, 1);
    QV_ControlPosition_AddControl(&l, panel, Control(panel, 10, 20, 30, 40));
    // Control takes the top before the left, but a point stores x before y: p1 is 20,10 and p2 is
    // 20 + 40, 10 + 30, that is 60,40.
    EXPECT_EQ(l.rect[0].p1.x, 20);
    EXPECT_EQ(l.rect[0].p1.y, 10);
    EXPECT_EQ(l.rect[0].p2.x, 60);
    EXPECT_EQ(l.rect[0].p2.y, 40);
    EXPECT_EQ(l.panel[0], panel);
    QV_ControlPosition_Finish(&l);
}

TEST_F(PlainPositions, FailedAllocationStopsWithTheListsMessage) {
    // EXPECT_EXIT runs the block in a child process, since the failure ends the program. The echo
    // puts the popup's text on standard error, where the pattern is looked for. With a count of 3
    // the first two arrays are allocated and the third fails. The expected exit code is 0, so the
    // message alone tells a failure from a normal end.
    EXPECT_EXIT(
        {
            rt::SetPopupEcho(true);
            QV_ControlPosition l{};
            rt::FailAllocationAfter(3);
            QV_ControlPosition_Initialize(&l, 4);
        },
        ::testing::ExitedWithCode(0), "Memory Allocation Error: QV_ControlPosition Memory not allocated!");
}

// --- what only the object does ----------------------------------------------------

class PositionObject : public ModelTest {
  protected:
    QVCtrlPos_s o{};
    int panel = 0;
    // The three controls lie one below the other at tops 0, 100 and 200, so with x = 10 a y of 20,
    // 120 or 220 picks out exactly one of them.
    int c[3] = {};
    void SetUp() override {
        ModelTest::SetUp();
        panel = rt::NewPanel(0, "", 0, 0, 400, 400);
        QVCtrlPos_Initialize2(&o, 3);
        for (int i = 0; i < 3; ++i)
            c[i] = Control(panel, 100 * i, 0, 50, 50); // rows 0-50, 100-150, 200-250
    }
    void TearDown() override {
        QVCtrlPos_Finish(&o);
        ModelTest::TearDown();
    }
    void AddAll() {
        for (int id : c)
            o.AddItem(&o, panel, id);
    }
    // Reads numTotal + 1 entries, the spare one at index numTotal included, so the object must be
    // allocated when this is called.
    std::vector<int> Controls() const { return std::vector<int>(o.control, o.control + o.numTotal + 1); }
};

TEST_F(PositionObject, InitializeInstallsTheOperationsAndAllocatesNothing) {
    // Left without an initialiser, as a host may do. The 7 shows that Initialize resets the
    // capacity, and the null pointer shows that it allocates no array.
    QVCtrlPos_s fresh;
    fresh.control = nullptr;
    fresh.numTotal = 7;
    EXPECT_EQ(QVCtrlPos_Initialize(&fresh), 1);
    EXPECT_EQ(fresh.numTotal, 0);
    EXPECT_EQ(fresh.numData, 0);
    EXPECT_EQ(fresh.Language, QV_LANGUAGE_ENGLISH);
    EXPECT_EQ(fresh.control, nullptr);
    // The operations have different types; the casts let them share one list for the null check.
    for (auto op : {(void *)fresh.Init, (void *)fresh.Finish, (void *)fresh.Reset, (void *)fresh.ResetItem,
                    (void *)fresh.CopyItem, (void *)fresh.SwapItem, (void *)fresh.DeleteItem, (void *)fresh.AddItem,
                    (void *)fresh.Copy, (void *)fresh.FindControl, (void *)fresh.FindControlIndex})
        EXPECT_NE(op, nullptr);
    EXPECT_EQ(fresh.Finish(&fresh), 1); // nothing allocated: nothing released
    EXPECT_EQ(fresh.Init(&fresh, 2), 1);
    EXPECT_EQ(fresh.numTotal, 2);
    // No Finish is needed between two calls of Init: the items are gone and the capacity is 4, not
    // 2 + 4.
    EXPECT_EQ(fresh.Init(&fresh, 4), 1); // starts over with the new capacity
    EXPECT_EQ(fresh.numTotal, 4);
    EXPECT_EQ(fresh.numData, 0);
    EXPECT_EQ(QVCtrlPos_Finish(&fresh), 1);
}

TEST_F(PositionObject, DeleteKeepsEachItemsOwnPanelAndRectangle) {
    AddAll();
    // The later items move down with their panel and rectangle, so the control entries become
    // c[1], c[2], c[2], 0. If only the identifiers moved, a hit test would answer for the wrong
    // place.
    o.DeleteItem(&o, 0);
    EXPECT_EQ(o.numData, 2);
    EXPECT_EQ(o.control[0], c[1]);
    EXPECT_EQ(o.rect[0].p1.y, 100);
    EXPECT_EQ(o.control[1], c[2]);
    EXPECT_EQ(o.rect[1].p1.y, 200);
    EXPECT_EQ(o.FindControlIndex(&o, panel, 10, 120), 0);
    EXPECT_EQ(o.FindControl(&o, panel, 10, 20), -1); // the deleted one
    EXPECT_EQ(o.control[2], c[2]);                   // past the end: the old contents stay
    // The swap copies item 0 to the spare entry 3, item 1 to 0 and the spare to 1, which leaves
    // c[2], c[1], c[2], c[1].
    o.SwapItem(&o, 0, 1);
    EXPECT_EQ(o.control[0], c[2]);
    EXPECT_EQ(o.rect[0].p1.y, 200);
    EXPECT_EQ(o.control[3], c[1]); // the spare holds the old first item
    EXPECT_EQ(o.FindControlIndex(&o, panel, 10, 220), 0);
}

TEST_F(PositionObject, AFullObjectNeverFillsTheSpareEntry) {
    AddAll();
    o.AddItem(&o, panel, Control(panel, 300, 0, 50, 50));
    EXPECT_EQ(o.numData, 3);
    // The fourth entry exists in memory but belongs to the swap, so a fourth item is refused
    // although there would be space for it.
    EXPECT_EQ(Controls(), (std::vector<int>{c[0], c[1], c[2], 0}));
    EXPECT_EQ(o.panel[3], 0);
    ASSERT_EQ(rt::PopupLog().size(), 1u);
    EXPECT_EQ(rt::PopupLog()[0].text, "QVCtrlPos not added!");
}

TEST_F(PositionObject, DeleteOutsideTheItemsIsIgnored) {
    AddAll();
    // With three items, index 3 is the spare entry and 4 lies beyond the four allocated ones.
    for (int index : {-1, 3, 4}) {
        o.DeleteItem(&o, index);
        EXPECT_EQ(o.numData, 3) << index;
    }
    EXPECT_EQ(Controls(), (std::vector<int>{c[0], c[1], c[2], 0}));
}

TEST_F(PositionObject, SwapAndDeleteGoThroughTheInstalledCopyItem) {
    // Both are static because the replacement must be a plain function pointer and cannot capture
    // them. The original is saved before it is replaced, so the wrapper can still do the copying.
    static int copies;
    static QVCtrlPos_CopyItemFtn original;
    copies = 0;
    original = o.CopyItem;
    o.CopyItem = [](QVCtrlPos_s *p, int to, int from) {
        ++copies;
        original(p, to, from);
    };
    AddAll();
    o.SwapItem(&o, 0, 2);
    // One swap is three copies: into the spare, across, and back from the spare. Adding the items
    // did not count, so AddItem does not go through CopyItem.
    EXPECT_EQ(copies, 3);
    o.DeleteItem(&o, 0);
    // Deleting the first of three items moves two down, which brings the count from 3 to 5.
    EXPECT_EQ(copies, 5);
}

TEST_F(PositionObject, ResetClearsOnlyTheControlsAndKeepsTheCount) {
    AddAll();
    // Only the identifier is cleared; the item keeps its panel and rectangle and still counts as
    // used.
    o.ResetItem(&o, 1);
    EXPECT_EQ(o.control[1], 0);
    EXPECT_EQ(o.panel[1], panel);
    EXPECT_EQ(o.rect[1].p1.y, 100);
    o.ResetItem(&o, 4); // outside 0..numTotal
    o.ResetItem(&o, -1);
    o.Reset(&o);
    EXPECT_EQ(o.numData, 3);
    EXPECT_EQ(Controls(), (std::vector<int>{0, 0, 0, 0}));
    // A result of 0 means an item was hit whose control has been reset; a miss would be -1.
    EXPECT_EQ(o.FindControl(&o, panel, 10, 20), 0); // the item is still there, control 0
}

TEST_F(PositionObject, CopyNeedsRoomForTheSourcesItems) {
    AddAll();
    o.Language = QV_LANGUAGE_KOREAN;
    struct Row {
        int capacity;
        int result;
        int numData;
    };
    // Three items do not fit a capacity of 2, so that copy answers 0 and leaves the target empty
    // with its own language. A capacity of 3 is just enough. A larger target keeps its capacity of
    // 5 rather than taking over the source's 3.
    for (const Row &r : std::vector<Row>{{2, 0, 0}, {3, 1, 3}, {5, 1, 3}}) {
        QVCtrlPos_s target{};
        QVCtrlPos_Initialize2(&target, r.capacity);
        EXPECT_EQ(target.Copy(&target, &o), r.result) << r.capacity;
        EXPECT_EQ(target.numData, r.numData) << r.capacity;
        EXPECT_EQ(target.numTotal, r.capacity);
        EXPECT_EQ(target.Language, r.result ? QV_LANGUAGE_KOREAN : QV_LANGUAGE_ENGLISH);
        if (r.result) {
            EXPECT_EQ(target.FindControl(&target, panel, 10, 220), c[2]);
            EXPECT_EQ(target.panel[1], panel);
        }
        QVCtrlPos_Finish(&target);
    }
}

// The language flag chooses the message of a failed allocation.
TEST_F(PositionObject, FailedAllocationSpeaksTheLanguageOfTheFlag) {
    struct Row {
        int language;
        const char *message;
    };
    // The messages are patterns matched against standard error. The last row uses a value that is
    // neither language: nothing is printed, but the program still ends with code 0.
    const std::vector<Row> rows = {
        {QV_LANGUAGE_KOREAN, u8"에러: 메모리가 할당되지 않습니다."},
        {QV_LANGUAGE_ENGLISH, "Error: Memory not allocated!"},
        {2, "^$"},
    };
    for (const Row &r : rows) {
        EXPECT_EXIT(
            {
                rt::SetPopupEcho(true);
                QVCtrlPos_s p;
                QVCtrlPos_Initialize(&p);
                p.Language = r.language;
                rt::FailAllocationAfter(2); // the panel array
                p.Init(&p, 3);
            },
            ::testing::ExitedWithCode(0), r.message)
            << r.language;
    }
}

// --- control arrays ------------------------------------------------------------------

class ControlArray : public ModelTest {
  protected:
    // Zeroed at the start, so TearDown can free it even when the test never initialised it.
    QV_ControlArray a{};
    void TearDown() override {
        QV_Free_ControlArray(&a);
        ModelTest::TearDown();
    }
};

TEST_F(ControlArray, FindAnswersTheFirstEqualIdentifier) {
    QV_Initialize_ControlArray(&a, 3);
    // Duplicates are stored, not merged: the second 7 takes index 2 but is never the one found.
    for (int id : {7, 9, 7})
        QV_Add_ControlArray(&a, id);
    struct Row {
        int control, index;
    };
    for (const Row &r : std::vector<Row>{{7, 0}, {9, 1}, {8, -1}, {0, -1}})
        EXPECT_EQ(QV_FindIndex_ControlArray(&a, r.control), r.index) << r.control;
}

TEST_F(ControlArray, AFullArrayIgnoresTheCallSilently) {
    QV_Initialize_ControlArray(&a, 2);
    for (int id : {4, 5, 6})
        QV_Add_ControlArray(&a, id);
    EXPECT_EQ(a.numData, 2);
    EXPECT_EQ(QV_FindIndex_ControlArray(&a, 6), -1);
    // Unlike the position records, a full control array drops the item without a popup.
    EXPECT_TRUE(rt::PopupLog().empty());
}

TEST_F(ControlArray, FreeingTwiceDoesNothingTheSecondTime) {
    QV_Initialize_ControlArray(&a, 2);
    QV_Add_ControlArray(&a, 4);
    QV_Free_ControlArray(&a);
    EXPECT_EQ(a.control, nullptr);
    EXPECT_EQ(a.numTotal, 0);
    EXPECT_EQ(a.numData, 0);
    QV_Free_ControlArray(&a);
    // A search after freeing still answers -1, although the control pointer is null by then.
    EXPECT_EQ(QV_FindIndex_ControlArray(&a, 4), -1);
}

TEST_F(ControlArray, FailedAllocationStops) {
    // A count of 1 makes the very first allocation fail.
    EXPECT_EXIT(
        {
            rt::SetPopupEcho(true);
            QV_ControlArray b{};
            rt::FailAllocationAfter(1);
            QV_Initialize_ControlArray(&b, 4);
        },
        ::testing::ExitedWithCode(0), "Memory Allocation Error: Memory not allocated!");
}

} // namespace
} // namespace orrery::test
