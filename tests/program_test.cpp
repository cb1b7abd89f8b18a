/*
 * Holds the checks that are the same on each platform. They reach the executable only through
 * runToFile, which a platform's own test file supplies.
 */
#include "program_test.h"

#include <gtest/gtest.h>

namespace {

TEST(Output, FileGetsTheFourLinesWithMercuryFirstInFiveOfEight) {
  std::set<std::string> seen;
  int mercuryFirst = 0;
  for (int i = 0; i < 400; ++i) {
    const auto [ending, output] = runToFile(PROGRAM);
    ASSERT_EQ(ending, success);
    ASSERT_EQ(output.size(), 72U) << output;
    seen.insert(output);
    mercuryFirst += output.starts_with("map[Меркурий") ? 1 : 0;
  }
  // A sound program fails these by chance about once in 2 * 10^9 tries.
  EXPECT_EQ(seen, theFourLines);
  // Five of the eight starting places, 0 and 4 to 7, put Mercury first, and 400 * 5 / 8 is 250.
  EXPECT_NEAR(mercuryFirst, 250, 60);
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
  // Allows one more allocation per run until the program gets through, so each allocation in turn
  // is the one that fails. The bound of 100 ends the loop if no run succeeds.
  while (run.ending == outOfMemory && allowed < 100) {
    EXPECT_EQ(run.output, "") << allowed;
    run = runToFile(FAILING_MALLOC_PROGRAM, std::to_string(++allowed));
  }
  // Shows that the run with no allocations allowed did fail.
  EXPECT_GT(allowed, 0);
  EXPECT_EQ(run.ending, success) << allowed;
  EXPECT_TRUE(theFourLines.contains(run.output)) << run.output;
}

}  // namespace
