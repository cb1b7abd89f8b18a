/*
 * Formats a double with std::to_chars in a fixed stack buffer.
 */
#include "number_text.h"

#include <array>
#include <charconv>

std::string numberText(double value) {
  // Catches -0.0 too, which compares equal to 0 and would otherwise come out as "-0".
  if (value == 0) {
    return "0";
  }
  std::array<char, sizeof "-1.7976931348623157e+308"> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(),
                                    value, std::chars_format::general);
  return {text.data(), result.ptr};
}
