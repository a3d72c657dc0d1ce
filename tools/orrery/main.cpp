// SPDX-License-Identifier: MIT
// orrery: the command-line tool for the files and values of programs built on
// the Orrery library. The command table, the parsing of command lines, help,
// and the helpers the commands share.
#include "command.h"

#include "orrery.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace orrery::cli {
namespace {

// The command table: every command of the tool, in the order of --help.
// Each synopsis is word for word the one of the command's entry in the
// manual, docs/TOOL.md (scripts/test-tool holds the two together).
const Command kCommands[] = {
    {"ini get", "FILE SECTION ITEM [--type int|double|bool|string] [--json]", "print one value of an INI file",
     "Reads the value as a host program reads it through the library (default type: string; a\n"
     "text longer than 1023 bytes is cut, as a host's buffer would cut it). Section and item\n"
     "names are compared without regard to case. With --json: {\"section\": S, \"item\": I,\n"
     "\"type\": T, \"value\": V}, V a JSON number, boolean or string. Exit code 1 when the item is\n"
     "missing or its value is not of the type asked for, 3 when the file cannot be read.\n",
     3, 3, "--type= --json", IniGet},
    {"ini set", "FILE SECTION ITEM VALUE [--type int|double|bool|string] [--force]", "set one value of an INI file",
     "Puts the value (default type: string) and saves the whole file in the library's form,\n"
     "creating it when it is missing. The old file is replaced only by a complete new one.\n"
     "Types: int (-2147483648..2147483647), double, bool (true, false, 1, 0), string. Lines the\n"
     "library does not keep (comments, malformed lines, items before the first section) are\n"
     "named on standard error and the file is left as it is (exit code 1), unless --force is\n"
     "given: then they are dropped. A file that is not CP949 text (UTF-8, for example) is\n"
     "refused the same way. FILE - edits standard input and writes the result to standard\n"
     "output. Holds the file's lock (FILE.lock) meanwhile; exit code 1 when another edit holds\n"
     "it for five seconds.\n",
     4, 4, "--type= --force", IniSet},
    {"ini unset", "FILE SECTION [ITEM] [--force]", "remove an item or a whole section of an INI file",
     "Removes the item, or the whole section when no item is given, and saves the file in the\n"
     "library's form (a section left without items goes too). Exit code 1 when there is no such\n"
     "item or section (the file is not touched). Comments, unreadable lines and files that are\n"
     "not CP949 text are refused as by ini set, unless --force is given; FILE - as in ini set.\n",
     2, 3, "--force", IniUnset},
    {"ini list", "FILE [--json]", "list every section and item of an INI file",
     "Prints the sections and items sorted by name (without regard to case), as the library\n"
     "holds them, not in the file's order; long values joined: each section as [NAME] and each\n"
     "item as NAME = VALUE, strings in quotes with their escapes as the file holds them. With --json: [{\"section\": NAME, \"items\": [{\"name\": NAME,\n"
     "\"value\": TEXT, \"quoted\": BOOL}]}] with the string values decoded.\n",
     1, 1, "--json", IniList},
    {"ini fmt", "FILE [-o OUT] [--force]", "rewrite an INI file in the library's form",
     "Reads FILE as the library reads it and writes it (or OUT) as the library writes it:\n"
     "sections and items sorted by name, \" = \" separators, strings quoted and escaped, values\n"
     "longer than 80 bytes split into numbered Line items, CRLF line ends. Comments and lines\n"
     "the library does not read are dropped. An item whose line would grow longer than a\n"
     "reader takes (255 bytes) is left out and named on standard error (exit code 1). OUT -\n"
     "writes to standard output; FILE - reads standard input (and writes standard output\n"
     "unless -o is given). A file that is not CP949 text is refused unless --force is given.\n",
     1, 1, "-o= --force", IniFmt},
    {"tag get", "FILE TAG [--section MARKER]", "print the value after a tag in a tagged text file",
     "Prints the rest of the first line that begins with TAG (case matters; the separator\n"
     "belongs to the tag: \"Port=\", \"Gain : \"). With --section the search starts just after\n"
     "the first occurrence of MARKER (for example [Serial]). Exit code 1 when the tag or the\n"
     "marker is not there.\n",
     2, 2, "--section=", TagGet},
    {"tag list", "FILE [--json]", "list the tags of a tagged text file",
     "Prints every line that holds a tag as TAG, a tab, VALUE, where the tag runs to the first\n"
     "'=' or ':' and the blanks after it; section marker lines ([NAME]) are printed as they are.\n"
     "With --json: [{\"section\": MARKER or null, \"tag\": TAG, \"value\": VALUE}].\n",
     1, 1, "--json", TagList},
    {"replace", "IN OUT --start S [--end E] --with R [--keep-start] [--keep-end] [--utf16] [--force]",
     "replace the first marked region of a text file",
     "Copies IN to OUT with the first region from S to the next E replaced by R (without E:\n"
     "the first S). --keep-start and --keep-end keep the markers around R. IN and OUT may be\n"
     "the same file, which is then replaced only once the new content is whole. Files are\n"
     "CP949 text, or UTF-16 little-endian with --utf16 (markers are then ASCII); an IN that is\n"
     "not CP949 text is refused unless --force is given. IN - reads standard input, OUT - writes\n"
     "standard output. Exit code 1 when there is no complete region (nothing is written).\n",
     2, 2, "--start= --end= --with= --keep-start --keep-end --utf16 --force", Replace},
    {"datetime dump", "FILE [--long] [--json]", "print the date-time records of a binary file",
     "Prints the 7-byte records (year, month, day, hour, minute, second) of FILE, or the 11-byte\n"
     "ones with --long (also day of the week, day of the year, daylight-saving flag), one per\n"
     "line, or as a JSON array with --json. A record with a field out of its range is marked:\n"
     "\"(out of range: month, day)\" after the line, \"out_of_range\": [\"month\", \"day\"] in JSON.\n"
     "A file whose size is not a whole number of records is refused before anything is printed\n"
     "(exit code 1); a directory gives exit code 3. FILE - reads standard input.\n",
     1, 1, "--long --json", DatetimeDump},
    {"datetime now", "[--format F | --json]", "print the current date and time",
     "Prints the local date and time as YYYY-MM-DD hh:mm:ss, or through the printf format F,\n"
     "which receives year, month, day, hour, minute and second as ints (at most 99 characters;\n"
     "%d %i %u %x %X %o %c with flags, width and precision), e.g. %04d%02d%02d_%02d%02d%02d.txt.\n"
     "With --json: {\"year\": Y, \"month\": M, \"day\": D, \"hour\": h, \"minute\": m, \"second\": s,\n"
     "\"text\": \"YYYY-MM-DD hh:mm:ss\"}.\n",
     0, 0, "--format= --json", DatetimeNow},
    {"pcid", "[ADDRESS]", "print the PC identifier of an adapter address",
     "Prints the PC identifier, with its check number, of the hardware address ADDRESS (six\n"
     "hexadecimal pairs, e.g. 00-1A-2B-3C-4D-5E), or of this machine's first network adapter.\n",
     0, 1, "", Pcid},
    {"mac", "IDENTIFIER", "print the adapter address of a PC identifier",
     "Prints the hardware address of a PC identifier, checking its check number when it has\n"
     "one (e.g. 걸홀-검족낫(95)).\n",
     1, 1, "", Mac},
    {"base560", "NUMBER|NUMERAL", "convert between a number and its base-560 numeral",
     "A number from 0 to 4294967295 gives its numeral of Korean syllables; a numeral gives its\n"
     "number.\n",
     1, 1, "", Base560},
    {"unit", "VALUE BASE [--brackets]", "print a value with an SI prefix",
     "Scales VALUE to the SI prefix (a, f, p, n, μ, m, none, k, M, G, T, P, E) that leaves it\n"
     "from 1 up to 1000 and prints it with the prefix and the unit BASE, in square brackets\n"
     "with --brackets.\n",
     2, 2, "--brackets", Unit},
    {"duration", "SECONDS [--style 0|1|2]", "print a number of seconds as a duration",
     "Style 0 (the default) and 1 write Korean unit words, style 2 a clock (h:mm:ss, with a day\n"
     "count first). SECONDS may have a fraction and lies within ±2147483647.\n",
     1, 1, "--style=", Duration},
    {"wind", "DEGREES", "print the compass point of a wind direction",
     "Prints the Korean name of the 16-point compass sector of DEGREES (0 north, clockwise).\n",
     1, 1, "", Wind},
    {"weekday", "DATE", "print the day of the week of a date",
     "DATE is YYYY-MM-DD (year 1 to 9999). Prints the date with its day of the week in Korean.\n",
     1, 1, "", Weekday},
    {"instance", "[SECONDS]", "check for another running orrery, then hold this one",
     "Runs the library's duplicate-instance check. When another orrery holds it, says so and\n"
     "exits with code 1; otherwise holds it for SECONDS (default 30), so that a second\n"
     "`orrery instance` started meanwhile reports this one.\n",
     0, 1, "", Instance},
    {"demo", "", "show every family of the library at work",
     "Runs the commands above and a few more library functions on sample files in a temporary\n"
     "folder, which it removes again.\n",
     0, 0, "", Demo},
};

// Joins name and arguments for usage lines, with a blank only when there are arguments: demo,
// whose synopsis is empty, stays "demo". CommandHelp and Parse both use it, so the help and the
// error for a wrong argument count show the same text.
std::string Synopsis(const Command &c) {
    return std::string(c.name) + (c.synopsis[0] ? " " : "") + c.synopsis;
}

void Help() {
    std::string text = "usage: orrery COMMAND [ARGUMENTS]\n"
                       "       orrery --help | --version\n"
                       "       orrery COMMAND --help | orrery help COMMAND\n\n"
                       "Reads and changes the files and values of programs built on the Orrery library,\n"
                       "through the library's own functions. Text on the terminal is UTF-8; files are CP949.\n\n"
                       "commands:\n";
    for (const Command &c : kCommands) {
        std::string head = "  " + std::string(c.name);
        // Pads to 18 characters so that the summaries line up: "  ini get" gets 9 blanks. A name
        // that fills the column still gets one blank after it.
        head.resize(head.size() < 18 ? 18 : head.size() + 1, ' ');
        text += head + c.summary + "\n";
    }
    text += "\nA FILE of - is standard input, an output file of - standard output.\n"
            "exit codes: 0 done, 1 not found, refused or failed, 2 usage error or invalid input,\n"
            "3 a file or stream could not be read or written (the system's reason is given)\n";
    Print(text);
}

void CommandHelp(const Command &c) {
    // Adds the full stop after the summary, so the table's summaries go without one. Details bring
    // their own line ends and are set off by an empty line when there are some.
    std::string text = "usage: orrery " + Synopsis(c) + "\n\n" + c.summary + ".\n";
    if (c.details[0])
        text += std::string("\n") + c.details;
    Print(text);
}

// The commands whose name starts with the group word ("ini").
std::string GroupList(const std::string &group) {
    // An empty result means that the word is no group, which Run relies on. The blank is part of
    // the comparison, so only a whole word matches: "tag" gives "get, list" and "ta" gives
    // nothing.
    std::string list;
    for (const Command &c : kCommands) {
        std::string name = c.name;
        if (name.compare(0, group.size() + 1, group + " ") == 0)
            list += (list.empty() ? "" : ", ") + name.substr(group.size() + 1);
    }
    return list;
}

// One option of a command's table: "--type=" is the option "--type" that
// takes a value, "--json" a flag.
struct OptionSpec {
    std::string name;
    bool takesValue;
};

std::vector<OptionSpec> Options(const Command &c) {
    std::vector<OptionSpec> options;
    for (const char *p = c.options; *p;) {
        while (*p == ' ')
            ++p;
        const char *end = p;
        while (*end && *end != ' ')
            ++end;
        std::string name(p, end);
        bool value = !name.empty() && name.back() == '=';
        if (value)
            name.pop_back();
        if (!name.empty())
            options.push_back({name, value});
        p = end;
    }
    return options;
}

// Whether the command has the option name, and whether it takes a value.
bool FindOption(const Command &c, const std::string &name, bool *takesValue) {
    for (const OptionSpec &o : Options(c)) {
        if (o.name == name) {
            *takesValue = o.takesValue;
            return true;
        }
    }
    return false;
}

// An argument that is an option: begins with '-' and is not a number.
bool LooksLikeOption(const std::string &a) {
    // A lone "-" is a file argument and fails the length test; -5 and -.5 are values. "--" does
    // count as an option here, and Parse picks it out before looking it up.
    return a.size() > 1 && a[0] == '-' && !(a[1] >= '0' && a[1] <= '9') && a[1] != '.';
}

// Edits between a and b (insertions, deletions, substitutions, swaps of
// neighbours).
std::size_t Distance(const std::string &a, const std::string &b) {
    // d[i][j] is the number of edits that turn the first i bytes of a into the first j bytes of b.
    // The first column is the cost of deleting everything, the first row that of inserting
    // everything.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
            // Two swapped neighbours cost 1 instead of 2: "gte" is 1 away from "get", which
            // matters where Suggestion allows a single edit.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// The candidate nearest to typed, for "did you mean": within one edit of a
// typed word of up to 3 characters, two of a longer one; the first of the
// nearest wins. "" when none is near.
std::string Nearest(const std::string &typed, const std::vector<std::string> &candidates) {
    std::string best;
    std::size_t bestDistance = 3;
    std::size_t limit = typed.size() <= 3 ? 1 : 2;
    for (const std::string &name : candidates) {
        std::size_t dist = Distance(typed, name);
        if (dist <= limit && dist < bestDistance) {
            bestDistance = dist;
            best = name;
        }
    }
    return best;
}

// The command names (whole, or the word of a group) nearest to the typed
// words, for "did you mean"; "" when none is near.
std::string Suggestion(const Args &words, bool inGroup) {
    if (inGroup && words.size() < 2)
        return "";
    std::vector<std::string> names;
    for (const Command &c : kCommands) {
        std::string name = c.name;
        std::size_t space = name.find(' ');
        if (inGroup) {
            if (space != std::string::npos)
                names.push_back(name);
        } else {
            names.push_back(space == std::string::npos ? name : name.substr(0, space));
        }
    }
    if (!inGroup)
        names.push_back("help");
    return Nearest(inGroup ? words[0] + " " + words[1] : words[0], names);
}

// The command's option nearest to the typed name ("--jsn": "--json"), for
// "did you mean"; "" when none is near.
std::string OptionSuggestion(const Command &c, const std::string &typed) {
    std::vector<std::string> names;
    for (const OptionSpec &o : Options(c))
        names.push_back(o.name);
    return Nearest(typed, names);
}

// Parses words (after the command's name) into call; usage errors throw.
void Parse(const Args &words, Call *call) {
    const Command &c = *call->command;
    bool optionsEnd = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string &w = words[i];
        if (optionsEnd || !LooksLikeOption(w)) {
            call->args.push_back(w);
            continue;
        }
        if (w == "--") {
            optionsEnd = true;
            continue;
        }
        std::string name = w, value;
        std::size_t eq = w.find('=');
        bool inlineValue = eq != std::string::npos && w.compare(0, 2, "--") == 0;
        if (inlineValue) {
            name = w.substr(0, eq);
            value = w.substr(eq + 1);
        }
        bool takesValue = false;
        if (!FindOption(c, name, &takesValue)) {
            std::string near = OptionSuggestion(c, name);
            Usage("unknown option " + name + (near.empty() ? "" : "; did you mean '" + near + "'?") +
                  " (see orrery " + c.name + " --help)");
        }
        if (!takesValue && inlineValue)
            Usage("option " + name + " takes no value");
        if (takesValue && !inlineValue) {
            if (i + 1 >= words.size())
                Usage("option " + name + " needs a value");
            value = words[++i];
        }
        if (call->options.count(name))
            Usage("option " + name + " given twice");
        call->options[name] = value;
    }
    int n = static_cast<int>(call->args.size());
    if (n < c.minArgs || n > c.maxArgs)
        Usage(std::string(n < c.minArgs ? "missing arguments" : "too many arguments") + "; usage: orrery " +
              Synopsis(c));
}

bool IsHelp(const std::string &w) { return w == "--help" || w == "-h"; }

} // namespace

// Like Failed and IoFailed, this unwinds to the handler in Run, which prints the message and
// returns the code; temporary folders held by InputFile and OutputFile objects are removed on the
// way.
void Usage(const std::string &message) { throw CommandError{kUsage, message}; }
void Failed(const std::string &message) { throw CommandError{kFailed, message}; }

// Help and version words are looked at first, then the table, then a bare or mistyped group word.
// Demo calls this again from within a command, which works because no state is kept between calls.
int Run(const Args &words) {
    if (words.empty()) {
        PrintError("usage: orrery COMMAND [ARGUMENTS] (see orrery --help)\n");
        return kUsage;
    }
    if (IsHelp(words[0]) || (words[0] == "help" && words.size() == 1)) {
        Help();
        return kDone;
    }
    if (words[0] == "help") {
        // orrery help COMMAND: the command's own help.
        Args asked(words.begin() + 1, words.end());
        // Rewritten as the --help form and run again: help ini get becomes ini get --help, and
        // help ini becomes ini --help, which lists the group. help help ends after two rounds at
        // --help and the general help.
        asked.push_back("--help");
        return Run(asked);
    }
    if (words[0] == "--version") {
        Print(std::string("orrery ") + ORRERY_VERSION_STRING + "\n");
        return kDone;
    }
    // The longest command name that the words begin with.
    const Command *found = nullptr;
    std::size_t used = 0;
    for (const Command &c : kCommands) {
        Args name;
        for (const char *p = c.name; *p;) {
            const char *end = std::strchr(p, ' ');
            name.emplace_back(p, end ? static_cast<std::size_t>(end - p) : std::strlen(p));
            p = end ? end + 1 : p + std::strlen(p);
        }
        // The size test comes before std::equal, which would otherwise read past the end of words
        // for a two-word name and a single typed word. used then tells how many words to drop
        // before parsing.
        if (name.size() > used && name.size() <= words.size() &&
            std::equal(name.begin(), name.end(), words.begin())) {
            found = &c;
            used = name.size();
        }
    }
    std::string label = found ? found->name : words[0];
    try {
        if (!found) {
            std::string group = GroupList(words[0]);
            if (group.empty()) {
                std::string near = Suggestion(words, false);
                Usage("unknown command '" + words[0] + "'" + (near.empty() ? "" : "; did you mean '" + near + "'?") +
                      " (see orrery --help)");
            }
            if (words.size() > 1 && IsHelp(words[1])) {
                Print("usage: orrery " + words[0] + " COMMAND ...\n\ncommands: " + group +
                      "\n(see orrery " + words[0] + " COMMAND --help)\n");
                return kDone;
            }
            if (words.size() == 1)
                Usage("give a command: " + group);
            // words has at least two entries from here on, as a single word was refused just
            // above. A suggestion within a group is a whole name like "ini get", or empty when
            // none is near.
            std::string near = Suggestion(words, true);
            Usage("unknown command '" + words[1] + "'" +
                  (near.find(' ') != std::string::npos ? "; did you mean '" + near + "'?" : std::string()) +
                  " (commands: " + group + ")");
        }
        Args rest(words.begin() + static_cast<std::ptrdiff_t>(used), words.end());
        // Looked for ahead of Parse, which would refuse --help as an unknown option; so help is
        // given even where arguments are missing. After "--" the word is an ordinary argument.
        for (const std::string &w : rest) {
            if (w == "--")
                break;
            if (IsHelp(w)) {
                CommandHelp(*found);
                return kDone;
            }
        }
        // found points into the static table, so call.command stays valid for the whole run.
        Call call{found, {}, {}};
        Parse(rest, &call);
        return found->run(call);
    } catch (const CommandError &e) {
        PrintError("orrery " + label + ": " + e.message + "\n");
        return e.code;
    } catch (const std::bad_alloc &) {
        PrintError("orrery " + label + ": out of memory\n");
        return kFailed;
    }
}

std::string ToLibrary(const std::string &utf8, const char *what) {
    std::string cp949;
    if (!ToCp949(utf8, &cp949))
        Usage(std::string(what) + " is not text that CP949 can hold");
    return cp949;
}

long long ParseInteger(const std::string &text, const char *what, long long min, long long max) {
    const char *b = text.data(), *e = b + text.size();
    // from_chars takes no leading '+', so it is skipped here. The test below then has to refuse
    // "+-5", which would otherwise read as -5.
    if (b != e && *b == '+')
        ++b;
    long long v = 0;
    auto r = std::from_chars(b, e, v);
    // r.ptr must have reached the end, so "30x" and " 30" are refused. b == e is tested first and
    // covers "" and "+", where *b must not be read.
    if (b == e || r.ptr != e || (b != text.data() && *b == '-'))
        Usage(std::string(what) + " '" + text + "' is not a whole number");
    // On overflow from_chars still consumes all the digits and leaves v alone, so
    // 99999999999999999999 gets past the test above and is reported here as out of range.
    if (r.ec != std::errc() || v < min || v > max)
        Usage(std::string(what) + " " + text + " is out of range (" + std::to_string(min) + " to " +
              std::to_string(max) + ")");
    return v;
}

double ParseNumber(const std::string &text, const char *what) {
    const char *b = text.data(), *e = b + text.size();
    if (b != e && *b == '+')
        ++b;
    double v = 0;
    auto r = std::from_chars(b, e, v);
    // from_chars accepts "inf" and "nan", hence the isfinite test; 1e999 overflows and is refused
    // through r.ec. The sign and end tests work as in ParseInteger.
    if (b == e || r.ptr != e || r.ec != std::errc() || !std::isfinite(v) || (b != text.data() && *b == '-'))
        Usage(std::string(what) + " '" + text + "' is not a number");
    return v;
}

std::string FormatDouble(double value) {
    // Handled ahead of to_chars, which writes these values in lower case, as inf and nan.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Inf" : "-Inf";
    // Without a precision to_chars gives the shortest form, such as 0.1. Its longest is 24
    // characters, as in -1.7976931348623157e+308, and it adds no terminator, so r.ptr marks the
    // end.
    char text[40];
    auto r = std::to_chars(text, text + sizeof text, value);
    return std::string(text, r.ptr);
}

std::string JsonString(const std::string &utf8) {
    std::string out = "\"";
    // unsigned keeps the bytes of multi-byte UTF-8 characters at 80 hex and above, so they pass
    // through unchanged; as negative values they would be below 20 hex and be escaped.
    for (unsigned char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char u[8];
                std::snprintf(u, sizeof u, "\\u%04x", c);
                out += u;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

} // namespace orrery::cli

int main(int argc, char **argv) {
    using namespace orrery::cli;
    int code = Run(TerminalArguments(argc, argv));
    // Cleared so that an error set earlier on the stream, found by ferror although fflush
    // succeeds, is reported as "input/output error" and not with a stale reason.
    errno = 0;
    // Output waits in a buffer, so a full disk may show only at this flush; the exit code is then
    // 3 even if the command returned 0.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        int err = errno;
        PrintError(std::string("orrery: cannot write standard output: ") + Reason(err) + "\n");
        return kIoError;
    }
    return code;
}
