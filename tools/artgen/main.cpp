// cardolino-artgen <outdir>
//   draws every picture of the bundle and writes it as <outdir>/<Name>.png.
// cardolino-artgen --montage <bundledir> <prefix>
//   composes card faces from the bundle's pictures the way the program does and
//   writes contact sheets <prefix>-small.png, -large.png, -backs.png,
//   -table.png and -games.png to look at.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>

#include "Art.h"
#include "platform/ImageFiles.h"

using namespace art;

namespace {

// Makes the program's pictures as files, or composes them into contact sheets for checking by eye.
// main picks one of two separate paths. writeAll takes the finished images from makeAll and stops
// at the first failure, leaving what it has already written. montage instead reads a directory of
// PNG files back through loadSet, builds faces, backs and table scenes from them, and lays these
// out on Sheet objects, each saved as one picture. Both paths return an exit code, 0 for success
// and 1 for failure.
int writeAll(const QString& dir) {
  if (!QDir().mkpath(dir)) {
    std::fprintf(stderr, "cardolino-artgen: cannot make %s\n", qPrintable(dir));
    return 1;
  }
  const auto images = makeAll();
  for (const auto& [name, img] : images) {
    const QString path = QDir(dir).filePath(name + ".png");
    if (img.isNull() || !img.save(path, "PNG")) {
      std::fprintf(stderr, "cardolino-artgen: cannot write %s\n", qPrintable(path));
      return 1;
    }
    // Beside each picture the program reads, its pixels in the form that is
    // quick to read, taken from the PNG as the program would read it. The
    // icons are for the desktop alone.
    if (name.startsWith(QLatin1String("cardolino"))) continue;
    const QString ready = QDir(dir).filePath(name + "." + platform::kReadyImageType);
    // The PNG just saved is read back rather than img being converted, so this file holds the same
    // pixels that a reader of the PNG gets.
    const QByteArray bytes = platform::readyImageBytes(platform::readPngImage(path));
    QFile out(ready);
    // The test for empty bytes comes first, so a failed conversion neither creates nor truncates
    // the output file. A short write counts as a failure too.
    if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
      std::fprintf(stderr, "cardolino-artgen: cannot write %s\n", qPrintable(ready));
      return 1;
    }
  }
  std::printf("cardolino-artgen: %zu images written to %s\n", images.size(), qPrintable(dir));
  return 0;
}

// Loads every PNG of dir, keyed by file name without the last suffix, so "Symbols_3d.png" becomes
// "Symbols_3d". The large flag goes into the set's Size and filters nothing: a small set holds the
// Large pictures as well, which montage relies on.
CardSet loadSet(const QString& dir, bool large) {
  CardSet set{Size{large}, {}};
  for (const QFileInfo& fi : QDir(dir).entryInfoList({"*.png"}, QDir::Files)) set.images[fi.completeBaseName()] = QImage(fi.filePath());
  return set;
}

// A sheet of images laid out in rows on a table-green ground.
class Sheet {
 public:
  Sheet(int width, QColor ground) : width_(width), ground_(ground) {}
  // Places images left to right and wraps before one that would not leave a pad at the right edge.
  // With width 1124 and images 80 wide, the 13th starts at x 1038 and ends exactly at the limit
  // (1038 + 80 + 6), so it stays; a 14th wraps. An image wider than the sheet still gets a row and
  // is cut off on the right.
  void add(const QImage& img) {
    if (x_ + img.width() + pad > width_) newRow();
    items_.push_back({img, x_, y_});
    x_ += img.width() + pad;
    rowH_ = std::max(rowH_, img.height());
  }
  // Does nothing while the current row is empty, so calling it after a full row, or twice, leaves
  // no blank band.
  void newRow() {
    if (x_ == pad) return;
    x_ = pad;
    y_ += rowH_ + pad;
    rowH_ = 0;
  }
  bool save(const QString& path) {
    // Closes the last row, because y_ moves past a row's height only here; without it the bottom
    // row would be cut off.
    newRow();
    QImage out(width_, y_ + pad, QImage::Format_ARGB32_Premultiplied);
    out.fill(ground_);
    QPainter p(&out);
    for (const auto& it : items_) p.drawImage(it.x, it.y, it.img);
    p.end();
    return out.save(path);
  }

 private:
  static constexpr int pad = 6;
  struct Item {
    QImage img;
    int x, y;
  };
  int width_;
  QColor ground_;
  std::vector<Item> items_;
  // Top-left corner of the next image, and the height of the tallest image so far in the current
  // row.
  int x_ = pad, y_ = pad, rowH_ = 0;
};

// The pile marks drawn over a piece of table, as a pile view draws them.
QImage onTable(const QImage& table, const std::vector<QImage>& layers, QSize size) {
  QImage out(size, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&out);
  for (int y = 0; y < size.height(); y += table.height())
    for (int x = 0; x < size.width(); x += table.width()) p.drawImage(x, y, table);
  // SourceAtop keeps the alpha of the ground, so a layer's soft edges blend into the table without
  // changing its opacity.
  p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
  for (const QImage& l : layers) p.drawImage(0, 0, l);
  return out;
}

// A sprite sheet enlarged, on white, with the cells of the card painter outlined.
QImage symbolsZoom(const QImage& sheet, bool large, int zoom) {
  QImage out(sheet.width() * zoom, sheet.height() * zoom, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::white);
  QPainter p(&out);
  p.drawImage(QRect(0, 0, out.width(), out.height()), sheet);
  p.setPen(QPen(QColor(0, 160, 220, 160), 1));
  const double H = sheet.height();
  auto cell = [&](double x, double y, double w, double h) {
    QRectF r = fromBottom(x, y, w, h, H);
    p.drawRect(QRectF(r.x() * zoom, r.y() * zoom, r.width() * zoom, r.height() * zoom));
  };
  for (int v = 0; v < 13; ++v)
    for (int r = 0; r < 2; ++r) {
      // Two cells per value, side by side: in the small sheet value 12 has them at x 192 and 200,
      // each 8 wide.
      cell(large ? 24 * v + 12 * r : 16 * v + 8 * r, large ? 90 : 60, large ? 12 : 8, large ? 21 : 15);
      cell(large ? 24 * v + 12 * r : 16 * v + 8 * r, large ? 66 : 44, large ? 12 : 8, large ? 21 : 15);
    }
  for (int s = 0; s < 4; ++s) {
    cell(large ? 15 * s : 10 * s, large ? 15 : 10, large ? 15 : 10, large ? 18 : 12);
    cell(large ? 60 + 15 * s : 40 + 10 * s, large ? 15 : 10, large ? 15 : 10, large ? 18 : 12);
    // The large cells here step by 30 but are 29.5 wide, leaving half a pixel before the next one;
    // the second group starts after four steps, at 120.
    cell(large ? 30 * s : 20 * s, large ? 34 : 23, large ? 29.5 : 20, large ? 32 : 21);
    cell(large ? 120 + 30 * s : 80 + 20 * s, large ? 34 : 23, large ? 30 : 20, large ? 32 : 21);
  }
  return out;
}

int montage(const QString& dir, const QString& prefix) {
  const CardSet small = loadSet(dir, false), large = loadSet(dir, true);
  const QColor felt(30, 100, 50);
  // Collected with &=, so a sheet that fails to save does not keep the later ones from being made,
  // yet the exit code still becomes 1.
  bool ok = true;
  {
    // Room for 13 images of 80 plus a pad of 6 each, and the left pad, so one suit fills one row.
    Sheet sheet(13 * 86 + 6, felt);
    for (int style = 0; style < 2; ++style) {
      for (int suit = 0; suit < 4; ++suit) {
        for (int v = 0; v < 13; ++v) sheet.add(composeFace(small, suit, v, style == 1, style == 1));
        sheet.newRow();
      }
    }
    ok &= sheet.save(prefix + "-small.png");
  }
  {
    Sheet sheet(8 * 126 + 6, felt);
    for (int suit = 0; suit < 4; ++suit) {
      for (int v : {0, 6, 9, 10, 11, 12}) sheet.add(composeFace(large, suit, v, false, suit % 2 == 1));
      sheet.add(composeFace(large, suit, 7, true, false));
      sheet.add(composeFace(large, suit, 12, true, true));
      sheet.newRow();
    }
    ok &= sheet.save(prefix + "-large.png");
  }
  {
    Sheet sheet(9 * 126 + 6, felt);
    for (int i = 0; i < 9; ++i) sheet.add(composeBack(small, i, false, false));
    // Needed because the small backs do not fill a row sized for the large ones; the first large
    // back would otherwise join them.
    sheet.newRow();
    for (int i = 0; i < 9; ++i) sheet.add(composeBack(large, i, false, i % 2 == 1));
    ok &= sheet.save(prefix + "-backs.png");
  }
  {
    Sheet sheet(1000, QColor(60, 60, 60));
    const QImage& green = small.get("image0");
    const QImage& wood = small.get("image2");
    for (const char* n : {"Foundation", "TableauSpace", "Recycle"})
      sheet.add(onTable(green, {small.get(n)}, {80, 125}));
    sheet.add(onTable(wood, {small.get("InvertedFoundation")}, {80, 125}));
    sheet.add(onTable(wood, {small.get("InvertedTableauSpace")}, {80, 125}));
    for (const char* n : {"LargeFoundation", "LargeTableauSpace", "LargeRecycle"})
      sheet.add(onTable(small.get("image1"), {small.get(n)}, {120, 188}));
    sheet.add(onTable(small.get("image3"), {small.get("InvertedLargeFoundation")}, {120, 188}));
    sheet.newRow();
    for (const char* n : {"glyphs", "plainglyphs", "plainglyphs2"}) {
      sheet.add(onTable(QString(n) == "plainglyphs" ? wood : green, {small.get(n)}, {468, 32}));
      sheet.newRow();
    }
    sheet.add(small.get("Symbols"));
    sheet.add(small.get("Symbols_3d"));
    sheet.add(small.get("LargeSymbols"));
    sheet.add(small.get("LargeSymbols_3d"));
    sheet.newRow();
    for (int i = 0; i < 6; ++i) sheet.add(small.get("image" + QString::number(i)).scaled(150, 150));
    sheet.newRow();
    {
      // Tiling check: 2 x 2 tiles of one background.
      QImage tiles = onTable(small.get("image2"), {}, {512, 512}).scaled(256, 256, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      sheet.add(tiles);
      sheet.add(onTable(small.get("image5"), {}, {256, 256}));
    }
    QImage shadowed = onTable(green, {}, {130, 150});
    {
      QPainter p(&shadowed);
      // The shadow goes first and 5 pixels right and down of the card at (10, 10), so the card
      // covers all but its edge.
      p.drawImage(QRectF(15, 15, 80, 125), small.get("CardDragShadow"));  // as the drag image draws it
      p.drawImage(10, 10, composeFace(small, Hearts, 11, false, false));
    }
    sheet.add(shadowed);
    for (const char* n : {"Preview", "Preview_3d", "AgedPreview", "AgedPreview_3d", "LargePreview", "AgedLargePreview_3d"})
      sheet.add(small.get(n));
    sheet.add(small.get("cardolino"));
    sheet.add(small.get("JesterPicture"));
    ok &= sheet.save(prefix + "-table.png");
  }
  {
    // Close-ups: a few faces enlarged three times.
    Sheet sheet(3 * 3 * 126 + 12, felt);
    // Fast transformation repeats pixels instead of smoothing them, so single pixels stay visible
    // in the close-up.
    auto zoom = [](const QImage& img) { return img.scaled(img.size() * 3, Qt::KeepAspectRatio, Qt::FastTransformation); };
    sheet.add(zoom(composeFace(large, Diamonds, 0, false, true)));
    sheet.add(zoom(composeFace(small, Hearts, 9, false, false)));
    sheet.add(zoom(composeFace(small, Clubs, 11, true, true)));
    // Forces the break: a fourth face of 240 would still fit beside the first three.
    sheet.newRow();
    sheet.add(zoom(composeFace(small, Hearts, 10, false, false)));
    sheet.add(zoom(composeFace(small, Diamonds, 12, false, false)));
    sheet.add(zoom(composeFace(small, Spades, 11, false, true)));
    sheet.add(zoom(composeFace(small, Clubs, 12, false, false)));
    ok &= sheet.save(prefix + "-zoom.png");
  }
  {
    Sheet sheet(1300, QColor(250, 250, 250));
    sheet.add(symbolsZoom(small.get("Symbols"), false, 6));
    sheet.add(symbolsZoom(small.get("LargeSymbols_3d"), true, 4));
    ok &= sheet.save(prefix + "-symbols.png");
  }
  {
    Sheet sheet(7 * 174 + 6, QColor(250, 250, 250));
    for (bool shaded : {false, true}) {
      // The unshaded pass takes all 12 courts, the shaded one only odd values of rank * 4 + suit:
      // rank 1 with suit 2 gives 6 and is skipped, with suit 3 gives 7 and is drawn.
      for (int rank = 0; rank < 3; ++rank)
        for (int suit = 0; suit < 4; ++suit)
          if ((rank * 4 + suit) % 2 == int(shaded) || !shaded)
            sheet.add(large.get(QString("Large") + kCourtNames[rank] + kSuitNames[suit] + (shaded ? "_3d" : ""))
                          .scaled(168, 304, Qt::KeepAspectRatio, Qt::SmoothTransformation));
      if (!shaded) sheet.add(large.get("LargeAceSpades").scaled(168, 304, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    ok &= sheet.save(prefix + "-courts.png");
  }
  {
    Sheet sheet(6 * 206 + 6, QColor(230, 230, 230));
    const char* names[] = {"AcesUp",   "Australian", "BakersDozen", "BakersGame", "Castle",      "Canfield",
                           "DblKlondike", "DblScorpion", "DblYukon", "EightOff", "FlowerGarden", "FortyThieves",
                           "FreeCell", "Giza",       "Golf",        "Indian",     "Klondike",    "Lucie",
                           "Montana",  "Nestor",     "Pyramid",     "PyramidGolf", "Queen",      "Russian",
                           "Scorpion", "Scorpion2",  "SeaTowers",   "SimpleSimon", "Spider",     "Yukon"};
    for (const char* n : names) sheet.add(small.get(n));
    ok &= sheet.save(prefix + "-games.png");
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // A lone argument starting with a dash is not taken for a directory and falls through to the
  // usage text.
  if (argc == 2 && argv[1][0] != '-') return writeAll(QString::fromLocal8Bit(argv[1]));
  if (argc == 4 && QString(argv[1]) == "--montage") {
    // Must run before QGuiApplication is constructed, which is when Qt chooses its platform
    // plugin. A value already in the environment is kept; otherwise no display is needed.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    return montage(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  }
  std::fprintf(stderr, "usage: cardolino-artgen <outdir>\n       cardolino-artgen --montage <bundledir> <prefix>\n");
  return 2;
}
