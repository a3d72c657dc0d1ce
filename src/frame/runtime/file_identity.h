// Whether two paths lead to the same file on disk.
#pragma once

#include <string>

namespace orrery::rt {

// True when both paths name one existing file (same device and file number,
// so hard links, symbolic links and differently spelled paths count), or
// when the two path strings are equal.
bool SameFile(const std::string &a, const std::string &b);

} // namespace orrery::rt
