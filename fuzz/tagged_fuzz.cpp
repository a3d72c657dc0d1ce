// SPDX-License-Identifier: MIT
// The tagged-text look-ups and stream searches on arbitrary streams. The
// input is split at the first two 0x01 bytes into a marker, a tag and the
// stream's contents.
#include "orrery.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string all(reinterpret_cast<const char *>(data), size);
    size_t a = all.find('\x01');
    size_t b = a == std::string::npos ? std::string::npos : all.find('\x01', a + 1);
    if (b == std::string::npos)
        return 0;
    std::string marker = all.substr(0, a), tag = all.substr(a + 1, b - a - 1), body = all.substr(b + 1);
    marker = marker.c_str(); // the C API sees NUL-terminated texts
    tag = tag.c_str();

    std::FILE *fp = fmemopen(const_cast<char *>(body.data()), body.size(), "rb");
    if (!fp)
        return 0;
    char val[256] = "unchanged";
    QV_GetSectionItem(fp, &marker[0], &tag[0], val);
    QV_GetSectionItem_long(fp, &marker[0], &tag[0], 7);
    QV_GetStringItem_double(fp, &tag[0], 1.5);
    GetStringItem(fp, &tag[0], val);
    for (int i = 0; i < 3; ++i)
        GetStringItem_mode(fp, &tag[0], val, 1);
    std::rewind(fp);
    Move_File_Pointer_next_string(fp, &marker[0], 1);
    char content[64];
    std::rewind(fp);
    QV_Capture_String_from_fp(fp, &marker[0], &tag[0], content, static_cast<int>(sizeof content));
    int n = 0;
    double d = 0;
    char text[256] = "";
    QV_INIDE de[3];
    QV_Proc_INIDESetting(de, 0, &n, &tag[0], QVDE_INT);
    QV_Proc_INIDESetting(de, 1, &d, &marker[0], QVDE_DOUBLE);
    QV_Proc_INIDESetting(de, 2, text, &tag[0], QVDE_STRING);
    QV_Proc_in_Open_INI(fp, de, 3);
    std::fclose(fp);
    return 0;
}
