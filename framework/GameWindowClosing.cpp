// Closing a game window: operations in progress hold a close back until they end (views/InputState.h), then the deal is saved and the host told.
#include "framework/GameWindowController.h"

#include <QCloseEvent>
#include <QMessageBox>

#include "platform/Wait.h"
#include "platform/WindowFrames.h"
#include "settings/IniStore.h"
#include "settings/Preferences.h"
#include "views/BackgroundView.h"

// ---------------------------------------------------------------------------
// Operations in progress

CardPileViewDelegate* GameWindowController::pileDelegate() const { return relay_.get(); }

// A held-back close: done once no operation is on the stack (the waits
// hurry meanwhile). It goes on from the event loop, never from inside the
// close request it held back (a window closing takes no second close).
void GameWindowController::retryClose() {
  if (!closePending_ || closing_) return;
  if (InputState::isBusy()) {
    // Another operation began before the retry came round.
    InputState::whenIdle(this, [this] { retryClose(); });
    return;
  }
  closePending_ = false;
  if (window_) window_->close();
}

// ---------------------------------------------------------------------------
// Closing

bool GameWindowController::windowShouldClose(QWidget* window) {
  (void)window;
  return true;
}

void GameWindowController::handleCloseRequest(QCloseEvent* event) {
  if (closing_ || !windowShouldClose(window_)) {
    event->ignore();
    return;
  }
  if (InputState::isBusy()) {
    // Held back until the operation has ended: what it does to the table
    // is whole when the game is saved. Its flights land at once meanwhile.
    event->ignore();
    platform::setHurry(true);
    if (!closePending_) {
      closePending_ = true;
      InputState::whenIdle(this, [this] { retryClose(); });
    }
    return;
  }
  windowWillClose();
  event->accept();
}

void GameWindowController::closeGame(bool quitting) {
  if (quitting)
    appWantsToExit = true;
  else if (!closePending_ && !closing_)
    appWantsToExit = false;
  if (window_ && !closing_) window_->close();
}

void GameWindowController::windowWillClose() {
  if (closing_) return;
  closing_ = true;
  closePending_ = false;
  BusyScope busy;
  // A drag still under way (its button held, or its release lost) puts its
  // cards back on their pile before the deal is saved; whatever else the
  // mouse had started ends too.
  InputState::endGesture();
  if (QMessageBox* sheet = sheet_) {
    sheet->disconnect(this);
    sheet->hide();
    sheet->deleteLater();
    sheet_ = nullptr;
  }
  if (backgroundView) backgroundView->stopAnimation();
  platform::runEventLoopFor(closeSettleDelay);
  // The game is closing: nothing of it is left to hurry.
  platform::setHurry(false);
  if (!isWon) saveGame();
  platform::saveWindowFrame(window_, frameAutosaveName_);
  detachFromWindow();
  GameHost* host = gameSelectWindow;
  if (host) host->currentGameClosed();
  deleteLater();
  if (appWantsToExit) {
    if (host) host->terminate(this);
  } else {
    const char* path = iniFile();
    if (*path) {
      OpenIniFile(path);
      DeleteKey(Preferences::kSection, "LastGame");
      WriteIniFile(path);
      CloseIniFile();
    }
  }
}
