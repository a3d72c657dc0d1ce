// SPDX-License-Identifier: MIT
// The fatal stop: messages by language, exit codes, the clean-up call.
#include "orrery.h"

#include "frame/module.h" // first: it may bring <windows.h>

#include "frame/alloc.h"
#include "frame/fatal.h"
#include "frame/runtime/process.h"
#include "support.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace orrery::test {
namespace {

using ::testing::ExitedWithCode;

// A global, because the clean-up is passed as a plain function pointer and has no argument to
// carry a counter. Tests reset it before use.
int cleanupCalls = 0;
void CountCleanup() { ++cleanupCalls; }

// Reports on standard error whether the message was already shown.
void ReportOrder() {
    // Written to standard error because that is the one stream a death test can match. A log of
    // exactly one popup means the message came first.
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

// This stop exits with 0, so a parent process cannot recognise it by the exit status. The matched
// text is the popup's title, a colon and its message.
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

// With one descriptor there is one allocation, so failing the first one hits it. The popup is
// logged even without the echo, which is all ReportOrder needs.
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
    // The echo is on in each case, so "^$" really proves that language 2 shows no popup: standard
    // error must be empty. The process still exits with 0.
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

// This path exits with 1 and names ivector in its message, while the typed and list allocations
// exit with 0.
TEST_F(FatalStop, IndexedIntsFailureExitsWithOne) {
    EXPECT_EXIT(
        {
            rt::SetPopupEcho(true);
            rt::FailAllocationAfter(1);
            NewIndexedInts(1, 50);
        },
        ExitedWithCode(1), "Memory allocation error in ivector");
}

// No failure is armed here, so the unknown code alone causes the stop. 11 and 0 are the codes just
// outside the range 1 to 10, tried on the one- and the two-dimensional call.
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

// A failed allocation anywhere inside the library, including one the
// standard library makes (a text, a list of the user-interface model, a
// popup's record), ends in the fatal stop with its message, whichever entry
// point it happens under: exported functions and installed operations alike.
// Nothing is thrown back into the caller's frames.
constexpr int kListStyle = 1001; // a list box: no behaviour of its own in the model

// The function is a plain pointer, so the lambdas in the table capture nothing and each one builds
// the panel or record it needs by itself.
struct GuardedEntry {
    const char *entry;
    void (*run)(); // prepares, arms the seam (Arm), then calls the entry
};

// Makes the next use of new fail. It must be called after the preparation, which allocates too;
// armed earlier, the failure would hit the set-up and say nothing about the entry.
void Arm() { rt::FailNewAfter(1); }

// Returns the control and passes the panel back through the pointer, since the entries need both.
int NewTextControl(int *panel) {
    *panel = rt::NewPanel(0, "guard", 0, 0, 300, 300);
    return rt::NewCtrl(*panel, QV_CTRL_STRING_STYLE, "", 10, 10);
}

const GuardedEntry kGuardedEntries[] = {
    {"QV_SetStringVal",
     [] {
         // panel is fully initialised before the initialiser of text runs, so the handle written
         // through &panel is not overwritten by the 0.
         int panel = 0, text = NewTextControl(&panel);
         static char format[] = "%.2f";
         Arm();
         QV_SetStringVal(panel, text, 2.5, format);
     }},
    {"QV_GetStringVal_long",
     [] {
         int panel = 0, text = NewTextControl(&panel);
         // The text is set before Arm because building the string and storing it may allocate.
         rt::SetCtrlVal(panel, text, std::string("42"));
         long value = 0;
         Arm();
         QV_GetStringVal_long(panel, text, &value, nullptr);
     }},
    {"QV_SetIndexFromLabel",
     [] {
         int panel = rt::NewPanel(0, "guard", 0, 0, 300, 300);
         int list = rt::NewCtrl(panel, kListStyle, "", 10, 10);
         rt::InsertListItem(panel, list, -1, "a", 1);
         // The wanted label is the second item, so the search has to pass one that does not match.
         rt::InsertListItem(panel, list, -1, "b", 2);
         static char label[] = "b";
         Arm();
         QV_SetIndexFromLabel(panel, list, label);
     }},
    {"QV_DragPanel",
     [] {
         int panel = rt::NewPanel(0, "guard", 0, 0, 300, 300);
         Arm();
         QV_DragPanel(panel, QV_EVENT_LEFT_CLICK);
     }},
    {"QVIMM_AdjustIMMPosition",
     [] {
         int panel = 0, text = NewTextControl(&panel);
         Arm();
         QVIMM_AdjustIMMPosition(panel, text, QV_EVENT_GOT_FOCUS);
     }},
    {"QVRadioGroup_Add, full group",
     [] {
         static QVRadioGroup_s group;
         // Capacity 0 makes the group full from the start, so the very first Add takes the path
         // for a full group.
         QVRadioGroup_Initialize(&group, 0, rt::NewPanel(0, "guard", 0, 0, 300, 300));
         Arm();
         QVRadioGroup_Add(&group, 5);
     }},
    {"QVCtrlPos_s AddItem, full object",
     [] {
         static QVCtrlPos_s positions;
         // Capacity 0 again, so AddItem meets a full object at once.
         QVCtrlPos_Initialize2(&positions, 0);
         int panel = 0, text = NewTextControl(&panel);
         Arm();
         positions.AddItem(&positions, panel, text);
     }},
    {"QVINI_s AddItemInt, full table",
     [] {
         static QVINI_s settings;
         static int variable;
         static char section[] = "S", tag[] = "T";
         QVINI_Initialize(&settings, nullptr, nullptr, nullptr, nullptr);
         // Init with 0 leaves no room in the table, so the AddItemInt below is refused for lack of
         // space and does not store the setting.
         settings.Init(&settings, 0);
         Arm();
         settings.AddItemInt(&settings, &variable, section, tag, QVDE_INT, 1, 0, 0);
     }},
    {"QV_Reduce_Pathname",
     [] {
         // The path is far longer than the 12 passed below, so there is real shortening to do.
         static char path[] = "/a/rather/long/path/to/the/measurements.csv";
         static char reduced[64];
         Arm();
         QV_Reduce_Pathname(path, 12, reduced);
     }},
};

TEST_F(FatalStop, AFailedAllocationInsideAnyEntryPointIsTheFatalStop) {
    for (const GuardedEntry &row : kGuardedEntries) {
        SCOPED_TRACE(row.entry);
        // Each row runs in its own child process, so an armed failure does not carry over to the
        // next row. If the entry returns, the child exits with 7 instead of 0 and "returned" shows
        // up in the output.
        EXPECT_EXIT(
            {
                rt::SetPopupEcho(true);
                row.run();
                std::fputs("returned\n", stderr);
                std::exit(7);
            },
            ExitedWithCode(0), "Error: Memory not allocated!");
    }
}

// The Korean texts are stored as CP949 and decode to the expected Unicode.
TEST(FatalTexts, KoreanTextsDecode) {
    EXPECT_EQ(rt::Cp949ToUtf8(text::kErrorKo), u8"에러");
    EXPECT_EQ(rt::Cp949ToUtf8(text::kNotAllocatedKo), u8"메모리가 할당되지 않습니다.\n프로그램을 종료합니다.");
}

TEST_F(FatalStop, NoErrorProcLeavesNoPanelBehind) {
    QV_NoErrorProc();
    // The check relies on handles being given out in rising order: probe - 1 is then the last
    // panel created before this one, and it must be gone.
    int probe = rt::NewPanel(0, "", 0, 0, 0, 0);
    EXPECT_FALSE(rt::PanelExists(probe - 1));
    EXPECT_TRUE(rt::PopupLog().empty());
}

// A block that is not released shows as a leak in the sanitizer and
// valgrind runs of this suite.
TEST(FreeAndNull, ReleasesTheBlockAndTakesNull) {
    QV_Free_and_NULL(nullptr);
    QVProc_FreeMem(nullptr);
    // The argument is a temporary, so no variable of the caller is set to null. A block from
    // malloc is accepted, which means the function must release with free.
    QV_Free_and_NULL(std::malloc(8));
    void *p = nullptr;
    QVProc_AllocMem(&p, 4, QVDT_INT);
    ASSERT_NE(p, nullptr);
    QVProc_FreeMem(p);
}

// Every release, finish and free function of the header, and the installed
// Finish operations, do nothing for NULL, as free does.
TEST(Release, EveryReleaseFunctionDoesNothingForNull) {
    static QVIntObj_s intList;
    static QVCtrlPos_s positions;
    static QVINI_s settings;
    static QVIntObj_s emptyList; // capacity 0: its Finish releases the spare slot only
    QVIntObj_Initialize2(&emptyList, 0);
    QVIntObj_Initialize(&intList);
    QVCtrlPos_Initialize(&positions);
    QVINI_Initialize(&settings, nullptr, nullptr, nullptr, nullptr);
    static int count;
    static QV_DataDE unnamed[2];
    struct Row {
        const char *name;
        void (*call)();
    };
    const Row rows[] = {
        {"QV_Free_and_NULL", [] { QV_Free_and_NULL(nullptr); }},
        {"QVProc_FreeMem", [] { QVProc_FreeMem(nullptr); }},
        {"QVProc_FreeMem2D", [] { QVProc_FreeMem2D(nullptr, 3); }},
        {"QV_IFC_Free_and_NULL", [] { QV_IFC_Free_and_NULL(nullptr, 3); }},
        {"QV_IFC_Free_and_NULL, descriptors naming no variable",
         [] {
             unnamed[0] = unnamed[1] = QV_DataDE{nullptr, QVDE_INT, 4};
             QV_IFC_Free_and_NULL(unnamed, 2);
         }},
        {"QV_Data_IFC_Free_Data, no count", [] { QV_Data_IFC_Free_Data(nullptr, unnamed, 2); }},
        {"QV_Data_IFC_Free_Data, no descriptors",
         [] {
             count = 5;
             QV_Data_IFC_Free_Data(&count, nullptr, 2);
         }},
        {"QVIntObj_Finish", [] { EXPECT_EQ(QVIntObj_Finish(nullptr), 1); }},
        {"QVIntObj_s Finish", [] { EXPECT_EQ(intList.Finish(nullptr), 1); }},
        {"QVIntObj_s Finish of capacity 0", [] { EXPECT_EQ(emptyList.Finish(nullptr), 1); }},
        {"QV_ControlPosition_Finish", [] { QV_ControlPosition_Finish(nullptr); }},
        {"QVCtrlPos_Finish", [] { EXPECT_EQ(QVCtrlPos_Finish(nullptr), 1); }},
        {"QVCtrlPos_s Finish", [] { EXPECT_EQ(positions.Finish(nullptr), 1); }},
        {"QV_Free_ControlArray", [] { QV_Free_ControlArray(nullptr); }},
        {"QVRadioGroup_Finish", [] { QVRadioGroup_Finish(nullptr); }},
        {"QVINI_Finish", [] { EXPECT_EQ(QVINI_Finish(nullptr), 1); }},
        {"QVINI_s Finish", [] { EXPECT_EQ(settings.Finish(nullptr), 1); }},
        {"QV_INIDATA2_LIST_Finish", [] { QV_INIDATA2_LIST_Finish(nullptr); }},
        {"QVParse_Finish", [] { QVParse_Finish(nullptr); }},
        {"QVMonitor_Finish", [] { QVMonitor_Finish(nullptr); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        row.call();
    }
    EXPECT_EQ(count, 5); // nothing released, nothing counted down
    QVIntObj_Finish(&emptyList);
    QVIntObj_Finish(&intList);
    QVCtrlPos_Finish(&positions);
    QVINI_Finish(&settings);
}

// The second argument is the reason code of the Windows loader: 1 for process attach, 0 for
// process detach and 2 for thread attach. A result of 1 means success.
TEST(ModuleEntry, AttachDetachAndRefusal) {
#if defined(_WIN32)
    HINSTANCE self = nullptr;
#else
    void *self = nullptr;
#endif
    EXPECT_EQ(DllMain(self, 1, nullptr), 1);
    EXPECT_TRUE(rt::ModuleAttached());
    EXPECT_EQ(DllMain(self, 1, nullptr), 1); // starting twice is harmless
    // A thread attach needs no work of its own and is simply accepted.
    EXPECT_EQ(DllEntryPoint(self, 2, nullptr), 1);
    EXPECT_EQ(DllMain(self, 0, nullptr), 1);
    EXPECT_FALSE(rt::ModuleAttached());
    // With attaching made to fail, the entry point must return 0, which tells the Windows loader
    // to refuse the library.
    rt::AttachFailsForTest(true);
    EXPECT_EQ(DllEntryPoint(self, 1, nullptr), 0);
    rt::AttachFailsForTest(false);
    // Attaches again after the flag is cleared, so that tests running later in this process find
    // the module attached.
    EXPECT_EQ(DllMain(self, 1, nullptr), 1);
}

} // namespace
} // namespace orrery::test
