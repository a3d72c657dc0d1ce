// The run-time layer: the user-interface model, operating-system services and
// process exit that the library's functions stand on. Internal C++ API; none of
// it is exported. Results follow the user-interface library's habit: 0 or more
// for success, a negative code for an error.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <variant>
#include <vector>

// <windows.h> maps these names to its A/W functions; this layer's own
// functions keep the plain names. Include <windows.h> before this header.
#ifdef DeleteFile
#undef DeleteFile
#endif
#ifdef ReplaceFile
#undef ReplaceFile
#endif

namespace orrery::rt {

// ---------------------------------------------------------------------------
// Values and errors

using Value = std::variant<int, double, std::string>;

enum Status : int {
    kOk = 0,
    kInvalidPanel = -42,
    kInvalidControl = -43,
    kAttributeNotSet = -45,
    kIndexOutOfRange = -55,
    kFileError = -93,
};

// Numbers convert between int and double (truncating toward zero); text
// stays text.
int AsInt(const Value &v, int fallback = 0);
double AsDouble(const Value &v, double fallback = 0.0);
std::string AsText(const Value &v);

// ---------------------------------------------------------------------------
// Popups

struct Popup {
    enum Kind { kMessage, kConfirm } kind;
    std::string title; // CP949 bytes as passed
    std::string text;
    int answer; // ConfirmPopup's answer; 0 for a message
};

void MessagePopup(const char *title, const char *text);
// 1 for yes. The answer comes from the scripted queue; no answer left: 0.
int ConfirmPopup(const char *title, const char *text);

const std::vector<Popup> &PopupLog();
void ClearPopupLog();
void ScriptConfirmAnswer(int answer);
// When on, every popup is also printed to standard error as UTF-8. On by
// default; test programs turn it off.
void SetPopupEcho(bool on);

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

// ---------------------------------------------------------------------------
// Timers and time

// Fires the callback of every enabled timer control (style 490) whose
// interval has passed since it last fired, with EVENT_TIMER_TICK.
void ProcessSystemEvents();
void Delay(double seconds);
double Timer();
// Tests may replace the clock (seconds); nullptr restores the real one.
void SetClock(std::function<double()> clock);

// ---------------------------------------------------------------------------
// Mouse, monitors, text measurement

struct MouseState {
    int panel = 0;
    int x = 0, y = 0;
    int leftDown = 0, rightDown = 0;
    int keys = 0;
};
MouseState GetGlobalMouseState();
void SetGlobalMouseState(const MouseState &m);

struct Monitor {
    int id;
    int colorBits;
    int top, left, height, width;
};
const std::vector<Monitor> &Monitors();
void SetMonitors(std::vector<Monitor> monitors);
int PrimaryMonitor();

struct TextSize {
    int height;
    int width;
};
using TextMeasure = std::function<TextSize(const std::string &font, int pointSize, const std::string &text)>;
TextSize GetTextDisplaySize(const std::string &font, int pointSize, const std::string &text);
// nullptr restores the default metric: width 7 pixels per byte, height 13.
void SetTextMeasure(TextMeasure measure);

// Forgets every panel, control, popup, script, timer and setting of the
// model (tests start from a clean model).
void ResetModel();

// ---------------------------------------------------------------------------
// Operating-system services

// Directory of the running executable, without a trailing separator.
std::string ProjectDir();
void SetProjectDirOverride(const std::string &dir); // empty: back to real
// dir and name joined with the platform's separator.
std::string MakePathname(const std::string &dir, const std::string &name);
char PathSeparator();
// 0 file, 1 directory, -1 missing.
int GetFileAttrs(const std::string &path);
// 0 and the first matching name in the directory of the pattern (the last
// component may hold * and ?), -1 when none matches.
int GetFirstFile(const std::string &pattern, std::string *name);
int MakeDir(const std::string &path);
// Removes an empty directory.
int RemoveDir(const std::string &path);
// Renames, failing when the target exists.
int RenameFile(const std::string &from, const std::string &to);
// Replaces to with from in one atomic step (the target may exist).
int ReplaceFile(const std::string &from, const std::string &to);
int DeleteFile(const std::string &path);

// First non-loopback adapter with a hardware address.
bool FirstAdapter(unsigned char mac[6], std::string *ipv4);

// Narrow (CP949 on Linux, the ANSI code page on Windows) to UTF-16 code
// units; bytes that do not convert give U+FFFD.
std::u16string NarrowToUtf16(const std::string &narrow);
// CP949 to UTF-8 for the terminal; undecodable bytes become '?'.
std::string Cp949ToUtf8(const std::string &cp949);
std::string Utf8ToCp949(const std::string &utf8);

// ---------------------------------------------------------------------------
// Fault seams for tests

// Makes the nth allocation from now (1 = the next) through Calloc/Malloc
// fail; 0 turns it off.
void FailAllocationAfter(int nth);
void *Calloc(std::size_t count, std::size_t size);
void *Malloc(std::size_t size);

enum class FileOp { kOpenWrite, kWrite, kReplace };
// Makes the nth use of op (1 = the next) fail; 0 turns it off.
void FailFileOpAfter(FileOp op, int nth);
bool FileOpFails(FileOp op);

// ---------------------------------------------------------------------------
// Process

// Runs the exit handlers and ends the process with code; never returns.
[[noreturn]] void ExitProcess(int code);

// Module attach and detach of the run-time support. Attach fails when a
// test has asked it to (AttachFailsForTest).
int AttachModule(void *module);
void DetachModule();
bool ModuleAttached();
void AttachFailsForTest(bool fail);

} // namespace orrery::rt
