/*
 * Gives the Klondike tests mouse gestures as free functions, along with a fixture that clears
 * saved state before each test. The gestures go through one shared TableMouse, so clicks and drags
 * from different helpers follow each other on the same clock.
 */
#include "tests/klondike/KlondikeFixture.h"

#include <QComboBox>

#include "views/BackgroundView.h"
#include "views/CardPileView.h"
#include "views/ViewGeometry.h"

namespace klondiketest {

namespace {

// Built on first use and kept until the process ends, so it carries over from one test to the
// next.
gametest::TableMouse& mouse() {
  static gametest::TableMouse theMouse;
  return theMouse;
}

}  // namespace

QPointF pointOnCard(CardPileView* view, const CardPtr& card) { return gametest::cardPoint(view, card); }

void dragCard(CardPileView* from, const CardPtr& card, CardPileView* to) { mouse().dragCard(from, card, to); }

void dragCardToNowhere(Klondike* game, CardPileView* from, const CardPtr& card) {
  // Between the waste and the first foundation, where no pile lies.
  const QRectF waste = game->discardPile->frame();
  const QRectF home = game->foundation[0]->frame();
  // Halfway across the gap: with the waste ending at 200 and the foundation starting at 300, x is
  // 250.
  mouse().dragCardTo(from, card, QPointF((waste.right() + home.left()) / 2, home.y() + home.height() - 40));
}

void clickView(CardPileView* view, QPointF tablePoint) { mouse().click(view, tablePoint); }

void clickStock(Klondike* game) { mouse().clickPile(game->stockPile); }

void doubleClickCard(CardPileView* view, const CardPtr& card) {
  mouse().doubleClickCard(view, card, 40, QEvent::MouseButtonDblClick);
}

CardPileView* foundationFor(Klondike* game, const CardPtr& card) {
  for (CardPileView* home : game->foundation) {
    CardPtr top = home->cardPile()->topCard();
    // An empty foundation has no top card, so top is tested before it is read, and there only an
    // Ace fits.
    if (top ? (top->suit() == card->suit() && top->value() + 1 == card->value()) : card->value() == CardValueAce)
      return home;
  }
  return nullptr;
}

// The item is the pop-up's index, unlike DblTest::chooseDraw, which takes the number of cards to
// draw.
void chooseDraw(Klondike* game, int item) { gametest::choosePopUpItem(game->drawButton, item); }

void dealNumber(Klondike* game, int number) { gametest::dealNumber(game, number); }

}  // namespace klondiketest

void KlondikeTest::SetUp() {
  // The base fixture is set up first because host is used right after it.
  GameTest::SetUp();
  gametest::forgetSavedState(host->iniPath, {"Klondike"});
}

void KlondikeTest::TearDown() {
  GameTest::TearDown();
  spare.clear();
}
