// cardolino-soundgen <outdir>
// Synthesizes the program's fifteen sound effects as 16-bit PCM mono WAV files
// (44.1 kHz) named "<Name>.wav". Every sound comes from fixed seeds, so the
// files are the same at every build.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Synth.h"

using namespace synth;

namespace {

const std::vector<double> kBellRatios = {1.0, 2.0, 3.01, 4.2};
const std::vector<double> kBellLevels = {1.0, 0.35, 0.12, 0.05};

// The sharp snap of a card laid down on the table.
Buffer cardDown() {
  Noise n(101);
  Buffer b(0.14);
  b.mix(noiseBurst(n, 0.05, 0.0004, 0.008, Biquad::BandPass, 2800, 0.9), 0, 1.0);
  b.mix(noiseBurst(n, 0.10, 0.0008, 0.018, Biquad::LowPass, 1200, 0.7), 0, 0.5);
  Buffer thump(0.1);
  for (size_t i = 0; i < thump.size(); ++i) {
    double t = double(i) / kRate;
    thump[i] = std::sin(2 * M_PI * (150 - 300 * t) * t) * std::exp(-t / 0.02);
  }
  b.mix(thump, 0, 0.35);
  b.finish(0.85);
  return b;
}

// A lighter, rising swish as a card is lifted.
Buffer cardUp() {
  Noise n(202);
  Buffer b(0.10);
  Biquad f(Biquad::BandPass, 1500, 1.2);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    if (i % 32 == 0) f.set(1500 + 30000 * t, 1.2);
    double env = std::min(1.0, t / 0.015) * std::exp(-std::max(0.0, t - 0.015) / 0.025);
    b[i] = f(n.white()) * env;
  }
  b.finish(0.5);
  return b;
}

// A riffle of the two halves of the deck, then the bridge.
Buffer shuffle() {
  Noise n(303);
  Buffer b(0.85);
  const int clicks = 46;
  for (int i = 0; i < clicks; ++i) {
    double t = 0.62 * std::pow(double(i) / clicks, 0.9) + n.range(-0.004, 0.004);
    double freq = n.range(2400, 4400), gain = n.range(0.45, 1.0) * (0.6 + 0.4 * std::sin(M_PI * i / clicks));
    b.mix(noiseBurst(n, 0.02, 0.0003, n.range(0.002, 0.004), Biquad::BandPass, freq, 1.4), std::max(0.0, t), gain);
  }
  // The flutter under the clicks.
  Biquad f(Biquad::BandPass, 2200, 0.8);
  for (size_t i = 0; i < size_t(0.66 * kRate); ++i) {
    double t = double(i) / kRate;
    double env = std::sin(M_PI * t / 0.66) * 0.12;
    b[i] += f(n.white()) * env;
  }
  // The cards pushed together.
  b.mix(noiseBurst(n, 0.12, 0.004, 0.03, Biquad::LowPass, 500, 0.7), 0.68, 1.1);
  b.mix(noiseBurst(n, 0.06, 0.001, 0.01, Biquad::BandPass, 1800, 1.0), 0.68, 0.4);
  b.finish(0.75);
  return b;
}

// A quick flick of a card dealt across the table.
Buffer deal() {
  Noise n(404);
  Buffer b(0.16);
  Biquad f(Biquad::BandPass, 5000, 1.1);
  for (size_t i = 0; i < size_t(0.12 * kRate); ++i) {
    double t = double(i) / kRate;
    if (i % 32 == 0) f.set(5000 - 30000 * t, 1.1);
    double env = std::min(1.0, t / 0.008) * std::exp(-std::max(0.0, t - 0.008) / 0.04);
    b[i] = f(n.white()) * env;
  }
  b.mix(noiseBurst(n, 0.04, 0.0004, 0.006, Biquad::BandPass, 2200, 1.0), 0.105, 0.7);
  b.finish(0.7);
  return b;
}

// A card turned over from the stock: a click, a swish, a soft tap.
Buffer flip() {
  Noise n(505);
  Buffer b(0.18);
  b.mix(noiseBurst(n, 0.03, 0.0003, 0.004, Biquad::BandPass, 3600, 1.2), 0, 0.7);
  b.mix(noiseBurst(n, 0.10, 0.006, 0.028, Biquad::BandPass, 2000, 1.5), 0.01, 0.8);
  b.mix(noiseBurst(n, 0.06, 0.0005, 0.012, Biquad::LowPass, 900, 0.8), 0.09, 0.8);
  b.finish(0.7);
  return b;
}

Buffer chimes(const std::vector<std::pair<int, double>>& notes, double seconds, double decay, double peak) {
  Buffer b(seconds);
  for (const auto& [midi, at] : notes) {
    b.mix(bell(note(midi), seconds - at, decay, kBellRatios, kBellLevels), at, 1.0);
    b.mix(bell(note(midi) * 1.0015, seconds - at, decay, {1.0}, {0.3}), at, 1.0);  // a gentle chorus
  }
  b.finish(peak);
  return b;
}

// A soft pluck for each automatic move.
Buffer autoplay() {
  Noise n(606);
  Buffer b(0.09);
  b.mix(bell(note(93), 0.09, 0.02, {1.0, 2.0}, {1.0, 0.25}), 0, 1.0);
  b.mix(noiseBurst(n, 0.02, 0.0003, 0.003, Biquad::BandPass, 4000, 1.0), 0, 0.25);
  b.finish(0.45);
  return b;
}

// A short brass fanfare over a chord, with sparkles at the end.
Buffer win() {
  Buffer b(2.3);
  struct N {
    int midi;
    double at, len;
  };
  const N melody[] = {{67, 0.00, 0.11}, {72, 0.13, 0.11}, {76, 0.26, 0.11}, {79, 0.39, 0.30},
                      {76, 0.72, 0.12}, {79, 0.86, 1.10}};
  for (const N& m : melody) b.mix(brass(note(m.midi), m.len, 0.55), m.at, 1.0);
  // Harmony under the last note.
  for (int midi : {60, 64, 67}) b.mix(brass(note(midi), 1.05, 0.22), 0.88, 1.0);
  b.mix(brass(note(48), 1.05, 0.25), 0.88, 1.0);
  Noise n(707);
  for (int i = 0; i < 9; ++i) {
    int midi = 84 + (i * 5) % 14;
    b.mix(bell(note(midi), 0.6, 0.18, kBellRatios, kBellLevels), 1.0 + i * 0.09 + n.range(0, 0.02), 0.18);
  }
  b.finish(0.8);
  return b;
}

// A spring let go: the pitch drops and wobbles as it dies away.
Buffer boing(double base, uint64_t seed) {
  Buffer b(0.45);
  Noise n(seed);
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    double f = base * (1 + 0.7 * std::exp(-t / 0.04)) * (1 + 0.09 * std::sin(2 * M_PI * 16 * t) * std::exp(-t / 0.25));
    phase += 2 * M_PI * f / kRate;
    double env = std::min(1.0, t / 0.003) * std::exp(-t / 0.14);
    b[i] = (std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase)) * env;
  }
  b.mix(noiseBurst(n, 0.02, 0.0003, 0.003, Biquad::BandPass, 1500, 1.0), 0, 0.3);
  b.finish(0.7);
  return b;
}

// A falling electric zap.
Buffer zap() {
  Buffer b(0.32);
  Noise n(808);
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    double f = 120 + 2100 * std::exp(-t / 0.06);
    phase += 2 * M_PI * f / kRate;
    double square = 0;
    for (int k = 1; k <= 7; k += 2) square += std::sin(k * phase) / k;
    double ring = 0.5 + 0.5 * std::sin(2 * M_PI * 55 * t);
    double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.1);
    b[i] = (square * (0.7 + 0.3 * ring) + 0.15 * n.white()) * env;
  }
  Biquad lp(Biquad::LowPass, 5000, 0.7);
  for (size_t i = 0; i < b.size(); ++i) b[i] = lp(b[i]);
  b.finish(0.6);
  return b;
}

// The jester's bells shaken three times.
Buffer jester() {
  Buffer b(1.1);
  Noise n(909);
  const double shakes[] = {0.0, 0.22, 0.44, 0.58};
  const std::vector<double> ratios = {1.0, 1.47, 2.09, 2.56}, levels = {1.0, 0.5, 0.3, 0.2};
  for (double at : shakes) {
    for (int k = 0; k < 5; ++k) {
      double freq = n.range(2400, 4300), t = at + n.range(0, 0.06);
      b.mix(bell(freq, 0.4, n.range(0.06, 0.14), ratios, levels), t, n.range(0.4, 1.0));
    }
    b.mix(noiseBurst(n, 0.06, 0.002, 0.015, Biquad::HighPass, 6000, 0.7), at, 0.25);
  }
  b.finish(0.6);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: cardolino-soundgen <outdir>\n");
    return 2;
  }
  const std::string dir = argv[1];
  mkdir(dir.c_str(), 0755);
  const std::vector<std::pair<const char*, std::function<Buffer()>>> sounds = {
      {"Shuffle", shuffle},
      {"Deal", deal},
      {"Open", [] { return chimes({{72, 0.0}, {76, 0.12}, {79, 0.24}, {84, 0.36}}, 1.3, 0.45, 0.6); }},
      {"Jester", jester},
      {"Flip", flip},
      {"Undo", [] { return chimes({{88, 0.0}, {83, 0.11}}, 0.5, 0.16, 0.5); }},
      {"Redo", [] { return chimes({{83, 0.0}, {88, 0.11}}, 0.5, 0.16, 0.5); }},
      {"Autoplay", autoplay},
      {"Restart", [] { return chimes({{72, 0.0}, {74, 0.06}, {76, 0.12}, {79, 0.18}, {81, 0.24}}, 0.8, 0.25, 0.55); }},
      {"Win", win},
      {"Cardup", cardUp},
      {"Carddown", cardDown},
      {"Boing1", [] { return boing(190, 111); }},
      {"Boing2", [] { return boing(265, 222); }},
      {"Zap", zap},
  };
  for (const auto& [name, make] : sounds) {
    const std::string path = dir + "/" + name + ".wav";
    if (!make().writeWav(path)) {
      std::fprintf(stderr, "cardolino-soundgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  std::printf("cardolino-soundgen: %zu sounds written to %s\n", sounds.size(), dir.c_str());
  return 0;
}
