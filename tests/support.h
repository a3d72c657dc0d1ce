// Helpers shared by the tests.
#pragma once

#include <gtest/gtest.h>

#include "frame/runtime/runtime.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace orrery::test {

// A fresh user-interface model and no pending fault for every test.
class ModelTest : public ::testing::Test {
  protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static void Clean() {
        rt::ResetModel();
        rt::FailAllocationAfter(0);
        rt::FailFileOpAfter(rt::FileOp::kOpenWrite, 0);
        rt::FailFileOpAfter(rt::FileOp::kWrite, 0);
        rt::FailFileOpAfter(rt::FileOp::kReplace, 0);
    }
};

// A path in the test's temporary directory, unique per test.
inline std::string TempPath(const std::string &name) {
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string base = ::testing::TempDir();
    return base + "orrery_" + info->test_suite_name() + "_" + info->name() + "_" + name;
}

inline std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace orrery::test
