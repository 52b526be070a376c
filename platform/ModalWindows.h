#pragma once
// Modal windows as they open: an alert, a sheet, a dialog, a panel run from
// an event handler takes the mouse and keys from the windows it blocks. A
// mouse button released while it is open never reaches the window where the
// press began, so whatever that press had started must end when it opens
// (the input rules of the game windows: views/InputState.h).
#include <QObject>
#include <functional>

namespace platform {

// f runs each time a modal window (application- or window-modal) is shown,
// as it shows (before its own event loop, if any, starts), for as long as
// context lives.
void onModalWindowShown(QObject* context, std::function<void()> f);

// Runs a modal window's own event loop (`run`, such as a dialog's exec) and
// answers what it answers. From the moment the window has gone until its
// loop has returned, input for every window is dropped, as it was while the
// modal window was up: the handler that opened it goes on first, on the
// table as it stands, and what the player does next comes after that
// handler (never inside it).
int runModal(QObject* modal, const std::function<int()>& run);

}  // namespace platform
