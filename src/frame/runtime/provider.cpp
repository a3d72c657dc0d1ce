// SPDX-License-Identifier: MIT
// The provider in use and the platform operations that dispatch through it.
// The built-in model is the provider until another table is installed
// (Orrery_SetRuntime, or the engine adapter the Windows DLL finds beside
// itself at its first use).
#if defined(_WIN32)
#include <windows.h>
#endif

#include "frame/runtime/provider.h"

#include "frame/runtime/os.h"
#include "frame/runtime/process.h"
#include "frame/runtime/model.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace orrery::rt {
namespace {

// The one record of which provider is active, shared by everything below. InstallRuntime replaces
// table, model and name together and counts the change in switches. AttachModule keeps module and
// attached, so that a provider installed later can be started for the same module.
struct Provider {
    // Held by value, so the caller's table structure need not outlive InstallRuntime. The
    // functions it points to must stay loaded.
    OrreryRuntime table = ModelRuntime();
    bool model = true;
    bool searched = false; // the engine adapter has been looked for
    bool attached = false;
    void *module = nullptr;
    unsigned switches = 0;
    std::string name = "model";
};

// A function-local static is built on first use, so the record is ready even when the loader's
// attach or another static initializer asks for it first.
Provider &P() {
    static Provider p;
    return p;
}

// Checks each listed entry for null. A table with a gap is refused whole, which is why the
// wrappers below can call through T() without testing the pointer.
bool Complete(const OrreryRuntime &t) {
#define ORRERY_CHECK_ENTRY(e) if (!t.e) return false;
    ORRERY_RUNTIME_ENTRIES(ORRERY_CHECK_ENTRY)
#undef ORRERY_CHECK_ENTRY
    return true;
}

// A table serves the built-in model's panels when its panel and control
// entries are the model's own: the model's table, or a provider over the
// model that answers only some other operations itself (the tests' own).
bool ServesModel(const OrreryRuntime &t) {
    const OrreryRuntime &m = ModelRuntime();
    return t.new_panel == m.new_panel && t.discard_panel == m.discard_panel && t.new_ctrl == m.new_ctrl &&
           t.get_ctrl_val == m.get_ctrl_val && t.set_ctrl_val == m.set_ctrl_val;
}

bool SameTable(const OrreryRuntime &a, const OrreryRuntime &b) {
#define ORRERY_SAME_ENTRY(e) if (a.e != b.e) return false;
    ORRERY_RUNTIME_ENTRIES(ORRERY_SAME_ENTRY)
#undef ORRERY_SAME_ENTRY
    return true;
}

#if defined(_WIN32)
// The engine adapter, orrery_engine.dll in the folder of the module that
// holds this code (orrery.dll, or a program linked with the library).
void LoadEngineAdapter() {
    const char *choice = std::getenv("ORRERY_RUNTIME");
    if (choice && std::strcmp(choice, "model") == 0)
        return;
    HMODULE self = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&LoadEngineAdapter), &self))
        return;
    std::vector<wchar_t> path(32768);
    DWORD n = GetModuleFileNameW(self, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0 || n >= path.size())
        return;
    std::wstring dir(path.data(), n);
    std::size_t slash = dir.find_last_of(L"\\/");
    dir = slash == std::wstring::npos ? std::wstring() : dir.substr(0, slash + 1);
    std::wstring adapter = dir + L"orrery_engine.dll";
    if (GetFileAttributesW(adapter.c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
    // The adapter's own imports (the engine) are looked for in its folder too.
    HMODULE lib = LoadLibraryExW(adapter.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!lib)
        return;
    auto get = reinterpret_cast<OrreryEngineGetRuntime>(
        reinterpret_cast<void (*)()>(GetProcAddress(lib, "OrreryEngine_GetRuntime")));
    const OrreryRuntime *table = get ? get() : nullptr;
    if (!table || InstallRuntime(table) != 1)
        FreeLibrary(lib);
}
#endif

// The table for an operation: looks for the engine adapter first, once.
const OrreryRuntime &T() {
    Provider &p = P();
    if (!p.searched) {
        // Set before the search, not after: if loading the adapter leads back into an operation
        // here, that call gets the current table instead of starting a second search.
        p.searched = true;
#if defined(_WIN32)
        LoadEngineAdapter();
#endif
    }
    return p.table;
}

// --- values -------------------------------------------------------------------

OrreryValue ToC(const Value &v) {
    OrreryValue c{};
    if (auto i = std::get_if<int>(&v)) {
        c.type = ORRERY_VALUE_INT;
        c.i = *i;
    } else if (auto d = std::get_if<double>(&v)) {
        c.type = ORRERY_VALUE_DOUBLE;
        c.d = *d;
    } else {
        c.type = ORRERY_VALUE_TEXT;
        // Relies on text being the only alternative left after int and double; std::get would
        // throw for another one.
        c.text = std::get<std::string>(v).c_str();
    }
    return c;
}

// Chooses the type to request from the attribute's kind. Kinds without a fixed type ask for
// ORRERY_VALUE_ANY, and ReadValue then goes by the type the provider filled in.
int Wanted(int attr) {
    switch (AttributeKind(attr)) {
    case AttrKind::kInt:
        return ORRERY_VALUE_INT;
    case AttrKind::kNumber:
        return ORRERY_VALUE_DOUBLE;
    case AttrKind::kText:
        return ORRERY_VALUE_TEXT;
    default:
        return ORRERY_VALUE_ANY;
    }
}

// The same choice for control and cell values, where no attribute tells the type and the caller
// has to say what it wants.
int Wanted(Want want) {
    switch (want) {
    case Want::kInt:
        return ORRERY_VALUE_INT;
    case Want::kDouble:
        return ORRERY_VALUE_DOUBLE;
    case Want::kText:
        return ORRERY_VALUE_TEXT;
    default:
        return ORRERY_VALUE_ANY;
    }
}

// Reads a value through get(OrreryValue *), asking again with a larger
// buffer when a text did not fit. *out changes only on success.
template <class Get> int ReadValue(int want, Value *out, Get get) {
    std::vector<char> buf(4096);
    for (int round = 0; round < 2; ++round) {
        // Built anew each round, since get overwrites its fields and growing the buffer can move
        // the memory v.buffer points to.
        OrreryValue v{};
        v.type = want;
        v.buffer = buf.data();
        v.bufferSize = static_cast<int>(buf.size());
        int st = get(&v);
        if (st < 0)
            return st;
        if (v.type == ORRERY_VALUE_TEXT) {
            // textLength excludes the terminator, so a length equal to the buffer size is already
            // too long. In a 4096-byte buffer 4095 characters fit; a length of 5000 leads to a
            // second round with 5001 bytes. Round two accepts what it gets, so get runs at most
            // twice.
            if (round == 0 && v.textLength >= v.bufferSize) {
                buf.assign(static_cast<std::size_t>(v.textLength) + 1, '\0');
                continue;
            }
            // Read through v.text and copied into a string here, because buf is gone after the
            // return. A null text becomes an empty one.
            if (out)
                *out = std::string(v.text ? v.text : "");
        } else if (v.type == ORRERY_VALUE_DOUBLE) {
            if (out)
                *out = v.d;
        } else if (out) {
            *out = v.i;
        }
        return st;
    }
    return kInvalidAttributeValue;
}

// A text answered into a buffer, the buffer grown while the text fills it.
template <class Get> int ReadText(std::string *out, Get get) {
    std::vector<char> buf(4096);
    for (;;) {
        // A getter that succeeds without writing anything then yields an empty text instead of
        // leftovers.
        buf[0] = '\0';
        int st = get(buf.data(), static_cast<int>(buf.size()));
        if (st < 0)
            return st;
        // The bounded search stays inside the buffer even if the provider left out the terminator.
        std::size_t n = strnlen(buf.data(), buf.size());
        // At 4096 bytes, 4094 characters are accepted, but 4095 trigger another try, as that is
        // also what a cut text looks like. Growth runs 4096, 16384, 65536 and so on up to 16777216
        // bytes (1 << 24), where the text is taken as it stands so the loop must end.
        if (n + 1 < buf.size() || buf.size() >= (1u << 24)) {
            if (out)
                out->assign(buf.data(), n);
            return st;
        }
        buf.assign(buf.size() * 4, '\0');
    }
}

std::string PathText(int (*get)(char *, int)) {
    std::string s;
    // The status is dropped on purpose of the signature: a failed getter shows up as an empty
    // string.
    ReadText(&s, [&](char *b, int n) { return get(b, n); });
    return s;
}

} // namespace

const OrreryRuntime &CurrentRuntime() { return T(); }
bool ModelInUse() {
    // Called for its side effect: the adapter search may replace the model, so it has to happen
    // before the flag is read.
    T();
    return P().model;
}

int InstallRuntime(const OrreryRuntime *table) {
    if (!table || table->size < sizeof(OrreryRuntime))
        return 0;
    OrreryRuntime copy;
    std::memcpy(&copy, table, sizeof copy);
    copy.size = sizeof copy;
    if (!Complete(copy))
        return 0;
    Provider &p = P();
    p.searched = true; // a table chosen by the host is not replaced by the adapter
    bool toModel = ServesModel(copy);
    if (SameTable(copy, p.table))
        return 1;
    // The model's panels stay with the model: another provider waits until
    // they are gone. A table over the model takes them as they are.
    if (p.model && !toModel && model::HasPanels())
        return 0;
    // A table with the same module entries keeps the module as it is.
    bool restart = p.attached && (copy.module_start != p.table.module_start || copy.module_stop != p.table.module_stop);
    if (restart && copy.module_start(p.module) == 0)
        return 0;
    if (restart)
        p.table.module_stop();
    if (!(p.model && toModel))
        ++p.switches; // a new provider: the state beside its panels starts over
    p.table = copy;
    p.model = toModel;
    p.name = copy.name ? copy.name : "";
    return 1;
}

// --- module and process ---------------------------------------------------------

// The loader's attach runs the provider it has (the model, since the engine
// adapter is never looked for inside the loader's lock).
int AttachModule(void *module) {
    // Goes to P() directly, since T() could load a library, which must not happen under the
    // loader's lock.
    Provider &p = P();
    if (p.table.module_start(module) == 0)
        return 0;
    // Recorded only after a successful start. InstallRuntime passes the same module to a provider
    // that takes over later.
    p.module = module;
    p.attached = true;
    return 1;
}

void DetachModule() {
    Provider &p = P();
    // Stops only what was started, so a detach after a failed attach, or a second detach, does
    // nothing.
    if (p.attached)
        p.table.module_stop();
    p.attached = false;
}

bool ModuleAttached() { return P().attached; }

const char *RuntimeName() {
    T();
    // The pointer is into the stored name and holds until the next switch of provider; keep a copy
    // for longer use.
    return P().name.c_str();
}

void ExitProcess(int code) {
    T().exit_process(code);
    std::exit(code); // a provider's exit that came back
}

// --- user interface ---------------------------------------------------------------

void MessagePopup(const char *title, const char *text) { T().message_popup(title ? title : "", text ? text : ""); }
// Only an answer of exactly 1 is a yes. An error status such as -1 comes out as 0, so a failed
// popup never confirms anything.
int ConfirmPopup(const char *title, const char *text) {
    return T().confirm_popup(title ? title : "", text ? text : "") == 1 ? 1 : 0;
}

// Null texts are replaced by empty ones here and in the other wrappers that take C strings, so a
// provider need not handle null for them.
int NewPanel(int parent, const char *title, int top, int left, int height, int width) {
    return T().new_panel(parent, title ? title : "", top, left, height, width);
}
int DisplayPanel(int panel) { return T().display_panel(panel); }
int HidePanel(int panel) { return T().hide_panel(panel); }
int DiscardPanel(int panel) { return T().discard_panel(panel); }
int SetPanelPos(int panel, int top, int left) { return T().set_panel_pos(panel, top, left); }
// The pattern for the attribute getters: Wanted picks the type, the lambda makes the provider
// call, and ReadValue repeats it if a text needs more room and fills *out only on success.
int GetPanelAttribute(int panel, int attr, Value *out) {
    return ReadValue(Wanted(attr), out, [&](OrreryValue *v) { return T().get_panel_attribute(panel, attr, v); });
}
int SetPanelAttribute(int panel, int attr, const Value &v) {
    // c borrows any text from v, which the caller's reference keeps alive until the provider
    // returns.
    OrreryValue c = ToC(v);
    return T().set_panel_attribute(panel, attr, &c);
}
int MinimizeAllWindows() { return T().minimize_all_windows(); }
int RouteWinMsgToPanelCallback(int panel, int message) { return T().route_win_msg_to_panel_callback(panel, message); }
int *RoutedMessageRecord(int eventData1) { return T().routed_message_record(eventData1); }
int GetSystemMetrics(int index) { return T().get_system_metrics(index); }

int NewCtrl(int panel, int style, const char *label, int top, int left) {
    return T().new_ctrl(panel, style, label ? label : "", top, left);
}
int DiscardCtrl(int panel, int control) { return T().discard_ctrl(panel, control); }
int InstallCtrlCallback(int panel, int control, CtrlCallback cb, void *callbackData) {
    // The cast only renames the pointer type, so CtrlCallback and OrreryCtrlCallback must keep the
    // same signature and calling convention. Changing one without the other would break the call
    // with no compile error.
    return T().install_ctrl_callback(panel, control, reinterpret_cast<OrreryCtrlCallback>(cb), callbackData);
}
int GetCtrlAttribute(int panel, int control, int attr, Value *out) {
    return ReadValue(Wanted(attr), out,
                     [&](OrreryValue *v) { return T().get_ctrl_attribute(panel, control, attr, v); });
}
int SetCtrlAttribute(int panel, int control, int attr, const Value &v) {
    OrreryValue c = ToC(v);
    return T().set_ctrl_attribute(panel, control, attr, &c);
}
// The caller names the type it expects through want. The result still follows the type the
// provider reports back, so *out can hold another alternative than the one requested.
int GetCtrlVal(int panel, int control, Value *out, Want want) {
    return ReadValue(Wanted(want), out, [&](OrreryValue *v) { return T().get_ctrl_val(panel, control, v); });
}
int SetCtrlVal(int panel, int control, const Value &v) {
    OrreryValue c = ToC(v);
    return T().set_ctrl_val(panel, control, &c);
}
int GetCtrlBoundingRect(int panel, int control, int *top, int *left, int *height, int *width) {
    return T().get_ctrl_bounding_rect(panel, control, top, left, height, width);
}

int GetNumListItems(int panel, int control, int *count) { return T().get_num_list_items(panel, control, count); }
int GetLabelFromIndex(int panel, int control, int index, std::string *label) {
    // The provider may be asked for the same label several times with growing buffers, as ReadText
    // describes.
    return ReadText(label, [&](char *b, int n) { return T().get_label_from_index(panel, control, index, b, n); });
}
int SetCtrlIndex(int panel, int control, int index) { return T().set_ctrl_index(panel, control, index); }

int ResetTextBox(int panel, int control, const char *text) {
    return T().reset_text_box(panel, control, text ? text : "");
}
int AppendTextBox(int panel, int control, const char *text) {
    return T().append_text_box(panel, control, text ? text : "");
}
int GetNumTextBoxLines(int panel, int control, int *count) {
    return T().get_num_text_box_lines(panel, control, count);
}
int GetTextBoxLine(int panel, int control, int index, std::string *line) {
    return ReadText(line, [&](char *b, int n) { return T().get_text_box_line(panel, control, index, b, n); });
}
int GetTextBoxLineOffset(int panel, int control, int line, int *offset) {
    return T().get_text_box_line_offset(panel, control, line, offset);
}
int GetTextBoxLineIndexFromOffset(int panel, int control, int offset, int *line) {
    return T().get_text_box_line_index_from_offset(panel, control, offset, line);
}

int GetActiveTableCell(int panel, int control, int *column, int *row) {
    return T().get_active_table_cell(panel, control, column, row);
}
int GetTableCellAttribute(int panel, int control, int column, int row, int attr, Value *out) {
    return ReadValue(Wanted(attr), out, [&](OrreryValue *v) {
        return T().get_table_cell_attribute(panel, control, column, row, attr, v);
    });
}
int SetTableCellAttribute(int panel, int control, int column, int row, int attr, const Value &v) {
    OrreryValue c = ToC(v);
    return T().set_table_cell_attribute(panel, control, column, row, attr, &c);
}
int GetTableCellVal(int panel, int control, int column, int row, Value *out, Want want) {
    return ReadValue(Wanted(want), out,
                     [&](OrreryValue *v) { return T().get_table_cell_val(panel, control, column, row, v); });
}
int GetTableColumnAttribute(int panel, int control, int column, int attr, Value *out) {
    return ReadValue(Wanted(attr), out,
                     [&](OrreryValue *v) { return T().get_table_column_attribute(panel, control, column, attr, v); });
}
int GetTableCellRangeRect(int panel, int control, Rect range, Rect *out) {
    OrreryRect r{};
    int st = T().get_table_cell_range_rect(panel, control, OrreryRect{range.top, range.left, range.height, range.width},
                                           &r);
    // The rectangle is handed over only for a non-negative status, so the caller's *out survives a
    // failure. The status itself is returned unchanged.
    if (st >= 0 && out)
        *out = Rect{r.top, r.left, r.height, r.width};
    return st;
}
int HideBuiltInCtrlMenuItem(int panel, int control, int item) {
    return T().hide_built_in_ctrl_menu_item(panel, control, item);
}

// x and y are untyped, and xType and yType tell the provider how to read them. They must match the
// arrays' real element types, with count elements available, since nothing is checked here.
int PlotXY(int panel, int control, const void *x, const void *y, int count, int xType, int yType, int plotStyle,
           int pointStyle, int lineStyle, int pointFrequency, int color) {
    return T().plot_xy(panel, control, x, y, count, xType, yType, plotStyle, pointStyle, lineStyle, pointFrequency,
                       color);
}
int DeleteGraphPlot(int panel, int control, int plot, int refresh) {
    return T().delete_graph_plot(panel, control, plot, refresh);
}
int SetAxisScalingMode(int panel, int control, int axis, int mode, double min, double max) {
    return T().set_axis_scaling_mode(panel, control, axis, mode, min, max);
}

int ProcessSystemEvents() { return T().process_system_events(); }
void Delay(double seconds) { T().delay(seconds); }
double Timer() { return T().timer(); }

MouseState GetGlobalMouseState() {
    MouseState m;
    T().get_global_mouse_state(&m.panel, &m.x, &m.y, &m.leftDown, &m.rightDown, &m.keys);
    return m;
}

std::vector<Monitor> Monitors() {
    std::vector<Monitor> monitors;
    std::vector<OrreryMonitor> got(16);
    int n = T().get_monitors(got.data(), static_cast<int>(got.size()));
    // The provider answers with the number of monitors, which can exceed the space offered. With
    // 20 monitors the first call reports 20 against 16 slots, so the list grows to 20 and is
    // requested again.
    if (n > static_cast<int>(got.size())) {
        got.resize(static_cast<std::size_t>(n));
        n = T().get_monitors(got.data(), n);
    }
    // The count can have risen between the two calls, and an error can be negative. Clamping keeps
    // the loop within the filled slots, and an error gives an empty list.
    n = std::max(0, std::min(n, static_cast<int>(got.size())));
    monitors.clear();
    for (int i = 0; i < n; ++i)
        monitors.push_back(Monitor{got[i].id, got[i].colorBits, got[i].top, got[i].left, got[i].height, got[i].width});
    return monitors;
}

int CreateMetaFont(const char *name, const char *typeface, int pointSize, int bold, int italic, int underline,
                   int strikeout) {
    return T().create_meta_font(name ? name : "", typeface ? typeface : "", pointSize, bold, italic, underline,
                                strikeout);
}
int GetTextDisplaySize(const char *text, const char *metaFont, int *height, int *width) {
    return T().get_text_display_size(text ? text : "", metaFont ? metaFont : "", height, width);
}

int ImmGetContext(int window) { return T().imm_get_context(window); }
// Unlike the status codes above, success here is any non-zero value, and *form is written only
// then.
int ImmGetCompositionWindow(int context, CompositionForm *form) {
    OrreryCompositionForm f{};
    int ok = T().imm_get_composition_window(context, &f);
    if (ok && form)
        *form = FromTable(f);
    return ok;
}
int ImmSetCompositionWindow(int context, const CompositionForm &form) {
    OrreryCompositionForm f = ToTable(form);
    return T().imm_set_composition_window(context, &f);
}

// The model's generation, moved on at every switch of provider, so that
// the state kept beside the panels starts over with the new provider.
unsigned ModelGeneration() { return model::ModelGeneration() + (P().switches << 20); }

// --- files and the instance check -------------------------------------------------

std::string ProjectDir() {
    // A provider failure cannot be told apart from an empty path here, because PathText drops the
    // status.
    return PathText([](char *b, int n) { return T().get_project_dir(b, n); });
}
std::string MakePathname(const std::string &dir, const std::string &name) {
    std::string s;
    // The status is ignored, so a failed call gives an empty path.
    ReadText(&s, [&](char *b, int n) { return T().make_pathname(dir.c_str(), name.c_str(), b, n); });
    return s;
}
int GetFileAttrs(const std::string &path) {
    int a = T().get_file_attrs(path.c_str());
    // Narrows the provider's answer to the three documented by use here: 1, 0, or -1 for anything
    // else, so an unexpected value such as 2 reads as not found.
    return a == 0 || a == 1 ? a : -1;
}
int GetFirstFile(const std::string &pattern, std::string *name) {
    int st = ReadText(name, [&](char *b, int n) { return T().get_first_file(pattern.c_str(), b, n); });
    // Only status 0 means a match. ReadText lets positive values through, and they are turned into
    // -1 here.
    return st == 0 ? 0 : -1;
}
// This and the next two operations fold every non-zero provider status into kFileError, so callers
// see one error code whichever provider is in use.
int MakeDir(const std::string &path) { return T().make_dir(path.c_str()) == 0 ? 0 : kFileError; }
int RenameFile(const std::string &from, const std::string &to) {
    return T().rename_file(from.c_str(), to.c_str()) == 0 ? 0 : kFileError;
}
int DeleteFile(const std::string &path) { return T().delete_file(path.c_str()) == 0 ? 0 : kFileError; }
int CheckForDuplicateAppInstance(int activateOther, int *otherFound) {
    // A local receives the flag, so the provider always has somewhere to write even when the
    // caller passes null for otherFound.
    int other = 0;
    int st = T().check_for_duplicate_app_instance(activateOther, &other);
    if (st != 0)
        return kFileError;
    if (otherFound)
        *otherFound = other != 0;
    return 0;
}

} // namespace orrery::rt
