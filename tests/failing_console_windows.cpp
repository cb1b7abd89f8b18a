// Linked with the unchanged program, this makes the console take a few units a
// call, which Wine's never does. Given an argument, the console stops after the
// first call: with that error number, or for 0 by taking nothing.

#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace {

BOOL WINAPI writeFewUnits(HANDLE console, const void* units, DWORD count,
                          DWORD* written, void* reserved) {
  static int calls = 0;
  if (++calls > 1 && __argc > 1) {
    const auto error = static_cast<DWORD>(std::atoi(__argv[1]));
    *written = 0;
    SetLastError(error);
    return error == ERROR_SUCCESS ? TRUE : FALSE;
  }
  auto* real = reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32"), "WriteConsoleW"));
  return reinterpret_cast<decltype(&WriteConsoleW)>(real)(
      console, units, std::min<DWORD>(count, 6), written, reserved);
}

}  // namespace

// The import slot through which the program calls WriteConsoleW, under its
// 32-bit and its 64-bit name.
auto* importSlot32 asm("\"__imp__WriteConsoleW@20\"") = writeFewUnits;
auto* importSlot64 asm("__imp_WriteConsoleW") = writeFewUnits;
