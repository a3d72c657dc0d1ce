// SPDX-License-Identifier: MIT
// The library's own extensions: its version, and the reason of the calling
// thread's last failed file operation.
#include "orrery.h"

#include "support.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace orrery::test {
namespace {

// Supplies a list with one setting, Port in section Comm, together with a directory that exists
// and one that does not. A test picks success or failure by the path it uses.
class LastError : public ModelTest {
  protected:
    std::string dir, missingDir;
    QV_INIDATA2_LIST l{};
    int port = 7;

    void SetUp() override {
        ModelTest::SetUp();
        dir = TempPath("dir");
        rt::MakeDir(dir);
        // Only the name is made, not the directory, so opening a file below it fails with ENOENT.
        missingDir = TempPath("no-such-dir");
        QV_INIDATA2_LIST_Initialize(&l, 1);
        char comm[] = "Comm", p[] = "Port";
        QV_INIDATA2_Add(l.qid2, 0, &port, comm, p, QVDE_INT);
        // QV_INIDATA2_Add fills the given position without counting it, so the count is set here.
        l.numData = 1;
    }
    void TearDown() override {
        QV_INIDATA2_LIST_Finish(&l);
        rt::RemoveDir(dir);
        ModelTest::TearDown();
    }
    static std::string Reason() {
        char text[256];
        Orrery_LastError(text, sizeof text);
        return text;
    }
};

TEST(Version, IsTheHeadersVersion) {
    ASSERT_NE(Orrery_Version(), nullptr);
    EXPECT_STREQ(Orrery_Version(), ORRERY_VERSION_STRING);
}

TEST_F(LastError, AFailedSaveIsReportedWithTheSystemsReason) {
    std::string path = missingDir + "/app.ini";
    EXPECT_EQ(QV_INIDATA2_LIST_Save(path.data(), &l), 1); // the save's own result does not change
    // A null buffer of size 0 asks for the error number alone.
    EXPECT_EQ(Orrery_LastError(nullptr, 0), ENOENT);
    EXPECT_EQ(Reason(), path + ": " + std::strerror(ENOENT));
}

// The parent directory exists here, so the reason is the target itself: a directory cannot be
// replaced by a file, which gives EISDIR.
TEST_F(LastError, ASaveOverADirectoryIsReported) {
    EXPECT_EQ(QV_INIDATA2_LIST_Save(dir.data(), &l), 1);
    EXPECT_EQ(Orrery_LastError(nullptr, 0), EISDIR);
}

// An error is put in place first. Otherwise the 0 at the end could also mean that none had ever
// been recorded.
TEST_F(LastError, ASuccessfulSaveClearsIt) {
    std::string bad = missingDir + "/app.ini";
    QV_INIDATA2_LIST_Save(bad.data(), &l);
    ASSERT_NE(Orrery_LastError(nullptr, 0), 0);
    std::string good = dir + "/app.ini";
    EXPECT_EQ(QV_INIDATA2_LIST_Save(good.data(), &l), 1);
    EXPECT_EQ(Orrery_LastError(nullptr, 0), 0);
    EXPECT_EQ(Reason(), "");
    std::remove(good.c_str());
}

// A save writes everything the file can hold and leaves out only names it
// cannot (an item name with '=', a section name with a line break); the
// save still gives 1, and the last error names what was left out.
TEST_F(LastError, ASaveThatLeavesOutANameSaysWhich) {
    QV_INIDATA2_LIST list;
    QV_INIDATA2_LIST_Initialize(&list, 3);
    int a = 1, b = 2, c = 3;
    char sect[] = "DEF, SF.Seq[0].Setup[2].TS.SData", broken[] = "two\nlines", good[] = "Gain", bad[] = "bad=tag";
    QV_INIDATA2_Add(list.qid2, 0, &a, sect, good, QVDE_INT);
    QV_INIDATA2_Add(list.qid2, 1, &b, sect, bad, QVDE_INT);
    QV_INIDATA2_Add(list.qid2, 2, &c, broken, good, QVDE_INT);
    list.numData = 3;
    std::string path = dir + "/app.ini";
    EXPECT_EQ(QV_INIDATA2_LIST_Save(path.data(), &list), 1);
    QV_INIDATA2_LIST_Finish(&list);
    EXPECT_EQ(ReadFile(path), "[DEF, SF.Seq[0].Setup[2].TS.SData]\r\nGain = 1\r\n\r\n");
    EXPECT_EQ(Orrery_LastError(nullptr, 0), EINVAL);
    const std::string reason = Reason();
    EXPECT_EQ(reason.rfind(path + ": left out what an INI file cannot hold: ", 0), 0u) << reason;
    EXPECT_NE(reason.find(" and 1 more"), std::string::npos) << reason;
    // The next save that leaves nothing out clears it.
    EXPECT_EQ(QV_INIDATA2_LIST_Save(path.data(), &l), 1);
    EXPECT_EQ(Orrery_LastError(nullptr, 0), 0);
    std::remove(path.c_str());
}

TEST_F(LastError, AFailedLoadIsReported) {
    std::string path = missingDir + "/app.ini";
    // Open returns 0 when it fails, while Save returns 1 in both cases, so after a save only
    // Orrery_LastError tells the caller about a failure.
    EXPECT_EQ(QV_INIDATA2_LIST_Open(path.data(), &l), 0);
    EXPECT_EQ(Orrery_LastError(nullptr, 0), ENOENT);
}

TEST_F(LastError, AFailedStepOfTheReplaceIsReported) {
    std::string path = dir + "/app.ini";
    // The first replace operation is made to fail, although the directory is usable. The error
    // number is not fixed, so it is only required to be non-zero.
    rt::FailFileOpAfter(rt::FileOp::kReplace, 1);
    EXPECT_EQ(QV_INIDATA2_LIST_Save(path.data(), &l), 1);
    EXPECT_NE(Orrery_LastError(nullptr, 0), 0);
    // rfind with position 0 can match only at the start, so this checks that the text begins with
    // the path the caller gave, not with some other name.
    EXPECT_EQ(Reason().rfind(path + ": ", 0), 0u) << Reason();
}

TEST_F(LastError, TheRegionReplacementReportsItsInput) {
    // Only the input is below the missing directory, so the reported path shows which of the two
    // files failed.
    std::string in = missingDir + "/in.txt", out = dir + "/out.txt";
    char start[] = "<", end[] = ">", with[] = "x";
    EXPECT_EQ(QV_ReplaceString_in_File(in.data(), start, end, with, out.data(), 0), -1);
    EXPECT_EQ(Orrery_LastError(nullptr, 0), ENOENT);
    EXPECT_EQ(Reason(), in + ": " + std::strerror(ENOENT));
}

// Each file operation that reports through the record: a failure on a path
// in a missing folder leaves ENOENT with that path, and the same operation
// succeeding next clears the record.
TEST_F(LastError, EachFileOperationRecordsItsFailureAndASuccessClearsIt) {
    QVINI_s settings{};
    QVINI_Initialize(&settings, nullptr, nullptr, nullptr, nullptr);
    settings.Init(&settings, 1);
    char comm[] = "Comm", p[] = "Port";
    settings.AddItemInt(&settings, &port, comm, p, QVDE_INT, 7, 0, 0);

    int panel = rt::NewPanel(0, "", 0, 0, 100, 100);
    int box = rt::NewCtrl(panel, 0, "", 0, 0);
    rt::ResetTextBox(panel, box, "a");

    std::string loadable = dir + "/load.ini", in = dir + "/in.txt", out = dir + "/out.txt";
    WriteFile(loadable, "[Comm]\nPort=9\n");
    WriteFile(in, std::string("<\0a\0>\0", 6)); // "<a>" in UTF-16 little-endian
    char start[] = "<", end[] = ">", with[] = "x";

    struct Case {
        const char *name;
        const char *file; // the file the operation fails on, in the folder given
        std::function<int(std::string path)> run;
        int failed, succeeded; // the operation's own results
    };
    const Case cases[] = {
        {"settings object save", "save.ini", [&](std::string path) { return settings.SaveINI(&settings, &path[0]); },
         1, 1},
        {"settings object load", "load.ini", [&](std::string path) { return settings.OpenINI(&settings, &path[0]); },
         0, 1},
        {"text box to text file", "box.txt",
         [&](std::string path) { return QV_Write_TextBox_to_TextFile(panel, box, &path[0]); }, 0, 1},
        {"UTF-16 replacement, input", "in.txt",
         [&](std::string path) {
             return QV_ReplaceString_in_File_w(&path[0], start, end, with, &out[0], 0);
         },
         -1, 1},
        {"UTF-16 replacement, output", "out.txt",
         [&](std::string path) {
             return QV_ReplaceString_in_File_w(&in[0], start, end, with, &path[0], 0);
         },
         -2, 1},
    };
    for (const Case &c : cases) {
        std::string bad = missingDir + "/" + c.file;
        EXPECT_EQ(c.run(bad), c.failed) << c.name;
        EXPECT_EQ(Orrery_LastError(nullptr, 0), ENOENT) << c.name;
        EXPECT_EQ(Reason(), bad + ": " + std::strerror(ENOENT)) << c.name;
        EXPECT_EQ(c.run(dir + "/" + c.file), c.succeeded) << c.name;
        EXPECT_EQ(Orrery_LastError(nullptr, 0), 0) << c.name;
        EXPECT_EQ(Reason(), "") << c.name;
    }
    QVINI_Finish(&settings);
    for (const char *f : {"save.ini", "load.ini", "box.txt", "in.txt", "out.txt"})
        std::remove((dir + "/" + f).c_str());
}

TEST_F(LastError, TheTextIsCutToItsBufferAndTerminated) {
    std::string path = missingDir + "/app.ini";
    QV_INIDATA2_LIST_Save(path.data(), &l);
    char text[8];
    std::memset(text, 'z', sizeof text);
    EXPECT_EQ(Orrery_LastError(text, sizeof text), ENOENT);
    // A buffer of 8 holds 7 characters and the terminator. The error number is returned in full
    // even when the text is cut.
    EXPECT_EQ(std::string(text), (path + ": ").substr(0, 7));
    char one = 'z';
    Orrery_LastError(&one, 1);
    EXPECT_EQ(one, '\0');
    Orrery_LastError(&one, 0); // no room: untouched
    EXPECT_EQ(one, '\0');
}

TEST_F(LastError, EachThreadHasItsOwn) {
    std::string path = missingDir + "/app.ini";
    QV_INIDATA2_LIST_Save(path.data(), &l);
    // Starts at -1 so that the 0 must come from the new thread. It is read only after join, which
    // makes the access free of a race.
    int other = -1;
    std::thread t([&] { other = Orrery_LastError(nullptr, 0); });
    t.join();
    EXPECT_EQ(other, 0);
    EXPECT_EQ(Orrery_LastError(nullptr, 0), ENOENT);
}

} // namespace
} // namespace orrery::test
