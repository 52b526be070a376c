#include "views/DiscardPileView.h"

#include "platform/Canvas.h"

void DiscardPileView::drawRect(platform::Canvas& canvas) {
  const int n = cardPile_->cardCount();
  const int m = maxVisibleCards_;
  // With more cards than show, the one just beneath the visible ones is drawn
  // first, as a narrow strip.
  const bool underCard = n > m;
  const int first = underCard ? n - m - 1 : 0;
  double x = 0, y = height() - cardSize_.height();
  const auto& cards = cardPile_->cards();
  for (int i = first; i < n; ++i) {
    cards[i]->setLeft(static_cast<float>(x));
    cards[i]->setTop(static_cast<float>(y));
    cards[i]->drawCardAt(canvas, QPointF(x, y));
    x += (underCard && i == first) ? 4 : 20;
    y -= 2;
  }
}
