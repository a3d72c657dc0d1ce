// The integer list: a self-describing capacity list whose operations are
// installed in the record. The control-position object and the settings
// object follow the same rules.
#include "orrery.h"

#include "frame/fatal.h"

#include <algorithm>
#include <cstdlib>

namespace orrery {
namespace {

int ORRERY_CALL Finish(QVIntObj_s *p);
void ORRERY_CALL Reset(QVIntObj_s *p);
void ORRERY_CALL ResetItem(QVIntObj_s *p, int index);

int ORRERY_CALL Init(QVIntObj_s *p, int num) {
    Finish(p);
    p->Data = static_cast<int *>(CallocOrStop(num + 1, sizeof(int), p->Language));
    p->numTotal = num;
    p->numData = 0;
    Reset(p);
    return 1;
}

int ORRERY_CALL Finish(QVIntObj_s *p) {
    if (p->numTotal <= 0)
        return 1;
    if (p->Data) {
        std::free(p->Data);
        p->Data = nullptr;
    }
    p->numData = 0;
    p->numTotal = 0;
    return 1;
}

void ORRERY_CALL Reset(QVIntObj_s *p) {
    for (int i = 0; i <= p->numTotal; ++i)
        ResetItem(p, i);
}

void ORRERY_CALL ResetItem(QVIntObj_s *p, int index) {
    if (index >= 0 && index <= p->numTotal)
        p->Data[index] = 0;
}

void ORRERY_CALL CopyItem(QVIntObj_s *p, int to, int from) { p->Data[to] = p->Data[from]; }

void ORRERY_CALL SwapItem(QVIntObj_s *p, int a, int b) {
    p->CopyItem(p, p->numTotal, a);
    p->CopyItem(p, a, b);
    p->CopyItem(p, b, p->numTotal);
}

void ORRERY_CALL DeleteItem(QVIntObj_s *p, int index) {
    if (p->numData <= 0 || index < 0 || index >= p->numData)
        return;
    --p->numData;
    for (int i = index; i < p->numData; ++i)
        p->CopyItem(p, i, i + 1);
}

void ORRERY_CALL AddItem(QVIntObj_s *p, int value) {
    if (p->numData < p->numTotal)
        p->Data[p->numData++] = value;
}

int ORRERY_CALL Copy(QVIntObj_s *p, QVIntObj_s *source) {
    if (p->numTotal < source->numData)
        return 0;
    for (int i = 0; i < source->numData; ++i)
        p->Data[i] = source->Data[i];
    p->Language = source->Language;
    p->numData = source->numData;
    return 1;
}

int ORRERY_CALL FindIndex(QVIntObj_s *p, int value) {
    if (p->numData <= 0)
        return -1;
    const int *first = p->Data;
    const int *last = first + p->numData;
    const int *hit = std::find(first, last, value);
    return hit == last ? -1 : static_cast<int>(hit - first);
}

} // namespace
} // namespace orrery

extern "C" {

ORRERY_API int ORRERY_CALL QVIntObj_Initialize(QVIntObj_s *p_obj) {
    using namespace orrery;
    p_obj->numTotal = 0;
    p_obj->numData = 0;
    p_obj->Init = Init;
    p_obj->Finish = Finish;
    p_obj->Reset = Reset;
    p_obj->ResetItem = ResetItem;
    p_obj->CopyItem = CopyItem;
    p_obj->SwapItem = SwapItem;
    p_obj->DeleteItem = DeleteItem;
    p_obj->AddItem = AddItem;
    p_obj->Copy = Copy;
    p_obj->FindIndex = FindIndex;
    p_obj->Language = QV_LANGUAGE_ENGLISH;
    return 1;
}

ORRERY_API int ORRERY_CALL QVIntObj_Initialize2(QVIntObj_s *p_obj, int num) {
    QVIntObj_Initialize(p_obj);
    orrery::Init(p_obj, num);
    return 1;
}

ORRERY_API int ORRERY_CALL QVIntObj_Finish(QVIntObj_s *p_obj) { return orrery::Finish(p_obj); }

} // extern "C"
