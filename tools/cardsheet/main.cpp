// cardolino-cards-sheet <bundleDir> <out.png>
// Renders the 52 faces and the nine backs with the program's card painter, in
// both card sizes and every face style (plain, aged, 3-D pips, aged + 3-D),
// onto one labelled contact sheet.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "cards/Card.h"
#include "platform/Bundle.h"
#include "platform/Canvas.h"

namespace {

constexpr int kGap = 6;
constexpr int kMargin = 16;
constexpr int kRowLabel = 80;    // width of the row labels on the left
constexpr int kTitle = 28;       // height of a block's title line
constexpr int kColumnLabel = 18;  // height of the value labels above the faces

struct Style {
  bool aged, pips3D;
  const char* name;
};
const Style kStyles[4] = {{false, false, "plain"}, {true, false, "aged"}, {false, true, "3-D pips"}, {true, true, "aged + 3-D"}};
const char* const kValueLabels[13] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

int cardW(int size) { return size == CardSizeLarge ? 120 : 80; }
int cardH(int size) { return size == CardSizeLarge ? 188 : 125; }
int blockWidth(int size) { return kRowLabel + 13 * (cardW(size) + kGap); }
int blockHeight(int size) { return kTitle + kColumnLabel + 5 * (cardH(size) + kGap); }

// One block: four suit rows of faces and a row of the nine backs; (left, top)
// is the block's top-left corner on the sheet (Qt's top-down coordinates,
// used only for this layout); cards are placed through the canvas.
void drawBlock(QPainter& painter, platform::Canvas& canvas, int left, int top, int size, const Style& style) {
  Card::drawCardImages(style.aged, style.pips3D, size);
  const int w = cardW(size), h = cardH(size);

  painter.setPen(Qt::white);
  QFont title = painter.font();
  title.setPixelSize(18);
  title.setBold(true);
  painter.setFont(title);
  painter.drawText(QRect(left, top, blockWidth(size), kTitle), Qt::AlignLeft | Qt::AlignVCenter,
                   QString("%1 cards, %2").arg(size == CardSizeLarge ? "Large" : "Small", style.name));
  QFont label = title;
  label.setPixelSize(13);
  label.setBold(false);
  painter.setFont(label);
  for (int v = 0; v < 13; ++v)
    painter.drawText(QRect(left + kRowLabel + v * (w + kGap), top + kTitle, w, kColumnLabel), Qt::AlignCenter,
                     kValueLabels[v]);

  const int firstRow = top + kTitle + kColumnLabel;
  auto place = [&](int row, int column) {
    const int qtTop = firstRow + row * (h + kGap);
    // The card's lower-left corner in the sheet's lower-left coordinates.
    return QPointF(left + kRowLabel + column * (w + kGap), canvas.height() - qtTop - h);
  };
  auto rowLabel = [&](int row, const QString& text) {
    painter.drawText(QRect(left, firstRow + row * (h + kGap), kRowLabel - kGap, h), Qt::AlignRight | Qt::AlignVCenter,
                     text);
  };
  for (int suit = 0; suit < 4; ++suit) {
    rowLabel(suit, cardSuitStrings[suit]);
    for (int value = 0; value < 13; ++value) Card(suit, value, true, 0).drawCardAt(canvas, place(suit, value));
  }
  rowLabel(4, "Backs 1-9");
  for (int back = 0; back < 9; ++back) {
    Card::setCardBack(back, QImage());
    canvas.drawImage(place(4, back), Card(CardSuitClubs, CardValueAce, false, 0).image());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: cardolino-cards-sheet <bundleDir> <out.png>\n");
    return 2;
  }
  platform::setBundlePath(QString::fromLocal8Bit(argv[1]));
  if (platform::pathForResource("Border", "png").isEmpty()) {
    std::fprintf(stderr, "cardolino-cards-sheet: no card art (Border.png) in %s\n", argv[1]);
    return 1;
  }

  // Styles down the sheet, the small and the large size side by side.
  const int width = kMargin + blockWidth(CardSizeSmall) + kMargin + blockWidth(CardSizeLarge) + kMargin;
  const int styleHeight = blockHeight(CardSizeLarge) + kMargin;
  const int height = kMargin + 4 * styleHeight;
  QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
  sheet.fill(QColor(18, 92, 48));
  {
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::TextAntialiasing);
    platform::Canvas canvas(painter, height);
    for (int s = 0; s < 4; ++s) {
      const int top = kMargin + s * styleHeight;
      drawBlock(painter, canvas, kMargin, top, CardSizeSmall, kStyles[s]);
      drawBlock(painter, canvas, kMargin + blockWidth(CardSizeSmall) + kMargin, top, CardSizeLarge, kStyles[s]);
    }
  }
  if (!sheet.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "cardolino-cards-sheet: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
