// SPDX-License-Identifier: MIT
// The headless model: popups, shown to a person or told on standard error.
#include "frame/runtime/model_internal.h"

namespace orrery::rt {

using namespace detail;

void model::MessagePopup(const char *title, const char *text) {
    std::string t = title ? title : "", x = text ? text : "";
    if (M().presentation == Presentation::kPerson) {
        ShowMessage(t, x);
        return;
    }
    Echo("message", t, x);
}

int model::ConfirmPopup(const char *title, const char *text) {
    std::string t = title ? title : "", x = text ? text : "";
    if (M().presentation == Presentation::kPerson)
        return AskYesNo(t, x);
    // Nobody to ask: the question is told and answered no.
    Echo("confirm", t, x);
    return 0;
}

} // namespace orrery::rt
