/*
 * Joins the table's walk, its masses and their number texts into one string, so that a single
 * write can carry the whole line.
 */
#include "print_line.h"

#include <string_view>

#include "number_text.h"

std::string composeLine(const MassTable& table, unsigned draw) {
  std::string line = "map[";
  std::string_view separator;
  for (const std::string_view key : table.walk(draw)) {
    line += separator;
    line += key;
    line += ':';
    // The key comes from the same unchanged table, so the look-up cannot be empty.
    line += numberText(*table.lookUp(key));
    separator = " ";
  }
  line += "]\n";
  return line;
}

platform::WriteResult printLine(const MassTable& table) {
  return platform::writeStandardOutput(
      composeLine(table, platform::randomByte()));
}
