#pragma once
// The terminal the program was started from, and the signals that end it. No
// window library here: a front that runs in a terminal-less place skips this.

// On a terminal, switches to its alternate screen and clears it, so that the
// end of the program can bring back what the terminal showed before. Writes
// nothing when standard output is not a terminal.
void EnterAlternateScreen();
// Back to the terminal's main screen, if it was left. Safe in a signal handler.
void LeaveAlternateScreen();

// Ctrl+C in the terminal, SIGTERM and SIGHUP: noted here, for the front to end
// the program cleanly at its next step. A second one before that happened ends
// the process at once, with the terminal restored.
void CatchEndSignals();
// Also writes a byte to Fd when one comes (a pipe: the handler must not block),
// so that a front asleep until an event can be woken.
void WakeOnEndSignal(int Fd);
// The number of the signal that came, or 0; each is taken once.
int TakeEndSignal();
