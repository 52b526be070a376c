#pragma once
// SIGTERM, SIGINT and SIGHUP (the end of the desktop session) take the same
// road as the Quit command: the handler runs on the main thread, from an
// event loop (the main loop, or the loop of a modal alert or dialog), never
// inside the signal.
//
// No signal is lost at any moment of the program: installQuitSignals, on the
// first line of main, catches them from then on; one that arrives before the
// application object or the handler exists is kept and handed to the handler
// once both are there.
#include <functional>

namespace platform {

// Catches the quit signals from now on (before any other work of main), and
// keeps a file too large for the file size limit from ending the program
// (SIGXFSZ: the write then fails and says so). Safe to call more than once.
void installQuitSignals();

// The handler of quit signals; needs the application object. A signal that
// came before is handed to it at the next turn of an event loop.
void onQuitSignal(std::function<void()> handler);

// Whether a quit signal has arrived since the start.
bool quitSignalReceived();

}  // namespace platform
