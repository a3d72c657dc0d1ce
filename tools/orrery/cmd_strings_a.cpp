// Commands that show white space, items and tagged text files at work.
#include "command.h"

#include "orrery.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace orrery::cli {
namespace {

// Two console commands that run the QV text functions and print what they make of the input. Words
// joins its arguments into one text and passes the same copy to one function after another; most
// results land in one shared buffer, so each is printed before a later call overwrites it. Tagged
// looks a tag up in a file, or with fewer than two arguments writes a sample file and queries
// that. Texts and tags pass through FromTerminal before use, and the Registration objects at the
// end bind both functions to their command names.
std::string Join(const Args &args) {
    std::string s;
    for (std::size_t i = 0; i < args.size(); ++i)
        s += (i ? " " : "") + args[i];
    return s;
}

// Shows bytes with their control characters spelled out.
std::string Visible(const std::string &cp949) {
    std::string out;
    for (char c : cp949) {
        // Going byte by byte is enough here: the second byte of a CP949 character is 0x41 or
        // higher, so it can't match one of these control codes. A backslash in the text is not
        // doubled, so a typed \t and a real tab look the same in the output.
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\v': out += "\\v"; break;
        case '\f': out += "\\f"; break;
        default: out += c;
        }
    }
    return ToTerminal(out);
}

// Cuts a text into words and shows what the item functions make of it.
int Words(const Args &args) {
    if (args.empty()) {
        std::fprintf(stderr, "orrery words: give a text\n");
        return 2;
    }
    std::string text = FromTerminal(Join(args));
    // The functions take char pointers and find the end by the NUL, which a vector doesn't add by
    // itself.
    std::vector<char> in(text.begin(), text.end());
    in.push_back('\0');
    std::vector<char> out(in.size() + 32);

    QV_Trim(in.data(), out.data());
    std::printf("text        \"%s\"\n", Visible(text).c_str());
    std::printf("trimmed     \"%s\"\n", Visible(out.data()).c_str());
    QV_Limit_ContWS(in.data(), out.data(), 1);
    std::printf("runs of 1   \"%s\"\n", Visible(out.data()).c_str());

    int count = QVParse_Count_StringItem(in.data());
    std::printf("words       %d (printable ASCII items %d, colons %d)\n", count, Count_item_in_string(in.data()),
                QV_Search_colon(in.data()));
    // Items are numbered from 0. The range is printed half-open, while the number further down is
    // printed with both ends included.
    for (int n = 0; n < count; ++n) {
        int start = 0, end = 0;
        QVParse_GetIndex_nth_Item(in.data(), n, &start, &end);
        QVParse_GetString_nth_Item(in.data(), out.data(), n);
        std::printf("  word %-3d  [%d, %d)  \"%s\"\n", n, start, end, ToTerminal(out.data()).c_str());
    }

    QVParse_GetQVDTString_from_DeclarationString(in.data(), out.data());
    if (out[0])
        std::printf("declaration %s\n", out.data());
    // Both start at -1 so that a text without a number can be told from one whose number starts at
    // index 0; the value returned can't show that.
    int begin = -1, last = -1;
    int value = QVStr_Extract_IntNumber_in_String(in.data(), 1, &begin, &last);
    if (begin >= 0) {
        // An int takes at most 11 characters with its sign, so 16 extra bytes hold the new number
        // even where it has more digits than the old one, as when 9 becomes 10.
        std::vector<char> renumbered(in.size() + 16);
        QVStr_Append_IntNumber_in_String(renumbered.data(), in.data(), begin, last, value + 1);
        std::printf("last number %d at [%d..%d], renumbered \"%s\"\n", value, begin, last,
                    ToTerminal(renumbered.data()).c_str());
    }
    return 0;
}

// Looks a tag up in a tagged text file, or shows the functions on a sample
// file written for the purpose.
int Tagged(const Args &args) {
    std::string path;
    std::string tag;
    std::string section;
    // A file name without a tag also leads to the sample; the named file is not opened then.
    bool sample = args.size() < 2;
    if (sample) {
        FILE *tmp = std::tmpfile();
        if (!tmp) {
            std::fprintf(stderr, "orrery tagged-scan: no temporary file\n");
            return 1;
        }
        int port = 3;
        double gain = 2.5;
        char title[256];
        std::strcpy(title, FromTerminal("측정 벤치").c_str());
        QV_INIDE table[3];
        QV_Proc_INIDESetting(table, 0, &port, const_cast<char *>("Port="), QVDE_INT);
        QV_Proc_INIDESetting(table, 1, &gain, const_cast<char *>("Gain : "), QVDE_DOUBLE);
        QV_Proc_INIDESetting(table, 2, title, const_cast<char *>("Title="), QVDE_STRING);
        std::fputs("[Main]\n", tmp);
        QV_Proc_in_Save_INI(tmp, table, 3);
        // The second section repeats Port= with another value, so the lookups below can show what
        // naming a section changes.
        std::fputs("[Spare]\nPort=4\n<note>kept as it is</note>\n", tmp);
        // A stream open for update needs a reposition or flush between writing and reading. The
        // rewind after the loop clears the end-of-file state that fgetc left.
        std::rewind(tmp);
        std::string content;
        for (int c; (c = std::fgetc(tmp)) != EOF;)
            content += static_cast<char>(c);
        std::printf("sample file:\n%s", ToTerminal(content).c_str());
        std::rewind(tmp);
        struct Ask {
            const char *section, *tag;
        } asks[] = {{"", "Port="}, {"[Spare]", "Port="}, {"", "Gain : "}, {"", "Title="}, {"", "Missing="}};
        for (const Ask &a : asks) {
            // Set afresh on each pass, so that text from the previous tag can't be taken for the
            // result of this one.
            char val[256] = "(default)";
            QV_GetSectionItem(tmp, const_cast<char *>(a.section), const_cast<char *>(a.tag), val);
            std::printf("section \"%s\" tag \"%s\" -> \"%s\" (as long %ld)\n", a.section, a.tag,
                        ToTerminal(val).c_str(),
                        QV_GetSectionItem_long(tmp, const_cast<char *>(a.section), const_cast<char *>(a.tag), -1));
        }
        char note[64];
        if (QV_Capture_String_from_fp(tmp, const_cast<char *>("<note>"), const_cast<char *>("</note>"), note,
                                      sizeof note))
            std::printf("captured \"%s\"\n", Visible(note).c_str());
        std::fclose(tmp);
        return 0;
    }
    // The path goes to fopen as it was given. Only the tag and section are converted, because they
    // are compared with the CP949 text in the file.
    path = args[0];
    tag = FromTerminal(args[1]);
    section = args.size() > 2 ? FromTerminal(args[2]) : "";
    FILE *fp = std::fopen(path.c_str(), "r");
    if (!fp) {
        std::fprintf(stderr, "orrery tagged-scan: cannot open %s\n", path.c_str());
        return 1;
    }
    char val[256] = "";
    bool found = true;
    QV_GetSectionItem(fp, section.data(), tag.data(), val);
    // An empty val is ambiguous, so the lookup is repeated with the byte 1 as a mark. If the mark
    // is still there, nothing was stored and the tag is missing; if val is empty again, the tag
    // exists with an empty value. The stream isn't rewound in between, so the lookup has to work
    // from any position.
    if (val[0] == '\0') {
        // Tell an empty value from a missing tag.
        std::strcpy(val, "\x01");
        QV_GetSectionItem(fp, section.data(), tag.data(), val);
        found = std::strcmp(val, "\x01") != 0;
        if (found)
            val[0] = '\0';
    }
    std::fclose(fp);
    if (!found) {
        std::printf("tag \"%s\" not found\n", ToTerminal(tag).c_str());
        return 1;
    }
    std::printf("%s\n", ToTerminal(val).c_str());
    return 0;
}

// Words has internal linkage, so this object's constructor, run during static initialization, is
// what makes it reachable from other files.
Registration words({"words", "TEXT...", "cut a text into words, trim it, read declarations and numbers", Words,
                    "unsigned  short\tscan07.dat"});
Registration tagged({"tagged-scan", "[FILE TAG [SECTION]]", "look a tag up in a CP949 tagged text file (no file: a sample)",
                     Tagged, ""});

} // namespace
} // namespace orrery::cli
