// The twelve court pictures: double-ended figures of Jacks, Queens and Kings.
#include <QLinearGradient>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>

#include "Art.h"

namespace art {

namespace {

// Drawn in a design box of 56 x 101 units (the small court), y downward.
constexpr double kW = 56, kH = 101;

enum class Item { Sword, Sceptre, Axe, Orb, Flower, Rose, Mirror, Halberd, Arrow, Torch, Spear, Lute };

// The choices that tell one figure from another. drawHalf takes its shapes from the rank and its
// colours, held object and side from here.
struct Look {
  QColor robe, robeDark, trim, trim2, hair;
  Item item;
  bool itemRight;  // the held thing stands at the figure's right (viewer's right)
};

// Colours common to all twelve figures. kGold is also compared with trim2 in drawHalf to keep a
// jewel visible on gold.
const QColor kGold(222, 178, 62), kGoldDark(150, 110, 30), kSkin(245, 208, 170), kSkinLine(150, 90, 60);
const QColor kLine(40, 30, 30);

Look lookFor(int rank, int suit) {
  const QColor green(44, 124, 72), greenD(24, 80, 44);
  const QColor amber(232, 160, 40), amberD(176, 104, 20);
  const QColor red(196, 30, 46), redD(128, 14, 28);
  const QColor blue(42, 72, 160), blueD(22, 40, 100);
  const QColor black(34, 34, 40), white(240, 240, 236);
  const QColor grey(214, 214, 220), brown(116, 70, 36), blond(226, 184, 90), auburn(168, 74, 36), dark(54, 40, 34);
  // Rank and suit make one number from 0 to 11: rank 1 with suit 2 is case 6. The last king is the
  // default, so any number without a case gets his look as well.
  switch (rank * 4 + suit) {
    // Jacks
    case 0: return {green, greenD, kGold, black, brown, Item::Arrow, true};
    case 1: return {amber, amberD, red, blue, blond, Item::Halberd, false};
    case 2: return {red, redD, kGold, blue, auburn, Item::Torch, true};
    case 3: return {blue, blueD, kGold, red, dark, Item::Spear, false};
    // Queens
    case 4: return {green, greenD, kGold, red, dark, Item::Flower, false};
    case 5: return {amber, amberD, blue, red, auburn, Item::Mirror, true};
    case 6: return {red, redD, kGold, white, blond, Item::Rose, false};
    case 7: return {blue, blueD, kGold, black, brown, Item::Sceptre, true};
    // Kings
    case 8: return {green, greenD, kGold, black, grey, Item::Orb, false};
    case 9: return {amber, amberD, red, blue, brown, Item::Axe, true};
    case 10: return {red, redD, kGold, blue, grey, Item::Sword, true};
    default: return {blue, blueD, kGold, red, dark, Item::Lute, false};
  }
}

// The dark outline pen; the width is in design units and so grows with the card.
QPen line(double w = 0.6) { return QPen(kLine, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// The cuff goes first because the hand overlaps its upper part. The caller draws the sleeve before
// and thus under both.
void hand(QPainter& p, QPointF at, const Look& look) {
  p.setPen(line(0.5));
  p.setBrush(look.trim);
  p.drawEllipse(QPointF(at.x(), at.y() + 2.4), 3.0, 1.4);  // cuff
  p.setBrush(kSkin);
  p.drawEllipse(at, 2.3, 2.1);
}

// The held object; x is the column where it stands.
void drawItem(QPainter& p, const Look& look, double x, bool front) {
  // Used to turn one-sided blades inward: an object at the right has d = -1, so its blade extends
  // to the left.
  const double d = look.itemRight ? -1 : 1;  // towards the middle
  const QColor steel(200, 206, 214), steelD(120, 126, 140), wood(130, 84, 40);
  // drawHalf calls this twice, first behind the robe and then in front of the sleeves. Each object
  // returns at once in the pass it has no part in; only the sceptre paints in both. A new object
  // must choose its pass in the same way, or it is drawn twice.
  switch (look.item) {
    case Item::Sword: {
      if (front) return;
      QLinearGradient g(x - 1.3, 0, x + 1.3, 0);
      g.setColorAt(0, steel.lighter(115));
      g.setColorAt(1, steelD);
      QPainterPath blade;
      blade.moveTo(x - 1.3, 33);
      blade.lineTo(x - 1.3, 6);
      blade.lineTo(x, 2.5);
      blade.lineTo(x + 1.3, 6);
      blade.lineTo(x + 1.3, 33);
      blade.closeSubpath();
      p.setPen(line(0.5));
      p.setBrush(g);
      p.drawPath(blade);
      p.setBrush(kGold);
      // The guard starts at 32.5, half a unit above the blade's lower end, and hides the join.
      p.drawRoundedRect(QRectF(x - 4.5, 32.5, 9, 1.8), 0.8, 0.8);
      p.setBrush(wood);
      p.drawRect(QRectF(x - 0.9, 34.3, 1.8, 5));
      p.setBrush(kGold);
      p.drawEllipse(QPointF(x, 40), 1.3, 1.3);
      return;
    }
    case Item::Sceptre: {
      // The rod belongs to the first pass and lies behind the figure, while the head is drawn in
      // the second, over anything that reaches it.
      if (!front) {
        p.setPen(line(0.5));
        p.setBrush(kGold);
        p.drawRect(QRectF(x - 0.9, 10, 1.8, 34));
        return;
      }
      p.setPen(line(0.5));
      p.setBrush(kGold);
      p.drawEllipse(QPointF(x, 8.5), 2.6, 2.6);
      p.setBrush(look.trim2);
      p.drawEllipse(QPointF(x, 8.5), 1.2, 1.2);
      p.setBrush(kGold);
      QPainterPath fleur;
      fleur.moveTo(x, 1.6);
      fleur.quadTo(x + 1.8, 3.8, x, 6.0);
      fleur.quadTo(x - 1.8, 3.8, x, 1.6);
      p.drawPath(fleur);
      return;
    }
    case Item::Axe: {
      if (front) return;
      p.setPen(line(0.5));
      p.setBrush(wood);
      p.drawRect(QRectF(x - 0.8, 4, 1.6, 42));
      QPainterPath head;
      // For the king with the axe, x is 47.5 and d is -1, so the head reaches from 46.7 in to 38,
      // towards his face.
      head.moveTo(x + d * 0.8, 6);
      head.quadTo(x + d * 9, 4, x + d * 9.5, 9.5);
      head.quadTo(x + d * 9, 15, x + d * 0.8, 13);
      head.closeSubpath();
      QLinearGradient g(x, 6, x + d * 9, 13);
      g.setColorAt(0, steel.lighter(110));
      g.setColorAt(1, steelD);
      p.setBrush(g);
      p.drawPath(head);
      p.setBrush(kGold);
      p.drawEllipse(QPointF(x, 3.6), 1.2, 1.2);
      return;
    }
    case Item::Orb: {
      if (!front) return;
      QRadialGradient g(x - 1.5, 30.5, 5);
      g.setColorAt(0, kGold.lighter(130));
      g.setColorAt(1, kGoldDark);
      p.setPen(line(0.5));
      p.setBrush(g);
      // The ball spans y 28 to 36, and drawHalf puts the hand at 38 instead of 40, so that it
      // holds the ball from below.
      p.drawEllipse(QPointF(x, 32), 4.0, 4.0);
      p.setPen(QPen(kGoldDark, 0.6));
      p.drawLine(QPointF(x - 4, 32), QPointF(x + 4, 32));
      p.drawLine(QPointF(x, 28), QPointF(x, 36));
      p.setPen(line(0.5));
      p.setBrush(kGold);
      p.drawRect(QRectF(x - 0.5, 24.5, 1.0, 3.6));
      p.drawRect(QRectF(x - 1.8, 25.5, 3.6, 1.0));
      return;
    }
    case Item::Flower:
    case Item::Rose: {
      if (!front) return;
      p.setPen(QPen(QColor(50, 110, 50), 0.9, Qt::SolidLine, Qt::RoundCap));
      QPainterPath stem;
      stem.moveTo(x, 40);
      // The stem rises from the height of the hand to just under the bloom, which is drawn later
      // and covers its end.
      stem.cubicTo(x + 1.5, 34, x - 2, 30, x - 0.5, 24);
      p.setBrush(Qt::NoBrush);
      p.drawPath(stem);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(70, 140, 60));
      QPainterPath leaf;
      leaf.moveTo(x + 0.4, 32);
      leaf.quadTo(x + 4, 29.5, x + 5, 31.5);
      leaf.quadTo(x + 3, 33.5, x + 0.4, 32);
      p.drawPath(leaf);
      QPointF bloom(x - 0.5, 22.5);
      if (look.item == Item::Rose) {
        p.setPen(line(0.4));
        p.setBrush(QColor(214, 40, 60));
        for (int i = 0; i < 5; ++i) {
          // Five petals stand 72 degrees apart on a circle of radius 1.8; the darker heart then
          // covers the place where they meet.
          double a = i * 72 * M_PI / 180;
          p.drawEllipse(QPointF(bloom.x() + 1.8 * std::cos(a), bloom.y() + 1.8 * std::sin(a)), 1.7, 1.7);
        }
        p.setBrush(QColor(150, 16, 34));
        p.drawEllipse(bloom, 1.2, 1.2);
      } else {
        QPainterPath tulip;
        tulip.moveTo(bloom.x() - 2.6, bloom.y() - 2.5);
        tulip.lineTo(bloom.x() - 1.3, bloom.y() - 0.8);
        tulip.lineTo(bloom.x(), bloom.y() - 3.0);
        tulip.lineTo(bloom.x() + 1.3, bloom.y() - 0.8);
        tulip.lineTo(bloom.x() + 2.6, bloom.y() - 2.5);
        tulip.quadTo(bloom.x() + 2.8, bloom.y() + 2.4, bloom.x(), bloom.y() + 2.4);
        tulip.quadTo(bloom.x() - 2.8, bloom.y() + 2.4, bloom.x() - 2.6, bloom.y() - 2.5);
        p.setPen(line(0.4));
        p.setBrush(QColor(236, 120, 40));
        p.drawPath(tulip);
      }
      return;
    }
    case Item::Mirror: {
      if (!front) return;
      p.setPen(line(0.5));
      p.setBrush(kGold);
      p.drawRect(QRectF(x - 0.7, 30, 1.4, 8));
      p.drawEllipse(QPointF(x, 25), 3.6, 4.6);
      QLinearGradient g(x - 3, 21, x + 3, 29);
      g.setColorAt(0, QColor(235, 245, 255));
      g.setColorAt(1, QColor(150, 170, 200));
      p.setBrush(g);
      // The glass is one unit smaller than the frame in both radii, which leaves an even gold rim.
      p.drawEllipse(QPointF(x, 25), 2.6, 3.6);
      return;
    }
    case Item::Halberd:
    case Item::Spear: {
      if (front) return;
      p.setPen(line(0.5));
      p.setBrush(wood);
      // Shaft and steel tip are common to both weapons; the branch below adds either the halberd's
      // blade and hook or the spear's coloured band.
      p.drawRect(QRectF(x - 0.8, 8, 1.6, 40));
      QLinearGradient g(x - 3, 0, x + 3, 8);
      g.setColorAt(0, steel.lighter(115));
      g.setColorAt(1, steelD);
      p.setBrush(g);
      QPainterPath tip;
      tip.moveTo(x, 1.2);
      tip.quadTo(x + 2.4, 5, x + 0.8, 8.5);
      tip.lineTo(x - 0.8, 8.5);
      tip.quadTo(x - 2.4, 5, x, 1.2);
      p.drawPath(tip);
      // The steel gradient is still the current brush here, so blade and hook match the tip
      // without setting it again.
      if (look.item == Item::Halberd) {
        QPainterPath blade;
        blade.moveTo(x + d * 0.8, 9);
        blade.quadTo(x + d * 6, 8, x + d * 6.5, 13.5);
        blade.quadTo(x + d * 4, 12.5, x + d * 0.8, 14);
        blade.closeSubpath();
        p.drawPath(blade);
        QPainterPath hook;
        // The minus sign puts the hook on the side away from the figure, opposite the blade.
        hook.moveTo(x - d * 0.8, 10);
        hook.lineTo(x - d * 3.5, 11.5);
        hook.lineTo(x - d * 0.8, 12.5);
        hook.closeSubpath();
        p.drawPath(hook);
      } else {
        p.setBrush(look.trim);
        p.drawRect(QRectF(x - 1.4, 9, 2.8, 1.6));
      }
      return;
    }
    case Item::Arrow: {
      if (front) return;
      p.setPen(line(0.5));
      p.setBrush(wood);
      p.drawRect(QRectF(x - 0.6, 6, 1.2, 38));
      p.setBrush(QColor(190, 196, 206));
      QPainterPath head;
      head.moveTo(x, 1.5);
      head.lineTo(x + 2.3, 6.5);
      head.lineTo(x - 2.3, 6.5);
      head.closeSubpath();
      p.drawPath(head);
      p.setBrush(look.trim);
      p.drawRect(QRectF(x - 1.6, 38, 3.2, 1.2));
      return;
    }
    case Item::Torch: {
      if (front) return;
      p.setPen(line(0.5));
      p.setBrush(wood);
      QPainterPath shaft;
      shaft.moveTo(x - 1.6, 11);
      shaft.lineTo(x + 1.6, 11);
      shaft.lineTo(x + 0.8, 44);
      shaft.lineTo(x - 0.8, 44);
      shaft.closeSubpath();
      p.drawPath(shaft);
      p.setBrush(kGold);
      p.drawRect(QRectF(x - 2.1, 10, 4.2, 2.2));
      QPainterPath flame;
      flame.moveTo(x, 1.0);
      flame.cubicTo(x + 4.5, 5, x + 3.5, 9.5, x, 10);
      flame.cubicTo(x - 3.5, 9.5, x - 4.5, 5, x, 1.0);
      QRadialGradient g(x, 8, 6);
      g.setColorAt(0, QColor(255, 240, 140));
      g.setColorAt(1, QColor(230, 80, 20));
      // The flame has no outline, unlike the shaft, so that its edge looks like light.
      p.setPen(Qt::NoPen);
      p.setBrush(g);
      p.drawPath(flame);
      return;
    }
    case Item::Lute: {
      if (!front) return;
      p.setPen(line(0.5));
      QRadialGradient g(x - 1, 31, 6);
      g.setColorAt(0, QColor(200, 140, 70));
      g.setColorAt(1, QColor(120, 70, 30));
      p.setBrush(g);
      // The body is drawn over the robe and sleeve. The hand comes later still and is moved 3.5
      // units inward, so it rests on the side of the body instead of its middle.
      p.drawEllipse(QPointF(x, 32), 4.6, 5.4);
      p.setBrush(QColor(60, 36, 20));
      p.drawEllipse(QPointF(x, 31.5), 1.2, 1.2);
      p.setBrush(QColor(110, 64, 30));
      p.drawRect(QRectF(x - 0.8, 18, 1.6, 9));
      p.drawRect(QRectF(x - 1.4, 16.5, 2.8, 2));
      return;
    }
  }
}

// The upper half of the figure (before clipping and turning).
void drawHalf(QPainter& p, int rank, int suit, const Look& look) {
  // Everything is painted from back to front, and later parts hide the ends of earlier ones. The
  // order of the blocks is therefore part of the picture: object behind, hair, robe, collar, head,
  // headgear, arms, object in front, hands.
  const double cx = 28;
  // The two columns are mirror images about the centre: 28 + 19.5 and 28 - 19.5.
  const double itemX = look.itemRight ? 47.5 : 8.5;

  drawItem(p, look, itemX, false);

  // Queens' long hair lies behind the shoulders.
  if (rank == 1) {
    QPainterPath hair;
    hair.moveTo(cx - 7.5, 13);
    hair.cubicTo(cx - 11, 20, cx - 10, 30, cx - 12.5, 35);
    hair.lineTo(cx + 12.5, 35);
    hair.cubicTo(cx + 10, 30, cx + 11, 20, cx + 7.5, 13);
    hair.closeSubpath();
    p.setPen(line(0.5));
    p.setBrush(look.hair);
    p.drawPath(hair);
  }

  // Robe and shoulders.
  QPainterPath robe;
  // The robe runs down to y = 62, past the lowest point of the cutting line at 56.5. makeCourt's
  // clip trims it, so there is no gap between the two halves.
  robe.moveTo(cx - 5, 27.5);
  robe.cubicTo(cx - 10, 28, cx - 16, 29.5, cx - 17.5, 34);
  robe.lineTo(cx - 18.5, 62);
  robe.lineTo(cx + 18.5, 62);
  robe.lineTo(cx + 17.5, 34);
  robe.cubicTo(cx + 16, 29.5, cx + 10, 28, cx + 5, 27.5);
  robe.closeSubpath();
  // The gradient runs across the figure only, dark at both sides, which makes the body look round.
  QLinearGradient rg(cx - 18, 0, cx + 18, 0);
  rg.setColorAt(0, look.robeDark);
  rg.setColorAt(0.35, look.robe);
  rg.setColorAt(0.65, look.robe);
  rg.setColorAt(1, look.robeDark);
  p.setPen(line(0.7));
  p.setBrush(rg);
  p.drawPath(robe);

  // Folds of the skirt.
  p.setPen(QPen(look.robeDark, 0.6));
  for (int side = -1; side <= 1; side += 2) {
    p.drawLine(QPointF(cx + side * 10, 40), QPointF(cx + side * 11, 58));
    p.drawLine(QPointF(cx + side * 14.5, 38), QPointF(cx + side * 15.5, 58));
  }

  // The central panel with its pattern.
  QPainterPath panel;
  panel.moveTo(cx - 4, 29);
  panel.lineTo(cx + 4, 29);
  panel.lineTo(cx + 6.5, 62);
  panel.lineTo(cx - 6.5, 62);
  panel.closeSubpath();
  p.setPen(line(0.5));
  p.setBrush(look.trim);
  p.drawPath(panel);
  p.setPen(Qt::NoPen);
  p.setBrush(look.trim2);
  // Five motifs fill the panel from y 33 to 53.8; the lower ones may fall beyond the slanted cut.
  for (int i = 0; i < 5; ++i) {
    double y = 33 + i * 5.2;
    if (rank == 0) {
      // The stripes widen with the panel, from 9 units at the top to 12.2 at the fifth.
      p.drawRect(QRectF(cx - 4.5 - i * 0.4, y - 0.7, 9 + i * 0.8, 1.4));  // stripes
    } else if (rank == 1) {
      p.drawEllipse(QPointF(cx, y), 1.3, 1.3);  // dots
    } else {
      QPainterPath d;  // lozenges
      d.moveTo(cx, y - 1.8);
      d.lineTo(cx + 1.5, y);
      d.lineTo(cx, y + 1.8);
      d.lineTo(cx - 1.5, y);
      d.closeSubpath();
      p.drawPath(d);
    }
  }

  // Collar: ermine for kings, a necklace for queens, a pleated ruff for jacks.
  if (rank == 2) {
    QPainterPath ermine;
    ermine.moveTo(cx - 16.5, 32.5);
    ermine.cubicTo(cx - 10, 27, cx + 10, 27, cx + 16.5, 32.5);
    ermine.cubicTo(cx + 10, 31, cx - 10, 31, cx - 16.5, 32.5);
    ermine.addRect(QRectF(cx - 17.6, 32.4, 35.2, 3.4));
    p.setPen(line(0.5));
    p.setBrush(QColor(246, 246, 240));
    // The curved collar and the straight band overlap. Merging them leaves one outline round both,
    // without lines crossing inside the fur.
    p.drawPath(ermine.simplified());
    p.setPen(Qt::NoPen);
    p.setBrush(kLine);
    for (int i = -3; i <= 3; ++i) p.drawEllipse(QPointF(cx + i * 4.8, 34.2), 0.5, 0.8);
  } else if (rank == 1) {
    QPainterPath neck;
    neck.moveTo(cx - 7, 28.5);
    neck.quadTo(cx, 36, cx + 7, 28.5);
    neck.closeSubpath();
    p.setPen(line(0.5));
    p.setBrush(kSkin);
    p.drawPath(neck);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 250, 245));
    for (int i = -3; i <= 3; ++i) {
      // t runs from -1 to 1, and 1 - t * t makes the beads hang in an arc: the outer ones at y
      // 30.2, the middle one at 33.4, just above the pendant.
      double t = i / 3.0;
      p.drawEllipse(QPointF(cx + t * 5.8, 30.2 + (1 - t * t) * 3.2), 0.75, 0.75);
    }
    p.setBrush(look.trim2);
    p.drawEllipse(QPointF(cx, 34.4), 1.1, 1.3);
  } else {
    p.setPen(line(0.45));
    p.setBrush(QColor(248, 248, 244));
    QPainterPath ruff;
    ruff.moveTo(cx - 8, 27.5);
    // Eight pleats of two units each span cx - 8 to cx + 8. Each dips only halfway to its control
    // point, to y 29.5.
    for (int i = 0; i < 8; ++i) {
      double x0 = cx - 8 + i * 2;
      ruff.quadTo(x0 + 1, 31.5, x0 + 2, 27.5);
    }
    ruff.closeSubpath();
    p.drawPath(ruff);
  }

  // Neck and face, a little broadened.
  p.save();
  p.translate(cx, 0);
  // Scaling between the two shifts widens about cx instead of the left edge, so the head stays
  // centred: a point 6 units from the middle moves to 6.6. It holds until the restore below, so
  // beard, hair and headgear are widened along with the face.
  p.scale(1.1, 1.0);
  p.translate(-cx, 0);
  p.setPen(line(0.5));
  p.setBrush(kSkin);
  // Drawn before the face, whose chin at y 25 then covers its upper end.
  p.drawRect(QRectF(cx - 2.8, 23, 5.6, 5));
  if (rank == 0) {  // jacks' curls
    p.setBrush(look.hair);
    // The curls stand 6.4 units from the middle and the face is 5.8 wide on each side, so the face
    // drawn next covers their inner parts.
    for (int side = -1; side <= 1; side += 2)
      for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(cx + side * 6.4, 14.5 + i * 3.4), 1.9, 1.9);
  }
  // The light spot is set off to the upper left, the same side the light comes from in makeCourt.
  QRadialGradient skin(cx - 1.5, 16, 9);
  skin.setColorAt(0, kSkin.lighter(106));
  skin.setColorAt(1, QColor(228, 180, 140));
  p.setPen(QPen(kSkinLine, 0.5));
  p.setBrush(skin);
  p.drawEllipse(QPointF(cx, 18), 5.8, 7.0);

  // Features.
  p.setPen(Qt::NoPen);
  p.setBrush(kLine);
  p.drawEllipse(QPointF(cx - 2.3, 17.2), 0.65, 0.55);
  p.drawEllipse(QPointF(cx + 2.3, 17.2), 0.65, 0.55);
  // The brows are a darker shade of the hair, so they still show on the figures with grey or blond
  // hair.
  p.setPen(QPen(look.hair.darker(140), 0.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(cx - 3.5, 15.5), QPointF(cx - 1.3, 15.2));
  p.drawLine(QPointF(cx + 1.3, 15.2), QPointF(cx + 3.5, 15.5));
  p.setPen(QPen(kSkinLine, 0.45, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(cx - 0.1, 17.8), QPointF(cx - 0.7, 20.4));
  p.drawLine(QPointF(cx - 0.7, 20.4), QPointF(cx + 0.6, 20.6));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(236, 150, 140, 150));
  p.drawEllipse(QPointF(cx - 3.4, 20.3), 1.1, 0.8);
  p.drawEllipse(QPointF(cx + 3.4, 20.3), 1.1, 0.8);
  p.setPen(QPen(QColor(170, 40, 50), 0.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(cx - 1.2, 22.4), QPointF(cx + 1.2, 22.4));

  // Kings wear a beard and a moustache.
  if (rank == 2) {
    QPainterPath beard;
    // The upper edge of the beard dips to y 23.4 in the middle, below the mouth at 22.4. The
    // features are already painted, so raising this edge would cover the mouth.
    beard.moveTo(cx - 5.6, 19.5);
    beard.cubicTo(cx - 5.5, 26, cx - 2.5, 29.5, cx, 30.5);
    beard.cubicTo(cx + 2.5, 29.5, cx + 5.5, 26, cx + 5.6, 19.5);
    beard.cubicTo(cx + 4, 23, cx + 2, 23.6, cx, 23.4);
    beard.cubicTo(cx - 2, 23.6, cx - 4, 23, cx - 5.6, 19.5);
    p.setPen(line(0.45));
    p.setBrush(look.hair);
    p.drawPath(beard);
    QPainterPath moustache;
    moustache.moveTo(cx, 21.4);
    moustache.cubicTo(cx - 1.5, 20.6, cx - 3.5, 21.2, cx - 4, 22.8);
    moustache.cubicTo(cx - 2.5, 22.2, cx - 1, 22.6, cx, 22.2);
    moustache.cubicTo(cx + 1, 22.6, cx + 2.5, 22.2, cx + 4, 22.8);
    moustache.cubicTo(cx + 3.5, 21.2, cx + 1.5, 20.6, cx, 21.4);
    p.drawPath(moustache);
  }

  // Hair on the brow.
  QPainterPath fringe;
  // The fringe comes after the face and before the headgear, so it covers the top of the forehead
  // and is itself covered by the rim of the hat.
  fringe.moveTo(cx - 6, 16);
  fringe.cubicTo(cx - 6.5, 9.5, cx + 6.5, 9.5, cx + 6, 16);
  fringe.cubicTo(cx + 4, 12.8, cx - 4, 12.8, cx - 6, 16);
  p.setPen(line(0.45));
  p.setBrush(look.hair);
  p.drawPath(fringe);

  // Headgear.
  if (rank == 2) {  // crown
    QPainterPath crown;
    crown.moveTo(cx - 7.5, 12);
    crown.lineTo(cx - 8, 3.5);
    crown.lineTo(cx - 5, 7.2);
    crown.lineTo(cx - 2.6, 2.2);
    crown.lineTo(cx, 6.4);
    crown.lineTo(cx + 2.6, 2.2);
    crown.lineTo(cx + 5, 7.2);
    crown.lineTo(cx + 8, 3.5);
    crown.lineTo(cx + 7.5, 12);
    crown.closeSubpath();
    QLinearGradient g(0, 2, 0, 12);
    g.setColorAt(0, kGold.lighter(125));
    g.setColorAt(1, kGoldDark);
    p.setPen(line(0.5));
    p.setBrush(g);
    p.drawPath(crown);
    p.setBrush(kGold);
    // The band lies over the lower edge of the crown and carries the three jewels that follow.
    p.drawRect(QRectF(cx - 7.8, 9.6, 15.6, 2.6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 250, 245));
    // The pearls sit on the crown's four points. The outer points at 8 units are lower than the
    // inner ones, hence the two heights; comparing exactly works because x takes its value from
    // the same literals.
    for (double x : {-8.0, -2.6, 2.6, 8.0}) p.drawEllipse(QPointF(cx + x, x == -8.0 || x == 8.0 ? 3.4 : 2.1), 0.8, 0.8);
    // A gold stone would vanish on the gold band, so a look with gold as its second trim gets a
    // red one.
    p.setBrush(look.trim2 == kGold ? QColor(200, 30, 40) : look.trim2);
    p.drawEllipse(QPointF(cx, 10.9), 1.0, 0.9);
    p.setBrush(QColor(40, 150, 90));
    p.drawEllipse(QPointF(cx - 4.6, 10.9), 0.8, 0.8);
    p.drawEllipse(QPointF(cx + 4.6, 10.9), 0.8, 0.8);
  } else if (rank == 1) {  // tiara with a veil
    QPainterPath veil;
    veil.moveTo(cx - 7, 10);
    veil.cubicTo(cx - 12, 14, cx - 12, 24, cx - 14.5, 29);
    veil.lineTo(cx - 9.5, 29);
    veil.cubicTo(cx - 8.5, 22, cx - 7.5, 15, cx - 5.6, 12);
    veil.closeSubpath();
    // The matrix maps x to 2 * cx - x, so 21 becomes 35. Only the left half of the veil is written
    // out, and the mirrored copy joins the same path.
    QTransform mirror(-1, 0, 0, 1, 2 * cx, 0);
    veil.addPath(mirror.map(veil));
    p.setPen(line(0.45));
    p.setBrush(look.robe.lighter(150));
    p.drawPath(veil);
    QPainterPath tiara;
    tiara.moveTo(cx - 6.5, 11.2);
    tiara.quadTo(cx - 5.5, 6.0, cx - 3.2, 8.4);
    tiara.quadTo(cx - 1.6, 3.6, cx, 3.0);
    tiara.quadTo(cx + 1.6, 3.6, cx + 3.2, 8.4);
    tiara.quadTo(cx + 5.5, 6.0, cx + 6.5, 11.2);
    tiara.closeSubpath();
    QLinearGradient g(0, 3, 0, 11);
    g.setColorAt(0, kGold.lighter(125));
    g.setColorAt(1, kGoldDark);
    p.setBrush(g);
    p.drawPath(tiara);
    p.setPen(Qt::NoPen);
    // The same precaution as for the crown, with blue as the substitute.
    p.setBrush(look.trim2 == kGold ? QColor(40, 80, 170) : look.trim2);
    p.drawEllipse(QPointF(cx, 7.4), 1.2, 1.4);
    p.setBrush(QColor(250, 250, 245));
    p.drawEllipse(QPointF(cx, 2.8), 0.8, 0.8);
    p.drawEllipse(QPointF(cx - 3.2, 8.1), 0.6, 0.6);
    p.drawEllipse(QPointF(cx + 3.2, 8.1), 0.6, 0.6);
  } else {  // a jack's cap with a feather
    QPainterPath feather;
    // The feather sweeps towards the side of the held object, because the suit sign takes the
    // other side.
    double fx = look.itemRight ? 1 : -1;
    feather.moveTo(cx + fx * 4, 7.5);
    feather.cubicTo(cx + fx * 9, 2, cx + fx * 13, 1.5, cx + fx * 15.5, 4.0);
    feather.cubicTo(cx + fx * 12, 3.6, cx + fx * 9, 5.5, cx + fx * 5, 9.5);
    feather.closeSubpath();
    p.setPen(line(0.45));
    // A black second trim would give a black feather, so it is replaced by white. The test
    // compares with the exact black of lookFor, and the two values must be changed together.
    p.setBrush(look.trim2 == QColor(34, 34, 40) ? QColor(245, 245, 240) : look.trim2.lighter(120));
    p.drawPath(feather);
    QPainterPath cap;
    // Drawn after the feather so that the cap hides the end of the quill.
    cap.moveTo(cx - 8.5, 11.5);
    cap.cubicTo(cx - 9.5, 3.5, cx + 9.5, 3.5, cx + 8.5, 11.5);
    cap.closeSubpath();
    p.setBrush(look.robe);
    p.drawPath(cap);
    p.setBrush(look.trim);
    p.drawRoundedRect(QRectF(cx - 8.8, 10.2, 17.6, 2.4), 1, 1);
  }

  p.restore();

  // Arms: one reaches out to the held thing, the other rests on the chest.
  const double side = look.itemRight ? 1 : -1;
  // The usual grip is at y 40 in the object's column; the orb is held from below and the lute from
  // its inner side.
  QPointF holdAt(itemX, 40);
  if (look.item == Item::Orb) holdAt = QPointF(itemX, 38);
  if (look.item == Item::Lute) holdAt = QPointF(itemX - side * 3.5, 37);
  QPointF restAt(cx - side * 4.5, 43.5);
  // Strokes the same curve three times with narrowing pens: 6.6 dark, 5.4 in the robe's shadow
  // colour and 2.4 in its light colour. The difference between the first two leaves an outline of
  // 0.6 on both sides, and the last is moved to the upper left as a highlight.
  auto sleeve = [&](QPointF from, QPointF bend, QPointF to) {
    QPainterPath arm;
    arm.moveTo(from);
    arm.quadTo(bend, to);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kLine, 6.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arm);
    p.setPen(QPen(look.robeDark, 5.4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arm);
    p.setPen(QPen(look.robe, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arm.translated(-0.6, -0.6));
  };
  // The sleeve stops short of the hand's centre, and its round cap closes the distance to the
  // cuff.
  sleeve(QPointF(cx + side * 14.5, 32.5), QPointF(cx + side * 18, 40), QPointF(holdAt.x() - side * 2.2, holdAt.y() + 2.2));
  sleeve(QPointF(cx - side * 14.5, 32.5), QPointF(cx - side * 15, 44), QPointF(restAt.x() - side * 2.6, restAt.y() + 0.8));
  // The front pass comes after the sleeves and before the hands, so the fingers close over the
  // object instead of disappearing behind it.
  drawItem(p, look, itemX, true);
  hand(p, holdAt, look);
  hand(p, restAt, look);

  // The suit sign on the free side, above the shoulder.
  double sx = look.itemRight ? 8.5 : 47.5;
  // The box is 8 by 9 units around the free column and starts at y 4, or at 6 for jacks.
  QRectF box(sx - 4, 4 + (rank == 0 ? 2 : 0), 8, 9);
  QTransform fit = QTransform::fromTranslate(box.left(), box.top());
  fit.scale(box.width(), box.height());
  // Always drawn flat: makeCourt lays its shading over the finished figure, this sign included.
  fillSign(p, fit.map(suitPath(suit)), suitColor(suit), false);
}

}  // namespace

// Draws the same half figure twice, the second time turned by 180 degrees, then adds the cut line,
// the optional light and the frame. All coordinates after the scaling are in the 56 by 101 design
// box.
QImage makeCourt(Size sz, int rank, int suit, bool shaded) {
  QSize cs = courtSize(sz);
  QImage img = newImage(cs.width(), cs.height());
  QPainter p(&img);
  setupPainter(p);
  const double s = sz.scale();
  // Applied before the scaling, so it counts in pixels and splits any leftover height evenly above
  // and below.
  p.translate(0, (cs.height() - kH * s) / 2);
  p.scale(s, s);
  const Look look = lookFor(rank, suit);
  const QColor frame = suitColor(suit);

  // The two halves meet on a slanted line through the centre.
  const QPointF a(1.6, 56.5), b(54.4, 44.5);
  QPainterPath upper;
  upper.moveTo(1.6, 1.6);
  upper.lineTo(54.4, 1.6);
  upper.lineTo(b);
  upper.lineTo(a);
  upper.closeSubpath();
  for (int half = 0; half < 2; ++half) {
    p.save();
    if (half) {
      // The turn is made about the centre of the box and before the clip is set, so the clip turns
      // along with the figure and frees the lower half.
      p.translate(kW / 2, kH / 2);
      p.rotate(180);
      p.translate(-kW / 2, -kH / 2);
    }
    p.setClipPath(upper);
    drawHalf(p, rank, suit, look);
    // Also drops the clip; otherwise the second half would be limited to the first one's area.
    p.restore();
  }
  p.setPen(QPen(frame, 0.8));
  // Covers the seam, where the soft edges of both clips meet.
  p.drawLine(a, b);

  if (shaded) {
    // Light from the upper left over everything painted so far.
    p.save();
    // With this mode the light falls only on painted pixels, and the empty ground round the figure
    // stays transparent.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    QLinearGradient g(0, 0, kW, kH);
    g.setColorAt(0.0, QColor(255, 255, 255, 120));
    g.setColorAt(0.42, QColor(255, 255, 255, 0));
    // White and black both have zero opacity at these two stops, so the change of colour between
    // them is invisible and a middle strip stays unshaded.
    g.setColorAt(0.58, QColor(0, 0, 0, 0));
    g.setColorAt(1.0, QColor(0, 0, 0, 120));
    p.fillRect(QRectF(0, 0, kW, kH), g);
    p.restore();
  }
  // The frame: a fine double line in the suit's colour.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(frame, 1.0));
  // Drawn after the light, so the frame keeps the pure suit colour.
  p.drawRect(QRectF(1.0, 1.0, kW - 2, kH - 2));
  if (shaded) {
    p.setPen(QPen(QColor(255, 255, 255, 160), 0.5));
    // Light lines inside the top and left edges and dark ones outside the bottom and right make
    // the frame look raised, in keeping with the light from the upper left.
    p.drawLine(QPointF(1.9, 1.9), QPointF(kW - 1.9, 1.9));
    p.drawLine(QPointF(1.9, 1.9), QPointF(1.9, kH - 1.9));
    p.setPen(QPen(QColor(0, 0, 0, 90), 0.5));
    p.drawLine(QPointF(kW - 0.3, 1.0), QPointF(kW - 0.3, kH - 0.3));
    p.drawLine(QPointF(1.0, kH - 0.3), QPointF(kW - 0.3, kH - 0.3));
  }
  return img;
}

}  // namespace art
