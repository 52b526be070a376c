#pragma once
// Playing sounds. The code that plays them (Qt Multimedia and the media
// framework under it, with their many libraries) lives in a module of its
// own, loaded at the first use of soundSystem(): a start that has not asked
// for a sound yet pays nothing for it, and the program's first windows come
// up without it.
//
// Everything runs on the main thread.
#include <QString>
#include <functional>
#include <memory>

namespace platform {

// One sound ready to play (or being loaded).
class Sound {
 public:
  enum class State { Loading, Ready, Failed };
  virtual ~Sound() = default;
  // Starts the sound from the beginning unless it is playing already.
  virtual void play() = 0;
  virtual void stop() = 0;
  virtual bool isPlaying() const = 0;
  virtual State state() const = 0;
  virtual void setVolume(float volume) = 0;
  // Called (once per failure) when the sound cannot be loaded or played;
  // whether a play asked for was still under way (it had not stopped, at its
  // end or by stop()).
  virtual void setFailureHandler(std::function<void(bool duringPlay)> handler) = 0;
};

class SoundSystem {
 public:
  virtual ~SoundSystem() = default;
  // Whether there is an audio device to play on (asked anew each time).
  virtual bool haveAudioDevice() = 0;
  // A short sound (a WAV file), played with little delay.
  virtual std::unique_ptr<Sound> makeEffect(const QString& path) = 0;
  // Whether a sound file of any format the media framework reads can be
  // played here: asked once per run; when false, why (if given) says what is
  // missing. Make no media file sound without it.
  virtual bool canPlayMediaFiles(QString* why) = 0;
  // A sound file of any format the media framework reads (with no path, a
  // player with nothing to play).
  virtual std::unique_ptr<Sound> makeMediaFile(const QString& path) = 0;
};

// The sound system, its module loaded on the first call; when the module
// cannot be loaded (a line goes to stderr once), a silent one: no audio
// device, no media files, sounds that fail to load.
SoundSystem* soundSystem();

// Whether there is an audio device to play on (false without the module).
bool haveAudioDevice();

}  // namespace platform

// The one function the module exports: its sound system, made on the first
// call and kept for the life of the program.
extern "C" platform::SoundSystem* cardolinoSoundSystem();
