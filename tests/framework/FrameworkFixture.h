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
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No waits; CARDOLINO_TEST_TIME_SCALE (such as 0.05) runs the flights
    // and waits at a real, shortened pace instead.
    const char* scale = std::getenv("CARDOLINO_TEST_TIME_SCALE");
    platform::setTimeScale(scale ? std::atof(scale) : 0);
    CardPileView::resetMouseStateForTesting();
    prefs = Preferences::sharedPreferences();
    prefs->setDoSound(false);
    prefs->setCommandKey(false);
    prefs->setDoAnimation(true);
    prefs->setVegasScoring(false);
    SupportFolder::sharedController()->createSupportFolder();
    host = std::make_unique<FakeHost>();
    // A clean slate when the tests share one process.
    QFile::remove(QString::fromUtf8(host->iniPath));
    SavedGameFile::remove("Test Game");
    QSettings().remove("WindowFrames");
  }

  void TearDown() override {
    flushDeletes();
    for (auto& game : opened) delete game.data();
    opened.clear();
  }

  template <class G = TestGame>
  G* openGame() {
    auto* game = new G();
    if (!game->initFrom(host.get())) {
      delete game;
      return nullptr;
    }
    opened.push_back(game);
    return game;
  }

  // Runs what the event loop has queued (held-back closes included).
  static void runPending() {
    for (int i = 0; i < 20; ++i) platform::runEventLoopFor(0.001);
    QCoreApplication::processEvents();
  }
  // Runs the event loop until pred holds (at most a second of real time).
  template <class Pred>
  static bool waitFor(Pred pred) {
    QElapsedTimer clock;
    clock.start();
    while (!pred() && clock.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return pred();
  }
  static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  static void press(GameWindowController* game, const QString& text) {
    QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(game->window(), &event);
  }

  static QPushButton* sheetButton(QMessageBox* sheet, const QString& text) {
    for (QAbstractButton* button : sheet->buttons()) {
      if (button->text() == text) return qobject_cast<QPushButton*>(button);
    }
    return nullptr;
  }

  StatsRecord stats(const char* section) const { return Statistics(host->iniFile()).read(section); }

  std::string readPreference(const char* key) const {
    OpenIniFile(host->iniFile());
    std::string value = ReadString(Preferences::kSection, key, "<none>");
    CloseIniFile();
    return value;
  }
  void writePreference(const char* key, const char* value) const {
    OpenIniFile(host->iniFile());
    WriteString(Preferences::kSection, key, value);
    WriteIniFile(host->iniFile());
    CloseIniFile();
  }

  Preferences* prefs = nullptr;
  std::unique_ptr<FakeHost> host;
  std::vector<QPointer<GameWindowController>> opened;
};
