/* SPDX-License-Identifier: MIT */
/* The public header compiles as C99 with -pedantic -Werror; these functions
 * use it from C the way a host does. */
#include "orrery.h"
#include "orrery_runtime.h"

int orrery_c_intlist_roundtrip(void);

int orrery_c_intlist_roundtrip(void) {
    QVIntObj_s list;
    int found;
    QVIntObj_Initialize2(&list, 3);
    list.AddItem(&list, 5);
    list.AddItem(&list, 6);
    found = list.FindIndex(&list, 6);
    QVIntObj_Finish(&list);
    return found;
}
