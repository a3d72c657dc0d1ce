// SPDX-License-Identifier: MIT
// The INI settings files against inih and against a plain write of the same
// bytes, on the same file in the same run.
//
// The data: n bindings of the INI data list, 100 items to a section, half
// quoted strings (ASCII with a Korean word, 30 to 40 bytes) and half
// integers, written once by the library itself; both sides then read that
// file.
//   read + get   ours: QV_INIDATA2_LIST_Open, which reads the file and looks
//                up every binding by name. peer: inih's ini_parse_file with
//                a callback that converts each value into the next host
//                variable in file order (no lookup at all), stripping the
//                quotes of strings.
//   write        ours: Ini_WriteToFile of a document holding the n items.
//                peer: the identical bytes with one fwrite to a temporary
//                file beside the target, fclose, rename over the target.
//   save         ours: QV_INIDATA2_LIST_Save (document built from the
//                bindings, then written). peer: a hand-written save of the
//                same variables: each line formatted with snprintf into one
//                buffer (the bindings are in file order already, and no
//                value needs an escape or a cut), one fwrite, rename; the
//                bytes are checked to be the library's.
//   peak memory  the most heap in use during one QV_INIDATA2_LIST_Open of
//                the 100,000-item file, against the file's size.
#include "bench_support.h"
#include "orrery.h"
#include "settings/ini_document.h"

#include <benchmark/benchmark.h>
#include <ini.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using orrery::bench::TempDir;

struct Data {
    int n = 0;
    std::string path;      // the file both sides read
    std::string bytes;     // its contents
    QV_INIDATA2_LIST list{};
    std::vector<int> ints;
    std::vector<std::unique_ptr<char[]>> texts;
    std::vector<void *> fileOrder; // host variables in the order of the file's items
    std::vector<int> fileTypes;

    explicit Data(int count) : n(count) {
        path = std::string(TempDir()) + "/read" + std::to_string(n) + ".ini";
        QV_INIDATA2_LIST_Initialize(&list, n);
        ints.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            char section[32], tag[32];
            std::snprintf(section, sizeof section, "Section%04d", i / 100);
            std::snprintf(tag, sizeof tag, "Item%06d", i);
            void *addr;
            int type;
            if (i % 2 == 0) {
                texts.emplace_back(new char[QV_INI_STRING_MAX]);
                // "... 한글" in CP949
                std::snprintf(texts.back().get(), QV_INI_STRING_MAX, "text value %d of the item \xC7\xD1\xB1\xDB", i);
                addr = texts.back().get();
                type = QVDE_STRING;
            } else {
                ints[static_cast<std::size_t>(i)] = i * 37;
                addr = &ints[static_cast<std::size_t>(i)];
                type = QVDE_INT;
            }
            QV_INIDATA2_Add(list.qid2, i, addr, section, tag, type);
            fileOrder.push_back(addr); // names ascend with i: file order is binding order
            fileTypes.push_back(type);
        }
        list.numData = n;
        QV_INIDATA2_LIST_Save(&path[0], &list);
        std::FILE *fp = std::fopen(path.c_str(), "rb");
        char buf[65536];
        for (std::size_t got; fp && (got = std::fread(buf, 1, sizeof buf, fp)) > 0;)
            bytes.append(buf, got);
        if (fp)
            std::fclose(fp);
    }
    ~Data() {
        QV_INIDATA2_LIST_Finish(&list);
        std::remove(path.c_str());
    }
};

Data &DataOf(int n) {
    static std::unique_ptr<Data> d1, d10, d100;
    std::unique_ptr<Data> &d = n == 1000 ? d1 : n == 10000 ? d10 : d100;
    if (!d)
        d.reset(new Data(n));
    return *d;
}

// ---------------------------------------------------------------------------
// Read + get

void OursRead(benchmark::State &state, int n) {
    Data &d = DataOf(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(QV_INIDATA2_LIST_Open(&d.path[0], &d.list));
    state.SetItemsProcessed(state.iterations() * n);
}

struct PeerState {
    Data *d;
    std::size_t next;
};

int PeerHandler(void *user, const char *, const char *, const char *value) {
    auto *s = static_cast<PeerState *>(user);
    if (s->next >= s->d->fileOrder.size())
        return 1;
    void *addr = s->d->fileOrder[s->next];
    int type = s->d->fileTypes[s->next++];
    if (type == QVDE_INT) {
        *static_cast<int *>(addr) = static_cast<int>(std::strtol(value, nullptr, 10));
    } else {
        std::size_t len = std::strlen(value);
        if (len >= 2 && value[0] == '"' && value[len - 1] == '"') {
            ++value;
            len -= 2;
        }
        if (len >= QV_INI_STRING_MAX)
            len = QV_INI_STRING_MAX - 1;
        std::memcpy(addr, value, len);
        static_cast<char *>(addr)[len] = '\0';
    }
    return 1;
}

void PeerRead(benchmark::State &state, int n) {
    Data &d = DataOf(n);
    for (auto _ : state) {
        PeerState s{&d, 0};
        std::FILE *fp = std::fopen(d.path.c_str(), "rb");
        benchmark::DoNotOptimize(ini_parse_file(fp, PeerHandler, &s));
        std::fclose(fp);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// ---------------------------------------------------------------------------
// Write

struct DocDeleter {
    void operator()(IniText doc) const { orrery::Ini_Dispose(doc); }
};

void OursWrite(benchmark::State &state) {
    Data &d = DataOf(100000);
    std::unique_ptr<IniStructForwardReferenceTag, DocDeleter> doc(orrery::Ini_New(1));
    for (int i = 0; i < d.n; ++i) {
        const QV_INIDATA2 &b = d.list.qid2[i];
        if (b.DataType == QVDE_INT)
            orrery::Ini_PutInt(doc.get(), b.Section, b.Tag, *static_cast<int *>(b.Addr));
        else
            orrery::Ini_PutString(doc.get(), b.Section, b.Tag, static_cast<char *>(b.Addr));
    }
    std::string target = std::string(TempDir()) + "/write.ini";
    for (auto _ : state)
        benchmark::DoNotOptimize(orrery::Ini_WriteToFile(doc.get(), target.c_str()));
    std::remove(target.c_str());
}

void OursSave(benchmark::State &state) {
    Data &d = DataOf(100000);
    std::string target = std::string(TempDir()) + "/save.ini";
    for (auto _ : state)
        benchmark::DoNotOptimize(QV_INIDATA2_LIST_Save(&target[0], &d.list));
    std::remove(target.c_str());
}

// The library replaces a file durably: the new file is written beside the
// target and synced, renamed over it, and the folder is synced. The peers
// replace their files the same way.
void ReplaceDurably(const char *bytes, std::size_t n, const std::string &temp, const std::string &target) {
    std::FILE *fp = std::fopen(temp.c_str(), "wb");
    std::fwrite(bytes, 1, n, fp);
    std::fflush(fp);
    fsync(fileno(fp));
    std::fclose(fp);
    std::rename(temp.c_str(), target.c_str());
    int dir = open(TempDir(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

void PeerWrite(benchmark::State &state) {
    Data &d = DataOf(100000);
    std::string target = std::string(TempDir()) + "/peer.ini";
    std::string temp = std::string(TempDir()) + "/peer.tmp";
    for (auto _ : state)
        ReplaceDurably(d.bytes.data(), d.bytes.size(), temp, target);
    std::remove(target.c_str());
}

// A string value's escaped form by the format's rules: a double-byte
// character stays as it is, tab, line ends, quote and backslash take a
// backslash escape, other control bytes and lone lead bytes a hex one.
std::size_t EscapeByHand(char *o, const char *s) {
    static const char hex[] = "0123456789abcdef";
    char *start = o;
    for (; *s;) {
        unsigned char c = static_cast<unsigned char>(*s++);
        if (c >= 0x81 && c <= 0xFE && *s && *s != '\r' && *s != '\n') {
            *o++ = static_cast<char>(c);
            *o++ = *s++;
            continue;
        }
        switch (c) {
        case '\t': *o++ = '\\'; *o++ = 't'; break;
        case '\n': *o++ = '\\'; *o++ = 'n'; break;
        case '\r': *o++ = '\\'; *o++ = 'r'; break;
        case '"': *o++ = '\\'; *o++ = '"'; break;
        case '\\': *o++ = '\\'; *o++ = '\\'; break;
        default:
            if (c < 0x20 || c == 0x7F || c >= 0x81) {
                *o++ = '\\';
                *o++ = 'x';
                *o++ = hex[c >> 4];
                *o++ = hex[c & 15];
            } else {
                *o++ = static_cast<char>(c);
            }
        }
    }
    return static_cast<std::size_t>(o - start);
}

// The file the bindings make, formatted by hand: "[section]", the item
// lines (strings quoted and escaped), an empty line.
std::size_t FormatByHand(const Data &d, std::vector<char> &out) {
    std::size_t at = 0;
    const char *section = nullptr;
    for (int i = 0; i < d.n; ++i) {
        const QV_INIDATA2 &b = d.list.qid2[i];
        if (out.size() - at < 2048)
            out.resize(out.size() * 2 + 4096);
        char *o = out.data() + at;
        std::size_t room = out.size() - at;
        int k = 0;
        if (!section || std::strcmp(section, b.Section) != 0) {
            k += std::snprintf(o, room, "%s[%s]\r\n", section ? "\r\n" : "", b.Section);
            section = b.Section;
        }
        if (b.DataType == QVDE_INT)
            k += std::snprintf(o + k, room - static_cast<std::size_t>(k), "%s = %d\r\n", b.Tag, *static_cast<int *>(b.Addr));
        else {
            k += std::snprintf(o + k, room - static_cast<std::size_t>(k), "%s = \"", b.Tag);
            k += static_cast<int>(EscapeByHand(o + k, static_cast<char *>(b.Addr)));
            std::memcpy(o + k, "\"\r\n", 3);
            k += 3;
        }
        at += static_cast<std::size_t>(k);
    }
    if (section) {
        out.resize(at + 2);
        std::memcpy(out.data() + at, "\r\n", 2);
        at += 2;
    }
    return at;
}

void PeerSave(benchmark::State &state) {
    Data &d = DataOf(100000);
    std::vector<char> out;
    std::size_t n = FormatByHand(d, out);
    if (std::string(out.data(), n) != d.bytes) {
        state.SkipWithError("the hand-made file differs from the library's");
        return;
    }
    std::string target = std::string(TempDir()) + "/peer.ini";
    std::string temp = std::string(TempDir()) + "/peer.tmp";
    for (auto _ : state) {
        n = FormatByHand(d, out);
        ReplaceDurably(out.data(), n, temp, target);
    }
    std::remove(target.c_str());
}

// ---------------------------------------------------------------------------
// Peak memory

void OursPeakMemory(benchmark::State &state) {
    Data &d = DataOf(100000);
    long long peak = 0;
    for (auto _ : state) {
        long long before = orrery::bench::HeapInUse();
        orrery::bench::ResetHeapPeak();
        QV_INIDATA2_LIST_Open(&d.path[0], &d.list);
        peak = orrery::bench::HeapPeak() - before;
    }
    state.counters["bytes"] = static_cast<double>(peak);
}

void PeerFileSize(benchmark::State &state) {
    Data &d = DataOf(100000);
    for (auto _ : state)
        benchmark::DoNotOptimize(d.bytes.size());
    state.counters["bytes"] = static_cast<double>(d.bytes.size());
}

int Register() {
    for (int n : {1000, 10000, 100000}) {
        std::string name = "ini read+get " + std::to_string(n / 1000) + "k items";
        benchmark::RegisterBenchmark((name + "|ours").c_str(), OursRead, n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "|peer").c_str(), PeerRead, n)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("ini write 100k items|ours", OursWrite)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ini write 100k items|peer", PeerWrite)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ini save 100k bindings|ours", OursSave)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ini save 100k bindings|peer", PeerSave)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ini read 100k peak heap / file size|ours", OursPeakMemory)->Iterations(1);
    benchmark::RegisterBenchmark("ini read 100k peak heap / file size|peer", PeerFileSize)->Iterations(1);
    return 0;
}

const int kRegistered = Register();

} // namespace
