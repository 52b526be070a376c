// Closing a game window: operations in progress hold a close back until they end, then the deal is saved and the host told.
#include "framework/GameWindowController.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QToolBar>

#include "cards/Card.h"
#include "cards/DeckGenerators.h"
#include "framework/GameRegistry.h"
#include "framework/GameWindowParts.h"
#include "framework/SavedGameFile.h"
#include "framework/Statistics.h"
#include "platform/Bundle.h"
#include "platform/Strings.h"
#include "platform/Wait.h"
#include "settings/IniStore.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"
#include "views/DiscardPileView.h"

using platform::L;

using gamewindow::frameKey;

// ---------------------------------------------------------------------------
// Operations in progress

GameWindowController::BusyScope::BusyScope(GameWindowController* controller) : controller_(controller) {
  if (controller_) ++controller_->busy_;
}

GameWindowController::BusyScope::~BusyScope() {
  if (controller_ && --controller_->busy_ == 0) controller_->operationEnded();
}

bool GameWindowController::isBusy() const {
  return busy_ > 0 || CardPileView::isAnimating() || CardPileView::isDragging();
}

CardPileViewDelegate* GameWindowController::pileDelegate() const { return relay_.get(); }

void GameWindowController::operationEnded() {
  if (!closePending_ || retryScheduled_) return;
  retryScheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    retryScheduled_ = false;
    retryClose();
  });
}

// A held-back close: done once no operation runs. A drag whose release was
// lost (no button is down any more) is called off first, so its cards go
// back to their pile before the deal is saved.
void GameWindowController::retryClose() {
  if (!closePending_ || closing_) return;
  bool running = busy_ > 0 || CardPileView::isAnimating();
  bool dragging = CardPileView::isDragging();
  bool buttonDown = QGuiApplication::mouseButtons() & Qt::LeftButton;
  if (running || (dragging && buttonDown)) {
    if (!retryScheduled_) {
      retryScheduled_ = true;
      QTimer::singleShot(20, this, [this] {
        retryScheduled_ = false;
        retryClose();
      });
    }
    return;
  }
  if (dragging && dragView && dragView->getDragCardPile() && dragView->getDragCardPile()->cardCount() > 0)
    dragView->draggingEndedAt(QPointF(), false);
  closePending_ = false;
  if (window_) {
    // This close goes through even when the drag's flag was left on.
    ignoreDrag_ = true;
    window_->close();
    ignoreDrag_ = false;
  }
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
  if (busy_ > 0 || CardPileView::isAnimating() || (CardPileView::isDragging() && !ignoreDrag_)) {
    event->ignore();
    closePending_ = true;
    // An operation of the controller retries when it ends; a drag or drop
    // of the pile views is waited for here.
    if (busy_ == 0) retryClose();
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
  BusyScope busy(this);
  if (QMessageBox* sheet = sheet_) {
    sheet->disconnect(this);
    sheet->hide();
    sheet->deleteLater();
    sheet_ = nullptr;
  }
  if (backgroundView) backgroundView->stopAnimation();
  platform::runEventLoopFor(closeSettleDelay);
  if (!isWon) saveGame();
  if (!frameAutosaveName_.isEmpty()) QSettings().setValue(frameKey(frameAutosaveName_), window_->saveGeometry());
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
