// Operating-system services on Windows.
#if defined(_WIN32)

#include <windows.h>
#include <iphlpapi.h>

#include "frame/runtime/codepage.h"
#include "frame/runtime/os.h"
#include "frame/runtime/state.h"

#include <cstdio>
#include <cstring>

namespace orrery::rt {

namespace {
std::wstring Widen(UINT codePage, const std::string &in) {
    if (in.empty())
        return std::wstring();
    int n = MultiByteToWideChar(codePage, 0, in.data(), static_cast<int>(in.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, in.data(), static_cast<int>(in.size()), &out[0], n);
    return out;
}

std::string Narrow(UINT codePage, const std::wstring &in) {
    if (in.empty())
        return std::string();
    int n = WideCharToMultiByte(codePage, 0, in.data(), static_cast<int>(in.size()), nullptr, 0, "?", nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(codePage, 0, in.data(), static_cast<int>(in.size()), &out[0], n,
                        codePage == CP_UTF8 ? nullptr : "?", nullptr);
    return out;
}
} // namespace

std::string ProjectDir() {
    if (!state::ProjectDirOverride().empty())
        return state::ProjectDirOverride();
    char buf[MAX_PATH + 1];
    DWORD n = GetModuleFileNameA(nullptr, buf, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return ".";
    buf[n] = '\0';
    std::string exe(buf);
    size_t sep = exe.find_last_of("\\/");
    return sep == std::string::npos ? "." : exe.substr(0, sep);
}

char PathSeparator() { return '\\'; }

std::string MakePathname(const std::string &dir, const std::string &name) {
    if (dir.empty())
        return name;
    if (dir.back() == '\\' || dir.back() == '/')
        return dir + name;
    return dir + "\\" + name;
}

int GetFileAttrs(const std::string &path) {
    DWORD a = GetFileAttributesA(path.c_str());
    if (a == INVALID_FILE_ATTRIBUTES)
        return -1;
    return (a & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

int GetFirstFile(const std::string &pattern, std::string *name) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(pattern.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return -1;
    int result = -1;
    do {
        if (std::strcmp(fd.cFileName, ".") == 0 || std::strcmp(fd.cFileName, "..") == 0)
            continue;
        if (name)
            *name = fd.cFileName;
        result = 0;
        break;
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return result;
}

int MakeDir(const std::string &path) { return CreateDirectoryA(path.c_str(), nullptr) ? 0 : kFileError; }

int RemoveDir(const std::string &path) { return RemoveDirectoryA(path.c_str()) ? 0 : kFileError; }

int RenameFile(const std::string &from, const std::string &to) {
    return MoveFileA(from.c_str(), to.c_str()) ? 0 : kFileError;
}

int DeleteFile(const std::string &path) { return ::DeleteFileA(path.c_str()) ? 0 : kFileError; }

bool FirstAdapter(unsigned char mac[6], std::string *ipv4) {
    ULONG size = 0;
    if (GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW || size == 0)
        return false;
    std::string buf(size, '\0');
    auto *info = reinterpret_cast<IP_ADAPTER_INFO *>(&buf[0]);
    if (GetAdaptersInfo(info, &size) != NO_ERROR)
        return false;
    for (IP_ADAPTER_INFO *a = info; a; a = a->Next) {
        if (a->AddressLength != 6)
            continue;
        std::memcpy(mac, a->Address, 6);
        if (ipv4)
            *ipv4 = a->IpAddressList.IpAddress.String;
        return true;
    }
    return false;
}

std::u16string NarrowToUtf16(const std::string &narrow) {
    std::u16string out;
    if (narrow.empty())
        return out;
    int n = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, narrow.data(), static_cast<int>(narrow.size()), nullptr, 0);
    if (n <= 0)
        return out;
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, narrow.data(), static_cast<int>(narrow.size()), &w[0], n);
    out.assign(w.begin(), w.end());
    return out;
}

std::string Cp949ToUtf8(const std::string &cp949) { return Narrow(CP_UTF8, Widen(949, cp949)); }
std::string Utf8ToCp949(const std::string &utf8) { return Narrow(949, Widen(CP_UTF8, utf8)); }

} // namespace orrery::rt

#endif
