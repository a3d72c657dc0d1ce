/*
 * SPDX-License-Identifier: MIT
 * orrery.h -- the public interface of the Orrery utility library.
 *
 * Plain C (C99 and C++). Every exported function, record, code constant and
 * function-pointer type of the library is declared here; nothing else is API.
 *
 * Every prototype has its contract in the comment right above it.
 *
 * Conventions that hold for every function unless its comment says otherwise:
 *  - Results are int 1 for success and 0 for failure, -1 for "not found",
 *    the caller's buffer, or nothing. A mode code outside those a function
 *    lists does nothing.
 *  - Output buffers belong to the caller and are not size-checked.
 *  - Records belong to the caller; the library allocates and releases only
 *    the arrays a record points to, in its _Initialize and _Finish functions.
 *    A second _Finish does nothing; every release, _Finish and free function
 *    (the installed Finish operations too) does nothing for NULL.
 *  - An allocation that fails does not return: it ends the process through
 *    the fatal stop (a message box, an optional clean-up call, exit). No C++
 *    exception ever leaves a function or installed operation of the library:
 *    a failed allocation inside one whose comment names no texts of its own
 *    stops with "Error" / "Memory not allocated!\nProgram will exit", exit
 *    code 0.
 *  - Korean texts are CP949 bytes.
 *  - long stays long: 32 bits in the Windows DLL.
 *  - A FILE * given to the library belongs to the C library the library
 *    itself uses: in the Windows DLL that is the system's msvcrt.dll, which
 *    mingw-w64 programs share. A program built with Visual C++ 2015 or later
 *    has streams of another C library (the UCRT), which must not be given.
 */
#ifndef ORRERY_H
#define ORRERY_H

/* Version of the library this header belongs to. */
#define ORRERY_VERSION_MAJOR 1
#define ORRERY_VERSION_MINOR 0
#define ORRERY_VERSION_PATCH 0
#define ORRERY_VERSION_STRING "1.0.0"

#include <stdio.h>
#include <time.h>

/* Calling convention of every exported function and installed operation. */
#if defined(_WIN32)
#define ORRERY_CALL __cdecl
#else
#define ORRERY_CALL
#endif

/* Linkage. The DLL exports through its .def file; the shared library marks
 * its exported functions with default visibility while building. */
#if defined(ORRERY_BUILDING) && !defined(_WIN32) && defined(__GNUC__)
#define ORRERY_API __attribute__((visibility("default")))
#else
#define ORRERY_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ======================================================================
 * Codes
 * ====================================================================== */

/* Element type codes of typed allocation; element sizes 1,1,2,4,4,2,4,4,4,8. */
#define QVDT_CHAR 1
#define QVDT_UCHAR 2
#define QVDT_SHORT 3
#define QVDT_INT 4
#define QVDT_LONG 5
#define QVDT_USHORT 6
#define QVDT_UINT 7
#define QVDT_ULONG 8
#define QVDT_FLOAT 9
#define QVDT_DOUBLE 10

/* Descriptor type codes of data-element descriptors and settings bindings.
 * The settings functions handle 3 (int), 6 (double), 7 (text buffer) and
 * 9 (boolean held in an int). */
#define QVDE_CHAR 1
#define QVDE_SHORT 2
#define QVDE_INT 3
#define QVDE_LONG 4
#define QVDE_FLOAT 5
#define QVDE_DOUBLE 6
#define QVDE_STRING 7
#define QVDE_4BYTE 8
#define QVDE_BOOLEAN 9

/* Language flag of the list records: which fatal-stop message is shown.
 * Any other value shows no message (the process still ends). */
#define QV_LANGUAGE_KOREAN 0
#define QV_LANGUAGE_ENGLISH 1

/* Mode bits of the region replacements. */
#define QV_REPLACE_KEEP_END 1   /* write the end marker after the replacement */
#define QV_REPLACE_KEEP_START 2 /* write the start marker before it */

/* User-interface attribute and event numbers the library uses. */
#define QV_ATTR_VISIBLE 530
#define QV_ATTR_LEFT 531
#define QV_ATTR_TOP 532
#define QV_ATTR_WIDTH 533
#define QV_ATTR_HEIGHT 540
#define QV_ATTR_TITLE 573
#define QV_ATTR_SYSTEM_WINDOW_HANDLE 598
#define QV_ATTR_CTRL_STYLE 611
#define QV_ATTR_CTRL_VAL 630
#define QV_ATTR_LABEL_TEXT 641
#define QV_ATTR_INTERVAL 1270
#define QV_ATTR_ENABLED 1271
#define QV_CTRL_TIMER_STYLE 490
#define QV_EVENT_COMMIT 1
#define QV_EVENT_LEFT_CLICK 3
#define QV_EVENT_KEYPRESS 7
#define QV_EVENT_GOT_FOCUS 8
#define QV_EVENT_LOST_FOCUS 9
#define QV_EVENT_TIMER_TICK 15
#define QV_EVENT_WINDOW_MESSAGE 23956

/* Text, table and graph attributes of the user-interface helpers. */
#define QV_ATTR_TEXT_OFFSET 560        /* horizontal scroll of the text, pixels */
#define QV_ATTR_TEXT_FONT 682          /* typeface name */
#define QV_ATTR_TEXT_ITALIC 683
#define QV_ATTR_TEXT_STRIKEOUT 684
#define QV_ATTR_TEXT_UNDERLINE 685
#define QV_ATTR_TEXT_POINT_SIZE 686
#define QV_ATTR_TEXT_BOLD 687
#define QV_ATTR_TEXT_JUSTIFY 700       /* QV_JUSTIFY_* */
#define QV_ATTR_CARET_INDEX 762        /* caret as a byte index into the text */
#define QV_ATTR_FIRST_VISIBLE_LINE 790 /* text boxes */
#define QV_ATTR_GRID_COLOR 1080        /* graphs, 0xRRGGBB */
#define QV_ATTR_PLOT_BGCOLOR 1081      /* graphs, 0xRRGGBB */
#define QV_ATTR_CELL_MODE 1580         /* table cells: QV_CELL_MODE_* */
#define QV_ATTR_CELL_JUSTIFY 1592      /* table cells */
#define QV_ATTR_COLUMN_WIDTH 1701      /* table columns, pixels */
#define QV_JUSTIFY_LEFT 0
#define QV_JUSTIFY_RIGHT 16
#define QV_JUSTIFY_CENTER 32
#define QV_CELL_MODE_EDIT 1            /* the only mode whose caret is followed */
/* Control styles the composition-window placement handles (two of each). */
#define QV_CTRL_STRING_STYLE 150
#define QV_CTRL_STRING_STYLE2 151
#define QV_CTRL_TEXT_BOX_STYLE 170
#define QV_CTRL_TEXT_BOX_STYLE2 171
#define QV_CTRL_TABLE_STYLE 510
#define QV_CTRL_TABLE_STYLE2 511

/* Longest text (terminator included) that the settings functions store into
 * a host's code-7 buffer: longer values are cut at a character boundary. */
#define QV_INI_STRING_MAX 1024

/* ======================================================================
 * Shared records
 * ====================================================================== */

typedef void(ORRERY_CALL *QV_ProcFtn)(void);

typedef struct QVPoint {
    int x;
    int y;
} QVPoint;

typedef struct QVRect {
    QVPoint p1; /* left, top */
    QVPoint p2; /* left + width, top + height */
} QVRect;

/* Data-element descriptor: one host array (a column of a data table). */
typedef struct QV_DataDE {
    void **DEptr;     /* address of the host's pointer variable */
    int DataType;     /* descriptor type code */
    int sizeDataType; /* element size in bytes */
} QV_DataDE;

/* ======================================================================
 * Frame and allocation
 * ====================================================================== */

/* Allocation check for blocks the host allocates itself. Returns at once when
 * ptr is not NULL (ptrFunc is not called). Otherwise shows the message box
 * "Memory Allocation Error" / "Memory not allocated!", calls ptrFunc when it
 * is not NULL, and ends the process with exit code 0: it does not return. */
ORRERY_API void ORRERY_CALL QV_Data_IsAllocError_then_stop(void *ptr, void (*ptrFunc)(void));
/* A ptrFunc for the allocation checks that does no application work: creates
 * an empty top-level panel, shows, hides and discards it, and returns. */
ORRERY_API void ORRERY_CALL QV_NoErrorProc(void);
/* Releases mem with free() when it is not NULL; NULL does nothing. The pointer
 * is passed by value, so the caller's variable keeps its (now stale) address:
 * the caller clears it. */
ORRERY_API void ORRERY_CALL QV_Free_and_NULL(void *mem);

/* Allocates num zero-filled elements of element type DataType (QVDT_ code,
 * sizes above), stores the block in *ptr (ptr must not be NULL) and returns
 * it; release it with QVProc_FreeMem. A code outside 1..10 counts as a failed
 * allocation: the process ends (fatal stop "Error", exit code 0). A num below
 * 1 asks for an empty block. */
ORRERY_API void *ORRERY_CALL QVProc_AllocMem(void **ptr, int num, int DataType);
/* Releases a block of QVProc_AllocMem with free(); NULL does nothing. The
 * caller's variable keeps its value. */
ORRERY_API void ORRERY_CALL QVProc_FreeMem(void *ptr);
/* Allocates a table of rows row pointers, each row holding columns zero-filled
 * elements of element type DataType (QVDT_), and returns the table; ptr is
 * neither read nor written. A bad code or a failed allocation ends the process
 * as in QVProc_AllocMem. Release with QVProc_FreeMem2D and the same rows. */
ORRERY_API void **ORRERY_CALL QVProc_AllocMem2D(void **ptr, int rows, int columns, int DataType);
/* Releases rows 0..rows-1 of a QVProc_AllocMem2D table, then the table itself.
 * NULL does nothing. */
ORRERY_API void ORRERY_CALL QVProc_FreeMem2D(void **ptr, int rows);
/* Fills descriptor qvd[index] (index is not checked): DEptr = ptr, the address
 * of the host's array pointer variable; DataType = DataType (QVDE_);
 * sizeDataType from the code: 1 gives 1, 2 gives 2, 3, 4, 5 and 8 give 4, 6
 * gives 8. Codes 7, 9 and unknown codes keep the old size. */
ORRERY_API void ORRERY_CALL QV_Proc_DataDESetting(QV_DataDE *qvd, int index, void **ptr, int DataType);
/* Releases the array of each descriptor 0..num-1 (free(*DEptr); NULL skipped).
 * No count guards it and the host's variables keep their stale values: release
 * once, or use QV_Data_IFC_Free_Data. A NULL qvd, or a descriptor whose DEptr
 * is NULL, releases nothing. */
ORRERY_API void ORRERY_CALL QV_IFC_Free_and_NULL(QV_DataDE *qvd, int num);
/* Guarded release: when *numTotal is not 0, releases the arrays of descriptors
 * 0..numDE-1 as QV_IFC_Free_and_NULL does and sets *numTotal to 0; when it is
 * 0, does nothing, so a second call is harmless. A NULL numTotal or p_data_de
 * does nothing. */
ORRERY_API void ORRERY_CALL QV_Data_IFC_Free_Data(int *numTotal, QV_DataDE *p_data_de, int numDE);
/* Allocates, for descriptors 0..num-1 in order, numTotalData zero-filled
 * elements of sizeDataType bytes into the host's variable *DEptr. A failed
 * allocation stops as QV_Data_IsAllocError_then_stop (ptrFunc called, exit
 * code 0); arrays allocated before it are not released. The host keeps its own
 * element count (see QV_Data_IFC_Free_Data). */
ORRERY_API void ORRERY_CALL QV_Data_IFC_IsAllocError_then_stop(QV_DataDE *qvd, int num, int numTotalData,
                                                               void (*ptrFunc)(void));
/* Writes the binary column table at the stream's position: numData elements of
 * each descriptor 0..num-1 in turn, byte for byte as they lie in memory
 * (native little-endian), no header, count or padding (two rows of a code-6
 * and a code-3 column: 24 bytes). Write errors are not reported; fp stays
 * open. */
ORRERY_API void ORRERY_CALL QV_Data_IFC_fwrite_in_Save_Data(QV_DataDE *p_data_de, int num, int numData, FILE *fp);
/* Reads a table written by QV_Data_IFC_fwrite_in_Save_Data, at the stream's
 * position, into the existing arrays, which must hold numData elements each. A
 * short or failing read leaves the rest of the arrays as they were; nothing is
 * reported. */
ORRERY_API void ORRERY_CALL QV_Data_IFC_fread_in_Open_Data(QV_DataDE *p_data_de, int num, int numData, FILE *fp);

/* ======================================================================
 * Capacity lists: the integer list
 * ====================================================================== */

struct QVIntObj_s;
typedef int(ORRERY_CALL *QVIntObj_InitFtn)(struct QVIntObj_s *p_obj, int num);
typedef int(ORRERY_CALL *QVIntObj_FinishFtn)(struct QVIntObj_s *p_obj);
typedef void(ORRERY_CALL *QVIntObj_ResetFtn)(struct QVIntObj_s *p_obj);
typedef void(ORRERY_CALL *QVIntObj_ResetItemFtn)(struct QVIntObj_s *p_obj, int index);
typedef void(ORRERY_CALL *QVIntObj_CopyItemFtn)(struct QVIntObj_s *p_obj, int to, int from);
typedef void(ORRERY_CALL *QVIntObj_SwapItemFtn)(struct QVIntObj_s *p_obj, int a, int b);
typedef void(ORRERY_CALL *QVIntObj_DeleteItemFtn)(struct QVIntObj_s *p_obj, int index);
typedef void(ORRERY_CALL *QVIntObj_AddItemFtn)(struct QVIntObj_s *p_obj, int value);
typedef int(ORRERY_CALL *QVIntObj_CopyFtn)(struct QVIntObj_s *p_obj, struct QVIntObj_s *source);
typedef int(ORRERY_CALL *QVIntObj_FindIndexFtn)(struct QVIntObj_s *p_obj, int value);

/* Integer list with installed operations. Data holds numTotal + 1 slots; slot
 * numTotal is the spare of SwapItem. Call the operations through the record,
 * passing the record first: l.AddItem(&l, 7). Init(num) releases, then
 * allocates num + 1 zeroed slots (count 0); Finish releases; Reset zeroes
 * every slot and keeps numData; ResetItem ignores an index outside
 * 0..numTotal; CopyItem and SwapItem take indices 0..numTotal unchecked;
 * DeleteItem closes the gap and ignores an index outside 0..numData-1;
 * AddItem ignores a full list; Copy(src) gives 0 and changes nothing when
 * numTotal < src->numData, else copies the items, the count and Language
 * and gives 1; FindIndex gives the first index holding a value, or -1. */
typedef struct QVIntObj_s {
    int numTotal;
    int numData;
    int *Data;
    int Language;
    QVIntObj_InitFtn Init;
    QVIntObj_FinishFtn Finish;
    QVIntObj_ResetFtn Reset;
    QVIntObj_ResetItemFtn ResetItem;
    QVIntObj_CopyItemFtn CopyItem;
    QVIntObj_SwapItemFtn SwapItem;
    QVIntObj_DeleteItemFtn DeleteItem;
    QVIntObj_AddItemFtn AddItem;
    QVIntObj_CopyFtn Copy;
    QVIntObj_FindIndexFtn FindIndex;
} QVIntObj_s;

/* Prepares the record: zeroes numTotal and numData, installs the ten
 * operations, sets Language to 1 (English) and allocates nothing (Data is left
 * as it was). Call it, or QVIntObj_Initialize2, before any operation;
 * Init(num) then allocates. Returns 1. */
ORRERY_API int ORRERY_CALL QVIntObj_Initialize(QVIntObj_s *p_obj);
/* QVIntObj_Initialize, then Init(num): Data receives num + 1 zeroed slots (the
 * last is the spare of SwapItem), numTotal = num, numData = 0. A capacity of 0
 * gives a list to which AddItem never adds. Returns 1. */
ORRERY_API int ORRERY_CALL QVIntObj_Initialize2(QVIntObj_s *p_obj, int num);
/* Releases Data when numTotal > 0 and zeroes both counts; a record that was
 * only initialised (numTotal 0) is not read, so a second call does nothing.
 * The operations stay installed. NULL does nothing. Returns 1. */
ORRERY_API int ORRERY_CALL QVIntObj_Finish(QVIntObj_s *p_obj);

/* ======================================================================
 * Capacity lists: control positions and control arrays
 * ====================================================================== */

/* Plain position list: for each registered control its panel and the
 * bounding rectangle it had when it was added (a snapshot: later moves do not
 * change it). The arrays are parallel, numTotal entries each. */
typedef struct QV_ControlPosition {
    int numTotal;
    int numData;
    int *control;
    int *panel;
    QVRect *rect;
} QV_ControlPosition;

/* Makes an empty list of capacity numTotalData: zeroed control, panel and
 * rect arrays of numTotalData entries each, numData 0, numTotal
 * numTotalData. A capacity of 0 or less allocates nothing (the pointers
 * become NULL, numTotal 0). Arrays of an earlier initialisation are not
 * released: finish the list first. An allocation failure ends the process
 * ("Memory Allocation Error", "QV_ControlPosition Memory not
 * allocated!\nProgram will exit", exit code 0). */
ORRERY_API void ORRERY_CALL QV_ControlPosition_Initialize(QV_ControlPosition *p_data, int numTotalData);

/* When numTotal is not 0, releases the three arrays, sets them to NULL and
 * both counts to 0; otherwise does nothing, so a second call does nothing. A
 * finished list must be initialised again before any other use. NULL does
 * nothing. */
ORRERY_API void ORRERY_CALL QV_ControlPosition_Finish(QV_ControlPosition *p_data);

/* Appends control of panel with its bounding rectangle as measured now:
 * p1 = (left, top), p2 = (left + width, top + height), in the panel's
 * pixels (a control that cannot be measured is kept with an empty rectangle
 * at 0, 0). A full list (numData = numTotal) shows the message box
 * "Information" / "QV_ControlPosition not added!" and changes nothing;
 * nothing is ever written past the capacity. */
ORRERY_API void ORRERY_CALL QV_ControlPosition_AddControl(QV_ControlPosition *p_data, int panel, int control);

/* Hit test: the control of the first item, in the order added, that belongs
 * to panel and whose rectangle holds (x, y) in the panel's pixels, all four
 * bounds inclusive (p1.x <= x <= p2.x, p1.y <= y <= p2.y); so of two
 * overlapping controls the one added first wins. -1 when no item is hit. */
ORRERY_API int ORRERY_CALL QV_ControlPosition_FindControl(QV_ControlPosition *p_data, int panel, int x, int y);

/* The same hit test, answering the item's index (0..numData-1), or -1. */
ORRERY_API int ORRERY_CALL QV_ControlPosition_FindControlIndex(QV_ControlPosition *p_data, int panel, int x, int y);

struct QVCtrlPos_s;
typedef int(ORRERY_CALL *QVCtrlPos_InitFtn)(struct QVCtrlPos_s *p_obj, int num);
typedef int(ORRERY_CALL *QVCtrlPos_FinishFtn)(struct QVCtrlPos_s *p_obj);
typedef void(ORRERY_CALL *QVCtrlPos_ResetFtn)(struct QVCtrlPos_s *p_obj);
typedef void(ORRERY_CALL *QVCtrlPos_ResetItemFtn)(struct QVCtrlPos_s *p_obj, int index);
typedef void(ORRERY_CALL *QVCtrlPos_CopyItemFtn)(struct QVCtrlPos_s *p_obj, int to, int from);
typedef void(ORRERY_CALL *QVCtrlPos_SwapItemFtn)(struct QVCtrlPos_s *p_obj, int a, int b);
typedef void(ORRERY_CALL *QVCtrlPos_DeleteItemFtn)(struct QVCtrlPos_s *p_obj, int index);
typedef void(ORRERY_CALL *QVCtrlPos_AddItemFtn)(struct QVCtrlPos_s *p_obj, int panel, int control);
typedef int(ORRERY_CALL *QVCtrlPos_CopyFtn)(struct QVCtrlPos_s *p_obj, struct QVCtrlPos_s *source);
typedef int(ORRERY_CALL *QVCtrlPos_FindControlFtn)(struct QVCtrlPos_s *p_obj, int panel, int x, int y);
typedef int(ORRERY_CALL *QVCtrlPos_FindControlIndexFtn)(struct QVCtrlPos_s *p_obj, int panel, int x, int y);

/* Position object with installed operations. An item is the triple
 * (control, panel, rect) at one index; the arrays hold numTotal + 1 entries,
 * the last being the spare of SwapItem. Call the operations through the
 * record, passing the record first: pos.AddItem(&pos, panel, control).
 *   Init(p, num)        Finish, then zeroed arrays of num + 1 entries,
 *                       numTotal num, numData 0, Reset; 1. A failed
 *                       allocation ends the process with the message of
 *                       Language (0 Korean, 1 English, other: none).
 *   Finish(p)           releases the arrays when numTotal > 0, zeroes both
 *                       counts; 1.
 *   Reset(p)            ResetItem for every index 0..numTotal.
 *   ResetItem(p, i)     0 <= i <= numTotal: control i becomes 0 (panel and
 *                       rect stay, numData too); otherwise nothing.
 *   CopyItem(p, to, from)  copies the triple; indices 0..numTotal, unchecked.
 *   SwapItem(p, a, b)   three CopyItem calls through the record via the
 *                       spare: (numTotal, a), (a, b), (b, numTotal).
 *   DeleteItem(p, i)    0 <= i < numData: removes item i, later items move
 *                       down one by one through the record's CopyItem; the
 *                       entry past the new end keeps its contents.
 *   AddItem(p, panel, control)  as QV_ControlPosition_AddControl; a full
 *                       object shows "Information" / "QVCtrlPos not added!".
 *   Copy(p, source)     0 and nothing changed when p->numTotal <
 *                       source->numData; otherwise copies source's items,
 *                       Language and numData into p (capacity kept); 1.
 *   FindControl(p, panel, x, y), FindControlIndex(p, panel, x, y)
 *                       the hit test of QV_ControlPosition_FindControl and
 *                       QV_ControlPosition_FindControlIndex; -1 for none. */
typedef struct QVCtrlPos_s {
    int numTotal;
    int numData;
    int *control;
    int *panel;
    QVRect *rect;
    int Language;
    QVCtrlPos_InitFtn Init;
    QVCtrlPos_FinishFtn Finish;
    QVCtrlPos_ResetFtn Reset;
    QVCtrlPos_ResetItemFtn ResetItem;
    QVCtrlPos_CopyItemFtn CopyItem;
    QVCtrlPos_SwapItemFtn SwapItem;
    QVCtrlPos_DeleteItemFtn DeleteItem;
    QVCtrlPos_AddItemFtn AddItem;
    QVCtrlPos_CopyFtn Copy;
    QVCtrlPos_FindControlFtn FindControl;
    QVCtrlPos_FindControlIndexFtn FindControlIndex;
} QVCtrlPos_s;

/* Zeroes numTotal and numData, installs the eleven operations and sets
 * Language to 1 (English); allocates nothing and leaves the array pointers
 * as they were. Call it (or QVCtrlPos_Initialize2) before any operation.
 * Returns 1. */
ORRERY_API int ORRERY_CALL QVCtrlPos_Initialize(struct QVCtrlPos_s *p_obj);

/* QVCtrlPos_Initialize, then Init(num): arrays of num + 1 zeroed entries,
 * numTotal num (a negative num counts as 0), numData 0. A failed allocation
 * ends the process with the English message. Returns 1. */
ORRERY_API int ORRERY_CALL QVCtrlPos_Initialize2(struct QVCtrlPos_s *p_obj, int num);

/* Finish: releases the arrays when numTotal > 0, sets them to NULL and both
 * counts to 0; otherwise does nothing (a second call does nothing). NULL does
 * nothing. Returns 1. */
ORRERY_API int ORRERY_CALL QVCtrlPos_Finish(struct QVCtrlPos_s *p_obj);

/* Control array: control identifiers in the order added. */
typedef struct QV_ControlArray {
    int numTotal;
    int numData;
    int *control;
} QV_ControlArray;

/* Makes an empty array of capacity numTotalData (zeroed identifiers,
 * numData 0); a capacity of 0 or less allocates nothing (control NULL,
 * numTotal 0). An allocation failure ends the process ("Memory Allocation
 * Error", "Memory not allocated!\nProgram will exit", exit code 0). */
ORRERY_API void ORRERY_CALL QV_Initialize_ControlArray(QV_ControlArray *p_ControlArray, int numTotalData);

/* When numTotal is not 0, releases the array, sets it to NULL and both
 * counts to 0; otherwise does nothing (a second call does nothing). NULL does
 * nothing. */
ORRERY_API void ORRERY_CALL QV_Free_ControlArray(QV_ControlArray *p_ControlArray);

/* Appends control while numData < numTotal; a full array ignores the call
 * silently (no message) and nothing is written past the capacity. */
ORRERY_API void ORRERY_CALL QV_Add_ControlArray(QV_ControlArray *p_ControlArray, int control);

/* Index of the first of identifiers 0..numData-1 equal to control (the first
 * of duplicates wins), or -1. */
ORRERY_API int ORRERY_CALL QV_FindIndex_ControlArray(QV_ControlArray *p_ControlArray, int control);

/* ======================================================================
 * Capacity lists: radio groups
 * ====================================================================== */

/* Toggle controls of one panel that behave as one choice. The group does not
 * watch the controls: the host calls it from its callbacks. Its messages are
 * information boxes in Korean (CP949), titled "information". */
typedef struct QVRadioGroup_s {
    int numTotal;
    int numData;
    int panel;
    int *control;
    int value; /* index of the marked member, not adjusted by deletions */
} QVRadioGroup_s;

/* Makes an empty group of at most numTotalData members, all on panel:
 * a zeroed member array, numData 0, marked index (value) 0. A capacity of 0
 * or less allocates nothing (control NULL, numTotal 0). An earlier array is
 * not released: finish the group first. An allocation failure ends the
 * process ("Eorror", "Memory not allocated!\nProgram will exit", exit code
 * 0). */
ORRERY_API void ORRERY_CALL QVRadioGroup_Initialize(QVRadioGroup_s *p_data, int numTotalData, int panel);

/* Releases the member array when there is one, sets it to NULL and both
 * counts to 0; panel and value stay. A second call does nothing; NULL does
 * nothing. */
ORRERY_API void ORRERY_CALL QVRadioGroup_Finish(QVRadioGroup_s *p_data);

/* Appends control as a member; does not refresh the buttons. A full group
 * (message: the most members that can be added is exceeded, not added) and
 * a control already in the group (message: the same radio control cannot be
 * added twice) show an information box and add nothing; nothing is ever
 * written past the capacity. */
ORRERY_API void ORRERY_CALL QVRadioGroup_Add(QVRadioGroup_s *p_data, int control);

/* Removes the first member equal to control, closing the gap in order; a
 * control that is not a member is ignored silently. The marked index (value)
 * is not adjusted, so the mark may land on another member, or on none, at
 * the next refresh. */
ORRERY_API void ORRERY_CALL QVRadioGroup_Delete(QVRadioGroup_s *p_data, int control);

/* Sets the value (attribute 630) of the member at the marked index to 1 and
 * of every other member to 0; a marked index outside 0..numData-1 turns them
 * all off. The controls' results are ignored. */
ORRERY_API void ORRERY_CALL QVRadioGroup_Refresh(QVRadioGroup_s *p_data);

/* Stores the marked index (value) in *value and returns it; no control is
 * read. */
ORRERY_API int ORRERY_CALL QVRadioGroup_GetMarkedOption(QVRadioGroup_s *p_data, int *value);

/* Marks the member at index (0..numData-1), refreshes and returns index. Any
 * other index changes nothing (no control is touched), shows an information
 * box (the radio setting is out of range, the value was not applied) and
 * returns the marked index kept, or -1 when that index is on no member; so a
 * refused index is never returned as if it had been marked. */
ORRERY_API int ORRERY_CALL QVRadioGroup_SetMarkedOption_index(QVRadioGroup_s *p_data, int index);

/* Marks the first member equal to control and refreshes; a control that is
 * not a member changes nothing and shows nothing. Returns the marked index
 * after the call. */
ORRERY_API int ORRERY_CALL QVRadioGroup_SetMarkedOption_control(QVRadioGroup_s *p_data, int control);

/* Reads attribute attr of the first member, which stands for the group, into
 * *value and returns *value. Only a number is stored (a double truncated
 * toward zero); a text attribute, or a member that cannot be read, leaves
 * *value as it was. An empty group shows an information box (there is no
 * such control at all), leaves *value as it was and returns it. */
ORRERY_API int ORRERY_CALL QVRadioGroup_GetAttribute(QVRadioGroup_s *p_data, int attr, int *value);

/* Sets int attribute attr to value on every member in order, ignoring their
 * results (an attribute that holds no int, such as the label, refuses it and
 * stays as it was); returns value. An empty group changes nothing. */
ORRERY_API int ORRERY_CALL QVRadioGroup_SetAttribute(QVRadioGroup_s *p_data, int attr, int value);

/* Copies the label text (attribute 641) of the marked member into label,
 * which must hold the group's longest label and its terminator. Returns the
 * status of the label query: 0, or a negative error code of the
 * user-interface layer with label set to "" (-55 when the marked index is on
 * no member, as in an empty group or after deletions). */
ORRERY_API int ORRERY_CALL QVRadio_GetSelectedLabel(QVRadioGroup_s *p_data, char *label);

/* ======================================================================
 * Settings: INI documents, the bound settings object, the INI data list
 * ====================================================================== */

/* Handle of an in-memory INI document. */
typedef struct IniStructForwardReferenceTag *IniText;

/* One binding of the settings object. */
typedef struct QVINIItem_s {
    void *Addr;        /* int for codes 3 and 9, double for 6, char[] for 7 */
    char Section[100];
    char Tag[100];
    int DataType;      /* QVDE_ code */
    int panel;         /* bound control; 0 or less: not bound */
    int control;
} QVINIItem_s;

struct QVINI_s;
typedef int(ORRERY_CALL *QVINI_InitFtn)(struct QVINI_s *p_obj, int num);
typedef int(ORRERY_CALL *QVINI_FinishFtn)(struct QVINI_s *p_obj);
typedef void(ORRERY_CALL *QVINI_ResetFtn)(struct QVINI_s *p_obj);
typedef void(ORRERY_CALL *QVINI_ApplyCtrlFtn)(struct QVINI_s *p_obj);
typedef int(ORRERY_CALL *QVINI_SaveINIFtn)(struct QVINI_s *p_obj, char *path);
typedef int(ORRERY_CALL *QVINI_OpenINIFtn)(struct QVINI_s *p_obj, char *path);
typedef void(ORRERY_CALL *QVINI_CopyItemFtn)(struct QVINI_s *p_obj, int to, int from);
typedef void(ORRERY_CALL *QVINI_SwapItemFtn)(struct QVINI_s *p_obj, int a, int b);
typedef void(ORRERY_CALL *QVINI_DeleteItemFtn)(struct QVINI_s *p_obj, int index);
typedef void(ORRERY_CALL *QVINI_AddItemFtn)(struct QVINI_s *p_obj, void *variable, char *section, char *tag,
                                            int type);
typedef void(ORRERY_CALL *QVINI_AddItemStringFtn)(struct QVINI_s *p_obj, char *variable, char *section, char *tag,
                                                  int type, char *defaultValue, int panel, int control);
typedef void(ORRERY_CALL *QVINI_AddItemIntFtn)(struct QVINI_s *p_obj, int *variable, char *section, char *tag,
                                               int type, int defaultValue, int panel, int control);
typedef void(ORRERY_CALL *QVINI_AddItemDoubleFtn)(struct QVINI_s *p_obj, double *variable, char *section,
                                                  char *tag, int type, double defaultValue, int panel, int control);
typedef void(ORRERY_CALL *QVINI_AddItemBooleanFtn)(struct QVINI_s *p_obj, int *variable, char *section, char *tag,
                                                   int type, int defaultValue, int panel, int control);
typedef int(ORRERY_CALL *QVINI_CopyFtn)(struct QVINI_s *p_obj, struct QVINI_s *source);
typedef void(ORRERY_CALL *QVINI_GeneralProcFtn)(struct QVINI_s *p_obj);

/* Bound settings object: host variables bound to INI items and controls.
 * Operations, record first: Init(num) allocates num + 1 items; Reset empties
 * the table (numData 0). The add operations append a binding (Section and
 * Tag cut to 99 bytes, NULL as "") and store the default into the variable
 * (a text cut to QV_INI_STRING_MAX - 1 bytes); a full table shows "Exceed
 * maximum ini space!" and adds nothing. GeneralProc calls InitValueFtn, then
 * OpenINI(INIFilePath) or, only when that file cannot be read,
 * OpenINI(INIDefFilePath), then ApplyCtrl, which writes each variable bound
 * to a control (panel and control > 0) as its value and calls ApplyCtrlFtn.
 * OpenINI gives 1 loaded, 0 unreadable (nothing changed); a missing or
 * malformed value keeps its variable. SaveINI writes the whole file anew,
 * skipping items with an empty Section or Tag, and gives 1 even when the
 * write fails (the old file then stays as it was); 0 when no document could
 * be made. Other codes than 3, 6, 7 and 9 are carried but never moved.
 * A name the file cannot hold costs only its own value: a tag holding a
 * line break, '=' or a CP949 lead byte as its last character, beginning with
 * ';' or '[', or making a line longer than 255 bytes is left out, and so is
 * every item of a section whose name holds a line break, ends in a lead
 * byte or makes a header longer than 255 bytes; every other value is
 * written (result 1), and Orrery_LastError then gives EINVAL and names what
 * was left out. '[' and ']' inside a section name are written and read back
 * as they are.
 * Names match case-insensitively for ASCII letters only, ignoring
 * surrounding white space; a CP949 lead byte and the byte after it are one
 * character and never fold. */
typedef struct QVINI_s {
    int numTotal;
    int numData;
    QVINIItem_s *Item; /* numTotal + 1 items */
    IniText iniText;   /* valid only inside OpenINI and SaveINI */
    char ProjectDir[260];
    char INIFilePath[260];
    char INIDefFilePath[260];
    QVINI_InitFtn Init;
    QVINI_FinishFtn Finish;
    QVINI_ResetFtn Reset;
    QVINI_ApplyCtrlFtn ApplyCtrl;
    QVINI_SaveINIFtn SaveINI;
    QVINI_OpenINIFtn OpenINI;
    QVINI_CopyItemFtn CopyItem;
    QVINI_SwapItemFtn SwapItem;
    QVINI_DeleteItemFtn DeleteItem;
    QVINI_AddItemFtn AddItem;
    QVINI_AddItemStringFtn AddItemString;
    QVINI_AddItemIntFtn AddItemInt;
    QVINI_AddItemDoubleFtn AddItemDouble;
    QVINI_AddItemBooleanFtn AddItemBoolean;
    QVINI_CopyFtn Copy;
    QVINI_GeneralProcFtn GeneralProc;
    void(ORRERY_CALL *InitValueFtn)(void);
    void(ORRERY_CALL *ApplyCtrlFtn)(void);
} QVINI_s;

/* Prepares the settings object: zeroes the counts, fills ProjectDir with the
 * program's directory and INIFilePath and INIDefFilePath with that directory
 * joined with INIFileName and INIDefFileName (a path that would not fit its
 * 260 bytes is left empty, never cut), installs the sixteen operations and
 * stores the two host procedures (either may be NULL). Allocates nothing: call
 * Init(num) next. Returns 1. */
ORRERY_API int ORRERY_CALL QVINI_Initialize(QVINI_s *p_obj, void (*InitValueFtn)(void), void (*ApplyCtrlFtn)(void),
                                            char *INIFileName, char *INIDefFileName);
/* Releases the item table when numTotal > 0 and zeroes both counts; otherwise
 * does nothing. Paths, procedures and operations stay. NULL does nothing.
 * Returns 1. */
ORRERY_API int ORRERY_CALL QVINI_Finish(QVINI_s *p_obj);

/* One binding of the INI data list. */
typedef struct QV_INIDATA2 {
    void *Addr;
    char Section[100];
    char Tag[100];
    int DataType;
} QV_INIDATA2;

typedef struct QV_INIDATA2_LIST {
    int numTotal;
    int numData; /* set by the host */
    QV_INIDATA2 *qid2;
    IniText iniText;
} QV_INIDATA2_LIST;

/* Allocates numTotalData zeroed bindings into qid2; numTotal = numTotalData (a
 * negative one counts as 0, and even then a block is held for _Finish to
 * release), numData = 0. An earlier array is not released: finish the list
 * first. An allocation failure ends the process. */
ORRERY_API void ORRERY_CALL QV_INIDATA2_LIST_Initialize(QV_INIDATA2_LIST *p_list, int numTotalData);
/* Releases qid2 when it is not NULL, sets it to NULL and zeroes both counts;
 * otherwise (and for a NULL p_list) does nothing. */
ORRERY_API void ORRERY_CALL QV_INIDATA2_LIST_Finish(QV_INIDATA2_LIST *p_list);
/* Fills binding qid2_ptr[index] (usually p_list->qid2): Addr = ptr (an int for
 * codes 3 and 9, a double for 6, a char buffer for 7), Section and Tag copied
 * and cut to 99 bytes at a character boundary (NULL gives ""), DataType. The
 * counts are not touched (the host sets numData) and index must lie below
 * numTotal; a NULL array or a negative index does nothing. */
ORRERY_API void ORRERY_CALL QV_INIDATA2_Add(QV_INIDATA2 *qid2_ptr, int index, void *ptr, char *Section, char *Tag,
                                            int DataType);
/* Loads bindings 0..numData-1 (at most numTotal) from the INI file at
 * filepath, used as given: codes 3, 6, 9 and 7 into their variables, other
 * codes skipped; a text is cut to QV_INI_STRING_MAX - 1 bytes, so a code-7
 * buffer must hold QV_INI_STRING_MAX bytes. A missing or
 * malformed value leaves its variable as it was, except that a double takes
 * the number that starts the text. 1 loaded; 0 when the file cannot be read
 * (nothing changed). */
ORRERY_API int ORRERY_CALL QV_INIDATA2_LIST_Open(char *filepath, QV_INIDATA2_LIST *p_list);
/* Writes bindings 0..numData-1 (codes 3, 6, 7 and 9; empty sections and tags
 * included) as a new INI file at filepath, sections and items sorted by name.
 * The old file is replaced only by a complete new one; a failed write leaves
 * it as it was and is not reported. 1 (also after a failed write); 0 when no
 * document could be made. A name the file cannot hold costs only its own
 * value: a tag holding a line break, '=' or a CP949 lead byte as its last
 * character, beginning with ';' or '[', or making a line longer than 255
 * bytes is left out, and so is every item of a section whose name holds a
 * line break, ends in a lead byte or makes a header longer than 255 bytes;
 * every other binding is written, and Orrery_LastError then gives EINVAL and
 * names what was left out. '[' and ']' inside a section name are written
 * and read back as they are. A string
 * value comes back unchanged; a lead byte before a line end, or at its end,
 * is written as \xHH. */
ORRERY_API int ORRERY_CALL QV_INIDATA2_LIST_Save(char *filepath, QV_INIDATA2_LIST *p_list);

/* ======================================================================
 * Settings: tagged text files on caller streams
 * ====================================================================== */

typedef struct QV_INIDE {
    void *DEptr;
    char DEstr[50]; /* the tag, separator included */
    int DataType;   /* 3, 6 or 7 */
} QV_INIDE;

/* Looks up a tag on the caller's stream. The search starts just after the
 * first occurrence of SectionName anywhere in the file (at the start when
 * SectionName is "" or absent) and takes the first line piece (lines are read
 * in pieces of 255 characters) that begins with ItemName, case-sensitive; val
 * (256 bytes) receives the rest of that piece without its line feed. A missing
 * tag leaves val unchanged. The stream position is restored. Returns val. */
ORRERY_API char *ORRERY_CALL QV_GetSectionItem(FILE *fp, char *SectionName, char *ItemName, char *val);
/* As QV_GetSectionItem, into a work buffer: the default val when the tag is
 * missing or its value is empty, otherwise atoi of the value (0 for text that
 * is not a number; saturated to the 32-bit range). */
ORRERY_API long ORRERY_CALL QV_GetSectionItem_long(FILE *fp, char *SectionName, char *ItemName, long val);
/* As QV_GetSectionItem, into a work buffer: the default val when the tag is
 * missing or its value is empty, otherwise atof of the value (0.0 for text
 * that is not a number). */
ORRERY_API double ORRERY_CALL QV_GetSectionItem_double(FILE *fp, char *SectionName, char *ItemName, double val);
/* QV_GetSectionItem with the empty section: the whole file is searched. A
 * missing tag leaves val (256 bytes) unchanged. Returns val. */
ORRERY_API char *ORRERY_CALL QV_GetStringItem(FILE *fp, char *ItemName, char *val);
/* QV_GetSectionItem_long with the empty section: the whole file is searched;
 * the default val when the tag is missing or empty. */
ORRERY_API long ORRERY_CALL QV_GetStringItem_long(FILE *fp, char *ItemName, long val);
/* QV_GetSectionItem_double with the empty section: the whole file is searched;
 * the default val when the tag is missing or empty. */
ORRERY_API double ORRERY_CALL QV_GetStringItem_double(FILE *fp, char *ItemName, double val);
/* As QV_GetStringItem, but val is emptied first, so a missing tag gives "".
 * val holds 256 bytes, as for QV_GetStringItem. The stream position is
 * restored. Returns val. */
ORRERY_API char *ORRERY_CALL GetStringItem(FILE *fp, char *ItemName, char *val);
/* As GetStringItem, searching from the start of the file when mode is 0 and
 * from the current position otherwise. A match leaves the stream after the
 * matched piece, so repeated calls with a nonzero mode return successive lines
 * that begin with the tag; a miss restores the position and gives "". val
 * holds 256 bytes, as for GetStringItem. Returns val. */
ORRERY_API char *ORRERY_CALL GetStringItem_mode(FILE *fp, char *ItemName, char *val, int mode);
/* Searches the stream for the bytes of str (line ends included), from the
 * start when mode is 0, else from the current position. 1 with the stream just
 * after the first occurrence; 0 with the position unchanged when str is absent
 * or empty. */
ORRERY_API int ORRERY_CALL Move_File_Pointer_next_string(FILE *fp, char *str, int mode);
/* From the current position, captures into content (max_num bytes) the text
 * from the start of str_start through the following str_end and the one byte
 * after it, cut to max_num - 1 bytes and terminated; 1 with the stream just
 * after str_end. A missing str_start gives 0 and "" with the position
 * restored; a missing str_end gives 0 and "" with the stream after str_start.
 * A max_num below 1 writes nothing and returns 0. */
ORRERY_API int ORRERY_CALL QV_Capture_String_from_fp(FILE *fp, char *str_start, char *str_end, char *content,
                                                     int max_num);
/* Fills descriptor qid_ptr[index]: DEptr = ptr, DEstr = str (the tag with the
 * host's separator, "Port="), cut to 49 bytes at a character boundary,
 * DataType (3 int, 6 double, 7 char buffer of 256 bytes). A negative index
 * does nothing. */
ORRERY_API void ORRERY_CALL QV_Proc_INIDESetting(QV_INIDE *qid_ptr, int index, void *ptr, char *str, int DataType);
/* Loads descriptors 0..num-1 by their tags from the whole file (one pass over
 * the file each): code 3 through atof truncated toward zero (saturated), 6
 * through atof, 7 the rest of the line (at most 255 bytes) into the buffer. A
 * missing tag keeps the variable's value; other codes and a NULL DEptr are
 * skipped. The stream position is restored. */
ORRERY_API void ORRERY_CALL QV_Proc_in_Open_INI(FILE *fp, QV_INIDE *qid_ptr, int num);
/* Writes one line per descriptor 0..num-1 at the stream's position: "%s%d\n"
 * (code 3), "%s%g\n" (6, six significant digits) or "%s%s\n" (7), with the tag
 * first. Other codes and a NULL DEptr write nothing; write errors are not
 * reported. Section markers are the host's to write. */
ORRERY_API void ORRERY_CALL QV_Proc_in_Save_INI(FILE *fp, QV_INIDE *qid_ptr, int num);

/* ======================================================================
 * Strings: white space and trimming
 *
 * White space is the bytes 0x09..0x0D and 0x20; no byte from 0x80 up is,
 * so CP949 text passes unharmed. Where a function has StrIn and StrOut,
 * StrOut holds strlen(StrIn) + 1 bytes and may be StrIn itself.
 * ====================================================================== */

/* StrOut receives StrIn without its leading white space; a string of white
 * space only gives "". StrOut must hold that text and its terminator:
 * strlen(StrIn) + 1 bytes hold every case. StrOut may be StrIn. */
ORRERY_API void ORRERY_CALL QV_LTrim(char *StrIn, char *StrOut);
/* StrOut receives StrIn without its trailing white space, which becomes NUL
 * bytes (the output keeps StrIn's length in bytes); leading and inner white
 * space stay. StrOut must hold strlen(StrIn) + 1 bytes: all of them are
 * written. StrOut may be StrIn. */
ORRERY_API void ORRERY_CALL QV_RTrim(char *StrIn, char *StrOut);
/* StrOut receives StrIn without leading or trailing white space: QV_LTrim into
 * StrOut, then QV_RTrim in place. StrOut must hold StrIn without its leading
 * white space and a terminator: strlen(StrIn) + 1 bytes hold every case.
 * StrOut may be StrIn. */
ORRERY_API void ORRERY_CALL QV_Trim(char *StrIn, char *StrOut);
/* StrOut receives StrIn with every white-space byte (tab, line feed, vertical
 * tab, form feed, carriage return) made a space; the length stays (StrOut
 * needs strlen(StrIn) + 1 bytes). */
ORRERY_API void ORRERY_CALL QV_WS_to_space(char *StrIn, char *StrOut);
/* StrOut receives StrIn with each run of white space cut to its first n bytes,
 * which keep their values (a tab stays a tab); an n of 0 or less removes all
 * white space. StrOut needs at most strlen(StrIn) + 1 bytes. */
ORRERY_API void ORRERY_CALL QV_Limit_ContWS(char *StrIn, char *StrOut, int n);
/* Removes every space byte (0x20 only: tabs and line ends stay) from str, in
 * place, at any length. */
ORRERY_API void ORRERY_CALL ZPM_All_Trim(char *str);
/* Removes the leading space bytes (0x20 only) from str, in place; a string of
 * spaces gives "". */
ORRERY_API void ORRERY_CALL ZPM_LTrim(char *str);
/* Overwrites the trailing space bytes (0x20 only) of str with NUL bytes, in
 * place. */
ORRERY_API void ORRERY_CALL ZPM_RTrim(char *str);
/* ZPM_LTrim, then ZPM_RTrim: both ends, spaces only, in place. */
ORRERY_API void ORRERY_CALL ZPM_Trim(char *str);
/* Shows a modal message box titled title with the text message, a line feed
 * and value ("%g"), and returns when it is dismissed. The composed text is
 * cut to 99 bytes at a character boundary; a NULL title or message counts as
 * "". */
ORRERY_API void ORRERY_CALL ZPM_ValuePopup(char *title, char *message, float value);
/* As ZPM_ValuePopup with the text str (NULL: "") in place of the number:
 * message, a line feed and str, cut to 99 bytes. */
ORRERY_API void ORRERY_CALL ZPM_StrValuePopup(char *title, char *message, char *str);
/* Str_DelCR receives str without any carriage-return byte (every one, not only
 * those before a line feed; strlen(str) + 1 bytes hold it); Str_DelCR may
 * be str. Returns Str_DelCR. */
ORRERY_API char *ORRERY_CALL QV_Conv_CRLF_to_LF(char *str, char *Str_DelCR);
/* Removes line feeds from str in place. mode 0: every line feed, except that
 * the byte after a removed one is kept unexamined (in a run of line feeds only
 * every other one goes); returns how many went. mode 1: the last line feed,
 * wherever it stands; mode 2: a line feed that ends the string; both return 1
 * when one went, else 0. Other modes change nothing and return 0. */
ORRERY_API int ORRERY_CALL QV_Del_nl(char *str, int mode);
/* Line_Buffer receives the first line of the string sStream, line feed
 * included, as fgets reads from a file: at most Number_of_Chars - 1 bytes, or
 * up to the line's end when Number_of_Chars is -1 (0 and other negative values
 * give ""). Nothing advances: the caller steps past the line itself.
 * Line_Buffer must hold Number_of_Chars bytes (1 byte for 0 and other
 * negative values), or with -1 the first line and a terminator:
 * strlen(sStream) + 1 bytes hold that case. Returns Line_Buffer. */
ORRERY_API char *ORRERY_CALL QV_sgets(char *Line_Buffer, int Number_of_Chars, char *sStream);

/* ======================================================================
 * Strings: search and replace
 * ====================================================================== */

/* 1 when the byte ch occurs in str, else 0 (also for a NUL ch). */
ORRERY_API int ORRERY_CALL QV_str_SrchChar(char *str, char ch);
/* The number of bytes of str equal to ch. */
ORRERY_API int ORRERY_CALL QVStr_CountChar(char *str, char ch);
/* Index of the n-th byte TargetCh in str (an n of 1 or less: the first);
 * strlen(str) when str holds fewer than n of them. */
ORRERY_API int ORRERY_CALL QVStr_strnchr(char *str, char TargetCh, int n);
/* StrOut receives the bytes of StrIn before its n-th TargetCh (all of StrIn
 * when it holds fewer); returns that length. StrOut must hold that length + 1
 * bytes: strlen(StrIn) + 1 bytes hold every case. StrOut may be StrIn. */
ORRERY_API int ORRERY_CALL QVStr_GetString_to_strnchr(char *StrIn, char *StrOut, char TargetCh, int n);
/* StrOut receives StrIn with every byte TargerCh replaced by ReplaceCh (a NUL
 * ReplaceCh cuts the text at the first one); returns the number replaced.
 * StrOut must hold strlen(StrIn) + 1 bytes: all of them are written, also
 * when a NUL ReplaceCh cuts the text. StrOut may be StrIn. */
ORRERY_API int ORRERY_CALL QVStr_ReplaceChar(char *StrIn, char *StrOut, char TargerCh, char ReplaceCh);
/* StrOut receives StrIn without its TargerCh bytes; returns the new length.
 * StrOut must hold the new length + 1 bytes: strlen(StrIn) + 1 bytes hold
 * every case. StrOut may be StrIn. */
ORRERY_API int ORRERY_CALL QVStr_DelChar_in_String(char *StrIn, char *StrOut, char TargerCh);
/* StrOut receives StrIn with StrTarget inserted before the byte at posIndex
 * (0..strlen(StrIn) - 1). Any other posIndex (the length too: nothing is
 * appended), or a result longer than 1023 bytes, gives an unchanged copy.
 * StrOut must hold strlen(StrIn) + strlen(StrTarget) + 1 bytes when the
 * insertion is made (never more than 1024), else strlen(StrIn) + 1 bytes:
 * strlen(StrIn) + strlen(StrTarget) + 1 bytes hold every case. StrOut may be
 * StrIn. */
ORRERY_API void ORRERY_CALL QVStr_InsertString(char *StrIn, char *StrOut, char *StrTarget, int posIndex);
/* Replaces every region of StrIn from str_start to the next str_end by
 * str_replace; mode's QV_REPLACE_ bits keep the markers. With an empty str_end
 * every str_start is replaced; an empty str_start replaces nothing. A region
 * still open at the end is dropped. StrOut holds out_qfb_totalLength + 1
 * bytes: a marker or replacement that does not fit is left out whole, other
 * text is cut, and StrOut is always terminated; it may overlap StrIn. Returns
 * the number of regions replaced, counted even when their text did not fit. */
ORRERY_API int ORRERY_CALL QV_ReplaceString_in_String(char *StrIn, char *str_start, char *str_end, char *str_replace,
                                                      char *StrOut, int out_qfb_totalLength, unsigned char mode);
/* Replaces every occurrence of strTarget in StrIn by strReplace:
 * QV_ReplaceString_in_String with an empty end marker and mode 0, into StrOut
 * of out_totalLength + 1 bytes. Returns the number of replacements. */
ORRERY_API int ORRERY_CALL QV_ReplaceString_in_String2(char *StrIn, char *strTarget, char *strReplace,
                                                       int out_totalLength, char *StrOut);
/* Copies in_filename to out_filename byte for byte, replacing only the first
 * region from str_start to the next str_end (with an empty str_end: the first
 * str_start) by str_replace; mode's QV_REPLACE_ bits keep the markers. An
 * input that ends inside the region drops it. Results: 1 replaced; 0 nothing
 * replaced; -1 the input could not be opened, is not a regular file (a
 * directory, a FIFO, a device: told at once, without waiting for a writer,
 * and no output is made or touched) or could not be read to its end (a read error: a separate output then holds what was copied before
 * it); -2 the output could not be opened (a directory, or a FIFO without a
 * reader: told at once, never waited for). The output is written directly and
 * write errors are not reported, except when both name the same file (under
 * any spelling): the file is then replaced through a temporary file beside it
 * only when the result is 1 and the new content is complete, else it keeps
 * every byte (a write failure gives -2). */
ORRERY_API int ORRERY_CALL QV_ReplaceString_in_File(char *in_filename, char *str_start, char *str_end,
                                                    char *str_replace, char *out_filename, unsigned char mode);

/* ======================================================================
 * Strings: items, fields and declarations
 * ====================================================================== */

typedef struct QVParse_s {
    int numTotal;
    int numData; /* maintained by the caller */
    int numEachMaxStrLen;
    int numIndex;
    char **Str;
} QVParse_s;

/* Allocates a word list of numTotalData zeroed slots of numStrLen bytes each
 * (at least 1); numData (kept by the caller) and numIndex 0. A capacity below
 * 1 allocates nothing. An earlier list is not released: finish it first. An
 * allocation failure ends the process. */
ORRERY_API void ORRERY_CALL QVParse_Initialize(QVParse_s *p_list, int numTotalData, int numStrLen);
/* Releases the slots and the array when Str is not NULL, sets Str to NULL and
 * zeroes numTotal, numData and numEachMaxStrLen; otherwise (and for a NULL
 * p_list) does nothing. */
ORRERY_API void ORRERY_CALL QVParse_Finish(QVParse_s *p_list);
/* Copies str into slot index (0..numTotal-1), cut to numEachMaxStrLen - 1
 * bytes; any other index does nothing. numData is not changed: the caller sets
 * it. */
ORRERY_API void ORRERY_CALL QVParse_Add(QVParse_s *p_list, int index, char *str);
/* 1 when Str equals (byte for byte, case-sensitive) one of the first numData
 * slots, else 0. */
ORRERY_API int ORRERY_CALL QVParse_HasString_in_StringList(QVParse_s *p_list, char *Str);
/* StrOut receives StrIn with each word (a run of bytes that are not white
 * space) that is not in the list's first numData slots overwritten by spaces;
 * the length and every other byte stay (StrOut needs strlen(StrIn) + 1
 * bytes). 1 when a word was blanked, else 0. StrOut may be StrIn. */
ORRERY_API int ORRERY_CALL QVParse_SetSpace_for_NotExistWord_in_StringList(QVParse_s *p_list, char *StrIn,
                                                                           char *StrOut);
/* As QVParse_SetSpace_for_NotExistWord_in_StringList, blanking the words that
 * are in the list instead. StrOut needs strlen(StrIn) + 1 bytes and may be
 * StrIn. 1 when a word was blanked, else 0. */
ORRERY_API int ORRERY_CALL QVParse_SetSpace_for_ExistWord_in_StringList(QVParse_s *p_list, char *StrIn,
                                                                        char *StrOut);
/* The number of words in StrIn: runs of bytes that are not white space (bytes
 * from 0x80 up belong to words, so a Korean word counts). */
ORRERY_API int ORRERY_CALL QVParse_Count_StringItem(char *StrIn);
/* Range of word n (from 0) of StrIn: *StartIndex receives its first byte's
 * index, *EndIndex the index of the white byte after it (or the string's
 * length). 1 when found; 0 with both 0 when there is no word n (a negative n
 * included). */
ORRERY_API int ORRERY_CALL QVParse_GetIndex_nth_Item(char *StrIn, int n, int *StartIndex, int *EndIndex);
/* StrOut receives word n (from 0) of StrIn and 1; "" and 0 when there is no
 * word n. StrOut must hold the word's length + 1 bytes (1 byte without word
 * n): strlen(StrIn) + 1 bytes hold every case. StrOut may be StrIn. */
ORRERY_API int ORRERY_CALL QVParse_GetString_nth_Item(char *StrIn, char *StrOut, int n);
/* StrOut receives StrIn from the start of word n to the end of word m, the
 * white space between kept; without a word m, to the end of StrIn (trailing
 * white space kept); an m before n gives "". 1 when word n exists, else 0 with
 * "". StrOut must hold that text's length + 1 bytes: strlen(StrIn) + 1 bytes
 * hold every case. */
ORRERY_API int ORRERY_CALL QVParse_GetString_nth_to_mth_Item(char *StrIn, char *StrOut, int n, int m);
/* StrOut receives StrIn with the positions from StartIndex up to but not
 * including EndIndex set to TargetCh; the range is kept inside the string.
 * StrOut must hold strlen(StrIn) + 1 bytes, whatever the range. StrOut may be
 * StrIn. */
ORRERY_API void ORRERY_CALL QVStr_FillChar_for_IndexRange(char *StrIn, char *StrOut, char TargetCh, int StartIndex,
                                                          int EndIndex);
/* StrOut receives the bytes of StrIn from position StartIndex up to but not
 * including EndIndex, stopping at the terminator; an empty or inverted range
 * gives "". StrOut must hold the bytes copied and a terminator: 1 byte when
 * nothing is copied, otherwise the smaller of EndIndex and
 * strlen(StrIn), less StartIndex (0 when negative), plus 1; strlen(StrIn) + 1
 * bytes hold every case. StrOut may be StrIn. */
ORRERY_API void ORRERY_CALL QVStr_GetString_for_IndexRange(char *StrIn, char *StrOut, int StartIndex, int EndIndex);
/* Stores the index of the first byte of each word of str in IndexPos, at most
 * maxNumArr entries; returns the number of words, which may be larger. */
ORRERY_API int ORRERY_CALL QVStr_GetNumItem_in_String(char *str, int maxNumArr, int *IndexPos);
/* StrOut receives word Index by recorded start positions: from its position to
 * the next word's (or the end of StrIn), with all white space removed. With
 * maxNumArr > 0, IndexPos holds that many positions from
 * QVStr_GetNumItem_in_String; otherwise the positions of the first 100 words
 * are found here and IndexPos is not used (positions outside StrIn are taken
 * as its start or end). StrOut must hold the bytes from that position to the
 * next and a terminator, before the white space is removed: strlen(StrIn) +
 * 1 bytes hold every case. Returns 1, or 0 with "" when Index is outside. */
ORRERY_API int ORRERY_CALL QVStr_GetStr_in_String(char *StrIn, int Index, char *StrOut, int maxNumArr,
                                                  int *IndexPos);
/* The number of items in str: runs of printable ASCII bytes (0x21..0x7E);
 * every other byte, CP949 bytes included, separates them. */
ORRERY_API int ORRERY_CALL Count_item_in_string(char *str);
/* The number of colon bytes in str (not a position). */
ORRERY_API int ORRERY_CALL QV_Search_colon(char *str);
/* StrOut (12 bytes) receives the element-type name ("QVDT_USHORT" for
 * "unsigned short int") of a declaration that equals one of the fifteen plain
 * forms exactly: char, unsigned char, short [int], int, long [int], unsigned
 * short [int], unsigned [int], unsigned long [int], float, double. Anything
 * else (extra blanks, other case, a pointer) gives "". */
ORRERY_API void ORRERY_CALL QVParse_GetQVDTString_from_DeclarationString(char *StrIn, char *StrOut);
/* Value of the first (mode 0) or last (other modes) run of ASCII digits in
 * str, signs not included and saturated at 2147483647, with *begin_index and
 * *end_index receiving the indices of its first and last digit. Without a
 * digit: 0, and the indices are not written. */
ORRERY_API int ORRERY_CALL QVStr_Extract_IntNumber_in_String(char *str, int mode, int *begin_index, int *end_index);
/* str_out receives str_in with the bytes begin_index..end_index (both
 * included) replaced by app_num in decimal ("%d"); a begin_index of -1 (or
 * outside the string) gives a plain copy. str_out may be str_in and must hold
 * the result: strlen(str_in) less the bytes replaced, plus the digits of
 * app_num (at most 11, "-2147483648"), plus 1; strlen(str_in) + 12 bytes hold
 * every case. */
ORRERY_API void ORRERY_CALL QVStr_Append_IntNumber_in_String(char *str_out, char *str_in, int begin_index,
                                                             int end_index, int app_num);
/* Index just past the first occurrence of str in source (bytes,
 * case-sensitive), or -1 when there is none or str is empty. */
ORRERY_API int ORRERY_CALL QV_Move_String_Index_next_string(char *source, char *str);
/* val receives the rest of the line after the first occurrence of ItemName
 * anywhere in the text str (the name usually carries its separator: "Gain="),
 * without the line feed; a carriage return before it stays. A missing name
 * leaves val unchanged, so a default may be preset. val must hold the rest of
 * that line and a terminator: strlen(str) + 1 bytes hold every case. Returns
 * val. */
ORRERY_API char *ORRERY_CALL QV_GetStringItem_from_String(char *str, char *ItemName, char *val);
/* atoi of the value after ItemName in str (its first 255 bytes; saturated to
 * the 32-bit range): val when the name is missing or nothing follows it on its
 * line; text that is not a number gives 0. */
ORRERY_API long ORRERY_CALL QV_GetStringItem_long_from_String(char *str, char *ItemName, long val);
/* atof of the value after ItemName in str (its first 255 bytes): val when the
 * name is missing or nothing follows it on its line; text that is not a number
 * gives 0.0. */
ORRERY_API double ORRERY_CALL QV_GetStringItem_double_from_String(char *str, char *ItemName, double val);

/* ======================================================================
 * Strings: character conversions
 * ====================================================================== */

/* conv receives content escaped for a web page: line feed "<BR>", double quote
 * "&quot;", ampersand "&amp;", apostrophe "&#039;", less-than "&lt;",
 * greater-than "&gt;", and each further space of a run "&nbsp;" (looking back
 * from index 2 on). With mode not 0 existing markup is kept: a less-than sign
 * not followed by a space or line feed, with a greater-than sign after it, is
 * copied whole up to that sign. conv holds 6 bytes per byte of content plus 1.
 * Returns 1. */
ORRERY_API int ORRERY_CALL QVPHP_htmlentities(int mode, char *content, char *conv);
/* AscSym receives str with each line feed spelled "<LF>" and each carriage
 * return "<CR>"; it holds 4 bytes per byte of str plus 1. Returns AscSym. */
ORRERY_API char *ORRERY_CALL QV_Conv_String_to_ASCII_Symbol(char *str, char *AscSym);
/* dest receives src with the ASCII letters a..z made upper case (bytes
 * 0x61..0x7A, also where they are the second byte of a CP949 character); the
 * length stays, so dest must hold strlen(src) + 1 bytes. dest may be src. */
ORRERY_API void ORRERY_CALL QVStr_Uppercase(char *src, char *dest);
/* dest receives src with the ASCII letters A..Z made lower case (bytes
 * 0x41..0x5A, also where they are the second byte of a CP949 character); the
 * length stays, so dest must hold strlen(src) + 1 bytes. dest may be src. */
ORRERY_API void ORRERY_CALL QVStr_Lowercase(char *src, char *dest);
/* 1 when every byte of str is an ASCII digit (also for ""), else 0. */
ORRERY_API int ORRERY_CALL QVStr_isdigit(char *str);
/* Puts ch in front of str, in place; the buffer holds strlen(str) + 2
 * bytes. */
ORRERY_API void ORRERY_CALL QV_InsertChar_before_String(char *str, char ch);
/* str receives num in decimal, padded with leading '0' bytes to digit
 * characters (the zeros go before a minus sign: -5 with 4 gives "00-5"); a
 * longer text is not cut. str must hold the greater of digit and the length
 * of num's text (at most 11, "-2147483648"), plus 1 bytes: the greater of
 * digit and 11, plus 1, hold every case. Returns str. */
ORRERY_API char *ORRERY_CALL QVStr_GenNumString(char *str, int num, int digit);

/* ======================================================================
 * Strings: paths and file names (backslash separator)
 *
 * Paths are taken apart as text; the file system is not asked. The only
 * separator is the backslash, and no CP949 character contains one.
 * ====================================================================== */

/* path receives full_path before its last backslash, which is left out;
 * without a backslash, all of full_path (strlen(full_path) + 1 bytes hold
 * it). path may be full_path. */
ORRERY_API void ORRERY_CALL QV_Get_Path(char *full_path, char *path);
/* dir receives path up to and including its last backslash; "" when there is
 * none (strlen(path) + 1 bytes hold it). dir may be path. */
ORRERY_API void ORRERY_CALL QV_GetDirectoryName_Only(char *path, char *dir);
/* As QV_GetDirectoryName_Only; with mode 0 a final backslash, and one more
 * directly before it, is then removed (a file in the root of drive C gives
 * "C:"). Other modes keep it. dir needs strlen(path) + 1 bytes at most and
 * may be path. */
ORRERY_API void ORRERY_CALL QV_GetDirectoryName_Only2(char *path, char *dir, int mode);
/* filename receives the last component of path (the text after its last
 * backslash); filename may be path. A path longer than 259 bytes gives "".
 * filename must hold that component and a terminator: strlen(path) + 1
 * bytes, and never more than 260, hold every case. Returns filename. */
ORRERY_API char *ORRERY_CALL QV_Extract_Filename_only(char *path, char *filename);
/* filename receives the last component of path (the text after its last
 * backslash); filename may be path. A path longer than 259 bytes gives "".
 * filename must hold that component and a terminator: strlen(path) + 1
 * bytes, and never more than 260, hold every case. */
ORRERY_API void ORRERY_CALL Extract_Filename_only(char *path, char *filename);
/* reducePath receives path shortened for display: with limit the greater of
 * num and the file name's length + 6, a longer path becomes its first 3 bytes,
 * "..." and its last limit - 6 bytes (exactly limit bytes, the file name
 * whole); a path of at most limit bytes is copied. reducePath must hold the
 * smaller of strlen(path) and limit, plus 1 bytes: strlen(path) + 1 bytes
 * hold every case. */
ORRERY_API void ORRERY_CALL QV_Reduce_Pathname(char *path, int num, char *reducePath);
/* reducePath receives path shortened to num bytes regardless of the file name:
 * its first 7 bytes, "..." and its last num - 10 bytes; a path of at most num
 * bytes is copied. With num below 10 the result is the first num bytes of that
 * head ("" for a negative num). reducePath must hold the smaller of
 * strlen(path) and num (0 when negative), plus 1 bytes: strlen(path) + 1
 * bytes hold every case. */
ORRERY_API void ORRERY_CALL QV_Reduce_Pathname2(char *path, int num, char *reducePath);
/* ext receives the extension of the last component of filename, from its last
 * dot to the end, dot included (a dot that starts the component does not
 * count); "" when there is none or filename is longer than 259 bytes. ext
 * must hold the extension and a terminator: strlen(filename) + 1 bytes, and
 * never more than 260, hold every case. Returns ext. */
ORRERY_API char *ORRERY_CALL QV_Get_FileExtension(char *filename, char *ext);
/* Replaces, in place, the extension of the last component of filename by ext
 * (any text, the dot written by the caller: "a.txt" with ".bak" gives
 * "a.bak"), or appends ext when there is none. An empty filename, one longer
 * than 259 bytes, or a result longer than 259 bytes is left unchanged; the
 * buffer must hold the result: strlen(filename) + strlen(ext) + 1 bytes, and
 * never more than 260, hold every case (nothing is written when the result
 * would be longer). Returns filename. */
ORRERY_API char *ORRERY_CALL QV_change_extension(char *filename, char *ext);

/* ======================================================================
 * Strings: UTF-16 little-endian text files
 * ====================================================================== */

/* Reads the next 16-bit unit (two bytes, low byte first) from fp, opened in
 * binary mode: the unit, or -1 at the end of the file, on a lone last byte or
 * on a read error (a unit 0xFFFF also reads as -1). */
ORRERY_API short ORRERY_CALL QV_fgetc_w(FILE *fp);
/* Writes ch to fp as two bytes, low byte first, and returns ch; write errors
 * are not reported. */
ORRERY_API short ORRERY_CALL QV_fputc_w(short ch, FILE *fp);
/* Target (strlen(Src) + 1 units) receives Src widened byte by byte, without
 * code-page conversion, and a 0 unit: bytes 0x80..0xFF become 0xFF80..0xFFFF,
 * so only ASCII keeps its meaning. */
ORRERY_API void ORRERY_CALL QV_strcpy_w_Temp(short *Target, char *Src);
/* Writes str to fp converted from the system code page (CP949 on Linux) to
 * UTF-16 units, low byte first, cut after 1024 units; no terminator or
 * byte-order mark is written. */
ORRERY_API void ORRERY_CALL QV_fputs_w_Temp(char *str, FILE *fp);
/* QV_ReplaceString_in_File on UTF-16 little-endian files: the units read are
 * compared with the markers widened as QV_strcpy_w_Temp does (so markers match
 * only as ASCII), and the replacement and kept markers are written converted
 * as QV_fputs_w_Temp does. A lone last byte is dropped and a unit 0xFFFF ends
 * the input; a byte-order mark is copied like any unit. Results as
 * QV_ReplaceString_in_File. */
ORRERY_API int ORRERY_CALL QV_ReplaceString_in_File_w(char *in_filename, char *str_start, char *str_end,
                                                      char *str_replace, char *out_filename, unsigned char mode);

/* ======================================================================
 * Numbers: sorting
 * ====================================================================== */

/* Ranks the n values of Orgarr without moving them: Orgindx (n ints) receives
 * their zero-based positions in ascending order of value, or descending when
 * mode is 1. Equal values of an array of at most 7 keep their input order
 * (reversed when descending). 1 when complete; 0 when n < 1 (nothing written)
 * or when the fixed work stack overflowed (Orgindx then holds a complete,
 * partly ordered permutation; it cannot happen below 2^28 values). */
ORRERY_API int ORRERY_CALL QV_Indexing_double(int mode, int n, double *Orgarr, int *Orgindx);
/* QV_Indexing_double for 32-bit long values: Orgindx receives the ranking of
 * the n values (mode 1 descending, else ascending). 1 when complete; 0 when
 * n < 1 (nothing written) or the work stack overflowed. */
ORRERY_API int ORRERY_CALL QV_Indexing_long(int mode, int n, long *Orgarr, int *Orgindx);
/* QV_Indexing_double for int values: Orgindx receives the ranking of the n
 * values (mode 1 descending, else ascending). 1 when complete; 0 when n < 1
 * (nothing written) or the work stack overflowed. */
ORRERY_API int ORRERY_CALL QV_Indexing_int(int mode, int n, int *Orgarr, int *Orgindx);
/* Sorts numArg (1..20) double * arrays of Length elements, passed after
 * Length, together: the first is the key, ranked as QV_Indexing_double does
 * (mode 1 descending, else ascending), and every array receives the key's
 * permutation. A numArg outside 1..20 or a Length below 1 changes nothing.
 * Returns 0. */
ORRERY_API int ORRERY_CALL QV_Sort_doubleArray(int mode, int numArg, int Length, ...);
/* As QV_Sort_doubleArray for numArg (1..20) int * arrays of Length elements,
 * ranked by the first as QV_Indexing_int does. A numArg outside 1..20 or a
 * Length below 1 changes nothing. Returns 0. */
ORRERY_API int ORRERY_CALL QV_Sort_intArray(int mode, int numArg, int Length, ...);
/* Widens *max and *min, which the caller presets, by the num_data elements at
 * ptr of the type mode names (1 signed char, 2 and 3 int, 4 float, 5 double),
 * each widened to double and compared strictly. Another mode, or a num_data
 * below 1, changes nothing. */
ORRERY_API void ORRERY_CALL Find_Max_Min_value(void *ptr, int mode, int num_data, double *max, double *min);

/* ======================================================================
 * Numbers: interpolation, units, bits and small values
 * ====================================================================== */

/* The y at x_value by linear interpolation in the Num points (x[i], y[i]); x
 * must hold its smallest value first and its largest last (inner points may be
 * unsorted). An x equal to x_value gives its y; inside, the nearest lower and
 * upper x are used; outside, the end segment is extended (equal x there give
 * an infinite or NaN result). One point gives y[0], none gives 0. */
ORRERY_API double ORRERY_CALL QV_LinearInterp(double *x, double *y, int Num, double x_value);
/* The x at which y, scanned from point 0, first passes y_value: linear between
 * point 0 and the first point on the other side of y_value. y[0] equal to
 * y_value gives x[0]; a y_value never passed gives x[Num-1] when y[0] lies
 * above it, x[0] when below. Num below 1 gives 0. */
ORRERY_API double ORRERY_CALL QV_LinearInterp_NotSortedArrayY(double *x, double *y, int Num, double y_value);
/* Scales val to an SI prefix and returns it, the prefix chosen by |val|: a
 * below 1e-15, then f, p, n, micro (the CP949 bytes A5 EC) and m by factors of
 * 1000, none from 1 up to 1000 (and for 0 and NaN), then k, M, G, T, P, and E
 * from 1e18. unit receives the prefix and base_unit, in square brackets when
 * mode is not 0, and holds strlen(base_unit) + 5 bytes. */
ORRERY_API double ORRERY_CALL QV_Adj_val_unit(double val, char *base_unit, char *unit, int mode);
/* The smallest int not below val; values beyond the int range saturate and NaN
 * gives 0. */
ORRERY_API int ORRERY_CALL QV_ceil(double val);
/* A number made from the bytes of str, each taken as signed: 0 for "", else
 * 1 + twice byte 1 + the sum of bytes 2 onward (byte 0 does not count; wraps
 * at 32 bits). */
ORRERY_API int ORRERY_CALL QV_ThinkVal(char *str);
/* The red part of a colour 0xRRGGBB: bits 16..23, 0..255. */
ORRERY_API int ORRERY_CALL QV_GetR(int color);
/* The green part of a colour 0xRRGGBB: bits 8..15, 0..255. */
ORRERY_API int ORRERY_CALL QV_GetG(int color);
/* The blue part of a colour 0xRRGGBB: bits 0..7, 0..255. */
ORRERY_API int ORRERY_CALL QV_GetB(int color);
/* Sets bit (0..7, 0 the least significant) of *val when flag is 1 and clears
 * it for any other flag; a bit outside 0..7 changes nothing. */
ORRERY_API void ORRERY_CALL QV_SetBit_uc(unsigned char *val, int bit, int flag);
/* 1 when bit (0..7) of val is set, else 0 (also for a bit outside 0..7). */
ORRERY_API int ORRERY_CALL QV_GetBit_uc(unsigned char val, int bit);
/* Sets bit (0..15) of *val when flag is 1 and clears it for any other flag; a
 * bit outside 0..15 changes nothing. */
ORRERY_API void ORRERY_CALL QV_SetBit_us(unsigned short *val, int bit, int flag);
/* 1 when bit (0..15) of val is set, else 0 (also for a bit outside 0..15). */
ORRERY_API int ORRERY_CALL QV_GetBit_us(unsigned short val, int bit);
/* Exchanges *a and *b. */
ORRERY_API void ORRERY_CALL QV_Swap_int(int *a, int *b);
/* Exchanges *a and *b. */
ORRERY_API void ORRERY_CALL QV_Swap_double(double *a, double *b);
/* Exchanges bytes 0..n-1 of a and b and terminates both at n, so both end up n
 * bytes long at most; an n of -1 takes the longer string's length, other
 * negative values empty both. Both buffers hold at least n + 1 bytes. */
ORRERY_API void ORRERY_CALL QV_Swap_String(char *a, char *b, int n);

/* ======================================================================
 * Numbers: base-560 numerals and PC identifiers
 * ====================================================================== */

/* Prepares the digit look-up of the base-560 numerals. Every QVSys560_
 * function does so itself, so a call is never required. */
ORRERY_API void ORRERY_CALL QVSys560_Initialize(void);
/* The digit 0..559 of a syllable code (its two CP949 bytes read as a
 * little-endian 16-bit value: 0xA1B0 is digit 0), or -1 when the code is no
 * digit. */
ORRERY_API int ORRERY_CALL QVSys560_FindIndex(short val);
/* str (3 bytes) receives the two CP949 bytes of digit sys560num and a
 * terminator; a digit outside 0..559 gives "". */
ORRERY_API void ORRERY_CALL QVSys560_GetSys560Char(short sys560num, char *str);
/* Reverses the first num entries of ArrShort in place. */
ORRERY_API void ORRERY_CALL QVSys560_FlipShortArray(short *ArrShort, int num);
/* sys560num receives the base-560 digits of val_ui, least significant first
 * (at most 4 entries; 0 gives the one digit 0); the count is stored in *n and
 * returned. */
ORRERY_API int ORRERY_CALL QVSys560_ui_to_Sys560Number(unsigned int val_ui, short *sys560num, int *n);
/* str (2 n + 1 bytes) receives the syllables of the n digits of sys560num,
 * most significant (entry n-1) first; entries outside 0..559 add nothing.
 * Returns 1. */
ORRERY_API int ORRERY_CALL QVSys560_Sys560Number_to_String(short *sys560num, int n, char *str);
/* Reads str as two-byte units (a last odd byte is ignored) and stores their
 * syllable codes in sys560num, last unit first, followed by a 0 entry
 * (units + 1 entries); no unit is checked here. Stores the unit count in *n
 * and returns it. */
ORRERY_API int ORRERY_CALL QVSys560_String_to_Sys560Number(char *str, short *sys560num, int *n);
/* *val receives the value of the n syllable codes of sys560num, least
 * significant first, modulo 2^32 (for an n of 0 the value is 0), and the
 * result is 1. A code that is no digit gives 0 in *val and the result 0. */
ORRERY_API int ORRERY_CALL QVSys560_Sys560Number_to_ui(short *sys560num, int n, unsigned int *val);
/* str (9 bytes) receives the numeral of val: at most 4 syllables, most
 * significant first, never beginning with the zero digit except for 0 itself.
 * Returns 1. */
ORRERY_API int ORRERY_CALL QVSys560_ui_to_String(unsigned int val, char *str);
/* *val receives the value of the numeral text str (a last odd byte ignored;
 * modulo 2^32) and the result is 1 ("" gives 0). A unit that is no digit gives
 * 0 in *val and the result 0. */
ORRERY_API int ORRERY_CALL QVSys560_String_to_ui(char *str, unsigned int *val);
/* strPCID (18 bytes) receives the PC identifier of the adapter address strMAC:
 * the numerals of its first three and last three bytes joined by '-'. strMAC
 * holds hexadecimal pairs (either case) at positions 0, 3, 6, 9, 12 and 15
 * once white space is removed; the separators are not looked at. Fewer than 17
 * or more than 31 bytes besides white space, or a pair that is not
 * hexadecimal, give "". */
ORRERY_API void ORRERY_CALL QV_Conv_MAC_to_PCID(char *strMAC, char *strPCID);
/* As QV_Conv_MAC_to_PCID, followed by "(check)" with check = ((hi mod
 * 97) + (lo mod 97)) mod 97 of the two halves; strPCID holds 18 bytes. A
 * malformed address gives "". */
ORRERY_API void ORRERY_CALL QV_Conv_MAC_to_PCID_with_Check(char *strMAC, char *strPCID);
/* strMAC (18 bytes) receives the address "XX-XX-XX-XX-XX-XX" (upper case) of a
 * PC identifier without check, and the result is 1. No '-', a half longer than
 * 11 bytes or one that is no numeral (so also an identifier with a check)
 * gives 0 and "". */
ORRERY_API int ORRERY_CALL QV_Conv_PCID_to_MAC(char *strPCID, char *strMAC);
/* As QV_Conv_PCID_to_MAC, also accepting an identifier followed by "(check)":
 * 1 when there is no check or it matches; 0 and "" when it does not match or
 * holds no number, when a half is no numeral, or when strPCID is longer than
 * 51 bytes. */
ORRERY_API int ORRERY_CALL QV_Conv_PCID_to_MAC_with_Check(char *strPCID, char *strMAC);

/* ======================================================================
 * Date and time
 * ====================================================================== */

typedef struct QV_DATETIME {
    unsigned short year;
    signed char month;
    signed char day;
    signed char hour;
    signed char minute;
    signed char second;
    long ltime;
} QV_DATETIME;

typedef struct QV_DATETIME2 {
    unsigned short year;
    signed char month;
    signed char day;
    signed char hour;
    signed char minute;
    signed char second;
    signed char wday;
    unsigned short yday;
    signed char isdst;
} QV_DATETIME2;

/* Fills year..second of qvt with the local broken-down time of the calendar
 * time ltime (seconds, as time() gives them); qvt->ltime is not changed. A
 * time the platform cannot convert, or whose year does not fit 16 bits, leaves
 * the record unchanged. */
ORRERY_API void ORRERY_CALL QV_DATETIME_Get(QV_DATETIME *qvt, long ltime);
/* As QV_DATETIME_Get with the broken-down time in UTC: fills year..second,
 * leaves qvt->ltime, and leaves the record unchanged for a time that cannot be
 * converted. */
ORRERY_API void ORRERY_CALL QV_DATETIME_GetUTC(QV_DATETIME *qvt, long ltime);
/* Stores the current time() in qvt->ltime, then fills year..second with its
 * local time as QV_DATETIME_Get does. */
ORRERY_API void ORRERY_CALL QV_DATETIME_Get_Current(QV_DATETIME *qvt);
/* Stores the current time() in qvt->ltime, then fills year..second with its
 * UTC time as QV_DATETIME_GetUTC does. */
ORRERY_API void ORRERY_CALL QV_DATETIME_GetUTC_Current(QV_DATETIME *qvt);
/* Sets year..second of qvt to 0; ltime keeps its value. */
ORRERY_API void ORRERY_CALL QV_DATETIME_Reset(QV_DATETIME *qvt);
/* str receives the record as text by mode: 0 "%04d-%02d-%02d" (year, month,
 * day), 1 the date with the Korean year, month and day words (CP949), 10
 * "%02d:%02d:%02d" (hour, minute, second), 20 both numeric, 21 the Korean date
 * and the time. Mode 30 uses the text str holds on entry as the format for
 * year, month, day, hour, minute and second; a format longer than 99
 * characters or with conversions other than int ones (%d %i %u %x %X %o %c
 * with flags, width and precision) leaves str unchanged. Other modes leave str
 * unchanged. str must hold, with its terminator, 16 bytes for mode 0, 22 for
 * mode 1, 15 for mode 10, 31 for mode 20 and 37 for mode 21 (the texts of
 * records whose fields are in range are shorter: 11, 20 and 20 bytes for
 * modes 0, 10 and 20), and 700 bytes for mode 30 (99 characters of format,
 * each conversion at most 99 wide). */
ORRERY_API void ORRERY_CALL QV_DATETIME_Generate_String(QV_DATETIME *qvt, char *str, int mode);
/* Fills every field of qvt with the local broken-down time of ltime (isdst 1,
 * 0, or -1 when unknown). A time the platform cannot convert, or whose year
 * does not fit 16 bits, leaves the record unchanged. */
ORRERY_API void ORRERY_CALL QV_DATETIME2_Get(QV_DATETIME2 *qvt, long ltime);
/* Sets every field of qvt to 0. */
ORRERY_API void ORRERY_CALL QV_DATETIME2_Reset(QV_DATETIME2 *qvt);
/* Writes the num records of qvt at the stream's position in their 7-byte file
 * form: year (2 bytes, low byte first), month, day, hour, minute, second;
 * ltime is not stored and there is no header. Returns num; num - 1 when the
 * last field of a record fails (writing stops there). A num of 0 or less
 * writes nothing and returns num. */
ORRERY_API int ORRERY_CALL fwrite_QV_DATETIME(QV_DATETIME *qvt, int num, FILE *Stream);
/* Reads num records in the 7-byte file form of fwrite_QV_DATETIME into qvt;
 * ltime is neither read nor changed. Returns num; num - 1 when the stream ends
 * or fails inside a record (the fields read so far are kept). A num of 0 or
 * less reads nothing and returns num. */
ORRERY_API int ORRERY_CALL fread_QV_DATETIME(QV_DATETIME *qvt, int num, FILE *Stream);
/* Writes the num records of qvt at the stream's position in their 11-byte file
 * form: year (2 bytes, low byte first), month, day, hour, minute, second,
 * wday, yday (2 bytes, low byte first), isdst. Returns num; num - 1 when the
 * last field of a record fails (writing stops there). */
ORRERY_API int ORRERY_CALL fwrite_QV_DATETIME2(QV_DATETIME2 *qvt, int num, FILE *Stream);
/* Reads num records in the 11-byte file form of fwrite_QV_DATETIME2 into qvt.
 * Returns num; num - 1 when the stream ends or fails inside a record (the
 * fields read so far are kept). */
ORRERY_API int ORRERY_CALL fread_QV_DATETIME2(QV_DATETIME2 *qvt, int num, FILE *Stream);

/* The day of the week, 0 (Sunday) to 6, of year, month, day; a month or day
 * out of range rolls over as mktime does (month 13 of 2006 is January 2007,
 * day 0 the last of the month before). Dates the platform cannot represent are
 * computed by calendar arithmetic. */
ORRERY_API int ORRERY_CALL QV_GetWeekday(int year, int month, int day);
/* The packed date year * 10000 + month * 100 + day (20061105 for 5 November
 * 2006); the parts are not checked and the sum wraps at 32 bits. */
ORRERY_API long ORRERY_CALL QV_Calc_Integrated_YMD(int year, int month, int day);
/* Splits a packed date: *day = iymd mod 100, *month = (iymd / 100) mod 100,
 * *year = iymd / 10000, truncating toward zero. */
ORRERY_API void ORRERY_CALL QV_Extract_YMD_from_Integrated_YMD(long iymd, int *year, int *month, int *day);
/* The time of day in hours as a double: hour + min / 60 + sec / 3600. */
ORRERY_API double ORRERY_CALL QV_Calc_Htime(int hour, int min, int sec);
/* The same as Extract_HMS_from_Htime: splits Htime into whole hours, minutes
 * and seconds. */
ORRERY_API void ORRERY_CALL QV_Extract_HMS_from_Htime(double Htime, int *hour, int *min, int *sec);
/* Splits Htime (hours) into whole hours, minutes and seconds, truncating
 * toward zero with a guard of 0.001 minute and 0.001 second, so every whole
 * time of day survives QV_Calc_Htime and back; fractions of a second are cut.
 * Values beyond the int range saturate; NaN gives 0. */
ORRERY_API void ORRERY_CALL Extract_HMS_from_Htime(double Htime, int *hour, int *min, int *sec);
/* The time of day in seconds: hour * 3600 + min * 60 + sec (wrapping at 32
 * bits). */
ORRERY_API int ORRERY_CALL QV_Calc_Stime(int hour, int min, int sec);
/* Splits Stime (seconds): *sec = Stime mod 60, *min = (Stime / 60) mod 60,
 * *hour = Stime / 3600, truncating toward zero; hours are not reduced to a day
 * (90061 gives 25, 1, 1). */
ORRERY_API void ORRERY_CALL QV_Extract_HMS_from_Stime(long Stime, int *hour, int *min, int *sec);
/* Decimal degrees of an angle: degree + minute / 60 + second / 3600. */
ORRERY_API double ORRERY_CALL QV_Calc_LonLatDegree(int degree, int minute, double second);
/* Splits decimal degrees into whole degrees and minutes (truncated toward
 * zero) and the remaining seconds as a double, without rounding (10.35 gives
 * 10, 20 and 59.99999...). Values beyond the int range saturate; NaN gives
 * 0. */
ORRERY_API void ORRERY_CALL QV_Extract_DMS_from_LonLatDegree(double lonlatDegree, int *degree, int *minute,
                                                             double *second);
/* StrDate receives the Korean date of newtime in CP949: the year
 * (tm_year + 1900, padded with spaces to four places), the month
 * (tm_mon + 1) and the day, each followed by its Korean word (2 bytes) and a
 * space, then the Korean name of weekday tm_wday (6 bytes; 0 Sunday; nothing
 * for a value outside 0..6). The year and month wrap to the int range and
 * each of the three numbers takes at most 11 characters ("-2147483648"), so
 * StrDate must hold 49 bytes for any newtime, terminator included; a year
 * of 0..9999 with a month of 1..99 and a day of 1..99 (every ordinary date)
 * fits in 24 bytes. */
ORRERY_API void ORRERY_CALL QV_Generate_Date_string(struct tm *newtime, char *StrDate);
/* StrTime receives "%02d:%02d:%02d" of newtime's hour, minute and second.
 * StrTime must hold 9 bytes when each field is 0..99 (every ordinary time),
 * and 36 bytes for any fields (each number at most 11 characters,
 * "-2147483648"), terminator included. */
ORRERY_API void ORRERY_CALL QV_Generate_Time_string(struct tm *newtime, char *StrTime);
/* filename receives the format form filled by mode: 0 year, month, day; 1
 * hour, minute, second; 2 all six, as ints (a file name:
 * "%04d%02d%02d_%02d%02d%02d.txt" with mode 2). form may hold at most that
 * many conversions, int ones only (%d %i %u %x %X %o %c with flags, width and
 * precision). An unsuitable form, another mode, or a result longer than 99
 * bytes leaves filename unchanged: filename needs 100 bytes. Returns
 * filename. */
ORRERY_API char *ORRERY_CALL QV_GenString_by_DateTime(char *filename, char *form, int mode, int year, int month,
                                                      int day, int hour, int minute, int second);
/* QV_GenString_by_DateTime with the current local date and time; filename is
 * left unchanged when the clock cannot be read. filename needs 100 bytes, as
 * for QV_GenString_by_DateTime. Returns filename. */
ORRERY_API char *ORRERY_CALL QV_GenString_by_CurrDateTime(char *filename, char *form, int mode);
/* str (40 bytes: the text and its terminator never take more, for any sec)
 * receives the duration sec as text from its largest non-zero unit (days,
 * hours, minutes, seconds) down, the smaller units always printed: mode 0 with
 * Korean unit words and the seconds as "%g", mode 1 with shorter Korean words,
 * mode 2 as a clock "h:mm:ss" (a day count with the Korean day word first;
 * "%06.3f" seconds when there is a fraction; "%g" below a minute). Beyond the
 * int range sec saturates to 2147483647 or -2147483648 seconds, its fraction
 * with it; NaN seconds print as nan. Other modes write nothing. Returns 1. */
ORRERY_API int ORRERY_CALL QVStr_GenString_Time_by_seconds(char *str, double sec, int mode);
/* Output receives the Korean name (CP949, at most 6 bytes and the terminator)
 * of the 16-point compass sector of winddirect degrees (0 north, clockwise,
 * sectors of 22.5 degrees centred on the points; 348.75 and above is north
 * again). -33.75 and below, or NaN, gives "". */
ORRERY_API void ORRERY_CALL QV_GenStr_WindDirection(double winddirect, char *Output);

/* ======================================================================
 * Files
 * ====================================================================== */

/* The size in bytes of the file filename, also stored in *fsize; -1 when it
 * is no regular file that can be opened for reading (missing, no right, a
 * directory, a FIFO, a device), and when its size is beyond what a long
 * holds (2 GiB or more in the 32-bit DLL), with *fsize unchanged. Answers at
 * once: it never waits for a FIFO's writer or a device. */
ORRERY_API long ORRERY_CALL QV_GetFileSize(char *filename, long *fsize);
/* 1 when filepath is a regular file that can be opened for reading (an
 * empty file and one of any size count), else 0: a directory, a FIFO or a
 * device is no file. Answers at once. */
ORRERY_API int ORRERY_CALL QVFile_isExist(char *filepath);
/* The length in bytes of the file of the open stream fp; the stream position
 * is unchanged. */
ORRERY_API long ORRERY_CALL QV_Get_FileLength(FILE *fp);
/* The unsigned little-endian value of byte (1..4) bytes read at the current
 * position + offset (offset may be negative), zero-extended. 0 when the bytes
 * cannot all be read there (past the end; before the start or beyond the
 * largest position a long holds, with nothing read), and for a byte count
 * outside 1..4 (nothing is read). The stream position is unchanged. */
ORRERY_API long ORRERY_CALL QV_Get_File_val_cap(FILE *fp, int byte, long offset);
/* Reads BufferSize bytes into Buffer (the caller's, at least BufferSize
 * bytes) from byte BlockSize * nBlock of the file; BlockSize only places the
 * start. 1 when the seek succeeded and all of them were read, else 0 (a block
 * past the end, a negative or unreachable start, a negative BufferSize). The
 * stream is left after the transfer. */
ORRERY_API int ORRERY_CALL QV_Get_FileBlock(FILE *fp, int BlockSize, int nBlock, unsigned char *Buffer,
                                            int BufferSize);
/* Writes BufferSize bytes of Buffer at byte BlockSize * nBlock of the file.
 * 1 when the seek succeeded and all of them were written, else 0; the stream
 * is left after the transfer. */
ORRERY_API int ORRERY_CALL QV_Put_FileBlock(FILE *fp, int BlockSize, int nBlock, unsigned char *Buffer,
                                            int BufferSize);
/* Reads n elements of size bytes, one after another, into buff (at least
 * size * n bytes) from the current position + offset. Returns size * n with
 * the position restored; 0 when the file ends first (the bytes read stay in
 * buff, the position is not restored); 0 with nothing read and the position
 * unchanged when the start cannot be reached (before the start of the file,
 * beyond the largest position a long holds), when size or n is below 1, and
 * when size * n exceeds what a long holds. */
ORRERY_API long ORRERY_CALL QV_Fread_Offset(void *buff, int size, long n, FILE *fp, long offset);
/* 1 when path names an existing file that is not a directory, else 0
 * (missing, a directory, NULL). */
ORRERY_API int ORRERY_CALL QV_isFile(char *path);
/* 1 when path names an existing directory, else 0. */
ORRERY_API int ORRERY_CALL QV_isDirectory(char *path);
/* The same as QV_isDirectory. */
ORRERY_API int ORRERY_CALL QV_isFolder(char *path);
/* 1 when the directory path exists or has just been created (one level: its
 * parent must exist), else 0; a file of that name gives 0. */
ORRERY_API int ORRERY_CALL QV_ConfirmDirectory(char *path);
/* The same as QV_ConfirmDirectory. */
ORRERY_API int ORRERY_CALL QV_ConfirmFolder(char *path);
/* Renames filepath to its backup name filepath + ".bak". 2 when filepath does
 * not exist as a file for QVFile_isExist (nothing is asked, nothing moves, and
 * a FIFO or a device there is never waited on); 1 when renamed; 0 otherwise. An existing
 * backup is replaced when flag_overwrite is not 0; with 0 the user is asked
 * first (a Korean yes/no question naming the backup file), and any answer
 * but yes gives 0 with both files untouched. 0 also when the backup
 * path would be longer than 259 bytes (nothing happens), and when a rename
 * fails: the old backup is set aside (as filepath + ".bak.old", or with a
 * number after it when that name is taken) until filepath has taken its
 * name, then removed, so after a failed rename both files are where they
 * were. Where that name would be longer than 259 bytes, the old backup is
 * deleted first instead (0 when it cannot be), and a failed rename then
 * leaves no backup. */
ORRERY_API int ORRERY_CALL QVFile_MoveBak(char *filepath, int flag_overwrite);
/* Replaces the text of the text box control of panel by the text of the file
 * filename (read in text mode); the control is hidden while it fills and gets
 * its visibility back. The box's lines are the text cut at each line feed.
 * 1; 0 when filename is no regular file that can be opened (missing, a
 * directory, a FIFO, a device: told at once) or cannot be read to its end,
 * and the text box is then left as it was. */
ORRERY_API int ORRERY_CALL QV_Write_TextFile_to_TextBox(int panel, int control, char *filename);
/* As QV_Write_TextFile_to_TextBox, adding the file's text after the text
 * box's present text. 1; 0 as QV_Write_TextFile_to_TextBox, with the text box
 * left as it was. */
ORRERY_API int ORRERY_CALL QV_Append_TextFile_to_TextBox(int panel, int control, char *filename);
/* Writes the lines of the text box to output_filename in text mode, joined by
 * line ends, without a final one, replacing the file as a whole (a failure
 * leaves an existing file as it was). Returns the number of lines (an empty
 * text box gives an empty file and 0); 0 when the file cannot be written (a
 * device name such as NUL or COM1 in the DLL is no file to replace), and
 * 0 with nothing written when a line is longer than 1023 bytes. */
ORRERY_API int ORRERY_CALL QV_Write_TextBox_to_TextFile(int panel, int control, char *output_filename);
/* Creates (or rewrites) in the current directory the marker file
 * "yyyymmdd_hhmmss_Debug_pos_M.txt" of the present local time, M being mode
 * printed with "%lg" (3.5, -2), holding mode truncated toward zero as "%d"
 * without a line end. Whatever is found under that name (a symbolic or hard
 * link, a FIFO, an older marker) is replaced by the new file as a whole,
 * never written through or waited on, so no file elsewhere changes. A file
 * that cannot be written is ignored; nothing is reported. */
ORRERY_API void ORRERY_CALL QVProc_SaveDebugFlagFile(double mode);

/* ======================================================================
 * Process and machine services
 * ====================================================================== */

typedef struct QV_NetInfo {
    char IPAddress[16];  /* dotted decimal */
    char MACAddress[18]; /* "%02X-%02X-%02X-%02X-%02X-%02X" */
} QV_NetInfo;

typedef struct QVMonitor_s {
    int ID;
    int numColorBits;
    int Height;
    int Width;
    int Top;
    int Left;
} QVMonitor_s;

typedef struct QVMonitorList_s {
    int numTotal;
    int numData;
    int numIndex;
    QVMonitor_s *Monitor; /* numTotal + 1 records */
    int Top;
    int Left;
    int Height; /* greatest bottom edge */
    int Width;  /* greatest right edge */
} QVMonitorList_s;

/* Returns when no other instance of this program (the same executable file)
 * runs; this process is then the running instance until it ends. Otherwise,
 * after a message box titled "ChkAppInstance", it ends the process: exit code
 * 0 for a second instance ("Prevent duplicate instance"), -1 when the check
 * itself fails ("Out of memory, or not Win 2000/NT/9x"). In Windows the
 * running instance's window is brought to the front.
 * Linux: the instance holds a lock file in a folder only its user may enter:
 * $XDG_RUNTIME_DIR when it is a directory of the user's with mode 0700, else
 * orrery-<uid> in the temporary directory ($TMPDIR or /tmp), made with mode
 * 0700 when missing. When that folder is not a directory of the user's with
 * mode 0700, or the lock file is not a regular
 * file of the user's (a link, a pipe, a directory, another user's file), the
 * check fails: nothing another user plants there counts as an instance. */
ORRERY_API void ORRERY_CALL QV_Check_DualAppInstance(void);
/* 1 when another instance of this program runs, after telling the user so in
 * a Korean message box; else 0, and this process is then the running
 * instance. A failed check (see QV_Check_DualAppInstance) shows a Korean
 * memory-error message and gives 0. Never ends the process. */
ORRERY_API int ORRERY_CALL QV_Check_DualAppInstance2(void);
/* str (at least 18 bytes) receives the first network adapter's hardware
 * address as "%02X-%02X-%02X-%02X-%02X-%02X" and the result is 1; 0 with
 * "00-00-00-00-00-00" when there is no adapter. Linux takes the adapters
 * other than loopback that have a hardware address, network cards before
 * virtual interfaces, then by interface index. */
ORRERY_API int ORRERY_CALL QV_GetMAC(char *str);
/* Fills netinfo with the first network adapter's IPv4 address text ("0.0.0.0"
 * when it has none) and its hardware address as QV_GetMAC writes it. Returns
 * 1; 0 with "0.0.0.0" and "00-00-00-00-00-00" when there is no adapter. */
ORRERY_API int ORRERY_CALL QV_GetAdaptersInfo(QV_NetInfo *netinfo);
/* mode 1 makes the program ExeFileName of the program's directory start with
 * the system, with the arguments Opt (Windows command-line form; NULL is
 * empty); any other mode removes the entry RegKeyName, whatever the other
 * arguments are.
 * Windows: the string value RegKeyName of the key
 * HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\run, set to
 * the quoted full path, one space and Opt. Linux: the desktop entry RegKeyName.desktop in the
 * autostart folder /etc/xdg/autostart (ORRERY_AUTOSTART_DIR overrides it),
 * whose Exec runs the full path with the arguments of Opt, each quoted for the
 * entry, so no text in Opt or the path can run another command.
 * Nothing changes without the right to write there, for a name longer than
 * 99 bytes, a directory or full path longer than 259 bytes, or a command line
 * longer than 259 bytes; on Linux also for a name with a slash or control
 * characters, or control characters other than tab, line feed and carriage
 * return in the path or Opt. Nothing is reported. */
ORRERY_API void ORRERY_CALL QV_SetReg_AutoRun(char *RegKeyName, char *ExeFileName, char *Opt, int mode);
/* Allocates numTotalData + 1 zeroed monitor records (a negative count counts
 * as 0); numTotal = numTotalData, numData and numIndex 0; the enclosing
 * rectangle is not touched. An allocation failure ends the process after the
 * message "Memory not allocated!" (exit code 0). */
ORRERY_API void ORRERY_CALL QVMonitor_Initialize(QVMonitorList_s *p_list, int numTotalData);
/* Describes up to numTotal monitors afresh (numData of them, numIndex equal
 * to numData afterwards) with their identifier, colour depth and geometry;
 * the record after the last one described holds the identifier of the next
 * monitor (0 when none). Top and Left become the smallest edges (0 at most),
 * Height and Width the greatest bottom and right edges (0 at least). Does
 * nothing on a list without records (not initialised or finished). */
ORRERY_API void ORRERY_CALL QVMonitor_GetAllMonitorInfo(QVMonitorList_s *p_list);
/* Releases Monitor when it is not NULL, sets it to NULL and zeroes numTotal
 * and numData (numIndex and the rectangle stay); otherwise (and for a NULL
 * p_list) does nothing. */
ORRERY_API void ORRERY_CALL QVMonitor_Finish(QVMonitorList_s *p_list);

/* ======================================================================
 * User-interface helpers
 * ====================================================================== */

/* Routes the system-command message (274) that reaches panel's window to the
 * panel's callback: from then on the callback receives each such message as
 * QV_EVENT_WINDOW_MESSAGE, event data 1 naming the record of four ints
 * {message, wParam, lParam, result}; a nonzero answer from the callback
 * handles the message (the record's result is its answer), 0 leaves it to
 * the window. Returns the routing status: 0, or a negative error code for a
 * panel that does not exist. */
ORRERY_API int ORRERY_CALL QV_RegisterMinimizablePanel(int panel);
/* Call it from the panel callback with event and eventData1 and return its
 * result. For QV_EVENT_WINDOW_MESSAGE whose record's wParam is the minimise
 * command 0xF020 (compared whole) it minimises every window of the program
 * and returns 1, so that the panel's own minimising is suppressed. Anything
 * else returns 0 and does nothing, also an eventData1 that names no message
 * being delivered (it is never read as an address). */
ORRERY_API int ORRERY_CALL QV_MinimizePanel(int event, int eventData1);
/* Call it from the panel callback with every event. QV_EVENT_LEFT_CLICK with
 * the left button held starts dragging panel: a private timer control on the
 * panel (every 0.01 s, created when another panel than the last one is
 * clicked, the old panel's discarded) moves the panel with the mouse until
 * the button is released. QV_EVENT_LOST_FOCUS stops the ticks; other events
 * do nothing. One panel drags at a time; the drag state lives for the whole
 * process. */
ORRERY_API void ORRERY_CALL QV_DragPanel(int panel, int event);
/* Centres panel over Basepanel (centres by integer halving), then keeps it on
 * the virtual screen, taken to start at 0,0: bottom and right edges at least
 * the frame width inside the screen, top at least the caption height plus
 * the frame, left at least the frame (the lower bounds win for a panel larger
 * than the screen). A Basepanel of 0 centres panel on the screen instead.
 * Returns 0. */
ORRERY_API int ORRERY_CALL QV_MovePanelCenter(int Basepanel, int panel);
/* Places panel at the offset (x, y) from the top-left corner of Base_panel; a
 * negative x or y centres it over Base_panel along that axis (truncating
 * toward zero). Nothing keeps it on the screen. */
ORRERY_API void ORRERY_CALL QV_SetSubPanelPos(int Base_panel, int panel, int x, int y);
/* Displays panel when mode is not 0, else hides it. */
ORRERY_API void ORRERY_CALL QV_ViewLogo(int panel, int mode);
/* Displays panel, waits t seconds without serving user-interface events,
 * then hides it. */
ORRERY_API void ORRERY_CALL QV_ViewLogo_delay(int panel, double t);
/* With mode not 0 sets the text of control to str (NULL: the empty text) and
 * displays panel; with mode 0 hides panel and leaves the text. */
ORRERY_API void ORRERY_CALL QV_ViewMessage(int panel, int control, int mode, char *str);
/* Sets the text of control to str (NULL: the empty text), displays panel,
 * waits t seconds without serving events, then hides it. */
ORRERY_API void ORRERY_CALL QV_ViewMessage_delay(int panel, int control, char *str, double t);
/* Sets the value of control to progress (a double), then by mode: 0 centres
 * panel over Base_panel (QV_MovePanelCenter) and displays it, 1 nothing
 * more, 2 hides panel. Any other mode does nothing at all. */
ORRERY_API void ORRERY_CALL QV_SetProgressBar(int Base_panel, int panel, int control, double progress, int mode);
/* Enables the timer control (QV_ATTR_ENABLED 1). */
ORRERY_API void ORRERY_CALL QV_StartTimer(int panel, int control);
/* Disables the timer control (QV_ATTR_ENABLED 0). */
ORRERY_API void ORRERY_CALL QV_StopTimer(int panel, int control);
/* Waits about delaytime seconds while keeping the user interface alive:
 * slices of separatetime seconds, each followed by serving pending events
 * (host callbacks run inside; they must not call QV_Delay), at least one
 * slice and as many as fit; then the remainder, delaytime less the time
 * passed less 0.001 s, is waited without serving events when it is above 0.
 * Returns that remainder (0 or negative when nothing was left). */
ORRERY_API double ORRERY_CALL QV_Delay(double delaytime, double separatetime);
/* Puts the maker's label (its name and web address) and " - " in front of
 * panel's title; at most 255 bytes of the old title are kept, cut on a
 * character boundary. */
ORRERY_API void ORRERY_CALL CalibrationMainPanel(int panel);

/* Writes val as the text of control, printed with str or with "%lg" when str
 * is "" or NULL. str is literal text with at most one conversion of a double
 * (% with flags -+ #0, a width and a precision of up to three digits, an
 * optional l, one of f F e E g G a A; %% is a percent sign); any other format
 * is not used and "%lg" takes its place. The text keeps at most 259 bytes,
 * cut on a character boundary. The control is hidden while it is written and
 * gets its visibility back. Returns the status of the write: 0 or more, or a
 * negative error code. */
ORRERY_API int ORRERY_CALL QV_SetStringVal(int panel, int control, double val, char *str);
/* The number at the start of the control's text (leading blanks skipped, at
 * most 259 bytes read; 0.0 when nothing converts or the control cannot be
 * read), also stored in *val when val is not NULL. */
ORRERY_API double ORRERY_CALL QV_GetStringVal(int panel, int control, double *val);
/* As QV_SetStringVal for a long, printed with modestr or "%ld" when it is ""
 * or NULL; the conversion is one of d i u x X o (u x X o print the value as
 * unsigned), with an optional l. Returns the status of the write. */
ORRERY_API int ORRERY_CALL QV_SetStringVal_long(int panel, int control, long val, char *modestr);
/* Reads a long from the control's text (at most 259 bytes) with the scan
 * format modestr, or "%ld" when it is "" or NULL: white space in the format
 * skips white space, other literal bytes must match, and one conversion of d
 * i u x X o (an optional width, an optional l) reads the number, which
 * saturates at the range of long. *val receives it; when nothing matches *val
 * keeps its value; when the control cannot be read *val becomes 0. A format
 * of any other form is not used ("%ld" takes its place). Returns *val (with
 * val NULL, the number read or 0). */
ORRERY_API long ORRERY_CALL QV_GetStringVal_long(int panel, int control, long *val, char *modestr);
/* Writes val scaled to its SI prefix by QV_Adj_val_unit with the unit text
 * (prefix and base_unit, in square brackets when mode is not 0) as the text
 * of control, as "%lg %s". The unit text keeps at most 11 bytes and the
 * whole text at most 51, each cut on a character boundary. The control keeps
 * its visibility. Returns the status of the write. */
ORRERY_API int ORRERY_CALL QV_SetStringVal_AdjValUnit(int panel, int control, double val, char *base_unit, int mode);
/* As QV_SetStringVal_AdjValUnit, printed with precision significant digits
 * when precision is above 2 ("%.4lg %s" for 4), with the default six when it
 * is 2 or less. Returns the status of the write. */
ORRERY_API int ORRERY_CALL QV_SetStringVal_AdjValUnit2(int panel, int control, double val, char *base_unit,
                                                       int precision, int mode);
/* Selects the first item of the list control whose label (its first 99
 * bytes) equals label byte for byte, or item 0 when none does (also for a
 * NULL label). Returns the index selected. */
ORRERY_API int ORRERY_CALL QV_SetIndexFromLabel(int panel, int control, char *label);
/* The index of the first item of the list control whose label equals label
 * as QV_SetIndexFromLabel compares, also stored in *Index (when not NULL);
 * -1 with *Index 0 when none does. The selection is not changed. */
ORRERY_API int ORRERY_CALL QV_GetIndexFromLabel(int panel, int control, char *label, int *Index);
/* Hides the built-in context-menu items -4, -3 and -2 of the table control;
 * the other built-in items stay. */
ORRERY_API void ORRERY_CALL QV_HideBuiltInCtrlMenuItem_Table(int panel, int control);
/* Exchanges the numeric values of the table cells a and b (x the column, y
 * the row, from 1). When either cell cannot be read or holds no number,
 * neither is changed. */
ORRERY_API void ORRERY_CALL QV_Swap_double_TableCell(int panel, int control, QVPoint a, QVPoint b);
/* Plots the newest window points of the num points of x against y on the
 * graph control with the given styles and colour (window 0 or at least num:
 * all of them), keeping the graph's earlier plots, and returns the new
 * plot's handle, or a negative error code (x or y NULL among them). A
 * negative window, or a num of 0 or less, deletes every plot of the graph
 * and returns 0. */
ORRERY_API int ORRERY_CALL QV_PlotXY_Window_double(int panel, int control, double *x, double *y, int num, int window,
                                                   int Plot_Style, int Point_Style, int Line_Style,
                                                   int Point_Frequency, int Color);
/* As QV_PlotXY_Window_double for float arrays. */
ORRERY_API int ORRERY_CALL QV_PlotXY_Window_float(int panel, int control, float *x, float *y, int num, int window,
                                                  int Plot_Style, int Point_Style, int Line_Style,
                                                  int Point_Frequency, int Color);
/* *bkcolor receives the graph's plot-area colour and *gridColor its grid
 * colour (0xRRGGBB); a colour that cannot be read, or a NULL pointer, leaves
 * the variable alone. Returns 1. */
ORRERY_API int ORRERY_CALL QV_GetGraphColor_PlotGrid(int panel, int control, int *bkcolor, int *gridColor);
/* Sets the graph's plot-area colour to bkcolor and its grid colour to
 * gridColor. Returns 1. */
ORRERY_API int ORRERY_CALL QV_SetGraphColor_PlotGrid(int panel, int control, int bkcolor, int gridColor);
/* Scales the graph's left Y axis manually from Lower to Upper, or to Lower +
 * 1 when Upper is not above Lower (also when Upper is not a number); a Lower
 * that is not a number leaves the axis as it was. */
ORRERY_API void ORRERY_CALL QV_Refresh_Graph_LeftYBound(int panel, int control, double Lower, double Upper);
/* As QV_Refresh_Graph_LeftYBound for the X axis. */
ORRERY_API void ORRERY_CALL QV_Refresh_Graph_XBound(int panel, int control, double Lower, double Upper);

/* Places the input-method composition window of the panel's window at the
 * caret of a string control, text box or table cell in edit mode; call it
 * from the control's callback with every event. QV_EVENT_COMMIT and
 * QV_EVENT_KEYPRESS place it at once; QV_EVENT_GOT_FOCUS also starts a
 * private timer control on the panel that places it again every 0.1 s (the
 * timer moves when the focus goes to another panel); QV_EVENT_LOST_FOCUS
 * stops the ticks. A panel or control of 0 keeps the current one. The caret
 * is found from the control's geometry (read when the control or panel
 * changes), text font, justification, scroll offset, first visible line and
 * text, of which at most 1023 bytes are measured (cut on a character
 * boundary); the window is kept inside the control or cell. Controls of
 * other styles, unknown justifications and cells in another mode leave the
 * window where it is. The composition state lives for the whole process. */
ORRERY_API void ORRERY_CALL QVIMM_AdjustIMMPosition(int panel, int control, int event);

/* ======================================================================
 * Extensions
 * ====================================================================== */

/* The library's own functions beside the API list, named Orrery_ so that
 * they never meet a name of it. */

/* The version of the loaded library as text, "MAJOR.MINOR.PATCH" (static
 * storage, never NULL). Compare it with ORRERY_VERSION_STRING to learn
 * whether a host runs with the library it was built against. */
ORRERY_API const char *ORRERY_CALL Orrery_Version(void);
/* The outcome of the calling thread's last file operation: the settings
 * saves and loads (bound settings object, INI data list), the file writes
 * and the region replacements in files. Returns 0 when that operation
 * succeeded (or none was made yet), else the system's error number of the
 * failure (an errno value such as ENOENT or EACCES; EIO when the system gave
 * no reason). A settings save that wrote its file but had to leave out
 * names the file cannot hold gives EINVAL, its reason "left out what an INI
 * file cannot hold: [SECTION] ITEM" (and how many more). text, when not NULL
 * and size is above 0, receives the reason as "PATH: REASON" ("" for 0), cut to size - 1 bytes and always
 * terminated; 256 bytes hold every reason with a path of up to 200 bytes.
 * The functions whose result says nothing of a failed write (the saves
 * return 1 whatever happens) are unchanged: this is how a host learns of
 * one. Each thread has its own record. */
ORRERY_API int ORRERY_CALL Orrery_LastError(char *text, int size);

#ifdef __cplusplus
}
#endif

#endif /* ORRERY_H */
