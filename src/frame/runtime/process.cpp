// Process exit, module attach state and the fault seams.
#include "runtime.h"

#include <cstdio>
#include <cstdlib>

namespace orrery::rt {

namespace {
struct Seams {
    int allocCountdown = 0;
    int fileCountdown[3] = {0, 0, 0};
};
Seams &S() {
    static Seams s;
    return s;
}

bool attached = false;
bool attachFails = false;

bool AllocFails() {
    int &c = S().allocCountdown;
    if (c <= 0)
        return false;
    return --c == 0;
}
} // namespace

void FailAllocationAfter(int nth) { S().allocCountdown = nth; }

void *Calloc(std::size_t count, std::size_t size) { return AllocFails() ? nullptr : std::calloc(count, size); }

void *Malloc(std::size_t size) { return AllocFails() ? nullptr : std::malloc(size); }

void FailFileOpAfter(FileOp op, int nth) { S().fileCountdown[static_cast<int>(op)] = nth; }

bool FileOpFails(FileOp op) {
    int &c = S().fileCountdown[static_cast<int>(op)];
    if (c <= 0)
        return false;
    return --c == 0;
}

void ExitProcess(int code) {
    std::fflush(nullptr);
    std::exit(code);
}

int AttachModule(void *) {
    if (attachFails)
        return 0;
    attached = true;
    return 1;
}

void DetachModule() { attached = false; }
bool ModuleAttached() { return attached; }
void AttachFailsForTest(bool fail) { attachFails = fail; }

} // namespace orrery::rt
