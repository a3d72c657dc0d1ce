// SPDX-License-Identifier: MIT
// Placement of the input-method composition window at the text caret of a
// string control, a text box or the edited cell of a table. The caret's
// pixel position comes from the control's geometry, text font,
// justification, scroll state and text; a private timer control repeats the
// placement every 0.1 s while the control has the focus.
#include "orrery.h"

#include "frame/fatal.h"
#include "frame/runtime/ui_model.h"
#include "ui/ui_state.h"
#include "ui/ui_util.h"

#include <algorithm>
#include <string>

namespace orrery::ui {
namespace {

// The font every measurement uses, redefined from the control's text font
// at each adjustment.
constexpr char kMetaFont[] = "QVMetaFontTemp";
// A control's text, a text-box line or a cell's text is measured up to this
// many bytes (cut on a character boundary).
constexpr std::size_t kTextMax = 1023;
constexpr double kTimerInterval = 0.1; // seconds
constexpr int kAfterCaret = 3;         // pixels after text measured from the left
constexpr int kBeforeRightText = 6;    // before right-justified text of a string control or text box
constexpr int kBeforeRightCell = 3;    // before right-justified text of a table cell
constexpr int kCentredBack = 2;        // back from the caret in centred text
constexpr int kReferenceHeight = 22;   // height the window is centred against

enum class Kind { kOther, kString, kTextBox, kTable };

Kind KindOf(int style) {
    switch (style) {
    case QV_CTRL_STRING_STYLE:
    case QV_CTRL_STRING_STYLE2:
        return Kind::kString;
    case QV_CTRL_TEXT_BOX_STYLE:
    case QV_CTRL_TEXT_BOX_STYLE2:
        return Kind::kTextBox;
    case QV_CTRL_TABLE_STYLE:
    case QV_CTRL_TABLE_STYLE2:
        return Kind::kTable;
    default:
        return Kind::kOther;
    }
}

CompositionState &State() { return Ui().composition; }

FocusTimer &Timer() { return Ui().focusTimer; }

// Text measurement in the meta font; h and w are those of the text measured
// last in this adjustment.
struct Measure {
    int h = 0, w = 0;
    long long operator()(const std::string &text) {
        rt::GetTextDisplaySize(text.c_str(), kMetaFont, &h, &w);
        return w;
    }
};

// The part of text before byte k, and from byte k on (k kept inside text).
std::string Before(const std::string &text, long long k) {
    return text.substr(0, static_cast<std::size_t>(std::clamp<long long>(k, 0, text.size())));
}
std::string From(const std::string &text, long long k) {
    return text.substr(static_cast<std::size_t>(std::clamp<long long>(k, 0, text.size())));
}

std::string CtrlText(const CompositionState &st) {
    rt::Value v;
    rt::GetCtrlVal(st.panel, st.control, &v, rt::Want::kText);
    return Bounded(rt::AsText(v), kTextMax);
}

int Attr(const CompositionState &st, int attr) { return CtrlInt(st.panel, st.control, attr); }

// Hands the position (x, y) to the input context, corrected by the control's
// kind: centred against the reference height and kept inside the control or
// the cell. h is the height of the text measured last.
void Place(CompositionState &st, long long x, long long y, int h) {
    rt::ImmGetCompositionWindow(st.context, &st.form);
    Kind kind = KindOf(st.style);
    if (kind == Kind::kString || kind == Kind::kTextBox) {
        long long excess = (kind == Kind::kString ? st.height : h) - kReferenceHeight;
        if (excess > 0)
            y += excess / 2;
        long long right = static_cast<long long>(st.left) + st.width;
        if (x > right)
            x = right;
    } else if (kind == Kind::kTable) {
        long long right = static_cast<long long>(st.cell.left) + st.cell.width;
        if (x > right)
            x = right;
        if (x < st.cell.left)
            x = st.cell.left;
    }
    st.form.x = ClampToInt(x);
    st.form.y = ClampToInt(y);
    st.form.style = rt::kCompositionAtPoint;
    rt::ImmSetCompositionWindow(st.context, st.form);
}

// Where a centred text of width textWidth starts in a box from left,
// width wide.
long long CentredStart(long long left, long long width, long long textWidth) {
    return TruncToInt(left + width / 2.0 - textWidth / 2.0);
}

void PlaceInString(CompositionState &st) {
    Measure measure;
    int justify = Attr(st, QV_ATTR_TEXT_JUSTIFY);
    int offset = Attr(st, QV_ATTR_TEXT_OFFSET);
    std::string text = CtrlText(st);
    long long textWidth = measure(text);
    long long x;
    if (justify == QV_JUSTIFY_LEFT || offset > 0 || textWidth > st.width) {
        long long before = measure(Before(text, Attr(st, QV_ATTR_CARET_INDEX)));
        offset = Attr(st, QV_ATTR_TEXT_OFFSET);
        x = st.left + before + kAfterCaret - offset;
    } else if (justify == QV_JUSTIFY_RIGHT) {
        long long after = measure(From(text, Attr(st, QV_ATTR_CARET_INDEX)));
        x = static_cast<long long>(st.left) + st.width - after - kBeforeRightText;
    } else if (justify == QV_JUSTIFY_CENTER) {
        long long start = CentredStart(st.left, st.width, textWidth);
        long long before = measure(Before(text, Attr(st, QV_ATTR_CARET_INDEX)));
        x = start + before - kCentredBack;
    } else {
        return;
    }
    Place(st, x, st.top, measure.h);
}

void PlaceInTextBox(CompositionState &st) {
    Measure measure;
    int lines = 0;
    rt::GetNumTextBoxLines(st.panel, st.control, &lines);
    int justify = Attr(st, QV_ATTR_TEXT_JUSTIFY);
    int caret = Attr(st, QV_ATTR_CARET_INDEX);
    int lineIndex = 0, lineStart = 0;
    std::string line;
    if (lines > 0) {
        rt::GetTextBoxLineIndexFromOffset(st.panel, st.control, caret, &lineIndex);
        rt::GetTextBoxLineOffset(st.panel, st.control, lineIndex, &lineStart);
        rt::GetTextBoxLine(st.panel, st.control, lineIndex, &line);
        line = Bounded(line, kTextMax);
    }
    long long lineWidth = measure(line);
    int offset = Attr(st, QV_ATTR_TEXT_OFFSET);
    // A right-justified box with a line wider than the box draws every line
    // flush with its widest line.
    long long widest = 0;
    if (justify == QV_JUSTIFY_RIGHT && lineWidth > st.width) {
        for (int i = 0; i < lines; ++i) {
            std::string other;
            rt::GetTextBoxLine(st.panel, st.control, i, &other);
            widest = std::max(widest, measure(Bounded(other, kTextMax)));
        }
    }
    int firstVisible = Attr(st, QV_ATTR_FIRST_VISIBLE_LINE);
    long long x;
    if (justify == QV_JUSTIFY_LEFT || (justify != QV_JUSTIFY_CENTER && lineWidth > st.width)) {
        caret = Attr(st, QV_ATTR_CARET_INDEX);
        long long before = measure(Before(line, static_cast<long long>(caret) - lineStart));
        x = st.left + before + kAfterCaret - offset;
        if (justify == QV_JUSTIFY_RIGHT)
            x += widest - lineWidth;
    } else if (justify == QV_JUSTIFY_RIGHT) {
        caret = Attr(st, QV_ATTR_CARET_INDEX);
        long long after = measure(From(line, static_cast<long long>(caret) - lineStart));
        x = static_cast<long long>(st.left) + st.width - after - kBeforeRightText;
    } else if (justify == QV_JUSTIFY_CENTER) {
        if (offset == 0) {
            long long start = CentredStart(st.left, st.width, lineWidth);
            caret = Attr(st, QV_ATTR_CARET_INDEX);
            long long before = measure(Before(line, static_cast<long long>(caret) - lineStart));
            x = start + before - kCentredBack;
        } else {
            x = st.left;
        }
    } else {
        return;
    }
    long long y = st.top + static_cast<long long>(lineIndex - firstVisible) * measure.h;
    Place(st, x, y, measure.h);
}

bool LeftJustifiedCell(int justify) { return justify == 0 || justify == 64 || justify == 128; }
bool RightJustifiedCell(int justify) { return justify == 16 || justify == 80 || justify == 144; }

void PlaceInTable(CompositionState &st) {
    Measure measure;
    int column = 0, row = 0;
    rt::GetActiveTableCell(st.panel, st.control, &column, &row);
    // A table without an active cell has no cell mode to read; it counts as
    // editable, so the window goes to the table's corner.
    int mode = QV_CELL_MODE_EDIT;
    rt::Value v;
    if (rt::GetTableCellAttribute(st.panel, st.control, column, row, QV_ATTR_CELL_MODE, &v) >= 0)
        mode = rt::AsInt(v);
    if (mode != QV_CELL_MODE_EDIT)
        return;
    if (column < 1 || row < 1) {
        Place(st, st.left, st.top, measure.h);
        return;
    }
    rt::Rect cell;
    if (rt::GetTableCellRangeRect(st.panel, st.control, rt::MakeRect(row, column, 1, 1), &cell) >= 0)
        st.cell = cell;
    rt::Value value;
    rt::GetTableCellVal(st.panel, st.control, column, row, &value, rt::Want::kText);
    std::string text = Bounded(rt::AsText(value), kTextMax);
    long long textWidth = measure(text);
    int columnWidth = 0, justify = 0;
    if (rt::GetTableColumnAttribute(st.panel, st.control, column, QV_ATTR_COLUMN_WIDTH, &v) >= 0)
        columnWidth = rt::AsInt(v);
    if (rt::GetTableCellAttribute(st.panel, st.control, column, row, QV_ATTR_CELL_JUSTIFY, &v) >= 0)
        justify = rt::AsInt(v);
    long long cellLeft = st.cell.left, cellWidth = st.cell.width;
    long long x;
    if (LeftJustifiedCell(justify)) {
        long long before = measure(Before(text, Attr(st, QV_ATTR_CARET_INDEX)));
        x = before < columnWidth ? cellLeft + before : cellLeft + before + kAfterCaret;
    } else if (RightJustifiedCell(justify) && textWidth < columnWidth) {
        long long after = measure(From(text, Attr(st, QV_ATTR_CARET_INDEX)));
        x = cellLeft + cellWidth - after - kBeforeRightCell;
    } else if (!RightJustifiedCell(justify) && textWidth < columnWidth) {
        long long start = CentredStart(cellLeft, cellWidth, textWidth);
        long long before = measure(Before(text, Attr(st, QV_ATTR_CARET_INDEX)));
        x = start + before - kCentredBack;
    } else { // wider than the column
        long long before = measure(Before(text, Attr(st, QV_ATTR_CARET_INDEX)));
        x = cellLeft + before + kAfterCaret;
    }
    Place(st, x, st.cell.top, measure.h);
}

// Places the composition window for the control of the panel (0 for either:
// the current one).
void Adjust(int panel, int control) {
    CompositionState &st = State();
    bool panelChanged = panel != 0 && panel != st.panel;
    if (panelChanged) {
        st.panel = panel;
        ReadPanelInt(panel, QV_ATTR_SYSTEM_WINDOW_HANDLE, &st.window);
        st.context = rt::ImmGetContext(st.window);
    }
    // Identifiers are per panel: a control of another panel is another
    // control even with the same identifier.
    if (control != 0 && (control != st.control || panelChanged)) {
        st.control = control;
        ReadCtrlInt(st.panel, control, QV_ATTR_TOP, &st.top);
        ReadCtrlInt(st.panel, control, QV_ATTR_LEFT, &st.left);
        ReadCtrlInt(st.panel, control, QV_ATTR_WIDTH, &st.width);
        ReadCtrlInt(st.panel, control, QV_ATTR_HEIGHT, &st.height);
        ReadCtrlInt(st.panel, control, QV_ATTR_CTRL_STYLE, &st.style);
    }
    rt::Value typeface;
    rt::GetCtrlAttribute(st.panel, st.control, QV_ATTR_TEXT_FONT, &typeface);
    rt::CreateMetaFont(kMetaFont, rt::AsText(typeface).c_str(), Attr(st, QV_ATTR_TEXT_POINT_SIZE),
                       Attr(st, QV_ATTR_TEXT_BOLD), Attr(st, QV_ATTR_TEXT_ITALIC), Attr(st, QV_ATTR_TEXT_UNDERLINE),
                       Attr(st, QV_ATTR_TEXT_STRIKEOUT));
    switch (KindOf(st.style)) {
    case Kind::kString:
        PlaceInString(st);
        break;
    case Kind::kTextBox:
        PlaceInTextBox(st);
        break;
    case Kind::kTable:
        PlaceInTable(st);
        break;
    case Kind::kOther:
        break;
    }
}

int TimerIMECB(int, int, int event, void *, int, int);

} // namespace
} // namespace orrery::ui

using namespace orrery;
using namespace orrery::ui;

extern "C" {

ORRERY_API void ORRERY_CALL QVIMM_AdjustIMMPosition(int panel, int control, int event) try {
    switch (event) {
    case QV_EVENT_COMMIT:
    case QV_EVENT_KEYPRESS:
        Adjust(panel, control);
        break;
    case QV_EVENT_GOT_FOCUS: {
        FocusTimer &timer = Timer();
        MoveTimerTo(panel, &timer.panel, &timer.control, TimerIMECB, kTimerInterval);
        rt::SetCtrlAttribute(timer.panel, timer.control, QV_ATTR_ENABLED, 1);
        Adjust(panel, control);
        break;
    }
    case QV_EVENT_LOST_FOCUS:
        rt::SetCtrlAttribute(Timer().panel, Timer().control, QV_ATTR_ENABLED, 0);
        break;
    default:
        break;
    }
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"

namespace orrery::ui {
namespace {

// The focus timer's callback; the user-interface library calls it, so it is
// guarded as every entry point is.
int TimerIMECB(int, int, int event, void *, int, int) try {
    if (event == QV_EVENT_TIMER_TICK)
        QVIMM_AdjustIMMPosition(0, 0, QV_EVENT_COMMIT);
    return 0;
} catch (...) {
    orrery::StopOnException();
}

} // namespace
} // namespace orrery::ui
