#pragma once
// The fixture of the framework tests: no waits, no sounds, single-letter keys
// on, and helpers that open, close and destroy test games.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <string>

#include "framework/SavedGameFile.h"
#include "framework/Statistics.h"
#include "platform/Wait.h"
#include "settings/IniStore.h"
#include "settings/Preferences.h"
#include "settings/SupportFolder.h"
#include "tests/framework/TestGame.h"
#include "tests/support/GameTestSupport.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

class FrameworkTest : public ::testing::Test {
 protected:
  static constexpr unsigned kDealSeed = 20261219;

  void SetUp() override {
    // No waits; CARDOLINO_TEST_TIME_SCALE (such as 0.05) runs the flights
    // and waits at a real, shortened pace instead.
    const char* scale = std::getenv("CARDOLINO_TEST_TIME_SCALE");
    platform::setTimeScale(scale ? std::atof(scale) : 0);
    InputState::resetForTesting();
    // Every run plays the same deals: the clock's seed first, then ours.
    CardPile::initialize();
    srandom(kDealSeed);
    prefs = Preferences::sharedPreferences();
    prefs->setDoSound(false);
    prefs->setCommandKey(false);
    prefs->setDoAnimation(true);
    prefs->setVegasScoring(false);
    SupportFolder::sharedController()->createSupportFolder();
    host = std::make_unique<FakeHost>();
    gametest::forgetSavedState(host->iniPath, {"Test Game"});
  }

  void TearDown() override {
    platform::setWaitHook(nullptr);
    platform::setHurry(false);
    gametest::releaseGames(opened);
  }

  template <class G = TestGame>
  G* openGame() {
    return gametest::openGame<G>(host.get(), opened);
  }

  // Runs what the event loop has queued (held-back closes included).
  static void runPending() { gametest::runPending(); }
  // Runs the event loop until pred holds. The bound of real time only ends
  // a wait that would never end: a busy machine may take seconds to start
  // the sound system or to run a held-back close.
  template <class Pred>
  static bool waitFor(Pred pred) {
    QElapsedTimer clock;
    clock.start();
    while (!pred() && clock.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return pred();
  }
  static void flushDeletes() { gametest::flushDeletes(); }

  static void press(GameWindowController* game, const QString& text) { gametest::pressKey(game, text); }

  static QPushButton* sheetButton(QMessageBox* sheet, const QString& text) {
    return qobject_cast<QPushButton*>(gametest::buttonTitled(sheet, text));
  }

  StatsRecord stats(const char* section) const { return Statistics(host->iniFile()).read(section); }

  std::string readPreference(const char* key) const {
    return gametest::readIniString(host->iniFile(), Preferences::kSection, key);
  }
  void writePreference(const char* key, const char* value) const {
    gametest::writeIniString(host->iniFile(), Preferences::kSection, key, value);
  }

  Preferences* prefs = nullptr;
  std::unique_ptr<FakeHost> host;
  std::vector<QPointer<GameWindowController>> opened;
};
