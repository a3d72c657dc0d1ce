/* SPDX-License-Identifier: MIT */
/* A host built against an installed Orrery: through find_package(Orrery),
 * through pkg-config, or against the Windows archive's import library. */
#include <orrery.h>
#include <stdio.h>
#include <string.h>

int main(void) {
    QVIntObj_s list;
    char out[64];
    int ok;

    QVIntObj_Initialize2(&list, 2);
    list.AddItem(&list, 5);
    list.AddItem(&list, 9);
    ok = list.numData == 2 && list.FindIndex(&list, 9) == 1;
    QVIntObj_Finish(&list);

    QV_Trim((char *)"  orrery  ", out);
    ok = ok && strcmp(out, "orrery") == 0;

    printf("orrery %s consumer: %s\n", ORRERY_VERSION_STRING, ok ? "ok" : "FAILED");
    return ok ? 0 : 1;
}
