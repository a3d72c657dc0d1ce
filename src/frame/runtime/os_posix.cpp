// Operating-system services on POSIX systems.
#if !defined(_WIN32)

#include "frame/runtime/codepage.h"
#include "frame/runtime/os.h"
#include "frame/runtime/state.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <iconv.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <sys/stat.h>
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

std::string ProjectDir() {
    if (!state::ProjectDirOverride().empty())
        return state::ProjectDirOverride();
    char buf[PATH_MAX + 1];
    ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0)
        return ".";
    buf[n] = '\0';
    std::string exe(buf);
    size_t slash = exe.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : exe.substr(0, slash);
}

char PathSeparator() { return '/'; }

std::string MakePathname(const std::string &dir, const std::string &name) {
    if (dir.empty())
        return name;
    if (dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

int GetFileAttrs(const std::string &path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return -1;
    return S_ISDIR(st.st_mode) ? 1 : 0;
}

int GetFirstFile(const std::string &pattern, std::string *name) {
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

int MakeDir(const std::string &path) { return mkdir(path.c_str(), 0777) == 0 ? 0 : kFileError; }

int RemoveDir(const std::string &path) { return rmdir(path.c_str()) == 0 ? 0 : kFileError; }

int RenameFile(const std::string &from, const std::string &to) {
    if (GetFileAttrs(to) != -1)
        return kFileError;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : kFileError;
}

int DeleteFile(const std::string &path) { return unlink(path.c_str()) == 0 ? 0 : kFileError; }

bool FirstAdapter(unsigned char mac[6], std::string *ipv4) {
#if defined(__linux__)
    struct ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    std::string name;
    for (struct ifaddrs *a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        auto *ll = reinterpret_cast<struct sockaddr_ll *>(a->ifa_addr);
        if (ll->sll_halen != 6)
            continue;
        bool zero = true;
        for (int i = 0; i < 6; ++i)
            zero = zero && ll->sll_addr[i] == 0;
        if (zero)
            continue;
        std::memcpy(mac, ll->sll_addr, 6);
        name = a->ifa_name;
        found = true;
        break;
    }
    if (found && ipv4) {
        *ipv4 = "0.0.0.0";
        for (struct ifaddrs *a = list; a; a = a->ifa_next) {
            if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET && name == a->ifa_name) {
                char text[INET_ADDRSTRLEN];
                auto *in = reinterpret_cast<struct sockaddr_in *>(a->ifa_addr);
                if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
                    *ipv4 = text;
                break;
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

} // namespace orrery::rt

#endif
