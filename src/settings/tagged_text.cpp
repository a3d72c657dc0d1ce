// Tagged text settings files on the host's streams: lines of a tag followed
// directly by a value, optional section markers, descriptor tables, and the
// stream searches beneath them. Every function keeps its work on the stack.
#include "orrery.h"

#include "settings/ini_document.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace orrery {
namespace {

// Value buffers of the lookups hold 256 bytes; lines are read in pieces of
// at most 255 characters.
constexpr int kPiece = 256;
constexpr std::size_t kTagMax = sizeof(QV_INIDE::DEstr);

bool StartsWith(const char *piece, const char *tag, std::size_t tagLen) {
    return std::strncmp(piece, tag, tagLen) == 0;
}

// Copies the value after the tag into val (256 bytes), cut at its line feed.
void TakeValue(const char *piece, std::size_t tagLen, char *val) {
    const char *v = piece + tagLen;
    std::size_t n = 0;
    while (v[n] && v[n] != '\n')
        ++n; // n < kPiece: the piece came from a 256-byte buffer
    std::memcpy(val, v, n);
    val[n] = '\0';
}

// Reads pieces from the current position until one starts with the tag.
bool FindPiece(std::FILE *fp, const char *tag, char (&piece)[kPiece]) {
    std::size_t tagLen = std::strlen(tag);
    while (std::fgets(piece, kPiece, fp))
        if (StartsWith(piece, tag, tagLen))
            return true;
    return false;
}

// atoi's reading, but saturating where atoi would overflow.
long ToLong(const char *text) { return std::strtol(text, nullptr, 10); }

// A tag out of a descriptor, terminated even when the host filled all 50.
void TagOf(const QV_INIDE &d, char (&tag)[kTagMax + 1]) {
    std::size_t n = 0;
    while (n < kTagMax && d.DEstr[n])
        ++n;
    std::memcpy(tag, d.DEstr, n);
    tag[n] = '\0';
}

int TruncateToInt(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return INT_MAX;
    if (v <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(v);
}

} // namespace
} // namespace orrery

extern "C" {

ORRERY_API int ORRERY_CALL Move_File_Pointer_next_string(FILE *fp, char *str, int mode) {
    if (!fp || !str || !*str)
        return 0;
    long start = std::ftell(fp);
    if (mode == 0)
        std::fseek(fp, 0, SEEK_SET);
    // Knuth-Morris-Pratt over the stream: the first occurrence, overlapping
    // candidates included, in one pass and without stepping back.
    const std::size_t n = std::strlen(str);
    std::vector<std::size_t> fail(n, 0);
    for (std::size_t i = 1, k = 0; i < n; ++i) {
        while (k > 0 && str[i] != str[k])
            k = fail[k - 1];
        if (str[i] == str[k])
            ++k;
        fail[i] = k;
    }
    std::size_t matched = 0;
    for (int c; (c = std::getc(fp)) != EOF;) {
        char ch = static_cast<char>(c);
        while (matched > 0 && ch != str[matched])
            matched = fail[matched - 1];
        if (ch == str[matched] && ++matched == n)
            return 1; // the stream stands just after the occurrence
    }
    std::clearerr(fp);
    std::fseek(fp, start, SEEK_SET);
    return 0;
}

ORRERY_API char *ORRERY_CALL QV_GetSectionItem(FILE *fp, char *SectionName, char *ItemName, char *val) {
    using namespace orrery;
    if (!fp || !ItemName || !val)
        return val;
    long start = std::ftell(fp);
    if (!SectionName || !*SectionName || !Move_File_Pointer_next_string(fp, SectionName, 0))
        std::fseek(fp, 0, SEEK_SET);
    char piece[kPiece];
    if (FindPiece(fp, ItemName, piece))
        TakeValue(piece, std::strlen(ItemName), val);
    std::clearerr(fp);
    std::fseek(fp, start, SEEK_SET);
    return val;
}

ORRERY_API long ORRERY_CALL QV_GetSectionItem_long(FILE *fp, char *SectionName, char *ItemName, long val) {
    char buf[orrery::kPiece] = "";
    QV_GetSectionItem(fp, SectionName, ItemName, buf);
    return buf[0] ? orrery::ToLong(buf) : val;
}

ORRERY_API double ORRERY_CALL QV_GetSectionItem_double(FILE *fp, char *SectionName, char *ItemName, double val) {
    char buf[orrery::kPiece] = "";
    QV_GetSectionItem(fp, SectionName, ItemName, buf);
    return buf[0] ? std::atof(buf) : val;
}

ORRERY_API char *ORRERY_CALL QV_GetStringItem(FILE *fp, char *ItemName, char *val) {
    char none[] = "";
    return QV_GetSectionItem(fp, none, ItemName, val);
}

ORRERY_API long ORRERY_CALL QV_GetStringItem_long(FILE *fp, char *ItemName, long val) {
    char none[] = "";
    return QV_GetSectionItem_long(fp, none, ItemName, val);
}

ORRERY_API double ORRERY_CALL QV_GetStringItem_double(FILE *fp, char *ItemName, double val) {
    char none[] = "";
    return QV_GetSectionItem_double(fp, none, ItemName, val);
}

ORRERY_API char *ORRERY_CALL GetStringItem(FILE *fp, char *ItemName, char *val) {
    if (val)
        val[0] = '\0';
    return QV_GetStringItem(fp, ItemName, val);
}

ORRERY_API char *ORRERY_CALL GetStringItem_mode(FILE *fp, char *ItemName, char *val, int mode) {
    using namespace orrery;
    if (!val)
        return val;
    val[0] = '\0';
    if (!fp || !ItemName)
        return val;
    long start = std::ftell(fp);
    if (mode == 0)
        std::fseek(fp, 0, SEEK_SET);
    char piece[kPiece];
    if (FindPiece(fp, ItemName, piece)) {
        TakeValue(piece, std::strlen(ItemName), val);
        return val; // the stream stays after the matched piece
    }
    std::clearerr(fp);
    std::fseek(fp, start, SEEK_SET);
    return val;
}

ORRERY_API int ORRERY_CALL QV_Capture_String_from_fp(FILE *fp, char *str_start, char *str_end, char *content,
                                                     int max_num) {
    if (!fp || !str_start || !str_end || !content || max_num < 1)
        return 0;
    long start = std::ftell(fp);
    if (!Move_File_Pointer_next_string(fp, str_start, 1)) {
        std::fseek(fp, start, SEEK_SET);
        content[0] = '\0';
        return 0;
    }
    long captureStart = std::ftell(fp) - static_cast<long>(std::strlen(str_start));
    if (!Move_File_Pointer_next_string(fp, str_end, 1)) {
        content[0] = '\0';
        return 0;
    }
    long afterEnd = std::ftell(fp);
    // The byte after the end marker belongs to the capture too.
    long length = afterEnd - captureStart + 1;
    if (length >= max_num - 1)
        length = max_num - 1;
    if (length < 0 || captureStart < 0)
        length = 0; // positions a stream without seeking cannot give
    std::fseek(fp, captureStart, SEEK_SET);
    std::size_t got = std::fread(content, 1, static_cast<std::size_t>(length), fp);
    content[got] = '\0';
    std::clearerr(fp);
    std::fseek(fp, afterEnd, SEEK_SET);
    return 1;
}

ORRERY_API void ORRERY_CALL QV_Proc_INIDESetting(QV_INIDE *qid_ptr, int index, void *ptr, char *str, int DataType) {
    if (!qid_ptr || index < 0)
        return;
    QV_INIDE &d = qid_ptr[index];
    d.DEptr = ptr;
    orrery::ini::CopyBounded(d.DEstr, sizeof d.DEstr, str);
    d.DataType = DataType;
}

ORRERY_API void ORRERY_CALL QV_Proc_in_Save_INI(FILE *fp, QV_INIDE *qid_ptr, int num) {
    using namespace orrery;
    if (!fp || !qid_ptr)
        return;
    for (int i = 0; i < num; ++i) {
        const QV_INIDE &d = qid_ptr[i];
        if (!d.DEptr)
            continue;
        char tag[kTagMax + 1];
        TagOf(d, tag);
        switch (d.DataType) {
        case QVDE_INT:
            std::fprintf(fp, "%s%d\n", tag, *static_cast<const int *>(d.DEptr));
            break;
        case QVDE_DOUBLE:
            std::fprintf(fp, "%s%g\n", tag, *static_cast<const double *>(d.DEptr));
            break;
        case QVDE_STRING:
            std::fprintf(fp, "%s%s\n", tag, static_cast<const char *>(d.DEptr));
            break;
        default:
            break;
        }
    }
}

ORRERY_API void ORRERY_CALL QV_Proc_in_Open_INI(FILE *fp, QV_INIDE *qid_ptr, int num) {
    using namespace orrery;
    if (!fp || !qid_ptr)
        return;
    for (int i = 0; i < num; ++i) {
        const QV_INIDE &d = qid_ptr[i];
        if (!d.DEptr)
            continue;
        char tag[kTagMax + 1];
        TagOf(d, tag);
        switch (d.DataType) {
        case QVDE_INT: {
            int *v = static_cast<int *>(d.DEptr);
            *v = TruncateToInt(QV_GetStringItem_double(fp, tag, static_cast<double>(*v)));
            break;
        }
        case QVDE_DOUBLE: {
            double *v = static_cast<double *>(d.DEptr);
            *v = QV_GetStringItem_double(fp, tag, *v);
            break;
        }
        case QVDE_STRING:
            QV_GetStringItem(fp, tag, static_cast<char *>(d.DEptr));
            break;
        default:
            break;
        }
    }
}

} // extern "C"
