// Creating a file that must not exist yet, in one step.
#pragma once

#include <cstdio>
#include <string>

namespace orrery::rt {

// Creates path and opens it for binary writing, failing (NULL) when a file,
// directory or link of that name already exists, so that nobody's file is
// ever written through a name taken between a check and the open. The
// kOpenWrite fault seam makes it fail too.
std::FILE *CreateNewFile(const std::string &path);

} // namespace orrery::rt
