// Moving one bound host variable into and out of an INI document; shared by
// the bound settings object and the INI data list.
#pragma once

#include "settings/ini_document.h"

#include <cstddef>

namespace orrery {

// The name fields of a binding record (Section, Tag). A host may fill one to
// its last byte without a terminator: the name is then the whole field, and
// nothing past it is read.
inline constexpr std::size_t kBoundNameField = 100;
using BoundName = const char (&)[kBoundNameField];

// Gets (section, tag) into the variable at addr by its QVDE_ code (3, 6, 7,
// 9; others are skipped). Missing or malformed values leave the variable as
// it was, except that a double takes the number read from the start of a
// malformed value. Texts are cut to QV_INI_STRING_MAX - 1 bytes.
void GetBound(IniText doc, BoundName section, BoundName tag, void *addr, int dataType);

// Puts the variable at addr by its QVDE_ code; others are skipped.
void PutBound(IniText doc, BoundName section, BoundName tag, const void *addr, int dataType);

} // namespace orrery
