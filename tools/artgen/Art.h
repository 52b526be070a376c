#pragma once
// cardolino-artgen: draws every picture of the bundle from code.
// Shared drawing helpers and the generators of each family of images.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>

namespace art {

// Suits and values in the program's numbering.
enum Suit { Clubs = 0, Diamonds = 1, Hearts = 2, Spades = 3 };
inline bool isRed(int suit) { return suit == Diamonds || suit == Hearts; }
extern const char* const kSuitNames[4];   // "Clubs", "Diamonds", ...
extern const char* const kCourtNames[3];  // "Jack", "Queen", "King"

// The card's two sizes; everything is designed at the small size and scaled.
struct Size {
  bool large;
  int cardW() const { return large ? 120 : 80; }
  int cardH() const { return large ? 188 : 125; }
  double scale() const { return large ? 1.5 : 1.0; }
  QString prefix() const { return large ? QStringLiteral("Large") : QString(); }
};

// A transparent ARGB image of that size.
QImage newImage(int w, int h);
// A painter with antialiasing and smooth pixmap transforms on.
void setupPainter(QPainter& p);
// A rectangle given with its origin at the lower-left of an image of height H
// (y upward), as a Qt rectangle (y downward).
inline QRectF fromBottom(double x, double y, double w, double h, double H) { return QRectF(x, H - y - h, w, h); }

// Small deterministic random numbers (xorshift), the same on every machine.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  uint64_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return s_;
  }
  double uniform() { return double(next() >> 11) / double(1ull << 53); }  // [0, 1)
  double range(double a, double b) { return a + (b - a) * uniform(); }

 private:
  uint64_t s_;
};

// Periodic value noise in [0, 1]: period cells across the unit square, so a
// texture built from it tiles seamlessly.
double tileNoise(double u, double v, int period, uint32_t seed);
// A few octaves of tileNoise.
double tileFractal(double u, double v, int basePeriod, int octaves, uint32_t seed);

// ---- Glyphs (Glyphs.cpp) -------------------------------------------------
// The outline of a suit sign filling the unit square (y downward).
QPainterPath suitPath(int suit);
// The centre line of a value letter (0 Ace .. 12 King) inside box.
QPainterPath valueStroke(int value, const QRectF& box);
// The stroke width factor of a value letter (the two-digit ten is thinner).
double valueStrokeFactor(int value);
// The filled outline of a value letter whose ink fits inside cell.
QPainterPath valueOutline(int value, const QRectF& cell, double strokeWidth);
// Colours of the faces.
QColor suitColor(int suit);
QColor inkRed();
QColor inkBlack();
// Fills path (already in device coordinates) as a solid or a shaded, lit
// from the upper left, 3-D sign.
void fillSign(QPainter& p, const QPainterPath& path, QColor base, bool shaded);

// ---- Card art (Cards.cpp) --------------------------------------------------
QImage makeBorder(Size sz, bool aged, bool shaded);
QImage makeSymbols(Size sz, bool shaded);
QImage makeCourt(Size sz, int rank /*0 Jack, 1 Queen, 2 King*/, int suit, bool shaded);
QImage makeAceOfSpades(Size sz, bool shaded);
QSize courtSize(Size sz);

// ---- Backs (Backs.cpp) -----------------------------------------------------
QSize backSize(Size sz);
QImage makeBack(Size sz, int index /*0..8*/);

// ---- Table art (Table.cpp) -------------------------------------------------
QImage makeFoundationMark(Size sz, bool inverted);
QImage makeTableauSpaceMark(Size sz, bool inverted);
QImage makeRecycleMark(Size sz);
QImage makeGlyphSheet(int style /*0 glyphs, 1 plainglyphs, 2 plainglyphs2*/);
QImage makeDragShadow();
QImage makeTableBackground(int index /*0..5*/);
// A jester's head for the game list window (a picture of the "MainMenu" layout).
QImage makeJesterPicture();
// The program's icon, size x size pixels: drawn for each size the desktop
// shows it at (the sizes of kIconSizes, "cardolino-48" ...; "cardolino" is
// the 256 one).
QImage makeIcon(const std::function<QImage(int suit, int value, bool large)>& face,
                const QImage& back, int size = 256);
inline constexpr int kIconSizes[] = {48, 64, 128, 256};

// ---- The whole bundle (Bundle.cpp) -------------------------------------------
// Every image of the bundle by name, both card sizes.
std::map<QString, QImage> makeAll();

// ---- Composition of faces (Compose.cpp) ------------------------------------
// The card art of one size, as the program loads it, and faces composed
// from it the way the program composes them at run time.
struct CardSet {
  Size sz;
  std::map<QString, QImage> images;  // bundle name -> image
  const QImage& get(const QString& name) const;
};
QImage composeFace(const CardSet& set, int suit, int value, bool aged, bool shaded);
QImage composeBack(const CardSet& set, int backIndex, bool aged, bool shaded);

// ---- Game list pictures (Games.cpp) ----------------------------------------
// Every game picture is of this size.
QSize gamePictureSize();
// Every game picture, by bundle name (the names of the game list).
std::map<QString, QImage> makeGamePictures();

}  // namespace art
