// SPDX-License-Identifier: MIT
// Tagged text settings files on the caller's streams: lines of a tag followed
// directly by a value, optional section markers anywhere in the file, a
// search that leaves the stream just past a text, the capture of the text
// between two markers, and descriptor tables that save and load a group of
// host variables in one call.
//
// The streams belong to the caller: nothing here opens or closes one. Each
// look-up puts the stream back where it found it; the searches leave it after
// what they found.
#include "orrery.h"

#include "frame/fatal.h"
#include "frame/cp949.h"

#include "frame/search.h"
#include "frame/text_util.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orrery {
namespace {

// Lines are read in pieces of at most 255 characters, and a value is what
// follows the tag in its piece, so a value never needs more than the
// 256-byte buffer callers provide.
constexpr int kPieceSize = 256;
constexpr std::size_t kTagMax = sizeof(static_cast<QV_INIDE *>(nullptr)->DEstr) - 1;

// Reads on from the current position to the first occurrence of text (any
// bytes, line ends included) and stops just after it.
bool FindInStream(FILE *fp, const char *text, std::size_t len) {
    Matcher m(text, len);
    if (!m.ok())
        return false;
    for (int c; (c = std::getc(fp)) != EOF;)
        if (m.Feed(static_cast<char>(c)))
            return true;
    return false;
}

// Reads pieces from the current position until one begins with tag; copies
// what follows the tag in that piece, up to its line feed, into val.
bool ReadTaggedPiece(FILE *fp, const char *tag, char *val) {
    std::size_t tagLen = std::strlen(tag);
    char piece[kPieceSize];
    while (std::fgets(piece, kPieceSize, fp)) {
        if (std::strncmp(piece, tag, tagLen) != 0)
            continue;
        const char *value = piece + tagLen; // tagLen fits: the piece matched it
        std::size_t n = std::strcspn(value, "\n");
        std::memcpy(val, value, n);
        val[n] = '\0';
        return true;
    }
    return false;
}

// Positions the stream at the start of the tag search: after the section
// marker when there is one and it is found, else at the start.
void SeekSection(FILE *fp, const char *section) {
    if (section[0] != '\0' && Move_File_Pointer_next_string(fp, const_cast<char *>(section), 0))
        return;
    std::fseek(fp, 0, SEEK_SET);
}

// A descriptor's tag as a terminated string, even when the host filled all
// fifty bytes.
struct Tag {
    char text[kTagMax + 1];
    explicit Tag(const QV_INIDE &d) {
        std::size_t n = 0;
        while (n < kTagMax && d.DEstr[n] != '\0')
            ++n;
        std::memcpy(text, d.DEstr, n);
        text[n] = '\0';
    }
};

} // namespace
} // namespace orrery

using namespace orrery;

extern "C" {

ORRERY_API int ORRERY_CALL Move_File_Pointer_next_string(FILE *fp, char *str, int mode) try {
    long here = std::ftell(fp);
    std::size_t len = std::strlen(str);
    if (len == 0)
        return 0;
    if (mode == 0)
        std::fseek(fp, 0, SEEK_SET);
    if (FindInStream(fp, str, len))
        return 1;
    std::fseek(fp, here, SEEK_SET);
    return 0;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API char *ORRERY_CALL QV_GetSectionItem(FILE *fp, char *SectionName, char *ItemName, char *val) try {
    long here = std::ftell(fp);
    SeekSection(fp, SectionName);
    ReadTaggedPiece(fp, ItemName, val);
    std::fseek(fp, here, SEEK_SET);
    return val;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API long ORRERY_CALL QV_GetSectionItem_long(FILE *fp, char *SectionName, char *ItemName, long val) try {
    char work[kPieceSize] = "";
    QV_GetSectionItem(fp, SectionName, ItemName, work);
    return work[0] == '\0' ? val : SafeAtoi(work);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API double ORRERY_CALL QV_GetSectionItem_double(FILE *fp, char *SectionName, char *ItemName, double val) try {
    char work[kPieceSize] = "";
    QV_GetSectionItem(fp, SectionName, ItemName, work);
    return work[0] == '\0' ? val : std::atof(work);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API char *ORRERY_CALL QV_GetStringItem(FILE *fp, char *ItemName, char *val) try {
    return QV_GetSectionItem(fp, const_cast<char *>(""), ItemName, val);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API long ORRERY_CALL QV_GetStringItem_long(FILE *fp, char *ItemName, long val) try {
    return QV_GetSectionItem_long(fp, const_cast<char *>(""), ItemName, val);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API double ORRERY_CALL QV_GetStringItem_double(FILE *fp, char *ItemName, double val) try {
    return QV_GetSectionItem_double(fp, const_cast<char *>(""), ItemName, val);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API char *ORRERY_CALL GetStringItem(FILE *fp, char *ItemName, char *val) try {
    val[0] = '\0';
    return QV_GetStringItem(fp, ItemName, val);
} catch (...) {
    orrery::StopOnException();
}

// With a nonzero mode the search goes on from the current position and a
// match leaves the stream after its piece, so repeated calls walk through
// every line that begins with the tag.
ORRERY_API char *ORRERY_CALL GetStringItem_mode(FILE *fp, char *ItemName, char *val, int mode) try {
    val[0] = '\0';
    long here = std::ftell(fp);
    if (mode == 0)
        std::fseek(fp, 0, SEEK_SET);
    if (!ReadTaggedPiece(fp, ItemName, val))
        std::fseek(fp, here, SEEK_SET);
    return val;
} catch (...) {
    orrery::StopOnException();
}

// content receives the text from the start marker to the end marker and the
// byte after it, cut to max_num - 1 bytes. A max_num below 1 leaves no room
// even for the terminator: nothing is written and the stream stays put.
ORRERY_API int ORRERY_CALL QV_Capture_String_from_fp(FILE *fp, char *str_start, char *str_end, char *content,
                                                     int max_num) try {
    if (max_num < 1)
        return 0;
    if (!Move_File_Pointer_next_string(fp, str_start, 1)) {
        content[0] = '\0';
        return 0;
    }
    long start = std::ftell(fp) - static_cast<long>(std::strlen(str_start));
    if (!Move_File_Pointer_next_string(fp, str_end, 1)) {
        content[0] = '\0';
        return 0;
    }
    long afterEnd = std::ftell(fp);
    long length = afterEnd - start + 1;
    if (length > max_num - 1)
        length = max_num - 1;
    if (length < 0)
        length = 0;
    std::fseek(fp, start, SEEK_SET);
    std::size_t got = std::fread(content, 1, static_cast<std::size_t>(length), fp);
    content[got] = '\0';
    std::fseek(fp, afterEnd, SEEK_SET);
    return 1;
} catch (...) {
    orrery::StopOnException();
}

// The tag is kept to the 49 characters the descriptor holds, cut before a
// CP949 character that would not fit whole.
ORRERY_API void ORRERY_CALL QV_Proc_INIDESetting(QV_INIDE *qid_ptr, int index, void *ptr, char *str, int DataType) try {
    if (index < 0)
        return;
    QV_INIDE &d = qid_ptr[index];
    d.DEptr = ptr;
    std::size_t n = cp949::Boundary(str, std::strlen(str), kTagMax);
    std::memcpy(d.DEstr, str, n);
    std::memset(d.DEstr + n, 0, sizeof d.DEstr - n);
    d.DataType = DataType;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_Proc_in_Save_INI(FILE *fp, QV_INIDE *qid_ptr, int num) try {
    for (int i = 0; i < num; ++i) {
        const QV_INIDE &d = qid_ptr[i];
        if (!d.DEptr)
            continue;
        Tag tag(d);
        switch (d.DataType) {
        case QVDE_INT:
            std::fprintf(fp, "%s%d\n", tag.text, *static_cast<const int *>(d.DEptr));
            break;
        case QVDE_DOUBLE:
            std::fprintf(fp, "%s%g\n", tag.text, *static_cast<const double *>(d.DEptr));
            break;
        case QVDE_STRING:
            std::fprintf(fp, "%s%s\n", tag.text, static_cast<const char *>(d.DEptr));
            break;
        default:
            break;
        }
    }
} catch (...) {
    orrery::StopOnException();
}

// A tag missing from the file keeps the variable's value: host defaults
// survive an incomplete file.
ORRERY_API void ORRERY_CALL QV_Proc_in_Open_INI(FILE *fp, QV_INIDE *qid_ptr, int num) try {
    for (int i = 0; i < num; ++i) {
        const QV_INIDE &d = qid_ptr[i];
        if (!d.DEptr)
            continue;
        Tag tag(d);
        switch (d.DataType) {
        case QVDE_INT: {
            int *v = static_cast<int *>(d.DEptr);
            // A text that reads as NaN keeps the current value.
            const double read = QV_GetStringItem_double(fp, tag.text, *v);
            *v = std::isnan(read) ? *v : TruncToInt(read);
            break;
        }
        case QVDE_DOUBLE: {
            double *v = static_cast<double *>(d.DEptr);
            *v = QV_GetStringItem_double(fp, tag.text, *v);
            break;
        }
        case QVDE_STRING:
            QV_GetStringItem(fp, tag.text, static_cast<char *>(d.DEptr));
            break;
        default:
            break;
        }
    }
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
