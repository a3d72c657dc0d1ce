// SPDX-License-Identifier: MIT
// Whole INI files for the tool: listing, saving one binding while keeping
// the rest, removing, rewriting.
#include "settings/ini_document.h"
#include "settings/ini_listing.h"

#include "support.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <cstdio>
#include <string>
#include <vector>

namespace orrery::test {
namespace {


// Gives each test two scratch paths, in.ini for the file under test and out.ini for a copy. Both
// are removed before and after a test, so a file left by an aborted run can't leak into the next
// one; the first save in SaveKeepingPutsBindingsAndKeepsTheRest counts on in.ini being absent.
class IniListing : public ModelTest {
  protected:
    std::string path, other;
    void SetUp() override {
        ModelTest::SetUp();
        path = TempPath("in.ini");
        other = TempPath("out.ini");
        std::remove(path.c_str());
        std::remove(other.c_str());
    }
    void TearDown() override {
        std::remove(path.c_str());
        std::remove(other.c_str());
        ModelTest::TearDown();
    }
};

// Two sections of one name (as a hand-edited file may hold), a long value in
// numbered lines, a comment and a quoted string with escapes.
const char kHandWritten[] = "; by hand\r\n"
                            "[b]\r\nX = 1\r\n"
                            "[A]\r\nnote Line0001 = \"ab\"\r\nnote Line0002 = \"c\\td\"\r\nPort=7\r\n"
                            "[B]\r\nx = 2\r\ny = 3\r\n";

// The order expected is not the file's own: sections come sorted by name without regard to case,
// so [b], [A], [B] lists as A, b, B. The two that differ only in case stay separate and keep their
// file order.
TEST_F(IniListing, ListsEverySectionAndItemInTheDocumentsOrder) {
    WriteFile(path, kHandWritten);
    std::vector<ini_listing::Section> sections;
    ASSERT_EQ(ini_listing::List(path.c_str(), &sections), Status::kDone);
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].name, "A");
    ASSERT_EQ(sections[0].items.size(), 2u);
    EXPECT_EQ(sections[0].items[0].name, "note");
    // The numbered lines are joined into one item, "ab" and "c\td" giving abc\td. The stored form
    // drops the quotes but keeps the backslash and the t; the value has a real tab there.
    EXPECT_EQ(sections[0].items[0].stored, "abc\\td");
    EXPECT_EQ(sections[0].items[0].value, "abc\td");
    EXPECT_TRUE(sections[0].items[0].quoted);
    EXPECT_EQ(sections[0].items[1].name, "Port");
    EXPECT_EQ(sections[0].items[1].value, "7");
    EXPECT_FALSE(sections[0].items[1].quoted);
    EXPECT_EQ(sections[1].name, "b");
    EXPECT_EQ(sections[2].name, "B");
    EXPECT_EQ(sections[2].items.size(), 2u);
    EXPECT_EQ(ini_listing::List(TempPath("missing.ini").c_str(), &sections), Status::kCannotRead);
}

TEST_F(IniListing, FindComparesNamesAsTheReadersDo) {
    WriteFile(path, kHandWritten);
    // Blanks around a name and its case don't count, so " a " and "PORT" find Port in [A].
    EXPECT_EQ(ini_listing::Find(path.c_str(), " a ", "PORT"), Status::kDone);
    EXPECT_EQ(ini_listing::Find(path.c_str(), "A", "Baud"), Status::kNotFound);
    EXPECT_EQ(ini_listing::Find(TempPath("missing.ini").c_str(), "A", "Port"), Status::kCannotRead);
}

TEST_F(IniListing, UnsetRemovesEveryItemOfThatNameOrTheWholeSection) {
    WriteFile(path, kHandWritten);
    EXPECT_EQ(ini_listing::Unset(path.c_str(), " b ", "x"), Status::kDone);
    // The x goes from both [b] and [B]. That leaves [b] without items, so its heading goes too,
    // while [B] stays for y. Writing also drops the comment and joins the numbered lines into one.
    EXPECT_EQ(ReadFile(path), "[A]\r\nnote = \"abc\\td\"\r\nPort = 7\r\n\r\n[B]\r\ny = 3\r\n\r\n");
    EXPECT_EQ(ini_listing::Unset(path.c_str(), "B", nullptr), Status::kDone);
    EXPECT_EQ(ReadFile(path), "[A]\r\nnote = \"abc\\td\"\r\nPort = 7\r\n\r\n");
    // Nothing to remove: the file is not written at all.
    WriteFile(path, kHandWritten);
    EXPECT_EQ(ini_listing::Unset(path.c_str(), "A", "Baud"), Status::kNotFound);
    EXPECT_EQ(ini_listing::Unset(path.c_str(), "C", nullptr), Status::kNotFound);
    // Comparing with the raw text proves that nothing was written, since a rewrite would have lost
    // the comment and the numbered lines.
    EXPECT_EQ(ReadFile(path), kHandWritten);
}

// A directory where the lock goes is no edit in progress: the edit cannot
// be made, and it says so at once rather than waiting to call it busy.
TEST_F(IniListing, ADirectoryAtTheLocksNameIsNoEditInProgress) {
    WriteFile(path, kHandWritten);
    const std::string lock = path + ".lock";
    ASSERT_EQ(rt::MakeDir(lock), 0);
    EXPECT_EQ(ini_listing::Unset(path.c_str(), "A", "Port"), Status::kCannotWrite);
    EXPECT_EQ(ReadFile(path), kHandWritten);
    // TearDown removes only the two INI files, so the directory has to go here.
    rt::RemoveDir(lock);
}

// A blank after a lead byte is the second byte of its character, not a
// blank to trim: unset finds the names the readers find.
TEST_F(IniListing, UnsetTrimsNamesAsTheReadersDo) {
    WriteFile(path, "[S\xB0 ]\r\nk\xB0  = 1\r\nm = 2\r\n");
    // The byte B0 takes the blank after it as its second half. Of the two blanks that end " S\xB0
    // " only the last is trimmed, which leaves S, B0, blank, the same name as in the file.
    EXPECT_EQ(ini_listing::Unset(path.c_str(), " S\xB0  ", "k\xB0 "), Status::kDone);
    EXPECT_EQ(ReadFile(path), "[S\xB0 ]\r\nm = 2\r\n\r\n");
    EXPECT_EQ(ini_listing::Unset(path.c_str(), "S\xB0 ", nullptr), Status::kDone);
    EXPECT_EQ(ReadFile(path), "");
}

#if !defined(_WIN32)
// A FIFO is no settings file: reading or editing one answers at once.
TEST_F(IniListing, AFifoIsNoFileAndNothingWaitsOnIt) {
    std::string fifo = TempPath("settings.fifo");
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here. The three
    // calls therefore run in a child, which reports their results as one string of numbers
    // separated by blanks.
    std::string seen = InChild([&] {
        std::vector<ini_listing::Section> sections;
        std::string r = std::to_string(static_cast<int>(ini_listing::List(fifo.c_str(), &sections)));
        IniText doc = Ini_New();
        r += " " + std::to_string(Ini_ReadFromFile(doc, fifo.c_str()));
        Ini_Dispose(doc);
        char item[] = "k", section[] = "S";
        int v = 0;
        QV_INIDATA2_LIST list;
        QV_INIDATA2_LIST_Initialize(&list, 1);
        QV_INIDATA2_Add(list.qid2, 0, &v, section, item, QVDE_INT);
        // Add is handed the array and not the list, so the count of bindings in use is set by
        // hand.
        list.numData = 1;
        r += " " + std::to_string(QV_INIDATA2_LIST_Open(&fifo[0], &list));
        QV_INIDATA2_LIST_Finish(&list);
        return r;
    });
    EXPECT_EQ(seen, std::to_string(static_cast<int>(Status::kCannotRead)) + " " + std::to_string(ini::kFileError) + " 0");
    std::remove(fifo.c_str());
}
#endif

TEST_F(IniListing, UnsetKeepsWhatReadersFindWhereAFileRepeatsNames) {
    WriteFile(path, "[S]\r\nk=1\r\nk=9\r\n[s]\r\nk=2\r\nz=3\r\nw=4\r\n");
    char first[] = "S", k[] = "k";
    int before = 0;
    QV_INIDATA2_LIST list;
    QV_INIDATA2_LIST_Initialize(&list, 1);
    QV_INIDATA2_Add(list.qid2, 0, &before, first, k, QVDE_INT);
    list.numData = 1;
    ASSERT_EQ(QV_INIDATA2_LIST_Open(&path[0], &list), 1);
    // Of the three values for k, namely 1, 9 and 2, the reader takes the first one in the first
    // section of that name.
    EXPECT_EQ(before, 1);
    ASSERT_EQ(ini_listing::Unset(path.c_str(), "S", "z"), Status::kDone);
    // Removing z brings [S] and [s] together under the first heading. Only the k that readers
    // found before survives; had 9 or 2 been kept, an edit to z would have changed what k reads
    // as.
    EXPECT_EQ(ReadFile(path), "[S]\r\nk = 1\r\nw = 4\r\n\r\n");
    int after = 0;
    // The same binding now points at a fresh variable that starts at 0, so a read that stored
    // nothing could not pass for the old value 1.
    list.qid2[0].Addr = &after;
    ASSERT_EQ(QV_INIDATA2_LIST_Open(&path[0], &list), 1);
    EXPECT_EQ(after, before);
    QV_INIDATA2_LIST_Finish(&list);
}

TEST_F(IniListing, SaveKeepingPutsBindingsAndKeepsTheRest) {
    int port = 9, enabled = 1;
    double gain = 0.25;
    char title[] = "\xC3\xF8\xC1\xA4"; // 측정
    QV_INIDATA2 b[4];
    QV_INIDATA2_Add(b, 0, &port, const_cast<char *>("a"), const_cast<char *>("port"), QVDE_INT);
    QV_INIDATA2_Add(b, 1, &gain, const_cast<char *>("A"), const_cast<char *>("Gain"), QVDE_DOUBLE);
    QV_INIDATA2_Add(b, 2, &enabled, const_cast<char *>("New"), const_cast<char *>("On"), QVDE_BOOLEAN);
    QV_INIDATA2_Add(b, 3, title, const_cast<char *>("New"), const_cast<char *>("Title"), QVDE_STRING);
    // No file yet: one is made.
    ASSERT_EQ(ini_listing::SaveKeeping(path.c_str(), b, 1), Status::kDone);
    EXPECT_EQ(ReadFile(path), "[a]\r\nport = 9\r\n\r\n");
    WriteFile(path, kHandWritten);
    ASSERT_EQ(ini_listing::SaveKeeping(path.c_str(), b, 4), Status::kDone);
    // The section keeps the file's spelling, A, though the first binding says a; the item takes
    // the binding's, so Port=7 becomes port = 9. Gain sorts ahead of note, and [New] is created
    // for the last two bindings.
    EXPECT_EQ(ReadFile(path), "[A]\r\nGain = 0.25\r\nnote = \"abc\\td\"\r\nport = 9\r\n\r\n"
                              "[b]\r\nX = 1\r\n\r\n[B]\r\nx = 2\r\ny = 3\r\n\r\n"
                              "[New]\r\nOn = True\r\nTitle = \"\xC3\xF8\xC1\xA4\"\r\n\r\n");
}

TEST_F(IniListing, RewriteWritesTheLibrarysFormAndFailsWithoutHarm) {
    WriteFile(path, kHandWritten);
    ASSERT_EQ(ini_listing::Rewrite(path.c_str(), other.c_str()), Status::kDone);
    EXPECT_EQ(ReadFile(path), kHandWritten);
    EXPECT_EQ(ReadFile(other), "[A]\r\nnote = \"abc\\td\"\r\nPort = 7\r\n\r\n[b]\r\nX = 1\r\n\r\n"
                               "[B]\r\nx = 2\r\ny = 3\r\n\r\n");
    // Source and target may be the same file; the result must equal the copy written to the other
    // path.
    ASSERT_EQ(ini_listing::Rewrite(path.c_str(), path.c_str()), Status::kDone);
    EXPECT_EQ(ReadFile(path), ReadFile(other));
    EXPECT_EQ(ini_listing::Rewrite(TempPath("missing.ini").c_str(), other.c_str()), Status::kCannotRead);
    std::string nowhere = TempPath("no-such-dir") + "/out.ini";
    // The status tells which side failed: a missing source gives kCannotRead, a target in a
    // directory that doesn't exist gives kCannotWrite.
    EXPECT_EQ(ini_listing::Rewrite(path.c_str(), nowhere.c_str()), Status::kCannotWrite);
}

} // namespace
} // namespace orrery::test
