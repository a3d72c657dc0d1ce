// SPDX-License-Identifier: MIT
// Two-byte (UTF-16 little-endian) text files: unit reading and writing,
// narrow strings widened for them, and the region replacement applied to
// units instead of bytes.
#include "orrery.h"

#include "frame/fatal.h"
#include "frame/runtime/codepage.h"
#include "strings/replace.h"

#include <cstdio>

namespace orrery {

std::u16string WideTextForFile(const char *str) {
    std::u16string w = rt::NarrowToUtf16(str);
    if (w.size() > kMaxWideTextUnits)
        w.resize(kMaxWideTextUnits);
    return w;
}

} // namespace orrery

extern "C" {

ORRERY_API short ORRERY_CALL QV_fgetc_w(FILE *fp) try {
    int lo = std::fgetc(fp);
    if (lo == EOF)
        return -1;
    int hi = std::fgetc(fp);
    if (hi == EOF)
        return -1;
    return static_cast<short>(static_cast<unsigned short>(lo | (hi << 8)));
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API short ORRERY_CALL QV_fputc_w(short ch, FILE *fp) try {
    unsigned short u = static_cast<unsigned short>(ch);
    std::fputc(u & 0xFF, fp);
    std::fputc(u >> 8, fp);
    return ch;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_strcpy_w_Temp(short *Target, char *Src) try {
    // No code page here: each byte becomes one unit, bytes from 0x80 up
    // sign-extended.
    std::size_t i = 0;
    for (; Src[i]; ++i)
        Target[i] = static_cast<short>(static_cast<signed char>(Src[i]));
    Target[i] = 0;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_fputs_w_Temp(char *str, FILE *fp) try {
    for (char16_t u : orrery::WideTextForFile(str))
        QV_fputc_w(static_cast<short>(u), fp);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_ReplaceString_in_File_w(char *in_filename, char *str_start, char *str_end,
                                                      char *str_replace, char *out_filename, unsigned char mode) try {
    return orrery::ReplaceRegionInFile(in_filename, str_start, str_end, str_replace, out_filename, mode,
                                       orrery::FileUnits::kUtf16, orrery::kReplaceBlockBytes);
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
