#include "settings/SoundManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMimeDatabase>
#include <cstdio>

#include "platform/Bundle.h"
#include "platform/Sound.h"
#include "platform/Wait.h"
#include "settings/Preferences.h"

// One loaded sound: a bundle sound effect, or the custom startup file played
// through the media player (with the bundle's "Open" as its fallback).
class SoundPlayer {
 public:
  explicit SoundPlayer(QString name) : name_(std::move(name)) {}
  virtual ~SoundPlayer() = default;
  const QString& name() const { return name_; }
  // Starts the sound from the beginning unless it is playing already.
  virtual void play() = 0;
  // playAndWait polls isLoading and then isPlaying, so a player that has failed must answer false
  // to both, or answer for its fallback; otherwise the caller waits until the time limit.
  virtual bool isPlaying() const = 0;
  virtual bool isLoading() const = 0;
  virtual void setVolume(float volume) = 0;

 private:
  QString name_;
};

// A playlist or a text file could make the media framework fetch other
// locations; the custom startup sound is only ever opened as a sound file.
bool isPlainSoundFile(const QString& path) {
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  if (!info.isFile() || !info.isReadable()) return false;
  const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
  if (!type.name().startsWith(QLatin1String("audio/"))) return false;
  // A type may be named audio/ and still be text: the playlist type audio/x-mpegurl derives from
  // text/plain. The parents are therefore tested as well as the name.
  if (type.inherits(QStringLiteral("text/plain")) || type.inherits(QStringLiteral("application/xml"))) return false;
  static const char* const playlists[] = {"audio/x-mpegurl", "audio/mpegurl", "audio/x-scpls", "audio/x-ms-asx",
                                          "audio/x-ms-wax"};
  for (const char* playlist : playlists)
    if (type.name() == QLatin1String(playlist) || type.inherits(QLatin1String(playlist))) return false;
  return true;
}

bool canMakeMediaPlayer(QString* why) { return platform::soundSystem()->canPlayMediaFiles(why); }

namespace {

SoundManager* theManager = nullptr;
// Stays fixed for the life of a manager: an output plugged in later is used only after a new
// manager has been made.
bool g_haveDevice = false;  // found when the manager is made

// Waits never last longer than this, whatever a player reports.
constexpr double kLongestWait = 30.0;

// Seconds since the first call, so only differences between two results mean something. The
// elapsed timer does not follow changes of the system's time of day, which would otherwise stretch
// or cut a wait.
double now() {
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}


// A bundle sound effect.
class EffectPlayer : public SoundPlayer {
 public:
  EffectPlayer(const QString& name, const QString& path) : SoundPlayer(name) {
    // Without an audio device nothing will play: nothing to load either.
    if (g_haveDevice) effect_ = platform::soundSystem()->makeEffect(path);
  }
  void play() override {
    if (effect_) effect_->play();
  }
  bool isPlaying() const override { return effect_ && effect_->isPlaying(); }
  bool isLoading() const override { return effect_ && effect_->state() == platform::Sound::State::Loading; }
  void setVolume(float volume) override {
    if (effect_) effect_->setVolume(volume);
  }

 private:
  std::unique_ptr<platform::Sound> effect_;
};

// The custom startup file, with the bundle's "Open" played in its place once
// the file has failed.
class MediaFilePlayer : public SoundPlayer {
 public:
  MediaFilePlayer(const QString& path, std::unique_ptr<SoundPlayer> fallback)
      : SoundPlayer(QStringLiteral("custom:") + path), fallback_(std::move(fallback)) {
    // The player is made with or without an audio device (so the media
    // framework is set up as it will be used); only with one is the file
    // opened.
    player_ = platform::soundSystem()->makeMediaFile(g_haveDevice ? path : QString());
    player_->setFailureHandler([this](bool duringPlay) {
      if (!failed_) {
        failed_ = true;
        std::fprintf(stderr, "Cardolino: Custom startup sound %s could not be played; using the standard one.\n",
                     name().mid(7).toLocal8Bit().constData());
      }
      // The standard one plays in its place only for a play still under way.
      if (duringPlay && fallback_) fallback_->play();
    });
  }
  void play() override {
    if (failed_ || player_->state() == platform::Sound::State::Failed) {
      if (fallback_) fallback_->play();
      return;
    }
    player_->play();
  }
  bool isPlaying() const override {
    if (failed_) return fallback_ && fallback_->isPlaying();
    return player_->isPlaying();
  }
  bool isLoading() const override {
    if (failed_) return fallback_ && fallback_->isLoading();
    return player_->state() == platform::Sound::State::Loading;
  }
  void setVolume(float volume) override {
    player_->setVolume(volume);
    if (fallback_) fallback_->setVolume(volume);
  }

 private:
  std::unique_ptr<platform::Sound> player_;
  std::unique_ptr<SoundPlayer> fallback_;
  bool failed_ = false;
};

std::unique_ptr<SoundPlayer> bundleSound(const QString& name) {
  const QString path = platform::pathForResource(name, QStringLiteral("wav"));
  // A missing resource gives a null player, which the manager's methods treat as a sound that does
  // not exist.
  if (path.isEmpty()) return nullptr;
  return std::make_unique<EffectPlayer>(name, path);
}

}  // namespace

SoundManager* SoundManager::sharedManager() {
  if (!theManager) theManager = new SoundManager();
  return theManager;
}

void SoundManager::resetSharedForTesting() {
  // The next sharedManager call builds a new manager, which looks for the audio output and reads
  // the startup file setting again.
  delete theManager;
  theManager = nullptr;
}

SoundManager::SoundManager() {
  g_haveDevice = platform::haveAudioDevice();
  Preferences* prefs = Preferences::sharedPreferences();

  shuffleSound = bundleSound(QStringLiteral("Shuffle"));
  dealSound = bundleSound(QStringLiteral("Deal"));
  if (prefs->isSoundEnabled(SoundIndexCustomStartup)) {
    const QString custom = prefs->getStartupSnd();
    QString why;
    if (!custom.isEmpty() && isPlainSoundFile(custom) && !canMakeMediaPlayer(&why)) {
      std::fprintf(stderr, "Cardolino: Custom startup sound %s cannot be played (%s); using the standard one.\n",
                   custom.toLocal8Bit().constData(), why.toLocal8Bit().constData());
    } else if (!custom.isEmpty() && isPlainSoundFile(custom)) {
      openSound = std::make_unique<MediaFilePlayer>(custom, bundleSound(QStringLiteral("Open")));
      customStartup_ = true;
    } else if (!custom.isEmpty()) {
      std::fprintf(stderr, "Cardolino: Custom startup sound %s was not found or is no sound file; using the standard one.\n",
                   custom.toLocal8Bit().constData());
    }
  }
  if (!openSound) openSound = bundleSound(QStringLiteral("Open"));
  jesterSound = bundleSound(QStringLiteral("Jester"));
  stockSound = bundleSound(QStringLiteral("Flip"));
  undoSound = bundleSound(QStringLiteral("Undo"));
  redoSound = bundleSound(QStringLiteral("Redo"));
  autoplaySound = bundleSound(QStringLiteral("Autoplay"));
  restartSound = bundleSound(QStringLiteral("Restart"));
  winSound = bundleSound(QStringLiteral("Win"));
  cardUpSound = bundleSound(QStringLiteral("Cardup"));
  cardDownSound = bundleSound(QStringLiteral("Carddown"));
  boingSound1 = bundleSound(QStringLiteral("Boing1"));
  boingSound2 = bundleSound(QStringLiteral("Boing2"));
  boingSound3 = bundleSound(QStringLiteral("Zap"));

  setVolume(prefs->getVolume());
}

SoundManager::~SoundManager() {
  // Cleared before the wait below: an event handled there that asks for the shared manager gets a
  // new one, not this one on its way out.
  if (theManager == this) theManager = nullptr;
  // A sound released while it is still being loaded is never freed by the
  // loader: let the loads finish first (for a little while at most).
  const double giveUp = now() + 2.0;
  auto loading = [this] {
    // The same fifteen members are listed in setVolume and playerNamed; a sound added to the class
    // has to go into all three lists.
    for (auto* player : {&shuffleSound, &dealSound, &openSound, &jesterSound, &stockSound, &undoSound, &redoSound,
                         &autoplaySound, &restartSound, &winSound, &cardUpSound, &cardDownSound, &boingSound1,
                         &boingSound2, &boingSound3})
      if (*player && (*player)->isLoading()) return true;
    return false;
  };
  // Without an application object there are no events to process and the wait is skipped.
  while (QCoreApplication::instance() && loading() && now() < giveUp) {
    // User input is held back, so no click or key press acts on the game while the manager is
    // being destroyed.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 10);
  }
}

void SoundManager::setVolume(float volume) {
  for (auto* player : {&shuffleSound, &dealSound, &openSound, &jesterSound, &stockSound, &undoSound, &redoSound,
                       &autoplaySound, &restartSound, &winSound, &cardUpSound, &cardDownSound, &boingSound1,
                       &boingSound2, &boingSound3}) {
    if (*player) (*player)->setVolume(volume);
  }
}

SoundPlayer* SoundManager::playerNamed(const QString& name) const {
  for (auto* player : {&shuffleSound, &dealSound, &openSound, &jesterSound, &stockSound, &undoSound, &redoSound,
                       &autoplaySound, &restartSound, &winSound, &cardUpSound, &cardDownSound, &boingSound1,
                       &boingSound2, &boingSound3}) {
    // The pointer stays owned by the manager and is valid only as long as the manager lives.
    if (*player && (*player)->name() == name) return player->get();
  }
  return nullptr;
}

bool SoundManager::hasSoundForTesting(const QString& name) const {
  // A custom startup sound sits in openSound under the name "custom:" plus its path, so a search
  // for "Open" would not find it; the slot itself is tested instead.
  if (name == QLatin1String("Open")) return openSound != nullptr;
  return playerNamed(name) != nullptr;
}

void SoundManager::start(SoundPlayer* player) {
  // Logged before the test for a device, so the log is the same on a machine without audio output.
  // The player must not be null; the callers see to that.
  playLog_.append(player->name());
  if (g_haveDevice) player->play();
}

void SoundManager::play(SoundPlayer* player, int soundIndex) {
  // A missing or switched-off sound returns here and so leaves no entry in the log.
  if (!player || !Preferences::sharedPreferences()->isSoundEnabled(soundIndex)) return;
  start(player);
}

// Starts the sound, then runs the event loop in steps until it has loaded and ended. Other events
// are handled meanwhile, so game code may run before this returns and callers must not rely on
// unchanged state.
void SoundManager::playAndWait(SoundPlayer* player, int soundIndex, double step) {
  if (!player || !Preferences::sharedPreferences()->isSoundEnabled(soundIndex)) return;
  start(player);
  // Without a device nothing plays; with waits scaled to nothing there is
  // nothing to wait for.
  if (!g_haveDevice || platform::timeScale() <= 0) return;
  // One limit covers both loops: after 10 seconds of loading, 20 remain for playing.
  const double giveUp = now() + kLongestWait;
  // A sound still loading has not started yet: wait for it first.
  // A wait cut short (the game is closing) waits no more.
  while (player->isLoading() && now() < giveUp) {
    // Holds the time at which the current step is due to end: at 5.0 with a step of 0.2 it is 5.2.
    limit = now() + step;
    ++waitSteps_;
    if (!platform::runEventLoopFor(step)) return;
  }
  // The state is looked at only between steps. If each step lasts its full 0.2 s, a sound of 0.5 s
  // is waited for in three steps, about 0.6 s.
  while (player->isPlaying() && now() < giveUp) {
    limit = now() + step;
    ++waitSteps_;
    if (!platform::runEventLoopFor(step)) return;
  }
}

// ---- Players that return at once ----

void SoundManager::playDealSound() { play(dealSound.get(), SoundIndexDeal); }
void SoundManager::playOpenSound() { play(openSound.get(), SoundIndexStartup); }
void SoundManager::playJesterSound() {
  // Asks only the general sound switch, as no sound index is checked for this one; hence it does
  // not go through play.
  if (jesterSound && Preferences::sharedPreferences()->getDoSound()) start(jesterSound.get());
}
void SoundManager::playStockSound() { play(stockSound.get(), SoundIndexStock); }
void SoundManager::playUndoSound() { play(undoSound.get(), SoundIndexUndo); }
void SoundManager::playRedoSound() { play(redoSound.get(), SoundIndexRedo); }
void SoundManager::asyncPlayAutoplaySound() { play(autoplaySound.get(), SoundIndexAutoplay); }
void SoundManager::playWinSound() { play(winSound.get(), SoundIndexWin); }
void SoundManager::playCardUpSound() { play(cardUpSound.get(), SoundIndexCardUp); }
void SoundManager::playCardDownSound() { play(cardDownSound.get(), SoundIndexCardDown); }
void SoundManager::playBoingSound(int which) {
  // A number other than 1 or 2 picks the third sound. All three share the switch
  // SoundIndexSpringy.
  SoundPlayer* player = which == 1 ? boingSound1.get() : which == 2 ? boingSound2.get() : boingSound3.get();
  play(player, SoundIndexSpringy);
}

// ---- Players that wait ----

void SoundManager::playShuffleSound() { playAndWait(shuffleSound.get(), SoundIndexShuffle, 0.2); }
void SoundManager::syncPlayDealSound() { playAndWait(dealSound.get(), SoundIndexDeal, 0.2); }
void SoundManager::playRestartSound() { playAndWait(restartSound.get(), SoundIndexRestart, 0.2); }
void SoundManager::syncPlayCardDownSound() { playAndWait(cardDownSound.get(), SoundIndexCardDown, 0.2); }
void SoundManager::playAutoplaySound() {
  const bool enabled = Preferences::sharedPreferences()->isSoundEnabled(SoundIndexAutoplay);
  // True when the sound is wanted and loaded as a player but there is no device. It is then still
  // logged through start, unlike a sound that is switched off.
  const bool silent = enabled && autoplaySound && !g_haveDevice;
  if (!enabled || silent) {
    if (silent) start(autoplaySound.get());
    // Automatic moves keep their pace with the sound off.
    ++waitSteps_;
    // playAndWait would return without any pause in both of these cases, so one step of 0.04 s is
    // waited here instead.
    platform::runEventLoopFor(0.04);
    return;
  }
  // The step is 0.04 s, not the 0.2 s of the other waiting players, so the next automatic move
  // follows closely on the end of the sound.
  playAndWait(autoplaySound.get(), SoundIndexAutoplay, 0.04);
}
