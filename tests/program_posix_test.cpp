/*
 * Runs the real executable in a forked child and checks its exit status, its standard error and
 * what reached its standard output. A test picks a descriptor that behaves in some special way,
 * start() makes it the child's standard output and applies an optional preparation, and finish()
 * waits and collects the ending. Where a signal must arrive during a write, awaitHeldWrite() comes
 * between the two. Descriptors are made close-on-exec, so the program itself gets only the copies
 * placed on its standard streams.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <fstream>
#include <functional>

#include "program_test.h"

// CTest runs each test in a process of its own, whose end closes descriptors.

namespace {

// Runs in the child, just before it becomes the program.
using Preparation = std::function<void()>;

// A started program that finish() has still to reap. The parent keeps the error file open to read
// it after the child's end.
struct Child {
  pid_t pid;
  int errorFile;
};

struct Pipe {
  int reader;
  int writer;
};

// The file lives in memory and has no name to clean up. dup2 in the child drops the close-on-exec
// flag from the copy.
int newFile() {
  return memfd_create("file", MFD_CLOEXEC);
}

Pipe newPipe(int flags = 0) {
  std::array<int, 2> ends{};
  EXPECT_EQ(pipe2(ends.data(), flags | O_CLOEXEC), 0);
  return {ends[0], ends[1]};
}

// One read empties it again.
Pipe fullPipe(int flags = 0) {
  const Pipe pipe = newPipe(flags);
  // The kernel rounds the size up to at least a page and returns what it really set, so the
  // filling fits exactly.
  const int capacity = fcntl(pipe.writer, F_SETPIPE_SZ, 1);
  const std::string filling(static_cast<std::size_t>(capacity), '.');
  EXPECT_EQ(write(pipe.writer, filling.data(), filling.size()), capacity);
  return pipe;
}

// Its reader has left a packet unread, so the next write gives ECONNRESET.
int resetSocket() {
  std::array<int, 2> ends{};
  EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends.data()), 0);
  EXPECT_EQ(write(ends[1], ".", 1), 1);
  close(ends[0]);
  return ends[1];
}

// A failed read, such as one from an empty non-blocking pipe, counts as -1 and gives an empty
// string.
std::string readOnce(int descriptor) {
  std::string bytes(1 << 16, '\0');
  const ssize_t count = read(descriptor, bytes.data(), bytes.size());
  return bytes.substr(0, static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
}

std::string contents(int file) {
  // The child's copy of the descriptor shares this file offset, and its writing has moved it to
  // the end.
  lseek(file, 0, SEEK_SET);
  return readOnce(file);
}

Child start(int output, const Preparation& prepare = {},
            const char* program = PROGRAM, const std::string& argument = "") {
  const int errorFile = newFile();
  const pid_t pid = fork();
  if (pid < 0) {
    throw std::runtime_error("fork failed");
  }
  if (pid == 0) {
    dup2(output, STDOUT_FILENO);
    dup2(errorFile, STDERR_FILENO);
    // An ignored signal stays ignored across exec. Resetting these keeps the test runner's own
    // settings out of the result; it has to come before the preparation, which may ignore one on
    // purpose.
    for (const int signal : {SIGINT, SIGQUIT, SIGPIPE, SIGXFSZ}) {
      std::signal(signal, SIG_DFL);
    }
    if (prepare) {
      prepare();
    }
    // The timer outlives exec, and SIGALRM then kills the program, which finish() shows as a
    // negative status.
    alarm(30);  // Turns a hang into a failure.
    // An empty argument ends the list early, so the program gets its name alone and not an
    // additional empty string.
    execl(program, program, argument.empty() ? nullptr : argument.c_str(),
          nullptr);
    // Reached only if exec fails. _exit leaves the buffers and exit handlers copied from the
    // parent untouched.
    _exit(127);
  }
  return {pid, errorFile};
}

// Death by signal N shows as status -N.
Ending finish(Child child) {
  int status = 0;
  EXPECT_EQ(waitpid(child.pid, &status, 0), child.pid);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status),
          contents(child.errorFile)};
}

// Returns when the program sleeps, which it does only in its write, or is dead.
void awaitHeldWrite(Child child) {
  std::string stat;
  // The name in the pattern matters: until exec the child still bears the test's name, and a sleep
  // at that stage must not count. The zombie state ends the loop for a program that died early,
  // which finish() can still reap.
  while (stat.find("(planet-masses) S") == std::string::npos &&
         stat.find(") Z") == std::string::npos) {
    usleep(1000);
    std::ifstream file("/proc/" + std::to_string(child.pid) + "/stat");
    std::getline(file, stat);
  }
}

void setLimit(int resource, rlim_t value) {
  const rlimit limit = {value, value};
  setrlimit(resource, &limit);
}

// Makes getrandom, on which getentropy rests, fail with ENOSYS. The filter is kept across exec, so
// installing it in the child's preparation is enough.
void breakRandomSource() {
  // Loads the system call's number and compares it. A match goes on to the next step, the error;
  // anything else skips one step and is allowed.
  auto steps = std::to_array<sock_filter>({
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_getrandom, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  });
  const sock_fprog filter = {steps.size(), steps.data()};
  // Without this promise the kernel refuses a filter from an unprivileged process.
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
      prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0) {
    std::perror("seccomp");
    _exit(127);
  }
}

TEST(Output, PipeGetsTheLineInOneWrite) {
  // O_DIRECT keeps each write as a packet of its own and a read takes one packet, so a line
  // written in two pieces would fail the first check. O_NONBLOCK lets the second read come back
  // empty instead of waiting.
  const Pipe packets = newPipe(O_DIRECT | O_NONBLOCK);
  EXPECT_EQ(finish(start(packets.writer)), success);
  EXPECT_TRUE(theFourLines.contains(readOnce(packets.reader)));
  EXPECT_EQ(readOnce(packets.reader), "");
}

TEST(Output, LineSurvivesAFailedRandomSource) {
  const int file = newFile();
  EXPECT_EQ(finish(start(file, breakRandomSource)), success);
  EXPECT_TRUE(theFourLines.contains(contents(file)));
}

TEST(Input, StandardInputAndLocaleChangeNothing) {
  const Pipe input = newPipe(O_NONBLOCK);
  ASSERT_EQ(write(input.writer, "unread", 6), 6);
  for (const Preparation& prepare : std::vector<Preparation>{
           [&] { dup2(input.reader, STDIN_FILENO); },
           [] { close(STDIN_FILENO); },
           [] { setenv("LC_ALL", "ru_RU.KOI8-R", 1); },
       }) {
    const int file = newFile();
    EXPECT_EQ(finish(start(file, prepare)), success);
    EXPECT_TRUE(theFourLines.contains(contents(file)));
  }
  // The bytes are still there after all the runs, so the program took nothing from its input.
  EXPECT_EQ(readOnce(input.reader), "unread");
}

// Covers the three errno values that count as no listener: EBADF for the closed and the read-only
// descriptor, EPIPE for the pipe and ECONNRESET for the socket.
TEST(Write, NobodyListeningIsSuccess) {
  EXPECT_EQ(finish(start(newFile(), [] { close(STDOUT_FILENO); })), success);
  EXPECT_EQ(finish(start(open("/dev/null", O_RDONLY))), success);

  const Pipe abandoned = newPipe();
  close(abandoned.reader);
  EXPECT_EQ(finish(start(abandoned.writer)), success);
  EXPECT_EQ(finish(start(resetSocket())), success);
}

TEST(Write, RefusalIsReported) {
  EXPECT_EQ(finish(start(open("/dev/full", O_WRONLY))),
            (Ending{1, "write error: No space left on device\n"}));
  // The reader stays open in this process; otherwise the write would fail with EPIPE and count as
  // success.
  EXPECT_EQ(finish(start(fullPipe(O_NONBLOCK).writer)),
            (Ending{1, "write error: Resource temporarily unavailable\n"}));
  // Nothing is mapped at address 0.
  EXPECT_EQ(finish(start(open("/proc/self/mem", O_WRONLY))),
            (Ending{1, "write error: Input/output error\n"}));
}

TEST(Write, FileSizeLimitIsReportedAndNotRetried) {
  const int file = newFile();
  // The line has 72 bytes, so only its line end is cut off.
  const Preparation limitSize = [] { setLimit(RLIMIT_FSIZE, 71); };
  EXPECT_EQ(finish(start(file, limitSize)), shortWrite);
  // The file offset is shared and now stands at 71, the limit itself, so this run cannot write
  // even one byte and gets EFBIG. The content is therefore still that of the first run.
  EXPECT_EQ(finish(start(file, limitSize)),
            (Ending{1, "write error: File too large\n"}));
  EXPECT_TRUE(theFourLines.contains(contents(file) + '\n'));
}

TEST(Memory, ExhaustionByTheKernelIsReported) {
  // With a mapping for each allocation, the last page that a run needs is one
  // that the program asks for, not the C library's start-up.
  Ending ending = success;
  std::string output;
  // Takes away one page of 4096 bytes per run, starting at 1 MiB, and stops at the first run that
  // does not succeed. That makes at most 256 runs, and the limit reaches 0 without wrapping round.
  for (rlim_t limit = 1 << 20; ending == success && limit > 0; limit -= 4096) {
    const int file = newFile();
    ending = finish(start(file, [limit] {
      setenv("GLIBC_TUNABLES", "glibc.malloc.mmap_threshold=0", 1);
      setLimit(RLIMIT_DATA, limit);
    }));
    output = contents(file);
  }
  EXPECT_EQ(ending, outOfMemory);
  EXPECT_EQ(output, "");
}

TEST(Interrupt, EndsAHeldWrite) {
  for (const int signal : {SIGINT, SIGQUIT}) {
    const Child child = start(fullPipe().writer);
    awaitHeldWrite(child);
    // The pipe is full and nobody reads it, so only the signal can end this write.
    kill(child.pid, signal);
    EXPECT_EQ(finish(child), interrupted) << signal;
  }
}

TEST(Interrupt, StaysIgnoredIfTheParentIgnoredIt) {
  for (const int signal : {SIGINT, SIGQUIT}) {
    const Pipe pipe = fullPipe();
    const Child child =
        start(pipe.writer, [=] { std::signal(signal, SIG_IGN); });
    // With this copy closed, the last read meets the end of the pipe, not an endless wait, if the
    // program wrote nothing.
    close(pipe.writer);
    awaitHeldWrite(child);
    // The signal must come before the pipe is emptied: the write is then still held, and its later
    // success shows that the signal had no effect.
    kill(child.pid, signal);
    readOnce(pipe.reader);
    EXPECT_EQ(finish(child), success) << signal;
    EXPECT_TRUE(theFourLines.contains(readOnce(pipe.reader)));
  }
}

}  // namespace

FileRun runToFile(const char* program, const std::string& argument) {
  const int file = newFile();
  const Ending ending = finish(start(file, {}, program, argument));
  return {ending, contents(file)};
}
