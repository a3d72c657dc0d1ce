/* SPDX-License-Identifier: MIT */
// The region replacement done the slow, obvious way, one byte at a time:
// the reference that the streamed scans are checked against (tests and fuzz
// drivers).
#pragma once

#include <cstddef>
#include <string>

namespace orrery::test {

// Whether the non-empty marker m stands in s at i.
inline bool MatchAt(const std::string &s, std::size_t i, const std::string &m) {
    if (m.empty() || i + m.size() > s.size())
        return false;
    for (std::size_t k = 0; k < m.size(); ++k)
        if (s[i + k] != m[k])
            return false;
    return true;
}

// The file scan, one byte at a time: copy to the start marker, skip to the
// end marker, replace, copy the rest.
inline int ReferenceInFile(const std::string &in, const std::string &start, const std::string &end,
                           const std::string &repl, int mode, std::string *out) {
    out->clear();
    std::size_t i = 0;
    while (i < in.size() && !MatchAt(in, i, start))
        *out += in[i++];
    if (i >= in.size())
        return 0;
    i += start.size();
    if (mode & 2)
        *out += start;
    if (!end.empty()) {
        while (i < in.size() && !MatchAt(in, i, end))
            ++i;
        if (i >= in.size())
            return 0;
    }
    *out += repl;
    if (!end.empty() && (mode & 1))
        *out += end;
    i += end.size();
    *out += in.substr(i);
    return 1;
}

} // namespace orrery::test
