#pragma once
// Shared pieces of the application shell tests: a settings file of known
// content in the test's home folder, the settings object reading it, waits
// turned off, and a host that answers the settings file path.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QString>
#include <QWidget>
#include <string>

#include "framework/Games.h"
#include "platform/Wait.h"
#include "settings/IniStore.h"
#include "settings/Preferences.h"
#include "tests/support/TestEnvironment.h"

namespace apptest {

// Like the application controller, a QObject first and a GameHost second, so
// the host's address differs from the object's.
class FakeHost : public QObject, public GameHost {
 public:
  explicit FakeHost(const QString& path) : path_(path.toUtf8()) {}
  const char* iniFile() const override { return path_.constData(); }
  QString browserHelpPath() const override { return {}; }
  void showStatsFromGameWindow(const QString&) override {}
  void currentGameClosed() override {}

 private:
  QByteArray path_;
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTimeScale(0);
    dir = testenv::homeFolder() + "/shell-test";
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    path = dir + "/com.vantorel.cardolino.ini";
    Preferences::setScreenSizeForTesting(QSize(1440, 900));
  }
  void TearDown() override {
    Preferences::resetSharedForTesting();
    Preferences::setScreenSizeForTesting(QSize());
    platform::setTimeScale(1);
  }

  // Writes the settings file and has the settings object read it.
  void settings(const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(text), text.size());
    f.close();
    Preferences::setIniFilePath(path);
    Preferences::resetSharedForTesting();
  }
  std::string readString(const char* section, const char* key) const {
    const QByteArray p = path.toUtf8();
    OpenIniFile(p.constData());
    std::string value = ReadString(section, key, "<missing>");
    CloseIniFile();
    return value;
  }
  int readInt(const char* section, const char* key, int def = -999) const {
    const QByteArray p = path.toUtf8();
    OpenIniFile(p.constData());
    int value = ReadInt(section, key, def);
    CloseIniFile();
    return value;
  }

  QString dir;
  QString path;
};

}  // namespace apptest
