// The four games as the game list knows them: their rows live, opened
// through the registry with their help pages, both window layouts opening
// and fitting the screens they are made for. (Random play over every game,
// the reshuffles of La Belle Lucie and Montana among its steps:
// tests/games/test_all_games.cpp.)
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QFile>
#include <QMainWindow>
#include <set>

#include "framework/GameRegistry.h"
#include "games/queenofitaly/LaBelleLucie.h"
#include "games/queenofitaly/Montana.h"
#include "games/queenofitaly/Nestor.h"
#include "games/queenofitaly/QueenofItaly.h"
#include "framework/SavedGameFile.h"
#include "games/queenofitaly/QueenofItalyGames.h"
#include "platform/Bundle.h"
#include "settings/Preferences.h"
#include "tests/queenofitaly/QueenofItalyFixture.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

using namespace queenofitalytest;

namespace {

// One game and what its window must show. className is the registry key, the end of the window's
// object name and the test's name; name is also the key of the saved game.
struct Row {
  const char* className;
  const char* name;
  const char* help;
  int cards;
};

const Row kRows[] = {
    {"QueenofItaly", "Queen of Italy", "queenitaly.html", 104},
    {"LaBelleLucie", "La Belle Lucie", "la_belle_lucie.html", 52},
    {"Montana", "Montana", "montana.html", 52},
    {"Nestor", "Nestor", "nestor.html", 52},
};

// The parameter is an index into kRows.
class FamilyRows : public FamilyTest, public ::testing::WithParamInterface<std::size_t> {
 protected:
  // The preference and the drawn images have to change together, or windows would be laid out for
  // one size and cards drawn in another.
  void useCardSize(int size) {
    prefs->setCardSize(size);
    Card::drawCardImages(prefs->getAged(), prefs->get3D(), size);
  }
  // The card images belong to the Card class, not to a window, so a large set would carry over
  // into the next test.
  void TearDown() override {
    FamilyTest::TearDown();
    useCardSize(CardSizeSmall);
  }
  GameWindowController* make(const Row& row) {
    // A test calls make() more than once, so the registry is emptied before the games are
    // registered again.
    GameRegistry::clearRegistrationsForTesting();
    registerQueenofItalyGames();
    const int index = GameRegistry::rowOfClass(row.className);
    EXPECT_TRUE(GameRegistry::isAvailable(index));
    GameWindowController* game = nullptr;
    // Opening under answeringAlerts() turns an unexpected alert into a failed check instead of a
    // test that waits for ever.
    const int alerts = answeringAlerts([&] { game = GameRegistry::makeGame(index, host.get()); });
    EXPECT_EQ(alerts, 0) << "an alert opened with the window";
    if (game) opened.push_back(game);
    return game;
  }
};

}  // namespace

TEST_P(FamilyRows, OpensFromTheRegistryInBothCardSizesAndFits) {
  const Row& row = kRows[GetParam()];
  SCOPED_TRACE(row.name);
  for (const int size : {CardSizeSmall, CardSizeLarge}) {
    SCOPED_TRACE(size);
    useCardSize(size);
    GameWindowController* game = make(row);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->gameName, QString::fromLatin1(row.name));
    EXPECT_EQ(game->helpPage(), QString::fromLatin1(row.help));
    EXPECT_TRUE(QFile::exists(platform::bundlePath() + "/Cardolino! Help/" + row.help));
    EXPECT_EQ(game->window()->objectName(), QString(size == CardSizeLarge ? "Large" : "") + row.className);
    // The small layouts fit 1366 x 720, the large ones 1920 x 1040.
    const QSize limit = size == CardSizeLarge ? QSize(1920, 1040) : QSize(1366, 720);
    EXPECT_LE(game->window()->width(), limit.width());
    EXPECT_LE(game->window()->height(), limit.height());
    // Every pile view holds a whole card, lies on the table and overlaps no
    // other (Montana's stock is never shown).
    std::vector<CardPileView*> views;
    for (CardPileView* view : game->window()->findChildren<CardPileView*>()) {
      if (!view->isHidden()) views.push_back(view);
    }
    gametest::expectPileViewsFit(game, views, size == CardSizeLarge ? QSizeF(120, 188) : QSizeF(80, 125));
    // The status line and the controls keep clear of the table's edges.
    for (QWidget* control : game->backgroundView->findChildren<QWidget*>()) {
      if (qobject_cast<CardPileView*>(control) || control->parentWidget() != game->backgroundView || control->isHidden())
        continue;
      if (!qobject_cast<QLabel*>(control) && !qobject_cast<QAbstractButton*>(control)) continue;
      EXPECT_TRUE(game->backgroundView->rect().contains(control->geometry())) << control->objectName().toStdString();
    }
    EXPECT_EQ(cardsOnTable(game), row.cards);
    closeGame(game);
    SavedGameFile::remove(row.name);
  }
}

// The range excludes its end, giving 0 to 3; it has to grow with kRows. The tests are named by
// className because test names allow no spaces, which "Queen of Italy" has.
INSTANTIATE_TEST_SUITE_P(QueenofItalyFamily, FamilyRows, ::testing::Range<std::size_t>(0, 4),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return std::string(kRows[info.param].className);
                         });
