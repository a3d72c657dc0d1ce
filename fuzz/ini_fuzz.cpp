// SPDX-License-Identifier: MIT
// The INI reader on arbitrary bytes, and writing back what it read: no crash,
// no read or write outside a buffer. A string value of arbitrary bytes put,
// written and read again comes back unchanged.
//
// (Unquoted values are only read from hand-made files: one of more than 80
// bytes with white space where it is cut into lines loses that white space
// when it is read again, so a raw document is not compared with itself.)
#include "fuzz_support.h"
#include "settings/ini_document.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using fuzz::Dir;
using fuzz::Slurp;
using fuzz::Spill;

std::string Rewrite(const std::string &in, const std::string &out) {
    IniText doc = orrery::Ini_New(1);
    orrery::Ini_ReadFromFile(doc, in.c_str());
    // Every getter on a few names that the input may or may not hold.
    static const char *const kNames[] = {"a", "Name", "Port", "x Line0001", ""};
    for (const char *s : kNames)
        for (const char *t : kNames) {
            int i = 0;
            double d = 0;
            char *copy = nullptr;
            orrery::Ini_GetInt(doc, s, t, &i);
            orrery::Ini_GetDouble(doc, s, t, &d);
            orrery::Ini_GetBoolean(doc, s, t, &i);
            orrery::Ini_GetStringCopy(doc, s, t, &copy);
            std::free(copy);
        }
    orrery::Ini_WriteToFile(doc, out.c_str());
    orrery::Ini_Dispose(doc);
    return Slurp(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string in = Dir() + "/in.ini", once = Dir() + "/once.ini";
    Spill(in, data, size);
    Rewrite(in, once);

    const std::string value(reinterpret_cast<const char *>(data), size);
    const std::string text = value.c_str(); // the C API sees a NUL-terminated text
    IniText doc = orrery::Ini_New(1);
    orrery::Ini_PutString(doc, "S", "V", text.c_str());
    orrery::Ini_WriteToFile(doc, once.c_str());
    orrery::Ini_Dispose(doc);
    doc = orrery::Ini_New(1);
    orrery::Ini_ReadFromFile(doc, once.c_str());
    char *copy = nullptr;
    orrery::Ini_GetStringCopy(doc, "s", "v", &copy);
    const bool same = copy && text == copy;
    std::free(copy);
    orrery::Ini_Dispose(doc);
    if (!same)
        std::abort(); // a string value must come back as it was put
    return 0;
}
