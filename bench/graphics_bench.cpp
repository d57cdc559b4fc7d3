// graphics-bench: what the live graph costs. One iteration draws a whole frame (viewport,
// ticks, numbers in font 1, title in font 4, unit text) and the 999 points a run can hold, on
// a freshly switched graphics screen; the text layer is painted as a renderer would read it.
//
//   build/bench/graphics-bench [--benchmark_min_time=1]
//
// Needs the generated tmsre.fon (the build writes it to examples/).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/frame_scene.h"
#include "platform/screen.h"

namespace {

constexpr int POINTS = 999;

void FrameAnd999Points(benchmark::State& state) {
  platform::RasterFontToolbox fonts;
  if (fonts.RegisterFonts(ROCKMAG_TMSRE_FON) < 4 || fonts.LoadFonts("n1/n2/n3/n4") != 4) {
    state.SkipWithError("no fonts in " ROCKMAG_TMSRE_FON);
    return;
  }
  const auto points = bench::FurnaceRun(POINTS);
  platform::Screen text;
  platform::GraphicsScreen screen(text);
  for (auto _ : state) {
    screen.SetMode(platform::ScreenMode::Graphics);
    bench::DrawFrame(screen, fonts, "FURNACE1.cur");
    bench::PlotPoints(screen, points);
    benchmark::DoNotOptimize(screen.PixelAt(320, 200));
  }
}
BENCHMARK(FrameAnd999Points)->Unit(benchmark::kMillisecond);

// The same without the mode switch and the viewport fill: the frame and points alone.
void PointsOnly(benchmark::State& state) {
  const auto points = bench::FurnaceRun(POINTS);
  platform::Screen text;
  platform::GraphicsScreen screen(text);
  screen.SetMode(platform::ScreenMode::Graphics);
  screen.OpenViewport(bench::GRAPH_VIEWPORT, 8, 15);
  for (auto _ : state) {
    bench::PlotPoints(screen, points);
    benchmark::DoNotOptimize(screen.PixelAt(320, 200));
  }
}
BENCHMARK(PointsOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
