#pragma once
// The win animation of a table: one card at a time, the source piles taken in
// turn, each pile's top card is thrown sideways, falls, bounces on the bottom
// of the table and leaves it at the left or right edge, after which the next
// card is thrown. Every tick draws the card again without erasing, so each
// card leaves a trail of copies of itself; the trails are kept in an image on
// a transparent overlay above the piles that lets the mouse through and goes
// away when the animation stops. A card that leaves the table is removed from
// its pile.
//
// The animation belongs to its table (a child object of the BackgroundView,
// made on first use); BackgroundView::startAnimation and stopAnimation are its
// entry points. It runs on one repeating 0.01 s timer until every source pile
// is empty, the window closes or a new deal starts.
//
// Positions are in window coordinates with y upward: x as in the table (the
// table's left edge is taken as the window's left edge), y the table's y plus
// the height of the table's bottom edge above the window's bottom edge.
//
// The random values come from the C library's rand(), reseeded from the clock
// at each start after the first card has been picked.
//
// Main thread only.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <array>

#include "cards/Card.h"

class BackgroundView;
class CardPileView;
class QTimer;

// The transparent view above the piles that shows the trails. It covers the
// table's bounds and keeps every card drawn into it until it goes away.
class WinTrailsOverlay : public QWidget {
  Q_OBJECT

 public:
  explicit WinTrailsOverlay(BackgroundView* table);

  // Covers the table's bounds again after a resize; the trails drawn so far
  // keep their places (table coordinates, lower-left origin).
  void fitToTable();
  // Draws the part `source` of the card's face (card coordinates, lower-left
  // origin) with its lower-left corner at `at` (table coordinates) into the
  // trails and shows that part of the view anew.
  void drawCard(const Card& card, const QRectF& source, const QPointF& at);
  // The trails drawn so far (transparent where nothing was drawn).
  const QImage& trails() const { return trails_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage trails_;
};

class WinAnimation : public QObject {
  Q_OBJECT

 public:
  // The most source piles one animation holds.
  static constexpr int kMaxSourcePiles = 52;

  // The table's animation, made on first use (owned by the table); find
  // answers nullptr while none has been made.
  static WinAnimation* of(BackgroundView* table);
  static WinAnimation* find(const BackgroundView* table);

  explicit WinAnimation(BackgroundView* table);
  ~WinAnimation() override;

  // Throws the cards of the first numPiles views of `piles`. Answers whether
  // the timer now runs: not when no pile holds a card, and not when more
  // piles are given than the animation holds (or a negative count), which is
  // refused and changes nothing. A start while an animation runs replaces it.
  bool startAnimation(int numPiles, CardPileView* const* piles, QObject* sender, bool atBottom);
  // Stops the timer and removes the overlay with its trails; nothing when not
  // running. (The table's stopAnimation also re-renders its background.)
  void stopAnimation();
  bool isRunning() const;

  // Picks the next card from the source piles in turn and gives it its start
  // values. `fromTimer` is false for the first card of a start. When no pile
  // holds a card the running animation ends through the table's
  // stopAnimation and nothing is picked; the answer is whether a card was.
  bool getNextCard(bool fromTimer);
  // One tick: draws the card in flight, moves it, bounces it on the floor;
  // once it has left the table it leaves its pile and the next card is
  // picked.
  void animationLoop();

  // ---- State (read by tests and benchmarks) ----

  // The motion of the card in flight, window coordinates, points per tick.
  struct Motion {
    float drawAtX = 0, drawAtY = 0;
    float velocityX = 0;  // negative to the left
    float velocityY = 0;  // positive downward
    float accelY = 0;     // added to velocityY every tick
    float maxY = 0;       // the highest drawAtY since the start or the last normal bounce
    float XLossFactor = 0, YLossFactor = 0;
  };
  Motion motion() const;
  // Replaces the motion of the card in flight (tests: set up a bounce).
  void setMotionForTesting(const Motion& motion);
  float startX() const { return startX_; }
  float startY() const { return startY_; }
  float toolbarHeight() const { return toolbarHeight_; }
  int numPiles() const { return numF_; }
  int pileIndex() const { return pileIndex_; }
  int boingIndex() const { return boingIndex_; }
  bool cardsAtBottom() const { return cardsAtBottom_; }
  CardPtr currentCard() const { return aCard_; }
  QObject* senderGame() const { return senderGame_; }
  // The overlay with the trails while the animation runs, else nullptr.
  WinTrailsOverlay* overlay() const { return overlay_; }
  QTimer* timer() const { return animationTimer_; }

 private:
  bool anyCardLeft() const;
  void stopTimer();
  void removeOverlay();

  BackgroundView* table_;
  QTimer* animationTimer_ = nullptr;
  float startX_ = 0, startY_ = 0;
  float velocityX_ = 0, velocityY_ = 0, accelY_ = 0;
  float drawAtX_ = 0, drawAtY_ = 0;
  float maxY_ = 0;
  float XLossFactor_ = 0, YLossFactor_ = 0;
  float toolbarHeight_ = 0;
  float clientWidth_ = 0, clientHeight_ = 0;
  int cardWidth_ = 80, cardHeight_ = 125;
  int numF_ = 0;
  int pileIndex_ = 0;
  int boingIndex_ = 2;
  bool cardsAtBottom_ = false;
  CardPtr aCard_;
  std::array<QPointer<CardPileView>, kMaxSourcePiles> sourcePile_;
  QPointer<QObject> senderGame_;
  QPointer<WinTrailsOverlay> overlay_;
};
