/* SPDX-License-Identifier: MIT */
// Hooks that tests use to drive the run-time layer: the popup log and
// scripted answers, the clock, the mouse, monitors, text measurement, the
// fault seams and a model reset. Only tests (and the model-kit build) include
// this header; the release library and DLL contain none of it.
//
// What these set is kept by the hooks themselves: a hook puts the tests'
// provider over the built-in model whenever the model serves (its table is
// the model's, with the popups, clocks, pointer, monitors, metrics and
// project folder answered by the hooks), and arms the seams of seams.h.
#pragma once

#include "frame/runtime/seams.h"
#include "frame/runtime/ui_model.h"

#include <functional>
#include <string>
#include <vector>

namespace orrery::rt {

struct Popup {
    enum Kind { kMessage, kConfirm } kind;
    std::string title; // CP949 bytes as passed
    std::string text;
    int answer; // ConfirmPopup's answer; 0 for a message
};
const std::vector<Popup> &PopupLog();
void ClearPopupLog();
// Queues the answer of a later ConfirmPopup; with none queued it answers 0.
void ScriptConfirmAnswer(int answer);
// When on, every popup of the model is also printed to standard error as
// UTF-8. On by default; test programs turn it off.
void SetPopupEcho(bool on);
// Selects who sees the popups (ui_model.h); test programs select kModel.
// A model reset keeps the choice.
void SetPresentation(Presentation p);

// Replaces the clock (seconds); nullptr restores the real one. Delay does
// not sleep under a replaced clock.
void SetClock(std::function<double()> clock);
// A test clock that stands still at seconds until set or advanced again;
// the model's waits (Delay) do not sleep under it but move it on by what
// they wait, so waits and timers run at once and give exact times.
void SetTestClock(double seconds);
// Moves the test clock on by seconds; with the real clock in use, the test
// clock first takes the real clock's reading.
void AdvanceTestClock(double seconds);
// Pins the calendar clock (time()); nullptr restores the real one.
void SetCalendarClock(std::function<std::time_t()> clock);
void SetGlobalMouseState(const MouseState &m);
// Sets the model's monitors; from then on they are the monitors on every
// target (until the model is reset).
void SetMonitors(std::vector<Monitor> monitors);
// Overrides one screen metric (GetSystemMetrics).
void SetSystemMetric(int index, int value);
using TextMeasure = std::function<TextSize(const Font &font, const std::string &text)>;
// nullptr restores the default metric.
void SetTextMeasure(TextMeasure measure);

// Delivers a window message to the panel's window, as the window system
// would. A message routed to the panel (RouteWinMsgToPanelCallback) goes to
// the panel callback as QV_EVENT_WINDOW_MESSAGE; when the callback answers
// nonzero the message is handled there, *handled (when not null) becomes 1
// and the result is the record's result. Otherwise the window handles it
// itself (the minimise system command minimises the panel), *handled becomes
// 0 and the result is 0. kInvalidPanel for a panel that does not exist.
int SendWindowMessage(int panel, int message, int wParam, int lParam, int *handled);

// Forgets every panel, control, popup, script, timer and setting of the
// model (tests start from a clean model).
void ResetModel();

// The project directory reported instead of the executable's; empty: back
// to the real one.
void SetProjectDirOverride(const std::string &dir);

// Makes the nth allocation from now (1 = the next) through Calloc/Malloc
// fail; 0 turns it off.
void FailAllocationAfter(int nth);
// Makes the nth allocation through operator new from now (1 = the next)
// throw std::bad_alloc, as a failed allocation inside the standard library
// does (a std::string growing, a map node); 0 turns it off. It takes effect
// in a program whose operator new asks NewFails() first, as the test
// program's does.
void FailNewAfter(int nth);
// True for the allocation through operator new that FailNewAfter armed.
bool NewFails();
// Makes the nth use of op (1 = the next) fail; 0 turns it off.
void FailFileOpAfter(FileOp op, int nth);
// Turns every armed seam off.
void ResetFaultSeams();

// Makes the next module attach fail.
void AttachFailsForTest(bool fail);

} // namespace orrery::rt
