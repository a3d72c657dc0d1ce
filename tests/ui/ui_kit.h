// SPDX-License-Identifier: MIT
// The operations the user-interface tests use to arrange and inspect the
// panels and controls of the model that serves the library's calls, beside
// the run-time operations that reach it through the provider table
// (rt::NewPanel, rt::GetCtrlVal, ...).
//
// The test executable runs the user-interface suites twice in the 32-bit
// session: on its own built-in model, where these are the model's test
// hooks, and with the engine adapter installed, where the panels live in the
// stand-in engine's model and these reach that model through the stand-in
// (StandIn_TestKit). The tests call them as ui::X in place of rt::X.
#pragma once

#include "frame/runtime/test_hooks.h"
#include "frame/runtime/ui_model.h"

#include <string>
#include <utility>
#include <vector>

namespace orrery::test::ui {

struct Kit {
    void (*resetModel)();
    void (*setTestClock)(double seconds);
    void (*advanceTestClock)(double seconds);
    void (*setTextMeasure)(rt::TextMeasure measure);
    void (*setMonitors)(std::vector<rt::Monitor> monitors);
    void (*setGlobalMouseState)(const rt::MouseState &m);
    void (*setSystemMetric)(int index, int value);
    int (*sendWindowMessage)(int panel, int message, int wParam, int lParam, int *handled);
    int (*installPanelCallback)(int panel, rt::PanelCallback cb, void *callbackData);
    int (*callPanelCallback)(int panel, int event, int eventData1, int eventData2);
    bool (*panelMinimized)(int panel);
    int (*minimizeCount)();
    const std::vector<rt::CompositionPlacement> &(*compositionPlacements)();
    std::vector<int> (*panelControls)(int panel);
    int (*insertListItem)(int panel, int control, int index, const char *label, const rt::Value &v);
    int (*insertTextBoxLine)(int panel, int control, int index, const char *text);
    int (*getCtrlIndex)(int panel, int control, int *index);
    int (*setTableSize)(int panel, int control, int rows, int columns);
    int (*setActiveTableCell)(int panel, int control, int column, int row);
    int (*setTableCellVal)(int panel, int control, int column, int row, const rt::Value &v);
    bool (*builtInCtrlMenuItemHidden)(int panel, int control, int item);
    int (*getGraphPlots)(int panel, int control, std::vector<rt::Plot> *plots);
    int (*getAxisScalingMode)(int panel, int control, int axis, int *mode, double *min, double *max);
};

// The kit of the model compiled into the calling module: the test
// executable's own, or (compiled into the stand-in engine) the stand-in's.
inline Kit OwnKit() {
    Kit k{};
    k.resetModel = &rt::ResetModel;
    k.setTestClock = &rt::SetTestClock;
    k.advanceTestClock = &rt::AdvanceTestClock;
    k.setTextMeasure = &rt::SetTextMeasure;
    k.setMonitors = &rt::SetMonitors;
    k.setGlobalMouseState = &rt::SetGlobalMouseState;
    k.setSystemMetric = &rt::SetSystemMetric;
    k.sendWindowMessage = &rt::SendWindowMessage;
    k.installPanelCallback = &rt::InstallPanelCallback;
    k.callPanelCallback = &rt::CallPanelCallback;
    k.panelMinimized = &rt::PanelMinimized;
    k.minimizeCount = &rt::MinimizeCount;
    k.compositionPlacements = &rt::CompositionPlacements;
    k.panelControls = &rt::PanelControls;
    k.insertListItem = &rt::InsertListItem;
    k.insertTextBoxLine = &rt::InsertTextBoxLine;
    k.getCtrlIndex = &rt::GetCtrlIndex;
    k.setTableSize = &rt::SetTableSize;
    k.setActiveTableCell = &rt::SetActiveTableCell;
    k.setTableCellVal = &rt::SetTableCellVal;
    k.builtInCtrlMenuItemHidden = &rt::BuiltInCtrlMenuItemHidden;
    k.getGraphPlots = &rt::GetGraphPlots;
    k.getAxisScalingMode = &rt::GetAxisScalingMode;
    return k;
}

// The kit of the model that serves the library's calls.
const Kit &K();
// Which model serves: "model" (the executable's own) or "engine".
const char *KitName();

// Makes the engine adapter's stand-in the model the suites work on. Needs
// the adapter installed (orrery_engine.dll beside the executable) and the
// stand-in engine behind it; on failure, says why in *why and changes
// nothing. Windows only.
bool UseEngineKit(std::string *why);

// A fresh model: the executable's own, and the stand-in's when it serves.
void ResetModels();

inline void ResetModel() { ResetModels(); }
inline void SetTestClock(double seconds) { K().setTestClock(seconds); }
inline void AdvanceTestClock(double seconds) { K().advanceTestClock(seconds); }
inline void SetTextMeasure(rt::TextMeasure measure) { K().setTextMeasure(std::move(measure)); }
inline void SetMonitors(std::vector<rt::Monitor> monitors) { K().setMonitors(std::move(monitors)); }
inline void SetGlobalMouseState(const rt::MouseState &m) { K().setGlobalMouseState(m); }
inline void SetSystemMetric(int index, int value) { K().setSystemMetric(index, value); }
inline int SendWindowMessage(int panel, int message, int wParam, int lParam, int *handled) {
    return K().sendWindowMessage(panel, message, wParam, lParam, handled);
}
inline int InstallPanelCallback(int panel, rt::PanelCallback cb, void *callbackData) {
    return K().installPanelCallback(panel, cb, callbackData);
}
inline int CallPanelCallback(int panel, int event, int eventData1 = 0, int eventData2 = 0) {
    return K().callPanelCallback(panel, event, eventData1, eventData2);
}
inline bool PanelMinimized(int panel) { return K().panelMinimized(panel); }
inline int MinimizeCount() { return K().minimizeCount(); }
inline const std::vector<rt::CompositionPlacement> &CompositionPlacements() { return K().compositionPlacements(); }
inline std::vector<int> PanelControls(int panel) { return K().panelControls(panel); }
inline int InsertListItem(int panel, int control, int index, const char *label, const rt::Value &v) {
    return K().insertListItem(panel, control, index, label, v);
}
inline int InsertTextBoxLine(int panel, int control, int index, const char *text) {
    return K().insertTextBoxLine(panel, control, index, text);
}
inline int GetCtrlIndex(int panel, int control, int *index) { return K().getCtrlIndex(panel, control, index); }
inline int SetTableSize(int panel, int control, int rows, int columns) {
    return K().setTableSize(panel, control, rows, columns);
}
inline int SetActiveTableCell(int panel, int control, int column, int row) {
    return K().setActiveTableCell(panel, control, column, row);
}
inline int SetTableCellVal(int panel, int control, int column, int row, const rt::Value &v) {
    return K().setTableCellVal(panel, control, column, row, v);
}
inline bool BuiltInCtrlMenuItemHidden(int panel, int control, int item) {
    return K().builtInCtrlMenuItemHidden(panel, control, item);
}
inline int GetGraphPlots(int panel, int control, std::vector<rt::Plot> *plots) {
    return K().getGraphPlots(panel, control, plots);
}
inline int GetAxisScalingMode(int panel, int control, int axis, int *mode, double *min, double *max) {
    return K().getAxisScalingMode(panel, control, axis, mode, min, max);
}

} // namespace orrery::test::ui
