/*
 * Moves cards between the stock, the waste and the tableau and records each step in the game's
 * undo list. A turn or a recycle is one entry, which undoEntry recognises by its source and target
 * piles; a deal onto the tableau is one entry a card, which undoDealToPiles gathers up again.
 * Counting moves is left to the caller.
 */
#include "games/shared/StockWaste.h"

#include <QLabel>
#include <algorithm>

#include "framework/GameWindowController.h"
#include "platform/Strings.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

namespace stockwaste {

// A quiet turn still moves the cards and records them for Undo; only flight, redraw and sound are
// left out.
int turnCards(GameWindowController& game, int count, bool quiet) {
  if (!game.stockPile || !game.discardPile) return 0;
  CardPile* stock = game.stockPile->cardPile();
  CardPile* waste = game.discardPile->cardPile();
  const bool animate = !quiet && game.prefs()->getDoAnimation();
  CardPile turned;
  for (int i = 0; i < count; ++i) {
    CardPtr card = stock->dealTopCard();
    if (!card) break;
    card->setFaceUp(true);
    waste->addCard(card);
    turned.addCard(card);
    // Only the last card of a full turn flies; it lies on the waste already,
    // so it lands where the waste draws it.
    if (i == count - 1 && animate) {
      game.stockPile->update();
      game.flyOntoPile(card, game.stockPile, game.discardPile, _dealDuration);
      game.discardPile->display();
    }
  }
  if (turned.cardCount() == 0) return 0;
  // One entry for the whole turn, so Undo takes back all its cards together. With 2 cards in the
  // stock and count 3, both turn without a flight and share this entry.
  game.undoList->addUndoPile(game.stockPile, game.discardPile, turned);
  if (quiet) return turned.cardCount();
  game.stockPile->display();
  game.discardPile->display();
  game.sounds()->playStockSound();
  return turned.cardCount();
}

bool recycle(GameWindowController& game) {
  if (!game.stockPile || !game.discardPile) return false;
  CardPile* stock = game.stockPile->cardPile();
  CardPile* waste = game.discardPile->cardPile();
  const bool any = waste->cardCount() > 0;
  // Expects an empty stock, since the flip below turns over everything on it. The waste is copied
  // and recorded before it is emptied, as both steps read its cards.
  stock->addPile(*waste);
  game.undoList->addUndoPile(game.discardPile, game.stockPile, waste);
  stock->flip();
  waste->empty();
  game.discardPile->display();
  game.stockPile->display();
  return any;
}

Undone undoEntry(GameWindowController& game) {
  CardUndo* history = game.undoList.get();
  if (!history || !game.stockPile || !game.discardPile) return Undone::None;
  UndoPileView* source = history->sourceView();
  UndoPileView* target = history->targetView();
  CardPile* cards = history->undoPile();
  if (!cards) return Undone::None;
  Undone kind = Undone::None;
  if (source == game.stockPile && target == game.discardPile) {
    // The first card turned was the top of the stock, so a turn of several cards must go back in
    // reverse order as well as face down.
    cards->flip();
    kind = Undone::Turn;
  } else if (source == game.discardPile && target == game.stockPile) {
    // The entry was recorded from the waste before the stock was flipped, so its order is already
    // right and only the faces need setting.
    for (const CardPtr& card : cards->cards()) card->setFaceUp(true);
    kind = Undone::Recycle;
  } else {
    return Undone::None;
  }
  game.undoPlainEntry();
  return kind;
}

int dealToPiles(GameWindowController& game, int piles) {
  CardPileView* stock = game.stockPile;
  if (!stock || !game.undoList) return 0;
  const bool animate = game.prefs()->getDoAnimation();
  // A negative `piles` counts as 0, and one beyond the tableau is cut to its size.
  const std::size_t count = std::min(game.tableau.size(), static_cast<std::size_t>(std::max(piles, 0)));
  int dealt = 0;
  for (std::size_t i = 0; i < count; ++i) {
    CardPtr card = stock->cardPile()->dealTopCard();
    if (!card) break;
    CardPileView* pile = game.tableau[i];
    card->setFaceUp(true);
    pile->cardPile()->addCard(card);
    // One entry a card, always from the first pile onwards; undoDealToPiles relies on that order
    // to find where a deal began.
    game.undoList->addUndoCard(stock, pile, card);
    ++dealt;
    // The stock shows the card gone while it flies.
    stock->update();
    if (animate) game.animateDealtCard(card, stock, pile);
    pile->display();
  }
  if (dealt > 0) stock->display();
  return dealt;
}

bool undoDealToPiles(GameWindowController& game) {
  CardUndo* history = game.undoList.get();
  CardPileView* stock = game.stockPile;
  if (!history || !stock || game.tableau.empty()) return false;
  // Tells a card dealt from the stock by its source; it is asked again for every further entry, as
  // the history moves on.
  auto dealtCard = [history, stock] {
    return history->sourceView() == stock && history->targetView() != stock && history->undoPile();
  };
  if (!dealtCard()) return false;
  const UndoPileView* firstPile = game.tableau.front();
  for (std::size_t i = 0; i < game.tableau.size(); ++i) {
    // Kept before the entry is undone, because the test for the deal's first pile comes after it.
    UndoPileView* target = history->targetView();
    for (const CardPtr& card : history->undoPile()->cards()) card->setFaceUp(false);
    game.undoPlainEntry();
    // A deal of 3 cards is undone on piles 3, 2 and 1; reaching the first pile ends it, so an
    // earlier deal stays in place.
    if (target == firstPile || !history->canUndo()) break;
    history->prepareForUndo();
    if (!dealtCard()) break;
  }
  return true;
}

int showCount(GameWindowController& game) {
  if (!game.stockPile) return 0;
  const int count = game.stockPile->cardPile()->cardCount();
  game.stockPile->setToolTip(QString::number(count));
  if (game.stockField) game.stockField->setText(platform::L("Stock: %i", count));
  return count;
}

}  // namespace stockwaste
