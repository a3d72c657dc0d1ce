// SPDX-License-Identifier: MIT
// The numbers family: PC identifiers and adapter addresses, base-560
// numerals, SI prefixes.
#include "command.h"

#include "orrery.h"

#include <cstdio>
#include <string>
#include <vector>

namespace orrery::cli {
namespace {

// Base-560 numerals of a 32-bit number have at most this many syllables.
constexpr std::size_t kMaxSyllables = 4;
// The zero digit, 가, in CP949.
constexpr char kZeroDigit[] = "\xB0\xA1";

bool AllDigits(const std::string &s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

} // namespace

int Pcid(const Call &call) {
    std::string address;
    if (call.args.empty()) {
        char mac[32] = "";
        if (!QV_GetMAC(mac))
            Failed("this machine has no network adapter with an address");
        address = mac;
    } else {
        address = ToLibrary(call.args[0], "ADDRESS");
    }
    char id[32] = "";
    QV_Conv_MAC_to_PCID_with_Check(&address[0], id);
    if (!id[0])
        Usage("'" + (call.args.empty() ? address : call.args[0]) +
              "' is not an address of six hexadecimal pairs (such as 00-1A-2B-3C-4D-5E)");
    Print(FromLibrary(id) + "\n");
    return kDone;
}

// Whether numeral is a base-560 numeral of at most max (leading zero digits
// allowed), as the identifier's halves must be.
bool NumeralUpTo(const std::string &numeral, unsigned max) {
    std::string places = numeral;
    while (places.size() > 2 && places.compare(0, 2, kZeroDigit) == 0)
        places.erase(0, 2);
    unsigned value = 0;
    if (places.empty() || places.size() % 2 != 0 || places.size() > 2 * kMaxSyllables ||
        !QVSys560_String_to_ui(&places[0], &value))
        return false;
    char back[16];
    QVSys560_ui_to_String(value, back);
    return places == back && value <= max;
}

int Mac(const Call &call) {
    std::string id = ToLibrary(call.args[0], "IDENTIFIER");
    // Each half stands for three bytes of the address: a numeral beyond
    // FFFFFF would come out as another address.
    const std::string numerals = id.substr(0, id.find('('));
    const std::size_t dash = numerals.find('-');
    if (dash != std::string::npos &&
        (!NumeralUpTo(numerals.substr(0, dash), 0xFFFFFF) || !NumeralUpTo(numerals.substr(dash + 1), 0xFFFFFF)))
        Usage("'" + call.args[0] + "' is not a PC identifier (each half is a base-560 numeral of at most 16777215)");
    char mac[32] = "";
    if (QV_Conv_PCID_to_MAC_with_Check(&id[0], mac)) {
        Print(std::string(mac) + "\n");
        return kDone;
    }
    // Tell a mistyped identifier from a check number that does not match.
    std::string halves = id.substr(0, id.find('('));
    if (halves.size() < id.size() && QV_Conv_PCID_to_MAC(&halves[0], mac))
        Usage("the check number of '" + call.args[0] + "' does not match (a mistyped identifier?)");
    Usage("'" + call.args[0] + "' is not a PC identifier (two base-560 numerals joined by '-')");
}

int Base560(const Call &call) {
    const std::string &arg = call.args[0];
    if (AllDigits(arg)) {
        auto value = static_cast<unsigned>(ParseInteger(arg, "NUMBER", 0, 4294967295LL));
        char numeral[16];
        QVSys560_ui_to_String(value, numeral);
        Print(FromLibrary(numeral) + "\n");
        return kDone;
    }
    std::string numeral = ToLibrary(arg, "NUMERAL");
    unsigned value = 0;
    if (numeral.empty() || numeral.size() % 2 != 0 || !QVSys560_String_to_ui(&numeral[0], &value))
        Usage("'" + arg + "' is neither a number nor a base-560 numeral");
    // Leading zero digits change nothing; more places than a 32-bit number
    // has do.
    std::string places = numeral;
    while (places.size() > 2 && places.compare(0, 2, kZeroDigit) == 0)
        places.erase(0, 2);
    char back[16];
    QVSys560_ui_to_String(value, back);
    if (places.size() > 2 * kMaxSyllables || places != back)
        Usage("'" + arg + "' is beyond 4294967295");
    Print(std::to_string(value) + "\n");
    return kDone;
}

int Unit(const Call &call) {
    double value = ParseNumber(call.args[0], "VALUE");
    std::string base = ToLibrary(call.args[1], "BASE");
    std::vector<char> unit(base.size() + 8);
    double scaled = QV_Adj_val_unit(value, &base[0], unit.data(), call.Has("--brackets") ? 1 : 0);
    char number[40];
    std::snprintf(number, sizeof number, "%.15g", scaled);
    Print(std::string(number) + " " + FromLibrary(unit.data()) + "\n");
    return kDone;
}

} // namespace orrery::cli
