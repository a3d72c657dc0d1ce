// SPDX-License-Identifier: MIT
// The fixture of the user-interface suites.
#pragma once

#include "support.h"
#include "ui/ui_kit.h"

namespace orrery::test {

// A fresh model that serves the library's calls, and no pending fault, for
// every test of the user-interface suites.
class UiTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        ui::ResetModels();
    }
    void TearDown() override {
        ui::ResetModels();
        ModelTest::TearDown();
    }
};

} // namespace orrery::test
