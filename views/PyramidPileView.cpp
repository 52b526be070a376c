/*
 * Shows a pile as a triangle of overlapping rows, each one card longer than the row above. The
 * pile is a fixed run of slots, with a shared nil card in every empty one, so a slot's index alone
 * gives its place. Layout records each real card's position, and drawing and the hit test work
 * from those records. A drag swaps the lifted cards for placeholders, and a failed drop puts them
 * back by their pos().
 */
#include "views/PyramidPileView.h"

#include <cmath>

#include "platform/Canvas.h"
#include "views/ViewGeometry.h"

namespace {

// The whole number nearest to v, halves away from zero.
double nearest(double v) { return std::round(v); }

void fillWithPlaceholders(CardPile& pile) {
  pile.empty();
  const CardPtr nil = CardPile::getNilCard();
  for (int i = 0; i < PyramidPileView::kSlots; ++i) pile.addCard(nil);
}

}  // namespace

PyramidPileView::PyramidPileView(QWidget* parent) : CardPileView(parent) {
  cardPile_ = std::make_unique<CardPile>(kSlots);
  fillWithPlaceholders(*cardPile_);
}

PyramidPileView::PyramidPileView(const QRectF& frame, QWidget* parent) : CardPileView(frame, parent) {
  cardPile_ = std::make_unique<CardPile>(kSlots);
  fillWithPlaceholders(*cardPile_);
}

// Set the card size and fan offsets first: the frame is computed from their values at this call.
void PyramidPileView::setRows(int rows) {
  rows_ = rows;
  calcPyramidSize();
}

// With 80 x 125 cards, 7 rows and zero offsets the frame is 560 x 510: 125 + 6 * 62.5 + 10.
void PyramidPileView::calcPyramidSize() {
  const double cw = cardSize_.width(), ch = cardSize_.height();
  const int r = rows_;
  const double w = cw * r + static_cast<double>(xOffset_) * (r - 1);
  const double h = ch + (ch / 2) * (r - 1) + static_cast<double>(yOffset_) * (r - 1) + 10;
  views::setFrameSizeOf(this, QSizeF(std::max(0.0, w), std::max(0.0, h)));
}

// Takes off row lengths 1, 2, 3... while they fit: slot 4 leaves 3, then 1, which is less than 3,
// so it is in row 2.
int PyramidPileView::getRow(int slot) {
  int row = 0;
  for (int remainder = slot, step = 1; remainder - step >= 0; remainder -= step, ++step) ++row;
  return row;
}

// An index out of range and a placeholder both give nullptr, so callers need one test.
CardPtr PyramidPileView::cardInSlot(int slot) const {
  CardPtr card = slot >= 0 && slot < cardPile_->cardCount() ? cardPile_->cardAtIndex(slot) : nullptr;
  return CardPile::isNilCard(card) ? nullptr : card;
}

bool PyramidPileView::isCardCovered(const CardPtr& card, bool whileDragging) const {
  if (!card) return false;
  const int p = card->pos(), r = card->row();
  if (r >= rows_ - 1) return false;
  // The two slots overlapping this one from the next row: slot 4 in row 2 gives 7 and 8.
  const int left = p + r + 1, right = p + r + 2;
  if (cardInSlot(left) || cardInSlot(right)) return true;
  // A lifted card's slot already holds a placeholder, so its index is compared instead.
  if (whileDragging && (dragIndex_ == left || dragIndex_ == right)) return true;
  return false;
}

void PyramidPileView::layOutCards() {
  const double cw = cardSize_.width(), ch = cardSize_.height();
  const double w = width(), h = height();
  const double rowStep = nearest(ch / 2 + static_cast<double>(yOffset_));
  double x0 = nearest(w / 2 - cw / 2);
  double x = x0;
  int currentRow = 0;
  const int slotCount = std::min(kSlots, cardPile_->cardCount());
  for (int k = 0; k < slotCount; ++k) {
    const int r = getRow(k);
    if (r != currentRow) {
      currentRow = r;
      x0 -= nearest(cw / 2 + static_cast<double>(xOffset_) / 2);
      x = x0;
    } else if (currentRow > 0) {
      x += cw + static_cast<double>(xOffset_);
    }
    // x has already advanced, so an empty slot keeps its gap.
    const CardPtr card = cardInSlot(k);
    if (!card) continue;
    card->setLeft(static_cast<float>(x));
    card->setTop(static_cast<float>(h - ch - r * rowStep));
  }
}

void PyramidPileView::drawRect(platform::Canvas& canvas) {
  layOutCards();
  const int slotCount = std::min(kSlots, cardPile_->cardCount());
  for (int k = 0; k < slotCount; ++k) {
    if (const CardPtr card = cardInSlot(k)) card->drawCardAt(canvas, QPointF(card->left(), card->top()));
  }
  // Drawn a second time, last, to lie above the cards that overlap it.
  if (shiftToDrawFront_ && clickedCard_ && !CardPile::isNilCard(clickedCard_)) {
    clickedCard_->drawCardAt(canvas, QPointF(clickedCard_->left(), clickedCard_->top()));
  }
}

CardPtr PyramidPileView::findCardAtPoint(const QPointF& point) const {
  const int last = std::min(kSlots, cardPile_->cardCount()) - 1;
  const int first = maxVisibleCards_ < kSlots ? kSlots - maxVisibleCards_ : 0;
  // Backwards, because later slots are drawn over earlier ones.
  for (int k = last; k >= first; --k) {
    const CardPtr card = cardInSlot(k);
    if (card && views::rectHoldsPoint(getRectForCard(card), point)) return card;
  }
  return nullptr;
}

void PyramidPileView::draggingBeganAt(const QPointF&) {
  for (const CardPtr& card : dragCardPile_->cards()) {
    const int index = cardPile_->indexOfCard(card);
    if (index < 0) continue;
    dragIndex_ = index;
    // Replaced, not removed, so the other cards keep their indexes.
    cardPile_->setToNil(index);
  }
  repaint();
}

void PyramidPileView::draggingEndedAt(const QPointF&, bool deposited) {
  if (!deposited) {
    for (const CardPtr& card : dragCardPile_->cards()) {
      // Relies on pos() still naming the slot the card was lifted from.
      if (card->pos() >= 0 && card->pos() < cardPile_->cardCount()) cardPile_->setToCard(card, card->pos());
    }
    dragCardPile_->empty();
    repaint();
  }
  clickedCard_ = nullptr;
}

bool PyramidPileView::_draggingEntered(CardPileView* source) {
  // Without the capability bit every drop is refused.
  if (!delegate_ || !(delegateFlags_ & CardPileDelegateCanMatchCard)) return false;
  // Nothing to match when no drag pile holds a card (a refused drag).
  CardPile* pile = dragPileForDrop();
  if (!pile) return false;
  return delegate_->canMatchCard(pile, source, this);
}
