// SPDX-License-Identifier: MIT
// Operating-system services on Windows.
#if defined(_WIN32)

#include <windows.h>
#include <iphlpapi.h>

#include "frame/runtime/codepage.h"
#include "frame/runtime/os.h"
#include "frame/runtime/time.h"
#include "frame/runtime/seams.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace orrery::rt {

namespace {
// Converts in two passes: the first call, with no output buffer, only measures, and the second
// fills a string of exactly that size. The length is passed explicitly, so the count has no
// terminator in it and embedded zeros survive. Empty input returns early because the API rejects a
// length of 0.
std::wstring Widen(UINT codePage, const std::string &in) {
    if (in.empty())
        return std::wstring();
    int n = MultiByteToWideChar(codePage, 0, in.data(), static_cast<int>(in.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, in.data(), static_cast<int>(in.size()), &out[0], n);
    return out;
}

// The reverse of Widen, with the same measure-then-fill pattern. Characters the target code page
// lacks become "?", so going to CP_ACP or 949 can lose text, while CP_UTF8 can hold every valid
// character.
std::string Narrow(UINT codePage, const std::wstring &in) {
    if (in.empty())
        return std::string();
    // UTF-8 takes no replacement character (the call fails with one).
    const char *replacement = codePage == CP_UTF8 ? nullptr : "?";
    // Both calls must get the same code page, input and replacement, or the measured size would
    // not match what is written.
    int n = WideCharToMultiByte(codePage, 0, in.data(), static_cast<int>(in.size()), nullptr, 0, replacement, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(codePage, 0, in.data(), static_cast<int>(in.size()), &out[0], n, replacement, nullptr);
    return out;
}

std::wstring ExecutablePathW() {
    wchar_t buf[MAX_PATH + 1];
    DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
    // A path that does not fit is cut and the buffer size comes back as the length, so n equal to
    // MAX_PATH means a truncated name. It is reported as empty, like a failure, so that no caller
    // works with half a path.
    if (n == 0 || n >= MAX_PATH)
        return std::wstring();
    return std::wstring(buf, n);
}
} // namespace

std::string ExecutablePath() { return Narrow(CP_ACP, ExecutablePathW()); }

std::string os::ProjectDir() {
    std::string exe = ExecutablePath();
    size_t sep = exe.find_last_of("\\/");
    // An empty path, from a failed lookup, has no separator either and gives the current
    // directory. Otherwise the separator is dropped: C:\app\bin\x.exe gives C:\app\bin.
    return sep == std::string::npos ? "." : exe.substr(0, sep);
}

char PathSeparator() { return '\\'; }

std::string os::MakePathname(const std::string &dir, const std::string &name) {
    // This test must come first, since back() on an empty string is undefined. A bare name stays
    // relative instead of gaining a leading backslash.
    if (dir.empty())
        return name;
    // Either slash counts as a separator, so "data/" and "a.txt" give "data/a.txt", while "data"
    // and "a.txt" give "data\a.txt".
    if (dir.back() == '\\' || dir.back() == '/')
        return dir + name;
    return dir + "\\" + name;
}

// Answers 1 for a directory, 0 for any other existing entry and -1 when the attributes cannot be
// read, which includes a path that does not exist.
int os::GetFileAttrs(const std::string &path) {
    DWORD a = GetFileAttributesA(path.c_str());
    if (a == INVALID_FILE_ATTRIBUTES)
        return -1;
    return (a & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

// Finds the first match that is a real entry. With a pattern such as dir\* the search also yields
// "." and "..", so an empty directory ends in -1 with *name untouched.
int os::GetFirstFile(const std::string &pattern, std::string *name) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(pattern.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return -1;
    int result = -1;
    do {
        // In a do-while loop, continue jumps to the condition, so skipping an entry still advances
        // the search through FindNextFileA.
        if (std::strcmp(fd.cFileName, ".") == 0 || std::strcmp(fd.cFileName, "..") == 0)
            continue;
        if (name)
            *name = fd.cFileName;
        result = 0;
        break;
    } while (FindNextFileA(h, &fd));
    // Reached both after a match and when the matches run out, so the search handle is closed on
    // either path.
    FindClose(h);
    return result;
}

// An existing directory counts as a failure, because CreateDirectoryA refuses it. Missing parent
// directories are not created.
int os::MakeDir(const std::string &path) { return CreateDirectoryA(path.c_str(), nullptr) ? 0 : kFileError; }

int RemoveDir(const std::string &path) { return RemoveDirectoryA(path.c_str()) ? 0 : kFileError; }

int os::RenameFile(const std::string &from, const std::string &to) {
    // The seam is asked before the file system is touched, so an injected failure leaves both
    // names as they were.
    if (FileOpFails(FileOp::kRename))
        return kFileError;
    // MoveFileA does not overwrite: if the target name exists, the call fails and the source
    // stays.
    return MoveFileA(from.c_str(), to.c_str()) ? 0 : kFileError;
}

int os::DeleteFile(const std::string &path) { return ::DeleteFileA(path.c_str()) ? 0 : kFileError; }

bool FirstAdapter(unsigned char mac[6], std::string *ipv4) {
    ULONG size = 0;
    // With no buffer the call is expected to fail with ERROR_BUFFER_OVERFLOW and put the needed
    // byte count in size. Any other answer, such as a machine without adapters, means there is
    // nothing to read.
    if (GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW || size == 0)
        return false;
    std::string buf(size, '\0');
    auto *info = reinterpret_cast<IP_ADAPTER_INFO *>(&buf[0]);
    if (GetAdaptersInfo(info, &size) != NO_ERROR)
        return false;
    // Only the first adapter of the list counts, as it always has.
    std::memcpy(mac, info->Address, 6);
    if (ipv4) {
        char text[16] = {};
        std::memcpy(text, info->IpAddressList.IpAddress.String, 15);
        *ipv4 = text[0] ? text : "0.0.0.0";
    }
    return true;
}

// ---------------------------------------------------------------------------
// The duplicate-instance check

namespace {

// FNV-1a, 64 bits, over the path's UTF-16 units folded to lower case (the
// file system ignores case): a short, stable name for a long path.
std::uint64_t PathHash(std::wstring path) {
    // Folding is done on the by-value copy, so the caller's path keeps its case. C:\App\X.EXE and
    // c:\app\x.exe therefore hash alike.
    if (!path.empty())
        CharLowerBuffW(&path[0], static_cast<DWORD>(path.size()));
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (wchar_t c : path) {
        // Feeds each unit as two bytes, low byte first. For L'a' (0x0061) the loop mixes in 0x61
        // and then 0x00. Changing this order would change the mutex name, and builds with
        // different orders would not notice each other.
        for (int shift = 0; shift < 16; shift += 8) {
            h ^= (static_cast<unsigned>(c) >> shift) & 0xFF;
            h *= 0x100000001b3ull;
        }
    }
    return h;
}

// Brings a visible top-level window of another process of this program to
// the front.
struct Activation {
    DWORD self;
    std::wstring exe;
};

// Called by EnumWindows for each top-level window. TRUE moves on to the next window, and FALSE
// ends the search once a match has been brought forward.
BOOL CALLBACK ActivateWindow(HWND window, LPARAM data) {
    auto *a = reinterpret_cast<Activation *>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // Skips this process's own windows, hidden ones, and owned ones such as dialogs, leaving main
    // windows as candidates.
    if (pid == a->self || !IsWindowVisible(window) || GetWindow(window, GW_OWNER))
        return TRUE;
    // The limited query right is enough to read the image path and is granted for more processes
    // than full query access. A process that still cannot be opened is passed over.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return TRUE;
    wchar_t path[MAX_PATH + 1];
    DWORD n = MAX_PATH;
    // n goes in as the buffer capacity and comes back as the path length. The comparison is
    // ordinal and ignores case, in line with the folding in PathHash.
    bool same = QueryFullProcessImageNameW(process, 0, path, &n) && CompareStringOrdinal(path, static_cast<int>(n), a->exe.c_str(), static_cast<int>(a->exe.size()), TRUE) == CSTR_EQUAL;
    CloseHandle(process);
    if (!same)
        return TRUE;
    // A minimized window would stay minimized when made foreground, so it is restored first.
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    return FALSE;
}

// The mutex of the running instance, held until the process ends.
HANDLE instanceMutex = nullptr;

} // namespace

int os::CheckForDuplicateAppInstance(int activateOther, int *otherFound) {
    *otherFound = 0;
    if (instanceMutex)
        return 0;
    if (FileOpFails(FileOp::kInstanceLock))
        return kFileError;
    std::wstring exe = ExecutablePathW();
    if (exe.empty())
        return kFileError;
    wchar_t name[64];
    std::swprintf(name, 64, L"Local\\orrery-instance-%016llx", static_cast<unsigned long long>(PathHash(exe)));
    SetLastError(ERROR_SUCCESS); // only the create below may say the name exists
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
    if (!mutex)
        return kFileError;
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        instanceMutex = mutex;
        return 0;
    }
    CloseHandle(mutex);
    *otherFound = 1;
    if (activateOther) {
        Activation a{GetCurrentProcessId(), exe};
        EnumWindows(ActivateWindow, reinterpret_cast<LPARAM>(&a));
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The autostart entry

namespace {
constexpr const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\run";
constexpr REGSAM kAllAccess = 0xF003F;
} // namespace

// Writes under HKEY_LOCAL_MACHINE, so the entry applies to every user. Without the rights to open
// the key for writing, the result is kFileError and nothing changes.
int WriteAutoStart(const std::string &name, const std::string &exePath, const std::string &args) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunKey, 0, kAllAccess, &key) != ERROR_SUCCESS)
        return kFileError;
    // The quotes keep a path with spaces in one piece: C:\My App\a.exe with argument -s is stored
    // as "C:\My App\a.exe" -s.
    std::string command = "\"" + exePath + "\" " + args;
    // A REG_SZ size counts bytes including the terminator, hence the + 1.
    LONG r = RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(command.c_str()),
                            static_cast<DWORD>(command.size() + 1));
    RegCloseKey(key);
    return r == ERROR_SUCCESS ? 0 : kFileError;
}

void RemoveAutoStart(const std::string &name) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunKey, 0, kAllAccess, &key) != ERROR_SUCCESS)
        return;
    // The result is not looked at, so removing an entry that does not exist passes quietly.
    RegDeleteValueA(key, name.c_str());
    RegCloseKey(key);
}

// ---------------------------------------------------------------------------
// Monitors

namespace {
// Collects one monitor per call and always returns TRUE, so a monitor whose details cannot be read
// is left out without ending the enumeration.
BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto *list = reinterpret_cast<std::vector<Monitor> *>(data);
    MONITORINFOEXW info;
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info))
        return TRUE;
    DEVMODEW mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    // If the current mode cannot be read, 32 bits per pixel is assumed, and the monitor is still
    // listed.
    int bits = EnumDisplaySettingsW(info.szDevice, ENUM_CURRENT_SETTINGS, &mode) ? static_cast<int>(mode.dmBitsPerPel) : 32;
    const RECT &r = info.rcMonitor;
    // The rectangle is turned from edges into position and size. A screen left of the primary one
    // has a negative left: edges -1920 and 0 give left -1920 and width 1920.
    Monitor m{0, bits, r.top, r.left, r.bottom - r.top, r.right - r.left};
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        list->insert(list->begin(), m);
    else
        list->push_back(m);
    return TRUE;
}
} // namespace

// Ids are handed out after the enumeration because the primary monitor is inserted at the front:
// found as A, B, primary, the list becomes primary, A, B with ids 1, 2, 3. On failure *monitors is
// left alone.
bool SystemMonitors(std::vector<Monitor> *monitors) {
    std::vector<Monitor> list;
    if (!EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&list)) || list.empty())
        return false;
    for (size_t i = 0; i < list.size(); ++i)
        list[i].id = static_cast<int>(i) + 1;
    *monitors = std::move(list);
    return true;
}

// ---------------------------------------------------------------------------
// Presentation to a person: modal boxes, texts from CP949

void ShowMessage(const std::string &title, const std::string &text) {
    MessageBoxW(nullptr, Widen(949, text).c_str(), Widen(949, title).c_str(),
                MB_OK | MB_ICONINFORMATION | MB_TASKMODAL | MB_SETFOREGROUND);
}

int AskYesNo(const std::string &title, const std::string &text) {
    int r = MessageBoxW(nullptr, Widen(949, text).c_str(), Widen(949, title).c_str(),
                        MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL | MB_SETFOREGROUND);
    // Anything but Yes counts as no, including a box that could not be shown.
    return r == IDYES ? 1 : 0;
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
    // wchar_t is a 16-bit UTF-16 unit on Windows, so copying unit by unit keeps surrogate pairs
    // intact.
    out.assign(w.begin(), w.end());
    return out;
}

// Both directions go through UTF-16, as Windows has no direct conversion between two narrow code
// pages.
std::string Cp949ToUtf8(const std::string &cp949) { return Narrow(CP_UTF8, Widen(949, cp949)); }
std::string Utf8ToCp949(const std::string &utf8) { return Narrow(949, Widen(CP_UTF8, utf8)); }

// ---------------------------------------------------------------------------
// Edit locks

Status EditLock::Take(const std::string &path, int waitMs) {
    if (handle_)
        return Status::kDone;
    const std::string lockPath = path + ".lock";
    for (int waited = 0;; waited += 10) {
        HANDLE h = CreateFileA(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            handle_ = h;
            lockPath_ = lockPath;
            return Status::kDone;
        }
        DWORD err = GetLastError();
        // Another holder has it open, or is deleting it on close just now.
        // Access is also denied for good: a folder that cannot be written,
        // a directory or a read-only file of the lock's name.
        if (err != ERROR_SHARING_VIOLATION && err != ERROR_ACCESS_DENIED)
            return Status::kCannotWrite;
        if (err == ERROR_ACCESS_DENIED) {
            DWORD attrs = GetFileAttributesA(lockPath.c_str());
            DWORD why = GetLastError();
            if (attrs == INVALID_FILE_ATTRIBUTES ? why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND
                                                 : (attrs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)
                return Status::kCannotWrite;
        }
        if (waited >= waitMs)
            return Status::kBusy;
        Sleep(10);
    }
}

EditLock::~EditLock() {
    if (handle_)
        CloseHandle(static_cast<HANDLE>(handle_));
}

// ---------------------------------------------------------------------------
// Memory

WorkBuffer::WorkBuffer(std::size_t bytes) : data_(std::malloc(bytes)) {}

WorkBuffer::~WorkBuffer() { std::free(data_); }

// ---------------------------------------------------------------------------
// Calendar time (msvcrt keeps the result in thread-local storage)

bool LocalTime(std::time_t t, std::tm *out) {
    // The library returns a pointer to a buffer that the next call reuses, so the result is copied
    // out at once. Null means the time cannot be represented, and *out then keeps its value.
    const std::tm *tm = std::localtime(&t);
    if (!tm)
        return false;
    *out = *tm;
    return true;
}

// mktime also normalizes *tm in place, turning 32 January into 1 February, and returns -1 for a
// time it cannot represent.
std::time_t FromLocalTime(std::tm *tm) { return std::mktime(tm); }

bool UtcTime(std::time_t t, std::tm *out) {
    const std::tm *tm = std::gmtime(&t);
    if (!tm)
        return false;
    *out = *tm;
    return true;
}

} // namespace orrery::rt

#endif
