// The statistics drawer: the figures shown for a settings file of known
// statistics, the colours of the dollar figures, clearing, the entry chosen
// from a game window, the pie chart, and the drawer sliding open and shut on
// the list window.
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/shell/GameListWindow.h"
#include "app/shell/PieView.h"
#include "app/shell/StatsDrawer.h"
#include "framework/Statistics.h"
#include "tests/app/AppFixture.h"

namespace {

using apptest::ShellTest;

// The texts of one refresh, kept as strings so that a comparison covers the number, its decimals
// and its unit together. The order of the fields is the order in which shown() and the rows of
// kFigureCases fill them.
struct Shown {
  QString played, won, winShare, lost, lossShare, allAvg, best, avgLost, longest, date, current;
};

Shown shown(const StatsDrawer& d) {
  // The braces fill Shown by position and its members are all QString, so a swapped pair would
  // still compile. Two labels differ in name from what they hold: losingScoreText is the best
  // result of a lost game (best), avgScoreText the mean of the lost games (avgLost).
  return {d.gamesAttemptedText->text(), d.winText->text(),        d.winPercentText->text(),
          d.lossesText->text(),         d.lossesPercentText->text(), d.allAvgScoreText->text(),
          d.losingScoreText->text(),    d.avgScoreText->text(),    d.longestStreakText->text(),
          d.dateStreakText->text(),     d.currentStreakText->text()};
}

// Reads the palette's WindowText role, which a plain QLabel paints its text with. Colour set by
// another route, such as rich text, would not be noticed here.
bool isRed(const QLabel* label) { return label->palette().color(QPalette::WindowText) == StatsDrawer::redColor(); }
bool isBlack(const QLabel* label) { return label->palette().color(QPalette::WindowText) == QColor(Qt::black); }

class StatsDrawerTest : public ShellTest {
 protected:
  // The preference, the path and the entry are set before setStatsFields(), the call after which
  // the labels are read. Calling show() again on the same drawer acts as a refresh, so a test can
  // change the file or flip vegas in between.
  void show(int entry, bool vegas = false) {
    Preferences::sharedPreferences()->setVegasScoring(vegas);
    drawer.setIniFilePath(path);
    drawer.setCurrentStats(entry);
    drawer.setStatsFields();
  }
  // GoogleTest builds a new fixture for each test, so no text, colour or entry is carried over
  // from one test to the next.
  StatsDrawer drawer;
};

// One entry of the table: the section's lines, the entry shown, Vegas or
// not, and every text the drawer must show.
struct FigureCase {
  const char* what;
  const char* section;
  int entry;
  bool vegas;
  Shown expected;
};

// GoogleTest finds this function through the namespace of FigureCase, so the two must stay
// together. Without it a failing case would be printed as raw bytes.
void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.what; }

class StatsFiguresTest : public StatsDrawerTest, public ::testing::WithParamInterface<FigureCase> {};

TEST_P(StatsFiguresTest, ShowsTheExpectedTexts) {
  const FigureCase& c = GetParam();
  settings(QByteArray(c.section));
  show(c.entry, c.vegas);
  const Shown s = shown(drawer);
  const Shown& e = c.expected;
  // EXPECT instead of ASSERT, so that one run reports every text that differs in a case.
  EXPECT_EQ(s.played, e.played);
  EXPECT_EQ(s.won, e.won);
  EXPECT_EQ(s.winShare, e.winShare);
  EXPECT_EQ(s.lost, e.lost);
  EXPECT_EQ(s.lossShare, e.lossShare);
  EXPECT_EQ(s.allAvg, e.allAvg);
  EXPECT_EQ(s.best, e.best);
  EXPECT_EQ(s.avgLost, e.avgLost);
  EXPECT_EQ(s.longest, e.longest);
  EXPECT_EQ(s.date, e.date);
  EXPECT_EQ(s.current, e.current);
}

// The all-games average counts a won game with its full number of cards and a lost one with
// AvgScore: (2 * 52 + 8) / 3 = 37.3. Under Vegas a card home brings 5 dollars and the deck costs 1
// dollar a card: a win on 52 cards is 260 - 52 = 208, a loss with 8 is 40 - 52 = -12, and the
// average is (2 * 208 - 12) / 3 = 134.67. With 48 cards a win is 240 - 48 = 192. Negative dollar
// figures are shown without a minus sign.
const FigureCase kFigureCases[] = {
    {"never played", "[Klondike]\n", 20, false,
     {"0", "0", "0.0 %", "0", "0.0 %", "N/A", "N/A", "N/A", "0", "N/A", "0"}},
    {"two won, one lost with 8",
     "[FreeCell]\nGamesAttempted=3\nGamesWon=2\nAvgScore=8\nHiScore=8\nLongestStreak=2\nCurrentStreak=0\n"
     "LongestStreakDate=Mar 05 2024\n",
     16, false, {"3", "2", "66.7 %", "1", "33.3 %", "37.3", "8", "8.0", "2", "Mar 05 2024", "0"}},
    {"the same under Vegas scoring",
     "[FreeCell]\nGamesAttempted=3\nGamesWon=2\nAvgScore=8\nHiScore=8\nLongestStreak=2\nCurrentStreak=0\n"
     "LongestStreakDate=Mar 05 2024\n",
     16, true, {"3", "2", "66.7 %", "1", "33.3 %", "$134.67", "$12", "$12.00", "2", "Mar 05 2024", "0"}},
    {"every game won, streak in progress",
     "[Golf]\nGamesAttempted=4\nGamesWon=4\nLongestStreak=4\nCurrentStreak=4\nLongestStreakDate=Jan 01 2024\n", 18,
     false, {"4", "4", "100.0 %", "0", "0.0 %", "52.0", "N/A", "N/A", "4", "(in progress)", "4"}},
    {"a two-deck game, lost games only", "[Spider]\nGamesAttempted=2\nGamesWon=0\nAvgScore=30.5\nHiScore=41\n", 34,
     false, {"2", "0", "0.0 %", "2", "100.0 %", "30.5", "41", "30.5", "0", "N/A", "0"}},
    {"a 48-card game under Vegas", "[Aces Up]\nGamesAttempted=1\nGamesWon=1\n", 0, true,
     {"1", "1", "100.0 %", "0", "0.0 %", "$192.00", "N/A", "N/A", "0", "N/A", "0"}},
    {"a variant entry reads its own section",
     "[Klondike]\nGamesAttempted=9\n[KlondikeDrawOne]\nGamesAttempted=2\nGamesWon=1\nAvgScore=10\nHiScore=10\n", 21,
     false, {"2", "1", "50.0 %", "1", "50.0 %", "31.0", "10", "10.0", "0", "N/A", "0"}},
    // Files edited by hand: more wins than games leave no divisor for the
    // all-games average; the drawer shows N/A instead of dividing by zero.
    {"more wins than games", "[Nestor]\nGamesAttempted=0\nGamesWon=3\n", 25, false,
     {"0", "3", "0.0 %", "-3", "0.0 %", "N/A", "0", "0.0", "0", "N/A", "0"}},
    {"a mean that is not a number", "[Giza]\nGamesAttempted=1\nAvgScore=nan\nHiScore=4\n", 17, false,
     {"1", "0", "0.0 %", "1", "100.0 %", "0.0", "4", "0.0", "0", "N/A", "0"}},
};

INSTANTIATE_TEST_SUITE_P(Entries, StatsFiguresTest, ::testing::ValuesIn(kFigureCases),
                         [](const ::testing::TestParamInfo<FigureCase>& info) {
                           // GoogleTest wants parameter names that are unique and free of spaces
                           // and punctuation, so "two won, one lost with 8" becomes
                           // "twowononelostwith8". Two descriptions that differ only in
                           // punctuation would collide.
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

TEST_F(StatsDrawerTest, VegasFiguresAreRedBelowZeroAndBlackFromZeroUp) {
  // No streak keys here: only the three dollar figures matter. 2 wins at 208 and one loss at -12
  // leave a positive average beside two negative figures, so both colours appear in one refresh.
  settings("[FreeCell]\nGamesAttempted=3\nGamesWon=2\nAvgScore=8\nHiScore=8\n");
  show(16, true);
  EXPECT_TRUE(isBlack(drawer.allAvgScoreText));  // +134.67
  EXPECT_TRUE(isRed(drawer.losingScoreText));    // -12
  EXPECT_TRUE(isRed(drawer.avgScoreText));       // -12.00

  // Exactly 0 dollars is black: one lost game of 10.4 on 52 cards.
  settings("[FreeCell]\nGamesAttempted=1\nGamesWon=0\nAvgScore=10.4\nHiScore=10\n");
  // 10.4 * 5 - 52 = 0 is the exact boundary between the colours. HiScore=10 gives 50 - 52 = -2,
  // which appears as "$2" with only the red telling that it is a loss.
  show(16, true);
  EXPECT_EQ(drawer.allAvgScoreText->text(), "$0.00");
  EXPECT_TRUE(isBlack(drawer.allAvgScoreText));
  EXPECT_EQ(drawer.avgScoreText->text(), "$0.00");
  EXPECT_TRUE(isBlack(drawer.avgScoreText));
  EXPECT_EQ(drawer.losingScoreText->text(), "$2");
  EXPECT_TRUE(isRed(drawer.losingScoreText));

  // Without Vegas scoring every figure turns black again.
  show(16, false);
  // These labels may have been red in the refresh before, so the refresh must set black explicitly
  // and not merely leave the colour alone.
  EXPECT_TRUE(isBlack(drawer.losingScoreText));
  EXPECT_TRUE(isBlack(drawer.avgScoreText));
  EXPECT_EQ(drawer.losingScoreText->text(), "10");
}

// The lost games have no key of their own: they are the difference 5 - 2 = 3, and the chart must
// receive the same pair as the drawer reports.
TEST_F(StatsDrawerTest, RefreshKeepsTheSectionAndCountsAndFeedsThePie) {
  settings("[Pyramid]\nGamesAttempted=5\nGamesWon=2\n");
  show(26);
  EXPECT_EQ(drawer.iniSection(), "Pyramid");
  EXPECT_EQ(drawer.gamesWon(), 2);
  EXPECT_EQ(drawer.gamesLost(), 3);
  EXPECT_EQ(drawer.pieChartView->gamesWon(), 2);
  EXPECT_EQ(drawer.pieChartView->gamesLost(), 3);
  // isHidden() looks at the view's own state. isVisible() would also depend on the drawer being on
  // the screen, which this test does not ask for.
  EXPECT_FALSE(drawer.pieChartView->isHidden());

  show(27);  // Pyramid Golf: never played
  EXPECT_TRUE(drawer.pieChartView->isHidden());
}

TEST_F(StatsDrawerTest, AnEntryOutsideTheListLeavesTheFiguresAsTheyAre) {
  settings("[Yukon]\nGamesAttempted=7\n");
  show(38);
  // ASSERT, because the checks below prove nothing unless the valid last entry, 38, was really
  // shown first.
  ASSERT_EQ(drawer.gamesAttemptedText->text(), "7");
  // The two values just outside the valid range 0 to 38. Both the figures and the section name
  // must stay those of the last valid entry.
  for (int bad : {-1, 39}) {
    drawer.setCurrentStats(bad);
    drawer.setStatsFields();
    EXPECT_EQ(drawer.gamesAttemptedText->text(), "7");
    EXPECT_EQ(drawer.iniSection(), "Yukon");
  }
}

TEST_F(StatsDrawerTest, TheComboBoxListsEveryEntryAndItsChoiceIsShown) {
  // Both sections carry different counts, so reading Canfield in place of its variant would show 1
  // and not 6.
  settings("[Canfield]\nGamesAttempted=1\n[CanfieldDrawThree]\nGamesAttempted=6\n");
  drawer.setIniFilePath(path);
  ASSERT_EQ(drawer.gamesComboBox->count(), StatsSectionCount);
  EXPECT_EQ(drawer.gamesComboBox->itemText(7), "Canfield (Draw Three)");
  EXPECT_EQ(drawer.gamesComboBox->itemText(16), "FreeCell");
  drawer.gamesComboBox->setCurrentIndex(7);
  // QComboBox sends activated() only for a choice made by the user, not for setCurrentIndex(), so
  // the test emits it by hand.
  emit drawer.gamesComboBox->activated(7);
  EXPECT_EQ(drawer.currentStats(), 7);
  EXPECT_EQ(drawer.gamesAttemptedText->text(), "6");
}

const char* kAllSections =
    "[Klondike]\nGamesAttempted=1\nGamesWon=1\nHiScore=3\n"
    "[KlondikeDrawOne]\nGamesAttempted=2\nAvgScore=4\n"
    "[KlondikeDrawThree]\nGamesAttempted=3\nLongestStreakDate=Feb 02 2024\n"
    "[FreeCell]\nGamesAttempted=4\nCurrentStreak=1\nLastGame=1\n"
    "[SpiderEasy]\nGamesAttempted=5\n"
    "[Spider]\nGamesAttempted=6\n"
    "[Preferences]\nLastGame=16\n";

// The index is set on the combo box alone, without setCurrentStats(), and currentStats() must be
// 21 after the click. Klondike and its two draw variants form one group, so choosing one of them
// clears the three sections together.
TEST_F(StatsDrawerTest, ClearingAGroupEntryClearsTheWholeGroupOnly) {
  settings(kAllSections);
  drawer.setIniFilePath(path);
  drawer.gamesComboBox->setCurrentIndex(21);  // Klondike (Draw One)
  QSignalSpy cleared(&drawer, &StatsDrawer::statsCleared);
  drawer.clearStatsClick();
  EXPECT_EQ(cleared.count(), 1);
  EXPECT_EQ(drawer.currentStats(), 21);
  // readString() answers "<missing>" here for a key that is gone, so this tells a deleted key from
  // one reset to 0. The list of keys comes from the code under test, so a key added to ClearOrder
  // is covered at once.
  for (const char* s : {"Klondike", "KlondikeDrawOne", "KlondikeDrawThree"})
    for (const char* key : StatsKeys::ClearOrder) EXPECT_EQ(readString(s, key), "<missing>") << s << " " << key;
  EXPECT_EQ(readInt("FreeCell", "GamesAttempted"), 4);
  EXPECT_EQ(readInt("Spider", "GamesAttempted"), 6);
  EXPECT_EQ(readInt("Preferences", "LastGame"), 16);  // not a statistics key of a game section
  EXPECT_EQ(drawer.gamesAttemptedText->text(), "0");  // refreshed
}

TEST_F(StatsDrawerTest, ClearingAnEntryOutsideAGroupClearsItsOwnSection) {
  settings(kAllSections);
  drawer.setIniFilePath(path);
  drawer.clearStats(16);
  EXPECT_EQ(readString("FreeCell", "GamesAttempted"), "<missing>");
  // LastGame is deleted within a game's section, while the key of the same name in Preferences has
  // to survive the clearing tests.
  EXPECT_EQ(readString("FreeCell", "LastGame"), "<missing>");
  EXPECT_EQ(readInt("Klondike", "GamesAttempted"), 1);
  drawer.clearStats(39);  // no such entry: nothing at all
  EXPECT_EQ(readInt("Klondike", "GamesAttempted"), 1);
}

// Answers the Clear All question with the button of that text once it shows.
void answerAlert(const QString& button) {
  // The message box runs its own event loop and blocks the caller. The zero timer fires inside
  // that loop, so answerAlert() must be called before clearAllStats(); called after it, nothing
  // would press a button.
  QTimer::singleShot(0, [button] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Delete Statistics for all Games?");
    EXPECT_EQ(box->informativeText(), "The deleted statistics cannot be restored.");
    // The button is found by its visible text, so the argument has to match the label exactly,
    // here "OK" or "Cancel".
    for (QAbstractButton* b : box->buttons())
      if (b->text() == button) b->click();
  });
}

TEST_F(StatsDrawerTest, ClearAllCancelledDeletesNothingButStillRefreshesAndRescores) {
  settings(kAllSections);
  drawer.setIniFilePath(path);
  drawer.setCurrentStats(16);
  drawer.setStatsFields();
  // The file changes behind the drawer's back; the refresh after Cancel shows it.
  {
    // p keeps the bytes alive, since constData() points into it and is used for both the open and
    // the write.
    const QByteArray p = path.toUtf8();
    OpenIniFile(p.constData());
    WriteInt("FreeCell", "GamesAttempted", 40);
    WriteIniFile(p.constData());
    CloseIniFile();
  }
  QSignalSpy cleared(&drawer, &StatsDrawer::statsCleared);
  answerAlert("Cancel");
  drawer.clearAllStats();
  // The signal is expected after Cancel too: listeners are told once whether or not anything was
  // deleted.
  EXPECT_EQ(cleared.count(), 1);
  EXPECT_EQ(readInt("Klondike", "GamesAttempted"), 1);
  EXPECT_EQ(readInt("SpiderEasy", "GamesAttempted"), 5);
  EXPECT_EQ(drawer.gamesAttemptedText->text(), "40");
}

TEST_F(StatsDrawerTest, ClearAllConfirmedDeletesEveryEntry) {
  settings(kAllSections);
  drawer.setIniFilePath(path);
  QSignalSpy cleared(&drawer, &StatsDrawer::statsCleared);
  answerAlert("OK");
  drawer.clearAllStats();
  EXPECT_EQ(cleared.count(), 1);
  // Walks the full list of entries, including games that kAllSections never mentions, for which
  // the key must simply be absent.
  for (const StatsSection& s : StatsSectionList) EXPECT_EQ(readString(s.name, "GamesAttempted"), "<missing>") << s.name;
  EXPECT_EQ(readInt("Preferences", "LastGame"), 16);
}

TEST_F(StatsDrawerTest, AGameWindowsRequestPicksVariantsAndOtherwiseKeepsTheEntry) {
  settings("[Spider]\nGamesAttempted=1\n[SpiderMedium]\nGamesAttempted=2\n[Scorpion]\nGamesAttempted=3\n");
  drawer.setIniFilePath(path);
  drawer.setCurrentStats(34);
  // The name of a variant's section moves the drawer from entry 34 to 36 and opens it; the combo
  // box has to follow.
  drawer.showStatsFromGameWindow("SpiderMedium");
  EXPECT_EQ(drawer.currentStats(), 36);
  EXPECT_EQ(drawer.gamesComboBox->currentIndex(), 36);
  EXPECT_EQ(drawer.gamesAttemptedText->text(), "2");
  EXPECT_TRUE(drawer.isOpen());

  // The player picks Scorpion; the game then asks with its own name.
  drawer.gamesComboBox->setCurrentIndex(30);
  // Called directly because setCurrentIndex() does not count as a user's choice. The request below
  // names Spider, entry 34, yet the player's choice, entry 30, must win.
  drawer.gameComboBoxClick();
  drawer.showStatsFromGameWindow("Spider");
  EXPECT_EQ(drawer.currentStats(), 30);
  EXPECT_EQ(drawer.gamesAttemptedText->text(), "3");
}

TEST_F(StatsDrawerTest, TheDrawerSlidesOutOfTheListWindowAndShutsWhenItLosesTheFocus) {
  settings("[Aces Up]\nGamesAttempted=2\nGamesWon=1\n");
  GameListWindow list;
  // This is the drawer of the list window, not the fixture's own member, so the path has to be set
  // on it separately.
  StatsDrawer* d = list.statsDrawer();
  d->setIniFilePath(path);
  list.show();
  list.activateWindow();
  // The drawer can only lose the focus if its window had it, so the test stops here when the
  // window system does not activate the window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
  const int closedWidth = list.width();
  EXPECT_FALSE(d->isOpen());
  EXPECT_EQ(d->width(), 0);

  list.showStatsPanel();
  QApplication::processEvents();
  EXPECT_TRUE(d->isOpen());
  EXPECT_GT(d->width(), 0);
  // The window grows by exactly the drawer's width, and below it must return to closedWidth, so
  // opening and shutting cannot make it creep wider.
  EXPECT_EQ(list.width(), closedWidth + d->width());
  EXPECT_EQ(d->gamesAttemptedText->text(), "2");

  QWidget other;
  other.show();
  // Activating a second window takes the focus from the list, with no call on the drawer itself,
  // so the shutting must come from the drawer's side.
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  QApplication::processEvents();
  EXPECT_FALSE(d->isOpen());
  EXPECT_EQ(d->width(), 0);
  EXPECT_EQ(list.width(), closedWidth);
}

TEST_F(StatsDrawerTest, TheCloseButtonShutsTheDrawer) {
  settings("");
  GameListWindow list;
  list.show();
  list.showStatsPanel();
  ASSERT_TRUE(list.statsDrawer()->isOpen());
  list.statsDrawer()->closeButton->click();
  EXPECT_FALSE(list.statsDrawer()->isOpen());
}

// ---- The pie chart ----

QImage render(PieView& pie) {
  // A fixed 100 by 100 square puts the centre at (50, 50) with radius 50; the pixel positions in
  // the tests below rely on it.
  pie.resize(100, 100);
  QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels. With DrawChildren alone the widget's background is not
  // painted either, so whatever the chart leaves free stays white.
  image.fill(Qt::white);
  pie.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

TEST(PieViewTest, NoGamesHideTheChart) {
  PieView pie;
  pie.setGamesWon(0, 0);
  EXPECT_TRUE(pie.isHidden());
  pie.setGamesWon(1, 0);
  EXPECT_FALSE(pie.isHidden());
}

TEST(PieViewTest, OnlyLostGamesDrawAFullRedDisc) {
  PieView pie;
  pie.setGamesWon(0, 5);
  const QImage image = render(pie);
  // Four points 30 pixels from the centre, one in each direction, well away from the smoothed rim.
  // The corner (2, 2) is about 68 pixels from the centre and so outside the radius of 50.
  for (QPoint p : {QPoint(50, 20), QPoint(50, 80), QPoint(20, 50), QPoint(80, 50)})
    EXPECT_EQ(image.pixelColor(p), PieView::lostColor()) << p.x() << "," << p.y();
  EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));  // outside the disc
}

TEST(PieViewTest, TheWonSliceStartsAtAngleZeroAndTurnsCounterClockwise) {
  PieView pie;
  // 1 of 2 games is 180 degrees. Angle zero points right and the slice turns counter-clockwise, so
  // it covers the half above the centre, where y is below 50 in the image.
  pie.setGamesWon(1, 1);  // the won half is the upper half on the screen
  QImage image = render(pie);
  EXPECT_EQ(image.pixelColor(50, 20), PieView::wonColor());
  EXPECT_EQ(image.pixelColor(50, 80), PieView::lostColor());

  // 1 of 4 games is 90 degrees. The sampled points lie in the middle of their quarters, so
  // rounding at the slice edges cannot change the result.
  pie.setGamesWon(1, 3);  // won: the quarter from 0 to 90 degrees, upper right
  image = render(pie);
  EXPECT_EQ(image.pixelColor(70, 30), PieView::wonColor());
  EXPECT_EQ(image.pixelColor(30, 30), PieView::lostColor());
  EXPECT_EQ(image.pixelColor(70, 70), PieView::lostColor());
}

TEST(PieViewTest, TheRadiusIsTheSmallerHalfSide) {
  // In a 200 by 100 rectangle the radius is 100 / 2 = 50 around (100, 50), so the full circle
  // spans x from 50 to 150 and y from 0 to 100.
  const QPainterPath path = PieView::slicePath(QRectF(0, 0, 200, 100), 0, 360);
  EXPECT_EQ(path.boundingRect(), QRectF(50, 0, 100, 100));
}

}  // namespace
