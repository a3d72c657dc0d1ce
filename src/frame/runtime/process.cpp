// SPDX-License-Identifier: MIT
// Process exit, module attach and the seams.
#include "frame/runtime/process.h"
#include "frame/runtime/seams.h"

#include "frame/runtime/model.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace orrery::rt {
namespace {

std::atomic<const SeamHooks *> &Hooks() {
    static std::atomic<const SeamHooks *> hooks{nullptr};
    return hooks;
}

// The hooks installed, or nullptr (every program but the tests).
const SeamHooks *Armed() { return Hooks().load(std::memory_order_acquire); }

} // namespace

void SetSeamHooks(const SeamHooks *hooks) { Hooks().store(hooks, std::memory_order_release); }

void *Calloc(std::size_t count, std::size_t size) {
    const SeamHooks *h = Armed();
    return h && h->allocFails() ? nullptr : std::calloc(count, size);
}

void *Malloc(std::size_t size) {
    const SeamHooks *h = Armed();
    return h && h->allocFails() ? nullptr : std::malloc(size);
}

bool FileOpFails(FileOp op) {
    const SeamHooks *h = Armed();
    return h && h->fileOpFails(op);
}

bool AttachFails() {
    const SeamHooks *h = Armed();
    return h && h->attachFails();
}

std::time_t CalendarTime() {
    const SeamHooks *h = Armed();
    std::time_t t;
    if (h && h->calendarTime(&t))
        return t;
    return std::time(nullptr);
}

bool MeasuredByTest(const Font &font, const std::string &text, TextSize *size) {
    const SeamHooks *h = Armed();
    return h && h->measureText(font, text, size);
}

void model::ExitProcess(int code) {
    std::fflush(nullptr);
    std::exit(code);
}

// The model's module start fails only when a test has armed it to.
int model::AttachModule(void *) { return AttachFails() ? 0 : 1; }

void model::DetachModule() {}

} // namespace orrery::rt
