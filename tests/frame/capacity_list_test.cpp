// SPDX-License-Identifier: MIT
// The capacity-list mechanism on a record of three parallel arrays (the
// control-position object's shape), and the plain-list helpers.
#include "orrery.h"

#include "frame/capacity_list.h"
#include "support.h"

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace orrery::test {
namespace {

// ResetItem clears only the control identifier; the rest is the default.
struct PosRules : caplist::Shape<QVCtrlPos_s, &QVCtrlPos_s::control, &QVCtrlPos_s::panel, &QVCtrlPos_s::rect> {
    static void ClearItem(QVCtrlPos_s *p, int index) { p->control[index] = 0; }
};
using PosOps = caplist::InstalledOps<PosRules>;

QVRect Rect(int x) { return QVRect{{x, x + 1}, {x + 2, x + 3}}; }

bool Same(const QVRect &a, const QVRect &b) {
    return a.p1.x == b.p1.x && a.p1.y == b.p1.y && a.p2.x == b.p2.x && a.p2.y == b.p2.y;
}

class ThreeArrays : public ModelTest {
  protected:
    QVCtrlPos_s o{};
    void SetUp() override {
        ModelTest::SetUp();
        PosOps::Initialize(&o);
        o.Language = QV_LANGUAGE_ENGLISH;
        o.Init(&o, 3);
    }
    void TearDown() override {
        o.Finish(&o);
        ModelTest::TearDown();
    }
    void Add(int control, int panel) {
        int slot = PosOps::Claim(&o);
        if (slot < 0)
            return;
        o.control[slot] = control;
        o.panel[slot] = panel;
        o.rect[slot] = Rect(control);
    }
    std::vector<int> Controls() const { return std::vector<int>(o.control, o.control + o.numTotal + 1); }
};

TEST_F(ThreeArrays, InitAllocatesEveryArrayWithItsSpareSlot) {
    EXPECT_EQ(o.numTotal, 3);
    EXPECT_EQ(o.numData, 0);
    for (int i = 0; i <= 3; ++i) {
        EXPECT_EQ(o.control[i], 0);
        EXPECT_EQ(o.panel[i], 0);
        EXPECT_TRUE(Same(o.rect[i], QVRect{}));
    }
    EXPECT_TRUE(o.Init && o.Finish && o.Reset && o.ResetItem && o.CopyItem && o.SwapItem && o.DeleteItem && o.Copy);
}

TEST_F(ThreeArrays, ClaimStopsAtCapacity) {
    Add(1, 10);
    Add(2, 20);
    Add(3, 30);
    Add(4, 40);
    EXPECT_EQ(o.numData, 3);
    EXPECT_EQ(Controls(), (std::vector<int>{1, 2, 3, 0}));
}

TEST_F(ThreeArrays, ItemOperationsMoveTheWholeItem) {
    Add(1, 10);
    Add(2, 20);
    Add(3, 30);
    o.SwapItem(&o, 0, 2);
    EXPECT_EQ(Controls(), (std::vector<int>{3, 2, 1, 1}));
    EXPECT_EQ(o.panel[0], 30);
    EXPECT_EQ(o.panel[3], 10); // the spare slot holds the old item 0
    EXPECT_TRUE(Same(o.rect[2], Rect(1)));
    o.DeleteItem(&o, 0);
    EXPECT_EQ(o.numData, 2);
    EXPECT_EQ(o.panel[0], 20);
    EXPECT_EQ(o.panel[1], 10);
    EXPECT_EQ(o.panel[2], 10); // falls out of use with its old contents
    EXPECT_TRUE(Same(o.rect[1], Rect(1)));
}

TEST_F(ThreeArrays, ResetItemClearsWhatTheRulesSay) {
    Add(1, 10);
    o.Reset(&o);
    EXPECT_EQ(o.numData, 1);
    EXPECT_EQ(o.control[0], 0);
    EXPECT_EQ(o.panel[0], 10);
    EXPECT_TRUE(Same(o.rect[0], Rect(1)));
    o.ResetItem(&o, 4); // outside 0 .. numTotal
    o.ResetItem(&o, -1);
}

TEST_F(ThreeArrays, CopyTakesItemsLanguageAndCount) {
    Add(1, 10);
    Add(2, 20);
    o.Language = QV_LANGUAGE_KOREAN;
    QVCtrlPos_s small{}, big{};
    PosOps::Initialize(&small);
    PosOps::Initialize(&big);
    small.Language = big.Language = QV_LANGUAGE_ENGLISH;
    small.Init(&small, 1);
    big.Init(&big, 4);
    EXPECT_EQ(small.Copy(&small, &o), 0);
    EXPECT_EQ(small.numData, 0);
    EXPECT_EQ(small.Language, QV_LANGUAGE_ENGLISH);
    EXPECT_EQ(big.Copy(&big, &o), 1);
    EXPECT_EQ(big.numData, 2);
    EXPECT_EQ(big.numTotal, 4);
    EXPECT_EQ(big.Language, QV_LANGUAGE_KOREAN);
    EXPECT_EQ(big.panel[1], 20);
    EXPECT_TRUE(Same(big.rect[1], Rect(2)));
    small.Finish(&small);
    big.Finish(&big);
}

// Every array of a capacity-0 record is released (the leak checker watches);
// the pointers of a record that was only initialised are left alone.
TEST(ThreeArraysLifecycle, CapacityZeroReleasesEveryArray) {
    QVCtrlPos_s o;
    int *garbage = reinterpret_cast<int *>(0x10);
    o.control = o.panel = garbage;
    o.rect = reinterpret_cast<QVRect *>(0x20);
    PosOps::Initialize(&o);
    o.Language = QV_LANGUAGE_ENGLISH;
    EXPECT_EQ(o.Finish(&o), 1);
    EXPECT_EQ(o.control, garbage);
    EXPECT_EQ(o.rect, reinterpret_cast<QVRect *>(0x20));
    o.Init(&o, 0);
    o.SwapItem(&o, 0, 0);
    o.Init(&o, -4);
    EXPECT_EQ(o.numTotal, 0);
    EXPECT_EQ(o.Finish(&o), 1);
    EXPECT_EQ(o.control, nullptr);
    EXPECT_EQ(o.panel, nullptr);
    EXPECT_EQ(o.rect, nullptr);
    EXPECT_EQ(o.Finish(&o), 1);
}

// A capacity-0 record carries the mark that it holds its spare slot in its
// own Finish field, so a byte copy of it releases the slot as the record
// would, through the installed Finish or the entry function (the leak
// checkers watch); starting over with a capacity takes the mark away.
TEST(ThreeArraysLifecycle, CapacityZeroMarkTravelsWithTheRecord) {
    for (bool throughField : {false, true}) {
        QVCtrlPos_s o;
        QVCtrlPos_Initialize(&o);
        const auto ordinary = o.Finish;
        o.Init(&o, 0);
        EXPECT_NE(o.Finish, ordinary);
        QVCtrlPos_s copy;
        std::memcpy(&copy, &o, sizeof o);
        EXPECT_EQ(throughField ? copy.Finish(&copy) : QVCtrlPos_Finish(&copy), 1);
        EXPECT_EQ(copy.control, nullptr);
        EXPECT_EQ(copy.panel, nullptr);
        EXPECT_EQ(copy.rect, nullptr);
        EXPECT_EQ(copy.Finish, ordinary);
        EXPECT_EQ(QVCtrlPos_Finish(&copy), 1); // a second finish: nothing left
    }
}

TEST(ThreeArraysLifecycle, StartingOverWithACapacityTakesTheMarkAway) {
    QVCtrlPos_s o;
    QVCtrlPos_Initialize(&o);
    const auto ordinary = o.Finish;
    o.Init(&o, 0);
    o.Init(&o, 2); // releases the spare slot first
    EXPECT_EQ(o.Finish, ordinary);
    EXPECT_EQ(o.numTotal, 2);
    o.Init(&o, 0);
    EXPECT_NE(o.Finish, ordinary);
    QVCtrlPos_Finish(&o);
    EXPECT_EQ(o.control, nullptr);
    EXPECT_EQ(o.Finish, ordinary);
}

// ------------------------------------------------------------ plain lists

TEST(PlainList, ClaimCountsTheSlotUntilTheListIsFull) {
    QV_ControlArray a{2, 0, nullptr};
    EXPECT_EQ(caplist::Claim(&a), 0);
    EXPECT_EQ(caplist::Claim(&a), 1);
    EXPECT_EQ(caplist::Claim(&a), -1);
    EXPECT_EQ(a.numData, 2);
    QV_ControlArray none{0, 0, nullptr};
    EXPECT_EQ(caplist::Claim(&none), -1);
    EXPECT_EQ(none.numData, 0);
}

TEST(PlainList, IndexOfAndRemoveAt) {
    int items[] = {7, 9, 7, 5};
    EXPECT_EQ(caplist::IndexOf(items, 4, 7), 0);
    EXPECT_EQ(caplist::IndexOf(items, 4, 5), 3);
    EXPECT_EQ(caplist::IndexOf(items, 3, 5), -1);
    EXPECT_EQ(caplist::IndexOf(items, 0, 7), -1);
    EXPECT_EQ(caplist::IndexOf(items, -2, 7), -1);

    int n = 4;
    for (int outside : {-1, 4, INT_MIN, INT_MAX})
        EXPECT_FALSE(caplist::RemoveAt(items, &n, outside)) << outside;
    EXPECT_EQ(n, 4);
    EXPECT_TRUE(caplist::RemoveAt(items, &n, 1));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(std::vector<int>(items, items + 4), (std::vector<int>{7, 7, 5, 5}));
    EXPECT_TRUE(caplist::RemoveAt(items, &n, 2));
    EXPECT_EQ(std::vector<int>(items, items + 4), (std::vector<int>{7, 7, 5, 5}));
    EXPECT_EQ(n, 2);
}

TEST(PlainList, AllocatedItemsAreZeroAndReleaseClearsThePointer) {
    QVRect *rects = caplist::AllocateItems<QVRect>(3, 1, kInitializerStop);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Same(rects[i], QVRect{}));
    caplist::ReleaseItems(rects);
    EXPECT_EQ(rects, nullptr);
    caplist::ReleaseItems(rects);
}

// Every plain list of the library, through its own _Initialize and _Finish:
// the capacity it reports, whether it holds its arrays, and what a finish
// leaves. Extra is the slots a list keeps behind its capacity.
struct PlainCase {
    const char *name;
    int extra;
    // Initialises a list of the capacity, reports numTotal and whether its
    // arrays are there, finishes it twice and reports what is left.
    std::function<void(int capacity, int *total, bool *holds, bool *released)> run;
};

template <class List, class Init, class Finish, class Holds>
PlainCase Plain(const char *name, int extra, Init init, Finish finish, Holds holds) {
    return {name, extra, [=](int capacity, int *total, bool *held, bool *released) {
                List l;
                std::memset(&l, 0x5A, sizeof l); // the host's garbage
                init(&l, capacity);
                *total = l.numTotal;
                *held = holds(l);
                if (*held && capacity > 0) {
                    EXPECT_EQ(l.numData, 0);
                }
                finish(&l);
                *released = !holds(l) && l.numTotal == 0 && l.numData == 0;
                finish(&l); // the second finish does nothing
                finish(nullptr);
            }};
}

TEST(PlainList, EveryListHoldsItsArraysFromInitializeToFinish) {
    const PlainCase lists[] = {
        Plain<QVRadioGroup_s>(
            "radio group", 0, [](auto *l, int n) { QVRadioGroup_Initialize(l, n, 3); }, QVRadioGroup_Finish,
            [](const auto &l) { return l.control != nullptr; }),
        Plain<QV_ControlPosition>(
            "position list", 0, QV_ControlPosition_Initialize, QV_ControlPosition_Finish,
            [](const auto &l) { return l.control && l.panel && l.rect; }),
        Plain<QV_ControlArray>("control array", 0, QV_Initialize_ControlArray, QV_Free_ControlArray,
                               [](const auto &l) { return l.control != nullptr; }),
        Plain<QV_INIDATA2_LIST>("INI data list", 0, QV_INIDATA2_LIST_Initialize, QV_INIDATA2_LIST_Finish,
                                [](const auto &l) { return l.qid2 != nullptr; }),
        Plain<QVParse_s>(
            "word list", 0, [](auto *l, int n) { QVParse_Initialize(l, n, 8); }, QVParse_Finish,
            [](const auto &l) { return l.Str != nullptr; }),
        Plain<QVMonitorList_s>("monitor list", 1, QVMonitor_Initialize, QVMonitor_Finish,
                               [](const auto &l) { return l.Monitor != nullptr; }),
    };
    for (const PlainCase &c : lists) {
        for (int capacity : {4, 1, 0, -3}) {
            SCOPED_TRACE(std::string(c.name) + ", capacity " + std::to_string(capacity));
            int total = -1;
            bool holds = false, released = false;
            c.run(capacity, &total, &holds, &released);
            EXPECT_EQ(total, capacity > 0 ? capacity : 0);
            // Nothing is allocated for a list without a slot.
            EXPECT_EQ(holds, capacity > 0 || c.extra > 0);
            EXPECT_TRUE(released);
        }
    }
}

void AllocateUncountable() {
    rt::SetPopupEcho(true);
    caplist::AllocateItems<int>(INT_MAX, 1, kInitializerStop);
}

void AllocateWithoutMemory() {
    rt::SetPopupEcho(true);
    rt::FailAllocationAfter(1);
    caplist::AllocateItems<int>(4, 0, kInitializerStop);
}

TEST(PlainListDeath, ArraysThatCannotBeHadStop) {
    EXPECT_EXIT(AllocateUncountable(), ::testing::ExitedWithCode(0), "Eorror: Memory not allocated!");
    EXPECT_EXIT(AllocateWithoutMemory(), ::testing::ExitedWithCode(0), "Eorror: Memory not allocated!");
}

} // namespace
} // namespace orrery::test
