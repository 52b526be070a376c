// One tick of the win animation on a large table (1920 x 1200) at each card
// size: the card drawn into the trails and moved ("Tick"), and the same with
// the table's repaint of the part the card was drawn on ("TickAndRepaint").
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <memory>
#include <vector>

#include "cards/Card.h"
#include "cards/CardPile.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"
#include "views/WinAnimation.h"

namespace {

// Eight foundations of 13 cards above seven tableau columns.
struct Table {
  explicit Table(int cardSize) {
    Preferences* prefs = Preferences::sharedPreferences();
    prefs->setBackgroundIndex(BackgroundIndexColor);
    prefs->setDrawGradient(true);
    SoundManager::sharedManager();
    Card::setCardSize(cardSize);
    Card::drawCardImages(false, false, cardSize);
    const bool large = cardSize == CardSizeLarge;
    const double cw = large ? 120 : 80, ch = large ? 188 : 125, gap = large ? 16 : 12;
    table = std::make_unique<BackgroundView>();
    table->resize(1920, 1200);
    // Pile frames count y upwards from the table's bottom edge, so this row lies along the top.
    // With small cards it starts at y = 1200 - 12 - 125 = 1063.
    for (int f = 0; f < 8; ++f) {
      auto* v = new CardPileView(QRectF(gap + f * (cw + gap), 1200 - gap - ch, cw, ch), table.get());
      v->setPileType(CardPileTypeFoundation);
      v->setOffsetX(0, 0);
      foundations.push_back(v);
    }
    for (int t = 0; t < 7; ++t) {
      // The height leaves two gaps free below the foundations: with small cards a column spans y
      // 12 to 12 + 1027 = 1039, and the foundations begin at 1063.
      auto* v = new CardPileView(QRectF(gap + t * (cw + gap), gap, cw, 1200 - ch - 4 * gap), table.get());
      v->setPileType(CardPileTypeTableau);
      v->setOffsetX(0, large ? 46 : 31);
      for (int k = 0; k < 8; ++k) v->cardPile()->addCard(Card::initSuit(k % 4, (t + k) % 13, true, k));
    }
    table->show();
    image = QImage(table->size(), QImage::Format_ARGB32_Premultiplied);
    table->render(&image);
    refill();
  }
  // Puts the table back to the start of a win. The old animation is stopped before its piles are
  // emptied, and the render must come before startAnimation because it gives the new cards their
  // places.
  void refill() {
    table->stopAnimation();
    for (int f = 0; f < 8; ++f) {
      foundations[f]->cardPile()->empty();
      for (int v = 0; v < 13; ++v) foundations[f]->cardPile()->addCard(Card::initSuit(f % 4, v, true, f * 13 + v));
    }
    table->render(&image);  // the cards' places
    table->startAnimation(static_cast<int>(foundations.size()), foundations.data(), nullptr, false);
    // Seeded after the start, so each refill goes on from the same point of the std::rand
    // sequence.
    std::srand(1);
    animation = WinAnimation::find(table.get());
  }

  std::unique_ptr<BackgroundView> table;
  std::vector<CardPileView*> foundations;
  WinAnimation* animation = nullptr;
  QImage image;
};

// Each iteration times one animationLoop call, plus the repaint when asked for.
void run(benchmark::State& state, bool repaint) {
  const int size = static_cast<int>(state.range(0));
  Table t(size);
  const int cw = size == CardSizeLarge ? 120 : 80, ch = size == CardSizeLarge ? 188 : 125;
  long ticks = 0;
  for (auto _ : state) {
    // The animation ends when its cards run out, so it is refilled with the clock paused and the
    // iteration still measures a tick.
    if (!t.animation->isRunning()) {
      state.PauseTiming();
      t.refill();
      state.ResumeTiming();
    }
    // Read before the tick, which moves the card on; afterwards the place just drawn on would be
    // lost.
    const WinAnimation::Motion m = t.animation->motion();
    t.animation->animationLoop();
    ++ticks;
    if (repaint) {
      // Turns the upward y into a Qt row: drawAtY 1063 with a small card gives top row 1200 - 1063
      // - 125 = 12. The extra column covers a fractional x: a card from 100.6 to 180.6 needs
      // columns 100 to 180, which is 81.
      const QRect dirty(static_cast<int>(m.drawAtX), 1200 - static_cast<int>(m.drawAtY) - ch, cw + 1, ch + 1);
      // The offset puts the part at its own place in the image; by default it would land in the
      // top-left corner.
      t.table->render(&t.image, dirty.topLeft(), QRegion(dirty));
      benchmark::DoNotOptimize(t.image.constBits());
    }
  }
  t.table->stopAnimation();
  state.SetLabel(size == CardSizeLarge ? "large cards" : "small cards");
  state.counters["ticks"] = static_cast<double>(ticks);
}

void BM_Tick(benchmark::State& state) { run(state, false); }
void BM_TickAndRepaint(benchmark::State& state) { run(state, true); }
// The argument is the card size that run reads back with range(0).
BENCHMARK(BM_Tick)->Arg(CardSizeSmall)->Arg(CardSizeLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickAndRepaint)->Arg(CardSizeSmall)->Arg(CardSizeLarge)->Unit(benchmark::kMicrosecond);

}  // namespace
