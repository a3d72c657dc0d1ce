// SPDX-License-Identifier: MIT
// Composition-window placement at the caret of string controls, text boxes
// and table cells, and the focus timer that repeats it.
#include "orrery.h"
#include "support.h"
#include "ui/ui_test.h"

#include <algorithm>
#include <string>
#include <vector>

namespace orrery::test {
namespace {

// PlacedBy returns this for both coordinates when a call adds no placement. The points expected in
// the tables are all positive, so -1 cannot be mistaken for one of them.
constexpr int kNone = -1; // nothing placed

// Tests put a control into a known state, pass it through Adjust and compare the newest entry of
// the placement log with a point worked out by hand. The fake text measure makes that possible: in
// a string control at left 100 with the caret after 8 bytes, x is 100 + 3 + 8 * 5 = 143.
class Composition : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // 5 pixels per byte; the height is the font's point size.
        ui::SetTextMeasure([this](const rt::Font &font, const std::string &text) {
            // Texts and fonts are recorded side by side, so a test can check what was measured as
            // well as where the window went.
            measured.push_back(text);
            fonts.push_back(font);
            // TextSize takes the height before the width: ten bytes in a 16 point font give {16,
            // 50}.
            return rt::TextSize{font.pointSize, 5 * static_cast<int>(text.size())};
        });
        panel = rt::NewPanel(0, "edit", 0, 0, 400, 600);
    }

    // Left comes before top here, while NewCtrl takes top before left, hence the swap in the call.
    // The size is set before a test first calls Adjust, because the geometry is read when a
    // control becomes the current one.
    int Control(int style, int left, int top, int width, int height) {
        int id = rt::NewCtrl(panel, style, "", top, left);
        rt::SetCtrlAttribute(panel, id, QV_ATTR_WIDTH, width);
        rt::SetCtrlAttribute(panel, id, QV_ATTR_HEIGHT, height);
        return id;
    }
    void Set(int control, int attr, const rt::Value &v) { rt::SetCtrlAttribute(panel, control, attr, v); }

    // The count is a marker: a test takes it before a call and hands it to PlacedBy afterwards.
    std::size_t Placements() const { return ui::CompositionPlacements().size(); }
    // The point placed by the last call, or (kNone, kNone).
    std::pair<int, int> PlacedBy(std::size_t before) const {
        // An unchanged count has to be caught first. back() would otherwise give the point of an
        // earlier call, or be undefined on an empty log.
        if (Placements() == before)
            return {kNone, kNone};
        const rt::CompositionForm &f = ui::CompositionPlacements().back().form;
        return {f.x, f.y};
    }
    // Uses a commit event, which places at once, and the fixture's own panel. Controls of a second
    // panel need a direct call instead.
    std::pair<int, int> Adjust(int control) {
        std::size_t before = Placements();
        QVIMM_AdjustIMMPosition(panel, control, QV_EVENT_COMMIT);
        return PlacedBy(before);
    }

    int panel = 0;
    std::vector<std::string> measured;
    std::vector<rt::Font> fonts;
};

// Yields text 5 * n pixels wide. n must not be negative, since the cast would turn it into an
// enormous length.
std::string Bytes(int n) { return std::string(static_cast<std::size_t>(n), 'a'); }

TEST_F(Composition, StringControl) {
    // Left-aligned text starts 3 pixels inside the control. Right-aligned text ends 6 pixels
    // before the right edge: 300 - 6 - 25 = 269. Centred text of 60 pixels starts at 100 + (200 -
    // 60) / 2 = 170, and 20 pixels to the caret less 2 give 188. Text that is scrolled or wider
    // than the control falls back to the left rule, less the offset: 103 + 20 - 5 = 118.
    struct Row {
        const char *what;
        int height, justify, bytes, caret, offset;
        int x, y;
    } rows[] = {
        {"left, 40 pixels before the caret", 20, 0, 10, 8, 0, 143, 50},
        {"taller control: centred against 22", 30, 0, 10, 8, 0, 143, 54},
        {"odd excess truncates", 31, 0, 10, 8, 0, 143, 54},
        {"right, 25 pixels after the caret", 20, 16, 13, 8, 0, 269, 50},
        {"centred: starts at 170", 20, 32, 12, 4, 0, 188, 50},
        {"scrolled by 30: 323 clamped to the right edge", 20, 0, 60, 50, 30, 300, 50},
        {"right but wider than the control", 20, 16, 50, 10, 0, 153, 50},
        {"right but scrolled", 20, 16, 10, 4, 5, 118, 50},
        {"centred but wider than the control", 20, 32, 50, 10, 0, 153, 50},
        {"caret past the end", 20, 0, 10, 99, 0, 153, 50},
        {"negative caret", 20, 0, 10, -3, 0, 103, 50},
        {"unknown justification", 20, 48, 10, 4, 0, kNone, kNone},
    };
    for (const Row &r : rows) {
        // A new control for each row makes the changed height count, because a control that is
        // already current keeps its old geometry.
        int edit = Control(QV_CTRL_STRING_STYLE, 100, 50, 200, r.height);
        Set(edit, QV_ATTR_CTRL_VAL, Bytes(r.bytes));
        Set(edit, QV_ATTR_TEXT_JUSTIFY, r.justify);
        // Out-of-range carets are limited to the text: 99 in ten bytes counts as 10 and gives 103
        // + 50 = 153, and -3 counts as 0 and gives 103.
        Set(edit, QV_ATTR_CARET_INDEX, r.caret);
        Set(edit, QV_ATTR_TEXT_OFFSET, r.offset);
        EXPECT_EQ(Adjust(edit), std::make_pair(r.x, r.y)) << r.what;
    }
}

TEST_F(Composition, StringControlStyle151IsAStringControlToo) {
    // Same control and caret as the first row of StringControl, so the two styles must give the
    // same point.
    int edit = Control(QV_CTRL_STRING_STYLE2, 100, 50, 200, 20);
    Set(edit, QV_ATTR_CTRL_VAL, Bytes(10));
    Set(edit, QV_ATTR_CARET_INDEX, 8);
    EXPECT_EQ(Adjust(edit), std::make_pair(143, 50));
}

TEST_F(Composition, TextBox) {
    const std::vector<std::string> words = {"first", "second", "third", "fourth"};
    const std::vector<std::string> two = {"ab", "cdef"};
    const std::vector<std::string> wide = {Bytes(52), Bytes(60)}; // 260 and 300 pixels
    const std::vector<std::string> none;
    struct Row {
        const char *what;
        const std::vector<std::string> *lines;
        int justify, caret, firstVisible, offset, pointSize;
        int x, y;
    } rows[] = {
        {"caret on line 3, first visible line 1", &words, 0, 21, 1, 0, 16, 113, 82},
        {"centred: only the caret line before the caret", &two, 32, 5, 0, 0, 16, 198, 66},
        {"centred and scrolled: the control's left", &two, 32, 5, 0, 7, 16, 100, 66},
        {"right, caret line fits", &two, 16, 4, 0, 0, 16, 279, 66},
        {"right, flush with the widest line", &wide, 16, 10, 0, 0, 16, 193, 50},
        {"right, the widest line itself", &wide, 16, 63, 0, 0, 16, 153, 66},
        {"tall text: centred against 22", &two, 0, 1, 0, 0, 30, 108, 54},
        {"left and scrolled", &two, 0, 1, 0, 4, 16, 104, 50},
        {"no lines", &none, 0, 0, 0, 0, 16, 103, 50},
        {"clamped to the right edge", &wide, 0, 113, 0, 0, 16, 300, 66},
        {"line above the first visible", &words, 0, 0, 2, 0, 16, 103, 18},
        {"unknown justification, fitting", &two, 48, 1, 0, 0, 16, kNone, kNone},
        {"unknown justification, too wide", &wide, 48, 10, 0, 0, 16, 153, 50},
    };
    for (const Row &r : rows) {
        int box = Control(QV_CTRL_TEXT_BOX_STYLE, 100, 50, 200, 100);
        // Clears the box before the row's lines go in, so the caret arithmetic counts these lines
        // alone.
        rt::ResetTextBox(panel, box, "");
        // Position -1 appends, which keeps the lines in the order the caret offsets assume.
        for (const std::string &line : *r.lines)
            ui::InsertTextBoxLine(panel, box, -1, line.c_str());
        Set(box, QV_ATTR_TEXT_JUSTIFY, r.justify);
        Set(box, QV_ATTR_CARET_INDEX, r.caret);
        Set(box, QV_ATTR_FIRST_VISIBLE_LINE, r.firstVisible);
        Set(box, QV_ATTR_TEXT_OFFSET, r.offset);
        // The point size is also the line height under the fake measure. At 30 points the
        // single-line shift is (30 - 22) / 2 = 4, which gives y = 54.
        Set(box, QV_ATTR_TEXT_POINT_SIZE, r.pointSize);
        EXPECT_EQ(Adjust(box), std::make_pair(r.x, r.y)) << r.what;
    }
}

// Adds a table whose active cell is not at the table's own corner. The cell's top is 30 and the
// table's is 10, so a test can tell which of the two was used.
class TableComposition : public Composition {
  protected:
    void SetUp() override {
        Composition::SetUp();
        table = Control(QV_CTRL_TABLE_STYLE, 40, 10, 200, 100);
        ui::SetTableSize(panel, table, 3, 2);
        ui::SetActiveTableCell(panel, table, 1, 2); // left 40, top 30, 80 wide
    }
    int table = 0;
};

TEST_F(TableComposition, Cells) {
    // In a cell, fitting left-aligned text has no inset: 40 + 30 = 70. Right-aligned text keeps 3
    // pixels: 120 - 20 - 3 = 97. Centred text gives 40 + (80 - 30) / 2 + 10 - 2 = 73. Text wider
    // than the column follows the left rule with a 3 pixel inset whatever its justification: 40 +
    // 3 + 20 = 63.
    struct Row {
        const char *what;
        int justify, bytes, caret, mode;
        int x;
    } rows[] = {
        {"left, 30 pixels before the caret", 0, 6, 6, 1, 70},
        {"left, 90 pixels: 133 clamped to the cell", 0, 18, 18, 1, 120},
        {"left, exactly the column width", 0, 16, 16, 1, 120},
        {"left (64)", 64, 6, 6, 1, 70},
        {"left (128)", 128, 6, 6, 1, 70},
        {"left, empty cell", 0, 0, 0, 1, 40},
        {"right, 20 pixels after the caret", 16, 6, 2, 1, 97},
        {"right (80)", 80, 6, 2, 1, 97},
        {"right (144)", 144, 6, 2, 1, 97},
        {"right, wider than the column", 16, 18, 4, 1, 63},
        {"centred", 32, 6, 2, 1, 73},
        {"centred (any other value)", 96, 6, 2, 1, 73},
        {"centred, wider than the column", 32, 18, 4, 1, 63},
        {"cell mode not 1", 0, 6, 6, 2, kNone},
    };
    for (const Row &r : rows) {
        // The table stays the current control through all rows, so cell text, justification and
        // mode must be read again on every call, unlike the control's geometry.
        ui::SetTableCellVal(panel, table, 1, 2, Bytes(r.bytes));
        rt::SetTableCellAttribute(panel, table, 1, 2, QV_ATTR_CELL_JUSTIFY, r.justify);
        rt::SetTableCellAttribute(panel, table, 1, 2, QV_ATTR_CELL_MODE, r.mode);
        Set(table, QV_ATTR_CARET_INDEX, r.caret);
        std::pair<int, int> placed = Adjust(table);
        EXPECT_EQ(placed.first, r.x) << r.what;
        // A refused cell must leave both coordinates unset, and a placed one has the top of its
        // row.
        EXPECT_EQ(placed.second, r.x == kNone ? kNone : 30) << r.what;
    }
}

TEST_F(TableComposition, WithoutAnActiveCellTheTablesCornerInsideTheLastCell) {
    ui::SetTableCellVal(panel, table, 1, 2, Bytes(6));
    Set(table, QV_ATTR_CARET_INDEX, 6);
    // The result is not checked. The call lets the code see an active cell first, so that the next
    // one runs with a cell already remembered.
    Adjust(table);
    ui::SetTableSize(panel, table, 0, 0); // no cells, no active cell
    // The point is the bare corner: neither the 3 pixel inset nor the 30 pixels of the earlier
    // cell text may be added.
    EXPECT_EQ(Adjust(table), std::make_pair(40, 10));
}

TEST_F(Composition, OtherControlsAreLeftAlone) {
    // Each control gets a value, so that a missing placement comes from its style and not from a
    // lack of text.
    for (int style : {QV_CTRL_TIMER_STYLE, 300, 1000, 152, 172, 512, 0}) {
        int other = Control(style, 10, 10, 100, 20);
        Set(other, QV_ATTR_CTRL_VAL, std::string("text"));
        EXPECT_EQ(Adjust(other), std::make_pair(kNone, kNone)) << style;
    }
}

TEST_F(Composition, GeometryIsReadWhenTheControlChanges) {
    int a = Control(QV_CTRL_STRING_STYLE, 100, 50, 200, 20);
    int b = Control(QV_CTRL_STRING_STYLE, 10, 10, 200, 20);
    EXPECT_EQ(Adjust(a), std::make_pair(103, 50));
    Set(a, QV_ATTR_LEFT, 20); // moved while current: the old geometry stays
    EXPECT_EQ(Adjust(a), std::make_pair(103, 50));
    // Switching to b makes it current, so returning to a reads its new left: 20 + 3 = 23.
    EXPECT_EQ(Adjust(b), std::make_pair(13, 10));
    EXPECT_EQ(Adjust(a), std::make_pair(23, 50));
    std::size_t before = Placements();
    // A keypress places as a commit does. The zeros must resolve to a, the control used last.
    QVIMM_AdjustIMMPosition(0, 0, QV_EVENT_KEYPRESS); // 0, 0: the current panel and control
    EXPECT_EQ(PlacedBy(before), std::make_pair(23, 50));
}

TEST_F(Composition, AControlOfAnotherPanelIsReadAnewEvenWithTheSameIdentifier) {
    int a = Control(QV_CTRL_STRING_STYLE, 100, 50, 200, 20);
    int second = rt::NewPanel(0, "second", 0, 0, 400, 600);
    int b = rt::NewCtrl(second, QV_CTRL_TEXT_BOX_STYLE, "", 20, 10);
    // The test depends on this clash. If the control's identifier alone decided whether to read
    // again, b would get a's point 103, 50.
    ASSERT_EQ(a, b); // identifiers are per panel
    EXPECT_EQ(Adjust(a), std::make_pair(103, 50));
    std::size_t before = Placements();
    QVIMM_AdjustIMMPosition(second, b, QV_EVENT_COMMIT);
    EXPECT_EQ(PlacedBy(before), std::make_pair(13, 20));
}

TEST_F(Composition, MeasuresInTheControlsFont) {
    // The text is left empty, yet it still has to be measured for a font to be recorded.
    int edit = Control(QV_CTRL_STRING_STYLE, 100, 50, 200, 20);
    Set(edit, QV_ATTR_TEXT_FONT, std::string("Gulim"));
    Set(edit, QV_ATTR_TEXT_POINT_SIZE, 16);
    Set(edit, QV_ATTR_TEXT_BOLD, 1);
    Set(edit, QV_ATTR_TEXT_ITALIC, 1);
    // Underline is off while strikeout is on, so exchanging the two fields would show.
    Set(edit, QV_ATTR_TEXT_UNDERLINE, 0);
    Set(edit, QV_ATTR_TEXT_STRIKEOUT, 1);
    Adjust(edit);
    ASSERT_FALSE(fonts.empty());
    const rt::Font &f = fonts.back();
    EXPECT_EQ(f.typeface, "Gulim");
    EXPECT_EQ(f.pointSize, 16);
    EXPECT_EQ(f.bold, 1);
    EXPECT_EQ(f.italic, 1);
    EXPECT_EQ(f.underline, 0);
    EXPECT_EQ(f.strikeout, 1);
}

TEST_F(Composition, LongTextsAreMeasuredIn1023BytesOnACharacterBoundary) {
    // The two leading bytes put every two-byte character at an even offset. The text has 2002
    // bytes; a cut at 1022 falls between characters and one at 1023 inside one.
    std::string text = "ab";
    for (int i = 0; i < 1000; ++i)
        text += "\xC7\xD1"; // 한
    int edit = Control(QV_CTRL_STRING_STYLE, 100, 50, 200, 20);
    Set(edit, QV_ATTR_CTRL_VAL, text);
    Set(edit, QV_ATTR_CARET_INDEX, static_cast<int>(text.size()));
    int box = Control(QV_CTRL_TEXT_BOX_STYLE, 100, 50, 200, 100);
    rt::ResetTextBox(panel, box, text.c_str());
    Set(box, QV_ATTR_CARET_INDEX, 1500);
    // 1022 bytes are 5110 pixels wide, so both controls end up clamped to their right edge at 300.
    // The cut itself shows only in the measured texts.
    EXPECT_EQ(Adjust(edit), std::make_pair(300, 50));
    EXPECT_EQ(Adjust(box), std::make_pair(300, 50));
    std::size_t longest = 0;
    for (const std::string &m : measured)
        longest = std::max(longest, m.size());
    EXPECT_EQ(longest, 1022u); // byte 1023 would split a character
    // The length alone would also fit a piece from the middle, so the exact leading 1022 bytes are
    // looked for.
    EXPECT_NE(std::find(measured.begin(), measured.end(), text.substr(0, 1022)), measured.end());
}

TEST_F(Composition, PlacementsKeepTheFormsOtherSettingsAndNameTheWindow) {
    int edit = Control(QV_CTRL_STRING_STYLE, 100, 50, 200, 20);
    rt::Value window;
    rt::GetPanelAttribute(panel, QV_ATTR_SYSTEM_WINDOW_HANDLE, &window);
    int context = rt::ImmGetContext(rt::AsInt(window));
    rt::CompositionForm area;
    // Four different values, so an area that is lost, reset or stored in the wrong order shows up.
    // Placing must read the existing form, change the style and point, and write the rest back.
    area.areaLeft = 1, area.areaTop = 2, area.areaRight = 3, area.areaBottom = 4;
    rt::ImmSetCompositionWindow(context, area);
    Adjust(edit);
    ASSERT_FALSE(ui::CompositionPlacements().empty());
    const rt::CompositionPlacement &p = ui::CompositionPlacements().back();
    EXPECT_EQ(p.window, rt::AsInt(window));
    EXPECT_EQ(p.context, context);
    EXPECT_EQ(p.form.style, rt::kCompositionAtPoint);
    EXPECT_EQ(p.form.areaLeft, 1);
    EXPECT_EQ(p.form.areaTop, 2);
    EXPECT_EQ(p.form.areaRight, 3);
    EXPECT_EQ(p.form.areaBottom, 4);
}

// ---------------------------------------------------------------------------
// The focus timer

class FocusTimer : public Composition {
  protected:
    // Finds timers by style among all controls of the panel, since the focus timer is created by
    // the code under test and its identifier is not known beforehand.
    static std::vector<int> Timers(int p) {
        std::vector<int> timers;
        for (int id : ui::PanelControls(p)) {
            rt::Value style;
            rt::GetCtrlAttribute(p, id, QV_ATTR_CTRL_STYLE, &style);
            if (rt::AsInt(style) == QV_CTRL_TIMER_STYLE)
                timers.push_back(id);
        }
        return timers;
    }
    static bool Enabled(int p, int control) {
        rt::Value v;
        rt::GetCtrlAttribute(p, control, QV_ATTR_ENABLED, &v);
        return rt::AsInt(v) != 0;
    }
    // One tick's worth of time, then the events are served.
    static void Tick() {
        // Longer than the 0.1 second interval but shorter than two of them. 0.125 is exact in
        // binary, so repeated ticks add no rounding.
        ui::AdvanceTestClock(0.125);
        rt::ProcessSystemEvents();
    }
};

TEST_F(FocusTimer, FocusStartsTicksLostFocusStopsThemAndTheTimerFollowsThePanel) {
    ui::SetTestClock(0.0);
    int a = Control(QV_CTRL_STRING_STYLE, 100, 50, 200, 20);
    int second = rt::NewPanel(0, "second", 0, 0, 400, 600);
    int b = rt::NewCtrl(second, QV_CTRL_STRING_STYLE, "", 20, 10);

    std::size_t before = Placements();
    QVIMM_AdjustIMMPosition(panel, a, QV_EVENT_GOT_FOCUS);
    EXPECT_EQ(PlacedBy(before), std::make_pair(103, 50)); // placed at once
    // Asserted, because the next line takes the first element. The identifier is kept to recognise
    // the same timer later.
    ASSERT_EQ(Timers(panel).size(), 1u);
    int timer = Timers(panel)[0];
    EXPECT_TRUE(Enabled(panel, timer));
    rt::Value interval;
    rt::GetCtrlAttribute(panel, timer, QV_ATTR_INTERVAL, &interval);
    EXPECT_DOUBLE_EQ(rt::AsDouble(interval), 0.1);

    // Each tick follows the caret.
    Set(a, QV_ATTR_CTRL_VAL, Bytes(10));
    // The text and caret are read at every tick even though the control's geometry is not: 103 + 4
    // * 5 = 123.
    Set(a, QV_ATTR_CARET_INDEX, 4);
    before = Placements();
    Tick();
    EXPECT_EQ(PlacedBy(before), std::make_pair(123, 50));

    // Lost focus: the ticks stop.
    QVIMM_AdjustIMMPosition(panel, a, QV_EVENT_LOST_FOCUS);
    EXPECT_FALSE(Enabled(panel, timer));
    before = Placements();
    Tick();
    EXPECT_EQ(Placements(), before);

    // Focus again on the same panel: the same timer, enabled again.
    QVIMM_AdjustIMMPosition(panel, a, QV_EVENT_GOT_FOCUS);
    // Comparing the whole list shows both that the identifier is unchanged and that no second
    // timer was added.
    EXPECT_EQ(Timers(panel), std::vector<int>{timer});
    EXPECT_TRUE(Enabled(panel, timer));

    // Focus on the other panel: the timer moves there.
    before = Placements();
    QVIMM_AdjustIMMPosition(second, b, QV_EVENT_GOT_FOCUS);
    // At most one panel holds the timer: it must be gone here before the new panel's is counted.
    EXPECT_TRUE(Timers(panel).empty());
    ASSERT_EQ(Timers(second).size(), 1u);
    EXPECT_TRUE(Enabled(second, Timers(second)[0]));
    EXPECT_EQ(PlacedBy(before), std::make_pair(13, 20));
    rt::Value window;
    rt::GetPanelAttribute(second, QV_ATTR_SYSTEM_WINDOW_HANDLE, &window);
    ASSERT_FALSE(ui::CompositionPlacements().empty());
    // The placement has to go to the second panel's window; the right point in the old window
    // would pass the check above.
    EXPECT_EQ(ui::CompositionPlacements().back().window, rt::AsInt(window));

    // Its ticks place for the current control.
    rt::SetCtrlAttribute(second, b, QV_ATTR_CTRL_VAL, Bytes(4));
    // The four bytes before the caret move it from 13 to 33.
    rt::SetCtrlAttribute(second, b, QV_ATTR_CARET_INDEX, 4);
    before = Placements();
    Tick();
    EXPECT_EQ(PlacedBy(before), std::make_pair(33, 20));

    // Other events do nothing.
    before = Placements();
    QVIMM_AdjustIMMPosition(second, b, QV_EVENT_LEFT_CLICK);
    // A tick event passed in by a caller places nothing, although the timer's own ticks do. The
    // clock stands still here, so no real tick can add to the count.
    QVIMM_AdjustIMMPosition(second, b, QV_EVENT_TIMER_TICK);
    EXPECT_EQ(Placements(), before);
}

} // namespace
} // namespace orrery::test
