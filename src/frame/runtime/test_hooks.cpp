// SPDX-License-Identifier: MIT
// The test hooks: they reach into the run-time layer's state. Built into the
// test support library only, never into the release library or DLL.
#include "frame/runtime/test_hooks.h"

#include "frame/runtime/state.h"

#include "orrery.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace orrery::rt {

using state::M;
using state::S;

const std::vector<Popup> &PopupLog() { return M().popups; }
void ClearPopupLog() { M().popups.clear(); }
void ScriptConfirmAnswer(int answer) { M().confirmAnswers.push_back(answer); }
void SetPopupEcho(bool on) { M().echo = on; }
void SetPresentation(Presentation p) { M().presentation = p; }

// Clears testClock because Now() looks at it first; left set, the standing test clock would hide
// the new function. With nullptr here, both are off and Now() falls through to the real clock.
void SetClock(std::function<double()> clock) {
    M().testClock = false;
    M().clock = std::move(clock);
}
void SetTestClock(double seconds) {
    M().clock = nullptr;
    M().testClock = true;
    M().testTime = seconds;
}
// Timer() reads whichever clock is in use, so the move starts from its current reading: at 5.0,
// advancing by 2.5 pins the test clock at 7.5.
void AdvanceTestClock(double seconds) { SetTestClock(Timer() + seconds); }
void SetCalendarClock(std::function<std::time_t()> clock) { M().calendarClock = std::move(clock); }
void SetGlobalMouseState(const MouseState &m) { M().mouse = m; }
void SetMonitors(std::vector<Monitor> monitors) {
    M().monitors = std::move(monitors);
    // Without this flag Monitors() would overwrite the list with the system's own under kPerson.
    M().monitorsSet = true;
}
void SetSystemMetric(int index, int value) { M().metrics[index] = value; }
void SetTextMeasure(TextMeasure measure) { M().measure = std::move(measure); }

int SendWindowMessage(int panel, int message, int wParam, int lParam, int *handled) {
    if (handled)
        *handled = 0;
    auto &m = M();
    auto found = m.panels.find(panel);
    if (found == m.panels.end())
        return kInvalidPanel;
    if (found->second.routedMessages.count(message) && found->second.callback) {
        auto msg = std::make_unique<state::RoutedMessage>();
        msg->record[0] = message;
        msg->record[1] = wParam;
        msg->record[2] = lParam;
        msg->record[3] = 0;
        // The platform passes the record's address; it fits an int only in
        // a 32-bit build.
        if (sizeof(void *) == sizeof(int))
            msg->key = static_cast<int>(reinterpret_cast<std::intptr_t>(msg->record));
        else
            msg->key = m.nextMessageSerial++;
        // Copied out now, since msg is null after the move below.
        int key = msg->key;
        m.messagesInFlight.push_back(std::move(msg));
        int answer = CallPanelCallback(panel, QV_EVENT_WINDOW_MESSAGE, key, 0);
        int result = 0;
        // Searches by key instead of taking the last entry, because the callback may itself have
        // sent messages or reset the model. After a reset the record is gone and the result stays
        // 0.
        auto &flight = M().messagesInFlight;
        for (auto it = flight.begin(); it != flight.end(); ++it) {
            if ((*it)->key == key) {
                result = (*it)->record[3];
                flight.erase(it);
                break;
            }
        }
        if (answer != 0) {
            if (handled)
                *handled = 1;
            return result;
        }
    }
    auto again = M().panels.find(panel); // the callback may have discarded it
    if (again != M().panels.end() && message == kMsgSysCommand && wParam == kSysCommandMinimize)
        again->second.minimized = true;
    return 0;
}

void ResetModel() {
    bool echo = M().echo;
    unsigned generation = M().generation;
    // Saved because assigning a fresh Model reads the environment again and would undo a test's
    // SetPresentation.
    Presentation presentation = M().presentation;
    M() = state::Model();
    M().echo = echo;
    M().presentation = presentation;
    // Panel handles start at 1 again after a reset, so the raised generation is what tells an old
    // handle 1 from a new one.
    M().generation = generation + 1;
}

void FailAllocationAfter(int nth) { S().allocCountdown = nth; }
void FailNewAfter(int nth) { S().newCountdown = nth; }
// Each call counts as one allocation: armed with 3, it answers false, false, true, and then false
// until armed again.
bool NewFails() { return state::Fires(S().newCountdown); }
void FailFileOpAfter(FileOp op, int nth) { S().fileCountdown[static_cast<int>(op)] = nth; }
// Puts the countdowns back to 0 but carries attachFails over; that switch is changed through
// AttachFailsForTest.
void ResetFaultSeams() {
    bool attachFails = S().attachFails;
    S() = state::Seams();
    S().attachFails = attachFails;
}

void SetProjectDirOverride(const std::string &dir) { state::ProjectDirOverride() = dir; }

void AttachFailsForTest(bool fail) { S().attachFails = fail; }

} // namespace orrery::rt
