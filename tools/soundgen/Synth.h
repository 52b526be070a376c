#pragma once
// Small synthesis kit of cardolino-soundgen: a mono buffer of samples at
// 44.1 kHz, noise, filters, tones and a WAV writer.
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 44100;

// Deterministic white noise (xorshift), the same on every machine.
class Noise {
 public:
  explicit Noise(uint64_t seed) : s_(seed ? seed : 1) {}
  double uniform() {  // [0, 1)
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return double(s_ >> 11) / double(1ull << 53);
  }
  double white() { return uniform() * 2 - 1; }
  double range(double a, double b) { return a + (b - a) * uniform(); }

 private:
  uint64_t s_;
};

// A second-order filter (low pass, high pass or band pass).
class Biquad {
 public:
  enum Kind { LowPass, HighPass, BandPass };
  Biquad(Kind kind, double freq, double q) : kind_(kind) { set(freq, q); }
  void set(double freq, double q);
  double operator()(double x);

 private:
  Kind kind_;
  double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

class Buffer {
 public:
  explicit Buffer(double seconds) : s_(size_t(seconds * kRate), 0.0) {}
  size_t size() const { return s_.size(); }
  double& operator[](size_t i) { return s_[i]; }
  double operator[](size_t i) const { return s_[i]; }
  double seconds() const { return double(s_.size()) / kRate; }
  // Adds other into this buffer from the time at (seconds), scaled by gain.
  void mix(const Buffer& other, double at, double gain = 1.0);
  // Scales to the given peak, with short fades at both ends against clicks.
  void finish(double peak);
  // 16-bit PCM mono WAV; false when the file cannot be written.
  bool writeWav(const std::string& path) const;

 private:
  std::vector<double> s_;
};

// A decaying burst of filtered noise: a click, a snap, a swish.
Buffer noiseBurst(Noise& noise, double seconds, double attack, double decay, Biquad::Kind kind, double freq,
                  double q);
// A bell-like tone: a few partials (ratios and levels) with an exponential decay.
Buffer bell(double freq, double seconds, double decay, const std::vector<double>& ratios,
            const std::vector<double>& levels);
// A brass-like note: harmonics rolling off, a soft attack and a late vibrato.
Buffer brass(double freq, double seconds, double level);
// The frequency of a MIDI note number.
double note(int midi);

}  // namespace synth
