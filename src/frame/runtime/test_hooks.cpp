// SPDX-License-Identifier: MIT
// The test hooks. What only tests set lives here, in the test support
// library, never in the release library or DLL:
//  - the bench: a provider over the built-in model (its table is the model's
//    with the popups, the clock, the pointer, the monitors, the screen
//    metrics and the project folder answered here), installed whenever the
//    model serves and a hook is used;
//  - the seams' countdowns and fixed readings, installed as the seam hooks.
// The hooks also reach into the model's own state (state.h) to arrange and
// inspect panels, as the platform's window system would.
#include "frame/runtime/test_hooks.h"

#include "frame/runtime/provider.h"
#include "frame/runtime/state.h"

#include "orrery.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <utility>

namespace orrery::rt {
namespace {

using state::M;

struct Bench {
    std::vector<Popup> popups;
    std::deque<int> confirmAnswers;
    bool echo = true;
    std::function<double()> clock;
    bool testClock = false; // the test clock is in use (SetTestClock)
    double testTime = 0.0;  // its reading
    MouseState mouse;
    bool monitorsSet = false;
    std::vector<Monitor> monitors;
    std::map<int, int> metrics; // overrides of GetSystemMetrics
    std::string projectDir;     // empty: the real one
};

Bench &B() {
    static Bench b;
    return b;
}

struct Seams {
    int allocCountdown = 0;
    int newCountdown = 0; // operator new (FailNewAfter)
    int fileCountdown[static_cast<int>(FileOp::kCount)] = {};
    bool attachFails = false;
    std::function<std::time_t()> calendarClock;
    TextMeasure measure;
};

Seams &S() {
    static Seams s;
    return s;
}

// Counts an armed countdown down; true at the use it names.
bool Fires(int &countdown) {
    if (countdown <= 0)
        return false;
    return --countdown == 0;
}

const SeamHooks kSeamHooks = {
    [] { return Fires(S().allocCountdown); },
    [](FileOp op) { return Fires(S().fileCountdown[static_cast<int>(op)]); },
    [] { return S().attachFails; },
    [](std::time_t *t) {
        if (!S().calendarClock)
            return false;
        *t = S().calendarClock();
        return true;
    },
    [](const Font &font, const std::string &text, TextSize *size) {
        if (!S().measure)
            return false;
        *size = S().measure(font, text);
        return true;
    },
};

Seams &ArmedSeams() {
    SetSeamHooks(&kSeamHooks);
    return S();
}

// --- the bench's entries ------------------------------------------------------

// A popup of the model presentation goes into the log. The model still
// tells it on standard error unless the echo is off, and shows it to a
// person in the person presentation (where nothing is logged).
bool Logged() { return M().presentation != Presentation::kPerson; }

void ORRERY_CALL BenchMessage(const char *title, const char *text) {
    if (!Logged() || B().echo)
        ModelRuntime().message_popup(title, text);
    if (Logged())
        B().popups.push_back(Popup{Popup::kMessage, title ? title : "", text ? text : "", 0});
}

int ORRERY_CALL BenchConfirm(const char *title, const char *text) {
    if (!Logged())
        return ModelRuntime().confirm_popup(title, text);
    int answer = 0;
    if (!B().confirmAnswers.empty()) {
        answer = B().confirmAnswers.front();
        B().confirmAnswers.pop_front();
    }
    if (B().echo)
        ModelRuntime().confirm_popup(title, text); // told; the model's own answer (no) is not taken
    B().popups.push_back(Popup{Popup::kConfirm, title ? title : "", text ? text : "", answer});
    return answer;
}

double ORRERY_CALL BenchTimer() {
    if (B().testClock)
        return B().testTime;
    return B().clock ? B().clock() : ModelRuntime().timer();
}

void ORRERY_CALL BenchDelay(double seconds) {
    if (!(seconds > 0))
        return;
    if (B().testClock) {
        B().testTime += seconds;
        return;
    }
    if (B().clock)
        return; // a replaced clock does not advance by sleeping
    ModelRuntime().delay(seconds);
}

int ORRERY_CALL BenchMouse(int *panel, int *x, int *y, int *left, int *right, int *keys) {
    ToTable(B().mouse, panel, x, y, left, right, keys);
    return 0;
}

int ORRERY_CALL BenchMonitors(OrreryMonitor *out, int capacity) {
    if (!B().monitorsSet)
        return ModelRuntime().get_monitors(out, capacity);
    return ToTable(B().monitors, out, capacity);
}

int ORRERY_CALL BenchMetrics(int index) {
    auto it = B().metrics.find(index);
    return it != B().metrics.end() ? it->second : ModelRuntime().get_system_metrics(index);
}

int ORRERY_CALL BenchProjectDir(char *dir, int size) {
    if (B().projectDir.empty())
        return ModelRuntime().get_project_dir(dir, size);
    CopyText(B().projectDir, dir, size);
    return 0;
}

const OrreryRuntime &BenchRuntime() {
    static const OrreryRuntime table = [] {
        OrreryRuntime t = ModelRuntime();
        t.message_popup = BenchMessage;
        t.confirm_popup = BenchConfirm;
        t.timer = BenchTimer;
        t.delay = BenchDelay;
        t.get_global_mouse_state = BenchMouse;
        t.get_monitors = BenchMonitors;
        t.get_system_metrics = BenchMetrics;
        t.get_project_dir = BenchProjectDir;
        return t;
    }();
    return table;
}

// The bench, put over the model when the model serves and the bench is not
// in place already (a test may have installed the model's own table, or
// another provider, which keeps its own test controls).
Bench &OverModel() {
    if (CurrentRuntime().message_popup != BenchMessage && ModelInUse())
        InstallRuntime(&BenchRuntime());
    return B();
}

} // namespace

const std::vector<Popup> &PopupLog() { return OverModel().popups; }
void ClearPopupLog() { OverModel().popups.clear(); }
void ScriptConfirmAnswer(int answer) { OverModel().confirmAnswers.push_back(answer); }
void SetPopupEcho(bool on) { OverModel().echo = on; }
void SetPresentation(Presentation p) {
    OverModel();
    M().presentation = p;
}

void SetClock(std::function<double()> clock) {
    Bench &b = OverModel();
    b.testClock = false;
    b.clock = std::move(clock);
}
void SetTestClock(double seconds) {
    Bench &b = OverModel();
    b.clock = nullptr;
    b.testClock = true;
    b.testTime = seconds;
}
void AdvanceTestClock(double seconds) { SetTestClock(Timer() + seconds); }
void SetCalendarClock(std::function<std::time_t()> clock) { ArmedSeams().calendarClock = std::move(clock); }
void SetGlobalMouseState(const MouseState &m) { OverModel().mouse = m; }
void SetMonitors(std::vector<Monitor> monitors) {
    Bench &b = OverModel();
    b.monitors = std::move(monitors);
    b.monitorsSet = true;
}
void SetSystemMetric(int index, int value) { OverModel().metrics[index] = value; }
void SetTextMeasure(TextMeasure measure) { ArmedSeams().measure = std::move(measure); }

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
    Bench &b = OverModel();
    bool echo = b.echo;
    std::string projectDir = std::move(b.projectDir);
    b = Bench();
    b.echo = echo;
    b.projectDir = std::move(projectDir);
    S().calendarClock = nullptr;
    S().measure = nullptr;
    unsigned generation = M().generation;
    Presentation presentation = M().presentation;
    M() = state::Model();
    M().presentation = presentation;
    M().generation = generation + 1;
}

void FailAllocationAfter(int nth) { ArmedSeams().allocCountdown = nth; }
void FailNewAfter(int nth) { S().newCountdown = nth; }
bool NewFails() { return Fires(S().newCountdown); }
void FailFileOpAfter(FileOp op, int nth) { ArmedSeams().fileCountdown[static_cast<int>(op)] = nth; }
void ResetFaultSeams() {
    Seams &s = S();
    s.allocCountdown = 0;
    s.newCountdown = 0;
    for (int &c : s.fileCountdown)
        c = 0;
}

void SetProjectDirOverride(const std::string &dir) { OverModel().projectDir = dir; }

void AttachFailsForTest(bool fail) { ArmedSeams().attachFails = fail; }

} // namespace orrery::rt
