// The world the benchmarks run in: the headless back end, the build's program folder with the
// kit's files, every memory block and a new game's world, and saves in a folder of their own.
#pragma once

namespace qvbench {

// False (with the reason on standard error) when the kit's files are not there.
bool setUpWorld();

// The main of a benchmark program: its options, the world, every benchmark registered.
int runBenchmarks(int argc, char** argv);

}  // namespace qvbench
