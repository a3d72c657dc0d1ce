/*
 * orrery.h -- the public interface of the Orrery utility library.
 *
 * Plain C (C99 and C++). Every exported function, record, code constant and
 * function-pointer type of the library is declared here; nothing else is API.
 *
 * Conventions that hold for every function unless its comment says otherwise:
 *  - Results are int 1 for success and 0 for failure, -1 for "not found",
 *    the caller's buffer, or nothing. A mode code outside those a function
 *    lists does nothing.
 *  - Output buffers belong to the caller and are not size-checked.
 *  - Records belong to the caller; the library allocates and releases only
 *    the arrays a record points to, in its _Initialize and _Finish functions.
 *    A second _Finish does nothing; release functions accept NULL.
 *  - An allocation that fails does not return: it ends the process through
 *    the fatal stop (a message box, an optional clean-up call, exit).
 *  - Korean texts are CP949 bytes.
 *  - long stays long: 32 bits in the Windows DLL.
 */
#ifndef ORRERY_H
#define ORRERY_H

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

/* Returns at once when ptr is not NULL; otherwise shows "Memory Allocation
 * Error", calls ptrFunc (when not NULL) and ends the process with code 0. */
ORRERY_API void ORRERY_CALL QV_Data_IsAllocError_then_stop(void *ptr, void (*ptrFunc)(void));
/* A ptrFunc that does no application work (creates, shows, hides and
 * discards an empty panel). */
ORRERY_API void ORRERY_CALL QV_NoErrorProc(void);
/* free(mem) when mem is not NULL; the caller's variable keeps its value. */
ORRERY_API void ORRERY_CALL QV_Free_and_NULL(void *mem);

/* Allocates num zero-filled elements of element type DataType (QVDT_),
 * stores the block in *ptr and returns it. A code outside 1..10 or a failed
 * allocation ends the process. */
ORRERY_API void *ORRERY_CALL QVProc_AllocMem(void **ptr, int num, int DataType);
ORRERY_API void ORRERY_CALL QVProc_FreeMem(void *ptr);
/* Row table of rows zero-filled rows of columns elements; ptr is unused. */
ORRERY_API void **ORRERY_CALL QVProc_AllocMem2D(void **ptr, int rows, int columns, int DataType);
ORRERY_API void ORRERY_CALL QVProc_FreeMem2D(void **ptr, int rows);
/* Fills descriptor index; sizeDataType follows DataType (QVDE_), except that
 * codes 7, 9 and unknown codes keep the old size. */
ORRERY_API void ORRERY_CALL QV_Proc_DataDESetting(QV_DataDE *qvd, int index, void **ptr, int DataType);
ORRERY_API void ORRERY_CALL QV_IFC_Free_and_NULL(QV_DataDE *qvd, int num);
/* Releases the arrays when *numTotal is not 0, then sets it to 0. */
ORRERY_API void ORRERY_CALL QV_Data_IFC_Free_Data(int *numTotal, QV_DataDE *p_data_de, int numDE);
ORRERY_API void ORRERY_CALL QV_Data_IFC_IsAllocError_then_stop(QV_DataDE *qvd, int num, int numTotalData,
                                                               void (*ptrFunc)(void));
/* Binary column table: numData elements of each column in turn, native
 * little-endian, no header. */
ORRERY_API void ORRERY_CALL QV_Data_IFC_fwrite_in_Save_Data(QV_DataDE *p_data_de, int num, int numData, FILE *fp);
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
 * passing the record first: l.AddItem(&l, 7). */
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

/* Installs the operations, zeroes the counts, Language 1; allocates nothing. */
ORRERY_API int ORRERY_CALL QVIntObj_Initialize(QVIntObj_s *p_obj);
/* QVIntObj_Initialize, then Init(num). */
ORRERY_API int ORRERY_CALL QVIntObj_Initialize2(QVIntObj_s *p_obj, int num);
ORRERY_API int ORRERY_CALL QVIntObj_Finish(QVIntObj_s *p_obj);

/* ======================================================================
 * Capacity lists: control positions and control arrays
 * ====================================================================== */

/* Plain position list: the controls' rectangles as measured when added. */
typedef struct QV_ControlPosition {
    int numTotal;
    int numData;
    int *control;
    int *panel;
    QVRect *rect;
} QV_ControlPosition;

ORRERY_API void ORRERY_CALL QV_ControlPosition_Initialize(QV_ControlPosition *p_data, int numTotalData);
ORRERY_API void ORRERY_CALL QV_ControlPosition_Finish(QV_ControlPosition *p_data);
/* A full list shows "QV_ControlPosition not added!" and changes nothing. */
ORRERY_API void ORRERY_CALL QV_ControlPosition_AddControl(QV_ControlPosition *p_data, int panel, int control);
/* First item of panel whose rectangle holds (x, y), bounds inclusive; -1. */
ORRERY_API int ORRERY_CALL QV_ControlPosition_FindControl(QV_ControlPosition *p_data, int panel, int x, int y);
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

/* Position object with installed operations; arrays hold numTotal + 1. */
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

ORRERY_API int ORRERY_CALL QVCtrlPos_Initialize(struct QVCtrlPos_s *p_obj);
ORRERY_API int ORRERY_CALL QVCtrlPos_Initialize2(struct QVCtrlPos_s *p_obj, int num);
ORRERY_API int ORRERY_CALL QVCtrlPos_Finish(struct QVCtrlPos_s *p_obj);

typedef struct QV_ControlArray {
    int numTotal;
    int numData;
    int *control;
} QV_ControlArray;

ORRERY_API void ORRERY_CALL QV_Initialize_ControlArray(QV_ControlArray *p_ControlArray, int numTotalData);
ORRERY_API void ORRERY_CALL QV_Free_ControlArray(QV_ControlArray *p_ControlArray);
/* A full array ignores the call. */
ORRERY_API void ORRERY_CALL QV_Add_ControlArray(QV_ControlArray *p_ControlArray, int control);
ORRERY_API int ORRERY_CALL QV_FindIndex_ControlArray(QV_ControlArray *p_ControlArray, int control);

/* ======================================================================
 * Capacity lists: radio groups
 * ====================================================================== */

typedef struct QVRadioGroup_s {
    int numTotal;
    int numData;
    int panel;
    int *control;
    int value; /* index of the marked member */
} QVRadioGroup_s;

ORRERY_API void ORRERY_CALL QVRadioGroup_Initialize(QVRadioGroup_s *p_data, int numTotalData, int panel);
ORRERY_API void ORRERY_CALL QVRadioGroup_Finish(QVRadioGroup_s *p_data);
ORRERY_API void ORRERY_CALL QVRadioGroup_Add(QVRadioGroup_s *p_data, int control);
ORRERY_API void ORRERY_CALL QVRadioGroup_Delete(QVRadioGroup_s *p_data, int control);
ORRERY_API void ORRERY_CALL QVRadioGroup_Refresh(QVRadioGroup_s *p_data);
ORRERY_API int ORRERY_CALL QVRadioGroup_GetMarkedOption(QVRadioGroup_s *p_data, int *value);
ORRERY_API int ORRERY_CALL QVRadioGroup_SetMarkedOption_index(QVRadioGroup_s *p_data, int index);
ORRERY_API int ORRERY_CALL QVRadioGroup_SetMarkedOption_control(QVRadioGroup_s *p_data, int control);
ORRERY_API int ORRERY_CALL QVRadioGroup_GetAttribute(QVRadioGroup_s *p_data, int attr, int *value);
ORRERY_API int ORRERY_CALL QVRadioGroup_SetAttribute(QVRadioGroup_s *p_data, int attr, int value);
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

/* Bound settings object: host variables bound to INI items and controls. */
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

/* Stores the project directory and the two full paths, installs the
 * operations and the two host procedures; allocates nothing. */
ORRERY_API int ORRERY_CALL QVINI_Initialize(QVINI_s *p_obj, void (*InitValueFtn)(void), void (*ApplyCtrlFtn)(void),
                                            char *INIFileName, char *INIDefFileName);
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

ORRERY_API void ORRERY_CALL QV_INIDATA2_LIST_Initialize(QV_INIDATA2_LIST *p_list, int numTotalData);
ORRERY_API void ORRERY_CALL QV_INIDATA2_LIST_Finish(QV_INIDATA2_LIST *p_list);
ORRERY_API void ORRERY_CALL QV_INIDATA2_Add(QV_INIDATA2 *qid2_ptr, int index, void *ptr, char *Section, char *Tag,
                                            int DataType);
/* 1 loaded, 0 not loaded (file unreadable). */
ORRERY_API int ORRERY_CALL QV_INIDATA2_LIST_Open(char *filepath, QV_INIDATA2_LIST *p_list);
/* 1 written (write errors are not reported), 0 no document. */
ORRERY_API int ORRERY_CALL QV_INIDATA2_LIST_Save(char *filepath, QV_INIDATA2_LIST *p_list);

/* ======================================================================
 * Settings: tagged text files on caller streams
 * ====================================================================== */

typedef struct QV_INIDE {
    void *DEptr;
    char DEstr[50]; /* the tag, separator included */
    int DataType;   /* 3, 6 or 7 */
} QV_INIDE;

/* val buffers hold 256 bytes. */
ORRERY_API char *ORRERY_CALL QV_GetSectionItem(FILE *fp, char *SectionName, char *ItemName, char *val);
ORRERY_API long ORRERY_CALL QV_GetSectionItem_long(FILE *fp, char *SectionName, char *ItemName, long val);
ORRERY_API double ORRERY_CALL QV_GetSectionItem_double(FILE *fp, char *SectionName, char *ItemName, double val);
ORRERY_API char *ORRERY_CALL QV_GetStringItem(FILE *fp, char *ItemName, char *val);
ORRERY_API long ORRERY_CALL QV_GetStringItem_long(FILE *fp, char *ItemName, long val);
ORRERY_API double ORRERY_CALL QV_GetStringItem_double(FILE *fp, char *ItemName, double val);
ORRERY_API char *ORRERY_CALL GetStringItem(FILE *fp, char *ItemName, char *val);
ORRERY_API char *ORRERY_CALL GetStringItem_mode(FILE *fp, char *ItemName, char *val, int mode);
/* 1 with the stream just after the first occurrence of str, else 0 with the
 * position unchanged. mode 0 searches from the start, others from here. */
ORRERY_API int ORRERY_CALL Move_File_Pointer_next_string(FILE *fp, char *str, int mode);
ORRERY_API int ORRERY_CALL QV_Capture_String_from_fp(FILE *fp, char *str_start, char *str_end, char *content,
                                                     int max_num);
ORRERY_API void ORRERY_CALL QV_Proc_INIDESetting(QV_INIDE *qid_ptr, int index, void *ptr, char *str, int DataType);
ORRERY_API void ORRERY_CALL QV_Proc_in_Open_INI(FILE *fp, QV_INIDE *qid_ptr, int num);
ORRERY_API void ORRERY_CALL QV_Proc_in_Save_INI(FILE *fp, QV_INIDE *qid_ptr, int num);

/* ======================================================================
 * Strings: white space and trimming
 * ====================================================================== */

ORRERY_API void ORRERY_CALL QV_LTrim(char *StrIn, char *StrOut);
/* Trailing white space becomes NUL bytes. */
ORRERY_API void ORRERY_CALL QV_RTrim(char *StrIn, char *StrOut);
ORRERY_API void ORRERY_CALL QV_Trim(char *StrIn, char *StrOut);
ORRERY_API void ORRERY_CALL QV_WS_to_space(char *StrIn, char *StrOut);
ORRERY_API void ORRERY_CALL QV_Limit_ContWS(char *StrIn, char *StrOut, int n);
ORRERY_API void ORRERY_CALL ZPM_All_Trim(char *str);
ORRERY_API void ORRERY_CALL ZPM_LTrim(char *str);
ORRERY_API void ORRERY_CALL ZPM_RTrim(char *str);
ORRERY_API void ORRERY_CALL ZPM_Trim(char *str);
ORRERY_API void ORRERY_CALL ZPM_ValuePopup(char *title, char *message, float value);
ORRERY_API void ORRERY_CALL ZPM_StrValuePopup(char *title, char *message, char *str);
ORRERY_API char *ORRERY_CALL QV_Conv_CRLF_to_LF(char *str, char *Str_DelCR);
ORRERY_API int ORRERY_CALL QV_Del_nl(char *str, int mode);
ORRERY_API char *ORRERY_CALL QV_sgets(char *Line_Buffer, int Number_of_Chars, char *sStream);

/* ======================================================================
 * Strings: search and replace
 * ====================================================================== */

ORRERY_API int ORRERY_CALL QV_str_SrchChar(char *str, char ch);
ORRERY_API int ORRERY_CALL QVStr_CountChar(char *str, char ch);
ORRERY_API int ORRERY_CALL QVStr_strnchr(char *str, char TargetCh, int n);
ORRERY_API int ORRERY_CALL QVStr_GetString_to_strnchr(char *StrIn, char *StrOut, char TargetCh, int n);
ORRERY_API int ORRERY_CALL QVStr_ReplaceChar(char *StrIn, char *StrOut, char TargerCh, char ReplaceCh);
ORRERY_API int ORRERY_CALL QVStr_DelChar_in_String(char *StrIn, char *StrOut, char TargerCh);
ORRERY_API void ORRERY_CALL QVStr_InsertString(char *StrIn, char *StrOut, char *StrTarget, int posIndex);
/* Number of regions replaced; StrOut receives at most out_qfb_totalLength
 * bytes of text and a terminator. */
ORRERY_API int ORRERY_CALL QV_ReplaceString_in_String(char *StrIn, char *str_start, char *str_end, char *str_replace,
                                                      char *StrOut, int out_qfb_totalLength, unsigned char mode);
ORRERY_API int ORRERY_CALL QV_ReplaceString_in_String2(char *StrIn, char *strTarget, char *strReplace,
                                                       int out_totalLength, char *StrOut);
/* 1 replaced, 0 nothing replaced, -1 input not opened, -2 output not opened. */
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

ORRERY_API void ORRERY_CALL QVParse_Initialize(QVParse_s *p_list, int numTotalData, int numStrLen);
ORRERY_API void ORRERY_CALL QVParse_Finish(QVParse_s *p_list);
ORRERY_API void ORRERY_CALL QVParse_Add(QVParse_s *p_list, int index, char *str);
ORRERY_API int ORRERY_CALL QVParse_HasString_in_StringList(QVParse_s *p_list, char *Str);
ORRERY_API int ORRERY_CALL QVParse_SetSpace_for_NotExistWord_in_StringList(QVParse_s *p_list, char *StrIn,
                                                                           char *StrOut);
ORRERY_API int ORRERY_CALL QVParse_SetSpace_for_ExistWord_in_StringList(QVParse_s *p_list, char *StrIn,
                                                                        char *StrOut);
ORRERY_API int ORRERY_CALL QVParse_Count_StringItem(char *StrIn);
ORRERY_API int ORRERY_CALL QVParse_GetIndex_nth_Item(char *StrIn, int n, int *StartIndex, int *EndIndex);
ORRERY_API int ORRERY_CALL QVParse_GetString_nth_Item(char *StrIn, char *StrOut, int n);
ORRERY_API int ORRERY_CALL QVParse_GetString_nth_to_mth_Item(char *StrIn, char *StrOut, int n, int m);
ORRERY_API void ORRERY_CALL QVStr_FillChar_for_IndexRange(char *StrIn, char *StrOut, char TargetCh, int StartIndex,
                                                          int EndIndex);
ORRERY_API void ORRERY_CALL QVStr_GetString_for_IndexRange(char *StrIn, char *StrOut, int StartIndex, int EndIndex);
ORRERY_API int ORRERY_CALL QVStr_GetNumItem_in_String(char *str, int maxNumArr, int *IndexPos);
ORRERY_API int ORRERY_CALL QVStr_GetStr_in_String(char *StrIn, int Index, char *StrOut, int maxNumArr,
                                                  int *IndexPos);
ORRERY_API int ORRERY_CALL Count_item_in_string(char *str);
ORRERY_API int ORRERY_CALL QV_Search_colon(char *str);
ORRERY_API void ORRERY_CALL QVParse_GetQVDTString_from_DeclarationString(char *StrIn, char *StrOut);
ORRERY_API int ORRERY_CALL QVStr_Extract_IntNumber_in_String(char *str, int mode, int *begin_index, int *end_index);
ORRERY_API void ORRERY_CALL QVStr_Append_IntNumber_in_String(char *str_out, char *str_in, int begin_index,
                                                             int end_index, int app_num);
ORRERY_API int ORRERY_CALL QV_Move_String_Index_next_string(char *source, char *str);
ORRERY_API char *ORRERY_CALL QV_GetStringItem_from_String(char *str, char *ItemName, char *val);
ORRERY_API long ORRERY_CALL QV_GetStringItem_long_from_String(char *str, char *ItemName, long val);
ORRERY_API double ORRERY_CALL QV_GetStringItem_double_from_String(char *str, char *ItemName, double val);

/* ======================================================================
 * Strings: character conversions
 * ====================================================================== */

ORRERY_API int ORRERY_CALL QVPHP_htmlentities(int mode, char *content, char *conv);
ORRERY_API char *ORRERY_CALL QV_Conv_String_to_ASCII_Symbol(char *str, char *AscSym);
ORRERY_API void ORRERY_CALL QVStr_Uppercase(char *src, char *dest);
ORRERY_API void ORRERY_CALL QVStr_Lowercase(char *src, char *dest);
ORRERY_API int ORRERY_CALL QVStr_isdigit(char *str);
ORRERY_API void ORRERY_CALL QV_InsertChar_before_String(char *str, char ch);
ORRERY_API char *ORRERY_CALL QVStr_GenNumString(char *str, int num, int digit);

/* ======================================================================
 * Strings: paths and file names (backslash separator)
 * ====================================================================== */

ORRERY_API void ORRERY_CALL QV_Get_Path(char *full_path, char *path);
ORRERY_API void ORRERY_CALL QV_GetDirectoryName_Only(char *path, char *dir);
ORRERY_API void ORRERY_CALL QV_GetDirectoryName_Only2(char *path, char *dir, int mode);
ORRERY_API char *ORRERY_CALL QV_Extract_Filename_only(char *path, char *filename);
ORRERY_API void ORRERY_CALL Extract_Filename_only(char *path, char *filename);
ORRERY_API void ORRERY_CALL QV_Reduce_Pathname(char *path, int num, char *reducePath);
ORRERY_API void ORRERY_CALL QV_Reduce_Pathname2(char *path, int num, char *reducePath);
ORRERY_API char *ORRERY_CALL QV_Get_FileExtension(char *filename, char *ext);
ORRERY_API char *ORRERY_CALL QV_change_extension(char *filename, char *ext);

/* ======================================================================
 * Strings: UTF-16 little-endian text files
 * ====================================================================== */

/* The next unit, or -1 at the end of the file (a unit 0xFFFF reads as -1). */
ORRERY_API short ORRERY_CALL QV_fgetc_w(FILE *fp);
ORRERY_API short ORRERY_CALL QV_fputc_w(short ch, FILE *fp);
ORRERY_API void ORRERY_CALL QV_strcpy_w_Temp(short *Target, char *Src);
ORRERY_API void ORRERY_CALL QV_fputs_w_Temp(char *str, FILE *fp);
ORRERY_API int ORRERY_CALL QV_ReplaceString_in_File_w(char *in_filename, char *str_start, char *str_end,
                                                      char *str_replace, char *out_filename, unsigned char mode);

/* ======================================================================
 * Numbers: sorting
 * ====================================================================== */

/* Orgindx receives the ranking of Orgarr (mode 1 descending, else
 * ascending). 1 when complete, 0 when n < 1 or the work stack overflowed. */
ORRERY_API int ORRERY_CALL QV_Indexing_double(int mode, int n, double *Orgarr, int *Orgindx);
ORRERY_API int ORRERY_CALL QV_Indexing_long(int mode, int n, long *Orgarr, int *Orgindx);
ORRERY_API int ORRERY_CALL QV_Indexing_int(int mode, int n, int *Orgarr, int *Orgindx);
/* Sorts numArg (at most 20) arrays of Length elements by the first. */
ORRERY_API int ORRERY_CALL QV_Sort_doubleArray(int mode, int numArg, int Length, ...);
ORRERY_API int ORRERY_CALL QV_Sort_intArray(int mode, int numArg, int Length, ...);
/* Widens *max and *min over num_data elements of type mode (1 char, 2 and 3
 * int, 4 float, 5 double). */
ORRERY_API void ORRERY_CALL Find_Max_Min_value(void *ptr, int mode, int num_data, double *max, double *min);

/* ======================================================================
 * Numbers: interpolation, units, bits and small values
 * ====================================================================== */

ORRERY_API double ORRERY_CALL QV_LinearInterp(double *x, double *y, int Num, double x_value);
ORRERY_API double ORRERY_CALL QV_LinearInterp_NotSortedArrayY(double *x, double *y, int Num, double y_value);
/* Scales val to an SI prefix; unit receives prefix + base_unit (in square
 * brackets when mode is not 0). */
ORRERY_API double ORRERY_CALL QV_Adj_val_unit(double val, char *base_unit, char *unit, int mode);
ORRERY_API int ORRERY_CALL QV_ceil(double val);
ORRERY_API int ORRERY_CALL QV_ThinkVal(char *str);
ORRERY_API int ORRERY_CALL QV_GetR(int color);
ORRERY_API int ORRERY_CALL QV_GetG(int color);
ORRERY_API int ORRERY_CALL QV_GetB(int color);
ORRERY_API void ORRERY_CALL QV_SetBit_uc(unsigned char *val, int bit, int flag);
ORRERY_API int ORRERY_CALL QV_GetBit_uc(unsigned char val, int bit);
ORRERY_API void ORRERY_CALL QV_SetBit_us(unsigned short *val, int bit, int flag);
ORRERY_API int ORRERY_CALL QV_GetBit_us(unsigned short val, int bit);
ORRERY_API void ORRERY_CALL QV_Swap_int(int *a, int *b);
ORRERY_API void ORRERY_CALL QV_Swap_double(double *a, double *b);
ORRERY_API void ORRERY_CALL QV_Swap_String(char *a, char *b, int n);

/* ======================================================================
 * Numbers: base-560 numerals and PC identifiers
 * ====================================================================== */

ORRERY_API void ORRERY_CALL QVSys560_Initialize(void);
ORRERY_API int ORRERY_CALL QVSys560_FindIndex(short val);
ORRERY_API void ORRERY_CALL QVSys560_GetSys560Char(short sys560num, char *str);
ORRERY_API void ORRERY_CALL QVSys560_FlipShortArray(short *ArrShort, int num);
ORRERY_API int ORRERY_CALL QVSys560_ui_to_Sys560Number(unsigned int val_ui, short *sys560num, int *n);
ORRERY_API int ORRERY_CALL QVSys560_Sys560Number_to_String(short *sys560num, int n, char *str);
ORRERY_API int ORRERY_CALL QVSys560_String_to_Sys560Number(char *str, short *sys560num, int *n);
ORRERY_API int ORRERY_CALL QVSys560_Sys560Number_to_ui(short *sys560num, int n, unsigned int *val);
ORRERY_API int ORRERY_CALL QVSys560_ui_to_String(unsigned int val, char *str);
ORRERY_API int ORRERY_CALL QVSys560_String_to_ui(char *str, unsigned int *val);
/* strMAC and strPCID hold at least 18 bytes. */
ORRERY_API void ORRERY_CALL QV_Conv_MAC_to_PCID(char *strMAC, char *strPCID);
ORRERY_API void ORRERY_CALL QV_Conv_MAC_to_PCID_with_Check(char *strMAC, char *strPCID);
ORRERY_API int ORRERY_CALL QV_Conv_PCID_to_MAC(char *strPCID, char *strMAC);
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

ORRERY_API void ORRERY_CALL QV_DATETIME_Get(QV_DATETIME *qvt, long ltime);
ORRERY_API void ORRERY_CALL QV_DATETIME_GetUTC(QV_DATETIME *qvt, long ltime);
ORRERY_API void ORRERY_CALL QV_DATETIME_Get_Current(QV_DATETIME *qvt);
ORRERY_API void ORRERY_CALL QV_DATETIME_GetUTC_Current(QV_DATETIME *qvt);
ORRERY_API void ORRERY_CALL QV_DATETIME_Reset(QV_DATETIME *qvt);
ORRERY_API void ORRERY_CALL QV_DATETIME_Generate_String(QV_DATETIME *qvt, char *str, int mode);
ORRERY_API void ORRERY_CALL QV_DATETIME2_Get(QV_DATETIME2 *qvt, long ltime);
ORRERY_API void ORRERY_CALL QV_DATETIME2_Reset(QV_DATETIME2 *qvt);
/* Binary form: 7 bytes (11 for QV_DATETIME2) per record, little-endian.
 * Return num, or num - 1 after a failed write or read. */
ORRERY_API int ORRERY_CALL fwrite_QV_DATETIME(QV_DATETIME *qvt, int num, FILE *Stream);
ORRERY_API int ORRERY_CALL fread_QV_DATETIME(QV_DATETIME *qvt, int num, FILE *Stream);
ORRERY_API int ORRERY_CALL fwrite_QV_DATETIME2(QV_DATETIME2 *qvt, int num, FILE *Stream);
ORRERY_API int ORRERY_CALL fread_QV_DATETIME2(QV_DATETIME2 *qvt, int num, FILE *Stream);

ORRERY_API int ORRERY_CALL QV_GetWeekday(int year, int month, int day);
ORRERY_API long ORRERY_CALL QV_Calc_Integrated_YMD(int year, int month, int day);
ORRERY_API void ORRERY_CALL QV_Extract_YMD_from_Integrated_YMD(long iymd, int *year, int *month, int *day);
ORRERY_API double ORRERY_CALL QV_Calc_Htime(int hour, int min, int sec);
ORRERY_API void ORRERY_CALL QV_Extract_HMS_from_Htime(double Htime, int *hour, int *min, int *sec);
ORRERY_API void ORRERY_CALL Extract_HMS_from_Htime(double Htime, int *hour, int *min, int *sec);
ORRERY_API int ORRERY_CALL QV_Calc_Stime(int hour, int min, int sec);
ORRERY_API void ORRERY_CALL QV_Extract_HMS_from_Stime(long Stime, int *hour, int *min, int *sec);
ORRERY_API double ORRERY_CALL QV_Calc_LonLatDegree(int degree, int minute, double second);
ORRERY_API void ORRERY_CALL QV_Extract_DMS_from_LonLatDegree(double lonlatDegree, int *degree, int *minute,
                                                             double *second);
ORRERY_API void ORRERY_CALL QV_Generate_Date_string(struct tm *newtime, char *StrDate);
ORRERY_API void ORRERY_CALL QV_Generate_Time_string(struct tm *newtime, char *StrTime);
ORRERY_API char *ORRERY_CALL QV_GenString_by_DateTime(char *filename, char *form, int mode, int year, int month,
                                                      int day, int hour, int minute, int second);
ORRERY_API char *ORRERY_CALL QV_GenString_by_CurrDateTime(char *filename, char *form, int mode);
ORRERY_API int ORRERY_CALL QVStr_GenString_Time_by_seconds(char *str, double sec, int mode);
ORRERY_API void ORRERY_CALL QV_GenStr_WindDirection(double winddirect, char *Output);

/* ======================================================================
 * Files
 * ====================================================================== */

ORRERY_API long ORRERY_CALL QV_GetFileSize(char *filename, long *fsize);
ORRERY_API int ORRERY_CALL QVFile_isExist(char *filepath);
ORRERY_API long ORRERY_CALL QV_Get_FileLength(FILE *fp);
ORRERY_API long ORRERY_CALL QV_Get_File_val_cap(FILE *fp, int byte, long offset);
ORRERY_API int ORRERY_CALL QV_Get_FileBlock(FILE *fp, int BlockSize, int nBlock, unsigned char *Buffer,
                                            int BufferSize);
ORRERY_API int ORRERY_CALL QV_Put_FileBlock(FILE *fp, int BlockSize, int nBlock, unsigned char *Buffer,
                                            int BufferSize);
ORRERY_API long ORRERY_CALL QV_Fread_Offset(void *buff, int size, long n, FILE *fp, long offset);
ORRERY_API int ORRERY_CALL QV_isFile(char *path);
ORRERY_API int ORRERY_CALL QV_isDirectory(char *path);
ORRERY_API int ORRERY_CALL QV_isFolder(char *path);
ORRERY_API int ORRERY_CALL QV_ConfirmDirectory(char *path);
ORRERY_API int ORRERY_CALL QV_ConfirmFolder(char *path);
ORRERY_API int ORRERY_CALL QVFile_MoveBak(char *filepath, int flag_overwrite);
ORRERY_API int ORRERY_CALL QV_Write_TextFile_to_TextBox(int panel, int control, char *filename);
ORRERY_API int ORRERY_CALL QV_Append_TextFile_to_TextBox(int panel, int control, char *filename);
ORRERY_API int ORRERY_CALL QV_Write_TextBox_to_TextFile(int panel, int control, char *output_filename);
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

ORRERY_API void ORRERY_CALL QV_Check_DualAppInstance(void);
ORRERY_API int ORRERY_CALL QV_Check_DualAppInstance2(void);
ORRERY_API int ORRERY_CALL QV_GetMAC(char *str);
ORRERY_API int ORRERY_CALL QV_GetAdaptersInfo(QV_NetInfo *netinfo);
ORRERY_API void ORRERY_CALL QV_SetReg_AutoRun(char *RegKeyName, char *ExeFileName, char *Opt, int mode);
ORRERY_API void ORRERY_CALL QVMonitor_Initialize(QVMonitorList_s *p_list, int numTotalData);
ORRERY_API void ORRERY_CALL QVMonitor_GetAllMonitorInfo(QVMonitorList_s *p_list);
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

#ifdef __cplusplus
}
#endif

#endif /* ORRERY_H */
