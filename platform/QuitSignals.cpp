/*
 * Carries quit signals from the signal handler to the event loop through a socket pair. The
 * handler writes a byte to one end; a notifier on the other end drains it and calls the stored
 * function. A byte written before the notifier exists waits in the socket, so an early signal is
 * still delivered.
 */
#include "platform/QuitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {
int g_fds[2] = {-1, -1};
volatile std::sig_atomic_t g_received = 0;
std::function<void()> g_handler;
QSocketNotifier* g_notifier = nullptr;

void signalHandler(int) {
  // Only async-signal-safe work here: note it and wake the event loop.
  int saved = errno;
  g_received = 1;
  char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(g_fds[0], &byte, 1);
  // The interrupted code may be about to read errno, which write can change.
  errno = saved;
}

// Reads until the non-blocking socket is empty, so several signals waiting together lead to one
// call of the handler.
void drain() {
  char bytes[64];
  while (::read(g_fds[1], bytes, sizeof bytes) > 0) {
  }
}
}  // namespace

void installQuitSignals() {
  // A valid descriptor marks the work as done; a failed socketpair resets both to -1, so a later
  // call tries again.
  if (g_fds[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_fds) != 0) {
    g_fds[0] = g_fds[1] = -1;
    return;
  }
  // Never block: neither the signal handler on a full socket nor the reader.
  for (int fd : g_fds) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  struct sigaction action {};
  action.sa_handler = signalHandler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
  std::signal(SIGXFSZ, SIG_IGN);
}

void onQuitSignal(std::function<void()> handler) {
  installQuitSignals();
  g_handler = std::move(handler);
  // A later call only swaps the handler, as one notifier serves them all.
  if (g_fds[1] < 0 || g_notifier || !QCoreApplication::instance()) return;
  g_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(g_notifier, &QSocketNotifier::destroyed, [] { g_notifier = nullptr; });
  QObject::connect(g_notifier, &QSocketNotifier::activated, [] {
    // Emptied first: the handler may run its own event loop, where an unread byte would activate
    // the notifier again.
    drain();
    if (g_handler) g_handler();
  });
}

bool quitSignalReceived() { return g_received != 0; }

}  // namespace platform
