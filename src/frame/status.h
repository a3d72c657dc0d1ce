/* SPDX-License-Identifier: MIT */
// The status of an internal operation: one type for every family. An
// exported function turns it into the result its family documents in one
// place, through a StatusResults table of its own and ResultOf.
#pragma once

namespace orrery {

enum class Status {
    kDone,        // done
    kNotFound,    // nothing to do: no such section, item or region (nothing changed)
    kCannotRead,  // the input cannot be opened or read to its end
    kCannotWrite, // the output cannot be written (what was there stays)
    kBusy,        // another process holds what the operation needs
};

// An export's result for each status; a status the export never meets may
// take any value.
struct StatusResults {
    int done, notFound, cannotRead, cannotWrite, busy;
};

constexpr int ResultOf(Status status, const StatusResults &results) {
    switch (status) {
    case Status::kDone:
        return results.done;
    case Status::kNotFound:
        return results.notFound;
    case Status::kCannotRead:
        return results.cannotRead;
    case Status::kCannotWrite:
        return results.cannotWrite;
    case Status::kBusy:
        return results.busy;
    }
    return results.cannotRead;
}

} // namespace orrery
