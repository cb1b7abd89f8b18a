/*
 * Keeps the entries in one vector that is searched from the front, so a key's index is its place
 * and no key is stored twice.
 */
#include "mass_table.h"

#include <algorithm>

void MassTable::insert(std::string_view key, double mass) {
  const auto entry = std::ranges::find(entries_, key, &Entry::key);
  if (entry == entries_.end()) {
    entries_.push_back({std::string(key), mass});
  } else {
    entry->mass = mass;
  }
}

std::optional<double> MassTable::lookUp(std::string_view key) const {
  const auto entry = std::ranges::find(entries_, key, &Entry::key);
  if (entry == entries_.end()) {
    return std::nullopt;
  }
  return entry->mass;
}

std::vector<std::string_view> MassTable::walk(unsigned draw) const {
  constexpr unsigned kStartingPlaces = 8;
  const auto start = static_cast<int>(draw % kStartingPlaces);

  std::vector<std::string_view> keys(entries_.size());
  std::ranges::transform(entries_, keys.begin(), &Entry::key);
  // A start at or beyond the last key falls on an empty place and wraps to place 0: with four
  // keys, draw 13 gives start 5 and no rotation.
  if (start < std::ssize(keys)) {
    std::rotate(keys.begin(), keys.begin() + start, keys.end());
  }
  return keys;
}
