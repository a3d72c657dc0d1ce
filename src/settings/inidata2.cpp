// The INI data list: a plain capacity list of bindings between host
// variables and INI items, loaded and saved in one call each.
#include "orrery.h"

#include "frame/fatal.h"
#include "frame/runtime/process.h"
#include "settings/ini_document.h"
#include "settings/settings_io.h"

#include <cstdlib>
#include <new>

namespace orrery {
namespace {

[[noreturn]] void OutOfMemory() { FatalStop(text::kEorror, text::kNotAllocated, 0); }

// The host sets numData itself; never walk past the array.
int UsedCount(const QV_INIDATA2_LIST *p) {
    if (!p->qid2 || p->numData < 0)
        return 0;
    return p->numData > p->numTotal ? p->numTotal : p->numData;
}

void QV_INIDATA2_LIST_Read_IniInfo(QV_INIDATA2_LIST *p) {
    for (int i = 0, n = UsedCount(p); i < n; ++i) {
        const QV_INIDATA2 &b = p->qid2[i];
        GetBound(p->iniText, b.Section, b.Tag, b.Addr, b.DataType);
    }
}

// Unlike the settings object, bindings with an empty section or tag are put
// too: files written that way have always looked like that.
void QV_INIDATA2_LIST_Write_IniInfo(QV_INIDATA2_LIST *p) {
    for (int i = 0, n = UsedCount(p); i < n; ++i) {
        const QV_INIDATA2 &b = p->qid2[i];
        PutBound(p->iniText, b.Section, b.Tag, b.Addr, b.DataType);
    }
}

} // namespace
} // namespace orrery

extern "C" {

ORRERY_API void ORRERY_CALL QV_INIDATA2_LIST_Initialize(QV_INIDATA2_LIST *p_list, int numTotalData) {
    using namespace orrery;
    p_list->numTotal = 0;
    p_list->numData = 0;
    p_list->iniText = nullptr;
    if (numTotalData < 0)
        numTotalData = 0;
    // One element at least, so that a list of capacity 0 still owns a block
    // that Finish releases.
    void *mem = rt::Calloc(static_cast<std::size_t>(numTotalData > 0 ? numTotalData : 1), sizeof(QV_INIDATA2));
    if (!mem)
        OutOfMemory();
    p_list->qid2 = static_cast<QV_INIDATA2 *>(mem);
    p_list->numTotal = numTotalData;
}

ORRERY_API void ORRERY_CALL QV_INIDATA2_LIST_Finish(QV_INIDATA2_LIST *p_list) {
    if (!p_list->qid2)
        return;
    p_list->numTotal = 0;
    p_list->numData = 0;
    std::free(p_list->qid2);
    p_list->qid2 = nullptr;
}

ORRERY_API void ORRERY_CALL QV_INIDATA2_Add(QV_INIDATA2 *qid2_ptr, int index, void *ptr, char *Section, char *Tag,
                                            int DataType) {
    using namespace orrery;
    if (!qid2_ptr || index < 0)
        return;
    QV_INIDATA2 &b = qid2_ptr[index];
    b.Addr = ptr;
    cp949::CopyBounded(b.Section, sizeof b.Section, Section);
    cp949::CopyBounded(b.Tag, sizeof b.Tag, Tag);
    b.DataType = DataType;
}

ORRERY_API int ORRERY_CALL QV_INIDATA2_LIST_Open(char *filepath, QV_INIDATA2_LIST *p_list) {
    using namespace orrery;
    try {
        p_list->iniText = Ini_New(1);
        if (!p_list->iniText)
            return 0;
        int loaded = 0;
        if (Ini_ReadFromFile(p_list->iniText, filepath) == 0) {
            QV_INIDATA2_LIST_Read_IniInfo(p_list);
            loaded = 1;
        }
        Ini_Dispose(p_list->iniText);
        p_list->iniText = nullptr;
        return loaded;
    } catch (const std::bad_alloc &) {
        OutOfMemory();
    }
}

ORRERY_API int ORRERY_CALL QV_INIDATA2_LIST_Save(char *filepath, QV_INIDATA2_LIST *p_list) {
    using namespace orrery;
    try {
        p_list->iniText = Ini_New(1);
        if (!p_list->iniText)
            return 0;
        QV_INIDATA2_LIST_Write_IniInfo(p_list);
        Ini_WriteToFile(p_list->iniText, filepath); // a failed write is not reported
        Ini_Dispose(p_list->iniText);
        p_list->iniText = nullptr;
        return 1;
    } catch (const std::bad_alloc &) {
        OutOfMemory();
    }
}

} // extern "C"
