/* SPDX-License-Identifier: MIT */
// Code-page conversions of the run-time layer. The narrow code page is CP949
// on Linux and the ANSI code page in the DLL.
#pragma once

#include <string>

namespace orrery::rt {

// Narrow to UTF-16 code units; bytes that do not convert give U+FFFD.
std::u16string NarrowToUtf16(const std::string &narrow);
// CP949 to UTF-8 for the terminal and back; undecodable bytes become '?'.
std::string Cp949ToUtf8(const std::string &cp949);
std::string Utf8ToCp949(const std::string &utf8);

} // namespace orrery::rt
