// The table view: its cached background, the drag image view and its flights.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QTest>

#include "platform/Canvas.h"
#include "tests/support/PaintedPixels.h"
#include "tests/support/TableText.h"
#include "tests/views/ViewFixture.h"

using namespace viewtest;

namespace {

// Checks how the table paints its background and moves the drag image, and that controls placed on
// it stay readable. The background tests set preferences, render the table into an image and
// compare single pixels or the identity of the cached picture. A change of preference does not by
// itself renew that cache, so tests that change one after a rendering call drawBackground(true)
// first. Pixel rows count down from the top, while the table's own coordinates count up from the
// bottom. The flight tests run the event loop until a completion callback has fired.
class Background : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    prefs->setBackgroundColor(QColor(0, 100, 0));
    prefs->setGradientColor(QColor(200, 200, 0));
  }
  // Magenta is no colour these tests paint with, so a pixel the table leaves out cannot pass for
  // background.
  QImage render() {
    QImage image(table->size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    table->render(&image);
    return image;
  }
  // A colour near another, allowing for the gradient's rounding.
  static bool near(QColor a, QColor b, int tolerance = 6) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
  }
  TestBundle bundle;
};

TEST_F(Background, TilesCoverTheTableFromTheBottomLeftCorner) {
  auto tiles = BackgroundView::tileOrigins(QSizeF(1000, 700), QSizeF(256, 256));
  // Each direction gets the whole tiles that fit plus two: 1000 / 256 gives 3 + 2 = 5 columns and
  // 700 / 256 gives 2 + 2 = 4 rows. The last origin, (4 * 256, 3 * 256), lies outside the table.
  ASSERT_EQ(tiles.size(), 5 * 4);
  EXPECT_EQ(tiles.front(), QPointF(0, 0));
  EXPECT_EQ(tiles[1], QPointF(0, 256));  // column by column
  EXPECT_EQ(tiles.back(), QPointF(1024, 768));
  auto odd = BackgroundView::tileOrigins(QSizeF(1000, 700), QSizeF(100.5, 100.5));
  EXPECT_EQ(odd.size(), (9 + 2) * (6 + 2));
  // Origins are whole numbers even for a fractional tile size: 100.5 becomes 100.
  EXPECT_EQ(odd[1], QPointF(0, 100));
  // An empty tile size must give no tiles, since the count divides by it.
  EXPECT_TRUE(BackgroundView::tileOrigins(QSizeF(1000, 700), QSizeF(0, 0)).isEmpty());
}

TEST_F(Background, PlainColourFillsOnlyTheDirtyRectangleWithoutACache) {
  prefs->setBackgroundIndex(BackgroundIndexColor);
  prefs->setDrawGradient(false);
  QImage image(800, 600, QImage::Format_ARGB32);
  image.fill(Qt::magenta);
  {
    QPainter painter(&image);
    platform::Canvas canvas(painter, 600);
    table->drawRect(canvas, QRectF(100, 50, 200, 100));  // Qt rows 450 to 549
  }
  EXPECT_EQ(image.pixelColor(150, 500), QColor(0, 100, 0));
  EXPECT_EQ(image.pixelColor(150, 440), QColor(Qt::magenta));
  EXPECT_EQ(image.pixelColor(350, 500), QColor(Qt::magenta));
  // A plain colour is filled directly, so drawing it must not build a cached image.
  EXPECT_TRUE(table->cachedBackgroundImage().isNull());
}

TEST_F(Background, GradientsRunFromTheGradientColourToTheTableColour) {
  prefs->setBackgroundIndex(BackgroundIndexColor);
  prefs->setDrawGradient(true);
  prefs->setGradientStyle(GradientStyleLinear);
  QImage image = render();
  EXPECT_TRUE(near(image.pixelColor(400, 599), QColor(200, 200, 0))) << image.pixelColor(400, 599).name().toStdString();
  EXPECT_TRUE(near(image.pixelColor(400, 0), QColor(0, 100, 0))) << image.pixelColor(400, 0).name().toStdString();
  EXPECT_EQ(image.pixelColor(10, 300), image.pixelColor(790, 300));  // horizontal bands

  prefs->setGradientStyle(GradientStyleRadial);
  // The cache still holds the linear gradient at the same size, so without the forced drawing the
  // next rendering would show that.
  table->drawBackground(true);
  image = render();
  EXPECT_TRUE(near(image.pixelColor(400, 300), QColor(200, 200, 0)));
  // The corner is farthest from the centre. The wide tolerance of 60 makes sure the colour has
  // really changed there and not just by rounding.
  EXPECT_FALSE(near(image.pixelColor(0, 0), QColor(200, 200, 0), 60));
}

TEST_F(Background, CacheIsRenderedAgainOnlyForANewSizeOrWhenForced) {
  QImage picture(100, 100, QImage::Format_ARGB32);
  picture.fill(Qt::white);
  bundle.addImage("image1", picture);
  prefs->setSelectedBackgroundTag(1);
  prefs->setBackgroundIndex(BackgroundIndexImage);
  render();
  const qint64 first = table->cachedBackgroundImage().cacheKey();
  EXPECT_EQ(table->lastBoundsRect(), QRectF(0, 0, 800, 600));
  render();
  table->drawBackground(false);
  EXPECT_EQ(table->cachedBackgroundImage().cacheKey(), first);
  table->drawBackground(true);
  const qint64 forced = table->cachedBackgroundImage().cacheKey();
  EXPECT_NE(forced, first);
  table->resize(900, 600);
  render();
  EXPECT_NE(table->cachedBackgroundImage().cacheKey(), forced);
  EXPECT_EQ(table->lastBoundsRect(), QRectF(0, 0, 900, 600));

  // A gradient keeps no image of the table's size, but is rendered anew on
  // the same occasions (its labels are coloured again).
  prefs->setBackgroundIndex(BackgroundIndexColor);
  prefs->setDrawGradient(true);
  table->drawBackground(true);
  EXPECT_TRUE(table->cachedBackgroundImage().isNull());
  const int renders = table->renderCount();
  render();
  EXPECT_EQ(table->renderCount(), renders);
  table->resize(800, 600);
  render();
  EXPECT_EQ(table->renderCount(), renders + 1);
}

TEST_F(Background, PicturesAreTiledAndShadedOrStretched) {
  QImage picture(100, 100, QImage::Format_ARGB32);
  picture.fill(Qt::white);
  // The temporary painter ends with this statement, before addImage() saves the picture.
  QPainter(&picture).fillRect(0, 90, 10, 10, Qt::red);  // a mark at each tile's lower-left corner
  bundle.addImage("image1", picture);
  bundle.addImage("custom", picture);
  prefs->setSelectedBackgroundTag(1);
  prefs->set3D(false);

  // Built-in picture, tiled from the bottom-left corner.
  prefs->setBackgroundIndex(BackgroundIndexImage);
  table->drawBackground(true);
  QImage image = render();
  EXPECT_EQ(image.pixelColor(5, 595), QColor(Qt::red));
  // One tile right and one up from the pixel above. Both fall on (5, 95) of the picture, inside
  // the mark.
  EXPECT_EQ(image.pixelColor(105, 495), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(50, 550), QColor(Qt::white));
  const QColor corner = image.pixelColor(790, 10);

  // With the 3-D option the tiles are shaded towards the edges.
  prefs->set3D(true);
  table->drawBackground(true);
  image = render();
  EXPECT_LT(image.pixelColor(790, 10).lightness(), corner.lightness() - 20);

  // The user's picture stretched over the whole table, never shaded.
  prefs->setBackgroundImagePath(bundle.path() + "/custom.png");
  // Without this check a picture that failed to load would show up below as a wrong colour,
  // because the table colour is drawn in its place.
  ASSERT_FALSE(prefs->getBackgroundImage().isNull());
  prefs->setBackgroundIndex(BackgroundIndexCustomImage);
  prefs->setStretchSetting(true);
  table->drawBackground(true);
  image = render();
  EXPECT_EQ(image.pixelColor(40, 590), QColor(Qt::red));  // 80 x 60 points of red at the corner
  EXPECT_EQ(image.pixelColor(100, 590), QColor(Qt::white));
  // The 3-D option is still on from the step before, so pure white here shows that it has no
  // effect on the user's picture.
  EXPECT_EQ(image.pixelColor(790, 10), QColor(Qt::white));
}

TEST_F(Background, MissingPictureShowsTheTableColour) {
  prefs->setBackgroundIndex(BackgroundIndexCustomImage);
  prefs->setBackgroundImagePath(bundle.path() + "/nothing.png");
  // Stretching and tiling are both tried, as each has to cope with a null picture.
  for (bool stretch : {true, false}) {
    prefs->setStretchSetting(stretch);
    table->drawBackground(true);
    EXPECT_EQ(render().pixelColor(400, 300), QColor(0, 100, 0)) << stretch;
  }
}

TEST_F(Background, SubviewsAreKeptInTheOrderTheyWereAdded) {
  auto* a = addPile("a", QRectF(0, 0, 80, 125));
  auto* b = addPile("b", QRectF(0, 0, 80, 125));
  // QWidget::raise() also reorders the parent's list of children, so the pile views must be kept
  // in a list of their own.
  b->raise();
  a->raise();  // stacking does not change the order of the search
  EXPECT_EQ(table->pileViews(), (QList<CardPileView*>{a, b}));
  EXPECT_EQ(table->firstSubviewAt(QPointF(10, 10), nullptr), a);
  EXPECT_EQ(table->firstSubviewAt(QPointF(10, 10), a), b);
  delete a;
  // A deleted view has to leave the list, or the search would hand out a dangling pointer.
  EXPECT_EQ(table->pileViews(), (QList<CardPileView*>{b}));
}

TEST_F(Background, DragImageViewTakesTheFrameItIsGivenAndFlies) {
  DragImageView* view = table->getDragImageView();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->isVisible());
  QImage image(85, 130, QImage::Format_ARGB32);
  image.fill(Qt::blue);
  table->setDragImage(image, QRectF(20.5, 30, 85, 130));
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(view->frame(), QRectF(20.5, 30, 85, 130));
  // The frame keeps its fraction, while the widget sits on whole pixels: 20.5 becomes 21, and the
  // top row is 600 - 30 - 130 = 440.
  EXPECT_EQ(view->geometry(), QRect(21, 600 - 30 - 130, 85, 130));

  bool done = false;
  // The fixture's time scale cuts the 0.15 seconds to 1.5 milliseconds, but the callback still
  // needs the event loop to run.
  table->moveDragImage(QPointF(300.25, 200), 0.15, [&] { done = true; });
  EXPECT_TRUE(table->isFlightRunning());
  while (!done) platform::runEventLoopFor(0.03);
  EXPECT_EQ(view->frameOrigin(), QPointF(300.25, 200));
  EXPECT_FALSE(table->isFlightRunning());

  // A new flight finishes the one still running first.
  int order = 0, firstAt = 0, secondAt = 0;
  // At full speed the ten-second flight cannot end by itself before the next one starts.
  platform::setTimeScale(1.0);
  table->moveDragImage(QPointF(0, 0), 10, [&] { firstAt = ++order; });
  table->moveDragImage(QPointF(50, 50), 0, [&] { secondAt = ++order; });
  // Checked before the event loop runs again, so the first callback must have been called inside
  // the second moveDragImage().
  EXPECT_EQ(firstAt, 1);
  while (!secondAt) platform::runEventLoopFor(0.01);
  EXPECT_EQ(secondAt, 2);
  EXPECT_EQ(view->frameOrigin(), QPointF(50, 50));

  // A table that goes away mid-flight still completes it.
  bool completed = false;
  table->moveDragImage(QPointF(0, 0), 10, [&] { completed = true; });
  // No event loop runs after this, so the callback has to come from the table's destruction
  // itself. TearDown() then finds the pointer empty, which reset() allows.
  table.reset();
  EXPECT_TRUE(completed);
}

// What the window shows of a gradient table, and the ink of the labels on
// it, are those of the whole table drawn in one piece, as it always was: the
// table colour, then the gradient over the full bounds; the ink is the one
// that stands out most from the mean of the table under each label. Read
// from the pixels really painted, after a first paint and after a repaint of
// only a part (a label that goes leaves its place to be painted alone).
TEST_F(Background, GradientTablesShowWhatAWholeRenderShows) {
  const QColor ground(30, 30, 30), gradient(235, 235, 235);
  prefs->setBackgroundIndex(BackgroundIndexColor);
  prefs->setBackgroundColor(ground);
  prefs->setGradientColor(gradient);
  prefs->setDrawGradient(true);
  int w = 800, h = 600;
  auto wholeRender = [&](int style) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    QPainter painter(&image);
    if (style == GradientStyleLinear) {
      QLinearGradient g(QPointF(0, h), QPointF(0, 0));
      g.setColorAt(0, gradient);
      g.setColorAt(1, ground);
      painter.fillRect(QRectF(0, 0, w, h), g);
    } else {
      QRadialGradient g(QPointF(w / 2.0, h / 2.0), std::hypot(w, h) / 2);
      g.setColorAt(0, gradient);
      g.setColorAt(1, ground);
      painter.fillRect(QRectF(0, 0, w, h), g);
    }
    return image.convertToFormat(QImage::Format_RGB32);
  };
  auto inkOver = [](const QImage& whole, const QRect& r) {
    double sum[3] = {0, 0, 0};
    int count = 0;
    const int stepX = std::max(1, r.width() / 64), stepY = std::max(1, r.height() / 64);
    for (int y = r.top(); y <= r.bottom(); y += stepY)
      for (int x = r.left(); x <= r.right(); x += stepX, ++count) {
        const QColor c = whole.pixelColor(x, y);
        sum[0] += c.redF(), sum[1] += c.greenF(), sum[2] += c.blueF();
      }
    return BackgroundView::textColourOn(QColor::fromRgbF(static_cast<float>(sum[0] / count),
                                                         static_cast<float>(sum[1] / count),
                                                         static_cast<float>(sum[2] / count)));
  };
  // The linear gradient is light at the bottom and dark at the top, the
  // radial one light in the middle: each label needs the ink of its place,
  // also where two labels share rows (the middle and its left edge).
  struct Place {
    const char* name;
    QRect where;
  };
  const Place places[] = {{"bottom", QRect(10, 570, 130, 20)}, {"top", QRect(10, 8, 130, 20)},
                          {"middle", QRect(335, 290, 130, 20)}, {"corner", QRect(700, 590, 130, 20)},
                          {"left of the middle", QRect(0, 300, 130, 20)}};
  // An odd height too: the middle row of a radial table has no twin.
  for (const auto& [style, size] : {std::pair{GradientStyleLinear, QSize(800, 600)},
                                    std::pair{GradientStyleRadial, QSize(800, 600)},
                                    std::pair{GradientStyleRadial, QSize(803, 601)}}) {
    SCOPED_TRACE(style == GradientStyleLinear ? "linear" : "radial");
    SCOPED_TRACE(size.height());
    w = size.width(), h = size.height();
    prefs->setGradientStyle(style);
    table->resize(w, h);
    std::vector<QLabel*> labels;
    for (const Place& place : places) {
      auto* label = new QLabel(QStringLiteral("Game #123456"), table.get());
      label->setObjectName(place.name);
      label->setGeometry(place.where);
      label->show();
      labels.push_back(label);
    }
    table->drawBackground(true);
    table->update();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table.get()));
    QCoreApplication::processEvents();
    const QImage whole = wholeRender(style);
    for (size_t i = 0; i < labels.size(); ++i)
      EXPECT_EQ(labels[i]->palette().color(QPalette::WindowText),
                inkOver(whole, places[i].where.intersected(QRect(0, 0, w, h))))
          << places[i].name;
    // The first paint shows the whole render wherever no label lies.
    const QImage shown = gametest::paintedPixels(table.get());
    ASSERT_EQ(shown.size(), QSize(w, h));
    auto withoutLabels = [&](const QImage& image) {
      QImage out = image.convertToFormat(QImage::Format_RGB32);
      QPainter painter(&out);
      for (const Place& place : places) painter.fillRect(place.where, Qt::magenta);
      return out;
    };
    EXPECT_EQ(gametest::pixelDifference(withoutLabels(whole), withoutLabels(shown)), "");

    // Only the labels' places are painted again when they go.
    for (QLabel* label : labels) delete label;
    QCoreApplication::processEvents();
    EXPECT_EQ(gametest::pixelDifference(whole, gametest::paintedPixels(table.get()).convertToFormat(QImage::Format_RGB32)),
              "");
  }
}

TEST_F(Background, WinAnimationWithoutCardsStartsNothing) {
  table->startAnimation(0, nullptr, nullptr, false);
  EXPECT_FALSE(table->isWinAnimationRunning());
  table->stopAnimation();
  EXPECT_EQ(table->animationDelay(), 0.01f);
}

}  // namespace

// Every control on the table stays readable on every built-in table: the
// plain colours a player is likely to pick, the gradients, and the six
// pictures of the bundle (tiled, plain and shaded). Labels, check boxes and
// flat buttons draw their text over the table; raised buttons and pop-up
// lists on their own face. What is measured is what the window shows.
class TableText : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    // The order matters: setParent() moves a widget to (0, 0) and hides it, so the geometry and
    // show() come after. The table then owns the control. These rectangles are in Qt rows, so 570
    // is near the bottom.
    auto place = [this](QWidget* control, const char* name, QRect where) {
      control->setObjectName(name);
      control->setParent(table.get());
      control->setGeometry(where);
      control->show();
    };
    place(new QLabel(QStringLiteral("Game #123456")), "status", QRect(10, 570, 130, 20));
    place(new QCheckBox(QStringLiteral("Autoplay")), "autoplay", QRect(150, 568, 100, 24));
    auto* flat = new QPushButton(QStringLiteral("Variations..."));
    flat->setFlat(true);
    place(flat, "flat", QRect(260, 566, 130, 28));
    place(new QPushButton(QStringLiteral("Peek")), "raised", QRect(400, 566, 110, 28));
    auto* list = new QComboBox;
    list->addItems({QStringLiteral("Draw One"), QStringLiteral("Draw Three")});
    place(list, "list", QRect(520, 566, 130, 28));
  }
  void expectReadable(const std::string& what) {
    const std::vector<tabletext::Reading> readings = tabletext::readControls(table.get());
    // Must match the number of controls SetUp() places, so that one the reader misses is not
    // passed over. A failure here leaves only this helper, and the caller goes on to its next
    // background.
    ASSERT_EQ(readings.size(), 5u) << what;
    for (const tabletext::Reading& r : readings) {
      EXPECT_GE(r.ratio(), 4.5) << what << ": " << r.describe();
      // The ink measured is the one the text is painted in.
      EXPECT_GT(r.inkPixels, 0) << what << ": " << r.describe();
    }
  }
};

TEST_F(TableText, EveryControlIsReadableOnEveryBuiltInTable) {
  // The two ends of the scale: black on white gives 1.05 / 0.05 = 21, and a colour on itself gives
  // 1.
  EXPECT_DOUBLE_EQ(BackgroundView::contrastRatio(Qt::black, Qt::white), 21.0);
  EXPECT_DOUBLE_EQ(BackgroundView::contrastRatio(QColor(0, 100, 0), QColor(0, 100, 0)), 1.0);
  const QColor colours[] = {QColor(0, 100, 0), QColor(10, 50, 20), Qt::black, Qt::white, QColor(119, 119, 119),
                            QColor(128, 128, 128), QColor(255, 255, 0), QColor(0, 0, 160), QColor(200, 30, 30)};
  prefs->setBackgroundIndex(BackgroundIndexColor);
  for (const QColor& colour : colours) {
    prefs->setBackgroundColor(colour);
    // lighter(180) multiplies the brightness by 1.8, so (0, 100, 0) runs to (0, 180, 0). Black and
    // white stay as they are, which makes their gradients flat.
    prefs->setGradientColor(colour.lighter(180));
    // 0 is the plain colour, 1 the linear and 2 the radial gradient. The style set for 0 has no
    // effect, as no gradient is drawn.
    for (int gradient = 0; gradient < 3; ++gradient) {
      prefs->setDrawGradient(gradient > 0);
      prefs->setGradientStyle(gradient == 2 ? GradientStyleRadial : GradientStyleLinear);
      table->drawBackground(true);
      expectReadable(colour.name().toStdString() + " gradient " + std::to_string(gradient));
    }
  }
  prefs->setBackgroundIndex(BackgroundIndexImage);
  for (int tag = 0; tag < 6; ++tag) {
    // Ends the test if a picture is absent, since the readings would otherwise be taken over some
    // other background.
    ASSERT_FALSE(platform::imageNamed(QStringLiteral("image%1").arg(tag)).isNull()) << tag;
    prefs->setSelectedBackgroundTag(tag);
    for (bool shaded : {false, true}) {
      prefs->set3D(shaded);
      // Size and window stay the same through the loops, so only a forced drawing brings the new
      // picture or shading into the cache.
      table->drawBackground(true);
      expectReadable("picture " + std::to_string(tag) + (shaded ? " shaded" : ""));
    }
  }
}
