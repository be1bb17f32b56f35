// Presenting: every frame the game draws reaches the window as its 640 x 480 back buffer widened
// from RGB555 to the window's 0x00RRGGBB pixels, row by row, as the window system does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/WindowSystem.h"

namespace {

void BM_PresentFrame(benchmark::State& state) {
    constexpr int kWidth = 640, kHeight = 480;
    std::vector<std::uint16_t> frame(kWidth * kHeight);
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint16_t>(i * 2654435761u >> 7);
    std::vector<std::uint32_t> window(frame.size());
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y) {
            plat::rgb555RowToRgb(frame.data() + y * kWidth, window.data() + y * kWidth, kWidth);
        }
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Widening needs no world, only the rows.
BENCHMARK_MAIN();
