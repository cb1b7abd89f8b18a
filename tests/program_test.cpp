#include "program_test.h"

#include <gtest/gtest.h>

namespace {

TEST(Output, FileGetsEachOfTheFourLinesAndNoOther) {
  // A sound program misses a line in 400 runs less than once in 10^22 tries.
  std::set<std::string> seen;
  for (int i = 0; i < 400 && seen.size() < theFourLines.size(); ++i) {
    const auto [ending, output] = runToFile(PROGRAM);
    ASSERT_EQ(ending, success);
    ASSERT_EQ(output.size(), 72U) << output;
    seen.insert(output);
  }
  EXPECT_EQ(seen, theFourLines);
}

TEST(Input, ArgumentsChangeNothing) {
  for (const char* argument : {"--help", "/?", "*", "\"", "\xff"}) {
    const auto [ending, output] = runToFile(PROGRAM, argument);
    EXPECT_EQ(ending, success) << argument;
    EXPECT_TRUE(theFourLines.contains(output)) << output;
  }
}

TEST(Memory, ExhaustionAtAnyAllocationIsReported) {
  int allowed = 0;
  FileRun run = runToFile(FAILING_MALLOC_PROGRAM, "0");
  while (run.ending == outOfMemory && allowed < 100) {
    EXPECT_EQ(run.output, "") << allowed;
    run = runToFile(FAILING_MALLOC_PROGRAM, std::to_string(++allowed));
  }
  EXPECT_GT(allowed, 0);
  EXPECT_EQ(run.ending, success) << allowed;
  EXPECT_TRUE(theFourLines.contains(run.output)) << run.output;
}

}  // namespace
