/*
 * Checks how finished deals turn into the keys of an INI section and how those keys turn back into
 * figures. The fixture gives Statistics a path in a freshly emptied configuration folder and
 * replaces its clock by a date member, so streak dates are predictable. A test either records
 * deals or puts raw text into the file, then looks at the raw values or at the computed totals.
 * Two parameterized suites run tables of deal sequences and of Vegas totals; the other tests cover
 * section names, locale, hand-edited values, clearing and the section list.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "framework/Statistics.h"
#include "settings/IniStore.h"
#include "tests/support/TestEnvironment.h"

namespace {

const char* const kSection = "Klondike";
const char* const kAbsent = "<absent>";

class StatisticsTest : public ::testing::Test {
 protected:
  // The folder is emptied before each test, because a section left by an earlier one would add to
  // the counts expected here.
  void SetUp() override {
    QString dir = testenv::homeFolder() + "/.config";
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    path = (dir + "/com.vantorel.cardolino.ini").toStdString();
    // The lambda reads today at each call, so a test changes the date simply by assigning the
    // member, even after it has built its Statistics.
    Statistics::setClock([this] { return today; });
  }
  void TearDown() override {
    // The clock holds a pointer to this fixture, which is about to be destroyed, so it has to be
    // taken out first.
    Statistics::setClock({});
    CloseIniFile();
  }

  // The raw text of key in section, or kAbsent.
  std::string value(const char* section, const char* key) const {
    // The store is opened and closed around each read, so the answer comes from the file and not
    // from what a Statistics object remembers.
    OpenIniFile(path.c_str());
    std::string v = ReadString(section, key, kAbsent);
    CloseIniFile();
    return v;
  }
  // Changes one key and writes the file at once. Keys put earlier stay, so a test can build up a
  // section with several calls.
  void put(const char* section, const char* key, const char* text) const {
    OpenIniFile(path.c_str());
    WriteString(section, key, text);
    WriteIniFile(path.c_str());
    CloseIniFile();
  }
  // Searches the raw bytes for the bracketed name, which also finds a section that has a header
  // but no keys; value() can't tell that from a missing one. The closing bracket keeps Klondike
  // from matching KlondikeDrawOne.
  bool sectionExists(const char* section) const {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return false;
    return f.readAll().contains(QByteArray("[") + section + "]");
  }

  std::string path;
  QDate today{2024, 3, 5};
};

// One deal: won, lost with a score, or abandoned (a loss handed in by the
// controller only after enough moves).
struct Deal {
  char kind;  // 'W' won, 'L' lost
  int score;
  int moves;
};

// Only the keys listed in expect are compared, so a case names just those it is about.
struct SequenceCase {
  const char* name;
  std::vector<Deal> deals;                    // deal i happens on March 5 + i, 2024
  std::map<std::string, std::string> expect;  // key -> raw value, or kAbsent
};

// GoogleTest finds this by overload and prints the case name in a failure, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class StatisticsSequence : public StatisticsTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(StatisticsSequence, LeavesTheExpectedKeys) {
  const SequenceCase& c = GetParam();
  Statistics stats(path);
  for (size_t i = 0; i < c.deals.size(); ++i) {
    today = QDate(2024, 3, 5).addDays(static_cast<qint64>(i));
    const Deal& d = c.deals[i];
    // The last argument is the least number of moves that counts, the same 5 for the whole table.
    stats.recordDeal(kSection, d.kind == 'W', d.score, d.moves, 5);
  }
  for (const auto& [key, expected] : c.expect) EXPECT_EQ(value(kSection, key.c_str()), expected) << key;
}

// Expects each key to be absent, not zero: a deal that isn't recorded must write nothing.
const std::map<std::string, std::string> kFresh = {
    {"GamesAttempted", kAbsent}, {"GamesWon", kAbsent},          {"LastGame", kAbsent},
    {"CurrentStreak", kAbsent},  {"LongestStreak", kAbsent},     {"LongestStreakDate", kAbsent},
    {"AvgScore", kAbsent},       {"HiScore", kAbsent},
};

// Scores count for losses only. After losses of 17 and 9 the mean is (17 + 9) / 2 = 13 and the
// best 17, and a win with 52 changes neither. A loss with 0 gives a mean but no best score. The
// streak date moves when the current streak reaches or passes the longest: wins on March 5 and 6
// set Mar 06, and the single win on March 8 leaves it, while a streak of 1 on March 7 replaces an
// equal one from March 5.
INSTANTIATE_TEST_SUITE_P(
    Deals, StatisticsSequence,
    ::testing::Values(
        SequenceCase{"FirstLoss",
                     {{'L', 17, 9}},
                     {{"GamesAttempted", "1"},
                      {"GamesWon", kAbsent},
                      {"LastGame", "0"},
                      {"CurrentStreak", "0"},
                      {"LongestStreak", kAbsent},
                      {"AvgScore", "1.7000000000E+01"},
                      {"HiScore", "17"}}},
        SequenceCase{"SecondLossAveragesAndKeepsTheBest",
                     {{'L', 17, 9}, {'L', 9, 6}},
                     {{"GamesAttempted", "2"}, {"AvgScore", "1.3000000000E+01"}, {"HiScore", "17"}}},
        SequenceCase{"WinAfterTwoLosses",
                     {{'L', 17, 9}, {'L', 9, 6}, {'W', 52, 80}},
                     {{"GamesAttempted", "3"},
                      {"GamesWon", "1"},
                      {"LastGame", "1"},
                      {"CurrentStreak", "1"},
                      {"LongestStreak", "1"},
                      {"LongestStreakDate", "Mar 07 2024"},
                      {"AvgScore", "1.3000000000E+01"},
                      {"HiScore", "17"}}},
        SequenceCase{"ShorterStreakKeepsTheDateOfTheLongest",
                     {{'W', 52, 60}, {'W', 52, 60}, {'L', 5, 20}, {'W', 52, 60}},
                     {{"GamesAttempted", "4"},
                      {"GamesWon", "3"},
                      {"CurrentStreak", "1"},
                      {"LongestStreak", "2"},
                      {"LongestStreakDate", "Mar 06 2024"},
                      {"AvgScore", "5.0000000000E+00"},
                      {"HiScore", "5"}}},
        SequenceCase{"EqualStreakMovesTheDateForward",
                     {{'W', 52, 60}, {'L', 0, 20}, {'W', 52, 60}},
                     {{"CurrentStreak", "1"},
                      {"LongestStreak", "1"},
                      {"LongestStreakDate", "Mar 07 2024"},
                      {"AvgScore", "0.0000000000E+00"},
                      {"HiScore", kAbsent}}},
        SequenceCase{"LossEndsTheStreak",
                     {{'W', 52, 60}, {'W', 52, 60}, {'W', 52, 60}, {'L', 30, 40}},
                     {{"LastGame", "0"},
                      {"CurrentStreak", "0"},
                      {"LongestStreak", "3"},
                      {"LongestStreakDate", "Mar 07 2024"},
                      {"AvgScore", "3.0000000000E+01"}}},
        // Deals with fewer moves than the threshold (5) are not recorded,
        // wins included; five moves are enough.
        SequenceCase{"TooFewMovesRecordNothing", {{'W', 52, 4}, {'L', 3, 4}, {'L', 3, 0}}, kFresh},
        SequenceCase{"ThresholdIsEnough",
                     {{'W', 52, 4}, {'W', 52, 5}, {'L', 8, 4}, {'L', 8, 6}},
                     {{"GamesAttempted", "2"},
                      {"GamesWon", "1"},
                      {"LongestStreakDate", "Mar 06 2024"},
                      {"AvgScore", "8.0000000000E+00"}}}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

// Seven moves against a threshold of 8 must not even create the section; eight moves are recorded.
TEST_F(StatisticsTest, RecordDealAnswersWhetherItRecorded) {
  Statistics stats(path);
  EXPECT_FALSE(stats.recordDeal(kSection, true, 52, 7, 8));
  EXPECT_FALSE(sectionExists(kSection));
  EXPECT_TRUE(stats.recordDeal(kSection, true, 52, 8, 8));
  EXPECT_FALSE(stats.recordDeal("", false, 3, 20, 5));
}

// One name is the beginning of the other, so a lookup by prefix would mix them. The loss in the
// first section must neither end the streak nor start a mean in the second.
TEST_F(StatisticsTest, SectionsAreKeptApart) {
  Statistics stats(path);
  stats.recordDeal("Klondike", true, 52, 10, 5);
  stats.recordDeal("KlondikeDrawThree", true, 52, 10, 5);
  stats.recordDeal("Klondike", false, 20, 10, 5);
  EXPECT_EQ(value("Klondike", "GamesAttempted"), "2");
  EXPECT_EQ(value("KlondikeDrawThree", "GamesAttempted"), "1");
  EXPECT_EQ(value("KlondikeDrawThree", "CurrentStreak"), "1");
  EXPECT_EQ(value("KlondikeDrawThree", "AvgScore"), kAbsent);
}

TEST_F(StatisticsTest, StreakDateIsEnglishWhateverTheLocale) {
  // German spells some short month names differently, such as those of May and December, so a date
  // formatted with the default locale would fail here.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(Statistics::formatStreakDate(QDate(2024, 3, 5)), "Mar 05 2024");
  EXPECT_EQ(Statistics::formatStreakDate(QDate(1999, 12, 31)), "Dec 31 1999");
  EXPECT_EQ(Statistics::formatStreakDate(QDate(2031, 5, 1)), "May 01 2031");
  today = QDate(2025, 10, 9);
  Statistics(path).recordDeal(kSection, true, 52, 30, 5);
  EXPECT_EQ(value(kSection, "LongestStreakDate"), "Oct 09 2025");
  // The default locale belongs to the whole process and would carry over into later tests.
  QLocale::setDefault(QLocale::c());
}

TEST_F(StatisticsTest, HandEditedCountsNeitherDivideByZeroNorWrap) {
  // As many wins as attempts: the loss leaves no deal to average over.
  put(kSection, "GamesAttempted", "2");
  put(kSection, "GamesWon", "3");
  put(kSection, "AvgScore", "4");
  Statistics stats(path);
  // Attempts rise to 3 against 3 wins, which makes 0 losses to divide by. The stored mean stays as
  // it was, down to its text, while the best score is still updated.
  stats.recordDeal(kSection, false, 11, 9, 5);
  EXPECT_EQ(value(kSection, "GamesAttempted"), "3");
  EXPECT_EQ(value(kSection, "AvgScore"), "4");
  EXPECT_EQ(value(kSection, "HiScore"), "11");

  // Counters at the top of the int range stay there.
  put("Golf", "GamesAttempted", "2147483647");
  put("Golf", "GamesWon", "2147483647");
  put("Golf", "CurrentStreak", "2147483647");
  // One more win would wrap each counter to a negative number. The longest streak has no stored
  // value and takes over the capped current one.
  stats.recordDeal("Golf", true, 52, 9, 5);
  EXPECT_EQ(value("Golf", "GamesAttempted"), "2147483647");
  EXPECT_EQ(value("Golf", "GamesWon"), "2147483647");
  EXPECT_EQ(value("Golf", "LongestStreak"), "2147483647");

  // A stored mean that is not a number counts as none.
  put("Giza", "GamesAttempted", "1");
  put("Giza", "AvgScore", "nan");
  // The second loss is averaged with the bad mean taken as 0: (0 x 1 + 10) / 2 = 5. The Vegas
  // total below then uses 5 points a card, 5 x 5 = 25, against a stake of 52 for each of the two
  // losses.
  stats.recordDeal("Giza", false, 10, 9, 5);
  EXPECT_EQ(value("Giza", "AvgScore"), "5.0000000000E+00");
  EXPECT_EQ(stats.vegasScore("Giza", 52), 2 * (25 - 52));
}

// The expected total is won x 4 x stake + lost x (5 x mean - stake), rounded to an int, where lost
// is attempts less won.
struct VegasCase {
  int won;
  int attempts;
  const char* avg;  // stored AvgScore, or null for none
  int stake;
  int expected;
};

// A null mean is printed as a word, because streaming a null char pointer is undefined.
void PrintTo(const VegasCase& c, std::ostream* os) {
  *os << c.won << " of " << c.attempts << " won, mean " << (c.avg ? c.avg : "none") << ", stake " << c.stake;
}

class StatisticsVegas : public StatisticsTest, public ::testing::WithParamInterface<VegasCase> {};

TEST_P(StatisticsVegas, TotalsTheSection) {
  const VegasCase& c = GetParam();
  // Zeros and a null mean write no key, so these rows also test the reading of missing keys; the
  // first row has no section at all.
  if (c.attempts) put("Aces Up", "GamesAttempted", std::to_string(c.attempts).c_str());
  if (c.won) put("Aces Up", "GamesWon", std::to_string(c.won).c_str());
  if (c.avg) put("Aces Up", "AvgScore", c.avg);
  EXPECT_EQ(Statistics(path).vegasScore("Aces Up", c.stake), c.expected);
}

// In the last row 2147483647 x 416 is far beyond an int, so the total must stop at INT_MAX.
INSTANTIATE_TEST_SUITE_P(Totals, StatisticsVegas,
                         ::testing::Values(VegasCase{0, 0, nullptr, 52, 0},         // fresh section
                                           VegasCase{2, 3, "10", 52, 414},          // 2 x 208 + (50 - 52)
                                           VegasCase{1, 1, nullptr, 48, 192},       // one win nets 4 x 48
                                           VegasCase{0, 2, "10.25", 52, -2},        // -1.5 rounds away from 0
                                           VegasCase{0, 1, "10.5", 52, 1},          // 0.5 rounds away from 0
                                           VegasCase{0, 1, "inf", 104, -104},       // a bad mean counts 0
                                           VegasCase{2147483647, 2147483647, nullptr, 104, INT_MAX}));

// The shorter name has no deals of its own and must give 0, while one win in the longer one gives
// 4 x 52 = 208.
TEST_F(StatisticsTest, VegasReadsTheNamedSectionOnly) {
  Statistics stats(path);
  stats.recordDeal("KlondikeDrawOne", true, 52, 30, 5);
  EXPECT_EQ(stats.vegasScore("Klondike", 52), 0);
  EXPECT_EQ(stats.vegasScore("KlondikeDrawOne", 52), 208);
}

TEST_F(StatisticsTest, ReadAndFiguresOfTheDrawer) {
  Statistics stats(path);
  stats.recordDeal("Golf", true, 52, 30, 5);
  stats.recordDeal("Golf", true, 52, 30, 5);
  stats.recordDeal("Golf", false, 8, 30, 5);
  // The three scores add up to 52 + 52 + 8 = 112, the sum behind the average over all deals. The
  // clock isn't moved, so the streak date is the fixture's first day.
  StatsRecord r = stats.read("Golf");
  EXPECT_EQ(r.gamesAttempted, 3);
  EXPECT_EQ(r.gamesWon, 2);
  EXPECT_FALSE(r.lastGame);
  EXPECT_EQ(r.longestStreak, 2);
  EXPECT_EQ(r.longestStreakDate, "Mar 05 2024");
  StatsFigures f = statsFigures(r, 52);
  EXPECT_EQ(f.lost, 1);
  ASSERT_TRUE(f.winPercent && f.lossPercent && f.allAverage && f.hiScore && f.avgScore);
  EXPECT_NEAR(*f.winPercent, 66.7, 0.05);
  EXPECT_NEAR(*f.lossPercent, 33.3, 0.05);
  EXPECT_NEAR(*f.allAverage, 112.0 / 3.0, 1e-9);
  EXPECT_NEAR(*f.allAverageVegas, 5 * 112.0 / 3.0 - 52, 1e-9);
  EXPECT_EQ(*f.hiScore, 8);
  EXPECT_EQ(*f.hiScoreVegas, 40 - 52);
  EXPECT_DOUBLE_EQ(*f.avgScore, 8.0);
  EXPECT_FALSE(f.streakInProgress);

  // With no attempts the figures are empty optionals, not zeros or the result of a division by
  // zero.
  StatsFigures none = statsFigures(StatsRecord{}, 52);
  EXPECT_FALSE(none.winPercent || none.allAverage || none.hiScore || none.avgScore);

  // A hand-edited section with one win and no attempts: won + lost is 0.
  StatsRecord odd;
  odd.gamesWon = 1;
  odd.currentStreak = 1;
  odd.longestStreak = 1;
  // Lost is 0 - 1 = -1. The percentages and the average over all deals would divide by 0 and stay
  // empty; the best score needs no division and is present.
  StatsFigures f2 = statsFigures(odd, 52);
  EXPECT_EQ(f2.lost, -1);
  EXPECT_FALSE(f2.allAverage.has_value());
  EXPECT_FALSE(f2.winPercent.has_value());
  EXPECT_TRUE(f2.hiScore.has_value());
  EXPECT_TRUE(f2.streakInProgress);
}

TEST_F(StatisticsTest, ClearingDeletesTheGroup) {
  Statistics stats(path);
  for (const char* s : {"Klondike", "KlondikeDrawOne", "KlondikeDrawThree", "Yukon"}) stats.recordDeal(s, false, 4, 9, 5);
  // The argument is an index into the section list, and this entry clears its whole group of
  // three. The keys go but the section headers stay in the file.
  stats.clear(21);
  for (const char* s : {"Klondike", "KlondikeDrawOne", "KlondikeDrawThree"}) {
    for (const char* key : StatsKeys::ClearOrder) EXPECT_EQ(value(s, key), kAbsent) << s << " " << key;
    EXPECT_TRUE(sectionExists(s));
  }
  EXPECT_EQ(value("Yukon", "GamesAttempted"), "1");
  // One past the last index and one below the first: both must leave the file as it is. Index 38,
  // the last entry, then clears Yukon.
  stats.clear(39);
  stats.clear(-1);
  EXPECT_EQ(value("Yukon", "GamesAttempted"), "1");
  stats.clear(38);
  EXPECT_EQ(value("Yukon", "GamesAttempted"), kAbsent);
}

// Guards the tie between the list and the lookups that use its positions: a variant's index must
// be its own place in the list, and clearing an entry must include that entry and name only listed
// sections.
TEST(StatsSectionListTest, GroupsAndVariantsNameEntriesOfTheList) {
  ASSERT_EQ(StatsSectionList.size(), 39u);
  for (int i = 0; i < StatsSectionCount; ++i) {
    const StatsSection& entry = StatsSectionList[static_cast<size_t>(i)];
    int variant = statsVariantIndex(entry.name);
    EXPECT_TRUE(variant == -1 || variant == i) << entry.name;
    std::vector<const char*> cleared = statsSectionsToClear(i);
    ASSERT_FALSE(cleared.empty());
    bool ownSection = false;
    for (const char* name : cleared) {
      // The names are compared as strings, since comparing char pointers would compare addresses.
      ownSection = ownSection || std::string(name) == entry.name;
      bool listed = false;
      for (const StatsSection& other : StatsSectionList) listed = listed || std::string(name) == other.name;
      EXPECT_TRUE(listed) << name;
    }
    EXPECT_TRUE(ownSection) << entry.name;
  }
  EXPECT_EQ(statsVariantIndex("SpiderChallenging"), 37);
  // A name that is only the beginning of a variant's name is no match.
  EXPECT_EQ(statsVariantIndex("Spider"), -1);
  EXPECT_EQ(statsSectionsToClear(34).size(), 4u);
  EXPECT_TRUE(statsSectionsToClear(39).empty());
}

}  // namespace
