/* SPDX-License-Identifier: MIT */
/* A host that keeps a list of channel numbers in the library's integer list. */
#include <orrery.h>
#include <stdio.h>

int main(void) {
    QVIntObj_s channels;
    int i;

    QVIntObj_Initialize2(&channels, 4);
    channels.AddItem(&channels, 12);
    channels.AddItem(&channels, 7);
    channels.AddItem(&channels, 31);
    channels.SwapItem(&channels, 0, 2);
    channels.DeleteItem(&channels, 1);

    printf("channels:");
    for (i = 0; i < channels.numData; ++i)
        printf(" %d", channels.Data[i]);
    printf("\nindex of 12: %d\n", channels.FindIndex(&channels, 12));

    QVIntObj_Finish(&channels);
    return channels.numTotal == 0 ? 0 : 1;
}
