/*
 * Plays the stock through two piles: a drawn card lands on playPile, the next draw pushes it on to
 * wastePile, and an exhausted stock is refilled from the waste until kPasses is reached.
 * flipTopCard records these steps as separate undo entries, and undoSelectedMove recognises them
 * by their source and target views, so the two must change together. passCount links the
 * recycling, the hint text, undo and the saved game.
 */
#include "games/pyramid/Pyramid.h"

#include <QLabel>

#include "cards/CardUndo.h"
#include "framework/SavedGameFile.h"
#include "games/pyramid/PyramidBlock.h"
#include "games/shared/PileLayout.h"
#include "games/shared/StockWaste.h"
#include "platform/Strings.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"
#include "views/PyramidPileView.h"

using platform::L;

namespace {

// A pile block of the game's own, read strictly: its tag, then at most
// `limit` cards, each face up.
bool readFaceUpPile(SaveReader& file, CardPileView* view, const CardPile& redealPile, int limit) {
  PileBlock block;
  // The size and face tests come before the view is touched, so a block they refuse leaves its tag
  // and cards alone.
  if (!file.readPileBlock(block) || static_cast<int>(block.cards.size()) > limit) return false;
  for (const CardLine& line : block.cards) {
    if (!line.faceUp) return false;
  }
  view->setTag(block.tag);
  if (!appendPileBlock(*view->cardPile(), block, redealPile)) return false;
  view->update();
  return true;
}

}  // namespace

GameWindowController* Pyramid::initFrom(GameHost* host) {
  pyramid::registerLayoutClass();
  gameSelectWindow = host;
  gameName = QStringLiteral("Pyramid");
  winningScore = 52;
  COUNTS_FOR_CONFIRM = 5;
  return initWithWindowLayout(QStringLiteral("Pyramid"));
}

// ---------------------------------------------------------------------------
// Window set-up and the deal

void Pyramid::windowDidLoad() {
  playPile = outlet<CardPileView>("playPile");
  wastePile = outlet<CardPileView>("wastePile");
  passField = outlet<QLabel>("passField");
  PyramidPairGame::windowDidLoad();
}

void Pyramid::allocateMemory() {
  PyramidPairGame::allocateMemory();
  if (playPile) {
    playPile->setPileType(CardPileTypeTableau);
    playPile->setDrawOutline(false);
    playPile->setOffsetX(0, 0);
  }
  if (wastePile) {
    wastePile->setPileType(CardPileTypeTableau);
    wastePile->setDrawOutline(false);
    wastePile->setOffsetX(0.25f, 0.1f);
  }
  if (stockPile) stockPile->setShowRecycle(false);
  thinStockWhileDealing = true;
}

void Pyramid::didRestoreGame() { spreadStock(stockPile); }

void Pyramid::dealCards(bool animate) { pyramid::deal(*this, pyramidPile, animate); }

void Pyramid::didDeal(bool newDeal) {
  (void)newDeal;
  spreadStock(stockPile);
  if (stockPile) stockPile->setShowRecycle(true);
  // The deal itself is the first pass, so the count starts at 1, which is also the lowest value
  // customRestoreGame accepts.
  passCount = 1;
}

void Pyramid::openingMove() {
  flipTopCard(quietDeal);
  setHintText();
}

void Pyramid::setHintText() {
  if (!stockPile) return;
  const int stock = stockwaste::showCount(*this);
  if (passField) passField->setText(L("Pass: %i", passCount));
  const int rest = stock + (wastePile ? wastePile->cardPile()->cardCount() : 0) +
                   (playPile ? playPile->cardPile()->cardCount() : 0);
  // The recycle mark shows while another pass is left and a card remains in the stock, waste or
  // play pile. For an empty stock this is the same condition under which flipTopCard starts a new
  // pass, so keep the two in step.
  stockPile->setShowRecycle(passCount < kPasses && rest > 0);
}

void Pyramid::emptyAllPiles() {
  pyramid::empty(pyramidPile);
  for (CardPileView* view : {playPile, wastePile}) {
    if (!view) continue;
    view->cardPile()->empty();
    view->display();
  }
  if (stockPile) stockPile->setShowRecycle(false);
  // The stock, the discard pile and the saved game.
  PyramidPairGame::emptyAllPiles();
}

// ---------------------------------------------------------------------------
// The stock

void Pyramid::pressAt(CardPileView* in) {
  // The second test matters when both pointers are null, since they would then compare equal.
  if (in != stockPile || !stockPile) return;
  flipTopCard(false);
  setHintText();
  checkForWin();
}

void Pyramid::flipTopCard(bool quiet) {
  if (!stockPile || !playPile || !wastePile) return;
  BusyScope busy;
  const bool animate = !quiet && prefs()->getDoAnimation();
  CardPtr play = playPile->cardPile()->topCard();
  CardPtr card = stockPile->cardPile()->dealTopCard();
  if (card) {
    // The old play card leaves before the new one lands, so playPile holds at most one card, the
    // limit customRestoreGame enforces. Its undo entry is also recorded before the draw's, so that
    // undo, working backwards, meets the draw first.
    if (play) {
      wastePile->cardPile()->addCard(play);
      if (animate) animateDealtCard(play, playPile, wastePile);
      playPile->cardPile()->removeCard(play);
      if (!quiet) {
        playPile->display();
        wastePile->display();
      }
      undoList->addUndoCard(playPile, wastePile, play);
    }
    // One move for the click, though it may record two undo entries; undoSelectedMove takes both
    // back and returns 1 to match.
    countMove();
    card->flip();
    if (!quiet) {
      stockPile->display();
      if (animate) animateDealtCard(card, stockPile, playPile);
    }
    playPile->cardPile()->addCard(card);
    if (!quiet) playPile->display();
    undoList->addUndoCard(stockPile, playPile, card);
    if (!quiet) sounds()->playStockSound();
    return;
  }
  const int rest = wastePile->cardPile()->cardCount() + (play ? 1 : 0);
  // A refused click leaves the piles, the pass count and the move count unchanged.
  if (rest == 0 || passCount >= kPasses) return;
  // A new pass: the waste (and the play card on top of it) turned over into
  // the stock, so the new pass meets the cards in the order of the last.
  passCount += 1;
  // If A and then B were drawn last, the waste holds A under B once the play card has joined it.
  // Turned over, A is on top of the stock and is drawn first again.
  if (play) {
    wastePile->cardPile()->addCard(play);
    playPile->cardPile()->removeCard(play);
    undoList->addUndoCard(playPile, wastePile, play);
  }
  CardPile* waste = wastePile->cardPile();
  stockPile->cardPile()->addPile(*waste);
  // Recorded while the waste still holds its cards, because the next line empties the pile that is
  // handed over.
  undoList->addUndoPile(wastePile, stockPile, waste);
  waste->empty();
  stockPile->cardPile()->flip();
  // There is a card to draw, since rest was above zero and those cards have just gone into the
  // stock.
  CardPtr next = stockPile->cardPile()->dealTopCard();
  countMove();
  next->flip();
  stockPile->display();
  playPile->cardPile()->addCard(next);
  playPile->display();
  wastePile->display();
  undoList->addUndoCard(stockPile, playPile, next);
  sounds()->playStockSound();
}

std::vector<CardPileView*> Pyramid::smartDragPiles() {
  std::vector<CardPileView*> piles;
  if (wastePile && wastePile->cardPile()->cardCount() > 0) piles.push_back(wastePile);
  if (playPile && playPile->cardPile()->cardCount() > 0) piles.push_back(playPile);
  return piles;
}

void Pyramid::checkForWin() {
  BusyScope busy;
  // Compared afterwards so that the recycle mark is removed at the moment of winning and not on
  // later calls.
  const bool wasWon = isWon;
  PyramidPairGame::checkForWin();
  if (isWon && !wasWon && stockPile) {
    stockPile->setShowRecycle(false);
    stockPile->display();
  }
}

// ---------------------------------------------------------------------------
// Undo

bool Pyramid::selectedIs(const CardPileView* source, const CardPileView* target) {
  if (!undoList->canUndo()) return false;
  // Prepared afresh on each call, because undoPlainEntry may have taken back an entry since the
  // last one.
  undoList->prepareForUndo();
  return undoList->sourceView() == source && undoList->targetView() == target;
}

// A recycle with a play card leaves three entries: play to waste, waste to stock, stock to play.
// The first undo takes back the draw and returns 0; the second takes back the other two, lowers
// passCount and returns 1. Two steps thus return the single move that the click counted. Entries
// of other kinds, such as a removed pair, go to the base class.
int Pyramid::undoSelectedMove() {
  // Works on the entry that selectedIs prepared last, so it has to run after the match and before
  // undoPlainEntry.
  auto faceAll = [this](bool up) {
    if (CardPile* cards = undoList->undoPile())
      for (const CardPtr& card : cards->cards()) card->setFaceUp(up);
  };
  if (selectedIs(wastePile, stockPile)) {
    // The second half of a recycle: the waste back as it was, then the play
    // card that went onto it.
    faceAll(true);
    undoPlainEntry();
    passCount = std::max(1, passCount - 1);
    // The entry is missing when the play pile was empty at the recycle, hence the test.
    if (selectedIs(playPile, wastePile)) undoPlainEntry();
    return 1;
  }
  if (selectedIs(stockPile, playPile)) {
    // A draw: the card back face down onto the stock, and the play card it
    // replaced back from the waste.
    faceAll(false);
    undoPlainEntry();
    // The card a recycle drew: the recycle's one move is taken back by the
    // step that rebuilds the waste, so that undoing everything leaves no
    // moves.
    if (selectedIs(wastePile, stockPile)) return 0;
    if (selectedIs(playPile, wastePile)) undoPlainEntry();
    return 1;
  }
  return PyramidPairGame::undoSelectedMove();
}

// ---------------------------------------------------------------------------
// Saved game

void Pyramid::customSaveGame(SaveWriter& file, int tag) {
  // customRestoreGame reads in this same order: pass count, pyramid, play pile, waste. Starting
  // from tag 5 the three piles get 5, 6 and 7, and a missing view uses up no tag.
  file.line(passCount);
  if (pyramidPile) pyramid::write(file, pyramidPile, tag++);
  for (CardPileView* view : {playPile, wastePile}) {
    if (!view) continue;
    view->setTag(tag);
    PileBlock block = pileBlockOf(*view->cardPile());
    block.tag = tag++;
    file.pileBlock(block);
  }
}

bool Pyramid::customRestoreGame(SaveReader& file) {
  // A pass count outside 1 to kPasses fails the restore before any pile is read.
  if (!file.readInt(passCount, 1, kPasses)) return false;
  if (pyramidPile && !pyramid::read(file, pyramidPile, *redealPile)) return false;
  if (playPile && !readFaceUpPile(file, playPile, *redealPile, 1)) return false;
  if (wastePile && !readFaceUpPile(file, wastePile, *redealPile, kStockCards)) return false;
  return true;
}

// Looks first among the three views that customSaveGame numbers itself, and leaves other tags to
// the base class.
CardPileView* Pyramid::viewWithTag(int tag) {
  if (pyramidPile && pyramidPile->tag() == tag) return pyramidPile;
  if (playPile && playPile->tag() == tag) return playPile;
  if (wastePile && wastePile->tag() == tag) return wastePile;
  return GameWindowController::viewWithTag(tag);
}
