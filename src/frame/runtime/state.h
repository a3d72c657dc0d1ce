/* SPDX-License-Identifier: MIT */
// The state of the headless model, shared by its files (model_*.cpp) and the
// test hooks (test_hooks.cpp). It holds what the model itself keeps: panels,
// controls, fonts, monitors, the routed messages and the composition window.
// What only tests set (popup log, scripted answers, clocks, screen overrides,
// fault seams) lives with the test hooks. Nothing outside src/frame/runtime/
// includes it.
#pragma once

#include "frame/runtime/model.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace orrery::rt::state {

struct ListItem {
    std::string label;
    Value value;
};

struct Cell {
    std::map<int, Value> attrs; // the value under QV_ATTR_CTRL_VAL
};

struct AxisRange {
    int mode = kScaleAuto;
    double min = 0.0, max = 10.0;
};

struct Control {
    std::map<int, Value> attrs;
    CtrlCallback callback = nullptr;
    void *callbackData = nullptr;
    std::vector<ListItem> items;
    int listIndex = -1;
    std::vector<std::string> lines;
    double lastFired = 0.0;
    // Tables
    int rows = 0, columns = 0;
    int activeColumn = 0, activeRow = 0;
    std::map<std::pair<int, int>, Cell> cells; // by (column, row)
    std::map<int, std::map<int, Value>> columnAttrs;
    std::set<int> hiddenMenuItems;
    // Graphs
    std::vector<Plot> plots;
    int nextPlot = 1;
    std::array<AxisRange, 3> axes;
};

struct Panel {
    int parent = 0;
    std::map<int, Value> attrs;
    std::map<int, Control> controls;
    int nextControl = 2;
    PanelCallback callback = nullptr;
    void *callbackData = nullptr;
    std::set<int> routedMessages;
    bool minimized = false;
};

// A routed window message whose delivery is in progress; the record stays
// at one address until the delivery ends.
struct RoutedMessage {
    int key;
    int record[4]; // message, wParam, lParam, result
};

// The presentation of a new process: kModel when the environment variable
// ORRERY_PRESENTATION is "model", else kPerson.
Presentation DefaultPresentation();

struct Model {
    std::map<int, Panel> panels;
    int nextPanel = 1;
    int minimizeCount = 0;
    Presentation presentation = DefaultPresentation();
    std::vector<Monitor> monitors{{1, 32, 0, 0, 1080, 1920}};
    std::map<std::string, Font> metaFonts;
    std::vector<std::unique_ptr<RoutedMessage>> messagesInFlight;
    int nextMessageSerial = 1;
    std::map<int, int> inputContexts; // window -> context
    std::map<int, CompositionForm> compositionForms; // context -> form
    std::vector<CompositionPlacement> placements;
    unsigned generation = 0;
};

// The one model of the process.
Model &M();

} // namespace orrery::rt::state
