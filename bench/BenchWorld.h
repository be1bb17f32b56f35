// The world the benchmarks run in: the headless back end, the build's program folder with the
// kit's files, every memory block and a new game's world, and saves in a folder of their own.
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <string>
#include <utility>

namespace qvbench {

// False (with the reason on standard error) when the kit's files are not there.
bool setUpWorld();

// The main of a benchmark program: its options, the world, every benchmark registered.
int runBenchmarks(int argc, char** argv);

// Times a subject and its peer (or floor) in turns in one run, so that both meet the same
// machine, and reports the counters the README's table reads (bench/table.txt): SUBJECT_ms
// and PEER_ms, each the mean per iteration, and SUBJECT/PEER, the ratio of the two. The wall
// clock by default; the thread's processor time where waiting for a processor on a busy machine
// would blur the comparison.
enum class Clock { Wall, Thread };
class PairTimer {
public:
    PairTimer(std::string subject, std::string peer, Clock clock = Clock::Wall)
        : subject_(std::move(subject)), peer_(std::move(peer)), clock_(clock) {}

    template <class F>
    void subject(F&& f) {
        subjectSeconds_ += timed(std::forward<F>(f));
    }
    template <class F>
    void peer(F&& f) {
        peerSeconds_ += timed(std::forward<F>(f));
    }
    // With bytes, also SUBJECT_MB/s and PEER_MB/s: the bytes one iteration makes each time.
    void report(benchmark::State& state, double bytes = 0) const {
        const double n = static_cast<double>(state.iterations());
        if (n == 0 || peerSeconds_ <= 0 || subjectSeconds_ <= 0) return;
        state.counters[subject_ + "_ms"] = subjectSeconds_ / n * 1e3;
        state.counters[peer_ + "_ms"] = peerSeconds_ / n * 1e3;
        state.counters[subject_ + "/" + peer_] = subjectSeconds_ / peerSeconds_;
        state.counters[peer_ + "/" + subject_] = peerSeconds_ / subjectSeconds_;
        if (bytes > 0) {
            state.counters[subject_ + "_MB/s"] = bytes * n / subjectSeconds_ / 1e6;
            state.counters[peer_ + "_MB/s"] = bytes * n / peerSeconds_ / 1e6;
        }
    }

private:
    double now() const {
        if (clock_ == Clock::Wall) {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        }
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
    template <class F>
    double timed(F&& f) const {
        const double start = now();
        f();
        return now() - start;
    }

    std::string subject_;
    std::string peer_;
    Clock clock_;
    double subjectSeconds_ = 0;
    double peerSeconds_ = 0;
};

}  // namespace qvbench
