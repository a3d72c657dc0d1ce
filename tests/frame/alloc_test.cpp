// SPDX-License-Identifier: MIT
// Typed allocation, descriptors and the binary column table.
#include "orrery.h"

#include "frame/alloc.h"
#include "support.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

namespace orrery::test {
namespace {

// Each code is checked three ways: the returned pointer equals the stored one, five elements are
// all zero, and ElementSize agrees with the table. Codes start at 1, so the table is read at code
// - 1: code 10 takes sizes[9], which is 8, and 40 bytes are compared.
TEST(TypedAllocation, ElementSizesFollowTheCodes) {
    const int sizes[] = {1, 1, 2, 4, 4, 2, 4, 4, 4, 8};
    for (int code = 1; code <= 10; ++code) {
        // Starts as a non-null address that is no real block, so a call that left p alone could
        // not pass the checks below.
        void *p = reinterpret_cast<void *>(1);
        void *r = QVProc_AllocMem(&p, 5, code);
        ASSERT_EQ(r, p);
        std::vector<unsigned char> zero(static_cast<size_t>(5 * sizes[code - 1]), 0);
        EXPECT_EQ(std::memcmp(p, zero.data(), zero.size()), 0) << "code " << code;
        EXPECT_EQ(ElementSize(code), sizes[code - 1]);
        QVProc_FreeMem(p);
    }
    // 0 and 11 lie just outside the codes 1 to 10. A size of 0 is how an unknown code is reported.
    EXPECT_EQ(ElementSize(0), 0);
    EXPECT_EQ(ElementSize(11), 0);
}

// The table comes back only as the return value, so the first argument may be null. Each of the 3
// entries points to a row of 4 shorts that must start at zero.
TEST(TypedAllocation, TwoDimensionalTableLeavesItsFirstArgumentAlone) {
    void **table = QVProc_AllocMem2D(nullptr, 3, 4, QVDT_SHORT);
    ASSERT_NE(table, nullptr);
    for (int r = 0; r < 3; ++r) {
        auto *row = static_cast<short *>(table[r]);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(row[c], 0);
        row[3] = 7; // every element is writable
    }
    // This address is compared but not dereferenced. It shows that the call does not write through
    // its first argument, which QVProc_AllocMem does.
    void *sentinel = reinterpret_cast<void *>(0x1234);
    void **again = QVProc_AllocMem2D(&sentinel, 1, 1, QVDT_DOUBLE);
    EXPECT_EQ(sentinel, reinterpret_cast<void *>(0x1234));
    // Each release gets the row count its table was allocated with. A null table is accepted even
    // with a count of 3.
    QVProc_FreeMem2D(again, 1);
    QVProc_FreeMem2D(table, 3);
    QVProc_FreeMem2D(nullptr, 3);
}

// The returned pointer is shifted so that the caller's own bounds are the indices. The block has
// upper - lower + 2 ints, here 51 for v[0] to v[50], and the release is given the same bounds.
TEST(Ivector, IndicesFromLowerToUpperAreUsable) {
    int *v = ivector(1, 50);
    for (int i = 1; i <= 50; ++i)
        v[i] = i;
    v[0] = -1; // the spare below the lower bound
    EXPECT_EQ(v[50], 50);
    free_ivector(v, 1, 50);
    // A negative lower bound follows the same count: 3 - (-3) + 2 = 8 ints, for indices -4 to 3.
    int *w = ivector(-3, 3);
    w[-3] = 1;
    w[3] = 2;
    w[-4] = 0;
    free_ivector(w, -3, 3);
}

// Counts are ints: an array is countable when its element count lies in
// 0 .. INT_MAX and its bytes fit the address space.
TEST(ArraySize, CountAndBytesMustFit) {
    struct Case {
        long long count;
        std::size_t size;
        bool fits;
        std::size_t bytes;
    };
    // The byte limit is that of ptrdiff_t, not of size_t. With 64 bits maxBytes is 2^63 - 1, so
    // maxBytes / 2 + 1 is 2^62 and two such elements need 2^63 bytes, one too many.
    const auto maxBytes = static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max());
    // The count is a long long so that an excessive range is seen before it is narrowed. INT_MAX -
    // INT_MIN + 2 is 4294967297, which cut to 32 bits would be 1 and look like a valid count.
    const Case cases[] = {
        {0, 4, true, 0},
        {1, 220, true, 220},
        {INT_MAX, 1, true, static_cast<std::size_t>(INT_MAX)},
        {-1, 4, false, 0},
        {static_cast<long long>(INT_MIN), 4, false, 0},
        {static_cast<long long>(INT_MAX) + 1, 1, false, 0},           // numTotal + 1 with numTotal INT_MAX
        {static_cast<long long>(INT_MAX) - INT_MIN + 2, 4, false, 0}, // ivector(INT_MIN, INT_MAX)
        {2, maxBytes / 2 + 1, false, 0},
        {1, maxBytes, true, maxBytes},
        {5, 0, true, 0},
    };
    for (const Case &c : cases) {
        // No case expects 12345, so a success that forgets to store its result is caught. After a
        // refusal the value is not checked.
        std::size_t bytes = 12345;
        EXPECT_EQ(ArrayBytes(c.count, c.size, &bytes), c.fits) << c.count << " x " << c.size;
        if (c.fits) {
            EXPECT_EQ(bytes, c.bytes) << c.count << " x " << c.size;
        }
    }
}

TEST(Ivector, BoundsWhoseCountOverflowsStop) {
    // The statement runs in a child process whose standard error is matched against the text, so
    // the popup echo has to be switched on inside it. This stop exits with 1, while a failed
    // descriptor or list allocation exits with 0.
    EXPECT_EXIT(
        {
            rt::SetPopupEcho(true);
            ivector(INT_MIN, INT_MAX);
        },
        ::testing::ExitedWithCode(1), "Memory allocation error in ivector");
}

// The codes 1 to 6 and 8 set a size. For 7, 9, 0 and 12 the size field keeps the 99 put there
// beforehand, while the code and the address are stored all the same.
TEST(DataDescriptor, SizeFollowsTheDescriptorCode) {
    struct Case {
        int code;
        int size;
    } cases[] = {{1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 4}, {8, 4}, {6, 8}, {7, 99}, {9, 99}, {0, 99}, {12, 99}};
    for (const Case &c : cases) {
        QV_DataDE de[2];
        de[1].sizeDataType = 99;
        void *var = nullptr;
        QV_Proc_DataDESetting(de, 1, &var, c.code);
        EXPECT_EQ(de[1].sizeDataType, c.size) << "code " << c.code;
        EXPECT_EQ(de[1].DataType, c.code);
        // The descriptor keeps the address of the caller's pointer, not its value. That lets a
        // later allocation through the descriptor fill in the variable itself.
        EXPECT_EQ(de[1].DEptr, &var);
    }
}

// Holds a table of a double column and an int column with four rows. The descriptors refer to the
// members values and counts, so allocating through de makes those two usable directly.
class ColumnTable : public ModelTest {
  protected:
    double *values = nullptr;
    int *counts = nullptr;
    int numTotal = 0;
    QV_DataDE de[2];

    void SetUp() override {
        ModelTest::SetUp();
        QV_Proc_DataDESetting(de, 0, reinterpret_cast<void **>(&values), QVDE_DOUBLE);
        QV_Proc_DataDESetting(de, 1, reinterpret_cast<void **>(&counts), QVDE_INT);
        // The allocation is not given numTotal, so the count is set by hand afterwards. Without it
        // QV_Data_IFC_Free_Data would see 0 in TearDown and release nothing.
        QV_Data_IFC_IsAllocError_then_stop(de, 2, 4, nullptr);
        numTotal = 4;
    }
    void TearDown() override {
        QV_Data_IFC_Free_Data(&numTotal, de, 2);
        ModelTest::TearDown();
    }
};

// The file has no header and stores one whole column after the other in descriptor order: 2
// doubles take 16 bytes, then 2 ints take 8. Only the first two of the four allocated rows are
// written.
TEST_F(ColumnTable, TwoColumnsTwoRowsAreTwentyFourBytes) {
    values[0] = 1.5;
    values[1] = -2.0;
    counts[0] = 7;
    // Four different bytes make the byte order visible: the file must hold 04 03 02 01, lowest
    // byte first.
    counts[1] = 0x01020304;
    std::string path = TempPath("table.bin");
    FILE *fp = std::fopen(path.c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    QV_Data_IFC_fwrite_in_Save_Data(de, 2, 2, fp);
    std::fclose(fp);

    const unsigned char expected[24] = {
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F, // 1.5
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, // -2.0
        0x07, 0x00, 0x00, 0x00,                         // 7
        0x04, 0x03, 0x02, 0x01,                         // 0x01020304
    };
    EXPECT_EQ(ReadFile(path), std::string(reinterpret_cast<const char *>(expected), sizeof expected));

    // Cleared so that the values checked below can only have come from the file.
    std::memset(values, 0, 4 * sizeof(double));
    std::memset(counts, 0, 4 * sizeof(int));
    fp = std::fopen(path.c_str(), "rb");
    QV_Data_IFC_fread_in_Open_Data(de, 2, 2, fp);
    std::fclose(fp);
    EXPECT_EQ(values[0], 1.5);
    EXPECT_EQ(values[1], -2.0);
    EXPECT_EQ(counts[1], 0x01020304);
    std::remove(path.c_str());
}

TEST_F(ColumnTable, ShortFileLeavesTheRestAsItWas) {
    counts[0] = 42;
    std::string path = TempPath("short.bin");
    // The 12 bytes fill values[0] and half of values[1], and nothing is left for the int column.
    // That is why counts[0] must still be 42, and why values[1] is not checked.
    WriteFile(path, std::string(12, '\0')); // one and a half doubles
    FILE *fp = std::fopen(path.c_str(), "rb");
    QV_Data_IFC_fread_in_Open_Data(de, 2, 2, fp);
    std::fclose(fp);
    EXPECT_EQ(values[0], 0.0);
    EXPECT_EQ(counts[0], 42);
    std::remove(path.c_str());
}

TEST_F(ColumnTable, FreeDataIsGuardedByTheCount) {
    QV_Data_IFC_Free_Data(&numTotal, de, 2);
    EXPECT_EQ(numTotal, 0);
    QV_Data_IFC_Free_Data(&numTotal, de, 2); // nothing is released twice
    numTotal = 0;
    // Allocates again and restores the count, so that TearDown has a live table to release.
    QV_Data_IFC_IsAllocError_then_stop(de, 2, 4, nullptr);
    numTotal = 4;
}

} // namespace
} // namespace orrery::test
