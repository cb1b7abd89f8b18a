// GoogleTest, built from source because no package has it ready-made for MinGW.

#include <gtest/internal/gtest-port.h>
#undef GTEST_HAS_DEATH_TEST       // Needs threads, which MinGW lacks.
#undef GTEST_CAN_STREAM_RESULTS_  // Needs shared libraries.

#include <src/gtest-all.cc>   // NOLINT(bugprone-suspicious-include)
#include <src/gtest_main.cc>  // NOLINT(bugprone-suspicious-include)
