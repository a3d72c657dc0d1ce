// SPDX-License-Identifier: MIT
// The user-interface model's panels and windows, screen metrics, fonts,
// text-box offsets, tables, graphs, input contexts and the pinned clock.
#include "orrery.h"
#include "support.h"

#include <climits>
#include <string>
#include <vector>

namespace orrery::test {
namespace {

// Checks the model behind the user interface by setting up a small scene, calling it as a program
// would and comparing what it reports with figures worked out by hand. Controls are reached
// through the panel handle and their own, and calls with an unknown handle or an index out of
// range must fail with an error. Window messages take the longest way: a routed message is sent to
// a panel, its callback looks up the record by the id it is given, and what it writes there comes
// back to the sender.
class UiModel : public ModelTest {};

constexpr int kGraphStyle = 1000; // a style without a behaviour of its own

// Filled by the callback and read by the test. They sit outside both because the callback is a
// plain function that cannot capture.
int routedRecords[4];
int answer;
// Takes eventData1 as an id, not as the message itself, and asks for the record behind it. The
// four values are copied before the last is overwritten, so the test sees what was delivered.
int RecordingPanelCB(int, int event, void *, int eventData1, int) {
    if (event != QV_EVENT_WINDOW_MESSAGE)
        return 0;
    int *record = rt::RoutedMessageRecord(eventData1);
    if (!record)
        return 0;
    for (int i = 0; i < 4; ++i)
        routedRecords[i] = record[i];
    // The last slot carries the reply: 77 becomes the sender's result, but only if the callback
    // also returns non-zero.
    record[3] = 77;
    return answer;
}

TEST_F(UiModel, RoutedMessagesReachThePanelCallbackWithTheirRecord) {
    int panel = rt::NewPanel(0, "p", 0, 0, 10, 10);
    rt::InstallPanelCallback(panel, RecordingPanelCB, nullptr);
    EXPECT_EQ(rt::RouteWinMsgToPanelCallback(panel, 274), 0);
    EXPECT_EQ(rt::RouteWinMsgToPanelCallback(panel + 9, 274), rt::kInvalidPanel);
    // Both answers are tried: with 1 the message counts as handled and gives 77; with 0 the 77 in
    // the record is ignored and the result is 0.
    for (int a : {1, 0}) {
        answer = a;
        // Starts at a value neither answer gives, so a call that failed to write it would show.
        int handled = -1;
        int result = rt::SendWindowMessage(panel, 274, 0xF030, 5, &handled);
        EXPECT_EQ(routedRecords[0], 274);
        EXPECT_EQ(routedRecords[1], 0xF030);
        EXPECT_EQ(routedRecords[2], 5);
        EXPECT_EQ(handled, a);
        EXPECT_EQ(result, a ? 77 : 0);
    }
    // Not routed: the callback never sees it.
    routedRecords[0] = 0;
    // Only 274 was routed for this panel, so 275 passes the callback by; a caller with no interest
    // in the handled flag may pass null.
    rt::SendWindowMessage(panel, 275, 0, 0, nullptr);
    EXPECT_EQ(routedRecords[0], 0);
    EXPECT_LT(rt::SendWindowMessage(panel + 9, 274, 0, 0, nullptr), 0);
}

TEST_F(UiModel, OnlyMessagesInFlightResolve) {
    EXPECT_EQ(rt::RoutedMessageRecord(0), nullptr);
    EXPECT_EQ(rt::RoutedMessageRecord(1), nullptr);
    // Static so that the lambda can stay without captures and turn into a plain function pointer.
    static int seen;
    int panel = rt::NewPanel(0, "p", 0, 0, 10, 10);
    rt::InstallPanelCallback(
        panel,
        [](int, int, void *, int eventData1, int) {
            seen = eventData1;
            return 0;
        },
        nullptr);
    rt::RouteWinMsgToPanelCallback(panel, 274);
    rt::SendWindowMessage(panel, 274, 0, 0, nullptr);
    // The id is good only while the callback runs, so neither it nor the record pointer may be
    // kept for later.
    EXPECT_EQ(rt::RoutedMessageRecord(seen), nullptr); // delivered: gone
}

TEST_F(UiModel, ScreenMetricsFollowTheMonitors) {
    EXPECT_EQ(rt::GetSystemMetrics(rt::kMetricVirtualScreenWidth), 1920);
    EXPECT_EQ(rt::GetSystemMetrics(rt::kMetricVirtualScreenHeight), 1080);
    EXPECT_EQ(rt::GetSystemMetrics(rt::kMetricFrameWidth), 4);
    EXPECT_EQ(rt::GetSystemMetrics(rt::kMetricCaptionHeight), 23);
    // A metric the model does not know gives 0, not an error.
    EXPECT_EQ(rt::GetSystemMetrics(1234), 0);
    // The second monitor starts 1280 to the left and 200 above the first. Across, the screen runs
    // from -1280 to 1920, which is 3200; down, from -200 to 1080, which is 1280, as the second one
    // already ends at 824.
    rt::SetMonitors({{1, 32, 0, 0, 1080, 1920}, {2, 32, -200, -1280, 1024, 1280}});
    EXPECT_EQ(rt::GetSystemMetrics(rt::kMetricVirtualScreenWidth), 3200);
    EXPECT_EQ(rt::GetSystemMetrics(rt::kMetricVirtualScreenHeight), 1280);
    rt::SetSystemMetric(rt::kMetricFrameWidth, 8);
    EXPECT_EQ(rt::GetSystemMetrics(rt::kMetricFrameWidth), 8);
}

TEST_F(UiModel, AutoCentreTakesThePrimaryMonitor) {
    int panel = rt::NewPanel(0, "p", 5, 6, 100, 200);
    rt::SetPanelPos(panel, rt::kAutoCenter, 33);
    rt::Value top, left;
    rt::GetPanelAttribute(panel, QV_ATTR_TOP, &top);
    rt::GetPanelAttribute(panel, QV_ATTR_LEFT, &left);
    // Centred on a height of 1080: (1080 - 100) / 2 = 490. Each direction is handled for itself,
    // so the 33 given for left is taken as it is.
    EXPECT_EQ(rt::AsInt(top), 490);
    EXPECT_EQ(rt::AsInt(left), 33);
}

TEST_F(UiModel, MetaFontsMeasureWithTheirAttributes) {
    int h = 0, w = 0;
    EXPECT_EQ(rt::GetTextDisplaySize("abc", "NoSuchFont", &h, &w), rt::kInvalidFont);
    EXPECT_EQ(rt::CreateMetaFont("F", "Gulim", 20, 1, 0, 0, 0), 0);
    EXPECT_EQ(rt::GetTextDisplaySize("abc", "F", &h, &w), 0);
    EXPECT_EQ(h, 13); // the default metric
    // The default metric ignores the size of 20: the height is 13 and the width 3 * 7 = 21.
    EXPECT_EQ(w, 21);
    rt::SetTextMeasure([](const rt::Font &f, const std::string &t) {
        return rt::TextSize{f.pointSize + f.bold, static_cast<int>(t.size()) * 10};
    });
    EXPECT_EQ(rt::GetTextDisplaySize("abc", "F", &h, &w), 0);
    // The new measure adds size and bold, 20 + 1 = 21, which shows that the font's attributes
    // reach it.
    EXPECT_EQ(h, 21);
    EXPECT_EQ(w, 30);
    // Creating a font under a name in use replaces the old one: size 10 and not bold gives 10 + 0.
    rt::CreateMetaFont("F", "Gulim", 10, 0, 0, 0, 0); // redefined
    rt::GetTextDisplaySize("abc", "F", &h, &w);
    EXPECT_EQ(h, 10);
}

TEST_F(UiModel, TextBoxLineOffsets) {
    int panel = rt::NewPanel(0, "p", 0, 0, 10, 10);
    int box = rt::NewCtrl(panel, QV_CTRL_TEXT_BOX_STYLE, "", 0, 0);
    rt::ResetTextBox(panel, box, "ab\ncde\n\nf");
    struct Row {
        int offset, line;
    } rows[] = {{0, 0}, {2, 0}, {3, 1}, {6, 1}, {7, 2}, {8, 3}, {9, 3}, {100, 3}};
    for (const Row &r : rows) {
        int line = -1;
        EXPECT_EQ(rt::GetTextBoxLineIndexFromOffset(panel, box, r.offset, &line), 0);
        EXPECT_EQ(line, r.line) << r.offset;
    }
    int line = -1, offset = -1;
    EXPECT_LT(rt::GetTextBoxLineIndexFromOffset(panel, box, -1, &line), 0);
    for (auto [l, o] : std::vector<std::pair<int, int>>{{0, 0}, {1, 3}, {2, 7}, {3, 8}}) {
        EXPECT_EQ(rt::GetTextBoxLineOffset(panel, box, l, &offset), 0);
        EXPECT_EQ(offset, o) << l;
    }
    EXPECT_LT(rt::GetTextBoxLineOffset(panel, box, 4, &offset), 0);
    rt::ResetTextBox(panel, box, "");
    EXPECT_EQ(rt::GetTextBoxLineIndexFromOffset(panel, box, 5, &line), 0);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(rt::GetTextBoxLineOffset(panel, box, 0, &offset), 0);
    EXPECT_EQ(offset, 0);
}

TEST_F(UiModel, TableCellsAttributesAndRectangles) {
    int panel = rt::NewPanel(0, "p", 0, 0, 10, 10);
    int table = rt::NewCtrl(panel, QV_CTRL_TABLE_STYLE, "", 10, 40);
    // The size is given as rows, then columns, while the cell calls take the column first, both
    // counted from 1. So column 2, row 3 is the last cell and column 3 does not exist.
    EXPECT_EQ(rt::SetTableSize(panel, table, 3, 2), 0);
    int column = 0, row = 0;
    rt::GetActiveTableCell(panel, table, &column, &row);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 1);
    rt::Value v;
    EXPECT_EQ(rt::GetTableCellVal(panel, table, 2, 3, &v), 0);
    // The fallback of -1 would show if the cell held no number, so a new cell really holds 0.
    EXPECT_DOUBLE_EQ(rt::AsDouble(v, -1), 0.0);
    EXPECT_EQ(rt::GetTableCellAttribute(panel, table, 2, 3, QV_ATTR_CELL_MODE, &v), 0);
    EXPECT_EQ(rt::AsInt(v), QV_CELL_MODE_EDIT);
    EXPECT_EQ(rt::GetTableCellVal(panel, table, 3, 1, &v), rt::kIndexOutOfRange);
    EXPECT_EQ(rt::GetTableCellVal(panel, table, 0, 0, &v), rt::kIndexOutOfRange);
    EXPECT_EQ(rt::SetActiveTableCell(panel, table, 3, 3), rt::kIndexOutOfRange);

    // Gives the columns different widths, 50 and the default 80, so that a mix-up of the two shows
    // in the rectangles.
    rt::SetTableColumnAttribute(panel, table, 1, QV_ATTR_COLUMN_WIDTH, 50);
    struct Row {
        rt::Rect range, rect;
    } rows[] = {
        {rt::MakeRect(1, 1, 1, 1), {10, 40, 20, 50}},
        {rt::MakeRect(2, 2, 1, 1), {30, 90, 20, 80}},
        {rt::MakeRect(1, 1, 3, 2), {10, 40, 60, 130}},
    };
    for (const Row &r : rows) {
        rt::Rect got{};
        EXPECT_EQ(rt::GetTableCellRangeRect(panel, table, r.range, &got), 0);
        EXPECT_EQ(got.top, r.rect.top);
        EXPECT_EQ(got.left, r.rect.left);
        EXPECT_EQ(got.height, r.rect.height);
        EXPECT_EQ(got.width, r.rect.width);
    }
    rt::Rect got{};
    // Two rows from row 3 would need a fourth, so the range is refused as a whole.
    EXPECT_LT(rt::GetTableCellRangeRect(panel, table, rt::MakeRect(3, 2, 2, 1), &got), 0);

    EXPECT_EQ(rt::SetTableSize(panel, table, 0, 0), 0);
    rt::GetActiveTableCell(panel, table, &column, &row);
    // With no cells left the active cell becomes 0, 0, which is not a valid position.
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 0);
    EXPECT_LT(rt::HideBuiltInCtrlMenuItem(panel, table, 1), 0);
}

TEST_F(UiModel, GraphPlotsAndAxes) {
    int panel = rt::NewPanel(0, "p", 0, 0, 10, 10);
    int graph = rt::NewCtrl(panel, kGraphStyle, "", 0, 0);
    double x[3] = {1, 2, 3};
    float y[3] = {4, 5, 6};
    // Each axis names its own data type, so doubles and floats can be mixed; the stored points are
    // read back as doubles.
    int first = rt::PlotXY(panel, graph, x, y, 3, rt::kDataDouble, rt::kDataFloat, 0, 0, 0, 1, 0);
    int second = rt::PlotXY(panel, graph, x, x, 2, rt::kDataDouble, rt::kDataDouble, 0, 0, 0, 1, 0);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    EXPECT_EQ(rt::PlotXY(panel, graph, x, x, 2, 1, rt::kDataDouble, 0, 0, 0, 1, 0), rt::kInvalidDataType);
    EXPECT_EQ(rt::PlotXY(panel, graph, x, x, 0, rt::kDataDouble, rt::kDataDouble, 0, 0, 0, 1, 0),
              rt::kIndexOutOfRange);
    std::vector<rt::Plot> plots;
    rt::GetGraphPlots(panel, graph, &plots);
    // The two refused calls above left no plot behind.
    ASSERT_EQ(plots.size(), 2u);
    EXPECT_DOUBLE_EQ(plots[0].y[2], 6.0);
    EXPECT_EQ(rt::DeleteGraphPlot(panel, graph, first, 1), 0);
    // A handle is used up once its plot is deleted, while the other plot keeps its own.
    EXPECT_LT(rt::DeleteGraphPlot(panel, graph, first, 1), 0);
    rt::GetGraphPlots(panel, graph, &plots);
    ASSERT_EQ(plots.size(), 1u);
    EXPECT_EQ(plots[0].handle, second);

    int mode;
    double min, max;
    EXPECT_EQ(rt::GetAxisScalingMode(panel, graph, rt::kAxisRightY, &mode, &min, &max), 0);
    EXPECT_EQ(mode, rt::kScaleAuto);
    // A manual range needs two different ends, so 2 to 2 is refused. The next call has a good
    // range but an unknown axis, and fails with another error.
    EXPECT_EQ(rt::SetAxisScalingMode(panel, graph, rt::kAxisX, rt::kScaleManual, 2, 2), rt::kInvalidAxisRange);
    EXPECT_EQ(rt::SetAxisScalingMode(panel, graph, 3, rt::kScaleManual, 1, 2), rt::kIndexOutOfRange);
    EXPECT_EQ(rt::SetAxisScalingMode(panel, graph, rt::kAxisX, rt::kScaleManual, -1, 2), 0);
    rt::GetAxisScalingMode(panel, graph, rt::kAxisX, &mode, &min, &max);
    EXPECT_EQ(mode, rt::kScaleManual);
    EXPECT_DOUBLE_EQ(min, -1);
    EXPECT_DOUBLE_EQ(max, 2);
}

TEST_F(UiModel, InputContextsBelongToPanelWindows) {
    int a = rt::NewPanel(0, "a", 0, 0, 10, 10);
    int b = rt::NewPanel(0, "b", 0, 0, 10, 10);
    rt::Value wa, wb;
    rt::GetPanelAttribute(a, QV_ATTR_SYSTEM_WINDOW_HANDLE, &wa);
    rt::GetPanelAttribute(b, QV_ATTR_SYSTEM_WINDOW_HANDLE, &wb);
    // Contexts are looked up by window handle, not panel handle, and asking again for the same
    // window gives the same context.
    int ca = rt::ImmGetContext(rt::AsInt(wa));
    int cb = rt::ImmGetContext(rt::AsInt(wb));
    EXPECT_GT(ca, 0);
    EXPECT_GT(cb, 0);
    EXPECT_NE(ca, cb);
    EXPECT_EQ(rt::ImmGetContext(rt::AsInt(wa)), ca);
    EXPECT_EQ(rt::ImmGetContext(12345), 0);
    rt::CompositionForm form;
    form.style = 2, form.x = 7, form.y = 8;
    // These calls return 1 for success and 0 for failure, unlike most others here, where 0 is
    // success.
    EXPECT_EQ(rt::ImmSetCompositionWindow(cb, form), 1);
    EXPECT_EQ(rt::ImmSetCompositionWindow(999, form), 0);
    rt::CompositionForm back;
    EXPECT_EQ(rt::ImmGetCompositionWindow(cb, &back), 1);
    EXPECT_EQ(back.x, 7);
    // The placement with the unknown context 999 is not recorded, so only one entry remains.
    ASSERT_EQ(rt::CompositionPlacements().size(), 1u);
    EXPECT_EQ(rt::CompositionPlacements()[0].window, rt::AsInt(wb));
    EXPECT_EQ(rt::CompositionPlacements()[0].context, cb);
}

TEST_F(UiModel, ResetStartsANewGeneration) {
    unsigned before = rt::ModelGeneration();
    rt::ResetModel();
    EXPECT_NE(rt::ModelGeneration(), before);
}

TEST_F(UiModel, MinimizeAllWindowsMinimisesEveryPanel) {
    int a = rt::NewPanel(0, "a", 0, 0, 10, 10);
    int b = rt::NewPanel(0, "b", 0, 0, 10, 10);
    rt::MinimizeAllWindows();
    EXPECT_TRUE(rt::PanelMinimized(a));
    EXPECT_TRUE(rt::PanelMinimized(b));
    // Counts calls, not panels: two panels were minimised by one call.
    EXPECT_EQ(rt::MinimizeCount(), 1);
}

} // namespace
} // namespace orrery::test
