#include "server/rate_limits.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::seconds;

TEST(SubmissionLimitTest, AnyMinuteHoldsAtMostTheLimit) {
    SubmissionLimit limit(3);
    const auto start = SubmissionLimit::Clock::time_point{} + seconds(1000);
    EXPECT_EQ(limit.take("a", start), 0);
    EXPECT_EQ(limit.take("a", start + seconds(10)), 0);
    EXPECT_EQ(limit.take("a", start + seconds(20)), 0);
    // The fourth waits until the first is a minute old; a refusal is not counted.
    EXPECT_EQ(limit.take("a", start + seconds(30)), 30);
    EXPECT_EQ(limit.take("a", start + seconds(59)), 1);
    EXPECT_EQ(limit.take("b", start + seconds(30)), 0);
    EXPECT_EQ(limit.take("a", start + seconds(60)), 0);
    EXPECT_EQ(limit.take("a", start + seconds(61)), 9);
}

}  // namespace
