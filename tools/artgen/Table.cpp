// Table art: empty-pile marks, the pile labels, the drag shadow, the table
// backgrounds and the program's icon.
#include <QLinearGradient>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>

#include "Art.h"

namespace art {

namespace {

// The card's outline moved inward by inset image pixels on every side, which is why callers
// multiply the inset by the scale. The corner radius shrinks by half the inset: at the small size
// an inset of 0.75 gives a 78.5 by 123.5 shape with a radius of 5.125.
QPainterPath cardShape(Size sz, double inset) {
  QPainterPath shape;
  const double s = sz.scale();
  shape.addRoundedRect(QRectF(inset, inset, sz.cardW() - 2 * inset, sz.cardH() - 2 * inset), 5.5 * s - inset / 2,
                       5.5 * s - inset / 2);
  return shape;
}

// Black ink for the inverted marks and white for the others; alpha runs from 0 to 255.
QColor markInk(bool inverted, int alpha) { return inverted ? QColor(0, 0, 0, alpha) : QColor(255, 255, 255, alpha); }

}  // namespace

QImage makeFoundationMark(Size sz, bool inverted) {
  QImage img = newImage(sz.cardW(), sz.cardH());
  QPainter p(&img);
  setupPainter(p);
  const double s = sz.scale();
  // The inset is half the width of the pen used next. A stroke lies half on each side of its path,
  // so the outline reaches the image's edge without being cut off.
  p.fillPath(cardShape(sz, 0.75 * s), markInk(inverted, 26));
  p.setPen(QPen(markInk(inverted, 150), 1.5 * s));
  p.setBrush(Qt::NoBrush);
  p.drawPath(cardShape(sz, 0.75 * s));
  p.setPen(QPen(markInk(inverted, 60), 0.8 * s));
  p.drawPath(cardShape(sz, 4.5 * s));
  return img;
}

QImage makeTableauSpaceMark(Size sz, bool inverted) {
  QImage img = newImage(sz.cardW(), sz.cardH());
  QPainter p(&img);
  setupPainter(p);
  const double s = sz.scale();
  p.fillPath(cardShape(sz, 0.75 * s), markInk(inverted, 16));
  QPen dashed(markInk(inverted, 140), 1.4 * s, Qt::CustomDashLine, Qt::RoundCap);
  // Dash lengths are in pen widths: at the small size 3.0 is 4.2 pixels and 2.5 is 3.5. The round
  // caps add 0.7 pixels to each end of a dash, so the visible gap is about 2.1.
  dashed.setDashPattern({3.0, 2.5});
  p.setPen(dashed);
  p.setBrush(Qt::NoBrush);
  p.drawPath(cardShape(sz, 1.0 * s));
  // The four suits, faint, in the middle.
  const QPointF c(sz.cardW() / 2.0, sz.cardH() / 2.0);
  const double d = 9 * s, w = 10 * s, h = 11 * s;
  // Left, top, right and bottom of the centre, in step with the suits in order below.
  const QPointF at[4] = {{c.x() - d, c.y()}, {c.x(), c.y() - d}, {c.x() + d, c.y()}, {c.x(), c.y() + d}};
  const int order[4] = {Spades, Hearts, Diamonds, Clubs};
  for (int i = 0; i < 4; ++i) {
    // Points are scaled first and moved second, although the calls read the other way round. The
    // unit-square sign thus grows to w by h before it is placed with its middle on at[i].
    QTransform t = QTransform::fromTranslate(at[i].x() - w / 2, at[i].y() - h / 2);
    t.scale(w, h);
    p.setPen(Qt::NoPen);
    p.setBrush(markInk(inverted, 70));
    p.drawPath(t.map(suitPath(order[i])));
  }
  return img;
}

QImage makeRecycleMark(Size sz) {
  QImage img = newImage(sz.cardW(), sz.cardH());
  QPainter p(&img);
  setupPainter(p);
  const double s = sz.scale();
  const QPointF c(sz.cardW() / 2.0, sz.cardH() / 2.0);
  const double r = 15 * s;
  // Two arrows chasing each other round a circle.
  QPainterPath arrows;
  for (int k = 0; k < 2; ++k) {
    // Qt measures arc angles in degrees counter-clockwise from three o'clock. The arcs run from
    // 110 to 240 and from 290 to 60, which leaves two gaps of 50 degrees for the arrowheads.
    double start = 110 + k * 180;
    QPainterPath arc;
    // Without this move, arcTo would draw a line from the path's starting point to the arc.
    arc.arcMoveTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), start);
    arc.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), start, 130);
    arrows.addPath(arc);
  }
  // The first pass lays a wider, dark, slightly shifted copy as a shadow, and the second draws the
  // white arrows over it.
  for (int pass = 0; pass < 2; ++pass) {
    QColor ink = pass ? QColor(255, 255, 255, 215) : QColor(0, 0, 0, 90);
    QPointF off = pass ? QPointF(0, 0) : QPointF(0.8 * s, 1.0 * s);
    p.setPen(QPen(ink, (pass ? 4.0 : 5.2) * s, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arrows.translated(off));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (int k = 0; k < 2; ++k) {
      double a = (110 + k * 180 + 130) * M_PI / 180;  // the arrow's end
      // The sine is subtracted because image y runs downward. At the small size the first arc ends
      // at 240 degrees, 7.5 left of the centre and about 13 below it.
      QPointF tip(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
      QPointF along(-std::sin(a), -std::cos(a));  // direction of travel (counter-clockwise on screen)
      QPointF out(std::cos(a), -std::sin(a));
      double hl = (pass ? 7.0 : 8.0) * s, hw = (pass ? 5.5 : 6.5) * s;
      QPainterPath head;
      // The variable tip is the end of the arc and the middle of the head's base; the point itself
      // lies hl further along.
      head.moveTo(tip + along * hl + off);
      head.lineTo(tip + out * hw + off);
      head.lineTo(tip - out * hw + off);
      head.closeSubpath();
      p.drawPath(head);
    }
  }
  return img;
}

// Thirteen cells, one for each value, start every 36 pixels and are 30 wide, which fills the
// 468-pixel sheet. Code that cuts letters out of it has to use the same spacing.
QImage makeGlyphSheet(int style) {
  QImage img = newImage(468, 32);
  QPainter p(&img);
  setupPainter(p);
  for (int v = 0; v < 13; ++v) {
    QRectF cell(36 * v, 0, 30, 32);
    QRectF ink(cell.center().x() - 9, 4, 18, 24);
    // Value 9 is the ten; its two digits get 26 pixels of width instead of 18.
    if (v == 9) ink = QRectF(cell.left() + 2, 4, 26, 24);
    QPainterPath glyph = valueOutline(v, ink, 3.4);
    if (style == 0) {
      // Gold letters with a dark rim and a soft shadow.
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0, 0, 0, 90));
      p.drawPath(glyph.translated(1.0, 1.2));
      // The gradient spans 4 to 28, the top and bottom of the ink box, so a letter shows the whole
      // range from light to dark gold.
      QLinearGradient g(0, 4, 0, 28);
      g.setColorAt(0, QColor(255, 236, 150, 235));
      g.setColorAt(1, QColor(196, 140, 40, 235));
      p.setPen(QPen(QColor(90, 60, 10, 220), 0.9));
      p.setBrush(g);
      p.drawPath(glyph);
    } else {
      p.setPen(Qt::NoPen);
      p.setBrush(style == 1 ? QColor(0, 0, 0, 120) : QColor(255, 255, 255, 150));
      p.drawPath(glyph);
    }
  }
  return img;
}

QImage makeDragShadow() {
  const int W = 85, H = 130;
  // The cards cover all but a 5-point strip of it, so it stays dark close to its edge.
  const double blur = 3.0, radius = 7.0;
  QImage img = newImage(W, H);
  for (int y = 0; y < H; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < W; ++x) {
      // Signed distance to a rounded rectangle inset by the blur.
      double hx = W / 2.0 - blur - radius, hy = H / 2.0 - blur - radius;
      // How far the pixel's centre lies beyond the inner box that remains once blur and corner
      // radius are taken off; negative means inside. Adding 0.5 measures from the pixel's middle,
      // which keeps the shadow symmetrical.
      double qx = std::abs(x + 0.5 - W / 2.0) - hx, qy = std::abs(y + 0.5 - H / 2.0) - hy;
      double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
      // The shade falls from full at 3 pixels inside the outline to nothing at 3 outside, with
      // half on it. Halfway down the left edge, outside is 2.5, t is about 0.083 and, after
      // smoothing, the alpha is 2 of at most 120.
      double t = std::clamp(0.5 - outside / (2 * blur), 0.0, 1.0);
      t = t * t * (3 - 2 * t);
      int a = int(std::lround(120 * t));
      line[x] = qPremultiply(qRgba(0, 0, 0, a));
    }
  }
  return img;
}

// Each picture is a 256-pixel tile whose patterns must repeat at its edges. An index without a
// case of its own gets the teal design.
QImage makeTableBackground(int index) {
  const int N = 256;
  QImage img(N, N, QImage::Format_ARGB32_Premultiplied);
  // Fills the tile with the base colour, brightened or darkened by one factor for all three
  // channels, which keeps the hue roughly constant.
  auto felt = [&](QColor base, uint32_t seed) {
    for (int y = 0; y < N; ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < N; ++x) {
        double u = x / double(N), v = y / double(N);
        // Three grain sizes are mixed: cells of 64 pixels at the coarsest for the clouds, 2 for
        // the fibres and 1 for the finest grain. Subtracting 0.5 centres the noise, so it lightens
        // as well as darkens.
        double cloud = tileFractal(u, v, 4, 4, seed) - 0.5;
        double fibre = tileNoise(u, v, 128, seed + 7) - 0.5;
        double fine = tileNoise(u, v, 256, seed + 9) - 0.5;
        double k = 1.0 + cloud * 0.16 + fibre * 0.10 + fine * 0.08;
        // The clamp is needed because qRgb keeps just the low eight bits: 260 would wrap round to
        // 4.
        line[x] = qRgb(std::clamp(int(base.red() * k), 0, 255), std::clamp(int(base.green() * k), 0, 255),
                       std::clamp(int(base.blue() * k), 0, 255));
      }
    }
  };
  switch (index) {
    case 0: felt(QColor(30, 104, 50), 11); break;
    case 1: felt(QColor(28, 66, 122), 23); break;
    case 2: {  // wood: four planks of grained oak
      for (int y = 0; y < N; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        // The tile's edges fall mid-plank, so tiles meet without a seam.
        int plank = ((y + 32) / 64) % 4;
        for (int x = 0; x < N; ++x) {
          double u = x / double(N), v = y / double(N);
          double warp = tileFractal(u, v, 2, 4, 31 + plank);
          // Sixteen whole waves fit the tile's height, so the grain meets itself at the edge. The
          // warp bends the lines, and 0.37 of a wave per plank keeps neighbours from lining up.
          double grain = std::sin(2 * M_PI * (16 * v + 3.0 * warp + plank * 0.37));
          double fine = tileNoise(u, v, 256, 41) - 0.5;
          double streak = tileNoise(u * 1.0, v, 64, 43 + plank) - 0.5;
          double k = 0.86 + 0.10 * grain + 0.08 * fine + 0.12 * streak + plank * 0.03;
          // The row within the plank: 0 and 1 form the dark joint, and 63 shades the last row
          // before the next one.
          int edge = (y + 32) % 64;
          if (edge == 0) k *= 0.55;
          if (edge == 1) k *= 0.8;
          if (edge == 63) k *= 0.9;
          // Staggered end joints of the planks.
          int joint = (plank * 97 + 40) % N;
          if (x == joint) k *= 0.6;
          line[x] = qRgb(std::clamp(int(150 * k), 0, 255), std::clamp(int(96 * k), 0, 255), std::clamp(int(52 * k), 0, 255));
        }
      }
      break;
    }
    case 3: felt(QColor(118, 24, 36), 37); break;
    case 4: {  // slate
      for (int y = 0; y < N; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < N; ++x) {
          double u = x / double(N), v = y / double(N);
          double cloud = tileFractal(u, v, 2, 6, 53) - 0.5;
          // Zero along the middle of a vein. The whole multiples of u and v keep the veins
          // continuous from tile to tile.
          double vein = std::abs(std::sin(2 * M_PI * (2 * u + 1 * v + 1.5 * tileFractal(u, v, 2, 5, 59))));
          double speck = tileNoise(u, v, 256, 61) > 0.93 ? 0.12 : 0.0;
          // The twelfth power keeps the veins thin: k drops by 0.25 where vein is 0, but by less
          // than 0.02 where it is 0.2.
          double k = 1.0 + cloud * 0.35 - std::pow(1 - vein, 12) * 0.25 + speck;
          line[x] = qRgb(std::clamp(int(62 * k), 0, 255), std::clamp(int(72 * k), 0, 255), std::clamp(int(78 * k), 0, 255));
        }
      }
      break;
    }
    default: {  // teal damask
      // The felt overwrites every pixel, so it has to come before the petals.
      felt(QColor(22, 92, 96), 71);
      QPainter p(&img);
      setupPainter(p);
      const double period = 128;
      // Motifs are also centred on and beyond the edges, so a flower cut by one edge is completed
      // at the opposite one. This works because the period of 128 divides the tile's 256.
      for (int j = -1; j <= 2; ++j) {
        for (int i = -1; i <= 2; ++i) {
          for (int half = 0; half < 2; ++half) {
            QPointF c(i * period + (half ? period / 2 : 0), j * period + (half ? period / 2 : 0));
            p.save();
            p.translate(c);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, half ? 18 : 26));
            for (int k = 0; k < 8; ++k) {
              p.save();
              p.rotate(k * 45);
              QPainterPath petal;
              petal.moveTo(0, -4);
              petal.cubicTo(10, -14, 6, -30, 0, -34);
              petal.cubicTo(-6, -30, -10, -14, 0, -4);
              p.drawPath(petal);
              p.restore();
            }
            p.setBrush(QColor(255, 255, 255, 30));
            p.drawEllipse(QPointF(0, 0), 5, 5);
            p.restore();
          }
        }
      }
      break;
    }
  }
  return img;
}

QImage makeIcon(const std::function<QImage(int suit, int value, bool large)>& face, const QImage& back, int size) {
  // Drawn on a 256-pixel plan, scaled to the size asked for.
  const int N = 256;
  QImage img = newImage(size, size);
  QPainter p(&img);
  setupPainter(p);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // From here on, coordinates and pen widths are in the 256-pixel plan: at size 48 the 7-wide rim
  // comes out about 1.3 pixels wide.
  p.scale(size / double(N), size / double(N));
  // A round felt table.
  QRectF disc(8, 8, N - 16, N - 16);
  QRadialGradient g(N * 0.42, N * 0.38, N * 0.62);
  g.setColorAt(0, QColor(64, 160, 84));
  g.setColorAt(1, QColor(18, 80, 36));
  p.setPen(QPen(QColor(120, 80, 30), 7));
  p.setBrush(g);
  p.drawEllipse(disc);
  p.setPen(QPen(QColor(230, 190, 100), 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(disc.adjusted(5, 5, -5, -5));
  // A fan of three cards: a back, the Ace of Spades and, in front, the King of Hearts.
  const QImage cards[3] = {back, face(Spades, 0, true), face(Hearts, 12, true)};
  const double angles[3] = {-28, 28, 0};
  for (int i = 0; i < 3; ++i) {
    // A missing picture is skipped along with its shadow, and the other cards keep their places.
    if (cards[i].isNull()) continue;
    p.save();
    // The cards turn about this point near the bottom of the table. Their lower edges sit 12 units
    // above it before scaling, which makes them spread like a held hand.
    p.translate(N / 2.0, N * 0.84);
    p.rotate(angles[i]);
    const double scale = 0.74;
    p.scale(scale, scale);
    QRectF r(-cards[i].width() / 2.0, -cards[i].height() - 12, cards[i].width(), cards[i].height());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    // The shadow is shifted in the card's own turned coordinates, so its direction tilts with the
    // card.
    p.drawRoundedRect(r.translated(4, 4), 9, 9);
    p.drawImage(r.topLeft(), cards[i]);
    p.restore();
  }
  return img;
}

// Painted from back to front on a fixed 128-pixel plan: collar, face, hat, band, bells and
// features. Changing that order would uncover edges that later shapes hide.
QImage makeJesterPicture() {
  const int N = 128;
  QImage img = newImage(N, N);
  QPainter p(&img);
  setupPainter(p);
  const QPen ink(QColor(40, 28, 28), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  const QColor red(200, 36, 48), green(40, 130, 70), gold(236, 190, 70), skin(246, 212, 176);
  // A collar of points, each with a bell.
  for (int i = 0; i < 7; ++i) {
    // The points run from 205 to about 335 degrees, evenly on both sides of 270, which is straight
    // down.
    double a = (205 + i * 21.7) * M_PI / 180;  // round the lower half
    QPointF tip(64 + 54 * std::cos(a), 96 - 28 * std::sin(a));
    QPainterPath point;
    // The base reaches 0.28 radians, about 16 degrees, to each side. Points are 21.7 degrees
    // apart, so neighbouring bases overlap without gaps.
    point.moveTo(64 + 20 * std::cos(a - 0.28), 92 - 12 * std::sin(a - 0.28));
    point.lineTo(tip);
    point.lineTo(64 + 20 * std::cos(a + 0.28), 92 - 12 * std::sin(a + 0.28));
    point.closeSubpath();
    p.setPen(ink);
    p.setBrush(i % 2 ? red : green);
    p.drawPath(point);
    p.setBrush(gold);
    p.drawEllipse(tip, 3.2, 3.2);
  }
  // The face.
  p.setPen(ink);
  p.setBrush(skin);
  p.drawEllipse(QPointF(64, 72), 22, 24);
  // The three-tailed hat, each tail ending in a bell.
  const QPointF tails[3] = {{16, 34}, {64, 8}, {112, 34}};
  const QColor tailColours[3] = {red, green, red};
  // Left and right ends of each tail's base. They overlap by 6 pixels, and the gold band drawn
  // later covers the line where they end.
  const double base[3][2] = {{40, 58}, {52, 76}, {70, 88}};
  for (int i = 0; i < 3; ++i) {
    const QPointF t = tails[i];
    QPainterPath tail;
    tail.moveTo(base[i][0], 56);
    // The middle tail stands upright, so its control points are pushed 6 pixels outward and 6 up
    // to give it a belly; the side tails use the plain midpoints.
    tail.quadTo((base[i][0] + t.x()) / 2 - (i == 1 ? 6 : 0), 30 + (i == 1 ? -6 : 0), t.x(), t.y());
    tail.quadTo((base[i][1] + t.x()) / 2 + (i == 1 ? 6 : 0), 38 + (i == 1 ? -6 : 0), base[i][1], 56);
    tail.closeSubpath();
    p.setBrush(tailColours[i]);
    p.drawPath(tail);
  }
  p.setBrush(gold);
  p.drawRoundedRect(QRectF(38, 51, 52, 9), 4, 4);
  for (const QPointF& t : tails) {
    // The highlight sits up and to the left of the bell's centre, which makes it look round and
    // lit from that side.
    QRadialGradient shine(t.x() - 1.5, t.y() - 1.5, 6);
    shine.setColorAt(0, gold.lighter(140));
    shine.setColorAt(1, gold.darker(130));
    p.setBrush(shine);
    p.drawEllipse(t, 5, 5);
  }
  // Eyes, cheeks and a grin.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 28, 28));
  p.drawEllipse(QPointF(56, 70), 2.4, 3.0);
  p.drawEllipse(QPointF(72, 70), 2.4, 3.0);
  p.setBrush(QColor(240, 140, 130, 160));
  p.drawEllipse(QPointF(49, 80), 4, 3);
  p.drawEllipse(QPointF(79, 80), 4, 3);
  QPainterPath grin;
  grin.moveTo(54, 82);
  // The curve doesn't reach its control point: the lowest part of the grin is at y 87, halfway
  // between 82 and 92.
  grin.quadTo(64, 92, 74, 82);
  p.setPen(QPen(QColor(150, 30, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(grin);
  return img;
}

}  // namespace art
