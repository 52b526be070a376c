// The pyramid pile view: its 28 slots, size, drawing places, hit test,
// covered test and a drag of a free card, with real mouse events.
#include <QTest>

#include "tests/views/AnimationFixture.h"
#include "views/PyramidPileView.h"
#include "views/ViewGeometry.h"

using namespace animtest;

namespace {

// The pyramid game's rules in brief: a free card may be dragged; it pairs
// with a free card under the pointer when their values add up to thirteen
// (values 0-12 adding up to 11); a pair leaves the pyramid.
class PyramidGame : public CardPileViewDelegate {
 public:
  int delegateCapabilities() const override {
    return CardPileDelegateDraggedPile | CardPileDelegateCanMatchCard | CardPileDelegateAcceptPile |
           CardPileDelegateCanAcceptPile;
  }
  bool draggedPile(CardPile* pile, CardPileView* from) override {
    auto* pyramid = static_cast<PyramidPileView*>(from);
    const CardPtr card = from->clickedCard();
    if (!card || pyramid->isCardCovered(card, false)) return false;
    pile->addCard(card);
    dragView = from;
    return true;
  }
  bool canAcceptPile(CardPile*, CardPileView*, CardPileView*) override {
    ++acceptAsks;
    return false;
  }
  bool canMatchCard(CardPile* pile, CardPileView* from, PyramidPileView* in) override {
    ++matchAsks;
    const QPointF p = views::convertPoint(from->getDraggingLocation(), in->parentWidget(), in);
    const CardPtr under = in->findCardAtPoint(p);
    if (!under || in->isCardCovered(under, true)) return false;
    const CardPtr moving = pile->cardAtIndex(0);
    if (!moving || moving->value() + under->value() != 11) return false;
    from->setTargetView(in);
    in->setTargetCard(under);
    return true;
  }
  void acceptPile(CardPile* pile, CardPileView* in) override {
    auto* pyramid = static_cast<PyramidPileView*>(in);
    accepted = pile->cardAtIndex(0);
    partner = pyramid->targetCard();
    if (partner) pyramid->cardPile()->setToNil(partner->pos());
    pyramid->display();
  }
  void startDrag(CardPile*) override {}
  CardPileView* getDragView() override { return dragView; }

  CardPileView* dragView = nullptr;
  int matchAsks = 0, acceptAsks = 0;
  CardPtr accepted, partner;
};

class Pyramid : public AnimTable {
 protected:
  void SetUp() override {
    AnimTable::SetUp();
    table->resize(1000, 800);
    Preferences* prefs = Preferences::sharedPreferences();
    prefs->setSmartDragging(false);
    prefs->setOneClickMoves(false);
  }
  // A pyramid as the games set it up: offsets 8 and -15, then 7 rows.
  PyramidPileView* makePyramid(QPointF origin = QPointF(50, 100)) {
    auto* view = new PyramidPileView(QRectF(origin, QSizeF(10, 10)), table.get());
    view->setPileType(CardPileTypePyramid);
    view->setOffsetX(8, -15);
    view->setRows(7);
    view->setDelegate(&game);
    view->show();
    return view;
  }
  // Deals a card into every slot: slot k holds value k % 13, suit k / 13.
  std::vector<CardPtr> deal(PyramidPileView* view) {
    std::vector<CardPtr> cards;
    for (int k = 0; k < 28; ++k) {
      CardPtr card = Card::initSuit(k / 13, k % 13, true, k);
      card->setPos(k);
      view->cardPile()->setToCard(card, k);
      cards.push_back(card);
    }
    layOut(view);
    return cards;
  }
  // A point of the view (lower-left coordinates) as a Qt point of the view.
  static QPoint qt(const PyramidPileView* view, QPointF p) { return views::toQtPoint(view, p).toPoint(); }

  PyramidGame game;
};

TEST_F(Pyramid, NewViewHoldsTwentyEightEmptySlotsAndShowsNothing) {
  PyramidPileView* view = makePyramid();
  ASSERT_EQ(view->cardPile()->cardCount(), 28);
  for (const CardPtr& c : view->cardPile()->cards()) EXPECT_TRUE(CardPile::isNilCard(c));
  EXPECT_EQ(view->getRows(), 7);
  EXPECT_EQ(view->dragIndex(), -1);
  QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  EXPECT_EQ(paintedPixels(image), 0);
  for (double x = 0; x < 608; x += 20)
    for (double y = 0; y < 420; y += 20) EXPECT_EQ(view->findCardAtPoint(QPointF(x, y)), nullptr);
}

TEST_F(Pyramid, RowsOfSlots) {
  const int rows[28] = {0, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6};
  for (int k = 0; k < 28; ++k) EXPECT_EQ(PyramidPileView::getRow(k), rows[k]) << k;
}

TEST_F(Pyramid, SizeAndCardPlacesAtBothCardSizes) {
  struct Case {
    int size;
    QSizeF frame;
    double x0, xStep, xGap, y0, yStep;
  } cases[] = {
      {CardSizeSmall, {608, 420}, 264, 44, 88, 295, 48},
      {CardSizeLarge, {888, 672}, 384, 64, 128, 484, 79},
  };
  for (const Case& c : cases) {
    useCardSize(c.size);
    PyramidPileView* view = makePyramid(QPointF(20, 30));
    // The size is set keeping the origin (the bottom edge).
    EXPECT_EQ(view->frame(), QRectF(QPointF(20, 30), c.frame)) << c.size;
    std::vector<CardPtr> cards = deal(view);
    for (int k = 0; k < 28; ++k) {
      const int r = PyramidPileView::getRow(k), i = k - r * (r + 1) / 2;
      EXPECT_EQ(QPointF(cards[k]->left(), cards[k]->top()), QPointF(c.x0 - r * c.xStep + i * c.xGap, c.y0 - r * c.yStep))
          << "size " << c.size << " slot " << k;
    }
    // The bottom row spans the whole width.
    EXPECT_EQ(cards[21]->left(), 0);
    EXPECT_EQ(cards[27]->left() + view->cardSize().width(), c.frame.width());
    delete view;
  }
}

TEST_F(Pyramid, HitTestFindsTheFrontCardAndSkipsEmptySlots) {
  PyramidPileView* view = makePyramid();
  std::vector<CardPtr> cards = deal(view);
  // Small cards: slot 21 at (0, 7), slot 15 at (44, 55), slot 11 at
  // (176, 103), slot 7 at (220, 151), slot 3 at (176, 199), slot 1 at
  // (220, 247), slot 0 at (264, 295); each 80 x 125.
  struct Case {
    QPointF point;
    int slot;  // -1: none
  } cases[] = {
      {{0, 132}, 21},     // left and top edges are inside
      {{0, 7}, -1},       // the bottom edge is outside, and no card is beside it
      {{79.9, 50}, 21},   //
      {{80, 50}, -1},     // the right edge is outside; the gap before slot 22
      {{84, 60}, 15},     // in the gap of row 6 the card of row 5 shows
      {{230, 250}, 7},    // a row-2 card under a row-3 card: the row-3 card
      {{230, 210}, 11},   // ... and a row-4 card over both
      {{230, 290}, 3},    // above the row-3 card: the row-2 card over row 1
      {{300, 420}, 0},    // the top edge of the apex
      {{300, 420.5}, -1}, //
      {{607.9, 100}, 27}, //
      {{608, 100}, -1},   //
  };
  for (const Case& c : cases) {
    const CardPtr want = c.slot < 0 ? nullptr : cards[c.slot];
    EXPECT_EQ(view->findCardAtPoint(c.point), want) << c.point.x() << "," << c.point.y();
  }
  // An empty slot is skipped: the card behind it is found.
  view->cardPile()->setToNil(7);
  EXPECT_EQ(view->findCardAtPoint(QPointF(230, 250)), cards[3]);
  // With a visible-card limit only the last slots are tested.
  view->setMaxVisibleCards(7);
  EXPECT_EQ(view->findCardAtPoint(QPointF(300, 400)), nullptr);
  EXPECT_EQ(view->findCardAtPoint(QPointF(10, 100)), cards[21]);
  view->setMaxVisibleCards(INT_MAX);
  EXPECT_EQ(view->findCardAtPoint(QPointF(300, 400)), cards[0]);
}

TEST_F(Pyramid, CoveredTest) {
  PyramidPileView* view = makePyramid();
  std::vector<CardPtr> cards = deal(view);
  EXPECT_TRUE(view->isCardCovered(cards[4], false));
  EXPECT_TRUE(view->isCardCovered(cards[2], false));
  for (int k = 21; k < 28; ++k) EXPECT_FALSE(view->isCardCovered(cards[k], false)) << k;

  // Slot 4 (row 2) is covered by 7 and 8; slot 2 (row 1) by 4 and 5.
  struct Case {
    int card;
    std::vector<int> empty;
    bool covered;
  } cases[] = {
      {4, {7}, true}, {4, {8}, true}, {4, {7, 8}, false}, {4, {6, 9}, true},
      {2, {4}, true}, {2, {4, 5}, false}, {0, {1, 2}, false}, {20, {26, 27}, false}, {20, {26}, true},
  };
  for (const Case& c : cases) {
    deal(view);
    for (int e : c.empty) view->cardPile()->setToNil(e);
    const CardPtr card = view->cardPile()->cardAtIndex(c.card);
    EXPECT_EQ(view->isCardCovered(card, false), c.covered) << "slot " << c.card;
  }

  // Slot 7 empty and slot 8 being dragged: slot 4 is covered while dragging
  // only.
  cards = deal(view);
  view->cardPile()->setToNil(7);
  view->getDragCardPile()->addCard(cards[8]);
  view->draggingBeganAt(QPointF());
  EXPECT_EQ(view->dragIndex(), 8);
  EXPECT_TRUE(CardPile::isNilCard(view->cardPile()->cardAtIndex(8)));
  EXPECT_TRUE(view->isCardCovered(cards[4], true));
  EXPECT_FALSE(view->isCardCovered(cards[4], false));
  view->clearDragIndex();
  EXPECT_FALSE(view->isCardCovered(cards[4], true));
}

TEST_F(Pyramid, DragThatIsNotDepositedPutsTheCardBackIntoItsSlot) {
  PyramidPileView* view = makePyramid();
  std::vector<CardPtr> cards = deal(view);
  view->getDragCardPile()->addCard(cards[24]);
  view->draggingBeganAt(QPointF());
  EXPECT_EQ(view->dragIndex(), 24);
  EXPECT_EQ(view->findCardAtPoint(QPointF(cards[24]->left() + 40, 60)), nullptr);
  view->draggingEndedAt(QPointF(), false);
  EXPECT_EQ(view->cardPile()->cardCount(), 28);
  EXPECT_EQ(view->cardPile()->cardAtIndex(24), cards[24]);
  EXPECT_EQ(view->getDragCardPile()->cardCount(), 0);
  EXPECT_EQ(view->dragIndex(), 24);  // stays until the next press

  // Deposited: the slot stays empty.
  view->getDragCardPile()->addCard(cards[25]);
  view->draggingBeganAt(QPointF());
  view->draggingEndedAt(QPointF(), true);
  EXPECT_TRUE(CardPile::isNilCard(view->cardPile()->cardAtIndex(25)));
  EXPECT_EQ(view->cardPile()->cardCount(), 28);
}

TEST_F(Pyramid, DraggingAFreeCardOntoItsPartnerPairsThem) {
  PyramidPileView* view = makePyramid();
  std::vector<CardPtr> cards = deal(view);
  // Slot 26 holds the Ace of Hearts and slot 24 the Queen of Diamonds, both
  // free in the bottom row: a pair.
  ASSERT_EQ(cards[26]->value() + cards[24]->value(), 11);
  const QPointF grab(cards[26]->left() + 40, cards[26]->top() + 60);
  const QPointF drop(cards[24]->left() + 40, cards[24]->top() + 60);

  QTest::mousePress(view, Qt::LeftButton, {}, qt(view, grab));
  QTest::mouseMove(view, qt(view, grab + QPointF(-20, 0)));
  ASSERT_TRUE(InputState::isDragging());
  EXPECT_EQ(view->dragIndex(), 26);
  EXPECT_TRUE(CardPile::isNilCard(view->cardPile()->cardAtIndex(26)));
  QTest::mouseMove(view, qt(view, drop));
  // The drop test on a pyramid is the match test, never the accept test.
  EXPECT_GT(game.matchAsks, 0);
  EXPECT_EQ(game.acceptAsks, 0);
  EXPECT_EQ(view->targetView(), view);
  EXPECT_EQ(view->targetCard(), cards[24]);
  QTest::mouseRelease(view, Qt::LeftButton, {}, qt(view, drop));

  EXPECT_FALSE(InputState::isDragging());
  EXPECT_EQ(game.accepted, cards[26]);
  EXPECT_EQ(game.partner, cards[24]);
  EXPECT_TRUE(CardPile::isNilCard(view->cardPile()->cardAtIndex(24)));
  EXPECT_TRUE(CardPile::isNilCard(view->cardPile()->cardAtIndex(26)));
  EXPECT_EQ(view->cardPile()->cardCount(), 28);
  // The flight ended on the partner's place, and the image is hidden.
  DragImageView* image = table->getDragImageView();
  EXPECT_EQ(image->frameOrigin(), view->frame().topLeft() + QPointF(cards[24]->left(), cards[24]->top()));
  EXPECT_FALSE(image->isVisible());
  EXPECT_EQ(view->clickedCard(), nullptr);
}

TEST_F(Pyramid, ACoveredCardCannotBeDraggedAndAFreeOneDroppedNowhereGoesHome) {
  PyramidPileView* view = makePyramid();
  std::vector<CardPtr> cards = deal(view);
  // Slot 15 is covered: the game refuses the drag; nothing leaves.
  const QPointF covered(cards[15]->left() + 30, cards[15]->top() + 120);
  ASSERT_EQ(view->findCardAtPoint(covered), cards[15]);
  QTest::mousePress(view, Qt::LeftButton, {}, qt(view, covered));
  QTest::mouseMove(view, qt(view, covered + QPointF(30, 30)));
  QTest::mouseRelease(view, Qt::LeftButton, {}, qt(view, covered + QPointF(30, 30)));
  EXPECT_EQ(view->cardPile()->cardAtIndex(15), cards[15]);
  EXPECT_FALSE(InputState::isDragging());

  // A free card dropped away from the pyramid flies back into its own slot.
  const QPointF grab(cards[22]->left() + 40, cards[22]->top() + 60);
  QTest::mousePress(view, Qt::LeftButton, {}, qt(view, grab));
  QTest::mouseMove(view, qt(view, grab + QPointF(0, -5)));
  ASSERT_TRUE(InputState::isDragging());
  const QPointF away(700, -50);
  QTest::mouseMove(view, qt(view, away));
  EXPECT_EQ(view->targetView(), nullptr);
  QTest::mouseRelease(view, Qt::LeftButton, {}, qt(view, away));
  EXPECT_FALSE(InputState::isDragging());
  EXPECT_EQ(view->cardPile()->cardAtIndex(22), cards[22]);
  EXPECT_EQ(view->cardPile()->cardCount(), 28);
  EXPECT_EQ(view->cardPile()->topCard(), cards[27]);
}

TEST_F(Pyramid, ShiftPeekDrawsTheCoveredCardInFront) {
  PyramidPileView* view = makePyramid();
  std::vector<CardPtr> cards = deal(view);
  auto render = [&] {
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view->render(&image);
    return image;
  };
  // Slot 3 (at 176, 199) lies under slot 7 (at 220, 151); compare the
  // inside of their overlap (above the row-4 card at 176, 103) with each
  // card's own picture.
  auto matches = [&](const QImage& image, const CardPtr& card) {
    const QImage face = card->image();
    int same = 0, total = 0;
    for (int x = 226; x < 250; ++x) {
      for (int y = 232; y < 270; ++y) {  // lower-left coordinates of the view
        const int qx = x, qy = 420 - y - 1;
        const int cx = x - static_cast<int>(card->left());
        const int cy = 125 - (y - static_cast<int>(card->top())) - 1;
        ++total;
        same += image.pixel(qx, qy) == face.pixel(cx, cy);
      }
    }
    return same == total;
  };
  EXPECT_TRUE(matches(render(), cards[7]));
  const QPointF onSlot3(180, 300);
  ASSERT_EQ(view->findCardAtPoint(onSlot3), cards[3]);
  QTest::mousePress(view, Qt::LeftButton, Qt::ShiftModifier, qt(view, onSlot3));
  EXPECT_TRUE(view->shiftToDrawFront());
  EXPECT_TRUE(matches(render(), cards[3]));
  QTest::mouseRelease(view, Qt::LeftButton, Qt::ShiftModifier, qt(view, onSlot3));
  EXPECT_FALSE(view->shiftToDrawFront());
  EXPECT_TRUE(matches(render(), cards[7]));
}

}  // namespace
