// SPDX-License-Identifier: MIT
// The base-560 numeral and PC-identifier parsers on arbitrary texts, with
// output buffers of exactly the documented sizes (so ASan sees any write past
// them), and the round trips that must hold: a value written as a numeral
// reads back, an address made into an identifier comes back.
#include "orrery.h"

#include "fuzz_support.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

// A heap copy of exactly the text and its terminator.
std::vector<char> Exact(const std::string &s) { return std::vector<char>(s.c_str(), s.c_str() + s.size() + 1); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text = fuzz::CText(std::string(reinterpret_cast<const char *>(data), size));

    { // numeral text to value and digits
        std::vector<char> in = Exact(text);
        unsigned int v = 0;
        int ok = QVSys560_String_to_ui(in.data(), &v);
        std::vector<short> digits(text.size() / 2 + 2);
        int n = 0;
        QVSys560_String_to_Sys560Number(in.data(), digits.data(), &n);
        if (ok) {
            std::vector<char> back(12); // at most four syllables and a zero for 32 bits
            QVSys560_ui_to_String(v, back.data());
            unsigned int again = 0;
            Check(QVSys560_String_to_ui(back.data(), &again) == 1 && again == v);
        }
    }
    { // identifiers to addresses, with and without the check
        std::vector<char> in = Exact(text);
        std::vector<char> mac(18);
        QV_Conv_PCID_to_MAC(in.data(), mac.data());
        QV_Conv_PCID_to_MAC_with_Check(in.data(), mac.data());
    }
    { // six bytes from the input as an address: identifier and back
        unsigned char b[6] = {};
        if (size > 0)
            std::memcpy(b, data, size < 6 ? size : 6);
        char macText[18];
        std::snprintf(macText, sizeof macText, "%02X-%02X-%02X-%02X-%02X-%02X", b[0], b[1], b[2], b[3], b[4], b[5]);
        std::vector<char> pcid(18), back(18);
        QV_Conv_MAC_to_PCID(macText, pcid.data());
        Check(QV_Conv_PCID_to_MAC(pcid.data(), back.data()) == 1 && std::strcmp(back.data(), macText) == 0);
        QV_Conv_MAC_to_PCID_with_Check(macText, pcid.data());
        Check(QV_Conv_PCID_to_MAC_with_Check(pcid.data(), back.data()) == 1 && std::strcmp(back.data(), macText) == 0);
    }
    if (text.size() < 32) { // hostile address texts (the work buffer holds 31 bytes)
        std::vector<char> in = Exact(text);
        std::vector<char> pcid(18);
        QV_Conv_MAC_to_PCID(in.data(), pcid.data());
        QV_Conv_MAC_to_PCID_with_Check(in.data(), pcid.data());
    }
    return 0;
}
