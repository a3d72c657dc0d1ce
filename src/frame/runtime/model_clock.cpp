// SPDX-License-Identifier: MIT
// The headless model: timers, waits and the clocks.
#include "frame/runtime/model_internal.h"

#include <thread>

namespace orrery::rt {

using namespace detail;

int model::ProcessSystemEvents() {
    // Collect first: a callback may create or discard controls.
    struct Due {
        int panel, control;
    };
    std::vector<Due> due;
    double now = Now();
    for (auto &[ph, p] : M().panels) {
        for (auto &[ch, c] : p.controls) {
            if (IntAttr(c.attrs, kAttrStyle) != kTimerStyle || !IntAttr(c.attrs, kAttrEnabled))
                continue;
            auto interval = c.attrs.find(kAttrInterval);
            if (interval != c.attrs.end() && now - c.lastFired >= AsDouble(interval->second)) {
                c.lastFired = now;
                due.push_back({ph, ch});
            }
        }
    }
    for (const Due &d : due)
        CallCtrlCallback(d.panel, d.control, kEventTimerTick);
    return static_cast<int>(due.size());
}

void model::Delay(double seconds) {
    if (!(seconds > 0))
        return;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

double model::Timer() { return RealClock(); }

std::time_t CurrentTime() { return CalendarTime(); }

} // namespace orrery::rt
