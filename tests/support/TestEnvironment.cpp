#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <unistd.h>

namespace testenv {
namespace {
QString g_home;
}

QString homeFolder() { return g_home; }

namespace {

// Drops every variable of the caller's whose name starts with one of these.
void unsetStartingWith(std::initializer_list<const char*> prefixes) {
  QList<QByteArray> names;
  for (char** entry = environ; *entry; ++entry) {
    const QByteArray variable(*entry);
    for (const char* prefix : prefixes)
      if (variable.startsWith(prefix)) names << variable.left(variable.indexOf('='));
  }
  for (const QByteArray& name : names) unsetenv(name.constData());
}

// The media backend loads GStreamer plugins, and which it finds (an OpenAL
// or JACK sink another program installed, say) changes what it does and
// what the sanitizers see. So it sees the plugins of the packages the set-up
// script names and no others: the folder the build linked them in, with a
// registry of this process's own. No other GST_ variable of the caller's
// (plugin folders, scanner, debug output) reaches it.
void isolateGStreamer() {
  unsetStartingWith({"GST_"});
  const QByteArray folder(CARDOLINO_TEST_GSTREAMER);
  if (folder.isEmpty()) return;  // the build found no fixed set (see tests/CMakeLists.txt)
  const QByteArray plugins = folder + "/plugins";
  const QByteArray registry = (g_home + "/.cache/gstreamer-registry.bin").toLocal8Bit();
  setenv("GST_PLUGIN_SYSTEM_PATH", plugins.constData(), 1);
  setenv("GST_PLUGIN_SYSTEM_PATH_1_0", plugins.constData(), 1);
  setenv("GST_REGISTRY", registry.constData(), 1);
  setenv("GST_REGISTRY_1_0", registry.constData(), 1);
}

// Qt's plugins come from the one folder the test build's qt.conf names (the
// plugins of the packages the set-up script names), so a platform theme,
// style or image format another program installed cannot change what is
// painted. The caller's variables that add plugin folders or pick a theme,
// a style or a media backend would undo that.
void isolateQtPlugins() {
  for (const char* name :
       {"QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_MEDIA_BACKEND"})
    unsetenv(name);
}

// Qt's audio and GStreamer's sinks would play to the user's own sound server
// or card. None of the caller's sound server or ALSA variables reaches them;
// PulseAudio is named a server in this process's own runtime folder, where
// none runs (named, it neither looks elsewhere nor starts one), and JACK a
// server name no server has (its servers are found outside the runtime
// folder). So no device is found, as on a machine without sound.
void isolateSound() {
  unsetStartingWith({"PULSE_", "JACK_", "PIPEWIRE_", "ALSA_"});
  setenv("PULSE_SERVER", ("unix:" + g_home + "/.runtime/pulse/native").toLocal8Bit().constData(), 1);
  setenv("JACK_DEFAULT_SERVER", "cardolino-tests", 1);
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
  isolateQtPlugins();
  isolateSound();
}

void cleanupHome() {
  if (!g_home.isEmpty()) QDir(g_home).removeRecursively();
  g_home.clear();
}

}  // namespace testenv
