/* SPDX-License-Identifier: MIT */
/* The model kit's header compiles as C99 with -pedantic -Werror; this host
 * code uses it from C the way a test host does. */
#include "orrery_model.h"

int orrery_c_kit_click_second(void);

static int ORRERY_CALL MarkOnCommit(int panel, int control, int event, void *callbackData, int eventData1,
                                    int eventData2) {
    (void)panel, (void)eventData1, (void)eventData2;
    if (event == QV_EVENT_COMMIT)
        QVRadioGroup_SetMarkedOption_control((QVRadioGroup_s *)callbackData, control);
    return 0;
}

/* Two radio buttons in a group; a click on the second marks it. Returns the
 * control under the second button's label, or a negative number for a
 * failed step. */
int orrery_c_kit_click_second(void) {
    QVRadioGroup_s group;
    QVCtrlPos_s positions;
    int panel, first, second, value = -1, hit;

    Orrery_Model_Reset();
    panel = Orrery_Model_NewPanel(0, "Kit", 0, 0, 100, 100);
    first = Orrery_Model_NewControl(panel, ORRERY_MODEL_RADIO_BUTTON_STYLE, "One", 10, 10, 0, 0);
    second = Orrery_Model_NewControl(panel, ORRERY_MODEL_RADIO_BUTTON_STYLE, "Two", 30, 10, 0, 0);
    QVRadioGroup_Initialize(&group, 2, panel);
    QVRadioGroup_Add(&group, first);
    QVRadioGroup_Add(&group, second);
    QVRadioGroup_Refresh(&group);
    Orrery_Model_InstallCallback(panel, second, MarkOnCommit, &group);
    Orrery_Model_CallCallback(panel, second, QV_EVENT_COMMIT, 0, 0);
    Orrery_Model_GetCtrlInt(panel, second, QV_ATTR_CTRL_VAL, &value);
    QVRadioGroup_Finish(&group);
    if (value != 1)
        return -1;

    QVCtrlPos_Initialize2(&positions, 2);
    positions.AddItem(&positions, panel, first);
    positions.AddItem(&positions, panel, second);
    hit = positions.FindControl(&positions, panel, 10 + 16 + 4 + 3 * 7, 30 + 16); /* the label's far corner */
    QVCtrlPos_Finish(&positions);
    return hit == second ? second : -2;
}
