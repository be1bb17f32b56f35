/*
 * Collects the source files that lie directly in the layers' folders, sorts their paths so that
 * the report has one order on every machine, and reads them line by line. Each line stands alone:
 * a cheap text test comes first, then one regular expression, and a match is kept with its path,
 * number and trimmed text.
 */
#include "tests/layers/RaceKeyLiterals.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace qvtest {

namespace fs = std::filesystem;

std::vector<RaceKeyLiteral> findRaceKeyLiterals(const fs::path& root, const std::vector<Layer>& layers) {
    // Static, so the expression is compiled once, on the first call. Its three branches are a
    // number given to fromData, bare or in a uint16_t wrapper, a key's word compared with a
    // number, and the number written first, as in 0x6F48u != next.word().
    static const std::regex literal(
        R"(RaceKey::fromData\(\s*((std::)?uint16_t\s*\{|static_cast<(std::)?uint16_t>\()?\s*[0-9]|\.word\(\)\s*(==|!=|<=|>=|<|>)\s*[0-9]|[0-9][0-9A-Fa-fxXuU]*\s*(==|!=)\s*[\w.\[\]>-]*\.word\(\))");
    std::vector<fs::path> files;
    for (const Layer& layer : layers) {
        for (const std::string& folder : layer.folders) {
            // rfind at position 0 is a test for the prefix. A missing folder is passed over
            // because directory_iterator would throw on it, and a small tree has few of the
            // table's folders.
            if (folder.rfind("tools/", 0) == 0 || !fs::is_directory(root / folder)) continue;
            for (const auto& entry : fs::directory_iterator(root / folder)) {
                const std::string ext = entry.path().extension().string();
                if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".inc")) {
                    files.push_back(entry.path());
                }
            }
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<RaceKeyLiteral> found;
    for (const fs::path& path : files) {
        const std::string file = fs::relative(path, root).generic_string();
        // generic_string writes forward slashes on every platform, which this comparison needs.
        if (file == "programme/world/RaceKey.h") continue;
        std::ifstream in(path);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            // The regular expression only on the few lines that can match: it is slow.
            if (text.find("fromData(") == std::string::npos && text.find("word()") == std::string::npos) continue;
            if (!std::regex_search(text, literal)) continue;
            const std::size_t first = text.find_first_not_of(" \t");
            found.push_back({file, line, first == std::string::npos ? text : text.substr(first)});
        }
    }
    return found;
}

}  // namespace qvtest
