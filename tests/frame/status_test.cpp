// SPDX-License-Identifier: MIT
// The internal status and its mapping to an export's results.
#include "frame/status.h"

#include <gtest/gtest.h>

namespace orrery::test {
namespace {

TEST(Status, EachStatusTakesItsOwnResult) {
    constexpr StatusResults results{10, 20, 30, 40, 50};
    const struct {
        Status status;
        int result;
    } cases[] = {
        {Status::kDone, 10}, {Status::kNotFound, 20}, {Status::kCannotRead, 30},
        {Status::kCannotWrite, 40}, {Status::kBusy, 50},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ResultOf(c.status, results), c.result) << static_cast<int>(c.status);
    static_assert(ResultOf(Status::kNotFound, results) == 20, "usable in constant expressions");
}

} // namespace
} // namespace orrery::test
