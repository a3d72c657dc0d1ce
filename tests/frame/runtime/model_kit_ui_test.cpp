// SPDX-License-Identifier: MIT
// The model kit's sections for the user-interface helpers: panel callbacks
// and window messages, screen metrics, text measurement, list items, text
// boxes, tables, graphs and the recorded composition-window placements,
// each driving the library's helpers the way a host's C test does.
#include "orrery_model.h"

#include "support.h"

#include <cstring>
#include <string>
#include <vector>

namespace orrery::test {
namespace {

// Gives each test a fresh panel at top 100, left 200, 300 high and 400 wide. The drag and centring
// tests compute their expected positions from these numbers, so changing them here changes those
// results.
class ModelKitUi : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        panel = Orrery_Model_NewPanel(0, "Main", 100, 200, 300, 400);
    }
    int panel = 0;
};

// Passes the event on to QV_MinimizePanel and returns its answer, which the sender of a window
// message sees as the handled flag.
int ORRERY_CALL MinimizingPanelCB(int, int event, void *, int eventData1, int) {
    return QV_MinimizePanel(event, eventData1);
}

TEST_F(ModelKitUi, WindowMessagesMinimiseTheProgram) {
    ASSERT_EQ(Orrery_Model_InstallPanelCallback(panel, MinimizingPanelCB, nullptr), 0);
    EXPECT_EQ(QV_RegisterMinimizablePanel(panel), 0);
    // Starts at neither 0 nor 1, so the check for 0 proves that the call wrote the flag.
    int handled = -1;
    // A system command with a value other than the minimise one must pass through unhandled and
    // minimise nothing.
    Orrery_Model_SendWindowMessage(panel, ORRERY_MODEL_MSG_SYSCOMMAND, 0xF030, 0, &handled);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(Orrery_Model_MinimizeAllCount(), 0);
    Orrery_Model_SendWindowMessage(panel, ORRERY_MODEL_MSG_SYSCOMMAND, ORRERY_MODEL_SYSCOMMAND_MINIMIZE, 0, &handled);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(Orrery_Model_MinimizeAllCount(), 1);
    EXPECT_EQ(Orrery_Model_PanelMinimized(panel), 1);
    // The missing panel is reported through the return value, and the handled flag may be null.
    EXPECT_EQ(Orrery_Model_SendWindowMessage(panel + 9, 274, 0, 0, nullptr), ORRERY_MODEL_ERR_PANEL);
}

// Reads the message in flight, which eventData1 identifies, and answers it with its first
// parameter plus one. record[1] holds the first parameter and record[2] the second; unless the
// second is 7, the message is left unhandled.
int ORRERY_CALL AnsweringPanelCB(int, int, void *, int eventData1, int) {
    int record[4] = {0, 0, 0, 0};
    if (Orrery_Model_GetWindowMessage(eventData1, record) != 0 || record[2] != 7)
        return 0;
    Orrery_Model_SetWindowMessageResult(eventData1, record[1] + 1);
    return 1;
}

TEST_F(ModelKitUi, APanelCallbackReadsAndAnswersTheMessageRecord) {
    Orrery_Model_InstallPanelCallback(panel, AnsweringPanelCB, nullptr);
    QV_RegisterMinimizablePanel(panel);
    int handled = 0;
    // The callback turns the 41 into 42, which comes back as the result of the send, while its
    // return value of 1 arrives in handled.
    EXPECT_EQ(Orrery_Model_SendWindowMessage(panel, 274, 41, 7, &handled), 42);
    EXPECT_EQ(handled, 1);
    int record[4];
    // A message can be read or answered only while its callback runs. After the send has returned,
    // the same calls give an index error.
    EXPECT_EQ(Orrery_Model_GetWindowMessage(1, record), ORRERY_MODEL_ERR_INDEX); // nothing in flight
    EXPECT_EQ(Orrery_Model_SetWindowMessageResult(1, 0), ORRERY_MODEL_ERR_INDEX);
}

// The click starts a drag by adding a timer control to the panel, and each tick moves the panel by
// as much as the mouse has moved. From (100, 100) to (110, 95) that is 10 right and 5 up, so left
// goes from 200 to 210 and top from 100 to 95.
TEST_F(ModelKitUi, DragThroughThePanelCallbackAndTheTimer) {
    Orrery_Model_SetClock(0.0);
    Orrery_Model_InstallPanelCallback(
        panel,
        [](int p, int event, void *, int, int) -> int {
            QV_DragPanel(p, event);
            return 0;
        },
        nullptr);
    // The mouse has to be at its starting point before the click, since the movement is counted
    // from there.
    Orrery_Model_SetMouse(panel, 100, 100, 1, 0, 0);
    Orrery_Model_CallPanelCallback(panel, QV_EVENT_LEFT_CLICK, 0, 0);
    int ids[4] = {0, 0, 0, 0};
    // The panel had no controls before the click, so the single one reported must come from the
    // drag.
    ASSERT_EQ(Orrery_Model_GetPanelControls(panel, ids, 4), 1); // the drag timer
    int style = 0;
    Orrery_Model_GetCtrlInt(panel, ids[0], QV_ATTR_CTRL_STYLE, &style);
    EXPECT_EQ(style, ORRERY_MODEL_TIMER_STYLE);
    Orrery_Model_SetMouse(panel, 110, 95, 1, 0, 0);
    // The drag timer follows the model's clock, so time is moved on by hand instead of waiting.
    Orrery_Model_AdvanceClock(0.02);
    EXPECT_EQ(Orrery_Model_FireDueTimers(), 1);
    int top = 0, left = 0;
    Orrery_Model_GetPanelInt(panel, QV_ATTR_TOP, &top);
    Orrery_Model_GetPanelInt(panel, QV_ATTR_LEFT, &left);
    EXPECT_EQ(top, 95);
    EXPECT_EQ(left, 210);
    // A missing panel counts as having no controls here, unlike the calls that return
    // ORRERY_MODEL_ERR_PANEL. With a capacity of 0 the array may be null.
    EXPECT_EQ(Orrery_Model_GetPanelControls(panel + 9, nullptr, 0), 0);
}

TEST_F(ModelKitUi, ScreenMetricsKeepAPanelOnTheScreen) {
    EXPECT_EQ(Orrery_Model_GetSystemMetric(ORRERY_MODEL_METRIC_VIRTUAL_SCREEN_WIDTH), 1920);
    // A narrow screen and a frame width of 10 make the limit easy to reach: the child is 300 wide,
    // so its left edge can be at most 800 - 300 - 10 = 490.
    Orrery_Model_SetSystemMetric(ORRERY_MODEL_METRIC_VIRTUAL_SCREEN_WIDTH, 800);
    Orrery_Model_SetSystemMetric(ORRERY_MODEL_METRIC_FRAME_WIDTH, 10);
    EXPECT_EQ(Orrery_Model_GetSystemMetric(ORRERY_MODEL_METRIC_FRAME_WIDTH), 10);
    int child = Orrery_Model_NewPanel(0, "child", 0, 0, 100, 300);
    QV_MovePanelCenter(panel, child); // centred: left 250, right edge 550 fits
    int left = 0;
    Orrery_Model_GetPanelInt(child, QV_ATTR_LEFT, &left);
    EXPECT_EQ(left, 250);
    // Centring alone gives 600 + (400 - 300) / 2 = 650. The right edge would then be at 950,
    // beyond the screen width of 800, so the child is pulled back to 490.
    Orrery_Model_SetPanelInt(panel, QV_ATTR_LEFT, 600); // centred: 650, right edge 950
    QV_MovePanelCenter(panel, child);
    Orrery_Model_GetPanelInt(child, QV_ATTR_LEFT, &left);
    EXPECT_EQ(left, 800 - 300 - 10);
}

// A measure with results that are easy to work out: 10 wide for each byte, and as high as the
// point size, plus one for bold. It also stores the typeface in the string behind data, so a test
// can see which font was asked for.
void ORRERY_CALL TenPerByte(void *data, const char *typeface, int pointSize, int bold, int, int, int,
                            const char *text, int *height, int *width) {
    *static_cast<std::string *>(data) = typeface;
    *height = pointSize + bold;
    *width = 10 * static_cast<int>(std::strlen(text));
}

TEST_F(ModelKitUi, TextMeasurementAndTheCompositionWindow) {
    // The measure callback writes to this string through a bare pointer, so it has to live as long
    // as the callback is installed.
    std::string typeface;
    Orrery_Model_SetTextMeasure(TenPerByte, &typeface);
    int edit = Orrery_Model_NewControl(panel, QV_CTRL_STRING_STYLE, "", 50, 100, 20, 200);
    Orrery_Model_SetCtrlText(panel, edit, QV_ATTR_TEXT_FONT, "Batang");
    Orrery_Model_SetCtrlText(panel, edit, QV_ATTR_CTRL_VAL, "abcdef");
    Orrery_Model_SetCtrlInt(panel, edit, QV_ATTR_CARET_INDEX, 4);
    EXPECT_EQ(Orrery_Model_CompositionCount(), 0);
    // Records one placement of the composition window at the caret. With the caret after 4
    // characters, x is the control's left 100 plus 4 * 10 plus 3, which makes 143; y is the
    // control's top, 50.
    QVIMM_AdjustIMMPosition(panel, edit, QV_EVENT_COMMIT);
    ASSERT_EQ(Orrery_Model_CompositionCount(), 1);
    Orrery_Model_Composition at;
    ASSERT_EQ(Orrery_Model_GetComposition(0, &at), 0);
    EXPECT_EQ(at.x, 143);
    EXPECT_EQ(at.y, 50);
    EXPECT_EQ(at.style, 2);
    int window = 0;
    Orrery_Model_GetPanelInt(panel, QV_ATTR_SYSTEM_WINDOW_HANDLE, &window);
    EXPECT_EQ(at.window, window);
    EXPECT_GT(at.context, 0);
    EXPECT_EQ(typeface, "Batang");
    EXPECT_EQ(Orrery_Model_GetComposition(1, &at), ORRERY_MODEL_ERR_INDEX);
    // Index 0 is valid here, so this error comes from the null output alone.
    EXPECT_EQ(Orrery_Model_GetComposition(0, nullptr), ORRERY_MODEL_ERR_NULL);

    int h = 0, w = 0;
    EXPECT_EQ(Orrery_Model_GetTextSize("QVMetaFontTemp", "abc", &h, &w), 0);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 13);
    EXPECT_EQ(Orrery_Model_GetTextSize("NoSuchFont", "abc", &h, &w), ORRERY_MODEL_ERR_FONT);
    // A null measure brings back the model's own one, in which "abc" is 21 wide, or 7 for each
    // character.
    Orrery_Model_SetTextMeasure(nullptr, nullptr);
    EXPECT_EQ(Orrery_Model_GetTextSize("QVMetaFontTemp", "abc", &h, &w), 0);
    EXPECT_EQ(w, 21);
}

TEST_F(ModelKitUi, ListItemsAndLabels) {
    int list = Orrery_Model_NewControl(panel, 1000, "", 0, 0, 0, 0);
    // An empty list has no selection and reports -1. Inserting at -1 appends, and once there are
    // items, index 0 is selected without a call to select it.
    EXPECT_EQ(Orrery_Model_GetListIndex(panel, list), -1);
    for (const char *label : {"Low", "Mid", "High"})
        EXPECT_EQ(Orrery_Model_InsertListItem(panel, list, -1, label, 0), 0);
    EXPECT_EQ(Orrery_Model_GetNumListItems(panel, list), 3);
    EXPECT_EQ(Orrery_Model_GetListIndex(panel, list), 0);
    char mid[] = "Mid";
    // Returns the index of the matching label and selects that item too.
    EXPECT_EQ(QV_SetIndexFromLabel(panel, list, mid), 1);
    EXPECT_EQ(Orrery_Model_GetListIndex(panel, list), 1);
    // Room for two characters and the terminator.
    char label[3];
    EXPECT_EQ(Orrery_Model_GetListLabel(panel, list, 2, label, sizeof label), 0);
    EXPECT_STREQ(label, "Hi"); // cut to fit
    EXPECT_EQ(Orrery_Model_GetListLabel(panel, list, 3, label, sizeof label), ORRERY_MODEL_ERR_INDEX);
    EXPECT_EQ(Orrery_Model_SetListIndex(panel, list, 5), ORRERY_MODEL_ERR_INDEX);
    EXPECT_EQ(Orrery_Model_GetNumListItems(panel, list + 9), ORRERY_MODEL_ERR_CONTROL);
}

TEST_F(ModelKitUi, TextBoxesAndTheCaretLine) {
    std::string typeface;
    Orrery_Model_SetTextMeasure(TenPerByte, &typeface);
    int box = Orrery_Model_NewControl(panel, QV_CTRL_TEXT_BOX_STYLE, "", 50, 100, 100, 200);
    EXPECT_EQ(Orrery_Model_SetTextBox(panel, box, "first\nsecond"), 0);
    // Inserting at line -1 appends, so "third" follows the two lines that the newline in the first
    // text made.
    EXPECT_EQ(Orrery_Model_InsertTextBoxLine(panel, box, -1, "third"), 0);
    EXPECT_EQ(Orrery_Model_GetNumTextBoxLines(panel, box), 3);
    char line[16];
    EXPECT_EQ(Orrery_Model_GetTextBoxLine(panel, box, 1, line, sizeof line), 0);
    EXPECT_STREQ(line, "second");
    Orrery_Model_SetCtrlInt(panel, box, QV_ATTR_TEXT_POINT_SIZE, 16);
    // The caret index counts each line break as one character: "first" and "second" with their
    // breaks take 6 + 7 = 13, so 15 is two characters into "third".
    Orrery_Model_SetCtrlInt(panel, box, QV_ATTR_CARET_INDEX, 15); // "th|ird"
    Orrery_Model_SetCtrlInt(panel, box, QV_ATTR_FIRST_VISIBLE_LINE, 1);
    QVIMM_AdjustIMMPosition(panel, box, QV_EVENT_KEYPRESS);
    Orrery_Model_Composition at;
    // The last record is the newest placement.
    ASSERT_EQ(Orrery_Model_GetComposition(Orrery_Model_CompositionCount() - 1, &at), 0);
    EXPECT_EQ(at.x, 100 + 20 + 3);
    EXPECT_EQ(at.y, 50 + (2 - 1) * 16);
}

// Cells are addressed by column first and row second, both counted from 1, while the table's size
// is given as rows first: 3 rows and 2 columns. Cell (2, 3) is therefore the last one, and column
// 3 is out of range.
TEST_F(ModelKitUi, TablesCellsAndMenus) {
    int table = Orrery_Model_NewControl(panel, QV_CTRL_TABLE_STYLE, "", 10, 40, 100, 200);
    EXPECT_EQ(Orrery_Model_SetTableSize(panel, table, 3, 2), 0);
    EXPECT_EQ(Orrery_Model_SetCellDouble(panel, table, 1, 1, QV_ATTR_CTRL_VAL, 1.5), 0);
    EXPECT_EQ(Orrery_Model_SetCellDouble(panel, table, 2, 3, QV_ATTR_CTRL_VAL, -2.0), 0);
    // Exchanges the values of the two cells, so (1, 1) then holds the -2.0 that was set at (2, 3).
    QV_Swap_double_TableCell(panel, table, QVPoint{1, 1}, QVPoint{2, 3});
    double v = 0;
    EXPECT_EQ(Orrery_Model_GetCellDouble(panel, table, 1, 1, QV_ATTR_CTRL_VAL, &v), 0);
    EXPECT_DOUBLE_EQ(v, -2.0);
    EXPECT_EQ(Orrery_Model_SetCellText(panel, table, 2, 2, QV_ATTR_CTRL_VAL, "abc"), 0);
    char text[8];
    EXPECT_EQ(Orrery_Model_GetCellText(panel, table, 2, 2, QV_ATTR_CTRL_VAL, text, sizeof text), 0);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(Orrery_Model_SetCellText(panel, table, 2, 2, QV_ATTR_CELL_MODE, "x"), ORRERY_MODEL_ERR_ATTRIBUTE_VALUE);
    EXPECT_EQ(Orrery_Model_SetCellInt(panel, table, 3, 1, QV_ATTR_CELL_MODE, 2), ORRERY_MODEL_ERR_INDEX);
    int mode = 0;
    // The refused text has left the cell in its default mode.
    EXPECT_EQ(Orrery_Model_GetCellInt(panel, table, 2, 2, QV_ATTR_CELL_MODE, &mode), 0);
    EXPECT_EQ(mode, QV_CELL_MODE_EDIT);

    EXPECT_EQ(Orrery_Model_SetColumnInt(panel, table, 1, QV_ATTR_COLUMN_WIDTH, 60), 0);
    // A negative width is refused, and the 60 set just before stays.
    EXPECT_EQ(Orrery_Model_SetColumnInt(panel, table, 1, QV_ATTR_COLUMN_WIDTH, -1), ORRERY_MODEL_ERR_ATTRIBUTE_VALUE);
    int width = 0, top = 0, left = 0, height = 0;
    EXPECT_EQ(Orrery_Model_GetColumnInt(panel, table, 1, QV_ATTR_COLUMN_WIDTH, &width), 0);
    EXPECT_EQ(width, 60);
    // Column 2 starts after column 1, at 40 + 60 = 100. Row 3 starts below two rows of 20, at 10 +
    // 40 = 50. Column 2 still has its default width of 80.
    EXPECT_EQ(Orrery_Model_GetCellRect(panel, table, 2, 3, &top, &left, &height, &width), 0);
    EXPECT_EQ(std::vector<int>({top, left, height, width}), std::vector<int>({50, 100, 20, 80}));
    EXPECT_EQ(Orrery_Model_GetCellRect(panel, table, 3, 3, &top, &left, &height, &width), ORRERY_MODEL_ERR_INDEX);

    EXPECT_EQ(Orrery_Model_SetActiveCell(panel, table, 2, 2), 0);
    int column = 0, row = 0;
    Orrery_Model_GetActiveCell(panel, table, &column, &row);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(row, 2);
    // In a table the caret index applies to the active cell, here (2, 2), whose corner is at left
    // 40 + 60 = 100 and top 10 + 20 = 30.
    Orrery_Model_SetCtrlInt(panel, table, QV_ATTR_CARET_INDEX, 3);
    QVIMM_AdjustIMMPosition(panel, table, QV_EVENT_COMMIT);
    Orrery_Model_Composition at;
    Orrery_Model_GetComposition(Orrery_Model_CompositionCount() - 1, &at);
    EXPECT_EQ(at.x, 100 + 21); // "abc" in the default metric
    EXPECT_EQ(at.y, 30);

    QV_HideBuiltInCtrlMenuItem_Table(panel, table);
    EXPECT_EQ(Orrery_Model_MenuItemHidden(panel, table, -3), 1);
    EXPECT_EQ(Orrery_Model_MenuItemHidden(panel, table, -1), 0);
}

TEST_F(ModelKitUi, GraphsPlotsAndAxes) {
    int graph = Orrery_Model_NewControl(panel, 1000, "", 0, 0, 0, 0);
    double x[5] = {0, 1, 2, 3, 4}, y[5] = {0, 10, 20, 30, 40};
    // Of the five points only the last two are plotted, the window being 2: x values 3 and 4 with
    // y values 30 and 40.
    int handle = QV_PlotXY_Window_double(panel, graph, x, y, 5, 2, 1, 2, 3, 4, 0x00FF00);
    EXPECT_GT(handle, 0);
    EXPECT_EQ(Orrery_Model_GetPlotCount(panel, graph), 1);
    int h = 0, count = 0, color = 0;
    double px[4] = {0, 0, 0, 0}, py[4] = {0, 0, 0, 0};
    // The outputs passed as null are skipped. The arrays have room for four points, and count
    // tells how many of them the plot has.
    EXPECT_EQ(Orrery_Model_GetPlot(panel, graph, 0, &h, &count, nullptr, nullptr, nullptr, nullptr, &color, px, py, 4),
              0);
    EXPECT_EQ(h, handle);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(color, 0x00FF00);
    EXPECT_DOUBLE_EQ(px[0], 3.0);
    EXPECT_DOUBLE_EQ(py[1], 40.0);
    EXPECT_EQ(Orrery_Model_GetPlot(panel, graph, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, 0),
              ORRERY_MODEL_ERR_INDEX);
    // Equal bounds would give an axis without any length, so the upper one is moved up by 1: 5 to
    // 5 becomes 5 to 6, on a manual scale.
    QV_Refresh_Graph_XBound(panel, graph, 5.0, 5.0);
    int mode = -1;
    double min = 0, max = 0;
    EXPECT_EQ(Orrery_Model_GetAxisRange(panel, graph, ORRERY_MODEL_AXIS_X, &mode, &min, &max), 0);
    EXPECT_EQ(mode, ORRERY_MODEL_SCALE_MANUAL);
    EXPECT_DOUBLE_EQ(min, 5.0);
    EXPECT_DOUBLE_EQ(max, 6.0);
    // Only the x axis was given bounds, so the right y axis still scales itself.
    EXPECT_EQ(Orrery_Model_GetAxisRange(panel, graph, ORRERY_MODEL_AXIS_RIGHT_Y, &mode, &min, &max), 0);
    EXPECT_EQ(mode, ORRERY_MODEL_SCALE_AUTO);
    EXPECT_EQ(Orrery_Model_GetAxisRange(panel, graph, 3, &mode, &min, &max), ORRERY_MODEL_ERR_INDEX);
}

} // namespace
} // namespace orrery::test
