#pragma once
// The view of one card pile on the table: stock, waste, tableau column,
// foundation, free cell, reserve or grid cell. It fans its cards from its
// top-left corner downward, squeezes long fans so that the top card always
// lies whole inside the view, shows marks and a label
// on an empty pile, records where it drew each card (the card's left and top)
// and turns presses into callbacks to its delegate, the game controller, with
// drag and drop of cards between the pile views of one table.
//
// Coordinates: the view's own coordinates have their origin at the lower-left
// corner, y upward (views/ViewGeometry.h). A pile view is a direct child of the
// table (BackgroundView), whose coordinates are the common frame of the drag
// image, drop targets and card flights.
//
// Main thread only.
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <climits>
#include <functional>
#include <memory>

#include "cards/Card.h"
#include "cards/CardPile.h"
#include "cards/UndoPileView.h"
#include "views/CardPileViewDelegate.h"
#include "views/InputState.h"

namespace platform {
class Canvas;
}
class BackgroundView;
class QMouseEvent;

// The kind of a pile view.
enum CardPileType : int {
  CardPileTypePlain = 0,
  CardPileTypeStock = 1,
  CardPileTypeTableau = 2,
  CardPileTypeFoundation = 3,
  CardPileTypeFreeCell = 4,
  CardPileTypeBouquet = 5,
  CardPileTypePyramid = 6,
  CardPileTypeGridCell = 7,
};

class CardPileView : public QWidget, public UndoPileView {
  Q_OBJECT

 public:
  // The drag type every pile view declares (no pasteboard drag carries it).
  static constexpr const char* CardPilePBoardType = "CardPilePBoardType";

  // A view with an empty frame (a window layout places it afterwards).
  explicit CardPileView(QWidget* parent = nullptr);
  // A view with that frame in its parent's coordinates (lower-left origin).
  CardPileView(const QRectF& frame, QWidget* parent);
  ~CardPileView() override;

  // Places the view at that frame (parent coordinates, lower-left origin) and
  // gives it the default fan steps for that size: 0.5 (0.75 for large cards)
  // along each axis on which the frame is larger than a card, else 0.
  void initWithFrame(const QRectF& frame);

  // ---- Class-level state ----

  // Sets up what all pile views share (once; later calls do nothing). The
  // mark images and glyph sheets are read at their first use.
  static void initialize();
  // Forgets the loaded images, so they are read again at their next use
  // (after the bundle changed; tests).
  static void releaseClassImages();

  // Seconds of the drop and return flights and of ordinary card flights.
  static double duration();
  // The flags every pile view shares (isMouseDisabled, isDragging,
  // isAnimating and their setters), the gesture under way and the rules for
  // input: views/InputState.h.

  // ---- UndoPileView ----
  CardPile* cardPile() const override { return cardPile_.get(); }
  int tag() const override { return tag_; }
  void display() override;

  // ---- Configuration ----
  void setTag(int tag) { tag_ = tag; }
  // cardSize from the card painter's size (80 x 125 or 120 x 188; any other
  // size value leaves it unchanged).
  void setSizeDefaults();
  QSizeF cardSize() const { return cardSize_; }
  // The nominal fan steps per face-up card (x to the right, y downward); no
  // redraw.
  void setOffsetX(float x, float y);
  float getXOffset() const { return xOffset_; }
  float getYOffset() const { return yOffset_; }
  // The steps the last drawing used (after squeezing).
  float calcXOffset() const { return calcXOffset_; }
  float calcYOffset() const { return calcYOffset_; }
  // The downward step of a face-down card the last drawing used: 8 (12 for
  // large cards) unless the face-down cards alone overfill the view.
  float calcDownStep() const { return calcDownStep_; }
  // How many top cards are drawn and hit-tested (negative stored as 0).
  void setMaxVisibleCards(int count);
  int maxVisibleCards() const { return maxVisibleCards_; }
  void setDrawOutline(bool on) { drawOutline_ = on; }
  bool willDrawOutline() const { return drawOutline_; }
  // These two redraw only when the value changes.
  void setShowRecycle(bool on);
  void setShowSpace(bool on);
  bool showRecycle() const { return showRecycle_; }
  bool showSpace() const { return showSpace_; }
  void setGlyph(int value) { glyph_ = value; }
  int glyph() const { return glyph_; }
  void setShowGlyph(bool on) { showGlyph_ = on; }
  bool showGlyph() const { return showGlyph_; }
  void setPileType(int type) { pileType_ = type; }
  int pileType() const { return pileType_; }

  // The view's frame in the table's coordinates (lower-left origin).
  QRectF frame() const;
  void setFrame(const QRectF& frame);
  // The table the view lies on, or nullptr when its parent is no table.
  BackgroundView* table() const;

  // ---- Layout and drawing ----

  // Works out the steps of the fan (calcXOffset, calcYOffset, calcDownStep):
  // the nominal ones while the whole fan fits the view, else squeezed just
  // enough, to whole points, that the top card lies whole inside the view.
  // A stock pile, whose every card takes both steps, is squeezed likewise.
  void calcOffsets();
  // The index of the first card that is drawn and hit-tested: the pile's
  // last maxVisibleCards cards show.
  int firstVisibleIndex() const;
  // Works out where each visible card lies and records it as the card's
  // left and top, without drawing; the drawing and the hit test use what it
  // records. Subclasses lay out differently.
  virtual void layOutCards();
  // Lays the cards out, then draws the marks and cards of the whole view.
  // Subclasses draw differently.
  virtual void drawRect(platform::Canvas& canvas);
  // The topmost visible card whose last drawn rectangle holds the point (view
  // coordinates), or nullptr.
  virtual CardPtr findCardAtPoint(const QPointF& point) const;
  // (left, top, cardSize): where the card was last drawn.
  QRectF getRectForCard(const CardPtr& card) const;
  // Draws the drag image contents (shadow, then the drag pile fanned by the
  // calculated steps) into a canvas of the size of dragImageRect.
  virtual void drawDragCard(platform::Canvas& canvas);
  // The open hand while a drag has a target, else the arrow.
  virtual void resetCursorRects();
  bool mouseDownCanMoveWindow() const { return false; }

  // ---- Delegate and drag state ----

  // Stores the delegate (not owned) and reads its capabilities into
  // delegateFlags.
  void setDelegate(CardPileViewDelegate* delegate);
  CardPileViewDelegate* delegate() const { return delegate_; }
  int delegateFlags() const { return delegateFlags_; }
  // The card under the last press, or nullptr.
  CardPtr clickedCard() const { return clickedCard_; }
  // The pile chosen to receive the drag that started here, or nullptr.
  CardPileView* targetView() const { return targetView_; }
  void setTargetView(CardPileView* view) { targetView_ = view; }
  // The partner card in a pyramid target.
  CardPtr targetCard() const { return targetCard_; }
  void setTargetCard(const CardPtr& card) { targetCard_ = card; }
  // The cards of the drag that started here, bottom card first.
  CardPile* getDragCardPile() const { return dragCardPile_.get(); }
  // The pointer at the last drag motion, in table coordinates.
  QPointF getDraggingLocation() const { return draggingLocation_; }
  QRectF dragImageRect() const { return dragImageRect_; }
  QPointF dragImageOffset() const { return dragImageOffset_; }
  int clickCount() const { return clickCount_; }
  bool shiftToDrawFront() const { return shiftToDrawFront_; }

  // ---- Drag hooks (subclasses override some) ----

  // The cards of the drag leave the pile; the view redraws.
  virtual void draggingBeganAt(const QPointF& point);
  // Not deposited: the drag pile's cards go back into the pile. Always:
  // clickedCard and targetView become nullptr.
  virtual void draggingEndedAt(const QPointF& point, bool deposited);
  // The drop test on the pile under the pointer during a drag from source;
  // the answer is the delegate's.
  virtual bool _draggingEntered(CardPileView* source);
  // On the target after the drop flight: the delegate's acceptPile, then the
  // view's own drag pile is emptied.
  virtual bool prepareForDragOperation(CardPileView* source);
  // The return flight (cards back to the source) and the drop flight.
  virtual void animateDragReturn();
  virtual void animateDragCompletion();

  // Where the drop flight ends for a drag of `count` cards onto `target`
  // (table coordinates of the drag image's lower-left corner).
  QPointF dropDestination(const CardPileView* target, int count) const;

 protected:
  // ---- Mouse handlers (the view's press protocol) ----
  virtual void mouseDown(QMouseEvent* event, int eventClickCount);
  virtual void rightMouseDown(QMouseEvent* event);
  virtual void mouseDragged(QMouseEvent* event);
  virtual void mouseUp(QMouseEvent* event);
  // The press became a drag: the drag decision's outcome (lift the cards).
  virtual void beginDrag();
  // Runs the event loop until the drop or return flight has landed.
  void waitForDragFlight();

  // The drag pile a drop test or a drop on this view works with: the drag
  // pile of the view this view's delegate names as its drag view; nullptr when
  // there is no such view or its drag pile is empty.
  CardPile* dragPileForDrop() const;

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

  // Fields, in the order of their meaning (see the accessors above).
  QSizeF cardSize_{80, 125};
  float xOffset_ = 0;
  float yOffset_ = 0;
  float calcXOffset_ = 0;
  float calcYOffset_ = 0;
  float calcDownStep_ = 8;
  std::unique_ptr<CardPile> cardPile_;
  std::unique_ptr<CardPile> dragCardPile_;
  CardPileViewDelegate* delegate_ = nullptr;
  int delegateFlags_ = 0;
  int tag_ = 0;
  int glyph_ = 0;
  bool showGlyph_ = false;
  bool drawOutline_ = false;
  int maxVisibleCards_ = INT_MAX;
  int pileType_ = CardPileTypePlain;
  CardPtr clickedCard_;
  QPointer<CardPileView> targetView_;
  CardPtr targetCard_;
  int dragIndex_ = -1;
  bool showRecycle_ = false;
  bool showSpace_ = false;
  bool shiftToDrawFront_ = false;
  int clickCount_ = 0;
  QRectF dragImageRect_;
  QPointF dragImageOffset_;
  QPointF draggingLocation_;
  // The press point (view coordinates) of the press now being handled.
  QPointF pressPoint_;

 private:
  friend class InputState;

  void drawMarksAndLabel(platform::Canvas& canvas, int cardCount);
  QImage makeDragImage();
  // A left press or double-click event, or a right press.
  void pressEvent(QMouseEvent* event, bool doubleClickEvent);
  // The Shift peek ends (its release will not come).
  void endPeek();
  // The drag held here ends where it is: the image goes, the lifted cards
  // go back to the pile at once.
  void putBackLiftedCards();
  // The cursors of this view and of the table, after the drag's target
  // came or went.
  void resetCursors();
};
