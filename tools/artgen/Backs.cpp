// The nine card backs.
#include <QConicalGradient>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>

#include "Art.h"

namespace art {

// The two sizes differ slightly in shape: 100 / 68 is about 1.47 but 174 / 115 is about 1.51. This
// is why the painters below take W and H for the extent and a separate s for line widths and motif
// sizes, instead of scaling one small picture.
QSize backSize(Size sz) { return sz.large ? QSize(100, 174) : QSize(68, 115); }

namespace {

using Painter = QPainter;

// Like the other pattern painters, this one covers the whole W by H rectangle first, lets shapes
// run over its edges and leaves its pen and brush set. makeBack clips the overflow and sets its
// own pens afterwards.
void diamondLattice(Painter& p, double W, double H, double s) {
  p.fillRect(QRectF(0, 0, W, H), QColor(150, 18, 32));
  const double step = 7 * s;
  p.setPen(QPen(QColor(214, 70, 80), 0.9 * s));
  // Starting at k = -H matters for the falling lines: one that starts there at the top has moved H
  // to the right by the bottom, so it ends in the lower left corner.
  for (double k = -H; k < W + H; k += step) {
    p.drawLine(QPointF(k, 0), QPointF(k + H, H));
    p.drawLine(QPointF(k, H), QPointF(k + H, 0));
  }
  // Every other lozenge filled a little darker, a gold dot at each crossing.
  p.setPen(Qt::NoPen);
  // The indices begin at -2 and run a step past the far edges, so lozenges cut by an edge are
  // drawn too.
  for (int i = -2; i * step / 2 < W + step; ++i) {
    for (int j = -2; j * step / 2 < H + step; ++j) {
      // Any non-zero remainder means an odd sum, and negative indices give -1, so this leaves the
      // points where i and j are both even or both odd.
      if ((i + j) % 2) continue;
      double x = i * step / 2, y = j * step / 2;
      // The integer halves choose which lozenges darken: (0, 0), (1, 1) and (2, 2) are filled,
      // while (2, 0) and (1, 3) give a sum of 1 and keep the ground colour.
      if ((i / 2 + j / 2) % 2 == 0) {
        QPainterPath d;
        d.moveTo(x, y - step / 2 + 1.2 * s);
        d.lineTo(x + step / 2 - 1.2 * s, y);
        d.lineTo(x, y + step / 2 - 1.2 * s);
        d.lineTo(x - step / 2 + 1.2 * s, y);
        d.closeSubpath();
        p.setBrush(QColor(120, 10, 24));
        p.drawPath(d);
      }
    }
  }
  p.setBrush(QColor(236, 196, 96));
  // The dots take exactly the grid points that the lozenge loop skips. Both remainders are tested
  // because i = -2, j = 1 gives -1, not 1.
  for (int i = -2; i * step / 2 < W + step; ++i)
    for (int j = -2; j * step / 2 < H + step; ++j)
      if ((i + j) % 2 == 1 || (i + j) % 2 == -1) p.drawEllipse(QPointF(i * step / 2, j * step / 2), 0.8 * s, 0.8 * s);
}

void checks(Painter& p, double W, double H, double s) {
  p.fillRect(QRectF(0, 0, W, H), QColor(246, 248, 252));
  const double step = 6 * s;
  // The colour must stay translucent: the upright and level bands overlap, and the doubled paint
  // makes the third, darkest tone of the check.
  QColor band(30, 80, 170, 120);
  for (double x = 0; x < W; x += step) p.fillRect(QRectF(x, 0, step / 2, H), band);
  for (double y = 0; y < H; y += step) p.fillRect(QRectF(0, y, W, step / 2), band);
  p.setPen(QPen(QColor(20, 50, 120, 90), 0.4 * s));
  // From step / 4 onward in half steps, the lines run down the middle of each band and each gap:
  // for s = 1 at 1.5 in the band 0 to 3, then at 4.5 in the gap 3 to 6.
  for (double x = step / 4; x < W; x += step / 2) p.drawLine(QPointF(x, 0), QPointF(x, H));
}

void waves(Painter& p, double W, double H, double s) {
  QLinearGradient g(0, 0, 0, H);
  g.setColorAt(0, QColor(0, 104, 124));
  g.setColorAt(1, QColor(0, 70, 96));
  p.fillRect(QRectF(0, 0, W, H), g);
  const double row = 6 * s, len = 16 * s;
  for (int r = -1; r * row < H + row; ++r) {
    QPainterPath wave;
    double y0 = r * row;
    wave.moveTo(-len, y0);
    for (double x = -len; x < W + len; x += len / 16) {
      // One len is a full turn of the sine, drawn in 16 segments. Odd rows are shifted by half a
      // turn, so their crests stand over the troughs of the next row; r = -1 gives -M_PI, which is
      // the same shift.
      double phase = (x / len) * 2 * M_PI + (r % 2) * M_PI;
      wave.lineTo(x, y0 + std::sin(phase) * 1.8 * s);
    }
    p.setPen(QPen(QColor(120, 220, 224, 200), 1.1 * s));
    // The wave is an open path, and a brush would fill the area between the curve and its closing
    // chord.
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
    p.setPen(QPen(QColor(230, 255, 255, 110), 0.45 * s));
    p.drawPath(wave.translated(0, 1.7 * s));
  }
}

// Draws three rings of petals from the largest to the smallest, with radii r, 0.7 r and 0.4 r, so
// the inner ones lie on top. The outline comes from whatever pen the caller has set.
void rosetteAt(Painter& p, QPointF c, double r, int petals, QColor a, QColor b) {
  for (int ring = 0; ring < 3; ++ring) {
    double rr = r * (1.0 - ring * 0.3);
    for (int i = 0; i < petals; ++i) {
      p.save();
      p.translate(c);
      // Each ring turns by half a petal more than the one before. With 12 petals the spacing is 30
      // degrees, so ring 1 sits 15 degrees off, in the gaps, and ring 2 lines up with ring 0
      // again.
      p.rotate(i * 360.0 / petals + ring * 180.0 / petals);
      QPainterPath petal;
      petal.moveTo(0, 0);
      petal.quadTo(rr * 0.28, -rr * 0.5, 0, -rr);
      petal.quadTo(-rr * 0.28, -rr * 0.5, 0, 0);
      p.setBrush(ring % 2 ? b : a);
      p.drawPath(petal);
      p.restore();
    }
  }
  p.setBrush(b);
  p.drawEllipse(c, r * 0.12, r * 0.12);
}

void rosette(Painter& p, double W, double H, double s) {
  QRadialGradient g(W / 2, H / 2, H * 0.7);
  g.setColorAt(0, QColor(130, 64, 160));
  g.setColorAt(1, QColor(64, 22, 90));
  p.fillRect(QRectF(0, 0, W, H), g);
  // A faint net of circles behind.
  p.setPen(QPen(QColor(255, 255, 255, 36), 0.6 * s));
  p.setBrush(Qt::NoBrush);
  // The radius of 5.6 on a spacing of 8 makes neighbouring circles overlap, which gives the net.
  for (double y = 0; y <= H + 8 * s; y += 8 * s)
    for (double x = 0; x <= W + 8 * s; x += 8 * s) p.drawEllipse(QPointF(x, y), 5.6 * s, 5.6 * s);
  p.setPen(QPen(QColor(90, 40, 20, 160), 0.3 * s));
  const QColor gold(236, 196, 90), pale(250, 234, 190);
  rosetteAt(p, QPointF(W / 2, H / 2), 24 * s, 12, gold, pale);
  for (int i = 0; i < 4; ++i) {
    // The low bit of i picks left or right and the high bit top or bottom, so i = 3 lands at 0.84
    // W, 0.89 H.
    QPointF c((i % 2 ? 0.84 : 0.16) * W, (i / 2 ? 0.89 : 0.11) * H);
    rosetteAt(p, c, 8 * s, 8, gold, pale);
  }
}

void stripes(Painter& p, double W, double H, double s) {
  p.fillRect(QRectF(0, 0, W, H), QColor(24, 96, 56));
  p.save();
  p.translate(W / 2, H / 2);
  p.rotate(-35);
  // The span is longer than half the diagonal of the back, so the turned stripes still reach all
  // four corners.
  const double period = 9 * s, span = W + H;
  for (double x = -span; x < span; x += period) {
    p.fillRect(QRectF(x, -span, period * 0.45, 2 * span), QColor(40, 140, 80));
    p.fillRect(QRectF(x + period * 0.6, -span, period * 0.1, 2 * span), QColor(230, 200, 110));
  }
  p.restore();
}

void tartan(Painter& p, double W, double H, double s) {
  p.fillRect(QRectF(0, 0, W, H), QColor(170, 26, 36));
  const double sett = 24 * s;
  struct Band {
    double at, width;
    QColor c;
  };
  // Offsets and widths are in small-back units within one sett of 24. The last band ends at 22.2,
  // so no band runs into the next repeat.
  const Band bands[] = {{0, 7, QColor(16, 70, 40, 150)},   {9, 2, QColor(10, 20, 60, 170)},
                        {13, 2, QColor(10, 20, 60, 170)},  {18, 0.8, QColor(250, 210, 60, 200)},
                        {21, 1.2, QColor(255, 255, 255, 120)}};
  // The same bands are laid upright and level from the same offsets, and their partial opacity
  // deepens the colour where they cross.
  for (double o = -sett; o < std::max(W, H) + sett; o += sett) {
    for (const Band& b : bands) {
      p.fillRect(QRectF(o + b.at * s, 0, b.width * s, H), b.c);
      p.fillRect(QRectF(0, o + b.at * s, W, b.width * s), b.c);
    }
  }
  // A fine twill.
  p.setPen(QPen(QColor(0, 0, 0, 30), 0.4 * s));
  for (double k = -H; k < W; k += 1.6 * s) p.drawLine(QPointF(k, H), QPointF(k + H, 0));
}

void dots(Painter& p, double W, double H, double s) {
  QLinearGradient g(0, 0, W, H);
  g.setColorAt(0, QColor(30, 48, 110));
  g.setColorAt(1, QColor(16, 26, 70));
  p.fillRect(QRectF(0, 0, W, H), g);
  const double step = 7 * s;
  p.setPen(Qt::NoPen);
  for (int j = 0; j * step / 2 < H + step; ++j) {
    for (int i = 0; i * step < W + step; ++i) {
      // Rows are half a step apart and odd rows move half a step sideways, so each dot sits
      // between those of the row above.
      double x = i * step + (j % 2 ? step / 2 : 0), y = j * step / 2;
      p.setBrush(QColor(250, 240, 210, 220));
      p.drawEllipse(QPointF(x, y), 1.6 * s, 1.6 * s);
      p.setBrush(QColor(255, 255, 255, 90));
      p.drawEllipse(QPointF(x - 0.5 * s, y - 0.5 * s), 0.6 * s, 0.6 * s);
    }
  }
}

// One quarter of the filigree, mirrored into the other three.
void scroll(Painter& p, double W, double H, double s) {
  QRadialGradient g(W / 2, H / 2, H * 0.75);
  g.setColorAt(0, QColor(36, 84, 170));
  g.setColorAt(1, QColor(14, 36, 96));
  p.fillRect(QRectF(0, 0, W, H), g);
  const QColor gold(232, 196, 100);
  QPainterPath q;  // in units of the small back, origin at the centre
  // The radius shrinks from r0 to a fifth of it while the angle turns; with y downward, a positive
  // dir runs clockwise. The first point is always c.x() + r0, so the spiral around (9, -17) with
  // r0 = 4.2 starts at (13.2, -17).
  auto spiral = [&](QPointF c, double r0, double turns, double dir) {
    QPainterPath sp;
    for (int i = 0; i <= 60; ++i) {
      double t = i / 60.0;
      double a = dir * t * turns * 2 * M_PI;
      double r = r0 * (1 - 0.8 * t);
      QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
      if (i == 0)
        sp.moveTo(pt);
      else
        sp.lineTo(pt);
    }
    return sp;
  };
  q.moveTo(0, -2);
  q.cubicTo(8, -4, 12, -14, 6, -20);
  q.addPath(spiral(QPointF(9, -17), 4.2, 1.3, -1));
  q.moveTo(0, -2);
  q.cubicTo(12, 0, 22, -6, 24, -16);
  q.addPath(spiral(QPointF(21, -18), 3.6, 1.2, 1));
  q.moveTo(4, -28);
  q.cubicTo(10, -34, 22, -30, 24, -40);
  q.addPath(spiral(QPointF(20, -42), 3.2, 1.2, -1));
  q.moveTo(0, -24);
  q.cubicTo(2, -30, 8, -44, 2, -52);
  q.moveTo(26, -4);
  q.cubicTo(28, -12, 30, -22, 27, -30);
  q.addPath(spiral(QPointF(25, -27), 2.6, 1.1, 1));
  // Separate factors stretch the quarter to fill the slightly taller large back.
  const double sx = W / 68.0, sy = H / 115.0;
  for (int m = 0; m < 4; ++m) {
    QTransform t;
    t.translate(W / 2, H / 2);
    // Points are scaled about the origin first and then moved to the centre. On the small back
    // (14, -10) lands at (48, 47.5) for m = 0 and at (20, 47.5) for m = 1.
    t.scale((m % 2 ? -1 : 1) * sx, (m / 2 ? -1 : 1) * sy);
    // The path is mapped instead of the painter, so pen widths stay even and the shadow falls to
    // the lower right in all four quarters.
    QPainterPath path = t.map(q);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 30, 120), 2.0 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path.translated(0.5 * s, 0.6 * s));
    p.setPen(QPen(gold, 1.1 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    p.setBrush(gold);
    p.setPen(Qt::NoPen);
    for (QPointF d : {QPointF(14, -10), QPointF(12, -30), QPointF(30, -44), QPointF(6, -40)})
      p.drawEllipse(t.map(d), 1.1 * s, 1.1 * s);
  }
  // A lozenge jewel at the centre.
  QPainterPath jewel;
  jewel.moveTo(W / 2, H / 2 - 6 * s);
  jewel.lineTo(W / 2 + 4 * s, H / 2);
  jewel.lineTo(W / 2, H / 2 + 6 * s);
  jewel.lineTo(W / 2 - 4 * s, H / 2);
  jewel.closeSubpath();
  p.setPen(QPen(QColor(120, 80, 20), 0.5 * s));
  p.setBrush(gold);
  p.drawPath(jewel);
  p.setBrush(QColor(190, 30, 50));
  p.drawEllipse(QPointF(W / 2, H / 2), 1.6 * s, 1.6 * s);
}

void sunburst(Painter& p, double W, double H, double s) {
  const QPointF c(W / 2, H / 2);
  p.fillRect(QRectF(0, 0, W, H), QColor(226, 110, 20));
  const int rays = 28;
  const double R = std::hypot(W, H);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < rays; ++i) {
    // A ray fills half of its share of the circle: 28 rays are about 12.9 degrees apart and each
    // is about 6.4 degrees wide.
    double a0 = (i - 0.25) * 2 * M_PI / rays, a1 = (i + 0.25) * 2 * M_PI / rays;
    QPainterPath ray;
    ray.moveTo(c);
    ray.lineTo(c.x() + R * std::cos(a0), c.y() + R * std::sin(a0));
    ray.lineTo(c.x() + R * std::cos(a1), c.y() + R * std::sin(a1));
    ray.closeSubpath();
    p.setBrush(QColor(250, 176, 40));
    p.drawPath(ray);
  }
  QRadialGradient glow(c, H * 0.6);
  glow.setColorAt(0, QColor(255, 240, 160, 200));
  glow.setColorAt(0.35, QColor(255, 220, 120, 60));
  glow.setColorAt(1, QColor(140, 40, 0, 120));
  p.setBrush(glow);
  p.drawRect(QRectF(0, 0, W, H));
  // The sun with a ring of small flames.
  for (int i = 0; i < 16; ++i) {
    p.save();
    p.translate(c);
    p.rotate(i * 22.5);
    QPainterPath flame;
    // The flame's base at radius 9 is hidden by the sun of radius 9.5 drawn later. The curve
    // reaches only halfway to its control point, so the tip is at 13, not 17.
    flame.moveTo(-2.2 * s, -9 * s);
    flame.quadTo(0, -17 * s, 2.2 * s, -9 * s);
    flame.closeSubpath();
    p.setBrush(QColor(255, 200, 60));
    p.drawPath(flame);
    p.restore();
  }
  QRadialGradient sun(c.x() - 2 * s, c.y() - 2 * s, 11 * s);
  sun.setColorAt(0, QColor(255, 250, 200));
  sun.setColorAt(1, QColor(250, 170, 30));
  p.setBrush(sun);
  p.setPen(QPen(QColor(180, 80, 0), 0.6 * s));
  p.drawEllipse(c, 9.5 * s, 9.5 * s);
}

}  // namespace

// Indices 0 to 7 choose a pattern and every other value gets the sunburst. The small back has s =
// 1, the large one about 1.47.
QImage makeBack(Size sz, int index) {
  const QSize bs = backSize(sz);
  const double W = bs.width(), H = bs.height();
  const double s = W / 68.0;
  QImage img = newImage(bs.width(), bs.height());
  QPainter p(&img);
  setupPainter(p);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(0, 0, W, H), 3.2 * s, 3.2 * s);
  p.setClipPath(shape);
  switch (index) {
    case 0: diamondLattice(p, W, H, s); break;
    case 1: checks(p, W, H, s); break;
    case 2: waves(p, W, H, s); break;
    case 3: rosette(p, W, H, s); break;
    case 4: stripes(p, W, H, s); break;
    case 5: tartan(p, W, H, s); break;
    case 6: dots(p, W, H, s); break;
    case 7: scroll(p, W, H, s); break;
    default: sunburst(p, W, H, s); break;
  }
  // A fine light frame inside the edge and a dark outline.
  p.setClipping(false);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 255, 255, index == 1 ? 255 : 200), 1.0 * s));
  p.drawRoundedRect(QRectF(2.6 * s, 2.6 * s, W - 5.2 * s, H - 5.2 * s), 2.0 * s, 2.0 * s);
  // This pen stays at 0.8 pixel in both sizes, and the inset of 0.4 puts its outer side on the
  // image edge.
  p.setPen(QPen(QColor(0, 0, 0, 110), 0.8));
  p.drawRoundedRect(QRectF(0.4, 0.4, W - 0.8, H - 0.8), 3.0 * s, 3.0 * s);
  return img;
}

}  // namespace art
