// The pictures of the game list: a small view of each game's layout.
#include <QLinearGradient>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>
#include <vector>

#include "Art.h"

namespace art {

// Draws one small picture per game and returns them in a map keyed by game name. A table pairs
// each name with a layout function that places cards, slots, stocks and foundations in card-width
// units. makeGamePictures runs that function twice with the same seed: first with no painter, so
// only the bounding box grows, then with a painter and a transform that fits the box into the
// picture. Both runs share the same code path, so a layout must place the same shapes each time it
// is called.
QSize gamePictureSize() { return QSize(200, 150); }

namespace {

constexpr double kCardH = 1.4;  // card height in card widths
constexpr double kGap = 0.14;   // space between piles
constexpr double kUp = 0.30;    // fan step of face-up cards
constexpr double kDown = 0.13;  // fan step of face-down cards

// Lays out cards in card-width units; a first pass measures, the second draws
// scaled to fit the picture.
class MiniTable {
 public:
  MiniTable(uint32_t seed) : rng_(seed) {}

  // Switches the table from measuring to drawing. The painter is only borrowed and must stay
  // active while the layout runs. The unit should be the scale inside toPixels, because pen widths
  // and the choice of card face depend on it while positions go through the transform. The
  // generator restarts from seed0_, so setSeed has to come first or the cards follow the default
  // seed 1.
  void begin(QPainter* painter, QTransform toPixels, double unit) {
    p_ = painter;
    t_ = toPixels;
    unit_ = unit;
    rng_ = Rng(seed0_);
  }
  QRectF bounds() const { return bounds_; }
  // Keeps the seed as well as starting the generator, since begin() restarts from the kept value.
  // The constructor seeds only the generator.
  void setSeed(uint32_t seed) {
    seed0_ = seed;
    rng_ = Rng(seed);
  }

  // One card at (x, y), its top-left corner.
  void card(double x, double y, bool faceUp) {
    // Both numbers are drawn before the painter is checked, and for face-down cards too, so the
    // measuring and drawing passes use up the same random sequence. Adding or removing a draw here
    // changes the cards that follow in the pictures.
    int suit = int(rng_.next() % 4), value = int(rng_.next() % 13);
    card(x, y, faceUp, suit, value);
  }
  void card(double x, double y, bool faceUp, int suit, int value) {
    QRectF r(x, y, 1.0, kCardH);
    // The first shape replaces the null rectangle instead of being united with it, so a layout
    // need not start at the origin. Castle's leftmost card, for example, is at 4.0 - 5 * 0.42 =
    // 1.9, and the box begins there.
    bounds_ = bounds_.isNull() ? r : bounds_.united(r);
    // Without a painter this is the measuring pass, and growing the bounds is all that is needed.
    if (!p_) return;
    QRectF pr = t_.mapRect(r);
    // Sizes are fractions of the card's pixel width with a lower limit, so corners and outlines do
    // not vanish on crowded tables.
    const double rad = std::max(1.0, pr.width() * 0.09);
    p_->setPen(QPen(QColor(0, 0, 0, 110), std::max(0.6, unit_ * 0.03)));
    if (!faceUp) {
      QLinearGradient g(pr.topLeft(), pr.bottomRight());
      g.setColorAt(0, QColor(46, 84, 176));
      g.setColorAt(1, QColor(24, 48, 120));
      p_->setBrush(g);
      p_->drawRoundedRect(pr, rad, rad);
      // The inset uses the width on all four sides, which keeps the white border of the back even
      // although the card is taller than wide.
      QRectF in = pr.adjusted(pr.width() * 0.14, pr.width() * 0.14, -pr.width() * 0.14, -pr.width() * 0.14);
      p_->setPen(QPen(QColor(255, 255, 255, 150), std::max(0.5, unit_ * 0.04)));
      p_->setBrush(Qt::NoBrush);
      p_->drawRoundedRect(in, rad * 0.5, rad * 0.5);
      return;
    }
    p_->setBrush(QColor(252, 252, 250));
    p_->drawRoundedRect(pr, rad, rad);
    const QColor ink = suitColor(suit);
    // The index at the top left, a pip below it.
    double iw = pr.width() * 0.30, ih = pr.width() * 0.40;
    QRectF cell(pr.left() + pr.width() * 0.08, pr.top() + pr.width() * 0.08, iw, ih);
    // Below 13 pixels per card width the index is dropped for one larger pip. Klondike gets about
    // 23.2 and shows both; Montana, with 13 columns, gets 182 / 14.68, about 12.4, and shows only
    // the pip.
    if (unit_ >= 13) {
      p_->setPen(Qt::NoPen);
      p_->setBrush(ink);
      p_->drawPath(valueOutline(value, cell, std::max(0.9, unit_ * 0.06)));
      // The scale is added after the translation, so Qt applies it to the path first and the
      // offset stays in picture pixels.
      QTransform fit = QTransform::fromTranslate(pr.left() + pr.width() * 0.42, pr.top() + pr.width() * 0.1);
      fit.scale(pr.width() * 0.3, pr.width() * 0.33);
      p_->drawPath(fit.map(suitPath(suit)));
    } else {
      QTransform fit = QTransform::fromTranslate(pr.left() + pr.width() * 0.12, pr.top() + pr.width() * 0.12);
      fit.scale(pr.width() * 0.42, pr.width() * 0.46);
      p_->setPen(Qt::NoPen);
      p_->setBrush(ink);
      p_->drawPath(fit.map(suitPath(suit)));
    }
  }
  // An empty place.
  void slot(double x, double y) {
    QRectF r(x, y, 1.0, kCardH);
    bounds_ = bounds_.isNull() ? r : bounds_.united(r);
    if (!p_) return;
    QRectF pr = t_.mapRect(r);
    const double rad = std::max(1.0, pr.width() * 0.09);
    p_->setPen(QPen(QColor(255, 255, 255, 130), std::max(0.7, unit_ * 0.05)));
    // Nearly transparent, so the felt shows through an empty place.
    p_->setBrush(QColor(255, 255, 255, 22));
    p_->drawRoundedRect(pr.adjusted(0.5, 0.5, -0.5, -0.5), rad, rad);
  }
  // A foundation holding cards (its top card shown) or empty.
  void foundation(double x, double y, bool filled, int suit = -1) {
    if (!filled) return slot(x, y);
    int s = suit < 0 ? int(rng_.next() % 4) : suit;
    card(x, y, true, s, int(rng_.next() % 5));
  }
  // A column: down face-down cards then up face-up ones, fanned downward.
  double column(double x, double y, int down, int up, double upStep = kUp) {
    for (int i = 0; i < down; ++i, y += kDown) card(x, y, false);
    for (int i = 0; i < up; ++i, y += upStep) card(x, y, true);
    return y;
  }
  // A row fanned to the right.
  void fanRight(double x, double y, int n, double step = 0.28, bool faceUp = true) {
    for (int i = 0; i < n; ++i) card(x + i * step, y, faceUp);
  }
  // Here x is the place of the rightmost card. Drawing starts at the far left, so the card at x
  // comes last and lies uncovered on top.
  void fanLeft(double x, double y, int n, double step = 0.28) {
    for (int i = n - 1; i >= 0; --i) card(x - i * step, y, true);
  }
  // A stock of face-down cards, a little stacked.
  void stock(double x, double y, int layers = 3) {
    for (int i = 0; i < layers; ++i) card(x + i * 0.03, y + i * 0.03, false);
  }
  // The pyramid of 28 cards, with its top card's left edge at x.
  void pyramid(double x, double y, int rows = 7) {
    // Row r holds r + 1 cards and starts half a step (0.55) further left than the row above. With
    // x = 3.3 the seventh row starts at 0 and ends at 7.6, and its cards reach down to y + 4.4.
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c <= r; ++c) card(x - r * 0.55 + c * 1.1, y + r * 0.5, true);
  }
  int randInt(int n) { return int(rng_.next() % uint64_t(n)); }

 private:
  QPainter* p_ = nullptr;
  QTransform t_;
  double unit_ = 0;
  QRectF bounds_;
  uint32_t seed0_ = 1;
  Rng rng_;
};

using Layout = std::function<void(MiniTable&)>;
constexpr double S = 1.0 + kGap;  // one pile's step

// Foundations are aligned with the rightmost columns, and every third one is left empty. Face-down
// cards stop at six per column, so the last two of nine columns do not grow deeper than the
// seventh.
void klondike(MiniTable& t, int columns, int foundations) {
  t.stock(0, 0);
  t.fanRight(S, 0, 3, 0.22);
  for (int f = 0; f < foundations; ++f) t.foundation((columns - foundations + f) * S, 0, f % 3 != 2);
  for (int c = 0; c < columns; ++c) t.column(c * S, kCardH + 0.3, std::min(c, 6), c < 3 ? 1 : 2);
}

// With up to four cells, the foundations share the top row and end above the last column. With
// more cells they take a second row, and the columns start at 2 * 1.65 = 3.3 instead of 1.65.
void freecellLike(MiniTable& t, int cells, int filledCells, int columns, int rows) {
  for (int c = 0; c < cells; ++c) {
    if (c < filledCells)
      t.card(c * S, 0, true);
    else
      t.slot(c * S, 0);
  }
  for (int f = 0; f < 4; ++f) t.foundation((columns - 4 + f) * S + (cells > 4 ? 0 : 0), cells > 4 ? kCardH + 0.25 : 0, f < 2);
  double top = (cells > 4 ? 2 : 1) * (kCardH + 0.25);
  // The right half of the columns is one card shorter. FreeCell's 8 columns and 7 rows give 4 * 7
  // + 4 * 6 = 52 cards.
  for (int c = 0; c < columns; ++c) t.column(c * S, top, 0, rows - (c >= columns / 2 ? 1 : 0));
}

// The down and up lists are repeated across the columns, so they may be shorter than the column
// count but must not be empty, as their size is the divisor of a remainder. Spider's {1, 2, 1, 3}
// gives its fifth column 1 face-up card again.
void spiderLike(MiniTable& t, int columns, const std::vector<int>& down, const std::vector<int>& up, int foundations,
                bool stock) {
  for (int c = 0; c < columns; ++c) t.column(c * S, 0, down[c % down.size()], up[c % up.size()]);
  // A fixed depth of 4.0, which leaves room below the tallest columns in use: DblScorpion's 3 down
  // and 5 up end at 2.99. Longer columns would run into the bottom row.
  double bottom = kCardH + 2.6;
  if (stock)
    for (int i = 0; i < 4; ++i) t.card((columns - 1) * S - i * 0.18, bottom, false);
  for (int f = 0; f < foundations; ++f) t.foundation(f * 0.25, bottom, f < 1);
}

void yukonLike(MiniTable& t, int columns, int foundations, int upCards) {
  for (int c = 0; c < columns; ++c) t.column(c * S, 0, std::min(c, 6), c == 0 ? 1 : upCards);
  // Foundations fill downward, four to a column, to the right of the table. For DblYukon, f = 5
  // lands in the second column, second from the top.
  for (int f = 0; f < foundations; ++f) t.foundation(columns * S + 0.2 + (f / 4) * S, (f % 4) * (kCardH + 0.15), f % 2 == 0);
}

// The table is built once, on the first call, and the same reference is returned afterwards. The
// order of entries matters for the felt colours, while the names serve as map keys and as the
// source of the card seed.
const std::vector<std::pair<const char*, Layout>>& layouts() {
  static const std::vector<std::pair<const char*, Layout>> all = {
      {"AcesUp",
       [](MiniTable& t) {
         t.stock(0, 0);
         const int depth[4] = {2, 1, 3, 2};
         for (int c = 0; c < 4; ++c) {
           double y = t.column(1.3 + c * S, 0, 0, depth[c] - 1);
           // The suit is the column number, so the four end cards show four different suits, with
           // values 12, 0, 10 and 9.
           t.card(1.3 + c * S, y, true, c, c == 1 ? 0 : 12 - c);
         }
         t.stock(1.6 + 4 * S, 0, 2);
       }},
      {"Australian",
       [](MiniTable& t) {
         t.stock(0, 0);
         t.card(S, 0, true);
         for (int f = 0; f < 4; ++f) t.foundation((3 + f) * S, 0, f < 2);
         for (int c = 0; c < 7; ++c) t.column(c * S, kCardH + 0.3, 0, 4);
       }},
      {"BakersDozen",
       [](MiniTable& t) {
         for (int c = 0; c < 7; ++c) t.column(c * S, 0, 0, 4);
         // The second row of six columns is shifted by half a pile to sit between the seven above.
         // It starts 0.35 below their last cards, and 13 columns of 4 make 52 cards.
         for (int c = 0; c < 6; ++c) t.column((c + 0.5) * S, kCardH + 3 * kUp + 0.35, 0, 4);
         for (int f = 0; f < 4; ++f) t.foundation(7 * S + 0.35, f * (kCardH * 0.8), f == 1);
       }},
      {"BakersGame", [](MiniTable& t) { freecellLike(t, 4, 1, 8, 6); }},
      {"Castle",
       [](MiniTable& t) {
         for (int r = 0; r < 4; ++r) {
           double y = r * (kCardH * 0.72);
           t.fanLeft(4.0, y, 6, 0.42);
           t.card(4.0 + S, y, true, r, 0);
           t.fanRight(4.0 + 2 * S, y, 6, 0.42);
         }
       }},
      {"Canfield",
       [](MiniTable& t) {
         t.stock(0, 0);
         t.fanRight(S, 0, 3, 0.22);
         for (int f = 0; f < 4; ++f) t.foundation((3 + f) * S, 0, f != 3);
         for (int i = 0; i < 5; ++i) t.card(0, kCardH + 0.3 + i * 0.1, i == 4);
         for (int c = 0; c < 4; ++c) t.column((3 + c) * S, kCardH + 0.3, 0, 2 + c % 2);
       }},
      {"DblKlondike", [](MiniTable& t) { klondike(t, 9, 8); }},
      {"DblScorpion", [](MiniTable& t) { spiderLike(t, 10, {3, 3, 3, 3, 3, 2, 2, 2, 2, 2}, {4, 4, 5, 4, 5}, 8, false); }},
      {"DblYukon", [](MiniTable& t) { yukonLike(t, 10, 8, 5); }},
      {"EightOff", [](MiniTable& t) { freecellLike(t, 8, 4, 8, 6); }},
      {"FlowerGarden",
       [](MiniTable& t) {
         for (int f = 0; f < 4; ++f) t.foundation((1 + f) * S, 0, f % 2 == 0);
         for (int c = 0; c < 6; ++c) t.column(c * S, kCardH + 0.3, 0, 6);
         // The columns begin at 1.7 and end at 4.6, so this fan at 5.2 stays clear of them.
         // Changing the column length means changing the 6 here too.
         t.fanRight(0, kCardH + 0.6 + 6 * kUp + kCardH, 16, 0.34);
       }},
      {"FortyThieves",
       [](MiniTable& t) {
         for (int f = 0; f < 8; ++f) t.foundation((2 + f) * S, 0, f < 3);
         for (int c = 0; c < 10; ++c) t.column(c * S, kCardH + 0.3, 0, 4);
         t.stock(0, 0);
         t.card(S, 0, true);
       }},
      {"FreeCell", [](MiniTable& t) { freecellLike(t, 4, 2, 8, 7); }},
      {"Giza",
       [](MiniTable& t) {
         t.pyramid(3.85, 0);
         for (int r = 0; r < 3; ++r)
           for (int c = 0; c < 8; ++c) t.card(c * S, 3 * 1.0 + kCardH + 0.6 + r * 0.45, true);
       }},
      {"Golf",
       [](MiniTable& t) {
         for (int c = 0; c < 7; ++c) t.column(c * S, 0, 0, 5);
         double y = kCardH + 4 * kUp + 0.4;
         t.stock(0, y);
         t.fanRight(S, y, 5, 0.3);
       }},
      {"Indian",
       [](MiniTable& t) {
         t.stock(0, 0);
         t.card(S, 0, true);
         for (int f = 0; f < 8; ++f) t.foundation((2 + f) * S, 0, f < 2);
         for (int c = 0; c < 10; ++c) t.column(c * S, kCardH + 0.3, 2, 1 + c % 2);
       }},
      {"Klondike", [](MiniTable& t) { klondike(t, 7, 4); }},
      {"Lucie",
       [](MiniTable& t) {
         for (int f = 0; f < 4; ++f) t.foundation(1.2 + f * S * 1.2, 0, f == 0);
         for (int i = 0; i < 18; ++i) {
           double x = (i % 6) * 1.75, y = kCardH + 0.3 + (i / 6) * (kCardH + 0.2);
           // Seventeen fans of three and a single card make 52. A fan is 1.6 wide, which leaves
           // 0.15 before the next one at 1.75.
           t.fanRight(x, y, i == 17 ? 1 : 3, 0.3);
         }
       }},
      {"Montana",
       [](MiniTable& t) {
         for (int r = 0; r < 4; ++r)
           for (int c = 0; c < 13; ++c) {
             // The left side is just c, so one card per row is missing: columns 3, 8, 0 and 5 for
             // rows 0 to 3.
             if ((r * 13 + c) % 13 == (r * 5 + 3) % 13)
               t.slot(c * S, r * (kCardH + 0.14));
             else
               t.card(c * S, r * (kCardH + 0.14), true);
           }
       }},
      {"Nestor",
       [](MiniTable& t) {
         for (int c = 0; c < 8; ++c) t.column(c * S, 0, 0, 6);
         for (int i = 0; i < 4; ++i) t.card((2 + i) * S, kCardH + 5 * kUp + 0.4, true);
       }},
      {"Pyramid",
       [](MiniTable& t) {
         t.pyramid(3.3, 0);
         double y = 3.0 + kCardH + 0.35;
         t.stock(0.6, 0);
         t.card(0.6, kCardH + 0.2, true);
         t.slot(6.0, 0);
         (void)y;
       }},
      {"PyramidGolf",
       [](MiniTable& t) {
         t.pyramid(3.3, 0);
         double y = 3.0 + kCardH + 0.35;
         t.stock(1.7, y);
         t.fanRight(1.7 + S, y, 5, 0.34);
       }},
      {"Queen",
       [](MiniTable& t) {
         t.fanRight(0, 0, 11, 0.5);
         for (int f = 0; f < 8; ++f) t.foundation(f * S, kCardH + 0.3, f < 3, f % 4);
         for (int c = 0; c < 8; ++c) t.card(c * S, 2 * (kCardH + 0.3), true);
         t.stock(0, 3 * (kCardH + 0.3));
         t.fanRight(S, 3 * (kCardH + 0.3), 3, 0.3);
       }},
      {"Russian", [](MiniTable& t) { yukonLike(t, 7, 4, 6); }},
      {"Scorpion",
       [](MiniTable& t) {
         for (int c = 0; c < 7; ++c) t.column(c * S, 0, c < 4 ? 3 : 0, c < 4 ? 4 : 7);
         t.stock(7 * S + 0.2, 0);
         // The piles overlap, and only the last is filled, so its card is drawn over the empty
         // places and stays whole.
         for (int f = 0; f < 4; ++f) t.foundation(7 * S + 0.2, kCardH + 0.4 + f * 0.35, f == 3);
       }},
      {"Scorpion2",
       [](MiniTable& t) {
         for (int c = 0; c < 7; ++c) t.column(c * S, 0, c < 3 ? 3 : 0, c < 3 ? 4 : 7);
         for (int f = 0; f < 4; ++f) t.foundation(7 * S + 0.2, f * (kCardH + 0.15), f == 0);
       }},
      {"SeaTowers",
       [](MiniTable& t) {
         for (int f = 0; f < 2; ++f) t.foundation(f * S, 0, f == 0);
         for (int c = 0; c < 4; ++c) {
           if (c == 1 || c == 2)
             t.card((3 + c) * S, 0, true);
           else
             t.slot((3 + c) * S, 0);
         }
         // The foundations are split: two at the far left and these two at places 8 and 9, with
         // the four cells at places 3 to 6 between them.
         for (int f = 2; f < 4; ++f) t.foundation((6 + f) * S, 0, f == 3);
         for (int c = 0; c < 10; ++c) t.column(c * S, kCardH + 0.3, 0, 5);
       }},
      {"SimpleSimon",
       [](MiniTable& t) {
         // The lengths add up to 52 cards. The tighter step of 0.26 keeps the eight-card columns
         // from making the picture too tall.
         const int up[10] = {8, 8, 8, 7, 6, 5, 4, 3, 2, 1};
         for (int c = 0; c < 10; ++c) t.column(c * S, kCardH + 0.3, 0, up[c], 0.26);
         for (int f = 0; f < 4; ++f) t.foundation((3 + f) * S, 0, f == 0, Spades);
       }},
      {"Spider", [](MiniTable& t) { spiderLike(t, 10, {5, 4, 4, 5, 4, 4, 5, 4, 4, 5}, {1, 2, 1, 3}, 2, true); }},
      {"Yukon", [](MiniTable& t) { yukonLike(t, 7, 4, 5); }},
  };
  return all;
}

QColor feltFor(int index) {
  // A family of table colours so neighbouring pictures differ a little.
  static const QColor felts[] = {QColor(30, 110, 56), QColor(26, 96, 70), QColor(34, 104, 46), QColor(28, 88, 96)};
  // The colours repeat after four entries; the index must not be negative.
  return felts[index % 4];
}

}  // namespace

std::map<QString, QImage> makeGamePictures() {
  std::map<QString, QImage> out;
  const QSize size = gamePictureSize();
  int index = 0;
  for (const auto& [name, layout] : layouts()) {
    uint32_t seed = 17;
    // The seed depends only on the name, so a game keeps its cards when entries are moved.
    // Overflow simply wraps in uint32_t, and the cast keeps a signed char from adding a negative
    // number. After the G of Golf the seed is 17 * 31 + 71 = 598.
    for (const char* c = name; *c; ++c) seed = seed * 31 + uint8_t(*c);
    MiniTable measure(seed);
    measure.setSeed(seed);
    layout(measure);
    QRectF b = measure.bounds();

    QImage img = newImage(size.width(), size.height());
    QPainter p(&img);
    setupPainter(p);
    // The half-pixel inset puts the one-pixel outline on whole pixels and inside the image.
    QRectF frame(0.5, 0.5, size.width() - 1, size.height() - 1);
    QColor base = feltFor(index++);
    QRadialGradient g(size.width() * 0.45, size.height() * 0.35, size.width() * 0.75);
    g.setColorAt(0, base.lighter(135));
    g.setColorAt(1, base.darker(130));
    p.setPen(QPen(QColor(0, 0, 0, 140), 1.0));
    p.setBrush(g);
    p.drawRoundedRect(frame, 8, 8);

    const double margin = 9;
    // The smaller ratio wins, so the whole layout fits inside the margins. Klondike measures 7.84
    // by 4.18, giving min(182 / 7.84, 132 / 4.18), about 23.2 pixels per card width.
    double unit = std::min((size.width() - 2 * margin) / b.width(), (size.height() - 2 * margin) / b.height());
    QTransform t;
    // Points are scaled first and then moved, so the centre of the measured box lands on the
    // centre of the picture, wherever the layout placed its origin.
    t.translate(size.width() / 2.0 - b.center().x() * unit, size.height() / 2.0 - b.center().y() * unit);
    t.scale(unit, unit);
    MiniTable draw(seed);
    draw.setSeed(seed);
    draw.begin(&p, t, unit);
    layout(draw);
    out[QString::fromLatin1(name)] = img;
  }
  return out;
}

}  // namespace art
