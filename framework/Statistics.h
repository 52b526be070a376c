#pragma once
// Statistics bookkeeping: every counted deal is recorded in a section of the
// settings file (the game's own section and, for games with variants, the
// variant's section). This is the model side only; the game window controller
// and the statistics drawer call it.
//
// Every operation opens the settings file, reads or writes, writes it back when
// something changed and closes it, all within the one call.
#include <QDate>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The keys of one statistics section.
namespace StatsKeys {
inline constexpr const char* GamesAttempted = "GamesAttempted";
inline constexpr const char* GamesWon = "GamesWon";
inline constexpr const char* LastGame = "LastGame";
inline constexpr const char* CurrentStreak = "CurrentStreak";
inline constexpr const char* LongestStreak = "LongestStreak";
inline constexpr const char* LongestStreakDate = "LongestStreakDate";
inline constexpr const char* AvgScore = "AvgScore";
inline constexpr const char* HiScore = "HiScore";
// In the order the drawer deletes them.
inline constexpr std::array<const char*, 8> ClearOrder = {HiScore,       AvgScore,  LongestStreakDate, LongestStreak,
                                                          CurrentStreak, LastGame,  GamesWon,          GamesAttempted};
}  // namespace StatsKeys

// One entry of the statistics drawer's list: a section of the settings file and
// the cards of one game of it (its full score and its Vegas stake).
struct StatsSection {
  const char* name;
  int cards;
};

inline constexpr int StatsSectionCount = 39;
extern const std::array<StatsSection, StatsSectionCount> StatsSectionList;

// The sections that clearing entry index deletes, in deleting order: the whole
// group for an entry of a group (Canfield, Double Klondike, Klondike, Spider),
// else the entry's own section; empty for an index outside 0..38.
std::vector<const char*> statsSectionsToClear(int index);

// The entry of a variant section name ("KlondikeDrawThree" ...), or -1 for any
// other name (names compared exactly).
int statsVariantIndex(const std::string& name);

// The figures of one section as stored; missing keys read as their defaults.
struct StatsRecord {
  int gamesAttempted = 0;
  int gamesWon = 0;
  bool lastGame = false;
  int currentStreak = 0;
  int longestStreak = 0;
  std::string longestStreakDate;
  double avgScore = 0;
  int hiScore = 0;
};

// What the drawer shows for a record of a game of `cards` cards. A figure whose
// divisor would be zero (a hand-edited file can make won + lost 0 with won
// not 0) is absent rather than a division by zero.
struct StatsFigures {
  int attempts = 0;
  int won = 0;
  int lost = 0;                          // attempts - won
  std::optional<double> winPercent;      // won / attempts * 100 (single precision)
  std::optional<double> lossPercent;     // lost / attempts * 100 (single precision)
  std::optional<double> allAverage;      // (cards * won + avg * lost) / (won + lost)
  std::optional<double> allAverageVegas; // 5 * allAverage - cards
  std::optional<int> hiScore;            // best losing score, when a deal was lost
  std::optional<int> hiScoreVegas;       // 5 * hiScore - cards
  std::optional<double> avgScore;        // mean losing score, when a deal was lost
  std::optional<double> avgScoreVegas;   // 5 * avgScore - cards
  bool streakInProgress = false;         // current >= longest and current != 0
};
StatsFigures statsFigures(const StatsRecord& record, int cards);

class Statistics {
 public:
  using Clock = std::function<QDate()>;

  // iniPath: the settings file, as the application controller names it.
  explicit Statistics(std::string iniPath);

  // Records one deal in section: won, or lost with score. Nothing is recorded
  // (and false answered) when moveCount is below countsForConfirm or the section
  // is empty. Answers true when the deal was recorded.
  bool recordDeal(const std::string& section, bool won, int score, int moveCount, int countsForConfirm) const;

  // The running Vegas dollar total of section for a game whose stake is
  // winningScore: each won deal nets 4 x stake, the lost deals together net
  // their count x (5 x mean losing score - stake); rounded half away from zero.
  int vegasScore(const std::string& section, int winningScore) const;

  // The stored figures of section.
  StatsRecord read(const std::string& section) const;

  // Deletes the eight keys in every section of entry index (see
  // statsSectionsToClear); section headers stay. Nothing for a bad index.
  void clear(int index) const;

  // Today's local date, through the clock (tests replace it).
  static QDate today();
  // Replaces the clock for the whole process; an empty function restores the
  // system clock.
  static void setClock(Clock clock);

  // date in the localized format for "%b %d %Y": English month abbreviation,
  // two-digit day, four-digit year ("Mar 05 2024"), whatever the locale.
  static std::string formatStreakDate(const QDate& date);

 private:
  std::string iniPath_;
};
