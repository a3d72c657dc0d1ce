// SPDX-License-Identifier: MIT
// Region replacement in files, narrow and UTF-16, into a separate file and in
// place, on arbitrary files and markers. The narrow result is checked against
// a byte-by-byte reference; every form is checked against the others: the
// streamed scan in tiny blocks gives what the default blocks give, and an
// in-place call gives the separate output when it replaces and leaves the
// file byte for byte as it was when it does not.
//
// Input: control byte, then start marker, end marker and replacement ended by
// 0x01 bytes, then the file's bytes.
#include "orrery.h"

#include "fuzz_support.h"
#include "strings/replace.h"
#include "strings/replace_reference.h" // from the tests

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

int Exported(bool wide, std::string in, std::string s, std::string e, std::string r, std::string out, int mode) {
    auto m = static_cast<unsigned char>(mode);
    return wide ? QV_ReplaceString_in_File_w(&in[0], &s[0], &e[0], &r[0], &out[0], m)
                : QV_ReplaceString_in_File(&in[0], &s[0], &e[0], &r[0], &out[0], m);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    const int mode = data[0] & 3;
    const size_t block = 2 + (data[0] >> 2) % 13; // 2..14 bytes
    auto f = fuzz::Fields(data + 1, size - 1, 4);
    const std::string start = fuzz::CText(f[0]), end = fuzz::CText(f[1]), repl = fuzz::CText(f[2]);
    const std::string &body = f[3];
    const std::string in = fuzz::Dir() + "/in", out = fuzz::Dir() + "/out", same = fuzz::Dir() + "/same";
    fuzz::Spill(in, body.data(), body.size());

    for (bool wide : {false, true}) {
        const auto units = wide ? orrery::FileUnits::kUtf16 : orrery::FileUnits::kBytes;
        // Separate files, tiny blocks.
        int small = orrery::ReplaceRegionInFile(in.c_str(), start.c_str(), end.c_str(), repl.c_str(), out.c_str(),
                                                static_cast<unsigned char>(mode), units, block);
        const std::string smallOut = fuzz::Slurp(out);
        Check(small == 0 || small == 1);
        if (!wide) {
            std::string expect;
            Check(orrery::test::ReferenceInFile(body, start, end, repl, mode, &expect) == small);
            Check(smallOut == expect);
        }
        // Separate files, the exported function.
        Check(Exported(wide, in, start, end, repl, out, mode) == small);
        Check(fuzz::Slurp(out) == smallOut);
        // In place.
        fuzz::Spill(same, body.data(), body.size());
        Check(Exported(wide, same, start, end, repl, same, mode) == small);
        Check(fuzz::Slurp(same) == (small == 1 ? smallOut : body));
    }
    return 0;
}
