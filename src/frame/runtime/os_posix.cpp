// SPDX-License-Identifier: MIT
// Operating-system services on POSIX systems.
#if !defined(_WIN32)

#include "frame/runtime/codepage.h"
#include "frame/runtime/os.h"
#include "frame/runtime/time.h"
#include "frame/runtime/seams.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <iconv.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#if defined(__linux__)
#include <netpacket/packet.h>
#endif

namespace orrery::rt {

namespace {
// Converts with iconv; each byte that does not convert gives `bad` and the
// conversion goes on after it.
std::string Convert(const char *to, const char *from, const std::string &in, const std::string &bad) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string();
    std::string out;
    char buf[4096];
    char *src = const_cast<char *>(in.data());
    size_t left = in.size();
    while (left > 0) {
        char *dst = buf;
        size_t room = sizeof buf;
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, static_cast<size_t>(dst - buf));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            out += bad;
            ++src;
            --left;
        }
    }
    iconv_close(cd);
    return out;
}
} // namespace

std::string ExecutablePath() {
    char buf[PATH_MAX + 1];
    ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0)
        return std::string();
    return std::string(buf, static_cast<size_t>(n));
}

std::string os::ProjectDir() {
    std::string exe = ExecutablePath();
    size_t slash = exe.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : exe.substr(0, slash);
}

char PathSeparator() { return '/'; }

std::string os::MakePathname(const std::string &dir, const std::string &name) {
    if (dir.empty())
        return name;
    if (dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

int os::GetFileAttrs(const std::string &path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return -1;
    return S_ISDIR(st.st_mode) ? 1 : 0;
}

int os::GetFirstFile(const std::string &pattern, std::string *name) {
    size_t slash = pattern.rfind('/');
    std::string dir = slash == std::string::npos ? "." : pattern.substr(0, slash == 0 ? 1 : slash);
    std::string glob = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    DIR *d = opendir(dir.c_str());
    if (!d)
        return -1;
    int result = -1;
    while (struct dirent *e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        if (fnmatch(glob.c_str(), e->d_name, 0) == 0) {
            if (name)
                *name = e->d_name;
            result = 0;
            break;
        }
    }
    closedir(d);
    return result;
}

int os::MakeDir(const std::string &path) { return mkdir(path.c_str(), 0777) == 0 ? 0 : kFileError; }

int RemoveDir(const std::string &path) { return rmdir(path.c_str()) == 0 ? 0 : kFileError; }

int os::RenameFile(const std::string &from, const std::string &to) {
    if (FileOpFails(FileOp::kRename) || GetFileAttrs(to) != -1)
        return kFileError;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : kFileError;
}

int os::DeleteFile(const std::string &path) { return unlink(path.c_str()) == 0 ? 0 : kFileError; }

bool FirstAdapter(unsigned char mac[6], std::string *ipv4) {
#if defined(__linux__)
    struct ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    struct Candidate {
        bool device; // backed by hardware: /sys/class/net/NAME/device exists
        unsigned index;
        std::string name;
        unsigned char mac[6];
    };
    std::vector<Candidate> candidates;
    for (struct ifaddrs *a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        auto *ll = reinterpret_cast<struct sockaddr_ll *>(a->ifa_addr);
        if (ll->sll_halen != 6)
            continue;
        if (std::all_of(ll->sll_addr, ll->sll_addr + 6, [](unsigned char b) { return b == 0; }))
            continue;
        Candidate c{false, static_cast<unsigned>(ll->sll_ifindex), a->ifa_name, {}};
        std::string device = "/sys/class/net/" + c.name + "/device";
        c.device = c.name.find('/') == std::string::npos && access(device.c_str(), F_OK) == 0;
        std::memcpy(c.mac, ll->sll_addr, 6);
        candidates.push_back(c);
    }
    auto first = std::min_element(candidates.begin(), candidates.end(), [](const Candidate &x, const Candidate &y) {
        if (x.device != y.device)
            return x.device;
        if (x.index != y.index)
            return x.index < y.index;
        return x.name < y.name;
    });
    bool found = first != candidates.end();
    if (found) {
        std::memcpy(mac, first->mac, 6);
        if (ipv4) {
            *ipv4 = "0.0.0.0";
            for (struct ifaddrs *a = list; a; a = a->ifa_next) {
                if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET && first->name == a->ifa_name) {
                    char text[INET_ADDRSTRLEN];
                    auto *in = reinterpret_cast<struct sockaddr_in *>(a->ifa_addr);
                    if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
                        *ipv4 = text;
                    break;
                }
            }
        }
    }
    freeifaddrs(list);
    return found;
#else
    (void)mac;
    (void)ipv4;
    return false;
#endif
}

// ---------------------------------------------------------------------------
// The duplicate-instance check

namespace {

// FNV-1a, 64 bits: a short, stable name for a long path.
std::uint64_t PathHash(const std::string &text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// The lock of the running instance, held open (and so locked) until the
// process ends; -1 while this process holds none.
int instanceLock = -1;

// Whether the open file is of kind (S_IFDIR, S_IFREG) and belongs to this
// user; a folder must moreover be closed to everybody else (mode 0700).
bool UsersOwn(int fd, mode_t kind) {
    struct stat st;
    if (fstat(fd, &st) != 0 || (st.st_mode & S_IFMT) != kind || st.st_uid != geteuid())
        return false;
    return kind != S_IFDIR || (st.st_mode & 07777) == 0700;
}

// Opens the folder at path when it is the user's private folder (see
// UsersOwn; a symbolic link in its place is refused); -1 otherwise. With
// create, a missing folder is made first, mode 0700 (an existing one is
// taken only as it passes the same checks).
int OpenPrivateFolder(const std::string &path, bool create) {
    if (create && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return -1;
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && !UsersOwn(fd, S_IFDIR)) {
        close(fd);
        fd = -1;
    }
    return fd;
}

// The private folder in the temporary directory.
std::string PrivateTempFolder() {
    const char *tmp = std::getenv("TMPDIR");
    std::string dir = tmp && *tmp == '/' && GetFileAttrs(tmp) == 1 ? tmp : "/tmp";
    return MakePathname(dir, "orrery-" + std::to_string(geteuid()));
}

} // namespace

std::string InstanceLockFolder() {
    const char *runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (runtimeDir && *runtimeDir == '/') {
        int fd = OpenPrivateFolder(runtimeDir, false);
        if (fd >= 0) {
            close(fd);
            return runtimeDir;
        }
    }
    return PrivateTempFolder();
}

std::string InstanceLockName() {
    std::string exe = ExecutablePath();
    std::string real = ResolvedPath(exe.empty() ? std::string("unknown") : exe);
    std::string base = real.substr(real.rfind('/') + 1).substr(0, 64);
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(PathHash(real)));
    return "orrery-instance-" + base + "-" + hash + ".lock";
}

int os::CheckForDuplicateAppInstance(int, int *otherFound) {
    *otherFound = 0;
    if (instanceLock >= 0)
        return 0;
    if (FileOpFails(FileOp::kInstanceLock))
        return kFileError;
    // Nobody else can add to, remove from or rename in the folder, and the
    // file is opened relative to the folder already checked, so the lock
    // found there is this user's own: only another process of the user can
    // hold it. Anything else in its place is a failed check, never another
    // instance.
    int folder = OpenPrivateFolder(InstanceLockFolder(), true);
    if (folder < 0)
        return kFileError;
    int fd = openat(folder, InstanceLockName().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    close(folder);
    if (fd < 0)
        return kFileError;
    if (!UsersOwn(fd, S_IFREG)) {
        close(fd);
        return kFileError;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        instanceLock = fd;
        return 0;
    }
    int err = errno;
    close(fd);
    if (err != EWOULDBLOCK)
        return kFileError;
    *otherFound = 1;
    return 0;
}

// ---------------------------------------------------------------------------
// Edit locks

Status EditLock::Take(const std::string &path, int waitMs) {
    if (fd_ >= 0)
        return Status::kDone;
    const std::string lockPath = path + ".lock";
    for (int waited = 0;; waited += 10) {
        int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return Status::kCannotWrite;
        struct stat held, named;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before may have removed the name meanwhile (and a
            // next writer made a new file of it): the lock counts only on
            // the file that still has the name.
            if (fstat(fd, &held) == 0 && lstat(lockPath.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
                held.st_ino == named.st_ino) {
                fd_ = fd;
                lockPath_ = lockPath;
                return Status::kDone;
            }
            close(fd);
            continue;
        }
        int err = errno;
        close(fd);
        if (err != EWOULDBLOCK)
            return Status::kCannotWrite;
        if (waited >= waitMs)
            return Status::kBusy;
        usleep(10000);
    }
}

EditLock::~EditLock() {
    if (fd_ < 0)
        return;
    unlink(lockPath_.c_str()); // before the lock ends, so no one locks a file without a name
    close(fd_);
}

// ---------------------------------------------------------------------------
// Memory

WorkBuffer::WorkBuffer(std::size_t bytes) {
#if defined(__linux__)
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    if (bytes >= 2 * kHuge && bytes <= SIZE_MAX - kHuge) {
        const std::size_t length = (bytes + kHuge - 1) / kHuge * kHuge;
        void *p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED) {
            madvise(p, length, MADV_HUGEPAGE);
            data_ = p;
            mapped_ = length;
            return;
        }
    }
#endif
    data_ = std::malloc(bytes);
}

WorkBuffer::~WorkBuffer() {
#if defined(__linux__)
    if (mapped_) {
        munmap(data_, mapped_);
        return;
    }
#endif
    std::free(data_);
}

// ---------------------------------------------------------------------------
// The autostart entry

namespace {

std::string AutoStartDir() {
    const char *dir = std::getenv("ORRERY_AUTOSTART_DIR");
    return dir && *dir ? dir : "/etc/xdg/autostart";
}

std::string AutoStartPath(const std::string &name) { return MakePathname(AutoStartDir(), name + ".desktop"); }

bool HasControl(const std::string &text, bool allowBlanks) {
    for (unsigned char c : text) {
        bool blank = c == '\t' || c == '\n' || c == '\r';
        if ((c < 0x20 || c == 0x7F) && !(allowBlanks && blank))
            return true;
    }
    return false;
}

// The arguments of a Windows command-line tail, by the C run-time's rules:
// blanks (space, tab) separate arguments outside double quotes; 2n
// backslashes before a quote give n backslashes and the quote opens or
// closes a quoted part, 2n+1 give n and a literal quote; inside a quoted
// part "" is a literal quote; other backslashes are literal.
std::vector<std::string> SplitWindowsArguments(const std::string &tail) {
    std::vector<std::string> args;
    size_t i = 0, n = tail.size();
    for (;;) {
        while (i < n && (tail[i] == ' ' || tail[i] == '\t'))
            ++i;
        if (i >= n)
            break;
        std::string arg;
        bool quoted = false;
        for (; i < n; ++i) {
            char c = tail[i];
            if (c == '\\') {
                size_t slashes = 0;
                while (i < n && tail[i] == '\\') {
                    ++slashes;
                    ++i;
                }
                if (i < n && tail[i] == '"') {
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2) {
                        arg += '"';
                        continue;
                    }
                    --i; // the quote is handled by the next round
                    continue;
                }
                arg.append(slashes, '\\');
                --i;
                continue;
            }
            if (c == '"') {
                if (quoted && i + 1 < n && tail[i + 1] == '"') {
                    arg += '"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                continue;
            }
            if (!quoted && (c == ' ' || c == '\t'))
                break;
            arg += c;
        }
        args.push_back(arg);
    }
    return args;
}

// One Exec argument: always quoted; inside the quotes ", `, $ and \ get a
// backslash, and % is doubled (a literal percent sign, not a field code).
std::string ExecArgument(const std::string &arg) {
    std::string q = "\"";
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            q += '\\';
        else if (c == '%')
            q += '%';
        q += c;
    }
    return q + "\"";
}

// A value of the desktop-entry file: backslash, line feed, tab and carriage
// return escaped, so the value stays on its line.
std::string EntryValue(const std::string &text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::string EntryTemporaryName(const std::string &dir, const std::string &base, int n) {
    return dir + "." + base + ".tmp" + std::to_string(n);
}

} // namespace

int WriteAutoStart(const std::string &name, const std::string &exePath, const std::string &args) {
    if (name.empty() || name.find('/') != std::string::npos || HasControl(name, false) ||
        HasControl(exePath, true) || HasControl(args, true))
        return kFileError;
    std::string exec = ExecArgument(exePath);
    for (const std::string &arg : SplitWindowsArguments(args))
        exec += " " + ExecArgument(arg);
    const std::string entry = "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=" + EntryValue(Cp949ToUtf8(name)) + "\n"
                              "Exec=" + EntryValue(exec) + "\n"
                              "X-GNOME-Autostart-enabled=true\n";
    auto write = [&](std::FILE *fp) { return WriteAll(fp, entry.data(), entry.size()); };
    return SafeReplace(AutoStartPath(name), EntryTemporaryName, write) == kReplaceDone ? 0 : kFileError;
}

void RemoveAutoStart(const std::string &name) {
    if (name.empty() || name.find('/') != std::string::npos)
        return;
    DeleteFile(AutoStartPath(name));
}

bool SystemMonitors(std::vector<Monitor> *) { return false; }

// ---------------------------------------------------------------------------
// Presentation to a person

namespace {
// "[kind] title: text" in UTF-8.
std::string PopupLine(const char *kind, const std::string &title, const std::string &text) {
    return std::string("[") + kind + "] " + Cp949ToUtf8(title) + ": " + Cp949ToUtf8(text);
}
} // namespace

void ShowMessage(const std::string &title, const std::string &text) {
    std::fputs((PopupLine("message", title, text) + "\n").c_str(), stderr);
    std::fflush(stderr);
}

int AskOnTerminal(int in, int out, const std::string &question) {
    if (!isatty(in))
        return -1;
    std::string prompt = question + " [y/N] ";
    if (write(out, prompt.data(), prompt.size()) < 0)
        return 0;
    std::string line;
    char c;
    for (;;) {
        ssize_t r = read(in, &c, 1);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0 || c == '\n')
            break;
        if (line.size() < 16)
            line += c;
    }
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    for (char &ch : line)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return line == "y" || line == "yes" ? 1 : 0;
}

int AskYesNo(const std::string &title, const std::string &text) {
    std::string question = PopupLine("confirm", title, text);
    std::fflush(stderr);
    int answer = AskOnTerminal(STDIN_FILENO, STDERR_FILENO, question);
    if (answer >= 0)
        return answer;
    std::fputs((question + " [no terminal: no]\n").c_str(), stderr);
    std::fflush(stderr);
    return 0;
}

std::u16string NarrowToUtf16(const std::string &narrow) {
    std::string bytes = Convert("UTF-16LE", "CP949", narrow, std::string("\xFD\xFF", 2));
    std::u16string out;
    out.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return out;
}

std::string Cp949ToUtf8(const std::string &cp949) { return Convert("UTF-8", "CP949", cp949, "?"); }
std::string Utf8ToCp949(const std::string &utf8) { return Convert("CP949", "UTF-8", utf8, "?"); }

// ---------------------------------------------------------------------------
// Calendar time

bool LocalTime(std::time_t t, std::tm *out) { return localtime_r(&t, out) != nullptr; }

std::time_t FromLocalTime(std::tm *tm) { return std::mktime(tm); }

bool UtcTime(std::time_t t, std::tm *out) { return gmtime_r(&t, out) != nullptr; }

} // namespace orrery::rt

#endif
