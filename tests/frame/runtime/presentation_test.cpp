// SPDX-License-Identifier: MIT
// Who sees the popups: the recorded model in tests, a person elsewhere; the
// terminal question of Linux hosts.
#include "orrery.h"

#include "support.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace orrery::test {
namespace {

using ::testing::ExitedWithCode;

class Presentation : public ModelTest {};

// The choice between model and person is not part of the model's state, so a test that changes it
// must put it back itself.
TEST_F(Presentation, TestProgramsUseTheRecordedModel) {
    EXPECT_EQ(rt::CurrentPresentation(), rt::Presentation::kModel);
    rt::ResetModel(); // a model reset keeps the choice
    EXPECT_EQ(rt::CurrentPresentation(), rt::Presentation::kModel);
}

#if !defined(_WIN32)
// Puts the model back after a test that shows popups to a person.
struct PersonPresentation {
    PersonPresentation() { rt::SetPresentation(rt::Presentation::kPerson); }
    // Done in the destructor, so the model returns even when a failed ASSERT leaves the test
    // early; otherwise later tests would show their popups for real.
    ~PersonPresentation() { rt::SetPresentation(rt::Presentation::kModel); }
};

TEST_F(Presentation, APersonReadsMessagesOnStandardError) {
    PersonPresentation person;
    ::testing::internal::CaptureStderr();
    // The texts go in with two bytes per Korean character and come out on standard error as UTF-8.
    rt::MessagePopup("\xC1\xA4\xBA\xB8", "\xC7\xD1\xB1\xDB"); // 정보, 한글
    std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown, u8"[message] 정보: 한글\n");
    EXPECT_TRUE(rt::PopupLog().empty()); // nothing recorded
}

TEST_F(Presentation, AQuestionWithoutATerminalIsAnsweredNo) {
    // The statement runs in a child process, so replacing standard input and the presentation does
    // not affect the other tests. Exit code 7 stands for the answer no.
    EXPECT_EXIT(
        {
            int devnull = open("/dev/null", O_RDONLY);
            dup2(devnull, STDIN_FILENO);
            rt::SetPresentation(rt::Presentation::kPerson);
            std::exit(rt::ConfirmPopup("Q", "overwrite?") == 0 ? 7 : 1);
        },
        ExitedWithCode(7), "\\[confirm\\] Q: overwrite\\? \\[no terminal: no\\]");
}

TEST(TerminalQuestion, ReadsOneLineFromATerminal) {
    // Yes is "y" or "yes" in either case, with trailing blanks allowed. Everything else, an empty
    // line included, means no.
    struct Case {
        const char *typed;
        int answer;
    } cases[] = {
        {"y\n", 1}, {"Y\n", 1}, {"yes\n", 1}, {"YeS \n", 1}, {"n\n", 0}, {"\n", 0}, {"yess\n", 0}, {"x y\n", 0},
    };
    int out = open("/dev/null", O_WRONLY);
    ASSERT_GE(out, 0);
    for (const Case &c : cases) {
        // A pseudo-terminal passes the terminal check that a pipe fails. O_NOCTTY keeps it from
        // becoming the test's controlling terminal.
        int master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
        ASSERT_GE(terminal, 0);
        // The answer is typed before the question is asked, so the read finds a full line waiting
        // and one thread is enough.
        ASSERT_EQ(write(master, c.typed, std::char_traits<char>::length(c.typed)),
                  static_cast<ssize_t>(std::char_traits<char>::length(c.typed)));
        EXPECT_EQ(rt::AskOnTerminal(terminal, out, "sure?"), c.answer) << c.typed;
        close(terminal);
        close(master);
    }
    close(out);
}

TEST(TerminalQuestion, IsNotAskedWhereThereIsNoTerminal) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "y\n", 2), 2);
    // -1 means the question was not put at all, as distinct from 0 for no, even though a "y" is
    // waiting in the pipe.
    EXPECT_EQ(rt::AskOnTerminal(fds[0], fds[1], "sure?"), -1);
    close(fds[0]);
    close(fds[1]);
}
#endif

} // namespace
} // namespace orrery::test
