// The fatal stop, the release helpers and the clean-up procedure.
#include "fatal.h"

#include "orrery.h"
#include "frame/runtime/ui_model.h"
#include "frame/runtime/process.h"

#include <cstdlib>

namespace orrery {

void FatalStop(const char *title, const char *message, int code, void (*cleanup)(void)) {
    if (message)
        rt::MessagePopup(title, message);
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

} // namespace orrery

using namespace orrery;

extern "C" {

ORRERY_API void ORRERY_CALL QV_Data_IsAllocError_then_stop(void *ptr, void (*ptrFunc)(void)) {
    if (ptr)
        return;
    FatalStop(text::kMemoryAllocationError, text::kNotAllocated, 0, ptrFunc);
}

ORRERY_API void ORRERY_CALL QV_NoErrorProc(void) {
    int panel = rt::NewPanel(0, "", 0, 0, 0, 0);
    rt::DisplayPanel(panel);
    rt::HidePanel(panel);
    rt::DiscardPanel(panel);
}

ORRERY_API void ORRERY_CALL QV_Free_and_NULL(void *mem) {
    if (mem)
        std::free(mem);
}

} // extern "C"
