// SPDX-License-Identifier: MIT
// The integer list, always through its installed operations.
#include "orrery.h"

#include "support.h"

#include <climits>
#include <vector>

namespace orrery::test {
namespace {

// Checks the integer list by comparing its whole block of slots, so that stale and spare slots are
// seen as well as the used ones. A list of capacity n owns n + 1 slots, the last one a spare for
// swaps; reading them all needs an allocated list. The fixture supplies a list of capacity 3 and
// finishes it afterwards, while the lifecycle tests build their own to try odd capacities and
// repeated Init and Finish. Items are added, moved and searched through the operations that
// initialising stored in the record.
std::vector<int> Slots(const QVIntObj_s &l) { return std::vector<int>(l.Data, l.Data + l.numTotal + 1); }

class IntList : public ModelTest {
  protected:
    QVIntObj_s l{};
    void SetUp() override {
        ModelTest::SetUp();
        QVIntObj_Initialize2(&l, 3);
    }
    void TearDown() override {
        QVIntObj_Finish(&l);
        ModelTest::TearDown();
    }
    // Values go in through AddItem, so those beyond the capacity are dropped without notice.
    void Fill(std::initializer_list<int> values) {
        for (int v : values)
            l.AddItem(&l, v);
    }
};

TEST_F(IntList, InitializeTwoAllocatesCapacityPlusSpare) {
    EXPECT_EQ(l.numTotal, 3);
    EXPECT_EQ(l.numData, 0);
    EXPECT_EQ(l.Language, 1);
    EXPECT_EQ(Slots(l), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(IntList, AddStopsAtCapacity) {
    Fill({5, 6, 7, 8});
    EXPECT_EQ(l.numData, 3);
    EXPECT_EQ(Slots(l), (std::vector<int>{5, 6, 7, 0}));
}

TEST_F(IntList, SwapGoesThroughTheSpareSlot) {
    Fill({5, 6, 7});
    l.SwapItem(&l, 0, 2);
    // The 5 goes to spare slot 3, the 7 to slot 0, then the spare's 5 to slot 2. The spare is not
    // cleared afterwards.
    EXPECT_EQ(Slots(l), (std::vector<int>{7, 6, 5, 5}));
}

TEST_F(IntList, SwapUsesTheInstalledCopyItem) {
    static int copies;
    copies = 0;
    auto original = l.CopyItem;
    // The replacement is a plain function pointer and cannot capture the local, so the original is
    // kept in a static.
    static QVIntObj_CopyItemFtn saved;
    saved = original;
    l.CopyItem = [](QVIntObj_s *p, int to, int from) {
        ++copies;
        saved(p, to, from);
    };
    Fill({1, 2});
    l.SwapItem(&l, 0, 1);
    EXPECT_EQ(copies, 3);
    l.DeleteItem(&l, 0);
    // Deleting the first of two items moves one, so the count goes from 3 to 4.
    EXPECT_EQ(copies, 4);
}

TEST_F(IntList, DeleteClosesTheGapAndKeepsTheStaleSlot) {
    Fill({5, 6, 7});
    l.DeleteItem(&l, 0);
    EXPECT_EQ(l.numData, 2);
    // The 6 and 7 move down one slot; slot 2 is no longer used but keeps its 7.
    EXPECT_EQ(Slots(l), (std::vector<int>{6, 7, 7, 0}));
    l.DeleteItem(&l, 2); // outside the used range
    l.DeleteItem(&l, -1);
    EXPECT_EQ(l.numData, 2);
    EXPECT_EQ(Slots(l), (std::vector<int>{6, 7, 7, 0}));
}

TEST_F(IntList, ResetZeroesSlotsButKeepsTheCount) {
    Fill({6, 7});
    l.Reset(&l);
    EXPECT_EQ(l.numData, 2);
    EXPECT_EQ(Slots(l), (std::vector<int>{0, 0, 0, 0}));
    // The count is still 2 after the reset, so the 9 lands in slot 2, not slot 0.
    Fill({9});
    l.ResetItem(&l, 4); // outside 0 .. numTotal: ignored
    l.ResetItem(&l, -1);
    EXPECT_EQ(Slots(l), (std::vector<int>{0, 0, 9, 0}));
}

TEST_F(IntList, FindIndexReturnsTheFirstMatchOrMinusOne) {
    Fill({4, 9, 4});
    EXPECT_EQ(l.FindIndex(&l, 4), 0);
    EXPECT_EQ(l.FindIndex(&l, 9), 1);
    EXPECT_EQ(l.FindIndex(&l, 0), -1); // the unused spare slot holds 0 but is not searched
}

TEST_F(IntList, CopyNeedsRoomForTheSourceItems) {
    Fill({1, 2, 3});
    l.Language = 0;
    QVIntObj_s small{}, big{};
    QVIntObj_Initialize2(&small, 2);
    QVIntObj_Initialize2(&big, 5);
    // The 42 shows that a refused copy leaves the target's items as they were.
    small.AddItem(&small, 42);
    EXPECT_EQ(small.Copy(&small, &l), 0);
    EXPECT_EQ(small.numData, 1);
    EXPECT_EQ(small.Data[0], 42);
    EXPECT_EQ(small.Language, 1);

    // Written behind the list's back, past the three items to come. It survives the copy, so only
    // the source's used items are copied, not its whole block.
    big.Data[4] = 77;
    EXPECT_EQ(big.Copy(&big, &l), 1);
    EXPECT_EQ(big.numData, 3);
    EXPECT_EQ(big.numTotal, 5);
    EXPECT_EQ(big.Language, 0);
    EXPECT_EQ(Slots(big), (std::vector<int>{1, 2, 3, 0, 77, 0}));
    QVIntObj_Finish(&small);
    QVIntObj_Finish(&big);
}

TEST_F(IntList, InitStartsOverAndFinishTwiceIsHarmless) {
    Fill({1, 2});
    l.Init(&l, 5);
    EXPECT_EQ(l.numTotal, 5);
    EXPECT_EQ(l.numData, 0);
    EXPECT_EQ(l.Finish(&l), 1);
    EXPECT_EQ(l.Data, nullptr);
    EXPECT_EQ(l.numTotal, 0);
    EXPECT_EQ(l.Finish(&l), 1);
}

TEST(IntListLifecycle, FinishOfAnInitialisedRecordReadsNoPointer) {
    QVIntObj_s l;
    // Initialize leaves this pointer alone, so Finish has to learn from another field that nothing
    // was allocated. Freeing this address would be an error.
    l.Data = reinterpret_cast<int *>(0x10); // garbage a host may leave there
    QVIntObj_Initialize(&l);
    EXPECT_EQ(l.Data, reinterpret_cast<int *>(0x10));
    EXPECT_EQ(QVIntObj_Finish(&l), 1);
    EXPECT_EQ(l.Data, reinterpret_cast<int *>(0x10));
}

TEST(IntListLifecycle, CapacityZeroNeverAdds) {
    QVIntObj_s l;
    QVIntObj_Initialize2(&l, 0);
    l.AddItem(&l, 3);
    EXPECT_EQ(l.numData, 0);
    // With capacity zero the spare is slot 0; the refused value must not end up there.
    EXPECT_EQ(l.Data[0], 0);
    QVIntObj_Finish(&l);
    EXPECT_EQ(l.Data, nullptr); // the spare slot is released (the leak checker sees the rest)
    EXPECT_EQ(l.numTotal, 0);
    QVIntObj_Finish(&l);
}

// An empty list still owns its spare slot, so a capacity of 0 does not mean that there is nothing
// to release.
TEST(IntListLifecycle, CapacityZeroStartedOverReleasesTheEarlierSpareSlot) {
    QVIntObj_s l;
    QVIntObj_Initialize2(&l, 0);
    int *first = l.Data;
    l.Init(&l, 0); // Init starts with Finish: the first spare slot goes
    l.Init(&l, 2);
    EXPECT_EQ(l.numTotal, 2);
    l.Init(&l, 0);
    EXPECT_NE(l.Data, nullptr);
    QVIntObj_Finish(&l);
    EXPECT_EQ(l.Data, nullptr);
    (void)first;
}

// A negative capacity is an empty list: the spare slot is slot 0, so a swap
// stays inside the block.
TEST(IntListLifecycle, NegativeCapacityIsCapacityZero) {
    // Adding the spare to -1 would give no slots at all, and to the others a negative count, so
    // the capacity has to become 0 first.
    for (int num : {-1, -2, INT_MIN}) {
        QVIntObj_s l;
        QVIntObj_Initialize2(&l, num);
        EXPECT_EQ(l.numTotal, 0) << num;
        l.SwapItem(&l, 0, 0);
        l.AddItem(&l, 4);
        EXPECT_EQ(l.numData, 0);
        EXPECT_EQ(l.Data[0], 0);
        QVIntObj_Finish(&l);
        EXPECT_EQ(l.Data, nullptr) << num;
    }
}

// INT_MAX slots and the spare do not make an int count: the allocation
// fails, as any failed allocation does, instead of a block too small.
TEST(IntListDeathTest, CapacityWhoseArrayCannotBeCountedStops) {
    // Init is expected to end the child process. If it returned, the adds would run and the block
    // would finish without exiting, which EXPECT_EXIT counts as a failure.
    EXPECT_EXIT(
        {
            rt::SetPopupEcho(true);
            QVIntObj_s l;
            QVIntObj_Initialize(&l);
            l.Init(&l, INT_MAX);
            l.AddItem(&l, 1);
            l.AddItem(&l, 2);
        },
        ::testing::ExitedWithCode(0), "Error: Memory not allocated!");
}

} // namespace
} // namespace orrery::test
