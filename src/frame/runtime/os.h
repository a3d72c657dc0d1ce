// Operating-system services, one interface with a POSIX and a Win32
// implementation. Results: 0 for success, kFileError (-93) for a failure,
// unless a function says otherwise.
#pragma once

#include "frame/runtime/ui_model.h"

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

// <windows.h> maps these names to its A/W functions; this layer's own
// functions keep the plain names. Include <windows.h> before this header.
#ifdef DeleteFile
#undef DeleteFile
#endif
#ifdef ReplaceFile
#undef ReplaceFile
#endif

namespace orrery::rt {

// ---------------------------------------------------------------------------
// Paths and directories

// Directory of the running executable, without a trailing separator.
std::string ProjectDir();
// dir and name joined with the platform's separator.
std::string MakePathname(const std::string &dir, const std::string &name);
char PathSeparator();
// The directory part of path with its trailing separator; "" when path has
// none.
std::string DirectoryOf(const std::string &path);
// 0 file, 1 directory, -1 missing.
int GetFileAttrs(const std::string &path);
// 0 and the first matching name in the directory of the pattern (the last
// component may hold * and ?), -1 when none matches.
int GetFirstFile(const std::string &pattern, std::string *name);
int MakeDir(const std::string &path);
// Removes an empty directory.
int RemoveDir(const std::string &path);
// Renames, failing when the target exists.
int RenameFile(const std::string &from, const std::string &to);
int DeleteFile(const std::string &path);

// ---------------------------------------------------------------------------
// File identity

// True when both paths name one existing file (same device and file number,
// so hard links, symbolic links and differently spelled paths count), or
// when the two path strings are equal.
bool SameFile(const std::string &a, const std::string &b);

// The path with symbolic links resolved (POSIX), so that a file put in its
// place replaces the file itself rather than a link to it; the path as
// given when it cannot be resolved, and always on Windows.
std::string ResolvedPath(const std::string &path);

// ---------------------------------------------------------------------------
// Writing files

// Creates path and opens it for binary writing, failing (NULL) when a file,
// directory or link of that name already exists, so that nobody's file is
// ever written through a name taken between a check and the open. The
// kOpenWrite fault seam makes it fail too.
std::FILE *CreateNewFile(const std::string &path);

// fwrite of all n bytes through the kWrite fault seam; false on a short
// write.
bool WriteAll(std::FILE *fp, const void *data, std::size_t n);

// Up to max bytes from fp into data through the kRead fault seam; *got
// receives the number read. False on a read error (a short count at the end
// of the file is no error).
bool ReadSome(std::FILE *fp, void *data, std::size_t max, std::size_t *got);

// Whether the open stream is a regular file (not a directory, device or pipe).
bool IsRegularFile(std::FILE *fp);

// Whether a file may be written at path: an existing regular file opens for
// update (its bytes untouched), a missing one can be created in its
// directory (the probe is removed again). A directory cannot.
bool CanWriteFile(const std::string &path);

// The safe replace: every writer that replaces a whole file goes through it.
// The file at path (a symbolic link is followed to its target) gets the
// content that write puts into a new temporary file beside the target:
//  1. the temporary file is created exclusively in the target's directory,
//     under the first free name tempName(dir, base, n) for n = 0..999 (dir
//     with its separator, base the target's own name), and locked until the
//     replace ends. POSIX: a temporary file of that naming that nobody holds
//     locked is the leftover of a writer killed mid-replace and is taken
//     over in place of a new name, so leftovers never pile up;
//  2. write fills it (false: the writer gives up);
//  3. its data is synced to disk and it takes the target's permission bits
//     (POSIX mode; Windows attributes);
//  4. it is renamed over the target in one step and the directory is synced
//     (Windows: a write-through move).
// Any failure removes the temporary file and leaves the old file exactly as
// it was. Result: kReplaceDone, or the step that failed.
enum ReplaceResult : int {
    kReplaceDone = 0,
    kReplaceNoTemp = -1,  // no temporary file could be created
    kReplaceWriteFailed = -2, // the writer gave up or a write failed
    kReplaceFailed = -3,  // sync, mode or rename failed
};
using TempNamer = std::function<std::string(const std::string &dir, const std::string &base, int n)>;
using FileWriter = std::function<bool(std::FILE *)>;
ReplaceResult SafeReplace(const std::string &path, const TempNamer &tempName, const FileWriter &write);

// ---------------------------------------------------------------------------
// Machine

// First non-loopback adapter with a hardware address.
bool FirstAdapter(unsigned char mac[6], std::string *ipv4);

} // namespace orrery::rt
