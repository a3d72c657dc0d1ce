/* SPDX-License-Identifier: MIT */
// The in-memory INI document behind the settings files of the bound settings
// object and the INI data list. Internal C++ API; nothing here is exported.
//
// A document holds sections, and each section items, in case-insensitive
// name order (ASCII letters fold to lower case, every other byte compares by
// its unsigned value). A file is read in one pass over one buffer that the
// document keeps (names and values are views into it); each Put formats its
// item's lines at once, and a write streams them out through a 64 KiB buffer
// (ini_writer.cpp). Lookups in a section whose names are in strict order (any file
// this library wrote) follow that order, other sections are hashed on the
// case-folded names. Text is CP949: a lead byte (0x81..0xFE) and the byte
// after it, whatever that is, are one character for every scan of the
// format, never split, altered or folded.
#pragma once

#include "orrery.h"

#include "frame/cp949.h"
#include "frame/runtime/codes.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace orrery {

// Results of the document operations: 0 or more success, negative error.
namespace ini {
inline constexpr int kInvalidValue = -1; // a Get found a value it cannot convert
using rt::kFileError;   // the file cannot be read or written
using rt::kOutOfMemory; // the document cannot grow

// Values longer than this many bytes are written as numbered "Line" items.
inline constexpr std::size_t kLongValue = 80;
// Longest line the reader looks at; the rest of a longer line is skipped.
inline constexpr std::size_t kMaxLine = 255;
} // namespace ini

// A new, empty document; NULL when it cannot be allocated.
IniText Ini_New();
void Ini_Dispose(IniText doc);

// Puts replace an item of the same name and create the section on demand.
int Ini_PutInt(IniText doc, const char *section, const char *item, int value);
int Ini_PutDouble(IniText doc, const char *section, const char *item, double value);
int Ini_PutBoolean(IniText doc, const char *section, const char *item, int value);
int Ini_PutString(IniText doc, const char *section, const char *item, const char *value);

// Writes through a temporary file in the target's directory that then
// replaces the target in one step: on any error the old file is untouched.
// What the format cannot hold is left out and everything else is written:
// a section whose name holds a line break or a zero byte, ends in a lone
// lead byte or makes a header longer than the reader takes (its items go
// with it), and an item whose name holds one of those, holds '=', begins
// with ';' or '[', or whose line is longer than the reader takes. '[' and
// ']' inside a section name are held (the reader takes the name up to the
// last ']'). No name is ever written as something else. With leftOut, each
// left-out section is named there as "[section]" and each item as
// "[section] item". 0 written, kFileError when the file cannot be written.
int Ini_WriteToFile(IniText doc, const char *path);
int Ini_WriteToFile(IniText doc, const char *path, std::vector<std::string> *leftOut);
// 0 when read, negative when the file cannot be opened or read.
int Ini_ReadFromFile(IniText doc, const char *path);

// 1 found and stored, 0 missing (variable unchanged), negative when the
// value does not convert (variable unchanged, except that a double receives
// the number read from the start of the text).
int Ini_GetInt(IniText doc, const char *section, const char *item, int *value);
int Ini_GetDouble(IniText doc, const char *section, const char *item, double *value);
int Ini_GetBoolean(IniText doc, const char *section, const char *item, int *value);
// *value is a malloc'ed copy of the decoded text (release with free), or NULL
// when the item is missing.
int Ini_GetStringCopy(IniText doc, const char *section, const char *item, char **value);
// The decoded text straight into buf of cap bytes (cap >= 1), cut at a
// character boundary so that the terminator fits, exactly as the copy of
// Ini_GetStringCopy passed through cp949::CopyBounded would be; no
// allocation. 1 found, 0 missing (buf unchanged).
int Ini_GetStringInto(IniText doc, const char *section, const char *item, char *buf, std::size_t cap);

// Room for count more items, for a caller about to put that many (the
// item table then grows once, not by doubling).
void Ini_ReserveItems(IniText doc, std::size_t count);

// Counts, for tests and tools.
int Ini_NumberOfSections(IniText doc);
int Ini_NumberOfItems(IniText doc, const char *section);

// For tools that list or edit whole documents (settings/ini_listing.h).
// Walks the document in its written order: section(name) for every
// section, then item(name, text, quoted) for each of its items, text as
// stored (escaped when quoted).
void Ini_ForEach(IniText doc, const std::function<void(const std::string &)> &section,
                 const std::function<void(const std::string &, const std::string &, bool)> &item);
// Puts a value text as the document stores it (escaped when quoted), such as
// Ini_ForEach gives, replacing an item of the same name.
int Ini_PutStored(IniText doc, const char *section, const char *item, const std::string &text, bool quoted);

namespace ini {

// Name order of sections and items: ASCII letters fold to lower case (so
// the six bytes between 'Z' and 'a' sort before the letters), other bytes
// compare unsigned; the second byte of a double-byte character never folds.
// <0, 0, >0.
int CompareNames(const std::string &a, const std::string &b);

// A name as the document keeps it: without surrounding white space, where
// a blank after a lead byte is the second byte of its character and stays.
std::string TrimName(const char *name);

// The escaped form of a string value and its decoding.
std::string Escape(const std::string &text);
std::string Unescape(const std::string &escaped);
// The text written for a double: "%.16g" when that reads back as the same
// number, otherwise "%.17g"; infinities and NaN as Inf, -Inf and NaN.
std::string FormatDouble(double value);

} // namespace ini
} // namespace orrery
