#include "tests/layers/NumberLiterals.h"

#include <fstream>
#include <regex>

namespace qvtest {

namespace fs = std::filesystem;

namespace {

// The line without its // comment (one outside a string).
std::string withoutComment(const std::string& line) {
    bool inString = false;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        if (line[i] == '\\' && inString) {
            ++i;
        } else if (line[i] == '"') {
            inString = !inString;
        } else if (!inString && line[i] == '/' && line[i + 1] == '/') {
            return line.substr(0, i);
        }
    }
    return line;
}

// The arguments of the call whose '(' stands at lines[row][column], across lines, or empty
// when the file ends first.
std::string callArguments(const std::vector<std::string>& lines, std::size_t row, std::size_t column) {
    std::string arguments;
    int depth = 0;
    bool inString = false;
    for (std::size_t r = row; r < lines.size(); ++r, column = 0) {
        const std::string& text = lines[r];
        for (std::size_t i = column; i < text.size(); ++i) {
            const char c = text[i];
            if (inString) {
                if (c == '\\') {
                    arguments += c;
                    if (++i >= text.size()) break;
                } else if (c == '"') {
                    inString = false;
                }
            } else if (c == '"') {
                inString = true;
            } else if (c == '(') {
                if (++depth == 1) continue;
            } else if (c == ')' && --depth == 0) {
                return arguments;
            }
            arguments += text[i];
        }
        arguments += ' ';
    }
    return "";
}

// Whether the last argument of a printText or putText call on the line (or going on below it)
// is the bare 0xFFFF.
bool printsWithBareLimit(const std::vector<std::string>& lines, std::size_t row) {
    static const std::regex call(R"(\b(printText|putText)\()");
    static const std::regex bareLimit(R"(,\s*0[xX][fF]{4}[uU]?\s*$)");
    const std::string& text = lines[row];
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
        const std::size_t open = static_cast<std::size_t>(it->position() + it->length() - 1);
        if (std::regex_search(callArguments(lines, row, open), bareLimit)) return true;
    }
    return false;
}

}  // namespace

std::vector<NumberLiteral> findNumberLiterals(const fs::path& root, const std::vector<Layer>& layers) {
    static const std::regex idLiteral(
        R"(\bfromData\(\s*((std::)?u?int(8|16|32|64)_t\s*\{|static_cast<(std::)?u?int(8|16|32|64)_t>\()?\s*[0-9]|\.word\(\)\s*(==|!=|<=|>=|<|>)\s*[0-9]|[0-9][0-9A-Fa-fxXuU]*\s*(==|!=)\s*[\w.\[\]>-]*\.word\(\))");
    static const std::regex caseLabel(R"((^|[^\w])case\s+[0-9]{3,}[uUlL]*\s*:)");
    std::vector<NumberLiteral> found;
    for (const fs::path& path : layerSourceFiles(root, layers, false)) {
        const std::string file = fs::relative(path, root).generic_string();
        if (file == "programme/world/RaceKey.h") continue;
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string text; std::getline(in, text);) lines.push_back(withoutComment(text));
        for (std::size_t row = 0; row < lines.size(); ++row) {
            const std::string& text = lines[row];
            // The regular expressions only on the few lines that can match: they are slow.
            LiteralKind kind{};
            if ((text.find("fromData(") != std::string::npos || text.find("word()") != std::string::npos) &&
                std::regex_search(text, idLiteral)) {
                kind = LiteralKind::Id;
            } else if (text.find("case") != std::string::npos && std::regex_search(text, caseLabel)) {
                kind = LiteralKind::CaseLabel;
            } else if (text.find("Text(") != std::string::npos && printsWithBareLimit(lines, row)) {
                kind = LiteralKind::TextLimit;
            } else {
                continue;
            }
            const std::size_t first = text.find_first_not_of(" \t");
            found.push_back(
                {kind, file, static_cast<int>(row) + 1, first == std::string::npos ? text : text.substr(first)});
        }
    }
    return found;
}

}  // namespace qvtest
