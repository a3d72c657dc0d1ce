/*
 * SPDX-License-Identifier: MIT
 * engine_host.c -- a host program in the style of one built on the GUI
 * run-time engine: it builds its panels and controls with the engine's own
 * functions and drives the library's user-interface helpers through
 * orrery.dll, checking every result through the engine.
 *
 * Two builds of this one source run the same scenarios:
 *  - engine_host.exe: the host's user interface is the engine (our tests use
 *    the stand-in engine, standin_engine.dll), and orrery_engine.dll, the
 *    engine adapter, lies beside orrery.dll, so the library works on the
 *    engine's panels;
 *  - engine_host_model.exe (HOST_ON_MODEL): the host's user interface is the
 *    library's built-in model, reached through the model kit.
 * Both print one line per check ("ok" or "FAIL") and per computed result
 * ("result"), the same lines in both builds but for the provider's name and
 * the engine build's call-log checks, and end with "engine host (...): N
 * checks, N failed"; the exit status is 0 when none failed.
 */
#include "orrery.h"
#include "orrery_runtime.h"

#if defined(HOST_ON_MODEL)
#include "orrery_model.h"
#else
#include "standin_engine.h"
#include <windows.h>
#include <imm.h>
#endif

#include <math.h>
#include <stdio.h>
#include <string.h>

/* ---- the host's user interface: the engine, or the model kit ---- */

#if defined(HOST_ON_MODEL)
#define PROVIDER "model"
static void UiReset(void) {
    Orrery_Model_Reset();
    Orrery_Model_SetPopupEcho(0);
}
/* The order is top, left, height, width, so UiPanel(100, 200, 300, 400) lies 100 down and 200
   across and is 300 high and 400 wide. Both builds keep this order, and the expected positions in
   PanelHelpers depend on it. */
static int UiPanel(int top, int left, int height, int width) { return Orrery_Model_NewPanel(0, "", top, left, height, width); }
/* The model's call also takes a height and a width, which the engine's NewCtrl does not, so both
   go in as 0 here. A scenario that depends on a control's size sets it afterwards, as
   CompositionWindow does with the width. */
static int UiCtrl(int panel, int style, const char *label, int top, int left) {
    return Orrery_Model_NewControl(panel, style, label, top, left, 0, 0);
}
static int UiSetInt(int panel, int control, int attr, int value) {
    return Orrery_Model_SetCtrlInt(panel, control, attr, value);
}
static int UiInt(int panel, int control, int attr) {
    /* The getter's status is dropped. If it leaves v unwritten, -12345 comes back, which no check
       expects, so a failed read shows up as a failed check with that number in its line. */
    int v = -12345;
    Orrery_Model_GetCtrlInt(panel, control, attr, &v);
    return v;
}
static int UiPanelInt(int panel, int attr) {
    int v = -12345;
    Orrery_Model_GetPanelInt(panel, attr, &v);
    return v;
}
static void UiText(int panel, int control, char *text, int size) {
    /* Emptied first, so a read that writes nothing leaves a valid empty string for strcmp; size
       must be at least 1. */
    text[0] = '\0';
    Orrery_Model_GetCtrlText(panel, control, QV_ATTR_CTRL_VAL, text, size);
}
static void UiSetText(int panel, int control, const char *text) {
    Orrery_Model_SetCtrlText(panel, control, QV_ATTR_CTRL_VAL, text);
}
static void UiTable(int panel, int control, int rows, int columns) { Orrery_Model_SetTableSize(panel, control, rows, columns); }
/* Cells are addressed column first, then row, while UiTable takes rows before columns. */
static void UiSetCell(int panel, int control, int column, int row, double v) {
    Orrery_Model_SetCellDouble(panel, control, column, row, QV_ATTR_CTRL_VAL, v);
}
static double UiCell(int panel, int control, int column, int row) {
    /* -1.0 is neither of the two cell values the swap check looks for, so a read that fails cannot
       pass it. */
    double v = -1.0;
    Orrery_Model_GetCellDouble(panel, control, column, row, QV_ATTR_CTRL_VAL, &v);
    return v;
}
static void UiListItem(int panel, int control, const char *label, int value) {
    Orrery_Model_InsertListItem(panel, control, -1, label, value);
}
static int UiPopups(void) { return Orrery_Model_PopupCount(); }
static int UiPlots(int panel, int control) { return Orrery_Model_GetPlotCount(panel, control); }
/* Where the composition window of the panel's window was placed last. */
static int UiComposition(int panel, int *x, int *y) {
    Orrery_Model_Composition c;
    /* The model keeps one list of placements for all panels, so the newest entry, n - 1, is taken
       whichever panel was asked about. */
    int n = Orrery_Model_CompositionCount();
    (void)panel;
    /* The count is tested first so that an empty list never asks for entry -1. On a return of 0, x
       and y keep what the caller put there. */
    if (n <= 0 || Orrery_Model_GetComposition(n - 1, &c) != 0)
        return 0;
    *x = c.x;
    *y = c.y;
    return 1;
}
#else
#define PROVIDER "engine"
static void UiReset(void) { StandIn_Reset(); }
static int UiPanel(int top, int left, int height, int width) { return NewPanel(0, "", top, left, height, width); }
static int UiCtrl(int panel, int style, const char *label, int top, int left) {
    return NewCtrl(panel, style, label, top, left);
}
static int UiSetInt(int panel, int control, int attr, int value) {
    return SetCtrlAttribute(panel, control, attr, value);
}
static int UiInt(int panel, int control, int attr) {
    int v = -12345;
    GetCtrlAttribute(panel, control, attr, &v);
    return v;
}
static int UiPanelInt(int panel, int attr) {
    int v = -12345;
    GetPanelAttribute(panel, attr, &v);
    return v;
}
static void UiText(int panel, int control, char *text, int size) {
    /* GetCtrlVal is given no buffer size, so the value lands in this larger local buffer first and
       is then cut to the caller's size. */
    char buf[1024];
    buf[0] = '\0';
    GetCtrlVal(panel, control, buf);
    strncpy(text, buf, (size_t)size - 1);
    /* strncpy writes no terminator when the text fills its limit. With a size of 256 it copies at
       most 255 bytes, and this line ends the string at text[255]. */
    text[size - 1] = '\0';
}
static void UiSetText(int panel, int control, const char *text) { SetCtrlVal(panel, control, text); }
static void UiTable(int panel, int control, int rows, int columns) { StandIn_SetTableSize(panel, control, rows, columns); }
static void UiSetCell(int panel, int control, int column, int row, double v) {
    /* MakePoint takes the column as x and the row as y, the same pairing TablesAndGraphs uses when
       it fills its QVPoint values by hand. */
    SetTableCellAttribute(panel, control, MakePoint(column, row), QV_ATTR_CTRL_VAL, v);
}
static double UiCell(int panel, int control, int column, int row) {
    double v = -1.0;
    GetTableCellVal(panel, control, MakePoint(column, row), &v);
    return v;
}
static void UiListItem(int panel, int control, const char *label, int value) {
    StandIn_InsertListItem(panel, control, -1, label, value);
}
static int UiPopups(void) { return StandIn_PopupCount(); }
static int UiPlots(int panel, int control) { return StandIn_PlotCount(panel, control); }
/* Asks Windows where the composition window of the panel's window is. */
static int UiComposition(int panel, int *x, int *y) {
    int window = 0;
    HIMC context;
    COMPOSITIONFORM form;
    GetPanelAttribute(panel, QV_ATTR_SYSTEM_WINDOW_HANDLE, &window);
    /* The engine hands the window handle over as an int; the step through INT_PTR widens it to
       pointer size before it becomes an HWND. */
    context = ImmGetContext((HWND)(INT_PTR)window);
    printf("note: window %d, input context %s\n", window, context ? "found" : "none");
    if (!context)
        return 0;
    memset(&form, 0, sizeof form);
    if (!ImmGetCompositionWindow(context, &form)) {
        printf("note: no composition form set\n");
        return 0;
    }
    *x = form.ptCurrentPos.x;
    *y = form.ptCurrentPos.y;
    return 1;
}
#endif

/* ---- checks ---- */

static int checks, failures;

static void Check(int ok, const char *what) {
    ++checks;
    if (!ok)
        ++failures;
    /* "ok" is padded to the four characters of "FAIL" so that the texts line up. Passing checks
       print too, which lets the output of the two builds be compared line by line. */
    printf("%s %s\n", ok ? "ok  " : "FAIL", what);
}

static void CheckInt(int got, int want, const char *what) {
    char line[256];
    /* The value got is part of the line even on success, so a differing value is visible in the
       output. A text too long for the buffer is cut by snprintf, which does not affect the result. */
    snprintf(line, sizeof line, "%s (%d, want %d)", what, got, want);
    Check(got == want, line);
}

/* ---- the scenarios ---- */

static void PanelHelpers(void) {
    int base = UiPanel(100, 200, 300, 400);
    int sub = UiPanel(0, 0, 50, 60);
    int timer = UiCtrl(base, QV_CTRL_TIMER_STYLE, "", 0, 0);
    /* The offsets come as left, then top, the reverse of UiPanel: 10 gives left 200 + 10 = 210,
       and 20 gives top 100 + 20 = 120. */
    QV_SetSubPanelPos(base, sub, 10, 20);
    CheckInt(UiPanelInt(sub, QV_ATTR_TOP), 120, "panels: sub-panel top");
    CheckInt(UiPanelInt(sub, QV_ATTR_LEFT), 210, "panels: sub-panel left");
    /* Passing -1 for both centres the sub-panel on the base: top 100 + (300 - 50) / 2 = 225, left
       200 + (400 - 60) / 2 = 370. */
    QV_SetSubPanelPos(base, sub, -1, -1);
    CheckInt(UiPanelInt(sub, QV_ATTR_TOP), 225, "panels: centred top");
    CheckInt(UiPanelInt(sub, QV_ATTR_LEFT), 370, "panels: centred left");
    QV_ViewLogo(sub, 1);
    CheckInt(UiPanelInt(sub, QV_ATTR_VISIBLE), 1, "panels: logo shown");
    QV_ViewLogo(sub, 0);
    CheckInt(UiPanelInt(sub, QV_ATTR_VISIBLE), 0, "panels: logo hidden");
    /* Stopping comes first so that the later check for 1 can only pass if QV_StartTimer turned the
       timer on again. */
    QV_StopTimer(base, timer);
    CheckInt(UiInt(base, timer, QV_ATTR_ENABLED), 0, "panels: timer stopped");
    QV_StartTimer(base, timer);
    CheckInt(UiInt(base, timer, QV_ATTR_ENABLED), 1, "panels: timer started");
}

static void ControlValues(void) {
    char text[256];
    double v = 0.0;
    int index = -1;
    int panel = UiPanel(0, 0, 300, 300);
    int str = UiCtrl(panel, QV_CTRL_STRING_STYLE, "Value", 10, 10);
    int list = UiCtrl(panel, 0, "List", 40, 10);
    UiSetText(panel, str, "");
    QV_SetStringVal(panel, str, 3.5, "%.2f");
    UiText(panel, str, text, sizeof text);
    Check(strcmp(text, "3.50") == 0, "values: QV_SetStringVal wrote 3.50");
    /* The value comes back both as the result and through the pointer, and both are tested. The &&
       guarantees that the call has finished before v is read. */
    Check(fabs(QV_GetStringVal(panel, str, &v) - 3.5) < 1e-12 && fabs(v - 3.5) < 1e-12,
          "values: QV_GetStringVal read 3.5");
    /* The item values 1, 2, 3 differ from the positions 0, 1, 2 on purpose: finding "gamma" must
       give its position 2, not its value 3. */
    UiListItem(panel, list, "alpha", 1);
    UiListItem(panel, list, "beta", 2);
    UiListItem(panel, list, "gamma", 3);
    CheckInt(QV_GetIndexFromLabel(panel, list, "gamma", &index), 2, "values: label found");
    CheckInt(index, 2, "values: index of gamma");
}

static void TablesAndGraphs(void) {
    double x[10], y[10];
    int i, bk = 0, grid = 0;
    QVPoint a, b;
    int panel = UiPanel(0, 0, 300, 300);
    int table = UiCtrl(panel, QV_CTRL_TABLE_STYLE, "", 0, 0);
    int graph = UiCtrl(panel, 0, "", 100, 0);
    UiTable(table > 0 ? panel : 0, table, 2, 2);
    /* Table cells count from 1. The two cells filled are columns 1 and 2 of row 1, and the swap
       below exchanges them. */
    UiSetCell(panel, table, 1, 1, 1.5);
    UiSetCell(panel, table, 2, 1, 2.5);
    a.x = 1, a.y = 1, b.x = 2, b.y = 1;
    QV_Swap_double_TableCell(panel, table, a, b);
    /* Exact comparison works here because 1.5 and 2.5 have exact binary forms and are only moved,
       not computed. */
    Check(UiCell(panel, table, 1, 1) == 2.5 && UiCell(panel, table, 2, 1) == 1.5, "tables: cells swapped");
    /* Nothing is checked on the spot; in the engine build, main counts the calls this made in the
       call log. */
    QV_HideBuiltInCtrlMenuItem_Table(panel, table);
    for (i = 0; i < 10; ++i)
        x[i] = i, y[i] = i * i;
    Check(QV_PlotXY_Window_double(panel, graph, x, y, 10, 5, 0, 0, 0, 1, 0xFF0000) > 0, "graphs: plotted");
    CheckInt(UiPlots(panel, graph), 1, "graphs: one plot");
    /* A point count of 0 draws nothing and clears the graph instead, so the number of plots falls
       from 1 to 0. */
    QV_PlotXY_Window_double(panel, graph, x, y, 0, 5, 0, 0, 0, 1, 0xFF0000);
    CheckInt(UiPlots(panel, graph), 0, "graphs: plots deleted");
    QV_SetGraphColor_PlotGrid(panel, graph, 0x102030, 0x405060);
    CheckInt(UiInt(panel, graph, QV_ATTR_PLOT_BGCOLOR), 0x102030, "graphs: plot colour set");
    QV_GetGraphColor_PlotGrid(panel, graph, &bk, &grid);
    CheckInt(grid, 0x405060, "graphs: grid colour read");
}

static void CompositionWindow(void) {
    /* UiComposition leaves these alone when it finds no placement, so the result line then prints
       (-1, -1). */
    int x = -1, y = -1;
    int panel = UiPanel(0, 0, 300, 300);
    int str = UiCtrl(panel, QV_CTRL_STRING_STYLE, "", 50, 40);
    UiSetInt(panel, str, QV_ATTR_WIDTH, 200);
    UiSetText(panel, str, "abc");
    /* Index 3 puts the caret behind the last character of "abc", so the whole text width counts
       towards the position. */
    UiSetInt(panel, str, QV_ATTR_CARET_INDEX, 3);
    QVIMM_AdjustIMMPosition(panel, str, QV_EVENT_KEYPRESS);
    Check(UiComposition(panel, &x, &y), "composition: window placed");
    /* Compared between the two builds by the wine session. */
    printf("result composition: placed at (%d, %d)\n", x, y);
}

static void PositionsAndRadios(void) {
    QV_ControlPosition pos;
    QVRadioGroup_s group;
    int value = -1;
    int panel = UiPanel(0, 0, 300, 300);
    int c1 = UiCtrl(panel, QV_CTRL_STRING_STYLE, "", 10, 10);
    int c2 = UiCtrl(panel, QV_CTRL_STRING_STYLE, "", 100, 10);
    int r1 = UiCtrl(panel, 300, "one", 200, 10);
    int r2 = UiCtrl(panel, 300, "two", 220, 10);
    int r3 = UiCtrl(panel, 300, "three", 240, 10);
    QV_ControlPosition_Initialize(&pos, 4);
    QV_ControlPosition_AddControl(&pos, panel, c1);
    QV_ControlPosition_AddControl(&pos, panel, c2);
    /* The point is given as x, then y: 20 across and 105 down falls inside the second control,
       whose corner is at left 10, top 100. The result is the control's ID, not its place in the
       list. */
    CheckInt(QV_ControlPosition_FindControl(&pos, panel, 20, 105), c2, "positions: hit the second control");
    CheckInt(QV_ControlPosition_FindControl(&pos, panel, 200, 60), -1, "positions: a miss");
    QV_ControlPosition_Finish(&pos);
    QVRadioGroup_Initialize(&group, 3, panel);
    QVRadioGroup_Add(&group, r1);
    QVRadioGroup_Add(&group, r2);
    QVRadioGroup_Add(&group, r3);
    /* The index counts from 0 in the order of the QVRadioGroup_Add calls, so 1 marks r2. The check
       reads all three buttons, since the other two must be off. */
    QVRadioGroup_SetMarkedOption_index(&group, 1);
    Check(UiInt(panel, r1, QV_ATTR_CTRL_VAL) == 0 && UiInt(panel, r2, QV_ATTR_CTRL_VAL) == 1 &&
              UiInt(panel, r3, QV_ATTR_CTRL_VAL) == 0,
          "radio: the second marked");
    QVRadioGroup_GetMarkedOption(&group, &value);
    CheckInt(value, 1, "radio: marked option read");
    QVRadioGroup_Finish(&group);
}

static void PopupsAndInstance(void) {
    int before = UiPopups();
    ZPM_ValuePopup("Title", "Value", 1.5f);
    /* Only the difference from the earlier count is tested, so popups shown before this scenario
       do not matter. */
    CheckInt(UiPopups() - before, 1, "popups: one shown by the host's user interface");
    CheckInt(QV_Check_DualAppInstance2(), 0, "instance: no other instance");
}

int main(void) {
    /* Runs once, before any panel exists. Each scenario builds its own panels and leaves them in
       place, so their IDs must not be assumed to start afresh. */
    UiReset();
    /* The first call into the library finds the adapter when it is there. */
    printf("provider: %s\n", Orrery_RuntimeName());
    /* PROVIDER is a string literal, so it joins the text at compile time. In the engine build this
       check fails if the library is still working on another provider, such as its built-in model. */
    Check(strcmp(Orrery_RuntimeName(), PROVIDER) == 0, "the provider is " PROVIDER);
    PanelHelpers();
    ControlValues();
    TablesAndGraphs();
    CompositionWindow();
    PositionsAndRadios();
    PopupsAndInstance();
#if !defined(HOST_ON_MODEL)
    {
        /* The stand-in's call log: the library's work went through it. */
        static const char *const through[] = {"SetPanelPos", "SetCtrlVal", "GetCtrlVal", "GetLabelFromIndex",
                                              "GetTableCellVal", "SetTableCellAttribute", "HideBuiltInCtrlMenuItem",
                                              "PlotXY", "DeleteGraphPlot", "GetTextDisplaySize",
                                              "GetCtrlBoundingRect", "MessagePopup", "CheckForDuplicateAppInstance"};
        size_t i;
        char line[128];
        printf("stand-in engine: %d calls\n", StandIn_CallCount());
        /* The bound comes from the array itself, so a function name added to the list is checked
           without further change. */
        for (i = 0; i < sizeof through / sizeof through[0]; ++i) {
            snprintf(line, sizeof line, "call log: %s went through the engine", through[i]);
            Check(StandIn_Calls(through[i]) > 0, line);
        }
        /* All three calls come from the single QV_HideBuiltInCtrlMenuItem_Table call in
           TablesAndGraphs. The count is exact, so another table scenario using that helper would
           change it. */
        CheckInt(StandIn_Calls("HideBuiltInCtrlMenuItem"), 3, "call log: three menu items hidden");
    }
#endif
    printf("engine host (%s): %d checks, %d failed\n", PROVIDER, checks, failures);
    return failures == 0 ? 0 : 1;
}
