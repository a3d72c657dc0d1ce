/* SPDX-License-Identifier: MIT */
// Whole INI files for the orrery tool: what a host cannot do through the
// exported functions, which read and write only the items it binds. Lists
// every section and item of a file, saves bindings into a file while keeping
// everything else it holds, removes items or sections, and rewrites a file
// in the library's form. Every write goes through the INI document's writer
// (the old file stays whole until the new one is complete). Internal C++
// API; nothing here is exported, and this is the only settings header the
// tool includes.
#pragma once

#include "orrery.h"

#include "frame/status.h"

#include <string>
#include <vector>

namespace orrery::ini_listing {

// The operations below answer with the library's Status: kDone (names the
// file cannot hold may have been left out, see below), kNotFound (no such
// section or item; the file was not touched), kCannotRead (the file cannot be
// opened or read), kCannotWrite (the new file could not be written; the old
// one is as it was) or kBusy (another edit held the file's lock for longer
// than kLockWaitMs).

// SaveKeeping, Unset and Rewrite take the edit lock of the file they write
// (the file's real path + ".lock", see rt::EditLock) for their whole
// read-modify-write, so that edits by several processes at once all land;
// they wait this long for another edit to end.
inline constexpr int kLockWaitMs = 5000;

// The longest line, in bytes before its end, that the reader keeps whole;
// the rest of a longer line is not read.
std::size_t LongestLineKept();

struct Item {
    std::string name;
    std::string stored; // the value as the file holds it (escaped when quoted)
    std::string value;  // decoded when quoted, else the same as stored
    bool quoted;        // a string value
};

struct Section {
    std::string name;
    std::vector<Item> items;
};

// Every section and item of the file at path, in the document's order (by
// name, case-insensitive; long values joined).
Status List(const char *path, std::vector<Section> *sections);

// kDone when the file holds the item (names compared as the exported
// readers compare them), kNotFound when it does not.
Status Find(const char *path, const char *section, const char *item);

// The writes below leave out what the file cannot hold and write everything
// else (Ini_WriteToFile); with leftOut, each left-out section is named there
// as "[section]" and each item as "[section] item".

// QV_INIDATA2_LIST_Save that keeps the rest of the file: bindings
// 0..count-1 (made with QV_INIDATA2_Add) are put into the document read from
// path, or into an empty one when no file is there, and the whole is written
// back.
Status SaveKeeping(const char *path, const QV_INIDATA2 *bindings, int count,
                   std::vector<std::string> *leftOut = nullptr);

// Removes the item (every item of that name in every section of that
// name), or the whole section when item is NULL, and writes the file back;
// a section left without items is not written. Where the file repeats a
// section or an item, the first (the one every reader finds) is kept.
Status Unset(const char *path, const char *section, const char *item, std::vector<std::string> *leftOut = nullptr);

// Reads in and writes it to out (which may be in) in the library's form:
// sorted, " = " separators, quoted strings, long values split, CRLF. Lines
// the reader skips (comments, malformed lines) are not kept.
Status Rewrite(const char *in, const char *out, std::vector<std::string> *leftOut = nullptr);

// The system's error number (an errno value) of this thread's last file
// operation here that failed with kCannotRead or kCannotWrite; 0 when the
// last one succeeded.
int LastErrorCode();

} // namespace orrery::ini_listing
