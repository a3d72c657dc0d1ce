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

Presentation state::DefaultPresentation() {
    const char *choice = std::getenv("ORRERY_PRESENTATION");
    return choice && std::strcmp(choice, "model") == 0 ? Presentation::kModel : Presentation::kPerson;
}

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

double RealClock() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

TextSize DefaultMeasure(const std::string &, int, const std::string &text) {
    return TextSize{13, 7 * static_cast<int>(text.size())};
}

double Now() {
    auto &m = M();
    return m.clock ? m.clock() : RealClock();
}

Panel *FindPanel(int panel) {
    auto it = M().panels.find(panel);
    return it == M().panels.end() ? nullptr : &it->second;
}

// The frame of a new control of a toggle style: the mark and, beside it, the
// label measured in the model's metric.
constexpr int kToggleMark = 16;
constexpr int kToggleGap = 4;

int IntAttr(const std::map<int, Value> &attrs, int attr) {
    auto it = attrs.find(attr);
    return it == attrs.end() ? 0 : AsInt(it->second);
}

// v as attr of an object of style holds it; false when it cannot hold it.
bool Conform(int attr, int style, const Value &v, Value *out) {
    const bool number = !std::holds_alternative<std::string>(v);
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
        return !((attr == kAttrWidth || attr == kAttrHeight) && AsInt(*out) < 0);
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

void Echo(const char *kind, const std::string &title, const std::string &text) {
    if (!M().echo)
        return;
    std::string line = std::string("[") + kind + "] " + Cp949ToUtf8(title) + ": " + Cp949ToUtf8(text) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

} // namespace

int AsInt(const Value &v, int fallback) {
    if (auto i = std::get_if<int>(&v))
        return *i;
    if (auto d = std::get_if<double>(&v)) {
        if (*d >= static_cast<double>(INT_MIN) && *d <= static_cast<double>(INT_MAX))
            return static_cast<int>(*d);
        return *d > 0 ? INT_MAX : *d < 0 ? INT_MIN : fallback; // saturated; NaN: the fallback
    }
    return fallback;
}

double AsDouble(const Value &v, double fallback) {
    if (auto d = std::get_if<double>(&v))
        return *d;
    if (auto i = std::get_if<int>(&v))
        return *i;
    return fallback;
}

std::string AsText(const Value &v) {
    if (auto s = std::get_if<std::string>(&v))
        return *s;
    return std::string();
}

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
        return AttrKind::kInt;
    case kAttrInterval:
        return AttrKind::kNumber;
    case kAttrTitle:
    case kAttrLabel:
        return AttrKind::kText;
    default:
        return AttrKind::kAny;
    }
}

bool IsToggleStyle(int style) {
    return style == kRadioButtonStyle || style == kCheckBoxStyle || style == kToggleButtonStyle;
}

// ---------------------------------------------------------------------------

Presentation CurrentPresentation() { return M().presentation; }

void MessagePopup(const char *title, const char *text) {
    Popup p{Popup::kMessage, title ? title : "", text ? text : "", 0};
    if (M().presentation == Presentation::kPerson) {
        ShowMessage(p.title, p.text);
        return;
    }
    Echo("message", p.title, p.text);
    M().popups.push_back(std::move(p));
}

int ConfirmPopup(const char *title, const char *text) {
    auto &m = M();
    if (m.presentation == Presentation::kPerson)
        return AskYesNo(title ? title : "", text ? text : "");
    int answer = 0;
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

int NewPanel(int parent, const char *title, int top, int left, int height, int width) {
    auto &m = M();
    if (parent != 0 && !FindPanel(parent))
        return kInvalidPanel;
    int handle = m.nextPanel++;
    Panel &p = m.panels[handle];
    p.parent = parent;
    p.attrs[kAttrTitle] = std::string(title ? title : "");
    p.attrs[kAttrTop] = top;
    p.attrs[kAttrLeft] = left;
    p.attrs[kAttrHeight] = height;
    p.attrs[kAttrWidth] = width;
    p.attrs[kAttrVisible] = 0;
    p.attrs[kAttrSystemWindow] = 0x10000 + handle;
    return handle;
}

int DisplayPanel(int panel) { return SetPanelAttribute(panel, kAttrVisible, 1); }
int HidePanel(int panel) { return SetPanelAttribute(panel, kAttrVisible, 0); }

int DiscardPanel(int panel) {
    auto &m = M();
    if (!FindPanel(panel))
        return kInvalidPanel;
    std::vector<int> children;
    for (auto &[h, p] : m.panels)
        if (p.parent == panel)
            children.push_back(h);
    for (int c : children)
        DiscardPanel(c);
    m.panels.erase(panel);
    return kOk;
}

int SetPanelPos(int panel, int top, int left) {
    Panel *p = FindPanel(panel);
    if (!p)
        return kInvalidPanel;
    p->attrs[kAttrTop] = top;
    p->attrs[kAttrLeft] = left;
    return kOk;
}

int GetPanelAttribute(int panel, int attr, Value *out) {
    Panel *p = FindPanel(panel);
    if (!p)
        return kInvalidPanel;
    auto it = p->attrs.find(attr);
    if (it == p->attrs.end())
        return kAttributeNotSet;
    *out = it->second;
    return kOk;
}

int SetPanelAttribute(int panel, int attr, const Value &v) {
    Panel *p = FindPanel(panel);
    if (!p)
        return kInvalidPanel;
    Value held;
    if (!Conform(attr, 0, v, &held))
        return kInvalidAttributeValue;
    p->attrs[attr] = std::move(held);
    return kOk;
}

int MinimizeAllWindows() {
    ++M().minimizeCount;
    return kOk;
}

bool PanelExists(int panel) { return FindPanel(panel) != nullptr; }
int MinimizeCount() { return M().minimizeCount; }

int NewCtrl(int panel, int style, const char *label, int top, int left) {
    Panel *p = FindPanel(panel);
    if (!p)
        return kInvalidPanel;
    int id = p->nextControl++;
    Control &c = p->controls[id];
    c.attrs[kAttrStyle] = style;
    c.attrs[kAttrLabel] = std::string(label ? label : "");
    c.attrs[kAttrTop] = top;
    c.attrs[kAttrLeft] = left;
    c.attrs[kAttrHeight] = 20;
    c.attrs[kAttrWidth] = 80;
    c.attrs[kAttrVisible] = 1;
    if (style == kTimerStyle) {
        c.attrs[kAttrInterval] = 1.0;
        c.attrs[kAttrEnabled] = 1;
        c.lastFired = Now();
    }
    if (IsToggleStyle(style)) {
        TextSize text = GetTextDisplaySize(std::string(), 0, label ? label : "");
        c.attrs[kAttrValue] = 0;
        c.attrs[kAttrHeight] = std::max(kToggleMark, text.height);
        c.attrs[kAttrWidth] = kToggleMark + (text.width > 0 ? kToggleGap + text.width : 0);
    }
    return id;
}

int DiscardCtrl(int panel, int control) {
    Panel *p = FindPanel(panel);
    if (!p)
        return kInvalidPanel;
    return p->controls.erase(control) ? kOk : kInvalidControl;
}

int InstallCtrlCallback(int panel, int control, CtrlCallback cb, void *callbackData) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    c->callback = cb;
    c->callbackData = callbackData;
    return kOk;
}

int GetCtrlAttribute(int panel, int control, int attr, Value *out) {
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

int SetCtrlAttribute(int panel, int control, int attr, const Value &v) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    Value held;
    if (!Conform(attr, IntAttr(c->attrs, kAttrStyle), v, &held))
        return kInvalidAttributeValue;
    c->attrs[attr] = std::move(held);
    if (attr == kAttrEnabled || attr == kAttrInterval)
        c->lastFired = Now();
    return kOk;
}

int GetCtrlVal(int panel, int control, Value *out) { return GetCtrlAttribute(panel, control, kAttrValue, out); }
int SetCtrlVal(int panel, int control, const Value &v) { return SetCtrlAttribute(panel, control, kAttrValue, v); }

int GetCtrlBoundingRect(int panel, int control, int *top, int *left, int *height, int *width) {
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
    if (index < 0 || index > static_cast<int>(c->items.size()))
        index = static_cast<int>(c->items.size());
    c->items.insert(c->items.begin() + index, ListItem{label ? label : "", v});
    if (c->listIndex < 0)
        c->listIndex = 0;
    return kOk;
}

int GetNumListItems(int panel, int control, int *count) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    *count = static_cast<int>(c->items.size());
    return kOk;
}

int GetLabelFromIndex(int panel, int control, int index, std::string *label) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    if (index < 0 || index >= static_cast<int>(c->items.size()))
        return kIndexOutOfRange;
    *label = c->items[index].label;
    return kOk;
}

int SetCtrlIndex(int panel, int control, int index) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    if (index < 0 || index >= static_cast<int>(c->items.size()))
        return kIndexOutOfRange;
    c->listIndex = index;
    c->attrs[kAttrValue] = c->items[index].value;
    return kOk;
}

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
    if (!text || !*text)
        return;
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

int ResetTextBox(int panel, int control, const char *text) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    c->lines.clear();
    AddText(c, text);
    return kOk;
}

int AppendTextBox(int panel, int control, const char *text) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    AddText(c, text);
    return kOk;
}

int InsertTextBoxLine(int panel, int control, int index, const char *text) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    if (index < 0 || index > static_cast<int>(c->lines.size()))
        index = static_cast<int>(c->lines.size());
    c->lines.insert(c->lines.begin() + index, text ? text : "");
    return kOk;
}

int GetNumTextBoxLines(int panel, int control, int *count) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    *count = static_cast<int>(c->lines.size());
    return kOk;
}

int GetTextBoxLine(int panel, int control, int index, std::string *line) {
    int st;
    Control *c = FindControl(panel, control, &st);
    if (!c)
        return st;
    if (index < 0 || index >= static_cast<int>(c->lines.size()))
        return kIndexOutOfRange;
    *line = c->lines[index];
    return kOk;
}

// ---------------------------------------------------------------------------

int ProcessSystemEvents() {
    // Collect first: a callback may create or discard controls.
    struct Due {
        int panel, control;
    };
    std::vector<Due> due;
    double now = Now();
    for (auto &[ph, p] : M().panels) {
        for (auto &[ch, c] : p.controls) {
            if (IntAttr(c.attrs, kAttrStyle) != kTimerStyle || !IntAttr(c.attrs, kAttrEnabled))
                continue;
            auto interval = c.attrs.find(kAttrInterval);
            if (interval != c.attrs.end() && now - c.lastFired >= AsDouble(interval->second)) {
                c.lastFired = now;
                due.push_back({ph, ch});
            }
        }
    }
    for (const Due &d : due)
        CallCtrlCallback(d.panel, d.control, kEventTimerTick);
    return static_cast<int>(due.size());
}

void Delay(double seconds) {
    if (seconds <= 0)
        return;
    auto &m = M();
    if (m.clock)
        return; // a test clock does not advance by sleeping
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

double Timer() { return Now(); }

std::time_t CurrentTime() {
    auto &m = M();
    return m.calendarClock ? m.calendarClock() : std::time(nullptr);
}

MouseState GetGlobalMouseState() { return M().mouse; }

const std::vector<Monitor> &Monitors() {
    auto &m = M();
    if (m.presentation == Presentation::kPerson && !m.monitorsSet) {
        std::vector<Monitor> real;
        if (SystemMonitors(&real) && !real.empty())
            m.monitors = std::move(real);
    }
    return m.monitors;
}

int PrimaryMonitor() {
    const auto &monitors = Monitors();
    return monitors.empty() ? 0 : monitors.front().id;
}

TextSize GetTextDisplaySize(const std::string &font, int pointSize, const std::string &text) {
    auto &m = M();
    return m.measure ? m.measure(font, pointSize, text) : DefaultMeasure(font, pointSize, text);
}

} // namespace orrery::rt
