// SPDX-License-Identifier: MIT
// Writing a document as an INI file: sections and items put in name order,
// then the file written through a buffer (the lines of put items copied
// as the arena holds them, in runs) in place of the target in one step.
#include "settings/ini_store.h"

#include "settings/ini_document.h"

#include "frame/runtime/last_error.h"
#include "frame/runtime/os.h"

#include <algorithm>
#include <cerrno>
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

// Flags an item that was read rather than put as its lines demand.
void FlagItem(Doc::Item &it) {
    if (it.formatted)
        return; // flagged when it was put
    Lines lines = FormatItem(nullptr, Text{it.name, it.nameLen}, Text{it.Value(), it.valueLen}, it.quoted);
    if (lines.longest > kMaxLine)
        it.flags |= Doc::kTooLong;
    if (!ItemHoldable(it.name, it.nameLen))
        it.flags |= Doc::kBadName;
}

// The file's bytes on their way out: pieces gather in a buffer of 64 KiB
// that goes out whole; a piece at least that long goes straight through.
// The first failed write ends the output.
class Output {
  public:
    explicit Output(std::FILE *fp) : fp_(fp), buffer_(new char[kSize]) {}
    void Put(const char *p, std::size_t n) {
        if (n > kSize - used_)
            Flush();
        if (n >= kSize) {
            ok_ = ok_ && rt::WriteAll(fp_, p, n);
            return;
        }
        std::memcpy(buffer_.get() + used_, p, n);
        used_ += n;
    }
    // Whether every byte went out.
    bool Finish() {
        Flush();
        return ok_;
    }

  private:
    static constexpr std::size_t kSize = 65536;
    void Flush() {
        ok_ = ok_ && rt::WriteAll(fp_, buffer_.get(), used_);
        used_ = 0;
    }
    std::FILE *fp_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    bool ok_ = true;
};

// The lines of a section's items, as far as possible in runs that lie one
// after another in the arena; items the file cannot hold are left out.
void PutItems(const Doc &doc, const Doc::Section &sec, Output &out) {
    const char *run = nullptr, *runEnd = nullptr;
    std::vector<char> lines; // an item that was read, formatted
    auto flush = [&]() {
        if (run != runEnd)
            out.Put(run, static_cast<std::size_t>(runEnd - run));
        run = runEnd = nullptr;
    };
    for (std::uint32_t i : sec.items) {
        const Doc::Item &it = doc.items[i];
        if (it.flags)
            continue;
        const Text name{it.name, it.nameLen}, value{it.Value(), it.valueLen};
        const std::size_t bytes = FormatItem(nullptr, name, value, it.quoted).bytes;
        if (it.formatted && it.name == runEnd) {
            runEnd += bytes;
            continue;
        }
        flush();
        if (it.formatted) {
            run = it.name;
            runEnd = it.name + bytes;
        } else {
            lines.resize(bytes);
            out.Put(lines.data(), FormatItem(lines.data(), name, value, it.quoted).bytes);
        }
    }
    flush();
}

// Puts the document in name order and flags what the file cannot hold: a
// section whose name it cannot hold, and an item whose name it cannot hold
// or whose line is longer than the reader takes (named in *leftOut, when
// given).
void Prepare(Doc &doc, std::vector<std::string> *leftOut) {
    SortNames(doc);
    auto name = [](const char *p, std::size_t n) { return std::string(p, n); };
    for (std::uint32_t s : doc.sectionOrder) {
        Doc::Section &sec = doc.sections[s];
        if (sec.badName) {
            if (leftOut)
                leftOut->push_back("[" + name(sec.name, sec.nameLen) + "]");
            continue;
        }
        if (sec.runsValid && !sec.runFlags)
            continue;
        for (std::uint32_t i : sec.items) {
            Doc::Item &it = doc.items[i];
            FlagItem(it);
            if (it.flags && leftOut)
                leftOut->push_back("[" + name(sec.name, sec.nameLen) + "] " + name(it.name, it.nameLen));
        }
    }
}

// The whole file: sections in order, each "[name]", its items, an empty
// line; what Prepare flagged is left out.
bool WriteFile(const Doc &doc, std::FILE *fp) {
    Output out(fp);
    for (std::uint32_t s : doc.sectionOrder) {
        const Doc::Section &sec = doc.sections[s];
        if (sec.badName)
            continue;
        out.Put("[", 1);
        out.Put(sec.name, sec.nameLen);
        out.Put("]\r\n", 3);
        if (sec.runsValid && !sec.runFlags) {
            for (const Text &run : sec.runs)
                out.Put(run.p, run.n);
        } else {
            PutItems(doc, sec, out);
        }
        out.Put("\r\n", 2);
    }
    return out.Finish();
}

// The temporary file's name beside the target: ini$$0.TMP .. ini$$999.TMP.
std::string TemporaryName(const std::string &dir, const std::string &, int n) {
    return dir + "ini$$" + std::to_string(n) + ".TMP";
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
    std::vector<std::string> own;
    std::vector<std::string> &left = leftOut ? *leftOut : own;
    const std::size_t before = left.size();
    Prepare(*doc, &left);
    // Through the safe replace: the old file stays whole until the new one
    // is complete, and there is no moment without a settings file.
    auto write = [doc](std::FILE *fp) { return WriteFile(*doc, fp); };
    if (rt::SafeReplace(target, TemporaryName, write) != rt::kReplaceDone)
        return kFileError;
    // Written, less what the file cannot hold: the host hears of that
    // through the last error, since the saves' results cannot tell it.
    if (left.size() > before) {
        const std::size_t more = left.size() - before - 1;
        rt::NoteFileFailure(target, EINVAL,
                            "left out what an INI file cannot hold: " + left[before] +
                                (more ? " and " + std::to_string(more) + " more" : std::string()));
    }
    return 0;
}

} // namespace orrery
