// SPDX-License-Identifier: MIT
// orrery demo: every family of the library at work, through the tool's own
// commands and a few exported functions, on sample files in a temporary
// folder that is removed again. What `make run` shows.
#include "command.h"

#include "orrery.h"
#include "orrery_model.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

// Linked against a release library (the installed tool), the model kit is not
// there: its names stay unresolved and the demonstration skips that part.
#if defined(ORRERY_TOOL_WEAK_MODEL_KIT)
#pragma weak OrreryModel_AdvanceClock
#pragma weak OrreryModel_CallPanelCallback
#pragma weak OrreryModel_CompositionCount
#pragma weak OrreryModel_FireDueTimers
#pragma weak OrreryModel_GetComposition
#pragma weak OrreryModel_GetPanelInt
#pragma weak OrreryModel_InstallPanelCallback
#pragma weak OrreryModel_NewControl
#pragma weak OrreryModel_NewPanel
#pragma weak OrreryModel_Reset
#pragma weak OrreryModel_SetClock
#pragma weak OrreryModel_SetCtrlInt
#pragma weak OrreryModel_SetCtrlText
#pragma weak OrreryModel_SetMouse
#endif

namespace orrery::cli {
namespace {

namespace fs = std::filesystem;

// Prints a tour of the library, echoing each command line before running it. Demo moves into a
// fresh temporary folder, because the samples are opened by bare file names; Samples builds the
// files and runs the commands through Show, which calls the tool's own Run. The list, PC
// identifier and user-interface parts follow, then Demo goes back and deletes the folder. Failures
// in Samples are only counted, so that the tour continues and the folder is removed before Demo
// reports them.
void Heading(const char *text) { Print(std::string("\n== ") + text + "\n"); }

// Runs one command line as typed; the exit code.
int Show(const Args &words) {
    // A word holding a blank or a shell character is put in single quotes, so the echoed line can
    // be typed again: <v> becomes '<v>', while station.ini stays bare.
    std::string line = "$ orrery";
    for (const std::string &w : words)
        line += " " + (w.find_first_of(" \t\"'<>()[]*?;&|$") == std::string::npos ? w : "'" + w + "'");
    Print(line + "\n");
    // Flushed on both sides of Run, since a command's messages on standard error do not wait in
    // this buffer and could otherwise appear ahead of the echoed line or the output.
    std::fflush(stdout);
    int code = Run(words);
    std::fflush(stdout);
    if (code != kDone)
        Print("(exit code " + std::to_string(code) + ")\n");
    return code;
}

// A file's bytes as text lines, CP949 shown in UTF-8 and CRLF made visible.
void ShowFile(const char *name) {
    std::FILE *fp = std::fopen(name, "rb");
    if (!fp)
        return;
    std::string bytes;
    for (int c; (c = std::fgetc(fp)) != EOF;)
        bytes += static_cast<char>(c);
    std::fclose(fp);
    std::string out = std::string("  ") + name + ":\n";
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        // The last line may lack a newline; then the rest of the bytes is taken, and "b" at the
        // end of a file is shown without a mark.
        std::string line = bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
        bool crlf = !line.empty() && line.back() == '\r';
        if (crlf)
            line.pop_back();
        out += "  | " + FromLibrary(line) + (crlf ? "\\r\\n" : end == std::string::npos ? "" : "\\n") + "\n";
        at = end == std::string::npos ? bytes.size() : end + 1;
    }
    Print(out);
}

// A file's bytes in hexadecimal.
void ShowBytes(const char *name) {
    std::string out = std::string("  ") + name + ":";
    if (std::FILE *fp = std::fopen(name, "rb")) {
        char hex[4];
        for (int c; (c = std::fgetc(fp)) != EOF;) {
            std::snprintf(hex, sizeof hex, " %02X", c);
            out += hex;
        }
        std::fclose(fp);
    }
    Print(out + "\n");
}

bool WriteBytes(const char *name, const std::string &bytes) {
    std::FILE *fp = std::fopen(name, "wb");
    if (!fp)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
    // fclose comes first in the test so that the file is closed even after a short write, and its
    // result counts because buffered bytes may fail to reach the disk only then.
    return std::fclose(fp) == 0 && ok;
}

// The sample files and the commands on them; the number of commands that
// did not succeed.
int Samples() {
    int failures = 0;
    // Show prints the failure itself; here it only adds 1 to the count, and the next command runs
    // regardless.
    auto run = [&](const Args &words) { failures += Show(words) != kDone; };

    Heading("settings: INI files");
    run({"ini", "set", "station.ini", "Comm", "Port", "7", "--type", "int"});
    run({"ini", "set", "station.ini", "Comm", "Gain", "0.1", "--type", "double"});
    run({"ini", "set", "station.ini", "View", "Enabled", "true", "--type", "bool"});
    run({"ini", "set", "station.ini", "View", "Title", "측정 \"A\"\t#1"});
    run({"ini", "get", "station.ini", "comm", "PORT", "--type", "int"});
    run({"ini", "get", "station.ini", "View", "Title"});
    run({"ini", "list", "station.ini"});
    ShowFile("station.ini");
    WriteBytes("hand.ini", "; written by hand\n[zeta]\n  b=2\na =  \"x\\ty\"\n[Alpha]\nkey=value\n");
    ShowFile("hand.ini");
    run({"ini", "fmt", "hand.ini"});
    ShowFile("hand.ini");
    // Has to follow ini fmt: ini unset refuses a file with comments unless --force is given, and
    // the rewrite has just dropped the only one.
    run({"ini", "unset", "hand.ini", "zeta", "b"});
    run({"ini", "list", "hand.ini", "--json"});

    Heading("settings: tagged text files");
    {
        // A descriptor table saved as the host saves it, after a section
        // marker of its own.
        int port = 3;
        double gain = 2.5;
        char title[256];
        std::string korean = ToLibrary("측정 벤치", "title");
        std::snprintf(title, sizeof title, "%s", korean.c_str());
        QV_INIDE table[3];
        char p[] = "Port=", g[] = "Gain : ", t[] = "Title=";
        QV_Proc_INIDESetting(table, 0, &port, p, QVDE_INT);
        QV_Proc_INIDESetting(table, 1, &gain, g, QVDE_DOUBLE);
        QV_Proc_INIDESetting(table, 2, title, t, QVDE_STRING);
        if (std::FILE *fp = std::fopen("bench.txt", "w")) {
            std::fputs("[Main]\n", fp);
            QV_Proc_in_Save_INI(fp, table, 3);
            // A second Port= under another marker: the tag alone would meet the 3 under [Main]
            // first, while --section [Spare] below gives 4.
            std::fputs("[Spare]\nPort=4\n", fp);
            std::fclose(fp);
        }
    }
    ShowFile("bench.txt");
    run({"tag", "list", "bench.txt"});
    run({"tag", "get", "bench.txt", "Title="});
    run({"tag", "get", "bench.txt", "Port=", "--section", "[Spare]"});

    Heading("strings: a marked region replaced, in place in a CP949 file and in a UTF-16 file");
    WriteBytes("report.txt", ToLibrary("측정값 <v>12.5</v> 끝\r\n", "report"));
    ShowFile("report.txt");
    run({"replace", "report.txt", "report.txt", "--start", "<v>", "--end", "</v>", "--with", "13.0 ㎜",
         "--keep-start", "--keep-end"});
    ShowFile("report.txt");
    // The zero high bytes of UTF-16 would end a plain C string, hence the explicit length. The
    // byte order mark is a literal of its own because the A after it is a hexadecimal digit and
    // would be read into the \xFE escape.
    WriteBytes("wide.txt", std::string("\xFF\xFE" "A\0<\0v\0>\0x\0<\0/\0v\0>\0B\0", 20));
    ShowBytes("wide.txt");
    run({"replace", "wide.txt", "wide-new.txt", "--start", "<v>", "--end", "</v>", "--with", "측정", "--utf16"});
    ShowBytes("wide-new.txt");

    Heading("numbers: base-560 numerals, PC identifiers, SI prefixes");
    run({"base560", "4294967295"});
    run({"base560", "각가"});
    run({"pcid", "00-1A-2B-3C-4D-5E"});
    run({"mac", "걸홀-검족낫(95)"});
    run({"unit", "0.0000025", "V"});
    run({"unit", "2500", "V", "--brackets"});

    Heading("date and time");
    {
        QV_DATETIME stamps[2] = {{2006, 11, 5, 9, 7, 3, 0}, {2024, 2, 29, 23, 59, 58, 0}};
        if (std::FILE *fp = std::fopen("stamps.dat", "wb")) {
            fwrite_QV_DATETIME(stamps, 2, fp);
            std::fclose(fp);
        }
    }
    run({"datetime", "dump", "stamps.dat"});
    run({"datetime", "dump", "stamps.dat", "--json"});
    run({"datetime", "now"});
    run({"datetime", "now", "--format", "%04d%02d%02d_%02d%02d%02d.txt"});
    run({"weekday", "2006-11-05"});
    // 90061.5 s is 86400 + 3600 + 60 + 1.5: one day, one hour, one minute and one and a half
    // seconds. 3725 s is 3600 + 120 + 5: one hour, two minutes and five seconds.
    run({"duration", "90061.5"});
    run({"duration", "3725", "--style", "2"});
    run({"wind", "202.5"});
    Print("invalid input is refused with exit code 2 and one line on standard error:\n");
    // Month 13 is meant to fail, so this goes through Show directly and its exit code 2 stays out
    // of the count.
    Show({"weekday", "2006-13-01"});
    return failures;
}

// An integer list walked through the operations installed in its record.
void IntegerList() {
    Heading("lists: an integer list of capacity 3 (operations installed in the record)");
    QVIntObj_s list;
    QVIntObj_Initialize2(&list, 3);
    // 99 is one more than the capacity, so the loop below goes by numData and not by the four
    // values offered. With 12, 7 and 30 held, the swap gives 7, 12, 30 and leaves 30 at index 2.
    for (int v : {12, 7, 30, 99})
        list.AddItem(&list, v);
    list.SwapItem(&list, 0, 1);
    std::string out = "  after adding 12, 7, 30, 99 (one too many) and swapping the first two:";
    for (int i = 0; i < list.numData; ++i)
        out += " " + std::to_string(list.Data[i]);
    out += "\n  FindIndex(30) = " + std::to_string(list.FindIndex(&list, 30)) + "\n";
    Print(out);
    QVIntObj_Finish(&list);
}


// Whether the loaded library carries the model kit.
bool ModelKitPresent() {
#if defined(ORRERY_TOOL_WEAK_MODEL_KIT)
    // An unresolved weak function has a null address. Calling one would crash, so UserInterface
    // asks here before its first kit call.
    void (*reset)(void) = &OrreryModel_Reset;
    return reset != nullptr;
#else
    return true;
#endif
}

// The user-interface helpers on the library's headless model, driven through
// the model kit as a host's test drives them: a panel dragged by its body and
// the composition window placed at the caret of a string control.
int ORRERY_CALL DragPanelCB(int panel, int event, void *, int, int) {
    QV_DragPanel(panel, event);
    return 0;
}

std::string PanelAt(int panel) {
    int top = 0, left = 0;
    OrreryModel_GetPanelInt(panel, QV_ATTR_TOP, &top);
    OrreryModel_GetPanelInt(panel, QV_ATTR_LEFT, &left);
    return "top " + std::to_string(top) + ", left " + std::to_string(left);
}

std::string LastPlacement() {
    OrreryModel_Composition at{};
    OrreryModel_GetComposition(OrreryModel_CompositionCount() - 1, &at);
    return std::to_string(at.x) + "," + std::to_string(at.y);
}

void UserInterface() {
    Heading("user interface: a panel dragged, the composition window at the caret (headless model)");
    if (!ModelKitPresent()) {
        Print("  (needs the library's model kit, which only the development build has: skipped)\n");
        return;
    }
    OrreryModel_Reset();
    OrreryModel_SetClock(0.0);
    int panel = OrreryModel_NewPanel(0, "Editor", 200, 300, 240, 320);
    OrreryModel_InstallPanelCallback(panel, DragPanelCB, nullptr);
    std::string out = "  panel at " + PanelAt(panel) + "; left button down at 100,100, mouse to 110,95: ";
    OrreryModel_SetMouse(panel, 100, 100, 1, 0, 0);
    OrreryModel_CallPanelCallback(panel, QV_EVENT_LEFT_CLICK, 0, 0);
    OrreryModel_SetMouse(panel, 110, 95, 1, 0, 0);
    OrreryModel_AdvanceClock(0.02); // the drag timer ticks every 0.01 s
    OrreryModel_FireDueTimers();
    out += PanelAt(panel) + "\n";

    int edit = OrreryModel_NewControl(panel, QV_CTRL_STRING_STYLE, "", 50, 100, 20, 200);
    OrreryModel_SetCtrlText(panel, edit, QV_ATTR_CTRL_VAL, "Hello, world");
    OrreryModel_SetCtrlInt(panel, edit, QV_ATTR_CARET_INDEX, 5);
    out += "  string control at left 100, top 50, 200 by 20, \"Hello, world\" at 7 pixels a byte, caret after 5:\n";
    const struct {
        int justify;
        const char *name;
    } justifications[] = {
        {QV_JUSTIFY_LEFT, "left-justified"}, {QV_JUSTIFY_RIGHT, "right-justified"}, {QV_JUSTIFY_CENTER, "centred"}};
    for (const auto &j : justifications) {
        OrreryModel_SetCtrlInt(panel, edit, QV_ATTR_TEXT_JUSTIFY, j.justify);
        QVIMM_AdjustIMMPosition(panel, edit, QV_EVENT_KEYPRESS);
        out += std::string("    ") + j.name + ": composition window at " + LastPlacement() + "\n";
    }
    Print(out);
    OrreryModel_Reset();
}

} // namespace

// Exit code 0, or 1 by way of Failed when the folder cannot be made or a sample command fails. The
// nested Run calls turn their own commands' errors into exit codes, so those do not end this one.
int Demo(const Call &) {
    Print("orrery " ORRERY_VERSION_STRING ": the Orrery library at work, on sample files in a temporary folder\n");
    std::error_code ec;
    fs::path home = fs::current_path(ec);
    fs::path base = fs::temp_directory_path(ec), dir;
    std::random_device random;
    // create_directory answers false without an error when the name is taken, and another number
    // is tried; a real error ends the loop, since a new number would hardly cure it.
    for (int tries = 0; !ec && dir.empty() && tries < 100; ++tries) {
        fs::path candidate = base / ("orrery-demo-" + std::to_string(random() % 1000000));
        if (fs::create_directory(candidate, ec) && !ec)
            dir = candidate;
    }
    if (dir.empty())
        Failed("cannot make a temporary folder");
    fs::current_path(dir, ec);
    // If the folder cannot be entered, the samples are skipped and one failure is counted; running
    // them would write station.ini and the others into the user's own folder.
    int failures = ec ? 1 : Samples();
    IntegerList();
    Heading("system: this machine's PC identifier");
    // Not counted, since the result depends on the machine having a network adapter.
    Show({"pcid"});
    UserInterface(); // last: the kit leaves the model recording popups
    // Leaves the folder before deleting it, as Windows does not remove a process's current folder.
    // Both steps come ahead of Failed, which throws and would skip them.
    fs::current_path(home, ec);
    fs::remove_all(dir, ec);
    if (failures)
        Failed(std::to_string(failures) + " of the commands above did not succeed");
    return kDone;
}

} // namespace orrery::cli
