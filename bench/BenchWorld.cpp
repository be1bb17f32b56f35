#include "bench/BenchWorld.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/GlobalBlocks.h"
#include "game/NewGame.h"
#include "game/StartUp.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Instance.h"

namespace qvbench {

namespace {
// The run's own folder of saves and runtime files, removed when the run ends.
std::filesystem::path gRunFolder;
}  // namespace

bool setUpWorld() {
    const std::filesystem::path program = QV_PROGRAM_DIR;
    if (!std::filesystem::exists(program / "HORSE.QVL")) {
        std::fprintf(stderr, "the kit has not filled %s: build first\n", program.c_str());
        return false;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qv-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    gRunFolder = folder;
    plat::setRuntimeFolder((folder / "runtime").string());
    plat::setUserDataFolder((folder / "userdata").string());
    plat::setProgramFolder(program.string());
    plat::HeadlessOptions options;
    options.keepLog = false;
    // The game's waits move the virtual clock on: a script that lasts beyond any run keeps the
    // back end from ending an idle game.
    options.script = "repeat 100000\nwait 86400000\nend\nmove 1 1\n";
    options.throwOnExit = true;
    std::string error;
    auto backend = plat::makeHeadlessBackend(options, error);
    if (!backend) {
        std::fprintf(stderr, "no headless back end: %s\n", error.c_str());
        return false;
    }
    plat::setBackend(std::move(backend));
    try {
        qv::allocateMemoryBlocks();
        qv::loadStartupTables();
        qv::resetWorld();
    } catch (const plat::HeadlessExit&) {
        std::fprintf(stderr, "the world did not load\n");
        return false;
    }
    return true;
}

int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!setUpWorld()) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(gRunFolder, ignored);
    return 0;
}

}  // namespace qvbench
