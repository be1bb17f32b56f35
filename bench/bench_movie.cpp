// The opening movie as it plays: each frame of the kit's OP.AVI read and decoded in its turn and
// presented to a window of the headless back end, as the movie presents a frame that fills the
// client area (the rows it changed since the frame before). A frame is shown for a fifteenth of
// a second; its decode and its present must each take a tenth of that at most, so that the
// movie plays in its own time on the window and on the driver alike.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/AviReader.h"
#include "platform/Headless.h"
#include "platform/Platform.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 15 / 10;

std::intptr_t movieWindowProc(plat::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam) {
    return plat::defWindowProc(window, message, wParam, lParam);
}

// The thread's processor time in milliseconds. On a shared machine even that takes in, now and
// then, a millisecond or more the thread did not run (a virtual processor's stolen time): a
// frame's cost is the least it took in any pass.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

enum class MoviePart { Decode, Present };

// Plays the movie's frames in order once an iteration; reports the part's mean per frame, the
// slowest frame (each frame's least time over the passes) and that against the budget.
void playMovieFrames(benchmark::State& state, MoviePart part) {
    qv::AviMovie movie;
    std::string error;
    if (!qv::openAvi(qv::fileAviSource(QV_PROGRAM_DIR "/OP.AVI", false), movie, &error)) {
        state.SkipWithError(("OP.AVI: " + error).c_str());
        return;
    }
    if (!movie.rowsBottomUp()) {
        state.SkipWithError("OP.AVI stores its rows top first: the movie presents it through a canvas");
        return;
    }
    plat::HeadlessOptions options;
    options.keepLog = false;
    options.throwOnExit = true;
    auto backend = plat::makeHeadlessBackend(options, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    plat::setBackend(std::move(backend));
    plat::WindowSpec spec;
    spec.className = "Movie";
    spec.title = "Movie";
    spec.proc = movieWindowProc;
    const plat::WindowHandle window = plat::backend().createWindow(spec);
    plat::backend().setClientSize(window, movie.width, movie.height, false);
    double total = 0;
    std::int64_t frames = 0;
    std::vector<double> least(static_cast<std::size_t>(movie.frameCount()), 1e300);
    for (auto _ : state) {
        for (int i = 0; i < movie.frameCount(); ++i) {
            const double start = threadMs();
            qv::AviRows changed;
            const std::uint16_t* picture = movie.framePicture(i, &changed);
            const double decoded = threadMs();
            if (picture != nullptr && changed.end > changed.first) {
                plat::backend().presentPixels(
                    window, picture, movie.width, movie.height,
                    plat::PixelRect{0, movie.height - changed.end, movie.width, changed.end - changed.first});
            }
            const double ms = part == MoviePart::Decode ? decoded - start : threadMs() - decoded;
            total += ms;
            least[static_cast<std::size_t>(i)] = std::min(least[static_cast<std::size_t>(i)], ms);
            ++frames;
        }
    }
    plat::setBackend(nullptr);
    if (frames == 0) return;
    const double worst = *std::max_element(least.begin(), least.end());
    state.counters["frame_ms"] = total / static_cast<double>(frames);
    state.counters["worst_ms"] = worst;
    state.counters["worst/budget"] = worst / kFrameBudgetMs;
}

void BM_MovieFrameDecode(benchmark::State& state) { playMovieFrames(state, MoviePart::Decode); }
BENCHMARK(BM_MovieFrameDecode)->Unit(benchmark::kMillisecond);

void BM_MovieFramePresent(benchmark::State& state) { playMovieFrames(state, MoviePart::Present); }
BENCHMARK(BM_MovieFramePresent)->Unit(benchmark::kMillisecond);

}  // namespace

// The movie needs the kit's program folder, not a world.
BENCHMARK_MAIN();
