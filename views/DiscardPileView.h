#pragma once
// The view of a waste pile: only the last few cards show (maxVisibleCards),
// 20 points apart and each 2 points lower than the one before, with a 4-point
// strip of the card beneath them when more lie under; a view too small for
// that squeezes the steps so the top card still lies whole inside it.
// Everything but the layout and drawing is that of CardPileView; the fan
// steps, marks and label play no part here.
#include "views/CardPileView.h"

class DiscardPileView : public CardPileView {
  Q_OBJECT

 public:
  explicit DiscardPileView(QWidget* parent = nullptr) : CardPileView(parent) {}
  DiscardPileView(const QRectF& frame, QWidget* parent) : CardPileView(frame, parent) {}

  void layOutCards() override;
  void drawRect(platform::Canvas& canvas) override;
};
