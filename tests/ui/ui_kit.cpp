// SPDX-License-Identifier: MIT
// Which model the user-interface suites arrange and inspect: the test
// executable's own, or the stand-in engine's behind the engine adapter.
#include "ui/ui_kit.h"

#include "frame/runtime/provider.h"
#include "orrery_runtime.h"

#include <cstring>
#include <map>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace orrery::test::ui {
namespace {

struct State {
    Kit own = OwnKit();
    Kit engine{};
    const Kit *current = &own;
    const char *name = "model";
};

State &S() {
    static State s;
    return s;
}

#if defined(_WIN32)
// With the engine, the input-method calls go to Windows itself, which keeps
// no log of them. The suites see each placement as Windows then holds it:
// the adapter's own entries, wrapped so that every form the library sets is
// read back from the input context and recorded with the window whose
// context it is.
struct Imm {
    OrreryRuntime adapter{};
    std::map<int, int> windowOf; // input context -> the window it was asked for
    std::vector<rt::CompositionPlacement> placements;
};

Imm &I() {
    static Imm imm;
    return imm;
}

int ORRERY_CALL RecordedContext(int window) {
    int context = I().adapter.imm_get_context(window);
    if (context)
        I().windowOf[context] = window;
    return context;
}

int ORRERY_CALL RecordedPlacement(int context, const OrreryCompositionForm *form) {
    int ok = I().adapter.imm_set_composition_window(context, form);
    OrreryCompositionForm held{};
    if (ok && I().adapter.imm_get_composition_window(context, &held)) {
        I().placements.push_back(rt::CompositionPlacement{I().windowOf[context], context, rt::FromTable(held)});
    }
    return ok;
}

const std::vector<rt::CompositionPlacement> &Placements() { return I().placements; }
#endif

} // namespace

const Kit &K() { return *S().current; }
const char *KitName() { return S().name; }

void ResetModels() {
    rt::ResetModel(); // the library's state beside the panels starts over too
    if (S().current != &S().own) {
        S().engine.resetModel();
#if defined(_WIN32)
        I().placements.clear();
        I().windowOf.clear();
#endif
    }
}

#if defined(_WIN32)
bool UseEngineKit(std::string *why) {
    const char *provider = Orrery_RuntimeName();
    if (std::strcmp(provider, "engine") != 0) {
        *why = std::string("the provider in use is \"") + provider +
               "\", not the engine adapter (orrery_engine.dll beside the executable)";
        return false;
    }
    HMODULE standin = GetModuleHandleW(L"standin_engine.dll");
    auto get = standin ? reinterpret_cast<const void *(__cdecl *)()>(
                             reinterpret_cast<void (*)()>(GetProcAddress(standin, "StandIn_TestKit")))
                       : nullptr;
    const Kit *engine = get ? static_cast<const Kit *>(get()) : nullptr;
    if (!engine) {
        *why = "the engine behind the adapter is not the stand-in (no StandIn_TestKit in standin_engine.dll)";
        return false;
    }
    I().adapter = rt::CurrentRuntime();
    OrreryRuntime recorded = I().adapter;
    recorded.imm_get_context = &RecordedContext;
    recorded.imm_set_composition_window = &RecordedPlacement;
    if (Orrery_SetRuntime(&recorded) != 1) {
        *why = "the adapter's table with the recorded input-method entries was refused";
        return false;
    }
    S().engine = *engine;
    S().engine.compositionPlacements = &Placements;
    S().current = &S().engine;
    S().name = "engine";
    ResetModels();
    return true;
}
#else
bool UseEngineKit(std::string *why) {
    *why = "the engine adapter exists in the Windows build only";
    return false;
}
#endif

} // namespace orrery::test::ui
