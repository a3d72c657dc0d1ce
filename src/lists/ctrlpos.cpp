// Control positions and control arrays. A position list keeps, for each
// registered control, its panel and the bounding rectangle it had when it
// was added, and answers which control of a panel lies under a point. It
// comes as the plain list and as the object with installed operations; the
// control array is a plain list of identifiers with a linear search.
#include "orrery.h"

#include "frame/fatal.h"
#include "frame/runtime/ui_model.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace orrery {

namespace {

constexpr char kInformation[] = "Information";
constexpr char kPositionNotAllocated[] = "QV_ControlPosition Memory not allocated!\nProgram will exit";
constexpr char kPositionNotAdded[] = "QV_ControlPosition not added!";

int Saturated(std::int64_t v) {
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

// The items of both position records: parallel arrays of controls, panels
// and rectangles.

QVRect MeasuredRect(int panel, int control) {
    // A control the user-interface library cannot measure is kept with an
    // empty rectangle at 0, 0.
    int top = 0, left = 0, height = 0, width = 0;
    if (rt::GetCtrlBoundingRect(panel, control, &top, &left, &height, &width) < 0)
        top = left = height = width = 0;
    QVRect r;
    r.p1.x = left;
    r.p1.y = top;
    r.p2.x = Saturated(static_cast<std::int64_t>(left) + width);
    r.p2.y = Saturated(static_cast<std::int64_t>(top) + height);
    return r;
}

bool Holds(const QVRect &r, int x, int y) { return r.p1.x <= x && x <= r.p2.x && r.p1.y <= y && y <= r.p2.y; }

bool Append(int numTotal, int *numData, int *controls, int *panels, QVRect *rects, int panel, int control,
            const char *notAdded) {
    if (*numData >= numTotal) {
        rt::MessagePopup(kInformation, notAdded);
        return false;
    }
    controls[*numData] = control;
    panels[*numData] = panel;
    rects[*numData] = MeasuredRect(panel, control);
    ++*numData;
    return true;
}

int HitIndex(int numData, const int *panels, const QVRect *rects, int panel, int x, int y) {
    for (int i = 0; i < numData; ++i)
        if (panels[i] == panel && Holds(rects[i], x, y))
            return i;
    return -1;
}

// --- the position object's operations -----------------------------------------

constexpr char kObjectNotAdded[] = "QVCtrlPos not added!";

int ORRERY_CALL QVCtrlPos_InnerFunc_Finish(QVCtrlPos_s *p);
void ORRERY_CALL QVCtrlPos_InnerFunc_Reset(QVCtrlPos_s *p);

int ORRERY_CALL QVCtrlPos_InnerFunc_Init(QVCtrlPos_s *p, int num) {
    QVCtrlPos_InnerFunc_Finish(p);
    if (num < 0)
        num = 0;
    p->control = static_cast<int *>(CallocOrStop(num + 1, sizeof(int), p->Language));
    p->panel = static_cast<int *>(CallocOrStop(num + 1, sizeof(int), p->Language));
    p->rect = static_cast<QVRect *>(CallocOrStop(num + 1, sizeof(QVRect), p->Language));
    p->numTotal = num;
    p->numData = 0;
    QVCtrlPos_InnerFunc_Reset(p);
    return 1;
}

int ORRERY_CALL QVCtrlPos_InnerFunc_Finish(QVCtrlPos_s *p) {
    if (p->numTotal <= 0)
        return 1;
    std::free(p->control);
    std::free(p->panel);
    std::free(p->rect);
    p->control = nullptr;
    p->panel = nullptr;
    p->rect = nullptr;
    p->numData = 0;
    p->numTotal = 0;
    return 1;
}

void ORRERY_CALL QVCtrlPos_InnerFunc_ResetItem(QVCtrlPos_s *p, int index) {
    if (index >= 0 && index <= p->numTotal)
        p->control[index] = 0;
}

void ORRERY_CALL QVCtrlPos_InnerFunc_Reset(QVCtrlPos_s *p) {
    for (int i = 0; i <= p->numTotal; ++i)
        QVCtrlPos_InnerFunc_ResetItem(p, i);
}

void ORRERY_CALL QVCtrlPos_InnerFunc_CopyItem(QVCtrlPos_s *p, int to, int from) {
    p->control[to] = p->control[from];
    p->panel[to] = p->panel[from];
    p->rect[to] = p->rect[from];
}

void ORRERY_CALL QVCtrlPos_InnerFunc_SwapItem(QVCtrlPos_s *p, int a, int b) {
    p->CopyItem(p, p->numTotal, a);
    p->CopyItem(p, a, b);
    p->CopyItem(p, b, p->numTotal);
}

void ORRERY_CALL QVCtrlPos_InnerFunc_DeleteItem(QVCtrlPos_s *p, int index) {
    if (p->numData <= 0 || index < 0 || index >= p->numData)
        return;
    --p->numData;
    for (int i = index; i < p->numData; ++i)
        p->CopyItem(p, i, i + 1);
}

void ORRERY_CALL QVCtrlPos_InnerFunc_AddItem(QVCtrlPos_s *p, int panel, int control) {
    Append(p->numTotal, &p->numData, p->control, p->panel, p->rect, panel, control, kObjectNotAdded);
}

int ORRERY_CALL QVCtrlPos_InnerFunc_Copy(QVCtrlPos_s *p, QVCtrlPos_s *source) {
    if (p->numTotal < source->numData)
        return 0;
    for (int i = 0; i < source->numData; ++i) {
        p->control[i] = source->control[i];
        p->panel[i] = source->panel[i];
        p->rect[i] = source->rect[i];
    }
    p->Language = source->Language;
    p->numData = source->numData;
    return 1;
}

int ORRERY_CALL QVCtrlPos_InnerFunc_FindControlIndex(QVCtrlPos_s *p, int panel, int x, int y) {
    return HitIndex(p->numData, p->panel, p->rect, panel, x, y);
}

int ORRERY_CALL QVCtrlPos_InnerFunc_FindControl(QVCtrlPos_s *p, int panel, int x, int y) {
    int i = HitIndex(p->numData, p->panel, p->rect, panel, x, y);
    return i < 0 ? -1 : p->control[i];
}

} // namespace
} // namespace orrery

using namespace orrery;

extern "C" {

// --- the plain position list ------------------------------------------------

ORRERY_API void ORRERY_CALL QV_ControlPosition_Initialize(QV_ControlPosition *p_data, int numTotalData) {
    p_data->numTotal = 0;
    p_data->numData = 0;
    if (numTotalData <= 0) {
        p_data->control = nullptr;
        p_data->panel = nullptr;
        p_data->rect = nullptr;
        return;
    }
    p_data->control =
        static_cast<int *>(CallocOrStop(numTotalData, sizeof(int), text::kMemoryAllocationError, kPositionNotAllocated));
    p_data->panel =
        static_cast<int *>(CallocOrStop(numTotalData, sizeof(int), text::kMemoryAllocationError, kPositionNotAllocated));
    p_data->rect = static_cast<QVRect *>(
        CallocOrStop(numTotalData, sizeof(QVRect), text::kMemoryAllocationError, kPositionNotAllocated));
    p_data->numTotal = numTotalData;
}

ORRERY_API void ORRERY_CALL QV_ControlPosition_Finish(QV_ControlPosition *p_data) {
    if (p_data->numTotal == 0)
        return;
    QV_Free_and_NULL(p_data->control);
    QV_Free_and_NULL(p_data->panel);
    QV_Free_and_NULL(p_data->rect);
    p_data->control = nullptr;
    p_data->panel = nullptr;
    p_data->rect = nullptr;
    p_data->numTotal = 0;
    p_data->numData = 0;
}

ORRERY_API void ORRERY_CALL QV_ControlPosition_AddControl(QV_ControlPosition *p_data, int panel, int control) {
    Append(p_data->numTotal, &p_data->numData, p_data->control, p_data->panel, p_data->rect, panel, control,
                      kPositionNotAdded);
}

ORRERY_API int ORRERY_CALL QV_ControlPosition_FindControl(QV_ControlPosition *p_data, int panel, int x, int y) {
    int i = HitIndex(p_data->numData, p_data->panel, p_data->rect, panel, x, y);
    return i < 0 ? -1 : p_data->control[i];
}

ORRERY_API int ORRERY_CALL QV_ControlPosition_FindControlIndex(QV_ControlPosition *p_data, int panel, int x,
                                                              int y) {
    return HitIndex(p_data->numData, p_data->panel, p_data->rect, panel, x, y);
}

// --- the position object ------------------------------------------------------

ORRERY_API int ORRERY_CALL QVCtrlPos_Initialize(struct QVCtrlPos_s *p_obj) {
    p_obj->numTotal = 0;
    p_obj->numData = 0;
    p_obj->Init = QVCtrlPos_InnerFunc_Init;
    p_obj->Finish = QVCtrlPos_InnerFunc_Finish;
    p_obj->Reset = QVCtrlPos_InnerFunc_Reset;
    p_obj->ResetItem = QVCtrlPos_InnerFunc_ResetItem;
    p_obj->CopyItem = QVCtrlPos_InnerFunc_CopyItem;
    p_obj->SwapItem = QVCtrlPos_InnerFunc_SwapItem;
    p_obj->DeleteItem = QVCtrlPos_InnerFunc_DeleteItem;
    p_obj->AddItem = QVCtrlPos_InnerFunc_AddItem;
    p_obj->Copy = QVCtrlPos_InnerFunc_Copy;
    p_obj->FindControl = QVCtrlPos_InnerFunc_FindControl;
    p_obj->FindControlIndex = QVCtrlPos_InnerFunc_FindControlIndex;
    p_obj->Language = QV_LANGUAGE_ENGLISH;
    return 1;
}

ORRERY_API int ORRERY_CALL QVCtrlPos_Initialize2(struct QVCtrlPos_s *p_obj, int num) {
    QVCtrlPos_Initialize(p_obj);
    QVCtrlPos_InnerFunc_Init(p_obj, num);
    return 1;
}

ORRERY_API int ORRERY_CALL QVCtrlPos_Finish(struct QVCtrlPos_s *p_obj) { return QVCtrlPos_InnerFunc_Finish(p_obj); }

// --- the control array ------------------------------------------------------

ORRERY_API void ORRERY_CALL QV_Initialize_ControlArray(QV_ControlArray *p_ControlArray, int numTotalData) {
    p_ControlArray->numTotal = 0;
    p_ControlArray->numData = 0;
    if (numTotalData <= 0) {
        p_ControlArray->control = nullptr;
        return;
    }
    p_ControlArray->control = static_cast<int *>(
        CallocOrStop(numTotalData, sizeof(int), text::kMemoryAllocationError, text::kNotAllocated));
    p_ControlArray->numTotal = numTotalData;
}

ORRERY_API void ORRERY_CALL QV_Free_ControlArray(QV_ControlArray *p_ControlArray) {
    if (p_ControlArray->numTotal == 0)
        return;
    QV_Free_and_NULL(p_ControlArray->control);
    p_ControlArray->control = nullptr;
    p_ControlArray->numTotal = 0;
    p_ControlArray->numData = 0;
}

ORRERY_API void ORRERY_CALL QV_Add_ControlArray(QV_ControlArray *p_ControlArray, int control) {
    if (p_ControlArray->numData < p_ControlArray->numTotal)
        p_ControlArray->control[p_ControlArray->numData++] = control;
}

ORRERY_API int ORRERY_CALL QV_FindIndex_ControlArray(QV_ControlArray *p_ControlArray, int control) {
    for (int i = 0; i < p_ControlArray->numData; ++i)
        if (p_ControlArray->control[i] == control)
            return i;
    return -1;
}

} // extern "C"
