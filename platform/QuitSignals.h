#pragma once
// SIGTERM, SIGINT and SIGHUP (the end of the desktop session) take the same
// road as the Quit command: the handler runs on the main thread, from the
// event loop, never inside the signal.
#include <functional>

namespace platform {

void onQuitSignal(std::function<void()> handler);

}  // namespace platform
