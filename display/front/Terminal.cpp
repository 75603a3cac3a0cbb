#include "Terminal.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// Atomic: the watchdog after a signal (EndIfStillRunning) may restore the terminal
// while the program's own ending does.
std::atomic<int> InAlternateScreen{0};
static_assert(std::atomic<int>::is_always_lock_free);
// The program wants the alternate screen and has not left it for good: a stop
// (Ctrl+Z) or the background leaves it to the shell, and the program takes it
// (back) in the foreground.
volatile std::sig_atomic_t WantAlternateScreen = 0;
// Stays set once a signal came, so that a second one ends the process at once.
volatile std::sig_atomic_t PendingSignal = 0;
bool SignalReported = false;
// Written to when a signal comes, so that a sleeping front wakes up; -1 for none.
volatile std::sig_atomic_t WakeFd = -1;

// Noted, for the program to end at its next step.
constexpr int NotedSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Stop the program, with the terminal given back to the shell meanwhile; and
// continue it.
constexpr int JobSignals[] = {SIGTSTP, SIGCONT};
// Left to end the program as they do, once the terminal is back.
constexpr int EndingSignals[] = {SIGQUIT,   SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM,
                                 SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};

void WriteAll(int Descriptor, const char* Text) {
  std::size_t Left = std::strlen(Text);
  while (Left > 0) {
    ssize_t Written = write(Descriptor, Text, Left);
    if (Written < 0) {
      if (errno == EINTR) continue;
      return;  // a terminal that has gone away cannot be restored
    }
    Text += Written;
    Left -= static_cast<std::size_t>(Written);
  }
}

// The program's process group is the terminal's foreground one: writing to it
// then neither stops the program (stty tostop) nor lands on a shell's own screen.
bool InForeground() {
  const pid_t Foreground = tcgetpgrp(STDOUT_FILENO);
  return Foreground != -1 && Foreground == getpgrp();
}

// A terminal that takes the sequences; a dumb one, or none named, would show them.
bool TerminalTakesSequences() {
  const char* Name = std::getenv("TERM");
  return Name && *Name && std::strcmp(Name, "dumb") != 0;
}

// From a signal handler, or with the signals blocked: nothing interrupts these.
void RestoreTerminal() {
  if (InAlternateScreen.exchange(0) == 0) return;
  if (InForeground()) WriteAll(STDOUT_FILENO, "\033[?1049l");
}

// The handlers of a stop and of the continue after it, and the watcher's thread
// (TakeBackTerminal), may run at once: one of them takes the screen back.
std::atomic<bool> TakingBack{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Where the program's own messages go: standard error, or the descriptor it was
// kept on while the libraries' messages are set aside.
std::atomic<int> MessageFd{STDERR_FILENO};
static_assert(std::atomic<int>::is_always_lock_free);

void TakeBack() {
  if (TakingBack.exchange(true)) return;
  if (WantAlternateScreen && !InAlternateScreen && InForeground()) {
    InAlternateScreen = 1;
    WriteAll(STDOUT_FILENO, "\033[?1049h\033[H\033[2J");
  }
  TakingBack = false;
}

void BlockSignals(int How, sigset_t* Old) {
  sigset_t Signals;
  sigemptyset(&Signals);
  for (const int Signal : NotedSignals) sigaddset(&Signals, Signal);
  for (const int Signal : EndingSignals) sigaddset(&Signals, Signal);
  for (const int Signal : JobSignals) sigaddset(&Signals, Signal);
  if (How == SIG_BLOCK)
    sigprocmask(SIG_BLOCK, &Signals, Old);
  else
    sigprocmask(SIG_SETMASK, Old, nullptr);
}

// The status of the signal that came first, which is why the program ends.
[[noreturn]] void EndAtOnce() {
  RestoreTerminal();
  _exit(128 + PendingSignal);
}

// Writes Byte to the wake-up pipe: 0 for an end signal, 1 when the program may
// have to take its screen back.
void Wake(char Byte) {
  if (WakeFd < 0) return;
  const int Saved = errno;
  [[maybe_unused]] const ssize_t Written = write(WakeFd, &Byte, 1);
  errno = Saved;
}

void OnNotedSignal(int Signal) {
  if (PendingSignal != 0) EndAtOnce();
  PendingSignal = Signal;
  Wake(0);
}

// The handler was installed to run once: the signal raised again takes its
// default action, which ends the program as it would have without us.
void OnEndingSignal(int Signal) {
  const int Saved = errno;
  RestoreTerminal();
  signal(Signal, SIG_DFL);
  raise(Signal);
  errno = Saved;
}

void Catch(int Signal, void (*Handler)(int), int Flags);

// Stops as the signal would have, with the terminal's main screen shown meanwhile.
void OnStop(int Signal) {
  const int Saved = errno;
  RestoreTerminal();
  signal(Signal, SIG_DFL);
  raise(Signal);
  sigset_t Stop, Old;
  sigemptyset(&Stop);
  sigaddset(&Stop, Signal);
  sigprocmask(SIG_UNBLOCK, &Stop, &Old);  // stopped here, until continued
  sigprocmask(SIG_SETMASK, &Old, nullptr);
  Catch(Signal, OnStop, 0);
  // Continued, or never stopped: a process group without a shell to come back to
  // does not stop. Continued in the background, it is taken back later.
  TakeBack();
  if (AwayFromTerminal()) Wake(1);
  errno = Saved;
}

void OnContinue(int) {
  const int Saved = errno;
  TakeBack();
  if (AwayFromTerminal()) Wake(1);
  errno = Saved;
}

void Catch(int Signal, void (*Handler)(int), int Flags) {
  struct sigaction Action = {};
  Action.sa_handler = Handler;
  Action.sa_flags = Flags;
  sigemptyset(&Action.sa_mask);
  // Each handler runs with all of them held, so that none cuts into another.
  for (const int Other : NotedSignals) sigaddset(&Action.sa_mask, Other);
  for (const int Other : EndingSignals)
    if (Other != Signal) sigaddset(&Action.sa_mask, Other);
  for (const int Other : JobSignals) sigaddset(&Action.sa_mask, Other);
  sigaction(Signal, &Action, nullptr);
}

}  // namespace

void KeepStandardDescriptors() {
  for (int Descriptor = 0; Descriptor <= 2; ++Descriptor) {
    if (fcntl(Descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor: this one, as those below it are open.
    const int Opened = open("/dev/null", O_RDWR);
    if (Opened != -1 && Opened != Descriptor) close(Opened);
  }
}

void EnterAlternateScreen() {
  if (InAlternateScreen || !isatty(STDOUT_FILENO) || !TerminalTakesSequences()) return;
  sigset_t Old;
  BlockSignals(SIG_BLOCK, &Old);
  WantAlternateScreen = 1;
  TakeBack();
  BlockSignals(SIG_SETMASK, &Old);
}

bool AwayFromTerminal() { return WantAlternateScreen && !InAlternateScreen; }

void TakeBackTerminal() {
  if (!AwayFromTerminal()) return;
  sigset_t Old;
  BlockSignals(SIG_BLOCK, &Old);
  TakeBack();
  BlockSignals(SIG_SETMASK, &Old);
}

void LeaveAlternateScreen() {
  sigset_t Old;
  BlockSignals(SIG_BLOCK, &Old);
  WantAlternateScreen = 0;
  RestoreTerminal();
  BlockSignals(SIG_SETMASK, &Old);
}

// A signal that the program was started with ignored (nohup, a shell's
// background job) stays ignored.
bool IgnoredAtStart(int Signal) {
  struct sigaction Current = {};
  sigaction(Signal, nullptr, &Current);
  return Current.sa_handler == SIG_IGN;
}

void CatchEndSignals() {
  for (const int Signal : NotedSignals)
    if (!IgnoredAtStart(Signal)) Catch(Signal, OnNotedSignal, 0);
  for (const int Signal : EndingSignals)
    if (!IgnoredAtStart(Signal)) Catch(Signal, OnEndingSignal, SA_RESETHAND | SA_NODEFER);
  if (!IgnoredAtStart(SIGTSTP)) Catch(SIGTSTP, OnStop, 0);
  Catch(SIGCONT, OnContinue, 0);
}

void WakeOnEndSignal(int Fd) { WakeFd = Fd; }

int TakeEndSignal() {
  if (PendingSignal == 0 || SignalReported) return 0;
  SignalReported = true;
  return PendingSignal;
}

void EndIfStillRunning() {
  if (PendingSignal != 0) EndAtOnce();
}

void EndForFault(const char* Message) {
  sigset_t Old;
  BlockSignals(SIG_BLOCK, &Old);
  RestoreTerminal();
  const int Fd = MessageFd;
  WriteAll(Fd, "orbits: ");
  WriteAll(Fd, Message);
  WriteAll(Fd, "\n");
  _exit(1);
}

void EndForLostDisplay() { EndForFault("lost the connection to the display"); }

void SetAsideStandardError() {
  if (MessageFd != STDERR_FILENO) return;
  const int Kept = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (Kept < 0) return;
  const int Aside = memfd_create("orbits-stderr", MFD_CLOEXEC);
  if (Aside < 0 || dup2(Aside, STDERR_FILENO) < 0) {
    if (Aside >= 0) close(Aside);
    close(Kept);
    return;
  }
  close(Aside);
  MessageFd = Kept;
}

void RestoreStandardError(char* Text, int Size) {
  Text[0] = 0;
  const int Kept = MessageFd;
  if (Kept == STDERR_FILENO) return;
  const ssize_t Got = pread(STDERR_FILENO, Text, static_cast<std::size_t>(Size - 1), 0);
  Text[Got > 0 ? Got : 0] = 0;
  dup2(Kept, STDERR_FILENO);
  MessageFd = STDERR_FILENO;
  close(Kept);
}
