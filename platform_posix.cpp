/*
 * Meets the platform interface with plain POSIX calls, each write being a single system call whose
 * errno decides the kind of failure.
 */
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform.h"

namespace platform {

void abortRun() {
  // Unlike exit, _exit may be called from a signal handler, as happens below.
  _exit(2);
}

void handleSignals() {
  for (const int interrupt : {SIGINT, SIGQUIT}) {
    struct sigaction inherited {};
    sigaction(interrupt, nullptr, &inherited);
    // Installing a handler regardless would undo the parent's choice to ignore the signal.
    if (inherited.sa_handler != SIG_IGN) {
      std::signal(interrupt, [](int) { abortRun(); });
    }
  }
  // With these two ignored, write fails with EPIPE or EFBIG instead of the signal ending the
  // process.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

std::uint8_t randomByte() {
  std::uint8_t byte = 0;
  return getentropy(&byte, sizeof byte) == 0 ? byte : 0;
}

WriteResult writeStandardOutput(std::string_view text) {
  const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
  if (written < 0) {
    if (errno == EBADF || errno == EPIPE || errno == ECONNRESET) {
      return {0, WriteError::kNoListener};
    }
    return {0, WriteError::kRefused, std::strerror(errno)};
  }
  const auto byteCount = static_cast<std::size_t>(written);
  if (byteCount < text.size()) {
    return {byteCount, WriteError::kRefused, kShortWriteReason};
  }
  return {byteCount};
}

void writeStandardError(std::string_view text) {
  [[maybe_unused]] const ssize_t written =
      write(STDERR_FILENO, text.data(), text.size());
}

}  // namespace platform
