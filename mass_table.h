#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A table from text to relative mass. Its entries fill places 0, 1, 2, ... in
// the order of insertion.
class MassTable {
 public:
  // Adds `key` at the first empty place, or replaces its mass where it stands.
  void insert(std::string_view key, double mass);

  // The mass stored under `key`, if there is one.
  [[nodiscard]] std::optional<double> lookUp(std::string_view key) const;

  // Every key once, walking round the table from place `draw % 8` and passing
  // over empty places. For the keys a, b, c, d:
  //
  //   place 3:       d, a, b, c
  //   place 4 to 7:  a, b, c, d, as from place 0
  //
  // The views are valid until the table changes.
  [[nodiscard]] std::vector<std::string_view> walk(unsigned draw) const;

 private:
  struct Entry {
    std::string key;
    double mass;
  };

  std::vector<Entry> entries_;
};
