// Rendering the 52 faces (Card::drawCardImages) at each size and style. The
// faces are freed before each render so that every iteration renders.
// Uses the bundle's own card art when it is there, else a solid-colour set.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "cards/Card.h"
#include "platform/Bundle.h"
#include "tests/cards/SyntheticBundle.h"

namespace {

void useArt() {
  static bool done = false;
  static std::unique_ptr<QTemporaryDir> synthetic;
  if (done) return;
  done = true;
  if (!platform::pathForResource("Border", "png").isEmpty() &&
      !platform::pathForResource("LargeSymbols", "png").isEmpty()) {
    std::fprintf(stderr, "bench_artwork: the bundle's card art (%s)\n", qPrintable(platform::bundlePath()));
    return;
  }
  synthetic = std::make_unique<QTemporaryDir>();
  synth::writeBundle(synthetic->path());
  platform::setBundlePath(synthetic->path());
  std::fprintf(stderr, "bench_artwork: no card art in the bundle, a synthetic set\n");
}

// range(0): card size; range(1): 0 plain, 1 aged, 2 3-D pips.
void BM_DrawCardImages(benchmark::State& state) {
  useArt();
  const int size = static_cast<int>(state.range(0));
  const bool aged = state.range(1) == 1, pips3D = state.range(1) == 2;
  Card::setCardBack(0, QImage());
  for (auto _ : state) {
    Card::freeCardImages();
    Card::drawCardImages(aged, pips3D, size);
    benchmark::DoNotOptimize(Card(CardSuitHearts, 6, true, 0).image().constBits());
  }
  state.SetLabel(std::string(size == CardSizeLarge ? "large " : "small ") +
                 (aged ? "aged" : pips3D ? "3D" : "plain"));
}
BENCHMARK(BM_DrawCardImages)
    ->ArgsProduct({{CardSizeSmall, CardSizeLarge}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// A change of style with a back chosen: the faces and the face-down card.
void BM_StyleChangeWithBack(benchmark::State& state) {
  useArt();
  const int size = static_cast<int>(state.range(0));
  Card::setCardSize(size);
  Card::setCardBack(3, QImage());
  bool aged = false;
  for (auto _ : state) {
    aged = !aged;
    Card::drawCardImages(aged, false, size);
  }
}
BENCHMARK(BM_StyleChangeWithBack)->Arg(CardSizeSmall)->Arg(CardSizeLarge)->Unit(benchmark::kMillisecond);

}  // namespace
