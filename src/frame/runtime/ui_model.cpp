// The headless user-interface model: panels, controls, popups, timers, mouse,
// monitors and text measurement, the same on every target.
#include "frame/runtime/state.h"

#include "frame/runtime/codepage.h"
#include "frame/runtime/os.h"
#include "orrery.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <thread>

namespace orrery::rt {

// Only the exact text "model" selects the model; an unset variable or another spelling gives
// kPerson.
Presentation state::DefaultPresentation() {
    const char *choice = std::getenv("ORRERY_PRESENTATION");
    return choice && std::strcmp(choice, "model") == 0 ? Presentation::kModel : Presentation::kPerson;
}

// The model is built at the first call, so code that runs before main may use it. ResetModel
// assigns to this same object: a reference to the model outlives a reset, but pointers to panels
// or controls inside it do not.
state::Model &state::M() {
    static Model model;
    return model;
}

namespace {

using state::Control;
using state::ListItem;
using state::M;
using state::Model;
using state::Panel;

constexpr int kAttrVisible = QV_ATTR_VISIBLE;
constexpr int kAttrLeft = QV_ATTR_LEFT;
constexpr int kAttrTop = QV_ATTR_TOP;
constexpr int kAttrWidth = QV_ATTR_WIDTH;
constexpr int kAttrHeight = QV_ATTR_HEIGHT;
constexpr int kAttrTitle = QV_ATTR_TITLE;
constexpr int kAttrSystemWindow = QV_ATTR_SYSTEM_WINDOW_HANDLE;
constexpr int kAttrStyle = QV_ATTR_CTRL_STYLE;
constexpr int kAttrValue = QV_ATTR_CTRL_VAL;
constexpr int kAttrLabel = QV_ATTR_LABEL_TEXT;
constexpr int kAttrInterval = QV_ATTR_INTERVAL;
constexpr int kAttrEnabled = QV_ATTR_ENABLED;
constexpr int kTimerStyle = QV_CTRL_TIMER_STYLE;
constexpr int kEventTimerTick = QV_EVENT_TIMER_TICK;
constexpr int kDefaultColumnWidth = 80;
constexpr int kDefaultFrameWidth = 4;
constexpr int kDefaultCaptionHeight = 23;

bool IsStringStyle(int style) { return style == QV_CTRL_STRING_STYLE || style == QV_CTRL_STRING_STYLE2; }
bool IsTextBoxStyle(int style) { return style == QV_CTRL_TEXT_BOX_STYLE || style == QV_CTRL_TEXT_BOX_STYLE2; }
bool IsTableStyle(int style) { return style == QV_CTRL_TABLE_STYLE || style == QV_CTRL_TABLE_STYLE2; }

// Seconds since the first call, not since some fixed date. The steady clock does not jump when the
// system time is changed, so timer intervals stay right.
double RealClock() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

// Counts bytes, not characters, at 7 wide each and 13 high whatever the font: "abc" is 21 wide,
// and a two-byte character takes 14. The product is formed in 64 bits and capped at INT_MAX.
TextSize DefaultMeasure(const Font &, const std::string &text) {
    long long width = 7LL * static_cast<long long>(text.size());
    return TextSize{13, static_cast<int>(std::min<long long>(width, INT_MAX))};
}

// The one reading behind Timer, the timer controls and their restarts. The standing test clock
// comes first, then a replaced clock, then the real one.
double Now() {
    auto &m = M();
    if (m.testClock)
        return m.testTime;
    return m.clock ? m.clock() : RealClock();
}

// The pointer goes into the map, so it stays good while other panels come and go, but dies when
// this panel is discarded or the model is reset. Look the panel up again after running a callback.
Panel *FindPanel(int panel) {
    auto it = M().panels.find(panel);
    return it == M().panels.end() ? nullptr : &it->second;
}

// The frame of a new control of a toggle style: the mark and, beside it, the
// label measured in the model's metric.
constexpr int kToggleMark = 16;
constexpr int kToggleGap = 4;

// Uses find, not [], so asking does not create the attribute. A missing or text value reads as 0.
int IntAttr(const std::map<int, Value> &attrs, int attr) {
    auto it = attrs.find(attr);
    return it == attrs.end() ? 0 : AsInt(it->second);
}

// v as attr of an object of style holds it; false when it cannot hold it.
bool Conform(int attr, int style, const Value &v, Value *out) {
    // Whatever is not a string counts as a number here, int and double alike.
    const bool number = !std::holds_alternative<std::string>(v);
    // Has to come before the switch: AttributeKind answers kAny for the value attribute, which
    // would let a text or a 2.5 through. Here a text is refused and 2.5 is held as 1.
    if (attr == kAttrValue && IsToggleStyle(style)) {
        if (!number)
            return false;
        *out = AsDouble(v) != 0.0 ? 1 : 0;
        return true;
    }
    switch (AttributeKind(attr)) {
    case AttrKind::kInt:
        if (!number)
            return false;
        *out = AsInt(v);
        // Sizes may not be negative. The test is on the converted integer, so -0.5 has become 0
        // and passes while -1.0 is refused. *out has been written even on refusal, so callers use
        // it only after true.
        return !((attr == kAttrWidth || attr == kAttrHeight || attr == QV_ATTR_COLUMN_WIDTH) && AsInt(*out) < 0);
    case AttrKind::kNumber:
        if (!number)
            return false;
        *out = AsDouble(v);
        return true;
    case AttrKind::kText:
        if (number)
            return false;
        *out = v;
        return true;
    case AttrKind::kAny:
        break;
    }
    *out = v;
    return true;
}

// Looks up the panel and then the control, and reports in *status which of the two was missing, so
// callers return *status as it is. The pointer is good until the control or its panel is
// discarded.
Control *FindControl(int panel, int control, int *status) {
    Panel *p = FindPanel(panel);
    if (!p) {
        *status = kInvalidPanel;
        return nullptr;
    }
    auto it = p->controls.find(control);
    if (it == p->controls.end()) {
        *status = kInvalidControl;
        return nullptr;
    }
    *status = kOk;
    return &it->second;
}

// The cell (column, row) of a table control; nullptr (and kIndexOutOfRange)
// outside the table.
state::Cell *FindCell(Control *c, int column, int row, int *status) {
    // Columns and rows count from 1. The check must precede the lookup below, because [] on the
    // map would create a cell outside the table.
    if (column < 1 || row < 1 || column > c->columns || row > c->rows) {
        *status = kIndexOutOfRange;
        return nullptr;
    }
    *status = kOk;
    return &c->cells[{column, row}];
}

// SetTableSize gives each column a width, so the default is a fallback for a column without one.
int ColumnWidth(Control *c, int column) {
    auto it = c->columnAttrs[column].find(QV_ATTR_COLUMN_WIDTH);
    return it == c->columnAttrs[column].end() ? kDefaultColumnWidth : AsInt(it->second);
}

// The rectangle that encloses every monitor.
void VirtualScreen(int *left, int *top, int *right, int *bottom) {
    *left = *top = *right = *bottom = 0;
    // The first monitor sets the rectangle outright; merging it with the zeros above would stretch
    // the result to the origin when no monitor touches it. Monitors at left 0, width 1920 and left
    // -1280, width 1280 give left -1280 and right 1920.
    bool first = true;
    for (const Monitor &mon : Monitors()) {
        // Added in 64 bits and then clamped, since a position plus a size can pass the range of
        // int.
        long long r = static_cast<long long>(mon.left) + mon.width;
        long long b = static_cast<long long>(mon.top) + mon.height;
        int ri = static_cast<int>(std::clamp<long long>(r, INT_MIN, INT_MAX));
        int bi = static_cast<int>(std::clamp<long long>(b, INT_MIN, INT_MAX));
        if (first) {
            *left = mon.left, *top = mon.top, *right = ri, *bottom = bi;
            first = false;
            continue;
        }
        *left = std::min(*left, mon.left);
        *top = std::min(*top, mon.top);
        *right = std::max(*right, ri);
        *bottom = std::max(*bottom, bi);
    }
}

// Where a panel of the given size starts when centred along one axis of the
// primary monitor.
int CentredOnScreen(bool vertical, int size) {
    const auto &mons = Monitors();
    if (mons.empty())
        return 0;
    // The first monitor in the list is taken as the primary one, as in PrimaryMonitor.
    const Monitor &mon = mons.front();
    long long start = vertical ? mon.top : mon.left;
    long long extent = vertical ? mon.height : mon.width;
    // With a monitor from 0 to 1080, a size of 200 starts at 440. A panel larger than the monitor
    // sticks out on both sides: size 1280 starts at -100.
    return static_cast<int>(std::clamp<long long>(start + (extent - size) / 2, INT_MIN, INT_MAX));
}

// Titles and texts are held as CP949 bytes and converted only for this output, so the popup log
// keeps the bytes as they were passed.
void Echo(const char *kind, const std::string &title, const std::string &text) {
    if (!M().echo)
        return;
    std::string line = std::string("[") + kind + "] " + Cp949ToUtf8(title) + ": " + Cp949ToUtf8(text) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

} // namespace

// Doubles are cut towards zero and held to the range of int: 3.9 gives 3 and 1e12 gives INT_MAX. A
// text gives the fallback.
int AsInt(const Value &v, int fallback) {
    if (auto i = std::get_if<int>(&v))
        return *i;
    if (auto d = std::get_if<double>(&v)) {
        // The range is tested before the cast because converting an out-of-range double to int is
        // undefined. NaN fails both comparisons and so never reaches the cast.
        if (*d >= static_cast<double>(INT_MIN) && *d <= static_cast<double>(INT_MAX))
            return static_cast<int>(*d);
        return *d > 0 ? INT_MAX : *d < 0 ? INT_MIN : fallback; // saturated; NaN: the fallback
    }
    return fallback;
}

// An int converts to double without loss; a text gives the fallback.
double AsDouble(const Value &v, double fallback) {
    if (auto d = std::get_if<double>(&v))
        return *d;
    if (auto i = std::get_if<int>(&v))
        return *i;
    return fallback;
}

// Numbers are not formatted: an int or a double gives an empty string.
std::string AsText(const Value &v) {
    if (auto s = std::get_if<std::string>(&v))
        return *s;
    return std::string();
}

// Decides what Conform accepts for an attribute. One without a case here, the value attribute
// among them, is kAny and is stored unchecked, so a new attribute that needs a type must be added
// to a case.
AttrKind AttributeKind(int attr) {
    switch (attr) {
    case kAttrVisible:
    case kAttrLeft:
    case kAttrTop:
    case kAttrWidth:
    case kAttrHeight:
    case kAttrSystemWindow:
    case kAttrStyle:
    case kAttrEnabled:
    case QV_ATTR_TEXT_OFFSET:
    case QV_ATTR_TEXT_ITALIC:
    case QV_ATTR_TEXT_STRIKEOUT:
    case QV_ATTR_TEXT_UNDERLINE:
    case QV_ATTR_TEXT_POINT_SIZE:
    case QV_ATTR_TEXT_BOLD:
    case QV_ATTR_TEXT_JUSTIFY:
    case QV_ATTR_CARET_INDEX:
    case QV_ATTR_FIRST_VISIBLE_LINE:
    case QV_ATTR_GRID_COLOR:
    case QV_ATTR_PLOT_BGCOLOR:
    case QV_ATTR_CELL_MODE:
    case QV_ATTR_CELL_JUSTIFY:
    case QV_ATTR_COLUMN_WIDTH:
        return AttrKind::kInt;
    case kAttrInterval:
        return AttrKind::kNumber;
    case kAttrTitle:
    case kAttrLabel:
    case QV_ATTR_TEXT_FONT:
        return AttrKind::kText;
    default:
        return AttrKind::kAny;
    }
}

// Controls of these styles hold 0 or 1 as their value (Conform) and take their size from their
// label (NewCtrl).
bool IsToggleStyle(int style) {
    return style == kRadioButtonStyle || style == kCheckBoxStyle || style == kToggleButtonStyle;
}

// ---------------------------------------------------------------------------

Presentation CurrentPresentation() { return M().presentation; }

// Under kPerson the popup is shown and leaves no entry in the log; under kModel it is logged and
// returns at once. Null title or text becomes an empty string.
void model::MessagePopup(const char *title, const char *text) {
    Popup p{Popup::kMessage, title ? title : "", text ? text : "", 0};
    if (M().presentation == Presentation::kPerson) {
        ShowMessage(p.title, p.text);
        return;
    }
    Echo("message", p.title, p.text);
    // Moved into the log last, since Echo still needs the strings.
    M().popups.push_back(std::move(p));
}

int model::ConfirmPopup(const char *title, const char *text) {
    auto &m = M();
    // A real answer comes from the person here; scripted answers stay queued and nothing is
    // logged.
    if (m.presentation == Presentation::kPerson)
        return AskYesNo(title ? title : "", text ? text : "");
    int answer = 0;
    // Answers are used up in the order they were queued. With 1 and 0 queued, three calls answer
    // 1, 0 and then 0 again because the queue is empty.
    if (!m.confirmAnswers.empty()) {
        answer = m.confirmAnswers.front();
        m.confirmAnswers.pop_front();
    }
    Popup p{Popup::kConfirm, title ? title : "", text ? text : "", answer};
    Echo("confirm", p.title, p.text);
    m.popups.push_back(std::move(p));
    return answer;
}


// ---------------------------------------------------------------------------

int model::NewPanel(int parent, const char *title, int top, int left, int height, int width) {
    auto &m = M();
    // Parent 0 means a top-level panel; another parent must exist already, so a parent is always
    // older than its children and the tree has no loops.
    if (parent != 0 && !FindPanel(parent))
        return kInvalidPanel;
    // Handles only count up within one model, so the handle of a discarded panel finds nothing
    // instead of a newer panel.
    int handle = m.nextPanel++;
    Panel &p = m.panels[handle];
    p.parent = parent;
    p.attrs[kAttrTitle] = std::string(title ? title : "");
    p.attrs[kAttrTop] = top;
    p.attrs[kAttrLeft] = left;
    p.attrs[kAttrHeight] = height;
    p.attrs[kAttrWidth] = width;
    // A new panel is hidden until DisplayPanel.
    p.attrs[kAttrVisible] = 0;
    // A made-up window handle, distinct for each panel: panel 1 gets 65537. ImmGetContext finds
    // the panel again by this value.
    p.attrs[kAttrSystemWindow] = 0x10000 + handle;
    return handle;
}

int model::DisplayPanel(int panel) { return SetPanelAttribute(panel, kAttrVisible, 1); }
int model::HidePanel(int panel) { return SetPanelAttribute(panel, kAttrVisible, 0); }

int model::DiscardPanel(int panel) {
    auto &m = M();
    if (!FindPanel(panel))
        return kInvalidPanel;
    // The children are collected first, because each recursive call erases from the map this loop
    // walks over.
    std::vector<int> children;
    for (auto &[h, p] : m.panels)
        if (p.parent == panel)
            children.push_back(h);
    for (int c : children)
        DiscardPanel(c);
    // Goes last, after the whole subtree. The panel's controls, callbacks and routed messages go
    // with it, and pointers to them end here.
    m.panels.erase(panel);
    return kOk;
}

int model::SetPanelPos(int panel, int top, int left) {
    Panel *p = FindPanel(panel);
    if (!p)
        return kInvalidPanel;
    // Each axis is centred on its own, from the size held now; a later change of size does not
    // centre the panel again.
    if (top == kAutoCenter)
        top = CentredOnScreen(true, AsInt(p->attrs[kAttrHeight]));
    if (left == kAutoCenter)
        left = CentredOnScreen(false, AsInt(p->attrs[kAttrWidth]));
    p->attrs[kAttrTop] = top;
    p->attrs[kAttrLeft] = left;
    return kOk;
}

// *out is written only on success, so a caller's default survives an error.
int model::GetPanelAttribute(int panel, int attr, Value *out) {
    Panel *p = FindPanel(panel);
    if (!p)
        return kInvalidPanel;
    auto it = p->attrs.find(attr);
    if (it == p->attrs.end())
        return kAttributeNotSet;
    *out = it->second;
    return kOk;
}

int model::SetPanelAttribute(int panel, int attr, const Value &v) {
    Panel *p = FindPanel(panel);
    if (!p)
        return kInvalidPanel;
    // Converted into a temporary first, so that a refused value leaves the old one in place.
    Value held;
    if (!Conform(attr, 0, v, &held))
        return kInvalidAttributeValue;
    p->attrs[attr] = std::move(held);
    return kOk;
}

// The count rises by one for each call, however many panels there are, and also when there are
// none.
int model::MinimizeAllWindows() {
    ++M().minimizeCount;
    for (auto &[h, p] : M().panels)
        p.minimized = true;
    return kOk;
}

bool PanelExists(int panel) { return FindPanel(panel) != nullptr; }
int MinimizeCount() { return M().minimizeCount; }

bool PanelMinimized(int panel) {
    Panel *p = FindPanel(panel);
    return p && p->minimized;
}

// Replaces an earlier callback; a null cb removes it. The pointer callbackData is kept as given
// and passed to each call, so what it points to must live as long as the callback is installed.
int InstallPanelCallback(int panel, PanelCallback cb, void *callbackData) {
    Panel *p = FindPanel(panel);
    if (!p)
        return kInvalidPanel;
    p->callback = cb;
    p->callbackData = callbackData;
    return kOk;
}

// Answers 0 both when no callback is installed and when the callback itself returns 0; callers
// here read that as "not handled".
int CallPanelCallback(int panel, int event, int eventData1, int eventData2) {
    Panel *p = FindPanel(panel);
    if (!p)
        return kInvalidPanel;
    if (!p->callback)
        return 0;
    // Nothing may touch p after this call, since the callback may discard its own panel.
    return p->callback(panel, event, p->callbackData, eventData1, eventData2);
}

// Routing the same message twice has no further effect. SendWindowMessage also needs an installed
// callback before it delivers the message to the panel.
int model::RouteWinMsgToPanelCallback(int panel, int message) {
    Panel *p = FindPanel(panel);
    if (!p)
        return kInvalidPanel;
    p->routedMessages.insert(message);
    return kOk;
}

// Turns the key the callback received as eventData1 into its record. What the callback writes to
// record[3] becomes the result of SendWindowMessage. The pointer is good only during that
// delivery; an unknown key gives nullptr.
int *model::RoutedMessageRecord(int eventData1) {
    for (auto &msg : M().messagesInFlight)
        if (msg->key == eventData1)
            return msg->record;
    return nullptr;
}

int model::GetSystemMetrics(int index) {
    auto &m = M();
    // A value set by SetSystemMetric wins over the computed ones, and also answers for an index
    // not handled below.
    auto it = m.metrics.find(index);
    if (it != m.metrics.end())
        return it->second;
    int left, top, right, bottom;
    switch (index) {
    case kMetricVirtualScreenWidth:
        VirtualScreen(&left, &top, &right, &bottom);
        // Subtracted in 64 bits: a left edge near INT_MIN and a right edge near INT_MAX differ by
        // more than an int holds.
        return static_cast<int>(std::min<long long>(static_cast<long long>(right) - left, INT_MAX));
    case kMetricVirtualScreenHeight:
        VirtualScreen(&left, &top, &right, &bottom);
        return static_cast<int>(std::min<long long>(static_cast<long long>(bottom) - top, INT_MAX));
    case kMetricFrameWidth:
        return kDefaultFrameWidth;
    case kMetricCaptionHeight:
        return kDefaultCaptionHeight;
    default:
        return 0;
    }
}

int model::NewCtrl(int panel, int style, const char *label, int top, int left) {
    Panel *p = FindPanel(panel);
    if (!p)
        return kInvalidPanel;
    // Control ids are counted per panel, begin at 2 and are not used again after DiscardCtrl.
    int id = p->nextControl++;
    Control &c = p->controls[id];
    c.attrs[kAttrStyle] = style;
    c.attrs[kAttrLabel] = std::string(label ? label : "");
    c.attrs[kAttrTop] = top;
    c.attrs[kAttrLeft] = left;
    // Starting size for all styles; the toggle styles replace it below.
    c.attrs[kAttrHeight] = 20;
    c.attrs[kAttrWidth] = 80;
    c.attrs[kAttrVisible] = 1;
    c.attrs[QV_ATTR_TEXT_FONT] = std::string("DialogFont");
    c.attrs[QV_ATTR_TEXT_POINT_SIZE] = 13;
    // Set explicitly so that reading them on a new control gives 0 and not kAttributeNotSet.
    for (int attr : {QV_ATTR_TEXT_ITALIC, QV_ATTR_TEXT_STRIKEOUT, QV_ATTR_TEXT_UNDERLINE, QV_ATTR_TEXT_BOLD,
                     QV_ATTR_TEXT_JUSTIFY, QV_ATTR_TEXT_OFFSET, QV_ATTR_CARET_INDEX, QV_ATTR_FIRST_VISIBLE_LINE})
        c.attrs[attr] = 0;
    c.attrs[QV_ATTR_PLOT_BGCOLOR] = 0x000000;
    c.attrs[QV_ATTR_GRID_COLOR] = 0xA0A0A0;
    // Styles not named here or below start without a value, and GetCtrlVal answers
    // kAttributeNotSet for them until one is set.
    if (IsStringStyle(style) || IsTextBoxStyle(style) || IsTableStyle(style))
        c.attrs[kAttrValue] = std::string();
    if (style == kTimerStyle) {
        c.attrs[kAttrInterval] = 1.0;
        c.attrs[kAttrEnabled] = 1;
        // Counts from creation, so the first tick comes one full interval later and not at the
        // next ProcessSystemEvents.
        c.lastFired = Now();
    }
    if (IsToggleStyle(style)) {
        // Measured once, in the default font; changing the label or font later does not resize the
        // control.
        TextSize text = MeasureText(Font(), label ? label : "");
        c.attrs[kAttrValue] = 0;
        c.attrs[kAttrHeight] = std::max(kToggleMark, text.height);
        // The gap is added only when there is a label. With the default metric "On" is 14 wide,
        // giving 16 + 4 + 14 = 34 by 16; an empty label gives 16 by 16.
        c.attrs[kAttrWidth] = kToggleMark + (text.width > 0 ? kToggleGap + text.width : 0);
    }
    return id;
}

int model::DiscardCtrl(int panel, int control) {
    Panel *p = FindPanel(panel);
    if (!p)
        return kInvalidPanel;
    // erase returns the number of controls removed, 0 or 1, which tells an unknown control from a
    // discarded one.
    return p->controls.erase(control) ? kOk : kInvalidControl;
}

// The same rules as InstallPanelCallback: null removes the callback, and callbackData must outlive
// its installation.
int model::InstallCtrlCallback(int panel, int control, CtrlCallback cb, void *callbackData) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    c->callback = cb;
    c->callbackData = callbackData;
    return kOk;
}

int model::GetCtrlAttribute(int panel, int control, int attr, Value *out) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    auto it = c->attrs.find(attr);
    if (it == c->attrs.end())
        return kAttributeNotSet;
    *out = it->second;
    return kOk;
}

int model::SetCtrlAttribute(int panel, int control, int attr, const Value &v) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    Value held;
    // The style goes along so that the value of a toggle control is turned into 0 or 1.
    if (!Conform(attr, IntAttr(c->attrs, kAttrStyle), v, &held))
        return kInvalidAttributeValue;
    c->attrs[attr] = std::move(held);
    // Setting either one starts the wait afresh, even to the value it had. A timer of interval 1.0
    // switched off at 10 and on again at 50 is next due at 51, not at once.
    if (attr == kAttrEnabled || attr == kAttrInterval)
        c->lastFired = Now();
    return kOk;
}

int model::GetCtrlVal(int panel, int control, Value *out) { return GetCtrlAttribute(panel, control, kAttrValue, out); }
// Goes through SetCtrlAttribute and so through its checks. On a list it changes the value only;
// the selected index stays.
int model::SetCtrlVal(int panel, int control, const Value &v) { return SetCtrlAttribute(panel, control, kAttrValue, v); }

// Reads the stored attributes; one that is missing gives 0. For a toggle control this is the size
// measured in NewCtrl.
int model::GetCtrlBoundingRect(int panel, int control, int *top, int *left, int *height, int *width) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    *top = IntAttr(c->attrs, kAttrTop);
    *left = IntAttr(c->attrs, kAttrLeft);
    *height = IntAttr(c->attrs, kAttrHeight);
    *width = IntAttr(c->attrs, kAttrWidth);
    return kOk;
}

bool CtrlExists(int panel, int control) {
    int st;
    return FindControl(panel, control, &st) != nullptr;
}

// Ids in ascending order, copied, so a caller may discard controls while going through them. An
// unknown panel gives an empty list.
std::vector<int> PanelControls(int panel) {
    std::vector<int> ids;
    if (Panel *p = FindPanel(panel))
        for (auto &[id, c] : p->controls)
            ids.push_back(id);
    return ids;
}

// Like CallPanelCallback: 0 without a callback, and c must not be used once the callback has run,
// as it may discard the control.
int CallCtrlCallback(int panel, int control, int event, int eventData1, int eventData2) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    if (!c->callback)
        return 0;
    return c->callback(panel, control, event, c->callbackData, eventData1, eventData2);
}

int InsertListItem(int panel, int control, int index, const char *label, const Value &v) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    // An index outside the list, such as -1, means the end; it is not an error.
    if (index < 0 || index > static_cast<int>(c->items.size()))
        index = static_cast<int>(c->items.size());
    c->items.insert(c->items.begin() + index, ListItem{label ? label : "", v});
    // The first item put into an empty list becomes the selected one.
    if (c->listIndex < 0)
        c->listIndex = 0;
    return kOk;
}

int model::GetNumListItems(int panel, int control, int *count) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    *count = static_cast<int>(c->items.size());
    return kOk;
}

int model::GetLabelFromIndex(int panel, int control, int index, std::string *label) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    // Strict here, unlike InsertListItem: the index must name an existing item.
    if (index < 0 || index >= static_cast<int>(c->items.size()))
        return kIndexOutOfRange;
    *label = c->items[index].label;
    return kOk;
}

int model::SetCtrlIndex(int panel, int control, int index) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    if (index < 0 || index >= static_cast<int>(c->items.size()))
        return kIndexOutOfRange;
    c->listIndex = index;
    // Copies the item's value into the control, so GetCtrlVal answers the value of the selected
    // item and not its index.
    c->attrs[kAttrValue] = c->items[index].value;
    return kOk;
}

// Gives -1 while nothing has been inserted into the list.
int GetCtrlIndex(int panel, int control, int *index) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    *index = c->listIndex;
    return kOk;
}

namespace {
// Adds text at the end of a text box's lines: it continues the last line,
// and each line feed starts a new one (so a final line feed leaves an empty
// last line).
void AddText(Control *c, const char *text) {
    // Null or empty text adds nothing, not even a first line.
    if (!text || !*text)
        return;
    // The loop writes to the last line, so there has to be one. In an empty box "a\nb\n" gives
    // "a", "b" and ""; adding "c" afterwards fills that empty last line.
    if (c->lines.empty())
        c->lines.emplace_back();
    for (const char *p = text; *p; ++p) {
        if (*p == '\n')
            c->lines.emplace_back();
        else
            c->lines.back() += *p;
    }
}
} // namespace

int model::ResetTextBox(int panel, int control, const char *text) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    // With null or empty text the box ends with no lines at all, not with one empty line.
    c->lines.clear();
    AddText(c, text);
    return kOk;
}

int model::AppendTextBox(int panel, int control, const char *text) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    // Does not start a new line by itself: adding "ab" and then "c" gives the single line "abc".
    AddText(c, text);
    return kOk;
}

int InsertTextBoxLine(int panel, int control, int index, const char *text) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    // As in InsertListItem, an index out of range adds at the end.
    if (index < 0 || index > static_cast<int>(c->lines.size()))
        index = static_cast<int>(c->lines.size());
    c->lines.insert(c->lines.begin() + index, text ? text : "");
    return kOk;
}

int model::GetNumTextBoxLines(int panel, int control, int *count) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    *count = static_cast<int>(c->lines.size());
    return kOk;
}

int model::GetTextBoxLine(int panel, int control, int index, std::string *line) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    if (index < 0 || index >= static_cast<int>(c->lines.size()))
        return kIndexOutOfRange;
    *line = c->lines[index];
    return kOk;
}

int model::GetTextBoxLineOffset(int panel, int control, int line, int *offset) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    int count = static_cast<int>(c->lines.size());
    if (line < 0 || line > std::max(count - 1, 0))
        return kIndexOutOfRange;
    long long at = 0;
    for (int i = 0; i < line; ++i)
        at += static_cast<long long>(c->lines[i].size()) + 1;
    *offset = static_cast<int>(std::min<long long>(at, INT_MAX));
    return kOk;
}

int model::GetTextBoxLineIndexFromOffset(int panel, int control, int offset, int *line) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    if (offset < 0)
        return kIndexOutOfRange;
    int count = static_cast<int>(c->lines.size());
    long long end = 0;
    int i = 0;
    for (; i < count - 1; ++i) {
        end += static_cast<long long>(c->lines[i].size()) + 1;
        if (offset < end)
            break;
    }
    *line = count == 0 ? 0 : i;
    return kOk;
}

// ---------------------------------------------------------------------------
// Tables

int SetTableSize(int panel, int control, int rows, int columns) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    if (rows < 0 || columns < 0)
        return kIndexOutOfRange;
    // Shrinking drops the cells outside the new size, so growing again brings fresh cells and not
    // old contents. erase returns the next iterator, which is why the loop header does not
    // advance.
    for (auto it = c->cells.begin(); it != c->cells.end();)
        it = (it->first.first > columns || it->first.second > rows) ? c->cells.erase(it) : std::next(it);
    for (auto it = c->columnAttrs.begin(); it != c->columnAttrs.end();)
        it = it->first > columns ? c->columnAttrs.erase(it) : std::next(it);
    for (int col = 1; col <= columns; ++col) {
        // emplace does nothing when the attribute is there already, so a width that was set
        // survives a resize.
        c->columnAttrs[col].emplace(QV_ATTR_COLUMN_WIDTH, kDefaultColumnWidth);
        for (int row = 1; row <= rows; ++row) {
            // Only missing cells are filled in: going from 2 by 2 to 3 by 3 keeps four cells and
            // adds five. Afterwards every cell in range exists, which FindCell relies on.
            auto [cell, added] = c->cells.try_emplace({col, row});
            if (added) {
                // A new cell holds the number 0.0, not an empty text.
                cell->second.attrs[kAttrValue] = 0.0;
                cell->second.attrs[QV_ATTR_CELL_MODE] = QV_CELL_MODE_EDIT;
                cell->second.attrs[QV_ATTR_CELL_JUSTIFY] = 0;
            }
        }
    }
    c->rows = rows;
    c->columns = columns;
    // Each resize moves the active cell back to (1, 1), or to (0, 0), which is no cell, when the
    // table has no cells.
    bool any = rows > 0 && columns > 0;
    c->activeColumn = any ? 1 : 0;
    c->activeRow = any ? 1 : 0;
    return kOk;
}

int model::GetActiveTableCell(int panel, int control, int *column, int *row) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    *column = c->activeColumn;
    *row = c->activeRow;
    return kOk;
}

int SetActiveTableCell(int panel, int control, int column, int row) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    // Called for its range check alone; an empty table has no cell that can be made active.
    if (!FindCell(c, column, row, &st))
        return st;
    c->activeColumn = column;
    c->activeRow = row;
    return kOk;
}

int model::GetTableCellAttribute(int panel, int control, int column, int row, int attr, Value *out) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    state::Cell *cell = FindCell(c, column, row, &st);
    if (!cell)
        return st;
    auto it = cell->attrs.find(attr);
    if (it == cell->attrs.end())
        return kAttributeNotSet;
    *out = it->second;
    return kOk;
}

int model::SetTableCellAttribute(int panel, int control, int column, int row, int attr, const Value &v) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    state::Cell *cell = FindCell(c, column, row, &st);
    if (!cell)
        return st;
    Value held;
    if (!Conform(attr, 0, v, &held)) // a cell's value holds a number or a text
        return kInvalidAttributeValue;
    cell->attrs[attr] = std::move(held);
    return kOk;
}

int model::GetTableCellVal(int panel, int control, int column, int row, Value *out) {
    return GetTableCellAttribute(panel, control, column, row, kAttrValue, out);
}

// Stores a number or a text as given; the 0 or 1 rule of toggle controls does not reach table
// cells.
int SetTableCellVal(int panel, int control, int column, int row, const Value &v) {
    return SetTableCellAttribute(panel, control, column, row, kAttrValue, v);
}

int model::GetTableColumnAttribute(int panel, int control, int column, int attr, Value *out) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    // Checked before the [] below, which would otherwise add an entry for a column the table does
    // not have.
    if (column < 1 || column > c->columns)
        return kIndexOutOfRange;
    auto &attrs = c->columnAttrs[column];
    auto it = attrs.find(attr);
    if (it == attrs.end())
        return kAttributeNotSet;
    *out = it->second;
    return kOk;
}

int SetTableColumnAttribute(int panel, int control, int column, int attr, const Value &v) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    if (column < 1 || column > c->columns)
        return kIndexOutOfRange;
    Value held;
    // Refuses a negative width, so the sums in GetTableCellRangeRect never run backwards.
    if (!Conform(attr, 0, v, &held))
        return kInvalidAttributeValue;
    c->columnAttrs[column][attr] = std::move(held);
    return kOk;
}

int model::GetTableCellRangeRect(int panel, int control, Rect range, Rect *out) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    // The range is in cells counted from 1, its width and height being numbers of columns and
    // rows. With 5 columns and a width of 2 the last allowed left is 4. Written as a subtraction
    // because left + width could overflow for huge arguments.
    if (range.height < 1 || range.width < 1 || range.left < 1 || range.top < 1 ||
        range.left > c->columns - range.width + 1 || range.top > c->rows - range.height + 1)
        return kIndexOutOfRange;
    // Column widths differ, so they are added up one by one. With the table at left 10 and widths
    // of 80, a range from column 3 that is 2 wide starts at 10 + 160 = 170 and is 160 wide.
    long long left = AsInt(c->attrs[kAttrLeft]), width = 0;
    for (int col = 1; col < range.left; ++col)
        left += ColumnWidth(c, col);
    for (int col = range.left; col < range.left + range.width; ++col)
        width += ColumnWidth(c, col);
    // Rows all have the same height, so a product does; it is formed in 64 bits and clamped below.
    long long top = AsInt(c->attrs[kAttrTop]) + static_cast<long long>(range.top - 1) * kTableRowHeight;
    long long height = static_cast<long long>(range.height) * kTableRowHeight;
    auto fit = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    *out = Rect{fit(top), fit(left), fit(height), fit(width)};
    return kOk;
}

int model::HideBuiltInCtrlMenuItem(int panel, int control, int item) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    // Menu items have negative ids; zero and above are refused.
    if (item >= 0)
        return kIndexOutOfRange;
    c->hiddenMenuItems.insert(item);
    return kOk;
}

// False for a missing panel or control as well as for an item that is not hidden.
bool BuiltInCtrlMenuItemHidden(int panel, int control, int item) {
    int st;
    Control *c = FindControl(panel, control, &st);
    return c && c->hiddenMenuItems.count(item) != 0;
}

// ---------------------------------------------------------------------------
// Graphs

int model::PlotXY(int panel, int control, const void *x, const void *y, int count, int xType, int yType, int plotStyle,
           int pointStyle, int lineStyle, int pointFrequency, int color) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    // All checks come before the plot is made, so a refused call uses up no handle and leaves the
    // graph as it was.
    if (!x || !y)
        return kNullPointer;
    if (count < 1)
        return kIndexOutOfRange;
    auto valid = [](int type) { return type == kDataFloat || type == kDataDouble; };
    if (!valid(xType) || !valid(yType))
        return kInvalidDataType;
    // The points come as untyped arrays; x and y may differ in type, and floats are widened to
    // double.
    auto read = [](const void *data, int type, int i) {
        return type == kDataDouble ? static_cast<const double *>(data)[i]
                                   : static_cast<double>(static_cast<const float *>(data)[i]);
    };
    // The points are copied, so the caller may free its arrays after the call. Both must hold at
    // least count elements.
    Plot plot{c->nextPlot++, {}, {}, plotStyle, pointStyle, lineStyle, pointFrequency, color};
    plot.x.reserve(count);
    plot.y.reserve(count);
    for (int i = 0; i < count; ++i) {
        plot.x.push_back(read(x, xType, i));
        plot.y.push_back(read(y, yType, i));
    }
    c->plots.push_back(std::move(plot));
    return c->plots.back().handle;
}

int model::DeleteGraphPlot(int panel, int control, int plot, int refresh) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    // The handle counter is not set back, so plots drawn later get new handles.
    if (plot == kDeleteAllPlots) {
        c->plots.clear();
        return kOk;
    }
    // Searched by handle, because positions in the list shift when an earlier plot is deleted.
    auto it = std::find_if(c->plots.begin(), c->plots.end(), [plot](const Plot &p) { return p.handle == plot; });
    if (it == c->plots.end())
        return kIndexOutOfRange;
    c->plots.erase(it);
    return kOk;
}

int GetGraphPlots(int panel, int control, std::vector<Plot> *plots) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    *plots = c->plots;
    return kOk;
}

int model::SetAxisScalingMode(int panel, int control, int axis, int mode, double min, double max) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    // The axis is an index into the control's three axis ranges, so it must be checked before use.
    if (axis < kAxisX || axis > kAxisRightY || (mode != kScaleManual && mode != kScaleAuto))
        return kIndexOutOfRange;
    state::AxisRange &range = c->axes[axis];
    if (mode == kScaleManual) {
        // Written with ! so that NaN is refused too, along with equal limits. The return comes
        // before any write, so the axis keeps its old mode and range.
        if (!(min < max))
            return kInvalidAxisRange;
        range.min = min;
        range.max = max;
    }
    // In automatic mode min and max are ignored and the last manual range stays stored.
    range.mode = mode;
    return kOk;
}

int GetAxisScalingMode(int panel, int control, int axis, int *mode, double *min, double *max) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    if (axis < kAxisX || axis > kAxisRightY)
        return kIndexOutOfRange;
    // In automatic mode the limits are those last set by hand, or 0 and 10 if none were; they are
    // not worked out from the plots.
    const state::AxisRange &range = c->axes[axis];
    *mode = range.mode;
    *min = range.min;
    *max = range.max;
    return kOk;
}

// ---------------------------------------------------------------------------

int model::ProcessSystemEvents() {
    // Collect first: a callback may create or discard controls.
    struct Due {
        int panel, control;
    };
    std::vector<Due> due;
    // Read once, so that all timers are judged at the same moment.
    double now = Now();
    for (auto &[ph, p] : M().panels) {
        for (auto &[ch, c] : p.controls) {
            if (IntAttr(c.attrs, kAttrStyle) != kTimerStyle || !IntAttr(c.attrs, kAttrEnabled))
                continue;
            auto interval = c.attrs.find(kAttrInterval);
            // A timer that is late ticks once, not once for each interval missed: with interval
            // 1.0 and the last tick at 2.0, a call at 5.5 gives one tick and the next is due at
            // 6.5.
            if (interval != c.attrs.end() && now - c.lastFired >= AsDouble(interval->second)) {
                // Set before the callbacks run, so a callback that calls ProcessSystemEvents
                // itself does not fire this timer again at once.
                c.lastFired = now;
                due.push_back({ph, ch});
            }
        }
    }
    // Holds handles, not pointers: if an earlier callback discarded the control, the lookup fails
    // and the tick is dropped. The count returned still includes it.
    for (const Due &d : due)
        CallCtrlCallback(d.panel, d.control, kEventTimerTick);
    return static_cast<int>(due.size());
}

void model::Delay(double seconds) {
    // Written with ! so that NaN returns here as well as zero and negative times.
    if (!(seconds > 0))
        return;
    auto &m = M();
    if (m.testClock) {
        // Only moves the time on; timers that become due meanwhile fire at the next
        // ProcessSystemEvents.
        m.testTime += seconds;
        return;
    }
    if (m.clock)
        return; // a test clock does not advance by sleeping
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

double model::Timer() { return Now(); }

// Independent of Timer's clock: moving the test clock leaves the calendar time alone.
std::time_t CurrentTime() {
    auto &m = M();
    return m.calendarClock ? m.calendarClock() : std::time(nullptr);
}

MouseState model::GetGlobalMouseState() { return M().mouse; }

const std::vector<Monitor> &model::Monitors() {
    auto &m = M();
    // Asks the system again on each call, so changes of the real monitors show up; if it fails or
    // reports none, the previous list stays. The returned reference is to the model's list, which
    // the next call may replace, so copy what must last.
    if (m.presentation == Presentation::kPerson && !m.monitorsSet) {
        std::vector<Monitor> real;
        if (SystemMonitors(&real) && !real.empty())
            m.monitors = std::move(real);
    }
    return m.monitors;
}

// The first monitor's id, or 0 when the list is empty.
int PrimaryMonitor() {
    const auto &monitors = Monitors();
    return monitors.empty() ? 0 : monitors.front().id;
}

// All text sizes of the model come through here, so one SetTextMeasure changes new toggle controls
// and GetTextDisplaySize alike.
TextSize MeasureText(const Font &font, const std::string &text) {
    auto &m = M();
    return m.measure ? m.measure(font, text) : DefaultMeasure(font, text);
}

int model::CreateMetaFont(const char *name, const char *typeface, int pointSize, int bold, int italic, int underline,
                   int strikeout) {
    if (!name || !typeface)
        return kNullPointer;
    // Creating a font under a known name replaces the earlier one.
    M().metaFonts[name] = Font{typeface, pointSize, bold, italic, underline, strikeout};
    return kOk;
}

int model::GetTextDisplaySize(const char *text, const char *metaFont, int *height, int *width) {
    if (!text || !metaFont)
        return kNullPointer;
    auto &fonts = M().metaFonts;
    // Only names made by CreateMetaFont are known, and a model reset forgets them.
    auto it = fonts.find(metaFont);
    if (it == fonts.end())
        return kInvalidFont;
    TextSize size = MeasureText(it->second, text);
    *height = size.height;
    *width = size.width;
    return kOk;
}

// ---------------------------------------------------------------------------

int model::ImmGetContext(int window) {
    auto &m = M();
    // A window keeps its first context, so repeated calls give the same number.
    auto known = m.inputContexts.find(window);
    if (known != m.inputContexts.end())
        return known->second;
    for (auto &[h, p] : m.panels) {
        auto it = p.attrs.find(kAttrSystemWindow);
        if (it != p.attrs.end() && AsInt(it->second) == window) {
            // Contexts count from 1, which leaves 0 to mean that no panel has this window. The
            // number comes from the map's size, so it stays unique only while no entry is removed.
            int context = static_cast<int>(m.inputContexts.size()) + 1;
            m.inputContexts[window] = context;
            m.compositionForms[context] = CompositionForm();
            return context;
        }
    }
    return 0;
}

// Answers 1 for success and 0 for failure, unlike the status codes of the panel and control
// functions.
int model::ImmGetCompositionWindow(int context, CompositionForm *form) {
    auto &forms = M().compositionForms;
    auto it = forms.find(context);
    if (it == forms.end() || !form)
        return 0;
    *form = it->second;
    return 1;
}

int model::ImmSetCompositionWindow(int context, const CompositionForm &form) {
    auto &m = M();
    auto it = m.compositionForms.find(context);
    if (it == m.compositionForms.end())
        return 0;
    it->second = form;
    // The map leads from window to context, so the window is found by going through it backwards.
    int window = 0;
    for (auto &[w, ctx] : m.inputContexts)
        if (ctx == context)
            window = w;
    // Each accepted call adds an entry, even with the same form as before, so tests can see the
    // full sequence of placements.
    m.placements.push_back(CompositionPlacement{window, context, form});
    return 1;
}

const std::vector<CompositionPlacement> &CompositionPlacements() { return M().placements; }

// Goes up with each ResetModel. Code that keeps handles can compare it to learn that they belong
// to an earlier model.
unsigned model::ModelGeneration() { return M().generation; }

} // namespace orrery::rt
