// SPDX-License-Identifier: MIT
// Items of a string: words and their ranges, printable items, word positions,
// declarations mapped to type-code names, numbers inside names, and values
// that follow a name in a multi-line text.
//
// Words are runs of bytes that are not white space (bytes from 0x80 up belong
// to words, so a Korean word is one word). Every function here walks its
// string once; none keeps anything between calls.
#include "orrery.h"

#include "frame/fatal.h"
#include "frame/runtime/ui_model.h"
#include "frame/search.h"
#include "frame/text_util.h"
#include "frame/capacity_list.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orrery {
namespace {

struct Range {
    std::size_t start = 0;
    std::size_t end = 0;
};

// Calls visit(index, range) for each word until it returns false.
template <typename Visit> void ForEachWord(const char *s, Visit visit) {
    std::size_t i = 0;
    for (int n = 0;; ++n) {
        while (s[i] != '\0' && IsWhite(s[i]))
            ++i;
        if (s[i] == '\0')
            return;
        Range r;
        r.start = i;
        while (s[i] != '\0' && !IsWhite(s[i]))
            ++i;
        r.end = i;
        if (!visit(n, r))
            return;
    }
}

bool FindWord(const char *s, int n, Range *out) {
    if (n < 0)
        return false;
    bool found = false;
    ForEachWord(s, [&](int k, Range r) {
        if (k < n)
            return true;
        *out = r;
        found = true;
        return false;
    });
    return found;
}

// Length of s, but looking no further than max bytes.
std::size_t BoundedLength(const char *s, std::size_t max) {
    const void *nul = std::memchr(s, '\0', max);
    return nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - s) : max;
}

// Copies s[start..end) to out and terminates it; out may be s itself.
void CopyRange(const char *s, char *out, std::size_t start, std::size_t end) {
    std::size_t n = end > start ? end - start : 0;
    std::memmove(out, s + start, n);
    out[n] = '\0';
}

bool InList(const QVParse_s *list, const char *word, std::size_t len) {
    int used = list->numData < list->numTotal ? list->numData : list->numTotal;
    if (!list->Str)
        return false;
    for (int k = 0; k < used; ++k) {
        const char *slot = list->Str[k];
        if (slot && std::strncmp(slot, word, len) == 0 && slot[len] == '\0')
            return true;
    }
    return false;
}

// Blanks, in StrOut, each word of StrIn whose presence in the list equals
// `present`. The words are compared in place, so no length limit applies.
int BlankWords(QVParse_s *list, char *StrIn, char *StrOut, bool present) {
    std::size_t len = std::strlen(StrIn);
    std::memmove(StrOut, StrIn, len + 1);
    int blanked = 0;
    ForEachWord(StrOut, [&](int, Range r) {
        if (InList(list, StrOut + r.start, r.end - r.start) == present) {
            std::memset(StrOut + r.start, ' ', r.end - r.start);
            blanked = 1;
        }
        return true;
    });
    return blanked;
}

// Value of a run of decimal digits; beyond the 32-bit range it stays at
// the largest value rather than wrapping.
int DigitsValue(const char *s, std::size_t n) {
    long long v = 0;
    for (std::size_t i = 0; i < n; ++i) {
        v = v * 10 + (s[i] - '0');
        if (v > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(v);
}

// The rest of the line after the first occurrence of name in text, line
// feed dropped, cut to max bytes (0: no cut). False when name is absent.
bool ValueAfterName(const char *text, const char *name, char *val, std::size_t max) {
    int at = QV_Move_String_Index_next_string(const_cast<char *>(text), const_cast<char *>(name));
    if (at < 0)
        return false;
    const char *rest = text + at;
    std::size_t n = std::strcspn(rest, "\n");
    if (rest[n] == '\n')
        ++n;
    if (max > 0 && n > max)
        n = max;
    std::memcpy(val, rest, n);
    val[n] = '\0';
    QV_Del_nl(val, 2);
    return true;
}

constexpr std::size_t kValueMax = 255; // a numeric value text was read into 256 bytes
constexpr int kOwnPositions = 100;     // positions QVStr_GetStr_in_String records itself

struct Declaration {
    const char *text;
    const char *name;
};

constexpr Declaration kDeclarations[] = {
    {"char", "QVDT_CHAR"},
    {"unsigned char", "QVDT_UCHAR"},
    {"short", "QVDT_SHORT"},
    {"short int", "QVDT_SHORT"},
    {"int", "QVDT_INT"},
    {"long", "QVDT_LONG"},
    {"long int", "QVDT_LONG"},
    {"unsigned short", "QVDT_USHORT"},
    {"unsigned short int", "QVDT_USHORT"},
    {"unsigned int", "QVDT_UINT"},
    {"unsigned", "QVDT_UINT"},
    {"unsigned long", "QVDT_ULONG"},
    {"unsigned long int", "QVDT_ULONG"},
    {"float", "QVDT_FLOAT"},
    {"double", "QVDT_DOUBLE"},
};

// The word list's slot array; each slot owns a buffer of its own.
using WordList = caplist::PlainList<QVParse_s, &QVParse_s::Str>;

} // namespace
} // namespace orrery

using namespace orrery;

extern "C" {

// ---------------------------------------------------------------------------
// Word list

ORRERY_API void ORRERY_CALL QVParse_Initialize(QVParse_s *p_list, int numTotalData, int numStrLen) try {
    p_list->numIndex = 0;
    p_list->numEachMaxStrLen = 0;
    WordList::Allocate(p_list, numTotalData, 0, kInitializerStop);
    if (!WordList::Holds(p_list))
        return; // an empty list: nothing to allocate, nothing to stop for
    if (numStrLen < 1)
        numStrLen = 1; // every slot holds at least its terminator
    // A list with a missing slot would fail at its first use; stop now, as
    // for the slot array.
    for (int i = 0; i < p_list->numTotal; ++i)
        p_list->Str[i] = caplist::AllocateItems<char>(numStrLen, 0, kInitializerStop);
    p_list->numEachMaxStrLen = numStrLen;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QVParse_Finish(QVParse_s *p_list) try {
    if (!WordList::Holds(p_list))
        return;
    for (int i = 0; i < p_list->numTotal; ++i)
        std::free(p_list->Str[i]);
    WordList::Release(p_list);
    p_list->numEachMaxStrLen = 0; // numIndex stays
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QVParse_Add(QVParse_s *p_list, int index, char *str) try {
    if (index < 0 || index >= p_list->numTotal || !p_list->Str || p_list->numEachMaxStrLen < 1)
        return;
    char *slot = p_list->Str[index];
    std::size_t size = static_cast<std::size_t>(p_list->numEachMaxStrLen);
    std::strncpy(slot, str, size);
    slot[size - 1] = '\0';
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVParse_HasString_in_StringList(QVParse_s *p_list, char *Str) try {
    return InList(p_list, Str, std::strlen(Str)) ? 1 : 0;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVParse_SetSpace_for_NotExistWord_in_StringList(QVParse_s *p_list, char *StrIn,
                                                                           char *StrOut) try {
    return BlankWords(p_list, StrIn, StrOut, false);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVParse_SetSpace_for_ExistWord_in_StringList(QVParse_s *p_list, char *StrIn,
                                                                        char *StrOut) try {
    return BlankWords(p_list, StrIn, StrOut, true);
} catch (...) {
    orrery::StopOnException();
}

// ---------------------------------------------------------------------------
// Words and ranges

ORRERY_API int ORRERY_CALL QVParse_Count_StringItem(char *StrIn) try {
    int count = 0;
    ForEachWord(StrIn, [&](int, Range) {
        ++count;
        return true;
    });
    return count;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVParse_GetIndex_nth_Item(char *StrIn, int n, int *StartIndex, int *EndIndex) try {
    *StartIndex = 0;
    *EndIndex = 0;
    Range r;
    if (!FindWord(StrIn, n, &r))
        return 0;
    *StartIndex = static_cast<int>(r.start);
    *EndIndex = static_cast<int>(r.end);
    return 1;
} catch (...) {
    orrery::StopOnException();
}

// The range is found before anything is written, so StrOut may be StrIn.
ORRERY_API int ORRERY_CALL QVParse_GetString_nth_Item(char *StrIn, char *StrOut, int n) try {
    Range r;
    if (!FindWord(StrIn, n, &r)) {
        StrOut[0] = '\0';
        return 0;
    }
    CopyRange(StrIn, StrOut, r.start, r.end);
    return 1;
} catch (...) {
    orrery::StopOnException();
}

// Word n to word m with the white space between them; without a word m, to
// the string's end. An m before n gives an empty text, still with 1: word n
// exists.
ORRERY_API int ORRERY_CALL QVParse_GetString_nth_to_mth_Item(char *StrIn, char *StrOut, int n, int m) try {
    if (n < 0) {
        StrOut[0] = '\0';
        return 0;
    }
    bool haveN = false, haveM = false;
    Range rn, rm;
    ForEachWord(StrIn, [&](int k, Range r) {
        if (k == n) {
            rn = r;
            haveN = true;
        }
        if (k == m) {
            rm = r;
            haveM = true;
        }
        return k < n || k < m;
    });
    if (!haveN) {
        StrOut[0] = '\0';
        return 0;
    }
    std::size_t end = haveM ? rm.end : rn.end + std::strlen(StrIn + rn.end);
    CopyRange(StrIn, StrOut, rn.start, end);
    return 1;
} catch (...) {
    orrery::StopOnException();
}

// The range is kept inside the string: positions before its start or past
// its terminator are never written.
ORRERY_API void ORRERY_CALL QVStr_FillChar_for_IndexRange(char *StrIn, char *StrOut, char TargetCh, int StartIndex,
                                                          int EndIndex) try {
    std::size_t len = std::strlen(StrIn);
    std::memmove(StrOut, StrIn, len + 1);
    std::size_t start = StartIndex < 0 ? 0 : static_cast<std::size_t>(StartIndex);
    std::size_t end = EndIndex < 0 ? 0 : static_cast<std::size_t>(EndIndex);
    if (end > len)
        end = len;
    if (start < end)
        std::memset(StrOut + start, TargetCh, end - start);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QVStr_GetString_for_IndexRange(char *StrIn, char *StrOut, int StartIndex,
                                                           int EndIndex) try {
    if (StartIndex < 0)
        StartIndex = 0;
    if (EndIndex <= StartIndex) {
        StrOut[0] = '\0';
        return;
    }
    std::size_t end = BoundedLength(StrIn, static_cast<std::size_t>(EndIndex));
    std::size_t start = static_cast<std::size_t>(StartIndex);
    CopyRange(StrIn, StrOut, start > end ? end : start, end);
} catch (...) {
    orrery::StopOnException();
}

// Records where each word begins (at most maxNumArr positions) and returns
// the number of words, which may be larger.
ORRERY_API int ORRERY_CALL QVStr_GetNumItem_in_String(char *str, int maxNumArr, int *IndexPos) try {
    int count = 0;
    ForEachWord(str, [&](int k, Range r) {
        if (k < maxNumArr)
            IndexPos[k] = static_cast<int>(r.start);
        ++count;
        return true;
    });
    return count;
} catch (...) {
    orrery::StopOnException();
}

// Word Index by recorded positions: from its position to the next one (or
// the string's end), with every white-space byte removed.
ORRERY_API int ORRERY_CALL QVStr_GetStr_in_String(char *StrIn, int Index, char *StrOut, int maxNumArr,
                                                  int *IndexPos) try {
    // Our own table reaches the first hundred words; one more position is
    // kept so that word 99 of a longer string ends where word 100 begins.
    int own[kOwnPositions + 1];
    int *pos = IndexPos;
    int count = maxNumArr;    // words that can be asked for
    int recorded = maxNumArr; // positions known
    if (maxNumArr <= 0) {
        pos = own;
        int words = QVStr_GetNumItem_in_String(StrIn, kOwnPositions + 1, own);
        recorded = words < kOwnPositions + 1 ? words : kOwnPositions + 1;
        count = words < kOwnPositions ? words : kOwnPositions;
    }
    if (Index < 0 || Index >= count) {
        StrOut[0] = '\0';
        return 0;
    }
    // Positions recorded by the caller may be stale; keep them inside the
    // string.
    std::size_t len = std::strlen(StrIn);
    auto clamp = [len](int p) { return p < 0 ? 0 : (static_cast<std::size_t>(p) > len ? len : p); };
    std::size_t start = clamp(pos[Index]);
    std::size_t end = Index + 1 < recorded ? clamp(pos[Index + 1]) : len;
    CopyRange(StrIn, StrOut, start, end);
    QV_Limit_ContWS(StrOut, StrOut, 0);
    return 1;
} catch (...) {
    orrery::StopOnException();
}

// Items here are runs of printable ASCII (0x21 to 0x7E); every other byte,
// CP949 bytes included, separates.
ORRERY_API int ORRERY_CALL Count_item_in_string(char *str) try {
    int count = 0;
    bool in = false;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(str); *p; ++p) {
        bool printable = *p >= 0x21 && *p <= 0x7E;
        if (printable) {
            in = true;
        } else if (in) {
            ++count;
            in = false;
        }
    }
    return count + (in ? 1 : 0);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_Search_colon(char *str) try {
    int count = 0;
    for (const char *p = str; *p; ++p)
        if (*p == ':')
            ++count;
    return count;
} catch (...) {
    orrery::StopOnException();
}

// ---------------------------------------------------------------------------
// Declarations

ORRERY_API void ORRERY_CALL QVParse_GetQVDTString_from_DeclarationString(char *StrIn, char *StrOut) try {
    for (const auto &d : kDeclarations) {
        if (std::strcmp(StrIn, d.text) == 0) {
            std::strcpy(StrOut, d.name);
            return;
        }
    }
    StrOut[0] = '\0';
} catch (...) {
    orrery::StopOnException();
}

// ---------------------------------------------------------------------------
// Numbers in strings

// The first (mode 0) or last (other modes) run of digits: its value and the
// indices of its first and last digit. No digit: 0, indices untouched.
ORRERY_API int ORRERY_CALL QVStr_Extract_IntNumber_in_String(char *str, int mode, int *begin_index,
                                                             int *end_index) try {
    bool found = false;
    std::size_t first = 0, last = 0;
    for (std::size_t i = 0; str[i] != '\0';) {
        if (str[i] < '0' || str[i] > '9') {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (str[j] >= '0' && str[j] <= '9')
            ++j;
        first = i;
        last = j - 1;
        found = true;
        if (mode == 0)
            break;
        i = j;
    }
    if (!found)
        return 0;
    *begin_index = static_cast<int>(first);
    *end_index = static_cast<int>(last);
    return DigitsValue(str + first, last - first + 1);
} catch (...) {
    orrery::StopOnException();
}

// str_in with the bytes begin_index..end_index (both included) replaced by
// app_num in decimal. str_out may be str_in: the tail is moved first.
ORRERY_API void ORRERY_CALL QVStr_Append_IntNumber_in_String(char *str_out, char *str_in, int begin_index,
                                                             int end_index, int app_num) try {
    std::size_t len = std::strlen(str_in);
    if (begin_index < 0 || static_cast<std::size_t>(begin_index) > len) {
        std::memmove(str_out, str_in, len + 1);
        return;
    }
    std::size_t begin = static_cast<std::size_t>(begin_index);
    std::size_t tail = end_index < begin_index ? begin : static_cast<std::size_t>(end_index) + 1;
    if (tail > len)
        tail = len;
    char number[16];
    int n = std::snprintf(number, sizeof number, "%d", app_num);
    std::size_t numLen = n > 0 ? static_cast<std::size_t>(n) : 0;
    std::memmove(str_out + begin + numLen, str_in + tail, len - tail + 1);
    if (str_out != str_in)
        std::memmove(str_out, str_in, begin);
    std::memcpy(str_out + begin, number, numLen);
} catch (...) {
    orrery::StopOnException();
}

// ---------------------------------------------------------------------------
// Name look-ups in a text

ORRERY_API int ORRERY_CALL QV_Move_String_Index_next_string(char *source, char *str) try {
    Matcher m(str, std::strlen(str));
    if (!m.ok())
        return -1;
    std::size_t past = m.FindIn(source, std::strlen(source));
    return past == Matcher::kNone ? -1 : static_cast<int>(past);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API char *ORRERY_CALL QV_GetStringItem_from_String(char *str, char *ItemName, char *val) try {
    ValueAfterName(str, ItemName, val, 0);
    return val;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API long ORRERY_CALL QV_GetStringItem_long_from_String(char *str, char *ItemName, long val) try {
    char work[kValueMax + 1] = "";
    ValueAfterName(str, ItemName, work, kValueMax);
    if (work[0] == '\0')
        return val;
    return SafeAtoi(work);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API double ORRERY_CALL QV_GetStringItem_double_from_String(char *str, char *ItemName, double val) try {
    char work[kValueMax + 1] = "";
    ValueAfterName(str, ItemName, work, kValueMax);
    if (work[0] == '\0')
        return val;
    return std::atof(work);
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
