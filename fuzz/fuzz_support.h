/* SPDX-License-Identifier: MIT */
// Helpers shared by the fuzz drivers: a private scratch directory, files
// written from and read into byte strings, and the split of an input into
// NUL-terminated fields.
#pragma once

#include <cstdint>
#include <dirent.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace fuzz {

// A directory of this process's own, made once; in memory where the system
// has such a file system (/dev/shm), so that the syncs of the safe replace
// do not wait for a disk on every input.
inline const std::string &Dir() {
    static const std::string dir = [] {
        char tmpl[] = "/dev/shm/orrery-fuzz-XXXXXX";
        const char *d = mkdtemp(tmpl);
        if (!d) {
            std::snprintf(tmpl, sizeof tmpl, "%s", "/tmp/orrery-fuzz-XXXXXX");
            d = mkdtemp(tmpl);
        }
        if (!d)
            std::abort();
        return std::string(d);
    }();
    // Removed with what it holds when the process ends normally.
    static const struct Remover {
        ~Remover() {
            if (DIR *d = opendir(dir.c_str())) {
                while (dirent *e = readdir(d))
                    if (e->d_name[0] != '.')
                        unlink((dir + "/" + e->d_name).c_str());
                closedir(d);
            }
            rmdir(dir.c_str());
        }
    } remover;
    return dir;
}

inline std::string Slurp(const std::string &path) {
    std::string out;
    if (std::FILE *fp = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0)
            out.append(buf, n);
        std::fclose(fp);
    }
    return out;
}

// Writes size bytes of data to path; an empty input (data may then be NULL)
// gives an empty file.
inline void Spill(const std::string &path, const void *data, size_t size) {
    std::FILE *fp = std::fopen(path.c_str(), "wb");
    if (!fp)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, fp) != size)
        std::abort();
    if (std::fclose(fp) != 0)
        std::abort();
}

// The first count - 1 fields end at a 0x01 byte; the last field is the rest
// of the input, bytes 0x01 included. Missing fields are empty. Fields that
// the C API sees as strings are cut at their first NUL by the caller.
inline std::vector<std::string> Fields(const uint8_t *data, size_t size, size_t count) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < size && out.size() + 1 < count; ++i)
        if (data[i] == 0x01) {
            out.emplace_back(reinterpret_cast<const char *>(data) + start, i - start);
            start = i + 1;
        }
    out.emplace_back(reinterpret_cast<const char *>(data) + start, size - start);
    out.resize(count);
    return out;
}

// The text a C function sees: up to the first NUL.
inline std::string CText(const std::string &s) { return std::string(s.c_str()); }

} // namespace fuzz
