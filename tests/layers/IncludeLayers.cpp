/*
 * Reads the table of libraries and checks the quoted includes of the source tree against it. Rows
 * become Layer values, whose folders say which library a file belongs to and whose below list says
 * which other libraries it may include. The game's own table is read once and shared through
 * gameLayers and gameLayersProblem; look at the problem first, since a bad row cuts the table
 * short. checkIncludes finds the library at both ends of an include and returns what breaks the
 * rules as data, which describe turns into text.
 */
#include "tests/layers/IncludeLayers.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace qvtest {

namespace fs = std::filesystem;

namespace {

// The words of a column of a row, split at blanks.
std::vector<std::string> layerWords(const std::string& column) {
    std::vector<std::string> words;
    std::istringstream in(column);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

}  // namespace

// Stops at the first bad row and returns the rows before it. problem is written on failure alone,
// so pass it in empty. For example, "a | x x/y | b | generated Ids.h" gives library a with two
// folders, b below it and one generated header.
std::vector<Layer> readLayerTable(const fs::path& file, std::string& problem) {
    std::ifstream in(file);
    if (!in) {
        problem = file.string() + ": cannot be read";
        return {};
    }
    std::vector<Layer> layers;
    std::string text;
    // Counts blank and comment lines too, so the number in problem is the line in the file.
    for (int line = 1; std::getline(in, text); ++line) {
        const std::vector<std::string> words = layerWords(text);
        // The test for empty must come first, as front() needs a word. An indented # also starts a
        // comment line.
        if (words.empty() || words.front()[0] == '#') continue;
        // Starts with one column for the text before the first bar. A row ending in a bar gets an
        // empty last column, so "a | x |" is a valid library with nothing below it.
        std::vector<std::string> columns(1);
        for (char c : text) {
            if (c == '|') {
                columns.emplace_back();
            } else {
                columns.back() += c;
            }
        }
        const std::vector<std::string> name = layerWords(columns[0]);
        std::vector<std::string> mark = columns.size() == 4 ? layerWords(columns[3]) : std::vector<std::string>{};
        const bool services = mark == std::vector<std::string>{"Services.h"};
        // The word alone, with no header after it, is refused below.
        const bool generates = mark.size() > 1 && mark.front() == "generated";
        if (columns.size() < 3 || columns.size() > 4 || name.size() != 1 ||
            (columns.size() == 4 && !services && !generates)) {
            problem = file.string() + ":" + std::to_string(line) +
                      ": not 'library | folders | libraries [| Services.h | generated HEADER...]'";
            return layers;
        }
        if (generates) mark.erase(mark.begin());
        layers.push_back({name[0], layerWords(columns[1]), layerWords(columns[2]), services,
                          generates ? mark : std::vector<std::string>{}});
    }
    return layers;
}

namespace {

struct GameLayerTable {
    std::vector<Layer> layers;
    std::string problem;
};

const GameLayerTable& gameLayerTable() {
    // Filled on the first call and kept until the program ends, so references to its rows stay
    // valid; later edits of the file go unseen in the same run.
    static const GameLayerTable table = [] {
        GameLayerTable t;
        t.layers = readLayerTable(fs::path(QV_SOURCE_DIR) / "cmake/Layers.txt", t.problem);
        return t;
    }();
    return table;
}

}  // namespace

const std::vector<Layer>& gameLayers() { return gameLayerTable().layers; }

const std::string& gameLayersProblem() { return gameLayerTable().problem; }

// The first part of each folder, once and sorted: platform/include gives platform, and a name
// without a slash is kept whole. A repeated root would make checkIncludes walk and report its
// files twice.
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

// Forward slashes and no ".." parts, so that the result can be compared with the folder names of
// the table.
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

// Looks at the files directly in each listed folder; a subfolder counts when the table lists it
// itself. Listed folders that do not exist are passed over, since directory_iterator would throw
// on them.
std::vector<fs::path> layerSourceFiles(const fs::path& root, const std::vector<Layer>& layers, bool withTools) {
    std::vector<fs::path> files;
    for (const Layer& layer : layers) {
        for (const std::string& folder : layer.folders) {
            if ((!withTools && folder.rfind("tools/", 0) == 0) || !fs::is_directory(root / folder)) continue;
            for (const auto& entry : fs::directory_iterator(root / folder)) {
                if (entry.is_regular_file() && isSourceFile(entry.path())) files.push_back(entry.path());
            }
        }
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<IncludeViolation> checkIncludes(const fs::path& root, const std::vector<Layer>& layers) {
    std::map<std::string, const Layer*> folderLayer;
    std::map<std::string, const Layer*> generatedLayer;
    for (const Layer& layer : layers) {
        for (const std::string& folder : layer.folders) folderLayer[folder] = &layer;
        for (const std::string& header : layer.generated) generatedLayer[header] = &layer;
    }
    // Matches the exact folder: a subfolder does not inherit its parent's library, and one that is
    // not listed gives null.
    auto layerOf = [&](const std::string& folder) -> const Layer* {
        auto it = folderLayer.find(folder);
        return it == folderLayer.end() ? nullptr : it->second;
    };

    std::vector<fs::path> files;
    for (const std::string& top : scannedRoots(layers)) {
        if (!fs::is_directory(root / top)) continue;
        // Walks subfolders as well, unlike layerSourceFiles, which is how a folder missing from
        // the table comes to light.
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
            // Looked up by the text of the include and before the search on disk, so a generated
            // header need not exist in the tree.
            if (const auto generated = generatedLayer.find(include); generated != generatedLayer.end()) {
                const Layer* to = generated->second;
                // The below list is taken as written: a library reached just through another one
                // is not allowed.
                if (to != from && std::find(from->below.begin(), from->below.end(), to->library) == from->below.end()) {
                    violations.push_back({file, lineNumber, include,
                                          folder + " -> generated " + include + ": " + from->library +
                                              " may not include " + to->library});
                }
                continue;
            }
            // Tries the file's own folder, then the root, then platform/include. From news,
            // "ui/Layers.h" is tried as news/ui/Layers.h and then ui/Layers.h. The last candidate
            // leaves the loop untested, hence the check after it.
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
            // Reached also between two folders of one library, so there too the target must be
            // Services.h.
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
