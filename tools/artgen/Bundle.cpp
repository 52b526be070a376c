// Every image of the bundle, under its bundle name.
#include "Art.h"

namespace art {

// The order matters: the previews and the icon are composed from card art looked up by name, so
// that art has to be in the map before them.
std::map<QString, QImage> makeAll() {
  std::map<QString, QImage> out;
  for (bool large : {false, true}) {
    const Size sz{large};
    // Empty for the small size, so a small border is "Border" and a large, aged, shaded one
    // "LargeAgedBorder_3d".
    const QString pre = sz.prefix();
    for (bool aged : {false, true})
      for (bool shaded : {false, true})
        out[pre + (aged ? "AgedBorder" : "Border") + (shaded ? "_3d" : "")] = makeBorder(sz, aged, shaded);
    for (bool shaded : {false, true}) {
      const QString suffix = shaded ? "_3d" : "";
      out[pre + "Symbols" + suffix] = makeSymbols(sz, shaded);
      out[pre + "AceSpades" + suffix] = makeAceOfSpades(sz, shaded);
      for (int rank = 0; rank < 3; ++rank)
        for (int suit = 0; suit < 4; ++suit)
          out[pre + kCourtNames[rank] + kSuitNames[suit] + suffix] = makeCourt(sz, rank, suit, shaded);
    }
    // Names count from 1 and indexes from 0, so index 0 is stored as "Back1" and index 8 as
    // "Back9".
    for (int i = 0; i < 9; ++i) out[pre + "Back" + QString::number(i + 1)] = makeBack(sz, i);
    // The pile marks put "Large" after a leading "Inverted".
    out[pre + "Foundation"] = makeFoundationMark(sz, false);
    out["Inverted" + pre + "Foundation"] = makeFoundationMark(sz, true);
    out[pre + "TableauSpace"] = makeTableauSpaceMark(sz, false);
    out["Inverted" + pre + "TableauSpace"] = makeTableauSpaceMark(sz, true);
    out[pre + "Recycle"] = makeRecycleMark(sz);
  }
  // The option previews: one card in each style, "Large" after a leading "Aged".
  for (bool large : {false, true}) {
    CardSet set{Size{large}, {}};
    // Copying the map is cheap, since QImage shares its pixels until one copy is changed.
    for (const auto& [name, img] : out) set.images[name] = img;
    for (bool aged : {false, true})
      for (bool shaded : {false, true})
        out[QString(aged ? "Aged" : "") + (large ? "Large" : "") + "Preview" + (shaded ? "_3d" : "")] =
            composeFace(set, Hearts, 12, aged, shaded);
  }
  out["glyphs"] = makeGlyphSheet(0);
  out["plainglyphs"] = makeGlyphSheet(1);
  out["plainglyphs2"] = makeGlyphSheet(2);
  out["CardDragShadow"] = makeDragShadow();
  for (int i = 0; i < 6; ++i) out["image" + QString::number(i)] = makeTableBackground(i);
  // A game picture with the name of an earlier image would replace it, so the two sets of names
  // must stay distinct.
  for (auto& [name, img] : makeGamePictures()) out[name] = img;
  out["JesterPicture"] = makeJesterPicture();
  {
    CardSet set{Size{true}, {}};
    for (const auto& [name, img] : out) set.images[name] = img;
    // The size flag is ignored because the set is fixed at the large size, the one makeIcon asks
    // for.
    auto face = [&](int suit, int value, bool) { return composeFace(set, suit, value, false, false); };
    const QImage back = composeBack(set, 7, false, false);
    for (int size : kIconSizes)
      out[size == 256 ? QStringLiteral("cardolino") : QStringLiteral("cardolino-%1").arg(size)] = makeIcon(face, back, size);
  }
  return out;
}

}  // namespace art
