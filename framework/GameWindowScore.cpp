// Score, the win, statistics, options, help and autoplay.
#include "framework/GameWindowController.h"

#include <QAbstractButton>
#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QUrl>
#include <utility>

#include "cards/Card.h"
#include "framework/GameRegistry.h"
#include "framework/Statistics.h"
#include "platform/Strings.h"
#include "settings/IniStore.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

using platform::L;

namespace {

// Kept in a function-local static, so it exists from its first use whatever order the program's
// globals are built in. The controllers share this one viewer; while it is empty, helpClick()
// turns to the browser.
GameWindowController::HelpViewer& helpViewer() {
  static GameWindowController::HelpViewer viewer;
  return viewer;
}

}  // namespace

// ---------------------------------------------------------------------------
// Statistics

void GameWindowController::setStats(const QString& section, int currentScore) {
  // isWon and moveCount are read at the moment of the call, so isWon must already hold the deal's
  // outcome.
  Statistics(iniFile()).recordDeal(section.toStdString(), isWon, currentScore, moveCount, COUNTS_FOR_CONFIRM);
}

// Reads the stored total from the statistics into vegasScore; score() then adds the current deal's
// share for display without touching the stored value.
void GameWindowController::updateVegasScore(QObject* sender) {
  (void)sender;
  vegasScore = Statistics(iniFile()).vegasScore(gameName.toStdString(), winningScore);
}

Games* GameWindowController::setStatsOnClose() {
  // Exactly COUNTS_FOR_CONFIRM moves do not count yet. A won deal was recorded by checkForWin(),
  // so it is passed over here instead of being entered twice.
  if (moveCount > COUNTS_FOR_CONFIRM && !isWon) {
    setStats(gameName, totalCount);
    QString variant = variantSection();
    if (!variant.isEmpty()) setStats(variant, totalCount);
  }
  return this;
}

// ---------------------------------------------------------------------------
// Score and win

int GameWindowController::score(bool reset) {
  if (gameNumberField) gameNumberField->setText(platform::formatNumber(L("Game #%i"), gameNumber));
  // A reset shows zero without counting the foundations. The result stays in totalCount, which the
  // win test and the statistics read later.
  totalCount = reset ? 0 : scoreCount();
  if (scoreField) {
    // The Vegas line takes off winningScore and pays 5 for each point: with vegasScore 0,
    // winningScore 52 and totalCount 10 it shows 50 - 52 = -2. The returned count is the plain one
    // either way.
    if (prefs()->getVegasScoring())
      scoreField->setText(platform::formatNumber(L("Score: $%i"), vegasScore + 5 * totalCount - winningScore));
    else
      scoreField->setText(platform::formatNumber(L("Score: %i"), totalCount));
  }
  return totalCount;
}

int GameWindowController::scoreCount() {
  int count = 0;
  for (const CardPileView* view : foundation) count += view->cardPile()->cardCount();
  return count;
}

void GameWindowController::checkForWin() {
  BusyScope busy;
  if (isWon) return;
  // Brings totalCount up to date before it is compared with winningScore.
  score(false);
  if (totalCount == winningScore) {
    // Set before setStats(), which passes it on as the outcome. It also makes later calls return
    // early, so one win is recorded and animated once.
    isWon = true;
    // With the history empty, a win that is being recorded cannot be taken back move by move.
    if (undoList) undoList->clearUndo();
    if (redealButton) redealButton->setEnabled(false);
    setStats(gameName, totalCount);
    deleteSavedGame();
    QString variant = variantSection();
    if (!variant.isEmpty()) setStats(variant, totalCount);
    sounds()->playWinSound();
    std::vector<CardPileView*> piles = winAnimationPiles();
    if (backgroundView && !piles.empty())
      backgroundView->startAnimation(static_cast<int>(piles.size()), piles.data(), this, winAnimationAtBottom());
  }
  if (hasAutoplay() && autoplayAfterWinTest()) autoplay();
}

// An empty name means the game has no variant. A name given here gets a second statistics entry
// beside the game's own, and statsClick() opens that entry.
QString GameWindowController::variantSection() const { return QString(); }

std::vector<CardPileView*> GameWindowController::winAnimationPiles() { return foundation; }

bool GameWindowController::winAnimationAtBottom() const { return false; }

bool GameWindowController::autoplayAfterWinTest() { return true; }

// ---------------------------------------------------------------------------
// Options, statistics, help, autoplay

void GameWindowController::optionsClick(QObject* sender) {
  (void)sender;
  Preferences* settings = prefs();
  if (!settings->showModal(this)) return;
  // The card images are redrawn first, because prefUpdate() then lays out and paints the window
  // with them.
  Card::drawCardImages(settings->getAged(), settings->get3D(), Card::getCardSize());
  prefUpdate(this);
}

GameWindowController* GameWindowController::prefUpdate(QObject* sender) {
  (void)sender;
  if (backgroundView) backgroundView->drawBackground(true);
  displayWindow();
  respaceTableau();
  // The scoring preference may have changed, so the score line is written again in the right
  // format.
  score(false);
  return this;
}

void GameWindowController::respaceTableau() {
  const float spacing = prefs()->getCardSpacing();
  for (CardPileView* view : tableau) {
    view->setOffsetX(0, spacing);
    view->display();
  }
}

void GameWindowController::statsClick(QObject* sender) {
  (void)sender;
  if (!gameSelectWindow) return;
  QString variant = variantSection();
  gameSelectWindow->showStatsFromGameWindow(variant.isEmpty() ? gameName : variant);
}

// A game without a registry row gives an empty page, and helpClick() then does nothing.
QString GameWindowController::helpPage() const {
  const GameRegistryRow* row = GameRegistry::row(GameRegistry::rowOfName(gameName));
  return row ? QString::fromLatin1(row->helpPage) : QString();
}

void GameWindowController::helpClick(QObject* sender) {
  (void)sender;
  const QString page = helpPage();
  if (page.isEmpty()) return;
  // Without an installed viewer the browser is used whatever the preference says.
  if (prefs()->getUseWebBrowser() || !helpViewer()) {
    QString folder = gameSelectWindow ? gameSelectWindow->browserHelpPath() : QString();
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder + page));
  } else {
    helpViewer()(QStringLiteral("Cardolino! Help"), page);
  }
}

bool GameWindowController::hasAutoplay() const { return autoplayButton != nullptr; }

void GameWindowController::autoPlayClick(QObject* sender) {
  (void)sender;
  BusyScope busy;
  autoPlay = !autoPlay;
  if (autoplayButton) autoplayButton->setChecked(autoPlay);
  writeOption("Autoplay", autoPlay);
  autoplay();
}

// Opens the settings, lets the callback change them under the game's section, then writes them
// back and closes. The section pointer is good only during the callback, since it points into a
// temporary. With an empty path nothing is written back.
void GameWindowController::writeOptions(const std::function<void(const char* section)>& write) {
  const char* path = iniFile();
  OpenIniFile(path);
  write(gameName.toUtf8().constData());
  if (*path) WriteIniFile(path);
  CloseIniFile();
}

void GameWindowController::writeOption(const char* key, bool value) {
  writeOptions([&](const char* section) { WriteBool(section, key, value); });
}

void GameWindowController::writeOption(const char* key, int value) {
  writeOptions([&](const char* section) { WriteInt(section, key, value); });
}

void GameWindowController::setHintText() {}

void GameWindowController::shuffleRemaining(QObject* sender) { (void)sender; }

void GameWindowController::redoMove(QObject* sender) { (void)sender; }

void GameWindowController::setHelpViewer(HelpViewer viewer) { helpViewer() = std::move(viewer); }
