// SPDX-License-Identifier: MIT
// The INI data list: bindings by index, one call to save, one to load.
#include "orrery.h"

#include "frame/fatal.h"
#include "support.h"

#include <cstring>
#include <string>

namespace orrery::test {
namespace {

// Drives the QV_INIDATA2_LIST calls against a file on disk. SetUp binds four members of the
// fixture to slots 0 to 3 and leaves numData at 0, so a test has to set the count before Save or
// Open finds a binding to work on. Both helpers use the same path, which lets a test save, spoil
// the variables and load them again. TearDown finishes the list while the members it points to
// still exist.
class IniDataList : public ModelTest {
  protected:
    QV_INIDATA2_LIST l{};
    std::string path;
    int port = 7;
    double gain = 0.25;
    int enabled = 2;
    char name[QV_INI_STRING_MAX] = "probe";

    void SetUp() override {
        ModelTest::SetUp();
        path = TempPath("data.ini");
        std::remove(path.c_str());
        QV_INIDATA2_LIST_Initialize(&l, 4);
        char comm[] = "Comm", view[] = "View", p[] = "Port", g[] = "Gain", e[] = "Enabled", n[] = "Name";
        // Add fills the slot it is given and does not raise numData; with all four slots filled,
        // the count is still 0.
        QV_INIDATA2_Add(l.qid2, 0, &port, comm, p, QVDE_INT);
        QV_INIDATA2_Add(l.qid2, 1, &gain, comm, g, QVDE_DOUBLE);
        QV_INIDATA2_Add(l.qid2, 2, &enabled, view, e, QVDE_BOOLEAN);
        QV_INIDATA2_Add(l.qid2, 3, name, view, n, QVDE_STRING);
    }
    void TearDown() override {
        QV_INIDATA2_LIST_Finish(&l);
        std::remove(path.c_str());
        ModelTest::TearDown();
    }
    int Save() { return QV_INIDATA2_LIST_Save(path.data(), &l); }
    int Open() { return QV_INIDATA2_LIST_Open(path.data(), &l); }
};

TEST_F(IniDataList, InitializeAllocatesZeroedBindingsAndFinishTwiceIsHarmless) {
    QV_INIDATA2_LIST m{};
    QV_INIDATA2_LIST_Initialize(&m, 3);
    EXPECT_EQ(m.numTotal, 3);
    EXPECT_EQ(m.numData, 0);
    ASSERT_NE(m.qid2, nullptr);
    EXPECT_EQ(m.qid2[2].Addr, nullptr);
    EXPECT_STREQ(m.qid2[2].Tag, "");
    QV_INIDATA2_LIST_Finish(&m);
    EXPECT_EQ(m.qid2, nullptr);
    EXPECT_EQ(m.numTotal, 0);
    // The first Finish left qid2 null and numTotal 0, and a second one has to accept that state.
    QV_INIDATA2_LIST_Finish(&m);
    EXPECT_EQ(m.qid2, nullptr);
}

TEST_F(IniDataList, NothingCountedNothingProcessed) {
    EXPECT_EQ(Save(), 1);
    EXPECT_EQ(ReadFile(path), ""); // a file without sections
    WriteFile(path, "[Comm]\r\nPort = 99\r\n");
    EXPECT_EQ(Open(), 1);
    // The file says 99, but with numData at 0 no binding is looked up, although Open still returns
    // 1.
    EXPECT_EQ(port, 7);
}

TEST_F(IniDataList, SavesEveryBindingAndLoadsThemBack) {
    l.numData = 4;
    EXPECT_EQ(Save(), 1);
    // The document sorts its items, so Gain comes before Port although Port sits in slot 0.
    EXPECT_EQ(ReadFile(path), "[Comm]\r\nGain = 0.25\r\nPort = 7\r\n\r\n"
                              "[View]\r\nEnabled = True\r\nName = \"probe\"\r\n\r\n");
    port = 0;
    gain = 0;
    // 5 is neither of the values a load can store, so a skipped load would show.
    enabled = 5;
    name[0] = '\0';
    EXPECT_EQ(Open(), 1);
    EXPECT_EQ(port, 7);
    EXPECT_EQ(gain, 0.25);
    EXPECT_EQ(enabled, 1); // 2 was saved as True
    EXPECT_STREQ(name, "probe");
}

TEST_F(IniDataList, EmptySectionsAndTagsAreSavedButNeverFoundAgain) {
    int a = 1, b = 2;
    char empty[] = "", s[] = "S", t[] = "T";
    QV_INIDATA2_Add(l.qid2, 0, &a, empty, t, QVDE_INT);
    QV_INIDATA2_Add(l.qid2, 1, &b, s, empty, QVDE_INT);
    // The count of 2 keeps slots 2 and 3, still bound by SetUp, out of the file.
    l.numData = 2;
    EXPECT_EQ(Save(), 1);
    EXPECT_EQ(ReadFile(path), "[]\r\nT = 1\r\n\r\n[S]\r\n = 2\r\n\r\n");
    a = 10;
    b = 20;
    EXPECT_EQ(Open(), 1);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 20);
}

TEST_F(IniDataList, MissingOrMalformedValuesKeepTheVariables) {
    l.numData = 4;
    // Port and Enabled are rejected as a whole, Gain yields its leading number, and Name is
    // missing altogether.
    WriteFile(path, "[Comm]\r\nPort = 12abc\r\nGain = 3x\r\n[View]\r\nEnabled = yes\r\n");
    EXPECT_EQ(Open(), 1);
    EXPECT_EQ(port, 7);
    EXPECT_EQ(gain, 3.0); // a double takes the number it could read
    EXPECT_EQ(enabled, 2);
    EXPECT_STREQ(name, "probe");
    std::remove(path.c_str());
    // Only an unreadable file gives 0; the bad values above still gave 1.
    EXPECT_EQ(Open(), 0);
    EXPECT_EQ(port, 7);
}

TEST_F(IniDataList, ACountBeyondTheCapacityStopsAtTheArray) {
    l.numData = 1000;
    EXPECT_EQ(Save(), 1);
    EXPECT_EQ(l.numData, 1000);
    // Name is in slot 3, the last of the four, so the save ran up to the capacity and no further.
    EXPECT_NE(ReadFile(path).find("Name = \"probe\""), std::string::npos);
    // A negative count acts like 0: the save succeeds and replaces the earlier file with an empty
    // one.
    l.numData = -3;
    EXPECT_EQ(Save(), 1);
    EXPECT_EQ(ReadFile(path), "");
}

TEST_F(IniDataList, NamesLongerThanTheirFieldsAreCutInside) {
    // Hides the fixture's list, which TearDown still finishes; this one needs its own Finish.
    QV_INIDATA2_LIST l;
    QV_INIDATA2_LIST_Initialize(&l, 1);
    int v = 0;
    std::string section(500, 's'), tag(700, 't');
    QV_INIDATA2_Add(l.qid2, 0, &v, &section[0], &tag[0], QVDE_INT);
    // 500 characters are cut to 99, which leaves the last byte of the 100-byte field for the
    // terminator.
    EXPECT_EQ(std::string(l.qid2[0].Section), std::string(99, 's'));
    EXPECT_EQ(std::string(l.qid2[0].Tag), std::string(99, 't'));
    QV_INIDATA2_LIST_Finish(&l);
}

TEST_F(IniDataList, ANameFillingItsWholeFieldIsReadNoFurther) {
    std::string path = TempPath("full.ini");
    const std::string section(100, 's'), tag(100, 't');
    WriteFile(path, "[" + section + "]\n" + tag + " = 5\n");
    QV_INIDATA2_LIST l;
    QV_INIDATA2_LIST_Initialize(&l, 1);
    int v = 0;
    // The slot is filled by hand because Add would cut the names to 99 characters and terminate
    // them.
    l.qid2[0].Addr = &v;
    l.qid2[0].DataType = QVDE_INT;
    std::memcpy(l.qid2[0].Section, section.data(), 100); // no terminator: the host filled the field
    std::memcpy(l.qid2[0].Tag, tag.data(), 100);
    l.numData = 1;
    EXPECT_EQ(QV_INIDATA2_LIST_Open(&path[0], &l), 1);
    EXPECT_EQ(v, 5);
    v = 7;
    EXPECT_EQ(QV_INIDATA2_LIST_Save(&path[0], &l), 1);
    EXPECT_EQ(ReadFile(path).find(tag + " = 7") != std::string::npos, true);
    QV_INIDATA2_LIST_Finish(&l);
}

TEST_F(IniDataList, NoDocumentNoWork) {
    l.numData = 4;
    // Armed after SetUp has made its allocations, so the failure falls inside Save.
    rt::FailAllocationAfter(1);
    EXPECT_EQ(Save(), 0);
    EXPECT_EQ(rt::GetFileAttrs(path), -1);
}

TEST_F(IniDataList, KoreanTextPassesUnchanged) {
    std::strcpy(name, rt::Utf8ToCp949(u8"온도 센서").c_str());
    l.numData = 4;
    Save();
    std::string file = ReadFile(path);
    // 8 is the length of the searched text, Name = and its opening quote, so at is the first byte
    // of the value.
    std::size_t at = file.find("Name = \"") + 8;
    // The search for the closing quote can go byte by byte, since no second byte of a CP949
    // character equals a quote.
    EXPECT_EQ(rt::Cp949ToUtf8(file.substr(at, file.find('"', at) - at)), u8"온도 센서");
    name[0] = '\0';
    Open();
    EXPECT_EQ(rt::Cp949ToUtf8(name), u8"온도 센서");
}

using IniDataListDeathTest = IniDataList;

TEST_F(IniDataListDeathTest, AllocationFailureStopsWithEorror) {
    EXPECT_EXIT(
        {
            rt::SetPopupEcho(true);
            rt::FailAllocationAfter(1);
            QV_INIDATA2_LIST m{};
            QV_INIDATA2_LIST_Initialize(&m, 10);
        },
        ::testing::ExitedWithCode(0), "Eorror: Memory not allocated!");
}

} // namespace
} // namespace orrery::test
