// SPDX-License-Identifier: MIT
// A settings file saved over and over by a process that is killed at random
// moments: after every kill the file holds one whole document, and the
// temporary files of killed saves do not pile up beside it.
#ifndef _WIN32

#include "orrery.h"

#include "support.h"

#include <chrono>
#include <cstring>
#include <dirent.h>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace orrery::test {
namespace {

// A list of two bindings whose values make one of the two documents.
struct Settings {
    int number = 0;
    char text[QV_INI_STRING_MAX + 1] = "";
    QV_INIDATA2_LIST list{};

    Settings() {
        QV_INIDATA2_LIST_Initialize(&list, 2);
        char section[] = "Run", number_tag[] = "Number", text_tag[] = "Text";
        QV_INIDATA2_Add(list.qid2, 0, &number, section, number_tag, QVDE_INT);
        QV_INIDATA2_Add(list.qid2, 1, text, section, text_tag, QVDE_STRING);
        list.numData = 2;
    }
    ~Settings() { QV_INIDATA2_LIST_Finish(&list); }

    // Document 0 or 1: different values and lengths, long enough that a save
    // takes several writes' worth of time.
    void Set(int which) {
        number = which ? 222222 : 1;
        std::string t(which ? 1000 : 700, which ? 'b' : 'a');
        std::strcpy(text, t.c_str());
    }
    int Save(const std::string &path) {
        std::string p = path;
        return QV_INIDATA2_LIST_Save(&p[0], &list);
    }
};

// The names in dir that a save's temporary file takes.
int TemporaryFiles(const std::string &dir) {
    int count = 0;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            count += std::strncmp(e->d_name, "ini$$", 5) == 0;
        closedir(d);
    }
    return count;
}

// Empties dir (left over from an earlier run).
void Clear(const std::string &dir) {
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            if (e->d_name[0] != '.')
                std::remove((dir + "/" + e->d_name).c_str());
        closedir(d);
    }
}

TEST(SettingsKillTest, AKilledSaveLeavesAWholeDocumentAndNoTemporaryPile) {
    const std::string dir = TempPath("dir");
    rt::MakeDir(dir);
    Clear(dir);
    const std::string path = dir + "/settings.ini";
    std::string doc[2];
    {
        Settings s;
        for (int which = 0; which < 2; ++which) {
            s.Set(which);
            ASSERT_EQ(s.Save(path), 1);
            doc[which] = ReadFile(path);
        }
    }
    ASSERT_NE(doc[0], doc[1]);
    ASSERT_EQ(TemporaryFiles(dir), 0);

    constexpr int kKills = 320;
    std::mt19937 rng(20061105);
    int torn = 0, midSave = 0, mostTemporaries = 0;
    for (int kill_no = 0; kill_no < kKills; ++kill_no) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves alternately until killed; never returns into the test.
            Settings s;
            for (int which = kill_no % 2;; which ^= 1) {
                s.Set(which);
                s.Save(path);
            }
        }
        // Sometimes before the first save has begun, mostly within a save.
        usleep(std::uniform_int_distribution<useconds_t>(0, 4000)(rng));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        const std::string now = ReadFile(path);
        if (now != doc[0] && now != doc[1])
            ++torn;
        int temporaries = TemporaryFiles(dir);
        midSave += temporaries > 0;
        mostTemporaries = std::max(mostTemporaries, temporaries);
    }
    EXPECT_EQ(torn, 0);
    // A killed save may leave its temporary file; the next save takes it
    // over, so there is never more than one.
    EXPECT_LE(mostTemporaries, 1);
    Settings s;
    s.Set(0);
    EXPECT_EQ(s.Save(path), 1);
    EXPECT_EQ(ReadFile(path), doc[0]);
    EXPECT_EQ(TemporaryFiles(dir), 0);
    Clear(dir);
    RecordProperty("kills", kKills);
    RecordProperty("killed_mid_save", midSave);
    std::printf("[ kill test] %d kills, %d torn files, %d left a temporary file, at most %d at once\n", kKills,
                torn, midSave, mostTemporaries);
}

} // namespace
} // namespace orrery::test

#endif
