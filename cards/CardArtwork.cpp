// The card painter: the class side of Card. It loads the card art of the
// current card size and style from the bundle, composes the 52 faces from the
// border, the glyph sheet and the court pictures (each face the first time it
// is drawn, then kept), keeps the face-down card rendered, and draws cards.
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

// The art of the current card size and style, read from the bundle. The
// border stays while it is in use (face-down cards and outlines are drawn with
// it); the pictures and the glyph sheet are only needed to render the 52 faces
// and are let go once they are rendered, read again should a face be drawn
// without its rendered image. Each court picture is read for the face being
// rendered, one at a time.
struct CardArt {
  int borderKey = -1;  // the style the border was read for (see styleKey), -1 none
  int faceKey = -1;    // the same for the pictures and the glyph sheet
  QImage border;
  int pictureIndex = -1;  // the picture read into picture (see centrePicture), -1 none
  QImage picture;
  QImage symbolsImage;
};

// The painter's class-level state (one set for the program).
struct PainterState {
  int cardSize = CardSizeSmall;
  bool useAged = false;
  bool use3DPips = false;
  bool preDrawnImagesAvailable = false;  // the faces are ready to draw
  // The rendered faces, suit * 13 + value. Each is rendered the first time it
  // is drawn: a table shows few faces at first, and the face art is let go
  // once all 52 are rendered.
  QImage preDrawnImage[52];
  int renderedFaces = 0;
  QSize faceSize;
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

// The size and style the art is read for, as one number.
int styleKey() {
  const PainterState& st = state();
  return st.cardSize * 4 + (st.useAged ? 2 : 0) + (st.use3DPips ? 1 : 0);
}

// A bundle image read afresh (the painter keeps its own copies, so the art it
// lets go is freed rather than kept in the bundle's image cache).
QImage loadArt(const QString& name) { return platform::readImageNamed(name); }

QString artPrefix() { return state().cardSize == CardSizeLarge ? QStringLiteral("Large") : QString(); }

bool knownSize() { return state().cardSize == CardSizeSmall || state().cardSize == CardSizeLarge; }

void loadBorder() {
  PainterState& st = state();
  CardArt& art = st.art;
  art.borderKey = styleKey();
  art.border = QImage();
  if (!knownSize()) return;
  const QString name = QString::fromLatin1(st.useAged ? "AgedBorder" : "Border") +
                       QString::fromLatin1(st.use3DPips ? "_3d" : "");
  art.border = loadArt(artPrefix() + name);
}

void releaseFaceArt() {
  CardArt& art = state().art;
  art.pictureIndex = -1;
  art.picture = QImage();
  art.symbolsImage = QImage();
  art.faceKey = -1;
}

void loadFaceArt() {
  PainterState& st = state();
  releaseFaceArt();
  CardArt& art = st.art;
  art.faceKey = styleKey();
  if (!knownSize()) return;
  art.symbolsImage = loadArt(artPrefix() + "Symbols" + (st.use3DPips ? "_3d" : ""));
}

const QImage& borderImage() {
  if (state().art.borderKey != styleKey()) loadBorder();
  return state().art.border;
}

const CardArt& faceArt() {
  if (state().art.faceKey != styleKey()) loadFaceArt();
  return state().art;
}

// The picture in the middle of a court card or the Ace of Spades, or null.
// Kings, queens and jacks are pictures suit * 3 + 0, 1 and 2; 12 is the Ace
// of Spades.
const QImage* centrePicture(int suit, int value) {
  int index = -1;
  switch (value) {
    case CardValueKing: index = suit * 3 + 0; break;
    case CardValueQueen: index = suit * 3 + 1; break;
    case CardValueJack: index = suit * 3 + 2; break;
    case CardValueAce:
      if (suit == CardSuitSpades) index = 12;
      break;
    default: break;
  }
  if (index < 0) return nullptr;
  faceArt();
  CardArt& art = state().art;
  if (art.pictureIndex != index) {
    static const char* const courts[] = {"King", "Queen", "Jack"};
    const QString name = index == 12 ? QStringLiteral("AceSpades")
                                     : QLatin1String(courts[index % 3]) + QLatin1String(cardSuitStrings[index / 3]);
    art.pictureIndex = index;
    art.picture =
        knownSize() ? loadArt(artPrefix() + name + (state().use3DPips ? "_3d" : "")) : QImage();
  }
  return &art.picture;
}

// The face of a deck card (index suit * 13 + value), rendered now if it has
// not been drawn yet; a null image when the faces are not prepared.
const QImage& renderedFace(int index) {
  PainterState& st = state();
  QImage& face = st.preDrawnImage[index];
  if (face.isNull() && st.preDrawnImagesAvailable) {
    face = newCardImage(st.faceSize.width(), st.faceSize.height());
    Card(index / 13, index % 13, true, 0).preDrawCard(face);
    // The court picture is read again for the next court face.
    st.art.pictureIndex = -1;
    st.art.picture = QImage();
    if (++st.renderedFaces == 52) releaseFaceArt();
  }
  return face;
}

void renderAllFaces() {
  if (!state().preDrawnImagesAvailable) return;
  for (int index = 0; index < 52; ++index) renderedFace(index);
}

}  // namespace

// ---- Class-level operations ----

void Card::initialize() {
  if (!knownSize()) return;
  loadBorder();
  loadFaceArt();
}

void Card::setCardSize(int size) {
  // Faces already prepared keep the size they were prepared for.
  if (size != state().cardSize) renderAllFaces();
  state().cardSize = size;
  // The art of the new size is read when something is drawn with it.
  state().art.borderKey = -1;
  releaseFaceArt();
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
  // Read afresh: the bundle may have changed since.
  initialize();

  const QImage& border = borderImage();
  st.faceSize = border.isNull() ? QSize(static_cast<int>(getCardWidth()), static_cast<int>(getCardHeight()))
                                : border.size();
  st.renderedFaces = 0;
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
  st.renderedFaces = 0;
  st.currentBackImage = QImage();
  releaseFaceArt();
}

void Card::releaseDrawnFaces() {
  PainterState& st = state();
  for (QImage& face : st.preDrawnImage) face = QImage();
  st.renderedFaces = 0;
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
    canvas.drawImage(point, renderedFace(suit_ * 13 + value_));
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

  const QImage& sheet = faceArt().symbolsImage;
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
  canvas.drawImage(point, renderedFace(suit_ * 13 + value_), source);
}

QImage Card::image() const {
  const PainterState& st = state();
  if (!faceUp_) return st.currentBackImage;
  if (!isDeckCard(suit_, value_)) return QImage();
  return renderedFace(suit_ * 13 + value_);
}
