// Runs the program with its real window in an X server of its own (Xvfb) and
// prints what it costs: passes per second, frames per second, CPU use while
// waiting and while tracing, peak memory, and the time to the first frame.
// Run by hand: build/bench/window_bench. Needs Xvfb and xdotool. In the orbit
// scenes each pass of the loop polls the keyboard once, so polls are passes.
//
// The program runs in a child process (this same executable, started again), with
// the window front's counters in memory shared with this process.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <new>
#include <string>
#include <thread>

#include "Frame.h"
#include "ProgramPath.h"
#include "WindowCounters.h"

namespace {

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Sleep(double Seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(Seconds)); }

[[noreturn]] void Die(const char* Message) {
  std::fprintf(stderr, "window_bench: %s\n", Message);
  std::exit(1);
}

// CPU time of every thread of the process so far, in seconds.
double CpuSeconds(pid_t Process) {
  const std::string Tasks = "/proc/" + std::to_string(Process) + "/task";
  DIR* Directory = opendir(Tasks.c_str());
  if (!Directory) return 0;
  double Total = 0;
  while (dirent* Entry = readdir(Directory)) {
    if (Entry->d_name[0] == '.') continue;
    std::ifstream Stat(Tasks + "/" + Entry->d_name + "/schedstat");
    double Nanoseconds = 0;
    if (Stat >> Nanoseconds) Total += Nanoseconds / 1e9;
  }
  closedir(Directory);
  return Total;
}

int Run(const std::string& Command) { return std::system(Command.c_str()); }

pid_t Server;
pid_t Program;

pid_t StartServer() {
  int Pipe[2];
  if (pipe(Pipe) != 0) Die("no pipe");
  const pid_t Child = fork();
  if (Child == 0) {
    close(Pipe[0]);
    const std::string Fd = std::to_string(Pipe[1]);
    const int Null = open("/dev/null", O_WRONLY);
    dup2(Null, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", Fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(Pipe[1]);
  char Number[32] = {};
  const ssize_t Got = read(Pipe[0], Number, sizeof Number - 1);
  close(Pipe[0]);
  if (Got <= 0) Die("Xvfb did not start (is the xvfb package installed?)");
  Number[std::strcspn(Number, "\n")] = 0;
  setenv("DISPLAY", (std::string(":") + Number).c_str(), 1);
  return Child;
}

struct Sample {
  double Time, ProgramCpu, ServerCpu;
  long long Polls, Presents;
};

Sample Take(const WindowCounters& Counters) {
  return {Now(), CpuSeconds(Program), CpuSeconds(Server), Counters.Polls.load(), Counters.Presents.load()};
}

void Report(const char* Phase, const Sample& From, const Sample& To) {
  const double Seconds = To.Time - From.Time;
  std::printf("%-26s %9.0f %8.1f %8.2f %% %8.2f %%\n", Phase, (To.Polls - From.Polls) / Seconds,
              (To.Presents - From.Presents) / Seconds, 100 * (To.ProgramCpu - From.ProgramCpu) / Seconds,
              100 * (To.ServerCpu - From.ServerCpu) / Seconds);
}

void Measure(const char* Phase, const WindowCounters& Counters, double Seconds) {
  const Sample From = Take(Counters);
  Sleep(Seconds);
  Report(Phase, From, Take(Counters));
}

void Keys(const std::string& Keys) {
  if (Run("xdotool key " + Keys) != 0) Die("xdotool failed (is the xdotool package installed?)");
}

// Ends each screen of the program's path from From up to Until with its key, a
// moment apart, so that the program is at Until's first poll.
void Advance(const PathStop& From, const PathStop& Until) {
  bool Started = false;
  for (const PathStop& Where : ProgramPath()) {
    Started = Started || Where == From;
    if (Where == Until) break;
    if (!Started) continue;
    Keys(KeyThatEnds(Where));
    Sleep(0.3);
  }
}

}  // namespace

int main(int ArgumentCount, char** Arguments) {
  if (ArgumentCount == 3 && std::strcmp(Arguments[1], "--program") == 0) {
    void* Shared = mmap(nullptr, sizeof(WindowCounters), PROT_READ | PROT_WRITE, MAP_SHARED, std::atoi(Arguments[2]), 0);
    if (Shared == MAP_FAILED) Die("cannot map the counters");
    Counters = static_cast<WindowCounters*>(Shared);
    RunProgram();
  }

  const int Memory = memfd_create("window-counters", 0);
  if (Memory < 0 || ftruncate(Memory, sizeof(WindowCounters)) != 0) Die("no shared memory");
  void* Shared = mmap(nullptr, sizeof(WindowCounters), PROT_READ | PROT_WRITE, MAP_SHARED, Memory, 0);
  if (Shared == MAP_FAILED) Die("cannot map the counters");
  auto* Shown = new (Shared) WindowCounters;

  Server = StartServer();
  Sleep(0.2);
  const double Start = Now();
  Program = fork();
  if (Program == 0) {
    // A terminal would be switched to its alternate screen, hiding these figures.
    const int Null = open("/dev/null", O_WRONLY);
    dup2(Null, STDOUT_FILENO);
    const std::string Fd = std::to_string(Memory);
    execl("/proc/self/exe", Arguments[0], "--program", Fd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  while (Shown->FirstPresentSeconds.load() == 0) {
    if (Now() - Start > 10) Die("the program showed no frame within 10 s");
    Sleep(0.0005);
  }
  const double FirstFrame = Shown->FirstPresentSeconds.load() - Start;

  if (Run("xdotool search --sync --onlyvisible --name '^Motion of planets and comets$' windowfocus --sync") != 0)
    Die("cannot focus the window (is the xdotool package installed?)");
  std::printf("Window 1280x960 on a 1920x1080 Xvfb screen; CPU in %% of one core.\n\n");
  std::printf("%-26s %9s %8s %10s %10s\n", "", "polls/s", "frames/s", "program", "Xvfb");
  Sleep(1);
  Measure("waiting for a key (title)", *Shown, 4);
  Advance({ScreenKind::Title, 0}, {ScreenKind::Orbit, 1});
  // A revolution takes about 2.2 s; after it the trace retraces pixels already drawn.
  Measure("scene 1, first revolution", *Shown, 1.8);
  Measure("scene 1, retracing", *Shown, 3);
  Run("xdotool keydown c");
  Sleep(0.5);
  Measure("holding c (scene 1)", *Shown, 3);
  Run("xdotool keyup c");
  // On to the last scene, the equal areas.
  Advance({ScreenKind::Orbit, 1}, {ScreenKind::Orbit, SceneCount});
  Measure(("scene " + std::to_string(SceneCount) + ", sweeping lines").c_str(), *Shown, 4.8);

  kill(Program, SIGTERM);
  int Status = 0;
  rusage Usage{};
  wait4(Program, &Status, 0, &Usage);
  kill(Server, SIGTERM);
  waitpid(Server, nullptr, 0);

  std::printf("\nTime from start to the first frame: %.0f ms\n", FirstFrame * 1000);
  std::printf("Peak memory (resident): %.1f MB\n", Usage.ru_maxrss / 1024.0);
  std::printf("Exit status after SIGTERM: %d\n", WIFEXITED(Status) ? WEXITSTATUS(Status) : -1);
  return 0;
}
