/* SPDX-License-Identifier: MIT */
// Internal pieces of the search-and-replace family shared with the
// wide-character file functions and reachable from the tests.
#pragma once

#include "orrery.h"

#include <cstddef>
#include <string>

namespace orrery {

// The bounded writer: buf receives at most capacity bytes of text, *pos
// counts what has been written. A string goes in whole (with a terminator
// behind it) or not at all; 1 if written, 0 if it did not fit.
int QFB_Puts_String(const char *str, char *buf, int capacity, int *pos);
// One byte, no terminator; 1 if written, 0 if the buffer is full.
int QFB_Putc_String(char ch, char *buf, int capacity, int *pos);

// Region replacement between two files, streamed in blocks of blockBytes
// bytes (the exported functions use kReplaceBlockBytes; tests pass tiny
// blocks to put markers across block boundaries). wide selects 16-bit
// little-endian units instead of bytes. Results as the exported functions:
// 1 replaced, 0 nothing replaced, -1 input not opened, not a regular file or
// not read to its end (a read error), -2 output not written.
enum class FileUnits { kBytes, kUtf16 };
inline constexpr std::size_t kReplaceBlockBytes = std::size_t(1) << 20;
int ReplaceRegionInFile(const char *in_filename, const char *str_start, const char *str_end, const char *str_replace,
                        const char *out_filename, unsigned char mode, FileUnits units, std::size_t blockBytes);

// The narrow-to-UTF-16 conversion used for text written into two-byte files:
// the system code page, cut after kMaxWideTextUnits units.
inline constexpr std::size_t kMaxWideTextUnits = 1024;
std::u16string WideTextForFile(const char *str);

} // namespace orrery
