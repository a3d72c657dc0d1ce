/* SPDX-License-Identifier: MIT */
/* A host's own test of its editor panel, run without a screen through the
 * model kit. The panel is dragged by its body (its callback hands every
 * event to QV_DragPanel), and its name field keeps the input-method
 * composition window at the caret (the field's callback hands every event
 * to QVIMM_AdjustIMMPosition). Prints what happened; exit status 0 when
 * every check holds. */
#include <orrery.h>
#include <orrery_model.h>

#include <stdio.h>
#include <string.h>

static int failures = 0;

#define CHECK(cond)                                                                                                   \
    do {                                                                                                              \
        if (!(cond)) {                                                                                                \
            printf("FAILED line %d: %s\n", __LINE__, #cond);                                                          \
            ++failures;                                                                                               \
        }                                                                                                             \
    } while (0)

/* The host's callbacks, as it installs them on its panel and its field. */
static int ORRERY_CALL EditorPanelCB(int panel, int event, void *callbackData, int eventData1, int eventData2) {
    (void)callbackData, (void)eventData1, (void)eventData2;
    QV_DragPanel(panel, event);
    return 0;
}

static int ORRERY_CALL NameFieldCB(int panel, int control, int event, void *callbackData, int eventData1,
                                   int eventData2) {
    (void)callbackData, (void)eventData1, (void)eventData2;
    QVIMM_AdjustIMMPosition(panel, control, event);
    return 0;
}

/* The test's font metric: 8 pixels a byte, as high as the point size. */
static void ORRERY_CALL Measure(void *data, const char *typeface, int pointSize, int bold, int italic,
                                int underline, int strikeout, const char *text, int *height, int *width) {
    (void)data, (void)typeface, (void)bold, (void)italic, (void)underline, (void)strikeout;
    *height = pointSize;
    *width = 8 * (int)strlen(text);
}

static void Position(int panel, int *top, int *left) {
    Orrery_Model_GetPanelInt(panel, QV_ATTR_TOP, top);
    Orrery_Model_GetPanelInt(panel, QV_ATTR_LEFT, left);
}

/* The placement made last, or -1, -1 when there is none. */
static Orrery_Model_Composition LastPlacement(void) {
    Orrery_Model_Composition c;
    memset(&c, 0, sizeof c);
    c.x = c.y = -1;
    Orrery_Model_GetComposition(Orrery_Model_CompositionCount() - 1, &c);
    return c;
}

/* Time passes (at least one timer interval), then the events are served. */
static void Tick(double seconds) {
    Orrery_Model_AdvanceClock(seconds);
    Orrery_Model_FireDueTimers();
}

int main(void) {
    int panel, name, top, left, placements;
    Orrery_Model_Composition at;

    Orrery_Model_Reset();
    Orrery_Model_SetClock(0.0);
    panel = Orrery_Model_NewPanel(0, "Editor", 200, 300, 240, 320);
    CHECK(panel > 0);
    CHECK(Orrery_Model_InstallPanelCallback(panel, EditorPanelCB, NULL) == ORRERY_MODEL_OK);

    /* The drag: the button goes down at 100,100 on the panel's body, the
     * mouse moves to 110,95, the button comes up. */
    Orrery_Model_SetMouse(panel, 100, 100, 1, 0, 0);
    Orrery_Model_CallPanelCallback(panel, QV_EVENT_LEFT_CLICK, 0, 0);
    Orrery_Model_SetMouse(panel, 110, 95, 1, 0, 0);
    Tick(0.02);
    Position(panel, &top, &left);
    printf("drag: mouse 100,100 -> 110,95 moves the panel from top 200, left 300 to top %d, left %d\n", top, left);
    CHECK(top == 195 && left == 310);
    Orrery_Model_SetMouse(panel, 110, 95, 0, 0, 0);
    Tick(0.02); /* the button is up: the drag ends */
    Orrery_Model_SetMouse(panel, 150, 150, 0, 0, 0);
    Tick(0.02);
    Position(panel, &top, &left);
    CHECK(top == 195 && left == 310);

    /* The composition window: the name field at left 100, top 50, 200 by
     * 20, left-justified, the caret after five bytes. */
    Orrery_Model_SetTextMeasure(Measure, NULL);
    name = Orrery_Model_NewControl(panel, QV_CTRL_STRING_STYLE, "Name", 50, 100, 20, 200);
    CHECK(name > 0);
    Orrery_Model_SetCtrlText(panel, name, QV_ATTR_CTRL_VAL, "Kim Minsu");
    Orrery_Model_SetCtrlInt(panel, name, QV_ATTR_CARET_INDEX, 5);
    Orrery_Model_InstallCallback(panel, name, NameFieldCB, NULL);
    Orrery_Model_CallCallback(panel, name, QV_EVENT_GOT_FOCUS, 0, 0);
    at = LastPlacement();
    printf("composition window: caret after \"Kim M\" (40 pixels) -> %d,%d\n", at.x, at.y);
    CHECK(at.x == 143 && at.y == 50 && at.style == 2);

    /* The caret moves to the end; the focus timer follows it. */
    Orrery_Model_SetCtrlInt(panel, name, QV_ATTR_CARET_INDEX, 9);
    Tick(0.125);
    at = LastPlacement();
    printf("composition window: caret at the end (72 pixels), next tick -> %d,%d\n", at.x, at.y);
    CHECK(at.x == 175 && at.y == 50);

    /* Lost focus: the ticks stop. */
    Orrery_Model_CallCallback(panel, name, QV_EVENT_LOST_FOCUS, 0, 0);
    placements = Orrery_Model_CompositionCount();
    Tick(0.5);
    CHECK(Orrery_Model_CompositionCount() == placements);

    Orrery_Model_SetTextMeasure(NULL, NULL);
    if (failures == 0)
        printf("editor: all checks hold\n");
    return failures == 0 ? 0 : 1;
}
