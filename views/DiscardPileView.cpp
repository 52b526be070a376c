#include "views/DiscardPileView.h"

#include <algorithm>

#include "platform/Canvas.h"

namespace {

// With more cards than show, the one just beneath the visible ones is drawn
// first, as a narrow strip.
int firstDrawnIndex(int count, int maxVisible) { return count > maxVisible ? count - maxVisible - 1 : 0; }

}  // namespace

void DiscardPileView::layOutCards() {
  const int n = cardPile_->cardCount();
  const int first = firstDrawnIndex(n, maxVisibleCards_);
  const bool underCard = n > maxVisibleCards_;
  const int steps = n - first - 1;
  // A view too small for the steps squeezes them alike, so the top card
  // still lies whole inside it.
  const double spanX = steps <= 0 ? 0 : 20.0 * steps - (underCard ? 16 : 0);
  const double roomX = width() - cardSize_.width();
  const double scaleX = spanX > roomX ? std::max(0.0, roomX) / spanX : 1;
  const double roomY = height() - cardSize_.height();
  const double stepY = steps > 0 && 2.0 * steps > roomY ? std::max(0.0, roomY) / steps : 2;
  double x = 0, y = height() - cardSize_.height();
  const auto& cards = cardPile_->cards();
  for (int i = first; i < n; ++i) {
    cards[i]->setLeft(static_cast<float>(x));
    cards[i]->setTop(static_cast<float>(y));
    x += ((underCard && i == first) ? 4 : 20) * scaleX;
    y -= stepY;
  }
}

void DiscardPileView::drawRect(platform::Canvas& canvas) {
  layOutCards();
  const int n = cardPile_->cardCount();
  const auto& cards = cardPile_->cards();
  for (int i = firstDrawnIndex(n, maxVisibleCards_); i < n; ++i)
    cards[i]->drawCardAt(canvas, QPointF(cards[i]->left(), cards[i]->top()));
}
