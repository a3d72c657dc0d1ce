// SPDX-License-Identifier: MIT
// The tool's files: '-' for standard input and output, the system's reasons
// for failures, and the checks the editing commands make before they write.
#include "command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace orrery::cli {
namespace {

namespace fs = std::filesystem;

// Makes "-" usable where the library wants a file name, and checks files before they are changed.
// InputFile copies standard input into a temporary folder; OutputFile hands out a path in one, and
// Finish copies that file to standard output once the command has written it. An empty folder_
// marks a named file, for which cleaning up does nothing. Failures are thrown as CommandError with
// code 3, except that ReadBytes hands its errno value back.
void BinaryMode(std::FILE *fp) {
#ifdef _WIN32
    _setmode(_fileno(fp), _O_BINARY);
#else
    (void)fp;
#endif
}

// A new private folder for the standard streams' temporary files.
std::string TemporaryFolder() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec)
        IoFailed("cannot find a temporary folder: " + ec.message());
    std::random_device random;
    // A name already taken gives false without an error and leads to another try; after 100 tries
    // the last reason, if any, goes into the message.
    for (int tries = 0; tries < 100; ++tries) {
        fs::path candidate = base / ("orrery-" + std::to_string(random() % 100000000));
        if (fs::create_directory(candidate, ec) && !ec)
            return candidate.string();
    }
    IoFailed("cannot make a temporary folder in " + base.string() + (ec ? ": " + ec.message() : std::string()));
}

void RemoveFolder(const std::string &dir) {
    if (dir.empty())
        return;
    // The error_code form reports a failed removal without throwing, which matters because the
    // destructors call this.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// Opens the device or FIFO at path for writing without waiting: a FIFO
// that nobody reads fails at once (ENXIO) instead of holding the command.
std::FILE *OpenStream(const std::string &path) {
#ifdef _WIN32
    return std::fopen(path.c_str(), "wb");
#else
    int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    int flags = fcntl(fd, F_GETFL);
    std::FILE *fp = flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? nullptr : fdopen(fd, "wb");
    if (!fp) {
        int err = errno;
        close(fd);
        errno = err;
    }
    return fp;
#endif
}

// Copies from to to; the errno value of a failure, 0 when done.
int Copy(std::FILE *from, std::FILE *to) {
    char buf[65536];
    // fread gives 0 both at the end and on an error, so ferror decides afterwards. EIO stands in
    // when errno is 0, because 0 means success to the caller.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, from)) > 0;)
        if (std::fwrite(buf, 1, n, to) != n)
            return errno ? errno : EIO;
    if (std::ferror(from))
        return errno ? errno : EIO;
    return std::fflush(to) == 0 ? 0 : (errno ? errno : EIO);
}

} // namespace

void IoFailed(const std::string &message) { throw CommandError{kIoError, message}; }

std::string Reason(int err) { return err ? std::strerror(err) : "input/output error"; }

void CannotRead(const std::string &file, int err) {
    IoFailed("cannot read " + (file == "-" ? std::string("standard input") : file) + ": " + Reason(err));
}

void CannotWrite(const std::string &file, int err) {
    IoFailed("cannot write " + (file == "-" ? std::string("standard output") : file) + ": " + Reason(err));
}

bool ReadBytes(const std::string &path, std::string *bytes, int *err) {
    errno = 0;
    std::FILE *fp = std::fopen(path.c_str(), "rb");
    if (!fp) {
        *err = errno;
        return false;
    }
    bytes->clear();
    char buf[65536];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, fp)) > 0;)
        bytes->append(buf, n);
    // Settled before fclose, which may change errno; on failure bytes keeps what was read so far.
    bool failed = std::ferror(fp) != 0;
    *err = failed ? (errno ? errno : EIO) : 0;
    std::fclose(fp);
    return !failed;
}

InputFile::InputFile(const std::string &arg) : arg_(arg) {
    if (arg != "-") {
        path_ = NativePath(arg);
        RequireRegularFile(arg, path_);
        return;
    }
    folder_ = TemporaryFolder();
    path_ = (fs::path(folder_) / "stdin").string();
    std::FILE *to = std::fopen(path_.c_str(), "wb");
    if (!to) {
        int err = errno;
        RemoveFolder(folder_);
        CannotWrite(path_, err);
    }
    BinaryMode(stdin);
    int err = Copy(stdin, to);
    if (std::fclose(to) != 0 && err == 0)
        err = errno ? errno : EIO;
    if (err) {
        RemoveFolder(folder_);
        CannotRead("-", err);
    }
}

InputFile::~InputFile() { RemoveFolder(folder_); }

OutputFile::OutputFile(const std::string &arg) : arg_(arg) {
    if (arg != "-") {
        path_ = NativePath(arg);
        // A device or a FIFO (or a link to one) is written as a stream, as
        // standard output is: never replaced by a file.
        std::error_code ec;
        fs::file_status st = fs::status(fs::path(path_), ec);
        if (ec || !fs::exists(st) || fs::is_regular_file(st) || fs::is_directory(st))
            return;
        stream_ = path_;
    }
    folder_ = TemporaryFolder();
    path_ = (fs::path(folder_) / "stdout").string();
}

OutputFile::~OutputFile() { RemoveFolder(folder_); }

void OutputFile::Finish() {
    if (arg_ != "-" && stream_.empty())
        return;
    std::FILE *from = std::fopen(path_.c_str(), "rb");
    if (!from)
        return; // nothing was written
    std::FILE *to = stdout;
    if (!stream_.empty()) {
        errno = 0;
        to = OpenStream(stream_);
        if (!to) {
            int err = errno ? errno : EIO;
            std::fclose(from);
            CannotWrite(arg_, err);
        }
    } else {
        std::fflush(stdout);
        BinaryMode(stdout);
    }
    int err = Copy(from, to);
    std::fclose(from);
    if (to != stdout && std::fclose(to) != 0 && !err)
        err = errno ? errno : EIO;
    if (err)
        CannotWrite(arg_, err);
}

void RequireRegularFile(const std::string &arg, const std::string &path) {
    std::error_code ec;
    fs::file_status st = fs::status(fs::path(path), ec);
    if (ec || !fs::exists(st))
        return; // the reader says why
    if (fs::is_directory(st))
        CannotRead(arg, EISDIR);
    if (!fs::is_regular_file(st))
        IoFailed("cannot read " + arg + ": not a regular file");
}

namespace {

// Whether bytes are UTF-8 throughout.
bool IsUtf8(const std::string &bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        // more is the number of continuation bytes the lead byte calls for, -1 for a byte that
        // cannot lead. EA gives 2, so EA B0 80 passes while EA B0 at the end of the text is
        // refused by the next test.
        int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 && c >= 0xC2 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 && c <= 0xF4 ? 3 : -1;
        if (more < 0 || i + static_cast<std::size_t>(more) >= bytes.size() + (more ? 0 : 1))
            return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

} // namespace

std::string NotCp949(const std::string &bytes) {
    bool high = false;
    for (char c : bytes)
        high = high || static_cast<unsigned char>(c) >= 0x80;
    // Tested first, since UTF-8 can pass the pair test below: 측정 is EC B8 A1 EC A0 95, which
    // splits into three well-formed pairs. Pure ASCII is the same in both encodings and is not
    // refused.
    if (high && IsUtf8(bytes))
        return "it is UTF-8 text";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80)
            continue;
        // A missing second byte becomes 0, which is no trail byte. Trail bytes may be ASCII
        // letters, so a good pair is stepped over whole.
        unsigned char t = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        bool trail = (t >= 0x41 && t <= 0x5A) || (t >= 0x61 && t <= 0x7A) || (t >= 0x81 && t <= 0xFE);
        if (c == 0x80 || c == 0xFF || !trail)
            return "byte " + std::to_string(i + 1) + " is no CP949 character";
        ++i;
    }
    return std::string();
}

void ForEachLine(const std::string &bytes, const std::function<void(const std::string &, std::size_t)> &f) {
    std::size_t number = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos)
            end = bytes.size();
        std::size_t length = end - at;
        if (length > 0 && bytes[end - 1] == '\r')
            --length;
        f(bytes.substr(at, length), ++number);
        at = end + 1;
    }
}

std::vector<std::size_t> UnkeptLines(const std::string &bytes) {
    std::vector<std::size_t> lines;
    bool inSection = false;
    ForEachLine(bytes, [&](const std::string &line, std::size_t number) {
        std::size_t first = line.find_first_not_of(" \t\r\v\f");
        if (first == std::string::npos)
            return; // blank lines carry nothing
        std::size_t last = line.find_last_not_of(" \t\r\v\f");
        if (line[first] == '[' && line.find(']', first) != std::string::npos && line[last] == ']') {
            inSection = true;
            return;
        }
        std::size_t eq = line.find('=', first);
        bool item = eq != std::string::npos && eq > first && line[first] != ';' && line[first] != '#';
        if (!item || !inSection)
            lines.push_back(number);
    });
    return lines;
}

std::vector<std::size_t> LongLines(const std::string &bytes, std::size_t longest) {
    std::vector<std::size_t> lines;
    ForEachLine(bytes, [&](const std::string &line, std::size_t number) {
        std::size_t run = 0;
        for (char c : line) {
            run = c == '\r' || c == '\0' ? 0 : run + 1;
            if (run > longest) {
                lines.push_back(number);
                return;
            }
        }
    });
    return lines;
}

} // namespace orrery::cli
