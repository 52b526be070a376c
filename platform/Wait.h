#pragma once
// Timed waits on the main event loop, and the one time scale that tests may
// turn down. The program itself always runs at scale 1.
//
// A wait (a card flight, a deal, an automatic move chain, a sound that must
// end first) leaves mouse and key input in the queue: it is handled once
// the waiting operation has ended, never inside the wait, never dropped.
// What is not input (timers, painting, a quit signal, a window's close
// request) runs during the wait. The input rules of the game windows, this
// one among them, are in one table: views/InputState.h.
#include <functional>

namespace platform {

// Runs a nested event loop for the given time. Timers, animations and painting
// go on; mouse and key input is deferred until the wait ends (never dropped).
// Answers false when the wait was cut short: the program hurries (see
// setHurry) or its event loop is ending, so no loop can run any more; what is
// queued (other than input) has been served once. A caller that waits for
// something to happen in the loop (a flight to land, a sound to end) stops
// waiting then and finishes it at once.
bool runEventLoopFor(double seconds);

// While set, every wait is cut short: a held-back close or quit lets the
// operation under way end at once, its flights landed without their pace.
void setHurry(bool on);
// Set, or the application's event loop is ending (a loop can no longer run).
bool hurrying();

// Scale applied to every wait and flight duration (1 in the program).
void setTimeScale(double scale);
double timeScale();
// A duration in seconds after scaling, and the same in whole milliseconds.
double scaled(double seconds);
int scaledMs(double seconds);

// Tests: a function run at the start of every wait, while what the wait is
// for (a flight in the air, half of a deal on the table) is under way; the
// test may act there as a player or the desktop would at that moment. The
// wait itself then goes on as usual. Empty: none (the program).
void setWaitHook(std::function<void()> hook);

}  // namespace platform
