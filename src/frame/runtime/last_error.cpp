// SPDX-License-Identifier: MIT
#include "frame/runtime/last_error.h"

#if defined(_WIN32)
#include <windows.h>
#endif

#include <cerrno>
#include <cstring>

namespace orrery::rt {
namespace {

struct LastError {
    int code = 0;
    std::string path;
    std::string reason; // "" for the system's text of code
};

LastError &Record() {
    // One record per thread, starting at code 0 on first use, so no lock is needed and a failure
    // is readable only on the thread that noted it.
    static thread_local LastError record;
    return record;
}

} // namespace

void NoteFileFailure(const std::string &path, int err, const std::string &reason) {
    LastError &r = Record();
    r.code = err != 0 ? err : EIO;
    r.path = path;
    r.reason = reason;
}

void NoteFileSuccess() {
    LastError &r = Record();
    r.code = 0;
    r.path.clear();
    r.reason.clear();
}

int LastFileError(std::string *text) {
    const LastError &r = Record();
    if (text) {
        text->clear();
        if (r.code != 0) {
            *text = r.path.empty() ? std::string() : r.path + ": ";
            *text += r.reason.empty() ? std::string(std::strerror(r.code)) : r.reason;
        }
    }
    return r.code;
}

int SystemErrno() {
    // A nonzero errno wins over the Windows code, so a value left by an earlier call would hide
    // the real reason; ClearSystemError has to run before the operation.
    int err = errno;
#if defined(_WIN32)
    if (err == 0) {
        switch (GetLastError()) {
        case ERROR_SUCCESS:
            break;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            err = ENOENT;
            break;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            err = EACCES;
            break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            err = ENOSPC;
            break;
        case ERROR_WRITE_PROTECT:
            err = EROFS;
            break;
        default:
            err = EIO;
            break;
        }
    }
#endif
    return err;
}

void ClearSystemError() {
    errno = 0;
#if defined(_WIN32)
    SetLastError(ERROR_SUCCESS);
#endif
}

} // namespace orrery::rt
