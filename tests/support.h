// Helpers shared by the tests.
#pragma once

#include <gtest/gtest.h>

#include "frame/runtime/codepage.h"
#include "frame/runtime/os.h"
#include "frame/runtime/test_hooks.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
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
        rt::ResetFaultSeams();
    }
};

// Seeds of the property tests that go through files: file round trips are
// slow under wine, so the native runs carry the bulk.
#ifdef _WIN32
constexpr unsigned kFileSeeds = 300;
#else
constexpr unsigned kFileSeeds = 3000;
#endif

// A path in the test's temporary directory, unique per test.
inline std::string TempPath(const std::string &name) {
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string base = ::testing::TempDir();
    return base + "orrery_" + info->test_suite_name() + "_" + info->name() + "_" + name;
}

// Sets the process's time zone (a POSIX TZ text such as "KST-9", which both
// C libraries read) while the object lives, then restores the previous one.
class ScopedTimeZone {
  public:
    ScopedTimeZone() {
        const char *old = std::getenv("TZ");
        hadZone_ = old != nullptr;
        if (old)
            oldZone_ = old;
    }
    ~ScopedTimeZone() {
        if (hadZone_)
            Set(oldZone_.c_str());
        else
            Put("");
    }
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

    void Set(const char *zone) { Put(zone); }

  private:
    static void Put(const char *zone) {
#if defined(_WIN32)
        _putenv_s("TZ", zone);
        _tzset();
#else
        if (*zone)
            setenv("TZ", zone, 1);
        else
            unsetenv("TZ");
        tzset();
#endif
    }
    bool hadZone_ = false;
    std::string oldZone_;
};

inline std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace orrery::test
