/*
 * Runs the real executable with CreateProcess and checks its exit code, its standard error and
 * what arrived at the file, pipe or console it was given. start() passes the handle on, and
 * finish() waits for a limited time and collects the ending. Handles meant for the child have to
 * be inheritable, while a pipe's reading end must stay private to the test. Tests that need a
 * console first move to a fresh one, so that code pages and Ctrl+C do not touch the console of the
 * test runner.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <array>

#include "program_test.h"

// CTest runs each test in a process of its own, whose end closes handles.

namespace {

constexpr DWORD kPatienceMs = 30'000;

// Handles opened with these attributes can pass to a child, which CreateProcess hands them to as
// standard streams.
SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};

// The process handle stays open after the program ends, which keeps its exit code readable.
struct Child {
  HANDLE process;
  HANDLE errorFile;
};

struct Pipe {
  HANDLE reader;
  HANDLE writer;
};

HANDLE openFile(const char* name, DWORD access, DWORD flags = 0) {
  HANDLE file = CreateFileA(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            &inheritable, OPEN_EXISTING, flags, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE) << name;
  return file;
}

HANDLE newFile(DWORD access = GENERIC_READ | GENERIC_WRITE) {
  std::array<char, MAX_PATH> name{};
  // With 0 as its number, this call picks an unused name and also creates the empty file, which
  // openFile needs because it opens only what exists.
  GetTempFileNameA(".", "run", 0, name.data());
  return openFile(name.data(), access, FILE_FLAG_DELETE_ON_CLOSE);
}

// Its buffer is too small for the line.
Pipe narrowPipe() {
  Pipe pipe{};
  // The line has 72 bytes and the buffer is asked to hold 8, so a write waits for a reader.
  // Without attributes both ends start out private.
  EXPECT_TRUE(CreatePipe(&pipe.reader, &pipe.writer, nullptr, 8));
  // Only the writer is passed on. If the child inherited the reader too, closing it here would not
  // leave the pipe without a listener.
  SetHandleInformation(pipe.writer, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return pipe;
}

// A failed read leaves the count at 0 and gives an empty string.
std::string readOnce(HANDLE handle) {
  std::array<char, 4096> bytes{};
  DWORD count = 0;
  ReadFile(handle, bytes.data(), bytes.size(), &count, nullptr);
  return {bytes.data(), count};
}

std::string contents(HANDLE file) {
  // The inherited handle refers to the same open file, so the child's writing has moved this file
  // pointer too.
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  return readOnce(file);
}

// Moves this process, and so its later children, to a console of its own. One
// from AllocConsole would need a display; a windowless helper's does not.
void enterNewConsole() {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  std::string commandLine = "cmd";
  PROCESS_INFORMATION helper{};
  ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr,
                             FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                             &startup, &helper));
  // A process can be attached to only one console, so the old one has to go before the new one is
  // joined.
  FreeConsole();
  // The helper's console may not be ready at once, hence the retries. Each waits 10 ms on the
  // helper, and the loop gives up if the helper has ended.
  while (!AttachConsole(helper.dwProcessId)) {
    ASSERT_EQ(WaitForSingleObject(helper.hProcess, 10), WAIT_TIMEOUT);
  }
  // The console outlives its helper because this process is now attached to it.
  TerminateProcess(helper.hProcess, 0);
  WaitForSingleObject(helper.hProcess, kPatienceMs);
}

// A new buffer is blank with its cursor at the top left, so the first row holds nothing but the
// program's line.
HANDLE newScreen() {
  return CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_WRITE, &inheritable,
                                   CONSOLE_TEXTMODE_BUFFER, nullptr);
}

// Gives the row as UTF-8 without the blanks that pad it. A line end moves the cursor and fills no
// cell, so callers add it back before they compare.
std::string firstRow(HANDLE console) {
  std::array<wchar_t, 80> units{};
  DWORD count = 0;
  ReadConsoleOutputCharacterW(console, units.data(), units.size(), {0, 0},
                              &count);
  // 80 UTF-16 units take at most 240 bytes, so the zeroed array still ends in a terminator.
  std::array<char, 256> bytes{};
  WideCharToMultiByte(CP_UTF8, 0, units.data(), static_cast<int>(count),
                      bytes.data(), bytes.size(), nullptr, nullptr);
  const std::string row = bytes.data();
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

Child start(HANDLE output, const char* program = PROGRAM,
            const std::string& argument = "") {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output;
  startup.hStdError = newFile();
  // The executable is named separately, so this first word serves only as the program's argv[0].
  // The argument is appended without quoting.
  std::string commandLine = "planet-masses " + argument;
  PROCESS_INFORMATION created{};
  EXPECT_TRUE(CreateProcessA(program, commandLine.data(), nullptr, nullptr,
                             TRUE, 0, nullptr, nullptr, &startup, &created));
  return {created.hProcess, startup.hStdError};
}

// A hang shows as status WAIT_TIMEOUT (258).
Ending finish(Child child) {
  DWORD status = WaitForSingleObject(child.process, kPatienceMs);
  if (status == WAIT_OBJECT_0) {
    GetExitCodeProcess(child.process, &status);
  } else {
    TerminateProcess(child.process, status);
  }
  return {static_cast<int>(status), contents(child.errorFile)};
}

Child startHeldWrite() {
  const Pipe pipe = narrowPipe();
  const Child child = start(pipe.writer);
  DWORD offered = 0;
  // Peeking leaves the bytes in the pipe. Once some show up the write has begun, and since nobody
  // reads, it stays held. The loop also ends if the program dies first.
  while (offered == 0 &&
         WaitForSingleObject(child.process, 10) == WAIT_TIMEOUT) {
    PeekNamedPipe(pipe.reader, nullptr, 0, nullptr, &offered, nullptr);
  }
  return child;
}

TEST(Output, PipeGetsTheLineInOneWrite) {
  const char* name = R"(\\.\pipe\planet-masses)";
  // In message mode each write is one message and a read takes at most one, so a line in two
  // pieces would fail the first check.
  HANDLE messages = CreateNamedPipeA(name, PIPE_ACCESS_INBOUND,
                                     PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE,
                                     1, 4096, 4096, 0, nullptr);
  HANDLE writer = openFile(name, GENERIC_WRITE);
  EXPECT_EQ(finish(start(writer)), success);
  // With the program ended and this last writer closed, the second read fails at once instead of
  // waiting for another message.
  CloseHandle(writer);
  EXPECT_TRUE(theFourLines.contains(readOnce(messages)));
  EXPECT_EQ(readOnce(messages), "");
}

TEST(Output, ConsoleShowsCyrillicAndKeepsItsCodePage) {
  enterNewConsole();
  for (const UINT codePage : {437U, 866U, 1251U, 65001U}) {
    for (const bool writeOnly : {false, true}) {
      SCOPED_TRACE(std::to_string(codePage) + (writeOnly ? " write-only" : ""));
      HANDLE console = newScreen();
      // Opening "CON" for writing gives the active screen buffer, so the new one has to be active
      // before that.
      ASSERT_TRUE(SetConsoleActiveScreenBuffer(console));
      ASSERT_TRUE(SetConsoleOutputCP(codePage));
      // The write-only handle lacks the read access that GetConsoleMode needs, so the program must
      // recognise the console by its other check.
      HANDLE output = writeOnly ? openFile("CON", GENERIC_WRITE) : console;
      EXPECT_EQ(finish(start(output)), success);
      EXPECT_TRUE(theFourLines.contains(firstRow(console) + '\n'))
          << firstRow(console);
      EXPECT_EQ(GetConsoleOutputCP(), codePage);

      CONSOLE_SCREEN_BUFFER_INFO info{};
      GetConsoleScreenBufferInfo(console, &info);
      // One row down means that the line end arrived and that nothing was printed after it.
      EXPECT_EQ(info.dwCursorPosition.Y, 1);
    }
  }
}

TEST(Output, ConsoleIsOfferedWhatItDidNotTake) {
  enterNewConsole();
  HANDLE console = newScreen();
  // This console takes at most 6 units a call. The line has 49 UTF-16 units, so it needs nine
  // calls, the last for a single unit.
  EXPECT_EQ(finish(start(console, FAILING_CONSOLE_PROGRAM)), success);
  EXPECT_TRUE(theFourLines.contains(firstRow(console) + '\n'))
      << firstRow(console);
}

TEST(Write, NobodyListeningIsSuccess) {
  EXPECT_EQ(finish(start(nullptr)), success);
  EXPECT_EQ(finish(start(INVALID_HANDLE_VALUE)), success);
  EXPECT_EQ(finish(start(newFile(GENERIC_READ))), success);
  EXPECT_EQ(finish(start(openFile("NUL", GENERIC_WRITE))), success);

  const Pipe abandoned = narrowPipe();
  // The child has no copy of the reader, so this leaves the pipe with no reader at all.
  CloseHandle(abandoned.reader);
  EXPECT_EQ(finish(start(abandoned.writer)), success);

  const Pipe disconnected = narrowPipe();
  ASSERT_TRUE(DisconnectNamedPipe(disconnected.reader));
  EXPECT_EQ(finish(start(disconnected.writer)), success);
}

TEST(Write, RefusalIsReported) {
  // Wine maps drive Z: to the Unix root, which makes this the device that is always full. Error
  // 112 is ERROR_DISK_FULL.
  EXPECT_EQ(finish(start(openFile("Z:/dev/full", GENERIC_WRITE))),
            (Ending{1, "write error: Windows error 112\n"}));

  const Pipe nonBlocking = narrowPipe();
  // In this mode a write that does not fit returns at once and reports success with a smaller
  // count, which the program has to notice by itself.
  DWORD mode = PIPE_NOWAIT;
  ASSERT_TRUE(
      SetNamedPipeHandleState(nonBlocking.writer, &mode, nullptr, nullptr));
  EXPECT_EQ(finish(start(nonBlocking.writer)), shortWrite);
}

TEST(Write, ConsoleErrorDecidesTheEnding) {
  // The number goes to the failing console as its argument and becomes the error of the second
  // call; 0 makes that call succeed without taking anything.
  const std::vector<std::pair<int, Ending>> cases = {
      {ERROR_SUCCESS, shortWrite},
      {ERROR_NETNAME_DELETED, {1, "write error: Windows error 64\n"}},
      {ERROR_BROKEN_PIPE, success},  // Wine's pipes never give this one.
  };
  enterNewConsole();
  for (const auto& [error, ending] : cases) {
    EXPECT_EQ(finish(start(newScreen(), FAILING_CONSOLE_PROGRAM,
                           std::to_string(error))),
              ending);
  }
}

TEST(Interrupt, CtrlCEndsAHeldWrite) {
  enterNewConsole();
  // Unlike a null handler, this one is not inherited.
  SetConsoleCtrlHandler([](DWORD) WINAPI { return TRUE; }, TRUE);
  const Child child = startHeldWrite();
  // Group 0 means every process on this console, this one included, so the handler above has to
  // swallow the event here.
  ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
  EXPECT_EQ(finish(child), interrupted);
}

TEST(Interrupt, CtrlBreakEndsAHeldWrite) {
  // Wine's console does not deliver Ctrl+Break, so start the thread it would.
  auto* routine = reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernelbase"), "CtrlRoutine"));
  // The program must have reached its write before the thread starts, since by then its own
  // handler is installed.
  const Child child = startHeldWrite();
  // Passes an address found in this process, so it relies on kernelbase lying at the same place in
  // the child. The event number travels as the thread's parameter.
  ASSERT_TRUE(CreateRemoteThread(
      child.process, nullptr, 0,
      reinterpret_cast<LPTHREAD_START_ROUTINE>(routine),
      reinterpret_cast<void*>(CTRL_BREAK_EVENT), 0, nullptr));
  EXPECT_EQ(finish(child), interrupted);
}

}  // namespace

FileRun runToFile(const char* program, const std::string& argument) {
  HANDLE file = newFile();
  const Ending ending = finish(start(file, program, argument));
  return {ending, contents(file)};
}
