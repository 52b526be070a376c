#pragma once
// The table of a game window: the view behind the pile views. It draws the
// table background (a colour, a gradient, a built-in picture or the user's
// picture) from a cached image, keeps the ordered list of its subviews (back
// to front) in which drop targets are looked for, hosts the drag image view
// that carries every dragged and flying card, and plays the win animation.
//
// Coordinates: origin at the lower-left corner, y upward; the frames of the
// pile views and of the drag image view are in these coordinates.
//
// Main thread only.
#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <climits>
#include <functional>

namespace platform {
class Canvas;
}
class CardPileView;
class QPropertyAnimation;

// The image view above the piles that shows the dragged or flying cards.
// It lets every mouse event through to the views beneath it.
class DragImageView : public QWidget {
  Q_OBJECT
  // The frame's lower-left corner in the table's coordinates; flights animate
  // this property.
  Q_PROPERTY(QPointF frameOrigin READ frameOrigin WRITE setFrameOrigin)

 public:
  explicit DragImageView(QWidget* parent = nullptr);

  void setImage(const QImage& image);
  const QImage& image() const { return image_; }
  QPointF frameOrigin() const;
  void setFrameOrigin(const QPointF& origin);
  QRectF frame() const;
  void setFrame(const QRectF& frame);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
  // The exact origin last set (the widget itself sits on whole points), and
  // the widget position it was set at.
  QPointF origin_;
  QPoint originSetAt_{INT_MIN, INT_MIN};
};

class BackgroundView : public QWidget {
  Q_OBJECT

 public:
  explicit BackgroundView(QWidget* parent = nullptr);
  ~BackgroundView() override;

  bool mouseDownCanMoveWindow() const { return false; }
  // Redraws the table and everything on it at once.
  void display();

  // The open hand over the table while a drag has a target, else the arrow;
  // then the same for every pile view on the table.
  virtual void resetCursorRects();

  // ---- Drag image ----

  // Shows the image in the drag image view with exactly that frame (table
  // coordinates) and makes it visible.
  void setDragImage(const QImage& image, const QRectF& rect);
  DragImageView* getDragImageView() const { return dragImageView_; }
  // The window layout's drag image view (a child of this table); the table
  // makes its own when none is given.
  void setDragImageView(DragImageView* view);
  // Animates the drag image view's frame origin to `origin` (table
  // coordinates) over `seconds` (scaled by the platform's time scale), then
  // runs `completion`. A flight still running is finished first (it jumps to
  // its end and its completion runs). The completion also runs when the table
  // goes away mid-flight.
  void moveDragImage(const QPointF& origin, double seconds, std::function<void()> completion);
  // A flight started by moveDragImage is running.
  bool isFlightRunning() const;
  // Lands the running flight at once: the image at its end, the completion
  // run (nothing when no flight runs).
  void landFlight();

  // ---- Subviews, back to front ----

  // Every child view except the drag image view, in the order they were
  // added (back to front). Drop targets are looked for in this order.
  QList<QWidget*> subviews() const;
  // The pile views among them, in the same order.
  QList<CardPileView*> pileViews() const;
  // The first subview in that order whose frame holds the point (table
  // coordinates), skipping `skip`; nullptr when none.
  QWidget* firstSubviewAt(const QPointF& point, const QWidget* skip) const;

  // ---- Background ----

  // Renders the cached background (a picture table's; a gradient table keeps
  // none). With force false it does nothing when the bounds equal those of
  // the last rendering.
  void drawBackground(bool force);
  // Draws the part `dirty` (table coordinates) of the table.
  virtual void drawRect(platform::Canvas& canvas, const QRectF& dirty);
  const QImage& cachedBackgroundImage() const { return cachedBackgroundImage_; }
  QRectF lastBoundsRect() const { return lastBoundsRect_; }
  // How many times the background has been rendered (drawBackground) so far.
  int renderCount() const { return renders_; }
  // The lower-left corners of the tiles that cover bounds with a picture of
  // that size, column by column from the bottom-left corner.
  static QList<QPointF> tileOrigins(const QSizeF& bounds, const QSizeF& picture);

  // ---- Win animation ----

  // Throws the cards of the given piles across the table until no pile holds
  // a card, stopAnimation, or the window closes.
  virtual void startAnimation(int numPiles, CardPileView* const* piles, QObject* sender, bool atBottom);
  // Stops a running win animation and re-renders the background cache.
  virtual void stopAnimation();
  bool isWinAnimationRunning() const { return animationRunning_; }
  float animationDelay() const { return animationDelay_; }

  // ---- Text on the table ----
  // Gives every control lying on the table the text colour that stands out
  // most from what its text is drawn on (black or white, so at least 4.5:1):
  // labels, check boxes and flat buttons the table under them, raised
  // buttons and pop-up lists their own face (while enabled). Runs by itself
  // at the first paint after the table's look or size changed.
  void colourLabels();
  // Black or white, whichever contrasts more with `colour`.
  static QColor textColourOn(const QColor& colour);
  // The contrast ratio of two colours, from 1 (the same) to 21 (black and
  // white), by their relative luminance.
  static double contrastRatio(const QColor& a, const QColor& b);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void childEvent(QChildEvent* event) override;

  QImage cachedBackgroundImage_;
  QRectF lastBoundsRect_;
  QPointer<DragImageView> dragImageView_;
  float animationDelay_ = 0.01f;
  bool animationRunning_ = false;

 private:
  // Paints the part `dirty` (table coordinates) of a gradient table.
  void paintGradient(platform::Canvas& canvas, const QRectF& dirty);
  void renderPicture(const QSizeF& size, int index);
  void finishFlight();

  // The children in the order they were added (a child is not yet a whole
  // widget when it is added, so it is kept as an object).
  QList<QPointer<QObject>> subviews_;
  QPointer<QPropertyAnimation> flight_;
  std::function<void()> flightCompletion_;
  // What the labels were last coloured for (the table's look and size).
  QString labelColourKey_;
  int renders_ = 0;
  // Set while a paint event covers whole rows of the table, in one piece.
  bool wholeRows_ = false;
};
