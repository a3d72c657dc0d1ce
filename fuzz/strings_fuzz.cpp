// SPDX-License-Identifier: MIT
// String functions on arbitrary texts, with output buffers of exactly the
// size their contracts ask for, so that any write past them is caught.
#include "orrery.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A heap copy of exactly n bytes (plus the terminator), so ASan sees overruns.
struct Exact {
    std::vector<char> bytes;
    // room adds spare zero bytes for calls that lengthen the text: "abc" with room 16 takes 20
    // bytes.
    explicit Exact(const std::string &s, size_t room = 0) : bytes(s.size() + 1 + room, '\0') {
        std::memcpy(bytes.data(), s.c_str(), s.size() + 1);
    }
    char *p() { return bytes.data(); }
};

} // namespace

// Cuts the input into four texts and a mode byte, then runs each group of functions in its own
// block with fresh buffers, so one group's output is not another's input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string all(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> parts;
    size_t start = 0;
    // i runs one past the last byte so that the tail becomes a part too: "a", 0x01, "b" gives "a",
    // "b" and two empty parts. Text after the fourth part is ignored.
    for (size_t i = 0; i <= all.size() && parts.size() < 4; ++i)
        if (i == all.size() || all[i] == '\x01') {
            // Going through c_str() cuts the part at its first NUL, so size() equals the strlen
            // the C functions see and buffers sized from it are exact.
            parts.push_back(std::string(all.c_str() + start, all.c_str() + i).c_str());
            start = i + 1;
        }
    while (parts.size() < 4)
        parts.push_back("");
    const std::string &text = parts[0];
    unsigned char mode = size ? data[size - 1] : 0;

    { // white space and lines
        Exact in(text), out(text);
        QV_LTrim(in.p(), out.p());
        QV_RTrim(in.p(), out.p());
        QV_Trim(in.p(), in.p());
        QV_Limit_ContWS(out.p(), out.p(), mode % 4);
        Exact z(text);
        ZPM_Trim(z.p());
        ZPM_All_Trim(z.p());
        Exact nl(text);
        QV_Del_nl(nl.p(), mode % 3);
        Exact line(text);
        // The temporary lives until the whole call has returned, so its pointer stays valid.
        QV_sgets(line.p(), static_cast<int>(text.size() + 1), Exact(text).p());
    }
    { // items and words
        Exact in(text), out(text);
        int s = 0, e = 0;
        QVParse_Count_StringItem(in.p());
        QVParse_GetIndex_nth_Item(in.p(), mode % 8, &s, &e);
        QVParse_GetString_nth_Item(in.p(), out.p(), mode % 8);
        QVParse_GetString_nth_to_mth_Item(in.p(), out.p(), mode % 4, mode % 8);
        int pos[4];
        QVStr_GetNumItem_in_String(in.p(), 4, pos);
        // A count of 0 makes the function find the word positions itself, so pos is not used.
        QVStr_GetStr_in_String(in.p(), mode % 6, out.p(), 0, pos);
        // Both stay -1 when the text has no digit, which skips the replacement below.
        int b = -1, f = -1;
        QVStr_Extract_IntNumber_in_String(in.p(), mode & 1, &b, &f);
        // The number has 10 characters and replaces at least one digit, so the text grows by 9 at
        // most: "a7" becomes "a-123456789".
        Exact renum(text, 16);
        if (b >= 0)
            QVStr_Append_IntNumber_in_String(renum.p(), in.p(), b, f, -123456789);
        char val[256] = "default";
        Exact name(parts[1]);
        // val holds 256 bytes and may receive nearly the whole text.
        if (text.size() < 250)
            QV_GetStringItem_from_String(in.p(), name.p(), val);
        QV_GetStringItem_long_from_String(in.p(), name.p(), 3);
    }
    { // search and replace
        Exact in(text), start(parts[1]), end(parts[2]), repl(parts[3]);
        std::vector<char> out(40);
        QV_ReplaceString_in_String(in.p(), start.p(), end.p(), repl.p(), out.data(), 39, mode);
        QV_ReplaceString_in_String2(in.p(), start.p(), repl.p(), 39, out.data());
        Exact ins(text, 1024 + parts[1].size());
        QVStr_InsertString(in.p(), ins.p(), start.p(), mode);
        // The worst case is six bytes for one, as for a double quote or an apostrophe.
        std::vector<char> html(text.size() * 6 + 1);
        QVPHP_htmlentities(mode & 1, in.p(), html.data());
        std::vector<char> sym(text.size() * 4 + 1);
        QV_Conv_String_to_ASCII_Symbol(in.p(), sym.data());
    }
    { // paths
        Exact in(text), out(text, 260);
        QV_Get_Path(in.p(), out.p());
        QV_GetDirectoryName_Only2(in.p(), out.p(), mode & 1);
        QV_Extract_Filename_only(in.p(), out.p());
        QV_Get_FileExtension(in.p(), out.p());
        QV_Reduce_Pathname(in.p(), mode % 40, out.p());
        QV_Reduce_Pathname2(in.p(), mode % 40, out.p());
        Exact ext(parts[1]);
        // A name without an extension gets ext appended whole, hence its size in the room.
        Exact name(text, 260 + parts[1].size());
        QV_change_extension(name.p(), ext.p());
    }
    { // numerals and identifiers
        Exact in(text);
        unsigned int v = 0;
        QVSys560_String_to_ui(in.p(), &v);
        char mac[18], pcid[18];
        QV_Conv_PCID_to_MAC(in.p(), mac);
        QV_Conv_PCID_to_MAC_with_Check(in.p(), mac);
        // m holds 17 characters and a terminator.
        if (text.size() < 18) {
            char m[18] = {};
            std::memcpy(m, text.c_str(), text.size() + 1);
            QV_Conv_MAC_to_PCID(m, pcid);
            QV_Conv_MAC_to_PCID_with_Check(m, pcid);
        }
    }
    return 0;
}
