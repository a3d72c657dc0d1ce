// SPDX-License-Identifier: MIT
// The strings family: the region replacement in CP949 and UTF-16 text files.
#include "command.h"

#include "orrery.h"

#include <cerrno>
#include <string>

namespace orrery::cli {
namespace {

#ifdef _WIN32
constexpr const char *kNullDevice = "NUL";
#else
constexpr const char *kNullDevice = "/dev/null";
#endif

// Longest marker the replacement takes.
constexpr std::size_t kMaxMarker = 511;
// Longest replacement a UTF-16 file takes, in characters.
constexpr std::size_t kMaxWideReplacement = 1024;

std::string Marker(const Call &call, const char *option, const char *what) {
    const std::string *arg = call.Value(option);
    std::string marker = arg ? ToLibrary(*arg, what) : std::string();
    if (marker.size() > kMaxMarker)
        Usage(std::string(what) + " is longer than " + std::to_string(kMaxMarker) + " bytes");
    if (call.Has("--utf16"))
        for (unsigned char c : marker)
            if (c >= 0x80)
                Usage(std::string(what) + " must be ASCII in a UTF-16 file");
    return marker;
}

// Characters of a CP949 text (a lead byte and the byte after it are one).
std::size_t Characters(const std::string &cp949) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < cp949.size(); ++n)
        i += static_cast<unsigned char>(cp949[i]) >= 0x81 ? 2 : 1;
    return n;
}

} // namespace

int Replace(const Call &call) {
    if (!call.Has("--start"))
        Usage("--start is missing");
    if (!call.Has("--with"))
        Usage("--with is missing");
    std::string start = Marker(call, "--start", "--start");
    std::string end = Marker(call, "--end", "--end");
    if (start.empty())
        Usage("--start is empty");
    std::string with = ToLibrary(*call.Value("--with"), "--with");
    bool wide = call.Has("--utf16");
    if (wide && Characters(with) > kMaxWideReplacement)
        Usage("--with is longer than " + std::to_string(kMaxWideReplacement) + " characters");
    unsigned char mode = static_cast<unsigned char>((call.Has("--keep-end") ? QV_REPLACE_KEEP_END : 0) |
                                                    (call.Has("--keep-start") ? QV_REPLACE_KEEP_START : 0));
    InputFile input(call.args[0]);
    OutputFile output(call.args[1]);
    std::string in = input.Path(), out = output.Path();
    if (!input.IsStdin())
        RequireRegularFile(call.args[0], in);
    if (!wide) {
        std::string bytes;
        int err = 0;
        if (!ReadBytes(in, &bytes, &err))
            CannotRead(call.args[0], err);
        std::string why = NotCp949(bytes);
        if (!why.empty() && !call.Has("--force"))
            Failed((input.IsStdin() ? std::string("standard input") : call.args[0]) + " is not CP949 text (" + why +
                   "); nothing written (--force replaces anyway)");
    }
    auto replace = [&](std::string target) {
        return wide ? QV_ReplaceString_in_File_w(&in[0], &start[0], &end[0], &with[0], &target[0], mode)
                    : QV_ReplaceString_in_File(&in[0], &start[0], &end[0], &with[0], &target[0], mode);
    };
    auto cannotRead = [&] {
        int err = Orrery_LastError(nullptr, 0);
        CannotRead(call.args[0], err ? err : EIO);
    };
    // A first pass that writes nowhere: a file without a complete region is
    // left alone (the replacement would copy it, or cut it where an
    // unclosed region begins).
    int r = replace(kNullDevice);
    if (r == -1)
        cannotRead();
    if (r == 0)
        Failed("no region from '" + *call.Value("--start") + "'" +
               (end.empty() ? std::string() : " to '" + *call.Value("--end") + "'") + " in " + call.args[0] +
               "; nothing written");
    r = replace(out);
    if (r == -1)
        cannotRead();
    if (r < 0) {
        int err = Orrery_LastError(nullptr, 0);
        CannotWrite(call.args[1], err ? err : EIO);
    }
    if (r == 0)
        Failed(call.args[0] + " changed while it was read; " + call.args[1] + " may be incomplete");
    output.Finish();
    return kDone;
}

} // namespace orrery::cli
