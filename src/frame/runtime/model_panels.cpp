// SPDX-License-Identifier: MIT
// The headless model: panels, their callbacks, routed window messages and
// the screen metrics.
#include "frame/runtime/model_internal.h"

namespace orrery::rt {

using namespace detail;

int model::NewPanel(int parent, const char *title, int top, int left, int height, int width) {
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

int model::DisplayPanel(int panel) { return SetPanelAttribute(panel, kAttrVisible, 1); }
int model::HidePanel(int panel) { return SetPanelAttribute(panel, kAttrVisible, 0); }

int model::DiscardPanel(int panel) {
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

int model::SetPanelPos(int panel, int top, int left) {
    Panel *p = FindPanel(panel);
    if (!p)
        return kInvalidPanel;
    if (top == kAutoCenter)
        top = CentredOnScreen(true, AsInt(p->attrs[kAttrHeight]));
    if (left == kAutoCenter)
        left = CentredOnScreen(false, AsInt(p->attrs[kAttrWidth]));
    p->attrs[kAttrTop] = top;
    p->attrs[kAttrLeft] = left;
    return kOk;
}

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
    Value held;
    if (!Conform(attr, 0, v, &held))
        return kInvalidAttributeValue;
    p->attrs[attr] = std::move(held);
    return kOk;
}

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

int InstallPanelCallback(int panel, PanelCallback cb, void *callbackData) {
    Panel *p = FindPanel(panel);
    if (!p)
        return kInvalidPanel;
    p->callback = cb;
    p->callbackData = callbackData;
    return kOk;
}

int CallPanelCallback(int panel, int event, int eventData1, int eventData2) {
    Panel *p = FindPanel(panel);
    if (!p)
        return kInvalidPanel;
    if (!p->callback)
        return 0;
    return p->callback(panel, event, p->callbackData, eventData1, eventData2);
}

int model::RouteWinMsgToPanelCallback(int panel, int message) {
    Panel *p = FindPanel(panel);
    if (!p)
        return kInvalidPanel;
    p->routedMessages.insert(message);
    return kOk;
}

int *model::RoutedMessageRecord(int eventData1) {
    for (auto &msg : M().messagesInFlight)
        if (msg->key == eventData1)
            return msg->record;
    return nullptr;
}

int model::GetSystemMetrics(int index) {
    int left, top, right, bottom;
    switch (index) {
    case kMetricVirtualScreenWidth:
        VirtualScreen(&left, &top, &right, &bottom);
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

} // namespace orrery::rt
