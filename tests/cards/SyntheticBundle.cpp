/*
 * Turns card numbers into colours and writes them out as the PNG files of a card-art folder.
 * writeBundle walks both sizes and both pip styles, takes each image's colour from the colour
 * functions, builds it with solid or sheet and hands it to save, which throws when the file can't
 * be written. The pixel tests call the same colour functions for their expected values, so a
 * changed formula moves art and expectation together. No state is kept between calls, and the
 * target folder must already exist.
 */
#include "tests/cards/SyntheticBundle.h"

#include <QDir>
#include <QPainter>
#include <stdexcept>

namespace synth {

// Glyph cells: blue 100 (black card) or 200 (red card); red channel the kind
// and the 3-D flag; green the value or suit.
QRgb glyphColour(Kind kind, int valueOrSuit, int red, bool threeD) {
  // The 3-D flag adds 15, half the step of 30 between kinds, so the two styles can't collide:
  // kinds 0 to 5 give red 30 to 180 when plain and 45 to 195 in 3-D. The plain upright index of a
  // red Seven (value 6) is (30, 110, 200).
  return qRgb(30 + static_cast<int>(kind) * 30 + (threeD ? 15 : 0), 20 + valueOrSuit * 15, red ? 200 : 100);
}

QRgb borderColour(bool aged, bool threeD) {
  if (aged) return threeD ? qRgb(240, 210, 150) : qRgb(250, 230, 180);
  return threeD ? qRgb(220, 220, 250) : qRgb(250, 250, 250);
}

// Courts: blue 50 (60 for the 3-D twins).
QRgb courtColour(int value, int suit, bool threeD) {
  const int r = value == 0 ? 230 : 20 + (value - 10) * 60;
  return qRgb(r, 30 + suit * 50, threeD ? 60 : 50);
}

// Backs: blue 0 (small) or 30 (large).
QRgb backColour(int number, bool large) { return qRgb(number * 25, 255 - number * 20, large ? 30 : 0); }

QRgb sheetBackground() { return qRgb(255, 0, 255); }

QImage solid(int width, int height, QRgb colour) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(colour);
  return image;
}

void save(const QString& dir, const QString& name, const QImage& image) {
  if (!image.save(QDir(dir).filePath(name + ".png"), "PNG"))
    throw std::runtime_error("cannot write " + name.toStdString());
}

namespace {

// One glyph sheet: every cell filled with its own colour. Cells are given
// with the sheet's lower-left corner as origin.
QImage sheet(bool large, bool threeD) {
  const int w = large ? 320 : 220, h = large ? 120 : 80;
  QImage image = solid(w, h, sheetBackground());
  QPainter p(&image);
  // Cells count y from the bottom but QPainter counts from the top, so a cell's top row is h - y -
  // ch. The small upright index at y 60, 15 high, starts at row 80 - 60 - 15 = 5.
  auto fill = [&](qreal x, qreal y, qreal cw, qreal ch, QRgb c) { p.fillRect(QRectF(x, h - y - ch, cw, ch), QColor(c)); };
  for (int v = 0; v < 13; ++v) {
    for (int r = 0; r < 2; ++r) {
      if (large) {
        fill(24 * v + 12 * r, 90, 12, 21, indexColour(Kind::IndexUp, v, r, threeD));
        fill(24 * v + 12 * r, 66, 12, 21, indexColour(Kind::IndexDown, v, r, threeD));
      } else {
        fill(16 * v + 8 * r, 60, 8, 15, indexColour(Kind::IndexUp, v, r, threeD));
        fill(16 * v + 8 * r, 44, 8, 15, indexColour(Kind::IndexDown, v, r, threeD));
      }
    }
  }
  for (int s = 0; s < 4; ++s) {
    if (large) {
      fill(15 * s, 15, 15, 18, suitColour(Kind::SuitUp, s, threeD));
      fill(60 + 15 * s, 15, 15, 18, suitColour(Kind::SuitDown, s, threeD));
      fill(30 * s, 34, 30, 32, suitColour(Kind::PipUp, s, threeD));
      fill(120 + 30 * s, 34, 30, 32, suitColour(Kind::PipDown, s, threeD));
    } else {
      fill(10 * s, 10, 10, 12, suitColour(Kind::SuitUp, s, threeD));
      fill(40 + 10 * s, 10, 10, 12, suitColour(Kind::SuitDown, s, threeD));
      fill(20 * s, 23, 20, 21, suitColour(Kind::PipUp, s, threeD));
      fill(80 + 20 * s, 23, 20, 21, suitColour(Kind::PipDown, s, threeD));
    }
  }
  return image;
}

}  // namespace

void writeBundle(const QString& dir) {
  static const char* const suits[4] = {"Clubs", "Diamonds", "Hearts", "Spades"};
  static const char* const courts[3] = {"Jack", "Queen", "King"};
  for (bool large : {false, true}) {
    const QString L = large ? "Large" : "";
    const int cw = large ? 120 : 80, ch = large ? 188 : 125;
    for (bool d3 : {false, true}) {
      const QString t = d3 ? "_3d" : "";
      save(dir, L + "Border" + t, solid(cw, ch, borderColour(false, d3)));
      save(dir, L + "AgedBorder" + t, solid(cw, ch, borderColour(true, d3)));
      save(dir, L + "Symbols" + t, sheet(large, d3));
      const int pw = large ? 84 : 56, ph = large ? 152 : 101;
      for (int c = 0; c < 3; ++c)
        for (int s = 0; s < 4; ++s)
          save(dir, L + courts[c] + suits[s] + t, solid(pw, ph, courtColour(10 + c, s, d3)));
      save(dir, L + "AceSpades" + t, solid(pw, ph, courtColour(0, 3, d3)));
    }
    // Backs have no 3-D twin, so they are written once per size, outside the style loop.
    for (int n = 1; n <= 9; ++n)
      save(dir, L + QString("Back%1").arg(n), solid(large ? 100 : 68, large ? 174 : 115, backColour(n, large)));
  }
}

}  // namespace synth
