/* SPDX-License-Identifier: MIT */
// Moving one bound host variable into and out of an INI document; shared by
// the bound settings object and the INI data list.
#pragma once

#include "frame/fatal.h"
#include "settings/ini_document.h"

#include <cstddef>
#include <new>

namespace orrery {

// The name fields of a binding record (Section, Tag). A host may fill one to
// its last byte without a terminator: the name is then the whole field, and
// nothing past it is read.
inline constexpr std::size_t kBoundNameField = 100;
using BoundName = const char (&)[kBoundNameField];

// Gets (section, tag) into the variable at addr by its QVDE_ code (3, 6, 7,
// 9; others are skipped). Missing or malformed values leave the variable as
// it was, except that a double takes the number read from the start of a
// malformed value. Texts are cut to QV_INI_STRING_MAX - 1 bytes.
void GetBound(IniText doc, BoundName section, BoundName tag, void *addr, int dataType);

// Puts the variable at addr by its QVDE_ code; others are skipped.
void PutBound(IniText doc, BoundName section, BoundName tag, const void *addr, int dataType);

// Loading and saving a whole list of bindings: any record with the fields
// Addr, Section, Tag and DataType (the settings object's items and the INI
// data list's bindings). The document lives in *doc for the call only. A
// failed allocation on the way is the fatal stop with stop's texts.

// Runs work(document) on a new document; 0 when none can be created.
template <class Work>
int WithDocument(IniText *doc, const AllocStop &stop, Work work) {
    try {
        *doc = Ini_New(1);
        if (!*doc)
            return 0;
        int result = work(*doc);
        Ini_Dispose(*doc);
        *doc = nullptr;
        return result;
    } catch (const std::bad_alloc &) {
        FatalStop(stop);
    }
}

// Reads path and gets every binding of items 0 .. count - 1 into its
// variable, in order. 1 loaded; 0 when there is no document or the file
// cannot be read, every variable unchanged.
template <class Binding>
int OpenBindings(IniText *doc, const char *path, const Binding *items, int count, const AllocStop &stop) {
    return WithDocument(doc, stop, [&](IniText d) {
        if (Ini_ReadFromFile(d, path) != 0)
            return 0;
        for (int i = 0; i < count; ++i)
            GetBound(d, items[i].Section, items[i].Tag, items[i].Addr, items[i].DataType);
        return 1;
    });
}

// Which bindings a save writes: every one, or only those with both a section
// and an item name.
enum class Unnamed { kPut, kSkip };

// Puts items 0 .. count - 1 in order and writes the document to path. 1 once
// a document was made (a failed write is not reported), 0 when there is
// none.
template <class Binding>
int SaveBindings(IniText *doc, const char *path, const Binding *items, int count, Unnamed unnamed,
                 const AllocStop &stop) {
    return WithDocument(doc, stop, [&](IniText d) {
        for (int i = 0; i < count; ++i) {
            const Binding &b = items[i];
            if (unnamed == Unnamed::kPut || (b.Section[0] && b.Tag[0]))
                PutBound(d, b.Section, b.Tag, b.Addr, b.DataType);
        }
        Ini_WriteToFile(d, path);
        return 1;
    });
}

} // namespace orrery
