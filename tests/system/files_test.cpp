// SPDX-License-Identifier: MIT
// File helpers: sizes, values and blocks on streams, file and directory
// tests, the backup move, text files and text boxes, the debug marker.
#if defined(_WIN32)
#include <windows.h> // first: the library's own names meet its macros the same way
#endif

#include "orrery.h"

#include "support.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <direct.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orrery::test {
namespace {

class SystemFiles : public ModelTest {};

// The bytes 0, 1, 2, ... n - 1 (mod 251).
std::string Pattern(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(i % 251);
    return s;
}

// An open binary stream over a fresh file with bytes.
struct Stream {
    std::FILE *fp;
    Stream(const std::string &path, const std::string &bytes, const char *mode = "rb") {
        WriteFile(path, bytes);
        fp = std::fopen(path.c_str(), mode);
    }
    ~Stream() {
        if (fp)
            std::fclose(fp);
    }
};

// Runs in a directory of its own and comes back.
class ScopedCurrentDir {
  public:
    explicit ScopedCurrentDir(const std::string &dir) {
        char buf[4096];
#if defined(_WIN32)
        old_ = _getcwd(buf, sizeof buf) ? buf : ".";
        _chdir(dir.c_str());
#else
        old_ = getcwd(buf, sizeof buf) ? buf : ".";
        EXPECT_EQ(chdir(dir.c_str()), 0);
#endif
    }
    ~ScopedCurrentDir() {
#if defined(_WIN32)
        _chdir(old_.c_str());
#else
        EXPECT_EQ(chdir(old_.c_str()), 0);
#endif
    }

  private:
    std::string old_;
};

TEST_F(SystemFiles, FileSizes) {
    std::string dir = TempPath("dir");
    rt::MakeDir(dir);
    struct Case {
        const char *name;
        const char *bytes; // nullptr: no such file; "/": a directory
        long size;
        int exists;
    } cases[] = {
        {"empty", "", 0, 1},
        {"three", "abc", 3, 1},
        {"missing", nullptr, -1, 0},
        {"dir", "/", -1, 0},
    };
    for (const Case &c : cases) {
        std::string path = c.bytes && std::strcmp(c.bytes, "/") == 0 ? dir : TempPath(c.name);
        if (c.bytes && std::strcmp(c.bytes, "/") != 0)
            WriteFile(path, c.bytes);
        long stored = 77;
        EXPECT_EQ(QV_GetFileSize(&path[0], &stored), c.size) << c.name;
        EXPECT_EQ(stored, c.size == -1 ? 77 : c.size) << c.name; // untouched when it fails
        EXPECT_EQ(QVFile_isExist(&path[0]), c.exists) << c.name;
    }
    rt::RemoveDir(dir);
}

// A file past 2 GiB (sparse: no space taken) has no size a 32-bit long can
// give, but it exists, and it moves to its backup like any other.
TEST_F(SystemFiles, AFileTooLargeForALongStillExists) {
    const std::string path = TempPath("large.dat");
    const std::string backup = path + ".bak";
    const std::int64_t size = (std::int64_t{1} << 31) + 16;
#if defined(_WIN32)
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD ignored = 0;
    DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = size;
    ASSERT_TRUE(SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h));
    CloseHandle(h);
#else
    WriteFile(path, "");
    ASSERT_EQ(truncate(path.c_str(), size), 0);
#endif
    long stored = 77;
    long got = QV_GetFileSize(const_cast<char *>(path.c_str()), &stored);
    if (sizeof(long) < 8) {
        EXPECT_EQ(got, -1);
        EXPECT_EQ(stored, 77);
    } else {
        EXPECT_EQ(static_cast<std::int64_t>(got), size);
    }
    EXPECT_EQ(QVFile_isExist(const_cast<char *>(path.c_str())), 1);
    EXPECT_EQ(QVFile_MoveBak(const_cast<char *>(path.c_str()), 1), 1);
    EXPECT_EQ(rt::GetFileAttrs(path), -1);
    EXPECT_EQ(rt::GetFileAttrs(backup), 0);
    rt::DeleteFile(path);
    rt::DeleteFile(backup);
}

#if !defined(_WIN32)
// A FIFO without a writer, a device (through a link of the test's own, so a
// rename moves only the link) and a directory are no files: their size is
// -1 at once, they do not exist as files, and the backup move leaves them
// where they are without waiting for a reader or a writer.
TEST_F(SystemFiles, SpecialFilesAnswerAtOnceAndAreNoFiles) {
    const std::string fifo = TempPath("fifo"), device = TempPath("device"), dir = TempPath("dir");
    std::remove(fifo.c_str());
    std::remove(device.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/null", device.c_str()), 0);
    rt::MakeDir(dir);
    for (const std::string &path : {fifo, device, dir}) {
        std::remove((path + ".bak").c_str());
        std::string answer = InChild([&] {
            std::string p = path;
            long stored = 77;
            long size = QV_GetFileSize(&p[0], &stored);
            return std::to_string(size) + " " + std::to_string(stored) + " " + std::to_string(QVFile_isExist(&p[0])) +
                   " " + std::to_string(QVFile_MoveBak(&p[0], 0)) + " " + std::to_string(QVFile_MoveBak(&p[0], 1));
        });
        EXPECT_EQ(answer, "-1 77 0 2 2") << path; // size, *fsize untouched, exists, both backup moves
        struct stat st;
        EXPECT_EQ(lstat(path.c_str(), &st), 0) << path; // still in its place
        EXPECT_NE(lstat((path + ".bak").c_str(), &st), 0) << path;
        std::remove((path + ".bak").c_str());
    }
    std::remove(fifo.c_str());
    std::remove(device.c_str());
    rt::RemoveDir(dir);
}
#endif

// Offsets that reach beyond what a position holds, or before the start,
// are positions that cannot be reached: no arithmetic overflows on the way,
// nothing is read and the position stays. Element counts whose byte count
// exceeds a long read nothing either.
TEST_F(SystemFiles, FarOffsetsAndCountsAreUnreachable) {
    Stream s(TempPath("f"), Pattern(100));
    ASSERT_NE(s.fp, nullptr);
    const long start = 5;
    struct Case {
        long offset;
        int size;
        long n;
        long value, read; // QV_Get_File_val_cap of 1 byte; QV_Fread_Offset
    } cases[] = {
        {LONG_MAX, 1, 1, 0, 0},
        {LONG_MAX - 4, 1, 1, 0, 0}, // one past the largest position
        {LONG_MIN, 1, 1, 0, 0},
        {LONG_MIN + 1, 1, 1, 0, 0},
        {-start - 1, 1, 1, 0, 0}, // one before the start
        {-start, 1, 1, 0, 1},     // the start itself: byte 0
        {0, 3, LONG_MAX / 3 + 1, 5, 0},
        {0, 3, LONG_MAX, 5, 0},
        {0, 2, LONG_MAX / 2 + 1, 5, 0},
    };
    for (const Case &c : cases) {
        std::fseek(s.fp, start, SEEK_SET);
        EXPECT_EQ(QV_Get_File_val_cap(s.fp, 1, c.offset), c.value) << c.offset;
        EXPECT_EQ(std::ftell(s.fp), start) << c.offset;
        if (c.n == 1 && c.read == 0) // an unreachable position, whatever the width read there
            for (int width : {2, 4}) {
                EXPECT_EQ(QV_Get_File_val_cap(s.fp, width, c.offset), 0) << c.offset << " " << width;
                EXPECT_EQ(std::ftell(s.fp), start) << c.offset << " " << width;
            }
        std::vector<unsigned char> buf(100, 0xEE);
        EXPECT_EQ(QV_Fread_Offset(buf.data(), c.size, c.n, s.fp, c.offset), c.read) << c.offset << " " << c.n;
        EXPECT_EQ(std::ftell(s.fp), start) << c.offset << " " << c.n;
        EXPECT_EQ(buf[0], c.read ? 0 : 0xEE) << c.offset << " " << c.n;
        EXPECT_EQ(buf[1], 0xEE) << c.offset << " " << c.n;
    }
}

TEST_F(SystemFiles, LengthInTheMiddleKeepsThePosition) {
    Stream s(TempPath("f"), Pattern(100));
    ASSERT_NE(s.fp, nullptr);
    std::fseek(s.fp, 40, SEEK_SET);
    EXPECT_EQ(QV_Get_FileLength(s.fp), 100);
    EXPECT_EQ(std::ftell(s.fp), 40);
}

TEST_F(SystemFiles, ValuesAreUnsignedLittleEndian) {
    const std::string bytes("\x34\x12\xFF\x78\x56\x34\x12\xAB\xFF\xFF\xFF\xFF", 12);
    Stream s(TempPath("f"), bytes);
    ASSERT_NE(s.fp, nullptr);
    struct Case {
        long start;
        int byte;
        long offset;
        std::uint32_t value;
    } cases[] = {
        {0, 2, 0, 0x1234},     {2, 2, -2, 0x1234},   // back from the position
        {2, 1, 0, 255},        {2, 4, 1, 0x12345678}, // FF is 255, never -1
        {2, 3, 1, 0x345678},   {8, 4, 0, 0xFFFFFFFFu}, // four bytes are all value
        {7, 1, 0, 0xAB},       {10, 4, 0, 0},         // only two bytes left: nothing
        {2, 1, -3, 0},         {0, 5, 0, 0},          // before the start; more than the word
        {0, 0, 0, 0},          {12, 1, 0, 0},         // no bytes; at the end
    };
    for (const Case &c : cases) {
        std::fseek(s.fp, c.start, SEEK_SET);
        long v = QV_Get_File_val_cap(s.fp, c.byte, c.offset);
        EXPECT_EQ(static_cast<std::uint32_t>(v), c.value) << c.start << " " << c.byte << " " << c.offset;
        EXPECT_EQ(std::ftell(s.fp), c.start);
    }
}

TEST_F(SystemFiles, BlockReads) {
    const std::string bytes = Pattern(2000);
    Stream s(TempPath("f"), bytes);
    ASSERT_NE(s.fp, nullptr);
    struct Case {
        int blockSize, nBlock, size, result;
    } cases[] = {
        {512, 3, 100, 1},      // bytes 1536..1635
        {512, 0, 2000, 1},     // the whole file
        {512, 3, 500, 0},      // the file ends first
        {512, 4, 100, 0},      // a block past the end
        {512, -1, 10, 0},      // before the start
        {65536, 65536, 10, 0}, // 4 GiB in: never a wrapped product
        {512, 1, 0, 1},        // nothing asked, nothing missing
        {512, 1, -5, 0},
    };
    for (const Case &c : cases) {
        std::vector<unsigned char> buf(2100, 0xEE);
        EXPECT_EQ(QV_Get_FileBlock(s.fp, c.blockSize, c.nBlock, buf.data(), c.size), c.result)
            << c.blockSize << " " << c.nBlock << " " << c.size;
        if (c.result == 1 && c.size > 0) {
            EXPECT_EQ(std::string(buf.begin(), buf.begin() + c.size), bytes.substr(512u * c.nBlock, c.size));
        }
    }
}

TEST_F(SystemFiles, BlockWritesLandAtTheirBlock) {
    std::string path = TempPath("f");
    Stream s(path, "", "w+b");
    ASSERT_NE(s.fp, nullptr);
    unsigned char xyz[] = {'X', 'Y', 'Z'};
    EXPECT_EQ(QV_Put_FileBlock(s.fp, 4, 2, xyz, 3), 1);
    unsigned char back[3] = {};
    EXPECT_EQ(QV_Get_FileBlock(s.fp, 4, 2, back, 3), 1);
    EXPECT_EQ(std::memcmp(back, xyz, 3), 0);
    EXPECT_EQ(QV_Put_FileBlock(s.fp, 4, -1, xyz, 3), 0);
    std::fclose(s.fp);
    s.fp = nullptr;
    EXPECT_EQ(ReadFile(path), std::string(8, '\0') + "XYZ");
}

TEST_F(SystemFiles, ReadsWithOffset) {
    struct Case {
        std::size_t fileSize;
        long start, offset;
        int size;
        long n, result, endPosition;
        std::size_t firstByte, bytesRead;
    } cases[] = {
        {100, 0, 0, 8, 10, 80, 0, 0, 80},   // ten 8-byte elements, position restored
        {100, 10, 5, 8, 10, 80, 10, 15, 80}, // from position + offset
        {37, 0, 0, 8, 10, 0, 37, 0, 37},    // the file ends after 37 bytes: they stay, position not restored
        {100, 10, 0, 0, 10, 0, 10, 0, 0},   // size 0: nothing
        {100, 10, 0, 8, -1, 0, 10, 0, 0},   // n negative: nothing
        {100, 10, -20, 1, 1, 0, 10, 0, 0},  // before the start
    };
    for (const Case &c : cases) {
        Stream s(TempPath("f"), Pattern(c.fileSize));
        ASSERT_NE(s.fp, nullptr);
        std::fseek(s.fp, c.start, SEEK_SET);
        std::vector<unsigned char> buf(100, 0xEE);
        EXPECT_EQ(QV_Fread_Offset(buf.data(), c.size, c.n, s.fp, c.offset), c.result) << c.fileSize << " " << c.start;
        EXPECT_EQ(std::ftell(s.fp), c.endPosition);
        for (std::size_t i = 0; i < buf.size(); ++i) {
            unsigned expected = i < c.bytesRead ? (c.firstByte + i) % 251 : 0xEE;
            ASSERT_EQ(buf[i], expected) << c.fileSize << " " << c.start << " at " << i;
        }
    }
}

TEST_F(SystemFiles, FileAndDirectoryTests) {
    std::string file = TempPath("file");
    std::string dir = TempPath("dir");
    std::string missing = TempPath("missing");
    WriteFile(file, "x");
    rt::MakeDir(dir);
    struct Case {
        std::string *path;
        int isFile, isDirectory;
    } cases[] = {{&file, 1, 0}, {&dir, 0, 1}, {&missing, 0, 0}};
    for (const Case &c : cases) {
        EXPECT_EQ(QV_isFile(&(*c.path)[0]), c.isFile) << *c.path;
        EXPECT_EQ(QV_isDirectory(&(*c.path)[0]), c.isDirectory) << *c.path;
        EXPECT_EQ(QV_isFolder(&(*c.path)[0]), c.isDirectory) << *c.path;
    }
    rt::RemoveDir(dir);
}

TEST_F(SystemFiles, ConfirmDirectory) {
    std::string existing = TempPath("existing");
    std::string fresh = TempPath("fresh");
    std::string deep = rt::MakePathname(TempPath("nowhere"), "deeper");
    std::string file = TempPath("file");
    rt::MakeDir(existing);
    rt::RemoveDir(fresh);
    WriteFile(file, "x");
    EXPECT_EQ(QV_ConfirmDirectory(&existing[0]), 1);
    EXPECT_EQ(QV_ConfirmFolder(&existing[0]), 1);
    EXPECT_EQ(QV_ConfirmDirectory(&fresh[0]), 1);
    EXPECT_EQ(rt::GetFileAttrs(fresh), 1);
    EXPECT_EQ(QV_ConfirmDirectory(&deep[0]), 0); // its parent is missing: creation fails
    EXPECT_EQ(rt::GetFileAttrs(deep), -1);
    EXPECT_EQ(QV_ConfirmFolder(&file[0]), 0); // a file is in the way
    EXPECT_EQ(ReadFile(file), "x");
    rt::RemoveDir(existing);
    rt::RemoveDir(fresh);
}

// The name of a path's last component as the path functions see it: after
// the last backslash, or the whole path without one.
std::string BareName(const std::string &path) { return path.substr(path.rfind('\\') + 1); }

TEST_F(SystemFiles, MoveToBackup) {
    struct Case {
        const char *name;
        bool fileExists;
        const char *oldBackup; // nullptr: none
        int flagOverwrite;
        int answer;     // scripted answer to the question
        int failRename; // which rename fails (0: none)
        const char *taken; // nullptr, or what a file named like the set-aside backup holds
        int result;
        bool asked;
        const char *fileAfter;   // nullptr: gone
        const char *backupAfter; // nullptr: none
    } cases[] = {
        {"missing", false, nullptr, 0, 1, 0, nullptr, 2, false, nullptr, nullptr},
        {"fresh", true, nullptr, 0, 0, 0, nullptr, 1, false, nullptr, "new"},
        {"declined", true, "old", 0, 0, 0, nullptr, 0, true, "new", "old"},
        {"accepted", true, "old", 0, 1, 0, nullptr, 1, true, nullptr, "new"},
        {"overwrite", true, "old", 1, 0, 0, nullptr, 1, false, nullptr, "new"},
        {"another's file where the old backup is set aside", true, "old", 1, 0, 0, "theirs", 1, false, nullptr, "new"},
        {"no-backup-rename-fails", true, nullptr, 1, 0, 1, nullptr, 0, false, "new", nullptr},
        // The old backup is kept whichever rename fails.
        {"setting-aside-fails", true, "old", 1, 0, 1, nullptr, 0, false, "new", "old"},
        {"rename-fails", true, "old", 1, 0, 2, nullptr, 0, false, "new", "old"},
    };
    for (const Case &c : cases) {
        rt::ResetModel();
        std::string path = TempPath(std::string(c.name) + ".ini");
        std::string backup = path + ".bak";
        std::string aside = backup + ".old";
        if (c.fileExists)
            WriteFile(path, "new");
        if (c.oldBackup)
            WriteFile(backup, c.oldBackup);
        if (c.taken)
            WriteFile(aside, c.taken);
        rt::ScriptConfirmAnswer(c.answer);
        if (c.failRename)
            rt::FailFileOpAfter(rt::FileOp::kRename, c.failRename);
        EXPECT_EQ(QVFile_MoveBak(&path[0], c.flagOverwrite), c.result) << c.name;
        rt::ResetFaultSeams();
        // Nothing set aside is left, and nobody else's file is touched.
        EXPECT_EQ(rt::GetFileAttrs(aside) == 0 ? ReadFile(aside) : "(none)", c.taken ? c.taken : "(none)") << c.name;
        EXPECT_EQ(rt::GetFileAttrs(aside + "1"), -1) << c.name;
        rt::DeleteFile(aside);
        EXPECT_EQ(rt::GetFileAttrs(path) == 0 ? ReadFile(path) : "(none)", c.fileAfter ? c.fileAfter : "(none)")
            << c.name;
        EXPECT_EQ(rt::GetFileAttrs(backup) == 0 ? ReadFile(backup) : "(none)",
                  c.backupAfter ? c.backupAfter : "(none)")
            << c.name;
        ASSERT_EQ(rt::PopupLog().size(), c.asked ? 1u : 0u) << c.name;
        if (c.asked) {
            const rt::Popup &q = rt::PopupLog()[0];
            EXPECT_EQ(q.kind, rt::Popup::kConfirm);
            EXPECT_EQ(rt::Cp949ToUtf8(q.title), u8"질문");
            EXPECT_EQ(rt::Cp949ToUtf8(q.text), BareName(backup) + u8" 라는 파일이 존재합니다. 덮어쓸까요?");
        }
        rt::DeleteFile(path);
        rt::DeleteFile(backup);
    }
}

TEST_F(SystemFiles, MoveToBackupRefusesPathsLongerThanItsBuffer) {
    // The backup path takes 4 more bytes and must fit 259.
    std::string base = TempPath("");
    ASSERT_LT(base.size(), 200u);
    for (std::size_t length : {255u, 256u}) {
        std::string path = base + std::string(length - base.size(), 'p');
        ASSERT_EQ(path.size(), length);
        WriteFile(path, "data");
        ASSERT_EQ(QVFile_isExist(&path[0]), 1);
        EXPECT_EQ(QVFile_MoveBak(&path[0], 1), length == 255 ? 1 : 0) << length;
        EXPECT_EQ(ReadFile(length == 255 ? path + ".bak" : path), "data");
        rt::DeleteFile(path);
        rt::DeleteFile(path + ".bak");
    }
    // At the longest path an old backup has no room for a name to be set
    // aside under: it is replaced all the same.
    std::string path = base + std::string(255 - base.size(), 'q');
    WriteFile(path, "new");
    WriteFile(path + ".bak", "old");
    EXPECT_EQ(QVFile_MoveBak(&path[0], 1), 1);
    EXPECT_EQ(rt::GetFileAttrs(path), -1);
    EXPECT_EQ(ReadFile(path + ".bak"), "new");
    rt::DeleteFile(path + ".bak");
}

// Writes text through a text-mode stream, so line ends are the platform's.
void WriteText(const std::string &path, const std::string &text) {
    std::FILE *fp = std::fopen(path.c_str(), "wt");
    ASSERT_NE(fp, nullptr);
    std::fputs(text.c_str(), fp);
    std::fclose(fp);
}

std::vector<std::string> Lines(int panel, int control) {
    int n = 0;
    rt::GetNumTextBoxLines(panel, control, &n);
    std::vector<std::string> lines(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        rt::GetTextBoxLine(panel, control, i, &lines[static_cast<std::size_t>(i)]);
    return lines;
}

TEST_F(SystemFiles, TextFileToTextBoxAndBack) {
    const std::string longLine(1000, 'L'); // arrives in several pieces, whole
    struct Case {
        const char *name;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"two", "a\nb", {"a", "b"}},
        {"final-newline", "a\nb\n", {"a", "b", ""}},
        {"blank-middle", "first line\n\nlast", {"first line", "", "last"}},
        {"long", longLine + "\nx", {longLine, "x"}},
        {"korean", "\xC7\xD1\xB1\xDB\n", {"\xC7\xD1\xB1\xDB", ""}}, // 한글
        {"empty", "", {}},
    };
    int panel = rt::NewPanel(0, "", 0, 0, 100, 100);
    int box = rt::NewCtrl(panel, 0, "", 0, 0);
    for (const Case &c : cases) {
        std::string in = TempPath(std::string(c.name) + ".txt");
        std::string out = TempPath(std::string(c.name) + ".out");
        WriteText(in, c.text);
        rt::ResetTextBox(panel, box, "old text\nto be replaced");
        EXPECT_EQ(QV_Write_TextFile_to_TextBox(panel, box, &in[0]), 1) << c.name;
        EXPECT_EQ(Lines(panel, box), c.lines) << c.name;
        EXPECT_EQ(QV_Write_TextBox_to_TextFile(panel, box, &out[0]), static_cast<int>(c.lines.size())) << c.name;
        EXPECT_EQ(ReadFile(out), ReadFile(in)) << c.name; // the round trip keeps every byte
    }
}

TEST_F(SystemFiles, TwoLinesWriteOneLineEnd) {
    int panel = rt::NewPanel(0, "", 0, 0, 100, 100);
    int box = rt::NewCtrl(panel, 0, "", 0, 0);
    rt::InsertTextBoxLine(panel, box, -1, "a");
    rt::InsertTextBoxLine(panel, box, -1, "b");
    std::string out = TempPath("out");
    EXPECT_EQ(QV_Write_TextBox_to_TextFile(panel, box, &out[0]), 2);
#if defined(_WIN32)
    EXPECT_EQ(ReadFile(out), "a\r\nb");
#else
    EXPECT_EQ(ReadFile(out), "a\nb");
#endif
}

TEST_F(SystemFiles, AppendKeepsTheTextAndTheVisibility) {
    int panel = rt::NewPanel(0, "", 0, 0, 100, 100);
    int box = rt::NewCtrl(panel, 0, "", 0, 0);
    std::string in = TempPath("in.txt");
    WriteText(in, "a\nb");
    for (int visible : {0, 1}) {
        rt::SetCtrlAttribute(panel, box, QV_ATTR_VISIBLE, visible);
        rt::ResetTextBox(panel, box, "x");
        EXPECT_EQ(QV_Append_TextFile_to_TextBox(panel, box, &in[0]), 1);
        EXPECT_EQ(Lines(panel, box), (std::vector<std::string>{"xa", "b"}));
        rt::Value v;
        rt::GetCtrlAttribute(panel, box, QV_ATTR_VISIBLE, &v);
        EXPECT_EQ(rt::AsInt(v), visible);
    }
    std::string missing = TempPath("missing.txt");
    EXPECT_EQ(QV_Append_TextFile_to_TextBox(panel, box, &missing[0]), 0);
    EXPECT_EQ(QV_Write_TextFile_to_TextBox(panel, box, &missing[0]), 0);
    EXPECT_EQ(Lines(panel, box), (std::vector<std::string>{"xa", "b"})); // untouched
}

// A load that cannot read a regular file to its end gives 0 and leaves the
// text box as it was, for both loads: a missing file, a directory, a FIFO
// without a writer (which must not hold the call), and a read error at the
// first or a later block.
TEST_F(SystemFiles, TextBoxLoadsThatCannotReadAFileKeepTheBox) {
    const std::string file = TempPath("file.txt"), dir = TempPath("dir"), missing = TempPath("missing.txt");
    WriteText(file, std::string(40000, 'x') + "\nlast");
    rt::MakeDir(dir);
    struct Case {
        const char *name;
        std::string path;
        int failingRead; // 0: none
    } cases[] = {
        {"missing", missing, 0},
        {"directory", dir, 0},
        {"read error at once", file, 1},
        {"read error later", file, 2},
#if !defined(_WIN32)
        {"fifo", TempPath("fifo"), 0},
#endif
    };
#if !defined(_WIN32)
    std::remove(cases[4].path.c_str());
    ASSERT_EQ(mkfifo(cases[4].path.c_str(), 0600), 0);
#endif
    using Load = int (*)(int, int, char *);
    const Load loads[] = {QV_Write_TextFile_to_TextBox, QV_Append_TextFile_to_TextBox};
    for (const Case &c : cases)
        for (Load load : loads) {
            auto attempt = [&] {
                int panel = rt::NewPanel(0, "", 0, 0, 100, 100);
                int box = rt::NewCtrl(panel, 0, "", 0, 0);
                rt::ResetTextBox(panel, box, "old text\nstays");
                rt::FailFileOpAfter(rt::FileOp::kRead, c.failingRead);
                std::string p = c.path;
                int result = load(panel, box, &p[0]);
                rt::ResetFaultSeams();
                std::string answer = std::to_string(result);
                for (const std::string &line : Lines(panel, box))
                    answer += "|" + line;
                rt::Value visible;
                rt::GetCtrlAttribute(panel, box, QV_ATTR_VISIBLE, &visible);
                return answer + "|visible " + std::to_string(rt::AsInt(visible));
            };
#if defined(_WIN32)
            std::string answer = attempt();
#else
            std::string answer = InChild(attempt);
#endif
            EXPECT_EQ(answer, "0|old text|stays|visible 1") << c.name;
        }
#if !defined(_WIN32)
    std::remove(cases[4].path.c_str());
#endif
    rt::RemoveDir(dir);
}

TEST_F(SystemFiles, TextBoxLinesLongerThanTheBufferAreRefused) {
    int panel = rt::NewPanel(0, "", 0, 0, 100, 100);
    int box = rt::NewCtrl(panel, 0, "", 0, 0);
    std::string out = TempPath("out");
    rt::ResetTextBox(panel, box, (std::string(1023, 'a') + "\nb").c_str());
    EXPECT_EQ(QV_Write_TextBox_to_TextFile(panel, box, &out[0]), 2);
    std::string written = ReadFile(out);
    rt::ResetTextBox(panel, box, (std::string(1024, 'a') + "\nb").c_str());
    EXPECT_EQ(QV_Write_TextBox_to_TextFile(panel, box, &out[0]), 0);
    EXPECT_EQ(ReadFile(out), written); // the file stays as it was

    rt::ResetTextBox(panel, box, "");
    EXPECT_EQ(QV_Write_TextBox_to_TextFile(panel, box, &out[0]), 0);
    EXPECT_EQ(ReadFile(out), ""); // an empty box: an empty file
    std::string nowhere = rt::MakePathname(TempPath("no-such-dir"), "out");
    rt::ResetTextBox(panel, box, "a");
    EXPECT_EQ(QV_Write_TextBox_to_TextFile(panel, box, &nowhere[0]), 0);
}

TEST_F(SystemFiles, DebugMarkerFiles) {
    ScopedTimeZone zone;
    zone.Set("KST-9");
    rt::SetCalendarClock([] { return static_cast<std::time_t>(1163728800); }); // 2006-11-17 11:00:00 KST
    std::string dir = TempPath("markers");
    rt::MakeDir(dir);
    ASSERT_EQ(rt::GetFileAttrs(dir), 1);
    ScopedCurrentDir here(dir);
    struct Case {
        double mode;
        const char *name, *content;
    } cases[] = {
        {3.5, "20061117_110000_Debug_pos_3.5.txt", "3"},
        {-2.0, "20061117_110000_Debug_pos_-2.txt", "-2"},
        {-2.7, "20061117_110000_Debug_pos_-2.7.txt", "-2"}, // toward zero
        {0.0, "20061117_110000_Debug_pos_0.txt", "0"},
    };
    for (const Case &c : cases) {
        QVProc_SaveDebugFlagFile(c.mode);
        EXPECT_EQ(ReadFile(c.name), c.content) << c.name;
    }
    // Within the same second the same value rewrites its file.
    WriteFile(cases[0].name, "something longer");
    QVProc_SaveDebugFlagFile(3.5);
    EXPECT_EQ(ReadFile(cases[0].name), "3");
    for (const Case &c : cases)
        rt::DeleteFile(c.name);
}

#if defined(_WIN32)
// What Windows has instead of FIFOs: device names given as a file. None of
// them is opened, none makes a call wait, none counts as a file: no size, no
// existence, no backup move, no replacement input, no text-box load.
TEST_F(SystemFiles, DeviceNamesAreNoFiles) {
    // dir: the temporary folder itself, so that dir + "com1" names COM1.
    const std::string out = TempPath("out"), dir = ::testing::TempDir();
    const std::string names[] = {"CON", "nul", "COM1", "LPT1", "AUX", "PRN", "CONIN$", "NUL.txt", "con .log",
                                 dir + "com1", dir + "Nul.ini", "C:NUL", "\\\\.\\NUL", "\\\\.\\pipe\\orrery-no-pipe",
                                 "//./pipe/orrery-no-pipe", "\\\\?\\pipe\\orrery-no-pipe",
                                 "\\\\.\\pipe\\orrery-live-pipe"};
    // A pipe that is really there, with no one ever writing to it: a read
    // of it would wait for ever.
    HANDLE live = CreateNamedPipeA("\\\\.\\pipe\\orrery-live-pipe", PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                                   PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    ASSERT_NE(live, INVALID_HANDLE_VALUE);
    int panel = rt::NewPanel(0, "", 0, 0, 100, 100);
    int box = rt::NewCtrl(panel, 0, "", 0, 0);
    for (const std::string &name : names) {
        std::string p = name, o = out;
        long stored = 77;
        EXPECT_EQ(QV_GetFileSize(&p[0], &stored), -1) << name;
        EXPECT_EQ(stored, 77) << name;
        EXPECT_EQ(QVFile_isExist(&p[0]), 0) << name;
        EXPECT_EQ(QVFile_MoveBak(&p[0], 1), 2) << name;
        WriteFile(out, "keep me");
        char s[] = "<a>", e[] = "</a>", r[] = "R";
        EXPECT_EQ(QV_ReplaceString_in_File(&p[0], s, e, r, &o[0], 0), -1) << name;
        EXPECT_EQ(QV_ReplaceString_in_File_w(&p[0], s, e, r, &o[0], 0), -1) << name;
        EXPECT_EQ(ReadFile(out), "keep me") << name;
        rt::ResetTextBox(panel, box, "old text");
        EXPECT_EQ(QV_Write_TextFile_to_TextBox(panel, box, &p[0]), 0) << name;
        EXPECT_EQ(QV_Append_TextFile_to_TextBox(panel, box, &p[0]), 0) << name;
        EXPECT_EQ(Lines(panel, box), std::vector<std::string>{"old text"}) << name;
        // Nor can a whole-file write put a file in a device's place: it
        // fails at once and says so.
        EXPECT_EQ(QV_Write_TextBox_to_TextFile(panel, box, &p[0]), 0) << name;
        EXPECT_NE(Orrery_LastError(nullptr, 0), 0) << name;
    }
    CloseHandle(live);
    rt::DeleteFile(out);
}
#endif

#if !defined(_WIN32)
// The marker's name is the library's own: whatever is planted under it (a
// link to another file, a dangling link, a hard link, a FIFO) is replaced by
// the marker, and the file it leads to keeps every byte (or is never made).
TEST_F(SystemFiles, DebugMarkerNeverWritesThroughWhatIsPlantedAtItsName) {
    ScopedTimeZone zone;
    zone.Set("KST-9");
    rt::SetCalendarClock([] { return static_cast<std::time_t>(1163728800); }); // 2006-11-17 11:00:00 KST
    const std::string dir = TempPath("markers"), elsewhere = TempPath("elsewhere");
    rt::MakeDir(dir);
    ScopedCurrentDir here(dir);
    const char *const marker = "20061117_110000_Debug_pos_3.5.txt";
    // The marker is written under a temporary name beside it first: a plant
    // there is passed by just as one at the marker's own name is replaced.
    const std::string temporary = std::string(marker) + ".~0";
    enum Plant { kLink, kDanglingLink, kHardLink, kFifo };
    struct Case {
        const char *name;
        Plant plant;
        bool atTemporary;  // planted at the temporary name, else at the marker's
        bool victimExists; // the file the plant leads to, before and after
    } cases[] = {
        {"link", kLink, false, true},
        {"dangling link", kDanglingLink, false, false},
        {"hard link", kHardLink, false, true},
        {"fifo", kFifo, false, false},
        {"hard link at the temporary name", kHardLink, true, true},
        {"fifo at the temporary name", kFifo, true, false},
    };
    for (const Case &c : cases) {
        std::remove(elsewhere.c_str());
        std::remove(marker);
        const char *at = c.atTemporary ? temporary.c_str() : marker;
        if (c.plant != kDanglingLink && c.plant != kFifo)
            WriteFile(elsewhere, "precious");
        switch (c.plant) {
        case kLink:
        case kDanglingLink:
            ASSERT_EQ(symlink(elsewhere.c_str(), at), 0) << c.name;
            break;
        case kHardLink:
            ASSERT_EQ(link(elsewhere.c_str(), at), 0) << c.name;
            break;
        case kFifo:
            ASSERT_EQ(mkfifo(at, 0600), 0) << c.name;
            break;
        }
        EXPECT_EQ(InChild([] {
                      QVProc_SaveDebugFlagFile(3.5);
                      return std::string("done");
                  }),
                  "done")
            << c.name;
        struct stat st;
        ASSERT_EQ(lstat(marker, &st), 0) << c.name;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << c.name; // the marker itself, in place of the plant
        EXPECT_EQ(ReadFile(marker), "3") << c.name;
        if (c.victimExists)
            EXPECT_EQ(ReadFile(elsewhere), "precious") << c.name;
        else
            EXPECT_EQ(rt::GetFileAttrs(elsewhere), -1) << c.name;
        std::remove(marker);
        std::remove(temporary.c_str());
    }
    std::remove(elsewhere.c_str());
    EXPECT_EQ(rt::GetFirstFile(dir + "/*", nullptr), -1); // no temporary file left behind
}
#endif

} // namespace
} // namespace orrery::test
