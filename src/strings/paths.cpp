// SPDX-License-Identifier: MIT
// Windows path strings taken apart and put together without touching the
// file system. The backslash is the only separator; CP949 names pass
// unharmed because no second byte of a double-byte character is 0x5C or
// 0x2E.
#include "orrery.h"

#include "frame/fatal.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace orrery {
namespace {

// The functions that work through a path-sized work area take paths of at
// most this many bytes; a longer one gives the empty result instead of
// overrunning the work area (or the caller's path-sized buffer).
constexpr std::size_t kMaxPath = 259;

// Index of the first byte of the last component.
std::size_t LastComponent(const char *path) {
    const char *slash = std::strrchr(path, '\\');
    return slash ? static_cast<std::size_t>(slash - path) + 1 : 0;
}

// Index of the dot that starts the extension of the last component, or npos.
// The component's first byte never starts one ('.profile' has none).
std::size_t ExtensionDot(const char *path, std::size_t len) {
    std::size_t first = LastComponent(path);
    for (std::size_t i = len; i > first + 1; --i) {
        if (path[i - 1] == '.')
            return i - 1;
    }
    return std::string::npos;
}

void CopyOut(const std::string &s, char *out) { std::memcpy(out, s.c_str(), s.size() + 1); }

void ReducePath(const char *path, int num, char *reducePath) {
    // The drive ("C:\") and the file name stay whole; the middle gives way.
    const std::string p = path;
    const long long name = static_cast<long long>(p.size() - LastComponent(path));
    const long long limit = std::max<long long>(num, name + 6);
    if (static_cast<long long>(p.size()) <= limit) {
        CopyOut(p, reducePath);
        return;
    }
    const std::size_t tail = static_cast<std::size_t>(limit - 6);
    CopyOut(p.substr(0, 3) + "..." + p.substr(p.size() - tail), reducePath);
}

void ReducePathExactly(const char *path, int num, char *reducePath) {
    const std::string p = path;
    if (num >= 0 && p.size() <= static_cast<std::size_t>(num)) {
        CopyOut(p, reducePath);
        return;
    }
    std::string r = p.substr(0, 7) + "...";
    if (num >= 10)
        r += p.substr(p.size() - static_cast<std::size_t>(num - 10));
    else
        r.resize(static_cast<std::size_t>(std::max(num, 0))); // never longer than asked
    CopyOut(r, reducePath);
}

} // namespace
} // namespace orrery

extern "C" {

ORRERY_API void ORRERY_CALL QV_Get_Path(char *full_path, char *path) try {
    const char *slash = std::strrchr(full_path, '\\');
    std::size_t len = slash ? static_cast<std::size_t>(slash - full_path) : std::strlen(full_path);
    std::memmove(path, full_path, len);
    path[len] = '\0';
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_GetDirectoryName_Only(char *path, char *dir) try {
    std::size_t len = orrery::LastComponent(path); // just after the last backslash, 0 without one
    std::memmove(dir, path, len);
    dir[len] = '\0';
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_GetDirectoryName_Only2(char *path, char *dir, int mode) try {
    QV_GetDirectoryName_Only(path, dir);
    if (mode != 0)
        return;
    std::size_t len = std::strlen(dir);
    if (len > 0 && dir[len - 1] == '\\') {
        dir[--len] = '\0';
        if (len > 0 && dir[len - 1] == '\\')
            dir[--len] = '\0';
    }
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL Extract_Filename_only(char *path, char *filename) try {
    std::size_t len = std::strlen(path);
    if (len > orrery::kMaxPath) {
        filename[0] = '\0';
        return;
    }
    std::size_t first = orrery::LastComponent(path);
    std::memmove(filename, path + first, len - first + 1);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API char *ORRERY_CALL QV_Extract_Filename_only(char *path, char *filename) try {
    Extract_Filename_only(path, filename);
    return filename;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_Reduce_Pathname(char *path, int num, char *reducePath) try {
    orrery::ReducePath(path, num, reducePath);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_Reduce_Pathname2(char *path, int num, char *reducePath) try {
    orrery::ReducePathExactly(path, num, reducePath);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API char *ORRERY_CALL QV_Get_FileExtension(char *filename, char *ext) try {
    std::size_t len = std::strlen(filename);
    std::size_t dot = len > orrery::kMaxPath ? std::string::npos : orrery::ExtensionDot(filename, len);
    if (dot == std::string::npos)
        ext[0] = '\0';
    else
        std::memmove(ext, filename + dot, len - dot + 1);
    return ext;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API char *ORRERY_CALL QV_change_extension(char *filename, char *ext) try {
    std::size_t len = std::strlen(filename);
    if (len == 0 || len > orrery::kMaxPath)
        return filename;
    std::size_t dot = orrery::ExtensionDot(filename, len);
    std::size_t keep = dot == std::string::npos ? len : dot;
    std::size_t add = std::strlen(ext);
    // A result longer than a path may be is refused: filename stays as it was.
    if (keep + add > orrery::kMaxPath)
        return filename;
    std::memmove(filename + keep, ext, add + 1);
    return filename;
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
