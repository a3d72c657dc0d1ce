// SPDX-License-Identifier: MIT
// The public header as C++ with -pedantic -Werror, and the C unit above.
#include "orrery.h"

#include <gtest/gtest.h>

#include <cstddef>

extern "C" int orrery_c_intlist_roundtrip(void);

TEST(Header, UsableFromC) { EXPECT_EQ(orrery_c_intlist_roundtrip(), 1); }

TEST(Header, RecordLayoutIsFixed) {
    EXPECT_EQ(offsetof(QVIntObj_s, numTotal), 0u);
    EXPECT_EQ(offsetof(QVIntObj_s, numData), sizeof(int));
    EXPECT_LT(offsetof(QVIntObj_s, Language), offsetof(QVIntObj_s, Init));
    EXPECT_LT(offsetof(QVIntObj_s, Copy), offsetof(QVIntObj_s, FindIndex));
    EXPECT_EQ(sizeof(QVINIItem_s::Section), 100u);
    EXPECT_EQ(sizeof(QV_INIDE::DEstr), 50u);
    EXPECT_EQ(sizeof(QVINI_s::ProjectDir), 260u);
    EXPECT_EQ(sizeof(QV_NetInfo), 34u);
    EXPECT_EQ(sizeof(QVRect), 16u);
    EXPECT_EQ(offsetof(QV_DATETIME2, yday), 8u);
    EXPECT_EQ(offsetof(QV_DATETIME2, isdst), 10u);
#if defined(_WIN32)
    EXPECT_EQ(sizeof(long), 4u); // the DLL's ABI
#endif
}
