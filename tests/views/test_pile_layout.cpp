// Layout, drawing and hit tests of the pile views, in the views' own
// lower-left coordinates.
#include <QLabel>
#include <QPainter>

#include "platform/Canvas.h"
#include "tests/views/ViewFixture.h"

using namespace viewtest;

namespace {

class PileLayout : public TableTest {};

std::vector<float> tops(const std::vector<CardPtr>& cards) {
  std::vector<float> r;
  for (const auto& c : cards) r.push_back(c->top());
  return r;
}

TEST_F(PileLayout, NewViewTakesItsFanStepsFromItsFrame) {
  struct Case {
    int size;
    QSizeF frame;
    float x, y;
  } cases[] = {
      {CardSizeSmall, {80, 125}, 0, 0},     {CardSizeSmall, {81, 125}, 0.5f, 0},
      {CardSizeSmall, {80, 400}, 0, 0.5f},  {CardSizeLarge, {120, 400}, 0, 0.75f},
      {CardSizeLarge, {300, 188}, 0.75f, 0},
  };
  for (const Case& c : cases) {
    Card::setCardSize(c.size);
    CardPileView view(QRectF(QPointF(10, 10), c.frame), table.get());
    EXPECT_EQ(view.getXOffset(), c.x) << c.frame.width() << "x" << c.frame.height();
    EXPECT_EQ(view.getYOffset(), c.y) << c.frame.width() << "x" << c.frame.height();
    EXPECT_EQ(view.cardSize(), c.size == CardSizeLarge ? QSizeF(120, 188) : QSizeF(80, 125));
    EXPECT_EQ(view.maxVisibleCards(), INT_MAX);
  }
  CardPileView view(table.get());
  view.setMaxVisibleCards(-3);
  EXPECT_EQ(view.maxVisibleCards(), 0);
}

TEST_F(PileLayout, FrameIsInTheTablesLowerLeftCoordinates) {
  auto* pile = addPile("pile", QRectF(100, 50, 80, 300));
  EXPECT_EQ(pile->geometry(), QRect(100, 600 - 50 - 300, 80, 300));
  EXPECT_EQ(pile->frame(), QRectF(100, 50, 80, 300));
  EXPECT_EQ(at(pile, 0, 0), QPointF(100, 50));
}

TEST_F(PileLayout, OneCardKeepsTheNominalSteps) {
  auto* pile = addPile("pile", QRectF(0, 0, 80, 125));
  pile->setOffsetX(40, 60);
  deal(pile, {{5, 0, true}});
  EXPECT_EQ(pile->calcXOffset(), 40);
  EXPECT_EQ(pile->calcYOffset(), 60);
}

TEST_F(PileLayout, LongFanIsSqueezedAboveItsFaceDownCardsSoItsTopCardIsWhole) {
  auto* pile = addPile("pile", QRectF(0, 0, 100, 300), CardPileTypeTableau, 25);
  auto cards = deal(pile, {{13, 0, false}, {12, 0, false}, {11, 0, false}, {10, 0, false}, {13, 1, true},
                           {12, 3, true},  {11, 1, true},  {10, 3, true},  {9, 1, true},   {8, 3, true},
                           {7, 1, true},   {6, 3, true},   {5, 1, true},   {4, 3, true}});
  // 300 - 125 - 4 x 8 leaves 143 points for 9 steps.
  EXPECT_EQ(pile->calcYOffset(), 15);
  EXPECT_EQ(pile->calcXOffset(), 0);
  EXPECT_EQ(pile->calcDownStep(), 8);
  std::vector<float> expected = {175, 167, 159, 151};
  for (int i = 0; i < 10; ++i) expected.push_back(143 - 15 * i);
  EXPECT_EQ(tops(cards), expected);
  EXPECT_EQ(cards.back()->top(), 8);
  for (const auto& c : cards) EXPECT_EQ(c->left(), 0);
}

// A fan is squeezed only as far as its top card needs to lie whole inside the
// view: the nominal step while the fan fits, else the largest whole step that
// fits, or a fraction of a point where not one point is left per step.
TEST_F(PileLayout, SqueezeKeepsTheTopCardWholeAndTheNominalStepWhereItFits) {
  struct Case {
    double height;
    int faceUp;
    float expected;
  } cases[] = {
      {400, 10, 25},        // no overflow
      {350, 10, 25},        // 125 + 9 x 25 fits exactly
      {349, 10, 24},        // one point short: 224 / 9
      {300, 10, 19},        // 175 / 9
      {200, 20, 3},         // 75 / 19
      {130, 10, 5.0f / 9},  // 5 points for 9 steps
      {125, 10, 0},         // no room at all: stacked
  };
  for (const Case& c : cases) {
    auto* pile = addPile("pile", QRectF(0, 0, 100, c.height), CardPileTypeTableau, 25);
    for (int i = 0; i < c.faceUp; ++i) pile->cardPile()->addCard(Card::initSuit(0, i % 13, true, i));
    layOut(pile);
    EXPECT_FLOAT_EQ(pile->calcYOffset(), c.expected) << c.height << " " << c.faceUp;
    EXPECT_GE(pile->cardPile()->topCard()->top(), -1e-4) << c.height << " " << c.faceUp;
    delete pile;
  }
}

TEST_F(PileLayout, FaceDownCardsThatAloneOverfillTheViewShareItsHeight) {
  auto* pile = addPile("pile", QRectF(0, 0, 80, 150), CardPileTypeTableau, 25);
  auto cards = deal(pile, {{1, 0, false}, {2, 0, false}, {3, 0, false}, {4, 0, false},
                           {5, 0, false}, {6, 0, false}, {7, 0, true}});
  EXPECT_EQ(pile->calcDownStep(), 4);  // 25 points for 6 steps
  EXPECT_EQ(pile->calcYOffset(), 25);  // no face-up step is taken
  EXPECT_EQ(cards.back()->top(), 1);
}

TEST_F(PileLayout, SidewaysFanIsSqueezedToTheWidth) {
  auto* pile = addPile("pile", QRectF(0, 0, 300, 125), CardPileTypePlain, 0);
  pile->setOffsetX(20, 0);
  for (int i = 0; i < 12; ++i) pile->cardPile()->addCard(Card::initSuit(0, i % 13, true, i));
  layOut(pile);
  EXPECT_EQ(pile->calcXOffset(), 20);  // 80 + 11 x 20 = 300 fits exactly
  pile->cardPile()->addCard(Card::initSuit(1, 0, true, 12));
  layOut(pile);
  EXPECT_EQ(pile->calcXOffset(), 18);  // 220 / 12
  EXPECT_EQ(pile->cardPile()->topCard()->left(), 12 * 18);
  // A whole two-deck stock turned onto it: 220 points for 63 steps.
  for (int i = 13; i < 64; ++i) pile->cardPile()->addCard(Card::initSuit(i % 4, i % 13, true, i));
  layOut(pile);
  EXPECT_EQ(pile->calcXOffset(), 3);
  EXPECT_EQ(pile->cardPile()->topCard()->left(), 63 * 3);
  EXPECT_EQ(pile->findCardAtPoint(QPointF(63 * 3 + 70, 10)), pile->cardPile()->topCard());
}

TEST_F(PileLayout, StockStepsEveryCardAndIsSqueezedOnlyWhenItOverfillsItsView) {
  auto* stock = addPile("stock", QRectF(0, 0, 90, 130), CardPileTypeStock, 0.1f);
  stock->setOffsetX(0.25f, 0.1f);
  for (int i = 0; i < 24; ++i) stock->cardPile()->addCard(Card::initSuit(0, i % 13, false, i));
  layOut(stock);
  EXPECT_FLOAT_EQ(stock->calcXOffset(), 0.25f);
  EXPECT_FLOAT_EQ(stock->calcYOffset(), 0.1f);
  EXPECT_FLOAT_EQ(stock->cardPile()->cardAtIndex(16)->left(), 4);
  EXPECT_FLOAT_EQ(stock->cardPile()->topCard()->left(), 5.75f);
  EXPECT_NEAR(stock->cardPile()->topCard()->top(), 5 - 2.3, 1e-4);
  // Two decks but four cards: 80 + 49 x 0.25 is wider than the view.
  for (int i = 24; i < 50; ++i) stock->cardPile()->addCard(Card::initSuit(1, i % 13, false, i));
  layOut(stock);
  EXPECT_FLOAT_EQ(stock->calcXOffset(), 10.0f / 49);
  EXPECT_FLOAT_EQ(stock->calcYOffset(), 0.1f);
  EXPECT_NEAR(stock->cardPile()->topCard()->left(), 10, 1e-4);
}

TEST_F(PileLayout, StackedPileStillStepsDownForFaceDownCards) {
  auto* pile = addPile("pile", QRectF(0, 0, 80, 300), CardPileTypeFoundation, 0);
  auto cards = deal(pile, {{1, 0, false}, {2, 0, false}, {3, 0, true}, {4, 0, true}});
  EXPECT_EQ(tops(cards), (std::vector<float>{175, 167, 159, 159}));
}

TEST_F(PileLayout, OnlyTheVisibleTopCardsAreLaidOutAndHit) {
  auto* pile = addPile("pile", QRectF(0, 0, 80, 500), CardPileTypeTableau, 25);
  std::vector<CardPtr> cards;
  for (int i = 0; i < 10; ++i) {
    cards.push_back(Card::initSuit(0, i, true, i));
    cards.back()->setTop(-999);
    pile->cardPile()->addCard(cards.back());
  }
  pile->setMaxVisibleCards(3);
  layOut(pile);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(cards[i]->top(), -999) << i;
  EXPECT_EQ(tops({cards[7], cards[8], cards[9]}), (std::vector<float>{375, 350, 325}));
  EXPECT_EQ(pile->findCardAtPoint(QPointF(10, 490)), cards[7]);
  EXPECT_EQ(pile->findCardAtPoint(QPointF(10, 330)), cards[9]);
  // Card 0's old rectangle (top -999) is never searched.
  EXPECT_EQ(pile->findCardAtPoint(QPointF(10, -900)), nullptr);
}

TEST_F(PileLayout, HitTestTakesTopAndLeftEdgesInsideAndBottomAndRightOutside) {
  auto* pile = addPile("pile", QRectF(0, 0, 200, 300), CardPileTypeTableau, 25);
  auto cards = deal(pile, {{5, 0, true}, {4, 1, true}});
  // cards[1] lies at (0, 150) to (80, 275); cards[0] at (0, 175) to (80, 300).
  struct Case {
    QPointF p;
    int card;  // -1: none
  } cases[] = {
      {{0, 275}, 1},     // top edge of the top card
      {{0, 150}, -1},    // bottom edge of the top card: below both
      {{79.9, 200}, 1},  // just inside the right edge
      {{80, 200}, -1},   // right edge
      {{10, 276}, 0},    // above the top card, on the card beneath
      {{10, 300}, 0},    // top edge of the card beneath
      {{10, 300.1}, -1},
  };
  for (const Case& c : cases) {
    CardPtr hit = pile->findCardAtPoint(c.p);
    EXPECT_EQ(hit, c.card < 0 ? nullptr : cards[c.card]) << c.p.x() << "," << c.p.y();
  }
  EXPECT_EQ(pile->getRectForCard(cards[1]), QRectF(0, 150, 80, 125));
}

TEST_F(PileLayout, WastePileShowsTheLastCardsOverAStrip) {
  struct Case {
    int count, maxVisible;
    std::vector<float> lefts;  // of the drawn cards, from the first drawn
  } cases[] = {
      {10, 3, {0, 4, 24, 44}},
      {4, 3, {0, 4, 24, 44}},
      {3, 3, {0, 20, 40}},
      {4, INT_MAX, {0, 20, 40, 60}},
      {2, 1, {0, 4}},
      {5, 0, {0}},
  };
  for (const Case& c : cases) {
    auto* waste = addPile<DiscardPileView>("waste", QRectF(0, 0, 200, 131), CardPileTypePlain, 25);
    waste->setMaxVisibleCards(c.maxVisible);
    std::vector<CardPtr> cards;
    for (int i = 0; i < c.count; ++i) {
      cards.push_back(Card::initSuit(2, i, true, i));
      cards.back()->setLeft(-999);
      waste->cardPile()->addCard(cards.back());
    }
    layOut(waste);
    const int first = c.count - static_cast<int>(c.lefts.size());
    for (int i = 0; i < first; ++i) EXPECT_EQ(cards[i]->left(), -999) << c.count << "/" << c.maxVisible;
    for (size_t k = 0; k < c.lefts.size(); ++k) {
      EXPECT_EQ(cards[first + k]->left(), c.lefts[k]) << c.count << "/" << c.maxVisible << " card " << k;
      EXPECT_EQ(cards[first + k]->top(), 6 - 2.0f * k) << c.count << "/" << c.maxVisible << " card " << k;
    }
    EXPECT_EQ(waste->calcXOffset(), 0);
    EXPECT_EQ(waste->calcYOffset(), 0);
    delete waste;
  }
}

TEST_F(PileLayout, WastePileTooSmallForItsCardsSqueezesTheirStepsAlike) {
  struct Case {
    int count, maxVisible;
    QSizeF frame;
    float secondLeft, topLeft, topTop;
  } cases[] = {
      {24, INT_MAX, {250, 130}, 170.0f / 23, 170, 0},  // 460 points of steps in 170, 46 in 5
      {10, 3, {100, 125}, 4.0f * 20 / 44, 20, 0},       // the strip and two steps in 20 points
      {10, 3, {124, 131}, 4, 44, 0},                    // just room enough
  };
  for (const Case& c : cases) {
    auto* waste = addPile<DiscardPileView>("waste", QRectF(QPointF(0, 0), c.frame), CardPileTypePlain, 25);
    waste->setMaxVisibleCards(c.maxVisible);
    for (int i = 0; i < c.count; ++i) waste->cardPile()->addCard(Card::initSuit(2, i % 13, true, i));
    layOut(waste);
    const auto& cards = waste->cardPile()->cards();
    const int first = c.maxVisible < c.count ? c.count - c.maxVisible - 1 : 0;
    EXPECT_FLOAT_EQ(cards[first + 1]->left(), c.secondLeft) << c.count << "/" << c.maxVisible;
    EXPECT_NEAR(cards.back()->left(), c.topLeft, 1e-4) << c.count << "/" << c.maxVisible;
    EXPECT_NEAR(cards.back()->top(), c.topTop, 1e-4) << c.count << "/" << c.maxVisible;
    EXPECT_EQ(waste->findCardAtPoint(QPointF(c.topLeft + 78, 2)), cards.back()) << c.count << "/" << c.maxVisible;
    delete waste;
  }
}

TEST_F(PileLayout, WastePileHitsOnlyItsVisibleCards) {
  auto* waste = addPile<DiscardPileView>("waste", QRectF(0, 0, 200, 125), CardPileTypePlain, 25);
  waste->setMaxVisibleCards(3);
  std::vector<CardPtr> cards;
  for (int i = 0; i < 10; ++i) {
    cards.push_back(Card::initSuit(2, i, true, i));
    waste->cardPile()->addCard(cards.back());
  }
  layOut(waste);
  EXPECT_EQ(waste->findCardAtPoint(QPointF(50, 60)), cards[9]);
  EXPECT_EQ(waste->findCardAtPoint(QPointF(2, 60)), nullptr);  // only the strip of card 6 is there
  waste->setMaxVisibleCards(0);
  layOut(waste);
  EXPECT_EQ(cards[9]->left(), 0);
  EXPECT_EQ(waste->findCardAtPoint(QPointF(10, 60)), nullptr);
}

// ---- Drawing, with plain-coloured images of our own ----

class PileDrawing : public TableTest {
 protected:
  QImage render(QWidget* view) {
    QImage image(view->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
  }
  TestBundle bundle;
};

TEST_F(PileDrawing, EmptyPileDrawsItsMarksInOrderAtTheTopLeftCardPlace) {
  bundle.add("Foundation", {80, 125}, Qt::red);
  bundle.add("Recycle", {40, 40}, Qt::green);
  bundle.add("TableauSpace", {20, 20}, Qt::blue);
  auto* pile = addPile("pile", QRectF(0, 0, 100, 200));
  pile->setDrawOutline(true);
  pile->setShowRecycle(true);
  pile->setShowSpace(true);
  prefs->setFoundationIndex(0);
  QImage image = render(pile);
  // The marks' lower-left corners lie at (0, 75): in the image, their bottoms
  // are at row 124 and the last one drawn is on top.
  EXPECT_EQ(image.pixelColor(5, 120), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(30, 100), QColor(Qt::green));
  EXPECT_EQ(image.pixelColor(60, 10), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(5, 100), QColor(Qt::green));
  EXPECT_EQ(image.pixelColor(5, 130), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(90, 10), QColor(Qt::white));

  pile->cardPile()->addCard(Card::initSuit(0, 0, true, 0));
  EXPECT_EQ(render(pile).pixelColor(60, 10), QColor(Qt::white));  // no marks on a pile with cards
}

TEST_F(PileDrawing, InvertedMarksFollowTheFoundationLabelSetting) {
  bundle.add("Foundation", {80, 125}, Qt::red);
  bundle.add("InvertedFoundation", {80, 125}, Qt::cyan);
  auto* pile = addPile("pile", QRectF(0, 0, 80, 125));
  pile->setDrawOutline(true);
  prefs->setFoundationIndex(1);
  EXPECT_EQ(render(pile).pixelColor(40, 60), QColor(Qt::cyan));
  prefs->setFoundationIndex(2);
  EXPECT_EQ(render(pile).pixelColor(40, 60), QColor(Qt::red));
}

TEST_F(PileDrawing, LabelIsTheGlyphCellOfItsValue) {
  // Thirteen cells 36 points apart, 30 x 32 each, coloured by value.
  QImage sheet(36 * 13, 32, QImage::Format_ARGB32);
  sheet.fill(Qt::transparent);
  QPainter painter(&sheet);
  for (int k = 0; k < 13; ++k) painter.fillRect(36 * k, 0, 30, 32, QColor(10 * k, 100, 200));
  painter.end();
  bundle.addImage("plainglyphs2", sheet);
  prefs->setFoundationIndex(2);
  auto* pile = addPile("pile", QRectF(0, 0, 80, 125));
  pile->setShowGlyph(true);
  pile->setGlyph(4);
  QImage image = render(pile);
  // Drawn with its lower-left corner at (10, 125 - 42): image rows 10 to 41.
  EXPECT_EQ(image.pixelColor(12, 12), QColor(40, 100, 200));
  EXPECT_EQ(image.pixelColor(38, 40), QColor(40, 100, 200));
  EXPECT_EQ(image.pixelColor(41, 20), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(12, 43), QColor(Qt::white));

  // A pile kept out of sight shows its label over its cards.
  pile->cardPile()->addCard(Card::initSuit(0, 0, true, 0));
  pile->setMaxVisibleCards(0);
  EXPECT_EQ(render(pile).pixelColor(12, 12), QColor(40, 100, 200));
  pile->setMaxVisibleCards(1);
  EXPECT_EQ(render(pile).pixelColor(12, 12), QColor(Qt::white));
}

TEST_F(PileDrawing, DragImageIsTheCardsOverAShadowFivePointsDownAndRight) {
  bundle.add("CardDragShadow", {10, 10}, Qt::black);
  auto* pile = addPile("pile", QRectF(0, 0, 80, 300));
  pile->setOffsetX(0, 20);
  auto cards = deal(pile, {{5, 0, true}, {4, 1, true}, {3, 0, true}});
  delegate.accepting.clear();
  // A drag of the top two cards: the image covers them and the margin.
  press(pile, at(pile, 10, 270));
  drag(pile, at(pile, 12, 268));
  EXPECT_EQ(pile->dragImageRect(), QRectF(0, 155 - 25, 85, 125 + 25));
  DragImageView* image = table->getDragImageView();
  ASSERT_TRUE(image->isVisible());
  const QImage& picture = image->image();
  EXPECT_EQ(picture.size(), QSize(85, 150));
  // Without card faces only the shadow shows: from (5, 0) to the far corner,
  // scaled, so the top 5 rows and the left 5 columns stay clear.
  EXPECT_EQ(picture.pixelColor(2, 2).alpha(), 0);
  EXPECT_EQ(picture.pixelColor(2, 100).alpha(), 0);
  EXPECT_EQ(picture.pixelColor(80, 2).alpha(), 0);
  EXPECT_EQ(picture.pixelColor(8, 8), QColor(Qt::black));
  EXPECT_EQ(picture.pixelColor(82, 146), QColor(Qt::black));
  release(pile, at(pile, 12, 268));
}

}  // namespace
