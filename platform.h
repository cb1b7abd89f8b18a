#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// All that the program needs of the operating system.
namespace platform {

// Ends the process at once with status 2: no message, no clean-up.
[[noreturn]] void abortRun();

// From this call on, Ctrl+C and Ctrl+Break (SIGINT and SIGQUIT) abort the run,
// even during a write, unless the parent had them ignored; and a failed write
// returns to its caller instead of killing the process.
void handleSignals();

// A fresh byte from the system's random source, or 0 if that source fails.
// Just after boot, waits until the source is ready.
std::uint8_t randomByte();

enum class WriteError {
  kNone,
  // Standard output is absent, closed, invalid or not open for writing, or is
  // a pipe or socket whose reader has gone.
  kNoListener,
  // The destination is there, but took only part of the text or none of it.
  kRefused,
};

inline constexpr const char* kShortWriteReason = "short write";

struct WriteResult {
  std::size_t byteCount = 0;
  WriteError error = WriteError::kNone;
  std::string refusalReason{};  // ASCII, without a line end.
};

// Writes the UTF-8 `text` to standard output, unbuffered, waiting while the
// system holds it back. A file, pipe or device gets the bytes unchanged in one
// system write, and is not offered again what it does not take. A Windows
// console gets the characters, whatever its code page.
WriteResult writeStandardOutput(std::string_view text);

// Writes the ASCII `text` to standard error unchanged, without allocating.
// Failure is ignored: there is nowhere left to report it.
void writeStandardError(std::string_view text);

}  // namespace platform
