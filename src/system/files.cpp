// SPDX-License-Identifier: MIT
// File helpers: sizes, values and blocks on the caller's streams, file and
// directory tests, the backup move, text files to and from text boxes, and
// the debug marker file.
#include "orrery.h"

#include "frame/fatal.h"
#include "frame/runtime/os.h"
#include "frame/runtime/ui_model.h"
#include "frame/text_util.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace orrery {
namespace {

// The path work buffer holds 260 bytes and the line buffer 1024, each with
// its terminator. Longer inputs are refused, never cut.
constexpr std::size_t kPathMax = 259;
constexpr std::size_t kLineMax = 1023;
// Pieces in which a text file reaches a text box (the newline kept).
constexpr int kPieceSize = 512;

constexpr const char kBackupSuffix[] = ".bak";

namespace texts {
inline constexpr const char kQuestion[] = "\xC1\xFA\xB9\xAE"; // 질문
inline constexpr const char kOverwrite[] =                     // %s 라는 파일이 존재합니다. 덮어쓸까요?
    "%s \xB6\xF3\xB4\xC2 \xC6\xC4\xC0\xCF\xC0\xCC \xC1\xB8\xC0\xE7\xC7\xD5\xB4\xCF\xB4\xD9. "
    "\xB5\xA4\xBE\xEE\xBE\xB5\xB1\xEE\xBF\xE4?";
} // namespace texts

// Seeks to an absolute position; false when the position is outside what
// the stream's long positions reach or the seek fails.
bool SeekTo(std::FILE *fp, long long position) {
    if (position < 0 || position > LONG_MAX)
        return false;
    return std::fseek(fp, static_cast<long>(position), SEEK_SET) == 0;
}

// The position offset bytes from position, for a position the stream gave;
// false when it lies before the start or beyond what a long holds. Checked
// before the sum is formed, so it never overflows.
bool OffsetFrom(long position, long offset, long *at) {
    if (position < 0 || (offset > 0 && position > LONG_MAX - offset) || (offset < 0 && position + offset < 0))
        return false;
    *at = position + offset;
    return true;
}

// Reads or writes size bytes at the start of block nBlock; 1 when the seek
// succeeded and every byte went across.
int TransferBlock(std::FILE *fp, int blockSize, int nBlock, unsigned char *buffer, int size, bool write) {
    if (size < 0 || !SeekTo(fp, static_cast<long long>(blockSize) * nBlock))
        return 0;
    std::size_t n = static_cast<std::size_t>(size);
    std::size_t done = write ? std::fwrite(buffer, 1, n, fp) : std::fread(buffer, 1, n, fp);
    return done == n ? 1 : 0;
}

// Fills the text box with the text file's pieces, after emptying it when
// reset is set; the box is hidden while it fills. The whole text is read
// before the box is touched: a file that cannot be opened as a regular file
// (missing, a directory, a FIFO, a device) or that fails to read gives 0 and
// leaves the box as it was.
int FillTextBox(int panel, int control, const char *filename, bool reset) {
    std::FILE *fp = filename ? rt::OpenRegularFile(filename, true) : nullptr;
    if (!fp)
        return 0;
    std::string text;
    char block[1 << 14];
    std::size_t got = 0;
    bool read = true;
    while ((read = rt::ReadSome(fp, block, sizeof block, &got)) && got > 0)
        text.append(block, got);
    std::fclose(fp);
    if (!read)
        return 0;
    rt::Value visible;
    bool known = rt::GetCtrlAttribute(panel, control, QV_ATTR_VISIBLE, &visible) >= 0;
    rt::SetCtrlAttribute(panel, control, QV_ATTR_VISIBLE, 0);
    if (reset)
        rt::ResetTextBox(panel, control, "");
    // The pieces a line reader of kPieceSize bytes gives: up to and with a
    // newline, at most kPieceSize - 1 bytes. A NUL ends its piece's text.
    std::string piece;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t room = std::min<std::size_t>(kPieceSize - 1, text.size() - at);
        std::size_t newline = text.find('\n', at);
        std::size_t take = newline != std::string::npos && newline - at < room ? newline - at + 1 : room;
        piece.assign(text, at, take);
        rt::AppendTextBox(panel, control, piece.c_str());
        at += take;
    }
    if (known)
        rt::SetCtrlAttribute(panel, control, QV_ATTR_VISIBLE, visible);
    return 1;
}

// Temporary files of the writers here, beside their target.
std::string TemporaryName(const std::string &dir, const std::string &base, int n) {
    return dir + base + ".~" + std::to_string(n);
}

// Replaces (or creates) path with bytes through the safe replace.
bool WriteWhole(const char *path, const std::string &bytes, rt::LinkPolicy links = rt::LinkPolicy::kFollow) {
    auto write = [&](std::FILE *fp) { return rt::WriteAll(fp, bytes.data(), bytes.size()); };
    return rt::SafeReplace(path, TemporaryName, write, links) == rt::kReplaceDone;
}

// The first of base, base + "1", ..., base + "99" that names nothing; empty
// when all do.
std::string FreeName(const std::string &base) {
    for (int n = 0; n < 100; ++n) {
        std::string name = n == 0 ? base : base + std::to_string(n);
        if (rt::GetFileAttrs(name) == -1)
            return name;
    }
    return {};
}

// Moves filepath to filepath + ".bak": 2 when there is no such file, 1 when
// moved, 0 otherwise (declined, too long, or a failed rename).
int MoveToBackup(char *filepath, int flag_overwrite) {
    if (QVFile_isExist(filepath) != 1)
        return 2;
    // The backup path must fit the path buffer whole.
    if (std::strlen(filepath) + std::strlen(kBackupSuffix) > kPathMax)
        return 0;
    char backup[kPathMax + 1];
    std::snprintf(backup, sizeof backup, "%s%s", filepath, kBackupSuffix);
    if (!QVFile_isExist(backup))
        return rt::RenameFile(filepath, backup) == 0 ? 1 : 0;
    if (flag_overwrite == 0) {
        char name[kPathMax + 1];
        char question[kLineMax + 1];
        QV_Extract_Filename_only(backup, name);
        std::snprintf(question, sizeof question, texts::kOverwrite, name);
        if (rt::ConfirmPopup(texts::kQuestion, question) != 1)
            return 0;
    }
    // The old backup is set aside, not deleted, until filepath has taken its
    // name: a rename that fails (on Windows, while another program has the
    // file open) puts it back, so a failed move never costs the backup.
    std::string aside = FreeName(std::string(backup) + ".old");
    if (aside.size() > kPathMax) {
        // No name to set it aside under fits a path: removed first, as a
        // path this long always was.
        if (rt::DeleteFile(backup) != 0)
            return 0;
        return rt::RenameFile(filepath, backup) == 0 ? 1 : 0;
    }
    if (aside.empty() || rt::RenameFile(backup, aside) != 0)
        return 0;
    if (rt::RenameFile(filepath, backup) != 0) {
        rt::RenameFile(aside, backup);
        return 0;
    }
    rt::DeleteFile(aside);
    return 1;
}

// The line end of a file written in text mode.
#if defined(_WIN32)
constexpr const char kLineEnd[] = "\r\n";
#else
constexpr const char kLineEnd[] = "\n";
#endif

} // namespace
} // namespace orrery

using namespace orrery;

extern "C" {

ORRERY_API long ORRERY_CALL QV_GetFileSize(char *filename, long *fsize) try {
    // Only a regular file has a size to give, and asking never waits: a
    // directory, a FIFO or a device is no file to measure.
    if (!filename)
        return -1;
    std::FILE *fp = rt::OpenRegularFile(filename);
    if (!fp)
        return -1;
    std::fseek(fp, 0, SEEK_END);
    long size = std::ftell(fp);
    std::fclose(fp);
    if (size < 0)
        return -1; // beyond what a long holds
    *fsize = size;
    return size;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVFile_isExist(char *filepath) try {
    // Opened, not measured: a file too large for a long still exists.
    if (!filepath)
        return 0;
    std::FILE *fp = rt::OpenRegularFile(filepath);
    if (!fp)
        return 0;
    std::fclose(fp);
    return 1;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API long ORRERY_CALL QV_Get_FileLength(FILE *fp) try {
    long position = std::ftell(fp);
    std::fseek(fp, 0, SEEK_END);
    long length = std::ftell(fp);
    std::fseek(fp, position, SEEK_SET);
    return length;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API long ORRERY_CALL QV_Get_File_val_cap(FILE *fp, int byte, long offset) try {
    // One to four bytes fit the 32-bit word; other counts read nothing.
    if (byte < 1 || byte > 4)
        return 0;
    long position = std::ftell(fp);
    unsigned char bytes[4] = {};
    unsigned long word = 0;
    long at = 0;
    if (OffsetFrom(position, offset, &at) && SeekTo(fp, at) &&
        std::fread(bytes, static_cast<std::size_t>(byte), 1, fp) == 1) {
        for (int i = byte - 1; i >= 0; --i)
            word = (word << 8) | bytes[i];
    }
    std::fseek(fp, position, SEEK_SET);
    return static_cast<long>(word);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_Get_FileBlock(FILE *fp, int BlockSize, int nBlock, unsigned char *Buffer,
                                            int BufferSize) try {
    return TransferBlock(fp, BlockSize, nBlock, Buffer, BufferSize, false);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_Put_FileBlock(FILE *fp, int BlockSize, int nBlock, unsigned char *Buffer,
                                            int BufferSize) try {
    return TransferBlock(fp, BlockSize, nBlock, Buffer, BufferSize, true);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API long ORRERY_CALL QV_Fread_Offset(void *buff, int size, long n, FILE *fp, long offset) try {
    // More than a long counts is more than any buffer holds: nothing is read.
    if (size <= 0 || n <= 0 || n > LONG_MAX / size)
        return 0;
    long position = std::ftell(fp);
    long at = 0;
    if (!OffsetFrom(position, offset, &at) || !SeekTo(fp, at))
        return 0;
    // The elements lie one after another, as one read of n items would put
    // them; a short read keeps what arrived and leaves the position there.
    unsigned long long total = static_cast<unsigned long long>(size) * static_cast<unsigned long long>(n);
    auto *out = static_cast<unsigned char *>(buff);
    while (total > 0) {
        std::size_t chunk = static_cast<std::size_t>(std::min<unsigned long long>(total, 1u << 16));
        std::size_t got = std::fread(out, 1, chunk, fp);
        if (got != chunk)
            return 0;
        out += got;
        total -= got;
    }
    std::fseek(fp, position, SEEK_SET);
    return size * n;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_isFile(char *path) try {
    return path && rt::GetFileAttrs(path) == 0 ? 1 : 0;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_isDirectory(char *path) try {
    return path && rt::GetFileAttrs(path) == 1 ? 1 : 0;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_isFolder(char *path) try {
    return QV_isDirectory(path);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_ConfirmDirectory(char *path) try {
    if (!path)
        return 0;
    switch (rt::GetFileAttrs(path)) {
    case 1:
        return 1;
    case -1:
        return rt::MakeDir(path) == 0 ? 1 : 0;
    default:
        return 0; // a file of that name: no directory there, and none can be made
    }
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_ConfirmFolder(char *path) try {
    return QV_ConfirmDirectory(path);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVFile_MoveBak(char *filepath, int flag_overwrite) try {
    return MoveToBackup(filepath, flag_overwrite);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_Write_TextFile_to_TextBox(int panel, int control, char *filename) try {
    return FillTextBox(panel, control, filename, true);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_Append_TextFile_to_TextBox(int panel, int control, char *filename) try {
    return FillTextBox(panel, control, filename, false);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_Write_TextBox_to_TextFile(int panel, int control, char *output_filename) try {
    if (!output_filename)
        return 0;
    int count = 0;
    if (rt::GetNumTextBoxLines(panel, control, &count) < 0)
        count = 0;
    std::string bytes;
    std::string line;
    for (int i = 0; i < count; ++i) {
        line.clear();
        rt::GetTextBoxLine(panel, control, i, &line);
        if (line.size() > kLineMax)
            return 0; // longer than the line buffer: nothing is written
        if (i > 0)
            bytes += kLineEnd;
        bytes += line;
    }
    return WriteWhole(output_filename, bytes) ? count : 0;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QVProc_SaveDebugFlagFile(double mode) try {
    char name[kPathMax + 1] = "";
    char suffix[kPathMax + 1];
    QV_GenString_by_CurrDateTime(name, const_cast<char *>("%04d%02d%02d_%02d%02d%02d.txt"), 2);
    if (!name[0])
        return; // no clock reading, no name
    std::snprintf(suffix, sizeof suffix, "_Debug_pos_%lg.txt", mode);
    QV_change_extension(name, suffix);
    // The name is the library's own, in whatever directory the program runs:
    // a link or a FIFO found under it is replaced, never written through or
    // waited on, so the marker can never rewrite a file elsewhere.
    WriteWhole(name, std::to_string(TruncToInt(mode)), rt::LinkPolicy::kOwnName);
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
