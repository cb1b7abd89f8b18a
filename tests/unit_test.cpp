/*
 * Calls the number formatting, the table and the line composition directly, without starting the
 * program. The draw is passed in by the tests, so each expected order is exact and not a matter of
 * chance.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>

#include "mass_table.h"
#include "number_text.h"
#include "print_line.h"

namespace {

// One key for each letter, with the masses 1, 2, 3, ...
MassTable tableOf(std::string_view letters) {
  MassTable table;
  double mass = 0;
  for (const char letter : letters) {
    // The mass rises for a repeated letter too: "aba" inserts a:1, b:2 and a:3, which leaves a:3
    // and b:2.
    table.insert(std::string(1, letter), ++mass);
  }
  return table;
}

TEST(NumberText, IsShortestAndChangesFormAtTheThresholds) {
  using Limits = std::numeric_limits<double>;
  // Includes values close to either side of 0.0001 and 1000000, where the form changes.
  const std::vector<std::pair<double, std::string>> cases = {
      {0.0, "0"},
      {-0.0, "0"},
      {-2.5, "-2.5"},
      {0.30000000000000004, "0.30000000000000004"},
      {0.0001, "0.0001"},
      {0.00012345678901234567, "0.00012345678901234567"},
      {0.000099, "9.9e-05"},
      {0.00001, "1e-05"},
      {100000, "100000"},
      {999999, "999999"},
      {999999.9999999999, "999999.9999999999"},
      {1000000, "1e+06"},
      {1234567, "1.234567e+06"},
      {1e23, "1e+23"},
      {Limits::denorm_min(), "5e-324"},
      {Limits::lowest(), "-1.7976931348623157e+308"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(numberText(value), text);
  }
}

TEST(NumberText, ReadsBackInTheRightFormAtEveryMagnitude) {
  // The default seed gives the same values in each run, so a failure can be repeated.
  std::mt19937_64 bits;
  for (int i = 0; i < 100'000; ++i) {
    const auto value = std::bit_cast<double>(bits());
    // Random bits can also form an infinity or a NaN, for which numberText makes no promise.
    if (!std::isfinite(value)) {
      continue;
    }
    const std::string text = numberText(value);
    // Not from_chars, which rounds twice on 32-bit x86.
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    const bool plain = std::abs(value) >= 1e-4 && std::abs(value) < 1e6;
    ASSERT_EQ(text.find('e') == std::string::npos, plain) << text;
  }
}

TEST(Line, EightStartingPlacesGiveRotationsFiveToOne) {
  const std::array lineForPlace = {
      "map[d:1 b:2 c:3 a:4]\n", "map[b:2 c:3 a:4 d:1]\n",
      "map[c:3 a:4 d:1 b:2]\n", "map[a:4 d:1 b:2 c:3]\n",
      "map[d:1 b:2 c:3 a:4]\n", "map[d:1 b:2 c:3 a:4]\n",
      "map[d:1 b:2 c:3 a:4]\n", "map[d:1 b:2 c:3 a:4]\n"};
  // The letters are out of alphabetical order, so a table that sorted its keys would fail.
  const MassTable table = tableOf("dbca");
  // Goes through each value a random byte can have, 32 for each starting place. Place 0 and the
  // empty places 4 to 7 all begin with d, against one place for each other key.
  for (unsigned draw = 0; draw <= UINT8_MAX; ++draw) {
    ASSERT_EQ(composeLine(table, draw), lineForPlace[draw % 8]) << draw;
  }
}

TEST(Line, EmptyTableGivesBareBrackets) {
  EXPECT_EQ(composeLine(MassTable(), 3), "map[]\n");
}

TEST(Table, InsertingAKeyAgainReplacesItsMassInPlace) {
  EXPECT_EQ(composeLine(tableOf("aba"), 0), "map[a:3 b:2]\n");
}

TEST(Table, KeepsANinthKey) {
  // Place 7 is the last possible start, so the ninth key, at place 8, appears but cannot come
  // first.
  EXPECT_EQ(composeLine(tableOf("abcdefghi"), 7),
            "map[h:8 i:9 a:1 b:2 c:3 d:4 e:5 f:6 g:7]\n");
}

TEST(Table, HasNoMassForAnUnknownKey) {
  // Both letters are in the table, but only a whole key matches.
  EXPECT_EQ(tableOf("ab").lookUp("ab"), std::nullopt);
}

}  // namespace
