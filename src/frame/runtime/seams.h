/* SPDX-License-Identifier: MIT */
// The seams that the library's allocations, file operations, module start,
// calendar clock and text measurement pass through. A program that installs
// no seam hooks (every program but the tests) gets the system's answer at
// each: the library keeps nothing but the null hook pointer. The tests
// install their hooks through test_hooks.h to reach the failure paths of
// real code and to fix readings that would otherwise change from run to run.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

namespace orrery::rt {

struct Font;
struct TextSize;

// Allocation through the seam: nullptr when a test has armed a failure.
void *Calloc(std::size_t count, std::size_t size);
void *Malloc(std::size_t size);

// The file operations a test can make fail: one step of a file replace each,
// a rename (RenameFile), the instance lock (CheckForDuplicateAppInstance) and
// the reads of a file being copied (kRead).
enum class FileOp { kOpenWrite, kWrite, kSync, kKeepMode, kReplace, kRename, kInstanceLock, kRead, kCount };
// True when a test has armed a failure of this use of op.
bool FileOpFails(FileOp op);

// True when a test has armed the next module start to fail.
bool AttachFails();

// The calendar clock: time(), or the reading a test has fixed.
std::time_t CalendarTime();

// The text measure a test has put in place of the model's own metric:
// true with *size filled, false to measure as the model does.
bool MeasuredByTest(const Font &font, const std::string &text, TextSize *size);

// What the test hooks install. Every member is set.
struct SeamHooks {
    bool (*allocFails)();
    bool (*fileOpFails)(FileOp op);
    bool (*attachFails)();
    bool (*calendarTime)(std::time_t *t);
    bool (*measureText)(const Font &font, const std::string &text, TextSize *size);
};
// Installs hooks (nullptr: none); only the test hooks call it.
void SetSeamHooks(const SeamHooks *hooks);

} // namespace orrery::rt
