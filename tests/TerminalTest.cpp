// The terminal restored however the program ends: a second end signal that comes
// while the main screen is being brought back waits until it is back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Terminal.h"

namespace {

constexpr char Leave[] = "\033[?1049l";

// In a child on a pseudo-terminal of its own whose output nobody reads yet: enters
// the alternate screen, fills the terminal's buffer, and leaves it, which then waits.
[[noreturn]] void RunChild(int Slave, int Ready) {
  setsid();
  ioctl(Slave, TIOCSCTTY, 0);
  dup2(Slave, STDOUT_FILENO);
  setenv("TERM", "xterm", 1);
  CatchEndSignals();
  EnterAlternateScreen();
  const int Flags = fcntl(STDOUT_FILENO, F_GETFL);
  fcntl(STDOUT_FILENO, F_SETFL, Flags | O_NONBLOCK);
  while (write(STDOUT_FILENO, "........", 8) > 0) {
  }
  fcntl(STDOUT_FILENO, F_SETFL, Flags);
  if (write(Ready, "!", 1) != 1) _exit(3);
  LeaveAlternateScreen();
  _exit(0);
}

// Waits until the process is blocked in a write, as /proc shows its system call.
bool WaitUntilWriting(pid_t Process) {
  const std::string Path = "/proc/" + std::to_string(Process) + "/syscall";
  for (int Look = 0; Look < 30'000; ++Look) {
    std::ifstream File(Path);
    long Call = -1;
    if (File >> Call && Call == SYS_write) return true;
    usleep(1'000);
  }
  return false;
}

TEST(Terminal, ASecondSignalWhileLeavingTheAlternateScreenWaitsForIt) {
  const int Master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(Master, 0);
  ASSERT_EQ(grantpt(Master), 0);
  ASSERT_EQ(unlockpt(Master), 0);
  const int Slave = open(ptsname(Master), O_RDWR | O_NOCTTY);
  ASSERT_GE(Slave, 0);
  int Ready[2];
  ASSERT_EQ(pipe(Ready), 0);
  const pid_t Child = fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) RunChild(Slave, Ready[1]);
  close(Slave);
  close(Ready[1]);
  char Byte;
  ASSERT_EQ(read(Ready[0], &Byte, 1), 1);
  // Both signals come while the child is blocked writing the leave sequence.
  ASSERT_TRUE(WaitUntilWriting(Child));
  kill(Child, SIGTERM);
  kill(Child, SIGTERM);
  std::string Output;
  char Buffer[4096];
  for (;;) {
    const ssize_t Count = read(Master, Buffer, sizeof Buffer);
    if (Count <= 0) break;  // the child has gone: the terminal reports an error
    Output.append(Buffer, static_cast<size_t>(Count));
  }
  int Status = 0;
  ASSERT_EQ(waitpid(Child, &Status, 0), Child);
  EXPECT_TRUE(Output.size() >= sizeof Leave - 1 &&
              Output.compare(Output.size() - (sizeof Leave - 1), sizeof Leave - 1, Leave) == 0)
      << "the terminal was left in its alternate screen; exit status " << WEXITSTATUS(Status);
  close(Master);
}

}  // namespace
