// A full repaint of a table of thirteen pile views holding 52 cards, at each
// card size, and one step of the drag image during a drag.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <memory>

#include "cards/Card.h"
#include "cards/CardPile.h"
#include "platform/Wait.h"
#include "settings/Preferences.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"
#include "views/DiscardPileView.h"
#include "views/ViewGeometry.h"

namespace {

// Times the painting of a full table of pile views. Building a Table lays out the views, deals a
// deck over them and renders once, all before a timed loop begins. One benchmark then renders the
// whole table on each pass. The other first presses and moves on the last tableau column to lift a
// card, then on each pass sends one more move and repaints just the area the drag image left and
// entered. The delegate answers the views during that drag.
class BenchDelegate : public CardPileViewDelegate {
 public:
  int delegateCapabilities() const override {
    return CardPileDelegateClickedCard | CardPileDelegateDraggedPile | CardPileDelegateCanAcceptPile |
           CardPileDelegateAcceptPile;
  }
  // Lifts the pressed card and those after it, whatever their faces or order. They are added to
  // `pile` but not taken out of the source pile here.
  bool draggedPile(CardPile* pile, CardPileView* from) override {
    CardPile* cards = from->cardPile();
    for (int i = cards->indexOfCard(from->clickedCard()); i < cards->cardCount(); ++i)
      pile->addCard(cards->cardAtIndex(i));
    dragView = from;
    return true;
  }
  void startDrag(CardPile*) override {}
  // The answer is read from the source view, so a target set by an earlier call still gives true
  // over a pile that is not a tableau.
  bool canAcceptPile(CardPile* pile, CardPileView* from, CardPileView* in) override {
    if (in->pileType() == CardPileTypeTableau && pile->cardCount() > 0) from->setTargetView(in);
    return from->targetView() != nullptr;
  }
  CardPileView* getDragView() override { return dragView; }
  CardPileView* dragView = nullptr;
};

// A Klondike-like table: stock, waste, four foundations, seven tableau
// columns; 52 cards, 28 of them in the tableau (21 face down).
struct Table {
  explicit Table(int cardSize) {
    Card::setCardSize(cardSize);
    Card::drawCardImages(false, false, cardSize);
    const bool large = cardSize == CardSizeLarge;
    const double cw = large ? 120 : 80, ch = large ? 188 : 125, gap = large ? 16 : 12;
    const double width = 7 * (cw + gap) + gap, height = large ? 1000 : 700;
    Preferences* prefs = Preferences::sharedPreferences();
    prefs->setBackgroundIndex(BackgroundIndexColor);
    prefs->setDrawGradient(true);
    table = std::make_unique<BackgroundView>();
    table->resize(static_cast<int>(width), static_cast<int>(height));
    CardPile deck;
    deck.addDeck();
    // Appends to `piles`, so the order of the calls fixes the indices: stock 0, waste 1,
    // foundations 2 to 5, tableau 6 to 12.
    auto place = [&](CardPileView* v, int type, float dy) {
      v->setPileType(type);
      v->setOffsetX(0, dy);
      v->setDelegate(&delegate);
      piles.push_back(v);
    };
    // Heights run upwards, so this is the lower edge of the upper row: 700 - 12 - 125 = 563 for
    // small cards, which leaves the columns 563 - 24 = 539.
    const double top = height - gap - ch;
    auto* stock = new CardPileView(QRectF(gap, top, cw, ch), table.get());
    place(stock, CardPileTypeStock, 0);
    // Has to follow place(), which sets the offsets to 0.
    stock->setOffsetX(0.25f, 0.1f);
    auto* waste = new DiscardPileView(QRectF(gap + (cw + gap), top, cw + 60, ch), table.get());
    place(waste, CardPileTypePlain, 0);
    waste->setMaxVisibleCards(3);
    for (int f = 0; f < 4; ++f) {
      auto* v = new CardPileView(QRectF(gap + (3 + f) * (cw + gap), top, cw, ch), table.get());
      place(v, CardPileTypeFoundation, 0);
      v->setDrawOutline(true);
    }
    for (int t = 0; t < 7; ++t) {
      auto* v = new CardPileView(QRectF(gap + t * (cw + gap), gap, cw, top - 2 * gap), table.get());
      place(v, CardPileTypeTableau, large ? 46 : 31);
      tableau.push_back(v);
    }
    // Column t gets t + 1 cards with the last one turned: 1 + 2 + ... + 7 = 28.
    for (int t = 0; t < 7; ++t) {
      for (int k = 0; k <= t; ++k) {
        CardPtr c = deck.dealTopCard();
        if (k == t) c->flip();
        tableau[t]->cardPile()->addCard(c);
      }
    }
    for (int i = 0; i < 3; ++i) {
      CardPtr c = deck.dealTopCard();
      c->flip();
      waste->cardPile()->addCard(c);
    }
    // Relies on the first foundation being piles[2]. The stock then takes what is left: 52 - 28 -
    // 3 - 4 = 17 cards.
    for (int f = 0; f < 4; ++f) {
      CardPtr c = deck.dealTopCard();
      c->flip();
      piles[2 + f]->cardPile()->addCard(c);
    }
    while (deck.cardCount() > 0) stock->cardPile()->addCard(deck.dealTopCard());
    table->show();
    image = QImage(table->size(), QImage::Format_ARGB32_Premultiplied);
    // This first drawing gives each card its place, which BM_DragStep reads to find where to
    // press.
    table->render(&image);
  }
  void send(QWidget* target, QEvent::Type type, QPointF tablePoint, Qt::MouseButtons buttons) {
    const QPointF local = views::toQtPoint(target, views::convertPoint(tablePoint, table.get(), target));
    QMouseEvent event(type, local, target->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }

  // Declared before `table`, so it is destroyed after it and outlives the views that were handed
  // its address.
  BenchDelegate delegate;
  std::unique_ptr<BackgroundView> table;
  std::vector<CardPileView*> piles;
  std::vector<CardPileView*> tableau;
  QImage image;
};

void BM_FullRepaint(benchmark::State& state) {
  Table t(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    t.table->render(&t.image);
    benchmark::DoNotOptimize(t.image.constBits());
  }
  state.SetLabel(state.range(0) == CardSizeLarge ? "large cards" : "small cards");
}
BENCHMARK(BM_FullRepaint)->Arg(CardSizeSmall)->Arg(CardSizeLarge)->Unit(benchmark::kMillisecond);

// One step of a drag: the image follows the pointer, the pile under it is
// asked, and the two places of the image are painted again.
void BM_DragStep(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  Table t(size);
  Preferences::sharedPreferences()->setSmartDragging(false);
  CardPileView* source = t.tableau[6];
  CardPtr card = source->cardPile()->topCard();
  const QPointF grab = views::convertPoint(QPointF(card->left() + 10, card->top() + 10), source, t.table.get());
  t.send(source, QEvent::MouseButtonPress, grab, Qt::LeftButton);
  // Starts the drag before the clock does, so the loop measures moving the image and not lifting
  // the card.
  t.send(source, QEvent::MouseMove, grab + QPointF(1, 1), Qt::LeftButton);
  DragImageView* image = t.table->getDragImageView();
  int step = 0;
  for (auto _ : state) {
    // The two remainders wrap at different steps, so the path repeats after 1200 steps. Step 350
    // is at (-350, -50) from the grab point.
    const QPointF p = grab + QPointF(-(step % 400), -(step % 300));
    ++step;
    const QRect before = image->geometry();
    t.send(source, QEvent::MouseMove, p, Qt::LeftButton);
    // Covers the old and the new place. It is little more than the image for a one-point step, but
    // much taller when step 300 jumps back up by 299.
    const QRect dirty = before.united(image->geometry());
    t.table->render(&t.image, dirty.topLeft(), QRegion(dirty));
    benchmark::DoNotOptimize(t.image.constBits());
  }
  // With no time to wait for, the release ends the drag at once. The scale is shared by the
  // process, so it is put back for the next benchmark.
  platform::setTimeScale(0);
  t.send(source, QEvent::MouseButtonRelease, grab, Qt::NoButton);
  platform::setTimeScale(1);
  state.SetLabel(size == CardSizeLarge ? "large cards" : "small cards");
}
BENCHMARK(BM_DragStep)->Arg(CardSizeSmall)->Arg(CardSizeLarge)->Unit(benchmark::kMicrosecond);

}  // namespace
