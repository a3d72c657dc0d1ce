// SPDX-License-Identifier: MIT
// The commands of the process and machine services.
#include "command.h"

#include "orrery.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace orrery::cli {

// The duplicate-instance check: the first run holds the instance for a
// while; a second run started meanwhile is told that one already runs.
int Instance(const Call &call) {
    long long seconds = call.args.empty() ? 30 : ParseInteger(call.args[0], "SECONDS", 0, 86400);
    if (QV_Check_DualAppInstance2())
        Failed("another orrery is running");
    Print("no other orrery is running; this one holds the check" +
          (seconds > 0 ? " for " + std::to_string(seconds) + " s" : std::string()) + "\n");
    std::fflush(stdout); // seen at once by whoever waits for it
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    return kDone;
}

} // namespace orrery::cli
