// The fatal stop: messages by language, exit codes, the clean-up call.
#include "orrery.h"

#include "frame/module.h" // first: it may bring <windows.h>

#include "frame/alloc.h"
#include "frame/fatal.h"
#include "support.h"

#include <cstdio>
#include <cstdlib>

namespace orrery::test {
namespace {

using ::testing::ExitedWithCode;

int cleanupCalls = 0;
void CountCleanup() { ++cleanupCalls; }

// Reports on standard error whether the message was already shown.
void ReportOrder() {
    std::fputs(rt::PopupLog().size() == 1 ? "cleanup-after-message\n" : "cleanup-before-message\n", stderr);
}

class FatalStop : public ModelTest {};

TEST_F(FatalStop, NonNullPointerReturnsWithoutCleanup) {
    int x = 0;
    cleanupCalls = 0;
    QV_Data_IsAllocError_then_stop(&x, CountCleanup);
    EXPECT_EQ(cleanupCalls, 0);
    EXPECT_TRUE(rt::PopupLog().empty());
}

TEST_F(FatalStop, NullPointerShowsMessageAndExitsWithZero) {
    EXPECT_EXIT(
        {
            rt::SetPopupEcho(true);
            QV_Data_IsAllocError_then_stop(nullptr, nullptr);
        },
        ExitedWithCode(0), "Memory Allocation Error: Memory not allocated!");
}

TEST_F(FatalStop, CleanupRunsBetweenMessageAndExit) {
    EXPECT_EXIT(
        {
            rt::SetPopupEcho(true);
            QV_Data_IsAllocError_then_stop(nullptr, ReportOrder);
        },
        ExitedWithCode(0), "cleanup-after-message");
}

TEST_F(FatalStop, DescriptorAllocationFailureCallsCleanup) {
    EXPECT_EXIT(
        {
            double *col = nullptr;
            QV_DataDE de[1];
            QV_Proc_DataDESetting(de, 0, reinterpret_cast<void **>(&col), QVDE_DOUBLE);
            rt::FailAllocationAfter(1);
            QV_Data_IFC_IsAllocError_then_stop(de, 1, 10, ReportOrder);
        },
        ExitedWithCode(0), "cleanup-after-message");
}

// The list records choose the message by their language flag.
TEST_F(FatalStop, TheLanguageFlagChoosesTheMessage) {
    struct Case {
        int language;
        const char *message; // a regular expression over standard error
    } cases[] = {
        {QV_LANGUAGE_KOREAN, u8"에러: 메모리가 할당되지 않습니다."},
        {QV_LANGUAGE_ENGLISH, "Error: Memory not allocated!"},
        {2, "^$"}, // any other language: no message
    };
    for (const Case &c : cases) {
        EXPECT_EXIT(
            {
                rt::SetPopupEcho(true);
                QVIntObj_s l;
                QVIntObj_Initialize(&l);
                l.Language = c.language;
                rt::FailAllocationAfter(1);
                l.Init(&l, 3);
            },
            ExitedWithCode(0), c.message)
            << "language " << c.language;
    }
}

TEST_F(FatalStop, IvectorFailureExitsWithOne) {
    EXPECT_EXIT(
        {
            rt::SetPopupEcho(true);
            rt::FailAllocationAfter(1);
            ivector(1, 50);
        },
        ExitedWithCode(1), "Memory allocation error in ivector");
}

TEST_F(FatalStop, UnknownElementTypeStopsEvenWithMemory) {
    EXPECT_EXIT(
        {
            rt::SetPopupEcho(true);
            void *p = nullptr;
            QVProc_AllocMem(&p, 5, 11);
        },
        ExitedWithCode(0), "Error: Memory not allocated!");
    EXPECT_EXIT(
        {
            rt::SetPopupEcho(true);
            QVProc_AllocMem2D(nullptr, 2, 2, 0);
        },
        ExitedWithCode(0), "Error: Memory not allocated!");
}

// The Korean texts are stored as CP949 and decode to the expected Unicode.
TEST(FatalTexts, KoreanTextsDecode) {
    EXPECT_EQ(rt::Cp949ToUtf8(text::kErrorKo), u8"에러");
    EXPECT_EQ(rt::Cp949ToUtf8(text::kNotAllocatedKo), u8"메모리가 할당되지 않습니다.\n프로그램을 종료합니다.");
}

TEST_F(FatalStop, NoErrorProcLeavesNoPanelBehind) {
    QV_NoErrorProc();
    int probe = rt::NewPanel(0, "", 0, 0, 0, 0);
    EXPECT_FALSE(rt::PanelExists(probe - 1));
    EXPECT_TRUE(rt::PopupLog().empty());
}

// A block that is not released shows as a leak in the sanitizer and
// valgrind runs of this suite.
TEST(FreeAndNull, ReleasesTheBlockAndTakesNull) {
    QV_Free_and_NULL(nullptr);
    QVProc_FreeMem(nullptr);
    QV_Free_and_NULL(std::malloc(8));
    void *p = nullptr;
    QVProc_AllocMem(&p, 4, QVDT_INT);
    ASSERT_NE(p, nullptr);
    QVProc_FreeMem(p);
}

TEST(ModuleEntry, AttachDetachAndRefusal) {
#if defined(_WIN32)
    HINSTANCE self = nullptr;
#else
    void *self = nullptr;
#endif
    EXPECT_EQ(DllMain(self, 1, nullptr), 1);
    EXPECT_TRUE(rt::ModuleAttached());
    EXPECT_EQ(DllMain(self, 1, nullptr), 1); // starting twice is harmless
    EXPECT_EQ(DllEntryPoint(self, 2, nullptr), 1);
    EXPECT_EQ(DllMain(self, 0, nullptr), 1);
    EXPECT_FALSE(rt::ModuleAttached());
    rt::AttachFailsForTest(true);
    EXPECT_EQ(DllEntryPoint(self, 1, nullptr), 0);
    rt::AttachFailsForTest(false);
    EXPECT_EQ(DllMain(self, 1, nullptr), 1);
}

} // namespace
} // namespace orrery::test
