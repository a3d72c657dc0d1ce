/*
 * SPDX-License-Identifier: MIT
 * orrery_engine.c -- the engine adapter of the Orrery library.
 *
 * Fills Orrery's provider table (orrery_runtime.h) with the GUI run-time
 * engine's own functions, so that orrery.dll works on the host's real
 * panels and controls instead of its built-in model. Build it once, with the
 * engine's compiler and the engine's own headers, into orrery_engine.dll,
 * and put that DLL beside orrery.dll: at its first use orrery.dll loads it
 * and installs the table that OrreryEngine_GetRuntime answers.
 *
 * Building: compile this file as C with
 *   -DORRERY_ENGINE_HEADER="<the engine header file, or one of your own that
 *                           includes the engine's user-interface, utility,
 *                           run-time and toolbox headers>"
 * and the folder of orrery_runtime.h and orrery.h on the include path; link
 * it as a DLL with the engine's import library and user32 and imm32. The
 * file exports one function, OrreryEngine_GetRuntime.
 *
 * Every engine function is called here exactly as Orrery's callers call it,
 * so the compiler checks each call against the engine's declarations. Where
 * Orrery's specification of the engine leaves a type open, this file makes
 * one choice, in one place, marked OPEN below; a different engine type there
 * is a compile error, fixed by changing that one line:
 *  - OPEN 1: how a table cell is addressed. Assumed: a point value of two
 *    ints, x the column and y the row, made by MakePoint(column, row), and
 *    GetActiveTableCell filling such a point (ORRERY_CELL, ORRERY_CELL_TYPE).
 *  - OPEN 2: the argument types of InitCVIRTEEx(module, 0, 0); the two zeros
 *    are passed as null pointers.
 *  - OPEN 3: GetFileAttrs(path, &readOnly, &system, &hidden, &archive) and
 *    GetFirstFile(pattern, 1, 1, 1, 1, 1, 1, name): the flag arguments are
 *    ints.
 *  - OPEN 4: values whose type the library does not name (ORRERY_VALUE_ANY)
 *    are read as int, except the attributes known to hold text or a double.
 * Attribute numbers are Orrery's (orrery.h), the same numbers the engine
 * uses.
 *
 * GetSystemMetrics and the input-method calls (ImmGetContext,
 * ImmGetCompositionWindow, ImmSetCompositionWindow) go to Windows itself:
 * the engine's panels have real windows.
 */
#include <windows.h>
#include <imm.h>

#include <stdarg.h>
#include <string.h>

#include "orrery.h"
#include "orrery_runtime.h"

#ifndef ORRERY_ENGINE_HEADER
#error "define ORRERY_ENGINE_HEADER as the engine's header (see the opening comment)"
#endif
#include ORRERY_ENGINE_HEADER

/* OPEN 1: the engine's table cell. */
#ifndef ORRERY_CELL
#define ORRERY_CELL(column, row) MakePoint((column), (row))
#define ORRERY_CELL_TYPE Point
#define ORRERY_CELL_COLUMN(cell) ((cell).x)
#define ORRERY_CELL_ROW(cell) ((cell).y)
#endif

#define ADAPTER_ATTR_NUM_MONITORS 1440
#define ADAPTER_ATTR_FIRST_MONITOR 1445
#define ADAPTER_ATTR_COLOR_BITS 1800
#define ADAPTER_ATTR_NEXT_MONITOR 1802

/* OPEN 4: the type of a value the library did not name. */
static int KindOf(int attr) {
    switch (attr) {
    case QV_ATTR_TITLE:
    case QV_ATTR_LABEL_TEXT:
    case QV_ATTR_TEXT_FONT:
        return ORRERY_VALUE_TEXT;
    case QV_ATTR_INTERVAL:
        return ORRERY_VALUE_DOUBLE;
    default:
        return ORRERY_VALUE_INT;
    }
}

static int Want(const OrreryValue *v, int attr) { return v->type == ORRERY_VALUE_ANY ? KindOf(attr) : v->type; }

/* After a text was read into the library's buffer. */
static void TextRead(OrreryValue *v) {
    v->buffer[v->bufferSize - 1] = '\0';
    v->type = ORRERY_VALUE_TEXT;
    v->text = v->buffer;
    v->textLength = (int)strlen(v->buffer);
}

static void CopyOut(const char *text, char *out, int size) {
    size_t n;
    if (!out || size <= 0)
        return;
    n = strlen(text);
    if (n > (size_t)size - 1)
        n = (size_t)size - 1;
    memcpy(out, text, n);
    out[n] = '\0';
}

/* A get: one engine call with a variable of the wanted type. GET is an
 * expression with VALUE standing for the variable's address. */
#define ADAPTER_GET(v, attr, GET_INT, GET_DOUBLE, GET_TEXT)                                                          \
    do {                                                                                                             \
        int status_;                                                                                                 \
        switch (Want((v), (attr))) {                                                                                 \
        case ORRERY_VALUE_TEXT:                                                                                      \
            (v)->buffer[0] = '\0';                                                                                   \
            status_ = GET_TEXT;                                                                                      \
            if (status_ >= 0)                                                                                        \
                TextRead(v);                                                                                         \
            return status_;                                                                                          \
        case ORRERY_VALUE_DOUBLE: {                                                                                  \
            double d_ = 0.0;                                                                                         \
            status_ = GET_DOUBLE;                                                                                    \
            (v)->type = ORRERY_VALUE_DOUBLE;                                                                         \
            (v)->d = d_;                                                                                             \
            return status_;                                                                                          \
        }                                                                                                            \
        default: {                                                                                                   \
            int i_ = 0;                                                                                              \
            status_ = GET_INT;                                                                                       \
            (v)->type = ORRERY_VALUE_INT;                                                                            \
            (v)->i = i_;                                                                                             \
            return status_;                                                                                          \
        }                                                                                                            \
        }                                                                                                            \
    } while (0)

/* A set: the engine's setter with the value of its type as last argument. */
#define ADAPTER_SET(v, CALL)                                                                                         \
    do {                                                                                                             \
        if ((v)->type == ORRERY_VALUE_TEXT)                                                                          \
            return CALL((v)->text ? (v)->text : "");                                                                 \
        if ((v)->type == ORRERY_VALUE_DOUBLE)                                                                        \
            return CALL((v)->d);                                                                                     \
        return CALL((v)->i);                                                                                         \
    } while (0)

/* ---- module and process ---------------------------------------------------- */

static int ORRERY_CALL A_module_start(void *module) { return InitCVIRTEEx(module, 0, 0) != 0; /* OPEN 2 */ }
static void ORRERY_CALL A_module_stop(void) { CloseCVIRTE(); }
static void ORRERY_CALL A_exit_process(int code) { CVIRTDllAbnormalExit(code); }

/* ---- popups ------------------------------------------------------------------ */

static void ORRERY_CALL A_message_popup(const char *title, const char *text) { MessagePopup(title, text); }
static int ORRERY_CALL A_confirm_popup(const char *title, const char *text) { return ConfirmPopup(title, text); }

/* ---- panels ------------------------------------------------------------------ */

static int ORRERY_CALL A_new_panel(int parent, const char *title, int top, int left, int height, int width) {
    return NewPanel(parent, title, top, left, height, width);
}
static int ORRERY_CALL A_display_panel(int panel) { return DisplayPanel(panel); }
static int ORRERY_CALL A_hide_panel(int panel) { return HidePanel(panel); }
static int ORRERY_CALL A_discard_panel(int panel) { return DiscardPanel(panel); }
static int ORRERY_CALL A_set_panel_pos(int panel, int top, int left) { return SetPanelPos(panel, top, left); }
static int ORRERY_CALL A_get_panel_attribute(int panel, int attr, OrreryValue *v) {
    ADAPTER_GET(v, attr, GetPanelAttribute(panel, attr, &i_), GetPanelAttribute(panel, attr, &d_),
                GetPanelAttribute(panel, attr, v->buffer));
}
#define PANEL_SET(x) SetPanelAttribute(panel, attr, x)
static int ORRERY_CALL A_set_panel_attribute(int panel, int attr, const OrreryValue *v) { ADAPTER_SET(v, PANEL_SET); }
static int ORRERY_CALL A_minimize_all_windows(void) { return MinimizeAllWindows(); }
static int ORRERY_CALL A_route_win_msg(int panel, int message) { return RouteWinMsgToPanelCallback(panel, message); }
/* The engine passes the record's address as event data 1 (a 32-bit DLL).
 * A value that names no writable memory of this process (a host that calls
 * the library's handler with a window-message event of its own making) is
 * no record: the library then leaves the message alone. */
static int *ORRERY_CALL A_routed_message_record(int eventData1) {
    MEMORY_BASIC_INFORMATION info;
    const DWORD writable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    char *record = (char *)(INT_PTR)eventData1;
    if (!record || VirtualQuery(record, &info, sizeof info) != sizeof info)
        return NULL;
    if (info.State != MEM_COMMIT || !(info.Protect & writable) || (info.Protect & PAGE_GUARD))
        return NULL;
    if (record + 4 * sizeof(int) > (char *)info.BaseAddress + info.RegionSize)
        return NULL;
    return (int *)record;
}

/* ---- controls ------------------------------------------------------------------ */

static int ORRERY_CALL A_new_ctrl(int panel, int style, const char *label, int top, int left) {
    return NewCtrl(panel, style, label, top, left);
}
static int ORRERY_CALL A_discard_ctrl(int panel, int control) { return DiscardCtrl(panel, control); }
static int ORRERY_CALL A_install_ctrl_callback(int panel, int control, OrreryCtrlCallback cb, void *data) {
    return InstallCtrlCallback(panel, control, cb, data);
}
static int ORRERY_CALL A_get_ctrl_attribute(int panel, int control, int attr, OrreryValue *v) {
    ADAPTER_GET(v, attr, GetCtrlAttribute(panel, control, attr, &i_), GetCtrlAttribute(panel, control, attr, &d_),
                GetCtrlAttribute(panel, control, attr, v->buffer));
}
#define CTRL_SET(x) SetCtrlAttribute(panel, control, attr, x)
static int ORRERY_CALL A_set_ctrl_attribute(int panel, int control, int attr, const OrreryValue *v) {
    ADAPTER_SET(v, CTRL_SET);
}
static int ORRERY_CALL A_get_ctrl_val(int panel, int control, OrreryValue *v) {
    ADAPTER_GET(v, QV_ATTR_CTRL_VAL, GetCtrlVal(panel, control, &i_), GetCtrlVal(panel, control, &d_),
                GetCtrlVal(panel, control, v->buffer));
}
#define VAL_SET(x) SetCtrlVal(panel, control, x)
static int ORRERY_CALL A_set_ctrl_val(int panel, int control, const OrreryValue *v) { ADAPTER_SET(v, VAL_SET); }
static int ORRERY_CALL A_get_ctrl_bounding_rect(int panel, int control, int *top, int *left, int *height,
                                                int *width) {
    return GetCtrlBoundingRect(panel, control, top, left, height, width);
}

/* ---- lists and text boxes ------------------------------------------------------ */

static int ORRERY_CALL A_get_num_list_items(int panel, int control, int *count) {
    return GetNumListItems(panel, control, count);
}
static int ORRERY_CALL A_get_label_from_index(int panel, int control, int index, char *label, int size) {
    int status;
    label[0] = '\0';
    status = GetLabelFromIndex(panel, control, index, label);
    label[size - 1] = '\0';
    return status;
}
static int ORRERY_CALL A_set_ctrl_index(int panel, int control, int index) {
    return SetCtrlIndex(panel, control, index);
}
static int ORRERY_CALL A_reset_text_box(int panel, int control, const char *text) {
    return ResetTextBox(panel, control, text);
}
/* Setting a text box's value adds the text at its end. */
static int ORRERY_CALL A_append_text_box(int panel, int control, const char *text) {
    return SetCtrlVal(panel, control, text);
}
static int ORRERY_CALL A_get_num_text_box_lines(int panel, int control, int *count) {
    return GetNumTextBoxLines(panel, control, count);
}
static int ORRERY_CALL A_get_text_box_line(int panel, int control, int index, char *line, int size) {
    int status;
    line[0] = '\0';
    status = GetTextBoxLine(panel, control, index, line);
    line[size - 1] = '\0';
    return status;
}
static int ORRERY_CALL A_get_text_box_line_offset(int panel, int control, int line, int *offset) {
    return GetTextBoxLineOffset(panel, control, line, offset);
}
static int ORRERY_CALL A_get_text_box_line_index_from_offset(int panel, int control, int offset, int *line) {
    return GetTextBoxLineIndexFromOffset(panel, control, offset, line);
}

/* ---- tables ------------------------------------------------------------------------ */

static int ORRERY_CALL A_get_active_table_cell(int panel, int control, int *column, int *row) {
    ORRERY_CELL_TYPE cell;
    int status = GetActiveTableCell(panel, control, &cell);
    if (status >= 0) {
        *column = ORRERY_CELL_COLUMN(cell);
        *row = ORRERY_CELL_ROW(cell);
    }
    return status;
}
static int ORRERY_CALL A_get_table_cell_val(int panel, int control, int column, int row, OrreryValue *v) {
    ADAPTER_GET(v, QV_ATTR_CTRL_VAL, GetTableCellVal(panel, control, ORRERY_CELL(column, row), &i_),
                GetTableCellVal(panel, control, ORRERY_CELL(column, row), &d_),
                GetTableCellVal(panel, control, ORRERY_CELL(column, row), v->buffer));
}
static int ORRERY_CALL A_get_table_cell_attribute(int panel, int control, int column, int row, int attr,
                                                  OrreryValue *v) {
    ADAPTER_GET(v, attr, GetTableCellAttribute(panel, control, ORRERY_CELL(column, row), attr, &i_),
                GetTableCellAttribute(panel, control, ORRERY_CELL(column, row), attr, &d_),
                GetTableCellAttribute(panel, control, ORRERY_CELL(column, row), attr, v->buffer));
}
#define CELL_SET(x) SetTableCellAttribute(panel, control, ORRERY_CELL(column, row), attr, x)
static int ORRERY_CALL A_set_table_cell_attribute(int panel, int control, int column, int row, int attr,
                                                  const OrreryValue *v) {
    ADAPTER_SET(v, CELL_SET);
}
static int ORRERY_CALL A_get_table_column_attribute(int panel, int control, int column, int attr, OrreryValue *v) {
    ADAPTER_GET(v, attr, GetTableColumnAttribute(panel, control, column, attr, &i_),
                GetTableColumnAttribute(panel, control, column, attr, &d_),
                GetTableColumnAttribute(panel, control, column, attr, v->buffer));
}
static int ORRERY_CALL A_get_table_cell_range_rect(int panel, int control, OrreryRect range, OrreryRect *out) {
    Rect rect;
    int status = GetTableCellRangeRect(panel, control, MakeRect(range.top, range.left, range.height, range.width),
                                       &rect);
    if (status >= 0) {
        out->top = rect.top;
        out->left = rect.left;
        out->height = rect.height;
        out->width = rect.width;
    }
    return status;
}
static int ORRERY_CALL A_hide_built_in_ctrl_menu_item(int panel, int control, int item) {
    return HideBuiltInCtrlMenuItem(panel, control, item);
}

/* ---- graphs ------------------------------------------------------------------------ */

static int ORRERY_CALL A_plot_xy(int panel, int control, const void *x, const void *y, int count, int xType,
                                 int yType, int plotStyle, int pointStyle, int lineStyle, int pointFrequency,
                                 int color) {
    return PlotXY(panel, control, (void *)x, (void *)y, count, xType, yType, plotStyle, pointStyle, lineStyle,
                  pointFrequency, color);
}
static int ORRERY_CALL A_delete_graph_plot(int panel, int control, int plot, int refresh) {
    return DeleteGraphPlot(panel, control, plot, refresh);
}
static int ORRERY_CALL A_set_axis_scaling_mode(int panel, int control, int axis, int mode, double min, double max) {
    return SetAxisScalingMode(panel, control, axis, mode, min, max);
}

/* ---- fonts, mouse, monitors, metrics ---------------------------------------------- */

static int ORRERY_CALL A_create_meta_font(const char *name, const char *typeface, int pointSize, int bold,
                                         int italic, int underline, int strikeout) {
    return CreateMetaFont(name, typeface, pointSize, bold, italic, underline, strikeout);
}
static int ORRERY_CALL A_get_text_display_size(const char *text, const char *font, int *height, int *width) {
    return GetTextDisplaySize(text, font, height, width);
}
static int ORRERY_CALL A_get_global_mouse_state(int *panel, int *x, int *y, int *left, int *right, int *keys) {
    return GetGlobalMouseState(panel, x, y, left, right, keys);
}
static int ORRERY_CALL A_get_monitors(OrreryMonitor *out, int capacity) {
    int count = 0, id = 0, i;
    if (GetSystemAttribute(ADAPTER_ATTR_NUM_MONITORS, &count) < 0 || count <= 0)
        return 0;
    GetSystemAttribute(ADAPTER_ATTR_FIRST_MONITOR, &id);
    for (i = 0; i < count && i < capacity; ++i) {
        OrreryMonitor m;
        int next = 0;
        memset(&m, 0, sizeof m);
        m.id = id;
        GetMonitorAttribute(id, ADAPTER_ATTR_COLOR_BITS, &m.colorBits);
        GetMonitorAttribute(id, QV_ATTR_HEIGHT, &m.height);
        GetMonitorAttribute(id, QV_ATTR_WIDTH, &m.width);
        GetMonitorAttribute(id, QV_ATTR_LEFT, &m.left);
        GetMonitorAttribute(id, QV_ATTR_TOP, &m.top);
        GetMonitorAttribute(id, ADAPTER_ATTR_NEXT_MONITOR, &next);
        out[i] = m;
        id = next;
    }
    return count;
}
static int ORRERY_CALL A_get_system_metrics(int index) { return GetSystemMetrics(index); }

/* ---- the input method: Windows itself ---------------------------------------------- */

static int ORRERY_CALL A_imm_get_context(int window) { return (int)(INT_PTR)ImmGetContext((HWND)(INT_PTR)window); }
static int ORRERY_CALL A_imm_get_composition_window(int context, OrreryCompositionForm *form) {
    COMPOSITIONFORM cf;
    memset(&cf, 0, sizeof cf);
    if (!ImmGetCompositionWindow((HIMC)(INT_PTR)context, &cf))
        return 0;
    form->style = (int)cf.dwStyle;
    form->x = cf.ptCurrentPos.x;
    form->y = cf.ptCurrentPos.y;
    form->areaLeft = cf.rcArea.left;
    form->areaTop = cf.rcArea.top;
    form->areaRight = cf.rcArea.right;
    form->areaBottom = cf.rcArea.bottom;
    return 1;
}
static int ORRERY_CALL A_imm_set_composition_window(int context, const OrreryCompositionForm *form) {
    COMPOSITIONFORM cf;
    cf.dwStyle = (DWORD)form->style;
    cf.ptCurrentPos.x = form->x;
    cf.ptCurrentPos.y = form->y;
    cf.rcArea.left = form->areaLeft;
    cf.rcArea.top = form->areaTop;
    cf.rcArea.right = form->areaRight;
    cf.rcArea.bottom = form->areaBottom;
    return ImmSetCompositionWindow((HIMC)(INT_PTR)context, &cf) ? 1 : 0;
}

/* ---- events and time ------------------------------------------------------------------ */

static int ORRERY_CALL A_process_system_events(void) { return ProcessSystemEvents(); }
static void ORRERY_CALL A_delay(double seconds) { Delay(seconds); }
static double ORRERY_CALL A_timer(void) { return Timer(); }

/* ---- files and the instance check --------------------------------------------------- */

/* The engine's path buffers hold MAX_PATH bytes; ours are copied out. */
static int ORRERY_CALL A_get_project_dir(char *dir, int size) {
    char buf[MAX_PATH + 1];
    int status;
    buf[0] = '\0';
    status = GetProjectDir(buf);
    buf[MAX_PATH] = '\0';
    CopyOut(buf, dir, size);
    return status;
}
static int ORRERY_CALL A_make_pathname(const char *dir, const char *name, char *path, int size) {
    char buf[MAX_PATH + 1];
    int status;
    buf[0] = '\0';
    status = MakePathname(dir, name, buf);
    buf[MAX_PATH] = '\0';
    CopyOut(buf, path, size);
    return status;
}
static int ORRERY_CALL A_get_file_attrs(const char *path) {
    int readOnly = 0, system = 0, hidden = 0, archive = 0; /* OPEN 3 */
    int status = GetFileAttrs(path, &readOnly, &system, &hidden, &archive);
    return status == 0 || status == 1 ? status : -1;
}
static int ORRERY_CALL A_get_first_file(const char *pattern, char *name, int size) {
    char buf[MAX_PATH + 1];
    int status;
    buf[0] = '\0';
    status = GetFirstFile(pattern, 1, 1, 1, 1, 1, 1, buf); /* OPEN 3 */
    buf[MAX_PATH] = '\0';
    if (status == 0)
        CopyOut(buf, name, size);
    return status == 0 ? 0 : -1;
}
static int ORRERY_CALL A_make_dir(const char *path) { return MakeDir(path); }
static int ORRERY_CALL A_rename_file(const char *from, const char *to) { return RenameFile(from, to); }
static int ORRERY_CALL A_delete_file(const char *path) { return CVI_DeleteFile(path); }
static int ORRERY_CALL A_check_instance(int activateOther, int *otherFound) {
    return CheckForDuplicateAppInstance(activateOther, otherFound);
}

/* ---- the table ------------------------------------------------------------------------ */

static const OrreryRuntime adapterTable = {
    sizeof(OrreryRuntime), ORRERY_RUNTIME_VERSION, "engine",
    A_module_start, A_module_stop, A_exit_process, A_message_popup, A_confirm_popup,
    A_new_panel, A_display_panel, A_hide_panel, A_discard_panel, A_set_panel_pos, A_get_panel_attribute,
    A_set_panel_attribute, A_minimize_all_windows, A_route_win_msg, A_routed_message_record,
    A_new_ctrl, A_discard_ctrl, A_install_ctrl_callback, A_get_ctrl_attribute, A_set_ctrl_attribute,
    A_get_ctrl_val, A_set_ctrl_val, A_get_ctrl_bounding_rect,
    A_get_num_list_items, A_get_label_from_index, A_set_ctrl_index,
    A_reset_text_box, A_append_text_box, A_get_num_text_box_lines, A_get_text_box_line, A_get_text_box_line_offset,
    A_get_text_box_line_index_from_offset,
    A_get_active_table_cell, A_get_table_cell_val, A_get_table_cell_attribute, A_set_table_cell_attribute,
    A_get_table_column_attribute, A_get_table_cell_range_rect, A_hide_built_in_ctrl_menu_item,
    A_plot_xy, A_delete_graph_plot, A_set_axis_scaling_mode,
    A_create_meta_font, A_get_text_display_size,
    A_get_global_mouse_state, A_get_monitors, A_get_system_metrics,
    A_imm_get_context, A_imm_get_composition_window, A_imm_set_composition_window,
    A_process_system_events, A_delay, A_timer,
    A_get_project_dir, A_make_pathname, A_get_file_attrs, A_get_first_file, A_make_dir, A_rename_file,
    A_delete_file,
    A_check_instance,
};

__declspec(dllexport) const OrreryRuntime *ORRERY_CALL OrreryEngine_GetRuntime(void);

const OrreryRuntime *ORRERY_CALL OrreryEngine_GetRuntime(void) { return &adapterTable; }
