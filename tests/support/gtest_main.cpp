// The main of every test executable. CTest runs one test per process and
// counts it as skipped when gtest's "[  SKIPPED ]" line is in the output,
// whatever the exit status; but gtest also leaves a suite's tests out as
// skipped when the suite's set-up fails, which would hide the failure. So a
// failure outside any test ends the run at once, before that line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

namespace {

// Told of results under gtest's lock: it keeps its own note of being in a test.
struct EndOnFailureOutsideTests : testing::EmptyTestEventListener {
    bool in_test = false;
    void OnTestStart(const testing::TestInfo&) override { in_test = true; }
    void OnTestEnd(const testing::TestInfo&) override { in_test = false; }
    void OnTestPartResult(const testing::TestPartResult& r) override
    {
        if (!r.failed() || in_test) return;
        std::printf("[  FAILED  ] a failure outside any test (a suite's set-up or tear-down): "
                    "the run ends here\n");
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(1);
    }
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // After the default printer, which shows the failure itself first.
    testing::UnitTest::GetInstance()->listeners().Append(new EndOnFailureOutsideTests);
    return RUN_ALL_TESTS();
}
