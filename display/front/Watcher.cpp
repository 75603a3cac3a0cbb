#include "Watcher.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>

#include "Terminal.h"

namespace {

constexpr double EndAfterSignalSeconds = 0.75;
// Away from its terminal, the program looks this often whether it has come back.
constexpr double ForegroundEverySeconds = 0.25;
constexpr double Never = std::numeric_limits<double>::infinity();

void (*WakeFront)();
int SignalFd = -1, WakeFd = -1;  // the pipe the signal handlers write to
// When the display must have answered by, in seconds of the monotonic clock; 0
// when it is not being opened.
std::atomic<double> OpenDue{0};
const char* OpenFault = "";

double Now() {
  timespec Time{};
  clock_gettime(CLOCK_MONOTONIC, &Time);
  return static_cast<double>(Time.tv_sec) + static_cast<double>(Time.tv_nsec) * 1e-9;
}

// Starts Run in a detached thread with a small stack: under a tight limit on
// memory (ulimit -v) the usual 8 MB of address space would not be given.
int StartThread(void* (*Run)(void*)) {
  pthread_attr_t Attributes;
  pthread_attr_init(&Attributes);
  pthread_attr_setstacksize(&Attributes, 64 * 1024);
  pthread_attr_setdetachstate(&Attributes, PTHREAD_CREATE_DETACHED);
  pthread_t Thread;
  const int Error = pthread_create(&Thread, &Attributes, Run, nullptr);
  pthread_attr_destroy(&Attributes);
  return Error;
}

void* WakeFrontOnce(void*) {
  WakeFront();
  return nullptr;
}

void* Watch(void*) {
  sigset_t Signals;
  sigemptyset(&Signals);
  for (int Signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&Signals, Signal);
  pthread_sigmask(SIG_BLOCK, &Signals, nullptr);
  double EndDue = Never;
  for (;;) {
    const double Opening = OpenDue;
    double Due = std::min(EndDue, Opening > 0 ? Opening : Never);
    if (AwayFromTerminal()) Due = std::min(Due, Now() + ForegroundEverySeconds);
    const int Milliseconds =
        Due == Never ? -1 : static_cast<int>(std::clamp(std::ceil((Due - Now()) * 1000), 0.0, 6e4));
    pollfd Wait = {SignalFd, POLLIN, 0};
    if (poll(&Wait, 1, Milliseconds) > 0) {
      char Bytes[16];
      const ssize_t Got = read(SignalFd, Bytes, sizeof Bytes);
      if (Got == 0 || (Got < 0 && errno != EINTR && errno != EAGAIN)) return nullptr;
      // An end signal: the program ends at its next step. Held in a call to a
      // display that hangs, it would not: then it ends from here.
      if (Got > 0 && std::memchr(Bytes, 0, static_cast<std::size_t>(Got))) {
        EndDue = std::min(EndDue, Now() + EndAfterSignalSeconds);
        // The wake-up may wait for the display library's locks, which a program
        // held in a call to a display that hangs keeps: it is sent from a thread
        // of its own, so that this one still ends the program.
        if (StartThread(WakeFrontOnce) != 0) WakeFront();
      }
    }
    const double Time = Now();
    if (Time >= EndDue) EndIfStillRunning();
    const double Open = OpenDue;
    if (Open > 0 && Time >= Open) EndForFault(OpenFault);
    TakeBackTerminal();
  }
}

}  // namespace

void StartWatcher(void (*Wake)()) {
  WakeFront = Wake;
  int Pipe[2];
  if (pipe2(Pipe, O_CLOEXEC) != 0) return;  // no wake-up: the program still ends at its next step
  fcntl(Pipe[1], F_SETFL, O_NONBLOCK);
  SignalFd = Pipe[0];
  WakeFd = Pipe[1];
  if (const int Error = StartThread(Watch)) {
    char Message[160];
    std::snprintf(Message, sizeof Message, "cannot start a thread (%s): too little memory?",
                  std::strerror(Error));
    EndForFault(Message);
  }
  WakeOnEndSignal(Pipe[1]);
}

void WatchOpening(double Seconds, const char* Message) {
  OpenFault = Message;
  OpenDue = Now() + Seconds;
  if (WakeFd >= 0) {
    [[maybe_unused]] const ssize_t Written = write(WakeFd, "\1", 1);
  }
}

void DisplayAnswered() { OpenDue = 0; }
