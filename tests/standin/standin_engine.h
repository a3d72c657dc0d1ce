/*
 * SPDX-License-Identifier: MIT
 * standin_engine.h -- the operations of our stand-in for the GUI run-time
 * engine, a test-only DLL (standin_engine.dll) backed by a headless model
 * of its own.
 *
 * This header is ours. It declares each operation the way the library's
 * callers use it: the names, argument order and results come from those
 * call sites; where a call site leaves a type open, the choice made here is
 * marked "(our choice)". The engine adapter (adapters/engine/) compiles
 * against this header in our tests, and against the engine's own headers in
 * a host developer's build, so that any difference shows there as a compile
 * error rather than at run time.
 *
 * Results: 0 or more for success, a negative code for an error.
 * Attribute and event numbers are those of orrery.h (QV_ATTR_..., 1440 the
 * number of monitors, 1445 the first monitor, 1800 colour bits, 1802 the
 * next monitor).
 */
#ifndef STANDIN_ENGINE_H
#define STANDIN_ENGINE_H

#if defined(STANDIN_ENGINE_BUILDING)
#define STANDIN_API __declspec(dllexport)
#else
#define STANDIN_API __declspec(dllimport)
#endif
#define STANDIN_CALL __cdecl

#ifdef __cplusplus
extern "C" {
#endif

/* A table cell: x the column, y the row, both from 1 (our choice: a
 * two-int record passed by value). */
typedef struct Point {
    int x, y;
} Point;
STANDIN_API Point STANDIN_CALL MakePoint(int x, int y);

/* A rectangle; a range of cells is top = first row, left = first column,
 * height = rows, width = columns. */
typedef struct Rect {
    int top, left, height, width;
} Rect;
STANDIN_API Rect STANDIN_CALL MakeRect(int top, int left, int height, int width);

typedef int(STANDIN_CALL *CtrlCallbackPtr)(int panel, int control, int event, void *callbackData, int eventData1,
                                           int eventData2);

/* Module and process. InitCVIRTEEx(module, 0, 0): 0 = failure. */
STANDIN_API int STANDIN_CALL InitCVIRTEEx(void *module, void *reserved1, void *reserved2);
STANDIN_API void STANDIN_CALL CloseCVIRTE(void);
STANDIN_API void STANDIN_CALL CVIRTDllAbnormalExit(int code);

/* Popups */
STANDIN_API int STANDIN_CALL MessagePopup(const char *title, const char *text);
STANDIN_API int STANDIN_CALL ConfirmPopup(const char *title, const char *text);

/* Panels. A panel's window handle (QV_ATTR_SYSTEM_WINDOW_HANDLE) is a real,
 * hidden window. The attribute setters take the value as their last argument, of
 * the attribute's type (int, double or const char *). */
STANDIN_API int STANDIN_CALL NewPanel(int parent, const char *title, int top, int left, int height, int width);
STANDIN_API int STANDIN_CALL DisplayPanel(int panel);
STANDIN_API int STANDIN_CALL HidePanel(int panel);
STANDIN_API int STANDIN_CALL DiscardPanel(int panel);
STANDIN_API int STANDIN_CALL SetPanelPos(int panel, int top, int left);
STANDIN_API int STANDIN_CALL GetPanelAttribute(int panel, int attr, void *value);
STANDIN_API int STANDIN_CALL SetPanelAttribute(int panel, int attr, ...);
STANDIN_API int STANDIN_CALL MinimizeAllWindows(void);
STANDIN_API int STANDIN_CALL RouteWinMsgToPanelCallback(int panel, int message);

/* Controls */
STANDIN_API int STANDIN_CALL NewCtrl(int panel, int style, const char *label, int top, int left);
STANDIN_API int STANDIN_CALL DiscardCtrl(int panel, int control);
STANDIN_API int STANDIN_CALL InstallCtrlCallback(int panel, int control, CtrlCallbackPtr callback, void *callbackData);
STANDIN_API int STANDIN_CALL GetCtrlAttribute(int panel, int control, int attr, void *value);
STANDIN_API int STANDIN_CALL SetCtrlAttribute(int panel, int control, int attr, ...);
STANDIN_API int STANDIN_CALL GetCtrlVal(int panel, int control, void *value);
STANDIN_API int STANDIN_CALL SetCtrlVal(int panel, int control, ...);
STANDIN_API int STANDIN_CALL GetCtrlBoundingRect(int panel, int control, int *top, int *left, int *height, int *width);

/* List controls */
STANDIN_API int STANDIN_CALL GetNumListItems(int panel, int control, int *count);
STANDIN_API int STANDIN_CALL GetLabelFromIndex(int panel, int control, int index, char *label);
STANDIN_API int STANDIN_CALL SetCtrlIndex(int panel, int control, int index);

/* Text boxes */
STANDIN_API int STANDIN_CALL ResetTextBox(int panel, int control, const char *text);
STANDIN_API int STANDIN_CALL GetNumTextBoxLines(int panel, int control, int *count);
STANDIN_API int STANDIN_CALL GetTextBoxLine(int panel, int control, int index, char *line);
STANDIN_API int STANDIN_CALL GetTextBoxLineOffset(int panel, int control, int line, int *offset);
STANDIN_API int STANDIN_CALL GetTextBoxLineIndexFromOffset(int panel, int control, int offset, int *line);

/* Tables */
STANDIN_API int STANDIN_CALL GetActiveTableCell(int panel, int control, Point *cell);
STANDIN_API int STANDIN_CALL GetTableCellVal(int panel, int control, Point cell, void *value);
STANDIN_API int STANDIN_CALL GetTableCellAttribute(int panel, int control, Point cell, int attr, void *value);
STANDIN_API int STANDIN_CALL SetTableCellAttribute(int panel, int control, Point cell, int attr, ...);
STANDIN_API int STANDIN_CALL GetTableColumnAttribute(int panel, int control, int column, int attr, void *value);
STANDIN_API int STANDIN_CALL GetTableCellRangeRect(int panel, int control, Rect range, Rect *rect);
STANDIN_API int STANDIN_CALL HideBuiltInCtrlMenuItem(int panel, int control, int item);

/* Graphs */
STANDIN_API int STANDIN_CALL PlotXY(int panel, int control, void *x, void *y, int count, int xType, int yType,
                                    int plotStyle, int pointStyle, int lineStyle, int pointFrequency, int color);
STANDIN_API int STANDIN_CALL DeleteGraphPlot(int panel, int control, int plot, int refresh);
STANDIN_API int STANDIN_CALL SetAxisScalingMode(int panel, int control, int axis, int mode, double min, double max);

/* Fonts */
STANDIN_API int STANDIN_CALL CreateMetaFont(const char *name, const char *typeface, int pointSize, int bold,
                                            int italic, int underline, int strikeout);
STANDIN_API int STANDIN_CALL GetTextDisplaySize(const char *text, const char *metaFont, int *height, int *width);

/* Mouse and monitors */
STANDIN_API int STANDIN_CALL GetGlobalMouseState(int *panel, int *x, int *y, int *leftDown, int *rightDown,
                                                 int *keys);
STANDIN_API int STANDIN_CALL GetSystemAttribute(int attr, void *value);
STANDIN_API int STANDIN_CALL GetMonitorAttribute(int monitor, int attr, void *value);

/* Events and time */
STANDIN_API int STANDIN_CALL ProcessSystemEvents(void);
STANDIN_API void STANDIN_CALL Delay(double seconds);
STANDIN_API double STANDIN_CALL Timer(void);

/* Files. GetFileAttrs: 0 file, 1 directory, negative: none; the four flags
 * (read-only, system, hidden, archive) may be null (our choice). The search
 * flags of GetFirstFile: normal, read-only, system, hidden, archive,
 * directory, then 1 to search for directories. */
STANDIN_API int STANDIN_CALL GetProjectDir(char *dir);
STANDIN_API int STANDIN_CALL MakePathname(const char *dir, const char *name, char *path);
STANDIN_API int STANDIN_CALL GetFileAttrs(const char *path, int *readOnly, int *system, int *hidden, int *archive);
STANDIN_API int STANDIN_CALL GetFirstFile(const char *pattern, int normal, int readOnly, int system, int hidden,
                                          int archive, int directory, char *name);
STANDIN_API int STANDIN_CALL MakeDir(const char *path);
STANDIN_API int STANDIN_CALL RenameFile(const char *from, const char *to);
STANDIN_API int STANDIN_CALL CVI_DeleteFile(const char *path);
STANDIN_API int STANDIN_CALL CheckForDuplicateAppInstance(int activateOther, int *otherFound);

/* ------------------------------------------------------------------------
 * The stand-in's own test controls (not engine operations). */

/* Forgets every panel, control, popup and answer; clears the call log. */
STANDIN_API void STANDIN_CALL StandIn_Reset(void);
/* The number of engine operations called since the last reset, and the
 * name of the index'th (NULL outside). */
STANDIN_API int STANDIN_CALL StandIn_CallCount(void);
STANDIN_API const char *STANDIN_CALL StandIn_CallName(int index);
/* How many times the named operation was called since the last reset. */
STANDIN_API int STANDIN_CALL StandIn_Calls(const char *name);
/* Queues the answer of a later ConfirmPopup (without one it answers 0). */
STANDIN_API void STANDIN_CALL StandIn_ScriptConfirm(int answer);
/* The number of popups shown, and the text of the index'th. */
STANDIN_API int STANDIN_CALL StandIn_PopupCount(void);
STANDIN_API const char *STANDIN_CALL StandIn_PopupText(int index);
/* The mouse the engine reports. */
STANDIN_API void STANDIN_CALL StandIn_SetMouse(int x, int y, int leftDown);
/* Calls the control's callback with the event, as the engine would. */
STANDIN_API int STANDIN_CALL StandIn_CallCtrlCallback(int panel, int control, int event, int eventData1,
                                                      int eventData2);
/* Makes the table's size (rows, columns) and sets its active cell. */
STANDIN_API int STANDIN_CALL StandIn_SetTableSize(int panel, int control, int rows, int columns);
STANDIN_API int STANDIN_CALL StandIn_SetActiveTableCell(int panel, int control, int column, int row);
/* Adds an item to a list control. */
STANDIN_API int STANDIN_CALL StandIn_InsertListItem(int panel, int control, int index, const char *label, int value);
/* The number of plots of a graph. */
STANDIN_API int STANDIN_CALL StandIn_PlotCount(int panel, int control);
/* The test executable's kit on this DLL's model (a const orrery::test::ui::Kit *,
 * tests/ui/ui_kit.h), so that its user-interface suites arrange and inspect
 * the panels that live here; its reset is StandIn_Reset. */
STANDIN_API const void *STANDIN_CALL StandIn_TestKit(void);

#ifdef __cplusplus
}
#endif

#endif /* STANDIN_ENGINE_H */
