/* SPDX-License-Identifier: MIT */
// Operating-system services, one interface with a POSIX and a Win32
// implementation. Results: 0 for success, kFileError (-93) for a failure,
// unless a function says otherwise.
#pragma once

#include "frame/runtime/codes.h"
#include "frame/status.h"

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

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

// Full path of the running executable; "" when the system cannot tell.
std::string ExecutablePath();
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
// Renames, failing when the target exists (and through the kRename fault
// seam).
int RenameFile(const std::string &from, const std::string &to);
int DeleteFile(const std::string &path);

// ---------------------------------------------------------------------------
// File identity

// True when both paths name one existing file (same device and file number,
// so hard links, symbolic links and differently spelled paths count), or
// when the two path strings are equal.
bool SameFile(const std::string &a, const std::string &b);

// The path with symbolic links resolved (POSIX), so that a file put in its
// place replaces the file itself rather than a link to it. A link to a file
// that does not exist yet resolves to where it leads, when that folder
// exists, so that the file is made there. The path as given when it cannot
// be resolved, and always on Windows.
std::string ResolvedPath(const std::string &path);

// ---------------------------------------------------------------------------
// Reading files

// Opens path for reading ("rb", or "rt" when text is set) only when it names
// a regular file, and never waits on the way: NULL for a missing path, a
// directory, a pipe, a socket or a device, before a byte is read.
//  POSIX: the open itself does not wait (O_NONBLOCK, so a FIFO without a
//    writer or a terminal cannot hold it), the open file is then checked
//    with fstat and reads block normally again.
//  Windows: device names (CON, NUL, COM1, LPT1, AUX, PRN, CONIN$, CONOUT$,
//    with any extension or directory before them) and the device namespace
//    (\\.\ and //./, such as \\.\pipe\NAME) are refused before any open,
//    and the open handle must be a disk file (GetFileType).
// Every function that reads a file named by its caller opens it here.
std::FILE *OpenRegularFile(const std::string &path, bool text = false);

// Opens path for writing from its start ("wb"), made when missing, as
// fopen does, but never waits on the way: a FIFO without a reader fails the
// open at once (POSIX: O_NONBLOCK, errno ENXIO) instead of holding it until
// a reader comes. A regular file is emptied; a device (/dev/null, NUL) or a
// FIFO with a reader is written as the caller named it. A function that
// writes straight into a file named by its caller (not through SafeReplace)
// opens it here.
std::FILE *OpenOutputFile(const std::string &path);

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

// Whether a file may be written at path: an existing regular file opens for
// update (its bytes untouched), a missing one can be created in its
// directory (the probe is removed again). A directory cannot, nor a device,
// a FIFO or a socket, which is never opened to find out.
bool CanWriteFile(const std::string &path);

// The safe replace: every writer that replaces a whole file goes through it.
// The file at path gets the content that write puts into a new temporary
// file beside the target. The target is the file a symbolic link at path
// leads to (LinkPolicy::kFollow, for files the user keeps behind a link), or
// the name path itself (LinkPolicy::kOwnName, for files of the library's own
// naming: whatever is found there, a link, a FIFO or a file, is replaced as
// a directory entry and never opened or written through):
//  1. the temporary file is created exclusively in the target's directory,
//     under the first free name tempName(dir, base, n) for n = 0..999 (dir
//     with its separator, base the target's own name), and locked until the
//     replace ends. POSIX: a temporary file of that naming that nobody holds
//     locked is the leftover of a writer killed mid-replace and is taken
//     over in place of a new name, so leftovers never pile up;
//  2. write fills it (false: the writer gives up);
//  3. its data is synced to disk and it takes the target's permission bits
//     (POSIX mode, kOwnName only from a regular file; Windows attributes);
//  4. it is renamed over the target in one step and the directory is synced
//     (Windows: a write-through move; Windows refuses it while another
//     program has the target open, so a refused move is tried again for
//     about a second, unless the target is read-only or a directory).
// A target that is a device, a FIFO or a socket (with kFollow; a device name
// on Windows either way) is refused before anything is made. Any failure
// removes the temporary file and leaves the old file exactly as it was.
// Result: kReplaceDone, or the step that failed.
enum ReplaceResult : int {
    kReplaceDone = 0,
    kReplaceNoTemp = -1,  // no temporary file could be created
    kReplaceWriteFailed = -2, // the writer gave up or a write failed
    kReplaceFailed = -3,  // sync, mode or rename failed
};
using TempNamer = std::function<std::string(const std::string &dir, const std::string &base, int n)>;
using FileWriter = std::function<bool(std::FILE *)>;
enum class LinkPolicy { kFollow, kOwnName };
ReplaceResult SafeReplace(const std::string &path, const TempNamer &tempName, const FileWriter &write,
                          LinkPolicy links = LinkPolicy::kFollow);

// ---------------------------------------------------------------------------
// Edits by several processes

// A lock for one whole read-modify-write of the file at path among the
// writers that take it: the lock file path + ".lock" beside it, held by the
// system for the holder's process (POSIX: an exclusive flock on it, taken
// only on the file that still has that name; Windows: the file opened
// without sharing and deleted on close). A killed holder's lock ends with
// its process, so no lock is ever left behind to block later edits; the
// file itself is removed when the lock is let go. Released by the
// destructor.
class EditLock {
  public:
    EditLock() = default;
    ~EditLock();
    EditLock(const EditLock &) = delete;
    EditLock &operator=(const EditLock &) = delete;

    // Takes the lock, waiting up to waitMs for another holder: kDone held,
    // kBusy when another still holds it, kCannotWrite when no lock file can
    // be made beside path.
    Status Take(const std::string &path, int waitMs);

  private:
    std::string lockPath_;
#if defined(_WIN32)
    void *handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

// ---------------------------------------------------------------------------
// Memory

// A large work array, written once through and let go: bytes of memory, not
// zero-filled, or get() null when none can be had. Released by the
// destructor.
//  Linux: from 4 MiB on, an anonymous mapping rounded up to whole 2 MiB
//    pages and advised into huge pages (on a small page each first touch is
//    a fault that costs more than the pass writing it); smaller ones, and a
//    mapping the system refuses, come from malloc.
//  Elsewhere: malloc.
class WorkBuffer {
  public:
    explicit WorkBuffer(std::size_t bytes);
    ~WorkBuffer();
    WorkBuffer(const WorkBuffer &) = delete;
    WorkBuffer &operator=(const WorkBuffer &) = delete;
    void *get() const { return data_; }

  private:
    void *data_ = nullptr;
    std::size_t mapped_ = 0; // length of the mapping, 0 for malloc's block
};

// ---------------------------------------------------------------------------
// Machine

// The first network adapter's hardware address and its first IPv4 address
// in dotted decimal ("0.0.0.0" when it has none); false when there is no
// adapter. Windows: the first adapter of GetAdaptersInfo. POSIX: adapters
// other than loopback with a non-zero six-byte hardware address, in a
// stable order: those backed by a device (a network card, not a virtual
// interface) first, then by interface index.
bool FirstAdapter(unsigned char mac[6], std::string *ipv4);

// Whether another process of this program (the same executable file) runs.
// Result 0 with *otherFound 1 (another runs) or 0 (none; this process is
// now the program's running instance, for the rest of its life, so later
// checks in it find none); kFileError when the check itself fails (also
// through the kInstanceLock fault seam). activateOther asks to bring the
// running instance's window to the front (Windows only).
// POSIX: an exclusive advisory lock (flock) on the lock file
// InstanceLockName() in the folder InstanceLockFolder(), a folder of the
// user's own that nobody else may enter, so only the user's own processes
// can hold the lock. The folder must be a directory (not a link) of the
// user's with mode 0700 and the lock file a regular file of the user's;
// anything else there is a failed check (kFileError), never another
// instance. Windows: a named mutex of the executable's path in the session
// namespace.
int CheckForDuplicateAppInstance(int activateOther, int *otherFound);
#if !defined(_WIN32)
// The folder of the instance lock: $XDG_RUNTIME_DIR when it names a
// directory of the user's with mode 0700, else orrery-<uid> (uid: the
// effective user's number) in the temporary directory ($TMPDIR when it
// names a directory, else /tmp), which the check makes with mode 0700 when
// it is missing.
std::string InstanceLockFolder();
// The lock file's name in that folder, after the executable's real path.
std::string InstanceLockName();
#endif

// The machine-wide start-with-the-system entry called name, for the
// program exePath with the arguments args (a command-line tail in the
// Windows form: blanks separate, double quotes group).
//  Windows: the string value name, "\"exePath\" args", of the key
//    HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\run.
//  POSIX: the desktop entry name.desktop in the system autostart folder
//    (/etc/xdg/autostart, or the folder in ORRERY_AUTOSTART_DIR) whose Exec
//    runs exePath with the arguments of args, each quoted and escaped as
//    the desktop-entry format wants, so that nothing in them can start
//    another command or add to the entry. A name with a slash or a control
//    character, or a control character other than tab, line feed and
//    carriage return in the path or the arguments, changes nothing.
// Without the right to write there nothing changes. 0 when written.
int WriteAutoStart(const std::string &name, const std::string &exePath, const std::string &args);
// Removes that entry; nothing when there is none.
void RemoveAutoStart(const std::string &name);

// The real monitors of the machine (Windows: EnumDisplayMonitors, the
// primary first, identifiers from 1); false where the system has none to
// tell (POSIX: the model's monitors are used).
bool SystemMonitors(std::vector<Monitor> *monitors);

// ---------------------------------------------------------------------------
// Presentation to a person (the real popups; see Presentation in ui_model.h)

// Windows: a modal message box; POSIX: title and text on standard error.
// Texts are CP949.
void ShowMessage(const std::string &title, const std::string &text);
// Windows: a modal yes/no box; POSIX: the question on the terminal when
// standard input is one, else no. 1 for yes, 0 for no.
int AskYesNo(const std::string &title, const std::string &text);
#if !defined(_WIN32)
// Asks question (UTF-8) on the terminal: written to out, one line read
// from in, "y" or "yes" in any case is yes (1), any other line or none is no
// (0). -1 without asking when in is not a terminal.
int AskOnTerminal(int in, int out, const std::string &question);
#endif

// ---------------------------------------------------------------------------
// The operating system's own answers to the file and instance operations
// above, which the built-in provider serves (os_posix.cpp, os_win32.cpp);
// the functions above dispatch through the provider in use.
namespace os {
std::string ProjectDir(); // the executable's directory
std::string MakePathname(const std::string &dir, const std::string &name);
int GetFileAttrs(const std::string &path);
int GetFirstFile(const std::string &pattern, std::string *name);
int MakeDir(const std::string &path);
int RenameFile(const std::string &from, const std::string &to);
int DeleteFile(const std::string &path);
int CheckForDuplicateAppInstance(int activateOther, int *otherFound);
} // namespace os

} // namespace orrery::rt
