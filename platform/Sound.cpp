/*
 * Loads the sound module on the first request for the sound system and hands out the object its
 * entry function returns. If the library or that function cannot be found, a silent implementation
 * of the same interface takes its place. The outcome is kept in globals, so later calls repeat
 * neither the load nor the message.
 */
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

// Without the module: no device, sounds that never load, nothing played.
class SilentSound : public Sound {
 public:
  void play() override {}
  void stop() override {}
  bool isPlaying() const override { return false; }
  State state() const override { return State::Failed; }
  void setVolume(float) override {}
  // The handler is dropped and never called; failure shows only through state().
  void setFailureHandler(std::function<void(bool)>) override {}
};

class SilentSoundSystem : public SoundSystem {
 public:
  bool haveAudioDevice() override { return false; }
  std::unique_ptr<Sound> makeEffect(const QString&) override { return std::make_unique<SilentSound>(); }
  bool canPlayMediaFiles(QString* why) override {
    if (why) *why = QStringLiteral("the sound module is missing");
    return false;
  }
  std::unique_ptr<Sound> makeMediaFile(const QString&) override { return std::make_unique<SilentSound>(); }
};

// Beside the program (a build tree), else in lib/cardolino beside its bin/
// (an installed program).
QString modulePath() {
  const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
  const QString name = QStringLiteral("cardolino-sound.so");
  const QString beside = QDir(exeDir).filePath(name);
  if (QFileInfo::exists(beside)) return beside;
  // With exeDir /usr/bin this gives /usr/lib/cardolino/cardolino-sound.so.
  const QString installed = QDir::cleanPath(exeDir + QStringLiteral("/../lib/cardolino/") + name);
  if (QFileInfo::exists(installed)) return installed;
  // Neither file exists: the load then fails on this path, which leads to the silent system.
  return beside;
}

}  // namespace

SoundSystem* soundSystem() {
  if (g_tried) return g_system;
  g_tried = true;
  // Destroying this local QLibrary does not unload the library, so the entry's code stays valid
  // after the return.
  QLibrary module(modulePath());
  using Entry = SoundSystem* (*)();
  // Looked up by its exact name, so the module must export it with C linkage.
  auto entry = module.load() ? reinterpret_cast<Entry>(module.resolve("cardolinoSoundSystem")) : nullptr;
  if (!entry) {
    std::fprintf(stderr, "Cardolino: the sound module could not be loaded (%s); no sound plays.\n",
                 QFile::encodeName(module.errorString()).constData());
    static SilentSoundSystem silent;
    g_system = &silent;
    return g_system;
  }
  // The module stays loaded for the life of the program.
  g_system = entry();
  return g_system;
}

bool haveAudioDevice() { return soundSystem()->haveAudioDevice(); }

}  // namespace platform
