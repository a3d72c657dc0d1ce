/* SPDX-License-Identifier: MIT */
// Helpers shared by the tests.
#pragma once

#include <gtest/gtest.h>

#include "frame/runtime/codepage.h"
#include "frame/runtime/os.h"
#include "frame/runtime/test_hooks.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#if !defined(_WIN32)
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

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

#if !defined(_WIN32)
// Runs work in a child process that gets seconds to finish and returns the
// text work gave, so that a call which would wait for ever fails its test
// instead of hanging the suite: "(timed out)" when the child had to be
// stopped, "(died)" when it ended any other way. work runs in the child's
// copy of the process: it reports what it sees through its text only.
inline std::string InChild(const std::function<std::string()> &work, unsigned seconds = 10) {
    int fds[2];
    if (pipe(fds) != 0)
        return "(no pipe)";
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return "(no fork)";
    }
    if (pid == 0) {
        close(fds[0]);
        alarm(seconds);
        std::string answer = work();
        for (std::size_t at = 0; at < answer.size();) {
            ssize_t n = write(fds[1], answer.data() + at, answer.size() - at);
            if (n <= 0)
                _exit(2);
            at += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string answer;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) != 0;) {
        if (n > 0)
            answer.append(buf, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        return "(timed out)";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "(died)";
    return answer;
}
#endif

} // namespace orrery::test
