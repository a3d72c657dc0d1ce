// SPDX-License-Identifier: MIT
// File identity, exclusive creation and the safe replace, on both targets.
#if defined(_WIN32)
#include <windows.h>
#include <io.h>
#else
#include <cstdlib>
#include <sys/file.h>
#include <unistd.h>
#endif

#include "frame/runtime/last_error.h"
#include "frame/runtime/os.h"
#include "frame/runtime/seams.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>

namespace orrery::rt {

std::string DirectoryOf(const std::string &path) {
    std::size_t cut = path.find_last_of(PathSeparator() == '\\' ? "\\/:" : "/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

#if defined(_WIN32)
namespace {
struct Identity {
    DWORD volume = 0, high = 0, low = 0;
};

bool IdentityOf(const std::string &path, Identity *id) {
    HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    if (ok) {
        id->volume = info.dwVolumeSerialNumber;
        id->high = info.nFileIndexHigh;
        id->low = info.nFileIndexLow;
    }
    return ok;
}
} // namespace

bool SameFile(const std::string &a, const std::string &b) {
    if (a == b)
        return true;
    Identity x, y;
    if (!IdentityOf(a, &x) || !IdentityOf(b, &y))
        return false;
    return x.volume == y.volume && x.high == y.high && x.low == y.low;
}

std::string ResolvedPath(const std::string &path) { return path; }
#else
bool SameFile(const std::string &a, const std::string &b) {
    if (a == b)
        return true;
    struct stat x, y;
    if (stat(a.c_str(), &x) != 0 || stat(b.c_str(), &y) != 0)
        return false;
    return x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

std::string ResolvedPath(const std::string &path) {
    char *real = realpath(path.c_str(), nullptr);
    if (real) {
        std::string resolved = real;
        std::free(real);
        return resolved;
    }
    // A link to a file that does not exist yet: the file to make is where
    // the link leads (as the shell's > makes it), in a folder that exists.
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        std::string to(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        ssize_t n = readlink(at.c_str(), &to[0], to.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= to.size())
            return path;
        to.resize(static_cast<std::size_t>(n));
        std::size_t slash = at.rfind('/');
        at = to[0] == '/' || slash == std::string::npos ? to : at.substr(0, slash + 1) + to;
        std::size_t last = at.rfind('/');
        std::string dir = last == std::string::npos ? "." : last == 0 ? "/" : at.substr(0, last);
        char *realDir = realpath(dir.c_str(), nullptr);
        if (!realDir)
            continue; // the folder may itself be a link yet to resolve, or missing
        std::string name = last == std::string::npos ? at : at.substr(last + 1);
        at = std::string(realDir) + (std::string(realDir) == "/" ? "" : "/") + name;
        std::free(realDir);
        if (lstat(at.c_str(), &st) != 0)
            return at; // nothing there: the new file's own path
    }
    return path;
}
#endif

namespace {
// Creates path for binary writing; NULL when the name is taken.
std::FILE *OpenExclusive(const std::string &path) {
#if defined(_WIN32)
    int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return nullptr;
    std::FILE *fp = _fdopen(fd, "wb");
    if (!fp)
        _close(fd);
#else
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    std::FILE *fp = fdopen(fd, "wb");
    if (!fp)
        close(fd);
#endif
    return fp;
}
} // namespace

std::FILE *CreateNewFile(const std::string &path) {
    if (FileOpFails(FileOp::kOpenWrite))
        return nullptr;
    return OpenExclusive(path);
}

bool WriteAll(std::FILE *fp, const void *data, std::size_t n) {
    if (FileOpFails(FileOp::kWrite))
        return false;
    return n == 0 || std::fwrite(data, 1, n, fp) == n;
}

bool ReadSome(std::FILE *fp, void *data, std::size_t max, std::size_t *got) {
    *got = 0;
    if (FileOpFails(FileOp::kRead))
        return false;
    *got = max == 0 ? 0 : std::fread(data, 1, max, fp);
    return *got == max || !std::ferror(fp);
}

#if defined(_WIN32)
namespace {
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether Windows takes path for a device rather than a file: a name of the
// device namespace (\\.\NAME, \\?\NAME other than a drive or UNC path), or a
// last component that is a reserved device name, whatever extension,
// trailing blanks or colon follow it (C:\dir\nul.txt is NUL).
bool IsDeviceName(const std::string &path) {
    if (path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) && (path[2] == '.' || path[2] == '?') &&
        IsSeparator(path[3])) {
        if (path[2] == '.')
            return true;
        std::string rest = path.substr(4);
        bool drive = rest.size() >= 2 && rest[1] == ':';
        bool unc = rest.size() >= 4 && Upper(rest[0]) == 'U' && Upper(rest[1]) == 'N' && Upper(rest[2]) == 'C' &&
                   IsSeparator(rest[3]);
        return !drive && !unc;
    }
    std::size_t cut = path.find_last_of("\\/");
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    if (cut == std::string::npos && name.size() >= 2 && name[1] == ':')
        name = name.substr(2); // a drive-relative name such as C:NUL
    name = name.substr(0, name.find('.'));
    while (!name.empty() && (name.back() == ' ' || name.back() == ':'))
        name.pop_back();
    for (char &c : name)
        c = Upper(c);
    static const char *const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
    for (const char *d : kDevices)
        if (name == d)
            return true;
    return name.size() == 4 && (name.compare(0, 3, "COM") == 0 || name.compare(0, 3, "LPT") == 0) &&
           name[3] >= '0' && name[3] <= '9';
}
} // namespace

std::FILE *OpenRegularFile(const std::string &path, bool text) {
    if (path.empty() || IsDeviceName(path))
        return nullptr;
    DWORD attrs = GetFileAttributesA(path.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES || (attrs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        return nullptr;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return nullptr;
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return nullptr;
    }
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | (text ? _O_TEXT : _O_BINARY));
    if (fd < 0) {
        CloseHandle(h);
        return nullptr;
    }
    std::FILE *fp = _fdopen(fd, text ? "rt" : "rb");
    if (!fp)
        _close(fd); // closes the handle too
    return fp;
}

std::FILE *OpenOutputFile(const std::string &path) { return std::fopen(path.c_str(), "wb"); }
#else
std::FILE *OpenRegularFile(const std::string &path, bool text) {
    (void)text; // no line-end translation here
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    std::FILE *fp = fdopen(fd, "rb");
    if (!fp)
        close(fd);
    return fp;
}

std::FILE *OpenOutputFile(const std::string &path) {
    // O_NONBLOCK: a FIFO without a reader fails the open at once (ENXIO)
    // instead of holding it. No O_TRUNC yet: only a regular file is emptied.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    struct stat st;
    int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &st) != 0 || flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        (S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0)) {
        int err = errno;
        close(fd);
        errno = err;
        return nullptr;
    }
    std::FILE *fp = fdopen(fd, "wb");
    if (!fp)
        close(fd);
    return fp;
}
#endif

namespace {
// Whether path (a link followed) names something that is neither a file nor
// a directory: a device, a FIFO or a socket, which no file may take the
// place of and which is never opened to find out.
bool IsSpecialFile(const std::string &path) {
#if defined(_WIN32)
    return IsDeviceName(path);
#else
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
#endif
}
} // namespace

bool CanWriteFile(const std::string &path) {
    if (IsSpecialFile(path)) {
        NoteFileFailure(path, EINVAL);
        return false;
    }
    int attrs = GetFileAttrs(path);
    if (attrs == 1) {
        NoteFileFailure(path, EISDIR);
        return false;
    }
    if (attrs == 0) {
        ClearSystemError();
#if defined(_WIN32)
        // Opened for writing with every sharing, so that no reader is kept
        // out meanwhile. A program that holds the file without sharing
        // writing does not make it unwritable: the replace waits for it.
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            DWORD error = GetLastError();
            if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
                return true;
            NoteFileFailure(path, SystemErrno());
            return false;
        }
        CloseHandle(h);
#else
        std::FILE *fp = std::fopen(path.c_str(), "r+b");
        if (!fp) {
            NoteFileFailure(path, SystemErrno());
            return false;
        }
        std::fclose(fp);
#endif
        return true;
    }
    ClearSystemError();
    std::FILE *fp = OpenExclusive(path);
    if (!fp) {
        NoteFileFailure(path, SystemErrno());
        return false;
    }
    std::fclose(fp);
    DeleteFile(path);
    return true;
}

namespace {

// A temporary file in use is locked (POSIX: flock on its open file, held
// through the rename), so a temporary file that nobody holds is the leftover
// of a writer that died mid-replace: the next replace takes it over instead
// of leaving it to pile up. On Windows nothing is taken over: a peer program
// may write the same names without any lock.
class TempLock {
  public:
    TempLock() = default;
    TempLock(const TempLock &) = delete;
    TempLock &operator=(const TempLock &) = delete;
    ~TempLock() { Release(); }

    // Locks the open file without waiting; false when another holds it.
    bool Take(std::FILE *fp) {
#if defined(_WIN32)
        (void)fp;
        return true;
#else
        int fd = dup(fileno(fp)); // keeps the lock after fp is closed
        if (fd < 0)
            return false;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            return false;
        }
        fd_ = fd;
        return true;
#endif
    }
    void Release() {
#if !defined(_WIN32)
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
#endif
    }

  private:
    int fd_ = -1;
};

// Opens a leftover temporary file at path for rewriting, locked; NULL when it
// is in use, no longer the file of that name, or anything but a plain file
// of this user's with no other name. Whatever else stands there (a FIFO, a
// device, a link, a second name of a file elsewhere, another user's file)
// is never opened for writing, so it can neither hold the call nor be
// rewritten through.
std::FILE *TakeOverLeftover(const std::string &path, TempLock *lock) {
#if defined(_WIN32)
    (void)path;
    (void)lock;
    return nullptr;
#else
    if (FileOpFails(FileOp::kOpenWrite))
        return nullptr;
    auto plain = [](const struct stat &st) {
        return S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == geteuid();
    };
    struct stat before;
    if (lstat(path.c_str(), &before) != 0 || !plain(before))
        return nullptr;
    // Non-blocking, should something else have taken the name meanwhile:
    // the checks on what was opened below refuse it then, and a plain file
    // reads and writes the same either way.
    int fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::FILE *fp = fdopen(fd, "wb");
    if (!fp) {
        close(fd);
        return nullptr;
    }
    struct stat held, named;
    // Locked first, then checked: a file that was replaced under the name
    // meanwhile belongs to someone else.
    if (fstat(fd, &held) != 0 || !plain(held) || !lock->Take(fp) ||
        lstat(path.c_str(), &named) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino ||
        ftruncate(fd, 0) != 0) {
        lock->Release();
        std::fclose(fp);
        return nullptr;
    }
    return fp;
#endif
}

// Creates the temporary file beside target under the first free name, or
// takes over a leftover one; locked in *lock.
std::FILE *CreateTemporary(const std::string &target, const TempNamer &tempName, std::string *path,
                           TempLock *lock) {
    const std::string dir = DirectoryOf(target);
    const std::string base = target.substr(dir.size());
    for (int n = 0; n <= 999; ++n) {
        std::string candidate = tempName(dir, base, n);
        if (GetFileAttrs(candidate) != -1) {
            if (std::FILE *fp = TakeOverLeftover(candidate, lock)) {
                *path = candidate;
                return fp;
            }
            continue;
        }
        errno = 0;
        if (std::FILE *fp = CreateNewFile(candidate)) {
            if (lock->Take(fp)) {
                *path = candidate;
                return fp;
            }
            std::fclose(fp); // taken over between the creation and the lock: the taker's now
            continue;
        }
        if (errno != EEXIST)
            return nullptr; // not a race lost to another writer: the directory refuses
    }
    return nullptr;
}

// Flushes fp and puts its data on disk.
bool SyncFile(std::FILE *fp) {
    if (std::fflush(fp) != 0 || std::ferror(fp) || FileOpFails(FileOp::kSync))
        return false;
#if defined(_WIN32)
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(fp)))) != 0;
#else
    return fsync(fileno(fp)) == 0;
#endif
}

// Gives the new file the old one's permissions (POSIX mode bits, Windows
// attributes apply after the move). A missing target has none to keep, and
// with links not followed only a regular file at the name gives its own.
bool KeepMode(std::FILE *fp, const std::string &target, LinkPolicy links) {
    if (FileOpFails(FileOp::kKeepMode))
        return false;
#if defined(_WIN32)
    (void)fp;
    (void)target;
    (void)links;
    return true;
#else
    struct stat st;
    if ((links == LinkPolicy::kFollow ? stat(target.c_str(), &st) : lstat(target.c_str(), &st)) != 0)
        return errno == ENOENT;
    if (!S_ISREG(st.st_mode))
        return true;
    return fchmod(fileno(fp), st.st_mode & 07777) == 0;
#endif
}

#if defined(_WIN32)
// Whether a move that failed with error may succeed a moment later: Windows
// refuses to replace a file while anyone has it open (a program reading the
// settings, a virus scanner, the indexer), even when they share deleting.
// A read-only file or a directory at the target stays so.
bool MayPassSoon(DWORD error, DWORD targetAttrs) {
    if (targetAttrs != INVALID_FILE_ATTRIBUTES &&
        (targetAttrs & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return false;
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}
#endif

// Moves from over to in one step. On Windows a target that another program
// holds open is tried again for about a second before the move fails.
bool MoveOver(const std::string &from, const std::string &to) {
    if (FileOpFails(FileOp::kReplace))
        return false;
#if defined(_WIN32)
    DWORD attrs = GetFileAttributesA(to.c_str());
    static const DWORD kWaitsMs[] = {1, 10, 20, 50, 100, 200, 300, 300};
    bool moved = false;
    for (std::size_t attempt = 0;; ++attempt) {
        moved = MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        if (moved || attempt == sizeof kWaitsMs / sizeof kWaitsMs[0])
            break;
        if (!MayPassSoon(GetLastError(), attrs))
            break;
        Sleep(kWaitsMs[attempt]);
    }
    if (!moved)
        return false;
    if (attrs != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesA(to.c_str(), attrs & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                                FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED));
    return true;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

// Puts the directory entry of a rename on disk (POSIX; the write-through
// move does it on Windows).
void SyncDirectory(const std::string &dir) {
#if !defined(_WIN32)
    int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
#else
    (void)dir;
#endif
}

} // namespace

ReplaceResult SafeReplace(const std::string &path, const TempNamer &tempName, const FileWriter &write,
                          LinkPolicy links) {
    const std::string target = links == LinkPolicy::kFollow ? ResolvedPath(path) : path;
    std::string temp;
    TempLock lock; // held until the new file is in place or removed
    // A device (NUL, COM1, \\.\pipe\..., /dev/null), a FIFO or a socket is
    // no file to put a new one in place of. Under its own name a replace
    // takes whatever entry it finds there (POSIX; Windows has no such
    // entries but devices, which it refuses either way).
#if defined(_WIN32)
    const bool special = IsSpecialFile(target);
#else
    const bool special = links == LinkPolicy::kFollow && IsSpecialFile(target);
#endif
    if (special) {
        NoteFileFailure(path, EINVAL);
        return kReplaceNoTemp;
    }
    ClearSystemError();
    std::FILE *fp = CreateTemporary(target, tempName, &temp, &lock);
    if (!fp) {
        NoteFileFailure(path, SystemErrno());
        return kReplaceNoTemp;
    }
    ReplaceResult result = kReplaceDone;
    int err = 0;
    ClearSystemError();
    if (!write(fp) || std::ferror(fp)) {
        result = kReplaceWriteFailed;
        err = SystemErrno();
    } else if (!SyncFile(fp) || !KeepMode(fp, target, links)) {
        result = kReplaceFailed;
        err = SystemErrno();
    }
    ClearSystemError();
    if (std::fclose(fp) != 0 && result == kReplaceDone) {
        result = kReplaceFailed;
        err = SystemErrno();
    }
    ClearSystemError();
    if (result == kReplaceDone && !MoveOver(temp, target)) {
        result = kReplaceFailed;
        err = SystemErrno();
    }
    if (result != kReplaceDone) {
        DeleteFile(temp);
        NoteFileFailure(path, err);
        return result;
    }
    SyncDirectory(DirectoryOf(target));
    NoteFileSuccess();
    return kReplaceDone;
}

} // namespace orrery::rt
