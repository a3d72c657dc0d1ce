// Exclusive creation of new files on both targets.
#include "new_file.h"

#include "runtime.h"

#include <fcntl.h>
#include <sys/stat.h>
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace orrery::rt {

// Creates a file under a name not yet taken and returns it as a stream; the fault seam is asked
// first, so a simulated failure creates nothing.
std::FILE *CreateNewFile(const std::string &path) {
    if (FileOpFails(FileOp::kOpenWrite))
        return nullptr;
#if defined(_WIN32)
    int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return nullptr;
    std::FILE *fp = _fdopen(fd, "wb");
    if (!fp)
        _close(fd);
#else
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    std::FILE *fp = fdopen(fd, "wb");
    // Once fdopen succeeds the stream owns fd, so it is closed by hand only on failure.
    if (!fp)
        close(fd);
#endif
    return fp;
}

} // namespace orrery::rt
