/*
 * Drives Klondike's pile views with synthetic mouse events and deals numbered games for the tests.
 * The drag and click helpers first turn a card or a pile into a point in Qt widget coordinates,
 * then send the press, moves and release to the view where the press began. Targets in another
 * widget are therefore translated into that view's own coordinates. dealNumber works without the
 * mouse and rebuilds the deck directly on the game's piles.
 */
#include "tests/klondike/KlondikeTestSupport.h"

#include <QComboBox>
#include <QTest>

#include "views/BackgroundView.h"
#include "views/CardPileView.h"
#include "views/ViewGeometry.h"

namespace klondiketest {

QPoint pointOnCard(CardPileView* view, const CardPtr& card) {
  return views::toQtPoint(view, gametest::cardCorner(view, card)).toPoint();
}

// Qt's y grows downwards, so this is 30 pixels below the top edge; the view must be taller than
// that for the point to lie inside.
QPoint pointInView(CardPileView* view) { return QPoint(view->width() / 2, 30); }

QPoint mapBetween(QWidget* from, QWidget* to, QPoint point) { return to->mapFromGlobal(from->mapToGlobal(point)); }

void dragCard(CardPileView* from, const CardPtr& card, CardPileView* to) {
  const QPoint press = pointOnCard(from, card);
  QTest::mousePress(from, Qt::LeftButton, {}, press);
  // A short move near the press comes first, so the view sees the pointer leave the card before it
  // jumps to the target.
  QTest::mouseMove(from, press + QPoint(3, 3));
  const QPoint over = mapBetween(to, from, pointInView(to));
  QTest::mouseMove(from, over);
  // The release goes to `from`, not `to`, because Qt keeps sending mouse events to the widget that
  // was pressed. `over` may thus be negative or larger than the view.
  QTest::mouseRelease(from, Qt::LeftButton, {}, over);
}

void dragCardToNowhere(Klondike* game, CardPileView* from, const CardPtr& card) {
  // Between the waste and the first foundation, where no pile lies.
  const int x = (game->discardPile->geometry().right() + game->foundation[0]->geometry().left()) / 2;
  // Both geometries are relative to the parent, so this counts on the piles lying directly in
  // backgroundView. With a waste ending at 100 and a foundation starting at 140, x is 120.
  const QPoint onTable(x, game->foundation[0]->geometry().top() + 40);
  const QPoint press = pointOnCard(from, card);
  QTest::mousePress(from, Qt::LeftButton, {}, press);
  QTest::mouseMove(from, press + QPoint(3, 3));
  const QPoint over = mapBetween(game->backgroundView, from, onTable);
  QTest::mouseMove(from, over);
  QTest::mouseRelease(from, Qt::LeftButton, {}, over);
}

void clickView(CardPileView* view, QPoint point) { QTest::mouseClick(view, Qt::LeftButton, {}, point); }

void clickStock(Klondike* game) {
  CardPileView* stock = game->stockPile;
  CardPtr top = stock->cardPile()->topCard();
  // An empty stock has no top card to aim at, so the click goes to the middle of the view.
  clickView(stock, top ? pointOnCard(stock, top) : QPoint(stock->width() / 2, stock->height() / 2));
}

void doubleClickCard(CardPileView* view, const CardPtr& card) {
  const QPoint point = pointOnCard(view, card);
  QTest::mousePress(view, Qt::LeftButton, {}, point);
  QTest::mouseRelease(view, Qt::LeftButton, {}, point);
  QTest::mouseDClick(view, Qt::LeftButton, {}, point);
  QTest::mouseRelease(view, Qt::LeftButton, {}, point);
}

CardPileView* foundationFor(Klondike* game, const CardPtr& card) {
  for (CardPileView* home : game->foundation) {
    CardPtr top = home->cardPile()->topCard();
    if (top ? (top->suit() == card->suit() && top->value() + 1 == card->value()) : card->value() == CardValueAce)
      return home;
  }
  return nullptr;
}

void chooseDraw(Klondike* game, int item) {
  game->drawButton->setCurrentIndex(item);
  // QComboBox emits activated only for the user's own choice, not for setCurrentIndex, so the
  // signal is sent by hand.
  emit game->drawButton->activated(item);
}

void dealNumber(Klondike* game, int number) {
  game->emptyAllPiles();
  CardPile deck;
  game->addDecks(deck);
  game->shuffleDeck(deck, number);
  // Emptied first, so that the copy of the new deck does not join cards kept from an earlier deal.
  game->redealPile->empty();
  game->redealPile->insertCopyOfPile(deck, 0);
  game->gameNumber = number;
  game->deal(false, false);
}

}  // namespace klondiketest

void KlondikeTest::SetUp() {
  GameTest::SetUp();
  gametest::forgetSavedState(host->iniPath, {"Klondike"});
}

void KlondikeTest::TearDown() {
  GameTest::TearDown();
  spare.clear();
}
