/* SPDX-License-Identifier: MIT */
/* A host's own test of its panel logic, run without a screen through the
 * model kit. The host keeps its measuring mode in a radio group of three
 * buttons, marks the mode from the buttons' callback, and finds the button
 * under a mouse click with a position list. Exit status 0 when every check
 * holds. */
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

/* The host's state: its radio group and the mode it shows. */
static QVRadioGroup_s modeGroup;
static int currentMode = -1;

/* The buttons' callback, as the host installs it on each of them. */
static int ORRERY_CALL ModeButtonCB(int panel, int control, int event, void *callbackData, int eventData1,
                                    int eventData2) {
    (void)panel, (void)callbackData, (void)eventData1, (void)eventData2;
    if (event == QV_EVENT_COMMIT)
        currentMode = QVRadioGroup_SetMarkedOption_control(&modeGroup, control);
    return 0;
}

static int IsOn(int panel, int control) {
    int value = -1;
    Orrery_Model_GetCtrlInt(panel, control, QV_ATTR_CTRL_VAL, &value);
    return value;
}

int main(void) {
    static const char *labels[3] = {"Voltage", "Current", "Resistance"};
    int panel, buttons[3], i, value, top, left, height, width;
    char label[32], title[16];
    QV_ControlPosition plain;
    QVCtrlPos_s positions;

    Orrery_Model_Reset();
    panel = Orrery_Model_NewPanel(0, "Meter", 100, 100, 300, 400);
    CHECK(panel > 0);
    for (i = 0; i < 3; ++i) {
        buttons[i] = Orrery_Model_NewControl(panel, ORRERY_MODEL_RADIO_BUTTON_STYLE, labels[i], 20 + 30 * i, 10, 0, 0);
        CHECK(buttons[i] > 0);
        CHECK(Orrery_Model_InstallCallback(panel, buttons[i], ModeButtonCB, NULL) == ORRERY_MODEL_OK);
    }

    /* The group: three buttons, the first marked after the refresh. */
    QVRadioGroup_Initialize(&modeGroup, 3, panel);
    for (i = 0; i < 3; ++i)
        QVRadioGroup_Add(&modeGroup, buttons[i]);
    QVRadioGroup_Refresh(&modeGroup);
    CHECK(IsOn(panel, buttons[0]) == 1 && IsOn(panel, buttons[1]) == 0 && IsOn(panel, buttons[2]) == 0);

    /* The user picks the third button. */
    CHECK(Orrery_Model_CallCallback(panel, buttons[2], QV_EVENT_COMMIT, 0, 0) == 0);
    CHECK(currentMode == 2);
    CHECK(IsOn(panel, buttons[0]) == 0 && IsOn(panel, buttons[2]) == 1);
    CHECK(QVRadioGroup_GetMarkedOption(&modeGroup, &value) == 2 && value == 2);
    CHECK(QVRadio_GetSelectedLabel(&modeGroup, label) == 0 && strcmp(label, "Resistance") == 0);

    /* A mode outside the group is refused with an information box. */
    Orrery_Model_ClearPopups();
    CHECK(QVRadioGroup_SetMarkedOption_index(&modeGroup, 3) == 2);
    CHECK(Orrery_Model_PopupCount() == 1);
    CHECK(Orrery_Model_GetPopup(0, NULL, NULL, title, (int)sizeof title, NULL, 0) == 0);
    CHECK(strcmp(title, "\xC1\xA4\xBA\xB8") == 0); /* 정보 */

    /* The group dims as one. */
    CHECK(QVRadioGroup_SetAttribute(&modeGroup, QV_ATTR_VISIBLE, 0) == 0);
    for (i = 0; i < 3; ++i)
        CHECK(Orrery_Model_GetCtrlInt(panel, buttons[i], QV_ATTR_VISIBLE, &value) == 0 && value == 0);
    value = 7;
    CHECK(QVRadioGroup_GetAttribute(&modeGroup, QV_ATTR_VISIBLE, &value) == 0);

    /* Clicks: the plain position list and the object find the button under
     * the mouse, its label included. */
    CHECK(Orrery_Model_GetBoundingRect(panel, buttons[1], &top, &left, &height, &width) == 0);
    QV_ControlPosition_Initialize(&plain, 3);
    QVCtrlPos_Initialize2(&positions, 3);
    for (i = 0; i < 3; ++i) {
        QV_ControlPosition_AddControl(&plain, panel, buttons[i]);
        positions.AddItem(&positions, panel, buttons[i]);
    }
    Orrery_Model_SetMouse(panel, left + width, top + height, 1, 0, 0);
    CHECK(QV_ControlPosition_FindControl(&plain, panel, left + width, top + height) == buttons[1]);
    CHECK(positions.FindControl(&positions, panel, left + width - 1, top + 1) == buttons[1]);
    CHECK(positions.FindControlIndex(&positions, panel, left + width + 1, top + 1) == -1);
    CHECK(positions.FindControl(&positions, panel + 1, left + 1, top + 1) == -1);
    positions.DeleteItem(&positions, 0);
    CHECK(positions.FindControlIndex(&positions, panel, left + 1, top + 1) == 0);

    QVCtrlPos_Finish(&positions);
    QV_ControlPosition_Finish(&plain);
    QVRadioGroup_Finish(&modeGroup);
    Orrery_Model_DiscardPanel(panel);

    printf("radio group and positions: %s\n", failures == 0 ? "all checks hold" : "checks failed");
    return failures == 0 ? 0 : 1;
}
