// SPDX-License-Identifier: MIT
// The INI data list: a plain capacity list of bindings between host
// variables and INI items, loaded and saved in one call each.
#include "orrery.h"

#include "frame/fatal.h"
#include "frame/runtime/process.h"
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

} // namespace
} // namespace orrery

extern "C" {

ORRERY_API void ORRERY_CALL QV_INIDATA2_LIST_Initialize(QV_INIDATA2_LIST *p_list, int numTotalData) try {
    using namespace orrery;
    p_list->numTotal = 0;
    p_list->numData = 0;
    p_list->iniText = nullptr;
    if (numTotalData < 0)
        numTotalData = 0;
    // One element at least, so that a list of capacity 0 still owns a block
    // that Finish releases.
    p_list->qid2 = caplist::AllocateItems<QV_INIDATA2>(numTotalData > 0 ? numTotalData : 1, 0, kInitializerStop);
    p_list->numTotal = numTotalData;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_INIDATA2_LIST_Finish(QV_INIDATA2_LIST *p_list) try {
    if (!p_list || !p_list->qid2)
        return;
    p_list->numTotal = 0;
    p_list->numData = 0;
    orrery::caplist::ReleaseItems(p_list->qid2);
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
    return OpenBindings(&p_list->iniText, filepath, p_list->qid2, UsedCount(p_list), kInitializerStop);
} catch (...) {
    orrery::StopOnException();
}

// Unlike the settings object, bindings with an empty section or tag are put
// too: files written that way have always looked like that.
ORRERY_API int ORRERY_CALL QV_INIDATA2_LIST_Save(char *filepath, QV_INIDATA2_LIST *p_list) try {
    using namespace orrery;
    return SaveBindings(&p_list->iniText, filepath, p_list->qid2, UsedCount(p_list), Unnamed::kPut,
                        kInitializerStop);
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
