// Commands that show the frame and the capacity lists at work.
#include "command.h"

#include "orrery.h"

#include <cstdio>
#include <cstdlib>

namespace orrery::cli {
namespace {

// The loop runs to numTotal inclusive to show the spare slot too, so a list of capacity 3 prints
// four values.
void Print(const char *what, const QVIntObj_s &l) {
    std::printf("  %-26s numTotal %d, numData %d, slots:", what, l.numTotal, l.numData);
    for (int i = 0; i <= l.numTotal; ++i)
        std::printf(" %d", l.Data[i]);
    std::printf("\n");
}

// Walks an integer list through its installed operations.
int IntList(const Args &args) {
    // atoi turns text that is not a number into 0, which the range check then refuses.
    int capacity = args.empty() ? 3 : std::atoi(args[0].c_str());
    if (capacity < 1 || capacity > 1000) {
        std::fprintf(stderr, "orrery intlist: capacity must lie in 1..1000\n");
        return 2;
    }
    QVIntObj_s l;
    // This must come before any AddItem, SwapItem or DeleteItem, as those are called through
    // pointers held in the list itself. That is also why each call passes &l again.
    QVIntObj_Initialize2(&l, capacity);
    std::printf("integer list of capacity %d (the last slot is the spare):\n", capacity);
    Print("after Initialize2", l);
    // With capacity 3 this offers 5, 6, 7 and 8, the last being one more than the list is meant to
    // hold.
    for (int v = 5; v < 5 + capacity + 1; ++v)
        l.AddItem(&l, v);
    Print("after adding one too many", l);
    l.SwapItem(&l, 0, l.numData - 1);
    Print("after swapping first, last", l);
    l.DeleteItem(&l, 0);
    Print("after deleting item 0", l);
    // At the default capacity 6 was added and 99 never was, so the calls show a hit and a miss.
    std::printf("  FindIndex(6) = %d, FindIndex(99) = %d\n", l.FindIndex(&l, 6), l.FindIndex(&l, 99));
    QVIntObj_Finish(&l);
    return 0;
}

// Writes a two-column binary table and shows its bytes.
int Table(const Args &args) {
    double *values = nullptr;
    int *counts = nullptr;
    int numTotal = 2;
    QV_DataDE de[2];
    // Each column is described by the address of its pointer, so values and counts stay null until
    // the allocation step fills them in.
    QV_Proc_DataDESetting(de, 0, reinterpret_cast<void **>(&values), QVDE_DOUBLE);
    QV_Proc_DataDESetting(de, 1, reinterpret_cast<void **>(&counts), QVDE_INT);
    QV_Data_IFC_IsAllocError_then_stop(de, 2, numTotal, QV_NoErrorProc);
    values[0] = 1.5;
    values[1] = -2.0;
    counts[0] = 7;
    counts[1] = 8;
    FILE *fp = std::tmpfile();
    if (!fp) {
        std::fprintf(stderr, "orrery table: no temporary file\n");
        return 1;
    }
    // The stream position after writing is the size in bytes. The rewind is also required before
    // switching the same stream from writing to reading.
    QV_Data_IFC_fwrite_in_Save_Data(de, 2, 2, fp);
    long size = std::ftell(fp);
    std::rewind(fp);
    std::printf("binary column table (double column, int column, 2 rows): %ld bytes\n ", size);
    // c is an int so that a data byte of FF is not mistaken for EOF.
    for (int c; (c = std::fgetc(fp)) != EOF;)
        std::printf(" %02X", c);
    std::printf("\n");
    std::fclose(fp);
    QV_Data_IFC_Free_Data(&numTotal, de, 2);
    (void)args;
    return 0;
}

Registration intlist({"intlist", "[CAPACITY]", "walk an integer list through its installed operations", IntList, "3"});
Registration table({"table", "", "write a binary column table and show its bytes", Table, ""});

} // namespace
} // namespace orrery::cli
