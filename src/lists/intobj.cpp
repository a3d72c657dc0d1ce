// SPDX-License-Identifier: MIT
// The integer list: a self-describing capacity list whose operations are
// installed in the record. The list operations are the capacity-list
// mechanism's; the list adds its own AddItem and FindIndex.
#include "orrery.h"

#include "frame/fatal.h"
#include "frame/capacity_list.h"

namespace orrery {
namespace {

struct IntRules : caplist::Shape<QVIntObj_s, &QVIntObj_s::Data> {};
using Ops = caplist::InstalledOps<IntRules>;

void ORRERY_CALL AddItem(QVIntObj_s *p, int value) try {
    int slot = Ops::Claim(p);
    if (slot >= 0)
        p->Data[slot] = value;
} catch (...) {
    orrery::StopOnException();
}

int ORRERY_CALL FindIndex(QVIntObj_s *p, int value) try {
    return caplist::IndexOf(p->Data, p->numData, value);
} catch (...) {
    orrery::StopOnException();
}

} // namespace
} // namespace orrery

extern "C" {

ORRERY_API int ORRERY_CALL QVIntObj_Initialize(QVIntObj_s *p_obj) try {
    using namespace orrery;
    Ops::Initialize(p_obj);
    p_obj->AddItem = AddItem;
    p_obj->FindIndex = FindIndex;
    p_obj->Language = QV_LANGUAGE_ENGLISH;
    return 1;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVIntObj_Initialize2(QVIntObj_s *p_obj, int num) try {
    QVIntObj_Initialize(p_obj);
    orrery::Ops::Init(p_obj, num);
    return 1;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVIntObj_Finish(QVIntObj_s *p_obj) try {
    return orrery::Ops::Finish(p_obj);
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
