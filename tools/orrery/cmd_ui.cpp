// Commands that show the user-interface helpers at work on the library's
// headless model, driven through the model kit as a host's test would.
#include "command.h"

#include "orrery.h"
#include "orrery_model.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace orrery::cli {
namespace {

// Scripts a session on the headless model and prints what the user-interface helpers did to it. Ui
// sets up one panel with DragPanelCB as its callback, feeds it mouse states and clock steps, then
// has the composition window placed for each text justification. DragPanelCB hands every event
// straight to QV_DragPanel, and the movement after the click comes from the timers Ui fires. The
// model is shared state, so Ui resets it before and after.
int ORRERY_CALL DragPanelCB(int panel, int event, void *, int, int) {
    QV_DragPanel(panel, event);
    return 0;
}

void PrintPosition(const char *what, int panel) {
    int top = 0, left = 0;
    OrreryModel_GetPanelInt(panel, QV_ATTR_TOP, &top);
    OrreryModel_GetPanelInt(panel, QV_ATTR_LEFT, &left);
    std::printf("  %-40s panel at top %d, left %d\n", what, top, left);
}

// Reads the newest composition record, so it must follow a QVIMM_AdjustIMMPosition call.
void PrintPlacement(const char *what) {
    OrreryModel_Composition at{};
    OrreryModel_GetComposition(OrreryModel_CompositionCount() - 1, &at);
    std::printf("  %-40s composition window at %d,%d\n", what, at.x, at.y);
}

// Drags a panel with a scripted mouse, then places the composition window
// in a string control: left-justified (caret at CARET), right-justified and
// centred, in the model's metric of 7 pixels a byte.
int Ui(const Args &args) {
    int caret = args.empty() ? 5 : std::atoi(args[0].c_str());
    // Both ends are valid: 0 is before the H and 12 after the last of the twelve bytes.
    if (caret < 0 || caret > 12) {
        std::fprintf(stderr, "orrery ui: the caret lies in 0..12 (the text is \"Hello, world\")\n");
        return 2;
    }
    OrreryModel_Reset();
    OrreryModel_SetClock(0.0);
    int panel = OrreryModel_NewPanel(0, "Editor", 200, 300, 240, 320);
    OrreryModel_InstallPanelCallback(panel, DragPanelCB, nullptr);
    std::printf("dragging a panel by its body (timer every 0.01 s):\n");
    PrintPosition("before:", panel);
    OrreryModel_SetMouse(panel, 100, 100, 1, 0, 0);
    OrreryModel_CallPanelCallback(panel, QV_EVENT_LEFT_CLICK, 0, 0);
    OrreryModel_SetMouse(panel, 110, 95, 1, 0, 0);
    // The 0.02 s step exceeds the timer's 0.01 s period; without it no tick would be due when the
    // timers fire.
    OrreryModel_AdvanceClock(0.02);
    OrreryModel_FireDueTimers();
    PrintPosition("button down at 100,100, mouse 110,95:", panel);
    // No release event is sent: only a tick can notice the button is up, so one runs here before
    // the mouse goes to 300,300.
    OrreryModel_SetMouse(panel, 110, 95, 0, 0, 0);
    OrreryModel_AdvanceClock(0.02);
    OrreryModel_FireDueTimers();
    OrreryModel_SetMouse(panel, 300, 300, 0, 0, 0);
    OrreryModel_AdvanceClock(0.02);
    OrreryModel_FireDueTimers();
    PrintPosition("released, mouse 300,300:", panel);

    std::printf("composition window in a string control at left 100, top 50, 200 by 20,\n"
                "holding \"Hello, world\" (84 pixels), caret after %d bytes:\n",
                caret);
    int edit = OrreryModel_NewControl(panel, QV_CTRL_STRING_STYLE, "", 50, 100, 20, 200);
    OrreryModel_SetCtrlText(panel, edit, QV_ATTR_CTRL_VAL, "Hello, world");
    OrreryModel_SetCtrlInt(panel, edit, QV_ATTR_CARET_INDEX, caret);
    struct {
        int justify;
        const char *what;
    } justifications[] = {{QV_JUSTIFY_LEFT, "left-justified:"},
                          {QV_JUSTIFY_RIGHT, "right-justified:"},
                          {QV_JUSTIFY_CENTER, "centred:"}};
    for (const auto &j : justifications) {
        OrreryModel_SetCtrlInt(panel, edit, QV_ATTR_TEXT_JUSTIFY, j.justify);
        QVIMM_AdjustIMMPosition(panel, edit, QV_EVENT_KEYPRESS);
        PrintPlacement(j.what);
    }
    // The same text and caret in a control 30 high instead of 20, to compare how the height
    // affects the placement.
    int tall = OrreryModel_NewControl(panel, QV_CTRL_STRING_STYLE, "", 90, 100, 30, 200);
    OrreryModel_SetCtrlText(panel, tall, QV_ATTR_CTRL_VAL, "Hello, world");
    OrreryModel_SetCtrlInt(panel, tall, QV_ATTR_CARET_INDEX, caret);
    QVIMM_AdjustIMMPosition(panel, tall, QV_EVENT_KEYPRESS);
    PrintPlacement("another, top 90 and 30 high:");
    OrreryModel_Reset();
    return 0;
}

Registration ui({"ui", "[CARET]", "drag a panel and place the composition window on the headless model", Ui, "5"});

} // namespace
} // namespace orrery::cli
