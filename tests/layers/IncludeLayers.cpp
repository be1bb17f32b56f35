#include "tests/layers/IncludeLayers.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace qvtest {

namespace fs = std::filesystem;

const std::vector<Layer>& gameLayers() {
    static const std::vector<Layer> layers = {
        {"qv_platform", {"platform/include/platform", "platform/common"}, {}},
        {"qv_platform_sdl", {"platform/sdl"}, {"qv_platform"}},
        {"qv_platform_headless", {"platform/headless"}, {"qv_platform"}},
        {"qv_engine", {"engine"}, {"qv_platform"}},
        // The world: records, the race programme, the game state with the date, and the records
        // of later subsystems that the world reads.
        {"qv_world",
         {"world", "programme", "game/world", "events/world", "honours/world", "screens/world", "stable/world",
          "raceday/world"},
         {"qv_engine", "qv_platform"}},
        {"qv_ui", {"ui"}, {"qv_engine", "qv_platform"}},
        // One rules library per subsystem: rules without screens, over the world.
        // The new year's rules mark pedigrees and group retired horses with the breeding rules.
        {"qv_game_rules", {"game/rules"}, {"qv_breeding_rules", "qv_world", "qv_engine", "qv_platform"}},
        // Horse passwords carry a runner's profile; versus races set up the stand-alone race.
        {"qv_versus_rules", {"versus/rules"}, {"qv_race_rules", "qv_world", "qv_engine", "qv_platform"}},
        // The race day's rules read the field and the result of the race just run.
        {"qv_raceday_rules", {"raceday/rules"}, {"qv_race_rules", "qv_world", "qv_engine", "qv_platform"}},
        {"qv_stable_rules", {"stable/rules"}, {"qv_world", "qv_engine", "qv_platform"}},
        {"qv_breeding_rules", {"breeding/rules"}, {"qv_world", "qv_engine", "qv_platform"}},
        {"qv_race_rules", {"race/rules"}, {"qv_world", "qv_engine", "qv_platform"}},
        // The weekly topics: the topic record, the week schedule and its rules, the grand prix.
        {"qv_news_rules", {"news/rules"}, {"qv_world", "qv_engine", "qv_platform"}},
        // What the toolkit shows of the world; the name entry reads horse passwords.
        {"qv_views",
         {"ui/views"},
         {"qv_ui", "qv_world", "qv_versus_rules", "qv_race_rules", "qv_engine", "qv_platform"}},
        {"qv_game",
         {"game", "programme/screens", "race", "raceday", "stable", "breeding", "events", "news", "screens", "honours",
          "versus"},
         {"qv_views", "qv_ui", "qv_game_rules", "qv_breeding_rules", "qv_versus_rules", "qv_raceday_rules",
          "qv_race_rules", "qv_stable_rules", "qv_news_rules", "qv_world", "qv_engine", "qv_platform"},
         true},
        // The data kit: the world and the rules, never the screens.
        {"qv_kit_lib",
         {"tools/kit"},
         {"qv_ui", "qv_game_rules", "qv_breeding_rules", "qv_versus_rules", "qv_raceday_rules", "qv_race_rules",
          "qv_stable_rules", "qv_world", "qv_engine", "qv_platform"}},
        {"programs",
         {"tools/quorvel", "tools/headless"},
         {"qv_game", "qv_engine", "qv_platform", "qv_platform_sdl", "qv_platform_headless"}},
    };
    return layers;
}

std::vector<std::string> scannedRoots(const std::vector<Layer>& layers) {
    std::set<std::string> roots;
    for (const Layer& layer : layers) {
        for (const std::string& folder : layer.folders) roots.insert(folder.substr(0, folder.find('/')));
    }
    return {roots.begin(), roots.end()};
}

namespace {

bool isSourceFile(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".cpp" || ext == ".inc";
}

std::string pathFromRoot(const fs::path& path, const fs::path& root) {
    return fs::relative(path, root).lexically_normal().generic_string();
}

std::string folderOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

std::string baseName(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

}  // namespace

std::vector<IncludeViolation> checkIncludes(const fs::path& root, const std::vector<Layer>& layers) {
    std::map<std::string, const Layer*> folderLayer;
    for (const Layer& layer : layers) {
        for (const std::string& folder : layer.folders) folderLayer[folder] = &layer;
    }
    auto layerOf = [&](const std::string& folder) -> const Layer* {
        auto it = folderLayer.find(folder);
        return it == folderLayer.end() ? nullptr : it->second;
    };

    std::vector<fs::path> files;
    for (const std::string& top : scannedRoots(layers)) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (entry.is_regular_file() && isSourceFile(entry.path())) files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());

    std::vector<IncludeViolation> violations;
    std::set<std::string> reportedFolders;
    static const std::regex includeLine(R"(^\s*#\s*include\s*"([^"]+)\")");
    const fs::path includeRoots[] = {root, root / "platform/include"};

    for (const fs::path& path : files) {
        const std::string file = pathFromRoot(path, root);
        const std::string folder = folderOf(file);
        const Layer* from = layerOf(folder);
        if (from == nullptr) {
            if (reportedFolders.insert(folder).second) {
                violations.push_back({file, 0, "", "folder " + folder + " is in no library of the table"});
            }
            continue;
        }
        std::ifstream in(path);
        std::string text;
        int lineNumber = 0;
        while (std::getline(in, text)) {
            ++lineNumber;
            std::smatch match;
            if (!std::regex_search(text, match, includeLine)) continue;
            const std::string include = match[1];
            fs::path target = path.parent_path() / include;
            for (const fs::path& base : includeRoots) {
                if (fs::is_regular_file(target)) break;
                target = base / include;
            }
            if (!fs::is_regular_file(target)) {
                violations.push_back({file, lineNumber, include, "resolves to no file of the tree"});
                continue;
            }
            const std::string targetFile = pathFromRoot(target, root);
            const std::string targetFolder = folderOf(targetFile);
            if (targetFolder == folder) continue;
            const Layer* to = layerOf(targetFolder);
            if (to == nullptr) {
                violations.push_back({file, lineNumber, include, "folder " + targetFolder + " is in no library"});
                continue;
            }
            if (to != from && std::find(from->below.begin(), from->below.end(), to->library) == from->below.end()) {
                violations.push_back({file, lineNumber, include,
                                      folder + " -> " + targetFolder + ": " + from->library + " may not include " +
                                          to->library});
                continue;
            }
            if (to->servicesOnly && baseName(targetFile) != "Services.h") {
                violations.push_back({file, lineNumber, include,
                                      folder + " -> " + targetFolder + ": other folders reach " + targetFolder +
                                          " only through " + targetFolder + "/Services.h"});
            }
        }
    }
    return violations;
}

std::string describe(const IncludeViolation& v) {
    if (v.line == 0) return v.file + ": " + v.reason;
    return v.file + ":" + std::to_string(v.line) + ": #include \"" + v.include + "\": " + v.reason;
}

}  // namespace qvtest
