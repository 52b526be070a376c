#pragma once
// Timed waits on the main event loop, and the one time scale that tests may
// turn down. The program itself always runs at scale 1.

namespace platform {

// Runs a nested event loop for the given time. Timers, animations and painting
// go on; mouse and key input is deferred until the wait ends (never dropped).
void runEventLoopFor(double seconds);
// Scale applied to every wait and flight duration (1 in the program).
void setTimeScale(double scale);
double timeScale();
// A duration in seconds after scaling, and the same in whole milliseconds.
double scaled(double seconds);
int scaledMs(double seconds);

}  // namespace platform
