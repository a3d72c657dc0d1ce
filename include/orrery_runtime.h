/*
 * SPDX-License-Identifier: MIT
 * orrery_runtime.h -- the run-time provider table of the Orrery library.
 *
 * Plain C (C99 and C++). Every platform operation the library calls (popups,
 * panels, controls, lists, text boxes, tables, graphs, fonts, the mouse,
 * monitors, the input method, events and time, files, the duplicate-instance
 * check, module start and stop, the process exit) goes through one table of
 * function pointers, the provider. Two providers exist:
 *
 *  - the built-in headless model (the default), which keeps panels and
 *    controls of its own and answers every operation itself;
 *  - the engine adapter (adapters/engine/), a small C source that a host
 *    developer compiles with the engine's own compiler and headers into
 *    orrery_engine.dll, filling the table with the engine's functions.
 *
 * In the Windows DLL, the first call into the library after loading (never
 * the loader's own attach) looks for orrery_engine.dll in the folder of
 * orrery.dll and, when it is there and exports OrreryEngine_GetRuntime,
 * installs the table that function returns. The environment variable
 * ORRERY_RUNTIME=model keeps the model even when the adapter is there.
 *
 * Values. An attribute or control value passes as an OrreryValue, a tagged
 * value: type says which member holds it (ORRERY_VALUE_INT: i,
 * ORRERY_VALUE_DOUBLE: d, ORRERY_VALUE_TEXT: text, a NUL-terminated byte
 * string). In a "get" entry the library fills type with the type it wants
 * (ORRERY_VALUE_ANY: the provider's choice) and buffer and bufferSize with a
 * text buffer of its own (at least ORRERY_RUNTIME_TEXT_MIN bytes); the
 * provider stores the value, sets type to the type it stored and, for text,
 * copies it into buffer (cut to fit, always NUL-terminated), points text at
 * buffer and sets textLength to the full length of the text, so that the
 * library can ask again with a larger buffer. A provider may answer a number
 * when text was wanted or the other kind of number; the library converts
 * (a double to int truncates toward zero).
 *
 * Results follow the engine's habit: 0 or more for success, a negative code
 * for an error, unless an entry says otherwise. Texts are CP949 bytes.
 */
#ifndef ORRERY_RUNTIME_H
#define ORRERY_RUNTIME_H

#include <stddef.h>

#include "orrery.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The version of the table this header declares. Version 1 has every entry
 * below; a later version only adds entries at the end. */
#define ORRERY_RUNTIME_VERSION 1

/* The smallest text buffer the library passes to a "get" entry. */
#define ORRERY_RUNTIME_TEXT_MIN 1024

#define ORRERY_VALUE_ANY 0
#define ORRERY_VALUE_INT 1
#define ORRERY_VALUE_DOUBLE 2
#define ORRERY_VALUE_TEXT 3

/* An attribute's or a control's value (see "Values" above). */
typedef struct OrreryValue {
    int type;         /* ORRERY_VALUE_INT, _DOUBLE or _TEXT (in a get: wanted) */
    int i;            /* the value of an ORRERY_VALUE_INT */
    double d;         /* the value of an ORRERY_VALUE_DOUBLE */
    const char *text; /* the value of an ORRERY_VALUE_TEXT */
    char *buffer;     /* get: the library's buffer for a text value */
    int bufferSize;   /* get: its size in bytes */
    int textLength;   /* get: the full length of the text stored */
} OrreryValue;

/* A rectangle in pixels. A range of table cells is one too: top = first row,
 * left = first column, height = rows, width = columns. */
typedef struct OrreryRect {
    int top, left, height, width;
} OrreryRect;

/* A monitor: its identifier, colour depth and area on the virtual screen. */
typedef struct OrreryMonitor {
    int id;
    int colorBits;
    int top, left, height, width;
} OrreryMonitor;

/* The input method's composition form, in the window's client coordinates:
 * style 2 places the composition window's top-left corner at (x, y). */
typedef struct OrreryCompositionForm {
    int style;
    int x, y;
    int areaLeft, areaTop, areaRight, areaBottom;
} OrreryCompositionForm;

/* A control callback, as the engine calls it. */
typedef int(ORRERY_CALL *OrreryCtrlCallback)(int panel, int control, int event, void *callbackData, int eventData1,
                                             int eventData2);

/* The provider table. Every entry must be set. */
typedef struct OrreryRuntime {
    size_t size;      /* sizeof(OrreryRuntime) as the provider was compiled */
    int version;      /* ORRERY_RUNTIME_VERSION as the provider was compiled */
    const char *name; /* who provides: "model", "engine", ... */

    /* Module and process. module_start attaches the provider to the
     * library's module (nonzero for success); module_stop detaches it;
     * exit_process ends the process with code after exit handlers ran. */
    int(ORRERY_CALL *module_start)(void *module);
    void(ORRERY_CALL *module_stop)(void);
    void(ORRERY_CALL *exit_process)(int code);

    /* Popups: a modal message; a modal question, 1 for yes. */
    void(ORRERY_CALL *message_popup)(const char *title, const char *text);
    int(ORRERY_CALL *confirm_popup)(const char *title, const char *text);

    /* Panels. new_panel answers the panel (above 0). */
    int(ORRERY_CALL *new_panel)(int parent, const char *title, int top, int left, int height, int width);
    int(ORRERY_CALL *display_panel)(int panel);
    int(ORRERY_CALL *hide_panel)(int panel);
    int(ORRERY_CALL *discard_panel)(int panel);
    int(ORRERY_CALL *set_panel_pos)(int panel, int top, int left);
    int(ORRERY_CALL *get_panel_attribute)(int panel, int attr, OrreryValue *value);
    int(ORRERY_CALL *set_panel_attribute)(int panel, int attr, const OrreryValue *value);
    int(ORRERY_CALL *minimize_all_windows)(void);
    /* Window messages: message reaching the panel's window goes to its
     * callback as event 23956, event data 1 naming the record {message,
     * wParam, lParam, result} that routed_message_record resolves (NULL for
     * a value that names none). */
    int(ORRERY_CALL *route_win_msg_to_panel_callback)(int panel, int message);
    int *(ORRERY_CALL *routed_message_record)(int eventData1);

    /* Controls. new_ctrl answers the control (above 0). */
    int(ORRERY_CALL *new_ctrl)(int panel, int style, const char *label, int top, int left);
    int(ORRERY_CALL *discard_ctrl)(int panel, int control);
    int(ORRERY_CALL *install_ctrl_callback)(int panel, int control, OrreryCtrlCallback callback, void *callbackData);
    int(ORRERY_CALL *get_ctrl_attribute)(int panel, int control, int attr, OrreryValue *value);
    int(ORRERY_CALL *set_ctrl_attribute)(int panel, int control, int attr, const OrreryValue *value);
    int(ORRERY_CALL *get_ctrl_val)(int panel, int control, OrreryValue *value);
    int(ORRERY_CALL *set_ctrl_val)(int panel, int control, const OrreryValue *value);
    int(ORRERY_CALL *get_ctrl_bounding_rect)(int panel, int control, int *top, int *left, int *height, int *width);

    /* List controls. The label is copied into label, cut to size bytes. */
    int(ORRERY_CALL *get_num_list_items)(int panel, int control, int *count);
    int(ORRERY_CALL *get_label_from_index)(int panel, int control, int index, char *label, int size);
    int(ORRERY_CALL *set_ctrl_index)(int panel, int control, int index);

    /* Text boxes. Offsets are byte indices into the whole text. */
    int(ORRERY_CALL *reset_text_box)(int panel, int control, const char *text);
    /* Adds text at the end of the box's text (the engine does it by setting
     * a text box's value). */
    int(ORRERY_CALL *append_text_box)(int panel, int control, const char *text);
    int(ORRERY_CALL *get_num_text_box_lines)(int panel, int control, int *count);
    int(ORRERY_CALL *get_text_box_line)(int panel, int control, int index, char *line, int size);
    int(ORRERY_CALL *get_text_box_line_offset)(int panel, int control, int line, int *offset);
    int(ORRERY_CALL *get_text_box_line_index_from_offset)(int panel, int control, int offset, int *line);

    /* Tables: a cell is (column, row), both from 1. */
    int(ORRERY_CALL *get_active_table_cell)(int panel, int control, int *column, int *row);
    int(ORRERY_CALL *get_table_cell_val)(int panel, int control, int column, int row, OrreryValue *value);
    int(ORRERY_CALL *get_table_cell_attribute)(int panel, int control, int column, int row, int attr,
                                               OrreryValue *value);
    int(ORRERY_CALL *set_table_cell_attribute)(int panel, int control, int column, int row, int attr,
                                               const OrreryValue *value);
    int(ORRERY_CALL *get_table_column_attribute)(int panel, int control, int column, int attr, OrreryValue *value);
    int(ORRERY_CALL *get_table_cell_range_rect)(int panel, int control, OrreryRect range, OrreryRect *rect);
    int(ORRERY_CALL *hide_built_in_ctrl_menu_item)(int panel, int control, int item);

    /* Graphs. Element types of x and y: 3 float, 4 double. plot_xy answers
     * the plot (above 0); plot -1 deletes every plot; axis 0 x, 1 left y,
     * 2 right y; mode 0 manual (min < max), 1 automatic. */
    int(ORRERY_CALL *plot_xy)(int panel, int control, const void *x, const void *y, int count, int xType, int yType,
                              int plotStyle, int pointStyle, int lineStyle, int pointFrequency, int color);
    int(ORRERY_CALL *delete_graph_plot)(int panel, int control, int plot, int refresh);
    int(ORRERY_CALL *set_axis_scaling_mode)(int panel, int control, int axis, int mode, double min, double max);

    /* Fonts and text measurement. */
    int(ORRERY_CALL *create_meta_font)(const char *name, const char *typeface, int pointSize, int bold, int italic,
                                       int underline, int strikeout);
    int(ORRERY_CALL *get_text_display_size)(const char *text, const char *metaFont, int *height, int *width);

    /* Mouse, monitors, screen metrics. get_monitors copies up to capacity
     * monitors, the primary first, and answers how many there are. */
    int(ORRERY_CALL *get_global_mouse_state)(int *panel, int *x, int *y, int *leftDown, int *rightDown, int *keys);
    int(ORRERY_CALL *get_monitors)(OrreryMonitor *monitors, int capacity);
    int(ORRERY_CALL *get_system_metrics)(int index);

    /* Input method of a panel's system window: the window's input context
     * (0: none), its composition form (1 read, 0 not), placing it (1 done). */
    int(ORRERY_CALL *imm_get_context)(int window);
    int(ORRERY_CALL *imm_get_composition_window)(int context, OrreryCompositionForm *form);
    int(ORRERY_CALL *imm_set_composition_window)(int context, const OrreryCompositionForm *form);

    /* Events and time: serve pending events; wait without serving them;
     * seconds since an arbitrary start. */
    int(ORRERY_CALL *process_system_events)(void);
    void(ORRERY_CALL *delay)(double seconds);
    double(ORRERY_CALL *timer)(void);

    /* Files. Paths are copied into the caller's buffer, cut to size bytes.
     * get_file_attrs: 0 file, 1 directory, -1 missing. get_first_file: 0 and
     * the first name matching the pattern, -1 none. make_dir, rename_file
     * (failing when the target exists) and delete_file: 0 for success. */
    int(ORRERY_CALL *get_project_dir)(char *dir, int size);
    int(ORRERY_CALL *make_pathname)(const char *dir, const char *name, char *path, int size);
    int(ORRERY_CALL *get_file_attrs)(const char *path);
    int(ORRERY_CALL *get_first_file)(const char *pattern, char *name, int size);
    int(ORRERY_CALL *make_dir)(const char *path);
    int(ORRERY_CALL *rename_file)(const char *from, const char *to);
    int(ORRERY_CALL *delete_file)(const char *path);

    /* The duplicate-instance check: 0 and *otherFound 1 when another
     * instance of the program runs; nonzero when the check fails. */
    int(ORRERY_CALL *check_for_duplicate_app_instance)(int activateOther, int *otherFound);
} OrreryRuntime;

/* The name an engine adapter DLL exports: it answers the adapter's table
 * (which stays valid while the DLL is loaded), or NULL when the engine
 * cannot serve. */
typedef const OrreryRuntime *(ORRERY_CALL *OrreryEngineGetRuntime)(void);

/* Extension: installs table as the provider of every platform operation and
 * returns 1. The table is copied; entries beyond the size this library knows
 * are ignored. Refused with 0, the provider in use staying as it was:
 *  - a NULL table, a size smaller than version 1's table, or any entry NULL;
 *  - while the built-in model holds panels (their handles would mean nothing
 *    to another provider): discard them first;
 *  - when the new provider's module_start fails.
 * On a switch the new provider is started on the library's module and the
 * old one stopped; the panel drag and the composition window start over. */
ORRERY_API int ORRERY_CALL Orrery_SetRuntime(const OrreryRuntime *table);

/* Extension: the name of the provider in use ("model" for the built-in
 * model, the adapter's name otherwise). Looks for the engine adapter first
 * when no call has done so yet. */
ORRERY_API const char *ORRERY_CALL Orrery_RuntimeName(void);

#ifdef __cplusplus
}
#endif

#endif /* ORRERY_RUNTIME_H */
