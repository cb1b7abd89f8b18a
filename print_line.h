#pragma once

#include <string>

#include "mass_table.h"
#include "platform.h"

// "map[a:1 b:0.5]\n": the entries in the order of `table.walk(draw)`, with the
// keys' bytes unchanged.
std::string composeLine(const MassTable& table, unsigned draw);

// Composes the line for a fresh random draw, writes it to standard output once
// and gives back that write's result. Reports nothing itself.
platform::WriteResult printLine(const MassTable& table);
