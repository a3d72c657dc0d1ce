// orrery: the command-line companion of the Orrery library.
#include "command.h"

#include "frame/runtime/codepage.h"
#include "orrery.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace orrery::cli {

std::vector<Command> &Commands() {
    static std::vector<Command> commands;
    return commands;
}

std::string ToTerminal(const std::string &cp949) { return rt::Cp949ToUtf8(cp949); }
std::string FromTerminal(const std::string &utf8) { return rt::Utf8ToCp949(utf8); }

namespace {

void Help() {
    std::printf("orrery - companion of the Orrery utility library\n\n"
                "usage: orrery COMMAND [ARGUMENTS]\n\ncommands:\n");
    std::vector<Command> sorted = Commands();
    std::sort(sorted.begin(), sorted.end(),
              [](const Command &a, const Command &b) { return std::strcmp(a.name, b.name) < 0; });
    for (const Command &c : sorted) {
        std::string head = std::string(c.name) + (c.usage[0] ? " " : "") + c.usage;
        std::printf("  %-34s %s\n", head.c_str(), c.summary);
    }
    std::printf("  %-34s %s\n", "--help", "this text");
}

// Runs every command that takes part in the demonstration.
int Demo(const Args &) {
    std::vector<Command> sorted = Commands();
    std::sort(sorted.begin(), sorted.end(),
              [](const Command &a, const Command &b) { return std::strcmp(a.name, b.name) < 0; });
    int status = 0;
    for (const Command &c : sorted) {
        if (!c.demoArgs)
            continue;
        std::printf("$ orrery %s%s%s\n", c.name, c.demoArgs[0] ? " " : "", c.demoArgs);
        Args args;
        std::string word;
        for (const char *p = c.demoArgs;; ++p) {
            if (*p == ' ' || *p == '\0') {
                if (!word.empty())
                    args.push_back(word);
                word.clear();
                if (!*p)
                    break;
            } else {
                word += *p;
            }
        }
        status |= c.run(args);
        std::printf("\n");
    }
    return status;
}

Registration demo({"demo", "", "run a demonstration of every family", Demo});

} // namespace
} // namespace orrery::cli

int main(int argc, char **argv) {
    using namespace orrery::cli;
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("orrery %s\n", ORRERY_VERSION_STRING);
        return 0;
    }
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
        std::strcmp(argv[1], "help") == 0) {
        Help();
        return argc < 2 ? 2 : 0;
    }
    for (const Command &c : Commands()) {
        if (std::strcmp(c.name, argv[1]) == 0)
            return c.run(Args(argv + 2, argv + argc));
    }
    std::fprintf(stderr, "orrery: unknown command '%s' (try --help)\n", argv[1]);
    return 2;
}
