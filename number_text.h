#pragma once

#include <string>

// The shortest decimal text that reads back as the finite `value`.
//
//   small:  0.0001  but  1e-05
//   large:  999999  but  1e+06
//
// Zero of either sign is "0". The locale plays no role.
std::string numberText(double value);
