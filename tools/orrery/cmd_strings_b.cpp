// Commands that show search and replace, conversions, paths and two-byte
// text files at work on real input.
#include "command.h"

#include "orrery.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orrery::cli {
namespace {

// Console commands that try the region replacement, the HTML and case conversions and the path
// functions, and print the results. Replace serves both file kinds: two thin wrappers fix its wide
// flag, and the outcome is printed with the words from Meaning. Regions needs no input, since it
// writes two small files, replaces in place, shows them through Slurp and Hex and deletes them.
// Html and Path convert their argument with FromTerminal, let the library fill buffers sized from
// the text, and convert back for printing.
std::string Slurp(const std::string &path) {
    // Binary mode keeps CR LF pairs and UTF-16 bytes as they are on disk. A file that can't be
    // opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char *Meaning(int result) {
    switch (result) {
    case 1: return "replaced";
    case 0: return "nothing replaced";
    case -1: return "input not opened";
    case -2: return "output not written";
    default: return "?";
    }
}

// Narrow files hold CP949 text; the terminal's UTF-8 markers are converted.
int Replace(const Args &args, bool wide) {
    if (args.size() < 5 || args.size() > 6) {
        std::fprintf(stderr, "orrery %s: IN START END REPLACEMENT OUT [MODE]\n", wide ? "replace-w" : "replace");
        return 2;
    }
    std::string in = args[0], out = args[4];
    std::string start = FromTerminal(args[1]), end = FromTerminal(args[2]), repl = FromTerminal(args[3]);
    // atoi gives 0 for text that isn't a number, so such a MODE acts as mode 0.
    int mode = args.size() == 6 ? std::atoi(args[5].c_str()) : 0;
    // The mode is two bits, so 3 keeps both markers. The range is checked before the cast to
    // unsigned char, which would otherwise turn 256 into 0.
    if (mode < 0 || mode > 3) {
        std::fprintf(stderr, "orrery: MODE is 0 to 3 (1 keeps the end marker, 2 the start marker)\n");
        return 2;
    }
    int r = wide ? QV_ReplaceString_in_File_w(&in[0], &start[0], &end[0], &repl[0], &out[0],
                                              static_cast<unsigned char>(mode))
                 : QV_ReplaceString_in_File(&in[0], &start[0], &end[0], &repl[0], &out[0],
                                            static_cast<unsigned char>(mode));
    std::printf("%d (%s)\n", r, Meaning(r));
    // Only the negative results count as failure; a run that replaced nothing still exits with 0.
    return r < 0 ? 1 : 0;
}

// A registered command takes only the arguments, so these two wrappers supply the flag.
int ReplaceNarrow(const Args &args) { return Replace(args, false); }
int ReplaceWide(const Args &args) { return Replace(args, true); }

std::string Hex(const std::string &bytes) {
    std::string s;
    // Two digits, a space and the NUL fill the four bytes exactly. The loop variable must stay
    // unsigned: a negative char would be widened to FFFFFFFF instead of FF and be cut off.
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02X ", c);
        s += b;
    }
    return s;
}

// Replaces a region in a small CP949 file and in its UTF-16 twin.
int Regions(const Args &args) {
    (void)args;
    std::string base = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/orrery_regions_";
#ifdef _WIN32
    base = std::string(std::getenv("TEMP") ? std::getenv("TEMP") : ".") + "\\orrery_regions_";
#endif
    std::string narrow = base + "narrow.txt", wide = base + "wide.txt";
    std::string text = FromTerminal(u8"측정값 <v>12.5</v> 끝\r\n");
    {
        std::ofstream(narrow, std::ios::binary) << text;
        // The enclosing block ends the life of this stream, which flushes and closes the file
        // before the replacement opens it.
        std::ofstream w(wide, std::ios::binary);
        // FF FE is the UTF-16 little-endian byte order mark. The length is given because the
        // literal contains NULs and would otherwise end after the A: ten characters of two bytes
        // make 20.
        w << "\xFF\xFE" << std::string("A\0<\0v\0>\0x\0<\0/\0v\0>\0B\0", 20);
    }
    char start[] = "<v>", end[] = "</v>";
    std::string repl = FromTerminal(u8"13.0 ㎜");
    // Mode 3 keeps both markers, so only the 12.5 between them is to change. The UTF-16 call uses
    // mode 0, where the markers go as well.
    int r = QV_ReplaceString_in_File(&narrow[0], start, end, &repl[0], &narrow[0], 3);
    std::printf("CP949 file, replaced in place (mode 3): %d\n  %s", r, ToTerminal(Slurp(narrow)).c_str());
    r = QV_ReplaceString_in_File_w(&wide[0], start, end, &repl[0], &wide[0], 0);
    // Shown as hex so that the byte order mark and the two-byte units stay visible. Hex adds no
    // line end, unlike the CP949 text above, which brings its own.
    std::printf("UTF-16 file, replaced in place (mode 0): %d\n  %s\n", r, Hex(Slurp(wide)).c_str());
    std::remove(narrow.c_str());
    std::remove(wide.c_str());
    return 0;
}

int Html(const Args &args) {
    if (args.empty() || args.size() > 2) {
        std::fprintf(stderr, "orrery html: TEXT [MODE]\n");
        return 2;
    }
    std::string text = FromTerminal(args[0]);
    int mode = args.size() == 2 ? std::atoi(args[1].c_str()) : 1;
    // Six bytes for each input byte hold even a text made up of quotes written as &quot;, plus one
    // for the NUL; a text of 10 bytes gets 61.
    std::vector<char> conv(text.size() * 6 + 1);
    QVPHP_htmlentities(mode, &text[0], conv.data());
    std::vector<char> sym(text.size() * 4 + 1);
    QV_Conv_String_to_ASCII_Symbol(&text[0], sym.data());
    std::vector<char> upper(text.size() + 1);
    QVStr_Uppercase(&text[0], upper.data());
    std::printf("html (mode %d): %s\nsymbols:       %s\nupper:         %s\n", mode, ToTerminal(conv.data()).c_str(),
                ToTerminal(sym.data()).c_str(), ToTerminal(upper.data()).c_str());
    return 0;
}

int Path(const Args &args) {
    if (args.empty() || args.size() > 2) {
        std::fprintf(stderr, "orrery path: PATH [WIDTH]\n");
        return 2;
    }
    std::string path = FromTerminal(args[0]);
    // The limit counts bytes after conversion, so a Hangul syllable counts as two, not the three
    // it has in UTF-8.
    if (path.size() > 259) {
        std::fprintf(stderr, "orrery path: at most 259 bytes\n");
        return 2;
    }
    int width = args.size() == 2 ? std::atoi(args[1].c_str()) : 20;
    std::vector<char> out(path.size() + 300);
    // Captures out by reference, so it prints whatever the latest call left there; each show has
    // to follow its own call.
    auto show = [&](const char *what) { std::printf("  %-22s %s\n", what, ToTerminal(out.data()).c_str()); };
    QV_Get_Path(&path[0], out.data());
    show("directory");
    QV_Extract_Filename_only(&path[0], out.data());
    show("file name");
    QV_Get_FileExtension(&path[0], out.data());
    show("extension");
    // The extension is changed in place, so the buffer must first hold the path again in place of
    // the previous result.
    std::strcpy(out.data(), path.c_str());
    char bak[] = ".bak";
    QV_change_extension(out.data(), bak);
    show("with .bak");
    QV_Reduce_Pathname(&path[0], width, out.data());
    show(("shortened to " + std::to_string(width)).c_str());
    // A negative width is passed to the first shortening only.
    if (width >= 0) {
        QV_Reduce_Pathname2(&path[0], width, out.data());
        show(("cut to " + std::to_string(width)).c_str());
    }
    return 0;
}

Registration replace({"replace", "IN START END REPLACEMENT OUT [MODE]",
                      "replace the first marked region of a CP949 file (OUT may be IN)", ReplaceNarrow});
Registration replaceW({"replace-w", "IN START END REPLACEMENT OUT [MODE]",
                       "the same on a UTF-16 little-endian file", ReplaceWide});
Registration regions({"regions", "", "replace a region in place in a CP949 and a UTF-16 file", Regions, ""});
Registration html({"html", "TEXT [MODE]", "escape text for HTML, spell out line ends, upper-case", Html,
                   "a<b>&c</b>__'d'"});
Registration path({"path", "PATH [WIDTH]", "take a backslash path apart and shorten it", Path,
                   "C:\\Data\\Measure\\2006\\result.txt 20"});

} // namespace
} // namespace orrery::cli
