// Card borders, the sprite sheet of indices and pips, the Ace of Spades.
#include <QLinearGradient>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>

#include "Art.h"

namespace art {

namespace {

// The unit-square path placed into box, turned half round when upsideDown.
QPainterPath placeUnit(const QPainterPath& unit, const QRectF& box, bool upsideDown) {
  QTransform t;
  if (upsideDown) {
    // Calls on a QTransform act on points in reverse order: the box centre moves to the origin,
    // the point turns, then it moves back.
    t.translate(box.center().x(), box.center().y());
    t.rotate(180);
    t.translate(-box.center().x(), -box.center().y());
  }
  QTransform fit = QTransform::fromTranslate(box.left(), box.top());
  fit.scale(box.width(), box.height());
  // In Qt's product the left factor acts first, so the unit square is fitted to the box before the
  // turn. Swapped, the turn would act on unit coordinates about a centre given in pixels.
  return (fit * t).map(unit);
}

QRectF centred(const QRectF& cell, double w, double h) {
  return QRectF(cell.center().x() - w / 2, cell.center().y() - h / 2, w, h);
}

// A paper texture for aged cards: mottled warm ivory with darker edges.
void agePaper(QPainter& p, const QPainterPath& shape, int W, int H, double s) {
  QImage tex(W, H, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < H; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(tex.scanLine(y));
    for (int x = 0; x < W; ++x) {
      // Dividing by s keeps the grain the same size relative to the card in both sizes.
      double n = tileFractal(x / (64.0 * s), y / (64.0 * s), 4, 4, 7);
      double fine = tileNoise(x / (16.0 * s), y / (16.0 * s), 16, 11);
      // Noise of 0.5 leaves the base colour alone. If both values were 1, k would be 17 and red
      // would come to 262, hence the clamps below.
      double k = (n - 0.5) * 26 + (fine - 0.5) * 8;
      int r = std::clamp(int(245 + k), 0, 255);
      int g = std::clamp(int(235 + k * 1.05), 0, 255);
      // Blue swings more than red and green, so light patches turn whiter and dark patches
      // yellower.
      int b = std::clamp(int(206 + k * 1.3), 0, 255);
      line[x] = qRgb(r, g, b);
    }
  }
  p.save();
  // The texture is a full rectangle; the clip gives it the card's rounded corners, and it holds
  // for the vignette and the spots until the restore.
  p.setClipPath(shape);
  p.drawImage(0, 0, tex);
  // Edges darkened by handling.
  QRadialGradient vignette(W / 2.0, H / 2.0, H * 0.62);
  // Up to 55 percent of the radius the tint has no opacity, so the middle of the card keeps its
  // paper colour.
  vignette.setColorAt(0.55, QColor(120, 80, 30, 0));
  vignette.setColorAt(1.0, QColor(120, 80, 30, 70));
  p.fillRect(QRectF(0, 0, W, H), vignette);
  // A few faint foxing spots.
  Rng rng(2024);
  for (int i = 0; i < 7; ++i) {
    double cx = rng.range(0.1, 0.9) * W, cy = rng.range(0.1, 0.9) * H, r = rng.range(1.5, 4.0) * s;
    QRadialGradient spot(cx, cy, r);
    spot.setColorAt(0, QColor(150, 100, 40, 40));
    spot.setColorAt(1, QColor(150, 100, 40, 0));
    // The square shows no edges because the gradient has already faded to nothing at r and stays
    // so in the corners.
    p.fillRect(QRectF(cx - r, cy - r, 2 * r, 2 * r), spot);
  }
  p.restore();
}

}  // namespace

// Built in layers: paper, then the optional light, then the edge line, which comes last so that
// the shading does not tint it. Outside the rounded shape nothing is filled.
QImage makeBorder(Size sz, bool aged, bool shaded) {
  const int W = sz.cardW(), H = sz.cardH();
  const double s = sz.scale();
  QImage img = newImage(W, H);
  QPainter p(&img);
  setupPainter(p);
  const double radius = 5.5 * s;
  // The half-pixel inset centres the one-pixel edge line on the outermost row of pixels, so it is
  // neither cut off nor blurred over two rows.
  QRectF outer(0.5, 0.5, W - 1.0, H - 1.0);
  QPainterPath shape;
  shape.addRoundedRect(outer, radius, radius);
  if (aged)
    agePaper(p, shape, W, H, s);
  else
    p.fillPath(shape, Qt::white);
  if (shaded) {
    // Light from the upper left: the paper darkens a little to the lower right,
    // with a raised rim.
    QLinearGradient g(0, 0, W, H);
    g.setColorAt(0.0, QColor(255, 255, 255, 90));
    g.setColorAt(0.5, QColor(255, 255, 255, 0));
    g.setColorAt(1.0, QColor(0, 0, 0, 34));
    p.fillPath(shape, g);
    QLinearGradient rim(0, 0, W, H);
    // This gradient colours a pen, not a fill, so one stroke round the card goes from light at the
    // upper left to dark at the lower right.
    rim.setColorAt(0.0, QColor(255, 255, 255, 230));
    rim.setColorAt(0.42, QColor(255, 255, 255, 40));
    rim.setColorAt(0.58, QColor(0, 0, 0, 12));
    rim.setColorAt(1.0, QColor(0, 0, 0, 80));
    QPainterPath inner;
    QRectF in = outer.adjusted(1.4 * s, 1.4 * s, -1.4 * s, -1.4 * s);
    inner.addRoundedRect(in, radius - 1.2 * s, radius - 1.2 * s);
    p.setPen(QPen(QBrush(rim), 1.3 * s));
    p.setBrush(Qt::NoBrush);
    p.drawPath(inner);
  }
  QColor edge = aged ? QColor(140, 112, 74) : QColor(112, 112, 122);
  p.setPen(QPen(edge, 1.0));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);
  return img;
}

// The cell positions here are repeated in composeFace, which cuts the glyphs out again. Move a
// cell in one place and it must move in the other.
QImage makeSymbols(Size sz, bool shaded) {
  const bool L = sz.large;
  const double s = sz.scale();
  // The width holds 13 values in two colours: 13 * 24 = 312 or 13 * 16 = 208. The height ends at
  // the top of the upright indices: 90 + 21 = 111 or 60 + 15 = 75.
  const int W = L ? 312 : 208, H = L ? 111 : 75;
  QImage img = newImage(W, H);
  QPainter p(&img);
  setupPainter(p);

  // Value indices, black and red, upright and upside down.
  const double idxW = L ? 12 : 8, idxH = L ? 21 : 15;
  const double stroke = L ? 2.3 : 1.6;
  for (int v = 0; v < 13; ++v) {
    for (int r = 0; r < 2; ++r) {
      QColor ink = r ? inkRed() : inkBlack();
      double x = L ? 24 * v + 12 * r : 16 * v + 8 * r;
      for (int down = 0; down < 2; ++down) {
        // Rows are measured from the bottom of the sheet, so the turned indices, with the smaller
        // y, lie below the upright ones.
        double y = down ? (L ? 66 : 44) : (L ? 90 : 60);
        QRectF cell = fromBottom(x, y, idxW, idxH, H);
        // The margin keeps the ink off the cell border, so a neighbouring glyph does not show when
        // a cell is cut out.
        QRectF inkBox = cell.adjusted(0.5 * s, 1.0 * s, -0.5 * s, -1.0 * s);
        QPainterPath glyph = valueOutline(v, inkBox, stroke);
        if (down) {
          QTransform t;
          t.translate(cell.center().x(), cell.center().y());
          t.rotate(180);
          t.translate(-cell.center().x(), -cell.center().y());
          glyph = t.map(glyph);
        }
        fillSign(p, glyph, ink, shaded);
      }
    }
  }
  // Small suit signs and pips.
  for (int suit = 0; suit < 4; ++suit) {
    QPainterPath unit = suitPath(suit);
    QColor ink = suitColor(suit);
    for (int down = 0; down < 2; ++down) {
      // Four upright signs are followed by four turned ones: suit 2 starts at 30 upright and at 90
      // turned on the large sheet.
      double sx = L ? (down ? 60 : 0) + 15 * suit : (down ? 40 : 0) + 10 * suit;
      QRectF cell = fromBottom(sx, L ? 15 : 10, L ? 15 : 10, L ? 18 : 12, H);
      QRectF box = centred(cell, 8.2 * s, 9.4 * s);
      fillSign(p, placeUnit(unit, box, down), ink, shaded);

      double px = L ? (down ? 120 + 30 * suit : 30 * suit) : (down ? 80 : 0) + 20 * suit;
      // The widths of 29.5 and 30 match the source rectangles used in composeFace.
      double pw = L ? (down ? 30 : 29.5) : 20;
      QRectF pcell = fromBottom(px, L ? 34 : 23, pw, L ? 32 : 21, H);
      QRectF pbox = centred(pcell, 14.0 * s, 15.4 * s);
      fillSign(p, placeUnit(unit, pbox, down), ink, shaded);
    }
  }
  return img;
}

// Shared by the Ace of Spades and the courts. The large height is not an exact multiple: 1.5 * 101
// is 151.5, not 152, so both makers centre their drawing vertically.
QSize courtSize(Size sz) { return sz.large ? QSize(84, 152) : QSize(56, 101); }

QImage makeAceOfSpades(Size sz, bool shaded) {
  QSize cs = courtSize(sz);
  QImage img = newImage(cs.width(), cs.height());
  QPainter p(&img);
  setupPainter(p);
  const double s = sz.scale();
  // Done before the scaling, so the offset counts in image pixels; from here on everything is in
  // units of a 56 by 101 box.
  p.translate(0, (cs.height() - 101 * s) / 2);
  p.scale(s, s);
  const QPointF c(28, 50.5);
  const QColor gold(176, 136, 52), ink = inkBlack();

  // A ring of laurel leaves around the big spade.
  p.setPen(QPen(gold, 0.9));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, 25.5, 25.5);
  p.setPen(QPen(gold, 0.5));
  p.drawEllipse(c, 23.6, 23.6);
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < 9; ++i) {
      // Up the left side (angle growing) or the right side (angle shrinking).
      double phi = side < 0 ? 112 + i * 17.0 : 68 - i * 17.0;
      // With y downward, 90 degrees is the bottom of the ring. The left leaves run from 112 to 248
      // degrees and the right ones from 68 to -68, which leaves equal gaps of 44 degrees at the
      // bottom and the top.
      double rad = phi * M_PI / 180.0;
      p.save();
      p.translate(c.x() + 24.6 * std::cos(rad), c.y() + 24.6 * std::sin(rad));
      // A leaf points along its own x axis. Adding or taking 90 turns it along the ring in the
      // climbing direction, and the 20 degrees tilt its tip outward.
      p.rotate(side < 0 ? phi + 90 - 20 : phi - 90 + 20);
      QPainterPath leaf;
      leaf.moveTo(0, 0);
      leaf.quadTo(2.3, -1.7, 4.8, 0);
      leaf.quadTo(2.3, 1.7, 0, 0);
      p.setPen(Qt::NoPen);
      p.setBrush(i % 2 ? QColor(60, 110, 60) : QColor(90, 146, 72));
      p.drawPath(leaf);
      p.restore();
    }
  }
  // Little flourishes above and below the ring.
  for (int dir = -1; dir <= 1; dir += 2) {
    QPainterPath curl;
    // The factor dir flips the curl, so the pair at y 19.5 and 81.5 mirror each other about the
    // centre.
    double y0 = c.y() + dir * 31;
    curl.moveTo(c.x() - 14, y0);
    curl.cubicTo(c.x() - 8, y0 - dir * 5, c.x() - 3, y0 + dir * 3, c.x(), y0);
    curl.cubicTo(c.x() + 3, y0 + dir * 3, c.x() + 8, y0 - dir * 5, c.x() + 14, y0);
    p.setPen(QPen(gold, 0.9, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(curl);
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawEllipse(QPointF(c.x(), y0 + dir * 2.6), 1.2, 1.2);
    p.drawEllipse(QPointF(c.x() - 15, y0), 0.9, 0.9);
    p.drawEllipse(QPointF(c.x() + 15, y0), 0.9, 0.9);
  }
  // The spade itself, with a fine light inlay.
  QRectF box(c.x() - 17, c.y() - 19.5, 34, 38);
  QPainterPath spade = placeUnit(suitPath(Spades), box, false);
  // Only the spade itself follows the shaded flag; ring, leaves and curls look the same in both
  // versions.
  fillSign(p, spade, ink, shaded);
  QRectF innerBox(c.x() - 11.5, c.y() - 14.5, 23, 25.5);
  QPainterPath inlay = placeUnit(suitPath(Spades), innerBox, false);
  p.setPen(QPen(QColor(255, 255, 255, 150), 0.6));
  p.setBrush(Qt::NoBrush);
  p.drawPath(inlay);
  p.setPen(Qt::NoPen);
  p.setBrush(gold);
  p.drawEllipse(QPointF(c.x(), c.y() - 2), 2.0, 2.0);
  return img;
}

}  // namespace art
