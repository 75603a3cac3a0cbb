#pragma once
// The terminal the program was started from, and the signals that end it. No
// window library here: a front that runs in a terminal-less place skips this.

// Opens /dev/null on any of descriptors 0-2 that is closed, so that no file the
// program opens later (the display's connection) takes the place of one.
void KeepStandardDescriptors();

// On a terminal that takes escape sequences, and only while the program is in its
// foreground, switches to its alternate screen and clears it, so that the end of
// the program can bring back what the terminal showed before. Writes nothing
// otherwise: a program started in the background leaves the shell's screen alone,
// and takes its own when it comes to the foreground (TakeBackTerminal).
void EnterAlternateScreen();
// The program wants its alternate screen but is not on it (in the background, or
// stopped and continued there): to be taken back once in the foreground. Nothing
// tells a program that it came to the foreground (bash's fg of a running job sends
// no signal), so TakeBackTerminal is called now and then while this holds.
bool AwayFromTerminal();
void TakeBackTerminal();
// Back to the terminal's main screen, if it was left. A signal that comes while
// this writes waits until it is done.
void LeaveAlternateScreen();

// Ctrl+C in the terminal, SIGTERM and SIGHUP: noted here, for the front to end
// the program cleanly at its next step. A second one before that happened ends
// the process at once, with the terminal restored and the first one's status.
// Every other signal that would end the program (Ctrl+\, SIGPIPE, SIGUSR1, ...)
// restores the terminal and then ends it as that signal does. Ctrl+Z shows the
// terminal's main screen while the program is stopped, and the program takes
// its alternate screen back when continued in the foreground. A signal that was
// ignored when the program started (nohup) stays ignored.
void CatchEndSignals();
// Also writes a byte to Fd when one comes (a pipe: the handler must not block),
// so that a front asleep until an event can be woken: 0 for an end signal, 1 when
// the program was continued away from its terminal (AwayFromTerminal).
void WakeOnEndSignal(int Fd);
// The number of the signal that came, or 0; each is taken once.
int TakeEndSignal();
// From any thread, a while after a signal came: if the program has not ended by
// then (it is held in a call that does not return, to a display that hangs, before
// or after it took the signal), ends the process as a second signal would.
void EndIfStillRunning();

// The display went away or refused the window, or the platform failed the
// program: the terminal restored, one line on standard error ("orbits: " and
// Message), status 1. Safe in a signal handler, from any thread and from the
// display library's error handlers.
[[noreturn]] void EndForFault(const char* Message);
[[noreturn]] void EndForLostDisplay();

// While the display is opened, what the libraries write to standard error (Xlib's
// own lines on a refused connection, before the program's one line) is set aside,
// and given back when the standard error is restored: the first Size - 1 bytes,
// into Text. EndForFault meanwhile writes to the real one. Where no descriptor is
// left to do so, nothing is set aside.
void SetAsideStandardError();
void RestoreStandardError(char* Text, int Size);
