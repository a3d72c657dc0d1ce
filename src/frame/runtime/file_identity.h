// Whether two paths lead to the same file on disk.
#pragma once

#include <string>

namespace orrery::rt {

// True when both paths name one existing file (same device and file number,
// so hard links, symbolic links and differently spelled paths count), or
// when the two path strings are equal.
bool SameFile(const std::string &a, const std::string &b);

// The path with symbolic links resolved (POSIX), so that a file put in its
// place replaces the file itself rather than a link to it; the path as
// given when it cannot be resolved, and always on Windows.
std::string ResolvedPath(const std::string &path);

// Gives the file at to the access permissions of the file at from (POSIX
// mode bits; nothing to do on Windows, where a new file takes its
// directory's). False when either file cannot be reached.
bool CopyPermissions(const std::string &from, const std::string &to);

} // namespace orrery::rt
