// Commands that show the settings files at work: the INI format written and
// read back, values looked up in an INI file, and tagged text lookups.
#include "command.h"

#include "frame/runtime/os.h"
#include "orrery.h"
#include "settings/ini_document.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace orrery::cli {
namespace {

// Shows a file's bytes with its line ends made visible.
void Show(const std::string &path) {
    std::FILE *fp = std::fopen(path.c_str(), "rb");
    if (!fp)
        return;
    std::string bytes;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, fp)) > 0;)
        bytes.append(buf, n);
    std::fclose(fp);
    std::string line;
    for (char c : bytes) {
        if (c == '\r') {
            line += "\\r";
        } else if (c == '\n') {
            std::printf("  | %s\\n\n", ToTerminal(line).c_str());
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        std::printf("  | %s\n", ToTerminal(line).c_str());
}

std::string TempFile(const char *name) {
    const char *dir = std::getenv("TMPDIR");
    return rt::MakePathname(dir && *dir ? dir : "/tmp", name);
}

// Saves a few typed settings through an INI data list, shows the file and
// loads it back into fresh variables.
int IniSave(const Args &args) {
    std::string path = args.empty() ? TempFile("orrery-demo.ini") : args[0];
    int port = 7;
    double gain = 1.0 / 3.0;
    int enabled = 1;
    char title[QV_INI_STRING_MAX];
    std::snprintf(title, sizeof title, "%s", FromTerminal(u8"측정 \"A\"\t#1").c_str());
    std::string note = FromTerminal(u8"긴 값은 여러 줄로 나뉘어 저장되고 읽을 때 다시 하나로 합쳐집니다: ") +
                       std::string(60, '=');
    char comm[] = "Comm", view[] = "View", p[] = "Port", g[] = "Gain", e[] = "Enabled", t[] = "Title", n[] = "Note";

    QV_INIDATA2_LIST list;
    QV_INIDATA2_LIST_Initialize(&list, 5);
    QV_INIDATA2_Add(list.qid2, 0, &port, comm, p, QVDE_INT);
    QV_INIDATA2_Add(list.qid2, 1, &gain, comm, g, QVDE_DOUBLE);
    QV_INIDATA2_Add(list.qid2, 2, &enabled, view, e, QVDE_BOOLEAN);
    QV_INIDATA2_Add(list.qid2, 3, title, view, t, QVDE_STRING);
    QV_INIDATA2_Add(list.qid2, 4, note.data(), view, n, QVDE_STRING);
    list.numData = 5;
    QV_INIDATA2_LIST_Save(path.data(), &list);
    std::printf("settings saved to %s:\n", path.c_str());
    Show(path);

    port = 0;
    gain = 0;
    enabled = 0;
    title[0] = '\0';
    char noteBack[QV_INI_STRING_MAX] = "";
    list.qid2[4].Addr = noteBack;
    int loaded = QV_INIDATA2_LIST_Open(path.data(), &list);
    QV_INIDATA2_LIST_Finish(&list);
    std::printf("loaded back (%s): Port %d, Gain %.17g, Enabled %d, Title %s\n", loaded ? "ok" : "failed", port, gain,
                enabled, ToTerminal(title).c_str());
    std::printf("long value joined again: %s\n", note == noteBack ? "yes" : "no");
    if (args.empty())
        std::remove(path.c_str());
    return loaded && note == noteBack ? 0 : 1;
}

// Looks one value up in an INI file, as text.
int IniGet(const Args &args) {
    if (args.size() != 3) {
        std::fprintf(stderr, "orrery ini-get: PATH SECTION ITEM\n");
        return 2;
    }
    IniText doc = Ini_New(1);
    if (!doc || Ini_ReadFromFile(doc, args[0].c_str()) != 0) {
        std::fprintf(stderr, "orrery ini-get: cannot read %s\n", args[0].c_str());
        Ini_Dispose(doc);
        return 1;
    }
    std::string section = FromTerminal(args[1]), item = FromTerminal(args[2]);
    char *value = nullptr;
    Ini_GetStringCopy(doc, section.c_str(), item.c_str(), &value);
    Ini_Dispose(doc);
    if (!value) {
        std::fprintf(stderr, "orrery ini-get: [%s] %s not found\n", args[1].c_str(), args[2].c_str());
        return 1;
    }
    std::printf("%s\n", ToTerminal(value).c_str());
    std::free(value);
    return 0;
}

// Looks a tag up in a tagged text file, optionally after a section marker.
int TaggedGet(const Args &args) {
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "orrery tagged-get: PATH [MARKER] TAG\n");
        return 2;
    }
    std::FILE *fp = std::fopen(args[0].c_str(), "r");
    if (!fp) {
        std::fprintf(stderr, "orrery tagged-get: cannot open %s\n", args[0].c_str());
        return 1;
    }
    std::string marker = args.size() == 3 ? FromTerminal(args[1]) : std::string();
    std::string tag = FromTerminal(args.back());
    char val[256] = "";
    QV_GetSectionItem(fp, marker.data(), tag.data(), val);
    std::fclose(fp);
    std::printf("%s\n", ToTerminal(val).c_str());
    return 0;
}

// Writes a small tagged text file through a descriptor table and reads it.
int TaggedDemo(const Args &args) {
    std::string path = args.empty() ? TempFile("orrery-demo.txt") : args[0];
    int port = 3;
    double gain = 3.14159265;
    char title[256] = "Test bench";
    QV_INIDE table[3];
    char p[] = "Port=", g[] = "Gain : ", t[] = "Title=";
    QV_Proc_INIDESetting(table, 0, &port, p, QVDE_INT);
    QV_Proc_INIDESetting(table, 1, &gain, g, QVDE_DOUBLE);
    QV_Proc_INIDESetting(table, 2, title, t, QVDE_STRING);
    std::FILE *fp = std::fopen(path.c_str(), "w");
    if (!fp) {
        std::fprintf(stderr, "orrery tagged: cannot write %s\n", path.c_str());
        return 1;
    }
    std::fputs("[Serial]\n", fp);
    QV_Proc_in_Save_INI(fp, table, 3);
    std::fclose(fp);
    std::printf("tagged text file %s:\n", path.c_str());
    Show(path);
    port = 0;
    gain = 0;
    title[0] = '\0';
    fp = std::fopen(path.c_str(), "r");
    if (!fp)
        return 1;
    QV_Proc_in_Open_INI(fp, table, 3);
    std::fclose(fp);
    std::printf("read back: Port %d, Gain %g, Title %s\n", port, gain, title);
    if (args.empty())
        std::remove(path.c_str());
    return 0;
}

Registration iniSave({"ini-save", "[PATH]", "save typed settings as an INI file, show it and load it back", IniSave,
                      ""});
Registration iniGet({"ini-get", "PATH SECTION ITEM", "print one value of an INI file", IniGet});
Registration taggedGet({"tagged-get", "PATH [MARKER] TAG", "print the value after TAG in a tagged text file",
                        TaggedGet});
Registration tagged({"tagged", "[PATH]", "save and load a descriptor table as a tagged text file", TaggedDemo, ""});

} // namespace
} // namespace orrery::cli
