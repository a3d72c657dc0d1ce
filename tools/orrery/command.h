/* SPDX-License-Identifier: MIT */
// The orrery tool: its command table (main.cpp), the commands of each
// family (cmd_*.cpp) and the terminal edge (terminal.cpp).
//
// Inside the tool text is UTF-8, as the terminal gives it; the library
// speaks CP949. Arguments go through ToLibrary on their way in and results
// through FromLibrary on their way out; paths through NativePath.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orrery::cli {

using Args = std::vector<std::string>;

// Exit codes.
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;  // not found, refused, or the operation failed
inline constexpr int kUsage = 2;   // usage error or invalid input
inline constexpr int kIoError = 3; // a file or stream could not be read or written

struct Call;

struct Command {
    const char *name;     // the words after "orrery": "ini get"
    const char *synopsis; // arguments and options, for the usage line
    const char *summary;  // one line, for orrery --help
    const char *details;  // the rest of the command's --help
    int minArgs, maxArgs; // positional arguments
    const char *options;  // accepted options, blank-separated; "--type=" takes a value
    int (*run)(const Call &call);
};

// One parsed command line.
struct Call {
    const Command *command;
    Args args;                                   // positional arguments, UTF-8
    std::map<std::string, std::string> options;  // given options; a flag maps to ""

    bool Has(const char *option) const { return options.count(option) != 0; }
    const std::string *Value(const char *option) const {
        auto it = options.find(option);
        return it == options.end() ? nullptr : &it->second;
    }
};

// Ends the running command: main prints "orrery COMMAND: message" on
// standard error and exits with code.
struct CommandError {
    int code;
    std::string message;
};
[[noreturn]] void Usage(const std::string &message);  // code 2
[[noreturn]] void Failed(const std::string &message); // code 1
[[noreturn]] void IoFailed(const std::string &message); // code 3

// Runs one command line (the words after "orrery"); the exit code.
int Run(const Args &words);

// --- the terminal edge (terminal.cpp) --------------------------------------

// The program's arguments in UTF-8 (the Windows build reads the wide command
// line).
Args TerminalArguments(int argc, char **argv);
// UTF-8 to CP949; false when the text is not UTF-8 or holds a character
// CP949 cannot write.
bool ToCp949(const std::string &utf8, std::string *cp949);
// CP949 to UTF-8; bytes that are no CP949 character become U+FFFD.
std::string FromLibrary(const std::string &cp949);
// A path as the C library's fopen takes it.
std::string NativePath(const std::string &utf8);
// Text to standard output or standard error in the terminal's encoding (the
// Windows build: the console's code page).
void Print(const std::string &utf8);
void PrintError(const std::string &utf8);

// --- helpers shared by the commands (main.cpp) ------------------------------

// ToCp949, or a usage error naming what the argument is.
std::string ToLibrary(const std::string &utf8, const char *what);
// A whole decimal number with optional sign, within [min, max]; otherwise a
// usage error naming what.
long long ParseInteger(const std::string &text, const char *what, long long min, long long max);
// A whole finite decimal floating-point number; otherwise a usage error.
double ParseNumber(const std::string &text, const char *what);
// The shortest text that reads back as the same double ("Inf", "-Inf" and
// "NaN" as the INI files write them).
std::string FormatDouble(double value);
// A text as a JSON string literal.
std::string JsonString(const std::string &utf8);

// --- files (files.cpp) ----------------------------------------------------------

// The system's reason for the errno value err ("input/output error" for 0).
std::string Reason(int err);
// "cannot read FILE: REASON" / "cannot write FILE: REASON", code 3; FILE "-"
// is named as standard input or output.
[[noreturn]] void CannotRead(const std::string &file, int err);
[[noreturn]] void CannotWrite(const std::string &file, int err);
// The whole file at the native path; false with *err (an errno value) when
// it cannot be read.
bool ReadBytes(const std::string &path, std::string *bytes, int *err);
// Refuses (code 3) a file that exists and is not a regular file: a directory,
// a FIFO, a device. arg names it in the message.
void RequireRegularFile(const std::string &arg, const std::string &path);

// A file the command reads, named by its argument: "-" is standard input,
// copied into a temporary file that the library opens by name (removed with
// the object). Path() is the native path to use. A named file that exists
// must be a regular one (RequireRegularFile); a missing one is left to the
// command, for which it may be a new file.
class InputFile {
  public:
    explicit InputFile(const std::string &arg);
    ~InputFile();
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;
    const std::string &Path() const { return path_; }
    bool IsStdin() const { return arg_ == "-"; }

  private:
    std::string arg_, path_, folder_;
};

// A file the command writes: "-" is standard output, written through a
// temporary file that Finish() copies there. So is a device or a FIFO (or a
// link to one), which the command writes into and never replaces.
class OutputFile {
  public:
    explicit OutputFile(const std::string &arg);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;
    const std::string &Path() const { return path_; }
    void Finish();

  private:
    std::string arg_, path_, folder_;
    std::string stream_; // the device or FIFO written at Finish(), if any
};

// Why bytes are not CP949 text ("" when they are): a byte no CP949
// character holds, or valid UTF-8 with non-ASCII bytes (which the library
// would take for CP949 and turn into other characters).
std::string NotCp949(const std::string &bytes);
// The numbers (from 1) of the lines of an INI file that a rewrite in the
// library's form drops: comments, lines that are neither a section nor an
// item, items before the first section. Blank lines are not counted.
std::vector<std::size_t> UnkeptLines(const std::string &bytes);
// The numbers (from 1) of the lines of an INI file that the reader cuts: a
// line with more than longest bytes before its end (a line feed, a carriage
// return or a zero byte, as the reader ends lines).
std::vector<std::size_t> LongLines(const std::string &bytes, std::size_t longest);
// f(line, number) for every line of bytes, numbered from 1: the text between
// line feeds, without the line feed and a carriage return before it. The
// text after the last line feed is a line when it is not empty.
void ForEachLine(const std::string &bytes, const std::function<void(const std::string &, std::size_t)> &f);

// --- the commands, by family --------------------------------------------------

// cmd_settings.cpp
int IniGet(const Call &call);
int IniSet(const Call &call);
int IniUnset(const Call &call);
int IniList(const Call &call);
int IniFmt(const Call &call);
int TagGet(const Call &call);
int TagList(const Call &call);
// cmd_strings.cpp
int Replace(const Call &call);
// cmd_datetime.cpp
int DatetimeDump(const Call &call);
int DatetimeNow(const Call &call);
int Duration(const Call &call);
int Wind(const Call &call);
int Weekday(const Call &call);
// cmd_numeric.cpp
int Pcid(const Call &call);
int Mac(const Call &call);
int Base560(const Call &call);
int Unit(const Call &call);
// cmd_system.cpp
int Instance(const Call &call);
// demo.cpp
int Demo(const Call &call);

} // namespace orrery::cli
