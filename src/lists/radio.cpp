// SPDX-License-Identifier: MIT
// Radio groups: toggle controls of one panel that behave as one choice. The
// group remembers the marked member by its index, turns that member on and
// the others off, and reads or writes an attribute of all members as one.
#include "orrery.h"

#include "frame/fatal.h"
#include "frame/capacity_list.h"
#include "frame/runtime/ui_model.h"

#include <cstring>
#include <string>
#include <variant>

namespace orrery {
namespace {

constexpr int kAttrValue = QV_ATTR_CTRL_VAL;
constexpr int kAttrLabel = QV_ATTR_LABEL_TEXT;

// The group's information messages (CP949).
constexpr char kInformation[] = "\xC1\xA4\xBA\xB8"; // 정보
constexpr char kGroupFull[] =                        // 추가할 수 있는 최대 항목을 넘어섭니다.\n추가되지 않았습니다.
    "\xC3\xDF\xB0\xA1\xC7\xD2 \xBC\xF6 \xC0\xD6\xB4\xC2 \xC3\xD6\xB4\xEB \xC7\xD7\xB8\xF1\xC0\xBB "
    "\xB3\xD1\xBE\xEE\xBC\xB7\xB4\xCF\xB4\xD9.\n\xC3\xDF\xB0\xA1\xB5\xC7\xC1\xF6 \xBE\xCA\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9.";
constexpr char kDuplicate[] = // 똑같은 radio control을 두번 추가할 수는 없습니다.
    "\xB6\xC8\xB0\xB0\xC0\xBA radio control\xC0\xBB \xB5\xCE\xB9\xF8 \xC3\xDF\xB0\xA1\xC7\xD2 "
    "\xBC\xF6\xB4\xC2 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9.";
constexpr char kOutOfRange[] = // Radio 설정값이 범위를 넘어섭니다.\n값이 반영되지 않았습니다.
    "Radio \xBC\xB3\xC1\xA4\xB0\xAA\xC0\xCC \xB9\xFC\xC0\xA7\xB8\xA6 \xB3\xD1\xBE\xEE\xBC\xB7\xB4\xCF\xB4\xD9.\n"
    "\xB0\xAA\xC0\xCC \xB9\xDD\xBF\xB5\xB5\xC7\xC1\xF6 \xBE\xCA\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9.";
constexpr char kNoMembers[] = // 해당 컨트롤이 하나도 없습니다.
    "\xC7\xD8\xB4\xE7 \xC4\xC1\xC6\xAE\xB7\xD1\xC0\xCC \xC7\xCF\xB3\xAA\xB5\xB5 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9.";

bool IsMemberIndex(const QVRadioGroup_s *g, int index) { return index >= 0 && index < g->numData; }

int MemberIndex(const QVRadioGroup_s *g, int control) { return caplist::IndexOf(g->control, g->numData, control); }

} // namespace
} // namespace orrery

using namespace orrery;

extern "C" {

ORRERY_API void ORRERY_CALL QVRadioGroup_Initialize(QVRadioGroup_s *p_data, int numTotalData, int panel) try {
    p_data->numTotal = 0;
    p_data->numData = 0;
    p_data->panel = panel;
    p_data->value = 0;
    p_data->control = nullptr;
    if (numTotalData <= 0)
        return;
    p_data->control = caplist::AllocateItems<int>(numTotalData, 0, kInitializerStop);
    p_data->numTotal = numTotalData;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QVRadioGroup_Finish(QVRadioGroup_s *p_data) try {
    if (!p_data || !p_data->control)
        return;
    caplist::ReleaseItems(p_data->control);
    p_data->numTotal = 0;
    p_data->numData = 0;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QVRadioGroup_Add(QVRadioGroup_s *p_data, int control) try {
    if (p_data->numData >= p_data->numTotal) {
        rt::MessagePopup(kInformation, kGroupFull);
        return;
    }
    if (MemberIndex(p_data, control) >= 0) {
        rt::MessagePopup(kInformation, kDuplicate);
        return;
    }
    p_data->control[caplist::Claim(p_data)] = control;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QVRadioGroup_Delete(QVRadioGroup_s *p_data, int control) try {
    caplist::RemoveAt(p_data->control, &p_data->numData, MemberIndex(p_data, control));
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QVRadioGroup_Refresh(QVRadioGroup_s *p_data) try {
    for (int i = 0; i < p_data->numData; ++i)
        rt::SetCtrlAttribute(p_data->panel, p_data->control[i], kAttrValue, i == p_data->value ? 1 : 0);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVRadioGroup_GetMarkedOption(QVRadioGroup_s *p_data, int *value) try {
    *value = p_data->value;
    return p_data->value;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVRadioGroup_SetMarkedOption_index(QVRadioGroup_s *p_data, int index) try {
    if (!IsMemberIndex(p_data, index)) {
        rt::MessagePopup(kInformation, kOutOfRange);
        // The mark stays; a mark that is on no member answers -1, so the
        // result never reads as the index that was refused.
        return IsMemberIndex(p_data, p_data->value) ? p_data->value : -1;
    }
    p_data->value = index;
    QVRadioGroup_Refresh(p_data);
    return p_data->value;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVRadioGroup_SetMarkedOption_control(QVRadioGroup_s *p_data, int control) try {
    int at = MemberIndex(p_data, control);
    if (at >= 0) {
        p_data->value = at;
        QVRadioGroup_Refresh(p_data);
    }
    return p_data->value;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVRadioGroup_GetAttribute(QVRadioGroup_s *p_data, int attr, int *value) try {
    if (p_data->numData <= 0) {
        rt::MessagePopup(kInformation, kNoMembers);
        return *value;
    }
    // The first member stands for the group. Only a number is stored into
    // the caller's int; a text attribute leaves it as it was.
    rt::Value v;
    if (rt::GetCtrlAttribute(p_data->panel, p_data->control[0], attr, &v) >= 0 &&
        !std::holds_alternative<std::string>(v))
        *value = rt::AsInt(v);
    return *value;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVRadioGroup_SetAttribute(QVRadioGroup_s *p_data, int attr, int value) try {
    for (int i = 0; i < p_data->numData; ++i)
        rt::SetCtrlAttribute(p_data->panel, p_data->control[i], attr, value);
    return value;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVRadio_GetSelectedLabel(QVRadioGroup_s *p_data, char *label) try {
    label[0] = '\0';
    if (!IsMemberIndex(p_data, p_data->value))
        return rt::kIndexOutOfRange;
    rt::Value v;
    int status = rt::GetCtrlAttribute(p_data->panel, p_data->control[p_data->value], kAttrLabel, &v);
    if (status >= 0) {
        std::string text = rt::AsText(v);
        std::memcpy(label, text.c_str(), text.size() + 1);
    }
    return status;
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
