// SPDX-License-Identifier: MIT
// Writing a document as an INI file: sections and items put in name order,
// the whole file formatted into one buffer (the lines of put items copied
// as the arena holds them), then put in place of the target in one step.
#include "settings/ini_store.h"

#include "settings/ini_document.h"

#include "frame/runtime/os.h"
#include "frame/runtime/process.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orrery {
namespace ini {

void SortNames(Doc &doc) {
    auto sortBy = [](std::vector<std::uint32_t> &order, auto nameOf) {
        for (std::size_t i = 1; i < order.size(); ++i) {
            Text a = nameOf(order[i - 1]), b = nameOf(order[i]);
            if (Compare(a.p, a.n, b.p, b.n) > 0) {
                std::vector<std::pair<std::uint64_t, std::uint32_t>> keys;
                keys.reserve(order.size());
                for (std::uint32_t k : order) {
                    Text t = nameOf(k);
                    keys.emplace_back(KeyPrefix(t.p, t.n), k);
                }
                std::stable_sort(keys.begin(), keys.end(), [&](const auto &x, const auto &y) {
                    if (x.first != y.first)
                        return x.first < y.first;
                    Text tx = nameOf(x.second), ty = nameOf(y.second);
                    return Compare(tx.p, tx.n, ty.p, ty.n) < 0;
                });
                for (std::size_t k = 0; k < order.size(); ++k)
                    order[k] = keys[k].second;
                return;
            }
        }
    };
    if (!doc.sectionsSorted) {
        sortBy(doc.sectionOrder, [&doc](std::uint32_t s) { return Text{doc.sections[s].name, doc.sections[s].nameLen}; });
        doc.sectionsSorted = true;
    }
    for (Doc::Section &sec : doc.sections)
        if (!sec.ordered) {
            sortBy(sec.items, [&doc](std::uint32_t i) { return Text{doc.items[i].name, doc.items[i].nameLen}; });
            sec.ordered = true;
        }
}

namespace {

// The bytes of an item as written, measuring (and flagging) items that were
// read rather than put.
std::size_t ItemBytes(Doc::Item &it) {
    if (it.lineLen == 0) {
        Lines lines = FormatItem(nullptr, Text{it.name, it.nameLen}, Text{it.value, it.valueLen}, it.quoted);
        if (lines.longest > kMaxLine)
            it.flags |= Doc::kTooLong;
        if (!ItemHoldable(it.name, it.nameLen))
            it.flags |= Doc::kBadName;
        return lines.bytes;
    }
    return it.lineLen;
}

// The lines of a section's items, as far as possible in runs that lie one
// after another in the arena; items the file cannot hold are left out.
char *CopyItems(const Doc &doc, const Doc::Section &sec, char *o) {
    const char *run = nullptr, *runEnd = nullptr;
    auto flush = [&]() {
        if (run != runEnd)
            std::memcpy(o, run, static_cast<std::size_t>(runEnd - run));
        o += runEnd - run;
        run = runEnd = nullptr;
    };
    for (std::uint32_t i : sec.items) {
        const Doc::Item &it = doc.items[i];
        if (it.flags)
            continue;
        if (it.lineLen && it.name == runEnd) {
            runEnd += it.lineLen;
            continue;
        }
        flush();
        if (it.lineLen) {
            run = it.name;
            runEnd = it.name + it.lineLen;
        } else {
            o += FormatItem(o, Text{it.name, it.nameLen}, Text{it.value, it.valueLen}, it.quoted).bytes;
        }
    }
    flush();
    return o;
}

// The whole file: sections in order, each "[name]", its items, an empty
// line. A section whose name the file cannot hold, and an item whose name
// it cannot hold or whose line is longer than the reader takes, are left
// out (named in *leftOut, when given); everything else is written.
std::unique_ptr<char[]> FormatFile(Doc &doc, std::size_t *size, std::vector<std::string> *leftOut) {
    SortNames(doc);
    auto name = [](const char *p, std::size_t n) { return std::string(p, n); };
    std::size_t total = 0;
    for (std::uint32_t s : doc.sectionOrder) {
        Doc::Section &sec = doc.sections[s];
        if (sec.badName) {
            if (leftOut)
                leftOut->push_back("[" + name(sec.name, sec.nameLen) + "]");
            continue;
        }
        total += sec.nameLen + 4 + 2;
        if (sec.runsValid && !sec.runFlags) {
            total += sec.runBytes;
            continue;
        }
        for (std::uint32_t i : sec.items) {
            Doc::Item &it = doc.items[i];
            std::size_t bytes = ItemBytes(it);
            if (!it.flags)
                total += bytes;
            else if (leftOut)
                leftOut->push_back("[" + name(sec.name, sec.nameLen) + "] " + name(it.name, it.nameLen));
        }
    }
    std::unique_ptr<char[]> out(new char[total ? total : 1]);
    char *o = out.get();
    for (std::uint32_t s : doc.sectionOrder) {
        const Doc::Section &sec = doc.sections[s];
        if (sec.badName)
            continue;
        *o++ = '[';
        std::memcpy(o, sec.name, sec.nameLen);
        o += sec.nameLen;
        std::memcpy(o, "]\r\n", 3);
        o += 3;
        if (sec.runsValid && !sec.runFlags) {
            for (const Text &run : sec.runs) {
                std::memcpy(o, run.p, run.n);
                o += run.n;
            }
        } else {
            o = CopyItems(doc, sec, o);
        }
        o[0] = '\r';
        o[1] = '\n';
        o += 2;
    }
    *size = total;
    return out;
}

// The temporary file's name beside the target: ini$$0.TMP .. ini$$999.TMP.
std::string TemporaryName(const std::string &dir, const std::string &, int n) {
    return dir + "ini$$" + std::to_string(n) + ".TMP";
}

// Puts the formatted file in place through the safe replace: the old file
// stays whole until the new one is complete, and there is no moment without
// a settings file.
int ReplaceWith(const std::string &target, const char *bytes, std::size_t size) {
    auto write = [&](std::FILE *fp) { return rt::WriteAll(fp, bytes, size); };
    return rt::SafeReplace(target, TemporaryName, write) == rt::kReplaceDone ? 0 : kFileError;
}

} // namespace
} // namespace ini

using namespace ini;

int Ini_WriteToFile(IniText doc, const char *path) { return Ini_WriteToFile(doc, path, nullptr); }

int Ini_WriteToFile(IniText doc, const char *path, std::vector<std::string> *leftOut) {
    if (!doc || !path || !*path)
        return kFileError;
    const std::string target(path);
    if (!rt::CanWriteFile(rt::ResolvedPath(target)))
        return kFileError;
    std::size_t size = 0;
    std::unique_ptr<char[]> bytes = FormatFile(*doc, &size, leftOut);
    return ReplaceWith(target, bytes.get(), size);
}

} // namespace orrery
