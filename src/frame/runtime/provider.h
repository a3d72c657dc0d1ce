/* SPDX-License-Identifier: MIT */
// The provider table in use: every platform operation of ui_model.h, os.h
// and process.h dispatches through it (provider.cpp). The built-in model's
// table (model_provider.cpp) is the default; Orrery_SetRuntime
// (orrery_runtime.h) installs another, and the Windows DLL installs the
// engine adapter found beside it at its first use.
#pragma once

#include "frame/runtime/ui_model.h"
#include "orrery_runtime.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Every entry of the table, in order, for the checks that walk it.
#define ORRERY_RUNTIME_ENTRIES(X)                                                                                    \
    X(module_start) X(module_stop) X(exit_process) X(message_popup) X(confirm_popup) X(new_panel) X(display_panel)   \
    X(hide_panel) X(discard_panel) X(set_panel_pos) X(get_panel_attribute) X(set_panel_attribute)                    \
    X(minimize_all_windows) X(route_win_msg_to_panel_callback) X(routed_message_record) X(new_ctrl) X(discard_ctrl)  \
    X(install_ctrl_callback) X(get_ctrl_attribute) X(set_ctrl_attribute) X(get_ctrl_val) X(set_ctrl_val)             \
    X(get_ctrl_bounding_rect) X(get_num_list_items) X(get_label_from_index) X(set_ctrl_index) X(reset_text_box) X(append_text_box)      \
    X(get_num_text_box_lines) X(get_text_box_line) X(get_text_box_line_offset)                                       \
    X(get_text_box_line_index_from_offset) X(get_active_table_cell) X(get_table_cell_val)                           \
    X(get_table_cell_attribute) X(set_table_cell_attribute) X(get_table_column_attribute)                           \
    X(get_table_cell_range_rect) X(hide_built_in_ctrl_menu_item) X(plot_xy) X(delete_graph_plot)                     \
    X(set_axis_scaling_mode) X(create_meta_font) X(get_text_display_size) X(get_global_mouse_state) X(get_monitors)  \
    X(get_system_metrics) X(imm_get_context) X(imm_get_composition_window) X(imm_set_composition_window)             \
    X(process_system_events) X(delay) X(timer) X(get_project_dir) X(make_pathname) X(get_file_attrs)                 \
    X(get_first_file) X(make_dir) X(rename_file) X(delete_file) X(check_for_duplicate_app_instance)

namespace orrery::rt {

// The built-in model's table (name "model").
const OrreryRuntime &ModelRuntime();

// The table in use. The first call (after the module attach) looks for the
// engine adapter beside the library (Windows; see orrery_runtime.h).
const OrreryRuntime &CurrentRuntime();

// Whether the built-in model is the provider in use.
bool ModelInUse();

// Orrery_SetRuntime: 1 installed, 0 refused (the provider stays).
int InstallRuntime(const OrreryRuntime *table);

// Whether the module is attached (between AttachModule and DetachModule).
bool ModuleAttached();

// Orrery_RuntimeName: the name of the provider in use (looks for the engine
// adapter first, as every operation does).
const char *RuntimeName();

// A text into a table entry's buffer (size bytes), cut to fit and always
// terminated; nothing for a null buffer or a size below 1.
inline void CopyText(const std::string &text, char *buf, int size) {
    if (!buf || size <= 0)
        return;
    std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
}

// A composition form between the table's C record and the layer's own.
inline CompositionForm FromTable(const OrreryCompositionForm &f) {
    CompositionForm form;
    form.style = f.style;
    form.x = f.x;
    form.y = f.y;
    form.areaLeft = f.areaLeft;
    form.areaTop = f.areaTop;
    form.areaRight = f.areaRight;
    form.areaBottom = f.areaBottom;
    return form;
}
inline OrreryCompositionForm ToTable(const CompositionForm &f) {
    return OrreryCompositionForm{f.style, f.x, f.y, f.areaLeft, f.areaTop, f.areaRight, f.areaBottom};
}

// The pointer's state into the out-parameters of the table's
// get_global_mouse_state (each may be null).
inline void ToTable(const MouseState &m, int *panel, int *x, int *y, int *leftDown, int *rightDown, int *keys) {
    if (panel)
        *panel = m.panel;
    if (x)
        *x = m.x;
    if (y)
        *y = m.y;
    if (leftDown)
        *leftDown = m.leftDown;
    if (rightDown)
        *rightDown = m.rightDown;
    if (keys)
        *keys = m.keys;
}

// Monitors into the table's get_monitors answer: as many as fit in out
// (capacity records; out may be null), the count of all as the result.
inline int ToTable(const std::vector<Monitor> &monitors, OrreryMonitor *out, int capacity) {
    int n = static_cast<int>(monitors.size());
    for (int i = 0; out && i < n && i < capacity; ++i) {
        const Monitor &m = monitors[static_cast<std::size_t>(i)];
        out[i] = OrreryMonitor{m.id, m.colorBits, m.top, m.left, m.height, m.width};
    }
    return n;
}

} // namespace orrery::rt
