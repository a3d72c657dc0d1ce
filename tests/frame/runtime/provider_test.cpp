// SPDX-License-Identifier: MIT
// The provider table: installing and refusing tables, and every platform
// operation going through the table in use.
#include "orrery.h"
#include "orrery_runtime.h"
#include "support.h"

#include "frame/runtime/provider.h"

#include <cstring>
#include <string>
#include <vector>

namespace orrery::test {
namespace {

// A provider that answers from the model but logs every entry it serves, so
// a test can see which operations went through the table.
std::vector<std::string> &CallLog() {
    // Built on first use and shared by all the logging entries. They are plain functions without a
    // data pointer of their own, so what they record has to be reachable from outside them.
    static std::vector<std::string> log;
    return log;
}
// What LogStart returns; 0 makes the provider refuse to start. The fixture sets it back to 1
// before each test, so a test that changes it does not affect the next.
int startResult = 1;
int starts = 0, stops = 0;

int ORRERY_CALL LogStart(void *module) {
    ++starts;
    CallLog().push_back("module_start");
    return startResult;
}
void ORRERY_CALL LogStop() {
    ++stops;
    CallLog().push_back("module_stop");
}
// Logs the call and then lets the model do the work, so the handle returned is a real one that the
// entries left as the model's own can use.
int ORRERY_CALL LogNewPanel(int parent, const char *title, int top, int left, int height, int width) {
    CallLog().push_back("new_panel");
    return rt::ModelRuntime().new_panel(parent, title, top, left, height, width);
}
int ORRERY_CALL LogSetCtrlVal(int panel, int control, const OrreryValue *v) {
    CallLog().push_back("set_ctrl_val");
    return rt::ModelRuntime().set_ctrl_val(panel, control, v);
}
// Goes no further than the log. The text is part of the entry, so a test can check what was passed
// as well as the order of calls.
void ORRERY_CALL LogMessage(const char *title, const char *text) {
    CallLog().push_back(std::string("message_popup:") + text);
}
// Answers 1 for any path without looking at the disk, so the paths in the tests need not exist.
int ORRERY_CALL LogFileAttrs(const char *path) {
    CallLog().push_back(std::string("get_file_attrs:") + path);
    return 1;
}
int ORRERY_CALL LogInstance(int, int *other) {
    CallLog().push_back("check_for_duplicate_app_instance");
    *other = 1;
    return 0;
}

// Starts from a copy of the model's table, so the size, the version and every entry are already
// filled in. Only the entries replaced here are logged; all others go straight to the model.
OrreryRuntime LoggingTable() {
    OrreryRuntime t = rt::ModelRuntime();
    t.name = "logging";
    t.module_start = LogStart;
    t.module_stop = LogStop;
    t.new_panel = LogNewPanel;
    t.set_ctrl_val = LogSetCtrlVal;
    t.message_popup = LogMessage;
    t.get_file_attrs = LogFileAttrs;
    t.check_for_duplicate_app_instance = LogInstance;
    return t;
}

// Starts each test with the model's own table in use and puts it back afterwards, whatever the
// test installed.
class Provider : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        ASSERT_EQ(Orrery_SetRuntime(&rt::ModelRuntime()), 1);
        // Cleared only after the switch above, so whatever the switch itself logs does not end up
        // in the test's log.
        CallLog().clear();
        startResult = 1;
        starts = stops = 0;
    }
    void TearDown() override {
        // Back to the model, which the other tests use.
        EXPECT_EQ(Orrery_SetRuntime(&rt::ModelRuntime()), 1);
        // The base class tears down last, when the model is in use again.
        ModelTest::TearDown();
    }
};

TEST_F(Provider, TheModelIsTheDefault) {
    EXPECT_STREQ(Orrery_RuntimeName(), "model");
    EXPECT_TRUE(rt::ModelInUse());
    EXPECT_EQ(rt::ModelRuntime().size, sizeof(OrreryRuntime));
    EXPECT_EQ(rt::ModelRuntime().version, ORRERY_RUNTIME_VERSION);
}

TEST_F(Provider, ANullTableIsRefused) {
    EXPECT_EQ(Orrery_SetRuntime(nullptr), 0);
    EXPECT_STREQ(Orrery_RuntimeName(), "model");
}

TEST_F(Provider, ATooSmallTableIsRefusedAndChangesNothing) {
    OrreryRuntime t = LoggingTable();
    // The declared size ends just before this entry, so the table claims not to have it, although
    // the struct in memory does. The check goes by the size field.
    t.size = offsetof(OrreryRuntime, check_for_duplicate_app_instance);
    EXPECT_EQ(Orrery_SetRuntime(&t), 0);
    t.size = 0;
    EXPECT_EQ(Orrery_SetRuntime(&t), 0);
    EXPECT_STREQ(Orrery_RuntimeName(), "model");
    // The model goes on serving calls after the refusals.
    EXPECT_GT(rt::NewPanel(0, "", 0, 0, 10, 10), 0);
    EXPECT_TRUE(CallLog().empty()); // nothing went through the refused table
    EXPECT_EQ(starts, 0);
}

// Blanks one entry at a time to show that no entry is optional.
TEST_F(Provider, ATableWithAnyMissingEntryIsRefused) {
    // Each entry in turn left out.
    const std::size_t first = offsetof(OrreryRuntime, module_start);
    const std::size_t end = sizeof(OrreryRuntime);
    int refused = 0;
    // Steps through the struct in units of one function pointer. This relies on everything from
    // module_start to the end being function pointers without gaps, so a member of another kind
    // added there would break the walk.
    for (std::size_t at = first; at < end; at += sizeof(void (*)())) {
        // A fresh table in each round, so exactly one entry is missing at a time.
        OrreryRuntime t = LoggingTable();
        std::memset(reinterpret_cast<char *>(&t) + at, 0, sizeof(void (*)()));
        EXPECT_EQ(Orrery_SetRuntime(&t), 0) << "entry at offset " << at;
        refused += 1;
    }
    // Confirms that the walk covered the whole range and did not pass by doing nothing.
    EXPECT_EQ(refused, static_cast<int>((end - first) / sizeof(void (*)())));
    EXPECT_STREQ(Orrery_RuntimeName(), "model");
    EXPECT_TRUE(CallLog().empty());
}

// A size above the known one is accepted, and what lies beyond the known entries is not checked:
// later is null here, which would be refused in any known entry.
TEST_F(Provider, ALargerTableFromANewerProviderIsTaken) {
    struct Newer {
        OrreryRuntime base;
        void (*later)(void);
    } t{LoggingTable(), nullptr};
    t.base.size = sizeof t;
    EXPECT_EQ(Orrery_SetRuntime(&t.base), 1);
    EXPECT_STREQ(Orrery_RuntimeName(), "logging");
}

TEST_F(Provider, EveryOperationGoesThroughTheInstalledTable) {
    OrreryRuntime t = LoggingTable();
    ASSERT_EQ(Orrery_SetRuntime(&t), 1);
    EXPECT_STREQ(Orrery_RuntimeName(), "logging");
    EXPECT_FALSE(rt::ModelInUse());
    // Changing the caller's table after installing it must not change the name in use.
    t.name = "changed"; // the table was copied
    EXPECT_STREQ(Orrery_RuntimeName(), "logging");

    int panel = rt::NewPanel(0, "P", 0, 0, 100, 100);
    ASSERT_GT(panel, 0);
    // The logging table does not replace this entry, so creating the control is missing from the
    // list of expected calls.
    int ctrl = rt::NewCtrl(panel, QV_CTRL_STRING_STYLE, "", 0, 0);
    rt::SetCtrlVal(panel, ctrl, std::string("abc"));
    rt::MessagePopup("T", "hello");
    EXPECT_EQ(rt::GetFileAttrs("/some/where"), 1);
    int other = 0;
    EXPECT_EQ(rt::CheckForDuplicateAppInstance(1, &other), 0);
    EXPECT_EQ(other, 1);
    // Through the public functions too.
    EXPECT_EQ(QV_isDirectory(const_cast<char *>("/else/where")), 1);

    std::vector<std::string> want = {"new_panel", "set_ctrl_val", "message_popup:hello",
                                     "get_file_attrs:/some/where", "check_for_duplicate_app_instance",
                                     "get_file_attrs:/else/where"};
    std::vector<std::string> got;
    // Start and stop entries depend on whether the module is attached in this program, so they are
    // left out of the comparison.
    for (const auto &call : CallLog())
        if (call != "module_start" && call != "module_stop")
            got.push_back(call);
    EXPECT_EQ(got, want);
    rt::Value v;
    // The text can be read back because LogSetCtrlVal passed it on to the model after logging it.
    EXPECT_EQ(rt::GetCtrlVal(panel, ctrl, &v), 0);
    EXPECT_EQ(rt::AsText(v), "abc");
    rt::DiscardPanel(panel);
}

// Start and stop run only while the module is attached, so the test is skipped otherwise. Each
// switch is counted once: one start going in and one stop coming out.
TEST_F(Provider, ASwitchStartsTheNewProviderAndStopsTheOld) {
    if (!rt::ModuleAttached())
        GTEST_SKIP() << "the module is not attached in this program";
    OrreryRuntime t = LoggingTable();
    ASSERT_EQ(Orrery_SetRuntime(&t), 1);
    EXPECT_EQ(starts, 1);
    ASSERT_EQ(Orrery_SetRuntime(&rt::ModelRuntime()), 1);
    EXPECT_EQ(stops, 1);
}

TEST_F(Provider, AProviderThatCannotStartIsRefused) {
    if (!rt::ModuleAttached())
        GTEST_SKIP() << "the module is not attached in this program";
    // LogStart now reports failure, so the switch is called off and the model stays in use.
    startResult = 0;
    OrreryRuntime t = LoggingTable();
    EXPECT_EQ(Orrery_SetRuntime(&t), 0);
    EXPECT_STREQ(Orrery_RuntimeName(), "model");
}

// Handles belong to the model that made them, so a switch to another provider is refused while
// panels exist. Once the panel is discarded, the same table is accepted.
TEST_F(Provider, ATableIsRefusedWhileTheModelHoldsPanels) {
    int panel = rt::NewPanel(0, "P", 0, 0, 100, 100);
    ASSERT_GT(panel, 0);
    OrreryRuntime t = LoggingTable();
    EXPECT_EQ(Orrery_SetRuntime(&t), 0);
    EXPECT_STREQ(Orrery_RuntimeName(), "model");
    EXPECT_TRUE(rt::PanelExists(panel));
    rt::DiscardPanel(panel);
    EXPECT_EQ(Orrery_SetRuntime(&t), 1);
}

// Compares the generation number before and after the switch; a different number means that the
// state beside the panels has started over.
TEST_F(Provider, StateBesideThePanelsStartsOverAtASwitch) {
    unsigned before = rt::ModelGeneration();
    OrreryRuntime t = LoggingTable();
    ASSERT_EQ(Orrery_SetRuntime(&t), 1);
    EXPECT_NE(rt::ModelGeneration(), before);
}

// What tests set is kept by the tests' own provider over the model, never by
// the model: with the model's own table in use, popups leave no record and
// a question is answered no.
TEST_F(Provider, TheModelItselfKeepsNoPopupLogNorScriptedAnswers) {
    rt::ScriptConfirmAnswer(1); // the tests' provider holds this answer
    // Takes the tests' provider away, so the two popups below reach the bare model.
    ASSERT_EQ(Orrery_SetRuntime(&rt::ModelRuntime()), 1);
    rt::MessagePopup("T", "seen by nobody");
    EXPECT_EQ(rt::ConfirmPopup("Q", "sure?"), 0);
    // The hooks put the tests' provider back over the model: nothing of the
    // two popups above is in its log, and the scripted answer is still due.
    EXPECT_TRUE(rt::PopupLog().empty());
    EXPECT_EQ(rt::ConfirmPopup("Q", "now?"), 1);
    // Only the second question was asked with the tests' provider in place, so it is the only
    // record.
    ASSERT_EQ(rt::PopupLog().size(), 1u);
    EXPECT_EQ(rt::PopupLog()[0].text, "now?");
}

TEST_F(Provider, ATableOverTheModelTakesItsPanelsAsTheyAre) {
    int panel = rt::NewPanel(0, "P", 0, 0, 100, 100);
    ASSERT_GT(panel, 0);
    unsigned generation = rt::ModelGeneration();
    // Setting the clock installs the tests' provider on top of the model. It still goes by the
    // name "model" and counts as the model in use, so the panel made before may stay, unlike at a
    // switch to a separate provider.
    rt::SetTestClock(5.0); // the tests' provider goes over the model now
    EXPECT_STREQ(Orrery_RuntimeName(), "model");
    EXPECT_TRUE(rt::ModelInUse());
    EXPECT_TRUE(rt::PanelExists(panel));
    EXPECT_EQ(rt::ModelGeneration(), generation); // nothing beside the panels started over
    EXPECT_EQ(rt::Timer(), 5.0);
    ASSERT_EQ(Orrery_SetRuntime(&rt::ModelRuntime()), 1); // and back, panels still there
    EXPECT_TRUE(rt::PanelExists(panel));
    EXPECT_EQ(rt::ModelGeneration(), generation);
    rt::DiscardPanel(panel);
}

// The hooks put the tests' provider over the model only. With the logging table installed they
// must leave it alone, so the popup still reaches LogMessage.
TEST_F(Provider, TheTestHooksLeaveAnotherProviderInPlace) {
    OrreryRuntime t = LoggingTable();
    ASSERT_EQ(Orrery_SetRuntime(&t), 1);
    rt::ScriptConfirmAnswer(1);
    rt::SetTestClock(1.0);
    EXPECT_STREQ(Orrery_RuntimeName(), "logging");
    rt::MessagePopup("T", "to the logging provider");
    EXPECT_EQ(CallLog().back(), "message_popup:to the logging provider");
}

TEST_F(Provider, LongTextsComeBackWhole) {
    int panel = rt::NewPanel(0, "P", 0, 0, 100, 100);
    int ctrl = rt::NewCtrl(panel, QV_CTRL_STRING_STYLE, "", 0, 0);
    // At 20000 characters the text has to come back complete through rt::GetCtrlVal, which returns
    // a value and not a buffer of the caller's size.
    std::string text(20000, 'x');
    ASSERT_EQ(rt::SetCtrlVal(panel, ctrl, text), 0);
    rt::Value v;
    ASSERT_EQ(rt::GetCtrlVal(panel, ctrl, &v), 0);
    EXPECT_EQ(rt::AsText(v), text);
}

} // namespace
} // namespace orrery::test
