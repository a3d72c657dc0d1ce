// The headless user-interface model: panels, controls, popups, timers, the
// mouse, monitors and text measurement, the same on every target. Results
// follow the user-interface library's habit: 0 or more for success, a
// negative code for an error. Attribute and event numbers are the public
// header's QV_ATTR_ and QV_EVENT_ codes.
#pragma once

#include <ctime>
#include <string>
#include <variant>
#include <vector>

namespace orrery::rt {

// ---------------------------------------------------------------------------
// Values and errors

using Value = std::variant<int, double, std::string>;

enum Status : int {
    kOk = 0,
    kInvalidPanel = -42,
    kInvalidControl = -43,
    kAttributeNotSet = -45,
    kInvalidAttributeValue = -46,
    kIndexOutOfRange = -55,
    kFileError = -93,
};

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

// Controls get identifiers above 0, unique within their panel.
int NewCtrl(int panel, int style, const char *label, int top, int left);
int DiscardCtrl(int panel, int control);
int InstallCtrlCallback(int panel, int control, CtrlCallback cb, void *callbackData);
int GetCtrlAttribute(int panel, int control, int attr, Value *out);
int SetCtrlAttribute(int panel, int control, int attr, const Value &v);
int GetCtrlVal(int panel, int control, Value *out);
int SetCtrlVal(int panel, int control, const Value &v);
// The area the control occupies on its panel, in the panel's pixels: its
// frame (top, left, height, width attributes), label included.
int GetCtrlBoundingRect(int panel, int control, int *top, int *left, int *height, int *width);
bool CtrlExists(int panel, int control);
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

struct Monitor {
    int id;
    int colorBits;
    int top, left, height, width;
};
// The monitors: the model's list (a single 1920 x 1080 monitor unless a test
// sets others); in the Windows DLL, presented to a person, the real monitors
// unless a test has set the model's.
const std::vector<Monitor> &Monitors();
int PrimaryMonitor();

struct TextSize {
    int height;
    int width;
};
// The default metric: width 7 pixels per byte, height 13.
TextSize GetTextDisplaySize(const std::string &font, int pointSize, const std::string &text);

} // namespace orrery::rt
