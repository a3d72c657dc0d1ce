// SPDX-License-Identifier: MIT
// Process exit, module attach state and the fault seams.
#include "frame/runtime/process.h"

#include "frame/runtime/state.h"

#include <cstdio>
#include <cstdlib>

namespace orrery::rt {

state::Seams &state::S() {
    static Seams s;
    return s;
}

std::string &state::ProjectDirOverride() {
    static std::string dir;
    return dir;
}

namespace {
bool attached = false;
} // namespace

using state::Fires;

void *Calloc(std::size_t count, std::size_t size) {
    return Fires(state::S().allocCountdown) ? nullptr : std::calloc(count, size);
}

void *Malloc(std::size_t size) { return Fires(state::S().allocCountdown) ? nullptr : std::malloc(size); }

bool FileOpFails(FileOp op) { return Fires(state::S().fileCountdown[static_cast<int>(op)]); }

void ExitProcess(int code) {
    std::fflush(nullptr);
    std::exit(code);
}

int AttachModule(void *) {
    if (state::S().attachFails)
        return 0;
    attached = true;
    return 1;
}

void DetachModule() { attached = false; }
bool ModuleAttached() { return attached; }

} // namespace orrery::rt
