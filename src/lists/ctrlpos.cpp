// SPDX-License-Identifier: MIT
// Control positions and control arrays. A position list keeps, for each
// registered control, its panel and the bounding rectangle it had when it
// was added, and answers which control of a panel lies under a point. It
// comes as the plain list and as the object with installed operations; the
// control array is a plain list of identifiers with a linear search. All
// three are capacity lists of the one mechanism.
#include "orrery.h"

#include "frame/fatal.h"
#include "frame/capacity_list.h"
#include "frame/runtime/ui_model.h"

#include <climits>
#include <cstdint>

namespace orrery {
namespace {

constexpr char kInformation[] = "Information";
constexpr char kPositionNotAdded[] = "QV_ControlPosition not added!";
constexpr char kObjectNotAdded[] = "QVCtrlPos not added!";
constexpr AllocStop kPositionStop{text::kMemoryAllocationError,
                                  "QV_ControlPosition Memory not allocated!\nProgram will exit"};
constexpr AllocStop kControlArrayStop{text::kMemoryAllocationError, text::kNotAllocated};

int Saturated(std::int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

// --- the items of both position records: parallel controls, panels and
// rectangles --------------------------------------------------------------------

// Stores control of panel at slot (claimed by the caller, or -1 for a full
// list: then the user is told notAdded and nothing changes) with the
// rectangle the control occupies now. A control the user-interface library
// cannot measure is kept with an empty rectangle at 0, 0.
template <class Record>
void Store(Record *p, int slot, int panel, int control, const char *notAdded) {
    if (slot < 0) {
        rt::MessagePopup(kInformation, notAdded);
        return;
    }
    int top = 0, left = 0, height = 0, width = 0;
    if (rt::GetCtrlBoundingRect(panel, control, &top, &left, &height, &width) < 0)
        top = left = height = width = 0;
    QVRect &r = p->rect[slot];
    r.p1.x = left;
    r.p1.y = top;
    r.p2.x = Saturated(static_cast<std::int64_t>(left) + width);
    r.p2.y = Saturated(static_cast<std::int64_t>(top) + height);
    p->control[slot] = control;
    p->panel[slot] = panel;
}

// The first item of panel, in the order added, whose rectangle holds (x, y),
// all four bounds inclusive; -1 for none.
template <class Record>
int HitIndex(const Record *p, int panel, int x, int y) {
    for (int i = 0; i < p->numData; ++i) {
        const QVRect &r = p->rect[i];
        if (p->panel[i] == panel && r.p1.x <= x && x <= r.p2.x && r.p1.y <= y && y <= r.p2.y)
            return i;
    }
    return -1;
}

template <class Record>
int HitControl(const Record *p, int panel, int x, int y) {
    int i = HitIndex(p, panel, x, y);
    return i < 0 ? -1 : p->control[i];
}

// --- the position object -------------------------------------------------------

// An item is the triple at one index; ResetItem clears only its control.
struct PosRules : caplist::Shape<QVCtrlPos_s, &QVCtrlPos_s::control, &QVCtrlPos_s::panel, &QVCtrlPos_s::rect> {
    static void ClearItem(QVCtrlPos_s *p, int index) { p->control[index] = 0; }
};
using Ops = caplist::InstalledOps<PosRules>;

void ORRERY_CALL QVCtrlPos_InnerFunc_AddItem(QVCtrlPos_s *p, int panel, int control) try {
    Store(p, Ops::Claim(p), panel, control, kObjectNotAdded);
} catch (...) {
    orrery::StopOnException();
}

int ORRERY_CALL QVCtrlPos_InnerFunc_FindControl(QVCtrlPos_s *p, int panel, int x, int y) try {
    return HitControl(p, panel, x, y);
} catch (...) {
    orrery::StopOnException();
}

int ORRERY_CALL QVCtrlPos_InnerFunc_FindControlIndex(QVCtrlPos_s *p, int panel, int x, int y) try {
    return HitIndex(p, panel, x, y);
} catch (...) {
    orrery::StopOnException();
}

} // namespace
} // namespace orrery

using namespace orrery;

extern "C" {

// --- the plain position list ------------------------------------------------

ORRERY_API void ORRERY_CALL QV_ControlPosition_Initialize(QV_ControlPosition *p_data, int numTotalData) try {
    p_data->numTotal = 0;
    p_data->numData = 0;
    if (numTotalData <= 0) { // nothing to hold: nothing allocated, nothing to release
        p_data->control = nullptr;
        p_data->panel = nullptr;
        p_data->rect = nullptr;
        return;
    }
    p_data->control = caplist::AllocateItems<int>(numTotalData, 0, kPositionStop);
    p_data->panel = caplist::AllocateItems<int>(numTotalData, 0, kPositionStop);
    p_data->rect = caplist::AllocateItems<QVRect>(numTotalData, 0, kPositionStop);
    p_data->numTotal = numTotalData;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_ControlPosition_Finish(QV_ControlPosition *p_data) try {
    if (!p_data || p_data->numTotal == 0)
        return;
    caplist::ReleaseItems(p_data->control);
    caplist::ReleaseItems(p_data->panel);
    caplist::ReleaseItems(p_data->rect);
    p_data->numTotal = 0;
    p_data->numData = 0;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_ControlPosition_AddControl(QV_ControlPosition *p_data, int panel, int control) try {
    Store(p_data, caplist::Claim(p_data), panel, control, kPositionNotAdded);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_ControlPosition_FindControl(QV_ControlPosition *p_data, int panel, int x, int y) try {
    return HitControl(p_data, panel, x, y);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_ControlPosition_FindControlIndex(QV_ControlPosition *p_data, int panel, int x,
                                                              int y) try {
    return HitIndex(p_data, panel, x, y);
} catch (...) {
    orrery::StopOnException();
}

// --- the position object ------------------------------------------------------

ORRERY_API int ORRERY_CALL QVCtrlPos_Initialize(struct QVCtrlPos_s *p_obj) try {
    Ops::Initialize(p_obj);
    p_obj->AddItem = QVCtrlPos_InnerFunc_AddItem;
    p_obj->FindControl = QVCtrlPos_InnerFunc_FindControl;
    p_obj->FindControlIndex = QVCtrlPos_InnerFunc_FindControlIndex;
    p_obj->Language = QV_LANGUAGE_ENGLISH;
    return 1;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVCtrlPos_Initialize2(struct QVCtrlPos_s *p_obj, int num) try {
    QVCtrlPos_Initialize(p_obj);
    Ops::Init(p_obj, num);
    return 1;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVCtrlPos_Finish(struct QVCtrlPos_s *p_obj) try {
    return Ops::Finish(p_obj);
} catch (...) {
    orrery::StopOnException();
}

// --- the control array ------------------------------------------------------

ORRERY_API void ORRERY_CALL QV_Initialize_ControlArray(QV_ControlArray *p_ControlArray, int numTotalData) try {
    p_ControlArray->numTotal = 0;
    p_ControlArray->numData = 0;
    if (numTotalData <= 0) {
        p_ControlArray->control = nullptr;
        return;
    }
    p_ControlArray->control = caplist::AllocateItems<int>(numTotalData, 0, kControlArrayStop);
    p_ControlArray->numTotal = numTotalData;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_Free_ControlArray(QV_ControlArray *p_ControlArray) try {
    if (!p_ControlArray || p_ControlArray->numTotal == 0)
        return;
    caplist::ReleaseItems(p_ControlArray->control);
    p_ControlArray->numTotal = 0;
    p_ControlArray->numData = 0;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_Add_ControlArray(QV_ControlArray *p_ControlArray, int control) try {
    int slot = caplist::Claim(p_ControlArray);
    if (slot >= 0)
        p_ControlArray->control[slot] = control;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_FindIndex_ControlArray(QV_ControlArray *p_ControlArray, int control) try {
    return caplist::IndexOf(p_ControlArray->control, p_ControlArray->numData, control);
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
