#pragma once
// A card-art bundle made of solid colours, so that a rendered face tells by
// its pixels which cell of the glyph sheet, which border, court or back was
// drawn where. Every colour is opaque and distinct from every other one.
#include <QImage>
#include <QString>
#include <QtGlobal>

namespace synth {

enum class Kind { IndexUp = 0, IndexDown, SuitUp, SuitDown, PipUp, PipDown };

// A glyph cell: index kinds by value and red (0/1); suit and pip kinds by suit.
QRgb glyphColour(Kind kind, int valueOrSuit, int red, bool threeD);
inline QRgb indexColour(Kind kind, int value, int red, bool threeD = false) {
  return glyphColour(kind, value, red, threeD);
}
inline QRgb suitColour(Kind kind, int suit, bool threeD = false) {
  return glyphColour(kind, suit, (suit == 1 || suit == 2) ? 1 : 0, threeD);
}
QRgb borderColour(bool aged, bool threeD);
// Court pictures by value (10 Jack, 11 Queen, 12 King) and suit; value 0 is
// the Ace of Spades picture.
QRgb courtColour(int value, int suit, bool threeD);
// Backs 1 to 9.
QRgb backColour(int number, bool large);
// The glyph sheet's colour outside every cell.
QRgb sheetBackground();

// Writes both sizes' images into dir ("Border.png", "LargeSymbols_3d.png",
// "Back1.png" ...).
void writeBundle(const QString& dir);
// A solid image of that colour.
QImage solid(int width, int height, QRgb colour);
// Saves image as dir/name.png.
void save(const QString& dir, const QString& name, const QImage& image);

}  // namespace synth
