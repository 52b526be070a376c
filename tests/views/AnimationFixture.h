#pragma once
// Shared pieces of the win animation and pyramid tests: a table on screen
// (offscreen) with the card faces rendered from the bundle, foundations full
// of cards, and small helpers to look at the animation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <memory>
#include <vector>

#include "cards/Card.h"
#include "cards/CardPile.h"
#include "platform/Wait.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"
#include "views/WinAnimation.h"

namespace animtest {

// Runs the view's drawing once, so every card has its drawn place.
inline void layOut(QWidget* view) {
  QImage image(view->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  view->render(&image);
}

// A table of the given size on screen, small cards unless told otherwise.
class AnimTable : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTimeScale(0.01);
    InputState::resetForTesting();
    Preferences::sharedPreferences();
    useCardSize(CardSizeSmall);
    table = std::make_unique<BackgroundView>();
    table->setObjectName("table");
    table->resize(800, 600);
    table->show();
  }
  void TearDown() override {
    table.reset();
    InputState::resetForTesting();
    platform::setTimeScale(1.0);
  }

  static void useCardSize(int size) {
    Card::setCardSize(size);
    Card::drawCardImages(false, false, size);
  }

  // A foundation (cards stacked in one place) with that frame.
  CardPileView* addFoundation(const QRectF& frame, QWidget* parent = nullptr) {
    auto* view = new CardPileView(frame, parent ? parent : table.get());
    view->setPileType(CardPileTypeFoundation);
    view->setOffsetX(0, 0);
    view->show();
    return view;
  }
  // Puts Ace to King of a suit (face up) on a pile and lays it out.
  static void fillSuit(CardPileView* view, int suit, int count = 13) {
    for (int v = 0; v < count; ++v) view->cardPile()->addCard(Card::initSuit(suit, v, true, suit * 13 + v));
    layOut(view);
  }
  // Four foundations of 13 cards along the top of the table, the first at x.
  void fourFullFoundations(double x = 300) {
    for (int i = 0; i < 4; ++i) {
      CardPileView* f = addFoundation(QRectF(x + 100 * i, 460, 80, 125));
      f->setObjectName(QString("f%1").arg(i + 1));
      fillSuit(f, i);
      foundations.push_back(f);
    }
  }

  WinAnimation* animation() const { return WinAnimation::find(table.get()); }
  // Whether any timer of the table (the animation's among them) still runs.
  bool anyTimerActive() const {
    for (QTimer* timer : table->findChildren<QTimer*>())
      if (timer->isActive()) return true;
    return false;
  }
  WinTrailsOverlay* overlayOnTable() const { return table->findChild<WinTrailsOverlay*>(); }
  int cardsLeft() const {
    int n = 0;
    for (CardPileView* f : foundations) n += f->cardPile()->cardCount();
    return n;
  }
  // Ticks by hand until the animation ends; answers the ticks it took (or
  // -1 after `limit` ticks).
  int tickToTheEnd(int limit = 200000) {
    for (int i = 0; i < limit; ++i) {
      if (!animation()->isRunning()) return i;
      animation()->animationLoop();
    }
    return -1;
  }

  std::unique_ptr<BackgroundView> table;
  std::vector<CardPileView*> foundations;
};

// The number of pixels of the image that are not fully transparent.
inline int paintedPixels(const QImage& image, const QRect& area = QRect()) {
  const QRect r = area.isNull() ? image.rect() : area.intersected(image.rect());
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) ++n;
  return n;
}

}  // namespace animtest
