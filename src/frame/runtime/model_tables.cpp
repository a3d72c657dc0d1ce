// SPDX-License-Identifier: MIT
// The headless model: tables and the built-in menu items of controls.
#include "frame/runtime/model_internal.h"

namespace orrery::rt {

using namespace detail;

// Keeps a table control's cells, column attributes and active cell, and the set of its hidden
// built-in menu items. Columns and rows count from 1, and cells are keyed by column before row.
// The size set here decides which cells and columns exist for the later getters and setters. A
// cell's value is stored like its other attributes, under kAttrValue.
int SetTableSize(int panel, int control, int rows, int columns) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    if (rows < 0 || columns < 0)
        return kIndexOutOfRange;
    // Shrinking drops what falls outside: going from 3 to 2 columns erases the cells keyed {3,
    // row}. erase returns the next iterator, so the loop must not advance a second time.
    for (auto it = c->cells.begin(); it != c->cells.end();)
        it = (it->first.first > columns || it->first.second > rows) ? c->cells.erase(it) : std::next(it);
    for (auto it = c->columnAttrs.begin(); it != c->columnAttrs.end();)
        it = it->first > columns ? c->columnAttrs.erase(it) : std::next(it);
    for (int col = 1; col <= columns; ++col) {
        // emplace leaves an existing width alone, so columns that survive a resize keep theirs.
        c->columnAttrs[col].emplace(QV_ATTR_COLUMN_WIDTH, kDefaultColumnWidth);
        for (int row = 1; row <= rows; ++row) {
            auto [cell, added] = c->cells.try_emplace({col, row});
            // Only new cells get defaults; a surviving cell keeps its value and attributes.
            if (added) {
                cell->second.attrs[kAttrValue] = 0.0;
                cell->second.attrs[QV_ATTR_CELL_MODE] = QV_CELL_MODE_EDIT;
                cell->second.attrs[QV_ATTR_CELL_JUSTIFY] = 0;
            }
        }
    }
    c->rows = rows;
    c->columns = columns;
    // Each resize moves the active cell back to (1, 1), or to (0, 0) when either dimension is 0.
    bool any = rows > 0 && columns > 0;
    c->activeColumn = any ? 1 : 0;
    c->activeRow = any ? 1 : 0;
    return kOk;
}

int model::GetActiveTableCell(int panel, int control, int *column, int *row) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    *column = c->activeColumn;
    *row = c->activeRow;
    return kOk;
}

int SetActiveTableCell(int panel, int control, int column, int row) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    // Checked before storing, so a refused cell leaves the active one as it was.
    if (!FindCell(c, column, row, &c.status))
        return c.status;
    c->activeColumn = column;
    c->activeRow = row;
    return kOk;
}

int model::GetTableCellAttribute(int panel, int control, int column, int row, int attr, Value *out) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    state::Cell *cell = FindCell(c, column, row, &c.status);
    if (!cell)
        return c.status;
    auto it = cell->attrs.find(attr);
    if (it == cell->attrs.end())
        return kAttributeNotSet;
    *out = it->second;
    return kOk;
}

int model::SetTableCellAttribute(int panel, int control, int column, int row, int attr, const Value &v) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    state::Cell *cell = FindCell(c, column, row, &c.status);
    if (!cell)
        return c.status;
    // Conform fills held first, so a refused value leaves the cell's old one in place.
    Value held;
    if (!Conform(attr, 0, v, &held)) // a cell's value holds a number or a text
        return kInvalidAttributeValue;
    cell->attrs[attr] = std::move(held);
    return kOk;
}

int model::GetTableCellVal(int panel, int control, int column, int row, Value *out) {
    return GetTableCellAttribute(panel, control, column, row, kAttrValue, out);
}

int SetTableCellVal(int panel, int control, int column, int row, const Value &v) {
    return SetTableCellAttribute(panel, control, column, row, kAttrValue, v);
}

int model::GetTableColumnAttribute(int panel, int control, int column, int attr, Value *out) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    // This check has to come before columnAttrs[column], which would create an entry for a column
    // the table lacks.
    if (column < 1 || column > c->columns)
        return kIndexOutOfRange;
    auto &attrs = c->columnAttrs[column];
    auto it = attrs.find(attr);
    if (it == attrs.end())
        return kAttributeNotSet;
    *out = it->second;
    return kOk;
}

int SetTableColumnAttribute(int panel, int control, int column, int attr, const Value &v) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    if (column < 1 || column > c->columns)
        return kIndexOutOfRange;
    Value held;
    if (!Conform(attr, 0, v, &held))
        return kInvalidAttributeValue;
    c->columnAttrs[column][attr] = std::move(held);
    return kOk;
}

int model::GetTableCellRangeRect(int panel, int control, Rect range, Rect *out) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    // Subtracting avoids overflow in left + width: with 5 columns and width 2, left may be at most
    // 5 - 2 + 1 = 4.
    if (range.height < 1 || range.width < 1 || range.left < 1 || range.top < 1 ||
        range.left > c->columns - range.width + 1 || range.top > c->rows - range.height + 1)
        return kIndexOutOfRange;
    // The left edge is the control's own left plus the widths of the columns before the range;
    // long long holds the sums until they are clamped to int.
    long long left = AsInt(c->attrs[kAttrLeft]), width = 0;
    for (int col = 1; col < range.left; ++col)
        left += ColumnWidth(c, col);
    for (int col = range.left; col < range.left + range.width; ++col)
        width += ColumnWidth(c, col);
    // Rows share one height, so range.top 3 lies two row heights below the control's top.
    long long top = AsInt(c->attrs[kAttrTop]) + static_cast<long long>(range.top - 1) * kTableRowHeight;
    long long height = static_cast<long long>(range.height) * kTableRowHeight;
    auto fit = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    *out = Rect{fit(top), fit(left), fit(height), fit(width)};
    return kOk;
}

int model::HideBuiltInCtrlMenuItem(int panel, int control, int item) {
    ControlRef c = LookupControl(panel, control);
    if (!c)
        return c.status;
    // Only negative item numbers are accepted; zero and above are refused.
    if (item >= 0)
        return kIndexOutOfRange;
    c->hiddenMenuItems.insert(item);
    return kOk;
}

// A control that cannot be found counts as having nothing hidden; the status is dropped.
bool BuiltInCtrlMenuItemHidden(int panel, int control, int item) {
    int st;
    Control *c = FindControl(panel, control, &st);
    return c && c->hiddenMenuItems.count(item) != 0;
}

} // namespace orrery::rt
