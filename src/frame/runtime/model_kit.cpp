// SPDX-License-Identifier: MIT
// The model kit: the C face of the user-interface model and its test hooks,
// exported by the kit build of the library only (never the release library
// or DLL).
#include "orrery_model.h"

#include "frame/cp949.h"
#include "frame/runtime/test_hooks.h"

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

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
static_assert(ORRERY_MODEL_ERR_DATA_TYPE == kInvalidDataType && ORRERY_MODEL_ERR_FONT == kInvalidFont &&
                  ORRERY_MODEL_ERR_AXIS_RANGE == kInvalidAxisRange && ORRERY_MODEL_ERR_NULL == kNullPointer,
              "the kit's codes are the model's");
static_assert(ORRERY_MODEL_MSG_SYSCOMMAND == kMsgSysCommand && ORRERY_MODEL_SYSCOMMAND_MINIMIZE == kSysCommandMinimize &&
                  ORRERY_MODEL_METRIC_CAPTION_HEIGHT == kMetricCaptionHeight &&
                  ORRERY_MODEL_METRIC_FRAME_WIDTH == kMetricFrameWidth &&
                  ORRERY_MODEL_METRIC_VIRTUAL_SCREEN_WIDTH == kMetricVirtualScreenWidth &&
                  ORRERY_MODEL_METRIC_VIRTUAL_SCREEN_HEIGHT == kMetricVirtualScreenHeight,
              "the kit's message and metric numbers are the model's");
static_assert(ORRERY_MODEL_AXIS_X == kAxisX && ORRERY_MODEL_AXIS_LEFT_Y == kAxisLeftY &&
                  ORRERY_MODEL_AXIS_RIGHT_Y == kAxisRightY && ORRERY_MODEL_SCALE_MANUAL == kScaleManual &&
                  ORRERY_MODEL_SCALE_AUTO == kScaleAuto,
              "the kit's axes are the model's");
static_assert(std::is_same_v<Orrery_Model_CtrlCallback, CtrlCallback>, "one callback type");
static_assert(std::is_same_v<Orrery_Model_PanelCallback, PanelCallback>, "one panel callback type");

bool IsText(const Value &v) { return std::holds_alternative<std::string>(v); }

void CopyOut(char *buf, int size, const std::string &text) {
    // The size is tested before the cast, because a negative int would turn into a huge
    // std::size_t. Without a buffer or room, nothing is written and nothing is reported.
    if (buf && size > 0)
        cp949::CopyBounded(buf, static_cast<std::size_t>(size), text.c_str());
}

// The result of reading attribute value v with status into a number.
template <class Number>
int ReadNumber(int status, const Value &v, Number *value) {
    // A failed read is passed on before v is looked at, as v then holds no attribute.
    if (status < 0)
        return status;
    // Text is not parsed: an attribute that holds "12" is refused, not read as 12.
    if (IsText(v))
        return kInvalidAttributeValue;
    // The caller's pointer type picks the conversion, so the int and double getters share this
    // function. The pointer must not be null.
    if constexpr (std::is_same_v<Number, int>)
        *value = AsInt(v);
    else
        *value = AsDouble(v);
    return kOk;
}

// The counterpart of ReadNumber: a stored number is refused rather than formatted. A null buffer
// still gives kOk for a text attribute, which lets a caller test for one.
int ReadText(int status, const Value &v, char *value, int size) {
    if (status < 0)
        return status;
    if (!IsText(v))
        return kInvalidAttributeValue;
    CopyOut(value, size, AsText(v));
    return kOk;
}

// std::string cannot be built from a null pointer, so null is taken as the empty text.
std::string Text(const char *s) { return s ? s : ""; }

// The plot index of a graph, or nullptr with *status set.
const Plot *PlotAt(const std::vector<Plot> &plots, int index, int *status) {
    if (index < 0 || index >= static_cast<int>(plots.size())) {
        *status = kIndexOutOfRange;
        return nullptr;
    }
    // The pointer leads into the caller's vector and lasts only as long as that vector is neither
    // changed nor destroyed. *status is left alone on success.
    return &plots[static_cast<std::size_t>(index)];
}

// Makes an output optional: callers of the kit may pass null for results they do not want.
template <class T> void Put(T *out, T value) {
    if (out)
        *out = value;
}

} // namespace
} // namespace orrery::rt

using namespace orrery;

extern "C" {

// --- the model ---------------------------------------------------------------

ORRERY_MODEL_API void ORRERY_CALL Orrery_Model_Reset(void) {
    rt::ResetModel();
    rt::SetPresentation(rt::Presentation::kModel); // popups are logged, never shown to a person
    rt::SetPopupEcho(false);
}

ORRERY_MODEL_API void ORRERY_CALL Orrery_Model_SetPopupEcho(int on) { rt::SetPopupEcho(on != 0); }

// --- panels --------------------------------------------------------------------

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_NewPanel(int parent, const char *title, int top, int left, int height,
                                                     int width) {
    return rt::NewPanel(parent, title, top, left, height, width);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_DiscardPanel(int panel) { return rt::DiscardPanel(panel); }

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_PanelExists(int panel) { return rt::PanelExists(panel) ? 1 : 0; }

// --- controls ------------------------------------------------------------------

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_NewControl(int panel, int style, const char *label, int top, int left,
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

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_DiscardControl(int panel, int control) {
    return rt::DiscardCtrl(panel, control);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_ControlExists(int panel, int control) {
    return rt::CtrlExists(panel, control) ? 1 : 0;
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetBoundingRect(int panel, int control, int *top, int *left, int *height,
                                                            int *width) {
    return rt::GetCtrlBoundingRect(panel, control, top, left, height, width);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_InstallCallback(int panel, int control, Orrery_Model_CtrlCallback callback,
                                                            void *callbackData) {
    return rt::InstallCtrlCallback(panel, control, callback, callbackData);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_CallCallback(int panel, int control, int event, int eventData1,
                                                         int eventData2) {
    return rt::CallCtrlCallback(panel, control, event, eventData1, eventData2);
}

// --- attributes ------------------------------------------------------------------

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetCtrlInt(int panel, int control, int attr, int value) {
    return rt::SetCtrlAttribute(panel, control, attr, value);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetCtrlDouble(int panel, int control, int attr, double value) {
    return rt::SetCtrlAttribute(panel, control, attr, value);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetCtrlText(int panel, int control, int attr, const char *value) {
    return rt::SetCtrlAttribute(panel, control, attr, rt::Text(value));
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetCtrlInt(int panel, int control, int attr, int *value) {
    rt::Value v;
    return rt::ReadNumber(rt::GetCtrlAttribute(panel, control, attr, &v), v, value);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetCtrlDouble(int panel, int control, int attr, double *value) {
    rt::Value v;
    return rt::ReadNumber(rt::GetCtrlAttribute(panel, control, attr, &v), v, value);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetCtrlText(int panel, int control, int attr, char *value, int size) {
    rt::Value v;
    return rt::ReadText(rt::GetCtrlAttribute(panel, control, attr, &v), v, value, size);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetPanelInt(int panel, int attr, int value) {
    return rt::SetPanelAttribute(panel, attr, value);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetPanelDouble(int panel, int attr, double value) {
    return rt::SetPanelAttribute(panel, attr, value);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetPanelText(int panel, int attr, const char *value) {
    return rt::SetPanelAttribute(panel, attr, rt::Text(value));
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetPanelInt(int panel, int attr, int *value) {
    rt::Value v;
    return rt::ReadNumber(rt::GetPanelAttribute(panel, attr, &v), v, value);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetPanelDouble(int panel, int attr, double *value) {
    rt::Value v;
    return rt::ReadNumber(rt::GetPanelAttribute(panel, attr, &v), v, value);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetPanelText(int panel, int attr, char *value, int size) {
    rt::Value v;
    return rt::ReadText(rt::GetPanelAttribute(panel, attr, &v), v, value, size);
}

// --- mouse -------------------------------------------------------------------------

ORRERY_MODEL_API void ORRERY_CALL Orrery_Model_SetMouse(int panel, int x, int y, int leftDown, int rightDown,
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

ORRERY_MODEL_API void ORRERY_CALL Orrery_Model_SetClock(double seconds) { rt::SetTestClock(seconds); }

ORRERY_MODEL_API void ORRERY_CALL Orrery_Model_AdvanceClock(double seconds) { rt::AdvanceTestClock(seconds); }

ORRERY_MODEL_API double ORRERY_CALL Orrery_Model_Now(void) { return rt::Timer(); }

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_FireDueTimers(void) { return rt::ProcessSystemEvents(); }

// --- popups ------------------------------------------------------------------------

ORRERY_MODEL_API void ORRERY_CALL Orrery_Model_ScriptConfirm(int answer) { rt::ScriptConfirmAnswer(answer); }

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_PopupCount(void) { return static_cast<int>(rt::PopupLog().size()); }

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetPopup(int index, int *kind, int *answer, char *title, int titleSize,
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

ORRERY_MODEL_API void ORRERY_CALL Orrery_Model_ClearPopups(void) { rt::ClearPopupLog(); }

// --- panel callbacks and window messages -------------------------------------------

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_InstallPanelCallback(int panel, Orrery_Model_PanelCallback callback,
                                                                 void *callbackData) {
    return rt::InstallPanelCallback(panel, callback, callbackData);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_CallPanelCallback(int panel, int event, int eventData1, int eventData2) {
    return rt::CallPanelCallback(panel, event, eventData1, eventData2);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SendWindowMessage(int panel, int message, int wParam, int lParam,
                                                              int *handled) {
    return rt::SendWindowMessage(panel, message, wParam, lParam, handled);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetWindowMessage(int eventData1, int record[4]) {
    const int *in = rt::RoutedMessageRecord(eventData1);
    if (!in)
        return rt::kIndexOutOfRange;
    if (!record)
        return rt::kNullPointer;
    for (int i = 0; i < 4; ++i)
        record[i] = in[i];
    return rt::kOk;
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetWindowMessageResult(int eventData1, int result) {
    int *record = rt::RoutedMessageRecord(eventData1);
    if (!record)
        return rt::kIndexOutOfRange;
    record[3] = result;
    return rt::kOk;
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_PanelMinimized(int panel) { return rt::PanelMinimized(panel) ? 1 : 0; }

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_MinimizeAllCount(void) { return rt::MinimizeCount(); }

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetPanelControls(int panel, int *ids, int capacity) {
    std::vector<int> controls = rt::PanelControls(panel);
    for (int i = 0; ids && i < capacity && i < static_cast<int>(controls.size()); ++i)
        ids[i] = controls[static_cast<std::size_t>(i)];
    return static_cast<int>(controls.size());
}

// --- screen metrics and text measurement ----------------------------------------------

ORRERY_MODEL_API void ORRERY_CALL Orrery_Model_SetSystemMetric(int index, int value) {
    rt::SetSystemMetric(index, value);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetSystemMetric(int index) { return rt::GetSystemMetrics(index); }

ORRERY_MODEL_API void ORRERY_CALL Orrery_Model_SetTextMeasure(Orrery_Model_TextMeasure measure, void *data) {
    if (!measure) {
        rt::SetTextMeasure(nullptr);
        return;
    }
    rt::SetTextMeasure([measure, data](const rt::Font &f, const std::string &text) {
        int height = 0, width = 0;
        measure(data, f.typeface.c_str(), f.pointSize, f.bold, f.italic, f.underline, f.strikeout, text.c_str(),
                &height, &width);
        return rt::TextSize{height, width};
    });
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetTextSize(const char *metaFont, const char *text, int *height,
                                                        int *width) {
    if (!height || !width)
        return rt::kNullPointer;
    return rt::GetTextDisplaySize(text, metaFont, height, width);
}

// --- list items and text boxes ----------------------------------------------------------

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_InsertListItem(int panel, int control, int index, const char *label,
                                                           int value) {
    return rt::InsertListItem(panel, control, index, label, value);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetNumListItems(int panel, int control) {
    int count = 0;
    int st = rt::GetNumListItems(panel, control, &count);
    return st < 0 ? st : count;
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetListLabel(int panel, int control, int index, char *label, int size) {
    std::string text;
    int st = rt::GetLabelFromIndex(panel, control, index, &text);
    if (st >= 0)
        rt::CopyOut(label, size, text);
    return st;
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetListIndex(int panel, int control, int index) {
    return rt::SetCtrlIndex(panel, control, index);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetListIndex(int panel, int control) {
    int index = -1;
    int st = rt::GetCtrlIndex(panel, control, &index);
    return st < 0 ? st : index;
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetTextBox(int panel, int control, const char *text) {
    return rt::ResetTextBox(panel, control, text);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_InsertTextBoxLine(int panel, int control, int index, const char *line) {
    return rt::InsertTextBoxLine(panel, control, index, line);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetNumTextBoxLines(int panel, int control) {
    int count = 0;
    int st = rt::GetNumTextBoxLines(panel, control, &count);
    return st < 0 ? st : count;
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetTextBoxLine(int panel, int control, int index, char *line,
                                                           int size) {
    std::string text;
    int st = rt::GetTextBoxLine(panel, control, index, &text);
    if (st >= 0)
        rt::CopyOut(line, size, text);
    return st;
}

// --- tables ----------------------------------------------------------------------------

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetTableSize(int panel, int control, int rows, int columns) {
    return rt::SetTableSize(panel, control, rows, columns);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetActiveCell(int panel, int control, int column, int row) {
    return rt::SetActiveTableCell(panel, control, column, row);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetActiveCell(int panel, int control, int *column, int *row) {
    int c = 0, r = 0;
    int st = rt::GetActiveTableCell(panel, control, &c, &r);
    if (st >= 0) {
        rt::Put(column, c);
        rt::Put(row, r);
    }
    return st;
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetCellInt(int panel, int control, int column, int row, int attr,
                                                       int value) {
    return rt::SetTableCellAttribute(panel, control, column, row, attr, value);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetCellDouble(int panel, int control, int column, int row, int attr,
                                                          double value) {
    return rt::SetTableCellAttribute(panel, control, column, row, attr, value);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetCellText(int panel, int control, int column, int row, int attr,
                                                        const char *value) {
    return rt::SetTableCellAttribute(panel, control, column, row, attr, rt::Text(value));
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetCellInt(int panel, int control, int column, int row, int attr,
                                                       int *value) {
    rt::Value v;
    return rt::ReadNumber(rt::GetTableCellAttribute(panel, control, column, row, attr, &v), v, value);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetCellDouble(int panel, int control, int column, int row, int attr,
                                                          double *value) {
    rt::Value v;
    return rt::ReadNumber(rt::GetTableCellAttribute(panel, control, column, row, attr, &v), v, value);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetCellText(int panel, int control, int column, int row, int attr,
                                                        char *value, int size) {
    rt::Value v;
    return rt::ReadText(rt::GetTableCellAttribute(panel, control, column, row, attr, &v), v, value, size);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetColumnInt(int panel, int control, int column, int attr, int value) {
    return rt::SetTableColumnAttribute(panel, control, column, attr, value);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetColumnInt(int panel, int control, int column, int attr, int *value) {
    rt::Value v;
    return rt::ReadNumber(rt::GetTableColumnAttribute(panel, control, column, attr, &v), v, value);
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetCellRect(int panel, int control, int column, int row, int *top,
                                                        int *left, int *height, int *width) {
    rt::Rect r{};
    int st = rt::GetTableCellRangeRect(panel, control, rt::MakeRect(row, column, 1, 1), &r);
    if (st >= 0) {
        rt::Put(top, r.top);
        rt::Put(left, r.left);
        rt::Put(height, r.height);
        rt::Put(width, r.width);
    }
    return st;
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_MenuItemHidden(int panel, int control, int item) {
    return rt::BuiltInCtrlMenuItemHidden(panel, control, item) ? 1 : 0;
}

// --- graphs ----------------------------------------------------------------------------

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetPlotCount(int panel, int control) {
    std::vector<rt::Plot> plots;
    int st = rt::GetGraphPlots(panel, control, &plots);
    return st < 0 ? st : static_cast<int>(plots.size());
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetPlot(int panel, int control, int index, int *handle, int *count,
                                                    int *plotStyle, int *pointStyle, int *lineStyle,
                                                    int *pointFrequency, int *color, double *x, double *y,
                                                    int capacity) {
    std::vector<rt::Plot> plots;
    int st = rt::GetGraphPlots(panel, control, &plots);
    if (st < 0)
        return st;
    const rt::Plot *p = rt::PlotAt(plots, index, &st);
    if (!p)
        return st;
    rt::Put(handle, p->handle);
    rt::Put(count, static_cast<int>(p->x.size()));
    rt::Put(plotStyle, p->plotStyle);
    rt::Put(pointStyle, p->pointStyle);
    rt::Put(lineStyle, p->lineStyle);
    rt::Put(pointFrequency, p->pointFrequency);
    rt::Put(color, p->color);
    for (int i = 0; i < capacity && i < static_cast<int>(p->x.size()); ++i) {
        if (x)
            x[i] = p->x[static_cast<std::size_t>(i)];
        if (y)
            y[i] = p->y[static_cast<std::size_t>(i)];
    }
    return rt::kOk;
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetAxisRange(int panel, int control, int axis, int *mode, double *min,
                                                         double *max) {
    int m = 0;
    double lo = 0, hi = 0;
    int st = rt::GetAxisScalingMode(panel, control, axis, &m, &lo, &hi);
    if (st >= 0) {
        rt::Put(mode, m);
        rt::Put(min, lo);
        rt::Put(max, hi);
    }
    return st;
}

// --- composition window -------------------------------------------------------------------

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_CompositionCount(void) {
    return static_cast<int>(rt::CompositionPlacements().size());
}

ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetComposition(int index, Orrery_Model_Composition *placement) {
    const auto &all = rt::CompositionPlacements();
    if (index < 0 || index >= static_cast<int>(all.size()))
        return rt::kIndexOutOfRange;
    if (!placement)
        return rt::kNullPointer;
    const rt::CompositionPlacement &p = all[static_cast<std::size_t>(index)];
    *placement = Orrery_Model_Composition{p.window,        p.context,      p.form.style,
                                         p.form.x,        p.form.y,       p.form.areaLeft,
                                         p.form.areaTop,  p.form.areaRight, p.form.areaBottom};
    return rt::kOk;
}

} // extern "C"
