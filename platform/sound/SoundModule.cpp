// The sound module (cardolino-sound.so): platform/Sound.h's sound system on
// Qt Multimedia. Loaded by platform::soundSystem() at the first sound, so Qt
// Multimedia and the media framework stay out of the program's start.
#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QStringList>
#include <QUrl>
#include <utility>

#include "platform/Sound.h"

namespace {

// Plays sounds through Qt Multimedia: short effects and media files each get a wrapper with the
// same interface, handed out by one sound system that the exported function returns. In both
// wrappers play() marks a play as pending, Qt's stop signal clears the mark, and an error takes it
// and passes it to the failure handler. The check for media files looks for the backend plugin and
// GStreamer's elements without making a player, and a caller needs its yes before asking for a
// media file sound.
class EffectSound : public platform::Sound {
 public:
  explicit EffectSound(const QString& path) {
    QObject::connect(&effect_, &QSoundEffect::statusChanged, &effect_, [this] {
      if (effect_.status() != QSoundEffect::Error) return;
      // The mark is cleared before the handler runs, so a handler that calls play() again keeps
      // the new mark, and a second error without a new play reports false.
      const bool duringPlay = std::exchange(playPending_, false);
      if (onFailure_) onFailure_(duringPlay);
    });
    QObject::connect(&effect_, &QSoundEffect::playingChanged, &effect_, [this] {
      if (!effect_.isPlaying()) playPending_ = false;
    });
    effect_.setSource(QUrl::fromLocalFile(path));
  }
  void play() override {
    if (effect_.isPlaying()) return;
    // Set before the call, so that an error raised inside play() itself still counts as one during
    // play.
    playPending_ = true;
    effect_.play();
  }
  void stop() override { effect_.stop(); }
  bool isPlaying() const override { return effect_.isPlaying(); }
  State state() const override {
    switch (effect_.status()) {
      case QSoundEffect::Loading:
        return State::Loading;
      case QSoundEffect::Ready:
        return State::Ready;
      // Covers an effect without a source as well as one in error.
      default:
        return State::Failed;
    }
  }
  void setVolume(float volume) override { effect_.setVolume(volume); }
  // Only stores the handler: an error signalled earlier is not reported again, but state() tells
  // of it.
  void setFailureHandler(std::function<void(bool)> handler) override { onFailure_ = std::move(handler); }

 private:
  QSoundEffect effect_;
  bool playPending_ = false;
  std::function<void(bool)> onFailure_;
};

class MediaFileSound : public platform::Sound {
 public:
  explicit MediaFileSound(const QString& path) {
    player_.setAudioOutput(&output_);
    QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_, [this] {
      // Set before the handler runs, so state() already answers Failed there; nothing clears it
      // afterwards.
      failed_ = true;
      const bool duringPlay = std::exchange(playPending_, false);
      if (onFailure_) onFailure_(duringPlay);
    });
    QObject::connect(&player_, &QMediaPlayer::playbackStateChanged, &player_,
                     [this](QMediaPlayer::PlaybackState state) {
                       // A pause leaves the mark set, since the play has not ended.
                       if (state == QMediaPlayer::StoppedState) playPending_ = false;
                     });
    // With an empty path the status stays NoMedia, which state() reports as Failed.
    if (!path.isEmpty()) player_.setSource(QUrl::fromLocalFile(path));
  }
  void play() override {
    if (player_.playbackState() == QMediaPlayer::PlayingState) return;
    playPending_ = true;
    // A paused player would otherwise go on from where it was.
    player_.setPosition(0);
    player_.play();
  }
  void stop() override { player_.stop(); }
  bool isPlaying() const override { return player_.playbackState() == QMediaPlayer::PlayingState; }
  State state() const override {
    if (failed_) return State::Failed;
    switch (player_.mediaStatus()) {
      case QMediaPlayer::LoadingMedia:
        return State::Loading;
      case QMediaPlayer::InvalidMedia:
      case QMediaPlayer::NoMedia:
        return State::Failed;
      default:
        // Includes the end of the media: a sound that has played through is Ready again.
        return State::Ready;
    }
  }
  void setVolume(float volume) override { output_.setVolume(volume); }
  void setFailureHandler(std::function<void(bool)> handler) override { onFailure_ = std::move(handler); }

 private:
  // Declared before player_ and so destroyed after it, because the player points to this output.
  QAudioOutput output_;
  QMediaPlayer player_;
  bool failed_ = false;
  bool playPending_ = false;
  std::function<void(bool)> onFailure_;
};

// Qt's GStreamer media backend builds every player from GStreamer elements
// and does not check that it got them: without GStreamer's base plugins its
// player's constructor dereferences a null element. So before a player is
// made GStreamer itself is asked for each element the backend's player and
// audio output are built from (GStreamer is opened at run time: the backend
// loads the same library, and without it there is no backend either).
bool checkMediaPlayer(QString* reason) {
  QString backend = qEnvironmentVariable("QT_MEDIA_BACKEND");
  if (backend.isEmpty()) backend = QStringLiteral("gstreamer");
  bool havePlugin = false;
  // With the backend "ffmpeg" this gives multimedia/libffmpegmediaplugin.so, looked for under each
  // of Qt's library folders.
  const QString file = QStringLiteral("multimedia/lib%1mediaplugin.so").arg(backend);
  for (const QString& folder : QCoreApplication::libraryPaths())
    if (QFileInfo(QDir(folder).filePath(file)).isFile()) havePlugin = true;
  if (!havePlugin) {
    *reason = QStringLiteral("Qt's %1 media backend is not installed").arg(backend);
    return false;
  }
  if (backend != QLatin1String("gstreamer")) return true;
  // Version 0 asks for libgstreamer-1.0.so.0, the name present without the development package.
  QLibrary gst(QStringLiteral("gstreamer-1.0"), 0);
  using InitCheck = int (*)(int*, char***, void**);
  using FactoryFind = void* (*)(const char*);
  using Unref = void (*)(void*);
  auto initCheck = gst.load() ? reinterpret_cast<InitCheck>(gst.resolve("gst_init_check")) : nullptr;
  auto factoryFind = initCheck ? reinterpret_cast<FactoryFind>(gst.resolve("gst_element_factory_find")) : nullptr;
  auto unref = factoryFind ? reinterpret_cast<Unref>(gst.resolve("gst_object_unref")) : nullptr;
  // Each pointer is null when the one before it is, so this one test covers the library and all
  // three functions.
  if (!unref) {
    *reason = QStringLiteral("GStreamer is not installed");
    return false;
  }
  // Must come before the first factory lookup, which needs GStreamer initialised; unlike gst_init,
  // this call returns on failure instead of ending the program.
  if (!initCheck(nullptr, nullptr, nullptr)) {
    *reason = QStringLiteral("GStreamer could not be started");
    return false;
  }
  static const char* const elements[] = {"input-selector", "queue",        "identity",     "fakesink",
                                         "decodebin",      "uridecodebin", "videoconvert", "videoscale",
                                         "audioconvert",   "audioresample", "volume",      "autoaudiosink"};
  // Collects all the gaps for one message: without queue and volume it reads "elements queue,
  // volume".
  QStringList missing;
  for (const char* element : elements) {
    // A found factory comes with a reference that has to be given back; no element is created.
    if (void* factory = factoryFind(element))
      unref(factory);
    else
      missing << QString::fromLatin1(element);
  }
  // The library stays loaded: GStreamer keeps its state for the backend.
  if (missing.isEmpty()) return true;
  *reason = QStringLiteral("GStreamer lacks the element%1 %2 (gstreamer1.0-plugins-base and "
                           "gstreamer1.0-plugins-good hold them)")
                .arg(missing.size() == 1 ? QString() : QStringLiteral("s"), missing.join(QStringLiteral(", ")));
  return false;
}

class MultimediaSoundSystem : public platform::SoundSystem {
 public:
  bool haveAudioDevice() override { return !QMediaDevices::defaultAudioOutput().isNull(); }
  std::unique_ptr<platform::Sound> makeEffect(const QString& path) override {
    return std::make_unique<EffectSound>(path);
  }
  bool canPlayMediaFiles(QString* why) override {
    if (!checked_) {
      checked_ = true;
      available_ = checkMediaPlayer(&reason_);
    }
    // Also written on success, when the reason is empty, so the caller's old text does not
    // survive.
    if (why) *why = reason_;
    return available_;
  }
  std::unique_ptr<platform::Sound> makeMediaFile(const QString& path) override {
    return std::make_unique<MediaFileSound>(path);
  }

 private:
  bool checked_ = false;
  bool available_ = false;
  QString reason_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) platform::SoundSystem* cardolinoSoundSystem() {
  // Held by pointer and never deleted, so no destructor runs for it at program exit.
  static MultimediaSoundSystem* system = new MultimediaSoundSystem;
  return system;
}
