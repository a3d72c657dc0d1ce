/* SPDX-License-Identifier: MIT */
// The process-wide state of the user-interface helpers, in one context: the
// panel drag, the composition window and the timer that repeats its
// placement. It names panels and controls of the provider in use, so it
// starts over, all of it at once, when that provider or its model starts
// over (another provider installed, the model reset by a test).
#pragma once

#include "frame/runtime/ui_model.h"

namespace orrery::ui {

// The one drag of the process. `panel` is the panel clicked last for
// dragging and `timer` the timer control on it (0 when none); top and left
// are the panel's position as it follows the mouse, mouseX and mouseY the
// last mouse position on the screen, buttonDown 1 while a drag is on.
struct DragState {
    int panel = 0;
    int timer = 0;
    int top = 0, left = 0;
    int mouseX = 0, mouseY = 0;
    int buttonDown = 0;
};

// The composition window of the process: the current panel, its system
// window and that window's input context (kept until another panel becomes
// current), the composition form as last read back, the current control
// with its style and geometry (read when the control or the panel changes),
// and the rectangle of the table cell measured last.
struct CompositionState {
    int window = 0;
    int context = 0;
    rt::CompositionForm form;
    int panel = 0;
    int control = 0;
    int style = 0;
    int top = 0, left = 0, width = 0, height = 0;
    rt::Rect cell{0, 0, 0, 0};
};

// The timer that repeats the placement: the panel holding it and its
// identifier (0 when none).
struct FocusTimer {
    int panel = 0;
    int control = 0;
};

struct UiState {
    DragState drag;
    CompositionState composition;
    FocusTimer focusTimer;
};

// The one context of the process, as it stands since the provider or its
// model last started over.
inline UiState &Ui() {
    static UiState state;
    static unsigned generation = rt::ModelGeneration();
    const unsigned now = rt::ModelGeneration();
    if (now != generation) {
        state = UiState();
        generation = now;
    }
    return state;
}

} // namespace orrery::ui
