// Commands of the orrery tool. Each command file registers its commands with
// a static Registration; main() dispatches on the first argument.
#pragma once

#include <string>
#include <vector>

namespace orrery::cli {

using Args = std::vector<std::string>;

struct Command {
    const char *name;
    const char *usage;   // arguments, for the help text
    const char *summary; // one line
    int (*run)(const Args &args);
    const char *demoArgs = nullptr; // run by `orrery demo` with these arguments
};

std::vector<Command> &Commands();

struct Registration {
    explicit Registration(Command c) { Commands().push_back(c); }
};

// The terminal speaks UTF-8; the library speaks CP949.
std::string ToTerminal(const std::string &cp949);
std::string FromTerminal(const std::string &utf8);

} // namespace orrery::cli
