/*
 * Tells whether two paths reach one file by comparing the identity the file system gives, after a
 * quick test for equal strings; on POSIX it also resolves links and copies mode bits. Each public
 * function has a Windows and a POSIX version, chosen at compile time. They share no state.
 */
#include "frame/runtime/file_identity.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#include <sys/stat.h>
#endif

namespace orrery::rt {

#ifdef _WIN32

namespace {

struct Identity {
    DWORD volume = 0, high = 0, low = 0;
};

bool IdentityOf(const std::string &path, Identity *id) {
    // Access 0 asks for metadata only, the share flags tolerate other open handles, and
    // FILE_FLAG_BACKUP_SEMANTICS lets directories open too.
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

bool CopyPermissions(const std::string &from, const std::string &to) {
    return GetFileAttributesA(from.c_str()) != INVALID_FILE_ATTRIBUTES &&
           GetFileAttributesA(to.c_str()) != INVALID_FILE_ATTRIBUTES;
}

#else

bool SameFile(const std::string &a, const std::string &b) {
    if (a == b)
        return true;
    struct stat x, y;
    if (stat(a.c_str(), &x) != 0 || stat(b.c_str(), &y) != 0)
        return false;
    // Inode numbers are unique only within one device, so both must match.
    return x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

std::string ResolvedPath(const std::string &path) {
    // Given null, realpath allocates the buffer itself, hence the free after the copy.
    char *real = realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string resolved = real;
    std::free(real);
    return resolved;
}

bool CopyPermissions(const std::string &from, const std::string &to) {
    struct stat st;
    if (stat(from.c_str(), &st) != 0)
        return false;
    // The mask drops the file type: 0100644 becomes 0644, while set-id and sticky bits stay.
    return chmod(to.c_str(), st.st_mode & 07777) == 0;
}

#endif

} // namespace orrery::rt
