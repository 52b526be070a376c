// One access to a settings file of realistic size ("Preferences" with 40 keys
// and 39 statistics sections of 8 keys): open, read, write one key, write back
// and close. The in-memory part is measured apart from the file write, and the
// whole round trip both on a memory file system and on the settings folder's
// own disk (with its flush).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "platform/Files.h"
#include "settings/IniStore.h"

namespace {

// These 39 names, with 8 keys each, give 312 keys beside the 40 in "Preferences". The benchmarks
// work on "SpiderChallenging", which must stay in this list because readAndChange takes a missing
// value for a failed read.
const char* const kStatsSections[] = {
    "Aces Up", "Australian Patience", "Baker's Dozen", "Baker's Game", "Beleaguered Castle", "Canfield",
    "Double Klondike", "Double Scorpion", "Double Yukon", "Eight Off", "Flower Garden", "Forty Thieves",
    "FreeCell", "Giza", "Golf", "Indian Patience", "Klondike", "La Belle Lucie", "Montana", "Nestor",
    "Pyramid", "Pyramid Golf", "Queen of Italy", "Russian Solitaire", "Scorpion", "Scorpion II",
    "Sea Towers", "Simple Simon", "Spider", "Yukon", "CanfieldDrawOne", "CanfieldDrawThree",
    "DblKlondikeDrawOne", "DblKlondikeDrawThree", "KlondikeDrawOne", "KlondikeDrawThree", "SpiderEasy",
    "SpiderMedium", "SpiderChallenging"};

// The numbered settings run from Setting0=0 to Setting35=245. These 36 and the four named keys
// below make the 40 of "Preferences", so the loop bound here and the one in BM_ReadAllPreferences
// belong together.
std::string settingsText() {
  std::string text = "[Preferences]\n";
  for (int i = 0; i < 36; ++i) text += "Setting" + std::to_string(i) + "=" + std::to_string(i * 7) + "\n";
  text += "CustomBack=/home/player/Pictures/my card back.png\n";
  text += "Volume=8.0000000000E-01\nLastGame=Klondike\nCurrentTip=4\n";
  for (const char* s : kStatsSections) {
    text += std::string("[") + s + "]\n";
    text += "GamesAttempted=120\nGamesWon=47\nLastGame=1\nCurrentStreak=2\nLongestStreak=6\n";
    text += "LongestStreakDate=Mar 14 2024\nAvgScore=3.1250000000E+01\nHiScore=52\n";
  }
  return text;
}

// Called before the timed loop, so building and writing the file is not measured. Each benchmark
// run starts again from the same content, with GamesAttempted at 120.
std::string makeFile(const QString& folder) {
  QDir().mkpath(folder);
  std::string path = (folder + "/com.vantorel.cardolino.ini").toStdString();
  std::string text = settingsText();
  platform::replaceFile(QString::fromStdString(path), QByteArray(text.data(), qsizetype(text.size())));
  return path;
}

// The process id keeps two runs at once out of each other's folder in /dev/shm. It is constant
// within a process, so the clean-up call after a loop names the same folder as the setup call.
QString memoryFolder() {
  return access("/dev/shm", W_OK) == 0 ? QStringLiteral("/dev/shm/cardolino-bench-%1").arg(getpid())
                                       : QDir::tempPath() + "/cardolino-bench";
}

// The operation a game makes when a deal ends: read its statistics, change one.
void readAndChange(benchmark::State& state) {
  // The generated file holds 120 and later writes only raise it, so a 0 can only be the default
  // and shows that the file or section was not read.
  int n = ReadInt("SpiderChallenging", "GamesAttempted", 0);
  benchmark::DoNotOptimize(ReadInt("SpiderChallenging", "GamesWon", 0));
  benchmark::DoNotOptimize(ReadDouble("SpiderChallenging", "AvgScore", 0));
  benchmark::DoNotOptimize(ReadString("SpiderChallenging", "LongestStreakDate", ""));
  WriteInt("SpiderChallenging", "GamesAttempted", n + 1);
  if (n == 0) state.SkipWithError("settings file not read");
}

// The change is never written back, so each pass opens the same file and turns 120 into 121 in
// memory.
void BM_RoundTripInMemory(benchmark::State& state) {
  std::string path = makeFile(memoryFolder());
  for (auto _ : state) {
    OpenIniFile(path.c_str());
    readAndChange(state);
    // Producing the full text stands in for the write, and DoNotOptimize keeps the compiler from
    // discarding the result.
    benchmark::DoNotOptimize(IniFileText());
    CloseIniFile();
  }
  QDir(memoryFolder()).removeRecursively();
}
BENCHMARK(BM_RoundTripInMemory)->Unit(benchmark::kMicrosecond);

void BM_ReadAllPreferences(benchmark::State& state) {
  std::string path = makeFile(memoryFolder());
  for (auto _ : state) {
    OpenIniFile(path.c_str());
    for (int i = 0; i < 36; ++i) {
      // The key is built inside the timed loop, so its small cost is part of the result.
      std::string key = "Setting" + std::to_string(i);
      benchmark::DoNotOptimize(ReadInt("Preferences", key.c_str(), 0));
    }
    benchmark::DoNotOptimize(ReadString("Preferences", "CustomBack", ""));
    benchmark::DoNotOptimize(ReadDouble("Preferences", "Volume", 0.8));
    CloseIniFile();
  }
  QDir(memoryFolder()).removeRecursively();
}
BENCHMARK(BM_ReadAllPreferences)->Unit(benchmark::kMicrosecond);

void BM_RoundTripWrittenToMemoryFileSystem(benchmark::State& state) {
  std::string path = makeFile(memoryFolder());
  for (auto _ : state) {
    OpenIniFile(path.c_str());
    readAndChange(state);
    // The next pass reads what this one wrote, so the count climbs 120, 121, 122 and the file
    // differs every time.
    if (!WriteIniFile(path.c_str())) state.SkipWithError("write failed");
    CloseIniFile();
  }
  QDir(memoryFolder()).removeRecursively();
}
BENCHMARK(BM_RoundTripWrittenToMemoryFileSystem)->Unit(benchmark::kMicrosecond);

void BM_RoundTripWrittenToDisk(benchmark::State& state) {
  // The benchmark has its own subfolder here, because the recursive removal at the end would
  // otherwise take other programs' settings with it.
  QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/cardolino-bench";
  std::string path = makeFile(folder);
  for (auto _ : state) {
    OpenIniFile(path.c_str());
    readAndChange(state);
    if (!WriteIniFile(path.c_str())) state.SkipWithError("write failed");
    CloseIniFile();
  }
  QDir(folder).removeRecursively();
}
BENCHMARK(BM_RoundTripWrittenToDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
