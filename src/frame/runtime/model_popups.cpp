// SPDX-License-Identifier: MIT
// The headless model: popups, recorded or shown to a person.
#include "frame/runtime/model_internal.h"

namespace orrery::rt {

using namespace detail;

void model::MessagePopup(const char *title, const char *text) {
    Popup p{Popup::kMessage, title ? title : "", text ? text : "", 0};
    if (M().presentation == Presentation::kPerson) {
        ShowMessage(p.title, p.text);
        return;
    }
    Echo("message", p.title, p.text);
    M().popups.push_back(std::move(p));
}

int model::ConfirmPopup(const char *title, const char *text) {
    auto &m = M();
    if (m.presentation == Presentation::kPerson)
        return AskYesNo(title ? title : "", text ? text : "");
    int answer = 0;
    if (!m.confirmAnswers.empty()) {
        answer = m.confirmAnswers.front();
        m.confirmAnswers.pop_front();
    }
    Popup p{Popup::kConfirm, title ? title : "", text ? text : "", answer};
    Echo("confirm", p.title, p.text);
    m.popups.push_back(std::move(p));
    return answer;
}

} // namespace orrery::rt
