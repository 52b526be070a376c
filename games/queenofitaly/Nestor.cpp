/*
 * Clears the table by pairs of equal rank: a single card dragged onto a matching top card sends
 * both to the discard pile, whose size is the score. The first play pile doubles as the deck
 * during the deal, and what is left in it afterwards is its own share. Columns are dealt so as to
 * avoid repeating a rank within a column, with a bounded number of tries. Each pair is recorded as
 * two undo entries, and undoing and restoring both depend on those entries staying together.
 */
#include "games/queenofitaly/Nestor.h"

#include <algorithm>
#include <climits>

#include "framework/SavedGameFile.h"
#include "games/shared/PileLayout.h"
#include "games/shared/RestoreChecks.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

namespace {

constexpr int kPlayPiles = 4;

bool holdsValue(const CardPile& pile, int value) {
  for (const CardPtr& card : pile.cards())
    if (card->value() == value) return true;
  return false;
}

}  // namespace

GameWindowController* Nestor::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Nestor");
  // The whole deck on the discard pile, which is 26 pairs.
  winningScore = 52;
  COUNTS_FOR_CONFIRM = 3;
  return initWithWindowLayout(QStringLiteral("Nestor"));
}

// ---------------------------------------------------------------------------
// Window set-up

void Nestor::windowDidLoad() {
  playpile.clear();
  for (int i = 1; i <= kPlayPiles; ++i) {
    // The views are found by name, playPile1 to playPile4. A missing one is skipped, which leaves
    // numP below four, and dealCards then deals nothing.
    auto* view = outlet<CardPileView>(QByteArray("playPile").append(QByteArray::number(i)).constData());
    if (view) playpile.push_back(view);
  }
  numP = static_cast<int>(playpile.size());
  GameWindowController::windowDidLoad();
}

void Nestor::allocateMemory() {
  GameWindowController::allocateMemory();
  for (CardPileView* view : tableau) view->setDrawOutline(false);
  for (CardPileView* view : playpile) {
    view->setPileType(CardPileTypeTableau);
    view->setOffsetX(0, 0);
  }
  if (discardPile) discardPile->setOffsetX(sidewaysFanStep(), 0);
}

// Only columns and play piles can give or take a card of a pair; the discard pile is neither, so
// nothing is dragged back off it.
bool Nestor::isPairPile(const CardPileView* view) const {
  return view && (std::find(tableau.begin(), tableau.end(), view) != tableau.end() ||
                  std::find(playpile.begin(), playpile.end(), view) != playpile.end());
}

CardPileView* Nestor::dealHolder() { return playpile.empty() ? nullptr : playpile.front(); }

void Nestor::emptyAllPiles() {
  for (CardPileView* view : playpile) {
    view->cardPile()->empty();
    view->display();
  }
  GameWindowController::emptyAllPiles();
}

// ---------------------------------------------------------------------------
// The deal

void Nestor::dealToColumn(std::size_t index, bool animate) {
  CardPileView* holder = dealHolder();
  CardPile* deck = holder->cardPile();
  CardPileView* column = tableau[index];
  CardPile* pile = column->cardPile();
  CardPtr hand = deck->dealTopCard();
  if (!hand) return;
  CardPtr placed = hand;
  if (pile->cardCount() > 0) {
    int passes = 0;
    for (;;) {
      // One pass down the column; a card of a rank met goes under the deck
      // and the next card goes on being compared from that point down.
      bool met = false;
      // A replacement drawn halfway is not compared with the cards already passed, so only a whole
      // pass without a match accepts the hand. With 5, 9, King from the top and a 9 in hand, the 9
      // is swapped at the second card; if a 5 comes, it passes the King but is caught at the top
      // of the next pass.
      for (int i = pile->cardCount() - 1; i >= 0; --i) {
        if (pile->cardAtIndex(i)->value() == hand->value()) {
          // The card goes under before the next is drawn, so the draw can't come up empty; if the
          // deck had run out, the same card comes back.
          deck->insertCard(hand, 0);
          hand = deck->dealTopCard();
          met = true;
        }
      }
      ++passes;
      // The deck may hold nothing but ranks already in this column, and without this limit the
      // loop would never end.
      if (passes > kFallbackPasses) {
        // The first column (never the last) without the rank takes the card
        // in hand; its top card comes here instead.
        CardPileView* other = nullptr;
        for (std::size_t k = 0; k + 1 < tableau.size() && !other; ++k) {
          const CardPile* candidate = tableau[k]->cardPile();
          if (candidate->cardCount() > 0 && !holdsValue(*candidate, hand->value())) other = tableau[k];
        }
        if (other) {
          // The other column gives up its top card before taking the hand, so its card count stays
          // the same.
          placed = other->cardPile()->dealTopCard();
          hand->setFaceUp(true);
          other->cardPile()->addCard(hand);
          other->update();
          ++fallbackCount;
        } else {
          // No column can take the card in exchange, so it is placed here whatever its rank.
          placed = hand;
        }
        break;
      }
      if (!met) {
        placed = hand;
        break;
      }
    }
  }
  // Every card placed lies face up; the one the fallback moved over already
  // does, and stays so.
  placed->setFaceUp(true);
  pile->addCard(placed);
  if (animate) {
    animateDealtCard(placed, holder, column);
    column->display();
  }
}

void Nestor::dealCards(bool animate) {
  CardPileView* holder = dealHolder();
  fallbackCount = 0;
  if (!holder || numP < kPlayPiles || tableau.empty()) return;
  for (int row = 0; row < kRows; ++row) {
    // Dealing in rows keeps the columns equally long and compares each card only with the cards
    // dealt to its column so far.
    for (std::size_t c = 0; c < tableau.size(); ++c) dealToColumn(c, animate);
    if (animate) sounds()->playDealSound();
  }
  // Starts at the second play pile because the first is the deck itself; it keeps the cards that
  // remain.
  for (std::size_t p = 1; p < playpile.size(); ++p) {
    CardPtr card = holder->cardPile()->dealTopCard();
    if (!card) break;
    card->setFaceUp(true);
    playpile[p]->cardPile()->addCard(card);
    if (animate) playpile[p]->display();
  }
  for (const CardPtr& card : holder->cardPile()->cards()) card->setFaceUp(true);
  // The holder now serves as an ordinary play pile, so no limit on visible cards may remain from
  // its time as the deck.
  holder->setMaxVisibleCards(INT_MAX);
  if (animate) {
    holder->display();
    sounds()->playDealSound();
  }
}

// ---------------------------------------------------------------------------
// Score and win

int Nestor::scoreCount() { return discardPile ? discardPile->cardPile()->cardCount() : 0; }

std::vector<CardPileView*> Nestor::winAnimationPiles() {
  std::vector<CardPileView*> piles;
  if (discardPile) piles.push_back(discardPile);
  return piles;
}

// ---------------------------------------------------------------------------
// Moves

bool Nestor::draggedPile(CardPile* pile, CardPileView* from) {
  return isPairPile(from) && GameWindowController::draggedPile(pile, from);
}

void Nestor::smartDrag(CardPile* pile) {
  // A partner that lays another card bare first, then a lone column card,
  // then a play pile.
  auto lone = [](const CardPileView* view) { return view->cardPile()->cardCount() <= 1; };
  if (offerDrag(pile, tableau, &GameWindowController::tableauTest, lone)) return;
  if (offerDrag(pile, tableau, &GameWindowController::tableauTest)) return;
  offerDrag(pile, playpile, &GameWindowController::tableauTest);
}

// Suit plays no part, only equal value. A match is reported by setting the drag view's target,
// which acceptPile reads later; an empty pile never matches, and neither does the pile the card
// came from.
void Nestor::tableauTest(CardPile* pile, CardPileView* dest) {
  if (!dragView || !pile || pile->cardCount() != 1 || dest == dragView || !isPairPile(dest)) return;
  CardPtr top = dest->cardPile()->topCard();
  if (top && top->value() == pile->bottomCard()->value()) dragView->setTargetView(dest);
}

void Nestor::acceptPile(CardPile* pile, CardPileView* in) {
  (void)in;
  CardPileView* target = dragView ? dragView->targetView() : nullptr;
  if (!target || !pile || !discardPile || pile->cardCount() == 0) return;
  CardPtr partner = target->cardPile()->topCard();
  if (!partner) return;
  BusyScope busy;
  // The partner is still on its pile and has to be taken off before it joins the discard pile.
  target->cardPile()->dealTopCard();
  for (const CardPtr& card : pile->cards()) discardPile->cardPile()->insertCard(card, TOP_OF_PILE);
  discardPile->cardPile()->insertCard(partner, TOP_OF_PILE);
  target->display();
  discardPile->display();
  sounds()->asyncPlayAutoplaySound();
  // The entries follow the order in which the cards were discarded, the dragged card and then its
  // partner on top. undoSelectedMove relies on this to take them off again from the top down. Both
  // belong to one counted move.
  undoList->addUndoPile(dragView, discardPile, pile);
  undoList->addUndoCard(target, discardPile, partner);
  countMove();
  checkForWin();
}

int Nestor::undoSelectedMove() {
  // The partner first, then the dragged card.
  undoPlainEntry();
  if (undoList->canUndo()) undoPlainEntry();
  return 1;
}

// ---------------------------------------------------------------------------
// Saved game

void Nestor::customSaveGame(SaveWriter& file, int tag) {
  if (playpile.empty()) return;
  file.line(numP);
  for (int i = 0; i < numP; ++i) {
    CardPileView* view = playpile[static_cast<std::size_t>(i)];
    // The play piles take consecutive tags starting at the given one: with tag 20 they become 20,
    // 21, 22 and 23.
    view->setTag(tag + i);
    PileBlock block = pileBlockOf(*view->cardPile());
    block.tag = tag + i;
    file.pileBlock(block);
  }
}

bool Nestor::customRestoreGame(SaveReader& file) {
  if (playpile.empty()) return true;
  int count = 0;
  // Lower and upper bound are the same, so only the exact number of play piles is accepted.
  if (!file.readInt(count, numP, numP)) return false;
  for (CardPileView* view : playpile) {
    // Pile tags must follow on in order and a pile holds no more cards than
    // are left to place; every card is placed once.
    PileBlock block;
    if (!file.readPileBlock(block)) return false;
    view->setTag(block.tag);
    // The cards are drawn from redealPile, so a card that an earlier pile has used up can't be
    // placed again.
    if (!appendPileBlock(*view->cardPile(), block, *redealPile)) return false;
    view->setMaxVisibleCards(INT_MAX);
    view->update();
  }
  // Once dealt, every card lies face up.
  return savedtable::allCards(tableau, true) && savedtable::allCards(playpile, true) &&
         savedtable::allCards({discardPile}, true);
}

CardPileView* Nestor::viewWithTag(int tag) {
  // The play piles are kept in a list of their own, so their tags are matched here before the base
  // class looks among its views.
  for (CardPileView* view : playpile) {
    if (view->tag() == tag) return view;
  }
  return GameWindowController::viewWithTag(tag);
}

bool Nestor::restoreGame() {
  if (!GameWindowController::restoreGame()) return false;
  // The history is made of pairs: the dragged card, then its partner, both
  // onto the discard pile.
  if (undoList->undoIndex() % 2 != 0 || undoList->entryCount() % 2 != 0) return false;
  for (int i = 0; i < undoList->entryCount(); ++i) {
    UndoEntry entry = undoList->entryAt(i);
    // Each entry must carry exactly one card from some other pile to the discard pile, the only
    // kind acceptPile records.
    if (entry.targetView != discardPile || entry.sourceView == discardPile || !entry.undoPile ||
        entry.undoPile->cardCount() != 1)
      return false;
  }
  return true;
}
