// SPDX-License-Identifier: MIT
// Process and machine services: the instance check across processes, the
// adapter address, the start-with-the-system entry and the monitor list.
#if defined(_WIN32)
#include <windows.h>
#endif

#include "orrery.h"

#include "support.h"

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#if !defined(_WIN32)
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
// POSIX leaves it to the program to declare this pointer itself. RoleProcess hands it to
// posix_spawn, so a child starts with the variables as ScopedEnv has just set them.
extern char **environ;
#endif

namespace orrery::test {
namespace {

using ::testing::ExitedWithCode;

// Sets an environment variable while the object lives.
class ScopedEnv {
  public:
    // The old value is copied before Put runs, because the pointer from getenv may no longer hold
    // once the variable changes. Only the pointer to name is kept, so name must outlive the
    // object; the callers pass literals and static constants.
    ScopedEnv(const char *name, const std::string &value) : name_(name) {
        const char *old = std::getenv(name);
        had_ = old != nullptr;
        if (old)
            old_ = old;
        Put(value.c_str());
    }
    // Objects for the same variable may be nested: they are destroyed in reverse order, so the
    // inner one brings back the outer one's value, and the outer one the value from before both.
    ~ScopedEnv() {
        if (had_)
            Put(old_.c_str());
        else
            Put(nullptr);
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

  private:
    // A null value removes the variable. On Windows the C runtime and the system keep separate
    // copies of the environment, so both are changed; _putenv_s removes a variable when it is
    // given an empty value.
    void Put(const char *value) {
#if defined(_WIN32)
        _putenv_s(name_, value ? value : "");
        SetEnvironmentVariableA(name_, value); // what a child process inherits
#else
        if (value)
            setenv(name_, value, 1);
        else
            unsetenv(name_);
#endif
    }
    const char *name_;
    // Tells a variable that was set to an empty value from one that was not set at all; old_ is
    // empty in both cases, but only the second must be removed again.
    bool had_ = false;
    std::string old_;
};

// ---------------------------------------------------------------------------
// The instance check: other processes of this test program play the parts.

constexpr const char kRoleVariable[] = "ORRERY_INSTANCE_ROLE";
constexpr const char kDirVariable[] = "ORRERY_INSTANCE_DIR";
// Has to spell the suite and test name of the TEST below exactly. With a name that matches
// nothing, the child would run no test and its part would never be played.
constexpr const char kRoleTest[] = "SystemInstanceRole.DISABLED_Play";

// Writes bytes to path in one step: a reader that sees the name sees the
// whole text (the parent polls for the name, then reads).
void PublishFile(const std::string &path, const std::string &bytes) {
    // The partial text lives under another name in the same folder, so the rename moves no data
    // and a poller looking for path cannot meet a half-written file.
    const std::string part = path + ".part";
    WriteFile(part, bytes);
    std::rename(part.c_str(), path.c_str());
}

bool WaitForFile(const std::string &path) {
    // 6000 rounds of 20 ms make 120 s. A false result means the time ran out, so a holder whose
    // release file never appears still comes to an end.
    for (int i = 0; i < 6000; ++i) { // two minutes at most: a slow emulated start
        if (rt::GetFileAttrs(path) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The text published at path, once it can be read; empty after two minutes.
// On Windows the name can appear while the rename still holds the file open
// for deleting, and a reader that does not share deleting is refused then:
// reading too early gives nothing, not a wrong text.
std::string WaitForText(const std::string &path) {
    for (int i = 0; i < 6000; ++i) {
        std::string text = ReadFile(path);
        if (!text.empty())
            return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
}

// A process of this test program that plays role (see PlayRole below); its
// standard output is dropped and its standard error kept in errorPath.
class RoleProcess {
  public:
    RoleProcess(const std::string &role, const std::string &dir, const std::string &errorPath) {
        ScopedEnv roleEnv(kRoleVariable, role);
        ScopedEnv dirEnv(kDirVariable, dir);
        const std::string exe = rt::ExecutablePath();
        const std::string filter = std::string("--gtest_filter=") + kRoleTest;
#if defined(_WIN32)
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE out = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
        HANDLE err = CreateFileA(errorPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
        STARTUPINFOA si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        si.hStdOutput = out;
        si.hStdError = err;
        std::string command = "\"" + exe + "\" " + filter + " --gtest_also_run_disabled_tests";
        PROCESS_INFORMATION pi{};
        // Under emulation a start can fail while the machine is short of
        // memory; that is not what these tests are about, so try again.
        for (int attempt = 0; attempt < 3 && !started_; ++attempt) {
            started_ = CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi) != 0;
            if (!started_) {
                error_ = "CreateProcess failed with error " + std::to_string(GetLastError());
                Sleep(500);
            }
        }
        CloseHandle(out);
        CloseHandle(err);
        if (started_) {
            CloseHandle(pi.hThread);
            process_ = pi.hProcess;
        }
#else
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::string also = "--gtest_also_run_disabled_tests";
        char *argv[] = {const_cast<char *>(exe.c_str()), const_cast<char *>(filter.c_str()), &also[0], nullptr};
        int e = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, environ);
        started_ = e == 0;
        if (!started_)
            error_ = std::string("posix_spawn: ") + std::strerror(e);
        posix_spawn_file_actions_destroy(&actions);
#endif
    }
    ~RoleProcess() { Wait(); }
    RoleProcess(const RoleProcess &) = delete;
    RoleProcess &operator=(const RoleProcess &) = delete;

    bool Started() const { return started_; }
    // Why the process did not start.
    const std::string &Error() const { return error_; }

    // The exit code; -1000 when the process never started.
    int Wait() {
        if (!started_)
            return -1000;
        // The system can be asked only once: waitpid reaps the child, and on Windows the handle is
        // closed. Later calls, such as the one from the destructor after an explicit Wait, return
        // the stored code.
        if (!waited_) {
            waited_ = true;
#if defined(_WIN32)
            WaitForSingleObject(process_, INFINITE);
            DWORD code = 0;
            GetExitCodeProcess(process_, &code);
            CloseHandle(process_);
            code_ = static_cast<int>(code);
#else
            int status = 0;
            waitpid(pid_, &status, 0);
            // A child ended by a signal has no exit status. -2000 lies outside 0 to 255, so it
            // cannot be mistaken for one.
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -2000;
#endif
        }
        return code_;
    }

  private:
    bool started_ = false;
    std::string error_;
    bool waited_ = false;
    int code_ = 0;
#if defined(_WIN32)
    HANDLE process_ = nullptr;
#else
    pid_t pid_ = 0;
#endif
};

// The parts, played in a process of its own (the test is disabled, so an
// ordinary run leaves it out):
//   hold:   check (and so become the running instance), write "ready" with
//           "alone" or "not alone", then wait until "release" appears;
//   check:  QV_Check_DualAppInstance, then exit with 7 if it returned;
//   check2: exit with the result of QV_Check_DualAppInstance2.
// Popups go to standard error.
TEST(SystemInstanceRole, DISABLED_Play) {
    // Without both variables the test was not started by RoleProcess, for example when somebody
    // runs the disabled tests by hand. It then skips instead of taking a part.
    const char *role = std::getenv(kRoleVariable);
    const char *dir = std::getenv(kDirVariable);
    if (!role || !dir)
        GTEST_SKIP() << "plays a part in SystemInstance.ASecondProcessIsSeen only";
    rt::SetPopupEcho(true);
    const std::string r = role;
    if (r == "hold") {
        // The holder uses the variant that returns its result, because QV_Check_DualAppInstance
        // would end the process on finding another instance and "ready" would never be written.
        int other = QV_Check_DualAppInstance2();
        PublishFile(rt::MakePathname(dir, "ready"), other ? "not alone" : "alone");
        // The result is not looked at: released or timed out, the holder ends, and with it its
        // claim to be the running instance.
        WaitForFile(rt::MakePathname(dir, "release"));
        std::exit(other);
    }
    if (r == "check") {
        QV_Check_DualAppInstance();
        // 7 shows that the check returned. The check itself ends the process with 0 when it sees
        // another instance and with -1 when it fails, so the three outcomes stay apart.
        std::exit(7);
    }
    if (r == "check2")
        std::exit(QV_Check_DualAppInstance2());
    // A role that is not known ends with a code that the tests do not expect, so a misspelt role
    // shows up as a failure.
    std::exit(100);
}

class SystemInstance : public ModelTest {};

TEST_F(SystemInstance, ASecondProcessIsSeen) {
    const std::string dir = TempPath("instance");
    rt::MakeDir(dir);
    const std::string ready = rt::MakePathname(dir, "ready");
    const std::string release = rt::MakePathname(dir, "release");
    rt::DeleteFile(ready);
    rt::DeleteFile(release);
    auto err = [&](const char *name) { return rt::MakePathname(dir, name); };

    RoleProcess first("hold", dir, err("hold.err"));
    // However this test ends, the holder is let go before it is waited for.
    struct Release {
        std::string path;
        ~Release() { PublishFile(path, ""); }
    } letGo{release};
    ASSERT_TRUE(first.Started()) << first.Error();
    ASSERT_EQ(WaitForText(ready), "alone") << ReadFile(err("hold.err"));

    // While the first runs, every later process sees it, this one included.
    {
        RoleProcess second("check2", dir, err("check2.err"));
        EXPECT_EQ(second.Wait(), 1) << second.Error() << ReadFile(err("check2.err"));
        EXPECT_NE(ReadFile(err("check2.err")).find(u8"정보: 프로그램이 이미 실행되어 있습니다."), std::string::npos);
    }
    {
        RoleProcess second("check", dir, err("check.err"));
        EXPECT_EQ(second.Wait(), 0) << second.Error() << ReadFile(err("check.err")); // the process ends with exit code 0
        EXPECT_NE(ReadFile(err("check.err")).find("ChkAppInstance: Prevent duplicate instance"), std::string::npos);
    }
    EXPECT_EQ(QV_Check_DualAppInstance2(), 1);
    ASSERT_EQ(rt::PopupLog().size(), 1u);
    EXPECT_EQ(rt::Cp949ToUtf8(rt::PopupLog()[0].title), u8"정보");
    EXPECT_EQ(rt::Cp949ToUtf8(rt::PopupLog()[0].text), u8"프로그램이 이미 실행되어 있습니다.");

    // Once the first has ended, a new one runs alone.
    PublishFile(release, "");
    EXPECT_EQ(first.Wait(), 0) << first.Error() << ReadFile(err("hold.err"));
    {
        RoleProcess next("check", dir, err("next.err"));
        EXPECT_EQ(next.Wait(), 7) << next.Error() << ReadFile(err("next.err")); // returned: no other instance
    }
    {
        RoleProcess next("check2", dir, err("next2.err"));
        EXPECT_EQ(next.Wait(), 0) << next.Error() << ReadFile(err("next2.err"));
        EXPECT_EQ(ReadFile(err("next2.err")).find("[message]"), std::string::npos);
    }
}

TEST_F(SystemInstance, AFailedCheckEndsTheProcessWithMinusOne) {
#if defined(_WIN32)
    // Windows keeps the whole 32-bit exit code, so -1 comes back as -1. POSIX passes on only the
    // low 8 bits, and -1 & 0xFF is 255.
    const int minusOne = -1;
#else
    const int minusOne = 255; // -1 as a POSIX exit status
#endif
    // The statement runs in a process of its own, so neither the echo setting, the armed failure
    // nor the exit reaches the tests that follow.
    EXPECT_EXIT(
        {
            rt::SetPopupEcho(true);
            rt::FailFileOpAfter(rt::FileOp::kInstanceLock, 1);
            QV_Check_DualAppInstance();
            std::exit(7);
        },
        ExitedWithCode(minusOne), "ChkAppInstance: Out of memory, or not Win 2000/NT/9x");
}

// The variant that returns gives 0 for a failed check, the same number as for running alone. Only
// the popup tells the two apart, so the text is checked along with the result.
TEST_F(SystemInstance, AFailedCheckIsToldAndGivesZero) {
    rt::FailFileOpAfter(rt::FileOp::kInstanceLock, 1);
    EXPECT_EQ(QV_Check_DualAppInstance2(), 0);
    ASSERT_EQ(rt::PopupLog().size(), 1u);
    EXPECT_EQ(rt::Cp949ToUtf8(rt::PopupLog()[0].title), u8"정보");
    EXPECT_EQ(rt::Cp949ToUtf8(rt::PopupLog()[0].text), u8"메모리 초과 에러입니다.");
}

#if !defined(_WIN32)
// Where the instance lock goes without a run-time folder: the user's private
// folder in the temporary directory. Only the user's own private folder
// holding nothing or the user's own lock file lets the check through;
// whatever else lies there (planted by another user or not) is a failed
// check and never another instance.
struct LockPlace {
    const char *what;
    bool fails;     // a failed check; else this process runs alone
    bool needsRoot; // plants a file of another user
    // Receives the path of the lock folder and of the lock file inside it. Neither exists when it
    // is called, so each plant function creates all that its case needs.
    void (*plant)(const std::string &folder, const std::string &lock);
};

// It only has to differ from the user who runs the tests. chown takes plain numbers, so no account
// with this number needs to exist.
constexpr uid_t kOtherUser = 4242;

// Planting is best effort: a step that fails leaves a place the check must
// refuse all the same.
void Ignore(int) {}

// The first entry must stay the one that plants nothing: the folder test below picks it by index
// to see what the check creates by itself.
const LockPlace kLockPlaces[] = {
    {"nothing yet", false, false, [](const std::string &, const std::string &) {}},
    {"the user's folder and an unheld lock file", false, false,
     [](const std::string &folder, const std::string &lock) {
         mkdir(folder.c_str(), 0700);
         WriteFile(lock, "");
     }},
    {"a folder everybody may enter", true, false,
     [](const std::string &folder, const std::string &) {
         mkdir(folder.c_str(), 0700);
         // The mode given to mkdir is narrowed by the umask: with 022, 0777 would become 0755.
         // chmod is not narrowed, so the folder gets exactly the mode the case is about.
         chmod(folder.c_str(), 0777);
     }},
    {"a folder the group may read", true, false,
     [](const std::string &folder, const std::string &) {
         mkdir(folder.c_str(), 0700);
         chmod(folder.c_str(), 0750);
     }},
    {"a file in place of the folder", true, false,
     [](const std::string &folder, const std::string &) { WriteFile(folder, ""); }},
    {"a link in place of the folder", true, false,
     [](const std::string &folder, const std::string &) {
         // The target is a private folder of the same user, so the link itself is the one thing
         // the check can object to.
         mkdir((folder + "-elsewhere").c_str(), 0700);
         Ignore(symlink((folder + "-elsewhere").c_str(), folder.c_str()));
     }},
    {"a pipe as the lock file", true, false,
     [](const std::string &folder, const std::string &lock) {
         mkdir(folder.c_str(), 0700);
         // Opening a pipe can block until somebody opens its other end. This case therefore also
         // shows that the check comes back at all.
         mkfifo(lock.c_str(), 0600);
     }},
    {"a directory as the lock file", true, false,
     [](const std::string &folder, const std::string &lock) {
         mkdir(folder.c_str(), 0700);
         mkdir(lock.c_str(), 0700);
     }},
    {"a link as the lock file", true, false,
     [](const std::string &folder, const std::string &lock) {
         mkdir(folder.c_str(), 0700);
         // The target is an ordinary file of the user, which would pass as a lock file. The
         // refusal has to come from the link.
         WriteFile(folder + "/target", "");
         Ignore(symlink((folder + "/target").c_str(), lock.c_str()));
     }},
    {"a folder of another user", true, true,
     [](const std::string &folder, const std::string &) {
         mkdir(folder.c_str(), 0700);
         // Root can enter this folder in spite of its mode 0700, so access alone would not reveal
         // the difference; the owner has to be compared.
         Ignore(chown(folder.c_str(), kOtherUser, kOtherUser));
     }},
    {"a lock file of another user", true, true,
     [](const std::string &folder, const std::string &lock) {
         mkdir(folder.c_str(), 0700);
         WriteFile(lock, "");
         Ignore(chown(lock.c_str(), kOtherUser, kOtherUser));
     }},
};

// A fresh temporary directory base with place planted in it, as the
// temporary directory of this process, which has no run-time folder.
void PlantLockPlace(const std::string &base, const LockPlace &place) {
    // The error code overload does not throw, and a base that does not exist is no error. Starting
    // from nothing matters because the same base is planted again for each check.
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
    mkdir(base.c_str(), 0755);
    // These changes are not undone. The function is called only inside EXPECT_EXIT statements,
    // whose process ends right after the check.
    setenv("TMPDIR", base.c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
    // Has to be asked after both variables have changed, since the folder's path follows from
    // TMPDIR.
    const std::string folder = rt::InstanceLockFolder();
    place.plant(folder, rt::MakePathname(folder, rt::InstanceLockName()));
}

class SystemInstanceLock : public ModelTest {};

// The child looks at the folder after its check and prints one line with three findings: the
// expected path, a private folder owned by the user, and the result. The pattern is anchored at
// both ends, so any further output, such as a popup, fails the test too.
TEST_F(SystemInstanceLock, TheLockFolderIsTheUsersPrivateFolderInTheTemporaryDirectory) {
    const std::string base = TempPath("tmp");
    // Each check runs in a process of its own: a process that once got
    // through holds the lock for the rest of its life.
    EXPECT_EXIT(
        {
            PlantLockPlace(base, kLockPlaces[0]);
            const std::string folder = rt::InstanceLockFolder();
            int result = QV_Check_DualAppInstance2();
            struct stat st {};
            bool isPrivate = lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                             (st.st_mode & 07777) == 0700 && st.st_uid == geteuid();
            bool named = folder == base + "/orrery-" + std::to_string(geteuid());
            std::fprintf(stderr, "%s %s %d\n", named ? "named" : folder.c_str(), isPrivate ? "private" : "open",
                         result);
            std::exit(0);
        },
        ExitedWithCode(0), "^named private 0\n$");
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
}

// Each place is planted twice, once for each variant of the check. A pipe as the lock file must
// give exit code 0 with the popup text, then 255 with its message; a place with nothing in it must
// give 0 and 7, both in silence.
TEST_F(SystemInstanceLock, WhatIsNotTheUsersOwnIsAFailedCheckNeverAnInstance) {
    const std::string base = TempPath("tmp");
    const bool root = geteuid() == 0;
    for (const LockPlace &place : kLockPlaces) {
        if (place.needsRoot && !root)
            continue; // only root can plant another user's file
        SCOPED_TRACE(place.what);
        // With echo on, a popup appears on standard error, so "^$" demands that none came up. The
        // first variant exits with 0 whether the check failed or found itself alone, and this text
        // is what separates the two; a result of 1 would mean another instance.
        const char *told = place.fails ? u8"정보: 메모리 초과 에러입니다." : "^$";
        EXPECT_EXIT(
            {
                PlantLockPlace(base, place);
                rt::SetPopupEcho(true);
                std::exit(QV_Check_DualAppInstance2());
            },
            ExitedWithCode(0), told);
        EXPECT_EXIT(
            {
                PlantLockPlace(base, place);
                rt::SetPopupEcho(true);
                QV_Check_DualAppInstance();
                std::exit(7);
            },
            ExitedWithCode(place.fails ? 255 : 7),
            place.fails ? "ChkAppInstance: Out of memory, or not Win 2000/NT/9x" : "^$");
    }
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
}
#endif

// ---------------------------------------------------------------------------
// Adapter address

bool IsMacText(const std::string &s) {
    // Six pairs of digits and five dashes make 6 * 2 + 5 = 17 characters.
    if (s.size() != 17)
        return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // Dashes belong at positions 2, 5, 8, 11 and 14, which are those with i % 3 == 2.
        // Lower-case digits are refused, so the test also fixes the case of the letters.
        bool ok = i % 3 == 2 ? c == '-' : ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
        if (!ok)
            return false;
    }
    return true;
}

bool IsDottedQuad(const char *s) {
    unsigned a, b, c, d;
    char rest;
    return std::sscanf(s, "%u.%u.%u.%u%c", &a, &b, &c, &d, &rest) == 4 && a < 256 && b < 256 && c < 256 && d < 256;
}

#if defined(__linux__)
// The adapter the rule picks, read from /sys instead of getifaddrs: network
// cards before virtual interfaces, then by interface index; no loopback, no
// empty or missing six-byte address. As "XX-XX-XX-XX-XX-XX", or "".
std::string FirstAdapterFromSys() {
    // Going through /sys gives an answer that does not depend on the calls the library uses, so an
    // error in its selection cannot hide by appearing on both sides of the comparison.
    DIR *d = opendir("/sys/class/net");
    if (!d)
        return "";
    struct Entry {
        bool device;
        long index;
        std::string name, mac;
    };
    std::vector<Entry> entries;
    while (struct dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        std::string base = "/sys/class/net/" + name + "/";
        std::string address = ReadFile(base + "address");
        long flags = std::strtol(ReadFile(base + "flags").c_str(), nullptr, 16);
        // 0x8 is the loopback flag, and the flags file holds hexadecimal text. Six bytes written
        // with colons take 17 characters; the addr_len test turns away interfaces whose addresses
        // have another length.
        if ((flags & 0x8) || address.size() < 17 || ReadFile(base + "addr_len").find("6") != 0)
            continue;
        std::string mac = address.substr(0, 17);
        if (mac == "00:00:00:00:00:00")
            continue;
        // Turns the kernel's form into the library's: "00:1a:2b" becomes "00-1A-2B". The cast to
        // unsigned char keeps the argument in the range toupper accepts.
        for (char &c : mac)
            c = c == ':' ? '-' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // An interface backed by hardware has a "device" entry in its folder; GetFileAttrs gives
        // -1 when there is none.
        entries.push_back({rt::GetFileAttrs(base + "device") != -1, std::atol(ReadFile(base + "ifindex").c_str()),
                           name, mac});
    }
    closedir(d);
    const Entry *best = nullptr;
    for (const Entry &e : entries) {
        // The index counts only between entries of the same kind. A card with index 5 beats a
        // virtual interface with index 2, while of two cards with 3 and 5 the one with 3 wins.
        if (!best || (e.device != best->device ? e.device : e.index < best->index))
            best = &e;
    }
    return best ? best->mac : "";
}
#endif

// The address differs from machine to machine, so the test checks its form, that both calls agree
// on it, and that it survives the way to an identifier and back.
TEST(SystemMachine, AdapterAddressIsRealAndRoundTripsAsPcIdentifier) {
    char mac[18];
    // Filled with a visible character, so that the form check would show any position the call
    // left unwritten. 18 bytes hold the 17 characters and the terminator.
    std::memset(mac, 'x', sizeof mac);
    int found = QV_GetMAC(mac);
    ASSERT_TRUE(IsMacText(mac)) << mac;
    QV_NetInfo info;
    std::memset(&info, 'x', sizeof info);
    EXPECT_EQ(QV_GetAdaptersInfo(&info), found);
    EXPECT_STREQ(info.MACAddress, mac);
    EXPECT_TRUE(IsDottedQuad(info.IPAddress)) << info.IPAddress;
    if (!found) { // a machine (or network namespace) without adapters
        EXPECT_STREQ(mac, "00-00-00-00-00-00");
        EXPECT_STREQ(info.IPAddress, "0.0.0.0");
        return;
    }
#if defined(__linux__)
    EXPECT_EQ(mac, FirstAdapterFromSys());
#endif
    char id[64], back[64];
    QV_Conv_MAC_to_PCID(mac, id);
    ASSERT_NE(id[0], '\0');
    EXPECT_EQ(QV_Conv_PCID_to_MAC(id, back), 1);
    EXPECT_STREQ(back, mac);
    QV_Conv_MAC_to_PCID_with_Check(mac, id);
    EXPECT_EQ(QV_Conv_PCID_to_MAC_with_Check(id, back), 1);
    EXPECT_STREQ(back, mac);
}

// ---------------------------------------------------------------------------
// Monitors

class SystemMonitors : public ModelTest {};

struct Rect {
    int top, left, height, width;
};

TEST_F(SystemMonitors, ListsTheMonitorsAndTheirEnclosingRectangle) {
    const rt::Monitor main{1, 32, 0, 0, 1080, 1920};
    const rt::Monitor left{2, 24, 0, -1280, 1024, 1280};
    const rt::Monitor third{3, 16, -200, 1920, 768, 1024};
    const rt::Monitor below{4, 32, 1080, 0, 1080, 1920};
    struct Case {
        const char *name;
        std::vector<rt::Monitor> monitors;
        int capacity;
        int numData;
        // The expected height and width are the furthest bottom and right edges, not distances
        // from top and left. In "three-all" the third monitor starts at 1920 and is 1024 wide, so
        // width is 2944 although left is -1280; in "one-below" height is 1080 + 1080 = 2160.
        Rect rect;
    } cases[] = {
        {"one", {main}, 4, 1, {0, 0, 1080, 1920}},
        {"second-to-the-left", {main, left}, 4, 2, {0, -1280, 1080, 1920}},
        {"three-capacity-two", {main, left, third}, 2, 2, {0, -1280, 1080, 1920}},
        {"three-all", {main, left, third}, 3, 3, {-200, -1280, 1080, 2944}},
        {"one-below", {main, below}, 2, 2, {0, 0, 2160, 1920}},
        {"none", {}, 2, 0, {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        rt::SetMonitors(c.monitors);
        QVMonitorList_s list;
        // The pattern makes sure that what is read later was set by the calls below and did not
        // just happen to be zero.
        std::memset(&list, 0x55, sizeof list);
        QVMonitor_Initialize(&list, c.capacity);
        EXPECT_EQ(list.numTotal, c.capacity);
        QVMonitor_GetAllMonitorInfo(&list);
        EXPECT_EQ(list.numData, c.numData) << c.name;
        EXPECT_EQ(list.numIndex, c.numData) << c.name;
        for (int i = 0; i < c.numData; ++i) {
            const rt::Monitor &m = c.monitors[i];
            const QVMonitor_s &r = list.Monitor[i];
            EXPECT_EQ(r.ID, m.id) << c.name << " " << i;
            EXPECT_EQ(r.numColorBits, m.colorBits) << c.name << " " << i;
            EXPECT_EQ(r.Top, m.top) << c.name << " " << i;
            EXPECT_EQ(r.Left, m.left) << c.name << " " << i;
            EXPECT_EQ(r.Height, m.height) << c.name << " " << i;
            EXPECT_EQ(r.Width, m.width) << c.name << " " << i;
        }
        // The record after the last described holds only the next identifier.
        const QVMonitor_s &next = list.Monitor[c.numData];
        // In "three-capacity-two" the third monitor no longer fits, yet its identifier 3 stands in
        // record 2. It does not widen the rectangle either: top stays 0, not -200. When no monitor
        // is left over, the identifier is 0.
        int nextId = c.numData < static_cast<int>(c.monitors.size()) ? c.monitors[c.numData].id : 0;
        EXPECT_EQ(next.ID, nextId) << c.name;
        EXPECT_EQ(next.Width, 0) << c.name;
        EXPECT_EQ(next.Height, 0) << c.name;
        EXPECT_EQ(list.Top, c.rect.top) << c.name;
        EXPECT_EQ(list.Left, c.rect.left) << c.name;
        EXPECT_EQ(list.Height, c.rect.height) << c.name;
        EXPECT_EQ(list.Width, c.rect.width) << c.name;
        QVMonitor_Finish(&list);
    }
}

// Finish drops the records and sets the pointer and two of the counts to zero, but leaves the
// index and the width from the last listing. The null pointer is what marks a finished list for
// the calls after it.
TEST_F(SystemMonitors, FinishTwiceIsHarmless) {
    QVMonitorList_s list;
    QVMonitor_Initialize(&list, 3);
    QVMonitor_GetAllMonitorInfo(&list); // the model's one default monitor
    EXPECT_EQ(list.numData, 1);
    QVMonitor_Finish(&list);
    EXPECT_EQ(list.Monitor, nullptr);
    EXPECT_EQ(list.numTotal, 0);
    EXPECT_EQ(list.numData, 0);
    EXPECT_EQ(list.numIndex, 1); // kept
    EXPECT_EQ(list.Width, 1920);  // kept
    QVMonitor_Finish(&list);
    EXPECT_EQ(list.Monitor, nullptr);
    QVMonitor_GetAllMonitorInfo(&list); // no records: nothing happens
    EXPECT_EQ(list.numData, 0);
}

TEST_F(SystemMonitors, NegativeCapacityHoldsNone) {
    QVMonitorList_s list;
    // A negative capacity counts as 0. The array still exists because of the additional record,
    // which here is also the first one and takes the first monitor's identifier.
    QVMonitor_Initialize(&list, -5);
    EXPECT_EQ(list.numTotal, 0);
    ASSERT_NE(list.Monitor, nullptr);
    QVMonitor_GetAllMonitorInfo(&list);
    EXPECT_EQ(list.numData, 0);
    EXPECT_EQ(list.Monitor[0].ID, 1); // the first monitor's identifier only
    QVMonitor_Finish(&list);
}

TEST_F(SystemMonitors, AllocationFailureStops) {
    // The failure is armed just before Initialize, in a process of its own. The process is
    // expected to end with 0 even though it failed, so the message is the real evidence; it is
    // matched letter for letter, spelling included.
    EXPECT_EXIT(
        {
            rt::SetPopupEcho(true);
            QVMonitorList_s list;
            rt::FailAllocationAfter(1);
            QVMonitor_Initialize(&list, 2);
        },
        ExitedWithCode(0), "Eorror: Memory not allocated!");
}

#if defined(_WIN32)
// Asks the system itself, so nothing can be said about the number of monitors; only the numbering
// from 1 upwards and positive sizes are certain.
TEST(SystemMonitorsReal, EnumeratesTheMachinesMonitors) {
    std::vector<rt::Monitor> monitors;
    ASSERT_TRUE(rt::SystemMonitors(&monitors));
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        EXPECT_EQ(monitors[i].id, static_cast<int>(i) + 1);
        EXPECT_GT(monitors[i].width, 0);
        EXPECT_GT(monitors[i].height, 0);
    }
}
#endif

// ---------------------------------------------------------------------------
// Start with the system

class SystemAutoRun : public ModelTest {
  protected:
    void TearDown() override {
        // The override would otherwise stay in force for the tests that follow. It is taken back
        // here so that this also happens after a failed ASSERT.
        rt::SetProjectDirOverride("");
        ModelTest::TearDown();
    }
};

#if defined(_WIN32)
// Returns words in parentheses in place of a value, so that a missing key and a missing or
// differently typed value can be told apart in a failure message.
std::string RunValue(const char *name) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\run", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return "(no key)";
    char buf[1024];
    DWORD size = sizeof buf, type = 0;
    LONG r = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE *>(buf), &size);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS || type != REG_SZ)
        return "(none)";
    // For a string value the size counts the terminator: "abc" gives 4, of which 3 are kept. A
    // size of 0 must not be reduced, as it would wrap around.
    return std::string(buf, size ? size - 1 : 0);
}

TEST_F(SystemAutoRun, RegistryValueHoldsTheQuotedPathAndTheOptions) {
    HKEY key;
    // Opened only to learn whether this account may write there, which usually takes administrator
    // rights, and closed again at once.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\run", 0, 0xF003F, &key) !=
        ERROR_SUCCESS)
        GTEST_SKIP() << "no right to write the machine-wide run key";
    RegCloseKey(key);
    rt::SetProjectDirOverride("C:\\Program Files\\Orrery Test");
    char name[] = "OrreryAutoRunTest";
    char exe[] = "logger.exe";
    // The program path is always quoted because it may contain spaces, and the options follow
    // unchanged after one space. With empty options that space remains at the end of the value.
    struct Case {
        const char *opt, *value;
    } cases[] = {
        {"", "\"C:\\Program Files\\Orrery Test\\logger.exe\" "},
        {"-x \"y z\"", "\"C:\\Program Files\\Orrery Test\\logger.exe\" -x \"y z\""},
    };
    for (const Case &c : cases) {
        std::string opt = c.opt;
        QV_SetReg_AutoRun(name, exe, &opt[0], 1);
        EXPECT_EQ(RunValue(name), c.value);
    }
    QV_SetReg_AutoRun(name, nullptr, nullptr, 0); // only the name matters
    EXPECT_EQ(RunValue(name), "(none)");
    QV_SetReg_AutoRun(name, nullptr, nullptr, 0); // nothing to remove
    EXPECT_EQ(RunValue(name), "(none)");
}
#else

// An Exec value read as a desktop-entry reader reads it: first the string
// escapes, then the quoting rules, then the field codes. Anything the format
// does not allow (a reserved character outside quotes, which a shell would
// act on; a bad escape; a field code) is an error, so a value that parses is
// one command with exactly these arguments.
bool ParseExec(const std::string &value, std::vector<std::string> *argv, std::string *error) {
    // The two layers have to be undone in this order. A dollar sign inside quotes stands in the
    // file as \\$; this pass makes it \$, and the quoting pass below makes it $.
    std::string s;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            s += value[i];
            continue;
        }
        // The increment moves on to the character after the backslash, which the switch then
        // reads. The comma in the return statements first stores the message and then yields
        // false.
        if (++i == value.size())
            return *error = "a lone backslash at the end", false;
        switch (value[i]) {
        case 's': s += ' '; break;
        case 'n': s += '\n'; break;
        case 't': s += '\t'; break;
        case 'r': s += '\r'; break;
        case '\\': s += '\\'; break;
        default: return *error = std::string("unknown escape \\") + value[i], false;
        }
    }
    const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
    argv->clear();
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ' ') {
            ++i;
            continue;
        }
        std::string arg;
        if (s[i] == '"') {
            for (++i;; ++i) {
                if (i >= s.size())
                    return *error = "an unclosed quote", false;
                if (s[i] == '"')
                    break;
                if (s[i] == '`' || s[i] == '$') // a shell acts on them inside double quotes too
                    return *error = std::string("an unescaped ") + s[i] + " inside quotes", false;
                if (s[i] == '\\') {
                    // Inside quotes a backslash may stand only before a double quote, a backtick,
                    // a dollar sign or another backslash. It is dropped, and the character after
                    // it is added below.
                    if (++i >= s.size() || std::string("\"`$\\").find(s[i]) == std::string::npos)
                        return *error = "a backslash before an ordinary character", false;
                }
                arg += s[i];
            }
            ++i;
            // A quoted argument has to be quoted as a whole, so only a space or the end may
            // follow. An empty pair of quotes passes and gives an empty argument.
            if (i < s.size() && s[i] != ' ')
                return *error = "text right after a closing quote", false;
        } else {
            for (; i < s.size() && s[i] != ' '; ++i) {
                if (reserved.find(s[i]) != std::string::npos)
                    return *error = std::string("an unquoted reserved character ") + s[i], false;
                arg += s[i];
            }
        }
        std::string expanded;
        // Comes last, on each finished argument: "100%%" gives "100%", while a single percent sign
        // followed by anything else, or by nothing, is an error.
        for (std::size_t k = 0; k < arg.size(); ++k) {
            if (arg[k] != '%') {
                expanded += arg[k];
                continue;
            }
            if (k + 1 >= arg.size() || arg[k + 1] != '%')
                return *error = "a field code", false;
            expanded += '%';
            ++k;
        }
        argv->push_back(expanded);
    }
    return true;
}

// A line feed at the end opens no further line, so "a\nb\n" gives two. Empty lines in between are
// kept, and a carriage return stays part of its line.
std::vector<std::string> SplitLines(const std::string &text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos)
            nl = text.size();
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

TEST_F(SystemAutoRun, DesktopEntryRunsOneCommandWithTheOriginalArguments) {
    const std::string dir = TempPath("autostart");
    rt::MakeDir(dir);
    // Sends the entry to a folder of the test, so the autostart folder of the user who runs it is
    // left alone.
    ScopedEnv folder("ORRERY_AUTOSTART_DIR", dir);
    // The path itself holds spaces, quotes, a dollar sign, backticks and a percent sign, so the
    // program's own path needs the same care as the options.
    const std::string project = "/opt/my \"test\" $HOME `dir` 100%";
    rt::SetProjectDirOverride(project);
    const std::string entry = rt::MakePathname(dir, "Logger.desktop");
    using Args = std::vector<std::string>;
    // The options are split by the Windows rules. In "windows-quoting" a doubled quote inside
    // quotes gives one quote, two backslashes before a quote give one, and backslashes elsewhere
    // stay as they are. Spaces and tabs separate arguments, but a line feed does not: "new-entry"
    // keeps it inside its second argument.
    struct Case {
        const char *name;
        std::string opt;
        Args args;
    } cases[] = {
        {"empty", "", {}},
        {"plain", "-minimized", {"-minimized"}},
        {"hostile",
         "-c \"my file.ini\" x;y $(touch /tmp/orrery-pwned) 'q' a\\\"b\nline2 100% back\\slash `id` |&<>~*?#",
         {"-c", "my file.ini", "x;y", "$(touch", "/tmp/orrery-pwned)", "'q'", "a\"b\nline2", "100%", "back\\slash",
          "`id`", "|&<>~*?#"}},
        {"windows-quoting", "\"\" \"a\"\"b\" c\\\\\"d e\" f\\\\g\ttab", {"", "a\"b", "c\\d e", "f\\\\g", "tab"}},
        {"field-codes", "%f %U %%", {"%f", "%U", "%%"}},
        {"new-entry", "x\r\n[Desktop Entry]\nExec=/bin/evil", {"x\r\n[Desktop", "Entry]\nExec=/bin/evil"}},
    };
    for (const Case &c : cases) {
        std::string opt = c.opt;
        QV_SetReg_AutoRun(const_cast<char *>("Logger"), const_cast<char *>("logger app"), &opt[0], 1);
        std::vector<std::string> lines = SplitLines(ReadFile(entry));
        // Exactly five lines show that a line feed in the options was escaped and did not start a
        // new line, where it could have formed a second Exec entry.
        ASSERT_EQ(lines.size(), 5u) << c.name;
        EXPECT_EQ(lines[0], "[Desktop Entry]");
        EXPECT_EQ(lines[1], "Type=Application");
        EXPECT_EQ(lines[2], "Name=Logger");
        EXPECT_EQ(lines[4], "X-GNOME-Autostart-enabled=true");
        ASSERT_EQ(lines[3].rfind("Exec=", 0), 0u) << c.name;
        Args argv;
        std::string error;
        ASSERT_TRUE(ParseExec(lines[3].substr(5), &argv, &error)) << c.name << ": " << error << "\n" << lines[3];
        Args expected = c.args;
        // The program path comes first and must arrive as a single argument in spite of its
        // spaces.
        expected.insert(expected.begin(), project + "/logger app");
        EXPECT_EQ(argv, expected) << c.name << "\n" << lines[3];
    }
    QV_SetReg_AutoRun(const_cast<char *>("Logger"), nullptr, nullptr, 0); // only the name matters
    EXPECT_EQ(rt::GetFileAttrs(entry), -1);
    QV_SetReg_AutoRun(const_cast<char *>("Logger"), nullptr, nullptr, 2); // nothing left to remove
    EXPECT_EQ(rt::GetFileAttrs(entry), -1);
    rt::RemoveDir(dir);
}

// The names of the files in dir.
std::vector<std::string> FilesIn(const std::string &dir) {
    // A folder that cannot be opened gives the same empty list as a folder without files.
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (struct dirent *e = readdir(d)) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        }
        closedir(d);
    }
    return names;
}

TEST_F(SystemAutoRun, EntriesThatCannotBeWrittenSafelyChangeNothing) {
    const std::string parent = TempPath("autostart-parent");
    // The folder sits inside a parent that belongs to the test, so a file written for the name
    // "../escape" would land in the parent, where the loop looks as well.
    const std::string dir = rt::MakePathname(parent, "autostart");
    rt::MakeDir(parent);
    rt::MakeDir(dir);
    ScopedEnv folder("ORRERY_AUTOSTART_DIR", dir);
    rt::SetProjectDirOverride("/opt/app");
    const std::string longName(100, 'n');
    const std::string longExe(300, 'e');
    // In the last case "/opt/app/app" has 12 bytes and fits, but with a space and 250 bytes of
    // options the command comes to 263. The text with the control character is written in two
    // pieces because "\x01b" would be read as one longer hexadecimal escape.
    struct Case {
        const char *what;
        std::string name, exe, opt;
    } cases[] = {
        {"a slash in the name", "../escape", "app", ""},
        {"a line feed in the name", "Logger\nExec=/bin/evil", "app", ""},
        {"a name of 100 bytes", longName, "app", ""},
        {"a control character in the options", "Logger", "app", "a\x01" "b"},
        {"a path longer than 259 bytes", "Logger", longExe, ""},
        {"a command line longer than 259 bytes", "Logger", "app", std::string(250, 'o')},
    };
    for (const Case &c : cases) {
        std::string name = c.name, exe = c.exe, opt = c.opt;
        QV_SetReg_AutoRun(&name[0], &exe[0], &opt[0], 1);
        EXPECT_TRUE(FilesIn(dir).empty()) << c.what;
        EXPECT_EQ(FilesIn(parent), std::vector<std::string>{"autostart"}) << c.what;
    }
    // A folder that cannot be written (here: one that does not exist).
    ScopedEnv missing("ORRERY_AUTOSTART_DIR", rt::MakePathname(dir, "missing"));
    // The folder is not created on demand either: it would show up in dir as an entry named
    // "missing".
    QV_SetReg_AutoRun(const_cast<char *>("Logger"), const_cast<char *>("app"), const_cast<char *>(""), 1);
    EXPECT_TRUE(FilesIn(dir).empty());
    rt::RemoveDir(dir);
    rt::RemoveDir(parent);
}
#endif

} // namespace
} // namespace orrery::test
