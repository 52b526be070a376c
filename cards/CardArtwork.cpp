// The card painter: the class side of Card. It loads the card art of the
// current card size from the bundle, composes the 52 faces from the border,
// the glyph sheet and the court pictures, keeps them rendered together with
// the face-down card, and draws cards.
//
// Every place below is in points from the card's lower-left corner, y upward;
// platform::Canvas turns them into Qt's top-down coordinates.
#include <QPainter>
#include <QString>
#include <cmath>

#include "cards/Card.h"
#include "platform/Bundle.h"
#include "platform/Canvas.h"

namespace {

constexpr int kCustomBack = 9;

// The art of one card size, as loaded from the bundle.
struct CardArt {
  QImage cardFrontImage;         // "Border"
  QImage cardFrontImage3D;       // "Border_3d"
  QImage agedCardFrontImage;     // "AgedBorder"
  QImage agedCardFrontImage3D;   // "AgedBorder_3d"
  QImage kingImage[4], queenImage[4], jackImage[4];
  QImage kingImage3D[4], queenImage3D[4], jackImage3D[4];
  QImage aceOfSpadesImage, aceOfSpadesImage3D;
  QImage symbolsImage, symbolsImage3D;
};

// The painter's class-level state (one set for the program).
struct PainterState {
  int cardSize = CardSizeSmall;
  bool useAged = false;
  bool use3DPips = false;
  bool preDrawnImagesAvailable = false;
  QImage preDrawnImage[52];  // suit * 13 + value
  QImage currentBackImage;   // the rendered face-down card
  int currentBack = 0;       // 0-8 built-in, 9 custom
  QImage cardBackImage;      // the back picture itself
  CardArt art;
};

PainterState& state() {
  static PainterState s;
  return s;
}

bool isLarge() { return state().cardSize == CardSizeLarge; }

bool isDeckCard(int suit, int value) { return suit >= 0 && suit <= 3 && value >= 0 && value <= 12; }

QImage newCardImage(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(1);
  image.fill(Qt::transparent);
  return image;
}

// The glyphs of the sprite sheet.
enum class Glyph { IndexUp, IndexDown, SuitUp, SuitDown, PipUp, PipDown };

// Where a glyph lies on the sheet (lower-left origin). v the value, s the
// suit, r 1 for a red card.
QRectF glyphSource(Glyph glyph, int v, int s, int r, bool large) {
  if (!large) {
    switch (glyph) {
      case Glyph::IndexUp: return QRectF(16 * v + 8 * r, 60, 8, 15);
      case Glyph::IndexDown: return QRectF(16 * v + 8 * r, 44, 8, 15);
      case Glyph::SuitUp: return QRectF(10 * s, 10, 10, 12);
      case Glyph::SuitDown: return QRectF(40 + 10 * s, 10, 10, 12);
      case Glyph::PipUp: return QRectF(20 * s, 23, 20, 21);
      case Glyph::PipDown: return QRectF(80 + 20 * s, 23, 20, 21);
    }
  } else {
    switch (glyph) {
      case Glyph::IndexUp: return QRectF(24 * v + 12 * r, 90, 12, 21);
      case Glyph::IndexDown: return QRectF(24 * v + 12 * r, 66, 12, 21);
      case Glyph::SuitUp: return QRectF(15 * s, 15, 15, 18);
      case Glyph::SuitDown: return QRectF(60 + 15 * s, 15, 15, 18);
      // The upright large pip is half a point narrower than its twin.
      case Glyph::PipUp: return QRectF(30 * s, 34, 29.5, 32);
      case Glyph::PipDown: return QRectF(120 + 30 * s, 34, 30, 32);
    }
  }
  return QRectF();
}

// The pip places A to Q, in small-card points.
constexpr int kCardPipPositions[17][2] = {
    {13, 91}, {30, 91}, {47, 91}, {30, 78}, {30, 71}, {13, 64}, {47, 64}, {13, 52}, {30, 52},
    {47, 52}, {13, 39}, {47, 39}, {30, 32}, {30, 25}, {13, 13}, {30, 13}, {47, 13},
};

// The pip layout of each value (the court entries are never used: courts draw
// their pictures).
const char* const kCardCardPips[13] = {"I",      "BP",      "BIP",       "ACOQ",       "ACIOQ", "ACHJOQ", "ACEHJOQ",
                                       "ACEHJMOQ", "ACFGIKLOQ", "ACDFGKLNOQ", "CO",    "CO",     "AQ"};

// Large cards place pips at 1.5 times the small places, rounded half away
// from zero (19.5 -> 20, 136.5 -> 137).
int largePlace(int smallCoordinate) { return static_cast<int>(std::lround(smallCoordinate * 1.5)); }

const QImage& borderImage() {
  const PainterState& st = state();
  if (st.useAged) return st.use3DPips ? st.art.agedCardFrontImage3D : st.art.agedCardFrontImage;
  return st.use3DPips ? st.art.cardFrontImage3D : st.art.cardFrontImage;
}

// The picture in the middle of a court card or the Ace of Spades, or null.
const QImage* centrePicture(int suit, int value) {
  const CardArt& art = state().art;
  const bool d3 = state().use3DPips;
  switch (value) {
    case CardValueKing: return d3 ? &art.kingImage3D[suit] : &art.kingImage[suit];
    case CardValueQueen: return d3 ? &art.queenImage3D[suit] : &art.queenImage[suit];
    case CardValueJack: return d3 ? &art.jackImage3D[suit] : &art.jackImage[suit];
    case CardValueAce:
      if (suit == CardSuitSpades) return d3 ? &art.aceOfSpadesImage3D : &art.aceOfSpadesImage;
      return nullptr;
    default: return nullptr;
  }
}

}  // namespace

// ---- Class-level operations ----

void Card::initialize() {
  PainterState& st = state();
  if (st.cardSize != CardSizeSmall && st.cardSize != CardSizeLarge) return;
  const QString prefix = st.cardSize == CardSizeLarge ? QStringLiteral("Large") : QString();
  auto load = [&prefix](const QString& name) { return platform::imageNamed(prefix + name); };
  CardArt& art = st.art;
  art.cardFrontImage = load("Border");
  art.cardFrontImage3D = load("Border_3d");
  art.agedCardFrontImage = load("AgedBorder");
  art.agedCardFrontImage3D = load("AgedBorder_3d");
  for (int s = 0; s < 4; ++s) {
    const QString suit = QString::fromLatin1(cardSuitStrings[s]);
    art.kingImage[s] = load("King" + suit);
    art.queenImage[s] = load("Queen" + suit);
    art.jackImage[s] = load("Jack" + suit);
    art.kingImage3D[s] = load("King" + suit + "_3d");
    art.queenImage3D[s] = load("Queen" + suit + "_3d");
    art.jackImage3D[s] = load("Jack" + suit + "_3d");
  }
  art.aceOfSpadesImage = load("AceSpades");
  art.aceOfSpadesImage3D = load("AceSpades_3d");
  art.symbolsImage = load("Symbols");
  art.symbolsImage3D = load("Symbols_3d");
}

void Card::setCardSize(int size) {
  state().cardSize = size;
  initialize();
}

int Card::getCardSize() { return state().cardSize; }
float Card::getCardWidth() { return isLarge() ? 120.0f : 80.0f; }
float Card::getCardHeight() { return isLarge() ? 188.0f : 125.0f; }
bool Card::getUseAged() { return state().useAged; }
bool Card::getUse3DPips() { return state().use3DPips; }
bool Card::preDrawnImagesAvailable() { return state().preDrawnImagesAvailable; }
int Card::currentBack() { return state().currentBack; }

void Card::drawCardImages(bool aged, bool pips3D, int cardSize) {
  PainterState& st = state();
  if (st.preDrawnImagesAvailable && st.useAged == aged && st.use3DPips == pips3D && st.cardSize == cardSize) return;
  // A face-down card chosen earlier is drawn again below in the new style, so
  // backs never go missing or keep the old border after the faces change.
  const bool hadBack = !st.currentBackImage.isNull();
  if (st.preDrawnImagesAvailable) freeCardImages();
  st.useAged = aged;
  st.use3DPips = pips3D;
  st.cardSize = cardSize;
  initialize();

  const QImage& border = borderImage();
  const int width = border.isNull() ? static_cast<int>(getCardWidth()) : border.width();
  const int height = border.isNull() ? static_cast<int>(getCardHeight()) : border.height();
  for (int suit = 0; suit < 4; ++suit) {
    for (int value = 0; value < 13; ++value) {
      const Card card(suit, value, true, 0);
      QImage face = newCardImage(width, height);
      card.preDrawCard(face);
      st.preDrawnImage[suit * 13 + value] = face;
    }
  }
  st.preDrawnImagesAvailable = true;

  if (hadBack) {
    const QImage custom = st.currentBack == kCustomBack ? st.cardBackImage : QImage();
    setCardBack(st.currentBack, custom);
  }
}

void Card::freeCardImages() {
  PainterState& st = state();
  if (!st.preDrawnImagesAvailable) return;
  for (QImage& face : st.preDrawnImage) face = QImage();
  st.preDrawnImagesAvailable = false;
  st.currentBackImage = QImage();
}

void Card::setCardBack(int index, const QImage& customImage) {
  PainterState& st = state();
  if (st.currentBack == kCustomBack) st.cardBackImage = QImage();
  if (index == kCustomBack) {
    // Our own copy (a null image leaves the back empty: the border alone).
    st.cardBackImage = customImage.isNull() ? QImage() : customImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  } else if (st.cardSize == CardSizeSmall || st.cardSize == CardSizeLarge) {
    const int number = (index >= 1 && index <= 8) ? index + 1 : 1;
    const QString prefix = st.cardSize == CardSizeLarge ? QStringLiteral("Large") : QString();
    st.cardBackImage = platform::imageNamed(prefix + QStringLiteral("Back%1").arg(number));
  }
  st.currentBack = index;

  QImage faceDown = getCardSize() == CardSizeLarge ? newCardImage(120, 188) : newCardImage(80, 125);
  const Card card(CardSuitClubs, CardValueAce, false, 0);
  card.preDrawCard(faceDown);
  st.currentBackImage = faceDown;
}

// ---- Drawing ----

void Card::drawCardAt(platform::Canvas& canvas, QPointF point) const {
  const PainterState& st = state();
  if (st.preDrawnImagesAvailable && faceUp_ && isDeckCard(suit_, value_)) {
    canvas.drawImage(point, st.preDrawnImage[suit_ * 13 + value_]);
    return;
  }
  drawOutlineAt(canvas, point);
  drawContentsAt(canvas, point);
}

void Card::drawOutlineAt(platform::Canvas& canvas, QPointF point) const { canvas.drawImage(point, borderImage()); }

void Card::drawContentsAt(platform::Canvas& canvas, QPointF point) const {
  const PainterState& st = state();
  const bool large = isLarge();
  const qreal x = point.x(), y = point.y();
  if (!faceUp_) {
    canvas.drawImage(large ? QPointF(x + 10, y + 7) : QPointF(x + 6, y + 5), st.cardBackImage);
    return;
  }
  // Only the 52 cards of a deck have a face.
  if (!isDeckCard(suit_, value_)) return;

  const QImage& sheet = st.use3DPips ? st.art.symbolsImage3D : st.art.symbolsImage;
  const int v = value_, s = suit_, r = color();
  auto glyph = [&](Glyph g, qreal gx, qreal gy) {
    canvas.drawImage(QPointF(x + gx, y + gy), sheet, glyphSource(g, v, s, r, large),
                     QPainter::CompositionMode_SourceAtop);
  };
  const bool extraSigns = v == CardValueAce && s != CardSuitSpades;

  if (!large) {
    glyph(Glyph::IndexUp, 3, 106);
    glyph(Glyph::IndexDown, 69, 6);
    glyph(Glyph::SuitUp, 2, 94);
    if (extraSigns) glyph(Glyph::SuitUp, 12, 108);
    glyph(Glyph::SuitDown, 69, 21);
    if (extraSigns) glyph(Glyph::SuitDown, 59, 8);
  } else {
    glyph(Glyph::IndexUp, 4, 159);
    glyph(Glyph::IndexDown, 104, 8);
    glyph(Glyph::SuitUp, 3, 141);
    if (extraSigns) glyph(Glyph::SuitUp, 18, 162);
    glyph(Glyph::SuitDown, 103, 31);
    if (extraSigns) glyph(Glyph::SuitDown, 88, 12);
  }

  if (const QImage* picture = centrePicture(s, v)) {
    const qreal inset = large ? 18 : 12;
    canvas.drawImage(QPointF(x + inset, y + inset), *picture, QRectF(), QPainter::CompositionMode_SourceAtop);
    return;
  }
  for (const char* letter = kCardCardPips[v]; *letter; ++letter) {
    const int place = *letter - 'A';
    int px = kCardPipPositions[place][0], py = kCardPipPositions[place][1];
    if (large) {
      px = largePlace(px);
      py = largePlace(py);
    }
    glyph(*letter <= 'J' ? Glyph::PipUp : Glyph::PipDown, px, py);
  }
}

void Card::preDrawCard(QImage& destination) const {
  if (destination.isNull()) return;
  QPainter painter(&destination);
  platform::Canvas canvas(painter, platform::imageHeight(destination));
  drawOutlineAt(canvas, QPointF(0, 0));
  drawContentsAt(canvas, QPointF(0, 0));
}

void Card::drawCardRect(platform::Canvas& canvas, const QRectF& source, QPointF point) const {
  if (!isDeckCard(suit_, value_)) return;
  canvas.drawImage(point, state().preDrawnImage[suit_ * 13 + value_], source);
}

QImage Card::image() const {
  const PainterState& st = state();
  if (!faceUp_) return st.currentBackImage;
  if (!isDeckCard(suit_, value_)) return QImage();
  return st.preDrawnImage[suit_ * 13 + value_];
}
