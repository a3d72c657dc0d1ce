// SPDX-License-Identifier: MIT
// The stand-in engine: the operations of standin_engine.h served by a
// headless model of its own (this DLL's copy of the library's model), with a
// log of every operation called, so that tests can see what went through it.
#include <windows.h>
#include <imm.h>

#define STANDIN_ENGINE_BUILDING
#include "standin_engine.h"

#include "frame/runtime/os.h"
#include "frame/runtime/model.h"
#include "frame/runtime/provider.h"
#include "frame/runtime/test_hooks.h"
#include "ui/ui_kit.h"
#include "orrery.h"

#include <cstdarg>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace rt = orrery::rt;
namespace model = orrery::rt::model;
namespace os = orrery::rt::os;

namespace {

// Made on first use, so it is ready in whatever order static objects are built. Entries keep the
// order of the calls until StandIn_Reset clears them.
std::vector<std::string> &Log() {
    static std::vector<std::string> log;
    return log;
}

// This DLL is the engine: its own copy of the library serves from its model
// and never looks for an adapter. Its popups, clock, pointer and monitors go
// through that copy's provider, so the test hooks compiled into it (the
// stand-in's kit) answer them as they do in the test executable.
struct PinModel {
    // Runs while the DLL's static objects are built, which is before a caller can reach an
    // exported operation, so no operation ever meets another runtime or none.
    PinModel() { rt::InstallRuntime(&rt::ModelRuntime()); }
} pinModel;

// The engine operations call this before they look at their arguments, so a call that fails is
// logged as well. MakePoint, MakeRect and the StandIn_ controls do not call it. The name must be
// the exported spelling, because StandIn_Calls compares whole strings.
void Called(const char *name) { Log().emplace_back(name); }

// Needed only when a control's value cannot be read and ValueKind has to go by the style.
bool IsTextStyle(int style) {
    return style == QV_CTRL_STRING_STYLE || style == QV_CTRL_STRING_STYLE2 || style == QV_CTRL_TEXT_BOX_STYLE ||
           style == QV_CTRL_TEXT_BOX_STYLE2;
}

// The C type in which a value crosses the interface. It decides which type Arg takes from a
// variable argument list and which type of variable OutAs fills.
enum class Kind { kInt, kDouble, kText };

// Whatever is neither text nor double counts as int. Out tests in the same order and takes the int
// last, so the two must be changed together.
Kind KindOf(const rt::Value &v) {
    if (std::holds_alternative<std::string>(v))
        return Kind::kText;
    return std::holds_alternative<double>(v) ? Kind::kDouble : Kind::kInt;
}

// The type in which a caller passes or receives an attribute. forValue matters for
// QV_ATTR_CTRL_VAL alone; panel and column operations, which have no control value to go by, pass
// kInt.
Kind AttrKind(int attr, Kind forValue) {
    switch (rt::AttributeKind(attr)) {
    case rt::AttrKind::kInt:
        return Kind::kInt;
    case rt::AttrKind::kNumber:
        return Kind::kDouble;
    case rt::AttrKind::kText:
        return Kind::kText;
    default:
        // A control's value has no fixed type, so the caller works it out from the control or
        // cell. Any other attribute the table does not class is passed as an int.
        return attr == QV_ATTR_CTRL_VAL ? forValue : Kind::kInt;
    }
}

// The type of a control's value: the type it holds, else text for the
// text styles and double for the others.
Kind ValueKind(int panel, int control) {
    // Asks the model directly and not through the exported operation, so finding the type adds
    // nothing to the log: one call from outside stays one entry.
    rt::Value v;
    if (model::GetCtrlAttribute(panel, control, QV_ATTR_CTRL_VAL, &v) >= 0)
        return KindOf(v);
    rt::Value style;
    model::GetCtrlAttribute(panel, control, QV_ATTR_CTRL_STYLE, &style);
    return IsTextStyle(rt::AsInt(style)) ? Kind::kText : Kind::kDouble;
}

// Like ValueKind, but with no style to fall back on: a cell whose value cannot be read counts as
// double.
Kind CellKind(int panel, int control, Point cell) {
    rt::Value v;
    if (model::GetTableCellVal(panel, control, cell.x, cell.y, &v) >= 0)
        return KindOf(v);
    return Kind::kDouble;
}

// Takes one argument from the list. The kind has to be settled first and must match what the
// caller really passed, since va_arg with another type is undefined. For a control that holds a
// double the caller must therefore write 5.0 and not 5. A float arrives as a double, a char or
// short as an int.
rt::Value Arg(Kind kind, va_list ap) {
    switch (kind) {
    case Kind::kText: {
        const char *s = va_arg(ap, const char *);
        // A std::string cannot be built from a null pointer, so null text becomes the empty
        // string.
        return std::string(s ? s : "");
    }
    case Kind::kDouble:
        return va_arg(ap, double);
    default:
        return va_arg(ap, int);
    }
}

// Writes the value as the engine does: into a variable of its type.
int Out(int status, const rt::Value &v, void *value) {
    // On a failed status or a null pointer nothing is written, and the status goes back unchanged
    // in both cases.
    if (status < 0 || !value)
        return status;
    // Text is copied with its terminator and no length is known here: "abc" writes 4 bytes, and
    // the caller's buffer must have room for them. The number branches write exactly one double or
    // one int.
    if (auto s = std::get_if<std::string>(&v))
        std::memcpy(value, s->c_str(), s->size() + 1);
    else if (auto d = std::get_if<double>(&v))
        *static_cast<double *>(value) = *d;
    else
        *static_cast<int *>(value) = std::get<int>(v);
    return status;
}

// A value read into an int variable when the attribute holds a number.
int OutAs(int status, const rt::Value &v, Kind kind, void *value) {
    // Used where the attribute, and not the stored value, decides the type of the caller's
    // variable.
    if (status < 0 || !value)
        return status;
    // Without the conversion a stored double would put 8 bytes into a 4-byte int. With it, a
    // stored 3.0 read through an int attribute is written as the int 3.
    if (kind == Kind::kInt && !std::holds_alternative<std::string>(v))
        return Out(status, rt::Value(rt::AsInt(v)), value);
    if (kind == Kind::kDouble && !std::holds_alternative<std::string>(v))
        return Out(status, rt::Value(rt::AsDouble(v)), value);
    // Text arrives here whatever the kind, and is written as text; a number arrives only when the
    // kind is kText, and keeps its own type.
    return Out(status, v, value);
}

// The panels' windows are real, hidden windows of this process, made when a
// panel's window handle is first asked for, so that the input-method calls
// the library makes on them reach Windows itself. Without a display (wine
// makes no other window then) they are message-only windows.
std::map<int, HWND> &Windows() {
    // Keyed by panel number. An entry is null if no window could be made. Entries go only in
    // DestroyWindows; DiscardPanel does not touch them.
    static std::map<int, HWND> windows;
    return windows;
}

// Each window's own input context (a message-only window gets none from
// Windows), as the engine's panel windows have one.
std::map<HWND, HIMC> &Contexts() {
    // Holds just the contexts PanelWindow created itself. A context that Windows gave to a window
    // is not entered, because it is not this code's to destroy.
    static std::map<HWND, HIMC> contexts;
    return contexts;
}

int PanelWindow(int panel) {
    // The subscript adds a null entry the first time a panel is asked for, and the reference lets
    // the assignments below store the handle in the map. Later calls find it and return the same
    // window; after a failure the next call tries again.
    HWND &w = Windows()[panel];
    if (!w) {
        // WS_POPUP without WS_VISIBLE gives a top-level window with no parent that never shows on
        // the screen.
        w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        if (!w) // no display
            w = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 100, 100, HWND_MESSAGE, nullptr, nullptr, nullptr);
        // Creates a context only for a window that has none, so one supplied by Windows stays in
        // place.
        if (w && !ImmGetContext(w)) {
            HIMC context = ImmCreateContext();
            if (context) {
                ImmAssociateContext(w, context);
                // Recorded so that DestroyWindows can detach and free it.
                Contexts()[w] = context;
            }
        }
    }
    // The attribute is read into an int. Windows keeps handles within 32 significant bits, so a
    // 64-bit caller gets the handle back by sign-extending the int.
    return static_cast<int>(reinterpret_cast<INT_PTR>(w));
}

// Windows lets only the thread that created a window destroy it, so this has to run on the thread
// that asked for the panel handles.
void DestroyWindows() {
    for (auto &w : Windows()) {
        // The entry of a panel for which both attempts to make a window failed.
        if (!w.second)
            continue;
        auto c = Contexts().find(w.second);
        if (c != Contexts().end()) {
            // Detaches the context before it is destroyed, so the window never refers to a context
            // that is gone. The window itself goes last.
            ImmAssociateContext(w.second, nullptr);
            ImmDestroyContext(c->second);
        }
        DestroyWindow(w.second);
    }
    // Cleared only after the loop, which walks one map and searches the other. The next request
    // for a handle then makes a new window.
    Windows().clear();
    Contexts().clear();
}

// The texts of message and confirm popups together, in the order they were raised. Titles are not
// kept, and a null text is stored as an empty one.
std::vector<std::string> &Popups() {
    static std::vector<std::string> p;
    return p;
}

} // namespace

extern "C" {

// MakePoint and MakeRect only pack their arguments and leave no log entry, so they do not show up
// in call counts.
Point STANDIN_CALL MakePoint(int x, int y) { return Point{x, y}; }
Rect STANDIN_CALL MakeRect(int top, int left, int height, int width) { return Rect{top, left, height, width}; }

// The arguments are ignored. The answer must not be 0, which callers of this function take as a
// failed start.
int STANDIN_CALL InitCVIRTEEx(void *, void *, void *) {
    Called("InitCVIRTEEx");
    return 1;
}
void STANDIN_CALL CloseCVIRTE(void) { Called("CloseCVIRTE"); }
void STANDIN_CALL CVIRTDllAbnormalExit(int code) {
    Called("CVIRTDllAbnormalExit");
    // The qualifier matters: plain ExitProcess is the Windows function and would end the test
    // process.
    model::ExitProcess(code);
}

int STANDIN_CALL MessagePopup(const char *title, const char *text) {
    Called("MessagePopup");
    // The text is recorded before the popup is raised, so it is in the list whatever the provider
    // does with the popup.
    Popups().emplace_back(text ? text : "");
    rt::MessagePopup(title, text);
    return 0;
}
int STANDIN_CALL ConfirmPopup(const char *title, const char *text) {
    Called("ConfirmPopup");
    Popups().emplace_back(text ? text : "");
    // The answer comes from this DLL's runtime, where StandIn_ScriptConfirm puts the scripted one.
    return rt::ConfirmPopup(title, text);
}

// An operation that has no value to convert, like this one, logs its name and passes the arguments
// and the model's status through unchanged.
int STANDIN_CALL NewPanel(int parent, const char *title, int top, int left, int height, int width) {
    Called("NewPanel");
    return model::NewPanel(parent, title, top, left, height, width);
}
int STANDIN_CALL DisplayPanel(int panel) {
    Called("DisplayPanel");
    return model::DisplayPanel(panel);
}
int STANDIN_CALL HidePanel(int panel) {
    Called("HidePanel");
    return model::HidePanel(panel);
}
int STANDIN_CALL DiscardPanel(int panel) {
    Called("DiscardPanel");
    return model::DiscardPanel(panel);
}
int STANDIN_CALL SetPanelPos(int panel, int top, int left) {
    Called("SetPanelPos");
    return model::SetPanelPos(panel, top, left);
}
int STANDIN_CALL GetPanelAttribute(int panel, int attr, void *value) {
    Called("GetPanelAttribute");
    // The window handle is answered here, from the real windows, and not by the model. With no
    // panels at all or a null pointer the request goes on to the model like any other attribute.
    if (attr == QV_ATTR_SYSTEM_WINDOW_HANDLE && model::HasPanels() && value) {
        rt::Value title;
        // The title is read only to learn whether the panel exists. Without this check PanelWindow
        // would make and keep a window for any number it was given.
        if (model::GetPanelAttribute(panel, QV_ATTR_TITLE, &title) < 0)
            return rt::kInvalidPanel;
        *static_cast<int *>(value) = PanelWindow(panel);
        return 0;
    }
    rt::Value v;
    int st = model::GetPanelAttribute(panel, attr, &v);
    return OutAs(st, v, AttrKind(attr, Kind::kInt), value);
}
int STANDIN_CALL SetPanelAttribute(int panel, int attr, ...) {
    Called("SetPanelAttribute");
    va_list ap;
    va_start(ap, attr);
    // The attribute alone fixes the type, so it can be looked up before the argument is taken from
    // the list.
    rt::Value v = Arg(AttrKind(attr, Kind::kInt), ap);
    va_end(ap);
    return model::SetPanelAttribute(panel, attr, v);
}
int STANDIN_CALL MinimizeAllWindows(void) {
    Called("MinimizeAllWindows");
    return model::MinimizeAllWindows();
}
int STANDIN_CALL RouteWinMsgToPanelCallback(int panel, int message) {
    Called("RouteWinMsgToPanelCallback");
    return model::RouteWinMsgToPanelCallback(panel, message);
}

int STANDIN_CALL NewCtrl(int panel, int style, const char *label, int top, int left) {
    Called("NewCtrl");
    return model::NewCtrl(panel, style, label, top, left);
}
int STANDIN_CALL DiscardCtrl(int panel, int control) {
    Called("DiscardCtrl");
    return model::DiscardCtrl(panel, control);
}
int STANDIN_CALL InstallCtrlCallback(int panel, int control, CtrlCallbackPtr cb, void *data) {
    Called("InstallCtrlCallback");
    return model::InstallCtrlCallback(panel, control, cb, data);
}
int STANDIN_CALL GetCtrlAttribute(int panel, int control, int attr, void *value) {
    Called("GetCtrlAttribute");
    rt::Value v;
    int st = model::GetCtrlAttribute(panel, control, attr, &v);
    // The type of the control's value is worked out on every call, but AttrKind uses it only when
    // the attribute is QV_ATTR_CTRL_VAL.
    return OutAs(st, v, AttrKind(attr, ValueKind(panel, control)), value);
}
int STANDIN_CALL SetCtrlAttribute(int panel, int control, int attr, ...) {
    Called("SetCtrlAttribute");
    va_list ap;
    va_start(ap, attr);
    // The type follows what the control holds now, so a new value has to be passed in the type of
    // the old one.
    rt::Value v = Arg(AttrKind(attr, ValueKind(panel, control)), ap);
    va_end(ap);
    return model::SetCtrlAttribute(panel, control, attr, v);
}
int STANDIN_CALL GetCtrlVal(int panel, int control, void *value) {
    Called("GetCtrlVal");
    rt::Value v;
    // Written in the type the control holds, with no conversion, so the caller's variable must be
    // of that type.
    return Out(model::GetCtrlVal(panel, control, &v), v, value);
}
// A text box's value is added at the end of its text.
int STANDIN_CALL SetCtrlVal(int panel, int control, ...) {
    Called("SetCtrlVal");
    va_list ap;
    va_start(ap, control);
    rt::Value v = Arg(ValueKind(panel, control), ap);
    va_end(ap);
    // The style is read separately because ValueKind tells only that the value is text, and a
    // string control, which is text too, has its value replaced.
    rt::Value style;
    model::GetCtrlAttribute(panel, control, QV_ATTR_CTRL_STYLE, &style);
    int s = rt::AsInt(style);
    if (s == QV_CTRL_TEXT_BOX_STYLE || s == QV_CTRL_TEXT_BOX_STYLE2)
        return model::AppendTextBox(panel, control, rt::AsText(v).c_str());
    return model::SetCtrlVal(panel, control, v);
}
int STANDIN_CALL GetCtrlBoundingRect(int panel, int control, int *top, int *left, int *height, int *width) {
    Called("GetCtrlBoundingRect");
    return model::GetCtrlBoundingRect(panel, control, top, left, height, width);
}

int STANDIN_CALL GetNumListItems(int panel, int control, int *count) {
    Called("GetNumListItems");
    return model::GetNumListItems(panel, control, count);
}
int STANDIN_CALL GetLabelFromIndex(int panel, int control, int index, char *label) {
    Called("GetLabelFromIndex");
    std::string s;
    int st = model::GetLabelFromIndex(panel, control, index, &s);
    // The label is written only on success, with its terminator; after a failure the caller's
    // buffer is as it was.
    if (st >= 0)
        std::memcpy(label, s.c_str(), s.size() + 1);
    return st;
}
int STANDIN_CALL SetCtrlIndex(int panel, int control, int index) {
    Called("SetCtrlIndex");
    return model::SetCtrlIndex(panel, control, index);
}

int STANDIN_CALL ResetTextBox(int panel, int control, const char *text) {
    Called("ResetTextBox");
    return model::ResetTextBox(panel, control, text);
}
int STANDIN_CALL GetNumTextBoxLines(int panel, int control, int *count) {
    Called("GetNumTextBoxLines");
    return model::GetNumTextBoxLines(panel, control, count);
}
int STANDIN_CALL GetTextBoxLine(int panel, int control, int index, char *line) {
    Called("GetTextBoxLine");
    std::string s;
    int st = model::GetTextBoxLine(panel, control, index, &s);
    if (st >= 0)
        std::memcpy(line, s.c_str(), s.size() + 1);
    return st;
}
int STANDIN_CALL GetTextBoxLineOffset(int panel, int control, int line, int *offset) {
    Called("GetTextBoxLineOffset");
    return model::GetTextBoxLineOffset(panel, control, line, offset);
}
int STANDIN_CALL GetTextBoxLineIndexFromOffset(int panel, int control, int offset, int *line) {
    Called("GetTextBoxLineIndexFromOffset");
    return model::GetTextBoxLineIndexFromOffset(panel, control, offset, line);
}

int STANDIN_CALL GetActiveTableCell(int panel, int control, Point *cell) {
    Called("GetActiveTableCell");
    // The addresses of the two fields are taken before the model is asked, so cell must not be
    // null.
    return model::GetActiveTableCell(panel, control, &cell->x, &cell->y);
}
int STANDIN_CALL GetTableCellVal(int panel, int control, Point cell, void *value) {
    Called("GetTableCellVal");
    rt::Value v;
    return Out(model::GetTableCellVal(panel, control, cell.x, cell.y, &v), v, value);
}
int STANDIN_CALL GetTableCellAttribute(int panel, int control, Point cell, int attr, void *value) {
    Called("GetTableCellAttribute");
    rt::Value v;
    int st = model::GetTableCellAttribute(panel, control, cell.x, cell.y, attr, &v);
    return OutAs(st, v, AttrKind(attr, CellKind(panel, control, cell)), value);
}
int STANDIN_CALL SetTableCellAttribute(int panel, int control, Point cell, int attr, ...) {
    Called("SetTableCellAttribute");
    va_list ap;
    va_start(ap, attr);
    // For the cell's value the type is that of the value now in the cell. A cell without a
    // readable value takes a double, so the caller passes 1.0 and not 1.
    rt::Value v = Arg(AttrKind(attr, CellKind(panel, control, cell)), ap);
    va_end(ap);
    return model::SetTableCellAttribute(panel, control, cell.x, cell.y, attr, v);
}
int STANDIN_CALL GetTableColumnAttribute(int panel, int control, int column, int attr, void *value) {
    Called("GetTableColumnAttribute");
    rt::Value v;
    int st = model::GetTableColumnAttribute(panel, control, column, attr, &v);
    return OutAs(st, v, AttrKind(attr, Kind::kInt), value);
}
int STANDIN_CALL GetTableCellRangeRect(int panel, int control, Rect range, Rect *rect) {
    Called("GetTableCellRangeRect");
    // The interface's Rect and the runtime's are separate types, so the fields are copied one by
    // one on the way in and out. The caller's rect is left alone on failure.
    rt::Rect r{};
    int st = model::GetTableCellRangeRect(panel, control, rt::Rect{range.top, range.left, range.height, range.width},
                                          &r);
    if (st >= 0)
        *rect = Rect{r.top, r.left, r.height, r.width};
    return st;
}
int STANDIN_CALL HideBuiltInCtrlMenuItem(int panel, int control, int item) {
    Called("HideBuiltInCtrlMenuItem");
    return model::HideBuiltInCtrlMenuItem(panel, control, item);
}

int STANDIN_CALL PlotXY(int panel, int control, void *x, void *y, int count, int xType, int yType, int plotStyle,
                        int pointStyle, int lineStyle, int pointFrequency, int color) {
    Called("PlotXY");
    return model::PlotXY(panel, control, x, y, count, xType, yType, plotStyle, pointStyle, lineStyle, pointFrequency,
                         color);
}
int STANDIN_CALL DeleteGraphPlot(int panel, int control, int plot, int refresh) {
    Called("DeleteGraphPlot");
    return model::DeleteGraphPlot(panel, control, plot, refresh);
}
int STANDIN_CALL SetAxisScalingMode(int panel, int control, int axis, int mode, double min, double max) {
    Called("SetAxisScalingMode");
    return model::SetAxisScalingMode(panel, control, axis, mode, min, max);
}

int STANDIN_CALL CreateMetaFont(const char *name, const char *typeface, int pointSize, int bold, int italic,
                                int underline, int strikeout) {
    Called("CreateMetaFont");
    return model::CreateMetaFont(name, typeface, pointSize, bold, italic, underline, strikeout);
}
int STANDIN_CALL GetTextDisplaySize(const char *text, const char *metaFont, int *height, int *width) {
    Called("GetTextDisplaySize");
    return model::GetTextDisplaySize(text, metaFont, height, width);
}

int STANDIN_CALL GetGlobalMouseState(int *panel, int *x, int *y, int *leftDown, int *rightDown, int *keys) {
    Called("GetGlobalMouseState");
    rt::ToTable(rt::GetGlobalMouseState(), panel, x, y, leftDown, rightDown, keys);
    return 0;
}
int STANDIN_CALL GetSystemAttribute(int attr, void *value) {
    Called("GetSystemAttribute");
    // Attribute 1440 answers with the number of monitors and 1445 with the id of the first, or 0
    // if there is none. Any other attribute gives -1 and writes nothing.
    const auto mons = rt::Monitors();
    if (attr == 1440)
        *static_cast<int *>(value) = static_cast<int>(mons.size());
    else if (attr == 1445)
        *static_cast<int *>(value) = mons.empty() ? 0 : mons.front().id;
    else
        return -1;
    return 0;
}
int STANDIN_CALL GetMonitorAttribute(int monitor, int attr, void *value) {
    Called("GetMonitorAttribute");
    const auto mons = rt::Monitors();
    // Ids are looked up in the list, not used as positions in it. An unknown id falls out of the
    // loop and gives -1.
    for (std::size_t i = 0; i < mons.size(); ++i) {
        if (mons[i].id != monitor)
            continue;
        int *out = static_cast<int *>(value);
        switch (attr) {
        case 1800: *out = mons[i].colorBits; return 0;
        // The id of the next monitor in the list, or 0 after the last. With ids 1 and 2,
        // GetSystemAttribute 1445 gives 1, this gives 2 for monitor 1 and 0 for monitor 2, which
        // ends a walk over the monitors.
        case 1802: *out = i + 1 < mons.size() ? mons[i + 1].id : 0; return 0;
        case QV_ATTR_HEIGHT: *out = mons[i].height; return 0;
        case QV_ATTR_WIDTH: *out = mons[i].width; return 0;
        case QV_ATTR_LEFT: *out = mons[i].left; return 0;
        case QV_ATTR_TOP: *out = mons[i].top; return 0;
        default: return -1;
        }
    }
    return -1;
}

int STANDIN_CALL ProcessSystemEvents(void) {
    Called("ProcessSystemEvents");
    return model::ProcessSystemEvents();
}
void STANDIN_CALL Delay(double seconds) {
    Called("Delay");
    rt::Delay(seconds);
}
double STANDIN_CALL Timer(void) {
    Called("Timer");
    return rt::Timer();
}

int STANDIN_CALL GetProjectDir(char *dir) {
    Called("GetProjectDir");
    // The path is copied with its terminator and no length is known, so dir needs room for the
    // longest path. MakePathname has the same rule for its result.
    std::string s = os::ProjectDir();
    std::memcpy(dir, s.c_str(), s.size() + 1);
    return 0;
}
int STANDIN_CALL MakePathname(const char *dir, const char *name, char *path) {
    Called("MakePathname");
    std::string s = os::MakePathname(dir ? dir : "", name ? name : "");
    std::memcpy(path, s.c_str(), s.size() + 1);
    return 0;
}
// The four output pointers are accepted but never written; the answer is in the returned status
// alone.
int STANDIN_CALL GetFileAttrs(const char *path, int *, int *, int *, int *) {
    Called("GetFileAttrs");
    return os::GetFileAttrs(path ? path : "");
}
int STANDIN_CALL GetFirstFile(const char *pattern, int, int, int, int, int, int, char *name) {
    Called("GetFirstFile");
    std::string s;
    int st = os::GetFirstFile(pattern ? pattern : "", &s);
    // Here only a status of exactly 0 means that a name was found, unlike the model's operations,
    // where any status from 0 up is success. The six int arguments have no effect on the search.
    if (st == 0)
        std::memcpy(name, s.c_str(), s.size() + 1);
    return st;
}
int STANDIN_CALL MakeDir(const char *path) {
    Called("MakeDir");
    return os::MakeDir(path ? path : "");
}
int STANDIN_CALL RenameFile(const char *from, const char *to) {
    Called("RenameFile");
    return os::RenameFile(from ? from : "", to ? to : "");
}
int STANDIN_CALL CVI_DeleteFile(const char *path) {
    Called("CVI_DeleteFile");
    return os::DeleteFile(path ? path : "");
}
int STANDIN_CALL CheckForDuplicateAppInstance(int activateOther, int *otherFound) {
    Called("CheckForDuplicateAppInstance");
    return os::CheckForDuplicateAppInstance(activateOther, otherFound);
}

// ---- the stand-in's own test controls ----

void STANDIN_CALL StandIn_Reset(void) {
    // The windows are keyed by panel number, so one left over would be handed to a later panel
    // that gets the same number.
    DestroyWindows();
    rt::ResetModel();
    rt::SetPopupEcho(false);
    // Ends the life of every pointer that StandIn_CallName or StandIn_PopupText has returned.
    Log().clear();
    Popups().clear();
}
int STANDIN_CALL StandIn_CallCount(void) { return static_cast<int>(Log().size()); }
// After three calls the indexes 0 to 2 give names, while -1 and 3 give null. The pointer leads
// into the log, which can move its strings as it grows, so a caller must copy the name before it
// calls another engine operation.
const char *STANDIN_CALL StandIn_CallName(int index) {
    return index >= 0 && index < static_cast<int>(Log().size()) ? Log()[index].c_str() : nullptr;
}
int STANDIN_CALL StandIn_Calls(const char *name) {
    int n = 0;
    // The null test comes first, so a null name counts 0. After NewPanel, NewCtrl, NewCtrl the
    // name "NewCtrl" gives 2.
    for (const auto &call : Log())
        n += name && call == name;
    return n;
}
void STANDIN_CALL StandIn_ScriptConfirm(int answer) { rt::ScriptConfirmAnswer(answer); }
int STANDIN_CALL StandIn_PopupCount(void) { return static_cast<int>(Popups().size()); }
// Same range rule as StandIn_CallName. The pointer is good until the next popup or reset.
const char *STANDIN_CALL StandIn_PopupText(int index) {
    return index >= 0 && index < static_cast<int>(Popups().size()) ? Popups()[index].c_str() : nullptr;
}
void STANDIN_CALL StandIn_SetMouse(int x, int y, int leftDown) {
    // Starts from a fresh state, so fields not set below have their defaults and nothing carries
    // over from an earlier call.
    rt::MouseState m;
    m.x = x;
    m.y = y;
    m.leftDown = leftDown;
    rt::SetGlobalMouseState(m);
}
// This and the controls after it go straight to the runtime's test hooks and leave no log entry,
// so a test can prepare the model without changing its call counts.
int STANDIN_CALL StandIn_CallCtrlCallback(int panel, int control, int event, int eventData1, int eventData2) {
    return rt::CallCtrlCallback(panel, control, event, eventData1, eventData2);
}
int STANDIN_CALL StandIn_SetTableSize(int panel, int control, int rows, int columns) {
    return rt::SetTableSize(panel, control, rows, columns);
}
// Takes the column first, while StandIn_SetTableSize takes the rows first.
int STANDIN_CALL StandIn_SetActiveTableCell(int panel, int control, int column, int row) {
    return rt::SetActiveTableCell(panel, control, column, row);
}
int STANDIN_CALL StandIn_InsertListItem(int panel, int control, int index, const char *label, int value) {
    return rt::InsertListItem(panel, control, index, label, value);
}
const void *STANDIN_CALL StandIn_TestKit(void) {
    // Built on the first call and kept as long as the DLL is loaded, so the pointer stays good. It
    // is returned as const void, and the caller has to cast it back to the same Kit type.
    static const orrery::test::ui::Kit kit = [] {
        orrery::test::ui::Kit k = orrery::test::ui::OwnKit();
        // A reset through the kit then also destroys the panel windows and clears the call log and
        // the popup texts.
        k.resetModel = [] { StandIn_Reset(); };
        return k;
    }();
    return &kit;
}
int STANDIN_CALL StandIn_PlotCount(int panel, int control) {
    std::vector<rt::Plot> plots;
    // A graph without plots gives 0, while -1 means that the plots could not be read.
    return rt::GetGraphPlots(panel, control, &plots) < 0 ? -1 : static_cast<int>(plots.size());
}

} // extern "C"
