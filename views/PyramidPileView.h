#pragma once
// The view of a pyramid: 28 slots in seven rows of 1 to 7 overlapping cards.
// The pile is positional: slot k is index k of the card pile, and an empty
// slot holds the shared placeholder card (CardPile::getNilCard). A card's
// slot is its pos and its row the triangular row of that slot. The card in
// slot p of row r is covered by the cards in slots p + r + 1 and p + r + 2 of
// the row below; only uncovered cards may be paired.
//
// xOffset is the gap between neighbouring cards of a row; yOffset is added to
// half a card height to give the distance between rows (the games use 8 and
// -15 with 7 rows).
//
// Coordinates as in every pile view: lower-left origin, y upward.
#include "views/CardPileView.h"

class PyramidPileView : public CardPileView {
  Q_OBJECT

 public:
  static constexpr int kSlots = 28;

  explicit PyramidPileView(QWidget* parent = nullptr);
  PyramidPileView(const QRectF& frame, QWidget* parent);

  // Stores the number of rows and sizes the view to them.
  void setRows(int rows);
  int getRows() const { return rows_; }
  // Sets the view's size from the card size, rows and offsets, keeping its
  // origin (its bottom edge):
  //   width  = cw * R + xOffset * (R - 1)
  //   height = ch + ch / 2 * (R - 1) + yOffset * (R - 1) + 10
  void calcPyramidSize();
  // The triangular row of a slot: 0 for 0, 1 for 1-2, 2 for 3-5 ...
  static int getRow(int slot);

  // Whether a card of a slot is covered by a card of the row below; while
  // dragging, the card being dragged (dragIndex) still covers its parents.
  bool isCardCovered(const CardPtr& card, bool whileDragging) const;
  // The slot of the card being dragged, -1 when none.
  int dragIndex() const { return dragIndex_; }
  void clearDragIndex() { dragIndex_ = -1; }

  // Records where the card of each slot lies, row by row.
  void layOutCards() override;
  // Lays the slots out and draws their cards; empty slots draw nothing.
  void drawRect(platform::Canvas& canvas) override;
  // The frontmost card (lower rows first) whose last drawn rectangle holds the
  // point; empty slots are skipped.
  CardPtr findCardAtPoint(const QPointF& point) const override;

  // The dragged cards leave their slots (dragIndex names the slot).
  void draggingBeganAt(const QPointF& point) override;
  // Not deposited: each dragged card goes back into its own slot. Always:
  // clickedCard becomes nullptr (targetView and dragIndex stay).
  void draggingEndedAt(const QPointF& point, bool deposited) override;
  // The drop test on the pyramid under the pointer: the delegate's
  // canMatchCard (never canAcceptPile).
  bool _draggingEntered(CardPileView* source) override;

 private:
  // The card in a slot; nullptr for the placeholder and for a slot out of range.
  CardPtr cardInSlot(int slot) const;

  int rows_ = 0;
};
