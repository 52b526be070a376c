// The card painter, checked by pixels: a bundle of solid-colour art is made
// in a temporary folder, faces are rendered, and the colour found at each
// place tells which sheet cell, border, court or back was drawn there.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "platform/Bundle.h"
#include "platform/Canvas.h"
#include "tests/cards/SyntheticBundle.h"

using synth::Kind;

namespace {

// The pixel at (x, y) counted from the image's lower-left corner.
QRgb at(const QImage& image, int x, int y) { return image.pixel(x, image.height() - 1 - y); }

// Colours are compared as #AARRGGBB text so that a failed check prints readable channels instead
// of one large decimal number.
std::string hex(QRgb c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%08x", c);
  return text;
}

// A glyph or picture expected at (x, y) with size (w, h), card coordinates.
struct Placement {
  const char* what;
  int x, y, w, h;
  QRgb colour;
};

// The rectangle's corner pixels and centre all show the colour.
void expectPlaced(const QImage& face, const Placement& p) {
  // The last pixel covered is at x + w - 1, hence the -1 on the far corners. As each cell is one
  // flat colour, the centre alone would miss a glyph that is off by one pixel; the corners catch
  // that.
  const int pts[5][2] = {{p.x, p.y}, {p.x + p.w - 1, p.y}, {p.x, p.y + p.h - 1}, {p.x + p.w - 1, p.y + p.h - 1},
                         {p.x + p.w / 2, p.y + p.h / 2}};
  for (const auto& pt : pts)
    EXPECT_EQ(hex(at(face, pt[0], pt[1])), hex(p.colour)) << p.what << " at (" << pt[0] << ", " << pt[1] << ")";
}

void expectColourAt(const QImage& image, int x, int y, QRgb colour, const char* what) {
  EXPECT_EQ(hex(at(image, x, y)), hex(colour)) << what << " at (" << x << ", " << y << ")";
}

// The value counts from 0, so 6 is a Seven and 9 a Ten. The image is null while no faces are
// prepared, which some tests below rely on.
QImage faceOf(int suit, int value) { return Card(suit, value, true, 0).image(); }
QImage faceDownImage() { return Card(CardSuitClubs, CardValueAce, false, 0).image(); }

const QRgb kPlainBorder = synth::borderColour(false, false);

class ArtworkTest : public ::testing::Test {
 protected:
  // Card keeps its style, size, back and images in static state that outlives a test, so each test
  // starts by setting them again. The art must be on disk and the bundle path set before
  // drawCardImages, which reads it. Freeing afterwards keeps the style and size but makes the
  // test's own first draw render afresh.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    synth::writeBundle(dir_.path());
    platform::setBundlePath(dir_.path());
    // Plain style at the small size, no faces and no face-down image.
    Card::drawCardImages(false, false, CardSizeSmall);
    Card::freeCardImages();
  }
  // The folder is deleted with the fixture, so the art stays readable for the whole test body. The
  // bundle path then names a deleted folder until the next SetUp sets a new one.
  QTemporaryDir dir_;
};

// The seven pips are upright in the upper half and middle row and upside down below. Pip places
// are point-symmetric: A at (13, 91) maps to 80 - 13 - 20 = 47 and 125 - 91 - 21 = 13, which is Q.
// The index is not: its mirrored place would be (69, 4), yet (69, 6) is expected, so the lower
// places can't be derived from the upper ones.
TEST_F(ArtworkTest, SevenOfHeartsSmallPlacesEveryGlyphFromItsCell) {
  Card::drawCardImages(false, false, CardSizeSmall);
  const QImage face = faceOf(CardSuitHearts, 6);
  ASSERT_EQ(face.size(), QSize(80, 125));
  const QRgb up = synth::suitColour(Kind::PipUp, CardSuitHearts);
  const QRgb down = synth::suitColour(Kind::PipDown, CardSuitHearts);
  const std::vector<Placement> placements = {
      {"upright index", 3, 106, 8, 15, synth::indexColour(Kind::IndexUp, 6, 1)},
      {"upside-down index", 69, 6, 8, 15, synth::indexColour(Kind::IndexDown, 6, 1)},
      {"upright suit sign", 2, 94, 10, 12, synth::suitColour(Kind::SuitUp, CardSuitHearts)},
      {"upside-down suit sign", 69, 21, 10, 12, synth::suitColour(Kind::SuitDown, CardSuitHearts)},
      {"pip A", 13, 91, 20, 21, up},
      {"pip C", 47, 91, 20, 21, up},
      {"pip E", 30, 71, 20, 21, up},
      {"pip H", 13, 52, 20, 21, up},
      {"pip J", 47, 52, 20, 21, up},
      {"pip O", 13, 13, 20, 21, down},
      {"pip Q", 47, 13, 20, 21, down},
  };
  for (const auto& p : placements) expectPlaced(face, p);
  // Nothing beside the index, no Ace signs, no pip at I.
  expectColourAt(face, 2, 113, kPlainBorder, "left of the index");
  // The index covers rows 106 to 120, so 121 is the first row above it.
  expectColourAt(face, 3, 121, kPlainBorder, "above the index");
  // The extra sign of an Ace would cover (12, 108) to (21, 119). Pip A reaches up to row 111, so
  // row 114 lies in the sign's place but clear of the pip.
  expectColourAt(face, 17, 114, kPlainBorder, "upper Ace sign place");
  // Column 67 fits between pip Q, which ends at column 66, and the lower index, which starts at
  // 69, while still inside the place of the lower extra sign.
  expectColourAt(face, 67, 9, kPlainBorder, "lower Ace sign place");
  expectColourAt(face, 40, 62, kPlainBorder, "place I");
  expectColourAt(face, 1, 1, kPlainBorder, "border");
}

// Large pip places fall on half pixels. The upright pips are checked over 29 columns, the
// upside-down ones over 30, because only the upright cells end in a half-covered column.
TEST_F(ArtworkTest, SevenOfHeartsLargeRoundsPipPlacesHalfAwayFromZero) {
  Card::drawCardImages(false, false, CardSizeLarge);
  const QImage face = faceOf(CardSuitHearts, 6);
  ASSERT_EQ(face.size(), QSize(120, 188));
  const QRgb up = synth::suitColour(Kind::PipUp, CardSuitHearts);
  const QRgb down = synth::suitColour(Kind::PipDown, CardSuitHearts);
  // The upright large pip is 29.5 wide: only its whole columns are checked.
  const std::vector<Placement> placements = {
      {"upright index", 4, 159, 12, 21, synth::indexColour(Kind::IndexUp, 6, 1)},
      {"upside-down index", 104, 8, 12, 21, synth::indexColour(Kind::IndexDown, 6, 1)},
      {"upright suit sign", 3, 141, 15, 18, synth::suitColour(Kind::SuitUp, CardSuitHearts)},
      {"upside-down suit sign", 103, 31, 15, 18, synth::suitColour(Kind::SuitDown, CardSuitHearts)},
      {"pip A", 20, 137, 29, 32, up},
      {"pip C", 71, 137, 29, 32, up},
      {"pip E", 45, 107, 29, 32, up},
      {"pip H", 20, 78, 29, 32, up},
      {"pip J", 71, 78, 29, 32, up},
      {"pip O", 20, 20, 30, 32, down},
      {"pip Q", 71, 20, 30, 32, down},
  };
  for (const auto& p : placements) expectPlaced(face, p);
  // 19.5 -> 20, 70.5 -> 71, 106.5 -> 107, 136.5 -> 137 (rounding half to even
  // or truncating would put a pip on these pixels).
  expectColourAt(face, 19, 150, kPlainBorder, "left of pip A");
  expectColourAt(face, 70, 150, kPlainBorder, "left of pip C");
  // Column 60 is inside pip E (45 to 74) but between pips H and J, whose tops reach row 109, so
  // only a pip E placed one row too low could colour this pixel.
  expectColourAt(face, 60, 106, kPlainBorder, "below pip E");
  expectColourAt(face, 30, 136, kPlainBorder, "below pip A");
}

// The single pip is centred: (80 - 20) / 2 = 30 and (125 - 21) / 2 = 52 at the small size, (120 -
// 30) / 2 = 45 and (188 - 32) / 2 = 78 at the large one.
TEST_F(ArtworkTest, AceOfDiamondsDrawsTheExtraSignsAndOnePip) {
  struct Case {
    int size;
    Placement extraUp, extraDown, pip;
  };
  const QRgb signUp = synth::suitColour(Kind::SuitUp, CardSuitDiamonds);
  const QRgb signDown = synth::suitColour(Kind::SuitDown, CardSuitDiamonds);
  const QRgb pip = synth::suitColour(Kind::PipUp, CardSuitDiamonds);
  const Case cases[] = {
      {CardSizeSmall, {"extra upright sign", 12, 108, 10, 12, signUp}, {"extra upside-down sign", 59, 8, 10, 12, signDown},
       {"pip I", 30, 52, 20, 21, pip}},
      {CardSizeLarge, {"extra upright sign", 18, 162, 15, 18, signUp}, {"extra upside-down sign", 88, 12, 15, 18, signDown},
       {"pip I", 45, 78, 29, 32, pip}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    Card::drawCardImages(false, false, c.size);
    const QImage face = faceOf(CardSuitDiamonds, CardValueAce);
    expectPlaced(face, c.extraUp);
    expectPlaced(face, c.extraDown);
    expectPlaced(face, c.pip);
    const int ix = c.size == CardSizeLarge ? 4 : 3, iy = c.size == CardSizeLarge ? 159 : 106;
    // One pixel inside the index is enough to show that the neighbouring extra sign leaves it
    // alone: the small index ends at column 10 and the sign starts at 12.
    expectColourAt(face, ix + 1, iy + 1, synth::indexColour(Kind::IndexUp, 0, 1), "index of the Ace");
  }
}

TEST_F(ArtworkTest, AceOfSpadesShowsItsPictureAndNoExtraSigns) {
  struct Case {
    int size;
    Placement picture;
    int upX, upY, downX, downY;  // free pixels of the extra sign places
  };
  // The free pixels lie inside the extra signs' places but outside the picture. At the small size
  // the picture covers rows 12 to 112, so rows 114 and 9 would show a sign if one were drawn.
  const Case cases[] = {
      {CardSizeSmall, {"Ace of Spades picture", 12, 12, 56, 101, synth::courtColour(0, 3, false)}, 17, 114, 64, 9},
      {CardSizeLarge, {"Ace of Spades picture", 18, 18, 84, 152, synth::courtColour(0, 3, false)}, 25, 175, 95, 14},
  };
  for (const auto& c : cases) {
    for (bool d3 : {false, true}) {
      SCOPED_TRACE(testing::Message() << "size " << c.size << " 3D " << d3);
      Card::drawCardImages(false, d3, c.size);
      const QImage face = faceOf(CardSuitSpades, CardValueAce);
      Placement picture = c.picture;
      // The table holds the plain picture's colour; the place is the same in both styles, so only
      // the colour is replaced for 3-D.
      picture.colour = synth::courtColour(0, 3, d3);
      expectPlaced(face, picture);
      const QRgb border = synth::borderColour(false, d3);
      expectColourAt(face, c.upX, c.upY, border, "upper Ace sign place");
      expectColourAt(face, c.downX, c.downY, border, "lower Ace sign place");
    }
  }
}

// Court, index and border each come from a separate image file with its own 3-D twin, so each is
// checked on its own: a mix of styles would pass if only one were looked at.
TEST_F(ArtworkTest, QueenOfClubsTakesTheCourtAndGlyphsOfTheStyle) {
  for (int size : {CardSizeSmall, CardSizeLarge}) {
    for (bool d3 : {false, true}) {
      SCOPED_TRACE(testing::Message() << "size " << size << " 3D " << d3);
      Card::drawCardImages(false, d3, size);
      const QImage face = faceOf(CardSuitClubs, CardValueQueen);
      const bool large = size == CardSizeLarge;
      expectPlaced(face, {"court picture", large ? 18 : 12, large ? 18 : 12, large ? 84 : 56, large ? 152 : 101,
                          synth::courtColour(CardValueQueen, CardSuitClubs, d3)});
      expectPlaced(face, {"upright index", large ? 4 : 3, large ? 159 : 106, large ? 12 : 8, large ? 21 : 15,
                          synth::indexColour(Kind::IndexUp, CardValueQueen, 0, d3)});
      expectColourAt(face, 1, 1, synth::borderColour(false, d3), "border");
    }
  }
}

TEST_F(ArtworkTest, FacesTakeTheBorderOfTheirStyle) {
  for (bool aged : {false, true}) {
    for (bool d3 : {false, true}) {
      Card::drawCardImages(aged, d3, CardSizeSmall);
      EXPECT_EQ(Card::getUseAged(), aged);
      EXPECT_EQ(Card::getUse3DPips(), d3);
      expectColourAt(faceOf(CardSuitSpades, 4), 1, 1, synth::borderColour(aged, d3), aged ? "aged" : "plain");
    }
  }
}

// The cleared corner is rows 113 to 124 from the bottom, columns 0 to 11. The index covers rows
// 106 to 120, so it straddles the edge: (5, 116) must stay transparent and (5, 108) must show the
// glyph.
TEST_F(ArtworkTest, GlyphsNeverPaintOutsideTheBorderShape) {
  // A border whose top-left corner is see-through: the index glyph there must
  // not show, while the rest of it does.
  QImage border = synth::solid(80, 125, kPlainBorder);
  {
    QPainter p(&border);
    // Source mode replaces the pixels. With the default mode, painting a transparent colour would
    // leave the border unchanged and the test would prove nothing.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(0, 0, 12, 12), Qt::transparent);
  }
  synth::save(dir_.path(), "Border", border);
  // The file was rewritten under a path that SetUp has already drawn from, so loaded images are
  // dropped before the new border is used.
  platform::clearImageCache();
  Card::drawCardImages(false, false, CardSizeSmall);
  const QImage face = faceOf(CardSuitHearts, 6);
  EXPECT_EQ(qAlpha(at(face, 5, 116)), 0);
  EXPECT_EQ(qAlpha(at(face, 0, 124)), 0);
  expectColourAt(face, 5, 108, synth::indexColour(Kind::IndexUp, 6, 1), "index below the corner");
}

// QImage copies that share their pixels have the same cacheKey, and a newly rendered image gets
// another. An equal key after the second identical call therefore shows that the face was kept,
// which comparing pixels could not tell.
TEST_F(ArtworkTest, RendersOncePerStyleAndSize) {
  Card::drawCardImages(false, false, CardSizeSmall);
  EXPECT_TRUE(Card::preDrawnImagesAvailable());
  const qint64 first = faceOf(CardSuitHearts, 6).cacheKey();
  Card::drawCardImages(false, false, CardSizeSmall);
  EXPECT_EQ(faceOf(CardSuitHearts, 6).cacheKey(), first);
  Card::drawCardImages(false, true, CardSizeSmall);
  EXPECT_NE(faceOf(CardSuitHearts, 6).cacheKey(), first);
  Card::freeCardImages();
  EXPECT_FALSE(Card::preDrawnImagesAvailable());
  EXPECT_TRUE(faceOf(CardSuitHearts, 6).isNull());
}

TEST_F(ArtworkTest, BackIndexChoosesTheNamedBack) {
  struct Case {
    int index, backNumber;
  };
  // Back files count from 1, so index 3 means Back4. Indexes outside the range fall back to Back1,
  // yet currentBack still reports the number as given. Index 9 is left out here because it stands
  // for the custom back.
  const Case cases[] = {{0, 1}, {1, 2}, {3, 4}, {8, 9}, {12, 1}, {-1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    Card::setCardBack(c.index, QImage());
    EXPECT_EQ(Card::currentBack(), c.index);
    const QImage back = faceDownImage();
    ASSERT_EQ(back.size(), QSize(80, 125));
    // The back lies at (6, 5) on the border.
    expectPlaced(back, {"back", 6, 5, 68, 115, synth::backColour(c.backNumber, false)});
    expectColourAt(back, 5, 5, kPlainBorder, "left of the back");
    expectColourAt(back, 6, 4, kPlainBorder, "below the back");
  }
}

// The back is centred on the border: 10 + 100 + 10 = 120 and 7 + 174 + 7 = 188. No faces are
// prepared in this test, so the face-down image needs only the size and the back.
TEST_F(ArtworkTest, LargeBackSitsAtItsInset) {
  Card::setCardSize(CardSizeLarge);
  Card::setCardBack(0, QImage());
  const QImage back = faceDownImage();
  ASSERT_EQ(back.size(), QSize(120, 188));
  expectPlaced(back, {"large back", 10, 7, 100, 174, synth::backColour(1, true)});
  expectColourAt(back, 9, 7, kPlainBorder, "left of the back");
  expectColourAt(back, 10, 6, kPlainBorder, "below the back");
}

// The image counts only with index 9; with a named index it is ignored. The last step also makes
// sure that a restyle rebuilds the face-down card from the named back and doesn't return to the
// earlier custom image.
TEST_F(ArtworkTest, CustomBackIsReplacedByANamedOne) {
  const QRgb custom = qRgb(12, 34, 56);
  const QImage image = synth::solid(68, 115, custom);
  Card::setCardBack(9, image);
  expectColourAt(faceDownImage(), 40, 60, custom, "custom back");
  // The settings object hands the custom image over with any index.
  Card::setCardBack(3, image);
  expectColourAt(faceDownImage(), 40, 60, synth::backColour(4, false), "Back4");
  Card::drawCardImages(true, false, CardSizeSmall);
  expectColourAt(faceDownImage(), 40, 60, synth::backColour(4, false), "Back4 after a new style");
}

// Index 9 without an image still has to give a usable face-down card, not a null one.
TEST_F(ArtworkTest, MissingCustomBackShowsTheBorderAlone) {
  Card::setCardBack(9, QImage());
  const QImage back = faceDownImage();
  ASSERT_FALSE(back.isNull());
  expectColourAt(back, 40, 60, kPlainBorder, "empty back");
}

TEST_F(ArtworkTest, FaceDownImageFollowsEveryStyleChange) {
  Card::setCardBack(3, QImage());  // as at start: the back is chosen before the faces
  // Each entry differs from the style before it in exactly one flag, beginning from the plain
  // style of SetUp, so a change of either flag alone must refresh the face-down image.
  const bool styles[][2] = {{true, false}, {true, true}, {false, true}, {false, false}};
  for (const auto& s : styles) {
    SCOPED_TRACE(testing::Message() << "aged " << s[0] << " 3D " << s[1]);
    Card::drawCardImages(s[0], s[1], CardSizeSmall);
    const QImage back = faceDownImage();
    ASSERT_EQ(back.size(), QSize(80, 125));
    expectColourAt(back, 1, 1, synth::borderColour(s[0], s[1]), "border");
    expectColourAt(back, 40, 60, synth::backColour(4, false), "Back4");
  }
  // A new size brings the large back at once, too.
  Card::drawCardImages(false, false, CardSizeLarge);
  // setCardBack isn't called again after the size change, so the large back must be fetched by
  // drawCardImages itself.
  const QImage large = faceDownImage();
  ASSERT_EQ(large.size(), QSize(120, 188));
  expectColourAt(large, 60, 90, synth::backColour(4, true), "LargeBack4");
  // A custom back stays through a change of style.
  Card::setCardBack(9, synth::solid(100, 174, qRgb(1, 2, 3)));
  Card::drawCardImages(true, false, CardSizeLarge);
  expectColourAt(faceDownImage(), 60, 90, qRgb(1, 2, 3), "custom back");
  expectColourAt(faceDownImage(), 1, 1, synth::borderColour(true, false), "aged border");
}

// Faces and the face-down image are released together: code that calls image() after
// freeCardImages gets null until something is prepared again.
TEST_F(ArtworkTest, FreeingTheFacesReleasesTheFaceDownImage) {
  Card::setCardBack(0, QImage());
  Card::drawCardImages(false, false, CardSizeSmall);
  Card::freeCardImages();
  EXPECT_TRUE(faceDownImage().isNull());
}

// Both the canvas and at() count y from the bottom, so a card pixel is found by adding it to the
// card's position: index pixel (4, 110) of the card at (100, 50) is table pixel (104, 160). The
// canvas is given the table's height, 400, to make that flip.
TEST_F(ArtworkTest, CardsDrawAtTheirLowerLeftCornerOnACanvas) {
  Card::setCardBack(1, QImage());
  Card::drawCardImages(false, false, CardSizeSmall);
  QImage table(300, 400, QImage::Format_ARGB32_Premultiplied);
  table.fill(Qt::transparent);
  {
    QPainter painter(&table);
    platform::Canvas canvas(painter, 400);
    Card(CardSuitHearts, 6, true, 0).drawCardAt(canvas, QPointF(100, 50));
    Card(CardSuitHearts, 6, false, 0).drawCardAt(canvas, QPointF(10, 200));
    // The part of the face from (0, 100) to (20, 125): the upright index.
    Card(CardSuitHearts, 6, true, 0).drawCardRect(canvas, QRectF(0, 100, 20, 25), QPointF(200, 300));
  }
  const QRgb index = synth::indexColour(Kind::IndexUp, 6, 1);
  expectColourAt(table, 100 + 4, 50 + 110, index, "face index");
  expectColourAt(table, 100, 50, kPlainBorder, "face corner");
  expectColourAt(table, 99, 50, 0, "left of the face");
  expectColourAt(table, 10 + 6, 200 + 5, synth::backColour(2, false), "fresh back");
  expectColourAt(table, 10 + 2, 200 + 2, kPlainBorder, "fresh border");
  // The source rectangle starts at card row 100, so card pixel (4, 110) lands 10 rows above the
  // target point, at (204, 310).
  expectColourAt(table, 200 + 4, 300 + 10, index, "part of the face");
  expectColourAt(table, 200 + 1, 300 + 1, kPlainBorder, "part of the border");
  // The part is 20 wide and covers columns 200 to 219, so column 220 must still be transparent.
  expectColourAt(table, 200 + 20, 300 + 10, 0, "beside the part");
}

// Without art a face is a transparent image of the full card size rather than null, so callers can
// still rely on its dimensions.
TEST_F(ArtworkTest, MissingArtGivesEmptyFacesOfTheCardSize) {
  QTemporaryDir empty;
  platform::setBundlePath(empty.path());
  for (int size : {CardSizeSmall, CardSizeLarge}) {
    Card::drawCardImages(false, false, size);
    const QImage face = faceOf(CardSuitHearts, 6);
    EXPECT_EQ(face.size(), size == CardSizeLarge ? QSize(120, 188) : QSize(80, 125));
    EXPECT_EQ(qAlpha(at(face, 5, 5)), 0);
  }
}

TEST_F(ArtworkTest, FacesKeepTheSizeAndStyleTheyWerePreparedFor) {
  // Faces are rendered as they are first drawn; one first drawn after the
  // card size changed (without new faces) is still of the prepared size.
  Card::drawCardImages(false, true, CardSizeSmall);
  Card::setCardSize(CardSizeLarge);
  // An Ace, a number card and a court, so that different kinds of face are first rendered after
  // the size has changed.
  for (int value : {0, 6, static_cast<int>(CardValueQueen)}) {
    const QImage face = faceOf(CardSuitClubs, value);
    EXPECT_EQ(face.size(), QSize(80, 125)) << "value " << value;
    expectColourAt(face, 1, 1, synth::borderColour(false, true), "3D border");
  }
  // The bundle changing after the faces were prepared changes none of them:
  // their art was read when they were prepared.
  synth::save(dir_.path(), "Border", synth::solid(80, 125, qRgb(1, 2, 3)));
  // The move from 3-D to plain makes this call prepare new faces and read the border just saved.
  // The file is then overwritten before the Ten is first drawn, so a border read at drawing time
  // would show red 200 instead of (1, 2, 3).
  Card::drawCardImages(false, false, CardSizeSmall);
  synth::save(dir_.path(), "Border", synth::solid(80, 125, qRgb(200, 0, 0)));
  expectColourAt(faceOf(CardSuitHearts, 9), 1, 1, qRgb(1, 2, 3), "border read when prepared");
}

// Covers the path that draws a card while no faces exist. image() is null then, but drawCardAt
// must still paint, and with the same pixels as the prepared face.
TEST_F(ArtworkTest, CardsDrawnWithoutPreparedFacesMatchThePreparedOnes) {
  Card::drawCardImages(false, false, CardSizeLarge);
  std::vector<QImage> prepared;
  for (int suit = 0; suit < 4; ++suit)
    for (int value = 0; value < 13; ++value) prepared.push_back(faceOf(suit, value));
  // Every face rendered: the art is let go; drawing without the faces reads
  // it again.
  Card::freeCardImages();
  for (int suit = 0; suit < 4; ++suit) {
    for (int value = 0; value < 13; ++value) {
      // Size and pixel format match the prepared face, and painting over full transparency leaves
      // the source pixels as they are, so the two images can be compared whole.
      QImage drawn(120, 188, QImage::Format_ARGB32_Premultiplied);
      drawn.fill(Qt::transparent);
      {
        QPainter painter(&drawn);
        platform::Canvas canvas(painter, 188);
        Card(suit, value, true, 0).drawCardAt(canvas, QPointF(0, 0));
      }
      // Faces were stored suit by suit: Hearts (2) with value 6 is entry 2 * 13 + 6 = 32.
      EXPECT_EQ(drawn, prepared[static_cast<size_t>(suit * 13 + value)]) << "suit " << suit << " value " << value;
    }
  }
}

// The program's own art, read in its ready form, gives every face and back
// of every style the very pixels it gives read from the PNGs alone.
TEST(ArtworkOfTheBundle, ReadyArtDrawsTheFacesOfThePngs) {
  platform::setBundlePath(QString());
  const QDir bundle(platform::bundlePath());
  // Without a ready-form file both runs would read PNGs and agree trivially, so its absence fails
  // the test.
  ASSERT_TRUE(QFileInfo::exists(bundle.filePath("Border.argb"))) << qPrintable(bundle.path());
  QTemporaryDir pngsOnly;
  ASSERT_TRUE(pngsOnly.isValid());
  for (const QString& png : bundle.entryList({"*.png"}, QDir::Files))
    ASSERT_TRUE(QFile::copy(bundle.filePath(png), QDir(pngsOnly.path()).filePath(png))) << qPrintable(png);
  // Faces are freed first because both runs ask for the same style, and a repeated call would keep
  // the faces made from the other folder. The result is the face-down image followed by the 52
  // faces, so a face is at 1 + suit * 13 + value.
  auto drawAll = [](const QString& path, bool aged, bool pips3D, int size) {
    platform::setBundlePath(path);
    Card::freeCardImages();
    Card::drawCardImages(aged, pips3D, size);
    Card::setCardBack(3, QImage());
    std::vector<QImage> images{faceDownImage()};
    for (int suit = 0; suit < 4; ++suit)
      for (int value = 0; value < 13; ++value) images.push_back(faceOf(suit, value));
    return images;
  };
  for (int style = 0; style < 8; ++style) {
    // The three low bits of style are aged, 3-D and large: style 5 is aged and large with plain
    // pips.
    const bool aged = style & 1, pips3D = style & 2;
    const int size = style & 4 ? CardSizeLarge : CardSizeSmall;
    const std::vector<QImage> ready = drawAll(bundle.path(), aged, pips3D, size);
    const std::vector<QImage> fromPngs = drawAll(pngsOnly.path(), aged, pips3D, size);
    ASSERT_EQ(ready.size(), fromPngs.size());
    for (size_t i = 0; i < ready.size(); ++i) {
      // Two null images compare equal, so missing art would pass the comparison below without this
      // check.
      ASSERT_FALSE(ready[i].isNull()) << "style " << style << " image " << i;
      EXPECT_EQ(ready[i], fromPngs[i]) << "style " << style << " image " << i;
    }
  }
  // There is no fixture to reset the static state here, and the folder of copied PNGs is about to
  // be deleted, so the faces and the path are dropped by hand.
  Card::freeCardImages();
  platform::setBundlePath(QString());
}

// setCardSize alone changes the reported dimensions; no art or faces are needed. Whole numbers
// like these are exact in float, so plain equality works.
TEST(ArtworkSizes, WidthAndHeightFollowTheCardSize) {
  Card::setCardSize(CardSizeLarge);
  EXPECT_EQ(Card::getCardSize(), CardSizeLarge);
  EXPECT_EQ(Card::getCardWidth(), 120.0f);
  EXPECT_EQ(Card::getCardHeight(), 188.0f);
  Card::setCardSize(CardSizeSmall);
  EXPECT_EQ(Card::getCardWidth(), 80.0f);
  EXPECT_EQ(Card::getCardHeight(), 125.0f);
}

}  // namespace
