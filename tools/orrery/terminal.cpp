// SPDX-License-Identifier: MIT
// The tool's edge: the terminal speaks UTF-8 (the Windows build: the
// console's code page), the library and its files CP949. glibc iconv on
// Linux, the Win32 conversions on Windows.
#include "command.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#else
#include <iconv.h>

#include <cerrno>
#endif

namespace orrery::cli {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

#ifdef _WIN32

constexpr UINT kCp949 = 949;

std::wstring Widen(const std::string &text, UINT codePage, DWORD flags, bool *ok) {
    *ok = true;
    if (text.empty())
        return std::wstring();
    int n = MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) {
        *ok = false;
        return std::wstring();
    }
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()), &wide[0], n);
    return wide;
}

std::string Narrow(const std::wstring &wide, UINT codePage, bool *ok) {
    *ok = true;
    if (wide.empty())
        return std::string();
    // UTF-8 and UTF-7 take neither a default character nor its flag.
    bool unicode = codePage == CP_UTF8 || codePage == CP_UTF7;
    BOOL usedDefault = FALSE;
    DWORD flags = unicode ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL *used = unicode ? nullptr : &usedDefault;
    int n = WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, used);
    if (n <= 0) {
        *ok = false;
        return std::string();
    }
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), &out[0], n, nullptr, used);
    if (usedDefault)
        *ok = false;
    return out;
}

// The console's output code page; the ANSI code page when there is no
// console.
UINT TerminalCodePage() {
    UINT cp = GetConsoleOutputCP();
    return cp ? cp : GetACP();
}

void Write(std::FILE *stream, const std::string &utf8) {
    bool ok;
    std::string text = Narrow(Widen(utf8, CP_UTF8, 0, &ok), TerminalCodePage(), &ok);
    std::fwrite(text.data(), 1, text.size(), stream);
}

#else

// One conversion with iconv. With lenient, input that does not convert
// gives U+FFFD per byte; otherwise it makes the result false.
bool Convert(const char *to, const char *from, const std::string &in, std::string *out, bool lenient) {
    out->clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string src = in;
    char *inPtr = &src[0];
    std::size_t inLeft = src.size();
    char buf[1024];
    bool ok = true;
    while (inLeft > 0) {
        char *outPtr = buf;
        std::size_t outLeft = sizeof buf;
        std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out->append(buf, static_cast<std::size_t>(outPtr - buf));
        if (r != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        if (!lenient) {
            ok = false;
            break;
        }
        out->append(kReplacement);
        ++inPtr;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return ok;
}

void Write(std::FILE *stream, const std::string &utf8) { std::fwrite(utf8.data(), 1, utf8.size(), stream); }

#endif

} // namespace

Args TerminalArguments(int argc, char **argv) {
#ifdef _WIN32
    int n = 0;
    LPWSTR *wide = CommandLineToArgvW(GetCommandLineW(), &n);
    if (wide) {
        Args args;
        for (int i = 1; i < n; ++i) {
            bool ok;
            args.push_back(Narrow(wide[i], CP_UTF8, &ok));
        }
        LocalFree(wide);
        return args;
    }
#endif
    return Args(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool ToCp949(const std::string &utf8, std::string *cp949) {
#ifdef _WIN32
    bool ok;
    std::wstring wide = Widen(utf8, CP_UTF8, MB_ERR_INVALID_CHARS, &ok);
    if (!ok)
        return false;
    *cp949 = Narrow(wide, kCp949, &ok);
    return ok;
#else
    return Convert("CP949", "UTF-8", utf8, cp949, false);
#endif
}

std::string FromLibrary(const std::string &cp949) {
    std::string utf8;
#ifdef _WIN32
    // MultiByteToWideChar already gives U+FFFD for bytes that do not convert.
    bool ok;
    utf8 = Narrow(Widen(cp949, kCp949, 0, &ok), CP_UTF8, &ok);
#else
    Convert("UTF-8", "CP949", cp949, &utf8, true);
#endif
    return utf8;
}

std::string NativePath(const std::string &utf8) {
#ifdef _WIN32
    bool ok;
    return Narrow(Widen(utf8, CP_UTF8, 0, &ok), CP_ACP, &ok);
#else
    return utf8;
#endif
}

void Print(const std::string &utf8) { Write(stdout, utf8); }

void PrintError(const std::string &utf8) { Write(stderr, utf8); }

} // namespace orrery::cli
