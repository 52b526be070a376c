#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace testenv {
namespace {
QString g_home;
}

QString homeFolder() { return g_home; }

void isolateHome() {
  std::string pattern = (QDir::tempPath() + "/cardolino-test-XXXXXX").toStdString();
  char* made = mkdtemp(pattern.data());
  if (!made) std::abort();
  g_home = QString::fromLocal8Bit(made);
  auto set = [](const char* name, const QString& path) {
    QDir().mkpath(path);
    setenv(name, path.toLocal8Bit().constData(), 1);
  };
  set("HOME", g_home);
  set("XDG_CONFIG_HOME", g_home + "/.config");
  set("XDG_DATA_HOME", g_home + "/.local/share");
  set("XDG_CACHE_HOME", g_home + "/.cache");
  set("XDG_RUNTIME_DIR", g_home + "/.runtime");
  QFile::setPermissions(g_home + "/.runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void cleanupHome() {
  if (!g_home.isEmpty()) QDir(g_home).removeRecursively();
  g_home.clear();
}

}  // namespace testenv
