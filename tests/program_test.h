#pragma once

// Shared by the tests that run the real executable from outside.

#include <ostream>
#include <set>
#include <string>

inline const std::set<std::string> theFourLines = {
    "map[Меркурий:0.06 Венера:0.82 Земля:1 Марс:0.11]\n",
    "map[Венера:0.82 Земля:1 Марс:0.11 Меркурий:0.06]\n",
    "map[Земля:1 Марс:0.11 Меркурий:0.06 Венера:0.82]\n",
    "map[Марс:0.11 Меркурий:0.06 Венера:0.82 Земля:1]\n",
};

struct Ending {
  int status;
  std::string standardError;

  bool operator==(const Ending&) const = default;
};

inline std::ostream& operator<<(std::ostream& stream, const Ending& ending) {
  return stream << "status " << ending.status << ", standard error \""
                << ending.standardError << '"';
}

inline const Ending success = {0, ""};
inline const Ending interrupted = {2, ""};
inline const Ending outOfMemory = {2, "fatal error: out of memory\n"};
inline const Ending shortWrite = {1, "write error: short write\n"};

struct FileRun {
  Ending ending;
  std::string output;
};

// Runs `program` with standard output in a new file. Each platform defines it.
FileRun runToFile(const char* program, const std::string& argument = "");
