// Commands that show the process and machine services at work.
#include "command.h"

#include "orrery.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace orrery::cli {
namespace {

// The duplicate-instance check: the first run holds the instance for a
// while; a second run started meanwhile is told that one already runs.
int Instance(const Args &args) {
    long seconds = 30;
    if (args.size() > 1 || (args.size() == 1 && (seconds = std::strtol(args[0].c_str(), nullptr, 10)) < 0)) {
        std::fprintf(stderr, "usage: orrery instance [SECONDS]   (how long to hold the instance; default 30)\n");
        return 2;
    }
    if (QV_Check_DualAppInstance2()) {
        std::printf("another orrery instance is running\n");
        return 1;
    }
    std::printf("no other orrery instance runs; this one holds it");
    if (seconds > 0)
        std::printf(" for %ld s (start `orrery instance` again meanwhile)", seconds);
    std::printf("\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    return 0;
}

Registration instance({"instance", "[SECONDS]", "check for another running instance, then hold this one", Instance,
                       "0"});

} // namespace
} // namespace orrery::cli
