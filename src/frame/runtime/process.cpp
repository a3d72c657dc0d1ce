// SPDX-License-Identifier: MIT
// Process exit, module attach state and the fault seams.
#include "frame/runtime/process.h"
#include "frame/runtime/seams.h"

#include "frame/runtime/state.h"

#include <cstdio>
#include <cstdlib>

namespace orrery::rt {

state::Seams &state::S() {
    static Seams s;
    return s;
}

using state::Fires;

void *Calloc(std::size_t count, std::size_t size) {
    return Fires(state::S().allocCountdown) ? nullptr : std::calloc(count, size);
}

void *Malloc(std::size_t size) { return Fires(state::S().allocCountdown) ? nullptr : std::malloc(size); }

bool FileOpFails(FileOp op) { return Fires(state::S().fileCountdown[static_cast<int>(op)]); }

void model::ExitProcess(int code) {
    std::fflush(nullptr);
    std::exit(code);
}

// The model's module start fails only when a test has armed it to.
int model::AttachModule(void *) { return state::S().attachFails ? 0 : 1; }

void model::DetachModule() {}

} // namespace orrery::rt
