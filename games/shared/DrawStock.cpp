/*
 * Holds the Draw option and the stock click for games that pass in their own numDraw. The number
 * comes from the settings through readDraw or from the pop-up through chooseDraw, and is always 1
 * or 3 there; click hands it to stockwaste::turnCards, then refreshes the hint and starts the
 * automatic moves.
 */
#include "games/shared/DrawStock.h"

#include <QComboBox>

#include "framework/GameWindowController.h"
#include "games/shared/StockWaste.h"
#include "platform/Strings.h"
#include "settings/IniStore.h"
#include "views/CardPileView.h"

namespace drawstock {

void connectButton(GameWindowController& game, QComboBox* button, const std::function<void()>& chosen) {
  if (!button) return;
  // Each item's text is its own lookup key and is overwritten by the translation, so this is meant
  // to run once for a pop-up.
  for (int i = 0; i < button->count(); ++i) button->setItemText(i, platform::localizedString(button->itemText(i)));
  // QComboBox::activated comes only from the user's choice, so the setCurrentIndex in readDraw
  // does not run `chosen`.
  QObject::connect(button, &QComboBox::activated, &game, game.guarded(chosen));
}

int readDraw(const GameWindowController& game, QComboBox* button) {
  const int numDraw = ReadInt(game.gameName.toUtf8().constData(), "Draw", 3) == 1 ? 1 : 3;
  if (button) button->setCurrentIndex(numDraw == 1 ? 0 : 1);
  return numDraw;
}

void chooseDraw(GameWindowController& game, QComboBox* button, int& numDraw) {
  if (!button) return;
  numDraw = button->currentIndex() == 0 ? 1 : 3;
  if (game.discardPile) game.discardPile->setMaxVisibleCards(numDraw);
  game.writeOption("Draw", numDraw);
}

void click(GameWindowController& game, CardPileView* in, int numDraw, const std::function<void()>& lock,
           const std::function<bool()>& recycle) {
  if (!game.clickAllowed() || !in || in->pileType() != CardPileTypeStock || !game.stockPile || !game.discardPile)
    return;
  GameWindowController::BusyScope busy;
  // Runs before the stock is looked at, so it takes effect even when no card turns in the end.
  lock();
  // A `recycle` that answers false ends the click here: no card turns, no move is counted, and
  // hint and automatic moves are left out.
  if (game.stockPile->cardPile()->cardCount() == 0) {
    if (!recycle)
      stockwaste::recycle(game);
    else if (!recycle())
      return;
  }
  // A stock that runs short turns what it holds.
  if (stockwaste::turnCards(game, numDraw) > 0) game.countMove();
  game.setHintText();
  game.autoplay();
}

void showHint(GameWindowController& game) {
  CardPileView* stock = game.stockPile;
  if (!stock) return;
  const int count = stockwaste::showCount(game);
  const bool wasteEmpty = !game.discardPile || game.discardPile->cardPile()->cardCount() == 0;
  if (count == 0 && wasteEmpty) {
    // Redrawn at once when the mark goes off; a mark already off needs none.
    if (stock->showRecycle()) {
      stock->setShowRecycle(false);
      stock->display();
    }
  } else {
    stock->setShowRecycle(true);
  }
}

}  // namespace drawstock
