// SPDX-License-Identifier: MIT
// The fatal stop, the release helpers and the clean-up procedure.
#include "fatal.h"

#include "orrery.h"
#include "frame/runtime/ui_model.h"
#include "frame/runtime/process.h"

#include <cstdlib>

namespace orrery {

void FatalStop(const char *title, const char *message, int code, void (*cleanup)(void)) {
    // With memory exhausted even the message may fail; the process ends all
    // the same.
    if (message) {
        try {
            rt::MessagePopup(title, message);
        } catch (...) {
        }
    }
    // Runs after the message and outside the try block: an exception from it leaves this function,
    // and QV_Data_IsAllocError_then_stop then stops again through StopOnException, this time
    // without the cleanup.
    if (cleanup)
        cleanup();
    rt::ExitProcess(code);
}

AllocStop LanguageStop(int language) {
    if (language == QV_LANGUAGE_KOREAN)
        return {text::kErrorKo, text::kNotAllocatedKo};
    if (language == QV_LANGUAGE_ENGLISH)
        return {text::kError, text::kNotAllocated};
    return {nullptr, nullptr};
}

void FatalStop(const AllocStop &stop) { FatalStop(stop.title, stop.text, 0); }

void FatalStopForLanguage(int language) { FatalStop(LanguageStop(language)); }

// Called from catch handlers; noexcept makes anything that still escapes end the process through
// std::terminate rather than unwind into a C caller.
void StopOnException() noexcept { FatalStop(kTypedAllocStop); }

} // namespace orrery

using namespace orrery;

extern "C" {

ORRERY_API void ORRERY_CALL QV_Data_IsAllocError_then_stop(void *ptr, void (*ptrFunc)(void)) try {
    if (ptr)
        return;
    FatalStop(text::kMemoryAllocationError, text::kNotAllocated, 0, ptrFunc);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_NoErrorProc(void) try {
    // The panel lives only within this call: each later step needs its handle, so discarding comes
    // last.
    int panel = rt::NewPanel(0, "", 0, 0, 0, 0);
    rt::DisplayPanel(panel);
    rt::HidePanel(panel);
    rt::DiscardPanel(panel);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_Free_and_NULL(void *mem) try {
    // The pointer arrives by value, so the block is released while the caller's own variable keeps
    // its old address.
    if (mem)
        std::free(mem);
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
