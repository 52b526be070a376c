// Each game opens on a screen of the area its card size is made for without
// being cut: the window keeps its layout's size (no "Screen is too small"),
// and every pile, label and control lies inside the table, under the menus
// and the toolbar, at that size and at the smallest the window can be made;
// and every control's text can be read on the built-in tables.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/GameRegistry.h"
#include "games/AllGames.h"
#include "settings/Preferences.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TableText.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

namespace {

// The screen of this binary, set before the application object is made.
struct LayoutScreen {
  LayoutScreen() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::strcmp(platform, "offscreen") == 0)
      setenv("QT_QPA_PLATFORM", "offscreen:configfile=" CARDOLINO_LAYOUT_SCREEN, 1);
  }
};
const LayoutScreen layoutScreen;

constexpr bool kLarge = CARDOLINO_LARGE_CARDS;

class LayoutFit : public gametest::GameTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    gametest::GameTest::SetUp();
    GameRegistry::clearRegistrationsForTesting();
    registerAllGames();
    prefs->setCardSize(kLarge ? CardSizeLarge : CardSizeSmall);
    Card::setCardSize(kLarge ? CardSizeLarge : CardSizeSmall);
  }
  void TearDown() override {
    gametest::GameTest::TearDown();
    GameRegistry::clearRegistrationsForTesting();
  }
};

TEST_P(LayoutFit, TheWindowFitsTheScreenAndHoldsEverythingOnItsTable) {
  const int row = GetParam();
  const GameRegistryRow* entry = GameRegistry::row(row);
  ASSERT_NE(entry, nullptr);
  if (!GameRegistry::isAvailable(row)) GTEST_SKIP() << entry->name << " is not built";
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(area.size(), kLarge ? QSize(1920, 1040) : QSize(1366, 720));

  // Any alert is answered at once, and counted.
  int alerts = 0;
  QTimer answer;
  answer.setInterval(5);
  QObject::connect(&answer, &QTimer::timeout, [&alerts] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      ++alerts;
      box->buttons().first()->click();
    }
  });
  answer.start();

  GameWindowController* game = GameRegistry::makeGame(row, host.get());
  ASSERT_NE(game, nullptr) << entry->name;
  opened.push_back(game);
  QMainWindow* window = game->window();
  EXPECT_EQ(alerts, 0) << entry->name << ": the screen was too small for it";
  // The window itself (its frame aside, which the area leaves room for).
  EXPECT_LE(window->width(), area.width()) << entry->name;
  EXPECT_LE(window->height(), area.height()) << entry->name;

  // Laid out at the size it opened with, and at the smallest the window can
  // be made: the whole table in both.
  // Menus and toolbar drawn with the desktop's own fonts take some more
  // height than here: the layouts leave that much to spare at the size they
  // open with.
  constexpr int kSpare = 12;
  auto expectWholeTable = [&](const char* when, int spare) {
    QCoreApplication::processEvents();
    const QRect table = game->backgroundView->rect().adjusted(0, 0, 0, -spare);
    ASSERT_FALSE(table.isEmpty());
    for (QWidget* child : game->backgroundView->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      const bool onTable = qobject_cast<CardPileView*>(child) || qobject_cast<QLabel*>(child) ||
                           qobject_cast<QAbstractButton*>(child) || child->inherits("QComboBox");
      if (!onTable || child->isHidden() || child == game->backgroundView->getDragImageView()) continue;
      EXPECT_TRUE(table.contains(child->geometry()))
          << entry->name << " " << when << ": " << child->objectName().toStdString() << " at " << child->x() << ","
          << child->y() << " " << child->width() << "x" << child->height() << " outside the table of "
          << table.width() << "x" << table.height() << " (with " << spare << " to spare)";
    }
  };
  expectWholeTable("as it opens", kSpare);
  // As small as the window system may make it (a window manager keeps to
  // the window's minimum size, and so does Qt).
  window->resize(1, 1);
  EXPECT_EQ(window->size(), window->minimumSize()) << entry->name;
  expectWholeTable("at its minimum size", 0);
  closeGame(game);
}

// Every control on the game's table (labels, check boxes, buttons, pop-up
// lists) can be read on the built-in tables: the six pictures and plain
// colours from dark to light, as the window shows them.
TEST_P(LayoutFit, EveryControlOnTheTableIsReadable) {
  const int row = GetParam();
  const GameRegistryRow* entry = GameRegistry::row(row);
  ASSERT_NE(entry, nullptr);
  if (!GameRegistry::isAvailable(row)) GTEST_SKIP() << entry->name << " is not built";
  GameWindowController* game = GameRegistry::makeGame(row, host.get());
  ASSERT_NE(game, nullptr) << entry->name;
  opened.push_back(game);
  QCoreApplication::processEvents();
  struct Table {
    std::string what;
    int picture;  // -1: the plain colour
    QColor colour;
  };
  std::vector<Table> tables;
  for (int picture = 0; picture < 6; ++picture) tables.push_back({"picture " + std::to_string(picture), picture, QColor()});
  for (const QColor& colour : {QColor(10, 50, 20), QColor(119, 119, 119), QColor(Qt::white)})
    tables.push_back({colour.name().toStdString(), -1, colour});
  for (const Table& t : tables) {
    if (t.picture >= 0) {
      prefs->setBackgroundIndex(BackgroundIndexImage);
      prefs->setSelectedBackgroundTag(t.picture);
    } else {
      prefs->setBackgroundIndex(BackgroundIndexColor);
      prefs->setDrawGradient(false);
      prefs->setBackgroundColor(t.colour);
    }
    game->backgroundView->drawBackground(true);
    const std::vector<tabletext::Reading> readings = tabletext::readControls(game->backgroundView);
    ASSERT_FALSE(readings.empty()) << entry->name;
    for (const tabletext::Reading& r : readings) {
      EXPECT_GE(r.ratio(), 4.5) << entry->name << " on " << t.what << ": " << r.describe();
      EXPECT_GT(r.inkPixels, 0) << entry->name << " on " << t.what << ": " << r.describe() << ", no text in that ink";
    }
  }
  closeGame(game);
}

INSTANTIATE_TEST_SUITE_P(EveryGame, LayoutFit, ::testing::Range(0, GameRegistry::kRowCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                           QString name = QString::fromLatin1(GameRegistry::row(info.param)->className);
                           return name.toStdString();
                         });

}  // namespace
