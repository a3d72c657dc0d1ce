// SPDX-License-Identifier: MIT
// Byte search and replace in strings: single bytes, insertion, and the
// replacement of marked regions through the bounded QFB writer. The same
// replacement between files is in replace_file.cpp.
#include "orrery.h"

#include "frame/fatal.h"
#include "frame/search.h"
#include "strings/replace.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace orrery {

int QFB_Puts_String(const char *str, char *buf, int capacity, int *pos) {
    std::size_t len = std::strlen(str);
    long long room = static_cast<long long>(capacity) - *pos;
    if (room < 0 || static_cast<unsigned long long>(room) < len)
        return 0;
    std::memcpy(buf + *pos, str, len + 1);
    *pos += static_cast<int>(len);
    return 1;
}

int QFB_Putc_String(char ch, char *buf, int capacity, int *pos) {
    if (static_cast<long long>(capacity) - *pos < 1)
        return 0;
    buf[(*pos)++] = ch;
    return 1;
}

namespace {

// The run of bytes between markers goes in as if byte by byte: as many as
// there is room for.
void PutBytes(const char *bytes, std::size_t n, char *buf, int capacity, int *pos) {
    long long room = static_cast<long long>(capacity) - *pos;
    if (room <= 0)
        return;
    std::size_t take = std::min<std::size_t>(n, static_cast<unsigned long long>(room));
    std::memcpy(buf + *pos, bytes, take);
    *pos += static_cast<int>(take);
}

} // namespace

// The string scan: every region, output through the bounded writer.
int ReplaceInString(const char *StrIn, const char *str_start, const char *str_end, const char *str_replace,
                    char *StrOut, int out_qfb_totalLength, unsigned char mode) {
    const int capacity = out_qfb_totalLength;
    int pos = 0;
    int count = 0;
    // Work from a copy when the output overlaps the input, so the scan
    // never reads what it has just written.
    std::string copy;
    const char *in = StrIn;
    std::size_t n = std::strlen(StrIn);
    const auto inAt = reinterpret_cast<std::uintptr_t>(StrIn);
    const auto outAt = reinterpret_cast<std::uintptr_t>(StrOut);
    if (outAt <= inAt + n && inAt <= outAt + static_cast<std::uintptr_t>(capacity > 0 ? capacity : 0)) {
        copy.assign(StrIn, n);
        in = copy.c_str();
    }
    const std::string start = str_start, end = str_end;
    Matcher findStart(start.data(), start.size());
    Matcher findEnd(end.data(), end.size());
    const std::size_t ls = start.size(), le = end.size();
    std::size_t i = 0;
    if (ls > 0) {
        while (i < n) {
            findStart.Reset();
            std::size_t past = findStart.FindIn(in + i, n - i);
            if (past == Matcher::kNone)
                break;
            PutBytes(in + i, past - ls, StrOut, capacity, &pos);
            i += past;
            if (mode & 2)
                QFB_Puts_String(str_start, StrOut, capacity, &pos);
            if (le == 0) {
                QFB_Puts_String(str_replace, StrOut, capacity, &pos);
                ++count;
                continue;
            }
            findEnd.Reset();
            std::size_t e = findEnd.FindIn(in + i, n - i);
            if (e == Matcher::kNone) {
                i = n; // an open region runs to the end and is left out
                break;
            }
            QFB_Puts_String(str_replace, StrOut, capacity, &pos);
            if (mode & 1)
                QFB_Puts_String(str_end, StrOut, capacity, &pos);
            ++count;
            i += e;
        }
    }
    PutBytes(in + i, n - i, StrOut, capacity, &pos);
    StrOut[pos] = '\0';
    return count;
}

} // namespace orrery

extern "C" {

ORRERY_API int ORRERY_CALL QV_str_SrchChar(char *str, char ch) try {
    return std::strchr(str, ch) && ch ? 1 : 0;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVStr_CountChar(char *str, char ch) try {
    int count = 0;
    for (const char *p = str; *p; ++p)
        count += *p == ch;
    return count;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVStr_strnchr(char *str, char TargetCh, int n) try {
    int seen = 0;
    int i = 0;
    for (; str[i]; ++i) {
        if (str[i] == TargetCh && ++seen >= n)
            return i;
    }
    return i;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVStr_GetString_to_strnchr(char *StrIn, char *StrOut, char TargetCh, int n) try {
    int len = QVStr_strnchr(StrIn, TargetCh, n);
    std::memmove(StrOut, StrIn, static_cast<std::size_t>(len));
    StrOut[len] = '\0';
    return len;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVStr_ReplaceChar(char *StrIn, char *StrOut, char TargerCh, char ReplaceCh) try {
    int count = 0;
    std::size_t i = 0;
    for (; StrIn[i]; ++i) {
        char c = StrIn[i];
        if (c == TargerCh) {
            c = ReplaceCh;
            ++count;
        }
        StrOut[i] = c;
    }
    StrOut[i] = '\0';
    return count;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVStr_DelChar_in_String(char *StrIn, char *StrOut, char TargerCh) try {
    // The write position never passes the read position, so StrOut may be
    // StrIn.
    std::size_t w = 0;
    for (std::size_t r = 0; StrIn[r]; ++r) {
        if (StrIn[r] != TargerCh)
            StrOut[w++] = StrIn[r];
    }
    StrOut[w] = '\0';
    return static_cast<int>(w);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QVStr_InsertString(char *StrIn, char *StrOut, char *StrTarget, int posIndex) try {
    // The result is built in a 1024-byte work area: an insertion whose
    // result would not fit in it is refused like any other, and the input
    // is copied unchanged.
    constexpr std::size_t kWork = 1024;
    std::size_t len = std::strlen(StrIn);
    std::size_t add = std::strlen(StrTarget);
    if (posIndex < 0 || static_cast<std::size_t>(posIndex) >= len || len + add > kWork - 1) {
        if (StrOut != StrIn)
            std::memmove(StrOut, StrIn, len + 1);
        return;
    }
    char work[kWork];
    std::size_t pos = static_cast<std::size_t>(posIndex);
    std::memcpy(work, StrIn, pos);
    std::memcpy(work + pos, StrTarget, add);
    std::memcpy(work + pos + add, StrIn + pos, len - pos);
    work[len + add] = '\0';
    std::memcpy(StrOut, work, len + add + 1);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_ReplaceString_in_String(char *StrIn, char *str_start, char *str_end, char *str_replace,
                                                      char *StrOut, int out_qfb_totalLength, unsigned char mode) try {
    return orrery::ReplaceInString(StrIn, str_start, str_end, str_replace, StrOut, out_qfb_totalLength, mode);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_ReplaceString_in_String2(char *StrIn, char *strTarget, char *strReplace,
                                                       int out_totalLength, char *StrOut) try {
    char empty[] = "";
    return QV_ReplaceString_in_String(StrIn, strTarget, empty, strReplace, StrOut, out_totalLength, 0);
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
