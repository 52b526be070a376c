// The game window's commands: its menus and their validation, the shortcut keys, and the New Game and Restart sheets.
#include "framework/GameWindowController.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <utility>

#include "platform/Strings.h"
#include "platform/Wait.h"
#include "settings/Preferences.h"
#include "views/BackgroundView.h"

using platform::L;

// ---------------------------------------------------------------------------
// Menus

void GameWindowController::installMenus() {
  QMenuBar* bar = window_->menuBar();
  // Makes one entry. The English title is the key for the localized text and also the object name,
  // so the action can still be found by name in another language.
  auto item = [this](QMenu* menu, const char* title, const QKeySequence& keys, std::function<void(QAction*)> action) {
    QAction* menuItem = menu->addAction(L(title));
    menuItem->setObjectName(QString::fromLatin1(title));
    if (!keys.isEmpty()) menuItem->setShortcut(keys);
    // The item itself is handed on as the sender, and validation is asked about the same item.
    // With this as the context, Qt drops the connection when the controller is destroyed.
    connect(menuItem, &QAction::triggered, this,
            [this, menuItem, action] { runMenuItem(menuItem, [menuItem, action] { action(menuItem); }); });
    return menuItem;
  };
  QMenu* game = bar->addMenu(L("Game"));
  item(game, "New Game", QKeySequence::New, [this](QAction* a) { newGame(a); });
  item(game, "Restart Game", QKeySequence(Qt::CTRL | Qt::Key_R), [this](QAction* a) { restartGame(a); });
  item(game, "Select Game...", QKeySequence(), [this](QAction* a) { selectGame(a); });
  item(game, "Shuffle Remaining", QKeySequence(), [this](QAction* a) { shuffleRemaining(a); });
  game->addSeparator();
  item(game, "Options...", QKeySequence(Qt::CTRL | Qt::Key_Comma), [this](QAction* a) { optionsClick(a); });
  item(game, "Statistics...", QKeySequence(Qt::CTRL | Qt::Key_T), [this](QAction* a) { statsClick(a); });
  game->addSeparator();
  // Close and Quit run inside the BusyScope of runCommand like any other item. The close request
  // therefore finds the program busy, is ignored at first, and is repeated by retryClose once the
  // command has returned.
  item(game, "Close", QKeySequence::Close, [this](QAction*) { closeGame(false); });
  item(game, "Quit Cardolino!", QKeySequence::Quit, [this](QAction*) {
    if (gameSelectWindow) gameSelectWindow->terminate(this);
  });
  QMenu* edit = bar->addMenu(L("Edit"));
  item(edit, "Undo", QKeySequence::Undo, [this](QAction* a) { undoMove(a); });
  item(edit, "Redo", QKeySequence::Redo, [this](QAction* a) { redoMove(a); });
  QMenu* help = bar->addMenu(L("Help"));
  item(help, "Help/Rules...", QKeySequence::HelpContents, [this](QAction* a) { helpClick(a); });

  for (QMenu* menu : {game, edit, help}) {
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { validateMenu(menu); });
    // Shortcuts must stay live while the menu is shut; runMenuItem checks
    // each item again when it is used.
    connect(menu, &QMenu::aboutToHide, this, [menu] {
      for (QAction* a : menu->actions()) a->setEnabled(true);
    });
  }
}

// Runs each time a menu is about to open, so the greying reflects the game at that moment.
void GameWindowController::validateMenu(QMenu* menu) {
  for (QAction* a : menu->actions()) {
    if (!a->isSeparator()) a->setEnabled(validateMenuItem(a));
  }
}

void GameWindowController::runMenuItem(QAction* item, std::function<void()> action) {
  // The check is passed along rather than made here, so that a postponed item is judged by the
  // state of the table when it finally runs.
  runCommand(std::move(action), [this, item] { return validateMenuItem(item); });
}

void GameWindowController::runCommand(std::function<void()> command, std::function<bool()> allowed) {
  // Asked before commandArrives, which can end a gesture. Undo chosen in mid-drag with an empty
  // history returns here, and the drag goes on.
  if (!command || (allowed && !allowed())) return;
  // The retry passes through the whole function again, so it can be refused or postponed a second
  // time. The callbacks are captured by copy because the parameters are gone by then.
  if (!InputState::commandArrives()) {
    // A release still holds the cards: the command comes once they have
    // landed, asked again then.
    InputState::whenIdle(this, [this, command, allowed] { runCommand(command, allowed); });
    return;
  }
  BusyScope busy;
  command();
}

// Compares localized texts, so the keys here must be the ones installMenus uses. A title not
// listed is enabled, which an override can rely on for items it does not know.
bool GameWindowController::validateMenuItem(QAction* item) {
  if (!item) return false;
  const QString title = item->text();
  if (title == L("Restart Game")) return !isWon;
  if (title == L("Undo")) return !isWon && undoList && undoList->canUndo();
  if (title == L("Redo")) return false;
  if (title == L("Select Game...")) return false;
  if (title == L("Shuffle Remaining")) return allowShuffleRemaining;
  return true;
}

// ---------------------------------------------------------------------------
// Keys

void GameWindowController::handleKeyPress(QKeyEvent* event) {
  if (event->text().isEmpty()) {
    // A modifier going down alone (Ctrl on the way to Ctrl+Z) is no
    // command: a drag held meanwhile goes on.
    BusyScope busy;
    // Sent straight on, without commandArrives, which would end the drag. Empty text matches none
    // of the shared keys, so only a game's own override can act on it.
    keyDown(event);
    return;
  }
  // Every typed key is a command, the game's own keys included.
  std::shared_ptr<QKeyEvent> key(event->clone());
  // Qt's event is valid only during the handler, while the command may run later, hence the clone.
  // It is held by a shared pointer because std::function needs a copyable callable.
  runCommand([this, key] { keyDown(key.get()); });
}

// Takes the two keys that depend on the layout. Without a stock or an Autoplay box they fall
// through to the shared keys, which ignore them.
void GameWindowController::keyDown(QKeyEvent* event) {
  const QString key = event->text();
  if (key == QLatin1String(" ") && stockPile) {
    clickedCard(nullptr, stockPile);
    return;
  }
  if ((key == QLatin1String("a") || key == QLatin1String("A")) && hasAutoplay()) {
    // With the command key setting on, the letter is still used up here but toggles nothing.
    if (!prefs()->getCommandKey()) autoPlayClick(this);
    return;
  }
  keyDown(event, this);
}

// The sender passed on is this controller, not redealButton, so "n" starts a new deal; "y" reaches
// a restart through restartGame.
void GameWindowController::keyDown(QKeyEvent* event, GameWindowController* from) {
  if (!event || !from) return;
  const QString key = event->text();
  auto is = [&key](const char* a, const char* b) { return key == QLatin1String(a) || (b && key == QLatin1String(b)); };
  // With this setting on, plain letters do nothing and only the question mark works.
  if (prefs()->getCommandKey()) {
    if (is("?", nullptr)) from->helpClick(this);
    return;
  }
  // Typed keys do not pass through validateMenuItem, so undo and redo check the history
  // themselves.
  if (is("z", "Z")) {
    if (from->undoList && from->undoList->canUndo()) from->undoMove(this);
  } else if (is("r", "R")) {
    if (from->undoList && from->undoList->canRedo()) from->redoMove(this);
  } else if (is("n", "N")) {
    from->newGame(this);
  } else if (is("y", "Y")) {
    from->restartGame(this);
  } else if (is("p", "P")) {
    from->optionsClick(this);
  } else if (is("s", "S")) {
    from->statsClick(this);
  } else if (is("?", nullptr)) {
    from->helpClick(this);
  } else if (is("g", "G")) {
    from->selectGame(this);
  }
}

void GameWindowController::selectGame(QObject* sender) { (void)sender; }

void GameWindowController::dealSelectedGame(int number) { (void)number; }

// ---------------------------------------------------------------------------
// New Game and Restart

QMessageBox* GameWindowController::currentSheet() const { return sheet_; }

// Either deals before returning, or opens the sheet and returns at once; the deal then follows
// from sheetDidEnd, if it is confirmed.
void GameWindowController::newGame(QObject* sender) {
  BusyScope busy;
  const bool restart = sender && sender == redealButton;
  // The limit itself does not ask: with the default of 5, a deal with 5 moves is replaced at once
  // and one with 6 opens the sheet. A won deal is never asked about.
  if (moveCount > COUNTS_FOR_CONFIRM && !isWon) {
    // While a sheet is open, another request is dropped.
    if (sheet_ || !window_) return;
    QString message = L(restart ? "Restart this game of %s?" : "Quit this game of %s?");
    // Filled in after the lookup, so a translation may put the game's name anywhere in the
    // sentence.
    message.replace(QLatin1String("%s"), platform::localizedString(gameName));
    if (prefs()->getDoSound()) QApplication::beep();
    auto* sheet = new QMessageBox(window_);
    sheet->setWindowTitle(L("Confirm"));
    sheet->setText(L("Confirm"));
    sheet->setInformativeText(message);
    QPushButton* defaultButton = sheet->addButton(L(restart ? "OK" : "Quit"), QMessageBox::AcceptRole);
    QPushButton* cancel = sheet->addButton(L("Cancel"), QMessageBox::RejectRole);
    sheet->setDefaultButton(defaultButton);
    sheet->setEscapeButton(cancel);
    sheet->setWindowModality(Qt::WindowModal);
    // Comes for every way the sheet can end, Escape included. The result code is ignored because
    // sheetDidEnd looks at the clicked button.
    connect(sheet, &QDialog::finished, this,
            [this, sheet, defaultButton, restart](int) { sheetDidEnd(sheet, defaultButton, restart); });
    sheet_ = sheet;
    sheet->open();
    return;
  }
  // The win animation may still be running over the table: it is stopped, the event loop gets time
  // to settle, and the window is redrawn before the piles change.
  if (isWon) {
    if (backgroundView) backgroundView->stopAnimation();
    platform::runEventLoopFor(closeSettleDelay);
    displayWindow();
  }
  emptyAllPiles();
  // A restart passes false for newDeal, which deals the same cards again from redealPile.
  deal(!restart, false);
}

void GameWindowController::sheetDidEnd(QMessageBox* sheet, QAbstractButton* defaultButton, bool restart) {
  BusyScope busy;
  // Anything but the default button counts as 0, so a sheet dismissed without a click leaves the
  // deal alone.
  const int returnCode = sheet->clickedButton() == defaultButton ? 1 : 0;
  sheet_ = nullptr;
  // The sheet goes once the deal it asked for has run: the deal's flights
  // run the event loop while the sheet's own click is still being handled,
  // and a sheet let go before them could be deleted under that click.
  QPointer<QMessageBox> done(sheet);
  if (restart)
    redealDidDismiss(sheet, returnCode, nullptr);
  else
    newGameDidDismiss(sheet, returnCode, nullptr);
  // The sheet is a child of the window and may have been deleted with it; the QPointer is then
  // null.
  if (done) done->deleteLater();
}

void GameWindowController::newGameDidDismiss(QObject* sheet, int returnCode, void* contextInfo) {
  (void)sheet;
  (void)contextInfo;
  if (returnCode != 1) return;
  BusyScope busy;
  // Must come before the piles are emptied and dealt, while the state of the abandoned deal is
  // still there.
  setStatsOnClose();
  emptyAllPiles();
  deal(true, false);
}

// Unlike a new game, a restart does not call setStatsOnClose.
void GameWindowController::redealDidDismiss(QObject* sheet, int returnCode, void* contextInfo) {
  (void)sheet;
  (void)contextInfo;
  if (returnCode != 1) return;
  BusyScope busy;
  emptyAllPiles();
  deal(false, false);
}

void GameWindowController::restartGame(QObject* sender) {
  (void)sender;
  // Passing redealButton is what makes newGame treat this as a restart, so both share one
  // confirmation rule.
  newGame(redealButton);
}
