// The main of every benchmark binary: the Qt application object (offscreen),
// then Google Benchmark.
#include <benchmark/benchmark.h>

#include <cstdlib>

#if CARDOLINO_BENCH_GUI
#include <QApplication>
using BenchApp = QApplication;
#else
#include <QGuiApplication>
using BenchApp = QGuiApplication;
#endif

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  BenchApp app(argc, argv);
  ::benchmark::Initialize(&argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}
