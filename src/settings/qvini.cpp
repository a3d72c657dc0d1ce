// SPDX-License-Identifier: MIT
// The bound settings object: host variables bound to INI items and to the
// controls that show them, with its operations installed in the record.
#include "orrery.h"

#include "frame/fatal.h"
#include "frame/runtime/ui_model.h"
#include "frame/runtime/os.h"
#include "frame/capacity_list.h"
#include "settings/ini_document.h"
#include "settings/settings_io.h"

#include <cstring>
#include <string>

namespace orrery {
namespace {

constexpr int kAttrCtrlValue = QV_ATTR_CTRL_VAL;
constexpr char kIniErrorTitle[] = "INI Error";
constexpr char kIniFullText[] = "Exceed maximum ini space!";

// The table is a capacity list of binding items. The settings object always
// speaks Korean when memory runs out, its Reset empties the table and keeps
// the slots, and it has no header of its own for Copy to take.
struct IniRules : caplist::Shape<QVINI_s, &QVINI_s::Item> {
    static int StopLanguage(const QVINI_s *) { return QV_LANGUAGE_KOREAN; }
    static constexpr bool kResetClearsItems = false;
    static void CopyHeader(QVINI_s *, const QVINI_s *) {}
};
using Ops = caplist::InstalledOps<IniRules>;

// Fills the next free slot; NULL (after telling the user) when the table is
// full.
QVINIItem_s *Bind(QVINI_s *p, void *variable, const char *section, const char *tag, int type, int panel,
                  int control) {
    int slot = Ops::Claim(p);
    if (slot < 0) {
        rt::MessagePopup(kIniErrorTitle, kIniFullText);
        return nullptr;
    }
    QVINIItem_s *it = &p->Item[slot];
    it->Addr = variable;
    cp949::CopyBounded(it->Section, sizeof it->Section, section);
    cp949::CopyBounded(it->Tag, sizeof it->Tag, tag);
    it->DataType = type;
    it->panel = panel;
    it->control = control;
    return it;
}

void ORRERY_CALL QVINI_InnerFunc_AddItem(QVINI_s *p, void *variable, char *section, char *tag, int type) try {
    Bind(p, variable, section, tag, type, 0, 0);
} catch (...) {
    orrery::StopOnException();
}

void ORRERY_CALL QVINI_InnerFunc_AddItemString(QVINI_s *p, char *variable, char *section, char *tag, int type,
                                               char *defaultValue, int panel, int control) try {
    if (Bind(p, variable, section, tag, type, panel, control) && variable && defaultValue)
        cp949::CopyBounded(variable, QV_INI_STRING_MAX, defaultValue);
} catch (...) {
    orrery::StopOnException();
}

void ORRERY_CALL QVINI_InnerFunc_AddItemInt(QVINI_s *p, int *variable, char *section, char *tag, int type,
                                            int defaultValue, int panel, int control) try {
    if (Bind(p, variable, section, tag, type, panel, control) && variable)
        *variable = defaultValue;
} catch (...) {
    orrery::StopOnException();
}

void ORRERY_CALL QVINI_InnerFunc_AddItemDouble(QVINI_s *p, double *variable, char *section, char *tag, int type,
                                               double defaultValue, int panel, int control) try {
    if (Bind(p, variable, section, tag, type, panel, control) && variable)
        *variable = defaultValue;
} catch (...) {
    orrery::StopOnException();
}

void ORRERY_CALL QVINI_InnerFunc_AddItemBoolean(QVINI_s *p, int *variable, char *section, char *tag, int type,
                                                int defaultValue, int panel, int control) try {
    QVINI_InnerFunc_AddItemInt(p, variable, section, tag, type, defaultValue, panel, control);
} catch (...) {
    orrery::StopOnException();
}

void ORRERY_CALL QVINI_InnerFunc_ApplyCtrl(QVINI_s *p) try {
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
} catch (...) {
    orrery::StopOnException();
}

int ORRERY_CALL QVINI_InnerFunc_OpenINI(QVINI_s *p, char *path) try {
    return OpenBindings(&p->iniText, path, p->Item, p->numData, LanguageStop(IniRules::StopLanguage(p)));
} catch (...) {
    orrery::StopOnException();
}

// Items without a section or an item name are not written.
int ORRERY_CALL QVINI_InnerFunc_SaveINI(QVINI_s *p, char *path) try {
    return SaveBindings(&p->iniText, path, p->Item, p->numData, Unnamed::kSkip, LanguageStop(IniRules::StopLanguage(p)));
} catch (...) {
    orrery::StopOnException();
}

void ORRERY_CALL QVINI_InnerFunc_GeneralProc(QVINI_s *p) try {
    if (p->InitValueFtn)
        p->InitValueFtn();
    // The defaults file is a fallback only for a settings file that cannot
    // be read at all; items missing from a readable one keep their defaults.
    if (!QVINI_InnerFunc_OpenINI(p, p->INIFilePath))
        QVINI_InnerFunc_OpenINI(p, p->INIDefFilePath);
    p->ApplyCtrl(p);
} catch (...) {
    orrery::StopOnException();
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
                                            char *INIFileName, char *INIDefFileName) try {
    using namespace orrery;
    Ops::Initialize(p_obj);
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
    p_obj->ApplyCtrl = QVINI_InnerFunc_ApplyCtrl;
    p_obj->SaveINI = QVINI_InnerFunc_SaveINI;
    p_obj->OpenINI = QVINI_InnerFunc_OpenINI;
    p_obj->AddItem = QVINI_InnerFunc_AddItem;
    p_obj->AddItemString = QVINI_InnerFunc_AddItemString;
    p_obj->AddItemInt = QVINI_InnerFunc_AddItemInt;
    p_obj->AddItemDouble = QVINI_InnerFunc_AddItemDouble;
    p_obj->AddItemBoolean = QVINI_InnerFunc_AddItemBoolean;
    p_obj->GeneralProc = QVINI_InnerFunc_GeneralProc;
    p_obj->InitValueFtn = InitValueFtn;
    p_obj->ApplyCtrlFtn = ApplyCtrlFtn;
    return 1;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API int ORRERY_CALL QVINI_Finish(QVINI_s *p_obj) try {
    return orrery::Ops::Finish(p_obj);
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"
