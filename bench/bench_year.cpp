// What players and tests wait for, each against its floor measured in the same run: a whole
// game year on the headless driver (scripts/headless-year.sh) against the simulation of the
// races it ran, and the start-up to the opening movie's first picture against a start that
// quits at the first message. Both run the driver as a program of its own and take its
// processor time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

// A folder of its own for each run, removed afterwards.
struct YearBenchFolder {
    std::string path;
    YearBenchFolder() {
        char name[] = "/tmp/qv-bench-XXXXXX";
        if (::mkdtemp(name) != nullptr) path = name;
    }
    ~YearBenchFolder() {
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
};

// Runs the program to its end; its processor time (user and system) in seconds, or -1.
double processorSecondsOf(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_HeadlessYear(benchmark::State& state) {
    double run = 0, simulation = 0, races = 0;
    for (auto _ : state) {
        YearBenchFolder folder;
        const std::string out = folder.path + "/year";
        const std::string command = "'" QV_SOURCE_DIR "/scripts/headless-year.sh' '" + out + "' >/dev/null";
        if (folder.path.empty() || std::system(command.c_str()) != 0) {
            state.SkipWithError("scripts/headless-year.sh failed");
            return;
        }
        std::map<std::string, double> figures;
        std::ifstream in(out + "/race-times.txt");
        std::string name;
        double value = 0;
        while (in >> name >> value) figures[name] = value;
        if (figures["simulation_s"] <= 0) {
            state.SkipWithError("no race times");
            return;
        }
        run += figures["run_s"];
        simulation += figures["simulation_s"];
        races += figures["races"];
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["year_s"] = run / n;
    state.counters["sim_s"] = simulation / n;
    state.counters["races"] = races / n;
    state.counters["year/sim"] = run / simulation;
}
BENCHMARK(BM_HeadlessYear)->Unit(benchmark::kMillisecond);

// The start-up to the opening movie's first picture (the movie opened, its sound started, its
// first frame decoded and handed to the window, which keeps nothing of it on the driver when no
// frame of the script follows) against the bare start: the window made, then quit at the first
// message. The movie then plays in its own time (bench_movie). The two run in turns.
void BM_StartUpToMovie(benchmark::State& state) {
    YearBenchFolder folder;
    const std::string bare = folder.path + "/bare.script";
    const std::string movie = folder.path + "/movie.script";
    std::ofstream(bare) << "quit\n";
    // The movie's first look for a message comes after its first frame.
    std::ofstream(movie) << "until \"movie play OP.AVI\"\nquit\n";
    const std::string driver = QV_PROGRAM_DIR "/quorvel-headless";
    double movieTotal = 0, bareTotal = 0;
    for (auto _ : state) {
        const double b = processorSecondsOf({driver, "--script", bare, "--out", folder.path + "/bare"});
        const double m = processorSecondsOf({driver, "--script", movie, "--out", folder.path + "/movie"});
        if (b < 0 || m < 0) {
            state.SkipWithError("the driver failed");
            return;
        }
        movieTotal += m;
        bareTotal += b;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["movie_ms"] = 1000 * movieTotal / n;
    state.counters["bare_ms"] = 1000 * bareTotal / n;
    state.counters["movie/bare"] = movieTotal / bareTotal;
}
BENCHMARK(BM_StartUpToMovie)->Unit(benchmark::kMillisecond);

}  // namespace

// The driver sets up its own world; this program needs none.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
