// SPDX-License-Identifier: MIT
// The blocks of capacity-0 records, noted by Init and taken back by Finish.
#include "frame/capacity_list.h"

#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace orrery::caplist {
namespace {

// Records of several threads may start and finish at once; the few blocks
// noted here are guarded by the one lock. Neither is ever destroyed (nor
// allocated: they live in static storage), so a record finished while the
// process ends still finds them.
template <class T>
T &Lasting() {
    alignas(T) static unsigned char storage[sizeof(T)];
    static T *object = new (storage) T();
    return *object;
}

using Entries = std::vector<std::pair<const void *, void *>>;

std::mutex &Guard() { return Lasting<std::mutex>(); }
Entries &Noted() { return Lasting<Entries>(); }

} // namespace

void NoteSpareOnly(const void *field, void *block, const AllocStop &stop) {
    {
        std::lock_guard<std::mutex> lock(Guard());
        auto &noted = Noted();
        for (auto &entry : noted) {
            if (entry.first == field) {
                entry.second = block;
                return;
            }
        }
        try {
            noted.emplace_back(field, block);
            return;
        } catch (const std::bad_alloc &) {
        }
    }
    FatalStop(stop); // outside the lock: the exit handlers may finish records
}

void *TakeSpareOnly(const void *field) {
    std::lock_guard<std::mutex> lock(Guard());
    auto &noted = Noted();
    for (auto it = noted.begin(); it != noted.end(); ++it) {
        if (it->first == field) {
            void *block = it->second;
            noted.erase(it);
            return block;
        }
    }
    return nullptr;
}

} // namespace orrery::caplist
