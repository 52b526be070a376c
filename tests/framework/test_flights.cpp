// Card flights: where each kind of flight starts and ends, how long it lasts,
// and the pile views' mouse handling around it.
#include "tests/framework/FrameworkFixture.h"
#include "views/BackgroundView.h"

namespace {

// Checks the flights a game records for its card animations: start, destination, duration, image
// size and whether the mouse was off meanwhile. A test opens a game through the fixture, sets off
// a deal or calls an animate method, then reads game->flights, which keeps the flights in the
// order they were made. A card's left and top are relative to its pile view, so origin() gives the
// view's offset that has to be added to reach the flight's coordinates.
QPointF origin(const CardPileView* view) { return QPointF(view->frame().x(), view->frame().y()); }

}  // namespace

TEST_F(FrameworkTest, DealtCardsFlyToTheTopLeftPlaceThenOntoThePreviousCard) {
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  game->newGame(nullptr);
  ASSERT_EQ(game->flights.size(), 8u);
  // Row 0 goes to empty piles: their top-left card place.
  for (int j = 0; j < 4; ++j) {
    const Flight& flight = game->flights[static_cast<std::size_t>(j)];
    QRectF target = game->tableau[static_cast<std::size_t>(j)]->frame();
    EXPECT_EQ(flight.destination, QPointF(target.x(), target.y() + target.height() - Card::getCardHeight()));
    EXPECT_DOUBLE_EQ(flight.duration, _dealDuration);
    EXPECT_EQ(flight.start.size(), QSizeF(Card::getCardWidth(), Card::getCardHeight()));
    EXPECT_TRUE(flight.mouseDisabledDuring);
  }
  // Row 1 lands where the card beneath was drawn.
  for (int j = 0; j < 4; ++j) {
    const Flight& flight = game->flights[static_cast<std::size_t>(4 + j)];
    CardPileView* pile = game->tableau[static_cast<std::size_t>(j)];
    CardPtr covered = pile->cardPile()->cardAtIndex(0);
    EXPECT_EQ(flight.destination, origin(pile) + QPointF(covered->left(), covered->top()));
  }
  // Each flew from the stock's place of the card.
  QRectF stock = game->stockPile->frame();
  EXPECT_TRUE(stock.adjusted(-1, -1, 1, 1).contains(game->flights[0].start.topLeft()));
  EXPECT_FALSE(InputState::isMouseDisabled()) << "the mouse is on again after the deal";
  EXPECT_FALSE(game->backgroundView->getDragImageView()->isVisible()) << "the flying image is hidden at the end";
}

TEST_F(FrameworkTest, MovedCardsFlyToTheTargetsOriginAtTheirSpeed) {
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  CardPileView* from = game->tableau[0];
  CardPileView* to = game->tableau[1];
  CardPtr card = from->cardPile()->topCard();
  const QRectF start = game->startRectForCard(card, from);
  EXPECT_EQ(start.topLeft(), origin(from) + QPointF(card->left(), card->top()));

  game->animateCard(card, from, to, false);
  ASSERT_EQ(game->flights.size(), 1u);
  EXPECT_EQ(game->flights[0].destination, origin(to)) << "the target view's lower-left corner, not the fanned place";
  EXPECT_EQ(game->flights[0].start, start);
  EXPECT_DOUBLE_EQ(game->flights[0].duration, CardPileView::duration());
  EXPECT_DOUBLE_EQ(CardPileView::duration(), 0.15);

  // An automatic flight takes the autoplay speed of the moment.
  prefs->setAutoplaySpeedSetting(25);
  game->animateCard(card, from, to, true);
  // The duration is 0.31 less a hundredth of the setting, so a higher setting means a shorter
  // flight: 25 gives 0.06 and 5 gives 0.26.
  EXPECT_NEAR(game->flights[1].duration, 0.31 - 0.25, 1e-6);
  prefs->setAutoplaySpeedSetting(5);
  // This call is given its end point directly, and takes the autoplay speed without being told
  // that the move is automatic.
  game->animatePyramidCard(card, from, QPointF(33, 44));
  EXPECT_EQ(game->flights[2].destination, QPointF(33, 44));
  EXPECT_NEAR(game->flights[2].duration, 0.31 - 0.05, 1e-6);

  // A nil view counts as a zero frame.
  game->animateCard(card, nullptr, nullptr, false);
  EXPECT_EQ(game->flights[3].destination, QPointF(0, 0));
  EXPECT_EQ(game->flights[3].start.topLeft(), QPointF(card->left(), card->top()));
}

TEST_F(FrameworkTest, RunFlightsDrawTheRunFannedAsTheSourceDoes) {
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  CardPileView* from = game->tableau[0];
  CardPile one;
  one.addCard(from->cardPile()->topCard());
  game->animateCardPile(one, from, game->foundation[0], false);
  ASSERT_EQ(game->flights.size(), 1u);
  EXPECT_EQ(game->flights[0].imageSize, QSize(static_cast<int>(Card::getCardWidth()), static_cast<int>(Card::getCardHeight())))
      << "a run of one card is exactly one card";
  EXPECT_EQ(game->flights[0].destination, origin(game->foundation[0]));

  CardPile two;
  two.addCard(from->cardPile()->cardAtIndex(0));
  two.addCard(from->cardPile()->cardAtIndex(1));
  from->setOffsetX(3, 20);
  game->animateCardPile(two, from, game->foundation[1], true);
  const Flight& run = game->flights[1];
  // The image grows by one fan step for each card after the first. Two cards with offsets 3 and 20
  // need one step, hence 3 wider and 20 higher.
  EXPECT_EQ(run.imageSize, QSize(static_cast<int>(Card::getCardWidth()) + 3, static_cast<int>(Card::getCardHeight()) + 20));
  QRectF bottom = from->getRectForCard(two.cardAtIndex(0));
  // The second card hangs 20 below the bottom one, and y points upwards, so the lower-left corner
  // of the run's image is 20 under the bottom card's own.
  EXPECT_EQ(run.start.topLeft(), origin(from) + QPointF(bottom.x(), bottom.y() - 20));
  EXPECT_DOUBLE_EQ(run.duration, prefs->getAutoplaySpeed());
}

// A card that already lies on its pile flies onto the very place where the
// pile draws it: one fan step after the card it covers while the fan has
// room, and onto the squeezed place once the pile fills its view; a card
// the pile does not hold does not fly.
TEST_F(FrameworkTest, CardsFlyOntoThePlaceWhereThePileDrawsThem) {
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  CardPileView* from = game->stockPile;
  CardPileView* fan = game->tableau[1];
  fan->setOffsetX(12, 0);
  CardPile* cards = fan->cardPile();
  while (cards->cardCount() < 3) cards->addCard(from->cardPile()->dealTopCard());
  for (const CardPtr& card : cards->cards()) card->setFaceUp(true);
  const CardPtr top = cards->topCard();
  const QRectF frame = fan->frame();
  struct Case {
    const char* what;
    double room;  // the view's width beyond one card
    double left;  // where the top card is drawn
  };
  for (const Case& c : {Case{"room for the fan", 100, 24}, Case{"a squeezed fan", 8, 8}}) {
    SCOPED_TRACE(c.what);
    fan->setFrame(QRectF(frame.x(), frame.y(), Card::getCardWidth() + c.room, frame.height()));
    game->flights.clear();
    game->flyOntoPile(top, from, fan, _dealDuration);
    ASSERT_EQ(game->flights.size(), 1u);
    EXPECT_EQ(game->flights[0].destination,
              origin(fan) + QPointF(c.left, fan->frame().height() - Card::getCardHeight()));
    EXPECT_DOUBLE_EQ(game->flights[0].duration, _dealDuration);
  }
  game->flights.clear();
  game->flyOntoPile(from->cardPile()->topCard(), from, fan, _dealDuration);
  EXPECT_TRUE(game->flights.empty()) << "a card the pile does not hold";
}

TEST_F(FrameworkTest, FlightInsideAnOperationThatHeldTheMouseLeavesItOff) {
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  InputState::disableMouse();
  game->animateCard(game->tableau[0]->cardPile()->topCard(), game->tableau[0], game->tableau[1], false);
  EXPECT_TRUE(game->flights[0].mouseDisabledDuring);
  EXPECT_TRUE(InputState::isMouseDisabled()) << "left as the caller had it";
  InputState::enableMouse();
  game->animateCard(game->tableau[0]->cardPile()->topCard(), game->tableau[0], game->tableau[1], false);
  EXPECT_TRUE(game->flights[1].mouseDisabledDuring);
  EXPECT_FALSE(InputState::isMouseDisabled());
}

TEST_F(FrameworkTest, WithAnimationOffNothingFlies) {
  prefs->setDoAnimation(false);
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  game->newGame(nullptr);
  game->drawFromStock();
  EXPECT_TRUE(game->flights.empty());
  // The opening deal and the New Game both took place, so the empty flight list is not due to a
  // deal that never ran.
  EXPECT_EQ(game->deals, 2);
}
