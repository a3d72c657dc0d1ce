/* SPDX-License-Identifier: MIT */
// The run-time layer's vocabulary, shared by the operating-system layer
// (os.h) and the user-interface model (ui_model.h) above it: the result codes
// of the user-interface library's habit (0 or more for success, a negative
// code for an error), which the user-interface helpers pass on as their own
// results, and the description of a monitor. The library's own operations
// answer with orrery::Status (frame/status.h) instead.
#pragma once

namespace orrery::rt {

enum Code : int {
    kOk = 0,
    kOutOfMemory = -12,
    kInvalidPanel = -42,
    kInvalidControl = -43,
    kAttributeNotSet = -45,
    kInvalidAttributeValue = -46,
    kIndexOutOfRange = -55,
    kFileError = -93,
    kInvalidDataType = -50,
    kInvalidFont = -51,
    kInvalidAxisRange = -52,
    kNullPointer = -53,
};

struct Monitor {
    int id;
    int colorBits;
    int top, left, height, width;
};

} // namespace orrery::rt
