/* SPDX-License-Identifier: MIT */
// Capacity lists: records that keep a capacity (numTotal), a count of used
// slots (numData, slots 0 .. numData - 1 without gaps) and one or more
// parallel item arrays. One mechanism serves all of them:
//
//  - plain lists (the INI data list, radio groups, control arrays, ...) use
//    the free functions AllocateItems, ReleaseItems, Claim, IndexOf and
//    RemoveAt;
//  - records with installed operations (the integer list, the settings
//    object, the control-position object) get Init, Finish, Reset,
//    ResetItem, CopyItem, SwapItem, DeleteItem, Copy, the claiming of a slot
//    for their AddItem and the installing of these operations from
//    InstalledOps<Rules>.
//
// A record with installed operations describes itself by a rules class
// derived from Shape, naming its item arrays by member pointer and hiding
// what differs from the defaults:
//
//     struct IntRules : caplist::Shape<QVIntObj_s, &QVIntObj_s::Data> {};
//     using Ops = caplist::InstalledOps<IntRules>;
//     ...  Ops::Initialize(p_obj);  p_obj->AddItem = AddItem;  ...
//     void ORRERY_CALL AddItem(QVIntObj_s *p, int value) {
//         int i = Ops::Claim(p);
//         if (i >= 0) p->Data[i] = value;
//     }
//
// The defaults, each of which a rules class may hide with its own:
//   StopLanguage(p)   the record's Language field chooses the stop's texts;
//   ClearItem(p, i)   value-initialises item i in every array (ResetItem);
//   kResetClearsItems Reset clears slots 0 .. numTotal (true) or only
//                     empties the list and keeps the slots (false);
//   CopyHeader(to, from)  what Copy takes besides the items: Language.
#pragma once

#include "frame/alloc.h"
#include "frame/fatal.h"
#include "orrery.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>

namespace orrery::caplist {

// ---------------------------------------------------------------------------
// Plain lists

// capacity zero-filled items and extra ones behind them (a capacity below 0
// counts as 0); an array that cannot be counted or had is the fatal stop.
template <class T>
T *AllocateItems(int capacity, int extra, const AllocStop &stop) {
    const long long count = static_cast<long long>(std::max(capacity, 0)) + extra;
    return static_cast<T *>(CallocArrayOrStop(count, sizeof(T), stop));
}

// Releases an array (null is fine) and clears the pointer.
template <class T>
void ReleaseItems(T *&items) {
    std::free(items);
    items = nullptr;
}

// The slot the next add fills, already counted as used (numData goes up by
// one); -1 when the list is full. Any list with numTotal and numData.
template <class List>
int Claim(List *p) {
    return p->numData < p->numTotal ? p->numData++ : -1;
}

// Index of the first of items 0 .. numData - 1 equal to value, or -1.
template <class T>
int IndexOf(const T *items, int numData, const T &value) {
    if (numData <= 0)
        return -1;
    const T *hit = std::find(items, items + numData, value);
    return hit == items + numData ? -1 : static_cast<int>(hit - items);
}

// Removes item index of 0 .. *numData - 1, moving every later item down one
// place; the slot that falls out of use keeps its old value. False (nothing
// changed) for an index outside the used slots.
template <class T>
bool RemoveAt(T *items, int *numData, int index) {
    if (index < 0 || index >= *numData)
        return false;
    --*numData;
    std::copy(items + index + 1, items + *numData + 1, items + index);
    return true;
}

// ---------------------------------------------------------------------------
// Records with installed operations

// Init allocates numTotal + 1 items per array, the last being the spare slot
// of SwapItem; with a capacity of 0 that is all the block holds. Finish
// cannot tell such a block from a pointer the host never set (numTotal is 0
// either way, and only numTotal > 0 says an array is there), and must not
// read that pointer. So Init notes these blocks here by the address of the
// record's pointer field, and Finish takes them back by that address.
// Running out of memory on the way is the fatal stop with stop's texts.
void NoteSpareOnly(const void *field, void *block, const AllocStop &stop);
// The block noted for the pointer field at field, now forgotten; null when
// there is none.
void *TakeSpareOnly(const void *field);

template <class R, auto... Arrays>
struct Shape {
    using Record = R;

    // f(array) for every item array of p, as a reference to its pointer.
    template <class F>
    static void EachArray(R *p, F &&f) {
        (f(p->*Arrays), ...);
    }
    // f(destination array, source array) for every item array.
    template <class F>
    static void EachArray(R *to, const R *from, F &&f) {
        (f(to->*Arrays, from->*Arrays), ...);
    }

    static int StopLanguage(const R *p) { return p->Language; }
    static void ClearItem(R *p, int index) {
        EachArray(p, [index](auto *&items) { items[index] = {}; });
    }
    static constexpr bool kResetClearsItems = true;
    static void CopyHeader(R *to, const R *from) { to->Language = from->Language; }
};

namespace detail {
template <class R, class = void>
struct HasResetItem : std::false_type {};
template <class R>
struct HasResetItem<R, std::void_t<decltype(&R::ResetItem)>> : std::true_type {};
} // namespace detail

template <class Rules>
struct InstalledOps {
    using R = typename Rules::Record;

    // Zeroes the counts and installs the operations below; allocates nothing
    // and leaves the arrays as they were. The record's own operations and
    // defaults are the caller's.
    static void Initialize(R *p) {
        p->numTotal = 0;
        p->numData = 0;
        p->Init = Init;
        p->Finish = Finish;
        p->Reset = Reset;
        if constexpr (detail::HasResetItem<R>::value)
            p->ResetItem = ResetItem;
        p->CopyItem = CopyItem;
        p->SwapItem = SwapItem;
        p->DeleteItem = DeleteItem;
        p->Copy = Copy;
    }

    // Starts over with capacity num (below 0: 0): releases the arrays, then
    // allocates num + 1 zero-filled items per array, or makes the fatal stop
    // the record's language chooses.
    static int ORRERY_CALL Init(R *p, int num) try {
        Finish(p);
        if (num < 0)
            num = 0;
        const AllocStop stop = LanguageStop(Rules::StopLanguage(p));
        Rules::EachArray(p, [&](auto *&items) {
            using Item = std::remove_reference_t<decltype(*items)>;
            items = AllocateItems<Item>(num, 1, stop);
            if (num == 0)
                NoteSpareOnly(&items, items, stop);
        });
        p->numTotal = num;
        p->numData = 0;
        Reset(p);
        return 1;
    } catch (...) {
        orrery::StopOnException();
    }

    // A null record is nothing to release.
    static int ORRERY_CALL Finish(R *p) try {
        if (!p)
            return 1;
        if (p->numTotal <= 0) {
            Rules::EachArray(p, [p](auto *&items) {
                if (void *block = TakeSpareOnly(&items)) {
                    std::free(block);
                    items = nullptr;
                    p->numData = 0;
                }
            });
            return 1;
        }
        Rules::EachArray(p, [](auto *&items) { ReleaseItems(items); });
        p->numData = 0;
        p->numTotal = 0;
        return 1;
    } catch (...) {
        orrery::StopOnException();
    }

    static void ORRERY_CALL Reset(R *p) try {
        if constexpr (Rules::kResetClearsItems) {
            for (int i = 0; i <= p->numTotal; ++i)
                ResetItem(p, i);
        } else {
            p->numData = 0;
        }
    } catch (...) {
        orrery::StopOnException();
    }

    static void ORRERY_CALL ResetItem(R *p, int index) try {
        if (index >= 0 && index <= p->numTotal)
            Rules::ClearItem(p, index);
    } catch (...) {
        orrery::StopOnException();
    }

    // Indices are the caller's to keep in 0 .. numTotal.
    static void ORRERY_CALL CopyItem(R *p, int to, int from) try {
        Rules::EachArray(p, [to, from](auto *&items) { items[to] = items[from]; });
    } catch (...) {
        orrery::StopOnException();
    }

    // Through the installed CopyItem and the spare slot.
    static void ORRERY_CALL SwapItem(R *p, int a, int b) try {
        p->CopyItem(p, p->numTotal, a);
        p->CopyItem(p, a, b);
        p->CopyItem(p, b, p->numTotal);
    } catch (...) {
        orrery::StopOnException();
    }

    // Closes the gap through the installed CopyItem; the slot that falls out
    // of use keeps its old items.
    static void ORRERY_CALL DeleteItem(R *p, int index) try {
        if (p->numData <= 0 || index < 0 || index >= p->numData)
            return;
        --p->numData;
        for (int i = index; i < p->numData; ++i)
            p->CopyItem(p, i, i + 1);
    } catch (...) {
        orrery::StopOnException();
    }

    // The source's used items, header and count; 0 (nothing changed) when
    // they do not fit. The destination keeps its capacity.
    static int ORRERY_CALL Copy(R *p, R *source) try {
        if (p->numTotal < source->numData)
            return 0;
        const int n = source->numData;
        Rules::EachArray(p, source, [n](auto *&to, auto *from) { std::copy(from, from + n, to); });
        Rules::CopyHeader(p, source);
        p->numData = n;
        return 1;
    } catch (...) {
        orrery::StopOnException();
    }

    // The slot an AddItem fills, already counted as used; -1 when the list
    // is full (the spare slot is never added to).
    static int Claim(R *p) { return caplist::Claim(p); }
};

} // namespace orrery::caplist
