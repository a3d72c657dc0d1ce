/* SPDX-License-Identifier: MIT */
// The headless model's own implementations of the platform operations: the
// built-in provider behind the provider table (provider.h). The rest of the
// library calls the operations of ui_model.h and os.h, which dispatch
// through the table in use; only the model's table (model_provider.cpp),
// the model itself and the tests' stand-in engine (which serves from its own
// copy of the model) call these. Each has the contract of the operation of the
// same name in ui_model.h, os.h or process.h.
#pragma once

#include "frame/runtime/ui_model.h"

#include <string>
#include <vector>

#ifdef DeleteFile
#undef DeleteFile
#endif

namespace orrery::rt::model {

// Module and process
int AttachModule(void *module);
void DetachModule();
[[noreturn]] void ExitProcess(int code);

// Popups
void MessagePopup(const char *title, const char *text);
int ConfirmPopup(const char *title, const char *text);

// Panels
int NewPanel(int parent, const char *title, int top, int left, int height, int width);
int DisplayPanel(int panel);
int HidePanel(int panel);
int DiscardPanel(int panel);
int SetPanelPos(int panel, int top, int left);
int GetPanelAttribute(int panel, int attr, Value *out);
int SetPanelAttribute(int panel, int attr, const Value &v);
int MinimizeAllWindows();
int RouteWinMsgToPanelCallback(int panel, int message);
int *RoutedMessageRecord(int eventData1);
int GetSystemMetrics(int index);
// Whether the model holds any panel.
bool HasPanels();

// Controls
int NewCtrl(int panel, int style, const char *label, int top, int left);
int DiscardCtrl(int panel, int control);
int InstallCtrlCallback(int panel, int control, CtrlCallback cb, void *callbackData);
int GetCtrlAttribute(int panel, int control, int attr, Value *out);
int SetCtrlAttribute(int panel, int control, int attr, const Value &v);
int GetCtrlVal(int panel, int control, Value *out);
int SetCtrlVal(int panel, int control, const Value &v);
int GetCtrlBoundingRect(int panel, int control, int *top, int *left, int *height, int *width);

// Lists and text boxes
int GetNumListItems(int panel, int control, int *count);
int GetLabelFromIndex(int panel, int control, int index, std::string *label);
int SetCtrlIndex(int panel, int control, int index);
int ResetTextBox(int panel, int control, const char *text);
int AppendTextBox(int panel, int control, const char *text);
int GetNumTextBoxLines(int panel, int control, int *count);
int GetTextBoxLine(int panel, int control, int index, std::string *line);
int GetTextBoxLineOffset(int panel, int control, int line, int *offset);
int GetTextBoxLineIndexFromOffset(int panel, int control, int offset, int *line);

// Tables
int GetActiveTableCell(int panel, int control, int *column, int *row);
int GetTableCellAttribute(int panel, int control, int column, int row, int attr, Value *out);
int SetTableCellAttribute(int panel, int control, int column, int row, int attr, const Value &v);
int GetTableCellVal(int panel, int control, int column, int row, Value *out);
int GetTableColumnAttribute(int panel, int control, int column, int attr, Value *out);
int GetTableCellRangeRect(int panel, int control, Rect range, Rect *out);
int HideBuiltInCtrlMenuItem(int panel, int control, int item);

// Graphs
int PlotXY(int panel, int control, const void *x, const void *y, int count, int xType, int yType, int plotStyle,
           int pointStyle, int lineStyle, int pointFrequency, int color);
int DeleteGraphPlot(int panel, int control, int plot, int refresh);
int SetAxisScalingMode(int panel, int control, int axis, int mode, double min, double max);

// Time, mouse, monitors, fonts
int ProcessSystemEvents();
void Delay(double seconds);
double Timer();
MouseState GetGlobalMouseState();
std::vector<Monitor> Monitors();
int CreateMetaFont(const char *name, const char *typeface, int pointSize, int bold, int italic, int underline,
                   int strikeout);
int GetTextDisplaySize(const char *text, const char *metaFont, int *height, int *width);

// Input method
int ImmGetContext(int window);
int ImmGetCompositionWindow(int context, CompositionForm *form);
int ImmSetCompositionWindow(int context, const CompositionForm &form);

// Lifetime
unsigned ModelGeneration();

} // namespace orrery::rt::model
