#pragma once
// What the game benchmarks share: a home folder of their own for the
// settings file and the saved games, and a host that answers the games.
#include <QByteArray>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/Games.h"
#include "settings/Preferences.h"

namespace benchsupport {

// The settings file and the saved games go to a folder of their own, made
// before the program's folders are first looked up (make one as a static
// object).
struct PrivateHome {
  std::string path;
  PrivateHome() {
    char pattern[] = "/tmp/cardolino-bench-XXXXXX";
    if (const char* made = mkdtemp(pattern)) {
      path = made;
      setenv("HOME", made, 1);
      setenv("XDG_CONFIG_HOME", (path + "/config").c_str(), 1);
      setenv("XDG_DATA_HOME", (path + "/data").c_str(), 1);
      std::filesystem::create_directories(path + "/config");
      std::filesystem::create_directories(path + "/data");
    }
  }
  ~PrivateHome() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  PrivateHome(const PrivateHome&) = delete;
  PrivateHome& operator=(const PrivateHome&) = delete;
};

class BenchHost : public GameHost {
 public:
  BenchHost() : path(Preferences::sharedPreferences()->iniFilePathBytes()) {}
  const char* iniFile() const override { return path.constData(); }
  QString browserHelpPath() const override { return QString(); }
  void showStatsFromGameWindow(const QString&) override {}
  void currentGameClosed() override {}
  QByteArray path;
};

}  // namespace benchsupport
