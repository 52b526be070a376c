#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace testenv {
namespace {
QString g_home;
}

QString homeFolder() { return g_home; }

namespace {

// The media backend loads GStreamer plugins, and which it finds (an OpenAL
// or JACK sink another program installed, say) changes what it does and
// what the sanitizers see. So it sees the plugins of the packages the set-up
// script names and no others: the folder the build linked them in, with a
// registry of this process's own. No other GST_ variable of the caller's
// (plugin folders, scanner, debug output) reaches it.
void isolateGStreamer() {
  QList<QByteArray> names;
  for (char** entry = environ; *entry; ++entry) {
    const QByteArray variable(*entry);
    if (variable.startsWith("GST_")) names << variable.left(variable.indexOf('='));
  }
  for (const QByteArray& name : names) unsetenv(name.constData());
  const QByteArray folder(CARDOLINO_TEST_GSTREAMER);
  if (folder.isEmpty()) return;  // the build found no fixed set (see tests/CMakeLists.txt)
  const QByteArray plugins = folder + "/plugins";
  const QByteArray registry = (g_home + "/.cache/gstreamer-registry.bin").toLocal8Bit();
  setenv("GST_PLUGIN_SYSTEM_PATH", plugins.constData(), 1);
  setenv("GST_PLUGIN_SYSTEM_PATH_1_0", plugins.constData(), 1);
  setenv("GST_REGISTRY", registry.constData(), 1);
  setenv("GST_REGISTRY_1_0", registry.constData(), 1);
}

}  // namespace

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
  isolateGStreamer();
}

void cleanupHome() {
  if (!g_home.isEmpty()) QDir(g_home).removeRecursively();
  g_home.clear();
}

}  // namespace testenv
