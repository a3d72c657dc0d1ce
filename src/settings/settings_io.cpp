// SPDX-License-Identifier: MIT
// Bound host variables in and out of an INI document.
#include "settings/settings_io.h"

#include <cstdlib>
#include <cstring>

namespace orrery {

namespace {
// A name field as a terminated text.
struct Name {
    // One byte more than the field, so a name that fills all 100 bytes still has room for its
    // terminator at text[100].
    char text[kBoundNameField + 1];
    explicit Name(BoundName field) {
        std::size_t n = 0;
        // The bound is tested before the byte is read; in the other order a full field would be
        // read at field[100], past its end.
        while (n < kBoundNameField && field[n] != '\0')
            ++n;
        std::memcpy(text, field, n);
        text[n] = '\0';
    }
};
} // namespace

void GetBound(IniText doc, BoundName sectionField, BoundName tagField, void *addr, int dataType) {
    // A binding may carry a null variable, since QV_INIDATA2_Add stores whatever pointer it gets;
    // returning here lets OpenBindings go on to the next one.
    if (!addr)
        return;
    const Name sectionName(sectionField), tagName(tagField);
    const char *section = sectionName.text, *tag = tagName.text;
    switch (dataType) {
    case QVDE_INT:
        Ini_GetInt(doc, section, tag, static_cast<int *>(addr));
        break;
    case QVDE_DOUBLE:
        Ini_GetDouble(doc, section, tag, static_cast<double *>(addr));
        break;
    // The variable is written through an int pointer, so it must be a whole int, not a one-byte
    // bool.
    case QVDE_BOOLEAN:
        Ini_GetBoolean(doc, section, tag, static_cast<int *>(addr));
        break;
    case QVDE_STRING:
        // The host's buffer size is unknown to us; QV_INI_STRING_MAX is the
        // documented bound it must meet.
        Ini_GetStringInto(doc, section, tag, static_cast<char *>(addr), QV_INI_STRING_MAX);
        break;
    default:
        break;
    }
}

void PutBound(IniText doc, BoundName sectionField, BoundName tagField, const void *addr, int dataType) {
    if (!addr)
        return;
    // These copies must outlive the switch, because section and tag point into them.
    const Name sectionName(sectionField), tagName(tagField);
    const char *section = sectionName.text, *tag = tagName.text;
    switch (dataType) {
    case QVDE_INT:
        Ini_PutInt(doc, section, tag, *static_cast<const int *>(addr));
        break;
    case QVDE_DOUBLE:
        Ini_PutDouble(doc, section, tag, *static_cast<const double *>(addr));
        break;
    case QVDE_BOOLEAN:
        Ini_PutBoolean(doc, section, tag, *static_cast<const int *>(addr));
        break;
    // Only the pointer is passed, without a size such as GetBound gives for its buffer.
    case QVDE_STRING:
        Ini_PutString(doc, section, tag, static_cast<const char *>(addr));
        break;
    default:
        break;
    }
}

} // namespace orrery
