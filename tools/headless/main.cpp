// quorvel-headless --script FILE --out DIR [--data DIR] [--display WxHxBPP] [--runtime DIR]
//                  [--time-races FILE]
// Runs the game on the headless back end: input from the script, frames and log.txt in DIR.
// --time-races writes at the end the run's whole processor time and the processor time of the
// simulation of the races it ran, each run again from its booked result, for the measure of
// scripts/headless-year.sh.
// A line `include FILE` of a script stands for the lines of FILE.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/ProcessStart.h"
#include "game/Services.h"
#include "game/world/GameState.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Instance.h"
#include "programme/world/RaceKey.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "race/rules/LastRaceResult.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RaceSimulator.h"
#include "race/rules/RunnerTable.h"
#include "world/IdTests.h"

namespace {

constexpr int kUsageError = 2;
// How deep included scripts may include others.
constexpr int kMostIncludeDepth = 8;

int usage(const char* why) {
    std::fprintf(stderr,
                 "quorvel-headless: %s\n"
                 "usage: quorvel-headless --script FILE --out DIR [--data DIR] [--display WxHxBPP] "
                 "[--runtime DIR] [--time-races FILE]\n",
                 why);
    return kUsageError;
}

bool parseDisplay(const std::string& text, plat::HeadlessOptions& options) {
    int w = 0, h = 0, bits = 0;
    char x1 = 0, x2 = 0;
    std::istringstream in(text);
    if (!(in >> w >> x1 >> h >> x2 >> bits) || x1 != 'x' || x2 != 'x' || in.peek() != EOF) return false;
    if (w <= 0 || h <= 0 || bits <= 0 || w > 65535 || h > 65535 || bits > 64) return false;
    options.displayWidth = w;
    options.displayHeight = h;
    options.displayBits = bits;
    return true;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Appends the script of the file to text, each line `include FILE` replaced by the lines of
// FILE, a path relative to the folder of the script that names it. False with the reason in
// error when a file cannot be read or the includes go too deep.
bool readScript(const std::string& path, int depth, std::string& text, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string line;
    while (std::getline(file, line)) {
        const std::string_view command = trimmed(line);
        if (command.rfind("include ", 0) != 0) {
            text += line;
            text += '\n';
            continue;
        }
        if (depth >= kMostIncludeDepth) {
            error = path + " includes scripts more than " + std::to_string(kMostIncludeDepth) + " deep";
            return false;
        }
        const std::string name(trimmed(command.substr(8)));
        if (!readScript(name.rfind('/', 0) == 0 ? name : folder + name, depth + 1, text, error)) return false;
    }
    return true;
}

// --time-races: the path of the figures; empty when races are not timed.
std::string& raceTimesPath() {
    static std::string path;
    return path;
}

// The floor of --time-races: every race the run booked (the results of the seasons from the new
// game to the run's end) run again through the race rules as an unwatched race runs, set up from
// its result (the race of its key, its going and weather, its horses at their gates with their
// jockeys) and simulated whole. The driver calls what the race day calls and hooks nothing of the
// game's. Counts the results booked and the races simulated, and sums the processor time of the
// simulations alone.
struct RaceRerun {
    std::uint64_t booked = 0;
    std::uint64_t simulated = 0;
    std::clock_t simulation = 0;
};

bool setUpBookedRace(qv::RaceKey key, std::uint32_t yearsAgo, std::uint32_t runners) {
    qv::ProgrammeRaceConditions& race = qv::programmeRaceConditions();
    race.setRaceFromKey(key);
    race.setRaceWeather(qv::resultWeather(key, yearsAgo));
    race.setRaceGoing(qv::resultGoing(key, yearsAgo));
    race.setRaceNumber(key.number());
    qv::ProgrammeRunnerTable& table = qv::programmeRunnerTable();
    qv::setRunnerCount(runners, &race);
    std::uint32_t gates = 0;  // a bit for each gate taken
    for (std::uint32_t place = 0; place < runners; ++place) {
        const std::uint32_t horse = qv::resultHorseAt(key, place, yearsAgo);
        const std::uint32_t gate = qv::resultHorseNumberAt(key, place, yearsAgo);
        if (!qv::isValidHorseId(horse) || gate >= runners || (gates & (1u << gate)) != 0) return false;
        gates |= 1u << gate;
        table.placeProgrammeRunner(gate, horse);
        qv::setRunnerJockey(gate, qv::resultJockeyAt(key, place, yearsAgo));
    }
    table.prepareRunners();
    return true;
}

RaceRerun rerunBookedRaces() {
    RaceRerun rerun;
    const std::uint32_t seasons = std::min<std::uint32_t>(qv::currentYear(), qv::kResultPlaneCount - 1);
    for (std::uint32_t yearsAgo = seasons + 1; yearsAgo-- > 0;) {
        for (std::uint32_t month = 0; month < 12; ++month) {
            for (std::uint32_t week = 0; week < 4; ++week) {
                for (std::uint32_t slot = 0; slot < qv::kWeeklySlotCount; ++slot) {
                    const qv::RaceKey key = qv::makeRaceKey(month, week, qv::weeklySlotDay(slot),
                                                            qv::weeklySlotArea(slot), qv::weeklySlotNumber(slot), 0);
                    const std::uint32_t runners = qv::resultRunnerCount(key, yearsAgo);
                    if (!qv::isValidRaceKey(key) || runners == 0) continue;
                    ++rerun.booked;
                    if (!setUpBookedRace(key, yearsAgo, runners)) continue;
                    const std::clock_t start = std::clock();
                    qv::raceSimulator().simulateRace(qv::programmeRunnerTable());
                    rerun.simulation += std::clock() - start;
                    ++rerun.simulated;
                }
            }
        }
    }
    return rerun;
}

void writeRaceTimes() {
    const double whole = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    const RaceRerun rerun = rerunBookedRaces();
    const double simulation = static_cast<double>(rerun.simulation) / CLOCKS_PER_SEC;
    if (std::FILE* f = std::fopen(raceTimesPath().c_str(), "w")) {
        std::fprintf(f, "booked %llu\nraces %llu\nsimulation_s %.4f\nrun_s %.4f\n",
                     static_cast<unsigned long long>(rerun.booked), static_cast<unsigned long long>(rerun.simulated),
                     simulation, whole);
        std::fclose(f);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string scriptPath, out, data, runtime, display;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string* target = arg == "--script"       ? &scriptPath
                              : arg == "--out"        ? &out
                              : arg == "--data"       ? &data
                              : arg == "--display"    ? &display
                              : arg == "--runtime"    ? &runtime
                              : arg == "--time-races" ? &raceTimesPath()
                                                      : nullptr;
        if (target == nullptr) return usage(("unknown argument " + std::string(arg)).c_str());
        if (i + 1 >= argc) return usage((std::string(arg) + " needs a value").c_str());
        *target = argv[++i];
    }
    if (scriptPath.empty() || out.empty()) return usage("--script and --out are needed");

    plat::HeadlessOptions options;
    if (!display.empty() && !parseDisplay(display, options)) return usage("--display needs WxHxBPP");
    std::string readError;
    if (!readScript(scriptPath, 0, options.script, readError)) return usage(readError.c_str());
    options.outDir = out;
    options.keepLog = false;
    options.picturesOnlyForFrames = true;

    std::string error;
    std::unique_ptr<plat::HeadlessBackend> backend = plat::makeHeadlessBackend(options, error);
    if (!backend) {
        std::fprintf(stderr, "quorvel-headless: %s: %s\n", scriptPath.c_str(), error.c_str());
        return kUsageError;
    }
    // Each run has its own lock and saves, so runs side by side never meet.
    if (!data.empty()) plat::setProgramFolder(data);
    plat::setRuntimeFolder(runtime.empty() ? out + "/runtime" : runtime);
    plat::setUserDataFolder(out + "/userdata");

    backend->log("run on a display of " + std::to_string(options.displayWidth) + "x" +
                 std::to_string(options.displayHeight) + "x" + std::to_string(options.displayBits));
    plat::setBackend(std::move(backend));
    if (!raceTimesPath().empty()) {
        // What the measure uses is made before its handler is registered, so that the process's
        // end destroys it only after the handler has run.
        qv::raceSimulator();
        qv::programmeRunnerTable();
        qv::programmeRaceConditions();
        qv::lastRaceResult();
        std::atexit(&writeRaceTimes);
    }
    qv::registerGame();
    const int code = qv::winMain();
    plat::backend().exitProcess(code);
}
