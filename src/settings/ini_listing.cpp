// SPDX-License-Identifier: MIT
// Whole INI files for the orrery tool, over the INI document.
#include "settings/ini_listing.h"

#include "frame/runtime/last_error.h"
#include "frame/runtime/os.h"
#include "settings/ini_document.h"
#include "settings/settings_io.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>

namespace orrery::ini_listing {
namespace {

// Each operation loads a whole file into a document of its own and works on that copy in memory.
// The ones that change a file take the edit lock of the file they write before they read, and keep
// it until the new file is written, so no other edit under the same lock can fall in between.
// Results come back as a Status, and the errno behind a failed read or lock is noted separately
// for LastErrorCode.
struct Dispose {
    void operator()(IniText doc) const { Ini_Dispose(doc); }
};
using Document = std::unique_ptr<std::remove_pointer_t<IniText>, Dispose>;

// The document of the file at path; NULL when it cannot be read. With
// missingIsEmpty, a path where no file exists gives an empty document.
Document Read(const char *path, bool missingIsEmpty = false) {
    Document doc(Ini_New());
    if (!doc || !path)
        return nullptr;
    // Only a path with no file gives the empty document. A file that exists but cannot be read
    // still ends as NULL below, so a save never replaces it with the bindings alone.
    if (missingIsEmpty && rt::GetFileAttrs(path) == -1)
        return doc;
    return Ini_ReadFromFile(doc.get(), path) == 0 ? std::move(doc) : nullptr;
}

// Takes the edit lock of the file at path; kDone when held.
Status Lock(rt::EditLock *lock, const char *path) {
    if (!path)
        return Status::kCannotWrite;
    // Cleared first, so that the number noted after a failed Take comes from this attempt and not
    // from an earlier call.
    rt::ClearSystemError();
    Status taken = lock->Take(rt::ResolvedPath(path), kLockWaitMs);
    if (taken == Status::kCannotWrite)
        rt::NoteFileFailure(std::string(path) + ".lock", rt::SystemErrno());
    return taken;
}

// Names left out still count as kDone, because Ini_WriteToFile returns 0 for them; only leftOut
// tells the caller.
Status Write(const Document &doc, const char *path, std::vector<std::string> *leftOut) {
    return Ini_WriteToFile(doc.get(), path, leftOut) == 0 ? Status::kDone : Status::kCannotWrite;
}

} // namespace

Status List(const char *path, std::vector<Section> *sections) {
    Document doc = Read(path);
    if (!doc)
        return Status::kCannotRead;
    // Cleared only after the read succeeded: on kCannotRead the caller's list keeps what it held.
    sections->clear();
    Ini_ForEach(
        doc.get(), [&](const std::string &name) { sections->push_back(Section{name, {}}); },
        [&](const std::string &name, const std::string &text, bool quoted) {
            // back() relies on Ini_ForEach announcing a section before its items.
            sections->back().items.push_back(Item{name, text, quoted ? ini::Unescape(text) : text, quoted});
        });
    return Status::kDone;
}

Status Find(const char *path, const char *section, const char *item) {
    Document doc = Read(path);
    if (!doc)
        return Status::kCannotRead;
    char *value = nullptr;
    Ini_GetStringCopy(doc.get(), section, item, &value);
    // The pointer decides, not the text: an item stored as "" yields an empty copy and counts as
    // found.
    bool found = value != nullptr;
    std::free(value);
    return found ? Status::kDone : Status::kNotFound;
}

Status SaveKeeping(const char *path, const QV_INIDATA2 *bindings, int count, std::vector<std::string> *leftOut) {
    rt::EditLock lock;
    if (Status r = Lock(&lock, path); r != Status::kDone)
        return r;
    Document doc = Read(path, true);
    if (!doc)
        return Status::kCannotRead;
    for (int i = 0; i < count; ++i)
        PutBound(doc.get(), bindings[i].Section, bindings[i].Tag, bindings[i].Addr, bindings[i].DataType);
    return Write(doc, path, leftOut);
}

Status Unset(const char *path, const char *section, const char *item, std::vector<std::string> *leftOut) {
    rt::EditLock lock;
    if (Status r = Lock(&lock, path); r != Status::kDone)
        return r;
    Document doc = Read(path);
    if (!doc)
        return Status::kCannotRead;
    // The document again without what goes. Where a hand-edited file repeats
    // a section or an item, the first is the one every reader finds, and the
    // one kept.
    Document kept(Ini_New());
    if (!kept)
        return Status::kCannotRead;
    const std::string sectionName = ini::TrimName(section), itemName = item ? ini::TrimName(item) : std::string();
    std::string current;
    bool target = false, removed = false;
    Ini_ForEach(
        doc.get(),
        [&](const std::string &name) {
            current = name;
            // Stays in force for the items that follow, until the next section is announced; a
            // repeated section sets it again, so its items go too.
            target = ini::CompareNames(name, sectionName) == 0;
        },
        [&](const std::string &name, const std::string &text, bool quoted) {
            if (target && (!item || ini::CompareNames(name, itemName) == 0)) {
                removed = true;
                return;
            }
            char *value = nullptr;
            // Ini_PutStored replaces an item of the same name, so without this lookup the last
            // repeat would win. With x = 1 visited before X = 2, the second finds the first and is
            // dropped.
            Ini_GetStringCopy(kept.get(), current.c_str(), name.c_str(), &value);
            if (value)
                std::free(value);
            else
                Ini_PutStored(kept.get(), current.c_str(), name.c_str(), text, quoted);
        });
    // When nothing matched, the file is not rewritten.
    return removed ? Write(kept, path, leftOut) : Status::kNotFound;
}

std::size_t LongestLineKept() { return ini::kMaxLine; }

Status Rewrite(const char *in, const char *out, std::vector<std::string> *leftOut) {
    rt::EditLock lock;
    // Only the file written is locked. Since in is read completely before out is written, both may
    // be the same path.
    if (Status r = Lock(&lock, out); r != Status::kDone)
        return r;
    Document doc = Read(in);
    if (!doc)
        return Status::kCannotRead;
    return Write(doc, out, leftOut);
}

int LastErrorCode() { return rt::LastFileError(nullptr); }

} // namespace orrery::ini_listing
