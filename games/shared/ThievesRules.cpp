/*
 * Provides the stock turn, the drag test and the foundation moves as free functions that keep no
 * state: what they change belongs to the game passed in. turnStockCard puts the card on the waste
 * and then calls flyOntoPile. foundationForClick chooses a pile and moveToFoundation carries out
 * the move. autoplayScan moves nothing itself but hands cards to the game's doubleClickedCard, so
 * a game's own double-click rules apply to autoplay too.
 */
#include "games/shared/ThievesRules.h"

#include "cards/CardPile.h"
#include "cards/CardUndo.h"
#include "framework/GameWindowController.h"
#include "games/shared/GameRules.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

namespace thieves {

void setUpStockAndWaste(GameWindowController& game) {
  const bool large = Card::getCardSize() != CardSizeSmall;
  if (game.discardPile) {
    game.discardPile->setPileType(CardPileTypePlain);
    game.discardPile->setOffsetX(large ? 18 : 12, 0);
  }
  if (game.stockPile) {
    game.stockPile->setPileType(CardPileTypeStock);
    game.stockPile->setShowRecycle(false);
    if (large)
      game.stockPile->setOffsetX(0.38f, 0.14f);
    else
      game.stockPile->setOffsetX(0.25f, 0.1f);
  }
}

void flyOntoPile(GameWindowController& game, const CardPtr& card, CardPileView* from, CardPileView* to) {
  // A card not yet on `to` has no place there to fly to, so the pile must be changed before this
  // call.
  if (!card || !to || to->cardPile()->indexOfCard(card) < 0) return;
  // Where the view draws it now that it lies there (a long fan squeezes).
  to->layOutCards();
  const QRectF frame = to->frame();
  const QRectF start = game.startRectForCard(card, from);
  // Adds the view's origin to the card's place inside it: a frame at y = 200 and a card at top =
  // 10 give 210.
  game.flyImage(card->image(), start, QPointF(frame.x() + card->left(), frame.y() + card->top()), _dealDuration);
}

CardPtr turnStockCard(GameWindowController& game) {
  if (!game.stockPile || !game.discardPile || !game.undoList) return nullptr;
  CardPtr card = game.stockPile->cardPile()->dealTopCard();
  // Nothing has been counted or recorded yet, so an empty stock leaves the game as it was.
  if (!card) return nullptr;
  game.moveCount += 1;
  card->setFaceUp(true);
  // The card lies on the waste before it flies, so the flight ends where the
  // waste draws it.
  game.discardPile->cardPile()->addCard(card);
  if (Preferences::sharedPreferences()->getDoAnimation()) {
    game.stockPile->update();
    flyOntoPile(game, card, game.stockPile, game.discardPile);
    game.discardPile->display();
  }
  // The source and target views stored here are what an undo later uses to tell a stock turn from
  // other moves.
  game.undoList->addUndoCard(game.stockPile, game.discardPile, card);
  game.stockPile->display();
  game.discardPile->display();
  SoundManager::sharedManager()->playStockSound();
  return card;
}

bool mayDragFrom(const GameWindowController& game, CardPileView* from) {
  if (game.isWon || !from) return false;
  if (from->pileType() == CardPileTypeStock || from->pileType() == CardPileTypeFoundation) return false;
  // setUpStockAndWaste gives the waste the plain type, so it is recognised by its pointer and not
  // by its type.
  if (from->pileType() != CardPileTypeTableau && from != game.discardPile) return false;
  CardPtr card = from->clickedCard();
  // Comparing the pressed card with the top card refuses a press on a covered card, even a face-up
  // one.
  return card && card->faceUp() && card == from->cardPile()->topCard();
}

CardPileView* foundationForClick(const GameWindowController& game, const Card& card) {
  return foundationFor(game.foundation, card);
}

void moveToFoundation(GameWindowController& game, const CardPtr& card, CardPileView* from, CardPileView* to) {
  if (!card || !from || !to) return;
  to->cardPile()->addCard(card);
  from->cardPile()->removeCard(card);
  // The source is redrawn without the card before the flight, so the card is not seen in both
  // places.
  from->update();
  game.animateCard(card, from, to, true);
  to->update();
  SoundManager::sharedManager()->playAutoplaySound();
  game.moveCount += 1;
  game.undoList->addUndoCard(from, to, card);
}

void autoplayScan(GameWindowController& game) {
  auto offer = [&game](CardPileView* view) {
    if (!view) return;
    // This local reference keeps the card valid after an offer has moved it off the view.
    CardPtr card = view->cardPile()->topCard();
    if (!card || !card->faceUp()) return;
    if (card->value() == CardValueAce) {
      game.doubleClickedCard(card, view);
      // An Ace needs an empty foundation, so the comparison with foundation tops below has nothing
      // to add.
      return;
    }
    for (CardPileView* home : game.foundation) {
      CardPtr top = home->cardPile()->topCard();
      // An empty foundation has no top card and is passed over; a Five of Hearts is offered where
      // a Four of Hearts lies on top.
      if (top && rules::upInSuit(*card, *top)) game.doubleClickedCard(card, view);
    }
  };
  offer(game.discardPile);
  for (CardPileView* view : game.tableau) offer(view);
}

}  // namespace thieves
