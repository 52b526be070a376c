// The letterforms of the indices and the suit signs, as vector paths.
#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>

#include "Art.h"

namespace art {

// Indexed by suit number. The montage joins these with kCourtNames into picture names such as
// LargeJackClubs, so changing a spelling changes which picture is looked up.
const char* const kSuitNames[4] = {"Clubs", "Diamonds", "Hearts", "Spades"};
// Indexed by rank from 0, which is the card value less 10: the letter switch below has J at 10 and
// Q at 11.
const char* const kCourtNames[3] = {"Jack", "Queen", "King"};

QImage newImage(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  // A QImage of a given size starts with undefined pixels, so the fill is what makes the ground
  // transparent.
  img.fill(Qt::transparent);
  return img;
}

void setupPainter(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

namespace {

// The casts to unsigned come before the products, so large or negative coordinates wrap round
// instead of overflowing a signed int.
uint32_t hash3(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

// Wraps the coordinates into 0..period-1, then scales 24 bits of the hash to 0..1, both ends
// included. The second modulo serves negative input: with period 4, -1 gives -1, then 3, and stays
// 3, while 4 gives 0. This wrapping is what makes the noise tile.
double lattice(int x, int y, int period, uint32_t seed) {
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  return (hash3(x, y, seed) & 0xffffff) / double(0xffffff);
}

// Maps 0..1 onto itself with zero slope at both ends, so neighbouring noise cells meet without a
// crease; 0.25 becomes about 0.156.
double smooth(double t) { return t * t * (3 - 2 * t); }

}  // namespace

// Blends the four lattice values round the point, first along x and then along y. One tile is one
// unit of u or v, so u = 0 and u = 1 read the same lattice column and agree.
double tileNoise(double u, double v, int period, uint32_t seed) {
  double x = u * period, y = v * period;
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  double fx = smooth(x - x0), fy = smooth(y - y0);
  double a = lattice(x0, y0, period, seed), b = lattice(x0 + 1, y0, period, seed);
  double c = lattice(x0, y0 + 1, period, seed), d = lattice(x0 + 1, y0 + 1, period, seed);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Each octave halves the weight and doubles the period. Doubling keeps the period whole, so the
// sum tiles as each layer does. Four octaves weigh 1 + 0.5 + 0.25 + 0.125 = 1.875, and dividing by
// that keeps the result in 0..1. At least one octave is needed, or the division is 0 by 0.
double tileFractal(double u, double v, int basePeriod, int octaves, uint32_t seed) {
  double sum = 0, amp = 1, norm = 0;
  int period = basePeriod;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * tileNoise(u, v, period, seed + uint32_t(i) * 101u);
    norm += amp;
    amp *= 0.5;
    period *= 2;
  }
  return sum / norm;
}

QColor inkRed() { return QColor(204, 18, 40); }
QColor inkBlack() { return QColor(22, 22, 28); }
QColor suitColor(int suit) { return isRed(suit) ? inkRed() : inkBlack(); }

// ---- Suit signs -------------------------------------------------------------

namespace {

// Drawn in a unit square with y downwards and the point at the bottom. The left lobe runs
// clockwise from 180 to 35 degrees and ends near (0.491, 0.145); the right one starts near (0.509,
// 0.145), and arcTo bridges the small notch with a line.
QPainterPath heartPath() {
  QPainterPath p;
  p.moveTo(0.5, 1.0);
  p.cubicTo(0.40, 0.86, 0.0, 0.64, 0.0, 0.30);
  p.arcTo(QRectF(0.0, 0.03, 0.54, 0.54), 180, -145);
  p.arcTo(QRectF(0.46, 0.03, 0.54, 0.54), 145, -145);
  p.cubicTo(1.0, 0.64, 0.60, 0.86, 0.5, 1.0);
  p.closeSubpath();
  return p;
}

// The narrow top starts at 0.55, inside the body of the spade or club, so the union leaves no gap
// between them.
QPainterPath stemPath() {
  QPainterPath p;
  p.moveTo(0.46, 0.55);
  p.quadTo(0.46, 0.90, 0.24, 1.0);
  p.lineTo(0.76, 1.0);
  p.quadTo(0.54, 0.90, 0.54, 0.55);
  p.closeSubpath();
  return p;
}

}  // namespace

// Gives the sign in unit coordinates for the caller to scale. A number other than Hearts, Diamonds
// or Spades yields a club.
QPainterPath suitPath(int suit) {
  QPainterPath p;
  p.setFillRule(Qt::WindingFill);
  switch (suit) {
    case Hearts:
      return heartPath();
    case Diamonds:
      p.moveTo(0.5, 0.0);
      p.quadTo(0.64, 0.30, 0.92, 0.5);
      p.quadTo(0.64, 0.70, 0.5, 1.0);
      p.quadTo(0.36, 0.70, 0.08, 0.5);
      p.quadTo(0.36, 0.30, 0.5, 0.0);
      p.closeSubpath();
      return p;
    case Spades: {
      QTransform t;
      t.translate(0, 0.80);
      // The scale acts first, so y becomes 0.80 - 0.80 * y: the heart's point at 1.0 moves to the
      // top at 0 and its lobes end near 0.78, leaving room for the foot.
      t.scale(1.0, -0.80);
      QPainterPath body = t.map(heartPath());
      return body.united(stemPath()).simplified();
    }
    default: {  // Clubs
      const double r = 0.235;
      QPainterPath leaves;
      leaves.addEllipse(QPointF(0.5, 0.255), r, r);
      leaves.addEllipse(QPointF(0.245, 0.57), r, r);
      leaves.addEllipse(QPointF(0.755, 0.57), r, r);
      // The lower leaves' centres are 0.51 apart but their radii add up to 0.47, so they do not
      // touch. This triangle closes the hole in the middle.
      QPainterPath core;
      core.moveTo(0.5, 0.30);
      core.lineTo(0.30, 0.60);
      core.lineTo(0.70, 0.60);
      core.closeSubpath();
      leaves = leaves.united(core);
      return leaves.united(stemPath()).simplified();
    }
  }
}

void fillSign(QPainter& p, const QPainterPath& path, QColor base, bool shaded) {
  p.save();
  p.setPen(Qt::NoPen);
  if (!shaded) {
    p.setBrush(base);
    p.drawPath(path);
    p.restore();
    return;
  }
  QRectF r = path.boundingRect();
  int h, s, l, a;
  base.getHsl(&h, &s, &l, &a);
  QColor light = QColor::fromHsl(h, s, std::min(255, l + 70));
  // The clamps matter for the black ink: its lightness is about 25, so 45 less would fall below
  // zero.
  QColor dark = QColor::fromHsl(h, s, std::max(0, l - 45));
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0.0, light);
  g.setColorAt(0.45, base);
  g.setColorAt(1.0, dark);
  p.setBrush(g);
  p.drawPath(path);
  // A soft highlight in the upper-left part and a darker rim, painted atop so
  // the sign's antialiased edge keeps its coverage.
  p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
  QRadialGradient hl(r.left() + r.width() * 0.32, r.top() + r.height() * 0.28, std::max(r.width(), r.height()) * 0.42);
  hl.setColorAt(0.0, QColor(255, 255, 255, 150));
  hl.setColorAt(1.0, QColor(255, 255, 255, 0));
  p.setBrush(hl);
  p.drawPath(path);
  QPainterPathStroker st;
  // The stroke straddles the outline and the intersection cuts off its outer half, hence the
  // doubling: a sign 20 wide gets a stroke of 2 and shows a rim of 1.
  st.setWidth(2 * std::max(0.5, r.width() * 0.05));
  p.setBrush(QColor::fromHsl(h, s, std::max(0, l - 60), 170));
  p.drawPath(st.createStroke(path).intersected(path));
  p.restore();
}

// ---- Value letters ----------------------------------------------------------

QPainterPath valueStroke(int value, const QRectF& b) {
  // P and R turn fractions of the box into points and rectangles, so a letter stretches with the
  // box it is given.
  auto P = [&](double fx, double fy) { return QPointF(b.left() + fx * b.width(), b.top() + fy * b.height()); };
  auto R = [&](double fx, double fy, double fw, double fh) {
    return QRectF(b.left() + fx * b.width(), b.top() + fy * b.height(), fw * b.width(), fh * b.height());
  };
  QPainterPath p;
  switch (value) {
    case 0:  // A
      p.moveTo(P(0.0, 1.0));
      p.lineTo(P(0.44, 0.0));
      p.lineTo(P(0.56, 0.0));
      p.lineTo(P(1.0, 1.0));
      p.moveTo(P(0.19, 0.64));
      p.lineTo(P(0.81, 0.64));
      break;
    case 1:  // 2
      // arcMoveTo jumps to the arc's start; arcTo alone would first draw a line from the origin.
      p.arcMoveTo(R(0.0, 0.0, 1.0, 0.52), 165);
      p.arcTo(R(0.0, 0.0, 1.0, 0.52), 165, -205);
      p.lineTo(P(0.0, 1.0));
      p.lineTo(P(1.0, 1.0));
      break;
    case 2:  // 3
      p.arcMoveTo(R(0.06, 0.0, 0.86, 0.47), 155);
      p.arcTo(R(0.06, 0.0, 0.86, 0.47), 155, -245);
      p.arcTo(R(0.0, 0.47, 1.0, 0.53), 90, -250);
      break;
    case 3:  // 4
      p.moveTo(P(0.74, 1.0));
      p.lineTo(P(0.74, 0.0));
      p.lineTo(P(0.0, 0.70));
      p.lineTo(P(1.0, 0.70));
      break;
    case 4:  // 5
      p.moveTo(P(0.95, 0.0));
      p.lineTo(P(0.14, 0.0));
      p.lineTo(P(0.07, 0.45));
      p.arcTo(R(0.0, 0.36, 1.0, 0.64), 138, -290);
      break;
    case 5:    // 6
    case 8: {  // 9 is a 6 turned about
      QPainterPath six;
      six.moveTo(P(0.86, 0.04));
      six.quadTo(P(0.06, 0.10), P(0.01, 0.70));
      six.addEllipse(R(0.0, 0.40, 1.0, 0.60));
      if (value == 5) return six;
      QTransform t;
      // Read from the bottom up: centre to origin, half turn, back again. The nine thus fills the
      // same box as the six.
      t.translate(b.center().x(), b.center().y());
      t.rotate(180);
      t.translate(-b.center().x(), -b.center().y());
      return t.map(six);
    }
    case 6:  // 7
      p.moveTo(P(0.0, 0.0));
      p.lineTo(P(1.0, 0.0));
      p.quadTo(P(0.58, 0.42), P(0.40, 1.0));
      break;
    case 7:  // 8
      p.addEllipse(R(0.08, 0.0, 0.84, 0.46));
      p.addEllipse(R(0.0, 0.46, 1.0, 0.54));
      break;
    case 9:  // 10
      p.moveTo(P(0.0, 0.20));
      p.lineTo(P(0.20, 0.0));
      p.lineTo(P(0.20, 1.0));
      p.addEllipse(R(0.50, 0.0, 0.50, 1.0));
      break;
    case 10:  // J
      p.moveTo(P(0.40, 0.0));
      p.lineTo(P(1.0, 0.0));
      p.moveTo(P(0.80, 0.0));
      p.lineTo(P(0.80, 0.72));
      p.arcTo(R(0.0, 0.44, 0.80, 0.56), 0, -180);
      p.lineTo(P(0.0, 0.64));
      break;
    case 11:  // Q
      p.addEllipse(R(0.0, 0.0, 1.0, 0.90));
      p.moveTo(P(0.56, 0.68));
      p.lineTo(P(1.0, 1.0));
      break;
    default:  // K
      p.moveTo(P(0.0, 0.0));
      p.lineTo(P(0.0, 1.0));
      p.moveTo(P(0.98, 0.0));
      p.lineTo(P(0.04, 0.62));
      p.moveTo(P(0.36, 0.42));
      p.lineTo(P(1.0, 1.0));
      break;
  }
  return p;
}

double valueStrokeFactor(int value) { return value == 9 ? 0.84 : 1.0; }

// Widens the letter's centre line into a filled outline. The centre line is inset by half a stroke
// so the round ends stay inside the cell, which must therefore be larger than the stroke. For an
// 18 by 24 cell and stroke 3.4, the letter is 14.88 wide and its centre line box 11.48 by 20.6.
QPainterPath valueOutline(int value, const QRectF& cell, double strokeWidth) {
  double sw = strokeWidth * valueStrokeFactor(value);
  // Ordinary letters are narrower than the cell; the ten uses all of it.
  double inkW = cell.width();
  double inkH = cell.height();
  double w = value == 9 ? inkW : std::min(inkW, inkH * 0.62);
  QRectF ink(cell.center().x() - w / 2, cell.top(), w, inkH);
  QRectF centre = ink.adjusted(sw / 2, sw / 2, -sw / 2, -sw / 2);
  QPainterPathStroker st;
  st.setWidth(sw);
  st.setCapStyle(Qt::RoundCap);
  st.setJoinStyle(Qt::RoundJoin);
  // Simplifying merges overlapping strokes, such as the bar and legs of the A, so a pen drawn
  // round the outline shows no lines inside it.
  return st.createStroke(valueStroke(value, centre)).simplified();
}

}  // namespace art
