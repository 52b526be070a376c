// The bundle's generated pictures: every name the program asks for is there,
// at a size that fits where it is drawn, and the sprite sheets hold a glyph in
// every cell and nothing outside the cells.
#include <gtest/gtest.h>

#include <QImage>
#include <QSize>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <cmath>
#include <vector>

#include "platform/Bundle.h"

namespace {

QImage load(const QString& name) {
  QImage img(platform::bundlePath() + "/" + name + ".png");
  return img.convertToFormat(QImage::Format_ARGB32);
}

const char* const kSuits[] = {"Clubs", "Diamonds", "Hearts", "Spades"};
const char* const kCourts[] = {"Jack", "Queen", "King"};

struct Expect {
  QString name;
  int w, h;
  bool exact;  // else the image must fit inside w x h and fill most of it
};

std::vector<Expect> expectedImages() {
  std::vector<Expect> list;
  for (bool large : {false, true}) {
    const QString L = large ? "Large" : "";
    const int cw = large ? 120 : 80, ch = large ? 188 : 125;
    for (const char* b : {"Border", "Border_3d", "AgedBorder", "AgedBorder_3d"}) list.push_back({L + b, cw, ch, true});
    for (const char* s : {"Symbols", "Symbols_3d"}) list.push_back({L + s, large ? 312 : 208, large ? 111 : 75, true});
    // Courts and the Ace of Spades stand at (12, 12) (large: (18, 18)), clear of the corner glyphs.
    const int courtW = large ? 84 : 56, courtH = large ? 152 : 101;
    for (const char* suffix : {"", "_3d"}) {
      list.push_back({L + "AceSpades" + suffix, courtW, courtH, false});
      for (const char* rank : kCourts)
        for (const char* suit : kSuits) list.push_back({L + rank + suit + suffix, courtW, courtH, false});
    }
    // Backs stand at (6, 5) (large: (10, 7)) inside the border.
    for (int i = 1; i <= 9; ++i) list.push_back({L + "Back" + QString::number(i), large ? 100 : 68, large ? 174 : 115, false});
    for (const QString& m : {L + "Foundation", "Inverted" + L + "Foundation", L + "TableauSpace",
                             "Inverted" + L + "TableauSpace", L + "Recycle"})
      list.push_back({m, cw, ch, true});
    for (const QString& p : {L + "Preview", L + "Preview_3d", "Aged" + L + "Preview", "Aged" + L + "Preview_3d"})
      list.push_back({p, cw, ch, true});
  }
  for (const char* g : {"glyphs", "plainglyphs", "plainglyphs2"}) list.push_back({g, 36 * 12 + 30, 32, false});
  for (int i = 0; i < 6; ++i) list.push_back({"image" + QString::number(i), 256, 256, true});
  list.push_back({"cardolino", 256, 256, true});
  for (int size : {48, 64, 128}) list.push_back({QString("cardolino-%1").arg(size), size, size, true});
  list.push_back({"JesterPicture", 128, 128, true});
  return list;
}

TEST(BundleArt, EveryImageIsThereAtItsSize) {
  for (const Expect& e : expectedImages()) {
    SCOPED_TRACE(e.name.toStdString());
    QImage img = load(e.name);
    ASSERT_FALSE(img.isNull()) << "missing image";
    if (e.exact) {
      EXPECT_EQ(img.width(), e.w);
      EXPECT_EQ(img.height(), e.h);
    } else if (e.name.contains("glyphs")) {
      EXPECT_GE(img.width(), e.w);  // a sheet big enough for its 13 cells
      EXPECT_GE(img.height(), e.h);
    } else {
      EXPECT_LE(img.width(), e.w);
      EXPECT_LE(img.height(), e.h);
      EXPECT_GE(img.width(), e.w * 9 / 10);
      EXPECT_GE(img.height(), e.h * 9 / 10);
    }
  }
}

TEST(BundleArt, GameListHasAPictureForEveryGame) {
  const QStringList names = {"AcesUp",   "Australian", "BakersDozen", "BakersGame",  "Castle",    "Canfield",
                             "DblKlondike", "DblScorpion", "DblYukon", "EightOff", "FlowerGarden", "FortyThieves",
                             "FreeCell", "Giza",       "Golf",        "Indian",      "Klondike",  "Lucie",
                             "Montana",  "Nestor",     "Pyramid",     "PyramidGolf", "Queen",     "Russian",
                             "Scorpion", "Scorpion2",  "SeaTowers",   "SimpleSimon", "Spider",    "Yukon"};
  QSize first;
  std::vector<QImage> seen;
  for (const QString& n : names) {
    SCOPED_TRACE(n.toStdString());
    QImage img = load(n);
    ASSERT_FALSE(img.isNull()) << "missing picture";
    if (first.isEmpty()) first = img.size();
    EXPECT_EQ(img.size(), first) << "all list pictures share one size";
    for (const QImage& other : seen) EXPECT_NE(img, other) << "two games share a picture";
    seen.push_back(img);
  }
}

TEST(BundleArt, BorderIsARoundedOpaqueCard) {
  for (const char* name : {"Border", "AgedBorder_3d", "LargeBorder", "LargeAgedBorder"}) {
    SCOPED_TRACE(name);
    QImage img = load(name);
    ASSERT_FALSE(img.isNull());
    // Transparent outside the rounded corners, opaque over the face, so that
    // glyphs drawn source-atop show everywhere inside and nowhere outside.
    for (QPoint corner : {QPoint(0, 0), QPoint(img.width() - 1, 0), QPoint(0, img.height() - 1),
                          QPoint(img.width() - 1, img.height() - 1)})
      EXPECT_EQ(qAlpha(img.pixel(corner)), 0);
    for (int y = 3; y < img.height() - 3; y += 7)
      for (int x = 3; x < img.width() - 3; x += 5) ASSERT_EQ(qAlpha(img.pixel(x, y)), 255) << x << "," << y;
  }
}

// The sprite sheet's cells, origin at the sheet's lower-left corner.
struct Cell {
  QRectF r;
  QRectF twin;  // the upside-down twin of an upright cell, else empty
};

std::vector<Cell> sheetCells(bool L) {
  std::vector<Cell> cells;
  for (int v = 0; v < 13; ++v)
    for (int r = 0; r < 2; ++r) {
      double x = L ? 24 * v + 12 * r : 16 * v + 8 * r;
      QRectF down(x, L ? 66 : 44, L ? 12 : 8, L ? 21 : 15);
      cells.push_back({QRectF(x, L ? 90 : 60, L ? 12 : 8, L ? 21 : 15), down});
      cells.push_back({down, {}});
    }
  for (int s = 0; s < 4; ++s) {
    QRectF signDown(L ? 60 + 15 * s : 40 + 10 * s, L ? 15 : 10, L ? 15 : 10, L ? 18 : 12);
    cells.push_back({QRectF(L ? 15 * s : 10 * s, L ? 15 : 10, L ? 15 : 10, L ? 18 : 12), signDown});
    cells.push_back({signDown, {}});
    QRectF pipDown(L ? 120 + 30 * s : 80 + 20 * s, L ? 34 : 23, L ? 30 : 20, L ? 32 : 21);
    cells.push_back({QRectF(L ? 30 * s : 20 * s, L ? 34 : 23, L ? 29.5 : 20, L ? 32 : 21), L ? QRectF() : pipDown});
    cells.push_back({pipDown, {}});
  }
  return cells;
}

QRectF toImage(const QRectF& r, int sheetHeight) {
  return QRectF(r.x(), sheetHeight - r.y() - r.height(), r.width(), r.height());
}

TEST(BundleArt, SymbolSheetsHoldAGlyphInEveryCellAndNothingElse) {
  for (bool L : {false, true}) {
    for (const char* suffix : {"", "_3d"}) {
      const QString name = QString(L ? "Large" : "") + "Symbols" + suffix;
      SCOPED_TRACE(name.toStdString());
      QImage img = load(name);
      ASSERT_FALSE(img.isNull());
      const std::vector<Cell> cells = sheetCells(L);
      std::vector<QRectF> inImage;
      for (const Cell& c : cells) inImage.push_back(toImage(c.r, img.height()));
      for (size_t i = 0; i < cells.size(); ++i) {
        const QRect px = inImage[i].toAlignedRect();
        int ink = 0, edgeInk = 0;
        for (int y = px.top(); y <= px.bottom(); ++y)
          for (int x = px.left(); x <= px.right(); ++x) {
            int a = qAlpha(img.pixel(x, y));
            if (a > 128) ++ink;
            bool edge = x == px.left() || x == px.right() || y == px.top() || y == px.bottom();
            if (edge && a > 128) ++edgeInk;
          }
        const QRectF& r = cells[i].r;
        EXPECT_GE(ink, int(r.width() * r.height() / 8)) << "cell at " << r.x() << "," << r.y() << " is nearly empty";
        EXPECT_EQ(edgeInk, 0) << "glyph at " << r.x() << "," << r.y() << " runs to its cell's edge";
      }
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
          bool covered = false;
          for (const QRectF& c : inImage) covered = covered || c.intersects(QRectF(x, y, 1, 1));
          if (!covered) {
            ASSERT_EQ(qAlpha(img.pixel(x, y)), 0) << "paint outside the cells at " << x << "," << y;
          }
        }
    }
  }
}

TEST(BundleArt, UpsideDownGlyphsAreTheUprightOnesTurnedAbout) {
  for (const char* name : {"Symbols", "Symbols_3d", "LargeSymbols"}) {
    SCOPED_TRACE(name);
    QImage img = load(name);
    ASSERT_FALSE(img.isNull());
    const bool L = QString(name).startsWith("Large");
    for (const Cell& c : sheetCells(L)) {
      if (c.twin.isEmpty()) continue;
      QRect up = toImage(c.r, img.height()).toRect(), down = toImage(c.twin, img.height()).toRect();
      double diff = 0;
      for (int y = 0; y < up.height(); ++y)
        for (int x = 0; x < up.width(); ++x)
          diff += std::abs(qAlpha(img.pixel(up.left() + x, up.top() + y)) -
                           qAlpha(img.pixel(down.right() - x, down.bottom() - y)));
      EXPECT_LT(diff / (up.width() * up.height()), 6.0) << "cell at " << c.r.x() << "," << c.r.y();
    }
  }
}

TEST(BundleArt, TableBackgroundsTileWithoutSeams) {
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    QImage img = load("image" + QString::number(i));
    ASSERT_FALSE(img.isNull());
    auto colourDiff = [&](QPoint a, QPoint b) {
      QRgb p = img.pixel(a), q = img.pixel(b);
      return std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    };
    const int W = img.width(), H = img.height();
    double inner = 0, seamX = 0, seamY = 0;
    for (int k = 0; k < H; ++k) {
      inner += colourDiff({W / 2, k}, {W / 2 + 1, k}) + colourDiff({k % W, H / 2}, {k % W, H / 2 + 1});
      seamX += colourDiff({W - 1, k}, {0, k});
      seamY += colourDiff({k % W, H - 1}, {k % W, 0});
    }
    inner /= 2;
    EXPECT_LT(seamX, 2.5 * inner + 2 * H);
    EXPECT_LT(seamY, 2.5 * inner + 2 * H);
    EXPECT_EQ(qAlpha(img.pixel(W / 2, H / 2)), 255);
  }
}

// The icon at each size the desktop shows it: the whole drawing of the large
// one at that size (not a corner of it, nor an empty square), with the corners
// of the square clear around the round table.
TEST(BundleArt, TheIconAtEverySizeIsTheWholeDrawing) {
  const QImage large = load("cardolino");
  ASSERT_FALSE(large.isNull());
  for (int size : {48, 64, 128}) {
    SCOPED_TRACE(size);
    const QImage icon = load(QString("cardolino-%1").arg(size));
    ASSERT_EQ(icon.size(), QSize(size, size));
    const QImage expected = large.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double diff = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const QRgb a = icon.pixel(x, y), b = expected.pixel(x, y);
        diff += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) +
                std::abs(qAlpha(a) - qAlpha(b));
      }
    EXPECT_LT(diff / (size * size), 60.0);
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255);
  }
}

}  // namespace
