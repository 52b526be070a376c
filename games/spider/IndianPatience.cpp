/*
 * Adds protected bottom cards and automatic refills to the ThievesGame frame. After a drop or a
 * double click's move, dealToEmptySpace fills the empty piles from the stock, and then
 * checkForProtectedFlip derives protectedCards afresh from the piles and the stock. The refill
 * comes first because it can use up the stock, which ends all protection. Refills are history
 * entries of their own, so undoSelectedMove takes them back together with the move before them.
 */
#include "games/spider/IndianPatience.h"

#include <algorithm>

#include "games/shared/GameRules.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

namespace {

constexpr int kDealtRows = 3;

}  // namespace

GameWindowController* IndianPatience::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Indian Patience");
  winningScore = 104;
  COUNTS_FOR_CONFIRM = 8;
  return initWithWindowLayout(QStringLiteral("IndianPatience"));
}

// ---------------------------------------------------------------------------
// Window set-up and the deal

void IndianPatience::dealCards(bool animate) {
  // The first row lies face down: each pile's protected card.
  dealRows(kDealtRows, 1, animate);
  // The faces are already right after the deal; this call records the bottom cards, so that
  // isProtected knows them from the first move.
  checkForProtectedFlip();
}

void IndianPatience::didRestoreGame() {
  protectedCards.fill(nullptr);
  checkForProtectedFlip();
}

// ---------------------------------------------------------------------------
// Protection and refills

bool IndianPatience::isProtected(const CardPtr& card) const {
  // Unused entries are nullptr, so without the first test a null card would count as protected.
  return card && std::find(protectedCards.begin(), protectedCards.end(), card) != protectedCards.end();
}

void IndianPatience::checkForProtectedFlip() {
  // Read once for the whole check: it decides both whether covered bottom cards go face down and
  // whether the protection outlasts this call.
  const bool stockHasCards = stockPile && stockPile->cardPile()->cardCount() > 0;
  const std::size_t piles = std::min(tableau.size(), protectedCards.size());
  for (std::size_t i = 0; i < piles; ++i) {
    CardPile* pile = tableau[i]->cardPile();
    // An empty pile has no bottom card to protect.
    protectedCards[i] = pile->bottomCard();
    CardPtr bottom = protectedCards[i];
    if (bottom && bottom->faceUp() && pile->cardCount() > 1 && stockHasCards) {
      bottom->setFaceUp(false);
      tableau[i]->display();
    }
  }
  // A pile's top card is its recorded bottom card just when it lies alone. This pass also runs
  // with an empty stock, so a face-down card laid bare late in the game still turns up.
  for (std::size_t i = 0; i < piles; ++i) {
    CardPtr top = tableau[i]->cardPile()->topCard();
    if (top && top == protectedCards[i] && !top->faceUp()) {
      top->setFaceUp(true);
      tableau[i]->display();
    }
  }
  // Cleared last, because the pass above compares with these entries; cleared earlier, a lone
  // face-down card would stay down.
  if (!stockHasCards) protectedCards.fill(nullptr);
}

void IndianPatience::dealToEmptySpace() {
  if (!stockPile || !undoList) return;
  CardPile* stock = stockPile->cardPile();
  const std::size_t piles = std::min(tableau.size(), protectedCards.size());
  for (std::size_t i = 0; i < piles; ++i) {
    CardPileView* view = tableau[i];
    // The stock is counted again for each pile, so the leftmost empty piles are served first. With
    // two empty piles and 4 stock cards, the first takes 3 and the second takes 1.
    if (view->cardPile()->cardCount() != 0 || stock->cardCount() == 0) continue;
    CardPile refill;
    for (int k = 0; k < kRefillCards; ++k) {
      CardPtr card = stock->dealTopCard();
      if (!card) break;
      if (k == 0) {
        protectedCards[i] = card;
        card->setFaceUp(false);
      } else {
        card->setFaceUp(true);
      }
      view->cardPile()->addCard(card);
      refill.addCard(card);
      view->display();
    }
    stockPile->display();
    sounds()->playDealSound();
    // A refill of a single card was laid face down as the protected card, but nothing covers it,
    // so it must be turned up to be playable.
    if (view->cardPile()->cardCount() == 1) {
      view->cardPile()->topCard()->setFaceUp(true);
      view->display();
    }
    // Recorded after the move that emptied the pile, so undo meets the refill first.
    undoList->addUndoPile(stockPile, view, refill);
    countMove();
  }
}

// ---------------------------------------------------------------------------
// Moves

void IndianPatience::tableauTest(CardPile* pile, CardPileView* dest) {
  if (!pile || !dest || pile->cardCount() == 0) return;
  CardPtr card = pile->bottomCard();
  CardPtr top = dest->cardPile()->topCard();
  bool legal = true;
  if (top) {
    // Only the suits must differ, not the colours: a six of hearts goes onto a seven of diamonds
    // or of spades, but not onto the seven of hearts.
    legal = !isProtected(top) && !isProtected(card) && card->value() + 1 == top->value() && card->suit() != top->suit();
  }
  markIfLegal(*this, dest, legal);
}

void IndianPatience::acceptPile(CardPile* pile, CardPileView* in) {
  (void)in;
  CardPileView* target = dragView ? dragView->targetView() : nullptr;
  if (!target || !pile) return;
  BusyScope busy;
  placeDroppedPile(pile, target);
  dealToEmptySpace();
  checkForProtectedFlip();
  checkForWin();
}

void IndianPatience::afterClickMove() {
  dealToEmptySpace();
  checkForProtectedFlip();
}

// ---------------------------------------------------------------------------
// Undo

bool IndianPatience::selectedIsRefill() const {
  UndoPileView* target = undoList->targetView();
  // A stock turn also has the stock as its source; the waste as target tells it apart, and it is
  // left to ThievesGame.
  return stockPile && undoList->sourceView() == stockPile && target && target != discardPile;
}

void IndianPatience::undoRefill() {
  // Back onto the stock face down, in their old order: the protected card
  // on top.
  if (CardPile* cards = undoList->undoPile()) {
    cards->flip();
    // A refill mixes face-down and face-up cards, so each face is set outright.
    for (const CardPtr& card : cards->cards()) card->setFaceUp(false);
  }
  undoPlainEntry();
}

int IndianPatience::undoSelectedMove() {
  if (!selectedIsRefill()) return ThievesGame::undoSelectedMove();
  // Every refill the last move caused (one per pile it emptied, or that
  // lay empty), each a counted move, then that move itself.
  int moves = 0;
  // prepareForUndo selects the next entry for the loop test. For a move that emptied one pile the
  // history holds the move and then its refill: one pass undoes the refill, the call below undoes
  // the move, and the answer is 2, matching the two moves counted.
  while (undoList->canUndo() && selectedIsRefill()) {
    undoRefill();
    ++moves;
    undoList->prepareForUndo();
  }
  if (undoList->canUndo()) moves += ThievesGame::undoSelectedMove();
  return moves;
}
