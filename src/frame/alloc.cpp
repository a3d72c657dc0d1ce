// SPDX-License-Identifier: MIT
// Typed allocation, data-element descriptors and binary column tables.
#include "alloc.h"

#include "fatal.h"
#include "orrery.h"
#include "frame/runtime/seams.h"

#include <cstdio>
#include <climits>
#include <cstdlib>
#include <limits>

namespace orrery {

// Succeeds with zero bytes when count or size is zero. On refusal *bytes is left untouched, so
// callers must test the result before using it.
bool ArrayBytes(long long count, std::size_t size, std::size_t *bytes) {
    constexpr auto kMaxBytes = static_cast<unsigned long long>(std::numeric_limits<std::ptrdiff_t>::max());
    if (count < 0 || count > INT_MAX)
        return false;
    const auto n = static_cast<unsigned long long>(count);
    // Dividing the limit avoids a product that could itself overflow, and testing size first
    // avoids a division by zero. With a 32-bit ptrdiff_t and size 8 the quotient is 268435455, so
    // a count of 268435456 is refused.
    if (size != 0 && n > kMaxBytes / size)
        return false;
    *bytes = static_cast<std::size_t>(n * size);
    return true;
}

// The byte total is computed only for its range check. A null result can mean a refused size as
// well as a failed allocation.
void *CallocArray(long long count, std::size_t size) {
    std::size_t bytes = 0;
    if (!ArrayBytes(count, size, &bytes))
        return nullptr;
    return rt::Calloc(static_cast<std::size_t>(count), size);
}

void *CallocArrayOrStop(long long count, std::size_t size, const AllocStop &stop) {
    void *block = CallocArray(count, size);
    if (!block)
        FatalStop(stop);
    return block;
}

// The unused entry at index 0 lets codes 1 to 10 index the table directly. Zero marks an unknown
// code, which the allocators below treat as a failure.
int ElementSize(int dataType) {
    static const int sizes[] = {0, 1, 1, 2, 4, 4, 2, 4, 4, 4, 8};
    return dataType >= 1 && dataType <= 10 ? sizes[dataType] : 0;
}

// The block holds the inclusive range plus one spare and is not zeroed. For lower 0 and upper 4 it
// has 6 ints: index 0 is block[1], index 4 is block[5] and index -1 is the spare.
int *NewIndexedInts(int lower, int upper) {
    // Widening before the subtraction keeps extreme bounds from overflowing int.
    const long long count = static_cast<long long>(upper) - lower + 2;
    std::size_t bytes = 0;
    int *block = count > 0 && ArrayBytes(count, sizeof(int), &bytes) ? static_cast<int *>(rt::Malloc(bytes)) : nullptr;
    if (!block)
        FatalStop(text::kError, text::kIndexedIntsFailed, 1);
    // Index lower addresses element 1 of the block; the index below it the spare.
    return block + 1 - lower;
}

// Undoes the offset of NewIndexedInts, so lower must be the value given there; another value would
// hand free an address that is not the block's start.
void FreeIndexedInts(int *v, int lower) {
    if (v)
        std::free(v + lower - 1);
}

namespace {
[[noreturn]] void NotAllocated() { FatalStop(kTypedAllocStop); }

// Clamps negative counts to zero, which would otherwise convert to huge unsigned sizes.
std::size_t Count(int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }
} // namespace

} // namespace orrery

using namespace orrery;

extern "C" {

// Clearing *ptr first sends an unknown type and a failed allocation to the same stop. A block that
// *ptr held before is not freed.
ORRERY_API void *ORRERY_CALL QVProc_AllocMem(void **ptr, int num, int DataType) try {
    *ptr = nullptr;
    int size = ElementSize(DataType);
    if (size > 0)
        *ptr = CallocArray(static_cast<long long>(Count(num)), static_cast<std::size_t>(size));
    if (!*ptr)
        NotAllocated();
    return *ptr;
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QVProc_FreeMem(void *ptr) try {
    if (ptr)
        std::free(ptr);
} catch (...) {
    orrery::StopOnException();
}

// The table is handed back only as the return value. Each row is a separate block, so rows are not
// contiguous.
ORRERY_API void **ORRERY_CALL QVProc_AllocMem2D(void ** /*ptr*/, int rows, int columns, int DataType) try {
    void **table = nullptr;
    // The type is checked here because with no rows the loop below would never check it.
    if (ElementSize(DataType) > 0)
        table = static_cast<void **>(CallocArray(static_cast<long long>(Count(rows)), sizeof(void *)));
    if (!table)
        NotAllocated();
    for (int r = 0; r < rows; ++r)
        QVProc_AllocMem(&table[r], columns, DataType);
    return table;
} catch (...) {
    orrery::StopOnException();
}

// The rows go first, since the table holds the pointers to them; rows must not exceed the number
// allocated.
ORRERY_API void ORRERY_CALL QVProc_FreeMem2D(void **ptr, int rows) try {
    if (!ptr)
        return;
    for (int r = 0; r < rows; ++r)
        std::free(ptr[r]);
    std::free(ptr);
} catch (...) {
    orrery::StopOnException();
}

// Stores the address of the caller's pointer variable, not the array, so the functions below can
// replace or release the array through it. That variable must outlive the descriptor's use.
ORRERY_API void ORRERY_CALL QV_Proc_DataDESetting(QV_DataDE *qvd, int index, void **ptr, int DataType) try {
    QV_DataDE &d = qvd[index];
    d.DEptr = ptr;
    d.DataType = DataType;
    switch (DataType) {
    case QVDE_CHAR:
        d.sizeDataType = 1;
        break;
    case QVDE_SHORT:
        d.sizeDataType = 2;
        break;
    case QVDE_INT:
    case QVDE_LONG:
    case QVDE_FLOAT:
    case QVDE_4BYTE:
        d.sizeDataType = 4;
        break;
    case QVDE_DOUBLE:
        d.sizeDataType = 8;
        break;
    default: // text buffers, booleans and unknown codes keep their size
        break;
    }
} catch (...) {
    orrery::StopOnException();
}

ORRERY_API void ORRERY_CALL QV_IFC_Free_and_NULL(QV_DataDE *qvd, int num) try {
    if (!qvd)
        return;
    for (int i = 0; i < num; ++i)
        if (qvd[i].DEptr) // a descriptor that names no variable holds no array
            QV_Free_and_NULL(*qvd[i].DEptr);
} catch (...) {
    orrery::StopOnException();
}

// Zeroing the total after the release makes a repeated call return early.
ORRERY_API void ORRERY_CALL QV_Data_IFC_Free_Data(int *numTotal, QV_DataDE *p_data_de, int numDE) try {
    if (!numTotal || !p_data_de || *numTotal == 0)
        return;
    QV_IFC_Free_and_NULL(p_data_de, numDE);
    *numTotal = 0;
} catch (...) {
    orrery::StopOnException();
}

// Every descriptor needs a non-null DEptr and its element size set beforehand.
ORRERY_API void ORRERY_CALL QV_Data_IFC_IsAllocError_then_stop(QV_DataDE *qvd, int num, int numTotalData,
                                                               void (*ptrFunc)(void)) try {
    for (int i = 0; i < num; ++i) {
        void *block = CallocArray(static_cast<long long>(Count(numTotalData)), Count(qvd[i].sizeDataType));
        *qvd[i].DEptr = block;
        QV_Data_IsAllocError_then_stop(block, ptrFunc);
    }
} catch (...) {
    orrery::StopOnException();
}

// Writes whole columns one after another with no header: an int and a double column of 100
// elements give 400 bytes, then 800. Reading back needs the same descriptor order, sizes and
// numData.
ORRERY_API void ORRERY_CALL QV_Data_IFC_fwrite_in_Save_Data(QV_DataDE *p_data_de, int num, int numData, FILE *fp) try {
    for (int i = 0; i < num; ++i)
        std::fwrite(*p_data_de[i].DEptr, Count(p_data_de[i].sizeDataType), Count(numData), fp);
} catch (...) {
    orrery::StopOnException();
}

// The arrays must already be allocated with room for numData elements.
ORRERY_API void ORRERY_CALL QV_Data_IFC_fread_in_Open_Data(QV_DataDE *p_data_de, int num, int numData, FILE *fp) try {
    // A short file leaves the rest of the arrays as they were.
    for (int i = 0; i < num; ++i)
        (void)std::fread(*p_data_de[i].DEptr, Count(p_data_de[i].sizeDataType), Count(numData), fp);
} catch (...) {
    orrery::StopOnException();
}

} // extern "C"

