// SPDX-License-Identifier: MIT
// Layout of every public record in the 32-bit DLL, checked by the compiler:
// hosts built against older copies of orrery.h hand these records to the
// library by address, so size, field order, field offsets and field widths
// are part of the ABI. Pointers, long and int are 4 bytes on this target; a
// change to a record that moves any field stops the i686 build here.
//
// Nothing runs: the checks hold for the i686 target only (other targets have
// 8-byte pointers, and the native build 8-byte long) and compile to nothing
// elsewhere.
#include "orrery.h"

#include <cstddef>
#include <type_traits>

#if defined(__i386__) || defined(_M_IX86)

// The offset and the width are checked separately, since padding can hide a resize. If isdst in
// QV_DATETIME2 grew from 1 byte to 2, it would still start at 10 and the record would still be 12
// bytes long; only the sizeof line would fail. The null pointer is never dereferenced, because
// sizeof does not evaluate its operand.
#define ORRERY_FIELD(record, field, offset, size)                                                     \
    static_assert(offsetof(record, field) == (offset), #record "." #field " moved");                  \
    static_assert(sizeof(static_cast<record *>(nullptr)->field) == (size), #record "." #field " resized")
// This catches what the field checks cannot: a member added at the end. A fourth int in
// QV_ControlArray would leave its three listed fields in place but raise the size from 12 to 16.
#define ORRERY_RECORD(record, size) static_assert(sizeof(record) == (size), #record " changed size")

// Every number below rests on this data model. If this line fails, the build targets something
// else, and the numbers must not be adjusted to suit it.
static_assert(sizeof(void *) == 4 && sizeof(long) == 4 && sizeof(int) == 4, "not the DLL's data model");

ORRERY_RECORD(QVPoint, 8);
ORRERY_FIELD(QVPoint, x, 0, 4);
ORRERY_FIELD(QVPoint, y, 4, 4);

// The two points are embedded by value, so a change in the size of QVPoint moves p2 and breaks
// these checks as well as its own.
ORRERY_RECORD(QVRect, 16);
ORRERY_FIELD(QVRect, p1, 0, 8);
ORRERY_FIELD(QVRect, p2, 8, 8);

ORRERY_RECORD(QV_DataDE, 12);
ORRERY_FIELD(QV_DataDE, DEptr, 0, 4);
ORRERY_FIELD(QV_DataDE, DataType, 4, 4);
ORRERY_FIELD(QV_DataDE, sizeDataType, 8, 4);

// Fourteen 4-byte fields follow each other without gaps, 14 * 4 = 56. A field inserted before the
// end shifts all the later ones, and an older host would then use the wrong slot.
ORRERY_RECORD(QVIntObj_s, 56);
ORRERY_FIELD(QVIntObj_s, numTotal, 0, 4);
ORRERY_FIELD(QVIntObj_s, numData, 4, 4);
ORRERY_FIELD(QVIntObj_s, Data, 8, 4);
ORRERY_FIELD(QVIntObj_s, Language, 12, 4);
ORRERY_FIELD(QVIntObj_s, Init, 16, 4);
ORRERY_FIELD(QVIntObj_s, Finish, 20, 4);
ORRERY_FIELD(QVIntObj_s, Reset, 24, 4);
ORRERY_FIELD(QVIntObj_s, ResetItem, 28, 4);
ORRERY_FIELD(QVIntObj_s, CopyItem, 32, 4);
ORRERY_FIELD(QVIntObj_s, SwapItem, 36, 4);
ORRERY_FIELD(QVIntObj_s, DeleteItem, 40, 4);
ORRERY_FIELD(QVIntObj_s, AddItem, 44, 4);
ORRERY_FIELD(QVIntObj_s, Copy, 48, 4);
ORRERY_FIELD(QVIntObj_s, FindIndex, 52, 4);

// These five fields have the same names, offsets and widths as the first five of QVCtrlPos_s
// below.
ORRERY_RECORD(QV_ControlPosition, 20);
ORRERY_FIELD(QV_ControlPosition, numTotal, 0, 4);
ORRERY_FIELD(QV_ControlPosition, numData, 4, 4);
ORRERY_FIELD(QV_ControlPosition, control, 8, 4);
ORRERY_FIELD(QV_ControlPosition, panel, 12, 4);
ORRERY_FIELD(QV_ControlPosition, rect, 16, 4);

// Seventeen 4-byte fields, 17 * 4 = 68. The first five repeat QV_ControlPosition.
ORRERY_RECORD(QVCtrlPos_s, 68);
ORRERY_FIELD(QVCtrlPos_s, numTotal, 0, 4);
ORRERY_FIELD(QVCtrlPos_s, numData, 4, 4);
ORRERY_FIELD(QVCtrlPos_s, control, 8, 4);
ORRERY_FIELD(QVCtrlPos_s, panel, 12, 4);
ORRERY_FIELD(QVCtrlPos_s, rect, 16, 4);
ORRERY_FIELD(QVCtrlPos_s, Language, 20, 4);
ORRERY_FIELD(QVCtrlPos_s, Init, 24, 4);
ORRERY_FIELD(QVCtrlPos_s, Finish, 28, 4);
ORRERY_FIELD(QVCtrlPos_s, Reset, 32, 4);
ORRERY_FIELD(QVCtrlPos_s, ResetItem, 36, 4);
ORRERY_FIELD(QVCtrlPos_s, CopyItem, 40, 4);
ORRERY_FIELD(QVCtrlPos_s, SwapItem, 44, 4);
ORRERY_FIELD(QVCtrlPos_s, DeleteItem, 48, 4);
// Hosts call this member through the record, as in positions.AddItem(&positions, ...), so the
// offset compiled into the host decides which function it reaches.
ORRERY_FIELD(QVCtrlPos_s, AddItem, 52, 4);
ORRERY_FIELD(QVCtrlPos_s, Copy, 56, 4);
ORRERY_FIELD(QVCtrlPos_s, FindControl, 60, 4);
ORRERY_FIELD(QVCtrlPos_s, FindControlIndex, 64, 4);

ORRERY_RECORD(QV_ControlArray, 12);
ORRERY_FIELD(QV_ControlArray, numTotal, 0, 4);
ORRERY_FIELD(QV_ControlArray, numData, 4, 4);
ORRERY_FIELD(QV_ControlArray, control, 8, 4);

// Hosts declare this record as a local variable and pass its address, so a larger record would
// make the library write past an older host's storage. Here panel comes before control, the
// reverse of QV_ControlPosition; both are 4 bytes wide, so only the offsets tell a swap.
ORRERY_RECORD(QVRadioGroup_s, 20);
ORRERY_FIELD(QVRadioGroup_s, numTotal, 0, 4);
ORRERY_FIELD(QVRadioGroup_s, numData, 4, 4);
ORRERY_FIELD(QVRadioGroup_s, panel, 8, 4);
ORRERY_FIELD(QVRadioGroup_s, control, 12, 4);
ORRERY_FIELD(QVRadioGroup_s, value, 16, 4);

// 4 + 100 + 100 = 204 is already a multiple of 4, so DataType follows the two arrays without
// padding.
ORRERY_RECORD(QVINIItem_s, 216);
ORRERY_FIELD(QVINIItem_s, Addr, 0, 4);
ORRERY_FIELD(QVINIItem_s, Section, 4, 100);
ORRERY_FIELD(QVINIItem_s, Tag, 104, 100);
ORRERY_FIELD(QVINIItem_s, DataType, 204, 4);
ORRERY_FIELD(QVINIItem_s, panel, 208, 4);
ORRERY_FIELD(QVINIItem_s, control, 212, 4);

// Three 260-byte arrays start at 16 and end at 16 + 3 * 260 = 796, a multiple of 4, so Init needs
// no padding. Eighteen 4-byte fields follow: 796 + 18 * 4 = 868.
ORRERY_RECORD(QVINI_s, 868);
ORRERY_FIELD(QVINI_s, numTotal, 0, 4);
ORRERY_FIELD(QVINI_s, numData, 4, 4);
ORRERY_FIELD(QVINI_s, Item, 8, 4);
ORRERY_FIELD(QVINI_s, iniText, 12, 4);
ORRERY_FIELD(QVINI_s, ProjectDir, 16, 260);
ORRERY_FIELD(QVINI_s, INIFilePath, 276, 260);
ORRERY_FIELD(QVINI_s, INIDefFilePath, 536, 260);
ORRERY_FIELD(QVINI_s, Init, 796, 4);
ORRERY_FIELD(QVINI_s, Finish, 800, 4);
ORRERY_FIELD(QVINI_s, Reset, 804, 4);
ORRERY_FIELD(QVINI_s, ApplyCtrl, 808, 4);
ORRERY_FIELD(QVINI_s, SaveINI, 812, 4);
ORRERY_FIELD(QVINI_s, OpenINI, 816, 4);
ORRERY_FIELD(QVINI_s, CopyItem, 820, 4);
ORRERY_FIELD(QVINI_s, SwapItem, 824, 4);
ORRERY_FIELD(QVINI_s, DeleteItem, 828, 4);
ORRERY_FIELD(QVINI_s, AddItem, 832, 4);
ORRERY_FIELD(QVINI_s, AddItemString, 836, 4);
ORRERY_FIELD(QVINI_s, AddItemInt, 840, 4);
ORRERY_FIELD(QVINI_s, AddItemDouble, 844, 4);
ORRERY_FIELD(QVINI_s, AddItemBoolean, 848, 4);
ORRERY_FIELD(QVINI_s, Copy, 852, 4);
ORRERY_FIELD(QVINI_s, GeneralProc, 856, 4);
ORRERY_FIELD(QVINI_s, InitValueFtn, 860, 4);
ORRERY_FIELD(QVINI_s, ApplyCtrlFtn, 864, 4);

// The same layout as QVINIItem_s up to DataType, without the trailing panel and control: 216 - 8 =
// 208.
ORRERY_RECORD(QV_INIDATA2, 208);
ORRERY_FIELD(QV_INIDATA2, Addr, 0, 4);
ORRERY_FIELD(QV_INIDATA2, Section, 4, 100);
ORRERY_FIELD(QV_INIDATA2, Tag, 104, 100);
ORRERY_FIELD(QV_INIDATA2, DataType, 204, 4);

ORRERY_RECORD(QV_INIDATA2_LIST, 16);
ORRERY_FIELD(QV_INIDATA2_LIST, numTotal, 0, 4);
ORRERY_FIELD(QV_INIDATA2_LIST, numData, 4, 4);
ORRERY_FIELD(QV_INIDATA2_LIST, qid2, 8, 4);
ORRERY_FIELD(QV_INIDATA2_LIST, iniText, 12, 4);

// 4 + 50 bytes, then DataType on its 4-byte boundary.
ORRERY_RECORD(QV_INIDE, 60);
ORRERY_FIELD(QV_INIDE, DEptr, 0, 4);
// The array ends at byte 54 and two padding bytes follow. Widening it to 52 would move neither
// DataType nor the record's end, so only this width check would notice.
ORRERY_FIELD(QV_INIDE, DEstr, 4, 50);
ORRERY_FIELD(QV_INIDE, DataType, 56, 4);

ORRERY_RECORD(QVParse_s, 20);
ORRERY_FIELD(QVParse_s, numTotal, 0, 4);
ORRERY_FIELD(QVParse_s, numData, 4, 4);
ORRERY_FIELD(QVParse_s, numEachMaxStrLen, 8, 4);
ORRERY_FIELD(QVParse_s, numIndex, 12, 4);
ORRERY_FIELD(QVParse_s, Str, 16, 4);

// In memory the records keep their natural alignment; the 7- and 11-byte
// file forms are written field by field.
ORRERY_RECORD(QV_DATETIME, 12);
ORRERY_FIELD(QV_DATETIME, year, 0, 2);
ORRERY_FIELD(QV_DATETIME, month, 2, 1);
ORRERY_FIELD(QV_DATETIME, day, 3, 1);
ORRERY_FIELD(QV_DATETIME, hour, 4, 1);
ORRERY_FIELD(QV_DATETIME, minute, 5, 1);
ORRERY_FIELD(QV_DATETIME, second, 6, 1);
// second ends at byte 7, and one padding byte puts ltime on its 4-byte boundary. Packed, the
// fields would take 7 + 4 = 11 bytes.
ORRERY_FIELD(QV_DATETIME, ltime, 8, 4);

ORRERY_RECORD(QV_DATETIME2, 12);
ORRERY_FIELD(QV_DATETIME2, year, 0, 2);
ORRERY_FIELD(QV_DATETIME2, month, 2, 1);
ORRERY_FIELD(QV_DATETIME2, day, 3, 1);
ORRERY_FIELD(QV_DATETIME2, hour, 4, 1);
ORRERY_FIELD(QV_DATETIME2, minute, 5, 1);
ORRERY_FIELD(QV_DATETIME2, second, 6, 1);
// wday fills the byte that is padding in QV_DATETIME, so yday starts at 8 with no gap before it.
ORRERY_FIELD(QV_DATETIME2, wday, 7, 1);
ORRERY_FIELD(QV_DATETIME2, yday, 8, 2);
ORRERY_FIELD(QV_DATETIME2, isdst, 10, 1);

// 34 is not a multiple of 4, which is possible only while no member needs 4-byte alignment. An int
// added at the end would start at 36 and make the record 40 bytes.
ORRERY_RECORD(QV_NetInfo, 34);
ORRERY_FIELD(QV_NetInfo, IPAddress, 0, 16);
ORRERY_FIELD(QV_NetInfo, MACAddress, 16, 18);

ORRERY_RECORD(QVMonitor_s, 24);
ORRERY_FIELD(QVMonitor_s, ID, 0, 4);
ORRERY_FIELD(QVMonitor_s, numColorBits, 4, 4);
ORRERY_FIELD(QVMonitor_s, Height, 8, 4);
ORRERY_FIELD(QVMonitor_s, Width, 12, 4);
ORRERY_FIELD(QVMonitor_s, Top, 16, 4);
ORRERY_FIELD(QVMonitor_s, Left, 20, 4);

// The rectangle is ordered Top, Left, Height, Width here but Height, Width, Top, Left in
// QVMonitor_s, so the four fields cannot be copied between the two records as one block.
ORRERY_RECORD(QVMonitorList_s, 32);
ORRERY_FIELD(QVMonitorList_s, numTotal, 0, 4);
ORRERY_FIELD(QVMonitorList_s, numData, 4, 4);
ORRERY_FIELD(QVMonitorList_s, numIndex, 8, 4);
ORRERY_FIELD(QVMonitorList_s, Monitor, 12, 4);
ORRERY_FIELD(QVMonitorList_s, Top, 16, 4);
ORRERY_FIELD(QVMonitorList_s, Left, 20, 4);
ORRERY_FIELD(QVMonitorList_s, Height, 24, 4);
ORRERY_FIELD(QVMonitorList_s, Width, 28, 4);

// Signedness the widths alone do not show.
static_assert(std::is_same<decltype(QV_DATETIME::year), unsigned short>::value, "year is 16-bit unsigned");
// signed char, unsigned char and plain char are three distinct types of one byte each; the width
// check accepts them all, this one does not.
static_assert(std::is_same<decltype(QV_DATETIME::month), signed char>::value, "month is a signed char");
// int and long are both 4 bytes on this target, so only the type comparison tells them apart.
static_assert(std::is_same<decltype(QV_DATETIME::ltime), long>::value, "ltime is a 32-bit long");
static_assert(std::is_same<decltype(QV_DATETIME2::yday), unsigned short>::value, "yday is 16-bit unsigned");
static_assert(std::is_same<decltype(QV_DATETIME2::isdst), signed char>::value, "isdst is a signed char");

#undef ORRERY_FIELD
#undef ORRERY_RECORD

#endif
