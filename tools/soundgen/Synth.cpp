/*
 * Builds sounds as arrays of doubles and writes them out as 16-bit samples. The generators
 * noiseBurst, bell and brass each return a new Buffer, which a caller can add into a longer one
 * with mix before finish sets the level and writeWav stores the result. Samples may pass 1 on the
 * way, since finish rescales them and writeWav clamps them.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace synth {

// Recomputes the coefficients but keeps the sample history, so a caller can sweep the frequency in
// the middle of a sound. The frequency is held between 10 Hz and 0.45 of the rate (19845 Hz),
// below the half-rate limit. q is a divisor and must not be zero.
void Biquad::set(double freq, double q) {
  const double w = 2 * M_PI * std::clamp(freq, 10.0, kRate * 0.45) / kRate;
  const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
  double b0, b1, b2;
  switch (kind_) {
    case LowPass:
      b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
      break;
    case HighPass:
      b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
      break;
    default:
      b0 = alpha, b1 = 0, b2 = -alpha;
      break;
  }
  const double a0 = 1 + alpha;
  b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
  a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
}

double Biquad::operator()(double x) {
  double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
  return y;
}

// The buffer never grows: what would run past its end is dropped, and a negative time counts as 0.
// At 0.105 s mixing starts at sample 4630.
void Buffer::mix(const Buffer& other, double at, double gain) {
  size_t start = size_t(std::max(0.0, at) * kRate);
  for (size_t i = 0; i < other.size() && start + i < s_.size(); ++i) s_[start + i] += gain * other[i];
}

void Buffer::finish(double peak) {
  double max = 0;
  for (double v : s_) max = std::max(max, std::abs(v));
  const double k = max > 0 ? peak / max : 0;
  const size_t fadeIn = std::min(s_.size(), size_t(0.001 * kRate));
  const size_t fadeOut = std::min(s_.size(), size_t(0.008 * kRate));
  for (size_t i = 0; i < s_.size(); ++i) {
    double g = k;
    if (i < fadeIn) g *= double(i) / fadeIn;
    // With 352 fade samples the gain falls from 351/352 down to exactly 0 on the last sample.
    if (i >= s_.size() - fadeOut) g *= double(s_.size() - 1 - i) / fadeOut;
    s_[i] *= g;
  }
}

namespace {

void put16(std::FILE* f, uint16_t v) {
  unsigned char b[2] = {uint8_t(v & 0xff), uint8_t(v >> 8)};
  std::fwrite(b, 1, 2, f);
}
void put32(std::FILE* f, uint32_t v) {
  unsigned char b[4] = {uint8_t(v & 0xff), uint8_t((v >> 8) & 0xff), uint8_t((v >> 16) & 0xff), uint8_t(v >> 24)};
  std::fwrite(b, 1, 4, f);
}

}  // namespace

bool Buffer::writeWav(const std::string& path) const {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const uint32_t dataBytes = uint32_t(s_.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  put32(f, 36 + dataBytes);
  std::fwrite("WAVE", 1, 4, f);
  std::fwrite("fmt ", 1, 4, f);
  put32(f, 16);
  put16(f, 1);  // PCM
  put16(f, 1);  // mono
  put32(f, kRate);
  put32(f, kRate * 2);
  put16(f, 2);
  put16(f, 16);
  std::fwrite("data", 1, 4, f);
  put32(f, dataBytes);
  for (double v : s_) {
    long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
    put16(f, uint16_t(int16_t(q)));
  }
  bool ok = !std::ferror(f);
  // Closing flushes what is still buffered, so a full disk may show up only here; the file is
  // closed even after an earlier error.
  return std::fclose(f) == 0 && ok;
}

Buffer noiseBurst(Noise& noise, double seconds, double attack, double decay, Biquad::Kind kind, double freq,
                  double q) {
  Buffer b(seconds);
  Biquad filter(kind, freq, q);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    double env = (t < attack ? t / attack : 1.0) * std::exp(-std::max(0.0, t - attack) / decay);
    b[i] = filter(noise.white()) * env;
  }
  return b;
}

Buffer bell(double freq, double seconds, double decay, const std::vector<double>& ratios,
            const std::vector<double>& levels) {
  Buffer b(seconds);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    double env = std::min(1.0, t / 0.003);
    double v = 0;
    for (size_t k = 0; k < ratios.size(); ++k) {
      // Higher partials die away sooner.
      double d = decay / (1 + 0.6 * k);
      // levels needs at least as many entries as ratios. The second partial (k = 1) decays 1.6
      // times as fast as the first.
      v += levels[k] * std::sin(2 * M_PI * freq * ratios[k] * t) * std::exp(-t / d);
    }
    b[i] = v * env;
  }
  return b;
}

Buffer brass(double freq, double seconds, double level) {
  Buffer b(seconds + 0.08);
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    double vib = t > 0.15 ? 0.006 * std::sin(2 * M_PI * 5.5 * t) * std::min(1.0, (t - 0.15) / 0.2) : 0;
    // The phase is summed step by step, so the vibrato bends the pitch without a jump in the wave.
    phase += 2 * M_PI * freq * (1 + vib) / kRate;
    double attack = std::min(1.0, t / 0.025);
    double release = t > seconds ? std::exp(-(t - seconds) / 0.025) : 1.0;
    // Brighter while the note swells in.
    double bright = 0.6 + 0.4 * attack;
    double v = 0;
    for (int n = 1; n <= 12; ++n) {
      if (freq * n > 9000) break;
      v += std::sin(n * phase) * std::pow(double(n), -1.25) * std::pow(bright, n - 1);
    }
    b[i] = level * v * attack * release;
  }
  return b;
}

double note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

}  // namespace synth
