// SPDX-License-Identifier: MIT
// The INI document's store and its operations: sections and items found by
// name, values put and got. The store's layout is in ini_store.h, the file
// format's text rules in ini_text.h; reading a file is ini_reader.cpp,
// writing one ini_writer.cpp.
#include "settings/ini_store.h"

#include "settings/ini_document.h"

#include "frame/runtime/seams.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace orrery {
namespace ini {
namespace {

std::uint32_t HashedItem(const Doc &doc, std::uint32_t section, Text name, std::uint32_t hash) {
    return doc.sections[section].table.Find(hash, [&](std::uint32_t i) {
        const Doc::Item &it = doc.items[i];
        return SameName(it.name, it.nameLen, name.p, name.n);
    });
}

std::uint32_t HashOfItem(Text name) { return HashName(name.p, name.n); }

const Doc::Item *Find(IniText doc, const char *section, const char *item) {
    if (!doc)
        return nullptr;
    std::uint32_t s = FindSection(*doc, Trimmed(section));
    if (s == UINT32_MAX)
        return nullptr;
    std::uint32_t i = FindItem(*doc, s, Trimmed(item));
    return i == UINT32_MAX ? nullptr : &doc->items[i];
}

// The value of a number or boolean item: empty when missing, empty or blank.
Text NumberText(IniText doc, const char *section, const char *item) {
    const Doc::Item *v = Find(doc, section, item);
    if (!v)
        return Text{};
    for (std::size_t i = 0; i < v->valueLen; ++i)
        if (!IsSpace(static_cast<unsigned char>(v->Value()[i])))
            return Text{v->Value(), v->valueLen};
    return Text{};
}

} // namespace

// ---------------------------------------------------------------------------
// Finding

std::uint32_t FindSection(Doc &doc, Text name) {
    if (doc.cursorSection != UINT32_MAX) {
        const Doc::Section &sec = doc.sections[doc.cursorSection];
        if (SameName(sec.name, sec.nameLen, name.p, name.n))
            return doc.cursorSection;
    }
    std::uint32_t s = doc.sectionTable.Find(HashName(name.p, name.n), [&](std::uint32_t i) {
        const Doc::Section &sec = doc.sections[i];
        return SameName(sec.name, sec.nameLen, name.p, name.n);
    });
    if (s != UINT32_MAX && s != doc.cursorSection) {
        doc.cursorSection = s;
        doc.cursorPos = SIZE_MAX;
    }
    return s;
}

// The item of that name in section s (the first, when a file held two), or
// UINT32_MAX.
std::uint32_t FindItem(Doc &doc, std::uint32_t s, Text name) {
    Doc::Section &sec = doc.sections[s];
    if (sec.indexed)
        return HashedItem(doc, s, name, HashOfItem(name));
    auto nameAt = [&](std::size_t pos) {
        const Doc::Item &it = doc.items[sec.items[pos]];
        return Compare(it.name, it.nameLen, name.p, name.n);
    };
    auto sameAt = [&](std::size_t at) {
        const Doc::Item &it = doc.items[sec.items[at]];
        return SameName(it.name, it.nameLen, name.p, name.n);
    };
    std::size_t pos = SIZE_MAX;
    if (doc.cursorSection == s && doc.cursorPos + 1 < sec.items.size() && sameAt(doc.cursorPos + 1)) {
        pos = doc.cursorPos + 1;
    } else {
        std::size_t lo = 0, hi = sec.items.size();
        while (lo < hi) {
            std::size_t mid = lo + (hi - lo) / 2;
            if (nameAt(mid) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo == sec.items.size() || nameAt(lo) != 0)
            return UINT32_MAX;
        pos = lo;
    }
    if (doc.cursorSection == s)
        doc.cursorPos = pos;
    return sec.items[pos];
}

// Puts the items of a section that is no longer strictly ordered into the
// item table; the first of two same names is the one found.
void IndexSection(Doc &doc, std::uint32_t s) {
    Doc::Section &sec = doc.sections[s];
    sec.table.Reserve(sec.table.count + sec.items.size());
    for (std::uint32_t i : sec.items) {
        const Doc::Item &it = doc.items[i];
        Text name{it.name, it.nameLen};
        const std::uint32_t hash = HashOfItem(name);
        if (HashedItem(doc, s, name, hash) != UINT32_MAX)
            sec.duplicates = true;
        else
            sec.table.Insert(hash, i);
    }
    sec.indexed = true;
    sec.strict = false;
}

// Registers a section (the first of a name is the one found) and returns
// its index.
std::uint32_t AddSection(Doc &doc, Text name) {
    auto index = static_cast<std::uint32_t>(doc.sections.size());
    Doc::Section s;
    s.name = name.p;
    s.nameLen = static_cast<std::uint32_t>(name.n);
    s.hash = HashName(name.p, name.n);
    s.badName = !SectionHoldable(name.p, name.n);
    s.strict = true;
    s.ordered = true;
    s.indexed = false;
    s.duplicates = false;
    s.runsValid = true;
    s.runFlags = 0;
    s.runBytes = 0;
    if (!doc.sectionOrder.empty()) {
        const Doc::Section &last = doc.sections[doc.sectionOrder.back()];
        if (Compare(last.name, last.nameLen, name.p, name.n) > 0)
            doc.sectionsSorted = false;
    }
    doc.sections.push_back(std::move(s));
    doc.sectionOrder.push_back(index);
    if (FindSection(doc, name) == UINT32_MAX)
        doc.sectionTable.Insert(doc.sections[index].hash, index);
    return index;
}

// ---------------------------------------------------------------------------
// Putting

namespace {

// The section of that name, created (its name copied into the arena) when
// there is none.
std::uint32_t SectionFor(Doc &doc, Text name) {
    std::uint32_t s = FindSection(doc, name);
    if (s != UINT32_MAX)
        return s;
    char *copy = doc.arena.Reserve(name.n);
    std::memcpy(copy, name.p, name.n);
    doc.arena.Commit(name.n);
    return AddSection(doc, Text{copy, name.n});
}

// The item's lines formatted into the arena, as they will be written, and
// the item that points into them (*bytes: their length). A long value's
// text is copied first: its lines are pieces of it.
Doc::Item FormattedItem(Doc &doc, Text name, Text value, bool quoted, std::size_t *bytes) {
    const Lines lines = FormatItem(nullptr, name, value, quoted);
    const bool longValue = value.n > kLongValue;
    const std::size_t reserved = (longValue ? value.n : 0) + lines.bytes;
    char *at = doc.arena.Reserve(reserved);
    if (longValue) {
        std::memcpy(at, value.p, value.n);
        value.p = at;
        at += value.n;
    }
    FormatItem(at, name, value, quoted);
    doc.arena.Commit(reserved);
    *bytes = lines.bytes;

    Doc::Item it;
    it.name = at;
    it.nameLen = static_cast<std::uint32_t>(name.n);
    it.valueAt = longValue ? -static_cast<std::int32_t>(value.n) : static_cast<std::int32_t>(name.n + 3 + (quoted ? 1 : 0));
    it.valueLen = static_cast<std::uint32_t>(value.n);
    it.quoted = quoted;
    it.formatted = true;
    it.flags = ItemHoldable(name.p, name.n) ? 0 : Doc::kBadName;
    if (lines.longest > kMaxLine)
        it.flags |= Doc::kTooLong;
    return it;
}

// Whether name comes after every item name of the section.
bool AfterLast(const Doc &doc, const Doc::Section &sec, Text name) {
    if (sec.items.empty())
        return true;
    const Doc::Item &last = doc.items[sec.items.back()];
    return Compare(last.name, last.nameLen, name.p, name.n) < 0;
}

// Replaces the item of it's name in section s, if there is one: it takes
// the old item's place in the order. Where a file held the name more than
// once, the others go.
bool ReplaceItem(Doc &doc, std::uint32_t s, Text name, const Doc::Item &it) {
    Doc::Section &sec = doc.sections[s];
    std::uint32_t old = FindItem(doc, s, name);
    if (sec.duplicates) {
        auto same = [&](std::uint32_t i) {
            return i != old && SameName(doc.items[i].name, doc.items[i].nameLen, name.p, name.n);
        };
        sec.items.erase(std::remove_if(sec.items.begin(), sec.items.end(), same), sec.items.end());
    }
    if (old == UINT32_MAX)
        return false;
    doc.items[old] = it;
    return true;
}

// Adds a new item, its lines bytes long, at the end of section s.
void AppendItem(Doc &doc, std::uint32_t s, const Doc::Item &it, std::size_t bytes) {
    Doc::Section &sec = doc.sections[s];
    if (sec.runsValid) {
        if (!sec.runs.empty() && sec.runs.back().p + sec.runs.back().n == it.name)
            sec.runs.back().n += bytes;
        else
            sec.runs.push_back(Text{it.name, bytes});
        sec.runFlags |= it.flags;
        sec.runBytes += bytes;
    }
    auto index = static_cast<std::uint32_t>(doc.items.size());
    doc.items.push_back(it);
    sec.items.push_back(index);
    if (sec.indexed)
        sec.table.Insert(HashOfItem(Text{it.name, it.nameLen}), index);
}

// Puts the value text (escaped when quoted) under (section, item).
//
// The common case, a new name after the last one of a section in strict
// order (a document built in name order), is a plain append: the section
// stays strict, unhashed, and its lines stay one run in the arena. Any
// other name replaces its item, or is added to a section that from then on
// is hashed and (unless it still came last) sorted when written.
int Put(IniText doc, const char *section, const char *item, Text value, bool quoted) {
    if (!doc)
        return kOutOfMemory;
    const Text name = Trimmed(item);
    // An item keeps its value within 2 GiB of its name.
    if (name.n > INT32_MAX - 8 || value.n > INT32_MAX)
        return kOutOfMemory;
    const std::uint32_t s = SectionFor(*doc, Trimmed(section));
    std::size_t bytes = 0;
    const Doc::Item it = FormattedItem(*doc, name, value, quoted, &bytes);
    Doc::Section &sec = doc->sections[s];
    const bool last = AfterLast(*doc, sec, name);
    if (!(sec.strict && last)) {
        sec.runsValid = false;
        if (ReplaceItem(*doc, s, name, it))
            return 0;
        if (!sec.indexed)
            IndexSection(*doc, s);
        if (!last)
            sec.ordered = false;
    }
    AppendItem(*doc, s, it, bytes);
    return 0;
}

} // namespace
} // namespace ini

using namespace ini;

IniText Ini_New() {
    void *mem = rt::Malloc(sizeof(Doc));
    if (!mem)
        return nullptr;
    return new (mem) Doc();
}

void Ini_Dispose(IniText doc) {
    if (!doc)
        return;
    doc->~Doc();
    std::free(doc);
}

int Ini_PutInt(IniText doc, const char *section, const char *item, int value) {
    char text[16];
    auto r = std::to_chars(text, text + sizeof text, value);
    return Put(doc, section, item, Text{text, static_cast<std::size_t>(r.ptr - text)}, false);
}

int Ini_PutDouble(IniText doc, const char *section, const char *item, double value) {
    char text[32];
    return Put(doc, section, item, Text{text, FormatDoubleInto(text, value)}, false);
}

int Ini_PutBoolean(IniText doc, const char *section, const char *item, int value) {
    return Put(doc, section, item, value ? Text{"True", 4} : Text{"False", 5}, false);
}

int Ini_PutString(IniText doc, const char *section, const char *item, const char *value) {
    if (!doc)
        return ini::kOutOfMemory;
    if (!value)
        value = "";
    std::size_t n = std::strlen(value);
    doc->scratch.resize(n * 4 + 1);
    std::size_t escaped = EscapeInto(doc->scratch.data(), value, n);
    return Put(doc, section, item, Text{doc->scratch.data(), escaped}, true);
}

int Ini_GetInt(IniText doc, const char *section, const char *item, int *value) {
    Text t = NumberText(doc, section, item);
    return t.n == 0 ? 0 : ParseIntText(t, value);
}

int Ini_GetDouble(IniText doc, const char *section, const char *item, double *value) {
    Text t = NumberText(doc, section, item);
    return t.n == 0 ? 0 : ParseDoubleText(t, value);
}

int Ini_GetBoolean(IniText doc, const char *section, const char *item, int *value) {
    Text t = NumberText(doc, section, item);
    return t.n == 0 ? 0 : ParseBooleanText(t, value);
}

int Ini_GetStringCopy(IniText doc, const char *section, const char *item, char **value) {
    if (!value)
        return 0;
    *value = nullptr;
    const Doc::Item *v = Find(doc, section, item);
    if (!v)
        return 0;
    char *copy = static_cast<char *>(rt::Malloc(v->valueLen + 1));
    if (!copy)
        return ini::kOutOfMemory;
    copy[UnescapeInto(copy, v->Value(), v->valueLen)] = '\0';
    *value = copy;
    return 1;
}

int Ini_GetStringInto(IniText doc, const char *section, const char *item, char *buf, std::size_t cap) {
    if (!buf || cap == 0)
        return 0;
    const Doc::Item *v = Find(doc, section, item);
    if (!v)
        return 0;
    // The decoding up to a zero byte; a text that does not fit is cut to
    // cap - 1 bytes on a character boundary (a lead byte at the end goes when
    // the byte after it would have made a character with it).
    const std::size_t limit = cap - 1;
    Sink sink{buf, buf + limit, true};
    std::size_t n = UnescapeInto(sink, v->Value(), v->valueLen);
    if (sink.full) {
        std::size_t i = 0;
        while (i < limit) {
            std::size_t w = cp949::CharLen(buf, i, limit);
            if (w == 1 && i + 1 == limit && cp949::IsLeadByte(static_cast<unsigned char>(buf[i])) &&
                cp949::IsTrailByte(static_cast<unsigned char>(sink.next)))
                break;
            i += w;
        }
        n = i;
    }
    buf[n] = '\0';
    return 1;
}

void Ini_ReserveItems(IniText doc, std::size_t count) {
    if (doc)
        doc->items.reserve(doc->items.size() + count);
}

int Ini_NumberOfSections(IniText doc) { return doc ? static_cast<int>(doc->sections.size()) : 0; }

int Ini_NumberOfItems(IniText doc, const char *section) {
    if (!doc)
        return 0;
    std::uint32_t s = FindSection(*doc, Trimmed(section));
    return s == UINT32_MAX ? 0 : static_cast<int>(doc->sections[s].items.size());
}

void Ini_ForEach(IniText doc, const std::function<void(const std::string &)> &section,
                 const std::function<void(const std::string &, const std::string &, bool)> &item) {
    if (!doc)
        return;
    SortNames(*doc); // the order the writer writes in
    for (std::uint32_t s : doc->sectionOrder) {
        const Doc::Section &sec = doc->sections[s];
        section(std::string(sec.name, sec.nameLen));
        for (std::uint32_t i : sec.items) {
            const Doc::Item &it = doc->items[i];
            item(std::string(it.name, it.nameLen), std::string(it.Value(), it.valueLen), it.quoted);
        }
    }
}

int Ini_PutStored(IniText doc, const char *section, const char *item, const std::string &text, bool quoted) {
    return Put(doc, section, item, Text{text.data(), text.size()}, quoted);
}

} // namespace orrery
