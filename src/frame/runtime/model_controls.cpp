// SPDX-License-Identifier: MIT
// The headless model: controls, list controls and text boxes.
#include "frame/runtime/model_internal.h"

namespace orrery::rt {

using namespace detail;

// The result is either the new control's id or a status. Ids come from a counter that discarding a
// control does not turn back, so an old id is not handed out again on the same panel.
int model::NewCtrl(int panel, int style, const char *label, int top, int left) {
    Panel *p = FindPanel(panel);
    if (!p)
        return kInvalidPanel;
    int id = p->nextControl++;
    Control &c = p->controls[id];
    // These defaults go straight into the map without passing Conform, so each one must already
    // have the type its attribute is read as.
    c.attrs[kAttrStyle] = style;
    c.attrs[kAttrLabel] = std::string(label ? label : "");
    c.attrs[kAttrTop] = top;
    c.attrs[kAttrLeft] = left;
    c.attrs[kAttrHeight] = 20;
    c.attrs[kAttrWidth] = 80;
    c.attrs[kAttrVisible] = 1;
    c.attrs[QV_ATTR_TEXT_FONT] = std::string("DialogFont");
    c.attrs[QV_ATTR_TEXT_POINT_SIZE] = 13;
    for (int attr : {QV_ATTR_TEXT_ITALIC, QV_ATTR_TEXT_STRIKEOUT, QV_ATTR_TEXT_UNDERLINE, QV_ATTR_TEXT_BOLD,
                     QV_ATTR_TEXT_JUSTIFY, QV_ATTR_TEXT_OFFSET, QV_ATTR_CARET_INDEX, QV_ATTR_FIRST_VISIBLE_LINE})
        c.attrs[attr] = 0;
    c.attrs[QV_ATTR_PLOT_BGCOLOR] = 0x000000;
    c.attrs[QV_ATTR_GRID_COLOR] = 0xA0A0A0;
    // An empty text is stored so that reading the value of a fresh control succeeds instead of
    // giving kAttributeNotSet.
    if (IsStringStyle(style) || IsTextBoxStyle(style) || IsTableStyle(style))
        c.attrs[kAttrValue] = std::string();
    if (style == kTimerStyle) {
        c.attrs[kAttrInterval] = 1.0;
        c.attrs[kAttrEnabled] = 1;
        // The interval counts from creation: with the default of 1.0, the first tick is due one
        // second later, not at once.
        c.lastFired = Now();
    }
    // A toggle replaces the 20 by 80 default with a frame that fits its label. A label 30 wide
    // gives 16 + 4 + 30 = 50, while an empty one gives 16, because the gap is added only when
    // there is text beside the mark.
    if (IsToggleStyle(style)) {
        TextSize text = MeasureText(Font(), label ? label : "");
        c.attrs[kAttrValue] = 0;
        c.attrs[kAttrHeight] = std::max(kToggleMark, text.height);
        c.attrs[kAttrWidth] = kToggleMark + (text.width > 0 ? kToggleGap + text.width : 0);
    }
    return id;
}

int model::DiscardCtrl(int panel, int control) {
    Panel *p = FindPanel(panel);
    if (!p)
        return kInvalidPanel;
    // erase returns the number of entries removed, so 0 means that the panel exists but the
    // control does not.
    return p->controls.erase(control) ? kOk : kInvalidControl;
}

// A later call replaces both the callback and its data. A null callback uninstalls it, since
// CallCtrlCallback then returns 0. The data pointer is kept as it is, so what it points to must
// live as long as the callback can run.
int model::InstallCtrlCallback(int panel, int control, CtrlCallback cb, void *callbackData) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    c->callback = cb;
    c->callbackData = callbackData;
    return kOk;
}

int model::GetCtrlAttribute(int panel, int control, int attr, Value *out) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    // An attribute that was never stored is reported as such, and *out keeps its former value.
    auto it = c->attrs.find(attr);
    if (it == c->attrs.end())
        return kAttributeNotSet;
    *out = it->second;
    return kOk;
}

int model::SetCtrlAttribute(int panel, int control, int attr, const Value &v) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    // The value is converted into a separate variable first, so a refused one leaves the stored
    // attribute as it was.
    Value held;
    if (!Conform(attr, IntAttr(c->attrs, kAttrStyle), v, &held))
        return kInvalidAttributeValue;
    c->attrs[attr] = std::move(held);
    // Writing either attribute restarts the timer's wait, even if the value is the same. An
    // interval of 5 set at time 3 makes the next tick due at 8, whenever the last one was.
    if (attr == kAttrEnabled || attr == kAttrInterval)
        c->lastFired = Now();
    return kOk;
}

int model::GetCtrlVal(int panel, int control, Value *out) { return GetCtrlAttribute(panel, control, kAttrValue, out); }
int model::SetCtrlVal(int panel, int control, const Value &v) { return SetCtrlAttribute(panel, control, kAttrValue, v); }

int model::GetCtrlBoundingRect(int panel, int control, int *top, int *left, int *height, int *width) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    *top = IntAttr(c->attrs, kAttrTop);
    *left = IntAttr(c->attrs, kAttrLeft);
    *height = IntAttr(c->attrs, kAttrHeight);
    *width = IntAttr(c->attrs, kAttrWidth);
    return kOk;
}

bool CtrlExists(int panel, int control) {
    int st;
    // FindControl needs somewhere to put its status; here the pointer alone answers the question.
    return FindControl(panel, control, &st) != nullptr;
}

std::vector<int> PanelControls(int panel) {
    std::vector<int> ids;
    // An unknown panel gives an empty list, just as a panel without controls does.
    if (Panel *p = FindPanel(panel))
        for (auto &[id, c] : p->controls)
            ids.push_back(id);
    return ids;
}

int CallCtrlCallback(int panel, int control, int event, int eventData1, int eventData2) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    if (!c->callback)
        return 0;
    // The callback may discard this very control, so c must not be used once the call has been
    // made.
    return c->callback(panel, control, event, c->callbackData, eventData1, eventData2);
}

// An index outside 0 to the item count appends, so -1 is a way to add at the end.
int InsertListItem(int panel, int control, int index, const char *label, const Value &v) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    if (index < 0 || index > static_cast<int>(c->items.size()))
        index = static_cast<int>(c->items.size());
    c->items.insert(c->items.begin() + index, ListItem{label ? label : "", v});
    // A negative listIndex means nothing is selected; the list then selects its first item.
    if (c->listIndex < 0)
        c->listIndex = 0;
    return kOk;
}

int model::GetNumListItems(int panel, int control, int *count) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    *count = static_cast<int>(c->items.size());
    return kOk;
}

int model::GetLabelFromIndex(int panel, int control, int index, std::string *label) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    if (index < 0 || index >= static_cast<int>(c->items.size()))
        return kIndexOutOfRange;
    *label = c->items[index].label;
    return kOk;
}

int model::SetCtrlIndex(int panel, int control, int index) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    if (index < 0 || index >= static_cast<int>(c->items.size()))
        return kIndexOutOfRange;
    c->listIndex = index;
    // The chosen item's value becomes the control's value, so GetCtrlVal reports the selection.
    // Both must change together.
    c->attrs[kAttrValue] = c->items[index].value;
    return kOk;
}

int GetCtrlIndex(int panel, int control, int *index) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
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
    // back() needs an existing line, so an empty box gets one before any character is added.
    if (c->lines.empty())
        c->lines.emplace_back();
    // "ab\ncd" gives the lines "ab" and "cd"; adding "e\n" then gives "ab", "cde" and an empty
    // third line.
    for (const char *p = text; *p; ++p) {
        if (*p == '\n')
            c->lines.emplace_back();
        else
            c->lines.back() += *p;
    }
}
} // namespace

int model::ResetTextBox(int panel, int control, const char *text) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    // Clearing comes first, so a null or empty text leaves no lines at all rather than one empty
    // line.
    c->lines.clear();
    AddText(c, text);
    return kOk;
}

// No line break is put in: the text runs on from the last line unless it starts with a line feed.
int model::AppendTextBox(int panel, int control, const char *text) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    AddText(c, text);
    return kOk;
}

// The text becomes one line as it stands; unlike AddText, this does not split it at line feeds. An
// index out of range appends.
int InsertTextBoxLine(int panel, int control, int index, const char *text) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    if (index < 0 || index > static_cast<int>(c->lines.size()))
        index = static_cast<int>(c->lines.size());
    c->lines.insert(c->lines.begin() + index, text ? text : "");
    return kOk;
}

int model::GetNumTextBoxLines(int panel, int control, int *count) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    *count = static_cast<int>(c->lines.size());
    return kOk;
}

int model::GetTextBoxLine(int panel, int control, int index, std::string *line) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    if (index < 0 || index >= static_cast<int>(c->lines.size()))
        return kIndexOutOfRange;
    *line = c->lines[index];
    return kOk;
}

int model::GetTextBoxLineOffset(int panel, int control, int line, int *offset) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    int count = static_cast<int>(c->lines.size());
    if (line < 0 || line > std::max(count - 1, 0))
        return kIndexOutOfRange;
    long long at = 0;
    for (int i = 0; i < line; ++i)
        at += static_cast<long long>(c->lines[i].size()) + 1;
    *offset = static_cast<int>(std::min<long long>(at, INT_MAX));
    return kOk;
}

// The inverse of GetTextBoxLineOffset, with the same count of one per line feed.
int model::GetTextBoxLineIndexFromOffset(int panel, int control, int offset, int *line) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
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

} // namespace orrery::rt
