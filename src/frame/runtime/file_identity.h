// Whether two paths lead to the same file on disk.
#pragma once

#include <string>

namespace orrery::rt {

// True when both paths name one existing file (same device and file number,
// so hard links, symbolic links and differently spelled paths count), or
// when the two path strings are equal.
bool SameFile(const std::string &a, const std::string &b);

// Gives the file at to the access permissions of the file at from (POSIX
// mode bits; nothing to do on Windows, where a new file takes its
// directory's). False when either file cannot be reached.
bool CopyPermissions(const std::string &from, const std::string &to);

} // namespace orrery::rt
