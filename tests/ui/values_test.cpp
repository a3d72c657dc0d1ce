// SPDX-License-Identifier: MIT
// Control values with formats and units, list labels, table helpers,
// windowed plotting, graph colours and axis ranges.
#include "orrery.h"
#include "support.h"
#include "ui/ui_test.h"

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace orrery::test {
namespace {

// Styles without a behaviour of their own in the model.
constexpr int kGraphStyle = 1000;
constexpr int kListStyle = 1001;

// Base fixture of the suites below: a fresh panel with one string control for each test. Labels,
// Tables and Graphs add their own control to the same panel in SetUp. The tests take numbers such
// as text + 50 or panel + 50, which the fixture did not create, to reach the failure paths.
class Values : public UiTest {
  protected:
    void SetUp() override {
        // The base call resets the model, so it must come before the panel and the control are
        // made; in the other order the reset would throw them away and leave stale handles.
        UiTest::SetUp();
        panel = rt::NewPanel(0, "values", 0, 0, 300, 300);
        text = rt::NewCtrl(panel, QV_CTRL_STRING_STYLE, "", 10, 10);
    }
    // Reads the control back through the run-time layer instead of the QV_ functions under test. A
    // failed read is reported by EXPECT_EQ but does not stop the test, so a comparison that
    // follows may fail too.
    std::string Text() const {
        rt::Value v;
        EXPECT_EQ(rt::GetCtrlVal(panel, text, &v, rt::Want::kText), 0);
        return rt::AsText(v);
    }
    // Writes the text directly, so the tests of the getters do not depend on the QV_ setters. The
    // status is dropped; a failed write shows up as a wrong number in the test that reads it.
    void Put(const std::string &s) const { rt::SetCtrlVal(panel, text, s); }
    int panel = 0;
    int text = 0;
};

// Writable copies of literal texts for the char * parameters.
struct Buf {
    // Copies the bytes and adds the terminating zero, which the iterator range leaves out. The
    // pointer from p() points into the vector, so the Buf must outlive the call that uses it.
    explicit Buf(const std::string &s) : bytes(s.begin(), s.end()) { bytes.push_back('\0'); }
    char *p() { return bytes.data(); }
    std::vector<char> bytes;
};

// ---------------------------------------------------------------------------
// Numbers as text

TEST_F(Values, SetStringValFormatsWithTheCallersFormatOrTheDefault) {
    struct Row {
        double val;
        const char *format;
        const char *text;
    } rows[] = {
        {3.14159, "", "3.14159"},
        {3.14159, "%.2f", "3.14"},
        {2.5, "%8.3f", "   2.500"},
        {2.5, "%-6.1f|", "2.5   |"},
        {2.5, "%+.2e", "+2.50e+00"},
        {1e10, "", "1e+10"},
        {0.5, "Value %g V", "Value 0.5 V"},
        {1.5, "100%% %lg", "100% 1.5"},
        {2.0, "%G", "2"},
        {7.0, "N/A", "N/A"},                          // no conversion: the text as it stands
        {1.5, "\xC0\xFC\xBE\xD0 %g V", "\xC0\xFC\xBE\xD0 1.5 V"}, // 전압 1.5 V
        // Formats that would read arguments never passed, or write through
        // one, are not used: the default takes their place.
        {1.25, "%d", "1.25"},
        {1.25, "%s", "1.25"},
        {1.25, "%n", "1.25"},
        {1.25, "%g %g", "1.25"},
        {1.25, "%Lg", "1.25"},
        {1.25, "%*g", "1.25"},
        {1.25, "%1$g", "1.25"},
        {1.25, "%1000f", "1.25"},
        {1.25, "%", "1.25"},
        {1.25, "%.3", "1.25"},
    };
    for (const Row &r : rows) {
        Buf format(r.format);
        EXPECT_EQ(QV_SetStringVal(panel, text, r.val, format.p()), 0) << r.format;
        EXPECT_EQ(Text(), r.text) << r.format;
    }
}

TEST_F(Values, SetStringValCutsLongTextsAt259BytesOnACharacterBoundary) {
    // The double nearest 1e300 has 301 digits before the point, and "%f" adds the point and six
    // decimals, 308 bytes in all, of which 259 are kept. The digits 525 after the run of zeros
    // come from that nearest double, not from a formatting error.
    Buf wide("%f");
    QV_SetStringVal(panel, text, 1e300, wide.p());
    EXPECT_EQ(Text().size(), 259u);
    EXPECT_EQ(Text().substr(0, 20), "10000000000000000525");

    // The two single-byte letters shift the two-byte characters to even offsets. A cut at 259
    // bytes would keep only the first half of the character at offset 258, so the expected text is
    // "ab" and 128 whole characters.
    std::string korean = "ab";
    for (int i = 0; i < 200; ++i)
        korean += "\xC7\xD1"; // 한
    Buf format(korean + "%g");
    QV_SetStringVal(panel, text, 1.0, format.p());
    EXPECT_EQ(Text(), korean.substr(0, 258)); // byte 259 would split a character
}

TEST_F(Values, SettersKeepTheControlsVisibility) {
    // Both states are needed: a setter that forced the control visible would pass with 1 alone,
    // and one that forced it hidden would pass with 0 alone. The final text, "1 V", is that of the
    // last setter.
    for (int visible : {0, 1}) {
        rt::SetCtrlAttribute(panel, text, QV_ATTR_VISIBLE, visible);
        char empty[] = "";
        char unit[] = "V";
        QV_SetStringVal(panel, text, 1.0, empty);
        QV_SetStringVal_long(panel, text, 1, empty);
        QV_SetStringVal_AdjValUnit(panel, text, 1.0, unit, 0);
        QV_SetStringVal_AdjValUnit2(panel, text, 1.0, unit, 3, 0);
        rt::Value v;
        rt::GetCtrlAttribute(panel, text, QV_ATTR_VISIBLE, &v);
        EXPECT_EQ(rt::AsInt(v), visible);
        EXPECT_EQ(Text(), "1 V");
    }
}

TEST_F(Values, SettersReportTheStatusOfTheWrite) {
    char empty[] = "";
    char unit[] = "V";
    EXPECT_LT(QV_SetStringVal(panel, text + 50, 1.0, empty), 0);
    EXPECT_LT(QV_SetStringVal_long(panel + 50, text, 1, empty), 0);
    EXPECT_LT(QV_SetStringVal_AdjValUnit(panel, text + 50, 1.0, unit, 0), 0);
    EXPECT_LT(QV_SetStringVal_AdjValUnit2(panel, text + 50, 1.0, unit, 4, 0), 0);
    EXPECT_EQ(QV_SetStringVal(panel, text, 1.0, nullptr), 0); // no format: the default
    EXPECT_EQ(Text(), "1");
}

TEST_F(Values, SetStringValLong) {
    // The format may hold one decimal, octal or hexadecimal conversion, with or without the l:
    // "%x" turns 42 into 2a. A number sign outside the conversion is plain text, so "#%ld#" is
    // used, while "%#d" is refused and the default applies. In "% 4ld|" the width pads -7 to four
    // characters.
    struct Row {
        long val;
        const char *format;
        const char *text;
    } rows[] = {
        {42, "", "42"},
        {42, "%05ld", "00042"},
        {42, "%x", "2a"},
        {255, "%#lX", "0XFF"},
        {-7, "%+d", "-7"},
        {-7, "% 4ld|", "  -7|"},
        {42, "#%ld#", "#42#"},
        {42, "%o", "52"},
        {42, "%f", "42"},   // not a conversion of a long: the default
        {42, "%s", "42"},
        {42, "%lld", "42"},
        {42, "%#d", "42"},
        {42, "%ld%ld", "42"},
    };
    for (const Row &r : rows) {
        Buf format(r.format);
        EXPECT_EQ(QV_SetStringVal_long(panel, text, r.val, format.p()), 0) << r.format;
        EXPECT_EQ(Text(), r.text) << r.format;
    }
}

TEST_F(Values, GetStringValReadsTheLeadingNumber) {
    struct Row {
        const char *text;
        double number;
    } rows[] = {
        {" 12.5 V", 12.5}, {"abc", 0.0}, {"", 0.0}, {"-3e2x", -300.0}, {"  +.5", 0.5},
    };
    for (const Row &r : rows) {
        Put(r.text);
        // Starting from -1, which no row expects, proves that the number is stored even when the
        // text holds none and the result is 0. The same number must come back as the return value,
        // and a null pointer is accepted.
        double got = -1;
        EXPECT_DOUBLE_EQ(QV_GetStringVal(panel, text, &got), r.number) << r.text;
        EXPECT_DOUBLE_EQ(got, r.number) << r.text;
        EXPECT_DOUBLE_EQ(QV_GetStringVal(panel, text, nullptr), r.number) << r.text;
    }
}

TEST_F(Values, GetStringValOfAnUnreadableControlIsZero) {
    // A failed read overwrites the caller's 5 with 0, so the old number does not survive as if it
    // had been read.
    double got = 5;
    EXPECT_DOUBLE_EQ(QV_GetStringVal(panel, text + 50, &got), 0.0);
    EXPECT_DOUBLE_EQ(got, 0.0);
}

TEST_F(Values, GetStringValReadsAtMost259Bytes) {
    // The text is a 1 and 299 zeros. The first 259 bytes are the 1 and 258 zeros, hence 1e258 and
    // not 1e299.
    Put("1" + std::string(299, '0')); // 1e299
    EXPECT_DOUBLE_EQ(QV_GetStringVal(panel, text, nullptr), 1e258);
}

TEST_F(Values, GetStringValLongScansWithTheCallersFormat) {
    // The before column is the caller's number going in, and after is both what is stored and what
    // is returned. Without a match the two are equal: "W=7" against "V=%ld" keeps 3. A width
    // limits the digits, so "%3ld" takes 123 from "12345", "%li" picks the base from the prefix,
    // and numbers out of range stop at the limits of long.
    struct Row {
        const char *text;
        const char *format;
        long before;
        long after;
    } rows[] = {
        {"0x1F", "%lx", 5, 31},
        {"0x1F", "", 5, 0},       // the default stops after the 0
        {"abc", "", 5, 5},        // nothing matches: unchanged
        {"  -12 V", "", 0, -12},
        {"V=7", "V=%ld", 0, 7},
        {"W=7", "V=%ld", 3, 3},   // the literal text does not match
        {"V =  7", "V = %ld", 0, 7},
        {"077", "%lo", 0, 63},
        {"0x10", "%li", 0, 16},
        {"12345", "%3ld", 0, 123},
        {"42", "%s", 0, 42},       // not a conversion of a long: the default
        {"42", "%n%ld", 0, 42},
        {"42", "%*ld", 0, 42},
        {"99999999999999999999", "", 0, LONG_MAX},
        {"-99999999999999999999", "", 0, LONG_MIN},
    };
    for (const Row &r : rows) {
        Put(r.text);
        Buf format(r.format);
        long val = r.before;
        EXPECT_EQ(QV_GetStringVal_long(panel, text, &val, format.p()), r.after) << r.text << " " << r.format;
        EXPECT_EQ(val, r.after) << r.text << " " << r.format;
    }
}

TEST_F(Values, GetStringValLongOfAnUnreadableControlIsZero) {
    long val = 9;
    char empty[] = "";
    // An unreadable control gives 0 and replaces the 9, unlike a readable text that does not
    // match, which leaves the caller's number alone.
    EXPECT_EQ(QV_GetStringVal_long(panel, text + 50, &val, empty), 0);
    EXPECT_EQ(val, 0);
    Put("17");
    EXPECT_EQ(QV_GetStringVal_long(panel, text, nullptr, empty), 17);
}

TEST_F(Values, UnitSetters) {
    const std::string micro = "\xA5\xEC"; // μ
    // The precision counts significant digits and takes effect from 3 up: 3 gives 2.35 and 4 gives
    // 2.346, while 2 and below fall back to the default 2.34567. Mode 1 puts the unit in brackets.
    // The 11 bytes kept of the unit text include the opening bracket but not the space before it,
    // so a long name loses its end and the closing bracket.
    struct Row {
        double val;
        const char *unit;
        int precision; // -1: QV_SetStringVal_AdjValUnit
        int mode;
        std::string text;
    } rows[] = {
        {2.34567, "V", 3, 0, "2.35 V"},
        {2.34567, "V", 2, 0, "2.34567 V"},
        {2.34567, "V", 1, 0, "2.34567 V"},
        {2.34567, "V", 0, 0, "2.34567 V"},
        {2.34567, "V", -5, 0, "2.34567 V"},
        {2.34567, "V", 4, 1, "2.346 [V]"},
        {2.34567, "V", -1, 0, "2.34567 V"},
        {2.34567, "V", -1, 1, "2.34567 [V]"},
        {0.005, "A", -1, 0, "5 mA"},
        {2500, "V", 4, 1, "2.5 [kV]"},
        {0.000001, "V", -1, 0, "1 " + micro + "V"},
        {0.0, "V", -1, 1, "0 [V]"},
        {2817.576, "V", 17, 0, "2.8175760000000003 kV"}, // the scaling rounds to double
        // The unit text keeps 11 bytes, never half a character.
        {1.0, "VeryLongUnitName", -1, 1, "1 [VeryLongUn"},
        {1.0, "\xC0\xFC\xBE\xD0\xC0\xFC\xBE\xD0\xC0\xFC\xBE\xD0", -1, 0, "1 \xC0\xFC\xBE\xD0\xC0\xFC\xBE\xD0\xC0\xFC"}, // 전압전압전압
    };
    for (const Row &r : rows) {
        Buf unit(r.unit);
        // A precision of -1 selects the function without that parameter, so -1 itself is not
        // passed to QV_SetStringVal_AdjValUnit2; the row with -5 covers negative precisions there.
        int status = r.precision == -1 ? QV_SetStringVal_AdjValUnit(panel, text, r.val, unit.p(), r.mode)
                                       : QV_SetStringVal_AdjValUnit2(panel, text, r.val, unit.p(), r.precision, r.mode);
        EXPECT_EQ(status, 0) << r.val << " " << r.unit;
        EXPECT_EQ(Text(), r.text) << r.val << " " << r.unit << " " << r.precision;
    }
}

TEST_F(Values, UnitSettersWriteAtMost51Bytes) {
    char unit[] = "V";
    // Even the largest int as precision must not lengthen the text beyond 51 bytes. Only the
    // leading digits are compared, because 10/3 has no exact double and its later digits are not
    // all 3.
    QV_SetStringVal_AdjValUnit2(panel, text, 10.0 / 3.0, unit, INT_MAX, 0);
    EXPECT_EQ(Text().size(), 51u);
    EXPECT_EQ(Text().substr(0, 12), "3.3333333333");
    std::string longUnit(5000, 'U');
    Buf big(longUnit);
    QV_SetStringVal_AdjValUnit(panel, text, 1.0, big.p(), 1);
    EXPECT_EQ(Text(), "1 [UUUUUUUUUU");
}

// ---------------------------------------------------------------------------
// List labels

class Labels : public Values {
  protected:
    void SetUp() override {
        Values::SetUp();
        list = rt::NewCtrl(panel, kListStyle, "", 0, 0);
        // The index -1 appends, so Low, Mid and High become items 0, 1 and 2, the numbers the
        // tests below expect.
        for (const char *label : {"Low", "Mid", "High"})
            ui::InsertListItem(panel, list, -1, label, 0);
        rt::SetCtrlIndex(panel, list, 2);
    }
    int Selected() const {
        // A number no item can have, so a read that stores nothing is not mistaken for a
        // selection.
        int index = -9;
        ui::GetCtrlIndex(panel, list, &index);
        return index;
    }
    int list = 0;
};

TEST_F(Labels, SetIndexFromLabelSelectsTheFirstEqualLabelOrItemZero) {
    struct Row {
        const char *label;
        int index;
    } rows[] = {{"Mid", 1}, {"High", 2}, {"Low", 0}, {"None", 0}, {"mid", 0}, {"Mi", 0}, {"", 0}};
    for (const Row &r : rows) {
        // Selecting High again before each row makes the fall back to item 0 visible; after the
        // row for "Low" the selection would otherwise be 0 already.
        rt::SetCtrlIndex(panel, list, 2);
        Buf label(r.label);
        EXPECT_EQ(QV_SetIndexFromLabel(panel, list, label.p()), r.index) << r.label;
        EXPECT_EQ(Selected(), r.index) << r.label;
    }
}

TEST_F(Labels, GetIndexFromLabelLeavesTheSelectionAlone) {
    // A missing label returns -1 but stores 0 in the index, the same number as for "Low", so a
    // caller has to test the result to tell them apart. The comparison is case-sensitive.
    struct Row {
        const char *label;
        int result, index;
    } rows[] = {{"Mid", 1, 1}, {"High", 2, 2}, {"Low", 0, 0}, {"None", -1, 0}, {"HIGH", -1, 0}};
    for (const Row &r : rows) {
        Buf label(r.label);
        int index = -7;
        EXPECT_EQ(QV_GetIndexFromLabel(panel, list, label.p(), &index), r.result) << r.label;
        EXPECT_EQ(index, r.index) << r.label;
        EXPECT_EQ(Selected(), 2) << r.label;
    }
}

TEST_F(Labels, EmptyListsAndLongLabels) {
    int empty = rt::NewCtrl(panel, kListStyle, "", 0, 0);
    char mid[] = "Mid";
    int index = -7;
    // The setter returns 0 for an empty list as well, although there is no item 0 to select; the
    // getter reports -1.
    EXPECT_EQ(QV_SetIndexFromLabel(panel, empty, mid), 0);
    EXPECT_EQ(QV_GetIndexFromLabel(panel, empty, mid, &index), -1);
    EXPECT_EQ(index, 0);
    // Labels are compared up to 99 bytes.
    std::string longLabel(150, 'x');
    // The 150-byte label becomes item 3. A search text of 99 bytes finds it because the rest of
    // the stored label is not compared.
    ui::InsertListItem(panel, list, -1, longLabel.c_str(), 0);
    Buf first99(longLabel.substr(0, 99));
    EXPECT_EQ(QV_GetIndexFromLabel(panel, list, first99.p(), &index), 3);
    EXPECT_EQ(QV_GetIndexFromLabel(panel, list, nullptr, &index), -1);
}

// ---------------------------------------------------------------------------
// Tables

class Tables : public Values {
  protected:
    void SetUp() override {
        Values::SetUp();
        table = rt::NewCtrl(panel, QV_CTRL_TABLE_STYLE, "", 0, 0);
        // Three rows and two columns, both counted from 1. The sizes differ on purpose of the
        // checks: column 2, row 3 is the last cell, whereas column 3, row 2 lies outside the
        // table.
        ui::SetTableSize(panel, table, 3, 2);
    }
    double Cell(int column, int row) const {
        rt::Value v;
        rt::GetTableCellVal(panel, table, column, row, &v, rt::Want::kDouble);
        return rt::AsDouble(v, -999);
    }
    int table = 0;
};

TEST_F(Tables, HideBuiltInMenuItemsHidesThreeItems) {
    QV_HideBuiltInCtrlMenuItem_Table(panel, table);
    for (int item : {-4, -3, -2})
        EXPECT_TRUE(ui::BuiltInCtrlMenuItemHidden(panel, table, item)) << item;
    // The neighbouring items must stay visible, so hiding the whole menu would not pass.
    for (int item : {-1, -5, -6})
        EXPECT_FALSE(ui::BuiltInCtrlMenuItemHidden(panel, table, item)) << item;
}

TEST_F(Tables, SwapDoubleTableCell) {
    ui::SetTableCellVal(panel, table, 1, 1, 1.5);
    ui::SetTableCellVal(panel, table, 2, 3, -2.0);
    // QVPoint holds the column first and then the row, in the order of the cell calls above;
    // swapping the two would address a cell outside the table for {2, 3}.
    QV_Swap_double_TableCell(panel, table, QVPoint{1, 1}, QVPoint{2, 3});
    EXPECT_DOUBLE_EQ(Cell(1, 1), -2.0);
    EXPECT_DOUBLE_EQ(Cell(2, 3), 1.5);
}

TEST_F(Tables, SwapLeavesBothCellsWhenOneCannotBeRead) {
    ui::SetTableCellVal(panel, table, 1, 1, 1.5);
    ui::SetTableCellVal(panel, table, 2, 2, std::string("text"));
    // Both cells have to be read before either is written. Otherwise the first cell would already
    // hold a new value when the second read fails. The last two calls put the unreadable cell
    // second and then first.
    QV_Swap_double_TableCell(panel, table, QVPoint{1, 1}, QVPoint{2, 2}); // not a number
    QV_Swap_double_TableCell(panel, table, QVPoint{1, 1}, QVPoint{5, 5}); // outside the table
    QV_Swap_double_TableCell(panel, table, QVPoint{5, 5}, QVPoint{1, 1});
    EXPECT_DOUBLE_EQ(Cell(1, 1), 1.5);
    rt::Value v;
    rt::GetTableCellVal(panel, table, 2, 2, &v, rt::Want::kText);
    EXPECT_EQ(rt::AsText(v), "text");
}

// ---------------------------------------------------------------------------
// Graphs

class Graphs : public Values {
  protected:
    void SetUp() override {
        Values::SetUp();
        graph = rt::NewCtrl(panel, kGraphStyle, "", 0, 0);
    }
    std::vector<rt::Plot> Plots() const {
        std::vector<rt::Plot> plots;
        ui::GetGraphPlots(panel, graph, &plots);
        return plots;
    }
    int graph = 0;
};

TEST_F(Graphs, PlotTheNewestWindowOfPoints) {
    std::vector<double> x(1000), y(1000);
    std::vector<float> xf(1000), yf(1000);
    for (int i = 0; i < 1000; ++i) {
        // Whole numbers up to 1998 are exact in float, so the float and double arrays hold equal
        // values and one set of expectations serves both functions.
        x[i] = xf[i] = static_cast<float>(i);
        y[i] = yf[i] = static_cast<float>(2 * i);
    }
    // The window keeps the last points: 1000 points with a window of 100 start at index 900. A
    // window of 0, or one at least as large as the number of points, plots them all. A negative
    // window or no points deletes the plots and returns 0.
    struct Row {
        int num, window;
        int first, count; // count 0: every plot deleted
    } rows[] = {
        {1000, 100, 900, 100}, {1000, 0, 0, 1000},  {1000, 2000, 0, 1000}, {1000, 1000, 0, 1000},
        {50, 100, 0, 50},      {1000, -1, 0, 0},    {0, 100, 0, 0},        {-5, 10, 0, 0},
    };
    for (bool asFloat : {false, true}) {
        for (const Row &r : rows) {
            // Clears what the row before left. The three-point plot made next distinguishes
            // deleting everything from merely adding nothing, and shows that a normal call adds to
            // the graph instead of replacing its contents.
            rt::DeleteGraphPlot(panel, graph, -1, 1);
            rt::PlotXY(panel, graph, x.data(), y.data(), 3, 4, 4, 0, 0, 0, 1, 0); // an earlier plot
            int handle = asFloat ? QV_PlotXY_Window_float(panel, graph, xf.data(), yf.data(), r.num, r.window, 1, 2,
                                                          3, 4, 0xFF0000)
                                 : QV_PlotXY_Window_double(panel, graph, x.data(), y.data(), r.num, r.window, 1, 2,
                                                           3, 4, 0xFF0000);
            std::vector<rt::Plot> plots = Plots();
            if (r.count == 0) {
                EXPECT_EQ(handle, 0) << r.num << "/" << r.window;
                EXPECT_TRUE(plots.empty()) << r.num << "/" << r.window;
                continue;
            }
            ASSERT_EQ(plots.size(), 2u) << r.num << "/" << r.window; // the earlier plot stays
            const rt::Plot &p = plots[1];
            EXPECT_EQ(p.handle, handle);
            ASSERT_EQ(static_cast<int>(p.x.size()), r.count);
            EXPECT_DOUBLE_EQ(p.x.front(), r.first);
            // The last y is twice the last index: for first 900 and count 100 that is 2 * 999 =
            // 1998.
            EXPECT_DOUBLE_EQ(p.y.back(), 2.0 * (r.first + r.count - 1));
            EXPECT_EQ(p.plotStyle, 1);
            EXPECT_EQ(p.pointStyle, 2);
            EXPECT_EQ(p.lineStyle, 3);
            EXPECT_EQ(p.pointFrequency, 4);
            EXPECT_EQ(p.color, 0xFF0000);
        }
    }
}

TEST_F(Graphs, PlottingWithoutDataReportsAnError) {
    EXPECT_LT(QV_PlotXY_Window_double(panel, graph, nullptr, nullptr, 10, 5, 0, 0, 0, 1, 0), 0);
    double x[2] = {1, 2};
    // Here the data is valid and the graph is not, so the negative result comes from the control
    // and not from the arrays.
    EXPECT_LT(QV_PlotXY_Window_double(panel, graph + 50, x, x, 2, 0, 0, 0, 0, 1, 0), 0);
    EXPECT_TRUE(Plots().empty());
}

TEST_F(Graphs, Colours) {
    int bk = -1, grid = -1;
    EXPECT_EQ(QV_SetGraphColor_PlotGrid(panel, graph, 0x112233, 0x445566), 1);
    EXPECT_EQ(QV_GetGraphColor_PlotGrid(panel, graph, &bk, &grid), 1);
    EXPECT_EQ(bk, 0x112233);
    EXPECT_EQ(grid, 0x445566);
    bk = grid = -1;
    // The result is 1 even for a missing control, and the outputs keep their old values; a caller
    // that needs to notice this must preset them, as done here with -1.
    EXPECT_EQ(QV_GetGraphColor_PlotGrid(panel, graph + 50, &bk, &grid), 1); // no such control
    EXPECT_EQ(bk, -1);
    EXPECT_EQ(grid, -1);
    EXPECT_EQ(QV_SetGraphColor_PlotGrid(panel, graph + 50, 0, 0), 1);
}

TEST_F(Graphs, AxisRanges) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An upper bound that is not greater than the lower becomes lower + 1, so 5 and 3 give 5 to 6.
    // A NaN upper bound fails the comparison too and gives 1 to 2. With a NaN lower bound, adding
    // 1 is still NaN, and the axis stays automatic from 0 to 10.
    struct Row {
        double lower, upper;
        int mode; // after the call
        double min, max;
    } rows[] = {
        {5.0, 5.0, 0, 5.0, 6.0},    {5.0, 3.0, 0, 5.0, 6.0}, {1.0, 10.0, 0, 1.0, 10.0},
        {-2.5, -1.0, 0, -2.5, -1.0}, {1.0, nan, 0, 1.0, 2.0}, {nan, 1.0, 1, 0.0, 10.0}, // no range: unchanged
    };
    for (const Row &r : rows) {
        for (int axis : {rt::kAxisX, rt::kAxisLeftY}) {
            // A new graph for each case, since a range set by an earlier one would hide whether
            // the axis was left unchanged.
            int g = rt::NewCtrl(panel, kGraphStyle, "", 0, 0); // axes automatic from 0 to 10
            if (axis == rt::kAxisX)
                QV_Refresh_Graph_XBound(panel, g, r.lower, r.upper);
            else
                QV_Refresh_Graph_LeftYBound(panel, g, r.lower, r.upper);
            int mode;
            double min, max;
            ui::GetAxisScalingMode(panel, g, axis, &mode, &min, &max);
            EXPECT_EQ(mode, r.mode) << axis << ": " << r.lower << ".." << r.upper;
            EXPECT_DOUBLE_EQ(min, r.min) << axis << ": " << r.lower << ".." << r.upper;
            EXPECT_DOUBLE_EQ(max, r.max) << axis << ": " << r.lower << ".." << r.upper;
            ui::GetAxisScalingMode(panel, g, axis == rt::kAxisX ? rt::kAxisLeftY : rt::kAxisX, &mode, &min,
                                   &max);
            EXPECT_EQ(mode, rt::kScaleAuto); // the other axis is left alone
        }
    }
}

} // namespace
} // namespace orrery::test
