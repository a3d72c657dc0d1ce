// SPDX-License-Identifier: MIT
// The safe replace under every writer that replaces a file: links stay
// links, permissions stay, and a failure at any step leaves the old file as
// it was with no temporary file behind.
#if defined(_WIN32)
#include <windows.h> // first: the library's own names meet its macros the same way
#endif

#include "orrery.h"
#include "support.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>
#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orrery::test {
namespace {

namespace fs = std::filesystem;

// Saves one bound value, [Comm] Port = 7, to path with the INI data list;
// the save's result is 1 whatever happens to the file.
void SaveIniData(const std::string &path) {
    QV_INIDATA2_LIST list;
    QV_INIDATA2_LIST_Initialize(&list, 1);
    int port = 7;
    char section[] = "Comm", tag[] = "Port";
    QV_INIDATA2_Add(list.qid2, 0, &port, section, tag, QVDE_INT);
    list.numData = 1;
    std::string name = path;
    EXPECT_EQ(QV_INIDATA2_LIST_Save(name.data(), &list), 1);
    QV_INIDATA2_LIST_Finish(&list);
}

// Runs the safe replace on a target inside a directory of the test's own, then checks three
// things: the result, the target's bytes and the names left in the directory. The replace gets a
// function that makes temporary names and a callback that fills the open temporary file, which
// takes the target's place only if each step succeeds. Faults are brought in through a callback
// that returns false or through the file-operation seam. The last part runs the library's own file
// writers on a target that is a symbolic link.
class SafeReplace : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        dir = TempPath("dir");
        // A run that was cut short may have left the directory behind, and old files in it would
        // spoil the listings. The target itself is not created, so a first Replace has to make it.
        fs::remove_all(dir);
        fs::create_directory(dir);
        target = rt::MakePathname(dir, "settings.ini");
    }
    void TearDown() override {
        fs::remove_all(dir);
        ModelTest::TearDown();
    }
    // Sorted because a directory iterator gives names in no fixed order. A temporary file left
    // behind shows up here as an extra name.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto &e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Adds no separator, so the directory must bring its own. Number 0 for settings.ini gives
    // settings.ini.0.new, the name the tests occupy beforehand.
    static std::string Numbered(const std::string &d, const std::string &base, int n) {
        return d + base + "." + std::to_string(n) + ".new";
    }
    rt::ReplaceResult Replace(const std::string &content) {
        // The callback's result decides how it goes on: false from WriteAll means the old file
        // stays.
        return rt::SafeReplace(target, Numbered,
                               [&](std::FILE *fp) { return rt::WriteAll(fp, content.data(), content.size()); });
    }
    std::string dir, target;
};

TEST_F(SafeReplace, ReplacesAndCreates) {
    EXPECT_EQ(Replace("first"), rt::kReplaceDone);
    EXPECT_EQ(ReadFile(target), "first");
    EXPECT_EQ(Replace("second"), rt::kReplaceDone);
    EXPECT_EQ(ReadFile(target), "second");
    EXPECT_EQ(Entries(), std::vector<std::string>{"settings.ini"});
}

TEST_F(SafeReplace, TemporaryNameSkipsTakenNames) {
    WriteFile(target, "old");
    WriteFile(target + ".0.new", "someone else's");
#if !defined(_WIN32)
    // A writer at work holds its temporary file locked.
    int held = open((target + ".0.new").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
#endif
    EXPECT_EQ(Replace("new"), rt::kReplaceDone);
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(ReadFile(target + ".0.new"), "someone else's");
#if !defined(_WIN32)
    close(held);
#endif
}

#if !defined(_WIN32)
TEST_F(SafeReplace, ALeftoverOfAKilledWriterIsTakenOverNotPiledUp) {
    WriteFile(target, "old");
    WriteFile(target + ".0.new", "half a file from a writer that was killed");
    EXPECT_EQ(Replace("new"), rt::kReplaceDone);
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(Entries(), std::vector<std::string>{"settings.ini"});
    // Not a plain file: never taken.
    fs::create_directory(target + ".0.new");
    EXPECT_EQ(Replace("newer"), rt::kReplaceDone);
    EXPECT_EQ(ReadFile(target), "newer");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"settings.ini", "settings.ini.0.new"}));
    // A failed replace through a taken-over file removes it like its own.
    fs::remove(target + ".0.new");
    WriteFile(target + ".0.new", "left");
    EXPECT_EQ(rt::SafeReplace(target, Numbered, [](std::FILE *) { return false; }), rt::kReplaceWriteFailed);
    EXPECT_EQ(ReadFile(target), "newer");
    EXPECT_EQ(Entries(), std::vector<std::string>{"settings.ini"});
}
#endif

#if !defined(_WIN32)
// Only a plain file of the user's own with no other name is a leftover to
// take over; whatever else stands at a temporary name (planted or not) is
// passed by for the next name, never opened for writing, never waited on.
TEST_F(SafeReplace, WhatIsPlantedAtATemporaryNameIsPassedBy) {
    const std::string elsewhere = TempPath("elsewhere.txt"), plant = target + ".0.new";
    enum Plant { kFifo, kHardLink, kLink, kOtherUsers };
    const struct {
        const char *name;
        Plant plant;
    } cases[] = {{"fifo", kFifo}, {"hard link", kHardLink}, {"link", kLink}, {"another user's file", kOtherUsers}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.plant == kOtherUsers && geteuid() != 0)
            continue; // only root can give a file away
        WriteFile(target, "old");
        WriteFile(elsewhere, "precious");
        switch (c.plant) {
        case kFifo:
            ASSERT_EQ(mkfifo(plant.c_str(), 0600), 0);
            break;
        case kHardLink:
            ASSERT_EQ(link(elsewhere.c_str(), plant.c_str()), 0);
            break;
        case kLink:
            ASSERT_EQ(symlink(elsewhere.c_str(), plant.c_str()), 0);
            break;
        case kOtherUsers:
            WriteFile(plant, "someone else's");
            ASSERT_EQ(chown(plant.c_str(), 4242, 4242), 0);
            break;
        }
        const std::string what = InChild([&] {
            const std::string result = std::to_string(Replace("new"));
            return result + " " + ReadFile(target);
        });
        EXPECT_EQ(what, std::to_string(rt::kReplaceDone) + " new");
        EXPECT_EQ(ReadFile(elsewhere), "precious");
        struct stat st;
        ASSERT_EQ(lstat(plant.c_str(), &st), 0); // the plant itself stays as it was
        if (c.plant == kOtherUsers) {
            EXPECT_EQ(ReadFile(plant), "someone else's");
        }
        EXPECT_EQ(Entries(), (std::vector<std::string>{"settings.ini", "settings.ini.0.new"}));
        fs::remove(plant);
    }
    fs::remove(elsewhere);
}
#endif

TEST_F(SafeReplace, AFailureAtAnyStepLeavesTheOldFile) {
    // Only a failed open or a failed write has a result of its own; sync, mode and the final move
    // share kReplaceFailed.
    const struct {
        rt::FileOp op;
        rt::ReplaceResult result;
    } steps[] = {
        {rt::FileOp::kOpenWrite, rt::kReplaceNoTemp}, {rt::FileOp::kWrite, rt::kReplaceWriteFailed},
        {rt::FileOp::kSync, rt::kReplaceFailed},      {rt::FileOp::kKeepMode, rt::kReplaceFailed},
        {rt::FileOp::kReplace, rt::kReplaceFailed},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(static_cast<int>(step.op));
        WriteFile(target, "old bytes\r\n");
        // Armed after the old file is written and reset at the end of the pass, so one step fails
        // at a time.
        rt::FailFileOpAfter(step.op, 1);
        EXPECT_EQ(Replace("new bytes"), step.result);
        EXPECT_EQ(ReadFile(target), "old bytes\r\n");
        EXPECT_EQ(Entries(), std::vector<std::string>{"settings.ini"});
        rt::ResetFaultSeams();
    }
}

TEST_F(SafeReplace, AWriterThatGivesUpLeavesTheOldFile) {
    WriteFile(target, "old");
    auto result = rt::SafeReplace(target, Numbered, [](std::FILE *fp) {
        std::fputs("half", fp);
        return false;
    });
    EXPECT_EQ(result, rt::kReplaceWriteFailed);
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"settings.ini"});
}

// Another program reads the file while it is replaced. POSIX replaces an
// open file at once; Windows refuses while anyone has it open, so the
// replace tries again for about a second before it gives up.
TEST_F(SafeReplace, AReaderHoldingTheFileForAMomentDoesNotFailTheReplace) {
    WriteFile(target, "old");
    std::atomic<bool> open{false};
    std::thread reader([&] {
        std::ifstream in(target, std::ios::binary); // shares reading and writing, as fopen does
        open = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    });
    while (!open)
        std::this_thread::yield();
    EXPECT_EQ(Replace("new"), rt::kReplaceDone);
    reader.join();
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(Entries(), std::vector<std::string>{"settings.ini"});
}

TEST_F(SafeReplace, AReaderThatKeepsTheFileOpenFailsTheReplaceOnWindowsOnly) {
    WriteFile(target, "old");
    {
        std::ifstream in(target, std::ios::binary);
        ASSERT_TRUE(in.is_open());
#if defined(_WIN32)
        EXPECT_EQ(Replace("new"), rt::kReplaceFailed);
#else
        EXPECT_EQ(Replace("new"), rt::kReplaceDone);
#endif
    }
#if defined(_WIN32)
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(Orrery_LastError(nullptr, 0), EACCES);
#else
    EXPECT_EQ(ReadFile(target), "new");
#endif
    EXPECT_EQ(Entries(), std::vector<std::string>{"settings.ini"});
}

#if defined(_WIN32)
// A reader that shares reading only (as many Windows programs open files)
// neither makes the file unwritable nor fails the save while it reads.
TEST_F(SafeReplace, ASaveWaitsForAReaderThatSharesReadingOnly) {
    WriteFile(target, "[Comm]\r\nPort = 1\r\n\r\n");
    std::atomic<bool> open{false};
    std::thread reader([&] {
        HANDLE h = CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        open = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    });
    while (!open)
        std::this_thread::yield();
    SaveIniData(target);
    reader.join();
    char reason[256];
    EXPECT_EQ(Orrery_LastError(reason, sizeof reason), 0) << reason;
    EXPECT_EQ(ReadFile(target), "[Comm]\r\nPort = 7\r\n\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"settings.ini"});
}
#endif

#if !defined(_WIN32)
mode_t ModeOf(const std::string &path) {
    struct stat st;
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

bool IsLink(const std::string &path) {
    struct stat st;
    // lstat looks at the link itself, where stat would follow it and report the file behind.
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Each writer of the library that replaces a whole file, run on target.
struct Writer {
    const char *name;
    void (*write)(const std::string &target);
};

void ReplaceRegionInPlace(const std::string &target) {
    std::string path = target;
    char start[] = "<", end[] = ">", with[] = "new";
    // Input and output are the same path, so the file being read is also the one replaced.
    EXPECT_EQ(QV_ReplaceString_in_File(path.data(), start, end, with, path.data(), 0), 1);
}

const Writer kWriters[] = {{"INI data list", SaveIniData}, {"region in place", ReplaceRegionInPlace}};

TEST_F(SafeReplace, WritersKeepPermissionsAndLinks) {
    for (const Writer &w : kWriters) {
        SCOPED_TRACE(w.name);
        const std::string real = rt::MakePathname(dir, "real.ini");
        WriteFile(real, "[Old]\r\n<old>\r\n");
        ASSERT_EQ(chmod(real.c_str(), 0600), 0);
        ASSERT_EQ(symlink("real.ini", target.c_str()), 0);
        w.write(target);
        EXPECT_TRUE(IsLink(target));
        EXPECT_NE(ReadFile(real), "[Old]\r\n<old>\r\n");
        EXPECT_EQ(ModeOf(real), 0600u);
        EXPECT_EQ(Entries(), (std::vector<std::string>{"real.ini", "settings.ini"}));
        fs::remove(target);
        fs::remove(real);
    }
}

// A link to a file not made yet (a user's settings kept elsewhere): the
// save makes the file where the link leads, and the link stays.
TEST_F(SafeReplace, ASaveThroughALinkToAMissingFileMakesTheFileThere) {
    fs::create_directory(rt::MakePathname(dir, "real"));
    ASSERT_EQ(symlink("real/settings.ini", target.c_str()), 0);
    const std::string chain = rt::MakePathname(dir, "chain.ini");
    ASSERT_EQ(symlink("settings.ini", chain.c_str()), 0); // a link to the link
    SaveIniData(chain);
    char reason[256];
    EXPECT_EQ(Orrery_LastError(reason, sizeof reason), 0) << reason;
    EXPECT_TRUE(IsLink(chain));
    EXPECT_TRUE(IsLink(target));
    EXPECT_EQ(ReadFile(rt::MakePathname(dir, "real/settings.ini")), "[Comm]\r\nPort = 7\r\n\r\n");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"chain.ini", "real", "settings.ini"}));
}

// A save to a FIFO, or through a link to one, must not put a file in its
// place (run as root, the same save to /dev/null would replace the device).
TEST_F(SafeReplace, ASaveNeverReplacesAFifoOrWhatALinkLeadsTo) {
    const std::string fifo = rt::MakePathname(dir, "pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink("pipe", target.c_str()), 0);
    for (const std::string &name : {fifo, target}) {
        SCOPED_TRACE(name);
        SaveIniData(name);
        EXPECT_EQ(Orrery_LastError(nullptr, 0), EINVAL);
        struct stat st;
        ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        EXPECT_TRUE(IsLink(target));
        EXPECT_EQ(rt::SafeReplace(name, Numbered, [](std::FILE *) { return true; }), rt::kReplaceNoTemp);
        EXPECT_EQ(Entries(), (std::vector<std::string>{"pipe", "settings.ini"}));
    }
}
#endif

} // namespace
} // namespace orrery::test
