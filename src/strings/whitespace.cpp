// SPDX-License-Identifier: MIT
// White space: trimming, normalising and limiting runs, line-feed and
// carriage-return removal, reading one line out of a string in memory.
//
// Every function that takes an input and an output string works when both
// name the same buffer: an output position is written only after every input
// position at or before it has been read.
#include "orrery.h"

#include "frame/fatal.h"
#include "frame/cp949.h"

#include "frame/runtime/ui_model.h"
#include "frame/text_util.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace orrery {
namespace {

// The popups of the older group composed their text in a 100-byte buffer;
// a longer text is cut there rather than written past it.
constexpr std::size_t kPopupTextMax = 99;

void ShowCut(const char *title, std::string text) {
    text.resize(cp949::Boundary(text.data(), text.size(), kPopupTextMax));
    rt::MessagePopup(title ? title : "", text.c_str());
}

} // namespace
} // namespace orrery

using orrery::IsWhite;

extern "C" {

ORRERY_API void ORRERY_CALL QV_LTrim(char *StrIn, char *StrOut) try {
    std::size_t i = 0;
    while (StrIn[i] != '\0' && IsWhite(StrIn[i]))
        ++i;
    std::size_t o = 0;
    for (; StrIn[i] != '\0'; ++i, ++o)
        StrOut[o] = StrIn[i];
    StrOut[o] = '\0';
} catch (...) {
    orrery::StopOnException();
}

// Trailing white space is overwritten with NUL bytes rather than simply cut
// off: callers have come to rely on the zeroed tail.
ORRERY_API void ORRERY_CALL QV_RTrim(char *StrIn, char *StrOut) try {
    std::size_t len = std::strlen(StrIn);
    StrOut[len] = '\0';
    bool text = false;
    for (std::size_t i = len; i-- > 0;) {
        char c = StrIn[i];
        if (!text && IsWhite(c)) {
            StrOut[i] = '\0';
        } else {
            text = true;
            StrOut[i] = c;
        }
    }
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_Trim(char *StrIn, char *StrOut) try {
    QV_LTrim(StrIn, StrOut);
    QV_RTrim(StrOut, StrOut);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_WS_to_space(char *StrIn, char *StrOut) try {
    std::size_t i = 0;
    for (; StrIn[i] != '\0'; ++i)
        StrOut[i] = IsWhite(StrIn[i]) ? ' ' : StrIn[i];
    StrOut[i] = '\0';
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_Limit_ContWS(char *StrIn, char *StrOut, int n) try {
    int run = 0;
    std::size_t o = 0;
    for (std::size_t i = 0; StrIn[i] != '\0'; ++i) {
        char c = StrIn[i];
        if (IsWhite(c)) {
            if (run < n) { // counting past n would change nothing
                StrOut[o++] = c;
                ++run;
            }
        } else {
            StrOut[o++] = c;
            run = 0;
        }
    }
    StrOut[o] = '\0';
} catch (...) {
    orrery::StopOnException();
}

// The older trimming group knows only the space byte. It compacts in place,
// so strings of any length are handled.
ORRERY_API void ORRERY_CALL ZPM_All_Trim(char *str) try {
    std::size_t o = 0;
    for (std::size_t i = 0; str[i] != '\0'; ++i)
        if (str[i] != ' ')
            str[o++] = str[i];
    str[o] = '\0';
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL ZPM_LTrim(char *str) try {
    std::size_t i = 0;
    while (str[i] == ' ')
        ++i;
    if (i > 0)
        std::memmove(str, str + i, std::strlen(str + i) + 1);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL ZPM_RTrim(char *str) try {
    for (std::size_t i = std::strlen(str); i-- > 0 && str[i] == ' ';)
        str[i] = '\0';
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL ZPM_Trim(char *str) try {
    ZPM_LTrim(str);
    ZPM_RTrim(str);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL ZPM_ValuePopup(char *title, char *message, float value) try {
    char number[64];
    std::snprintf(number, sizeof number, "%g", static_cast<double>(value));
    std::string text = message ? message : "";
    text += '\n';
    text += number;
    orrery::ShowCut(title, std::move(text));
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL ZPM_StrValuePopup(char *title, char *message, char *str) try {
    std::string text = message ? message : "";
    text += '\n';
    text += str ? str : "";
    orrery::ShowCut(title, std::move(text));
} catch (...) {
    orrery::StopOnException();
}

// Every carriage return goes, not only the one before a line feed.
ORRERY_API char *ORRERY_CALL QV_Conv_CRLF_to_LF(char *str, char *Str_DelCR) try {
    std::size_t o = 0;
    for (std::size_t i = 0; str[i] != '\0'; ++i)
        if (str[i] != '\r')
            Str_DelCR[o++] = str[i];
    Str_DelCR[o] = '\0';
    return Str_DelCR;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_Del_nl(char *str, int mode) try {
    switch (mode) {
    case 0: {
        // The byte after a removed line feed is moved without being looked
        // at, so in a run of line feeds only every other one goes. Callers
        // that strip blank-line pairs depend on exactly this.
        int removed = 0;
        std::size_t o = 0;
        std::size_t i = 0;
        while (str[i] != '\0') {
            if (str[i] == '\n') {
                ++removed;
                ++i;
                if (str[i] == '\0')
                    break;
            }
            str[o++] = str[i++];
        }
        str[o] = '\0';
        return removed;
    }
    case 1: {
        char *last = std::strrchr(str, '\n');
        if (!last)
            return 0;
        std::memmove(last, last + 1, std::strlen(last + 1) + 1);
        return 1;
    }
    case 2: {
        std::size_t len = std::strlen(str);
        if (len == 0 || str[len - 1] != '\n')
            return 0;
        str[len - 1] = '\0';
        return 1;
    }
    default:
        return 0;
    }
} catch (...) {
    orrery::StopOnException();
}

// Like fgets on a string: the first line, line feed included, at most
// Number_of_Chars - 1 bytes (-1: no limit but the string's end). Nothing
// advances; the caller steps its own pointer past the line it got.
ORRERY_API char *ORRERY_CALL QV_sgets(char *Line_Buffer, int Number_of_Chars, char *sStream) try {
    std::size_t limit = 0;
    bool unlimited = Number_of_Chars == -1;
    if (!unlimited && Number_of_Chars > 0)
        limit = static_cast<std::size_t>(Number_of_Chars) - 1;
    std::size_t o = 0;
    while (unlimited || o < limit) {
        char c = sStream[o];
        if (c == '\0')
            break;
        Line_Buffer[o++] = c;
        if (c == '\n')
            break;
    }
    Line_Buffer[o] = '\0';
    return Line_Buffer;
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
