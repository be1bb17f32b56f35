#include "tests/layers/NumberLiterals.h"

#include <fstream>
#include <optional>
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

// An integer literal in any of the forms C++ writes one, with its digit separators and suffix.
constexpr const char* kIntegerLiteral = R"(((?:0[xX][0-9a-fA-F']+|0[bB][01']+|[0-9][0-9']*)[uUlLzZ]*))";

struct LiteralValue {
    unsigned long long value;
    bool decimal;
};

// The value of an integer literal that kIntegerLiteral matched; none when it does not fit.
std::optional<LiteralValue> literalValue(std::string literal) {
    std::erase(literal, '\'');
    while (!literal.empty() && std::string("uUlLzZ").find(literal.back()) != std::string::npos) literal.pop_back();
    int base = 10;
    std::size_t digits = 0;
    if (literal.size() > 2 && (literal[1] == 'x' || literal[1] == 'X')) {
        base = 16;
        digits = 2;
    } else if (literal.size() > 2 && (literal[1] == 'b' || literal[1] == 'B')) {
        base = 2;
        digits = 2;
    } else if (literal.size() > 1 && literal[0] == '0') {
        base = 8;
        digits = 1;
    }
    try {
        return LiteralValue{std::stoull(literal.substr(digits), nullptr, base), base == 10};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A two-byte CP932 character's code written in hex: a lead byte and a trail byte of the
// character set, as the code that compares characters writes them (0x8141 for 、).
bool isHexCharacterCode(const std::string& literal, unsigned long long value) {
    if (literal.size() != 6 || (literal[1] != 'x' && literal[1] != 'X')) return false;
    const unsigned long long lead = value >> 8;
    const unsigned long long trail = value & 0xFF;
    return ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) &&
           ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC));
}

// Numbers below 100 are counts, keys and small selectors, and a byte written in hex (or octal or
// binary) is a byte's code (a key, a control byte, a half-width character); a window's command,
// a race or a script's selector has three digits or more.
bool isNamedNumber(const std::string& literal, bool characterCodesAllowed) {
    const std::optional<LiteralValue> read = literalValue(literal);
    if (!read || read->value < (read->decimal ? 100u : 0x100u)) return false;
    return !(characterCodesAllowed && isHexCharacterCode(literal, read->value));
}

// Whether some match of the expression on the line has, in its group, a number whose name
// belongs there.
bool hasNamedNumber(const std::string& text, const std::regex& expression, int group, bool characterCodesAllowed) {
    for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator(); ++it) {
        if (isNamedNumber((*it)[group].str(), characterCodesAllowed)) return true;
    }
    return false;
}

// Whether the line compares a racetrack (a name that ends in track or Track, or TrackId, or a
// call of one) with a number literal, either way round. A yes-or-no of a track
// (raceIsLocalTrack(), isRaceAtAttendedTrack()) compared with 0 is not a track.
bool comparesTrackWithNumber(const std::string& text) {
    static const std::regex trackThenNumber(
        R"(\b([A-Za-z_]\w*)(\((?:[^()]|\([^()]*\))*\))?\s*(==|!=|<=|>=|<|>)\s*[0-9])");
    static const std::regex numberThenTrack(
        R"((?:^|[^\w.])[0-9][0-9A-Fa-fxXuU']*\s*(==|!=|<=|>=|<|>)\s*(?:\w+(?:\.|->))*([A-Za-z_]\w*)\b)");
    static const std::regex trackName(R"((^|[a-z0-9_])([tT]rack|TrackId)$)");
    static const std::regex yesOrNo(R"(^(is|has)[A-Z]|Is[A-Z]|At[A-Z]\w*Track$)");
    const auto isTrack = [](const std::string& name) {
        return std::regex_search(name, trackName) && !std::regex_search(name, yesOrNo);
    };
    for (auto it = std::sregex_iterator(text.begin(), text.end(), trackThenNumber); it != std::sregex_iterator();
         ++it) {
        if (isTrack((*it)[1].str())) return true;
    }
    for (auto it = std::sregex_iterator(text.begin(), text.end(), numberThenTrack); it != std::sregex_iterator();
         ++it) {
        if (isTrack((*it)[2].str())) return true;
    }
    return false;
}

bool isMusicOrTracksOwnFile(const std::string& file) {
    return file.rfind("engine/", 0) == 0 || file.rfind("platform/", 0) == 0 || file == "programme/world/RaceTracks.h";
}

}  // namespace

std::vector<NumberLiteral> findNumberLiterals(const fs::path& root, const std::vector<Layer>& layers) {
    static const std::regex idLiteral(
        R"(\bfromData\(\s*((std::)?u?int(8|16|32|64)_t\s*\{|static_cast<(std::)?u?int(8|16|32|64)_t>\()?\s*[0-9]|\.word\(\)\s*(==|!=|<=|>=|<|>)\s*[0-9]|[0-9][0-9A-Fa-fxXuU]*\s*(==|!=)\s*[\w.\[\]>-]*\.word\(\)|\.number\(\)\s*(==|!=)\s*(0[xX][0-9A-Fa-f]+|[0-9]{3,})[uU]?\b|\b[0-9][0-9A-Fa-fxXuU]{2,}\s*(==|!=)\s*[\w.\[\]>():-]*\.number\(\)|\bValue\s*(\{|\()\s*[0-9]|\bValue>\(\s*[0-9])");
    static const std::regex caseLabel(std::string(R"((^|[^\w])case\s+)") + kIntegerLiteral + R"(\s*:)");
    static const std::string comparison = R"(\s*(==|!=|<=|>=|<|>)\s*)";
    static const std::regex codeAtLeft(std::string(R"((\.|->)code\b)") + comparison + kIntegerLiteral + R"(\b)");
    static const std::regex codeAtRight(std::string(R"((^|[^\w.'])\b)") + kIntegerLiteral + comparison +
                                        R"([\w.\[\]>-]*(\.|->)code\b)");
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
            if ((text.find("fromData(") != std::string::npos || text.find("word()") != std::string::npos ||
                 text.find("number()") != std::string::npos || text.find("Value") != std::string::npos) &&
                std::regex_search(text, idLiteral)) {
                kind = LiteralKind::Id;
            } else if (text.find("case") != std::string::npos && hasNamedNumber(text, caseLabel, 2, true)) {
                kind = LiteralKind::CaseLabel;
            } else if (text.find("code") != std::string::npos &&
                       (hasNamedNumber(text, codeAtLeft, 3, false) || hasNamedNumber(text, codeAtRight, 2, false))) {
                kind = LiteralKind::EventCode;
            } else if (text.find("Text(") != std::string::npos && printsWithBareLimit(lines, row)) {
                kind = LiteralKind::TextLimit;
            } else if (text.find("rack") != std::string::npos && !isMusicOrTracksOwnFile(file) &&
                       comparesTrackWithNumber(text)) {
                kind = LiteralKind::Track;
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
