// The bound settings object: host variables bound to INI items and to the
// controls that show them, with its operations installed in the record.
#include "orrery.h"

#include "frame/fatal.h"
#include "frame/runtime/ui_model.h"
#include "frame/runtime/os.h"
#include "settings/ini_document.h"
#include "settings/settings_io.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace orrery {
namespace {

constexpr int kAttrCtrlValue = QV_ATTR_CTRL_VAL;
constexpr char kIniErrorTitle[] = "INI Error";
constexpr char kIniFullText[] = "Exceed maximum ini space!";

int ORRERY_CALL QVINI_InnerFunc_Finish(QVINI_s *p);
void ORRERY_CALL QVINI_InnerFunc_Reset(QVINI_s *p);

int ORRERY_CALL QVINI_InnerFunc_Init(QVINI_s *p, int num) {
    QVINI_InnerFunc_Finish(p);
    if (num < 0)
        num = 0;
    // The settings object always speaks Korean when memory runs out.
    p->Item = static_cast<QVINIItem_s *>(CallocOrStop(num + 1, sizeof(QVINIItem_s), QV_LANGUAGE_KOREAN));
    p->numTotal = num;
    QVINI_InnerFunc_Reset(p);
    return 1;
}

int ORRERY_CALL QVINI_InnerFunc_Finish(QVINI_s *p) {
    if (p->numTotal <= 0)
        return 1;
    if (p->Item) {
        std::free(p->Item);
        p->Item = nullptr;
    }
    p->numData = 0;
    p->numTotal = 0;
    return 1;
}

void ORRERY_CALL QVINI_InnerFunc_Reset(QVINI_s *p) { p->numData = 0; }

void ORRERY_CALL QVINI_InnerFunc_CopyItem(QVINI_s *p, int to, int from) { p->Item[to] = p->Item[from]; }

void ORRERY_CALL QVINI_InnerFunc_SwapItem(QVINI_s *p, int a, int b) {
    p->CopyItem(p, p->numTotal, a);
    p->CopyItem(p, a, b);
    p->CopyItem(p, b, p->numTotal);
}

void ORRERY_CALL QVINI_InnerFunc_DeleteItem(QVINI_s *p, int index) {
    if (p->numData <= 0 || index < 0 || index >= p->numData)
        return;
    --p->numData;
    for (int i = index; i < p->numData; ++i)
        p->CopyItem(p, i, i + 1);
}

// The next free slot, or NULL (after telling the user) when the table is full.
QVINIItem_s *NextSlot(QVINI_s *p) {
    if (p->numData >= p->numTotal || !p->Item) {
        rt::MessagePopup(kIniErrorTitle, kIniFullText);
        return nullptr;
    }
    return &p->Item[p->numData];
}

QVINIItem_s *Bind(QVINI_s *p, void *variable, const char *section, const char *tag, int type, int panel,
                  int control) {
    QVINIItem_s *it = NextSlot(p);
    if (!it)
        return nullptr;
    it->Addr = variable;
    cp949::CopyBounded(it->Section, sizeof it->Section, section);
    cp949::CopyBounded(it->Tag, sizeof it->Tag, tag);
    it->DataType = type;
    it->panel = panel;
    it->control = control;
    ++p->numData;
    return it;
}

void ORRERY_CALL QVINI_InnerFunc_AddItem(QVINI_s *p, void *variable, char *section, char *tag, int type) {
    Bind(p, variable, section, tag, type, 0, 0);
}

void ORRERY_CALL QVINI_InnerFunc_AddItemString(QVINI_s *p, char *variable, char *section, char *tag, int type,
                                               char *defaultValue, int panel, int control) {
    if (Bind(p, variable, section, tag, type, panel, control) && variable && defaultValue)
        cp949::CopyBounded(variable, QV_INI_STRING_MAX, defaultValue);
}

void ORRERY_CALL QVINI_InnerFunc_AddItemInt(QVINI_s *p, int *variable, char *section, char *tag, int type,
                                            int defaultValue, int panel, int control) {
    if (Bind(p, variable, section, tag, type, panel, control) && variable)
        *variable = defaultValue;
}

void ORRERY_CALL QVINI_InnerFunc_AddItemDouble(QVINI_s *p, double *variable, char *section, char *tag, int type,
                                               double defaultValue, int panel, int control) {
    if (Bind(p, variable, section, tag, type, panel, control) && variable)
        *variable = defaultValue;
}

void ORRERY_CALL QVINI_InnerFunc_AddItemBoolean(QVINI_s *p, int *variable, char *section, char *tag, int type,
                                                int defaultValue, int panel, int control) {
    QVINI_InnerFunc_AddItemInt(p, variable, section, tag, type, defaultValue, panel, control);
}

int ORRERY_CALL QVINI_InnerFunc_Copy(QVINI_s *p, QVINI_s *source) {
    if (p->numTotal < source->numData)
        return 0;
    for (int i = 0; i < source->numData; ++i)
        p->Item[i] = source->Item[i];
    p->numData = source->numData;
    return 1;
}

void ORRERY_CALL QVINI_InnerFunc_ApplyCtrl(QVINI_s *p) {
    for (int i = 0; i < p->numData; ++i) {
        const QVINIItem_s &it = p->Item[i];
        if (it.panel <= 0 || it.control <= 0 || !it.Addr)
            continue;
        switch (it.DataType) {
        case QVDE_INT:
        case QVDE_BOOLEAN:
            rt::SetCtrlAttribute(it.panel, it.control, kAttrCtrlValue, *static_cast<const int *>(it.Addr));
            break;
        case QVDE_DOUBLE:
            rt::SetCtrlAttribute(it.panel, it.control, kAttrCtrlValue, *static_cast<const double *>(it.Addr));
            break;
        case QVDE_STRING: {
            const char *text = static_cast<const char *>(it.Addr);
            std::size_t n = 0;
            while (n < QV_INI_STRING_MAX - 1 && text[n])
                ++n;
            rt::SetCtrlAttribute(it.panel, it.control, kAttrCtrlValue, std::string(text, n));
            break;
        }
        default:
            break;
        }
    }
    if (p->ApplyCtrlFtn)
        p->ApplyCtrlFtn();
}

void QVINI_InnerFunc_Read_IniInfo(QVINI_s *p) {
    for (int i = 0; i < p->numData; ++i) {
        const QVINIItem_s &it = p->Item[i];
        GetBound(p->iniText, it.Section, it.Tag, it.Addr, it.DataType);
    }
}

void QVINI_InnerFunc_Write_IniInfo(QVINI_s *p) {
    for (int i = 0; i < p->numData; ++i) {
        const QVINIItem_s &it = p->Item[i];
        if (it.Section[0] && it.Tag[0])
            PutBound(p->iniText, it.Section, it.Tag, it.Addr, it.DataType);
    }
}

int ORRERY_CALL QVINI_InnerFunc_OpenINI(QVINI_s *p, char *path) {
    try {
        p->iniText = Ini_New(1);
        if (!p->iniText)
            return 0;
        int loaded = 0;
        if (Ini_ReadFromFile(p->iniText, path) == 0) {
            QVINI_InnerFunc_Read_IniInfo(p);
            loaded = 1;
        }
        Ini_Dispose(p->iniText);
        p->iniText = nullptr;
        return loaded;
    } catch (const std::bad_alloc &) {
        FatalStopForLanguage(QV_LANGUAGE_KOREAN);
    }
}

int ORRERY_CALL QVINI_InnerFunc_SaveINI(QVINI_s *p, char *path) {
    try {
        p->iniText = Ini_New(1);
        if (!p->iniText)
            return 0;
        QVINI_InnerFunc_Write_IniInfo(p);
        Ini_WriteToFile(p->iniText, path); // a failed write is not reported
        Ini_Dispose(p->iniText);
        p->iniText = nullptr;
        return 1;
    } catch (const std::bad_alloc &) {
        FatalStopForLanguage(QV_LANGUAGE_KOREAN);
    }
}

void ORRERY_CALL QVINI_InnerFunc_GeneralProc(QVINI_s *p) {
    if (p->InitValueFtn)
        p->InitValueFtn();
    // The defaults file is a fallback only for a settings file that cannot
    // be read at all; items missing from a readable one keep their defaults.
    if (!QVINI_InnerFunc_OpenINI(p, p->INIFilePath))
        QVINI_InnerFunc_OpenINI(p, p->INIDefFilePath);
    p->ApplyCtrl(p);
}

// dir joined with name into out[260]; a path that does not fit is refused
// (left empty) rather than cut, so that it never names some other file.
void JoinPath(char (&out)[260], const std::string &dir, const char *name) {
    out[0] = '\0';
    if (dir.empty() && !(name && *name))
        return;
    std::string path = rt::MakePathname(dir, name ? name : "");
    if (path.size() < sizeof out)
        std::memcpy(out, path.c_str(), path.size() + 1);
}

} // namespace
} // namespace orrery

extern "C" {

ORRERY_API int ORRERY_CALL QVINI_Initialize(QVINI_s *p_obj, void (*InitValueFtn)(void), void (*ApplyCtrlFtn)(void),
                                            char *INIFileName, char *INIDefFileName) {
    using namespace orrery;
    p_obj->numTotal = 0;
    p_obj->numData = 0;
    p_obj->iniText = nullptr;
    std::string dir = rt::ProjectDir();
    if (dir.size() >= sizeof p_obj->ProjectDir) {
        // Too long to hold: no path is built on a cut directory.
        p_obj->ProjectDir[0] = p_obj->INIFilePath[0] = p_obj->INIDefFilePath[0] = '\0';
    } else {
        std::memcpy(p_obj->ProjectDir, dir.c_str(), dir.size() + 1);
        JoinPath(p_obj->INIFilePath, dir, INIFileName);
        JoinPath(p_obj->INIDefFilePath, dir, INIDefFileName);
    }
    p_obj->Init = QVINI_InnerFunc_Init;
    p_obj->Finish = QVINI_InnerFunc_Finish;
    p_obj->Reset = QVINI_InnerFunc_Reset;
    p_obj->ApplyCtrl = QVINI_InnerFunc_ApplyCtrl;
    p_obj->SaveINI = QVINI_InnerFunc_SaveINI;
    p_obj->OpenINI = QVINI_InnerFunc_OpenINI;
    p_obj->CopyItem = QVINI_InnerFunc_CopyItem;
    p_obj->SwapItem = QVINI_InnerFunc_SwapItem;
    p_obj->DeleteItem = QVINI_InnerFunc_DeleteItem;
    p_obj->AddItem = QVINI_InnerFunc_AddItem;
    p_obj->AddItemString = QVINI_InnerFunc_AddItemString;
    p_obj->AddItemInt = QVINI_InnerFunc_AddItemInt;
    p_obj->AddItemDouble = QVINI_InnerFunc_AddItemDouble;
    p_obj->AddItemBoolean = QVINI_InnerFunc_AddItemBoolean;
    p_obj->Copy = QVINI_InnerFunc_Copy;
    p_obj->GeneralProc = QVINI_InnerFunc_GeneralProc;
    p_obj->InitValueFtn = InitValueFtn;
    p_obj->ApplyCtrlFtn = ApplyCtrlFtn;
    return 1;
}

ORRERY_API int ORRERY_CALL QVINI_Finish(QVINI_s *p_obj) { return orrery::QVINI_InnerFunc_Finish(p_obj); }

} // extern "C"
