#pragma once

// The program's start-up, timed: with JELAVA_STARTUP_TRACE set, each phase
// prints "start-up: <phase> <ms> ms" on standard error, counted from the
// moment main() began. An agency whose program starts slowly can send
// these lines; the start-up benchmark reads them. With
// JELAVA_STARTUP_TRACE=exit the program ends as soon as the login window
// is on screen (the benchmark starts it again and again).
namespace StartupTrace {

// Starts the clock; main() calls it first.
void begin();
// True when JELAVA_STARTUP_TRACE is set.
bool enabled();
// True when the program should end at the login window.
bool exitAtLogin();
// Prints the phase and the milliseconds since begin() when enabled.
void mark(const char *phase);

} // namespace StartupTrace
