/*
 * Moves one card at a time across a table and lets its drawn copies pile up in an overlay image. A
 * start collects the piles, picks the first card and only then creates the overlay and starts the
 * timer. Each tick draws at the current position, moves the card and tests for a bounce; a tick
 * that finds the card past a side edge takes it from its pile and picks the next one. Motion is
 * kept in window coordinates but drawn in table coordinates, so the height of the table's bottom
 * edge, measured once per start, is subtracted when drawing.
 */
#include "views/WinAnimation.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "cards/CardPile.h"
#include "platform/Canvas.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

namespace {

// The timer interval: 0.01 s.
constexpr int kTickMs = 10;

// The height of the table's bottom edge above its window's bottom edge.
float tableBottomInWindow(const QWidget* table) {
  const QWidget* window = table->window();
  if (!window || window == table) return 0;
  // In a window 700 high, a table 600 high whose top is at 40 leaves 60 below it.
  const QPoint topLeft = table->mapTo(window, QPoint(0, 0));
  return static_cast<float>(window->height() - (topLeft.y() + table->height()));
}

QImage newTrails(const QSize& size, qreal dpr) {
  // Rounding up keeps a fractional last pixel, so 101 points at ratio 1.5 give 152 pixels. The
  // minimum of 1 avoids a null image, which cannot be painted on.
  QImage image(QSize(std::max(1, static_cast<int>(std::ceil(size.width() * dpr))),
                     std::max(1, static_cast<int>(std::ceil(size.height() * dpr)))),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  // A new QImage has undefined contents, so it must be cleared before cards are blended into it.
  image.fill(Qt::transparent);
  return image;
}

}  // namespace

// ------------------------------------------------------------------ overlay

WinTrailsOverlay::WinTrailsOverlay(BackgroundView* table) : QWidget(table) {
  setObjectName(QStringLiteral("winTrailsOverlay"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  fitToTable();
}

void WinTrailsOverlay::fitToTable() {
  QWidget* table = parentWidget();
  if (!table) return;
  const QSize size = table->size();
  if (geometry() != QRect(QPoint(0, 0), size)) setGeometry(QRect(QPoint(0, 0), size));
  const qreal dpr = table->devicePixelRatioF();
  const QSize pixels(std::max(1, static_cast<int>(std::ceil(size.width() * dpr))),
                     std::max(1, static_cast<int>(std::ceil(size.height() * dpr))));
  // The animation calls this before each card it draws, so an unchanged pixel size and ratio must
  // leave the image as it is.
  if (!trails_.isNull() && trails_.size() == pixels && trails_.devicePixelRatio() == dpr) return;
  QImage old = trails_;
  trails_ = newTrails(size, dpr);
  if (!old.isNull()) {
    // The trails keep their places measured from the lower-left corner.
    QPainter painter(&trails_);
    platform::Canvas canvas(painter, platform::imageHeight(trails_));
    canvas.drawImage(QPointF(0, 0), old);
  }
  update();
}

void WinTrailsOverlay::drawCard(const Card& card, const QRectF& source, const QPointF& at) {
  if (source.width() <= 0 || source.height() <= 0) return;
  {
    QPainter painter(&trails_);
    platform::Canvas canvas(painter, platform::imageHeight(trails_));
    card.drawCardRect(canvas, source, at);
  }
  // Back to Qt's top-left origin: in a view 600 high, a card part 125 high at y 0 starts at 475.
  // toAlignedRect() grows outward to whole points, so a fractional position does not leave a stale
  // edge.
  const QRectF qt(at.x(), height() - at.y() - source.height(), source.width(), source.height());
  update(qt.toAlignedRect());
}

void WinTrailsOverlay::paintEvent(QPaintEvent* event) {
  if (trails_.isNull()) return;
  QPainter painter(this);
  const QRect r = event->rect();
  const qreal dpr = trails_.devicePixelRatio();
  // The source rectangle counts image pixels, not points, hence the scaling: at ratio 2 the point
  // (10, 20) is read from pixel (20, 40).
  painter.drawImage(QRectF(r), trails_, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
}

// ---------------------------------------------------------------- animation

WinAnimation* WinAnimation::find(const BackgroundView* table) {
  if (!table) return nullptr;
  return table->findChild<WinAnimation*>(QString(), Qt::FindDirectChildrenOnly);
}

WinAnimation* WinAnimation::of(BackgroundView* table) {
  if (!table) return nullptr;
  if (WinAnimation* animation = find(table)) return animation;
  return new WinAnimation(table);
}

WinAnimation::WinAnimation(BackgroundView* table) : QObject(table), table_(table) {
  animationTimer_ = new QTimer(this);
  animationTimer_->setTimerType(Qt::PreciseTimer);
  animationTimer_->setInterval(kTickMs);
  connect(animationTimer_, &QTimer::timeout, this, &WinAnimation::animationLoop);
}

WinAnimation::~WinAnimation() {
  // The table may be going away around us: only our own parts are touched.
  animationTimer_->stop();
  // The pointer is already null if the table has deleted the overlay as its child.
  if (overlay_) overlay_->deleteLater();
}

bool WinAnimation::isRunning() const { return animationTimer_->isActive(); }

void WinAnimation::stopTimer() { animationTimer_->stop(); }

// Deleting through the QPointer also clears it, so a repeated call does nothing and overlay() then
// answers nullptr.
void WinAnimation::removeOverlay() { delete overlay_.data(); }

bool WinAnimation::startAnimation(int numPiles, CardPileView* const* piles, QObject* sender, bool atBottom) {
  // The animation holds a fixed number of source piles: a longer list is
  // refused rather than written past the end.
  if (numPiles < 0 || numPiles > kMaxSourcePiles) {
    std::fprintf(stderr, "Cardolino: win animation refused %d source piles (at most %d)\n", numPiles,
                 kMaxSourcePiles);
    return isRunning();
  }
  if (Preferences::sharedPreferences()->getSkipWinAnimation()) {
    stopTimer();
    removeOverlay();
    return false;
  }
  // A new start replaces a running animation (one timer per table).
  stopTimer();
  removeOverlay();

  numF_ = piles ? numPiles : 0;
  cardsAtBottom_ = atBottom;
  // Must be set before getNextCard, which uses it for both the start height and maxY_.
  toolbarHeight_ = tableBottomInWindow(table_);
  // All slots are cleared because the previous start may have filled more of them than this one
  // will.
  for (QPointer<CardPileView>& pile : sourcePile_) pile = nullptr;
  for (int i = 0; i < numF_; ++i) sourcePile_[static_cast<std::size_t>(i)] = piles[i];
  senderGame_ = sender;
  const bool large = Card::getCardSize() == CardSizeLarge;
  cardWidth_ = large ? 120 : 80;
  cardHeight_ = large ? 188 : 125;
  clientWidth_ = static_cast<float>(table_->width());
  clientHeight_ = static_cast<float>(table_->height());

  pileIndex_ = 0;
  // The timer is stopped here, so finding no card simply answers false without calling the table's
  // stopAnimation.
  if (!getNextCard(false)) return false;
  // The first card's values came from the generator's state before this.
  std::srand(static_cast<unsigned>(std::time(nullptr)));

  overlay_ = new WinTrailsOverlay(table_);
  overlay_->raise();
  overlay_->show();
  animationTimer_->start();
  return true;
}

void WinAnimation::stopAnimation() {
  // The timer state also ends re-entry: a second call coming through the table's stopAnimation
  // finds the timer stopped and returns.
  if (!isRunning()) return;
  stopTimer();
  removeOverlay();
}

bool WinAnimation::anyCardLeft() const {
  for (int i = 0; i < numF_; ++i) {
    // A view destroyed since the start reads as nullptr and counts as empty.
    const CardPileView* pile = sourcePile_[static_cast<std::size_t>(i)];
    if (pile && pile->cardPile()->cardCount() > 0) return true;
  }
  return false;
}

bool WinAnimation::getNextCard(bool fromTimer) {
  (void)fromTimer;
  maxY_ = toolbarHeight_;
  if (!anyCardLeft()) {
    aCard_ = nullptr;
    if (isRunning()) {
      table_->stopAnimation();
      stopAnimation();  // in case the table's own stop did not come here
    }
    return false;
  }

  // After the last pile has had its turn the index equals numF_ and wraps to the first.
  if (pileIndex_ >= numF_ || pileIndex_ < 0) pileIndex_ = 0;
  CardPileView* pile = sourcePile_[static_cast<std::size_t>(pileIndex_)];
  aCard_ = pile ? pile->cardPile()->topCard() : nullptr;
  // Ends only because anyCardLeft found a pile with cards; without that check, empty piles would
  // be cycled through forever.
  while (!aCard_) {
    if (++pileIndex_ >= numF_) pileIndex_ = 0;
    pile = sourcePile_[static_cast<std::size_t>(pileIndex_)];
    aCard_ = pile ? pile->cardPile()->topCard() : nullptr;
  }

  const QRectF frame = pile->frame();
  startX_ = static_cast<float>(frame.x()) + aCard_->left();
  startY_ = static_cast<float>(frame.y()) + aCard_->top() + toolbarHeight_;

  // d runs from -10 to 10, so 10 of 21 values send the card left and 11 send it right, at 4 to 10
  // points per tick.
  const int d = std::rand() % 21 - 10;
  velocityX_ = static_cast<float>(std::rand() % 7 + 4);
  if (d < 0) {
    boingIndex_ = 1;
    velocityX_ = -velocityX_;
  } else {
    boingIndex_ = 2;
  }
  // Negative is upward: cards at the bottom are thrown up at 20 to 35, others start falling at 3
  // to 9.
  velocityY_ = cardsAtBottom_ ? static_cast<float>(-(std::rand() % 16 + 20)) : static_cast<float>(std::rand() % 7 + 3);
  accelY_ = static_cast<float>((std::rand() % 11 + 5) / 10.0);
  drawAtX_ = startX_;
  drawAtY_ = startY_;
  // Ranges from 0.90 to 1.09, so a bounce can also add sideways speed; the vertical factor below
  // stays between 0.70 and 0.89 and always takes some away.
  XLossFactor_ = static_cast<float>((std::rand() % 20 + 90) / 100.0);
  YLossFactor_ = static_cast<float>((std::rand() % 20 + 70) / 100.0);
  return true;
}

void WinAnimation::animationLoop() {
  clientWidth_ = static_cast<float>(table_->width());
  clientHeight_ = static_cast<float>(table_->height());
  const float floor = toolbarHeight_;
  const float topEdge = clientHeight_ + toolbarHeight_;

  if (-static_cast<float>(cardWidth_) < drawAtX_ && drawAtX_ < clientWidth_) {
    // Only the card's lower part up to the top edge is drawn.
    float drawnHeight = static_cast<float>(cardHeight_);
    // With the top edge at 640 and the card at 600, only the lower 40 points are drawn.
    if (drawAtY_ + cardHeight_ > topEdge) drawnHeight = static_cast<float>(static_cast<int>(topEdge - drawAtY_));

    // While the table is hidden or the card is above the top edge, the motion goes on without
    // leaving a trail.
    if (drawAtY_ < topEdge && aCard_ && table_->isVisible()) {
      if (!overlay_) {
        overlay_ = new WinTrailsOverlay(table_);
        overlay_->raise();
        overlay_->show();
      }
      overlay_->fitToTable();
      overlay_->drawCard(*aCard_, QRectF(0, 0, cardWidth_, drawnHeight), QPointF(drawAtX_, drawAtY_ - toolbarHeight_));
    }
    if (drawAtY_ > maxY_) maxY_ = drawAtY_;

    // The position moves with the old speed before gravity is added: a fall starting at 3 with
    // acceleration 1 covers 3, 4, then 5 points.
    drawAtX_ += velocityX_;
    drawAtY_ -= velocityY_;
    velocityY_ += accelY_;

    if (drawAtY_ < floor) {
      drawAtY_ = floor;
      // The sign flip turns the fall into a rise: 20 with a factor of 0.8 becomes -16.
      velocityY_ = -(velocityY_ * YLossFactor_);
      velocityX_ *= XLossFactor_;
      // maxY_ still holds the peak of the flight that just ended. For a fully drawn card 125 high,
      // a peak below 62.5 counts as too low.
      if (std::fabs(velocityX_) < 2.5f || drawnHeight / 2 > maxY_) {
        // Too slow sideways, or bouncing too low: kicked away steeply.
        velocityX_ = velocityX_ > 0 ? 10.0f : -10.0f;
        // Already negative from the bounce, so this strengthens the rise: -5 becomes -20. maxY_ is
        // not reset here, unlike after a normal bounce.
        velocityY_ *= 4;
        SoundManager::sharedManager()->playBoingSound(3);
      } else {
        SoundManager::sharedManager()->playBoingSound(boingIndex_);
        maxY_ = floor;
      }
    }
    return;
  }

  // The card has left the table at the left or right edge.
  if (aCard_ && pileIndex_ >= 0 && pileIndex_ < numF_) {
    // Must come before getNextCard: with a single pile the index wraps back to it, and the same
    // card would be thrown again.
    if (CardPileView* pile = sourcePile_[static_cast<std::size_t>(pileIndex_)]) pile->cardPile()->removeCard(aCard_);
  }
  aCard_ = nullptr;
  ++pileIndex_;
  getNextCard(true);
}

WinAnimation::Motion WinAnimation::motion() const {
  Motion m;
  m.drawAtX = drawAtX_;
  m.drawAtY = drawAtY_;
  m.velocityX = velocityX_;
  m.velocityY = velocityY_;
  m.accelY = accelY_;
  m.maxY = maxY_;
  m.XLossFactor = XLossFactor_;
  m.YLossFactor = YLossFactor_;
  return m;
}

void WinAnimation::setMotionForTesting(const Motion& m) {
  drawAtX_ = m.drawAtX;
  drawAtY_ = m.drawAtY;
  velocityX_ = m.velocityX;
  velocityY_ = m.velocityY;
  accelY_ = m.accelY;
  maxY_ = m.maxY;
  XLossFactor_ = m.XLossFactor;
  YLossFactor_ = m.YLossFactor;
}
