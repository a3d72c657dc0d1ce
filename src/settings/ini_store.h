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

    struct Item {
        const char *name;
        const char *value; // escaped for strings
        std::uint32_t nameLen;
        std::uint32_t valueLen;
        std::uint32_t lineLen; // the lines as written, starting at name; 0: not formatted yet
        std::uint32_t hash;    // of the folded name and the section
        std::uint32_t section;
        bool quoted;
        std::uint8_t flags;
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
        bool indexed;    // items in the item table (once not strict)
        bool duplicates; // two items of one name (read from a file)
        std::vector<std::uint32_t> items;
        // While items are only put, each after the last, their lines lie in
        // the arena in the order they are written in: the writer copies
        // these runs without visiting the items.
        bool runsValid;
        std::uint32_t runFlags; // the flags of those items, or-ed
        std::size_t runBytes;
        std::vector<orrery::IniView> runs;
    };

    // Open addressing over indices + 1 (0 is empty), at most half full.
    struct Table {
        std::vector<std::uint32_t> slots;
        std::size_t count = 0;

        template <class HashOf> void Insert(std::uint32_t hash, std::uint32_t index, HashOf hashOf) {
            Reserve(count + 1, hashOf);
            Place(hash, index);
        }
        // Room for n entries in all.
        template <class HashOf> void Reserve(std::size_t n, HashOf hashOf) {
            if (n * 2 <= slots.size())
                return;
            std::size_t size = 32;
            while (size < n * 2)
                size *= 2;
            std::vector<std::uint32_t> old(size, 0);
            old.swap(slots);
            count = 0;
            for (std::uint32_t s : old)
                if (s)
                    Place(hashOf(s - 1), s - 1);
        }
        template <class Match> std::uint32_t Find(std::uint32_t hash, Match match) const {
            if (slots.empty())
                return UINT32_MAX;
            std::size_t mask = slots.size() - 1;
            for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
                std::uint32_t s = slots[i];
                if (!s)
                    return UINT32_MAX;
                if (match(s - 1))
                    return s - 1;
            }
        }

      private:
        void Place(std::uint32_t hash, std::uint32_t index) {
            std::size_t mask = slots.size() - 1;
            std::size_t i = hash & mask;
            while (slots[i])
                i = (i + 1) & mask;
            slots[i] = index + 1;
            ++count;
        }
    };

    Arena arena;
    std::vector<Item> items;
    std::vector<Section> sections;
    std::vector<std::uint32_t> sectionOrder; // sections in name order, once sorted
    bool sectionsSorted = true;
    Table sectionTable, itemTable;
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
