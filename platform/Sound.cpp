#include "platform/Sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <cstdio>

namespace platform {
namespace {

bool g_tried = false;
SoundSystem* g_system = nullptr;

// Beside the program (a build tree), else in lib/cardolino beside its bin/
// (an installed program).
QString modulePath() {
  const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
  const QString name = QStringLiteral("cardolino-sound.so");
  const QString beside = QDir(exeDir).filePath(name);
  if (QFileInfo::exists(beside)) return beside;
  const QString installed = QDir::cleanPath(exeDir + QStringLiteral("/../lib/cardolino/") + name);
  if (QFileInfo::exists(installed)) return installed;
  return beside;
}

}  // namespace

SoundSystem* soundSystem() {
  if (g_tried) return g_system;
  g_tried = true;
  QLibrary module(modulePath());
  using Entry = SoundSystem* (*)();
  auto entry = module.load() ? reinterpret_cast<Entry>(module.resolve("cardolinoSoundSystem")) : nullptr;
  if (!entry) {
    std::fprintf(stderr, "Cardolino: the sound module could not be loaded (%s); no sound plays.\n",
                 QFile::encodeName(module.errorString()).constData());
    return nullptr;
  }
  // The module stays loaded for the life of the program.
  g_system = entry();
  return g_system;
}

bool haveAudioDevice() {
  SoundSystem* system = soundSystem();
  return system && system->haveAudioDevice();
}


}  // namespace platform
