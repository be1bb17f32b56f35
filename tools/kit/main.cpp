// qv-kit --data DIR --out DIR: builds every data file the game reads into the program folder
// DIR given by --out, from the kit's sources in the folder given by --data.
// qv-kit --data DIR --print-calendar: prints the racing calendar of the sources.
// qv-kit --census DIR: prints a census of the world whose files are in the program folder DIR.
// qv-kit --list: prints the name of every file and folder the kit writes, a line each.
// --only NAME,NAME... writes only the named files (in the table's order); a name it does not write
// stops it before anything is written.
// --stamp PATH touches PATH once every file is written; --depfile PATH (with --stamp) then writes
// the sources it read as a make rule of the stamp, so that the build runs it again exactly when
// one of them changes.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "tools/kit/CursorWriter.h"
#include "tools/kit/DataReader.h"
#include "tools/kit/FontWriter.h"
#include "tools/kit/HelpPages.h"
#include "tools/kit/MessageCompiler.h"
#include "tools/kit/Music.h"
#include "tools/kit/NameDictionary.h"
#include "tools/kit/OpeningMovie.h"
#include "tools/kit/PictureWriters.h"
#include "tools/kit/RaceCalendar.h"
#include "tools/kit/RaceMessages.h"
#include "tools/kit/SoundEffects.h"
#include "tools/kit/WorkoutArt.h"
#include "tools/kit/WorldCensus.h"
#include "tools/kit/WorldGenerator.h"

namespace {

struct KitPaths {
    std::string data;  // the kit's sources
    std::string out;   // the program folder being filled
};

// One file of the program folder and the writer that makes it at outPath.
struct KitFile {
    const char* name;
    bool (*write)(const KitPaths& paths, const std::string& outPath);
};

// Every writer of the kit adds its line here (a table laid out by hand).
// clang-format off
const std::vector<KitFile>& kitFiles() {
    static const std::vector<KitFile> files = {
        {"MAINGRP.QVL", [](const KitPaths& p, const std::string& out) { return kit::writeMainGraphicsFile(p.data, out); }},
        {"TRACKGRP.QVL", [](const KitPaths& p, const std::string& out) { return kit::writeTrackGraphicsFile(p.data, out); }},
        {"BUTTON.QVL", [](const KitPaths& p, const std::string& out) { return kit::writeButtonGraphicsFile(p.data, out); }},
        {"ANIME.QVL", [](const KitPaths& p, const std::string& out) { return kit::writeAnimeGraphicsFile(p.data, out); }},
        {"MAINWIN.QVL", [](const KitPaths& p, const std::string& out) { return kit::writeMainWindowFile(p.data, out); }},
        {"HORSEGRP.QVL", [](const KitPaths& p, const std::string& out) { return kit::writeHorseGroupFile(p.data, out); }},
        {"RCWINGRP.QVL", [](const KitPaths& p, const std::string& out) { return kit::writeRaceWindowFile(p.data, out); }},
        {"RACEGRP.QVL", [](const KitPaths&, const std::string& out) { return kit::writeRaceGraphicsFile(out); }},
        {"RACEMSG.QVL", [](const KitPaths& p, const std::string& out) { return kit::writeRaceMessageFile(p.data, out); }},
        {"FACEGRP.QVL", [](const KitPaths& p, const std::string& out) { return kit::writeFaceGroupFile(p.data, out); }},
        {"CURSOR1.CUR", [](const KitPaths& p, const std::string& out) { return kit::writeCursor1(p.data, out); }},
        {"CURSOR2.ANI", [](const KitPaths& p, const std::string& out) { return kit::writeCursor2(p.data, out); }},
        {"CURSOR3.CUR", [](const KitPaths& p, const std::string& out) { return kit::writeCursor3(p.data, out); }},
        {"CURSOR4.CUR", [](const KitPaths& p, const std::string& out) { return kit::writeCursor4(p.data, out); }},
        {"FONT.QVL", [](const KitPaths& p, const std::string& out) { return kit::writeFontFile(p.data, out); }},
        {"HRNAME.QVL",
         [](const KitPaths& p, const std::string& out) { return kit::writeHorseNameFile(p.data, out); }},
        {"HNATTR.QVL",
         [](const KitPaths& p, const std::string& out) { return kit::writeNameAttributeFile(p.data, out); }},
        {"HUNAME.QVL",
         [](const KitPaths& p, const std::string& out) { return kit::writeHumanNameFile(p.data, out); }},
        {"CDROM", [](const KitPaths& p, const std::string& out) { return kit::writeMusicDisc(p.data, out); }},
        {"WAV", [](const KitPaths& p, const std::string& out) { return kit::writeWaveFolder(p.data, out); }},
        {"OP.AVI", [](const KitPaths& p, const std::string& out) { return kit::writeOpeningMovie(p.data, out); }},
        {"help", [](const KitPaths& p, const std::string& out) { return kit::writeHelpPages(p.data, out); }},
        {"MESSAGE.QVL",
         [](const KitPaths& p, const std::string& out) { return kit::writeMessageFile(p.data, out); }},
#define QV_RACE_FILE(NAME) \
    {NAME, [](const KitPaths& p, const std::string& out) { return kit::writeRaceProgrammeFile(p.data, NAME, out); }}
        QV_RACE_FILE("RCDATA.QVL"), QV_RACE_FILE("RCNAME.QVL"), QV_RACE_FILE("RCOPEN.QVL"),
        QV_RACE_FILE("RCPRIO.QVL"), QV_RACE_FILE("RC3AGE.QVL"), QV_RACE_FILE("RC3AGEHR.QVL"),
        QV_RACE_FILE("RcTkData.qvl"), QV_RACE_FILE("RcTkName.qvl"), QV_RACE_FILE("JPRECORD.QVL"),
        QV_RACE_FILE("RACETBL.QVL"),
#undef QV_RACE_FILE
        // The world, after the race files it takes its race names from.
#define QV_WORLD_FILE(NAME) \
    {NAME, [](const KitPaths& p, const std::string& out) { return kit::writeWorldFile(p.data, out, NAME); }}
        QV_WORLD_FILE("BHORSE.QVL"), QV_WORLD_FILE("HORSE.QVL"), QV_WORLD_FILE("AHORSE.QVL"),
        QV_WORLD_FILE("OHORSE.QVL"), QV_WORLD_FILE("PHORSE.QVL"), QV_WORLD_FILE("SIRE.QVL"),
        QV_WORLD_FILE("MARE.QVL"), QV_WORLD_FILE("PONY.QVL"), QV_WORLD_FILE("ANCESTOR.QVL"),
        QV_WORLD_FILE("BLDATA.QVL"), QV_WORLD_FILE("JCDATA.QVL"), QV_WORLD_FILE("EJCDATA.QVL"),
        QV_WORLD_FILE("NJDATA.QVL"), QV_WORLD_FILE("TRDATA.QVL"), QV_WORLD_FILE("OWDATA.QVL"),
        QV_WORLD_FILE("BRDATA.QVL"), QV_WORLD_FILE("FRDATA.QVL"), QV_WORLD_FILE("SCDATA.QVL"),
        QV_WORLD_FILE("VSDATA.QVL"), QV_WORLD_FILE("Result.QVL"),
#undef QV_WORLD_FILE
    };
    return files;
}
// clang-format on

// A path in a make rule: spaces and the characters make reads itself escaped.
std::string makeRulePath(const std::string& path) {
    std::string out;
    for (const char c : path) {
        if (c == ' ' || c == '#') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

// Writes the rule naming the kit itself and every source read as the stamp's (when a depfile is
// asked for), then the stamp; false when either cannot be written.
bool writeDepfileAndStamp(const std::string& kit, const std::string& depfile, const std::string& stamp) {
    if (!depfile.empty()) {
        std::error_code error;
        const std::filesystem::path program = std::filesystem::absolute(kit, error);
        std::string rule = makeRulePath(stamp) + ": " + makeRulePath(error ? kit : program.string());
        for (const std::string& source : kit::sourcesRead()) rule += " \\\n  " + makeRulePath(source);
        std::ofstream out(depfile, std::ios::binary | std::ios::trunc);
        out << rule << '\n';
        if (!out.flush()) return false;
    }
    std::ofstream touched(stamp, std::ios::binary | std::ios::trunc);
    return touched.good();
}

int usage(const char* problem) {
    std::fprintf(stderr, "qv-kit: %s\nusage: qv-kit --data DIR --out DIR | --print-calendar | --census DIR | --list\n",
                 problem);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    KitPaths paths;
    bool haveData = false;
    bool haveOut = false;
    bool printCalendar = false;
    std::string only;
    std::string stamp;
    std::string depfile;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::printf("usage: qv-kit --data DIR --out DIR | --print-calendar | --census DIR | --list\n");
            return 0;
        }
        if (std::strcmp(arg, "--census") == 0) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return usage("--census needs a folder");
            return kit::printWorldCensus(argv[i + 1]) ? 0 : 1;
        }
        if (std::strcmp(arg, "--list") == 0) {
            for (const KitFile& file : kitFiles()) std::printf("%s\n", file.name);
            return 0;
        }
        if (std::strcmp(arg, "--print-calendar") == 0) {
            printCalendar = true;
            continue;
        }
        if (std::strcmp(arg, "--only") == 0) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return usage("--only needs file names");
            only = std::string(",") + argv[++i] + ",";
            continue;
        }
        if (std::strcmp(arg, "--stamp") == 0 || std::strcmp(arg, "--depfile") == 0) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                const std::string problem = std::string(arg) + " needs a path";
                return usage(problem.c_str());
            }
            (arg[2] == 's' ? stamp : depfile) = argv[++i];
            continue;
        }
        const bool isData = std::strcmp(arg, "--data") == 0;
        const bool isOut = std::strcmp(arg, "--out") == 0;
        if (!isData && !isOut) {
            std::string problem = std::string("unknown argument '") + arg + "'";
            return usage(problem.c_str());
        }
        if (i + 1 >= argc || argv[i + 1][0] == '\0') {
            std::string problem = std::string(arg) + " needs a folder";
            return usage(problem.c_str());
        }
        if ((isData && haveData) || (isOut && haveOut)) {
            std::string problem = std::string(arg) + " given twice";
            return usage(problem.c_str());
        }
        (isData ? paths.data : paths.out) = argv[++i];
        (isData ? haveData : haveOut) = true;
    }
    if (!haveData) return usage("--data is missing");
    if (printCalendar) {
        kit::RaceCalendar calendar;
        std::string problem;
        if (!kit::readRaceCalendar(paths.data, calendar, problem)) {
            std::fprintf(stderr, "qv-kit: %s\n", problem.c_str());
            return 1;
        }
        kit::printRaceCalendar(calendar, stdout);
        const std::vector<std::string> problems = kit::checkRaceCalendar(calendar);
        for (const std::string& broken : problems) std::fprintf(stderr, "qv-kit: calendar: %s\n", broken.c_str());
        return problems.empty() ? 0 : 1;
    }
    if (!haveOut) return usage("--out is missing");
    if (!depfile.empty() && stamp.empty()) return usage("--depfile needs --stamp, the rule's target");
    // A name the kit does not write is a mistake, never a request for nothing.
    if (!only.empty()) {
        for (std::size_t at = 1; at < only.size(); at = only.find(',', at) + 1) {
            const std::string name = only.substr(at, only.find(',', at) - at);
            const auto known = [&name](const KitFile& file) { return name == file.name; };
            if (std::none_of(kitFiles().begin(), kitFiles().end(), known)) {
                const std::string problem = "--only names the unknown file '" + name + "'";
                return usage(problem.c_str());
            }
        }
    }

    std::error_code error;
    if (!std::filesystem::is_directory(paths.data, error)) {
        std::fprintf(stderr, "qv-kit: the data folder '%s' does not exist\n", paths.data.c_str());
        return 1;
    }
    std::filesystem::create_directories(paths.out, error);
    if (error || !std::filesystem::is_directory(paths.out, error)) {
        std::fprintf(stderr, "qv-kit: cannot make the output folder '%s'\n", paths.out.c_str());
        return 1;
    }

    int status = 0;
    for (const KitFile& file : kitFiles()) {
        if (!only.empty() && only.find(std::string(",") + file.name + ",") == std::string::npos) continue;
        std::string outPath = paths.out + "/" + file.name;
        if (!file.write(paths, outPath)) {
            std::fprintf(stderr, "qv-kit: could not write %s\n", file.name);
            status = 1;
        }
    }
    if (status == 0 && !stamp.empty() && !writeDepfileAndStamp(argv[0], depfile, stamp)) {
        std::fprintf(stderr, "qv-kit: could not write %s or %s\n", stamp.c_str(), depfile.c_str());
        status = 1;
    }
    return status;
}
