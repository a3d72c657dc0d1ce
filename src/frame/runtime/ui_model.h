/* SPDX-License-Identifier: MIT */
// The headless user-interface model: panels, controls, popups, timers, the
// mouse, monitors and text measurement, the same on every target. Results
// follow the user-interface library's habit: 0 or more for success, a
// negative code for an error. Attribute and event numbers are the public
// header's QV_ATTR_ and QV_EVENT_ codes.
#pragma once

#include "frame/runtime/codes.h"

#include <climits>
#include <ctime>
#include <string>
#include <variant>
#include <vector>

namespace orrery::rt {

// ---------------------------------------------------------------------------
// Values (the result codes are in codes.h)

using Value = std::variant<int, double, std::string>;

// Numbers convert between int and double (truncating toward zero); text
// stays text.
int AsInt(const Value &v, int fallback = 0);
double AsDouble(const Value &v, double fallback = 0.0);
std::string AsText(const Value &v);

// ---------------------------------------------------------------------------
// Attribute kinds and control styles

// What an attribute holds. A value of another kind is converted where that
// is a number to a number (a double stored into an int attribute truncates
// toward zero) and refused otherwise (text for a number, a number for text)
// with kInvalidAttributeValue, the attribute keeping its old value; so is a
// negative width or height. Attributes the model does not list hold any
// value. The value attribute (630) follows its control: a toggle control
// holds int 1 (on) or 0 (off), and any nonzero number turns it on.
enum class AttrKind { kAny, kInt, kNumber, kText };
AttrKind AttributeKind(int attr);

// Control styles the model gives a behaviour of their own, beside the timer
// (QV_CTRL_TIMER_STYLE). The toggle styles hold an on/off value, start off
// and, unless created with a size, take a frame that holds the mark and the
// label beside it, so a click on the label hits the control.
constexpr int kRadioButtonStyle = 300;
constexpr int kCheckBoxStyle = 301;
constexpr int kToggleButtonStyle = 302;
bool IsToggleStyle(int style);

// ---------------------------------------------------------------------------
// Popups

// Who sees the popups: the one switch between the recorded model and a
// person.
//  kModel:  a popup is recorded in the popup log (test_hooks.h) and a
//           question takes its answer from the scripted queue (default no);
//           with the echo on, both are also printed to standard error.
//           Test programs select it, and so do wine runs (the environment
//           variable ORRERY_PRESENTATION=model), so nothing ever waits for a
//           person there.
//  kPerson: a person sees them: a modal message box in the Windows DLL
//           (a yes/no box for a question); on Linux standard error, and a
//           question is asked on the terminal when standard input is one
//           (otherwise the answer is no). Nothing is recorded.
// The default is kPerson unless the environment variable says otherwise.
enum class Presentation { kModel, kPerson };
Presentation CurrentPresentation();

void MessagePopup(const char *title, const char *text);
// 1 for yes, 0 for no.
int ConfirmPopup(const char *title, const char *text);

// ---------------------------------------------------------------------------
// Panels and controls

using CtrlCallback = int (*)(int panel, int control, int event, void *callbackData, int eventData1,
                             int eventData2);

int NewPanel(int parent, const char *title, int top, int left, int height, int width);
int DisplayPanel(int panel);
int HidePanel(int panel);
int DiscardPanel(int panel);
int SetPanelPos(int panel, int top, int left);
int GetPanelAttribute(int panel, int attr, Value *out);
int SetPanelAttribute(int panel, int attr, const Value &v);
int MinimizeAllWindows();
bool PanelExists(int panel);
int MinimizeCount();
// Whether the panel's window is minimised (by MinimizeAllWindows or by the
// default handling of the minimise command).
bool PanelMinimized(int panel);

// SetPanelPos with this value for top or left centres the panel on the
// primary monitor along that axis.
constexpr int kAutoCenter = INT_MIN;

using PanelCallback = int (*)(int panel, int event, void *callbackData, int eventData1, int eventData2);
int InstallPanelCallback(int panel, PanelCallback cb, void *callbackData);
// Calls the panel's callback as the user-interface library would; 0 when it
// has none.
int CallPanelCallback(int panel, int event, int eventData1 = 0, int eventData2 = 0);

// ---------------------------------------------------------------------------
// Window messages routed to panel callbacks

constexpr int kMsgSysCommand = 274;
constexpr int kSysCommandMinimize = 0xF020;

// From now on the message number `message` reaching the panel's window goes
// to the panel's callback as QV_EVENT_WINDOW_MESSAGE, event data 1 naming the
// message's record (see RoutedMessageRecord). 0, or kInvalidPanel.
int RouteWinMsgToPanelCallback(int panel, int message);
// The record {message, wParam, lParam, result} of a routed message whose
// delivery is in progress, named by the event data 1 its panel callback
// received; nullptr for any other value. Only records in flight resolve, so
// a stale or forged value never reaches memory. In a 32-bit build the value
// is the record's address, as the platform passes it; in a 64-bit build,
// where an address does not fit an int, it is a serial number.
int *RoutedMessageRecord(int eventData1);

// ---------------------------------------------------------------------------
// Screen metrics (the indices of the platform's system metrics)

constexpr int kMetricCaptionHeight = 4;
constexpr int kMetricFrameWidth = 32;
constexpr int kMetricVirtualScreenWidth = 78;
constexpr int kMetricVirtualScreenHeight = 79;
// The virtual screen's width and height are those of the rectangle that
// encloses every monitor; the frame is 4 pixels and the caption 23 unless a
// test set them; any other index gives 0.
int GetSystemMetrics(int index);

// Controls get identifiers above 0, unique within their panel.
int NewCtrl(int panel, int style, const char *label, int top, int left);
int DiscardCtrl(int panel, int control);
int InstallCtrlCallback(int panel, int control, CtrlCallback cb, void *callbackData);
int GetCtrlAttribute(int panel, int control, int attr, Value *out);
int SetCtrlAttribute(int panel, int control, int attr, const Value &v);
// The type a caller wants a value in (a provider that must pass the platform
// a variable of the right type needs it; the model answers what it holds).
enum class Want { kAny, kInt, kDouble, kText };
int GetCtrlVal(int panel, int control, Value *out, Want want = Want::kAny);
int SetCtrlVal(int panel, int control, const Value &v);
// The area the control occupies on its panel, in the panel's pixels: its
// frame (top, left, height, width attributes), label included.
int GetCtrlBoundingRect(int panel, int control, int *top, int *left, int *height, int *width);
bool CtrlExists(int panel, int control);
// The panel's controls in identifier order (none for a missing panel).
std::vector<int> PanelControls(int panel);
// Calls the control's callback as the user-interface library would.
int CallCtrlCallback(int panel, int control, int event, int eventData1 = 0, int eventData2 = 0);

// List controls
int InsertListItem(int panel, int control, int index, const char *label, const Value &v);
int GetNumListItems(int panel, int control, int *count);
int GetLabelFromIndex(int panel, int control, int index, std::string *label);
int SetCtrlIndex(int panel, int control, int index);
int GetCtrlIndex(int panel, int control, int *index);

// Text boxes
int ResetTextBox(int panel, int control, const char *text);
int InsertTextBoxLine(int panel, int control, int index, const char *text);
int GetNumTextBoxLines(int panel, int control, int *count);
int GetTextBoxLine(int panel, int control, int index, std::string *line);
// Adds text at the end of the text box's text, as setting a text box's value
// does: the text goes on the last line, and each line feed starts a new one.
// The lines of a text box are its text cut at each line feed, so a text that
// ends in a line feed ends in an empty line; an empty text box has none.
int AppendTextBox(int panel, int control, const char *text);

// Offsets are byte indices into the box's whole text, each line followed by
// one line feed. The index of the first byte of a line, and the line that
// holds an offset (offsets at or past the end belong to the last line; a box
// without lines has only line 0).
int GetTextBoxLineOffset(int panel, int control, int line, int *offset);
int GetTextBoxLineIndexFromOffset(int panel, int control, int offset, int *line);

// Tables: cells are (column, row), both from 1. A table lays its cells out
// from the control's top-left corner: columns as wide as their
// QV_ATTR_COLUMN_WIDTH (80 unless set), rows kTableRowHeight high. New cells
// hold the number 0.0 in mode QV_CELL_MODE_EDIT, left-justified.
constexpr int kTableRowHeight = 20;
struct Rect {
    int top, left, height, width;
};
inline Rect MakeRect(int top, int left, int height, int width) { return Rect{top, left, height, width}; }
// Sets the number of rows and columns; cells outside the new size are lost.
// The active cell becomes (1, 1), or (0, 0) in a table without cells.
int SetTableSize(int panel, int control, int rows, int columns);
int GetActiveTableCell(int panel, int control, int *column, int *row);
int SetActiveTableCell(int panel, int control, int column, int row);
// QV_ATTR_CTRL_VAL is the cell's value.
int GetTableCellAttribute(int panel, int control, int column, int row, int attr, Value *out);
int SetTableCellAttribute(int panel, int control, int column, int row, int attr, const Value &v);
int GetTableCellVal(int panel, int control, int column, int row, Value *out, Want want = Want::kAny);
int SetTableCellVal(int panel, int control, int column, int row, const Value &v);
int GetTableColumnAttribute(int panel, int control, int column, int attr, Value *out);
int SetTableColumnAttribute(int panel, int control, int column, int attr, const Value &v);
// The panel rectangle of the cells of range (top = first row, left = first
// column, height rows, width columns).
int GetTableCellRangeRect(int panel, int control, Rect range, Rect *out);

// Built-in context-menu items of a control have negative numbers.
int HideBuiltInCtrlMenuItem(int panel, int control, int item);
bool BuiltInCtrlMenuItemHidden(int panel, int control, int item);

// Graphs: plots of x against y, and the scaling of the axes.
constexpr int kDataFloat = 3;
constexpr int kDataDouble = 4;
constexpr int kDeleteAllPlots = -1;
enum Axis { kAxisX = 0, kAxisLeftY = 1, kAxisRightY = 2 };
enum AxisScaling { kScaleManual = 0, kScaleAuto = 1 };
struct Plot {
    int handle;
    std::vector<double> x, y;
    int plotStyle, pointStyle, lineStyle, pointFrequency, color;
};
// Copies count points of x and y (element types kDataFloat or kDataDouble)
// into a new plot; returns its handle (above 0) or a negative code.
int PlotXY(int panel, int control, const void *x, const void *y, int count, int xType, int yType, int plotStyle,
           int pointStyle, int lineStyle, int pointFrequency, int color);
// plot kDeleteAllPlots deletes every plot of the graph.
int DeleteGraphPlot(int panel, int control, int plot, int refresh);
int GetGraphPlots(int panel, int control, std::vector<Plot> *plots);
// Manual scaling needs min < max; axes start automatic from 0 to 10.
int SetAxisScalingMode(int panel, int control, int axis, int mode, double min, double max);
int GetAxisScalingMode(int panel, int control, int axis, int *mode, double *min, double *max);

// ---------------------------------------------------------------------------
// Timers and time

// Fires the callback of every enabled timer control whose interval has
// passed since it last fired, with QV_EVENT_TIMER_TICK; returns how many
// timers were due.
int ProcessSystemEvents();
void Delay(double seconds);
double Timer();
// The calendar clock, as time() gives it; tests can pin it.
std::time_t CurrentTime();

// ---------------------------------------------------------------------------
// Mouse, monitors, text measurement

struct MouseState {
    int panel = 0;
    int x = 0, y = 0;
    int leftDown = 0, rightDown = 0;
    int keys = 0;
};
MouseState GetGlobalMouseState();

// The monitors: the model's list (a single 1920 x 1080 monitor unless a test
// sets others); in the Windows DLL, presented to a person, the real monitors
// unless a test has set the model's.
std::vector<Monitor> Monitors();
int PrimaryMonitor();

struct TextSize {
    int height;
    int width;
};
struct Font {
    std::string typeface;
    int pointSize = 13;
    int bold = 0, italic = 0, underline = 0, strikeout = 0;
};
// The pixel size of text drawn in font. The default metric: width 7 pixels
// per byte, height 13, whatever the font.
TextSize MeasureText(const Font &font, const std::string &text);
// Defines, or redefines, the meta font name.
int CreateMetaFont(const char *name, const char *typeface, int pointSize, int bold, int italic, int underline,
                   int strikeout);
// The pixel height and width of text in the meta font name; kInvalidFont for
// a name never defined.
int GetTextDisplaySize(const char *text, const char *metaFont, int *height, int *width);

// ---------------------------------------------------------------------------
// Input method: the composition window of a panel's system window
// (QV_ATTR_SYSTEM_WINDOW_HANDLE), described by a composition form in that
// window's client coordinates.

struct CompositionForm {
    int style = 0; // kCompositionAtPoint: the window's top-left corner at (x, y)
    int x = 0, y = 0;
    int areaLeft = 0, areaTop = 0, areaRight = 0, areaBottom = 0;
};
constexpr int kCompositionAtPoint = 2;
// The input context of a panel's window (above 0, one per window, kept for
// the life of the model); 0 for a value that is no panel's window.
int ImmGetContext(int window);
// 1 and the context's current form; 0 for an unknown context.
int ImmGetCompositionWindow(int context, CompositionForm *form);
// 1 when the context takes the form (every placement is recorded), else 0.
int ImmSetCompositionWindow(int context, const CompositionForm &form);
struct CompositionPlacement {
    int window;
    int context;
    CompositionForm form;
};
// Every placement since the model began, oldest first.
const std::vector<CompositionPlacement> &CompositionPlacements();

// ---------------------------------------------------------------------------
// Lifetime

// Changes whenever the model is reset, so that state kept beside the model
// (the panel drag, the composition window) can tell that its panels and
// controls are gone.
unsigned ModelGeneration();

} // namespace orrery::rt
