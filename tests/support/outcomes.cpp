// Tests that fail, pass or skip on purpose, run by tests/gtest_outcomes.test.sh
// to show how the test main reports each to CTest. Never run by the suite
// directly.
#include <gtest/gtest.h>

struct SetUpFails : ::testing::Test {
    static void SetUpTestSuite() { FAIL() << "the suite's set-up failed"; }
};
TEST_F(SetUpFails, TestOfTheSuite)
{
    SUCCEED();
}

TEST(Outcomes, Skipped)
{
    GTEST_SKIP() << "nothing to test here";
}
TEST(Outcomes, Passed)
{
    SUCCEED();
}
