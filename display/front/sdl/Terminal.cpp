#include "Terminal.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <initializer_list>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t InAlternateScreen = 0;
// Stays set once a signal came, so that a second one ends the process at once.
volatile std::sig_atomic_t PendingSignal = 0;
bool SignalReported = false;
// Written to when a signal comes, so that a sleeping front wakes up; -1 for none.
volatile std::sig_atomic_t WakeFd = -1;

void WriteAll(const char* Text) {
  std::size_t Left = std::strlen(Text);
  while (Left > 0) {
    ssize_t Written = write(STDOUT_FILENO, Text, Left);
    if (Written < 0) {
      if (errno == EINTR) continue;
      return;  // a terminal that has gone away cannot be restored
    }
    Text += Written;
    Left -= static_cast<std::size_t>(Written);
  }
}

void OnEndSignal(int Signal) {
  if (PendingSignal != 0) {
    LeaveAlternateScreen();
    _exit(128 + Signal);
  }
  PendingSignal = Signal;
  if (WakeFd >= 0) {
    const int Saved = errno;
    [[maybe_unused]] const ssize_t Written = write(WakeFd, "", 1);
    errno = Saved;
  }
}

}  // namespace

void EnterAlternateScreen() {
  if (InAlternateScreen || !isatty(STDOUT_FILENO)) return;
  InAlternateScreen = 1;
  WriteAll("\033[?1049h\033[H\033[2J");
}

void LeaveAlternateScreen() {
  if (!InAlternateScreen) return;
  InAlternateScreen = 0;
  WriteAll("\033[?1049l");
}

void CatchEndSignals() {
  struct sigaction Action {};
  Action.sa_handler = OnEndSignal;
  sigemptyset(&Action.sa_mask);
  for (int Signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(Signal, &Action, nullptr);
}

void WakeOnEndSignal(int Fd) { WakeFd = Fd; }

int TakeEndSignal() {
  if (PendingSignal == 0 || SignalReported) return 0;
  SignalReported = true;
  return PendingSignal;
}
