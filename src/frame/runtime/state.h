// The state of the run-time layer, shared by its implementation and the test
// hooks (test_hooks.cpp). Nothing outside src/frame/runtime/ includes it.
#pragma once

#include "frame/runtime/test_hooks.h"

#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orrery::rt::state {

struct ListItem {
    std::string label;
    Value value;
};

struct Control {
    std::map<int, Value> attrs;
    CtrlCallback callback = nullptr;
    void *callbackData = nullptr;
    std::vector<ListItem> items;
    int listIndex = -1;
    std::vector<std::string> lines;
    double lastFired = 0.0;
};

struct Panel {
    int parent = 0;
    std::map<int, Value> attrs;
    std::map<int, Control> controls;
    int nextControl = 2;
};

// The presentation of a new process: kModel when the environment variable
// ORRERY_PRESENTATION is "model", else kPerson.
Presentation DefaultPresentation();

struct Model {
    std::map<int, Panel> panels;
    int nextPanel = 1;
    int minimizeCount = 0;
    std::vector<Popup> popups;
    std::deque<int> confirmAnswers;
    bool echo = true;
    Presentation presentation = DefaultPresentation();
    std::function<double()> clock;
    double testTime = 0.0; // the reading of the test clock (SetTestClock)
    std::function<std::time_t()> calendarClock;
    MouseState mouse;
    std::vector<Monitor> monitors{{1, 32, 0, 0, 1080, 1920}};
    bool monitorsSet = false; // a test has set the monitors
    TextMeasure measure;
};

// The one model of the process.
Model &M();

// The armed fault seams: countdowns to the failing use, 0 for none.
struct Seams {
    int allocCountdown = 0;
    int fileCountdown[static_cast<int>(FileOp::kCount)] = {};
    bool attachFails = false;
};
Seams &S();

// The project directory that tests report instead of the executable's.
std::string &ProjectDirOverride();

} // namespace orrery::rt::state
