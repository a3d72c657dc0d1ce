/* SPDX-License-Identifier: MIT */
// The fatal stop and the messages of the frame.
#pragma once

#include "orrery.h"
#include <new>

namespace orrery {

// Texts of the fatal stop. The Korean ones are CP949 bytes.
namespace text {
inline constexpr const char kErrorKo[] = "\xBF\xA1\xB7\xAF"; // 에러
inline constexpr const char kNotAllocatedKo[] =              // 메모리가 할당되지 않습니다.\n프로그램을 종료합니다.
    "\xB8\xDE\xB8\xF0\xB8\xAE\xB0\xA1 \xC7\xD2\xB4\xE7\xB5\xC7\xC1\xF6 \xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9.\n"
    "\xC7\xC1\xB7\xCE\xB1\xD7\xB7\xA5\xC0\xBB \xC1\xBE\xB7\xE1\xC7\xD5\xB4\xCF\xB4\xD9.";
inline constexpr const char kError[] = "Error";
inline constexpr const char kEorror[] = "Eorror"; // the initialisers' title, as users have always seen it
inline constexpr const char kMemoryAllocationError[] = "Memory Allocation Error";
inline constexpr const char kNotAllocated[] = "Memory not allocated!\nProgram will exit";
inline constexpr const char kIvectorFailed[] = "Memory allocation error in ivector()";
} // namespace text

// Shows title and message (unless message is null), calls cleanup (when not
// null), then ends the process with code. Never returns.
[[noreturn]] void FatalStop(const char *title, const char *message, int code, void (*cleanup)(void) = nullptr);

// The texts of an allocation-failure stop, which always exits with code 0.
// A null text shows no message.
struct AllocStop {
    const char *title;
    const char *text;
};
// Typed allocation and the work memory of any function.
inline constexpr AllocStop kTypedAllocStop{text::kError, text::kNotAllocated};
// The initialisers of the plain lists (INI data list, word list, radio groups).
inline constexpr AllocStop kInitializerStop{text::kEorror, text::kNotAllocated};
// The list records' stop: Korean text for language 0, English for 1, no
// message otherwise.
AllocStop LanguageStop(int language);

[[noreturn]] void FatalStop(const AllocStop &stop);
[[noreturn]] void FatalStopForLanguage(int language);

// No exception ever leaves the library: its callers are C programs, and an
// exception unwinding through their frames would end them in no defined
// way. So every entry point of the library (each exported function, each
// installed operation of a record, each callback the library hands to the
// user-interface library) is a function-try-block that ends in
//
//     } catch (...) {
//         orrery::StopOnException();
//     }
//
// (scripts/check-guards checks the exported functions). Nothing in the
// library throws of its own; what the standard library throws inside it is
// a failed allocation (std::bad_alloc, or std::length_error for a size no
// allocation can meet). StopOnException ends the process through the
// allocation-failure stop, as every failed allocation does; a family that
// names its own texts for that stop catches std::bad_alloc itself, inside.
[[noreturn]] void StopOnException() noexcept;

} // namespace orrery
