#pragma once
// The program's fifteen sound effects. Each is loaded once from the bundle
// ("<Name>.wav"); each player asks the settings object whether its sound is on
// (Preferences::isSoundEnabled with its SoundIndex; the Jester sound asks
// Preferences::getDoSound only). A few players hold their caller until the
// sound has finished by running the event loop in short steps, so a deal or an
// automatic move is paced by its sound while the window keeps drawing.
//
// A missing sound file leaves its player absent: it never plays and never
// waits. Without an audio device every sound is silent and nothing fails.
// Everything runs on the main thread.
#include <QString>
#include <QStringList>
#include <memory>

class SoundPlayer;  // one loaded sound (defined in SoundManager.cpp)

// Whether the file at path is a regular, readable sound file (no playlist or
// other file that would make the media framework open further locations):
// the only kind of file a custom startup sound is opened as.
bool isPlainSoundFile(const QString& path);

// Whether a media player (QMediaPlayer) can be made here: the media backend
// is installed and, for the GStreamer one, GStreamer has every element the
// backend builds a player from. Asked once per run; when it answers false,
// why (if given) says what is missing. Make no QMediaPlayer without it.
bool canMakeMediaPlayer(QString* why = nullptr);

class SoundManager {
 public:
  // The shared instance, made (all sounds loaded) on first use and kept for
  // the life of the program. Make the settings object first.
  static SoundManager* sharedManager();

  SoundManager();
  ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // Sets the volume (0 to 1) of all fifteen players.
  void setVolume(float volume);

  // Players that return at once (a sound already playing is not restarted).
  void playDealSound();
  void playOpenSound();    // the startup sound (the custom file when chosen)
  void playJesterSound();  // plays whenever sound as a whole is on
  void playStockSound();
  void playUndoSound();
  void playRedoSound();
  void asyncPlayAutoplaySound();
  void playWinSound();
  void playCardUpSound();
  void playCardDownSound();
  // 1: Boing1; 2: Boing2; any other value: Zap.
  void playBoingSound(int which);

  // Players that wait until their sound has finished, running the event loop
  // in steps of 0.2 s (0.04 s for the autoplay sound).
  void playShuffleSound();
  void syncPlayDealSound();
  void playRestartSound();
  void syncPlayCardDownSound();
  // With the autoplay sound off it still waits one 0.04 s step, so automatic
  // moves keep their pace.
  void playAutoplaySound();

  // ---- Testing ----
  // Forgets the shared instance (it is made afresh on next use).
  static void resetSharedForTesting();
  // The resource names of the sounds started so far ("Shuffle", "Zap", ...;
  // the custom startup sound as "custom:<path>"), silent ones included.
  const QStringList& playLogForTesting() const { return playLog_; }
  void clearPlayLogForTesting() { playLog_.clear(); }
  // How many event-loop steps the waiting players have run so far.
  int waitStepsForTesting() const { return waitSteps_; }
  // Whether the player of that resource name was made ("Open" names the
  // startup sound, the custom one included).
  bool hasSoundForTesting(const QString& name) const;
  // Whether the startup sound comes from the custom file.
  bool usesCustomStartupForTesting() const { return customStartup_; }

 private:
  void play(SoundPlayer* player, int soundIndex);
  void playAndWait(SoundPlayer* player, int soundIndex, double step);
  void start(SoundPlayer* player);
  SoundPlayer* playerNamed(const QString& name) const;

  std::unique_ptr<SoundPlayer> shuffleSound;
  std::unique_ptr<SoundPlayer> dealSound;
  std::unique_ptr<SoundPlayer> openSound;
  std::unique_ptr<SoundPlayer> jesterSound;
  std::unique_ptr<SoundPlayer> stockSound;
  std::unique_ptr<SoundPlayer> undoSound;
  std::unique_ptr<SoundPlayer> redoSound;
  std::unique_ptr<SoundPlayer> autoplaySound;
  std::unique_ptr<SoundPlayer> restartSound;
  std::unique_ptr<SoundPlayer> winSound;
  std::unique_ptr<SoundPlayer> cardUpSound;
  std::unique_ptr<SoundPlayer> cardDownSound;
  std::unique_ptr<SoundPlayer> boingSound1;
  std::unique_ptr<SoundPlayer> boingSound2;
  std::unique_ptr<SoundPlayer> boingSound3;

  double limit = 0;  // end time of the current wait step (seconds since start)
  bool customStartup_ = false;
  QStringList playLog_;
  int waitSteps_ = 0;
};
