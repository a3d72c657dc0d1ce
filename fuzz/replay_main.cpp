// SPDX-License-Identifier: MIT
// Replays fuzz inputs through a driver without libFuzzer: every file named on
// the command line, and every file in every directory named, is fed to
// LLVMFuzzerTestOneInput once. A failing input aborts the run; its path is
// printed first.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Turns the command line into a flat list of paths, then loads one file after another whole and
// hands its bytes to the driver. The current path sits in a global buffer, because a signal
// handler cannot be passed it. Handlers for SIGABRT and SIGSEGV are installed before the first
// input runs; they print that buffer and then let the signal end the process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

char current[4096];

void OnCrash(int sig) {
    const char head[] = "replay: failing input: ";
    (void)!write(2, head, sizeof head - 1);
    (void)!write(2, current, std::strlen(current));
    (void)!write(2, "\n", 1);
    // With the default action back, the raised signal ends the process instead of entering this
    // handler again.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

bool IsDirectory(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void Collect(const std::string &path, std::vector<std::string> *files) {
    if (!IsDirectory(path)) {
        files->push_back(path);
        return;
    }
    std::vector<std::string> names;
    if (DIR *d = opendir(path.c_str())) {
        while (dirent *e = readdir(d))
            if (e->d_name[0] != '.')
                names.push_back(path + "/" + e->d_name);
        closedir(d);
    }
    // readdir promises no order, so sorting makes runs repeatable.
    std::sort(names.begin(), names.end());
    // Subdirectories are dropped, so the search goes one level deep.
    for (const std::string &n : names)
        if (!IsDirectory(n))
            files->push_back(n);
}

} // namespace

int main(int argc, char **argv) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
        Collect(argv[i], &files);
    std::signal(SIGABRT, OnCrash);
    std::signal(SIGSEGV, OnCrash);
    for (const std::string &path : files) {
        // Set before the driver runs; a longer path is cut to 4095 bytes and still terminated.
        std::snprintf(current, sizeof current, "%s", path.c_str());
        std::FILE *fp = std::fopen(path.c_str(), "rb");
        if (!fp) {
            std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
            return 1;
        }
        std::vector<uint8_t> bytes;
        uint8_t buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, fp)) > 0;)
            bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(fp);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("%s: replayed %zu inputs\n", argv[0], files.size());
    return 0;
}
