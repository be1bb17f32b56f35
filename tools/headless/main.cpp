// quorvel-headless --script FILE --out DIR [--data DIR] [--display WxHxBPP] [--runtime DIR]
//                  [--time-races FILE]
// Runs the game on the headless back end: input from the script, frames and log.txt in DIR.
// --time-races times every race the game simulates and writes at the end the races, the
// processor time of their simulation and the run's whole processor time, for the measure of
// scripts/headless-year.sh.
// A line `include FILE` of a script stands for the lines of FILE.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/ProcessStart.h"
#include "game/Services.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Instance.h"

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

struct RaceTimes {
    std::string path;  // empty: races are not timed
    std::uint64_t races = 0;
    std::clock_t simulation = 0;
};

RaceTimes& raceTimes() {
    static RaceTimes times;
    return times;
}

void writeRaceTimes() {
    const RaceTimes& times = raceTimes();
    const double whole = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    const double simulation = static_cast<double>(times.simulation) / CLOCKS_PER_SEC;
    if (std::FILE* f = std::fopen(times.path.c_str(), "w")) {
        std::fprintf(f, "races %llu\nsimulation_s %.4f\nrun_s %.4f\n", static_cast<unsigned long long>(times.races),
                     simulation, whole);
        std::fclose(f);
    }
}

}  // namespace

// The game's calls of qv::RaceSimulator::simulateRace(qv::RunnerTable&) come here: the driver is
// linked with --wrap for that function (CMakeLists.txt), so that --time-races times the races as
// the game runs them, while the game and its race rules know nothing of it. __real_ is the
// simulator's own function; both take the simulator and the table, as the member function does.
extern "C" void __real__ZN2qv13RaceSimulator12simulateRaceERNS_11RunnerTableE(void* simulator, void* table);
extern "C" void __wrap__ZN2qv13RaceSimulator12simulateRaceERNS_11RunnerTableE(void* simulator, void* table) {
    RaceTimes& times = raceTimes();
    if (times.path.empty()) {
        __real__ZN2qv13RaceSimulator12simulateRaceERNS_11RunnerTableE(simulator, table);
        return;
    }
    const std::clock_t start = std::clock();
    __real__ZN2qv13RaceSimulator12simulateRaceERNS_11RunnerTableE(simulator, table);
    times.simulation += std::clock() - start;
    ++times.races;
}

int main(int argc, char** argv) {
    std::string scriptPath, out, data, runtime, display;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string* target = arg == "--script"       ? &scriptPath
                              : arg == "--out"        ? &out
                              : arg == "--data"       ? &data
                              : arg == "--display"    ? &display
                              : arg == "--runtime"    ? &runtime
                              : arg == "--time-races" ? &raceTimes().path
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
    if (!raceTimes().path.empty()) std::atexit(&writeRaceTimes);
    qv::registerGame();
    const int code = qv::winMain();
    plat::backend().exitProcess(code);
}
