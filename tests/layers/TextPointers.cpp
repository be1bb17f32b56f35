/*
 * Finds calls of c_str() on a returned or bracketed text whose pointer is not handed straight to a
 * call. The source is first copied with comments and literals blanked at unchanged positions. From
 * each c_str the search then walks backwards: over the dot to a closing bracket, to its opening
 * one, over the call's name, and on to whatever encloses the expression. A call's parenthesis
 * there clears it; a brace, a statement's start or a keyword's parenthesis makes it a find. The
 * walk over the layers' files runs this on those that pass a quick test of the raw text.
 */
#include "tests/layers/TextPointers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string_view>

namespace qvtest {

namespace fs = std::filesystem;

namespace {

// The cast is needed because isalnum is undefined for negative values, which a plain char can hold
// for bytes above 0x7F.
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The source with its comments, string and character literals blanked, lines kept.
std::string codeOnly(const std::string& s) {
    // Characters are overwritten and not removed, so a position here is the same position in the
    // source, and the line breaks that remain give true line numbers.
    std::string out = s;
    const auto blank = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < out.size(); ++i) {
            if (out[i] != '\n') out[i] = ' ';
        }
    };
    std::size_t i = 0;
    while (i < s.size()) {
        if (s.compare(i, 2, "//") == 0) {
            const std::size_t end = std::min(s.find('\n', i), s.size());
            blank(i, end);
            i = end;
        } else if (s.compare(i, 2, "/*") == 0) {
            // An unclosed comment runs to the end: find gives npos, the minimum is size - 2, and
            // adding 2 gives the size. The subtraction cannot wrap, as the two opening characters
            // are there.
            const std::size_t end = std::min(s.find("*/", i + 2), s.size() - 2) + 2;
            blank(i, end);
            i = end;
        } else if (s.compare(i, 2, "R\"") == 0 && (i == 0 || !isNameChar(s[i - 1]))) {
            // The closing mark is built from the delimiter, so R"x(a)x" ends at )x" and quotes or
            // brackets within the text do not end it.
            const std::size_t open = s.find('(', i);
            const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = std::min(s.find(close, open), s.size() - close.size()) + close.size();
            blank(i + 1, end - 1);
            i = end;
        } else if (s[i] == '"' || (s[i] == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(s[i - 1]))))) {
            // An apostrophe after a hexadecimal digit does not come here. It separates digits, as
            // in 1'000, and taken for a quote it would blank the code behind it.
            const char quote = s[i];
            std::size_t j = i + 1;
            while (j < s.size() && s[j] != quote && s[j] != '\n') j += s[j] == '\\' ? 2 : 1;
            // The quotes themselves stay. An escape moves j by two, so \" does not end the
            // literal, and j may pass the end of the text, which blank() checks for.
            blank(i + 1, j);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// The position of the bracket that opens the one closing at `close`, or npos.
std::size_t openingOf(const std::string& code, std::size_t close) {
    // The three kinds of bracket share one depth. The closing bracket at `close` raises it to 1,
    // and the bracket that brings it back to 0 is the partner.
    int depth = 0;
    for (std::size_t i = close + 1; i-- > 0;) {
        const char c = code[i];
        if (c == ')' || c == ']' || c == '}') ++depth;
        if (c == '(' || c == '[' || c == '{') {
            if (--depth == 0) return i;
        }
        // A statement's end inside the brackets gives up the search, and the caller then passes
        // over that c_str.
        if (c == ';' && depth > 0) return std::string::npos;
    }
    return std::string::npos;
}

// Whether the expression that starts at `start` is an argument of a call: the bracket that
// encloses it is the parenthesis of a call (a name or a closing bracket before it, not a
// statement's keyword).
bool isCallArgument(const std::string& code, std::size_t start) {
    // Counts the bracket pairs passed on the way back. In printArticle(Rect{1, 2},
    // bodyText(t).c_str()) the braces raise it to 1 and lower it to 0, so the next opening
    // parenthesis is the enclosing one.
    int depth = 0;
    for (std::size_t i = start; i-- > 0;) {
        const char c = code[i];
        if (c == ')' || c == ']' || c == '}') {
            ++depth;
        } else if (c == '(' || c == '[' || c == '{') {
            if (depth-- > 0) continue;
            // Enclosed by a brace or a square bracket: a function's or lambda's body, a braced
            // list or a subscript, none of which is a call's argument list.
            if (c != '(') return false;
            std::size_t end = i;
            while (end > 0 && std::isspace(static_cast<unsigned char>(code[end - 1])) != 0) --end;
            if (end == 0) return false;
            // A call without a plain name before it, such as make<int>(...) or table[i](...).
            if (code[end - 1] == ')' || code[end - 1] == ']' || code[end - 1] == '>') return true;
            std::size_t begin = end;
            while (begin > 0 && isNameChar(code[begin - 1])) --begin;
            const std::string_view name(code.data() + begin, end - begin);
            // The empty name stands for a parenthesis after an operator or another bracket, which
            // only groups. The keywords take a parenthesis without being a call that receives the
            // pointer.
            static constexpr std::array<std::string_view, 9> kKeywords = {
                "", "if", "while", "for", "switch", "return", "sizeof", "decltype", "catch"};
            return std::find(kKeywords.begin(), kKeywords.end(), name) == kKeywords.end();
        } else if (c == ';' && depth == 0) {
            return false;
        }
    }
    return false;
}

}  // namespace

std::vector<int> keptTextPointerLines(const std::string& source) {
    const std::string code = codeOnly(source);
    std::vector<int> lines;
    // Lines are counted onward from the last find, so the text before it is not counted again.
    int line = 1;
    std::size_t counted = 0;
    for (std::size_t at = code.find("c_str"); at != std::string::npos; at = code.find("c_str", at + 5)) {
        // ") . c_str ( )": the text a call (or a bracketed expression) gave.
        std::size_t after = at + 5;
        while (after < code.size() && std::isspace(static_cast<unsigned char>(code[after])) != 0) ++after;
        // The whole name must be c_str and be called: a longer name that ends in it is passed
        // over.
        if (after >= code.size() || code[after] != '(' || (at > 0 && isNameChar(code[at - 1]))) continue;
        std::size_t dot = at;
        while (dot > 0 && std::isspace(static_cast<unsigned char>(code[dot - 1])) != 0) --dot;
        if (dot == 0 || code[dot - 1] != '.') continue;
        std::size_t close = dot - 1;
        while (close > 0 && std::isspace(static_cast<unsigned char>(code[close - 1])) != 0) --close;
        // A closing bracket before the dot marks a text just made. In kept.c_str() a name stands
        // there, and the text lives on in its variable.
        if (close == 0 || code[close - 1] != ')') continue;
        const std::size_t open = openingOf(code, close - 1);
        if (open == std::string::npos) continue;
        // The call's name (a bracketed expression has none).
        std::size_t start = open;
        // An arrow is taken in two steps: its '>' when a '-' stands before it, then the '-'
        // because '>' was just taken. With window->title().c_str() the start moves back to the w
        // of window.
        while (start > 0 && (isNameChar(code[start - 1]) || code[start - 1] == ':' || code[start - 1] == '.' ||
                             (code[start - 1] == '>' && start > 1 && code[start - 2] == '-') ||
                             (code[start - 1] == '-' && code[start] == '>'))) {
            --start;
        }
        if (isCallArgument(code, start)) continue;
        line += static_cast<int>(std::count(code.begin() + static_cast<std::ptrdiff_t>(counted),
                                            code.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        counted = at;
        lines.push_back(line);
    }
    return lines;
}

std::vector<TextPointer> findKeptTextPointers(const fs::path& root, const std::vector<Layer>& layers) {
    std::vector<TextPointer> found;
    for (const fs::path& path : layerSourceFiles(root, layers, true)) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string source = buffer.str();
        // Only a file with a call's ").c_str(" needs the closer look (it is slow).
        bool candidate = false;
        // Works on the raw text, comments and strings included, so a hit here only earns the file
        // the closer look.
        for (std::size_t at = source.find("c_str"); at != std::string::npos && !candidate;
             at = source.find("c_str", at + 5)) {
            std::size_t i = at;
            while (i > 0 && std::isspace(static_cast<unsigned char>(source[i - 1])) != 0) --i;
            if (i == 0 || source[i - 1] != '.') continue;
            --i;
            while (i > 0 && std::isspace(static_cast<unsigned char>(source[i - 1])) != 0) --i;
            candidate = i > 0 && source[i - 1] == ')';
        }
        if (!candidate) continue;
        const std::vector<int> lines = keptTextPointerLines(source);
        if (lines.empty()) continue;
        std::istringstream text(source);
        std::string line;
        int number = 0;
        // The wanted lines rise, so one pass over the text serves them. Two finds on one line
        // leave `number` where it is and use the same text again.
        for (const int wanted : lines) {
            while (number < wanted && std::getline(text, line)) ++number;
            const std::size_t first = line.find_first_not_of(" \t");
            found.push_back({fs::relative(path, root).generic_string(), wanted,
                             first == std::string::npos ? line : line.substr(first)});
        }
    }
    return found;
}

}  // namespace qvtest
