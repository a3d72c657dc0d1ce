// The model kit: the C face of the user-interface model and its test hooks,
// exported by the kit build of the library only (never the release library
// or DLL).
#include "orrery_model.h"

#include "frame/cp949.h"
#include "frame/runtime/test_hooks.h"

#include <string>
#include <type_traits>
#include <variant>

namespace orrery::rt {
namespace {

static_assert(ORRERY_MODEL_OK == kOk && ORRERY_MODEL_ERR_PANEL == kInvalidPanel &&
                  ORRERY_MODEL_ERR_CONTROL == kInvalidControl && ORRERY_MODEL_ERR_ATTRIBUTE_NOT_SET == kAttributeNotSet &&
                  ORRERY_MODEL_ERR_ATTRIBUTE_VALUE == kInvalidAttributeValue &&
                  ORRERY_MODEL_ERR_INDEX == kIndexOutOfRange,
              "the kit's codes are the model's");
static_assert(ORRERY_MODEL_RADIO_BUTTON_STYLE == kRadioButtonStyle && ORRERY_MODEL_CHECK_BOX_STYLE == kCheckBoxStyle &&
                  ORRERY_MODEL_TOGGLE_BUTTON_STYLE == kToggleButtonStyle,
              "the kit's styles are the model's");
static_assert(std::is_same_v<OrreryModel_CtrlCallback, CtrlCallback>, "one callback type");

bool IsText(const Value &v) { return std::holds_alternative<std::string>(v); }

void CopyOut(char *buf, int size, const std::string &text) {
    if (buf && size > 0)
        cp949::CopyBounded(buf, static_cast<std::size_t>(size), text.c_str());
}

// The result of reading attribute value v with status into a number.
template <class Number>
int ReadNumber(int status, const Value &v, Number *value) {
    if (status < 0)
        return status;
    if (IsText(v))
        return kInvalidAttributeValue;
    if constexpr (std::is_same_v<Number, int>)
        *value = AsInt(v);
    else
        *value = AsDouble(v);
    return kOk;
}

int ReadText(int status, const Value &v, char *value, int size) {
    if (status < 0)
        return status;
    if (!IsText(v))
        return kInvalidAttributeValue;
    CopyOut(value, size, AsText(v));
    return kOk;
}

std::string Text(const char *s) { return s ? s : ""; }

} // namespace
} // namespace orrery::rt

using namespace orrery;

extern "C" {

// --- the model ---------------------------------------------------------------

ORRERY_MODEL_API void ORRERY_CALL OrreryModel_Reset(void) {
    rt::ResetModel();
    rt::SetPopupEcho(false);
}

ORRERY_MODEL_API void ORRERY_CALL OrreryModel_SetPopupEcho(int on) { rt::SetPopupEcho(on != 0); }

// --- panels --------------------------------------------------------------------

ORRERY_MODEL_API int ORRERY_CALL OrreryModel_NewPanel(int parent, const char *title, int top, int left, int height,
                                                     int width) {
    return rt::NewPanel(parent, title, top, left, height, width);
}

ORRERY_MODEL_API int ORRERY_CALL OrreryModel_DiscardPanel(int panel) { return rt::DiscardPanel(panel); }

ORRERY_MODEL_API int ORRERY_CALL OrreryModel_PanelExists(int panel) { return rt::PanelExists(panel) ? 1 : 0; }

// --- controls ------------------------------------------------------------------

ORRERY_MODEL_API int ORRERY_CALL OrreryModel_NewControl(int panel, int style, const char *label, int top, int left,
                                                       int height, int width) {
    int control = rt::NewCtrl(panel, style, label, top, left);
    if (control <= 0)
        return control;
    if (height > 0)
        rt::SetCtrlAttribute(panel, control, QV_ATTR_HEIGHT, height);
    if (width > 0)
        rt::SetCtrlAttribute(panel, control, QV_ATTR_WIDTH, width);
    return control;
}

ORRERY_MODEL_API int ORRERY_CALL OrreryModel_DiscardControl(int panel, int control) {
    return rt::DiscardCtrl(panel, control);
}

ORRERY_MODEL_API int ORRERY_CALL OrreryModel_ControlExists(int panel, int control) {
    return rt::CtrlExists(panel, control) ? 1 : 0;
}

ORRERY_MODEL_API int ORRERY_CALL OrreryModel_GetBoundingRect(int panel, int control, int *top, int *left, int *height,
                                                            int *width) {
    return rt::GetCtrlBoundingRect(panel, control, top, left, height, width);
}

ORRERY_MODEL_API int ORRERY_CALL OrreryModel_InstallCallback(int panel, int control, OrreryModel_CtrlCallback callback,
                                                            void *callbackData) {
    return rt::InstallCtrlCallback(panel, control, callback, callbackData);
}

ORRERY_MODEL_API int ORRERY_CALL OrreryModel_CallCallback(int panel, int control, int event, int eventData1,
                                                         int eventData2) {
    return rt::CallCtrlCallback(panel, control, event, eventData1, eventData2);
}

// --- attributes ------------------------------------------------------------------

ORRERY_MODEL_API int ORRERY_CALL OrreryModel_SetCtrlInt(int panel, int control, int attr, int value) {
    return rt::SetCtrlAttribute(panel, control, attr, value);
}

ORRERY_MODEL_API int ORRERY_CALL OrreryModel_SetCtrlDouble(int panel, int control, int attr, double value) {
    return rt::SetCtrlAttribute(panel, control, attr, value);
}

ORRERY_MODEL_API int ORRERY_CALL OrreryModel_SetCtrlText(int panel, int control, int attr, const char *value) {
    return rt::SetCtrlAttribute(panel, control, attr, rt::Text(value));
}

ORRERY_MODEL_API int ORRERY_CALL OrreryModel_GetCtrlInt(int panel, int control, int attr, int *value) {
    rt::Value v;
    return rt::ReadNumber(rt::GetCtrlAttribute(panel, control, attr, &v), v, value);
}

ORRERY_MODEL_API int ORRERY_CALL OrreryModel_GetCtrlDouble(int panel, int control, int attr, double *value) {
    rt::Value v;
    return rt::ReadNumber(rt::GetCtrlAttribute(panel, control, attr, &v), v, value);
}

ORRERY_MODEL_API int ORRERY_CALL OrreryModel_GetCtrlText(int panel, int control, int attr, char *value, int size) {
    rt::Value v;
    return rt::ReadText(rt::GetCtrlAttribute(panel, control, attr, &v), v, value, size);
}

ORRERY_MODEL_API int ORRERY_CALL OrreryModel_SetPanelInt(int panel, int attr, int value) {
    return rt::SetPanelAttribute(panel, attr, value);
}

ORRERY_MODEL_API int ORRERY_CALL OrreryModel_SetPanelDouble(int panel, int attr, double value) {
    return rt::SetPanelAttribute(panel, attr, value);
}

ORRERY_MODEL_API int ORRERY_CALL OrreryModel_SetPanelText(int panel, int attr, const char *value) {
    return rt::SetPanelAttribute(panel, attr, rt::Text(value));
}

ORRERY_MODEL_API int ORRERY_CALL OrreryModel_GetPanelInt(int panel, int attr, int *value) {
    rt::Value v;
    return rt::ReadNumber(rt::GetPanelAttribute(panel, attr, &v), v, value);
}

ORRERY_MODEL_API int ORRERY_CALL OrreryModel_GetPanelDouble(int panel, int attr, double *value) {
    rt::Value v;
    return rt::ReadNumber(rt::GetPanelAttribute(panel, attr, &v), v, value);
}

ORRERY_MODEL_API int ORRERY_CALL OrreryModel_GetPanelText(int panel, int attr, char *value, int size) {
    rt::Value v;
    return rt::ReadText(rt::GetPanelAttribute(panel, attr, &v), v, value, size);
}

// --- mouse -------------------------------------------------------------------------

ORRERY_MODEL_API void ORRERY_CALL OrreryModel_SetMouse(int panel, int x, int y, int leftDown, int rightDown,
                                                      int keys) {
    rt::MouseState m;
    m.panel = panel;
    m.x = x;
    m.y = y;
    m.leftDown = leftDown;
    m.rightDown = rightDown;
    m.keys = keys;
    rt::SetGlobalMouseState(m);
}

// --- clock and timers --------------------------------------------------------------

ORRERY_MODEL_API void ORRERY_CALL OrreryModel_SetClock(double seconds) { rt::SetTestClock(seconds); }

ORRERY_MODEL_API void ORRERY_CALL OrreryModel_AdvanceClock(double seconds) { rt::AdvanceTestClock(seconds); }

ORRERY_MODEL_API double ORRERY_CALL OrreryModel_Now(void) { return rt::Timer(); }

ORRERY_MODEL_API int ORRERY_CALL OrreryModel_FireDueTimers(void) { return rt::ProcessSystemEvents(); }

// --- popups ------------------------------------------------------------------------

ORRERY_MODEL_API void ORRERY_CALL OrreryModel_ScriptConfirm(int answer) { rt::ScriptConfirmAnswer(answer); }

ORRERY_MODEL_API int ORRERY_CALL OrreryModel_PopupCount(void) { return static_cast<int>(rt::PopupLog().size()); }

ORRERY_MODEL_API int ORRERY_CALL OrreryModel_GetPopup(int index, int *kind, int *answer, char *title, int titleSize,
                                                     char *text, int textSize) {
    const auto &log = rt::PopupLog();
    if (index < 0 || index >= static_cast<int>(log.size()))
        return rt::kIndexOutOfRange;
    const rt::Popup &p = log[static_cast<std::size_t>(index)];
    if (kind)
        *kind = p.kind == rt::Popup::kConfirm ? ORRERY_MODEL_POPUP_CONFIRM : ORRERY_MODEL_POPUP_MESSAGE;
    if (answer)
        *answer = p.answer;
    rt::CopyOut(title, titleSize, p.title);
    rt::CopyOut(text, textSize, p.text);
    return rt::kOk;
}

ORRERY_MODEL_API void ORRERY_CALL OrreryModel_ClearPopups(void) { rt::ClearPopupLog(); }

} // extern "C"
