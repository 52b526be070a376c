// Card faces composed from the border, the sprite sheet and the courts, the
// same way the program composes them at run time (glyphs source-atop at fixed
// places, positions from the card's lower-left corner).
#include <cmath>

#include "Art.h"

namespace art {

// A missing name gives a shared null image instead of an error, so callers test isNull. The result
// is a reference into the map and lasts only as long as its entry.
const QImage& CardSet::get(const QString& name) const {
  static const QImage none;
  auto it = images.find(name);
  return it == images.end() ? none : it->second;
}

namespace {

struct PipPlace {
  char letter;
  int x, y;
};
// Each place is the lower left corner of a pip on the small card, with y upward. The letters carry
// meaning: up to J the pip is upright, from K on it is turned.
constexpr PipPlace kPips[] = {{'A', 13, 91}, {'B', 30, 91}, {'C', 47, 91}, {'D', 30, 78}, {'E', 30, 71}, {'F', 13, 64},
                              {'G', 47, 64}, {'H', 13, 52}, {'I', 30, 52}, {'J', 47, 52}, {'K', 13, 39}, {'L', 47, 39},
                              {'M', 30, 32}, {'N', 30, 25}, {'O', 13, 13}, {'P', 30, 13}, {'Q', 47, 13}};
// Indexed by value from 0, so entry 4, "ACIOQ", is the five: four corners and the middle.
const char* const kLayouts[10] = {"I", "BP", "BIP", "ACOQ", "ACIOQ", "ACHJOQ", "ACEHJOQ", "ACEHJMOQ", "ACFGIKLOQ", "ACDFGKLNOQ"};

// Used for the large card's pip places: 13 * 1.5 = 19.5 becomes 20.
int roundHalfAway(double v) { return int(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

QString borderName(bool aged, bool shaded) {
  return QString(aged ? "AgedBorder" : "Border") + (shaded ? "_3d" : "");
}

}  // namespace

QImage composeFace(const CardSet& set, int suit, int value, bool aged, bool shaded) {
  const QString pre = set.sz.prefix(), suffix = shaded ? "_3d" : "";
  // The copy keeps the painting off the border stored in the set. A missing border gives a null
  // card, which is returned before a painter is opened on it.
  QImage card = set.get(pre + borderName(aged, shaded)).copy();
  if (card.isNull()) return card;
  const bool L = set.sz.large;
  const double H = card.height();
  const QImage& sheet = set.get(pre + "Symbols" + suffix);
  QPainter p(&card);
  // Source-atop paints only where the border is already opaque, so the transparent corners stay
  // transparent.
  p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
  auto glyph = [&](QRectF src, double x, double y) {
    QRectF from = fromBottom(src.x(), src.y(), src.width(), src.height(), sheet.height());
    // Turns a distance from the bottom into one from the top: a glyph 15 high at y = 6 gets its
    // top edge at H - 21.
    p.drawImage(QPointF(x, H - y - src.height()), sheet, from);
  };
  const int r = isRed(suit) ? 1 : 0, v = value;
  // These six rectangles must agree with the cells that makeSymbols fills.
  const QRectF idxUp = L ? QRectF(24 * v + 12 * r, 90, 12, 21) : QRectF(16 * v + 8 * r, 60, 8, 15);
  const QRectF idxDown = L ? QRectF(24 * v + 12 * r, 66, 12, 21) : QRectF(16 * v + 8 * r, 44, 8, 15);
  const QRectF signUp = L ? QRectF(15 * suit, 15, 15, 18) : QRectF(10 * suit, 10, 10, 12);
  const QRectF signDown = L ? QRectF(60 + 15 * suit, 15, 15, 18) : QRectF(40 + 10 * suit, 10, 10, 12);
  const QRectF pipUp = L ? QRectF(30 * suit, 34, 29.5, 32) : QRectF(20 * suit, 23, 20, 21);
  const QRectF pipDown = L ? QRectF(120 + 30 * suit, 34, 30, 32) : QRectF(80 + 20 * suit, 23, 20, 21);
  // The other three aces carry a second suit sign in both corners.
  const bool fancyAce = value == 0 && suit != Spades;

  glyph(idxUp, L ? 4 : 3, L ? 159 : 106);
  glyph(idxDown, L ? 104 : 69, L ? 8 : 6);
  glyph(signUp, L ? 3 : 2, L ? 141 : 94);
  if (fancyAce) glyph(signUp, L ? 18 : 12, L ? 162 : 108);
  glyph(signDown, L ? 103 : 69, L ? 31 : 21);
  if (fancyAce) glyph(signDown, L ? 88 : 59, L ? 12 : 8);

  const double cx = L ? 18 : 12, cy = L ? 18 : 12;
  QImage centre;
  if (value >= 10)
    centre = set.get(pre + kCourtNames[value - 10] + kSuitNames[suit] + suffix);
  else if (value == 0 && suit == Spades)
    centre = set.get(pre + "AceSpades" + suffix);
  // A court missing from the set leaves the middle empty, while a missing Ace of Spades falls
  // through to the single pip of layout "I".
  if (!centre.isNull()) {
    p.drawImage(QPointF(cx, H - cy - centre.height()), centre);
  } else if (value < 10) {
    for (const char* c = kLayouts[value]; *c; ++c) {
      for (const PipPlace& place : kPips) {
        if (place.letter != *c) continue;
        double px = L ? roundHalfAway(place.x * 1.5) : place.x;
        double py = L ? roundHalfAway(place.y * 1.5) : place.y;
        glyph(place.letter <= 'J' ? pipUp : pipDown, px, py);
      }
    }
  }
  return card;
}

// backIndex counts from 0, the names from 1. The back is drawn over a copy of the border, and if
// it is missing the bare border comes back.
QImage composeBack(const CardSet& set, int backIndex, bool aged, bool shaded) {
  const QString pre = set.sz.prefix();
  QImage card = set.get(pre + borderName(aged, shaded)).copy();
  const QImage& back = set.get(pre + "Back" + QString::number(backIndex + 1));
  if (card.isNull()) return card;
  QPainter p(&card);
  const bool L = set.sz.large;
  const double x = L ? 10 : 6, y = L ? 7 : 5;
  p.drawImage(QPointF(x, card.height() - y - back.height()), back);
  return card;
}

}  // namespace art
