// The mouse protocol of the pile views: presses and click counts, drags,
// drop targets, the drop and return flights, on real widgets (offscreen).
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "platform/ModalWindows.h"
#include "tests/support/DesktopInput.h"
#include "tests/views/ViewFixture.h"

using namespace viewtest;
using Log = std::vector<std::string>;

namespace {

// src: a face-down King of Clubs under the 7 of Hearts and the 6 of Spades;
// dst: an empty tableau that accepts drops; other: a tableau that refuses
// them; stock: an empty stock.
class PileMouse : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    src = addPile("src", QRectF(20, 250, 100, 330));
    dst = addPile("dst", QRectF(200, 250, 100, 330));
    other = addPile("other", QRectF(400, 250, 100, 330));
    stock = addPile("stock", QRectF(600, 450, 80, 125), CardPileTypeStock, 0);
    cards = deal(src, {{13, 0, false}, {7, 2, true}, {6, 3, true}});
    delegate.accepting = {dst};
  }

 public:
  // Card places in src: K at y 205, 7H at 197, 6S at 172 (80 x 125 each).
  QPointF onSeven() { return at(src, 10, 310); }
  QPointF onSix() { return at(src, 10, 250); }
  QPointF onKing() { return at(src, 10, 326); }
  QPointF overDst() { return at(dst, 20, 200); }
  QPointF overNothing() { return QPointF(550, 100); }
  std::vector<CardPtr> pileOf(CardPileView* v) { return v->cardPile()->cards(); }

  CardPileView *src = nullptr, *dst = nullptr, *other = nullptr, *stock = nullptr;
  std::vector<CardPtr> cards;
};

TEST_F(PileMouse, DragLandsOnTheTargetAndCallsBackInOrder) {
  press(src, onSeven());
  EXPECT_FALSE(InputState::isDragging());
  drag(src, overDst());

  // The cards have left the source; the image is under the pointer where it
  // was grabbed; the target is marked and the table shows the open hand.
  EXPECT_TRUE(InputState::isDragging());
  EXPECT_TRUE(InputState::isMouseDisabled());
  EXPECT_EQ(pileOf(src), (std::vector<CardPtr>{cards[0]}));
  DragImageView* image = table->getDragImageView();
  EXPECT_TRUE(image->isVisible());
  // The image covered 7H and 6S at (20, 417), 85 x 155, grabbed at (30, 560).
  EXPECT_EQ(src->dragImageOffset(), QPointF(10, 143));
  EXPECT_EQ(image->frameOrigin(), overDst() - QPointF(10, 143));
  EXPECT_EQ(src->targetView(), dst);
  EXPECT_TRUE(InputState::matchIsActive());
  EXPECT_EQ(table->cursor().shape(), Qt::OpenHandCursor);
  EXPECT_EQ(dst->cursor().shape(), Qt::OpenHandCursor);
  EXPECT_EQ(src->getDraggingLocation(), overDst());

  release(src, overDst());
  EXPECT_EQ(delegate.log, (Log{"click 7H src", "draggedPile yes", "startDrag 2", "canAccept 2 dst",
                               "accept 2 dst target=dst"}));
  EXPECT_EQ(pileOf(dst), (std::vector<CardPtr>{cards[1], cards[2]}));
  EXPECT_EQ(pileOf(src), (std::vector<CardPtr>{cards[0]}));
  // The image flew onto the empty pile's first card place and is hidden.
  EXPECT_EQ(image->frameOrigin(), QPointF(200, 250 + 330 - 125 - 25 - 5));
  EXPECT_FALSE(image->isVisible());
  EXPECT_FALSE(InputState::isDragging());
  EXPECT_FALSE(InputState::isAnimating());
  EXPECT_EQ(src->targetView(), nullptr);
  EXPECT_EQ(src->clickedCard(), nullptr);
  EXPECT_EQ(src->getDragCardPile()->cardCount(), 2);  // kept until src's next drag
  EXPECT_EQ(dst->getDragCardPile()->cardCount(), 0);
  EXPECT_FALSE(InputState::matchIsActive());
  EXPECT_EQ(table->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(src->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PileMouse, DropWithoutTargetFliesBack) {
  press(src, onSix());
  drag(src, at(other, 20, 200));
  drag(src, overNothing());
  EXPECT_EQ(src->targetView(), nullptr);
  release(src, overNothing());
  EXPECT_EQ(delegate.log, (Log{"click 6S src", "draggedPile yes", "startDrag 1", "canAccept 1 other"}));
  EXPECT_EQ(pileOf(src), cards);
  EXPECT_EQ(src->getDragCardPile()->cardCount(), 0);
  // Back where it was lifted: 6S's place (0, 172) less the 5-point margin.
  EXPECT_EQ(table->getDragImageView()->frameOrigin(), QPointF(20, 250 + 167));
  EXPECT_FALSE(table->getDragImageView()->isVisible());
  EXPECT_FALSE(InputState::isDragging());
  EXPECT_EQ(src->clickedCard(), nullptr);
}

TEST_F(PileMouse, MarkedTargetStaysWhenThePointerLeavesIt) {
  press(src, onSix());
  drag(src, overDst());
  drag(src, at(other, 20, 200));
  drag(src, overNothing());
  release(src, overNothing());
  EXPECT_EQ(delegate.only("accept"), (Log{"accept 1 dst target=dst"}));
  EXPECT_EQ(pileOf(dst), (std::vector<CardPtr>{cards[2]}));
}

TEST_F(PileMouse, TargetsAreFoundBackToFrontAndTheSourceIsSkipped) {
  auto* a = addPile("a", QRectF(100, 20, 100, 200));
  auto* b = addPile("b", QRectF(150, 20, 100, 200));  // added later: in front of a
  auto* label = new QLabel("score", table.get());
  views::setFrameOf(label, QRectF(300, 20, 100, 100));
  label->show();
  auto* c = addPile("c", QRectF(300, 20, 100, 200));  // behind the label in the search
  auto* under = addPile("under", QRectF(20, 250, 100, 330));  // the source's own place
  delegate.accepting = {a, b, c, under};

  press(src, onSix());
  struct Step {
    QPointF p;
    const char* asked;  // nullptr: no pile asked
  } steps[] = {
      {{175, 100}, "a"},     // a and b overlap here: a comes first
      {{220, 100}, "b"},     // b alone
      {{320, 50}, nullptr},  // the label comes first and is no pile
      {{320, 150}, "c"},     // above the label
      {{60, 400}, "under"},  // over the source itself: skipped, the pile beneath is asked
      {{200, 220}, "b"},     // top edge of b (and a's right edge): inside b only
      {{100, 20}, nullptr},  // bottom edge of a: outside
  };
  for (const Step& s : steps) {
    delegate.log.clear();
    drag(src, s.p);
    Log expected;
    if (s.asked) expected.push_back(std::string("canAccept 1 ") + s.asked);
    EXPECT_EQ(delegate.only("canAccept"), expected) << s.p.x() << "," << s.p.y();
  }
  release(src, QPointF(100, 20));
}

TEST_F(PileMouse, PressOnAFaceDownCardOrABrokenRunStartsNoDrag) {
  auto* broken = addPile("broken", QRectF(600, 20, 100, 330));
  auto run = deal(broken, {{8, 2, true}, {5, 3, true}, {4, 2, true}});
  struct Case {
    CardPileView* view;
    QPointF p;
    std::string click;
  } cases[] = {
      {src, onKing(), "click 13C src"},
      {broken, at(broken, 10, 320), "click 8H broken"},
  };
  for (const Case& c : cases) {
    delegate.log.clear();
    const auto before = pileOf(c.view);
    press(c.view, c.p);
    drag(c.view, overDst());
    // Refused: nothing leaves the pile and no image shows, but the drag
    // state lasts until the release; no drop test sees the empty drag pile.
    EXPECT_TRUE(InputState::isDragging());
    EXPECT_FALSE(table->getDragImageView()->isVisible());
    EXPECT_EQ(pileOf(c.view), before);
    EXPECT_EQ(c.view->targetView(), nullptr);
    release(c.view, overDst());
    EXPECT_EQ(delegate.log, (Log{c.click, "draggedPile no"}));
    EXPECT_EQ(pileOf(c.view), before);
    EXPECT_EQ(pileOf(dst).size(), 0u);
    EXPECT_FALSE(InputState::isDragging());
    EXPECT_EQ(c.view->clickedCard(), nullptr);
  }
}

TEST_F(PileMouse, NoDropTestBeforeTheWindowHasADragView) {
  delegate.setsDragView = false;  // getDragView answers nil
  press(src, onSeven());
  drag(src, overDst());
  EXPECT_EQ(src->targetView(), nullptr);
  release(src, overDst());
  EXPECT_EQ(delegate.log, (Log{"click 7H src", "draggedPile yes", "startDrag 2"}));
  EXPECT_EQ(pileOf(src), cards);
}

// Three presses on the 6 of Spades, 50 ms apart, each released at once.
TEST_F(PileMouse, ClickCountsFollowTheSettings) {
  const std::string clk = "click 6S src", dbl = "double 6S src", lift = "draggedPile yes", up = "startDrag 1";
  struct Case {
    bool smart, oneClick;
    Log expected;
  } cases[] = {
      {false, false, {clk, dbl, clk}},
      {true, false, {clk, dbl, clk}},
      {false, true, {clk, clk}},  // the second press reports nothing
      // Every press drags at once; the third press is a double click,
      // which one-click moves keep quiet.
      {true, true, {clk, lift, up, clk, lift, up, lift, up}},
  };
  for (const Case& c : cases) {
    prefs->setSmartDragging(c.smart);
    prefs->setOneClickMoves(c.oneClick);
    delegate.log.clear();
    click(src, onSix());
    click(src, onSix(), 50);
    click(src, onSix(), 50);
    EXPECT_EQ(delegate.log, c.expected) << c.smart << c.oneClick;
    EXPECT_EQ(pileOf(src), cards);
    EXPECT_FALSE(InputState::isDragging());
  }
}

TEST_F(PileMouse, ClickCountsComeFromTimeAndPlace) {
  const std::string clk = "click 6S src", dbl = "double 6S src";
  click(src, onSix());
  click(src, onSix(), 1000);                 // too late
  click(src, onSix() + QPointF(30, 0), 50);  // too far
  click(src, onSix() + QPointF(30, 0), 50);
  EXPECT_EQ(delegate.log, (Log{clk, clk, clk, dbl}));

  // The desktop's own double-click event counts as the second press.
  delegate.log.clear();
  click(src, onSix(), 1000);
  doubleClickEvent(src, onSix());
  release(src, onSix());
  EXPECT_EQ(delegate.log, (Log{clk, dbl}));
}

TEST_F(PileMouse, PressAfterADragNeedsOneClickMoreForADoubleClick) {
  press(src, onSix());
  drag(src, overNothing());
  release(src, overNothing());
  click(src, onSix(), 50);  // click count 2, less the drag's 1
  click(src, onSix(), 50);  // click count 3; the press before reset the drag's count
  EXPECT_EQ(delegate.log, (Log{"click 6S src", "draggedPile yes", "startDrag 1", "click 6S src", "click 6S src"}));
}

TEST_F(PileMouse, ModifierKeys) {
  const int withoutDouble = kAllCallbacks & ~CardPileDelegateDoubleClickedCard;
  struct Case {
    Qt::KeyboardModifiers mods;
    int caps;
    QPointF (PileMouse::*where)();
    Log expected;
    bool peek;
  } cases[] = {
      {Qt::ControlModifier, kAllCallbacks, &PileMouse::onSix, {"double 6S src"}, false},
      {Qt::AltModifier, kAllCallbacks, &PileMouse::onSix, {"option 6S src"}, false},
      {Qt::ControlModifier | Qt::AltModifier, kAllCallbacks, &PileMouse::onSix, {"double 6S src"}, false},
      // Without the callback the press goes on to the drag decision.
      {Qt::ControlModifier, withoutDouble, &PileMouse::onSix, {"draggedPile yes", "startDrag 1"}, false},
      {Qt::ShiftModifier, kAllCallbacks, &PileMouse::onSeven, {}, true},
      {Qt::ShiftModifier, kAllCallbacks, &PileMouse::onKing, {}, false},
  };
  for (const Case& c : cases) {
    delegate.caps = c.caps;
    src->setDelegate(&delegate);
    delegate.log.clear();
    press(src, (this->*c.where)(), c.mods);
    EXPECT_EQ(src->shiftToDrawFront(), c.peek);
    drag(src, overNothing());
    release(src, overNothing());
    EXPECT_FALSE(src->shiftToDrawFront());
    EXPECT_EQ(delegate.log, c.expected) << c.mods.toInt() << " " << c.caps;
    EXPECT_EQ(pileOf(src), cards);
  }
}

TEST_F(PileMouse, EmptyPilesAndRightPresses) {
  click(stock, at(stock, 40, 60));
  click(dst, at(dst, 40, 300));
  EXPECT_EQ(delegate.log, (Log{"click nil stock"}));

  // A right press is a double click; on a card it is the Option click for
  // a delegate that takes one (Alt+press often belongs to the window manager).
  for (bool option : {false, true}) {
    delegate.caps = option ? kAllCallbacks : kAllCallbacks & ~CardPileDelegateOptionClickedCard;
    for (CardPileView* view : {src, stock, dst}) view->setDelegate(&delegate);
    delegate.log.clear();
    rightPress(src, onSix());
    rightPress(stock, at(stock, 40, 60));
    rightPress(dst, at(dst, 40, 300));
    EXPECT_EQ(delegate.log, (Log{option ? "option 6S src" : "double 6S src", "double nil stock"})) << option;
    EXPECT_EQ(src->clickedCard(), nullptr);
  }
}

TEST_F(PileMouse, OneClickMoveLandsOnTheTargetMarkedAtTheStart) {
  prefs->setSmartDragging(true);
  prefs->setOneClickMoves(true);
  delegate.smartTarget = dst;
  click(src, onSeven());
  EXPECT_EQ(delegate.log, (Log{"click 7H src", "draggedPile yes", "startDrag 2", "accept 2 dst target=dst"}));
  EXPECT_EQ(pileOf(dst), (std::vector<CardPtr>{cards[1], cards[2]}));

  // With nothing marked the cards fly back.
  delegate.smartTarget = nullptr;
  delegate.log.clear();
  click(dst, at(dst, 10, 250));
  EXPECT_EQ(delegate.log, (Log{"click 6S dst", "draggedPile yes", "startDrag 1"}));
  EXPECT_EQ(pileOf(dst), (std::vector<CardPtr>{cards[1], cards[2]}));
}

TEST_F(PileMouse, CallbacksGoOnlyToWhatTheDelegateImplements) {
  struct Case {
    int missing;
    Log expected;
    size_t dstCards, srcCards;
  } cases[] = {
      {CardPileDelegateClickedCard, {"draggedPile yes", "startDrag 1", "canAccept 1 dst", "accept 1 dst target=dst"}, 1, 2},
      {CardPileDelegateDraggedPile, {"click 6S src"}, 0, 3},
      {CardPileDelegateCanAcceptPile, {"click 6S src", "draggedPile yes", "startDrag 1"}, 0, 3},
      // Dropped, but nobody takes the cards in: they stay in src's drag pile.
      {CardPileDelegateAcceptPile, {"click 6S src", "draggedPile yes", "startDrag 1", "canAccept 1 dst"}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    RecordingDelegate d;
    d.caps = kAllCallbacks & ~c.missing;
    d.accepting = {dst};
    for (CardPileView* v : {src, dst}) v->setDelegate(&d);
    EXPECT_EQ(src->delegateFlags(), d.caps);
    press(src, onSix());
    drag(src, overDst());
    release(src, overDst());
    EXPECT_EQ(d.log, c.expected);
    EXPECT_EQ(pileOf(dst).size(), c.dstCards);
    EXPECT_EQ(pileOf(src).size(), c.srcCards);
    EXPECT_FALSE(table->getDragImageView()->isVisible());
    EXPECT_FALSE(InputState::isDragging());
    // Back to the start.
    dst->cardPile()->empty();
    src->cardPile()->empty();
    for (const auto& card : cards) src->cardPile()->addCard(card);
    layOut(src);
  }
  for (CardPileView* v : {src, dst}) v->setDelegate(&delegate);
}

TEST_F(PileMouse, InputDuringAFlightWaitsUntilItEnds) {
  ASSERT_NE(table->windowHandle(), nullptr);
  const QPointF onStock(620, 600 - 450 - 125 + 60);  // Qt point of the stock in the window
  bool sawFlight = false;
  press(src, onSeven());
  drag(src, overDst());
  QTimer::singleShot(0, [&] {
    sawFlight = InputState::isAnimating();
    // A press handed straight to a pile view during the flight is ignored...
    press(stock, at(stock, 40, 60));
    // ...and one that comes the desktop's way waits for the flight to end.
    desktop::queueClick(table.get(), onStock);
  });
  release(src, overDst());
  EXPECT_TRUE(sawFlight);
  EXPECT_FALSE(delegate.has("click nil stock"));
  EXPECT_TRUE(delegate.has("accept 2 dst"));
  QCoreApplication::processEvents();
  EXPECT_EQ(delegate.only("click nil"), (Log{"click nil stock"}));
}

// Input that comes after a modal window has gone, while its loop has not
// yet handed back to the operation that opened it, is dropped: nothing
// reaches the table inside that operation. Input after it reaches the table.
TEST_F(PileMouse, InputBetweenAModalWindowsEndAndItsReturnIsDropped) {
  ASSERT_NE(table->windowHandle(), nullptr);
  const QPointF onStock(620, 600 - 450 - 125 + 60);  // Qt point of the stock in the window
  QDialog dialog(table.get());
  dialog.setWindowModality(Qt::ApplicationModal);
  QTimer::singleShot(0, &dialog, [&] {
    dialog.done(0);
    desktop::queueClick(table.get(), onStock);
    desktop::deliverQueued();
  });
  platform::runModal(&dialog, [&dialog] { return dialog.exec(); });
  EXPECT_TRUE(delegate.log.empty());
  // Elsewhere, so that the desktop does not make it a double click.
  const QPointF onSix(40, 120);
  desktop::queueClick(table.get(), onSix);
  desktop::deliverQueued();
  EXPECT_EQ(delegate.log, (Log{"click 6S src"}));
}

// A modal window that a press's click opens (an alert, a sheet) takes the
// rest of the press: the release goes to that window, so the press never
// turns into a drag and leaves nothing behind.
TEST_F(PileMouse, AModalWindowOpenedByAClickEndsThePress) {
  for (bool helpers : {true, false}) {
    SCOPED_TRACE(helpers ? "smart dragging and one-click moves on" : "both off");
    prefs->setSmartDragging(helpers);
    prefs->setOneClickMoves(helpers);
    delegate.log.clear();
    delegate.whenClicked = [](const CardPtr&, CardPileView*) {
      QMessageBox alert(QMessageBox::Warning, "Deal Not Allowed", "You must first fill empty tableau spaces.");
      alert.setWindowModality(Qt::ApplicationModal);
      QTimer::singleShot(0, &alert, [&alert] { alert.accept(); });
      alert.exec();
    };
    press(src, onSix());
    delegate.whenClicked = nullptr;
    EXPECT_FALSE(InputState::isDragging());
    EXPECT_FALSE(InputState::isMouseDisabled());
    // A motion with the button down (the button pressed on the alert and
    // held) lifts nothing either.
    drag(src, overDst());
    EXPECT_FALSE(InputState::isDragging());
    EXPECT_EQ(pileOf(src), cards);
    EXPECT_FALSE(table->getDragImageView()->isVisible());
    // The next press, soon after, is a press of its own, not a double click.
    click(src, onSix(), 100);
    EXPECT_EQ(delegate.only("click"), (Log{"click 6S src", "click 6S src"}));
    EXPECT_FALSE(delegate.has("double"));
  }
}

// A modal window that opens while a drag is held sends its cards home; one
// that opens while a press waits for its drag decision ends the press. The
// motion and release that come after do nothing.
TEST_F(PileMouse, AModalWindowThatOpensDuringAGestureEndsIt) {
  for (bool held : {true, false}) {
    SCOPED_TRACE(held ? "a drag held" : "a press waiting for its drag decision");
    delegate.log.clear();
    press(src, onSix());
    if (held) {
      drag(src, overDst());
      ASSERT_TRUE(InputState::isDragging());
      ASSERT_TRUE(InputState::matchIsActive());
    }
    QMessageBox sheet(QMessageBox::Question, "Confirm", "Quit this game of Klondike?", QMessageBox::Ok, table.get());
    sheet.setWindowModality(Qt::WindowModal);
    sheet.open();
    EXPECT_FALSE(InputState::isDragging());
    EXPECT_EQ(pileOf(src), cards) << "the lifted card is back on its pile";
    EXPECT_FALSE(table->getDragImageView()->isVisible());
    EXPECT_FALSE(InputState::matchIsActive());
    sheet.done(0);
    // A motion and a release that come after all lift and drop nothing.
    drag(src, overDst());
    EXPECT_FALSE(InputState::isDragging());
    release(src, overDst());
    EXPECT_TRUE(pileOf(dst).empty());
    EXPECT_EQ(pileOf(src), cards);
    EXPECT_FALSE(delegate.has("accept"));
    EXPECT_EQ(delegate.only("draggedPile").size(), held ? 1u : 0u);
  }
}

TEST_F(PileMouse, APressWhoseClickMovedTheCardDragsNothing) {
  prefs->setSmartDragging(true);
  prefs->setOneClickMoves(true);
  delegate.smartTarget = dst;
  // The game's one-click move: the pressed card goes to `other` at once.
  delegate.whenClicked = [this](const CardPtr& card, CardPileView* in) {
    in->cardPile()->removeCard(card);
    other->cardPile()->addCard(card);
  };
  click(src, onSix());
  EXPECT_EQ(delegate.log, (Log{"click 6S src"}));
  EXPECT_EQ(pileOf(other), (std::vector<CardPtr>{cards[2]}));
  EXPECT_TRUE(pileOf(dst).empty());
  EXPECT_EQ(pileOf(src), (std::vector<CardPtr>{cards[0], cards[1]}));
  EXPECT_FALSE(InputState::isDragging());
}

TEST_F(PileMouse, ADropFlightWhoseWaitIsCutShortLandsAtOnce) {
  // A drop flight of 15 s, whose first wait is cut short (a close held
  // back by the drop hurries it).
  platform::setTimeScale(100);
  int waits = 0;
  platform::setWaitHook([&] {
    if (++waits == 1) platform::setHurry(true);
  });
  press(src, onSix());
  drag(src, overDst());
  release(src, overDst());
  platform::setWaitHook(nullptr);
  platform::setHurry(false);
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(pileOf(dst), (std::vector<CardPtr>{cards[2]}));
  EXPECT_FALSE(InputState::isAnimating());
  EXPECT_FALSE(InputState::isDragging());
  EXPECT_EQ(table->getDragImageView()->frameOrigin(), QPointF(200, 250 + 330 - 125 - 5));
}

TEST_F(PileMouse, PressAfterALostReleaseStartsAfresh) {
  auto nine = deal(other, {{9, 0, true}});
  press(src, onSix());  // its release never comes
  press(other, at(other, 10, 250));
  drag(src, overDst());  // a stale motion of the first press
  EXPECT_EQ(delegate.log, (Log{"click 6S src", "click 9C other"}));
  EXPECT_FALSE(InputState::isDragging());
  drag(other, overDst());
  release(other, overDst());
  EXPECT_EQ(delegate.log, (Log{"click 6S src", "click 9C other", "draggedPile yes", "startDrag 1",
                               "canAccept 1 dst", "accept 1 dst target=dst"}));
  EXPECT_EQ(pileOf(src), cards);
  EXPECT_EQ(pileOf(dst), nine);

  // A Shift peek whose release is lost ends at the next press.
  press(src, onSeven(), Qt::ShiftModifier);
  EXPECT_TRUE(src->shiftToDrawFront());
  click(stock, at(stock, 40, 60));
  EXPECT_FALSE(src->shiftToDrawFront());
}

TEST_F(PileMouse, PressAfterADragLostItsReleaseSendsTheCardsHome) {
  press(src, onSix());
  drag(src, overDst());  // dst is marked, but the release never comes
  ASSERT_TRUE(InputState::isDragging());
  EXPECT_EQ(pileOf(src), (std::vector<CardPtr>{cards[0], cards[1]}));

  press(other, at(other, 10, 250));
  EXPECT_FALSE(InputState::isDragging());
  EXPECT_EQ(pileOf(src), cards) << "the lost drag's card is back home, not dropped";
  EXPECT_TRUE(pileOf(dst).empty());
  EXPECT_FALSE(table->getDragImageView()->isVisible());
  release(other, at(other, 10, 250));

  // The piles answer again: a new drag lands.
  press(src, onSix());
  drag(src, overDst());
  release(src, overDst());
  EXPECT_EQ(pileOf(dst), (std::vector<CardPtr>{cards[2]}));
}

TEST_F(PileMouse, DisabledMouseIgnoresPresses) {
  InputState::disableMouse();
  EXPECT_TRUE(InputState::isMouseDisabled());
  click(src, onSix());
  rightPress(src, onSix());
  EXPECT_TRUE(delegate.log.empty());
  InputState::enableMouse();
  click(src, onSix());
  EXPECT_EQ(delegate.log, (Log{"click 6S src"}));
}

TEST_F(PileMouse, BouquetCardsGoBackToTheirOwnPlace) {
  src->setPileType(CardPileTypeBouquet);
  for (int i = 0; i < 3; ++i) cards[i]->setPos(i);
  cards[2]->setPos(0);
  press(src, onSix());
  drag(src, overNothing());
  release(src, overNothing());
  EXPECT_EQ(pileOf(src), (std::vector<CardPtr>{cards[2], cards[0], cards[1]}));

  // A place the pile no longer has puts the card on top.
  layOut(src);
  cards[1]->setPos(7);
  press(src, at(src, 10, 250));
  drag(src, overNothing());
  release(src, overNothing());
  EXPECT_EQ(pileOf(src), (std::vector<CardPtr>{cards[2], cards[0], cards[1]}));
}

// What the pyramid pile view builds on: the press is tested again before the
// drag, the pyramid may receive its own drag, and the drop flies to the
// partner card the match test chose.
TEST_F(PileMouse, PyramidPressesAndDrops) {
  auto* pyramid = addPile("pyramid", QRectF(400, 20, 300, 200), CardPileTypePyramid, 0);
  pyramid->setOffsetX(90, 0);
  auto row = deal(pyramid, {{3, 0, true}, {10, 2, true}});  // at x 0 and 90
  struct Remover : RecordingDelegate {
    void clickedCard(const CardPtr& card, CardPileView* in) override {
      RecordingDelegate::clickedCard(card, in);
      in->cardPile()->removeCard(card);  // the click itself takes the card
      in->display();
    }
  };
  // A click that removes the card leaves nothing to drag.
  Remover remover;
  remover.caps = kAllCallbacks;
  pyramid->setDelegate(&remover);
  press(pyramid, at(pyramid, 100, 100));
  PileMouse::layOut(pyramid);
  drag(pyramid, at(pyramid, 110, 110));
  release(pyramid, at(pyramid, 110, 110));
  EXPECT_EQ(remover.log, (Log{"click 10H pyramid"}));

  // A drag from the pyramid asks the pyramid itself, which marks its partner.
  pyramid->setDelegate(&delegate);
  delegate.accepting = {pyramid};
  press(pyramid, at(pyramid, 10, 100));
  drag(pyramid, at(pyramid, 20, 100));
  EXPECT_EQ(delegate.only("canAccept"), (Log{"canAccept 1 pyramid"}));
  EXPECT_EQ(pyramid->targetView(), pyramid);
  pyramid->setTargetCard(row[0]);
  row[0]->setLeft(50);
  row[0]->setTop(30);
  release(pyramid, at(pyramid, 20, 100));
  EXPECT_EQ(table->getDragImageView()->frameOrigin(), QPointF(400 + 50, 20 + 30));
  EXPECT_FALSE(table->getDragImageView()->isVisible());
  EXPECT_TRUE(delegate.has("accept 1 pyramid"));
  EXPECT_EQ(pyramid->getDragCardPile()->cardCount(), 0);  // the target's own drag pile is emptied
}

TEST_F(PileMouse, DropDestinations) {
  auto* empty = addPile("empty", QRectF(500, 50, 100, 400));
  // Three cards onto an empty pile: the first lands on its first card place.
  EXPECT_EQ(src->dropDestination(empty, 3), QPointF(500, 50 + 400 - 125 - 55));
  // Onto a pile with a top card: one nominal step beyond it.
  empty->setOffsetX(4, 25);
  deal(empty, {{10, 0, true}, {9, 2, true}});  // top card at (4, 250)
  EXPECT_EQ(src->dropDestination(empty, 2), QPointF(500 + 4 + 4, 50 + 250 - 50 - 5));
}

}  // namespace
