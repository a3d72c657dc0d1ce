// SPDX-License-Identifier: MIT
// The settings family: INI files (ini get, set, unset, list, fmt) and tagged
// text files (tag get, list). Values are read and saved through the exported
// INI data list and tagged-file functions, as a host program uses them; what
// those cannot do (listing a whole file, saving one item while keeping the
// rest, removing, rewriting) comes from the settings family's listing.
#include "command.h"

#include "orrery.h"
#include "settings/ini_listing.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace orrery::cli {
namespace {

// Longest section or item name a binding holds (QV_INIDATA2's fields).
constexpr std::size_t kMaxName = sizeof(QV_INIDATA2::Section) - 1;

struct Type {
    const char *name;
    int code;
};
constexpr Type kTypes[] = {{"string", QVDE_STRING}, {"int", QVDE_INT}, {"double", QVDE_DOUBLE}, {"bool", QVDE_BOOLEAN}};

const Type &TypeOf(const Call &call) {
    const std::string *name = call.Value("--type");
    if (!name)
        return kTypes[0];
    for (const Type &t : kTypes)
        if (*name == t.name)
            return t;
    Usage("unknown type '" + *name + "' (int, double, bool or string)");
}

bool HasLineBreak(const std::string &s) { return s.find_first_of("\r\n") != std::string::npos; }

bool IsBlank(const std::string &s) { return s.find_first_not_of(" \t\v\f") == std::string::npos; }

// A section name the INI format can hold, in CP949 ('[' and ']' inside it
// are held: the reader takes the name up to the last ']' of its line).
std::string SectionName(const std::string &arg) {
    std::string name = ToLibrary(arg, "SECTION");
    if (IsBlank(name))
        Usage("SECTION is empty");
    if (name.size() > kMaxName)
        Usage("SECTION is longer than " + std::to_string(kMaxName) + " bytes");
    if (HasLineBreak(name))
        Usage("SECTION holds a line break");
    return name;
}

// An item name the INI format can hold, in CP949.
std::string ItemName(const std::string &arg) {
    std::string name = ToLibrary(arg, "ITEM");
    if (IsBlank(name))
        Usage("ITEM is empty");
    if (name.size() > kMaxName)
        Usage("ITEM is longer than " + std::to_string(kMaxName) + " bytes");
    std::size_t first = name.find_first_not_of(" \t\v\f");
    if (HasLineBreak(name) || name.find('=') != std::string::npos || name[first] == ';' || name[first] == '[')
        Usage("ITEM '" + arg + "' holds a line break or '=', or begins with ';' or '['");
    return name;
}

std::string Where(const Call &call) { return "[" + call.args[1] + "] " + call.args[2]; }

// Ends an edit that found the file's lock held by another edit for longer
// than it waits.
[[noreturn]] void Busy(const std::string &file) {
    Failed(file + " is being edited by another process (its lock " + file + ".lock is held); nothing was changed");
}

// Ends a write that left out names the file cannot hold: each is named on
// standard error, then the command fails (everything else was written).
void ReportLeftOut(const Call &call, const std::vector<std::string> &leftOut) {
    if (leftOut.empty())
        return;
    for (const std::string &name : leftOut) {
        std::string shown;
        for (char c : FromLibrary(name))
            shown += c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
        PrintError("orrery " + std::string(call.command->name) + ": left out " + shown +
                   ": the file cannot hold its name\n");
    }
    Failed(std::to_string(leftOut.size()) + (leftOut.size() == 1 ? " name" : " names") +
           " left out; everything else was written");
}

// A value of any of the four types.
struct Value {
    int i = 0;
    double d = 0;
    std::vector<char> text = std::vector<char>(QV_INI_STRING_MAX, '\0');
    void *Address(int code) { return code == QVDE_DOUBLE ? static_cast<void *>(&d) : code == QVDE_STRING ? static_cast<void *>(text.data()) : &i; }
};

// Loads one binding through the exported INI data list; 0 when the file
// cannot be read.
int Load(const std::string &path, std::string section, std::string item, int code, Value *v) {
    QV_INIDATA2_LIST list;
    QV_INIDATA2_LIST_Initialize(&list, 1);
    std::string file = path;
    QV_INIDATA2_Add(list.qid2, 0, v->Address(code), &section[0], &item[0], code);
    list.numData = 1;
    int loaded = QV_INIDATA2_LIST_Open(&file[0], &list);
    QV_INIDATA2_LIST_Finish(&list);
    return loaded;
}

void PrintListing(const std::vector<ini_listing::Section> &sections) {
    std::string out;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        out += (s ? "\n[" : "[") + FromLibrary(sections[s].name) + "]\n";
        for (const ini_listing::Item &i : sections[s].items) {
            const char *q = i.quoted ? "\"" : "";
            out += FromLibrary(i.name) + " = " + q + FromLibrary(i.stored) + q + "\n";
        }
    }
    Print(out);
}

void PrintListingJson(const std::vector<ini_listing::Section> &sections) {
    std::string out = "[";
    for (std::size_t s = 0; s < sections.size(); ++s) {
        out += std::string(s ? ",\n " : "\n ") + "{\"section\": " + JsonString(FromLibrary(sections[s].name)) +
               ", \"items\": [";
        const auto &items = sections[s].items;
        for (std::size_t i = 0; i < items.size(); ++i)
            out += std::string(i ? ",\n  " : "\n  ") + "{\"name\": " + JsonString(FromLibrary(items[i].name)) +
                   ", \"value\": " + JsonString(FromLibrary(items[i].value)) +
                   ", \"quoted\": " + (items[i].quoted ? "true" : "false") + "}";
        out += items.empty() ? "]}" : "\n ]}";
    }
    out += sections.empty() ? "]\n" : "\n]\n";
    Print(out);
}

// A failed read of the file, with the system's reason.
[[noreturn]] void CannotReadFile(const Call &call, int err) {
    if (err == 0)
        err = EIO;
    CannotRead(call.args[0], err);
}

// The reason of the listing's last failure.
[[noreturn]] void ListingCannotRead(const Call &call) { CannotReadFile(call, ini_listing::LastErrorCode()); }
[[noreturn]] void ListingCannotWrite(const std::string &file) {
    int err = ini_listing::LastErrorCode();
    CannotWrite(file, err ? err : EIO);
}

// "3, 7, 9" for the first five line numbers, "..." after them.
std::string LineList(const std::vector<std::size_t> &lines) {
    std::string list;
    for (std::size_t k = 0; k < lines.size() && k < 5; ++k)
        list += (k ? ", " : "") + std::to_string(lines[k]);
    if (lines.size() > 5)
        list += ", ...";
    return list;
}

// Before an edit of the INI file at path (a missing file is a new one):
// refuses a file that is not CP949 text, one holding lines too long for the
// reader (which it cuts), and one holding lines that the library's form
// drops (each said on standard error first), unless --force.
// dropsLines: whether the command keeps such lines otherwise.
void CheckBeforeEdit(const Call &call, const std::string &path, bool dropsLines) {
    const std::string &shown = call.args[0] == "-" ? std::string("standard input") : call.args[0];
    const std::string name = std::string("orrery ") + call.command->name + ": ";
    std::string bytes;
    int err = 0;
    if (!ReadBytes(path, &bytes, &err)) {
        if (err == ENOENT)
            return;
        CannotReadFile(call, err);
    }
    bool force = call.Has("--force");
    std::string why = NotCp949(bytes);
    if (!why.empty()) {
        if (!force)
            Failed(shown + " is not CP949 text (" + why + "); nothing written (--force edits it anyway)");
        PrintError(name + "warning: " + shown + " is not CP949 text (" + why + ")\n");
    }
    const std::size_t longest = ini_listing::LongestLineKept();
    std::vector<std::size_t> cut = LongLines(bytes, longest);
    if (!cut.empty()) {
        PrintError(name + shown + " holds " + std::to_string(cut.size()) +
                   (cut.size() == 1 ? " line" : " lines") + " longer than " + std::to_string(longest) +
                   " bytes, which the library reads cut (line " + LineList(cut) + "): saving shortens " +
                   (cut.size() == 1 ? "it" : "them") + "\n");
        if (!force)
            Failed("nothing written (--force saves those lines cut)");
    }
    if (!dropsLines)
        return;
    std::vector<std::size_t> lines = UnkeptLines(bytes);
    if (lines.empty())
        return;
    PrintError(name + shown + " holds " + std::to_string(lines.size()) +
               (lines.size() == 1 ? " line" : " lines") +
               " the library does not keep (comments or lines it cannot read; line " + LineList(lines) +
               "): saving drops " + (lines.size() == 1 ? "it" : "them") + "\n");
    if (!force)
        Failed("nothing written (--force saves without those lines)");
}

// After an edit of standard input: the edited file to standard output.
void EmitEdited(const InputFile &file) {
    if (!file.IsStdin())
        return;
    std::string bytes;
    int err = 0;
    if (!ReadBytes(file.Path(), &bytes, &err))
        CannotRead("-", err);
    std::fflush(stdout);
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        CannotWrite("-", errno);
}

// The value after the tag, read with two different starting buffers: a tag
// the file lacks leaves both as they were. false when it is missing.
bool LookUpTag(std::FILE *fp, std::string marker, std::string tag, std::string *value) {
    char first[256] = "\x01", second[256] = "\x02";
    QV_GetSectionItem(fp, &marker[0], &tag[0], first);
    QV_GetSectionItem(fp, &marker[0], &tag[0], second);
    if (std::strcmp(first, "\x01") == 0 && std::strcmp(second, "\x02") == 0)
        return false;
    *value = std::strcmp(first, "\x01") != 0 ? first : second;
    // A stream in text mode on Windows drops the carriage return of a CRLF
    // line; so does the tool everywhere.
    if (!value->empty() && value->back() == '\r')
        value->pop_back();
    return true;
}

} // namespace

int IniGet(const Call &call) {
    InputFile file(call.args[0]);
    const std::string &path = file.Path();
    std::string section = SectionName(call.args[1]), item = ItemName(call.args[2]);
    const Type &type = TypeOf(call);
    // Two loads from two different starting values: a value the file does
    // not give leaves both as they were.
    Value first, second;
    first.text[0] = '\x01';
    second.i = 1;
    second.d = 1;
    second.text[0] = '\x02';
    if (!Load(path, section, item, type.code, &first) || !Load(path, section, item, type.code, &second))
        CannotReadFile(call, Orrery_LastError(nullptr, 0));
    bool given = false;
    std::string out;
    switch (type.code) {
    case QVDE_INT:
        given = first.i != 0 || second.i != 1;
        out = std::to_string(first.i != 0 ? first.i : second.i);
        break;
    case QVDE_BOOLEAN:
        given = first.i != 0 || second.i != 1;
        out = (first.i != 0 ? first.i : second.i) ? "True" : "False";
        break;
    case QVDE_DOUBLE:
        given = !(first.d == 0) || !(second.d == 1);
        out = FormatDouble(!(first.d == 0) ? first.d : second.d);
        break;
    default:
        given = std::strcmp(first.text.data(), "\x01") != 0 || std::strcmp(second.text.data(), "\x02") != 0;
        out = FromLibrary(std::strcmp(first.text.data(), "\x01") != 0 ? first.text.data() : second.text.data());
        break;
    }
    if (!given) {
        Status r = ini_listing::Find(path.c_str(), section.c_str(), item.c_str());
        if (r == Status::kDone)
            Failed(Where(call) + " is not " + (type.code == QVDE_INT ? "an " : "a ") + type.name);
        Failed(Where(call) + " not found");
    }
    if (call.Has("--json")) {
        std::string value = type.code == QVDE_STRING ? JsonString(out)
                            : type.code == QVDE_BOOLEAN ? std::string(out == "True" ? "true" : "false")
                            : type.code == QVDE_DOUBLE && (out == "NaN" || out == "Inf" || out == "-Inf")
                                ? JsonString(out)
                                : out;
        Print("{\"section\": " + JsonString(call.args[1]) + ", \"item\": " + JsonString(call.args[2]) +
              ", \"type\": \"" + type.name + "\", \"value\": " + value + "}\n");
        return kDone;
    }
    Print(out + "\n");
    return kDone;
}

int IniSet(const Call &call) {
    InputFile file(call.args[0]);
    const std::string &path = file.Path();
    std::string section = SectionName(call.args[1]), item = ItemName(call.args[2]);
    const std::string &text = call.args[3];
    const Type &type = TypeOf(call);
    Value v;
    std::string string;
    switch (type.code) {
    case QVDE_INT:
        v.i = static_cast<int>(ParseInteger(text, "VALUE", -2147483647LL - 1, 2147483647LL));
        break;
    case QVDE_DOUBLE:
        v.d = ParseNumber(text, "VALUE");
        break;
    case QVDE_BOOLEAN: {
        std::string lower;
        for (char c : text)
            lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (lower == "true" || lower == "1")
            v.i = 1;
        else if (lower == "false" || lower == "0")
            v.i = 0;
        else
            Usage("VALUE '" + text + "' is not a bool (true, false, 1 or 0)");
        break;
    }
    default:
        string = ToLibrary(text, "VALUE");
        if (string.find('\0') != std::string::npos)
            Usage("VALUE holds a zero byte");
        break;
    }
    CheckBeforeEdit(call, path, true);
    QV_INIDATA2_LIST list;
    QV_INIDATA2_LIST_Initialize(&list, 1);
    void *addr = type.code == QVDE_STRING ? static_cast<void *>(&string[0]) : v.Address(type.code);
    QV_INIDATA2_Add(list.qid2, 0, addr, &section[0], &item[0], type.code);
    std::vector<std::string> leftOut;
    Status r = ini_listing::SaveKeeping(path.c_str(), list.qid2, 1, &leftOut);
    QV_INIDATA2_LIST_Finish(&list);
    if (r == Status::kCannotRead)
        ListingCannotRead(call);
    if (r == Status::kBusy)
        Busy(call.args[0]);
    if (r != Status::kDone)
        ListingCannotWrite(call.args[0]);
    EmitEdited(file);
    ReportLeftOut(call, leftOut);
    return kDone;
}

int IniUnset(const Call &call) {
    InputFile file(call.args[0]);
    const std::string &path = file.Path();
    std::string section = SectionName(call.args[1]);
    std::string item = call.args.size() > 2 ? ItemName(call.args[2]) : std::string();
    CheckBeforeEdit(call, path, true);
    std::vector<std::string> leftOut;
    Status r = ini_listing::Unset(path.c_str(), section.c_str(), call.args.size() > 2 ? item.c_str() : nullptr, &leftOut);
    switch (r) {
    case Status::kDone:
        EmitEdited(file);
        ReportLeftOut(call, leftOut);
        return kDone;
    case Status::kCannotRead: ListingCannotRead(call);
    case Status::kBusy: Busy(call.args[0]);
    case Status::kNotFound:
        Failed(call.args.size() > 2 ? Where(call) + " not found" : "section [" + call.args[1] + "] not found");
    default: ListingCannotWrite(call.args[0]);
    }
}

int IniList(const Call &call) {
    InputFile file(call.args[0]);
    std::vector<ini_listing::Section> sections;
    if (ini_listing::List(file.Path().c_str(), &sections) != Status::kDone)
        ListingCannotRead(call);
    if (call.Has("--json"))
        PrintListingJson(sections);
    else
        PrintListing(sections);
    return kDone;
}

int IniFmt(const Call &call) {
    const std::string *outArg = call.Value("-o");
    InputFile file(call.args[0]);
    // Standard input is written to standard output unless -o names a file.
    std::string outName = outArg ? *outArg : call.args[0];
    OutputFile out(outName);
    CheckBeforeEdit(call, file.Path(), false);
    std::vector<std::string> leftOut;
    Status r = ini_listing::Rewrite(file.Path().c_str(), out.Path().c_str(), &leftOut);
    if (r == Status::kCannotRead)
        ListingCannotRead(call);
    if (r == Status::kBusy)
        Busy(outName);
    if (r != Status::kDone)
        ListingCannotWrite(outName);
    out.Finish();
    ReportLeftOut(call, leftOut);
    return kDone;
}

int TagGet(const Call &call) {
    std::string tag = ToLibrary(call.args[1], "TAG");
    if (tag.empty())
        Usage("TAG is empty");
    const std::string *markerArg = call.Value("--section");
    std::string marker = markerArg ? ToLibrary(*markerArg, "MARKER") : std::string();
    if (markerArg && marker.empty())
        Usage("MARKER is empty");
    InputFile file(call.args[0]);
    errno = 0;
    std::FILE *fp = std::fopen(file.Path().c_str(), "r");
    if (!fp)
        CannotReadFile(call, errno);
    std::string value;
    bool markerFound = !markerArg || Move_File_Pointer_next_string(fp, &marker[0], 0) == 1;
    bool found = markerFound && LookUpTag(fp, marker, tag, &value);
    std::fclose(fp);
    if (!markerFound)
        Failed("section marker '" + *markerArg + "' not found");
    if (!found)
        Failed("tag '" + call.args[1] + "' not found" + (markerArg ? " after '" + *markerArg + "'" : ""));
    Print(FromLibrary(value) + "\n");
    return kDone;
}

int TagList(const Call &call) {
    InputFile file(call.args[0]);
    std::string bytes;
    int err = 0;
    if (!ReadBytes(file.Path(), &bytes, &err))
        CannotReadFile(call, err);
    bool json = call.Has("--json");
    std::string out, section;
    std::size_t entries = 0;
    auto entry = [&](const std::string &tag, const std::string &value) {
        out += std::string(entries++ ? ",\n " : "\n ") + "{\"section\": " +
               (section.empty() ? std::string("null") : JsonString(section)) + ", \"tag\": " + JsonString(tag) +
               ", \"value\": " + JsonString(value) + "}";
    };
    ForEachLine(bytes, [&](const std::string &line, std::size_t) {
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos)
            return;
        std::size_t last = line.find_last_not_of(" \t");
        if (line[first] == '[' && line[last] == ']') {
            section = FromLibrary(line.substr(first, last - first + 1));
            if (!json)
                out += section + "\n";
            return;
        }
        // '=' and ':' are never the second byte of a CP949 character.
        std::size_t sep = line.find_first_of("=:");
        if (sep == std::string::npos || sep == 0)
            return;
        std::size_t valueAt = line.find_first_not_of(' ', sep + 1);
        if (valueAt == std::string::npos)
            valueAt = line.size();
        if (json)
            entry(FromLibrary(line.substr(0, valueAt)), FromLibrary(line.substr(valueAt)));
        else
            out += FromLibrary(line.substr(0, valueAt)) + "\t" + FromLibrary(line.substr(valueAt)) + "\n";
    });
    if (json)
        out = "[" + out + (entries ? "\n]\n" : "]\n");
    Print(out);
    return kDone;
}

} // namespace orrery::cli
