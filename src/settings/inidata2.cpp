// SPDX-License-Identifier: MIT
// The INI data list: a plain capacity list of bindings between host
// variables and INI items, loaded and saved in one call each.
#include "orrery.h"

#include "frame/fatal.h"
#include "frame/capacity_list.h"
#include "settings/ini_document.h"
#include "settings/settings_io.h"

namespace orrery {
namespace {

// The host sets numData itself; never walk past the array.
int UsedCount(const QV_INIDATA2_LIST *p) {
    if (!p->qid2 || p->numData < 0)
        return 0;
    return p->numData > p->numTotal ? p->numTotal : p->numData;
}

using Bindings = caplist::PlainList<QV_INIDATA2_LIST, &QV_INIDATA2_LIST::qid2>;

} // namespace
} // namespace orrery

extern "C" {

ORRERY_API void ORRERY_CALL QV_INIDATA2_LIST_Initialize(QV_INIDATA2_LIST *p_list, int numTotalData) try {
    using namespace orrery;
    p_list->iniText = nullptr;
    Bindings::Allocate(p_list, numTotalData, 0, kInitializerStop);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_INIDATA2_LIST_Finish(QV_INIDATA2_LIST *p_list) try {
    orrery::Bindings::Release(p_list);
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_INIDATA2_Add(QV_INIDATA2 *qid2_ptr, int index, void *ptr, char *Section, char *Tag,
                                            int DataType) try {
    using namespace orrery;
    if (!qid2_ptr || index < 0)
        return;
    QV_INIDATA2 &b = qid2_ptr[index];
    b.Addr = ptr;
    cp949::CopyBounded(b.Section, sizeof b.Section, Section);
    cp949::CopyBounded(b.Tag, sizeof b.Tag, Tag);
    b.DataType = DataType;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QV_INIDATA2_LIST_Open(char *filepath, QV_INIDATA2_LIST *p_list) try {
    using namespace orrery;
    return ResultOf(OpenBindings(&p_list->iniText, filepath, p_list->qid2, UsedCount(p_list), kInitializerStop),
                    kBindingResults);
} catch (...) {
    orrery::StopOnException();
}

// Unlike the settings object, bindings with an empty section or tag are put
// too: files written that way have always looked like that.
ORRERY_API int ORRERY_CALL QV_INIDATA2_LIST_Save(char *filepath, QV_INIDATA2_LIST *p_list) try {
    using namespace orrery;
    return ResultOf(SaveBindings(&p_list->iniText, filepath, p_list->qid2, UsedCount(p_list), Unnamed::kPut,
                                 kInitializerStop),
                    kBindingResults);
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
