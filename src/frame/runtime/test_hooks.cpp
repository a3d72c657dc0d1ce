// The test hooks: they reach into the run-time layer's state. Built into the
// test support library only, never into the release library or DLL.
#include "frame/runtime/test_hooks.h"

#include "frame/runtime/state.h"

#include <utility>

namespace orrery::rt {

using state::M;
using state::S;

const std::vector<Popup> &PopupLog() { return M().popups; }
void ClearPopupLog() { M().popups.clear(); }
void ScriptConfirmAnswer(int answer) { M().confirmAnswers.push_back(answer); }
void SetPopupEcho(bool on) { M().echo = on; }
void SetPresentation(Presentation p) { M().presentation = p; }

void SetClock(std::function<double()> clock) { M().clock = std::move(clock); }
void SetTestClock(double seconds) {
    M().testTime = seconds;
    M().clock = [] { return M().testTime; };
}
void AdvanceTestClock(double seconds) { SetTestClock(Timer() + seconds); }
void SetCalendarClock(std::function<std::time_t()> clock) { M().calendarClock = std::move(clock); }
void SetGlobalMouseState(const MouseState &m) { M().mouse = m; }
void SetMonitors(std::vector<Monitor> monitors) {
    M().monitors = std::move(monitors);
    M().monitorsSet = true;
}
void SetTextMeasure(TextMeasure measure) { M().measure = std::move(measure); }

void ResetModel() {
    bool echo = M().echo;
    Presentation presentation = M().presentation;
    M() = state::Model();
    M().echo = echo;
    M().presentation = presentation;
}

void FailAllocationAfter(int nth) { S().allocCountdown = nth; }
void FailFileOpAfter(FileOp op, int nth) { S().fileCountdown[static_cast<int>(op)] = nth; }
void ResetFaultSeams() {
    bool attachFails = S().attachFails;
    S() = state::Seams();
    S().attachFails = attachFails;
}

void SetProjectDirOverride(const std::string &dir) { state::ProjectDirOverride() = dir; }

void AttachFailsForTest(bool fail) { S().attachFails = fail; }

} // namespace orrery::rt
