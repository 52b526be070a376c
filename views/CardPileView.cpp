/*
 * Shows one pile of cards and turns presses, motion and releases into clicks, peeks and drags that
 * a delegate decides on. Painting lays the visible cards out and stores each place in the card
 * itself; hit tests, drag images and drop flights read those places back. In a drag, beginDrag has
 * the delegate fill the drag pile and takes those cards out of the pile, motion moves the table's
 * drag image and offers the pile to the view beneath, and the release flies the image to the
 * target or home before the cards change hands. The flags for dragging, animating, matching and
 * the pending press are shared by the views through InputState. Delegate calls and event loops may
 * destroy the view, hence the QPointer guards read after them.
 */
#include "views/CardPileView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "platform/Bundle.h"
#include "platform/Canvas.h"
#include "platform/Display.h"
#include "platform/Wait.h"
#include "settings/Preferences.h"
#include "views/BackgroundView.h"
#include "views/InputState.h"
#include "views/ViewGeometry.h"

namespace {

// The mark images and glyph sheets, shared by every pile view. Each is read
// at its first use: a table shows the marks of one card size only, and the
// inverted marks only with that foundation style.
enum PileImage {
  // The order must match the names table in pileImage, which is indexed by these values;
  // PileImageCount stays last because it sizes the arrays.
  Recycle, LargeRecycle, TableauSpace, LargeTableauSpace, Foundation, LargeFoundation,
  InvertedTableauSpace, InvertedLargeTableauSpace, InvertedFoundation, InvertedLargeFoundation,
  Glyphs, PlainGlyphs, PlainGlyphs2, CardDragShadow, PileImageCount
};

// The loaded flags are kept apart from the images so that a picture that could not be read counts
// as tried.
struct ClassImages {
  QImage images[PileImageCount];
  bool loaded[PileImageCount] = {};
};

ClassImages& classImages() {
  static ClassImages images;
  return images;
}

// The returned reference points into the shared store, so it must not be kept across
// releaseClassImages, which overwrites the images.
const QImage& pileImage(PileImage which) {
  static const char* const names[PileImageCount] = {
      "Recycle",    "LargeRecycle",    "TableauSpace",         "LargeTableauSpace",
      "Foundation", "LargeFoundation", "InvertedTableauSpace", "InvertedLargeTableauSpace",
      "InvertedFoundation", "InvertedLargeFoundation", "glyphs", "plainglyphs", "plainglyphs2", "CardDragShadow"};
  ClassImages& im = classImages();
  if (!im.loaded[which]) {
    // Set before the read and whatever its result, so a picture that is not found is not looked up
    // again at every paint.
    im.loaded[which] = true;
    im.images[which] = platform::imageNamed(QString::fromLatin1(names[which]));
  }
  return im.images[which];
}

// Seconds a drag image takes to fly to its target or back home.
const double _duration = 0.15;

bool largeCards() { return Card::getCardSize() != 0; }
// Points by which a face-down card moves the next card down, before any squeezing by calcOffsets.
float faceDownStep() { return largeCards() ? 12.0f : 8.0f; }

}  // namespace

// ---------------------------------------------------------------- class side

void CardPileView::initialize() {
  InputState::watchModalWindows();
}

// Assigning a fresh object clears the loaded flags along with the images, so the next paint that
// needs a mark reads it again.
void CardPileView::releaseClassImages() { classImages() = ClassImages(); }

double CardPileView::duration() { return _duration; }

// Ends a Shift peek without a release. It resets this view's flag and leaves input.peekingView as
// it is; mouseUp clears that one itself.
void CardPileView::endPeek() {
  shiftToDrawFront_ = false;
  update();
}

// Ends a drag without a flight: the image is hidden at once and the cards return to the pile
// before this call comes back. The flags in InputState are left to the caller.
void CardPileView::putBackLiftedCards() {
  BackgroundView* t = table();
  if (t) {
    if (DragImageView* image = t->getDragImageView()) image->hide();
  }
  draggingEndedAt(draggingLocation_, false);
}

// The view sets its own cursor first, so this also works for a pile that lies on no table.
void CardPileView::resetCursors() {
  resetCursorRects();
  if (BackgroundView* t = table()) t->resetCursorRects();
}

// ------------------------------------------------------------- construction

CardPileView::CardPileView(QWidget* parent) : QWidget(parent) {
  initialize();
  cardPile_ = std::make_unique<CardPile>();
  dragCardPile_ = std::make_unique<CardPile>();
  setMaxVisibleCards(INT_MAX);
  // Must run in this constructor: the frame constructor delegates here first, and initWithFrame
  // then compares the frame with cardSize_.
  setSizeDefaults();
  setCursor(Qt::ArrowCursor);
}

CardPileView::CardPileView(const QRectF& frame, QWidget* parent) : CardPileView(parent) { initWithFrame(frame); }

CardPileView::~CardPileView() = default;

// Gives a pile a slight slant in each direction where the frame leaves room beyond one card. With
// small cards (80 by 125) a frame of 90 by 125 gets an x step of 0.5 and keeps its y step.
void CardPileView::initWithFrame(const QRectF& frame) {
  setFrame(frame);
  const float step = largeCards() ? 0.75f : 0.5f;
  if (frame.width() > cardSize_.width()) xOffset_ = step;
  if (frame.height() > cardSize_.height()) yOffset_ = step;
}

void CardPileView::display() { platform::display(this); }

void CardPileView::setSizeDefaults() {
  switch (Card::getCardSize()) {
    case CardSizeSmall:
      cardSize_ = QSizeF(80, 125);
      break;
    case CardSizeLarge:
      cardSize_ = QSizeF(120, 188);
      break;
    // With another size value cardSize_ keeps what it had; the face-down step below is set all the
    // same.
    default:
      break;
  }
  calcDownStep_ = faceDownStep();
}

// Sets the nominal steps in both directions. Nothing is repainted here; the next layout picks them
// up.
void CardPileView::setOffsetX(float x, float y) {
  xOffset_ = x;
  yOffset_ = y;
}

// A negative count is taken as 0. With 0 no card is laid out, drawn or hit, and the glyph shows
// even while the pile holds cards.
void CardPileView::setMaxVisibleCards(int count) { maxVisibleCards_ = count < 0 ? 0 : count; }

void CardPileView::setShowRecycle(bool on) {
  if (showRecycle_ == on) return;
  showRecycle_ = on;
  update();
}

void CardPileView::setShowSpace(bool on) {
  if (showSpace_ == on) return;
  showSpace_ = on;
  update();
}

QRectF CardPileView::frame() const { return views::frameOf(this); }
void CardPileView::setFrame(const QRectF& frame) { views::setFrameOf(this, frame); }
// Null when the parent is not a BackgroundView, so callers have to test the result.
BackgroundView* CardPileView::table() const { return qobject_cast<BackgroundView*>(parentWidget()); }

// ------------------------------------------------------------ layout, drawing

int CardPileView::firstVisibleIndex() const {
  // With 10 cards and a limit of 3 this gives 7, so cards 7 to 9 show. A limit of 0 gives n, an
  // empty range for the loops that start here.
  const int n = cardPile_->cardCount();
  return maxVisibleCards_ < n ? n - maxVisibleCards_ : 0;
}

namespace {

// The step for `steps` steps of the nominal size within `room` points: the
// nominal step while they fit, else the largest whole step that fits (a
// fraction of a point when not one point is left per step).
float fittedStep(float nominal, int steps, float room) {
  // For a nominal step of 20 and 10 steps, a room of 200 keeps 20, a room of 155 gives 15.5 and so
  // 15, and a room of 5 gives 0.5. The test for no steps also keeps the division below from
  // dividing by zero.
  if (steps <= 0 || steps * nominal <= room) return nominal;
  if (room <= 0) return 0;
  const float step = room / steps;
  return step >= 1 ? std::floor(step) : step;
}

}  // namespace

// Squeezes the steps so that the visible cards fit the view. The nominal xOffset_ and yOffset_
// stay untouched and the results go to the calc fields, so the pile spreads out again once it has
// fewer cards or more room.
void CardPileView::calcOffsets() {
  calcXOffset_ = xOffset_;
  calcYOffset_ = yOffset_;
  calcDownStep_ = faceDownStep();
  // Each visible card but the top one moves the next one on: a face-up card
  // (any card of a stock) by the fan steps, a face-down card by the
  // face-down step, straight down.
  const auto& cards = cardPile_->cards();
  const int n = cardPile_->cardCount();
  int upSteps = 0, downSteps = 0;
  for (int i = firstVisibleIndex(); i < n - 1; ++i) (cards[i]->faceUp() ? upSteps : downSteps)++;
  // Room is what remains beside one whole card, since the top card shows in full. It is negative
  // in a view smaller than a card, and fittedStep then gives 0 if there are steps to take.
  const float roomW = static_cast<float>(width() - cardSize_.width());
  const float roomH = static_cast<float>(height() - cardSize_.height());
  if (pileType_ == CardPileTypeStock) {
    calcXOffset_ = fittedStep(xOffset_, upSteps + downSteps, roomW);
    calcYOffset_ = fittedStep(yOffset_, upSteps + downSteps, roomH);
    return;
  }
  calcXOffset_ = fittedStep(xOffset_, upSteps, roomW);
  // The face-down cards keep their step unless they alone overfill the view;
  // the face-up cards share what they leave.
  calcDownStep_ = fittedStep(calcDownStep_, downSteps, roomH);
  // Example with small cards: a view 425 high leaves a room of 300. Five face-down steps of 8 take
  // 40, so ten face-up steps with a nominal 30 have 260 left and become 26 each.
  calcYOffset_ = fittedStep(yOffset_, upSteps, roomH - downSteps * calcDownStep_);
}

// Draws what lies under the cards: the outline, recycle and space marks of an empty pile, then the
// glyph. They share the place of the first card, at the top left of the view.
void CardPileView::drawMarksAndLabel(platform::Canvas& canvas, int cardCount) {
  const bool large = largeCards();
  const int foundationIndex = Preferences::sharedPreferences()->getFoundationIndex();
  const qreal h = height();
  const QPointF place(0, h - cardSize_.height());
  if (cardCount == 0) {
    if (drawOutline_) {
      const QImage& mark = pileImage(foundationIndex == 1 ? (large ? InvertedLargeFoundation : InvertedFoundation)
                                                          : (large ? LargeFoundation : Foundation));
      canvas.drawImage(place, mark);
    }
    if (showRecycle_) canvas.drawImage(place, pileImage(large ? LargeRecycle : Recycle));
    if (showSpace_) {
      const QImage& mark = pileImage(foundationIndex == 1 ? (large ? InvertedLargeTableauSpace : InvertedTableauSpace)
                                                          : (large ? LargeTableauSpace : TableauSpace));
      canvas.drawImage(place, mark);
    }
  }
  if ((cardCount == 0 || maxVisibleCards_ == 0) && showGlyph_) {
    const QImage& sheet = pileImage(foundationIndex == 1 ? PlainGlyphs : foundationIndex == 2 ? PlainGlyphs2 : Glyphs);
    // The glyphs lie 36 pixels apart in the sheet and 30 by 32 are cut out, so glyph 2 starts at x
    // 72. On the view the glyph's upper edge is 10 points below the top, as 42 less 32.
    canvas.drawImage(QPointF(10, h - 42), sheet, QRectF(36.0 * glyph_, 0, 30, 32));
  }
}

// Stores a lower-left corner in each visible card. Cards below the first visible one keep their
// old values, so code that reads left() and top() must keep to the visible range. With small cards
// in a view 425 high the first card sits at y 300, and a face-down card with step 8 puts the next
// at 292.
void CardPileView::layOutCards() {
  calcOffsets();
  const bool stock = pileType_ == CardPileTypeStock;
  double x = 0, y = height() - cardSize_.height();
  const auto& cards = cardPile_->cards();
  for (int i = firstVisibleIndex(); i < cardPile_->cardCount(); ++i) {
    Card* card = cards[i].get();
    card->setLeft(static_cast<float>(x));
    card->setTop(static_cast<float>(y));
    // The step follows the card just placed, not the next one, which matches how calcOffsets
    // counts upSteps and downSteps.
    if (card->faceUp() || stock) {
      x += calcXOffset_;
      y -= calcYOffset_;
    } else {
      y -= calcDownStep_;
    }
  }
}

void CardPileView::drawRect(platform::Canvas& canvas) {
  const int n = cardPile_->cardCount();
  drawMarksAndLabel(canvas, n);
  layOutCards();

  // Close steps draw the pile stacked: outlines where the place moved by 2
  // points or more, and the top card once, in full, at the last of them.
  const bool stacked = calcXOffset_ <= 2 && calcYOffset_ <= 2;
  // Far enough away that the first visible card passes the distance test below and gets an
  // outline, which gives the top card a place even in a pile of one.
  QPointF lastOutline(-1000, -1000);
  const Card* remembered = nullptr;
  const auto& cards = cardPile_->cards();
  for (int i = firstVisibleIndex(); i < n; ++i) {
    const Card* card = cards[i].get();
    const QPointF at(card->left(), card->top());
    if (!stacked) {
      card->drawCardAt(canvas, at);
    } else {
      // With x and y steps of 0.5 the distance reaches 2 at every fourth card, so cards 0, 4 and 8
      // get outlines and those between are skipped.
      if (at.x() - lastOutline.x() >= 2 || lastOutline.y() - at.y() >= 2) {
        card->drawOutlineAt(canvas, at);
        lastOutline = at;
      }
      remembered = card;
    }
  }
  if (stacked && remembered) remembered->drawCardAt(canvas, lastOutline);
  // The peeked card is drawn a second time, after the others, so it covers the cards that overlap
  // it.
  if (shiftToDrawFront_ && clickedCard_) clickedCard_->drawCardAt(canvas, QPointF(clickedCard_->left(), clickedCard_->top()));
}

// Searches from the top card down, so where cards overlap the uppermost one wins. It relies on the
// places stored by the last layout, and returns null when the point lies on no visible card.
CardPtr CardPileView::findCardAtPoint(const QPointF& point) const {
  const auto& cards = cardPile_->cards();
  for (int i = cardPile_->cardCount() - 1; i >= firstVisibleIndex(); --i) {
    if (views::rectHoldsPoint(getRectForCard(cards[i]), point)) return cards[i];
  }
  return nullptr;
}

// A null card gives a card-sized rectangle at the view's lower-left corner.
QRectF CardPileView::getRectForCard(const CardPtr& card) const {
  if (!card) return QRectF(QPointF(0, 0), cardSize_);
  return QRectF(QPointF(card->left(), card->top()), cardSize_);
}

// The shadow fills the image except for 5 points at the left and the top, so it shows to the right
// of the cards and below them. The cards go down by the same squeezed steps as in the pile: three
// cards with a step of 20 stand at y 45, 25 and 5.
void CardPileView::drawDragCard(platform::Canvas& canvas) {
  const qreal w = dragImageRect_.width(), h = dragImageRect_.height();
  const QImage& shadow = pileImage(CardDragShadow);
  if (!shadow.isNull() && w > 5 && h > 5) {
    canvas.painter().drawImage(canvas.toQt(QRectF(5, 0, w - 5, h - 5)), shadow);
  }
  const int k = dragCardPile_->cardCount();
  double x = 0, y = 5 + (k - 1) * static_cast<double>(calcYOffset_);
  for (const CardPtr& card : dragCardPile_->cards()) {
    card->drawCardAt(canvas, QPointF(x, y));
    x += calcXOffset_;
    y -= calcYOffset_;
  }
}

QImage CardPileView::makeDragImage() {
  const qreal dpr = devicePixelRatioF();
  // Rounded up so that no edge is lost at a fractional scale: 85 points at 1.5 are 127.5 and
  // become 128 pixels. The device pixel ratio set below lets the painting go on in points.
  const QSize pixels(static_cast<int>(std::ceil(dragImageRect_.width() * dpr)),
                     static_cast<int>(std::ceil(dragImageRect_.height() * dpr)));
  if (pixels.isEmpty()) return QImage();
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  platform::Canvas canvas(painter, dragImageRect_.height());
  drawDragCard(canvas);
  return image;
}

void CardPileView::resetCursorRects() { setCursor(InputState::matchIsActive() ? Qt::OpenHandCursor : Qt::ArrowCursor); }

void CardPileView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  platform::Canvas canvas(painter, height());
  drawRect(canvas);
}

// ------------------------------------------------------------------ delegate

void CardPileView::setDelegate(CardPileViewDelegate* delegate) {
  // The capabilities are read once, here; a delegate whose abilities change must be set again. A
  // null delegate clears the flags, so the flag tests fail for it.
  delegate_ = delegate;
  delegateFlags_ = 0;
  if (!delegate) return;
  const int known = CardPileDelegateClickedCard | CardPileDelegateDraggedPile | CardPileDelegateCanAcceptPile |
                    CardPileDelegateAcceptPile | CardPileDelegateDoubleClickedCard |
                    CardPileDelegateOptionClickedCard | CardPileDelegateCanMatchCard;
  delegateFlags_ = delegate->delegateCapabilities() & known;
}

// The pile comes from the view the delegate names as the drag view. An empty drag pile is reported
// as null, so callers have one case to test.
CardPile* CardPileView::dragPileForDrop() const {
  if (!delegate_) return nullptr;
  CardPileView* source = delegate_->getDragView();
  if (!source) return nullptr;
  CardPile* pile = source->getDragCardPile();
  if (!pile || pile->cardCount() == 0) return nullptr;
  return pile;
}

// ------------------------------------------------------------------ the mouse
// The rules for what arrives when: views/InputState.h.

void CardPileView::mousePressEvent(QMouseEvent* event) { pressEvent(event, false); }

// Qt sends the second press of a double click as this event in place of a press, so both handlers
// lead to pressEvent.
void CardPileView::mouseDoubleClickEvent(QMouseEvent* event) { pressEvent(event, true); }

void CardPileView::pressEvent(QMouseEvent* event, bool doubleClickEvent) {
  if (event->button() == Qt::LeftButton) {
    QPointer<CardPileView> guard(this);
    if (!InputState::pressArrives() || !guard) return;
    InputState::Operation handling;
    mouseDown(event, InputState::countClick(event, doubleClickEvent));
  } else if (event->button() == Qt::RightButton) {
    InputState::Operation handling;
    InputState::countClick(event, doubleClickEvent);
    rightMouseDown(event);
  }
}

void CardPileView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  InputState::Operation handling;
  InputState::State& input = InputState::state();
  if (input.pendingPress == this) {
    // Cleared before beginDrag so that one press starts at most one drag; the same motion then
    // goes on to mouseDragged.
    input.pendingPress = nullptr;
    QPointer<CardPileView> guard(this);
    beginDrag();
    if (!guard) return;
  }
  mouseDragged(event);
}

void CardPileView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  InputState::Operation handling;
  InputState::State& input = InputState::state();
  if (input.pendingPress == this) input.pendingPress = nullptr;  // the press ends without a drag
  mouseUp(event);
}

// Decides what a left press means: a Shift peek, a double, Ctrl or Alt click, or a plain click
// that may grow into a drag. What the last gesture left in the target and card fields is reset
// first, because the delegate calls and the later motion work from it.
void CardPileView::mouseDown(QMouseEvent* event, int eventClickCount) {
  if (InputState::isMouseDisabled() || InputState::isAnimating()) return;
  InputState::State& input = InputState::state();
  targetView_ = nullptr;
  targetCard_ = nullptr;
  dragIndex_ = -1;
  pressPoint_ = views::fromQtPoint(this, event->position());
  clickedCard_ = findCardAtPoint(pressPoint_);

  const Qt::KeyboardModifiers mods = event->modifiers();
  if (mods & Qt::ShiftModifier) {
    if (clickedCard_ && clickedCard_->faceUp()) {
      shiftToDrawFront_ = true;
      input.peekingView = this;
      update();
    }
    // A peek leaves here without a pending press, so moving the mouse during it starts no drag.
    return;
  }

  Preferences* prefs = Preferences::sharedPreferences();
  QPointer<CardPileView> guard(this);
  // A callback that opened a modal window (an alert, a sheet, a dialog)
  // took the rest of the press with it: its release went to that window.
  const unsigned long ended = InputState::gesturesEnded();
  // A stock or grid cell reports a press even on its empty place; the delegate is then given a
  // null card.
  if (clickedCard_ || pileType_ == CardPileTypeStock || pileType_ == CardPileTypeGridCell) {
    const bool command = mods & Qt::ControlModifier;
    const bool option = mods & Qt::AltModifier;
    // clickCount_ is 1 after a press that reached beginDrag and 0 after one that did not. A second
    // press with count 2 is therefore a double click after a plain click (2 - 0), but a plain
    // click after a drag (2 - 1). With one-click moves on, the double click makes no call here and
    // goes on to the drag decision.
    if (eventClickCount - clickCount_ == 2 && (delegateFlags_ & CardPileDelegateDoubleClickedCard)) {
      if (!prefs->getOneClickMoves()) {
        delegate_->doubleClickedCard(clickedCard_, this);
        if (guard) clickedCard_ = nullptr;
        return;
      }
    } else if (eventClickCount < 2 && command) {
      if (delegateFlags_ & CardPileDelegateDoubleClickedCard) {
        delegate_->doubleClickedCard(clickedCard_, this);
        if (guard) clickedCard_ = nullptr;
        return;
      }
    } else if (eventClickCount < 2 && option) {
      if (delegateFlags_ & CardPileDelegateOptionClickedCard) {
        delegate_->optionClickedCard(clickedCard_, this);
        if (guard) clickedCard_ = nullptr;
        return;
      }
    } else if (delegateFlags_ & CardPileDelegateClickedCard) {
      delegate_->clickedCard(clickedCard_, this);
      if (!guard) return;
      // The press is dropped here, before it could become pending or start a drag whose release
      // would not arrive.
      if (InputState::gesturesEnded() != ended) {
        clickedCard_ = nullptr;
        clickCount_ = 0;
        return;
      }
    }
  }
  clickCount_ = 0;

  // The drag decision: at once with smart dragging and one-click moves, else
  // at the first motion with the button down (a release ends the press).
  if (prefs->getSmartDragging() && prefs->getOneClickMoves()) {
    beginDrag();
  } else {
    input.pendingPress = this;
  }
}

// Lifts the clicked card, with whatever cards the delegate adds to it, and shows them as the drag
// image. It runs within the press or at the first motion, so the click's own callback may already
// have changed the pile. The cards stay in the pile until draggingBeganAt, which lets a drag
// called off earlier end by emptying the drag pile.
void CardPileView::beginDrag() {
  clickCount_ = 1;
  dragCardPile_->empty();
  if (pileType_ == CardPileTypePyramid && clickedCard_) {
    // In a pyramid the press point is tested again: the drag goes on only if the same card is
    // still found there and it is not a nil card.
    CardPtr now = findCardAtPoint(pressPoint_);
    if (now != clickedCard_ || CardPile::isNilCard(now.get())) clickedCard_ = nullptr;
  }
  // The press's click may have moved the card away (a one-click move): a
  // card this pile no longer holds is not dragged from it.
  if (clickedCard_ && cardPile_->indexOfCard(clickedCard_) < 0) clickedCard_ = nullptr;
  if (!clickedCard_ || !delegate_ || !(delegateFlags_ & CardPileDelegateDraggedPile)) return;

  InputState::State& input = InputState::state();
  input.dragging = true;
  dragImageRect_ = getRectForCard(clickedCard_);
  QPointer<CardPileView> guard(this);
  const unsigned long ended = InputState::gesturesEnded();
  const bool lifted = delegate_->draggedPile(dragCardPile_.get(), this);
  if (!guard) return;
  if (InputState::gesturesEnded() != ended) {
    // Called off before any card left the pile.
    input.dragging = false;
    dragCardPile_->empty();
    return;
  }
  // From here until its release, the drag can be ended (its cards put back).
  input.draggingView = this;
  // After a refusal input.dragging stays set, so the release still takes the drag branch of
  // mouseUp and ends the gesture there. No image is made.
  if (!lifted) return;

  const int k = std::max(1, dragCardPile_->cardCount());
  // Room below the clicked card for the other cards and the shadow. Three small cards with a y
  // step of 20 and no x step, lifted at (0, 200), give 45: the rectangle becomes (0, 155) with
  // size 85 by 170, and its top edge stays at 325.
  const double grow = (k - 1) * static_cast<double>(calcYOffset_) + 5;
  dragImageRect_ = QRectF(dragImageRect_.x(), dragImageRect_.y() - grow,
                          dragImageRect_.width() + (k - 1) * static_cast<double>(calcXOffset_) + 5,
                          dragImageRect_.height() + grow);
  QImage image = makeDragImage();
  BackgroundView* t = table();
  const QRectF tableRect = t ? views::convertRect(dragImageRect_, this, t) : dragImageRect_;
  if (t) t->setDragImage(image, tableRect);
  const QPointF pressInTable = t ? views::convertPoint(pressPoint_, this, t) : pressPoint_;
  // Distance from the image's corner to the pointer, kept through the drag. A corner at (100, 200)
  // and a press at (130, 260) give (30, 60); with the pointer at (180, 300) the corner moves to
  // (150, 240).
  dragImageOffset_ = pressInTable - QPointF(tableRect.x(), tableRect.y());

  // The cards leave the pile before startDrag, so the delegate sees the pile without them.
  draggingBeganAt(pressPoint_);
  delegate_->startDrag(dragCardPile_.get());
  if (!guard || InputState::gesturesEnded() != ended) return;
  if (targetView_ && !input.matchActive) {
    input.matchActive = true;
    if (t) t->resetCursorRects();
  }
}

// Needs a table, because the image and the search for a target work in table coordinates. The
// answer of the drop test is not used here: a match shows in targetView_.
void CardPileView::mouseDragged(QMouseEvent* event) {
  InputState::State& input = InputState::state();
  if (!input.dragging || input.mouseDisabled) return;
  BackgroundView* t = table();
  if (!t) return;
  const QPointF p = views::convertPoint(views::fromQtPoint(this, event->position()), this, t);
  draggingLocation_ = p;
  if (DragImageView* imageView = t->getDragImageView()) imageView->setFrameOrigin(p - dragImageOffset_);

  // Back to front, the first view under the pointer receives the drop test;
  // the source itself only when it is a pyramid.
  QWidget* candidate = t->firstSubviewAt(p, pileType_ == CardPileTypePyramid ? nullptr : this);
  // Only the frontmost candidate of that search is asked; when it is not a pile view, no drop test
  // is made for this motion.
  if (auto* pile = qobject_cast<CardPileView*>(candidate)) {
    QPointer<CardPileView> guard(this);
    pile->_draggingEntered(this);
    // The drop test runs delegate code, which may have ended the drag or removed this view, so
    // both are checked before members are read again.
    if (!guard || !input.dragging) return;
  }
  if (targetView_ && !input.matchActive) {
    input.matchActive = true;
    t->resetCursorRects();
  }
}

// Ends a peek or a drag, then the match cursor. Releases during an animation are ignored, which
// matters because waitForDragFlight keeps handling events while this method is still running.
void CardPileView::mouseUp(QMouseEvent*) {
  InputState::State& input = InputState::state();
  if (input.animating || input.mouseDisabled) return;
  QPointer<CardPileView> guard(this);
  if (shiftToDrawFront_) {
    shiftToDrawFront_ = false;
    if (input.peekingView == this) input.peekingView = nullptr;
    update();
  } else if (input.dragging) {
    // This release finishes the drag: nothing may call it off from here on,
    // and the drag is over however the release ends (this view may go
    // during its flight).
    struct DragEnds {
      // Works on the shared state and no member, since it also runs on the early returns taken
      // when this view is gone.
      ~DragEnds() { InputState::state().dragging = false; }
    } ends;
    if (input.draggingView == this) input.draggingView = nullptr;
    if (targetView_) {
      // Held in a guarded local because the target may disappear while the flight is waited for.
      QPointer<CardPileView> target = targetView_;
      animateDragCompletion();
      waitForDragFlight();
      if (!guard) return;
      // Called after the landing and before the image is hidden, so the image stays up until the
      // delegate has had its chance to take the cards; a pyramid's flight hides it on landing.
      if (target) target->prepareForDragOperation(this);
      if (!guard) return;
      if (BackgroundView* t = table()) {
        if (DragImageView* imageView = t->getDragImageView()) imageView->hide();
      }
      clickedCard_ = nullptr;
    } else {
      animateDragReturn();
      waitForDragFlight();
      if (!guard) return;
    }
    targetView_ = nullptr;
  }
  if (input.matchActive) {
    input.matchActive = false;
    resetCursors();
  }
}

// Runs the event loop in slices of 0.03 seconds until the flight's completion clears the animating
// flag. The loop uses the local table pointer and no member, as the view may be destroyed by an
// event handled here; callers check their guard afterwards.
void CardPileView::waitForDragFlight() {
  QPointer<BackgroundView> t = table();
  while (InputState::isAnimating()) {
    // A flight that no longer runs has lost its completion: nothing more
    // will land.
    if (!t || !t->isFlightRunning()) {
      InputState::clearIsAnimating();
      return;
    }
    // A wait cut short (the program closes the game or ends) lands the
    // flight at once.
    if (!platform::runEventLoopFor(0.03) && t) t->landFlight();
  }
}

// Offers a right press as an Option click or, failing that, as a double click. The double click
// also goes out for the empty place of a stock or grid cell, with a null card.
void CardPileView::rightMouseDown(QMouseEvent* event) {
  if (InputState::isMouseDisabled() || InputState::isAnimating()) return;
  targetView_ = nullptr;
  targetCard_ = nullptr;
  dragIndex_ = -1;
  pressPoint_ = views::fromQtPoint(this, event->position());
  clickedCard_ = findCardAtPoint(pressPoint_);
  // A right press on a card is also the Option click, for a delegate that
  // takes one: window managers often keep Alt+press for moving windows.
  if (clickedCard_ && (delegateFlags_ & CardPileDelegateOptionClickedCard)) {
    QPointer<CardPileView> guard(this);
    delegate_->optionClickedCard(clickedCard_, this);
    if (guard) clickedCard_ = nullptr;
    return;
  }
  if ((clickedCard_ || pileType_ == CardPileTypeStock || pileType_ == CardPileTypeGridCell) &&
      (delegateFlags_ & CardPileDelegateDoubleClickedCard)) {
    QPointer<CardPileView> guard(this);
    delegate_->doubleClickedCard(clickedCard_, this);
    if (guard) clickedCard_ = nullptr;
  }
}

// -------------------------------------------------------------- drag and drop

void CardPileView::draggingBeganAt(const QPointF&) {
  // The drag pile still holds these cards, so they are not lost when they leave this pile.
  for (const CardPtr& card : dragCardPile_->cards()) cardPile_->removeCard(card);
  update();
}

// Without a deposit the cards go back in the order of the drag pile, which restores their
// stacking. In both cases the clicked card and the target are forgotten.
void CardPileView::draggingEndedAt(const QPointF&, bool deposited) {
  if (!deposited) {
    for (const CardPtr& card : dragCardPile_->cards()) {
      // A bouquet card goes back to its own place; a place the pile no longer
      // has puts it on top.
      if (pileType_ == CardPileTypeBouquet && card->pos() >= 0 && card->pos() <= cardPile_->cardCount()) {
        cardPile_->insertCard(card, card->pos());
      } else {
        cardPile_->addCard(card);
      }
    }
    // Once this is empty, a second call puts no card back twice.
    dragCardPile_->empty();
    // Painted at once instead of at the next event loop pass, because callers have already hidden
    // the drag image and the cards would otherwise be missing for a moment.
    repaint();
  }
  clickedCard_ = nullptr;
  targetView_ = nullptr;
}

// Called on the view under the pointer, with the view the drag came from as source.
bool CardPileView::_draggingEntered(CardPileView* source) {
  if (!delegate_ || !(delegateFlags_ & CardPileDelegateCanAcceptPile)) return false;
  // Nothing to test when no drag pile holds a card (a refused drag, or no
  // drag yet in this window).
  CardPile* pile = dragPileForDrop();
  if (!pile) return false;
  return delegate_->canAcceptPile(pile, source, this);
}

bool CardPileView::prepareForDragOperation(CardPileView*) {
  if (delegate_ && (delegateFlags_ & CardPileDelegateAcceptPile)) {
    if (CardPile* pile = dragPileForDrop()) delegate_->acceptPile(pile, this);
  }
  dragCardPile_->empty();
  return true;
}

// Gives the table point for the drag image's lower-left corner, which lies 5 points plus (count -
// 1) steps below the first dragged card. For three cards with a y step of 20 onto a top card at
// 200 in a frame at y 50, that is 50 + 200 - 60 - 5 = 185, so the first card lands at 230, one
// step below the top card. On an empty pile the first card lands in the top place, and in a
// pyramid the image goes to the partner card's own corner.
QPointF CardPileView::dropDestination(const CardPileView* target, int count) const {
  const QRectF tf = target->frame();
  if (target->pileType() == CardPileTypePyramid) {
    const CardPtr partner = target->targetCard_;
    if (partner) return QPointF(tf.x() + partner->left(), tf.y() + partner->top());
    return QPointF(tf.x(), tf.y());
  }
  const CardPtr top = target->cardPile()->topCard();
  if (top) {
    return QPointF(tf.x() + top->left() + target->getXOffset(),
                   tf.y() + top->top() - count * static_cast<double>(target->getYOffset()) - 5);
  }
  return QPointF(tf.x(), tf.y() + tf.height() - cardSize_.height() -
                             (count - 1) * static_cast<double>(target->getYOffset()) - 5);
}

void CardPileView::animateDragCompletion() {
  InputState::setIsAnimating();
  BackgroundView* t = table();
  CardPileView* target = targetView_;
  DragImageView* imageView = t ? t->getDragImageView() : nullptr;
  if (!target || !imageView) {
    if (imageView) imageView->hide();
    // Clearing the flag here lets waitForDragFlight return at once, as no flight was started.
    InputState::clearIsAnimating();
    return;
  }
  const bool pyramid = target->pileType() == CardPileTypePyramid;
  QPointer<DragImageView> image(imageView);
  // The completion captures the guarded image and not this view, for the view may be gone when the
  // flight lands.
  t->moveDragImage(dropDestination(target, dragCardPile_->cardCount()), _duration, [image, pyramid] {
    if (pyramid && image) image->hide();
    InputState::clearIsAnimating();
  });
}

void CardPileView::animateDragReturn() {
  InputState::setIsAnimating();
  BackgroundView* t = table();
  QPointer<CardPileView> self(this);
  QPointer<DragImageView> image(t ? t->getDragImageView() : nullptr);
  auto done = [self, image] {
    if (image) image->hide();
    if (self) self->draggingEndedAt(self->draggingLocation_, false);
    // Cleared last: this flag releases waitForDragFlight, and by then the cards are back in the
    // pile.
    InputState::clearIsAnimating();
  };
  if (!t || !image) {
    // With no table or image there is nothing to fly, so the same ending runs directly and the
    // cards still return.
    done();
    return;
  }
  // The rectangle is converted anew because dragImageRect_ is in this view's coordinates, while
  // the flight needs the table's.
  const QRectF home = views::convertRect(dragImageRect_, this, t);
  t->moveDragImage(QPointF(home.x(), home.y()), _duration, done);
}
