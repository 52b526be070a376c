// Window set-up and the deal: the piles gathered, the options read, a restore or a quiet first deal, and every later deal.
#include "framework/GameWindowController.h"

#include <QAbstractButton>
#include <QAction>
#include <climits>

#include "cards/Card.h"
#include "cards/DeckGenerators.h"
#include "platform/Strings.h"
#include "settings/IniStore.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

using platform::L;

// ---------------------------------------------------------------------------
// Window set-up and the deal

void GameWindowController::windowDidLoad() {
  BusyScope busy;
  // Runs first because the options, the restore and the deal below all need the pile lists and the
  // pile types it sets.
  allocateMemory();
  auto tip = [](QAction* action, const char* key) {
    if (action) action->setToolTip(L(key));
  };
  tip(undoButton, "Undo");
  tip(redoButton, "Redo");
  tip(newGameButton, "New Game");
  tip(redealButton, "Restart Game");
  tip(selectGameButton, "Select Game...");
  tip(prefsButton, "Options...");
  tip(rulesButton, "Help/Rules...");
  tip(statsButton, "Statistics...");
  if (selectGameButton) selectGameButton->setEnabled(false);

  OpenIniFile(iniFile());
  if (hasAutoplay()) {
    autoPlay = ReadBool(gameName.toUtf8().constData(), "Autoplay", false);
    autoplayButton->setChecked(autoPlay);
  }
  // Called between OpenIniFile and CloseIniFile, so an override can read its own keys from the
  // same file, and before any card is laid out.
  readOptions();
  CloseIniFile();

  // Has to exist before deal() runs: without it beginDeal returns early and no deck is added.
  redealPile = std::make_unique<CardPile>();
  undoList = std::make_unique<CardUndo>();
  undoList->setUndoSpeedButton(undoButton);
  undoList->setRedoSpeedButton(redoButton);
  randomGame = true;

  bool restored = false;
  if (hasSavedGame()) {
    // A failed restore may leave cards behind, so the other branch clears the piles and deletes
    // the saved game; restored stays false and a fresh deal follows.
    if (restoreGame()) {
      restored = true;
      if (undoButton) undoButton->setEnabled(undoList->canUndo());
      if (redoButton) redoButton->setEnabled(undoList->canRedo());
      didRestoreGame();
      if (redealButton) redealButton->setEnabled(true);
      setHintText();
      updateVegasScore(this);
      score(false);
    } else {
      emptyAllPiles();
    }
  }
  // With firstDeal true there is no shuffle sound and no animation, since the window is not shown
  // until the next line.
  if (!restored) deal(true, true);
  window_->show();
}

void GameWindowController::allocateMemory() {
  // Numbering starts at 1 and stops at the first missing name: with tableauPile1, tableauPile2 and
  // tableauPile4 present, only two views are collected.
  auto gather = [this](const char* stem) {
    std::vector<CardPileView*> views;
    for (int i = 1;; ++i) {
      auto* view = outlet<CardPileView>((QByteArray(stem) + QByteArray::number(i)).constData());
      if (!view) break;
      views.push_back(view);
    }
    return views;
  };
  tableau = gather("tableauPile");
  foundation = gather("foundPile");
  freecell = gather("freePile");
  numT = static_cast<int>(tableau.size());
  numF = static_cast<int>(foundation.size());
  numFC = static_cast<int>(freecell.size());
  const float spacing = prefs()->getCardSpacing();
  for (CardPileView* view : tableau) {
    view->setPileType(CardPileTypeTableau);
    view->setDrawOutline(false);
    view->setShowSpace(true);
    view->setOffsetX(0, spacing);
  }
  for (CardPileView* view : foundation) {
    view->setPileType(CardPileTypeFoundation);
    view->setOffsetX(0, 0);
    view->setDrawOutline(true);
    view->setShowGlyph(true);
    view->setGlyph(CardValueAce);
  }
  for (CardPileView* view : freecell) {
    view->setPileType(CardPileTypeFreeCell);
    view->setOffsetX(0, 0);
    view->setDrawOutline(true);
  }
  if (stockPile) stockPile->setPileType(CardPileTypeStock);
}

void GameWindowController::readOptions() {}

void GameWindowController::didRestoreGame() {}

void GameWindowController::addDecks(CardPile& pile) { pile.addDeck(); }

// The seed is set right before the shuffle, so the card order follows from the game number. A
// random number drawn between the two would break that tie.
void GameWindowController::shuffleDeck(CardPile& pile, int number) {
  set_CS_seed64(number);
  pile.shuffle();
}

// May be null in a game without a stock; beginDeal and dealCardTo then add and deal no cards.
CardPileView* GameWindowController::dealHolder() { return stockPile; }

void GameWindowController::deal(bool newDeal, bool firstDeal) {
  BusyScope busy;
  quietDeal = firstDeal;
  if (thinStockWhileDealing && stockPile) stockPile->setOffsetX(0.25f, 0.1f);
  // While the deck waits in a holder of the table's own, none of its cards
  // shows or answers a press.
  CardPileView* holder = dealHolder();
  // The stock keeps showing its cards; only a holder other than the stock is hidden, and it gets
  // its unlimited INT_MAX back once the cards are out.
  const bool hideHolder = holder && holder != stockPile;
  if (hideHolder) holder->setMaxVisibleCards(0);
  beginDeal(newDeal, firstDeal);
  // Only a later new deal can animate. A restart, deal(false, false), and the first deal,
  // deal(true, true), both pass false whatever the preference says.
  dealCards(newDeal && !firstDeal && prefs()->getDoAnimation());
  didDeal(newDeal);
  if (hideHolder) {
    holder->setMaxVisibleCards(INT_MAX);
    holder->display();
  }
  endDeal();
}

void GameWindowController::beginDeal(bool newDeal, bool firstDeal) {
  isWon = false;
  updateVegasScore(this);
  CardPileView* holder = dealHolder();
  if (!holder || !redealPile) return;
  CardPile* pile = holder->cardPile();
  if (newDeal) {
    // The deck is added to what the holder already has. This method clears no piles, so leftover
    // cards would be shuffled in and copied to redealPile too.
    addDecks(*pile);
    gameNumber = newGameNumber();
    shuffleDeck(*pile, gameNumber);
    randomGame = true;
    score(true);
    // The copy is taken after the shuffle and before a card leaves the holder, so a restart can
    // lay out the same cards in the same order.
    redealPile->empty();
    redealPile->insertCopyOfPile(*pile, 0);
    if (!firstDeal) {
      holder->display();
      sounds()->playShuffleSound();
    }
  } else {
    pile->insertCopyOfPile(*redealPile, 0);
    // dealCardTo turns cards up with flip(), so each has to start face down; one already face up
    // would end up hidden.
    for (const CardPtr& card : pile->cards()) card->setFaceUp(false);
    holder->display();
    sounds()->playRestartSound();
  }
  if (prefs()->getVegasScoring()) score(true);
}

void GameWindowController::dealCards(bool animate) { (void)animate; }

void GameWindowController::didDeal(bool newDeal) { (void)newDeal; }

void GameWindowController::endDeal() {
  moveCount = 0;
  // Cleared after the deal, so undo cannot reach back into it, and before openingMove(), so what
  // an override records there can still be undone.
  if (undoList) undoList->clearUndo();
  if (redealButton) redealButton->setEnabled(true);
  setHintText();
  displayWindow();
  openingMove();
  score(false);
}

void GameWindowController::openingMove() {}

CardPtr GameWindowController::dealCardTo(CardPileView* to, bool faceUp, bool animate) {
  CardPileView* holder = dealHolder();
  if (!holder || !to) return nullptr;
  // A null result tells the caller that there is no holder, no destination or no card left, which
  // lets a dealing loop stop on it.
  CardPtr card = holder->cardPile()->dealTopCard();
  if (!card) return nullptr;
  if (faceUp) card->flip();
  to->cardPile()->addCard(card);
  // The destination is redrawn here only when animating. Otherwise the card is in the pile but not
  // yet drawn, and endDeal's displayWindow() follows later.
  if (animate) {
    animateDealtCard(card, holder, to);
    to->display();
  }
  return card;
}
