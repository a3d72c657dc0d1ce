// SPDX-License-Identifier: MIT
// The library's own extensions beside the API list: its version, the
// reason of the calling thread's last failed file operation, and the
// run-time provider's installation and name (orrery_runtime.h).
#include "orrery.h"

#include "frame/fatal.h"
#include "frame/runtime/last_error.h"
#include "frame/runtime/provider.h"
#include "orrery_runtime.h"

#include <cstring>
#include <string>

extern "C" {

ORRERY_API const char *ORRERY_CALL Orrery_Version(void) try {
    return ORRERY_VERSION_STRING;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL Orrery_LastError(char *text, int size) try {
    std::string reason;
    int code = orrery::rt::LastFileError(&reason);
    if (text && size > 0) {
        std::size_t n = reason.size() < static_cast<std::size_t>(size) ? reason.size()
                                                                        : static_cast<std::size_t>(size) - 1;
        std::memcpy(text, reason.data(), n);
        text[n] = '\0';
    }
    return code;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL Orrery_SetRuntime(const OrreryRuntime *table) try {
    return orrery::rt::InstallRuntime(table);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API const char *ORRERY_CALL Orrery_RuntimeName(void) try {
    return orrery::rt::RuntimeName();
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
