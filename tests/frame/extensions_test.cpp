// SPDX-License-Identifier: MIT
// The library's own extensions: its version, and the reason of the calling
// thread's last failed file operation.
#include "orrery.h"

#include "support.h"

#include <cerrno>
#include <cstring>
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
