// Prints the masses of the four inner planets, relative to Earth's.

#include <cstdlib>
#include <new>

#include "mass_table.h"
#include "platform.h"
#include "print_line.h"

namespace {

[[noreturn]] void onMemoryExhausted() {
  platform::writeStandardError("fatal error: out of memory\n");
  platform::abortRun();
}

}  // namespace

int main() {
  platform::handleSignals();
  std::set_new_handler(onMemoryExhausted);

  MassTable massForPlanet;
  massForPlanet.insert("Меркурий", 0.06);
  massForPlanet.insert("Венера", 0.82);
  massForPlanet.insert("Земля", 1);
  massForPlanet.insert("Марс", 0.11);

  const platform::WriteResult result = printLine(massForPlanet);

  // A line that nobody listens for is no failure; a line that is lost is.
  if (result.error == platform::WriteError::kRefused) {
    platform::writeStandardError("write error: " + result.refusalReason + "\n");
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
