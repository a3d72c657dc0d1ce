// SPDX-License-Identifier: MIT
// Byte-wise conversions: HTML escaping, visible line-ending symbols, ASCII
// case, the digit test, a leading byte, zero-padded numbers.
#include "orrery.h"

#include "frame/fatal.h"

#include <cstdio>
#include <cstring>

extern "C" {

// Escapes content into conv in one pass; with mode nonzero, tags are copied through as they stand.
// One input byte can become six (&quot;), so conv needs up to six times the length plus one, and
// must not overlap content.
ORRERY_API int ORRERY_CALL QVPHP_htmlentities(int mode, char *content, char *conv) try {
    const std::size_t n = std::strlen(content);
    // With markup kept, a '<' only opens a tag when some '>' follows it;
    // knowing where the last '>' lies answers that without rescanning.
    const char *lastGt = std::strrchr(content, '>');
    char *out = conv;
    auto put = [&out](const char *text) {
        std::size_t len = std::strlen(text);
        std::memcpy(out, text, len);
        out += len;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const char c = content[i];
        switch (c) {
        case '\n':
            put("<BR>");
            break;
        case '"':
            put("&quot;");
            break;
        case '&':
            put("&amp;");
            break;
        case '\'':
            put("&#039;");
            break;
        case '>':
            put("&gt;");
            break;
        case '<': {
            const char next = content[i + 1];
            // A '<' followed by a space, a line feed or the string's end is text, as in "a < b".
            // Because lastGt lies beyond i, the memchr below cannot return null.
            if (mode != 0 && next != ' ' && next != '\n' && next != '\0' && lastGt && lastGt > content + i) {
                const char *gt = static_cast<const char *>(std::memchr(content + i + 1, '>', n - i - 1));
                std::size_t len = static_cast<std::size_t>(gt - (content + i)) + 1;
                std::memcpy(out, content + i, len);
                out += len;
                // The loop's own ++i adds the last step: for "<b>" at 0, len is 3, i becomes 2 and
                // scanning resumes at 3.
                i += len - 1;
            } else {
                put("&lt;");
            }
            break;
        }
        // The look-back reads the input, not the output, so "a  b" gives "a &nbsp;b": the first
        // space stays breakable.
        case ' ':
            // The look-back for a preceding space starts at index 2, so a
            // run at the very start keeps two plain spaces.
            if (i >= 2 && content[i - 1] == ' ')
                put("&nbsp;");
            else
                *out++ = ' ';
            break;
        default:
            *out++ = c;
        }
    }
    *out = '\0';
    return 1;
} catch (...) {
    orrery::StopOnException();
}

// "\r\n" becomes "<CR><LF>" and the break bytes themselves are dropped. AscSym may need four times
// the length plus one and must not overlap str.
ORRERY_API char *ORRERY_CALL QV_Conv_String_to_ASCII_Symbol(char *str, char *AscSym) try {
    char *out = AscSym;
    for (const char *p = str; *p; ++p) {
        if (*p == '\n') {
            std::memcpy(out, "<LF>", 4);
            out += 4;
        } else if (*p == '\r') {
            std::memcpy(out, "<CR>", 4);
            out += 4;
        } else {
            *out++ = *p;
        }
    }
    *out = '\0';
    return AscSym;
} catch (...) {
    orrery::StopOnException();
}

// Each byte is read before its place is written and the length never changes, so dest may be src.
ORRERY_API void ORRERY_CALL QVStr_Uppercase(char *src, char *dest) try {
    std::size_t i = 0;
    for (; src[i]; ++i) {
        char c = src[i];
        dest[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c;
    }
    dest[i] = '\0';
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QVStr_Lowercase(char *src, char *dest) try {
    std::size_t i = 0;
    for (; src[i]; ++i) {
        char c = src[i];
        dest[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c;
    }
    dest[i] = '\0';
} catch (...) {
    orrery::StopOnException();
}

// An empty string counts as all digits and gives 1; a sign, space or decimal point gives 0.
ORRERY_API int ORRERY_CALL QVStr_isdigit(char *str) try {
    for (const char *p = str; *p; ++p) {
        if (*p < '0' || *p > '9')
            return 0;
    }
    return 1;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_InsertChar_before_String(char *str, char ch) try {
    // The count includes the terminator, so str needs one spare byte. Source and target overlap,
    // hence memmove.
    std::memmove(str + 1, str, std::strlen(str) + 1);
    str[0] = ch;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API char *ORRERY_CALL QVStr_GenNumString(char *str, int num, int digit) try {
    char text[16];
    int len = std::snprintf(text, sizeof text, "%d", num);
    // Pads but never cuts: 42 with digit 5 gets three zeros, "00042", while 123 with digit 2 stays
    // "123". str must hold the longer of the two widths plus the terminator.
    int zeros = digit > len ? digit - len : 0;
    std::memset(str, '0', static_cast<std::size_t>(zeros));
    std::memcpy(str + zeros, text, static_cast<std::size_t>(len) + 1);
    return str;
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
