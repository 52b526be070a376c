// A picture of the win animation halfway through, for a look by eye: the
// table with its piles and the trails of the thrown cards, grabbed offscreen
// and written to "win_animation_midway.png" in the build folder.
#include <QCoreApplication>
#include <QDir>
#include <QPixmap>

#include "tests/views/AnimationFixture.h"

using namespace animtest;

namespace {

class Screenshot : public AnimTable {};

TEST_F(Screenshot, WinAnimationMidway) {
  table->resize(1000, 700);
  // A tableau row of empty columns and four full foundations at the top.
  for (int i = 0; i < 7; ++i) {
    CardPileView* column = addFoundation(QRectF(20 + 100 * i, 200, 80, 330));
    column->setShowSpace(true);
  }
  for (int i = 0; i < 4; ++i) {
    CardPileView* f = addFoundation(QRectF(560 + 100 * i, 560, 80, 125));
    fillSuit(f, i);
    foundations.push_back(f);
  }
  const QImage before = table->grab().toImage();

  std::srand(12);
  table->startAnimation(4, foundations.data(), nullptr, false);
  std::srand(12);
  WinAnimation* a = animation();
  // Six cards thrown, the seventh in flight.
  while (a->isRunning() && cardsLeft() > 46) a->animationLoop();
  for (int i = 0; i < 40 && a->isRunning(); ++i) a->animationLoop();
  ASSERT_TRUE(a->isRunning());
  const QImage midway = table->grab().toImage();

  const QString path = QDir(QCoreApplication::applicationDirPath() + "/..").absoluteFilePath("win_animation_midway.png");
  ASSERT_TRUE(midway.save(path)) << path.toStdString();
  std::printf("win animation picture: %s\n", qPrintable(path));

  // The trails cover a good part of the table that showed only the
  // background before.
  ASSERT_EQ(midway.size(), before.size());
  int changed = 0;
  for (int y = 0; y < midway.height(); y += 2)
    for (int x = 0; x < midway.width(); x += 2) changed += midway.pixel(x, y) != before.pixel(x, y);
  EXPECT_GT(changed, midway.width() * midway.height() / 4 / 10);
  table->stopAnimation();
  // Once stopped, the table shows no trails.
  const QImage after = table->grab().toImage();
  int left = 0;
  for (int y = 0; y < after.height(); y += 2)
    for (int x = 0; x < after.width(); x += 2) left += after.pixel(x, y) != before.pixel(x, y);
  EXPECT_LT(left, changed / 4);
}

}  // namespace
