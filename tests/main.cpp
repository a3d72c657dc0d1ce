// SPDX-License-Identifier: MIT
// Test runner: the headless model keeps popups to itself during tests, and
// nothing is ever shown to a person.
#include <gtest/gtest.h>

#include "frame/runtime/test_hooks.h"
#include "ui/ui_kit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    orrery::rt::SetPresentation(orrery::rt::Presentation::kModel); // no test waits for a person
    orrery::rt::SetPopupEcho(false);
    // ORRERY_TEST_KIT=engine: the run with the engine adapter and the
    // stand-in engine beside the executable, where the user-interface suites
    // work on the stand-in's panels.
    const char *kit = std::getenv("ORRERY_TEST_KIT");
    if (kit && std::strcmp(kit, "engine") == 0) {
        std::string why;
        if (!orrery::test::ui::UseEngineKit(&why)) {
            std::fprintf(stderr, "ORRERY_TEST_KIT=engine: %s\n", why.c_str());
            return 1;
        }
        std::printf("user-interface suites on the stand-in engine through the engine adapter\n");
    }
    return RUN_ALL_TESTS();
}
