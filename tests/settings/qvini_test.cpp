// SPDX-License-Identifier: MIT
// The bound settings object: bindings, defaults, the load road with its
// fallback to the defaults file, controls, saving, and the list operations.
#include "orrery.h"

#include "frame/fatal.h"
#include "support.h"

#include <climits>
#include <cstring>
#include <string>

namespace orrery::test {
namespace {

// The host's variables and procedures, as a program keeps them.
struct Host {
    // The values start at 0, unlike the defaults 5, 1.5 and 1 that InitValues binds, so a test can
    // see that a default arrived.
    int port = 0;
    double gain = 0;
    int enabled = 0;
    // The 8 bytes beyond the documented maximum let a test detect a write past the bound.
    char title[QV_INI_STRING_MAX + 8] = "";
    int initCalls = 0;
    int applyCalls = 0;
    // Ids of the panel and its controls; 0 means that the item is shown nowhere.
    int panel = 0, portCtrl = 0, gainCtrl = 0, enabledCtrl = 0, titleCtrl = 0;
};
// The two callbacks take no arguments, so they reach the running fixture through these pointers.
// Neither owns anything; SetUp points them at the new fixture before the callbacks can run.
Host *host = nullptr;
QVINI_s *obj = nullptr;

// The init procedure given to QVINI_Initialize; GeneralProc runs it before any file is read. Each
// add also stores its default in the host variable, so whatever the file lacks already has a
// value.
void InitValues() {
    ++host->initCalls;
    // Starts again at slot 0. Without it every further call would append four more items, and a
    // third call would exceed the capacity of 8.
    obj->Reset(obj);
    char comm[] = "Comm", view[] = "View";
    char port[] = "Port", gain[] = "Gain", enabled[] = "Enabled", title[] = "Title", def[] = "Bench";
    obj->AddItemInt(obj, &host->port, comm, port, QVDE_INT, 5, host->panel, host->portCtrl);
    obj->AddItemDouble(obj, &host->gain, comm, gain, QVDE_DOUBLE, 1.5, host->panel, host->gainCtrl);
    obj->AddItemBoolean(obj, &host->enabled, view, enabled, QVDE_BOOLEAN, 1, host->panel, host->enabledCtrl);
    obj->AddItemString(obj, host->title, view, title, QVDE_STRING, def, host->panel, host->titleCtrl);
}

// Only counts, so a test can check that GeneralProc called it once.
void ApplyValues() { ++host->applyCalls; }

// Gives each test a project directory of its own making, a panel with three controls and an object
// with room for 8 items. Items are bound only when a test adds them or runs GeneralProc.
class SettingsObject : public ModelTest {
  protected:
    Host h;
    QVINI_s o{};
    std::string dir;
    char settingsName[16] = "app.ini";
    char defaultsName[16] = "app_def.ini";

    void SetUp() override {
        ModelTest::SetUp();
        rt::SetPopupEcho(false);
        dir = TempPath("project");
        rt::MakeDir(dir);
        // Has to come before QVINI_Initialize, which builds both file paths from the project
        // directory.
        rt::SetProjectDirOverride(dir);
        // Files left by an earlier run would otherwise be loaded in place of the defaults.
        std::remove(SettingsPath().c_str());
        std::remove(DefaultsPath().c_str());
        host = &h;
        obj = &o;
        h.panel = rt::NewPanel(0, "Settings", 0, 0, 200, 300);
        h.portCtrl = rt::NewCtrl(h.panel, 0, "Port", 10, 10);
        h.gainCtrl = rt::NewCtrl(h.panel, 0, "Gain", 30, 10);
        h.enabledCtrl = rt::NewCtrl(h.panel, 0, "Enabled", 50, 10);
        h.titleCtrl = 0; // shown nowhere
        QVINI_Initialize(&o, InitValues, ApplyValues, settingsName, defaultsName);
        // Init is reached through a pointer that QVINI_Initialize installs, so the order is fixed.
        // InitValues uses four of the 8 slots and leaves four to the tests.
        o.Init(&o, 8);
    }
    void TearDown() override {
        QVINI_Finish(&o);
        std::remove(SettingsPath().c_str());
        std::remove(DefaultsPath().c_str());
        rt::RemoveDir(dir);
        rt::SetProjectDirOverride("");
        ModelTest::TearDown();
    }
    std::string SettingsPath() const { return rt::MakePathname(dir, "app.ini"); }
    std::string DefaultsPath() const { return rt::MakePathname(dir, "app_def.ini"); }
    // Reads what the control holds now, so tests compare it with the variable's value and its
    // type.
    rt::Value Ctrl(int control) {
        rt::Value v;
        rt::GetCtrlAttribute(h.panel, control, QV_ATTR_CTRL_VAL, &v);
        return v;
    }
};

TEST_F(SettingsObject, InitializeBuildsThePathsAndInstallsTheOperations) {
    EXPECT_EQ(std::string(o.ProjectDir), dir);
    EXPECT_EQ(std::string(o.INIFilePath), SettingsPath());
    EXPECT_EQ(std::string(o.INIDefFilePath), DefaultsPath());
    EXPECT_EQ(o.numTotal, 8);
    EXPECT_EQ(o.numData, 0);
    // The document is held only during a load or save, so there is none yet.
    EXPECT_EQ(o.iniText, nullptr);
    EXPECT_TRUE(o.Init && o.Finish && o.Reset && o.ApplyCtrl && o.SaveINI && o.OpenINI && o.CopyItem &&
                o.SwapItem && o.DeleteItem && o.AddItem && o.AddItemString && o.AddItemInt && o.AddItemDouble &&
                o.AddItemBoolean && o.Copy && o.GeneralProc);
}

TEST_F(SettingsObject, APathThatDoesNotFitIsRefusedNotCut) {
    // 256 characters: ProjectDir still holds them whole, but no file name fits behind them in the
    // path field.
    std::string longDir = "/" + std::string(255, 'd');
    rt::SetProjectDirOverride(longDir);
    QVINI_s other{};
    QVINI_Initialize(&other, nullptr, nullptr, settingsName, defaultsName);
    EXPECT_EQ(std::string(other.ProjectDir), longDir);
    EXPECT_STREQ(other.INIFilePath, "");
    int v = 3;
    other.Init(&other, 1);
    char s[] = "S", t[] = "T";
    other.AddItemInt(&other, &v, s, t, QVDE_INT, 3, 0, 0);
    // The refused path is empty, so there is no file to read and the load returns 0.
    EXPECT_EQ(other.OpenINI(&other, other.INIFilePath), 0);
    QVINI_Finish(&other);
}

TEST_F(SettingsObject, AddsStoreTheDefaultsAtOnceAndStopAtCapacity) {
    // Init may be called again; it replaces the table of 8 slots with one of 2.
    o.Init(&o, 2);
    int a = 0, b = 0, c = 0;
    char s[] = "S", x[] = "X", y[] = "Y", z[] = "Z";
    o.AddItemInt(&o, &a, s, x, QVDE_INT, 5, 0, 0);
    EXPECT_EQ(a, 5);
    o.AddItemBoolean(&o, &b, s, y, QVDE_BOOLEAN, 1, 0, 0);
    // The table is full, so the add is refused as a whole: a popup appears, numData stays 2 and
    // the default 9 never reaches c.
    o.AddItemInt(&o, &c, s, z, QVDE_INT, 9, 0, 0);
    EXPECT_EQ(o.numData, 2);
    EXPECT_EQ(c, 0);
    ASSERT_EQ(rt::PopupLog().size(), 1u);
    EXPECT_EQ(rt::PopupLog()[0].title, "INI Error");
    EXPECT_EQ(rt::PopupLog()[0].text, "Exceed maximum ini space!");
    // After Reset the slots are used again from index 0.
    o.Reset(&o);
    o.AddItemInt(&o, &c, s, z, QVDE_INT, 9, 0, 0);
    EXPECT_EQ(o.numData, 1);
    EXPECT_STREQ(o.Item[0].Tag, "Z");
    EXPECT_STREQ(o.Item[1].Tag, "Y"); // slot contents survive Reset
}

TEST_F(SettingsObject, AddCopiesNamesAndDefaultsWithinTheirBounds) {
    std::string longName(150, 'n');
    std::string longText = std::string(QV_INI_STRING_MAX - 2, 'a') + "\xC7\xD1" + "more";
    char buffer[QV_INI_STRING_MAX + 16];
    // The filler marks each byte the add leaves alone.
    std::memset(buffer, '#', sizeof buffer);
    // A null tag is accepted and stored as an empty name.
    o.AddItemString(&o, buffer, longName.data(), nullptr, QVDE_STRING, longText.data(), 0, 0);
    EXPECT_EQ(std::string(o.Item[0].Section), std::string(99, 'n'));
    EXPECT_STREQ(o.Item[0].Tag, "");
    // 1022 bytes and a two-byte character do not fit in 1023: cut before it.
    EXPECT_EQ(std::string(buffer), std::string(QV_INI_STRING_MAX - 2, 'a'));
    // The text ends at index 1022 with its terminator, so index 1023 still holds the filler.
    EXPECT_EQ(buffer[QV_INI_STRING_MAX - 1], '#');
    int v = 7;
    char s[] = "S", t[] = "T";
    // AddItem takes neither default nor control, so the variable keeps its 7 and both ids become
    // 0.
    o.AddItem(&o, &v, s, t, QVDE_INT);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(o.Item[1].panel, 0);
    EXPECT_EQ(o.Item[1].control, 0);
}

TEST_F(SettingsObject, WithoutFilesTheDefaultsReachTheControls) {
    // Runs the whole road: InitValues binds the items, both files are tried in vain, and the
    // defaults go on to the controls.
    o.GeneralProc(&o);
    EXPECT_EQ(h.initCalls, 1);
    EXPECT_EQ(h.applyCalls, 1);
    EXPECT_EQ(h.port, 5);
    EXPECT_EQ(h.gain, 1.5);
    EXPECT_EQ(h.enabled, 1);
    // The title has control 0, so only its variable can be checked.
    EXPECT_STREQ(h.title, "Bench");
    EXPECT_EQ(Ctrl(h.portCtrl), rt::Value(5));
    EXPECT_EQ(Ctrl(h.gainCtrl), rt::Value(1.5));
    EXPECT_EQ(Ctrl(h.enabledCtrl), rt::Value(1));
}

TEST_F(SettingsObject, TheSettingsFileWinsAndItsGapsKeepTheDefaults) {
    // In the file the inner quotes carry backslashes, which the load takes away again.
    WriteFile(SettingsPath(), "[Comm]\r\nPort = 9\r\n[View]\r\nTitle = \"Rig \\\"A\\\"\"\r\nEnabled = yes\r\n");
    // The fallback works by file and not by item: once the settings file has been read, this one
    // is not consulted, even for the missing Gain.
    WriteFile(DefaultsPath(), "[Comm]\r\nPort = 1\r\nGain = 7.25\r\n");
    o.GeneralProc(&o);
    EXPECT_EQ(h.port, 9);
    EXPECT_EQ(h.gain, 1.5); // not taken from the defaults file
    EXPECT_EQ(h.enabled, 1); // "yes" leaves the default
    EXPECT_STREQ(h.title, "Rig \"A\"");
    EXPECT_EQ(Ctrl(h.portCtrl), rt::Value(9));
    EXPECT_EQ(Ctrl(h.gainCtrl), rt::Value(1.5));
    EXPECT_EQ(h.applyCalls, 1);
}

TEST_F(SettingsObject, TheDefaultsFileServesWhenTheSettingsFileCannotBeRead) {
    // No settings file exists here, so this one is loaded; it has no Title, which therefore keeps
    // the default from InitValues.
    WriteFile(DefaultsPath(), "[Comm]\r\nPort = 1\r\nGain = 7.25\r\n[View]\r\nEnabled = False\r\n");
    o.GeneralProc(&o);
    EXPECT_EQ(h.port, 1);
    EXPECT_EQ(h.gain, 7.25);
    EXPECT_EQ(h.enabled, 0);
    EXPECT_STREQ(h.title, "Bench");
    EXPECT_EQ(Ctrl(h.gainCtrl), rt::Value(7.25));
    EXPECT_EQ(Ctrl(h.enabledCtrl), rt::Value(0));
}

TEST_F(SettingsObject, SaveWritesTheBoundItemsExactly) {
    o.GeneralProc(&o);
    h.port = 12;
    // Written with 16 digits, which is enough to read the same double back.
    h.gain = 1.0 / 3.0;
    // Any boolean other than 0 is not kept as such: 2 is saved as True and loads back as 1.
    h.enabled = 2;
    std::strcpy(h.title, rt::Utf8ToCp949(u8"시험대 \"1\"").c_str());
    int unsaved = 4, other = 6;
    char empty[] = "", s[] = "Misc", t[] = "Other", port[] = "PORT", comm[] = "comm";
    o.AddItemInt(&o, &unsaved, empty, t, QVDE_INT, 4, 0, 0); // no section: never saved
    o.AddItem(&o, &other, s, t, QVDE_LONG);                   // a code the object does not save
    // Names match without regard to case, so this is the item Comm/Port again. The add also sets
    // other to 13 at once, and that is the value saved.
    o.AddItemInt(&o, &other, comm, port, QVDE_INT, 13, 0, 0); // same item again: the later value
    EXPECT_EQ(o.SaveINI(&o, o.INIFilePath), 1);
    // The later item replaces the earlier one, under its own spelling.
    std::string expected = "[Comm]\r\nGain = 0.3333333333333333\r\nPORT = 13\r\n\r\n"
                           "[View]\r\nEnabled = True\r\nTitle = \"" +
                           rt::Utf8ToCp949(u8"시험대 \\\"1\\\"") + "\"\r\n\r\n";
    std::string file = ReadFile(SettingsPath());
    EXPECT_EQ(file, expected);
    // The offset 9 skips the tag, the equals sign and the opening quote; 6 bytes are three Korean
    // characters of two bytes each.
    EXPECT_EQ(rt::Cp949ToUtf8(file.substr(file.find("Title = ") + 9, 6)), u8"시험대");
    // Unchanged variables give an identical file.
    EXPECT_EQ(o.SaveINI(&o, o.INIFilePath), 1);
    EXPECT_EQ(ReadFile(SettingsPath()), expected);
    // And the file loads back.
    h.port = h.enabled = 0;
    h.title[0] = '\0';
    EXPECT_EQ(o.OpenINI(&o, o.INIFilePath), 1);
    // Port and PORT find the same item, so both bound variables receive 13.
    EXPECT_EQ(h.port, 13);
    EXPECT_EQ(other, 13);
    EXPECT_EQ(h.enabled, 1);
    EXPECT_EQ(std::string(h.title), rt::Utf8ToCp949(u8"시험대 \"1\""));
}

// Section names as other programs write them round-trip; a tag the file
// cannot hold costs only its own value.
TEST_F(SettingsObject, BracketsInSectionNamesRoundTripAndABadTagCostsOnlyItself) {
    o.GeneralProc(&o);
    int seq = 3, vlc = 4, bad = 5;
    // The second name holds a bracket pair of its own, so its header line has to be read up to the
    // last closing bracket and not the first.
    char seqSection[] = "DEF, SF.Seq[0].Setup[2].TS.SData", vlcSection[] = "Applications][vlc";
    char limit[] = "Limit", path[] = "Path", badTag[] = "a=b";
    o.AddItemInt(&o, &seq, seqSection, limit, QVDE_INT, 3, 0, 0);
    o.AddItemInt(&o, &vlc, vlcSection, path, QVDE_INT, 4, 0, 0);
    // A line with this tag would be split at its first equals sign and come back under another
    // name, so the item is left out while Path in the same section is saved.
    o.AddItemInt(&o, &bad, vlcSection, badTag, QVDE_INT, 5, 0, 0);
    EXPECT_EQ(o.SaveINI(&o, o.INIFilePath), 1);
    // Sections are sorted like items; the order in which they were bound does not show.
    EXPECT_EQ(ReadFile(SettingsPath()), "[Applications][vlc]\r\nPath = 4\r\n\r\n"
                                        "[Comm]\r\nGain = 1.5\r\nPort = 5\r\n\r\n"
                                        "[DEF, SF.Seq[0].Setup[2].TS.SData]\r\nLimit = 3\r\n\r\n"
                                        "[View]\r\nEnabled = True\r\nTitle = \"Bench\"\r\n\r\n");
    seq = vlc = 0;
    EXPECT_EQ(o.OpenINI(&o, o.INIFilePath), 1);
    EXPECT_EQ(seq, 3);
    EXPECT_EQ(vlc, 4);
}

TEST_F(SettingsObject, LongTextValuesAreCutAtTheDocumentedMaximum) {
    // Binds h.title, since OpenINI fills only bound variables.
    o.GeneralProc(&o);
    std::string big(QV_INI_STRING_MAX - 2, 'a');
    WriteFile(SettingsPath(), "");
    // Written as many "Line" items, read back whole, then cut for the host.
    QV_INIDATA2_LIST l;
    QV_INIDATA2_LIST_Initialize(&l, 1);
    // 1022 letters, a two-byte character and three more letters make 1027 bytes, over the 1023
    // that a host buffer takes.
    std::string text = big + "\xB0\xA1" + "zzz";
    char view[] = "View", title[] = "Title";
    QV_INIDATA2_Add(l.qid2, 0, text.data(), view, title, QVDE_STRING);
    l.numData = 1;
    std::string path = SettingsPath();
    QV_INIDATA2_LIST_Save(path.data(), &l);
    QV_INIDATA2_LIST_Finish(&l);
    std::memset(h.title, '#', sizeof h.title);
    EXPECT_EQ(o.OpenINI(&o, o.INIFilePath), 1);
    // The two-byte character would end at byte 1024, so it is dropped whole and not split.
    EXPECT_EQ(std::string(h.title), big);
    for (std::size_t i = QV_INI_STRING_MAX; i < sizeof h.title; ++i)
        EXPECT_EQ(h.title[i], '#');
}

TEST_F(SettingsObject, ControlsAreWrittenOnlyForBoundItems) {
    int a = 1, b = 2;
    char s[] = "S", x[] = "X", y[] = "Y";
    int ctrl = rt::NewCtrl(h.panel, 0, "Other", 70, 10);
    // A value that none of the items below holds, so any write to this control would show.
    rt::SetCtrlAttribute(h.panel, ctrl, QV_ATTR_CTRL_VAL, rt::Value(-1));
    o.AddItemInt(&o, &a, s, x, QVDE_INT, 1, 0, ctrl);       // panel 0
    o.AddItemInt(&o, &b, s, y, QVDE_INT, 2, h.panel, 0);    // control 0
    o.AddItemInt(&o, &b, s, y, QVDE_LONG, 2, h.panel, ctrl); // a code not applied
    char text[16] = "";
    // The value sent follows the item's type, so a text goes to the control that the other tests
    // fill with an int.
    o.AddItemString(&o, text, s, x, QVDE_STRING, s, h.panel, h.portCtrl);
    o.ApplyCtrl(&o);
    EXPECT_EQ(Ctrl(ctrl), rt::Value(-1));
    EXPECT_EQ(Ctrl(h.portCtrl), rt::Value(std::string("S")));
}

TEST_F(SettingsObject, SwapDeleteAndCopyGoThroughTheInstalledCopyItem) {
    int v[3] = {0, 0, 0};
    char s[] = "S", a[] = "A", b[] = "B", c[] = "C";
    o.AddItemInt(&o, &v[0], s, a, QVDE_INT, 1, 0, 0);
    o.AddItemInt(&o, &v[1], s, b, QVDE_INT, 2, 0, 0);
    o.AddItemInt(&o, &v[2], s, c, QVDE_INT, 3, 0, 0);
    // Static, because the lambda has to convert to a plain function pointer and so cannot capture
    // locals.
    static int copies;
    static QVINI_CopyItemFtn original;
    // Statics outlive the test body, so a repeated run has to start from 0 again.
    copies = 0;
    original = o.CopyItem;
    o.CopyItem = [](QVINI_s *p, int to, int from) {
        ++copies;
        original(p, to, from);
    };
    o.SwapItem(&o, 0, 2);
    // Item 0 goes to the spare slot, item 2 to slot 0, and the spare slot to slot 2.
    EXPECT_EQ(copies, 3);
    EXPECT_STREQ(o.Item[0].Tag, "C");
    EXPECT_STREQ(o.Item[2].Tag, "A");
    // The table has numTotal + 1 slots; the last one, index 8 here, is never counted as an item.
    EXPECT_STREQ(o.Item[o.numTotal].Tag, "A"); // the spare slot
    o.DeleteItem(&o, 0);
    // Closing the gap takes two more copies, 1 to 0 and 2 to 1, which leaves B and A.
    EXPECT_EQ(copies, 5);
    EXPECT_EQ(o.numData, 2);
    EXPECT_STREQ(o.Item[0].Tag, "B");
    // Only indexes 0 and 1 are in use, so a delete at 5 changes nothing.
    o.DeleteItem(&o, 5);
    EXPECT_EQ(o.numData, 2);

    QVINI_s small{};
    QVINI_Initialize(&small, nullptr, nullptr, settingsName, defaultsName);
    small.Init(&small, 1);
    // Two items do not fit a capacity of 1, so Copy returns 0; a capacity of exactly 2 is enough
    // below.
    EXPECT_EQ(small.Copy(&small, &o), 0);
    small.Init(&small, 2);
    EXPECT_EQ(small.Copy(&small, &o), 1);
    EXPECT_EQ(small.numData, 2);
    EXPECT_STREQ(small.Item[1].Tag, "A");
    // Copy takes over the address, so both objects are bound to the same host variable.
    EXPECT_EQ(small.Item[1].Addr, &v[0]);
    QVINI_Finish(&small);
    QVINI_Finish(&small); // a second Finish does nothing
    EXPECT_EQ(small.Item, nullptr);
}

TEST_F(SettingsObject, NoDocumentMeansNothingLoadedOrSaved) {
    o.GeneralProc(&o);
    rt::FailAllocationAfter(1);
    EXPECT_EQ(o.SaveINI(&o, o.INIFilePath), 0);
    // The failure is used up by the save, so it has to be armed again for the load.
    rt::FailAllocationAfter(1);
    EXPECT_EQ(o.OpenINI(&o, o.INIFilePath), 0);
    EXPECT_EQ(rt::GetFileAttrs(SettingsPath()), -1);
}

TEST_F(SettingsObject, AFailedSaveKeepsTheOldFileAndStillReportsOne) {
    o.GeneralProc(&o);
    WriteFile(SettingsPath(), "[Comm]\r\nPort = 1\r\n");
    // The save puts its new text in place by a replace step. When that fails the old file stays,
    // and the return value of 1 does not tell the caller so.
    rt::FailFileOpAfter(rt::FileOp::kReplace, 1);
    EXPECT_EQ(o.SaveINI(&o, o.INIFilePath), 1);
    EXPECT_EQ(ReadFile(SettingsPath()), "[Comm]\r\nPort = 1\r\n");
}

TEST_F(SettingsObject, CapacityZeroReleasesItsSpareSlot) {
    // Not initialized here, so QVINI_Initialize has to set the fields before anything else uses
    // them.
    QVINI_s z;
    QVINI_Initialize(&z, nullptr, nullptr, settingsName, defaultsName);
    z.Init(&z, 0);
    // Even a capacity of 0 allocates a table, because the spare slot is always added.
    ASSERT_NE(z.Item, nullptr);
    z.Init(&z, 0); // starts over: the first spare slot goes
    int v = 0;
    char s[] = "S", t[] = "T";
    z.AddItemInt(&z, &v, s, t, QVDE_INT, 3, 0, 0);
    EXPECT_EQ(z.numData, 0);
    QVINI_Finish(&z);
    EXPECT_EQ(z.Item, nullptr);
    QVINI_Finish(&z);
}

using SettingsObjectDeathTest = SettingsObject;

// INT_MAX items and the spare slot do not make an int count: the table
// cannot be had, and the stop follows as for any failed allocation.
void AddToHugeTable(QVINI_s *p) {
    p->Init(p, INT_MAX);
    static int v = 0;
    static char s[] = "S", t[] = "T";
    // Reached only if Init returns; the adds would then use the table, and the death test fails
    // because the child did not exit.
    p->AddItemInt(p, &v, s, t, QVDE_INT, 3, 0, 0);
    p->AddItemInt(p, &v, s, t, QVDE_INT, 3, 0, 0);
}

TEST_F(SettingsObjectDeathTest, CapacityWhoseTableCannotBeCountedStops) {
    EXPECT_EXIT(AddToHugeTable(&o), ::testing::ExitedWithCode(0), "");
}

// The failing Init runs in a child process, so the parent's object keeps its table for TearDown to
// finish.
TEST_F(SettingsObjectDeathTest, AllocationFailureStopsWithTheKoreanMessage) {
    EXPECT_EXIT(
        {
            rt::FailAllocationAfter(1);
            o.Init(&o, 4);
        },
        ::testing::ExitedWithCode(0), "");
    // The message shown is the Korean one, whatever the host's language.
    EXPECT_EQ(rt::Cp949ToUtf8(text::kErrorKo), u8"에러");
}

} // namespace
} // namespace orrery::test
