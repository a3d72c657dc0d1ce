// SPDX-License-Identifier: MIT
// The capacity-list mechanism on a record of three parallel arrays (the
// control-position object's shape), and the plain-list helpers.
#include "orrery.h"

#include "frame/capacity_list.h"
#include "support.h"

#include <climits>
#include <vector>

namespace orrery::test {
namespace {

// ResetItem clears only the control identifier; the rest is the default.
struct PosRules : caplist::Shape<QVCtrlPos_s, &QVCtrlPos_s::control, &QVCtrlPos_s::panel, &QVCtrlPos_s::rect> {
    static void ClearItem(QVCtrlPos_s *p, int index) { p->control[index] = 0; }
};
using PosOps = caplist::InstalledOps<PosRules>;

// Derives four different coordinates from one number, so Rect(1) is (1, 2) to (3, 4). A rectangle
// left behind by a move is then told apart from the right one.
QVRect Rect(int x) { return QVRect{{x, x + 1}, {x + 2, x + 3}}; }

// Compares member by member because a plain C record has no operator==.
bool Same(const QVRect &a, const QVRect &b) {
    return a.p1.x == b.p1.x && a.p1.y == b.p1.y && a.p2.x == b.p2.x && a.p2.y == b.p2.y;
}

// Sets up a record of capacity 3. The order matters: Initialize installs the operations, so it
// comes before the call through o.Init, and the language is set before the allocation that may
// need it for a message.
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
        // Claim both picks the slot and counts it, so the three fields are filled in afterwards. A
        // full record gives -1, and the item is then dropped without touching any array.
        int slot = PosOps::Claim(&o);
        if (slot < 0)
            return;
        o.control[slot] = control;
        o.panel[slot] = panel;
        o.rect[slot] = Rect(control);
    }
    // Includes the spare slot at index numTotal, so capacity 3 gives four values. Tests use this
    // to see what an operation left in the spare.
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
    // Callers go through these pointers without testing them, so Initialize has to fill in all
    // eight.
    EXPECT_TRUE(o.Init && o.Finish && o.Reset && o.ResetItem && o.CopyItem && o.SwapItem && o.DeleteItem && o.Copy);
}

// The fourth Add finds no slot. The last 0 shows that the spare slot is not handed out as a normal
// one.
TEST_F(ThreeArrays, ClaimStopsAtCapacity) {
    Add(1, 10);
    Add(2, 20);
    Add(3, 30);
    Add(4, 40);
    EXPECT_EQ(o.numData, 3);
    EXPECT_EQ(Controls(), (std::vector<int>{1, 2, 3, 0}));
}

// The swap goes through the spare slot: {1, 2, 3, 0} becomes {3, 2, 1, 1}. Deleting item 0 then
// moves the later items down by one, so panels 30, 20, 10 become 20, 10 and the count drops to 2.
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
    // Reset clears the items in place and does not empty the record, so the count stays at 1.
    EXPECT_EQ(o.numData, 1);
    EXPECT_EQ(o.control[0], 0);
    EXPECT_EQ(o.panel[0], 10);
    EXPECT_TRUE(Same(o.rect[0], Rect(1)));
    // Index 3, the spare slot, is still valid for capacity 3, so 4 and -1 are the nearest indices
    // that must be ignored.
    o.ResetItem(&o, 4); // outside 0 .. numTotal
    o.ResetItem(&o, -1);
}

// Copy asks whether the target's capacity holds the source's items. With 2 items, capacity 1 is
// refused with 0 and keeps its count and language; capacity 4 returns 1 and keeps its own
// capacity.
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
    // These two records are not part of the fixture, so TearDown does not release their arrays.
    small.Finish(&small);
    big.Finish(&big);
}

// Every array of a capacity-0 record is released (the leak checker watches);
// the pointers of a record that was only initialised are left alone.
TEST(ThreeArraysLifecycle, CapacityZeroReleasesEveryArray) {
    QVCtrlPos_s o;
    // Made-up addresses stand for the contents of an uninitialised record. Releasing them would
    // crash, so Finish cannot take a non-null pointer as proof that the record owns an array.
    int *garbage = reinterpret_cast<int *>(0x10);
    o.control = o.panel = garbage;
    o.rect = reinterpret_cast<QVRect *>(0x20);
    PosOps::Initialize(&o);
    o.Language = QV_LANGUAGE_ENGLISH;
    EXPECT_EQ(o.Finish(&o), 1);
    EXPECT_EQ(o.control, garbage);
    EXPECT_EQ(o.rect, reinterpret_cast<QVRect *>(0x20));
    o.Init(&o, 0);
    // Even with capacity 0 there is a spare slot at index 0, which gives this swap valid memory to
    // work on.
    o.SwapItem(&o, 0, 0);
    // A negative capacity counts as 0. No Finish comes between the two Init calls, so the arrays
    // of the first must not be lost here.
    o.Init(&o, -4);
    EXPECT_EQ(o.numTotal, 0);
    EXPECT_EQ(o.Finish(&o), 1);
    EXPECT_EQ(o.control, nullptr);
    EXPECT_EQ(o.panel, nullptr);
    EXPECT_EQ(o.rect, nullptr);
    // A second Finish finds null pointers and still returns 1.
    EXPECT_EQ(o.Finish(&o), 1);
}

// ------------------------------------------------------------ plain lists

TEST(PlainList, ClaimCountsTheSlotUntilTheListIsFull) {
    // The list has room for 2 and a null item pointer, which shows that Claim works on the counts
    // alone.
    QV_ControlArray a{2, 0, nullptr};
    EXPECT_EQ(caplist::Claim(&a), 0);
    EXPECT_EQ(caplist::Claim(&a), 1);
    EXPECT_EQ(caplist::Claim(&a), -1);
    EXPECT_EQ(a.numData, 2);
    QV_ControlArray none{0, 0, nullptr};
    EXPECT_EQ(caplist::Claim(&none), -1);
    EXPECT_EQ(none.numData, 0);
}

// IndexOf returns the first match, so 7 is found at 0 and not at 2. The count limits the search:
// with 3 items the 5 at index 3 is not found, and a zero or negative count finds nothing.
TEST(PlainList, IndexOfAndRemoveAt) {
    int items[] = {7, 9, 7, 5};
    EXPECT_EQ(caplist::IndexOf(items, 4, 7), 0);
    EXPECT_EQ(caplist::IndexOf(items, 4, 5), 3);
    EXPECT_EQ(caplist::IndexOf(items, 3, 5), -1);
    EXPECT_EQ(caplist::IndexOf(items, 0, 7), -1);
    EXPECT_EQ(caplist::IndexOf(items, -2, 7), -1);

    int n = 4;
    // The extreme values matter because index arithmetic done before the range check, such as
    // index + 1 for INT_MAX, would overflow.
    for (int outside : {-1, 4, INT_MIN, INT_MAX})
        EXPECT_FALSE(caplist::RemoveAt(items, &n, outside)) << outside;
    EXPECT_EQ(n, 4);
    // Removing index 1 from {7, 9, 7, 5} moves 7 and 5 down and gives {7, 7, 5, 5}. The last slot
    // keeps its old 5; only the count says that it is unused.
    EXPECT_TRUE(caplist::RemoveAt(items, &n, 1));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(std::vector<int>(items, items + 4), (std::vector<int>{7, 7, 5, 5}));
    // Index 2 is now the last item in use, so nothing moves and just the count changes.
    EXPECT_TRUE(caplist::RemoveAt(items, &n, 2));
    EXPECT_EQ(std::vector<int>(items, items + 4), (std::vector<int>{7, 7, 5, 5}));
    EXPECT_EQ(n, 2);
}

TEST(PlainList, AllocatedItemsAreZeroAndReleaseClearsThePointer) {
    // 3 items and 1 spare make the four elements checked below.
    QVRect *rects = caplist::AllocateItems<QVRect>(3, 1, kInitializerStop);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Same(rects[i], QVRect{}));
    // Takes the pointer by reference and sets it to null, which makes the second release below
    // harmless.
    caplist::ReleaseItems(rects);
    EXPECT_EQ(rects, nullptr);
    caplist::ReleaseItems(rects);
}

void AllocateUncountable() {
    rt::SetPopupEcho(true);
    // INT_MAX items and one spare are 2147483648 elements, more than an int can count, so this
    // stops without any failure being armed.
    caplist::AllocateItems<int>(INT_MAX, 1, kInitializerStop);
}

void AllocateWithoutMemory() {
    rt::SetPopupEcho(true);
    // Makes the next allocation fail. It runs in the child process of the death test, so the
    // parent's allocations are not affected.
    rt::FailAllocationAfter(1);
    caplist::AllocateItems<int>(4, 0, kInitializerStop);
}

TEST(PlainListDeath, ArraysThatCannotBeHadStop) {
    EXPECT_EXIT(AllocateUncountable(), ::testing::ExitedWithCode(0), "Eorror: Memory not allocated!");
    EXPECT_EXIT(AllocateWithoutMemory(), ::testing::ExitedWithCode(0), "Eorror: Memory not allocated!");
}

} // namespace
} // namespace orrery::test
