#include <windows.h>
// Needs <windows.h> before it.
#include <bcrypt.h>

#include "platform.h"

namespace platform {
namespace {

BOOL WINAPI onConsoleEvent(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    abortRun();
  }
  return FALSE;
}

WriteResult incompleteWrite(std::size_t byteCount, DWORD error) {
  switch (error) {
    case ERROR_SUCCESS:
      return {byteCount, WriteError::kRefused, kShortWriteReason};
    case ERROR_INVALID_HANDLE:
    case ERROR_ACCESS_DENIED:
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
      return {byteCount, WriteError::kNoListener};
    default:
      // Windows' own text is in a code page that a console may garble, and the
      // C library's can mislead: a dropped share reads as a missing file.
      return {byteCount, WriteError::kRefused,
              "Windows error " + std::to_string(error)};
  }
}

// GetConsoleMode needs read access, which a console opened by `> CON` may lack.
// An empty wide write tells such a console from other devices, such as NUL.
bool isConsole(HANDLE output) {
  DWORD unused = 0;
  return GetConsoleMode(output, &unused) != FALSE ||
         (GetFileType(output) == FILE_TYPE_CHAR &&
          WriteConsoleW(output, L"", 0, &unused, nullptr) != FALSE);
}

WriteResult writeBytes(HANDLE file, std::string_view text) {
  DWORD written = 0;
  if (!WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written,
                 nullptr)) {
    return incompleteWrite(written, GetLastError());
  }
  if (written < text.size()) {
    return incompleteWrite(written, ERROR_SUCCESS);
  }
  return {written};
}

WriteResult writeCharacters(HANDLE console, std::string_view text) {
  // UTF-16 never takes more units than UTF-8 takes bytes.
  std::wstring units(text.size(), L'\0');
  const auto size = static_cast<int>(text.size());
  const auto unitCount = static_cast<DWORD>(
      MultiByteToWideChar(CP_UTF8, 0, text.data(), size, units.data(), size));

  for (DWORD shown = 0; shown < unitCount;) {
    DWORD written = 0;
    const BOOL succeeded = WriteConsoleW(console, &units[shown],
                                         unitCount - shown, &written, nullptr);
    if (!succeeded || written == 0) {
      const DWORD error = succeeded ? ERROR_SUCCESS : GetLastError();
      const int bytesShown =
          WideCharToMultiByte(CP_UTF8, 0, units.data(), static_cast<int>(shown),
                              nullptr, 0, nullptr, nullptr);
      return incompleteWrite(static_cast<std::size_t>(bytesShown), error);
    }
    shown += written;
  }
  return {text.size()};
}

}  // namespace

void abortRun() {
  // ExitProcess can hang while another thread is held in a write.
  TerminateProcess(GetCurrentProcess(), 2);
  __builtin_unreachable();
}

void handleSignals() {
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

std::uint8_t randomByte() {
  std::uint8_t byte = 0;
  const NTSTATUS status = BCryptGenRandom(nullptr, &byte, sizeof byte,
                                          BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  return BCRYPT_SUCCESS(status) ? byte : 0;
}

WriteResult writeStandardOutput(std::string_view text) {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  return isConsole(output) ? writeCharacters(output, text)
                           : writeBytes(output, text);
}

void writeStandardError(std::string_view text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(),
            static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace platform
