// SPDX-License-Identifier: MIT
// Test runner: the headless model keeps popups to itself during tests, and
// nothing is ever shown to a person.
#include <gtest/gtest.h>

#include "frame/runtime/test_hooks.h"

#include <cstdlib>

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    orrery::rt::SetPresentation(orrery::rt::Presentation::kModel); // no test waits for a person
    orrery::rt::SetPopupEcho(false);
    return RUN_ALL_TESTS();
}
