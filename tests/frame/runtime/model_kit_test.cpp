// SPDX-License-Identifier: MIT
// The model kit: the C face of the user-interface model for test hosts.
#include "orrery_model.h"

#include "support.h"

#include <cstring>
#include <string>
#include <vector>

// C linkage keeps the name unmangled, so the function can be defined in a C source file; the last
// test of this file calls it and takes any result above zero as success.
extern "C" int orrery_c_kit_click_second(void);

namespace orrery::test {
namespace {

class ModelKit : public ModelTest {};

// Follows one panel from creation to discard with two controls on it. Positions and sizes are
// passed and read back in the order top, left, height, width, so 5, 6, 30, 40 means 30 high and 40
// wide.
TEST_F(ModelKit, PanelsAndControlsWithTheirStyleGeometryLabelAndValue) {
    int panel = Orrery_Model_NewPanel(0, "Main", 10, 20, 300, 400);
    ASSERT_GT(panel, 0);
    EXPECT_EQ(Orrery_Model_PanelExists(panel), 1);
    // A parent of 0 makes a top-level panel, but any other parent has to exist; panel + 50 was
    // never handed out here.
    EXPECT_EQ(Orrery_Model_NewPanel(panel + 50, "orphan", 0, 0, 1, 1), ORRERY_MODEL_ERR_PANEL);
    int c = Orrery_Model_NewControl(panel, 150, "Name", 5, 6, 30, 40);
    ASSERT_GT(c, 0);
    int style = 0, top, left, height, width;
    EXPECT_EQ(Orrery_Model_GetCtrlInt(panel, c, QV_ATTR_CTRL_STYLE, &style), 0);
    EXPECT_EQ(style, 150);
    EXPECT_EQ(Orrery_Model_GetBoundingRect(panel, c, &top, &left, &height, &width), 0);
    EXPECT_EQ(std::vector<int>({top, left, height, width}), std::vector<int>({5, 6, 30, 40}));
    // A size of zero or below asks for the style's own size, so the height of 0 and the width of
    // -3 become 20 and 80. A null label is accepted as well.
    int plain = Orrery_Model_NewControl(panel, 150, nullptr, 0, 0, 0, -3); // the style's size
    EXPECT_EQ(Orrery_Model_GetBoundingRect(panel, plain, &top, &left, &height, &width), 0);
    EXPECT_EQ(std::vector<int>({height, width}), std::vector<int>({20, 80}));
    EXPECT_EQ(Orrery_Model_NewControl(panel + 50, 150, "x", 0, 0, 0, 0), ORRERY_MODEL_ERR_PANEL);

    EXPECT_EQ(Orrery_Model_SetCtrlText(panel, c, QV_ATTR_CTRL_VAL, "abc"), 0);
    char text[8];
    EXPECT_EQ(Orrery_Model_GetCtrlText(panel, c, QV_ATTR_CTRL_VAL, text, sizeof text), 0);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(Orrery_Model_GetCtrlText(panel, c, QV_ATTR_LABEL_TEXT, text, sizeof text), 0);
    EXPECT_STREQ(text, "Name");

    EXPECT_EQ(Orrery_Model_DiscardControl(panel, c), 0);
    EXPECT_EQ(Orrery_Model_ControlExists(panel, c), 0);
    EXPECT_EQ(Orrery_Model_DiscardControl(panel, c), ORRERY_MODEL_ERR_CONTROL);
    // Discarding a panel takes its controls with it: plain was never discarded by itself, yet it
    // is gone below.
    EXPECT_EQ(Orrery_Model_DiscardPanel(panel), 0);
    EXPECT_EQ(Orrery_Model_PanelExists(panel), 0);
    EXPECT_EQ(Orrery_Model_ControlExists(panel, plain), 0);
}

// Each attribute has a kind. Numbers convert between int and double in both directions, while text
// and numbers never stand in for each other, neither on a set nor on a get.
TEST_F(ModelKit, AttributesAreReadAndSetByKind) {
    int panel = Orrery_Model_NewPanel(0, "Main", 0, 0, 100, 100);
    // A radio button is used because its value is a toggle: the 9 set below is read back as 1.
    int c = Orrery_Model_NewControl(panel, ORRERY_MODEL_RADIO_BUTTON_STYLE, "Auto", 0, 0, 0, 0);
    struct Row {
        const char *what;
        int status;
    };
    int i = 5;
    double d = 5;
    char t[8] = "keep";
    // The elements of a braced list are evaluated from left to right, so these calls run in row
    // order. Later checks build on that: the refused text for QV_ATTR_LEFT has to come after 3.9
    // was stored, to show that a failed set keeps the old value.
    const std::vector<Row> rows = {
        {"int into int", Orrery_Model_SetCtrlInt(panel, c, QV_ATTR_TOP, 12)},
        {"double into int", Orrery_Model_SetCtrlDouble(panel, c, QV_ATTR_LEFT, 3.9)},
        {"text into int", Orrery_Model_SetCtrlText(panel, c, QV_ATTR_LEFT, "4")},
        {"int into text", Orrery_Model_SetCtrlInt(panel, c, QV_ATTR_LABEL_TEXT, 4)},
        {"toggle on", Orrery_Model_SetCtrlInt(panel, c, QV_ATTR_CTRL_VAL, 9)},
        {"panel text", Orrery_Model_SetPanelText(panel, QV_ATTR_TITLE, "Meter")},
        {"panel double", Orrery_Model_SetPanelDouble(panel, QV_ATTR_WIDTH, 250.5)},
        {"panel int into text", Orrery_Model_SetPanelInt(panel, QV_ATTR_TITLE, 1)},
        {"missing control", Orrery_Model_SetCtrlInt(panel, c + 9, QV_ATTR_TOP, 1)},
        {"missing panel", Orrery_Model_SetPanelInt(panel + 9, QV_ATTR_TOP, 1)},
        {"read text as int", Orrery_Model_GetCtrlInt(panel, c, QV_ATTR_LABEL_TEXT, &i)},
        {"read int as text", Orrery_Model_GetCtrlText(panel, c, QV_ATTR_TOP, t, sizeof t)},
        {"read unset", Orrery_Model_GetCtrlDouble(panel, c, 4321, &d)},
        {"read missing panel", Orrery_Model_GetPanelInt(panel + 9, QV_ATTR_TOP, &i)},
    };
    // One status for each row, in the same order. The size check that follows catches a row added
    // to one list but not to the other before the loop indexes both.
    const std::vector<int> expected = {0,
                                       0,
                                       ORRERY_MODEL_ERR_ATTRIBUTE_VALUE,
                                       ORRERY_MODEL_ERR_ATTRIBUTE_VALUE,
                                       0,
                                       0,
                                       0,
                                       ORRERY_MODEL_ERR_ATTRIBUTE_VALUE,
                                       ORRERY_MODEL_ERR_CONTROL,
                                       ORRERY_MODEL_ERR_PANEL,
                                       ORRERY_MODEL_ERR_ATTRIBUTE_VALUE,
                                       ORRERY_MODEL_ERR_ATTRIBUTE_VALUE,
                                       ORRERY_MODEL_ERR_ATTRIBUTE_NOT_SET,
                                       ORRERY_MODEL_ERR_PANEL};
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t k = 0; k < rows.size(); ++k)
        EXPECT_EQ(rows[k].status, expected[k]) << rows[k].what;
    EXPECT_EQ(i, 5); // failed reads leave the outputs alone
    EXPECT_EQ(d, 5);
    EXPECT_STREQ(t, "keep");

    // 3.9 was cut to 3, not rounded to 4, and the refused text "4" did not replace it.
    EXPECT_EQ(Orrery_Model_GetCtrlInt(panel, c, QV_ATTR_LEFT, &i), 0);
    EXPECT_EQ(i, 3);
    // The 12 stored through the int setter reads back through the double getter.
    EXPECT_EQ(Orrery_Model_GetCtrlDouble(panel, c, QV_ATTR_TOP, &d), 0);
    EXPECT_EQ(d, 12.0);
    EXPECT_EQ(Orrery_Model_GetCtrlInt(panel, c, QV_ATTR_CTRL_VAL, &i), 0);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(Orrery_Model_GetPanelText(panel, QV_ATTR_TITLE, t, sizeof t), 0);
    EXPECT_STREQ(t, "Meter");
    // The int getter drops the fraction of the 250.5 set above.
    EXPECT_EQ(Orrery_Model_GetPanelInt(panel, QV_ATTR_WIDTH, &i), 0);
    EXPECT_EQ(i, 250);
}

// A buffer size counts the terminator, and a two-byte character is copied whole or not at all. The
// text is 6 bytes: size 7 holds everything; size 6 has room for 5 bytes, which would split the
// second character, so 4 are kept; size 4 has room for 3, which would split the first one, so only
// "ab" is left.
TEST_F(ModelKit, TextsAreCutOnACharacterBoundary) {
    int panel = Orrery_Model_NewPanel(0, "", 0, 0, 100, 100);
    const char *korean = "ab\xC7\xD1\xB1\xDB"; // ab한글
    int c = Orrery_Model_NewControl(panel, 150, korean, 0, 0, 0, 0);
    struct Row {
        int size;
        std::string text;
    };
    for (const Row &r : std::vector<Row>{{7, "ab\xC7\xD1\xB1\xDB"}, {6, "ab\xC7\xD1"}, {4, "ab"}, {1, ""}}) {
        char buf[16];
        // Filled with x so that a terminator the getter did not write cannot be hidden by bytes
        // that happen to be zero.
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(Orrery_Model_GetCtrlText(panel, c, QV_ATTR_LABEL_TEXT, buf, r.size), 0);
        EXPECT_EQ(std::string(buf), r.text) << r.size;
    }
    // With a size of 0 there is no room even for the terminator, so nothing is written, and the
    // call still succeeds.
    char untouched[4] = "abc";
    EXPECT_EQ(Orrery_Model_GetCtrlText(panel, c, QV_ATTR_LABEL_TEXT, untouched, 0), 0);
    EXPECT_STREQ(untouched, "abc");
}

TEST_F(ModelKit, CallbacksTheMouseTheClockAndTimers) {
    // Static because the callback below is a lambda without captures, which is what converts to a
    // plain function pointer, and such a lambda cannot reach local automatic variables. It
    // outlives the test body, hence the clear before use.
    static std::vector<int> events;
    events.clear();
    int panel = Orrery_Model_NewPanel(0, "", 0, 0, 100, 100);
    // The clock stands at 10.0 when the timer is made with an interval of 0.25, so the first tick
    // falls at 10.25. Both numbers are exact in binary, which lets the test compare doubles for
    // equality.
    Orrery_Model_SetClock(10.0);
    int timer = Orrery_Model_NewControl(panel, ORRERY_MODEL_TIMER_STYLE, "", 0, 0, 0, 0);
    Orrery_Model_SetCtrlDouble(panel, timer, QV_ATTR_INTERVAL, 0.25);
    // Packs the event, its first data value and the installed data pointer's target into one
    // number, so a single comparison checks all three. The 7 it returns must come back from
    // Orrery_Model_CallCallback.
    auto record = [](int, int, int event, void *data, int d1, int) {
        events.push_back(event * 100 + d1 + *static_cast<int *>(data));
        return 7;
    };
    static int extra = 1;
    EXPECT_EQ(Orrery_Model_InstallCallback(panel, timer, record, &extra), 0);
    EXPECT_EQ(Orrery_Model_CallCallback(panel, timer, QV_EVENT_COMMIT, 20, 0), 7);
    // The missing control is reported as an error and no callback runs, so events gains no entry
    // here.
    EXPECT_EQ(Orrery_Model_CallCallback(panel, timer + 5, QV_EVENT_COMMIT, 0, 0), ORRERY_MODEL_ERR_CONTROL);
    EXPECT_EQ(Orrery_Model_FireDueTimers(), 0);
    Orrery_Model_AdvanceClock(0.25);
    EXPECT_EQ(Orrery_Model_Now(), 10.25);
    // A timer is due as soon as its full interval has passed, not only after it.
    EXPECT_EQ(Orrery_Model_FireDueTimers(), 1);
    // 121 is the commit event, 1 * 100, plus the 20 passed as first data value, plus extra. The
    // tick brings 0 as its first data value, so only extra is added to it.
    EXPECT_EQ(events, (std::vector<int>{121, QV_EVENT_TIMER_TICK * 100 + 1}));

    Orrery_Model_SetMouse(panel, 33, 44, 1, 0, 2);
    rt::MouseState m = rt::GetGlobalMouseState();
    EXPECT_EQ(std::vector<int>({m.panel, m.x, m.y, m.leftDown, m.rightDown, m.keys}),
              std::vector<int>({panel, 33, 44, 1, 0, 2}));
    // A reset clears the mouse state and discards the panels that are still there.
    Orrery_Model_Reset();
    EXPECT_EQ(rt::GetGlobalMouseState().x, 0);
    EXPECT_EQ(Orrery_Model_PanelExists(panel), 0);
}

TEST_F(ModelKit, ConfirmAnswersAndThePopupLog) {
    Orrery_Model_ScriptConfirm(1);
    // The message popup comes between the scripted answer and the first question and does not use
    // the answer up. That question then takes the 1, and the next one falls back to 0.
    rt::MessagePopup("\xC1\xA4\xBA\xB8", "hello"); // 정보
    EXPECT_EQ(rt::ConfirmPopup("Q", "sure?"), 1);
    EXPECT_EQ(rt::ConfirmPopup("Q", "again?"), 0);
    EXPECT_EQ(Orrery_Model_PopupCount(), 3);
    struct Row {
        int index, kind, answer;
        const char *title, *text;
    };
    // Records are kept oldest first, counted from 0. A message popup has no answer, and its record
    // shows 0.
    for (const Row &r : std::vector<Row>{{0, ORRERY_MODEL_POPUP_MESSAGE, 0, "\xC1\xA4\xBA\xB8", "hello"},
                                         {1, ORRERY_MODEL_POPUP_CONFIRM, 1, "Q", "sure?"},
                                         {2, ORRERY_MODEL_POPUP_CONFIRM, 0, "Q", "again?"}}) {
        int kind = -1, answer = -1;
        char title[8], text[8];
        EXPECT_EQ(Orrery_Model_GetPopup(r.index, &kind, &answer, title, sizeof title, text, sizeof text), 0);
        EXPECT_EQ(kind, r.kind);
        EXPECT_EQ(answer, r.answer);
        EXPECT_STREQ(title, r.title);
        EXPECT_STREQ(text, r.text);
    }
    // Each output may be null when the caller does not need it, but the index is still checked:
    // with three records, 3 is one past the last.
    EXPECT_EQ(Orrery_Model_GetPopup(1, nullptr, nullptr, nullptr, 0, nullptr, 0), 0);
    EXPECT_EQ(Orrery_Model_GetPopup(3, nullptr, nullptr, nullptr, 0, nullptr, 0), ORRERY_MODEL_ERR_INDEX);
    EXPECT_EQ(Orrery_Model_GetPopup(-1, nullptr, nullptr, nullptr, 0, nullptr, 0), ORRERY_MODEL_ERR_INDEX);
    Orrery_Model_ClearPopups();
    EXPECT_EQ(Orrery_Model_PopupCount(), 0);
}

// A C host drives a radio group and a position object through the kit.
TEST_F(ModelKit, ACHostClicksARadioButton) { EXPECT_GT(orrery_c_kit_click_second(), 0); }

} // namespace
} // namespace orrery::test
