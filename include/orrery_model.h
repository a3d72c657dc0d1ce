/*
 * SPDX-License-Identifier: MIT
 * orrery_model.h -- the model kit: the library's headless user-interface
 * model, driven from a test host.
 *
 * Plain C (C99 and C++). The library's user-interface helpers work on a
 * model of panels and controls of its own; this kit lets a host's tests
 * build panels and controls in that model, read and set their attributes,
 * play the mouse and the clock, answer confirm questions and read the popups
 * the library showed, so that the host's callbacks run without a screen.
 *
 * Only the kit build of the library exports these functions (CMake option
 * ORRERY_MODEL_KIT; the library lands in the build's kit/ folder under its
 * usual name). The release library and DLL export none of them: link tests,
 * never a shipped program, against the kit build.
 *
 * Conventions of the kit:
 *  - Handles are the library's int handles: a panel or control handle above
 *    0, a negative status code (ORRERY_MODEL_ERR_...) when a call fails.
 *    Functions that return a status answer 0 for success.
 *  - Attribute numbers are the public header's QV_ATTR_ codes (and any other
 *    number a host uses). Known attributes hold one kind of value: the
 *    geometry, visibility, style and enabled attributes an int, the timer
 *    interval a double, the title and label a text; a value of the wrong
 *    kind is refused with ORRERY_MODEL_ERR_ATTRIBUTE_VALUE (numbers convert
 *    between int and double, truncating toward zero). The value attribute
 *    (QV_ATTR_CTRL_VAL) of a toggle control holds 1 (on) or 0 (off).
 *  - Texts are CP949 bytes, as the library's. A text read into a caller's
 *    buffer of size bytes is cut on a character boundary to fit with its
 *    terminating zero.
 *  - The kit keeps no state of its own: everything lives in the one model of
 *    the process, which Orrery_Model_Reset returns to its start.
 *
 * The header grows by sections, one per area of the model.
 */
#ifndef ORRERY_MODEL_H
#define ORRERY_MODEL_H

#include "orrery.h"

#if defined(ORRERY_BUILDING) && !defined(_WIN32) && defined(__GNUC__)
#define ORRERY_MODEL_API __attribute__((visibility("default")))
#else
#define ORRERY_MODEL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ======================================================================
 * Status codes
 * ====================================================================== */

#define ORRERY_MODEL_OK 0
#define ORRERY_MODEL_ERR_PANEL (-42)           /* no such panel */
#define ORRERY_MODEL_ERR_CONTROL (-43)         /* no such control on the panel */
#define ORRERY_MODEL_ERR_ATTRIBUTE_NOT_SET (-45) /* the object holds no value for it */
#define ORRERY_MODEL_ERR_ATTRIBUTE_VALUE (-46) /* a value of the wrong kind, or a negative size */
#define ORRERY_MODEL_ERR_INDEX (-55)           /* an index outside the items */
#define ORRERY_MODEL_ERR_DATA_TYPE (-50)       /* a plot's element type other than float or double */
#define ORRERY_MODEL_ERR_FONT (-51)            /* a meta font never defined */
#define ORRERY_MODEL_ERR_AXIS_RANGE (-52)      /* a manual axis range whose minimum is not below its maximum */
#define ORRERY_MODEL_ERR_NULL (-53)            /* a NULL pointer where data is needed */

/* ======================================================================
 * Control styles
 * ====================================================================== */

/* Styles with a behaviour of their own in the model. Any other number makes
 * a plain control that holds whatever value it is given. */
#define ORRERY_MODEL_TIMER_STYLE QV_CTRL_TIMER_STYLE /* ticks on Orrery_Model_FireDueTimers */
/* Toggle styles: the value is 1 (on) or 0 (off), 0 when created; created
 * without a size, the frame holds the 16-pixel mark, a 4-pixel gap and the
 * label measured at 7 pixels a byte (height 16). */
#define ORRERY_MODEL_RADIO_BUTTON_STYLE 300
#define ORRERY_MODEL_CHECK_BOX_STYLE 301
#define ORRERY_MODEL_TOGGLE_BUTTON_STYLE 302
/* String controls, text boxes and tables (two styles each,
 * QV_CTRL_STRING_STYLE and the others of the public header) start with the
 * empty text as their value. A text box holds lines (Orrery_Model_SetTextBox),
 * a table cells (Orrery_Model_SetTableSize). Every control starts with the
 * text font "DialogFont" at 13 points, plain, left-justified, caret, text
 * offset and first visible line 0, a black plot area and a grey grid. */

/* ======================================================================
 * The model
 * ====================================================================== */

/* Forgets every panel, control, popup, scripted answer and mouse state,
 * puts the real clock back, and from then on keeps popups in the model: a
 * message is logged (Orrery_Model_GetPopup) and a question answered from the
 * script, none is shown to a person, and the echo to standard error is off.
 * Call it first, and before each test. */
ORRERY_MODEL_API void ORRERY_CALL Orrery_Model_Reset(void);

/* on nonzero: every popup is also printed to standard error (as UTF-8), as
 * outside the tests; 0: popups are only logged. */
ORRERY_MODEL_API void ORRERY_CALL Orrery_Model_SetPopupEcho(int on);

/* ======================================================================
 * Panels
 * ====================================================================== */

/* Creates a hidden panel, a child of parent (0: a top-level panel), with the
 * title (NULL: empty) and the given screen position and size. Returns the
 * new handle (above 0), or ORRERY_MODEL_ERR_PANEL when parent is not 0 and
 * no panel. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_NewPanel(int parent, const char *title, int top, int left,
                                                      int height, int width);

/* Discards the panel with its controls and child panels. Returns 0, or
 * ORRERY_MODEL_ERR_PANEL when there is no such panel. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_DiscardPanel(int panel);

/* 1 when the panel exists, 0 otherwise. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_PanelExists(int panel);

/* ======================================================================
 * Controls
 * ====================================================================== */

/* Creates a visible control of style on panel with the label (NULL: empty)
 * at top, left (panel pixels). height and width above 0 set its size; 0 or
 * less keeps the style's size (a toggle: see the styles above; others 20
 * high, 80 wide). A toggle starts off; other controls hold no value until
 * one is set (Orrery_Model_SetCtrlInt, ...Double or ...Text with
 * QV_ATTR_CTRL_VAL). Returns the new identifier (above 0, unique on the
 * panel), or ORRERY_MODEL_ERR_PANEL when there is no such panel. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_NewControl(int panel, int style, const char *label, int top,
                                                        int left, int height, int width);

/* Discards the control. Returns 0, ORRERY_MODEL_ERR_PANEL or
 * ORRERY_MODEL_ERR_CONTROL. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_DiscardControl(int panel, int control);

/* 1 when the control exists on the panel, 0 otherwise. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_ControlExists(int panel, int control);

/* Writes the area the control occupies on its panel, as the library's
 * helpers see it, into the four ints (none may be NULL). Returns 0, or
 * ORRERY_MODEL_ERR_PANEL / ORRERY_MODEL_ERR_CONTROL with the ints
 * unchanged. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetBoundingRect(int panel, int control, int *top, int *left,
                                                             int *height, int *width);

/* A control callback, as the library's user-interface layer calls it. */
typedef int(ORRERY_CALL *Orrery_Model_CtrlCallback)(int panel, int control, int event, void *callbackData,
                                                    int eventData1, int eventData2);

/* Attaches callback (NULL: none) and its callbackData to the control; timer
 * ticks and Orrery_Model_CallCallback reach it. Returns 0,
 * ORRERY_MODEL_ERR_PANEL or ORRERY_MODEL_ERR_CONTROL. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_InstallCallback(int panel, int control,
                                                             Orrery_Model_CtrlCallback callback,
                                                             void *callbackData);

/* Calls the control's callback with event and the two event data, as a
 * user's action would. Returns the callback's result (0 when the control has
 * none), or ORRERY_MODEL_ERR_PANEL / ORRERY_MODEL_ERR_CONTROL. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_CallCallback(int panel, int control, int event, int eventData1,
                                                          int eventData2);

/* ======================================================================
 * Attributes of controls and panels
 * ====================================================================== */

/* Stores the int value into attribute attr of the control. Returns 0;
 * ORRERY_MODEL_ERR_PANEL or ORRERY_MODEL_ERR_CONTROL when there is no such
 * control; ORRERY_MODEL_ERR_ATTRIBUTE_VALUE when the attribute cannot hold
 * the value (a text attribute, a negative size), the attribute then keeping
 * its old value. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetCtrlInt(int panel, int control, int attr, int value);

/* As Orrery_Model_SetCtrlInt for a double (an int attribute takes it
 * truncated toward zero). */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetCtrlDouble(int panel, int control, int attr, double value);

/* As Orrery_Model_SetCtrlInt for a text (CP949; NULL: empty), refused by a
 * number attribute. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetCtrlText(int panel, int control, int attr, const char *value);

/* Reads attribute attr of the control into *value (not NULL) and returns 0;
 * a double is read truncated toward zero. A text attribute answers
 * ORRERY_MODEL_ERR_ATTRIBUTE_VALUE, an attribute the control holds no value
 * for ORRERY_MODEL_ERR_ATTRIBUTE_NOT_SET, a missing control
 * ORRERY_MODEL_ERR_PANEL or ORRERY_MODEL_ERR_CONTROL; then *value is left
 * as it was. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetCtrlInt(int panel, int control, int attr, int *value);

/* As Orrery_Model_GetCtrlInt, read as a double. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetCtrlDouble(int panel, int control, int attr, double *value);

/* Reads text attribute attr of the control into value, a buffer of size
 * bytes (size 1 or more; 0 or less: nothing is written), cut on a
 * character boundary to fit with its terminating zero. Returns 0, or the
 * codes of Orrery_Model_GetCtrlInt (a number attribute answers
 * ORRERY_MODEL_ERR_ATTRIBUTE_VALUE) with the buffer untouched. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetCtrlText(int panel, int control, int attr, char *value, int size);

/* As Orrery_Model_SetCtrlInt for an attribute of a panel (only
 * ORRERY_MODEL_ERR_PANEL for a missing object). */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetPanelInt(int panel, int attr, int value);

/* As Orrery_Model_SetCtrlDouble for an attribute of a panel. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetPanelDouble(int panel, int attr, double value);

/* As Orrery_Model_SetCtrlText for an attribute of a panel. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetPanelText(int panel, int attr, const char *value);

/* As Orrery_Model_GetCtrlInt for an attribute of a panel. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetPanelInt(int panel, int attr, int *value);

/* As Orrery_Model_GetCtrlDouble for an attribute of a panel. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetPanelDouble(int panel, int attr, double *value);

/* As Orrery_Model_GetCtrlText for an attribute of a panel. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetPanelText(int panel, int attr, char *value, int size);

/* ======================================================================
 * Mouse
 * ====================================================================== */

/* Sets what the library reads as the global mouse state: the panel under
 * the pointer (0: none), the position x, y, whether the left and right
 * buttons are down (1) or up (0), and the modifier keys held. It stays until
 * set again or the model is reset (then all 0). */
ORRERY_MODEL_API void ORRERY_CALL Orrery_Model_SetMouse(int panel, int x, int y, int leftDown, int rightDown,
                                                       int keys);

/* ======================================================================
 * Clock and timers
 * ====================================================================== */

/* Stops the library's clock at seconds: from now on it reads seconds until
 * set or advanced again. The library's waits do not sleep under it: each
 * moves the clock on by what it waits, so a helper that waits and serves
 * events (QV_Delay) runs at once with exact times (a QV_Delay whose slices
 * are 0 or less never ends under it: nothing moves the clock). */
ORRERY_MODEL_API void ORRERY_CALL Orrery_Model_SetClock(double seconds);

/* Moves the stopped clock on by seconds (the real clock, if still in use, is
 * stopped at its current reading first). */
ORRERY_MODEL_API void ORRERY_CALL Orrery_Model_AdvanceClock(double seconds);

/* The library's clock now, in seconds. */
ORRERY_MODEL_API double ORRERY_CALL Orrery_Model_Now(void);

/* Serves pending events as the library's ProcessSystemEvents does: calls
 * the callback of every enabled timer control whose interval (seconds) has
 * passed since it last fired (or was created, enabled or given its
 * interval) with QV_EVENT_TIMER_TICK. Returns how many timers fired. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_FireDueTimers(void);

/* ======================================================================
 * Popups
 * ====================================================================== */

#define ORRERY_MODEL_POPUP_MESSAGE 0 /* a message box */
#define ORRERY_MODEL_POPUP_CONFIRM 1 /* a yes/no question */

/* Queues answer (1 yes, 0 no) for the next confirm question the library
 * asks; answers are used in the order queued, and with none queued a
 * question is answered no. */
ORRERY_MODEL_API void ORRERY_CALL Orrery_Model_ScriptConfirm(int answer);

/* The number of popups shown since the last reset or clear. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_PopupCount(void);

/* Reads popup index (0 = the first shown): its kind (ORRERY_MODEL_POPUP_),
 * the answer a question got (0 for a message), its title and text (CP949)
 * into buffers of titleSize and textSize bytes, cut to fit. Any output may
 * be NULL (or its size 0 or less) when not wanted. Returns 0, or
 * ORRERY_MODEL_ERR_INDEX when there is no such popup (outputs untouched). */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetPopup(int index, int *kind, int *answer, char *title,
                                                      int titleSize, char *text, int textSize);

/* Forgets the popups shown so far (scripted answers stay queued). */
ORRERY_MODEL_API void ORRERY_CALL Orrery_Model_ClearPopups(void);

/* ======================================================================
 * Panel callbacks and window messages
 * ====================================================================== */

/* A panel callback, as the library's user-interface layer calls it. */
typedef int(ORRERY_CALL *Orrery_Model_PanelCallback)(int panel, int event, void *callbackData, int eventData1,
                                                     int eventData2);

/* Attaches callback (NULL: none) and its callbackData to the panel. Returns
 * 0 or ORRERY_MODEL_ERR_PANEL. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_InstallPanelCallback(int panel, Orrery_Model_PanelCallback callback,
                                                                  void *callbackData);

/* Calls the panel's callback with event and the two event data, as a user's
 * action would (QV_EVENT_LEFT_CLICK on the panel's body,
 * QV_EVENT_LOST_FOCUS...). Returns the callback's result (0 when the panel
 * has none), or ORRERY_MODEL_ERR_PANEL. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_CallPanelCallback(int panel, int event, int eventData1, int eventData2);

#define ORRERY_MODEL_MSG_SYSCOMMAND 274       /* the system-command window message */
#define ORRERY_MODEL_SYSCOMMAND_MINIMIZE 0xF020 /* its wParam for "minimise" */

/* Delivers a window message to the panel's window, as the window system
 * would. A message routed to the panel (QV_RegisterMinimizablePanel routes
 * ORRERY_MODEL_MSG_SYSCOMMAND) reaches the panel callback as
 * QV_EVENT_WINDOW_MESSAGE with event data 1 naming the message's record
 * (Orrery_Model_GetWindowMessage); when the callback answers nonzero the
 * message is handled there: *handled (when not NULL) becomes 1 and the
 * result is the record's result. Otherwise the window handles it itself
 * (the minimise command minimises the panel), *handled becomes 0 and the
 * result is 0. ORRERY_MODEL_ERR_PANEL for a panel that does not exist. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SendWindowMessage(int panel, int message, int wParam, int lParam,
                                                               int *handled);

/* Inside a panel callback: copies the record {message, wParam, lParam,
 * result} of the routed message that eventData1 names into record (four
 * ints) and returns 0; ORRERY_MODEL_ERR_INDEX when eventData1 names no
 * message being delivered (record untouched). */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetWindowMessage(int eventData1, int record[4]);

/* Inside a panel callback: sets the result of the routed message that
 * eventData1 names. Returns 0, or ORRERY_MODEL_ERR_INDEX. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetWindowMessageResult(int eventData1, int result);

/* 1 when the panel's window is minimised (by the library minimising every
 * window, or by the window's own handling of the minimise command), else 0.
 */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_PanelMinimized(int panel);

/* How many times every window of the program was minimised at once. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_MinimizeAllCount(void);

/* Writes the identifiers of the panel's controls, in increasing order, into
 * ids (room for capacity; NULL or capacity 0 or less: none written) and
 * returns how many controls the panel has (0 for a missing panel). The
 * library's private timer controls are among them (style
 * ORRERY_MODEL_TIMER_STYLE). */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetPanelControls(int panel, int *ids, int capacity);

/* ======================================================================
 * Screen metrics and text measurement
 * ====================================================================== */

#define ORRERY_MODEL_METRIC_CAPTION_HEIGHT 4        /* 23 unless set */
#define ORRERY_MODEL_METRIC_FRAME_WIDTH 32          /* 4 unless set */
#define ORRERY_MODEL_METRIC_VIRTUAL_SCREEN_WIDTH 78 /* the monitors' enclosing rectangle unless set */
#define ORRERY_MODEL_METRIC_VIRTUAL_SCREEN_HEIGHT 79

/* Sets what the library reads as the screen metric index (one of
 * ORRERY_MODEL_METRIC_...), until the model is reset. The model's one
 * monitor is 1920 by 1080 at 0,0; a panel centred on the screen is centred
 * on it. */
ORRERY_MODEL_API void ORRERY_CALL Orrery_Model_SetSystemMetric(int index, int value);

/* The screen metric index as the library reads it (0 for an index the model
 * does not know). */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetSystemMetric(int index);

/* A text measurement: the pixel height and width of text (CP949) drawn in
 * the font typeface at pointSize with the given styles (each 0 or 1), to be
 * written into *height and *width. data is the pointer given with it. */
typedef void(ORRERY_CALL *Orrery_Model_TextMeasure)(void *data, const char *typeface, int pointSize, int bold,
                                                    int italic, int underline, int strikeout, const char *text,
                                                    int *height, int *width);

/* Makes measure (with data) the model's text measurement, used by every
 * helper that measures text; NULL restores the default metric: 7 pixels a
 * byte wide and 13 high, whatever the font. */
ORRERY_MODEL_API void ORRERY_CALL Orrery_Model_SetTextMeasure(Orrery_Model_TextMeasure measure, void *data);

/* The pixel height and width of text in the meta font metaFont (the library
 * defines "QVMetaFontTemp" when it places the composition window). Returns
 * 0, ORRERY_MODEL_ERR_FONT for a name never defined, ORRERY_MODEL_ERR_NULL
 * for a NULL argument. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetTextSize(const char *metaFont, const char *text, int *height,
                                                         int *width);

/* ======================================================================
 * List items and text boxes
 * ====================================================================== */

/* Inserts an item with label (NULL: empty) and the int value at index (a
 * negative index or one past the end: at the end). The first item of a list
 * becomes its selection. Returns 0, ORRERY_MODEL_ERR_PANEL or
 * ORRERY_MODEL_ERR_CONTROL. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_InsertListItem(int panel, int control, int index, const char *label,
                                                            int value);

/* The number of items of the list control, or a negative status. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetNumListItems(int panel, int control);

/* Reads the label of item index into label, a buffer of size bytes, cut to
 * fit. Returns 0, ORRERY_MODEL_ERR_INDEX, ORRERY_MODEL_ERR_PANEL or
 * ORRERY_MODEL_ERR_CONTROL. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetListLabel(int panel, int control, int index, char *label, int size);

/* Selects item index of the list control. Returns 0, or
 * ORRERY_MODEL_ERR_INDEX (selection unchanged) and the other codes. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetListIndex(int panel, int control, int index);

/* The index of the selected item (-1 for an empty list), or a negative
 * status for a missing control. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetListIndex(int panel, int control);

/* Replaces the text of the text box with text: its lines are the text cut
 * at each line feed (a text that ends in a line feed ends in an empty line;
 * "" leaves no lines). Offsets into a text box (the caret,
 * QV_ATTR_CARET_INDEX) count every line and the line feed after it. Returns
 * 0, ORRERY_MODEL_ERR_PANEL or ORRERY_MODEL_ERR_CONTROL. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetTextBox(int panel, int control, const char *text);

/* Inserts a line before line index (negative or past the end: at the end). */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_InsertTextBoxLine(int panel, int control, int index, const char *line);

/* The number of lines of the text box, or a negative status. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetNumTextBoxLines(int panel, int control);

/* Reads line index of the text box into line, a buffer of size bytes, cut
 * to fit. Returns 0, ORRERY_MODEL_ERR_INDEX and the other codes. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetTextBoxLine(int panel, int control, int index, char *line, int size);

/* ======================================================================
 * Tables
 * ====================================================================== */

/* Gives the table rows and columns (cells outside the new size are lost;
 * new cells hold 0.0 in mode QV_CELL_MODE_EDIT, left-justified). The cells
 * are laid out from the control's top-left corner: each column as wide as
 * its QV_ATTR_COLUMN_WIDTH (80 unless set), each row 20 pixels high. The
 * active cell becomes column 1, row 1, or none (0, 0) in a table without
 * cells. Returns 0, ORRERY_MODEL_ERR_INDEX for a negative size, or the
 * codes of a missing control. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetTableSize(int panel, int control, int rows, int columns);

/* Makes the cell (column, row), both from 1, the active cell. Returns 0, or
 * ORRERY_MODEL_ERR_INDEX for a cell outside the table. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetActiveCell(int panel, int control, int column, int row);

/* Reads the active cell into *column and *row (0, 0: none). */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetActiveCell(int panel, int control, int *column, int *row);

/* Attributes of a table cell, as those of a control: QV_ATTR_CTRL_VAL is
 * the cell's value (a number or a text), QV_ATTR_CELL_MODE and
 * QV_ATTR_CELL_JUSTIFY ints. ORRERY_MODEL_ERR_INDEX for a cell outside the
 * table. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetCellInt(int panel, int control, int column, int row, int attr,
                                                        int value);
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetCellDouble(int panel, int control, int column, int row, int attr,
                                                           double value);
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetCellText(int panel, int control, int column, int row, int attr,
                                                         const char *value);
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetCellInt(int panel, int control, int column, int row, int attr,
                                                        int *value);
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetCellDouble(int panel, int control, int column, int row, int attr,
                                                           double *value);
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetCellText(int panel, int control, int column, int row, int attr,
                                                         char *value, int size);

/* Attributes of a table column (QV_ATTR_COLUMN_WIDTH), as those of a
 * control; ORRERY_MODEL_ERR_INDEX for a column outside the table. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_SetColumnInt(int panel, int control, int column, int attr, int value);
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetColumnInt(int panel, int control, int column, int attr, int *value);

/* The panel rectangle of cell (column, row) into the four ints. Returns 0,
 * or ORRERY_MODEL_ERR_INDEX and the other codes (the ints unchanged). */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetCellRect(int panel, int control, int column, int row, int *top,
                                                         int *left, int *height, int *width);

/* 1 when the built-in context-menu item (a negative number) of the control
 * is hidden, else 0. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_MenuItemHidden(int panel, int control, int item);

/* ======================================================================
 * Graphs
 * ====================================================================== */

#define ORRERY_MODEL_AXIS_X 0
#define ORRERY_MODEL_AXIS_LEFT_Y 1
#define ORRERY_MODEL_AXIS_RIGHT_Y 2
#define ORRERY_MODEL_SCALE_MANUAL 0
#define ORRERY_MODEL_SCALE_AUTO 1 /* every axis starts automatic, from 0 to 10 */

/* The number of plots on the graph control, or a negative status. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetPlotCount(int panel, int control);

/* Plot index (0 = the oldest) of the graph: its handle, number of points,
 * styles and colour (any output may be NULL), and up to capacity of its
 * points into x and y (either may be NULL). Returns 0, or
 * ORRERY_MODEL_ERR_INDEX and the other codes (outputs untouched). */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetPlot(int panel, int control, int index, int *handle, int *count,
                                                     int *plotStyle, int *pointStyle, int *lineStyle,
                                                     int *pointFrequency, int *color, double *x, double *y,
                                                     int capacity);

/* The scaling of axis (ORRERY_MODEL_AXIS_...) of the graph: its mode
 * (ORRERY_MODEL_SCALE_...) and range. Returns 0, or ORRERY_MODEL_ERR_INDEX
 * for another axis and the codes of a missing control. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetAxisRange(int panel, int control, int axis, int *mode,
                                                          double *min, double *max);

/* ======================================================================
 * Composition window
 * ====================================================================== */

/* One placement of an input-method composition window: the panel's system
 * window (QV_ATTR_SYSTEM_WINDOW_HANDLE), its input context, and the
 * composition form handed over: style (2: the window's top-left corner at
 * x, y), the point in the window's client coordinates and the area the
 * form kept. */
typedef struct Orrery_Model_Composition {
    int window;
    int context;
    int style;
    int x, y;
    int areaLeft, areaTop, areaRight, areaBottom;
} Orrery_Model_Composition;

/* The number of composition-window placements since the last reset. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_CompositionCount(void);

/* Reads placement index (0 = the first) into *placement. Returns 0, or
 * ORRERY_MODEL_ERR_INDEX (or ORRERY_MODEL_ERR_NULL) with nothing written. */
ORRERY_MODEL_API int ORRERY_CALL Orrery_Model_GetComposition(int index, Orrery_Model_Composition *placement);

#ifdef __cplusplus
}
#endif

#endif /* ORRERY_MODEL_H */
