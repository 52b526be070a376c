/*
 * Keeps the play statistics of each game in a section of an ini file and works out the figures to
 * show from them. recordDeal, vegasScore, read and clear each open the file, do their work and
 * close it again, so no counters are held in memory between calls. The stored average covers lost
 * deals only, so the formulas add the won deals separately at full score. read() hands out the
 * stored values as they are, and statsFigures turns them into averages and percentages without
 * touching the file.
 */
#include "framework/Statistics.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "platform/Strings.h"
#include "settings/IniStore.h"

// The order matters: statsSectionsToClear and statsVariantIndex use fixed positions in this list,
// such as 5 to 7 for the Canfield sections and 34 to 37 for Spider. Adding or moving a row means
// adjusting both.
const std::array<StatsSection, StatsSectionCount> StatsSectionList = {{
    {"Aces Up", 48},
    {"Australian Patience", 52},
    {"Baker's Dozen", 52},
    {"Baker's Game", 52},
    {"Beleaguered Castle", 52},
    {"Canfield", 52},
    {"CanfieldDrawOne", 52},
    {"CanfieldDrawThree", 52},
    {"Double Klondike", 104},
    {"DblKlondikeDrawOne", 104},
    {"DblKlondikeDrawThree", 104},
    {"Double Scorpion", 104},
    {"Double Yukon", 104},
    {"Eight Off", 52},
    {"Flower Garden", 52},
    {"Forty Thieves", 104},
    {"FreeCell", 52},
    {"Giza", 52},
    {"Golf", 52},
    {"Indian Patience", 104},
    {"Klondike", 52},
    {"KlondikeDrawOne", 52},
    {"KlondikeDrawThree", 52},
    {"La Belle Lucie", 52},
    {"Montana", 48},
    {"Nestor", 52},
    {"Pyramid", 52},
    {"Pyramid Golf", 52},
    {"Queen of Italy", 104},
    {"Russian Solitaire", 52},
    {"Scorpion", 52},
    {"Scorpion II", 52},
    {"Sea Towers", 52},
    {"Simple Simon", 52},
    {"Spider", 104},
    {"SpiderEasy", 104},
    {"SpiderMedium", 104},
    {"SpiderChallenging", 104},
    {"Yukon", 52},
}};

// Any member of a family clears the whole family: 6, 5 and 7 all give the three Canfield sections.
// An index outside the list gives an empty result, which clear() takes as nothing to do.
std::vector<const char*> statsSectionsToClear(int index) {
  if (index < 0 || index >= StatsSectionCount) return {};
  if (index >= 5 && index <= 7) return {"CanfieldDrawOne", "CanfieldDrawThree", "Canfield"};
  if (index >= 8 && index <= 10) return {"DblKlondikeDrawOne", "DblKlondikeDrawThree", "Double Klondike"};
  if (index >= 20 && index <= 22) return {"KlondikeDrawOne", "KlondikeDrawThree", "Klondike"};
  if (index >= 34 && index <= 37) return {"SpiderEasy", "SpiderMedium", "SpiderChallenging", "Spider"};
  return {StatsSectionList[static_cast<size_t>(index)].name};
}

// Answers -1 for anything but the nine variants, including a family's own name such as "Klondike".
int statsVariantIndex(const std::string& name) {
  static const std::pair<const char*, int> variants[] = {
      {"CanfieldDrawOne", 6},   {"CanfieldDrawThree", 7}, {"DblKlondikeDrawOne", 9},
      {"DblKlondikeDrawThree", 10}, {"KlondikeDrawOne", 21}, {"KlondikeDrawThree", 22},
      {"SpiderEasy", 35},       {"SpiderMedium", 36},     {"SpiderChallenging", 37},
  };
  for (const auto& [variant, index] : variants)
    if (name == variant) return index;
  return -1;
}

namespace {

// Counters in the file may have been edited by hand; they never wrap around.
int plusOne(int value) { return value == INT_MAX ? INT_MAX : value + 1; }

// Callers do their arithmetic in long long and narrow the result here, so it stops at the int
// limits.
int clampToInt(long long value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// The limits are tested before the cast because converting a double outside the int range is
// undefined. 2.5 gives 3, -2.5 gives -3, and a value that is not finite gives 0.
int roundToInt(double value) {
  if (!std::isfinite(value)) return 0;
  double r = std::round(value);  // half away from zero
  if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(r);
}

// A stored mean that is not a number (a hand-edited "nan" or "inf") counts as
// the default, so it cannot poison every later figure.
double finiteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

// One clock shared by all Statistics objects. As a local static it is built on first use, so it is
// ready even during static initialization elsewhere.
Statistics::Clock& clockSlot() {
  static Statistics::Clock clock;
  return clock;
}

const char* const englishMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

StatsFigures statsFigures(const StatsRecord& record, int cards) {
  StatsFigures f;
  f.attempts = record.gamesAttempted;
  f.won = record.gamesWon;
  // Goes negative when a hand-edited file claims more wins than attempts.
  f.lost = clampToInt(static_cast<long long>(record.gamesAttempted) - record.gamesWon);
  const double avg = finiteOrZero(record.avgScore);
  const long long wonPlusLost = static_cast<long long>(f.won) + f.lost;
  if (wonPlusLost != 0) {
    // A won deal counts as the full number of cards, a lost one as the stored average. With 52
    // cards, 4 won, 6 lost and an average of 20, this is (208 + 120) / 10 = 32.8, and the Vegas
    // figure is 5 * 32.8 - 52 = 112.
    double all = (static_cast<double>(static_cast<long long>(cards) * f.won) + avg * f.lost) /
                 static_cast<double>(wonPlusLost);
    f.allAverage = all;
    f.allAverageVegas = 5.0 * all - cards;
  }
  // recordDeal updates the high score and the average for lost deals only, so without a lost deal
  // these figures keep their defaults. A high score of 30 with 52 cards gives 98 in Vegas terms.
  if (f.lost != 0) {
    f.hiScore = record.hiScore;
    f.hiScoreVegas = clampToInt(5LL * record.hiScore - cards);
    f.avgScore = avg;
    f.avgScoreVegas = 5.0 * avg - cards;
  }
  // Guards the divisions below; with no attempts both percentages keep their defaults.
  if (f.attempts != 0) {
    f.winPercent = static_cast<double>(static_cast<float>(f.won) / static_cast<float>(f.attempts) * 100.0f);
    f.lossPercent = static_cast<double>(static_cast<float>(f.lost) / static_cast<float>(f.attempts) * 100.0f);
  }
  // Equality counts, because recordDeal raises the longest streak along with a current one that
  // reaches it. The second test keeps a fresh record, 0 against 0, from showing a streak.
  f.streakInProgress = record.currentStreak >= record.longestStreak && record.currentStreak != 0;
  return f;
}

Statistics::Statistics(std::string iniPath) : iniPath_(std::move(iniPath)) {}

QDate Statistics::today() {
  const Clock& clock = clockSlot();
  return clock ? clock() : QDate::currentDate();
}

// Affects all Statistics objects. Setting an empty clock brings back the system date.
void Statistics::setClock(Clock clock) { clockSlot() = std::move(clock); }

// Expands the date pattern by hand, with English month names whatever the locale. The pattern "%b
// %d %Y" turns 5 March 2024 into "Mar 05 2024".
std::string Statistics::formatStreakDate(const QDate& date) {
  const QByteArray format = platform::L("%b %d %Y").toUtf8();
  std::string out;
  char number[16];
  // Going byte by byte is fine for UTF-8, since no byte of a multi-byte character equals '%'. A
  // '%' at the very end has no directive and is copied as it is.
  for (qsizetype i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c != '%' || i + 1 >= format.size()) {
      out += c;
      continue;
    }
    char directive = format[++i];
    switch (directive) {
      case 'b':
      case 'h':
        // An invalid date has month 0, which would index before the start of the array.
        if (date.isValid()) out += englishMonths[date.month() - 1];
        break;
      case 'd':
        std::snprintf(number, sizeof number, "%02d", date.day());
        out += number;
        break;
      case 'e':
        std::snprintf(number, sizeof number, "%2d", date.day());
        out += number;
        break;
      case 'm':
        std::snprintf(number, sizeof number, "%02d", date.month());
        out += number;
        break;
      case 'Y':
        std::snprintf(number, sizeof number, "%d", date.year());
        out += number;
        break;
      case 'y':
        // The second modulo keeps the result within 0 to 99 for negative years: -5 becomes 95.
        std::snprintf(number, sizeof number, "%02d", ((date.year() % 100) + 100) % 100);
        out += number;
        break;
      case '%':
        out += '%';
        break;
      default:  // not a date field: kept as written
        out += '%';
        out += directive;
        break;
    }
  }
  return out;
}

bool Statistics::recordDeal(const std::string& section, bool won, int score, int moveCount,
                            int countsForConfirm) const {
  // A deal with too few moves is not counted, neither as an attempt nor as a loss. The file is not
  // open yet, so returning here needs no close.
  if (moveCount < countsForConfirm || section.empty()) return false;
  const char* s = section.c_str();
  using namespace StatsKeys;

  OpenIniFile(iniPath_.c_str());
  const int attempts = plusOne(ReadInt(s, GamesAttempted, 0));
  WriteInt(s, GamesAttempted, attempts);
  if (won) {
    WriteInt(s, GamesWon, plusOne(ReadInt(s, GamesWon, 0)));
    WriteBool(s, LastGame, true);
    const int streak = plusOne(ReadInt(s, CurrentStreak, 0));
    WriteInt(s, CurrentStreak, streak);
    // Reaching the old record again also renews the date: with a longest streak of 5, a new streak
    // of 5 stores today.
    if (streak >= ReadInt(s, LongestStreak, 0)) {
      WriteInt(s, LongestStreak, streak);
      WriteString(s, LongestStreakDate, formatStreakDate(today()).c_str());
    }
  } else {
    WriteBool(s, LastGame, false);
    WriteInt(s, CurrentStreak, 0);
    // The lost deals, this one included. A hand-edited file can claim as many
    // wins as attempts (or more); then there is no mean to update.
    const long long lost = static_cast<long long>(attempts) - ReadInt(s, GamesWon, 0);
    if (lost >= 1) {
      const double old = finiteOrZero(ReadDouble(s, AvgScore, 0));
      // Rebuilds the old total from the mean and adds this score. With 10 attempts including this
      // one and 6 wins, 4 are lost; an old mean of 20 and a score of 12 give (20 * 3 + 12) / 4 =
      // 18.
      const double mean = (old * static_cast<double>(lost - 1) + score) / static_cast<double>(lost);
      WriteDouble(s, AvgScore, mean);
    }
    // A missing entry reads as 0, so a first score of 0 or less is not stored.
    if (ReadInt(s, HiScore, 0) < score) WriteInt(s, HiScore, score);
  }
  WriteIniFile(iniPath_.c_str());
  CloseIniFile();
  return true;
}

// A win brings five times the stake less the stake, a loss five times the average less the stake.
// With a stake of 52, 2 wins in 5 attempts and an average of 10, that is 2 * 208 + 3 * (50 - 52) =
// 410. The sum is done in double so that huge counters cannot overflow an int.
int Statistics::vegasScore(const std::string& section, int winningScore) const {
  const char* s = section.c_str();
  OpenIniFile(iniPath_.c_str());
  const int wins = ReadInt(s, StatsKeys::GamesWon, 0);
  const int attempts = ReadInt(s, StatsKeys::GamesAttempted, 0);
  const double mean = finiteOrZero(ReadDouble(s, StatsKeys::AvgScore, 0));
  CloseIniFile();
  const double stake = winningScore;
  const double total = static_cast<double>(wins) * (5.0 * stake - stake) +
                       (static_cast<double>(attempts) - static_cast<double>(wins)) * (5.0 * mean - stake);
  return roundToInt(total);
}

StatsRecord Statistics::read(const std::string& section) const {
  const char* s = section.c_str();
  using namespace StatsKeys;
  StatsRecord r;
  OpenIniFile(iniPath_.c_str());
  r.gamesAttempted = ReadInt(s, GamesAttempted, 0);
  r.gamesWon = ReadInt(s, GamesWon, 0);
  r.lastGame = ReadBool(s, LastGame, false);
  r.currentStreak = ReadInt(s, CurrentStreak, 0);
  r.longestStreak = ReadInt(s, LongestStreak, 0);
  r.longestStreakDate = ReadString(s, LongestStreakDate, "");
  // Passed on unfiltered, so it may be infinite or not a number; statsFigures replaces such a
  // value with 0.
  r.avgScore = ReadDouble(s, AvgScore, 0);
  r.hiScore = ReadInt(s, HiScore, 0);
  CloseIniFile();
  return r;
}

void Statistics::clear(int index) const {
  OpenIniFile(iniPath_.c_str());
  const std::vector<const char*> sections = statsSectionsToClear(index);
  // Nothing to delete: the file is closed without being written.
  if (sections.empty()) {
    CloseIniFile();
    return;
  }
  // Deletes the listed keys one by one in each section of the family, and writes the file once
  // after the last of them.
  for (const char* section : sections)
    for (const char* key : StatsKeys::ClearOrder) DeleteKey(section, key);
  WriteIniFile(iniPath_.c_str());
  CloseIniFile();
}
