/*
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
 *    the process, which OrreryModel_Reset returns to its start.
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

/* ======================================================================
 * Control styles
 * ====================================================================== */

/* Styles with a behaviour of their own in the model. Any other number makes
 * a plain control that holds whatever value it is given. */
#define ORRERY_MODEL_TIMER_STYLE QV_CTRL_TIMER_STYLE /* ticks on OrreryModel_FireDueTimers */
/* Toggle styles: the value is 1 (on) or 0 (off), 0 when created; created
 * without a size, the frame holds the 16-pixel mark, a 4-pixel gap and the
 * label measured at 7 pixels a byte (height 16). */
#define ORRERY_MODEL_RADIO_BUTTON_STYLE 300
#define ORRERY_MODEL_CHECK_BOX_STYLE 301
#define ORRERY_MODEL_TOGGLE_BUTTON_STYLE 302

/* ======================================================================
 * The model
 * ====================================================================== */

/* Forgets every panel, control, popup, scripted answer and mouse state,
 * puts the real clock back and turns the popup echo off: the model as a new
 * process has it, but silent. Call it before each test. */
ORRERY_MODEL_API void ORRERY_CALL OrreryModel_Reset(void);

/* on nonzero: every popup is also printed to standard error (as UTF-8), as
 * outside the tests; 0: popups are only logged. */
ORRERY_MODEL_API void ORRERY_CALL OrreryModel_SetPopupEcho(int on);

/* ======================================================================
 * Panels
 * ====================================================================== */

/* Creates a hidden panel, a child of parent (0: a top-level panel), with the
 * title (NULL: empty) and the given screen position and size. Returns the
 * new handle (above 0), or ORRERY_MODEL_ERR_PANEL when parent is not 0 and
 * no panel. */
ORRERY_MODEL_API int ORRERY_CALL OrreryModel_NewPanel(int parent, const char *title, int top, int left,
                                                      int height, int width);

/* Discards the panel with its controls and child panels. Returns 0, or
 * ORRERY_MODEL_ERR_PANEL when there is no such panel. */
ORRERY_MODEL_API int ORRERY_CALL OrreryModel_DiscardPanel(int panel);

/* 1 when the panel exists, 0 otherwise. */
ORRERY_MODEL_API int ORRERY_CALL OrreryModel_PanelExists(int panel);

/* ======================================================================
 * Controls
 * ====================================================================== */

/* Creates a visible control of style on panel with the label (NULL: empty)
 * at top, left (panel pixels). height and width above 0 set its size; 0 or
 * less keeps the style's size (a toggle: see the styles above; others 20
 * high, 80 wide). Returns the new identifier (above 0, unique on the
 * panel), or ORRERY_MODEL_ERR_PANEL when there is no such panel. */
ORRERY_MODEL_API int ORRERY_CALL OrreryModel_NewControl(int panel, int style, const char *label, int top,
                                                        int left, int height, int width);

/* Discards the control. Returns 0, ORRERY_MODEL_ERR_PANEL or
 * ORRERY_MODEL_ERR_CONTROL. */
ORRERY_MODEL_API int ORRERY_CALL OrreryModel_DiscardControl(int panel, int control);

/* 1 when the control exists on the panel, 0 otherwise. */
ORRERY_MODEL_API int ORRERY_CALL OrreryModel_ControlExists(int panel, int control);

/* Writes the area the control occupies on its panel, as the library's
 * helpers see it, into the four ints (none may be NULL). Returns 0, or
 * ORRERY_MODEL_ERR_PANEL / ORRERY_MODEL_ERR_CONTROL with the ints
 * unchanged. */
ORRERY_MODEL_API int ORRERY_CALL OrreryModel_GetBoundingRect(int panel, int control, int *top, int *left,
                                                             int *height, int *width);

/* A control callback, as the library's user-interface layer calls it. */
typedef int(ORRERY_CALL *OrreryModel_CtrlCallback)(int panel, int control, int event, void *callbackData,
                                                    int eventData1, int eventData2);

/* Attaches callback (NULL: none) and its callbackData to the control; timer
 * ticks and OrreryModel_CallCallback reach it. Returns 0,
 * ORRERY_MODEL_ERR_PANEL or ORRERY_MODEL_ERR_CONTROL. */
ORRERY_MODEL_API int ORRERY_CALL OrreryModel_InstallCallback(int panel, int control,
                                                             OrreryModel_CtrlCallback callback,
                                                             void *callbackData);

/* Calls the control's callback with event and the two event data, as a
 * user's action would. Returns the callback's result (0 when the control has
 * none), or ORRERY_MODEL_ERR_PANEL / ORRERY_MODEL_ERR_CONTROL. */
ORRERY_MODEL_API int ORRERY_CALL OrreryModel_CallCallback(int panel, int control, int event, int eventData1,
                                                          int eventData2);

/* ======================================================================
 * Attributes of controls and panels
 * ====================================================================== */

/* Stores the int value into attribute attr of the control. Returns 0;
 * ORRERY_MODEL_ERR_PANEL or ORRERY_MODEL_ERR_CONTROL when there is no such
 * control; ORRERY_MODEL_ERR_ATTRIBUTE_VALUE when the attribute cannot hold
 * the value (a text attribute, a negative size), the attribute then keeping
 * its old value. */
ORRERY_MODEL_API int ORRERY_CALL OrreryModel_SetCtrlInt(int panel, int control, int attr, int value);

/* As OrreryModel_SetCtrlInt for a double (an int attribute takes it
 * truncated toward zero). */
ORRERY_MODEL_API int ORRERY_CALL OrreryModel_SetCtrlDouble(int panel, int control, int attr, double value);

/* As OrreryModel_SetCtrlInt for a text (CP949; NULL: empty), refused by a
 * number attribute. */
ORRERY_MODEL_API int ORRERY_CALL OrreryModel_SetCtrlText(int panel, int control, int attr, const char *value);

/* Reads attribute attr of the control into *value (not NULL) and returns 0;
 * a double is read truncated toward zero. A text attribute answers
 * ORRERY_MODEL_ERR_ATTRIBUTE_VALUE, an attribute the control holds no value
 * for ORRERY_MODEL_ERR_ATTRIBUTE_NOT_SET, a missing control
 * ORRERY_MODEL_ERR_PANEL or ORRERY_MODEL_ERR_CONTROL; then *value is left
 * as it was. */
ORRERY_MODEL_API int ORRERY_CALL OrreryModel_GetCtrlInt(int panel, int control, int attr, int *value);

/* As OrreryModel_GetCtrlInt, read as a double. */
ORRERY_MODEL_API int ORRERY_CALL OrreryModel_GetCtrlDouble(int panel, int control, int attr, double *value);

/* Reads text attribute attr of the control into value, a buffer of size
 * bytes (size 1 or more; 0 or less: nothing is written), cut on a
 * character boundary to fit with its terminating zero. Returns 0, or the
 * codes of OrreryModel_GetCtrlInt (a number attribute answers
 * ORRERY_MODEL_ERR_ATTRIBUTE_VALUE) with the buffer untouched. */
ORRERY_MODEL_API int ORRERY_CALL OrreryModel_GetCtrlText(int panel, int control, int attr, char *value, int size);

/* As OrreryModel_SetCtrlInt for an attribute of a panel (only
 * ORRERY_MODEL_ERR_PANEL for a missing object). */
ORRERY_MODEL_API int ORRERY_CALL OrreryModel_SetPanelInt(int panel, int attr, int value);

/* As OrreryModel_SetCtrlDouble for an attribute of a panel. */
ORRERY_MODEL_API int ORRERY_CALL OrreryModel_SetPanelDouble(int panel, int attr, double value);

/* As OrreryModel_SetCtrlText for an attribute of a panel. */
ORRERY_MODEL_API int ORRERY_CALL OrreryModel_SetPanelText(int panel, int attr, const char *value);

/* As OrreryModel_GetCtrlInt for an attribute of a panel. */
ORRERY_MODEL_API int ORRERY_CALL OrreryModel_GetPanelInt(int panel, int attr, int *value);

/* As OrreryModel_GetCtrlDouble for an attribute of a panel. */
ORRERY_MODEL_API int ORRERY_CALL OrreryModel_GetPanelDouble(int panel, int attr, double *value);

/* As OrreryModel_GetCtrlText for an attribute of a panel. */
ORRERY_MODEL_API int ORRERY_CALL OrreryModel_GetPanelText(int panel, int attr, char *value, int size);

/* ======================================================================
 * Mouse
 * ====================================================================== */

/* Sets what the library reads as the global mouse state: the panel under
 * the pointer (0: none), the position x, y, whether the left and right
 * buttons are down (1) or up (0), and the modifier keys held. It stays until
 * set again or the model is reset (then all 0). */
ORRERY_MODEL_API void ORRERY_CALL OrreryModel_SetMouse(int panel, int x, int y, int leftDown, int rightDown,
                                                       int keys);

/* ======================================================================
 * Clock and timers
 * ====================================================================== */

/* Stops the library's clock at seconds: from now on it reads seconds until
 * set or advanced again. The library's waits do not sleep under it: each
 * moves the clock on by what it waits, so a helper that waits and serves
 * events (QV_Delay) runs at once with exact times. */
ORRERY_MODEL_API void ORRERY_CALL OrreryModel_SetClock(double seconds);

/* Moves the stopped clock on by seconds (the real clock, if still in use, is
 * stopped at its current reading first). */
ORRERY_MODEL_API void ORRERY_CALL OrreryModel_AdvanceClock(double seconds);

/* The library's clock now, in seconds. */
ORRERY_MODEL_API double ORRERY_CALL OrreryModel_Now(void);

/* Serves pending events as the library's ProcessSystemEvents does: calls
 * the callback of every enabled timer control whose interval (seconds) has
 * passed since it last fired (or was created, enabled or given its
 * interval) with QV_EVENT_TIMER_TICK. Returns how many timers fired. */
ORRERY_MODEL_API int ORRERY_CALL OrreryModel_FireDueTimers(void);

/* ======================================================================
 * Popups
 * ====================================================================== */

#define ORRERY_MODEL_POPUP_MESSAGE 0 /* a message box */
#define ORRERY_MODEL_POPUP_CONFIRM 1 /* a yes/no question */

/* Queues answer (1 yes, 0 no) for the next confirm question the library
 * asks; answers are used in the order queued, and with none queued a
 * question is answered no. */
ORRERY_MODEL_API void ORRERY_CALL OrreryModel_ScriptConfirm(int answer);

/* The number of popups shown since the last reset or clear. */
ORRERY_MODEL_API int ORRERY_CALL OrreryModel_PopupCount(void);

/* Reads popup index (0 = the first shown): its kind (ORRERY_MODEL_POPUP_),
 * the answer a question got (0 for a message), its title and text (CP949)
 * into buffers of titleSize and textSize bytes, cut to fit. Any output may
 * be NULL (or its size 0 or less) when not wanted. Returns 0, or
 * ORRERY_MODEL_ERR_INDEX when there is no such popup (outputs untouched). */
ORRERY_MODEL_API int ORRERY_CALL OrreryModel_GetPopup(int index, int *kind, int *answer, char *title,
                                                      int titleSize, char *text, int textSize);

/* Forgets the popups shown so far (scripted answers stay queued). */
ORRERY_MODEL_API void ORRERY_CALL OrreryModel_ClearPopups(void);

#ifdef __cplusplus
}
#endif

#endif /* ORRERY_MODEL_H */
