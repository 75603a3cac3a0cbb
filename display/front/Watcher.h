#pragma once
// A thread of the program's own for what a signal handler cannot do and a thread
// held in a call to the display cannot see: an end signal turned into a wake-up
// of the front, the end of a program held past a signal, a display that does not
// answer, the terminal's screen taken back when the program comes to the
// foreground. No window library here: the front says how to wake it.

// Starts the thread, before the display is opened: Wake is called from it for
// every end signal (CatchEndSignals), to end a wait of the program's thread. A
// program that has not ended within a second of the first signal is ended as a
// second signal would (EndIfStillRunning). Ends the program (EndForFault) when no
// thread can be started.
void StartWatcher(void (*Wake)());

// The display must be open within Seconds, or the program ends with Message
// (EndForFault); DisplayAnswered when it is.
void WatchOpening(double Seconds, const char* Message);
void DisplayAnswered();
