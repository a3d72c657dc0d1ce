// SPDX-License-Identifier: MIT
// The store of an INI document, shared by the document's operations
// (ini_store.cpp), its reader (ini_reader.cpp) and its writer
// (ini_writer.cpp). Internal; the operations are declared in
// ini_document.h.
//
// One arena holds every text of a document: a file read is one block of it
// (names and values stay views into it), and each Put appends the item's
// finished lines, so that writing is one copy per item into one buffer and
// one write. Names are found through hash tables over their case-folded
// form, or, in a section whose names are in strict order (any file this
// library wrote), by that order; the name order is kept lazily (checked,
// and sorted by a folded key prefix, only when a file is written).
#pragma once

#include "orrery.h"

#include "settings/ini_text.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The document behind an IniText handle.
struct IniStructForwardReferenceTag {
    // Blocks of text that never move, so views into them stay valid.
    class Arena {
      public:
        // Room for n bytes at the end of the current block (a new block when
        // it lacks the room); Commit then keeps what was used of it.
        char *Reserve(std::size_t n) {
            if (!cur_ || cap_ - used_ < n) {
                std::size_t size = n > kBlock ? n : kBlock;
                blocks_.emplace_back(new char[size]);
                cur_ = blocks_.back().get();
                used_ = 0;
                cap_ = size;
            }
            return cur_ + used_;
        }
        void Commit(std::size_t n) { used_ += n; }
        // A block of its own of exactly n bytes (a whole file), leaving the
        // current block as it is.
        char *Block(std::size_t n) {
            blocks_.emplace_back(new char[n ? n : 1]);
            return blocks_.back().get();
        }

      private:
        static constexpr std::size_t kBlock = 65536;
        std::vector<std::unique_ptr<char[]>> blocks_;
        char *cur_ = nullptr;
        std::size_t used_ = 0, cap_ = 0;
    };

    enum : std::uint8_t { kBadName = 1, kTooLong = 2 };

    // 24 bytes: a file's items are most of a document's memory besides the
    // file itself. The value lies near the name (in its line, in the lines
    // put, or just after the name where a long value was joined).
    struct Item {
        const char *name;
        std::int32_t valueAt; // the value (escaped for strings) at name + valueAt
        std::uint32_t nameLen;
        std::uint32_t valueLen;
        bool quoted;
        bool formatted;     // put: its lines as written start at name
        std::uint8_t flags; // kBadName, kTooLong (set when put, or checked before a write)
        const char *Value() const { return name + valueAt; }
    };

    // Open addressing over (hash, index + 1) words (0 is empty), at most
    // half full.
    struct Table {
        std::vector<std::uint64_t> slots;
        std::size_t count = 0;

        void Insert(std::uint32_t hash, std::uint32_t index) {
            Reserve(count + 1);
            Place(hash, index);
        }
        // Room for n entries in all.
        void Reserve(std::size_t n) {
            if (n * 2 <= slots.size())
                return;
            std::size_t size = 32;
            while (size < n * 2)
                size *= 2;
            std::vector<std::uint64_t> old(size, 0);
            old.swap(slots);
            count = 0;
            for (std::uint64_t s : old)
                if (s)
                    Place(static_cast<std::uint32_t>(s >> 32), static_cast<std::uint32_t>(s) - 1);
        }
        // The first entry of that hash that match(index) accepts, or
        // UINT32_MAX.
        template <class Match> std::uint32_t Find(std::uint32_t hash, Match match) const {
            if (slots.empty())
                return UINT32_MAX;
            std::size_t mask = slots.size() - 1;
            for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
                std::uint64_t s = slots[i];
                if (!s)
                    return UINT32_MAX;
                if (static_cast<std::uint32_t>(s >> 32) == hash && match(static_cast<std::uint32_t>(s) - 1))
                    return static_cast<std::uint32_t>(s) - 1;
            }
        }

      private:
        void Place(std::uint32_t hash, std::uint32_t index) {
            std::size_t mask = slots.size() - 1;
            std::size_t i = hash & mask;
            while (slots[i])
                i = (i + 1) & mask;
            slots[i] = (static_cast<std::uint64_t>(hash) << 32) | (index + 1u);
            ++count;
        }
    };

    struct Section {
        const char *name;
        std::uint32_t nameLen;
        std::uint32_t hash;
        bool badName;
        // Items in strictly ascending name order: found by their order (the
        // one after the last found, else a binary search), not hashed.
        bool strict;
        bool ordered;    // items in the order they are written in
        bool indexed;    // items in the section's table (once not strict)
        bool duplicates; // two items of one name (read from a file)
        std::vector<std::uint32_t> items;
        // Items by the hash of their folded name, once indexed.
        Table table;
        // While items are only put, each after the last, their lines lie in
        // the arena in the order they are written in: the writer copies
        // these runs without visiting the items.
        bool runsValid;
        std::uint32_t runFlags; // the flags of those items, or-ed
        std::size_t runBytes;
        std::vector<orrery::IniView> runs;
    };

    Arena arena;
    std::vector<Item> items;
    std::vector<Section> sections;
    std::vector<std::uint32_t> sectionOrder; // sections in name order, once sorted
    bool sectionsSorted = true;
    Table sectionTable;
    // The last section and item position found: lookups in file order find
    // the next item without a search.
    std::uint32_t cursorSection = UINT32_MAX;
    std::size_t cursorPos = 0;
    std::vector<char> scratch; // escapes on their way into the arena
};

namespace orrery {
namespace ini {

using Doc = IniStructForwardReferenceTag;

// The section of that name, or UINT32_MAX.
std::uint32_t FindSection(Doc &doc, Text name);
// The item of that name in section s (the first, when a file held two), or
// UINT32_MAX.
std::uint32_t FindItem(Doc &doc, std::uint32_t s, Text name);
// Registers a section whose name lies in the arena (the first of a name is
// the one found) and returns its index.
std::uint32_t AddSection(Doc &doc, Text name);
// Puts the items of a section that is not in strict name order into the
// item table; the first of two same names is the one found.
void IndexSection(Doc &doc, std::uint32_t s);

// Reads a file's bytes (kept by the document) into it.
void Parse(Doc &doc, const char *p, std::size_t size);
// Puts sections and items in name order (equal names keep their order).
void SortNames(Doc &doc);

} // namespace ini
} // namespace orrery
