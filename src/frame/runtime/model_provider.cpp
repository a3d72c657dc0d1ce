// SPDX-License-Identifier: MIT
// The built-in model as a provider: the table whose entries call the
// headless model (model_*.cpp) and the operating-system layer (os_*.cpp).
#include "frame/runtime/os.h"
#include "frame/runtime/provider.h"

#include "frame/runtime/state.h"
#include "orrery.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace orrery::rt {

namespace {

// --- values -------------------------------------------------------------------

Value FromC(const OrreryValue *v) {
    if (!v)
        return Value();
    switch (v->type) {
    case ORRERY_VALUE_DOUBLE:
        return v->d;
    case ORRERY_VALUE_TEXT:
        return std::string(v->text ? v->text : "");
    default:
        return v->i;
    }
}


// The model answers with the type it holds, whatever was wanted.
int ToC(int status, const Value &held, OrreryValue *out) {
    if (status < 0 || !out)
        return status;
    if (auto i = std::get_if<int>(&held)) {
        out->type = ORRERY_VALUE_INT;
        out->i = *i;
    } else if (auto d = std::get_if<double>(&held)) {
        out->type = ORRERY_VALUE_DOUBLE;
        out->d = *d;
    } else {
        const std::string &s = std::get<std::string>(held);
        out->type = ORRERY_VALUE_TEXT;
        CopyText(s, out->buffer, out->bufferSize);
        out->text = out->buffer;
        out->textLength = static_cast<int>(std::min<std::size_t>(s.size(), INT_MAX));
    }
    return status;
}

// --- entries ------------------------------------------------------------------

int ORRERY_CALL Start(void *module) { return model::AttachModule(module); }
void ORRERY_CALL Stop() { model::DetachModule(); }
void ORRERY_CALL Exit(int code) { model::ExitProcess(code); }
void ORRERY_CALL Message(const char *title, const char *text) { model::MessagePopup(title, text); }
int ORRERY_CALL Confirm(const char *title, const char *text) { return model::ConfirmPopup(title, text); }

int ORRERY_CALL NewPanelE(int parent, const char *title, int top, int left, int height, int width) {
    return model::NewPanel(parent, title, top, left, height, width);
}
int ORRERY_CALL DisplayPanelE(int panel) { return model::DisplayPanel(panel); }
int ORRERY_CALL HidePanelE(int panel) { return model::HidePanel(panel); }
int ORRERY_CALL DiscardPanelE(int panel) { return model::DiscardPanel(panel); }
int ORRERY_CALL SetPanelPosE(int panel, int top, int left) { return model::SetPanelPos(panel, top, left); }
int ORRERY_CALL GetPanelAttr(int panel, int attr, OrreryValue *v) {
    Value held;
    return ToC(model::GetPanelAttribute(panel, attr, &held), held, v);
}
int ORRERY_CALL SetPanelAttr(int panel, int attr, const OrreryValue *v) {
    return model::SetPanelAttribute(panel, attr, FromC(v));
}
int ORRERY_CALL MinimizeAll() { return model::MinimizeAllWindows(); }
int ORRERY_CALL RouteMsg(int panel, int message) { return model::RouteWinMsgToPanelCallback(panel, message); }
int *ORRERY_CALL RoutedRecord(int eventData1) { return model::RoutedMessageRecord(eventData1); }

int ORRERY_CALL NewCtrlE(int panel, int style, const char *label, int top, int left) {
    return model::NewCtrl(panel, style, label, top, left);
}
int ORRERY_CALL DiscardCtrlE(int panel, int control) { return model::DiscardCtrl(panel, control); }
int ORRERY_CALL InstallCallback(int panel, int control, OrreryCtrlCallback cb, void *data) {
    return model::InstallCtrlCallback(panel, control, reinterpret_cast<CtrlCallback>(cb), data);
}
int ORRERY_CALL GetCtrlAttr(int panel, int control, int attr, OrreryValue *v) {
    Value held;
    return ToC(model::GetCtrlAttribute(panel, control, attr, &held), held, v);
}
int ORRERY_CALL SetCtrlAttr(int panel, int control, int attr, const OrreryValue *v) {
    return model::SetCtrlAttribute(panel, control, attr, FromC(v));
}
int ORRERY_CALL GetVal(int panel, int control, OrreryValue *v) {
    Value held;
    return ToC(model::GetCtrlVal(panel, control, &held), held, v);
}
int ORRERY_CALL SetVal(int panel, int control, const OrreryValue *v) {
    return model::SetCtrlVal(panel, control, FromC(v));
}
int ORRERY_CALL BoundingRect(int panel, int control, int *top, int *left, int *height, int *width) {
    return model::GetCtrlBoundingRect(panel, control, top, left, height, width);
}

int ORRERY_CALL NumListItems(int panel, int control, int *count) {
    return model::GetNumListItems(panel, control, count);
}
int ORRERY_CALL LabelFromIndex(int panel, int control, int index, char *label, int size) {
    std::string text;
    int st = model::GetLabelFromIndex(panel, control, index, &text);
    if (st >= 0)
        CopyText(text, label, size);
    return st;
}
int ORRERY_CALL SetIndex(int panel, int control, int index) { return model::SetCtrlIndex(panel, control, index); }

int ORRERY_CALL ResetBox(int panel, int control, const char *text) {
    return model::ResetTextBox(panel, control, text);
}
int ORRERY_CALL AppendBox(int panel, int control, const char *text) {
    return model::AppendTextBox(panel, control, text);
}
int ORRERY_CALL NumLines(int panel, int control, int *count) {
    return model::GetNumTextBoxLines(panel, control, count);
}
int ORRERY_CALL BoxLine(int panel, int control, int index, char *line, int size) {
    std::string text;
    int st = model::GetTextBoxLine(panel, control, index, &text);
    if (st >= 0)
        CopyText(text, line, size);
    return st;
}
int ORRERY_CALL LineOffset(int panel, int control, int line, int *offset) {
    return model::GetTextBoxLineOffset(panel, control, line, offset);
}
int ORRERY_CALL LineFromOffset(int panel, int control, int offset, int *line) {
    return model::GetTextBoxLineIndexFromOffset(panel, control, offset, line);
}

int ORRERY_CALL ActiveCell(int panel, int control, int *column, int *row) {
    return model::GetActiveTableCell(panel, control, column, row);
}
int ORRERY_CALL CellVal(int panel, int control, int column, int row, OrreryValue *v) {
    Value held;
    return ToC(model::GetTableCellVal(panel, control, column, row, &held), held, v);
}
int ORRERY_CALL GetCellAttr(int panel, int control, int column, int row, int attr, OrreryValue *v) {
    Value held;
    return ToC(model::GetTableCellAttribute(panel, control, column, row, attr, &held), held, v);
}
int ORRERY_CALL SetCellAttr(int panel, int control, int column, int row, int attr, const OrreryValue *v) {
    return model::SetTableCellAttribute(panel, control, column, row, attr, FromC(v));
}
int ORRERY_CALL ColumnAttr(int panel, int control, int column, int attr, OrreryValue *v) {
    Value held;
    return ToC(model::GetTableColumnAttribute(panel, control, column, attr, &held), held, v);
}
int ORRERY_CALL RangeRect(int panel, int control, OrreryRect range, OrreryRect *out) {
    Rect r{};
    int st = model::GetTableCellRangeRect(panel, control, Rect{range.top, range.left, range.height, range.width}, &r);
    if (st >= 0 && out)
        *out = OrreryRect{r.top, r.left, r.height, r.width};
    return st;
}
int ORRERY_CALL HideMenuItem(int panel, int control, int item) {
    return model::HideBuiltInCtrlMenuItem(panel, control, item);
}

int ORRERY_CALL PlotXYE(int panel, int control, const void *x, const void *y, int count, int xType, int yType,
                        int plotStyle, int pointStyle, int lineStyle, int pointFrequency, int color) {
    return model::PlotXY(panel, control, x, y, count, xType, yType, plotStyle, pointStyle, lineStyle, pointFrequency,
                         color);
}
int ORRERY_CALL DeletePlot(int panel, int control, int plot, int refresh) {
    return model::DeleteGraphPlot(panel, control, plot, refresh);
}
int ORRERY_CALL ScaleAxis(int panel, int control, int axis, int mode, double min, double max) {
    return model::SetAxisScalingMode(panel, control, axis, mode, min, max);
}

int ORRERY_CALL MetaFont(const char *name, const char *typeface, int pointSize, int bold, int italic, int underline,
                         int strikeout) {
    return model::CreateMetaFont(name, typeface, pointSize, bold, italic, underline, strikeout);
}
int ORRERY_CALL TextDisplaySize(const char *text, const char *font, int *height, int *width) {
    return model::GetTextDisplaySize(text, font, height, width);
}

int ORRERY_CALL Mouse(int *panel, int *x, int *y, int *left, int *right, int *keys) {
    ToTable(model::GetGlobalMouseState(), panel, x, y, left, right, keys);
    return 0;
}
int ORRERY_CALL MonitorsE(OrreryMonitor *out, int capacity) { return ToTable(model::Monitors(), out, capacity); }
int ORRERY_CALL Metrics(int index) { return model::GetSystemMetrics(index); }

int ORRERY_CALL ImmContext(int window) { return model::ImmGetContext(window); }
int ORRERY_CALL ImmGetForm(int context, OrreryCompositionForm *form) {
    CompositionForm f;
    int ok = model::ImmGetCompositionWindow(context, &f);
    if (ok && form)
        *form = ToTable(f);
    return ok;
}
int ORRERY_CALL ImmSetForm(int context, const OrreryCompositionForm *form) {
    if (!form)
        return 0;
    return model::ImmSetCompositionWindow(context, FromTable(*form));
}

int ORRERY_CALL Events() { return model::ProcessSystemEvents(); }
void ORRERY_CALL DelayE(double seconds) { model::Delay(seconds); }
double ORRERY_CALL TimerE() { return model::Timer(); }

int ORRERY_CALL ProjectDirE(char *dir, int size) {
    CopyText(os::ProjectDir(), dir, size);
    return 0;
}
int ORRERY_CALL Pathname(const char *dir, const char *name, char *path, int size) {
    CopyText(os::MakePathname(dir ? dir : "", name ? name : ""), path, size);
    return 0;
}
int ORRERY_CALL FileAttrs(const char *path) { return path ? os::GetFileAttrs(path) : -1; }
int ORRERY_CALL FirstFile(const char *pattern, char *name, int size) {
    std::string found;
    int st = pattern ? os::GetFirstFile(pattern, &found) : -1;
    if (st == 0)
        CopyText(found, name, size);
    return st;
}
int ORRERY_CALL MakeDirE(const char *path) { return path ? os::MakeDir(path) : kFileError; }
int ORRERY_CALL Rename(const char *from, const char *to) {
    return from && to ? os::RenameFile(from, to) : kFileError;
}
int ORRERY_CALL Delete(const char *path) { return path ? os::DeleteFile(path) : kFileError; }
int ORRERY_CALL Instance(int activate, int *other) { return os::CheckForDuplicateAppInstance(activate, other); }

} // namespace

bool model::HasPanels() { return !state::M().panels.empty(); }

const OrreryRuntime &ModelRuntime() {
    static const OrreryRuntime table = {
        sizeof(OrreryRuntime), ORRERY_RUNTIME_VERSION, "model",
        Start, Stop, Exit, Message, Confirm,
        NewPanelE, DisplayPanelE, HidePanelE, DiscardPanelE, SetPanelPosE, GetPanelAttr, SetPanelAttr, MinimizeAll,
        RouteMsg, RoutedRecord,
        NewCtrlE, DiscardCtrlE, InstallCallback, GetCtrlAttr, SetCtrlAttr, GetVal, SetVal, BoundingRect,
        NumListItems, LabelFromIndex, SetIndex,
        ResetBox, AppendBox, NumLines, BoxLine, LineOffset, LineFromOffset,
        ActiveCell, CellVal, GetCellAttr, SetCellAttr, ColumnAttr, RangeRect, HideMenuItem,
        PlotXYE, DeletePlot, ScaleAxis,
        MetaFont, TextDisplaySize,
        Mouse, MonitorsE, Metrics,
        ImmContext, ImmGetForm, ImmSetForm,
        Events, DelayE, TimerE,
        ProjectDirE, Pathname, FileAttrs, FirstFile, MakeDirE, Rename, Delete,
        Instance,
    };
    return table;
}

} // namespace orrery::rt
