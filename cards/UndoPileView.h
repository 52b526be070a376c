#pragma once
// What the undo history needs of a pile view. The pile view widget
// (views/CardPileView) implements it, so the model never sees a widget.
//
// An undo entry names the view the cards left and the view they went to; an
// undo moves the cards between the views' piles; the saved game names the
// views by their tags; after an undo the game redraws the selected views.

class CardPile;

class UndoPileView {
 public:
  virtual ~UndoPileView() = default;

  // The pile the view shows, index 0 the bottom card; never null once the
  // view exists.
  virtual CardPile* cardPile() const = 0;

  // The view's number in the saved game (given while saving and restoring).
  virtual int tag() const = 0;

  // Redraws the view at once.
  virtual void display() = 0;

 protected:
  UndoPileView() = default;
  UndoPileView(const UndoPileView&) = default;
  UndoPileView& operator=(const UndoPileView&) = default;
};
