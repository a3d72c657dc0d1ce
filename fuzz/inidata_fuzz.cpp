// SPDX-License-Identifier: MIT
// The INI data list's Open (and Save, and Open again) with hostile bindings:
// names filled to the last byte without a terminator, unknown type codes,
// null variables, a numData beyond the capacity or below zero, over an
// arbitrary file. String variables are exactly QV_INI_STRING_MAX bytes.
//
// Input: a count byte, then per binding a type byte, a flags byte and the
// raw section and tag bytes (ended by 0x01 each), then the file's bytes.
#include "orrery.h"

#include "fuzz_support.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kCapacity = 4;

struct Variables {
    int i[kCapacity] = {};
    double d[kCapacity] = {};
    std::vector<char> s[kCapacity];
    Variables() {
        for (auto &v : s)
            v.assign(QV_INI_STRING_MAX, '\0');
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    auto f = fuzz::Fields(data + 1, size - 1, 2 * kCapacity + 1);
    Variables vars;
    QV_INIDATA2_LIST list;
    QV_INIDATA2_LIST_Initialize(&list, kCapacity);
    static const int kTypes[] = {QVDE_INT, QVDE_DOUBLE, QVDE_STRING, QVDE_BOOLEAN, 0, 1, 8, -1};
    for (int k = 0; k < kCapacity; ++k) {
        const std::string &section = f[2 * k], &tag = f[2 * k + 1];
        uint8_t type = section.empty() ? 0 : static_cast<uint8_t>(section[0]);
        QV_INIDATA2 &b = list.qid2[k];
        b.DataType = kTypes[type % 8];
        switch (b.DataType) {
        case QVDE_INT:
        case QVDE_BOOLEAN: b.Addr = &vars.i[k]; break;
        case QVDE_DOUBLE: b.Addr = &vars.d[k]; break;
        case QVDE_STRING: b.Addr = vars.s[k].data(); break;
        default: b.Addr = (type & 0x80) ? &vars.d[k] : nullptr;
        }
        // The names as a host may leave them: raw bytes, the whole field
        // filled without a terminator when the input is long enough.
        std::memset(b.Section, 'S', sizeof b.Section);
        std::memset(b.Tag, 'T', sizeof b.Tag);
        std::memcpy(b.Section, section.data() + (section.empty() ? 0 : 1),
                    std::min(sizeof b.Section, section.empty() ? 0 : section.size() - 1));
        std::memcpy(b.Tag, tag.data(), std::min(sizeof b.Tag, tag.size()));
        if (!(type & 0x40)) {
            b.Section[sizeof b.Section - 1] = '\0';
            b.Tag[sizeof b.Tag - 1] = '\0';
        }
    }
    list.numData = static_cast<int8_t>(data[0]) % (kCapacity + 3); // -6 .. 6
    const std::string &file = f[2 * kCapacity];
    std::string in = fuzz::Dir() + "/in.ini", out = fuzz::Dir() + "/out.ini";
    fuzz::Spill(in, file.data(), file.size());
    QV_INIDATA2_LIST_Open(&in[0], &list);
    QV_INIDATA2_LIST_Save(&out[0], &list);
    QV_INIDATA2_LIST_Open(&out[0], &list);
    QV_INIDATA2_LIST_Finish(&list);
    return 0;
}
