#include "tests/layers/BareIds.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <regex>
#include <sstream>

#include "tests/layers/IncludeLayers.h"

namespace qvtest {

namespace fs = std::filesystem;

namespace {

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

int lineAt(std::string_view code, std::size_t offset) {
    return 1 + static_cast<int>(std::count(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// The text between from and to on one line, its blanks squeezed.
std::string oneLine(std::string_view code, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to && i < code.size(); ++i) {
        const char c = code[i] == '\n' || code[i] == '\t' ? ' ' : code[i];
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The value of each number literal of an expression (suffixes dropped; hexadecimal read too).
std::vector<unsigned long long> numbersIn(std::string_view expression) {
    std::vector<unsigned long long> numbers;
    for (std::size_t i = 0; i < expression.size();) {
        if (!std::isdigit(static_cast<unsigned char>(expression[i])) || (i > 0 && isWordChar(expression[i - 1]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < expression.size() && (isWordChar(expression[end]) || expression[end] == '\'')) ++end;
        std::string digits(expression.substr(i, end - i));
        digits.erase(std::remove(digits.begin(), digits.end(), '\''), digits.end());
        if (digits.find('.') == std::string::npos) numbers.push_back(std::strtoull(digits.c_str(), nullptr, 0));
        i = end;
    }
    return numbers;
}

bool isBareNumber(std::string_view expression) {
    auto trimmed = [](std::string_view& text) {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    };
    trimmed(expression);
    while (expression.size() >= 2 && expression.front() == '(' && expression.back() == ')') {
        expression = expression.substr(1, expression.size() - 2);
        trimmed(expression);
    }
    if (expression.empty() || !std::isdigit(static_cast<unsigned char>(expression.front()))) return false;
    return std::all_of(expression.begin(), expression.end(), [](char c) { return isWordChar(c) || c == '\''; });
}

bool holdsNumberFrom(std::string_view expression, unsigned long long least) {
    const std::vector<unsigned long long> numbers = numbersIn(expression);
    return std::any_of(numbers.begin(), numbers.end(), [&](unsigned long long n) { return n >= least; });
}

// The arguments of the call whose '(' is at open, split at the commas outside brackets; end is
// set past the ')'. Empty when the brackets do not close.
std::vector<std::string_view> callArguments(std::string_view code, std::size_t open, std::size_t& end) {
    std::vector<std::string_view> arguments;
    int depth = 0;
    std::size_t start = open + 1;
    for (std::size_t i = open; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            if (--depth == 0) {
                arguments.push_back(code.substr(start, i - start));
                end = i + 1;
                return arguments;
            }
        } else if (c == ',' && depth == 1) {
            arguments.push_back(code.substr(start, i - start));
            start = i + 1;
        }
    }
    return {};
}

// The places of the parameters of a parameter list that match a pattern.
std::set<int> parametersMatching(std::string_view parameters, const std::regex& pattern) {
    std::set<int> places;
    std::size_t end = 0;
    const std::string wrapped = "(" + std::string(parameters) + ")";
    const std::vector<std::string_view> list = callArguments(wrapped, 0, end);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (std::regex_match(list[i].begin(), list[i].end(), pattern)) places.insert(static_cast<int>(i));
    }
    return places;
}

// The places of the message parameters of a parameter list.
std::set<int> messageParameters(std::string_view parameters) {
    static const std::regex messageParameter(
        R"(^\s*(const\s+)?((std::)?uint32_t|(qv::)?MessageNumber)\s+(message|messageNumber)\s*(=.*)?$|^\s*(const\s+)?(qv::)?MessageNumber\b.*$)");
    return parametersMatching(parameters, messageParameter);
}

std::string readSource(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

std::string codeOnly(std::string_view source) {
    std::string out(source);
    enum class In { Code, LineComment, BlockComment, String, Char, RawString } in = In::Code;
    std::string rawEnd;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        const char next = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (in) {
            case In::Code:
                if (c == '/' && next == '/') {
                    in = In::LineComment;
                    out[i] = ' ';
                } else if (c == '/' && next == '*') {
                    in = In::BlockComment;
                    out[i] = out[i + 1] = ' ';
                    ++i;
                } else if (c == 'R' && next == '"' && (i == 0 || !isWordChar(out[i - 1]) || out[i - 1] == '8' ||
                                                       out[i - 1] == 'u' || out[i - 1] == 'U' || out[i - 1] == 'L')) {
                    const std::size_t paren = out.find('(', i + 2);
                    if (paren == std::string::npos) break;
                    rawEnd = ")" + out.substr(i + 2, paren - i - 2) + "\"";
                    in = In::RawString;
                    i = paren;
                } else if (c == '"') {
                    in = In::String;
                } else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(out[i - 1])) &&
                                          std::isxdigit(static_cast<unsigned char>(next)))) {
                    in = In::Char;  // a digit separator (1'000) stays code
                }
                break;
            case In::LineComment:
                if (c == '\n') {
                    in = In::Code;
                } else {
                    out[i] = ' ';
                }
                break;
            case In::BlockComment:
                if (c == '*' && next == '/') {
                    out[i] = out[i + 1] = ' ';
                    ++i;
                    in = In::Code;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
            case In::String:
            case In::Char:
                if (c == '\\') {
                    out[i] = ' ';
                    if (i + 1 < out.size() && out[i + 1] != '\n') out[++i] = ' ';
                } else if ((in == In::String && c == '"') || (in == In::Char && c == '\'') || c == '\n') {
                    in = In::Code;
                } else {
                    out[i] = ' ';
                }
                break;
            case In::RawString:
                if (out.compare(i, rawEnd.size(), rawEnd) == 0) {
                    i += rawEnd.size() - 1;
                    in = In::Code;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
        }
    }
    return out;
}

namespace {

// The lines of a text that hold one of the words (std::regex is slow over whole files, so the
// patterns run on the few lines that can match), with the number of each line.
template <typename Visit>
void forLinesWith(std::string_view code, std::initializer_list<std::string_view> words, Visit visit) {
    int number = 1;
    for (std::size_t start = 0; start < code.size(); ++number) {
        std::size_t end = code.find('\n', start);
        if (end == std::string_view::npos) end = code.size();
        const std::string_view line = code.substr(start, end - start);
        if (std::any_of(words.begin(), words.end(), [&](std::string_view w) { return line.find(w) != line.npos; })) {
            visit(std::string(line), number);
        }
        start = end + 1;
    }
}

// Each function declared or defined on a line holding one of words whose parameters include
// some chosen by placesOf: visit(name, their places).
template <typename PlacesOf, typename Visit>
void forEachDeclaration(std::string_view code, std::initializer_list<std::string_view> words, PlacesOf placesOf,
                        Visit visit) {
    // A name, its parameter list, and what makes it a declaration or definition.
    static const std::regex declaration(R"(\b([A-Za-z_]\w*)\s*\(([^()]*)\)\s*(const\s*)?(override\s*)?([{;=]|$))");
    forLinesWith(code, words, [&](const std::string& line, int) {
        for (auto it = std::sregex_iterator(line.begin(), line.end(), declaration); it != std::sregex_iterator(); ++it) {
            const std::set<int> places = placesOf((*it)[2].str());
            if (!places.empty()) visit((*it)[1].str(), places);
        }
    });
}

}  // namespace

void addDeclaredMessageFunctions(std::string_view code, MessageFunctions& found) {
    forEachDeclaration(code, {"message", "MessageNumber"}, messageParameters,
                       [&](const std::string& name, const std::set<int>& places) {
                           found[name].insert(places.begin(), places.end());
                       });
}

const MessageFunctions& knownMessageFunctions() {
    // The message-taking functions whose message parameter is not named message: the message
    // reader's (ui/MessageScript.h, ui/views/GameMessageReader.h), the talk after a race
    // (raceday/AfterRaceTalk.h) and the versus screens' (versus/VersusWindow.h).
    static const MessageFunctions known = {
        {"messageText", {0}},          {"formatMessage", {0}},       {"runScript", {0}},
        {"seekMessage", {0}},          {"sayMessage", {0}},          {"sayMessageNumber", {0}},
        {"sayMessageText", {0}},       {"askMessageText", {0}},      {"sayMessageTextNumber", {0}},
        {"sayMessageTwoNumbers", {0}}, {"askMessage", {0}},          {"showVersusMessage", {0}},
        {"askVersusQuestion", {0}},    {"versusMessageWith", {0}},
    };
    return known;
}

// Every call in code of a function of the table (its name, then an opening parenthesis):
// visit(places, arguments, start, close) with the places the table gives, the call's
// arguments, where its name starts and where its parenthesis closes.
template <typename Visit>
void forEachCall(std::string_view code, const MessageFunctions& functions, Visit visit) {
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (!isWordChar(code[i]) || (i > 0 && isWordChar(code[i - 1]))) continue;
        std::size_t end = i;
        while (end < code.size() && isWordChar(code[end])) ++end;
        const auto function = functions.find(code.substr(i, end - i));
        std::size_t open = end;
        while (open < code.size() && std::isspace(static_cast<unsigned char>(code[open]))) ++open;
        if (function != functions.end() && open < code.size() && code[open] == '(') {
            std::size_t close = open;
            const std::vector<std::string_view> arguments = callArguments(code, open, close);
            visit(function->second, arguments, i, close);
        }
        i = end - 1;
    }
}

std::vector<BareId> findBareIds(std::string_view code, const std::string& file, const MessageFunctions& functions) {
    std::vector<BareId> found;
    // Calls: a name of the table, then its arguments.
    forEachCall(code, functions, [&](const std::set<int>& places, const std::vector<std::string_view>& arguments,
                                     std::size_t start, std::size_t close) {
        for (const int place : places) {
            if (place >= static_cast<int>(arguments.size())) continue;
            const std::string_view argument = arguments[static_cast<std::size_t>(place)];
            if (isBareNumber(argument) || holdsNumberFrom(argument, 1000)) {
                found.push_back({file, lineAt(code, start), oneLine(code, start, close)});
                break;
            }
        }
    });
    // Comparisons, assignments and initialisations of a message variable or field.
    static const std::regex stored(
        R"(\b(\w*(message|Message|MessageNumber))\s*(==|!=|<=|>=|=|<|>)\s*\(?\s*((0[xX][0-9a-fA-F]+|\d[\d']*)[uU]?)\b)"
        R"(|\b((0[xX][0-9a-fA-F]+|\d[\d']*)[uU]?)\s*(==|!=|<=|>=|<|>)\s*(\w*(message|Message|MessageNumber))\b)"
        R"(|\bMessageNumber\s+(\w+)\s*(=|\{)\s*((0[xX][0-9a-fA-F]+|\d[\d']*)[uU]?)\b)");
    forLinesWith(code, {"essage"}, [&](const std::string& line, int number) {
        for (auto it = std::sregex_iterator(line.begin(), line.end(), stored); it != std::sregex_iterator(); ++it) {
            const std::string value = (*it)[4].matched ? (*it)[4].str() : (*it)[6].matched ? (*it)[6].str() : (*it)[13].str();
            if (holdsNumberFrom(value, 100)) found.push_back({file, number, oneLine(it->str(), 0, it->str().size())});
        }
    });
    // The values of an enumeration of message numbers.
    static const std::regex enumeration(R"(\benum\b[^{;]*:\s*(qv::)?MessageNumber\s*\{)");
    static const std::regex value(R"(\b(\w+)\s*=\s*((0[xX][0-9a-fA-F]+|\d[\d']*)[uU]?)\b)");
    forLinesWith(code, {"enum"}, [&](const std::string& line, int number) {
        std::smatch head;
        if (!std::regex_search(line, head, enumeration)) return;
        // The enumeration's body, from the line of its head.
        std::size_t start = 0;
        for (int n = 1; n < number; ++n) start = code.find('\n', start) + 1;
        const std::size_t open = code.find('{', start);
        const std::size_t close = code.find('}', open);
        const std::string body(code.substr(open, close - open));
        for (auto v = std::sregex_iterator(body.begin(), body.end(), value); v != std::sregex_iterator(); ++v) {
            if (!holdsNumberFrom((*v)[2].str(), 100)) continue;
            const std::size_t at = open + static_cast<std::size_t>(v->position());
            found.push_back({file, lineAt(code, at), oneLine(v->str(), 0, v->str().size())});
        }
    });
    std::stable_sort(found.begin(), found.end(), [](const BareId& a, const BareId& b) { return a.line < b.line; });
    return found;
}

namespace {

// The names a source gives to pictures of the header of names (constexpr GroupPictureKey kLegs =
// pic::horsegrp::HorseLegMarkings;), which stand for a name where they are used.
std::set<std::string, std::less<>> pictureAliases(std::string_view code) {
    static const std::regex alias(R"(\b(\w+)\s*=\s*pic::)");
    std::set<std::string, std::less<>> aliases;
    forLinesWith(code, {"pic::"}, [&](const std::string& line, int) {
        for (auto it = std::sregex_iterator(line.begin(), line.end(), alias); it != std::sregex_iterator(); ++it) {
            aliases.insert((*it)[1].str());
        }
    });
    return aliases;
}

// A picture expression is bare when it holds a number of 2 or more and no name (pic::..., or an
// alias of one): 0, 1 and -1 are the none and start values and the step to a neighbour
// (pic::Close + 1); a number beside a name is an offset in its run (pic::mainwin::FarmViews + 2 *
// season).
bool isBarePicture(std::string_view expression, const std::set<std::string, std::less<>>& aliases) {
    // An index into a table of pictures is no picture (kPictures[std::min(kind, 4u)]).
    std::string outside;
    int depth = 0;
    for (const char c : expression) {
        if (c == '[') ++depth;
        if (depth == 0) outside += c;
        if (c == ']' && depth > 0) --depth;
    }
    expression = outside;
    if (expression.find("pic::") != std::string_view::npos || !holdsNumberFrom(expression, 2)) return false;
    for (std::size_t i = 0; i < expression.size(); ++i) {
        if (!isWordChar(expression[i]) || (i > 0 && isWordChar(expression[i - 1]))) continue;
        std::size_t end = i;
        while (end < expression.size() && isWordChar(expression[end])) ++end;
        if (aliases.count(expression.substr(i, end - i)) != 0) return false;
        i = end - 1;
    }
    return true;
}

// The places of the picture parameters (typed PictureId or GroupPictureKey) of a parameter list.
std::set<int> pictureParameters(std::string_view parameters) {
    static const std::regex pictureParameter(R"(^\s*(const\s+)?(qv::)?(PictureId|GroupPictureKey)\b.*$)");
    return parametersMatching(parameters, pictureParameter);
}

// The expression a declaration starting at from is initialised with, up to its ';' (or the
// whole braced table), or empty when it has none.
std::string_view initialiser(std::string_view code, std::size_t from) {
    std::size_t i = from;
    while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i]))) ++i;
    if (i < code.size() && code[i] == '=') ++i;
    while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i]))) ++i;
    if (i >= code.size()) return {};
    if (code[i] == '{') {
        std::size_t close = i;
        if (callArguments(code, i, close).empty()) return {};
        return code.substr(i, close - i);
    }
    const std::size_t semicolon = code.find(';', i);
    return semicolon == std::string_view::npos ? std::string_view{} : code.substr(i, semicolon - i);
}

// The elements of a braced table (each element of nested braces on its own), or the expression.
void forEachElement(std::string_view value, const std::function<void(std::string_view)>& visit) {
    if (value.empty() || value.front() != '{') {
        visit(value);
        return;
    }
    std::size_t end = 0;
    for (const std::string_view element : callArguments(value, 0, end)) {
        std::size_t at = 0;
        while (at < element.size() && std::isspace(static_cast<unsigned char>(element[at]))) ++at;
        forEachElement(element.substr(at), visit);
    }
}

}  // namespace

void addDeclaredPictureFunctions(std::string_view code, MessageFunctions& found) {
    forEachDeclaration(code, {"PictureId", "GroupPictureKey"}, pictureParameters,
                       [&](const std::string& name, const std::set<int>& places) {
                           const auto [known, added] = found.emplace(name, places);
                           // Overloads with their pictures in other places (a button from a
                           // rectangle) are left to the check of button pictures.
                           if (!added && known->second != places) known->second.clear();
                       });
}

const MessageFunctions& knownPictureFunctions() {
    // The drawing calls of the engine and the toolkit, by the place of their picture.
    static const MessageFunctions known = {
        {"drawGroupPicture", {0}},  {"groupPictureSize", {0}}, {"drawCachedPicture", {1}},
        {"copyCachedPicture", {1}}, {"mainPictureSize", {0}},  {"tilePicture", {5}},
    };
    return known;
}

std::vector<BareId> findBarePictureIds(std::string_view code, const std::string& file,
                                       const MessageFunctions& functions) {
    std::vector<BareId> found;
    const std::set<std::string, std::less<>> aliases = pictureAliases(code);
    // A picture or key declared with a number (PictureId kOk = 970; GroupPictureKey k[] = {70,
    // 71}), and a function of pictures that returns one (PictureId tile() { return 687; }).
    static const std::regex declared(R"(\b(PictureId|GroupPictureKey)\s+(\w+)\s*(\[[^\]]*\])?\s*([={(]))");
    for (const std::string_view type : {std::string_view("PictureId"), std::string_view("GroupPictureKey")}) {
        for (std::size_t i = code.find(type); i != std::string_view::npos; i = code.find(type, i + 1)) {
            const std::size_t next = i + type.size();
            if ((i > 0 && isWordChar(code[i - 1])) || (next < code.size() && isWordChar(code[next]))) continue;
            const std::size_t lineEnd = std::min(code.find('\n', i), code.size());
            const std::string head(code.substr(i, lineEnd - i));
            std::smatch match;
            if (!std::regex_search(head, match, declared) || match.position() != 0) continue;
            const std::size_t after = i + static_cast<std::size_t>(match.position(4));
            if (match[4].str() == "(") {
                // A function: its returns, when it has a body.
                std::size_t close = after;
                if (callArguments(code, after, close).empty()) continue;
                std::size_t open = close;
                while (open < code.size() && code[open] != '{' && code[open] != ';') ++open;
                if (open >= code.size() || code[open] != '{') continue;
                std::size_t end = open;
                callArguments(code, open, end);
                const std::string_view body = code.substr(open, end - open);
                for (std::size_t r = body.find("return"); r != std::string_view::npos; r = body.find("return", r + 1)) {
                    if ((r > 0 && isWordChar(body[r - 1])) || (r + 6 < body.size() && isWordChar(body[r + 6]))) continue;
                    const std::size_t semicolon = body.find(';', r);
                    const std::string_view value = body.substr(r + 6, semicolon - r - 6);
                    if (isBarePicture(value, aliases)) {
                        found.push_back({file, lineAt(code, open + r), oneLine(body, r, semicolon), true});
                    }
                }
                continue;
            }
            const std::string_view value = initialiser(code, after);
            bool bare = false;
            forEachElement(value, [&](std::string_view element) { bare = bare || isBarePicture(element, aliases); });
            if (bare) {
                const std::size_t valueEnd = static_cast<std::size_t>(value.data() - code.data()) + value.size();
                found.push_back({file, lineAt(code, i), oneLine(code, i, valueEnd), true});
            }
        }
    }
    // Calls that take a picture: the drawing calls and the functions with a picture parameter.
    forEachCall(code, functions, [&](const std::set<int>& places, const std::vector<std::string_view>& arguments,
                                     std::size_t start, std::size_t close) {
        for (const int place : places) {
            if (place < static_cast<int>(arguments.size()) &&
                isBarePicture(arguments[static_cast<std::size_t>(place)], aliases)) {
                found.push_back({file, lineAt(code, start), oneLine(code, start, close), true});
                break;
            }
        }
    });
    // A button's pictures (PushButton, PictureRadioButton, made by new or make_unique): the button
    // pictures are 850-1330, beyond any coordinate of the 800-pixel screen.
    static const std::regex button(R"(\b\w*Button\s*>?\s*\()");
    for (auto it = std::cregex_iterator(code.data(), code.data() + code.size(), button); it != std::cregex_iterator();
         ++it) {
        const std::size_t at = static_cast<std::size_t>(it->position());
        std::size_t close = at;
        const std::vector<std::string_view> arguments =
            callArguments(code, at + static_cast<std::size_t>(it->length()) - 1, close);
        for (const std::string_view argument : arguments) {
            const std::vector<unsigned long long> numbers = numbersIn(argument);
            if (argument.find("pic::") == std::string_view::npos &&
                std::any_of(numbers.begin(), numbers.end(), [](unsigned long long n) { return n >= 850 && n <= 1330; })) {
                found.push_back({file, lineAt(code, at), oneLine(code, at, close), true});
                break;
            }
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const BareId& a, const BareId& b) { return a.line < b.line; });
    // A button made by a function with picture parameters (addButton) is found twice.
    found.erase(std::unique(found.begin(), found.end(),
                            [](const BareId& a, const BareId& b) { return a.line == b.line && a.what == b.what; }),
                found.end());
    return found;
}

std::vector<BareId> findBareIdsInTree(const fs::path& root, const std::vector<std::string>& skipped,
                                      const std::vector<std::string>& skippedForPictures) {
    std::vector<fs::path> files;
    for (const std::string& top : scannedRoots(gameLayers())) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            const bool kit = fs::relative(entry.path(), root).generic_string().rfind("tools/kit/", 0) == 0;
            if (entry.is_regular_file() && !kit && (ext == ".h" || ext == ".cpp" || ext == ".inc")) {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    auto isIn = [](const std::string& file, const std::vector<std::string>& folders) {
        return std::any_of(folders.begin(), folders.end(),
                           [&](const std::string& folder) { return file.rfind(folder + "/", 0) == 0; });
    };

    // Each source's code and the message and picture functions it declares.
    std::map<std::string, std::string> code;
    std::map<std::string, MessageFunctions> declared;
    std::map<std::string, MessageFunctions> declaredPictures;
    for (const fs::path& path : files) {
        const std::string file = fs::relative(path, root).generic_string();
        code[file] = codeOnly(readSource(path));
        addDeclaredMessageFunctions(code[file], declared[file]);
        addDeclaredPictureFunctions(code[file], declaredPictures[file]);
    }
    // A file may call the known functions, its own and those of the headers it includes.
    static const std::regex includeLine(R"(^\s*#\s*include\s*"([^"]+)\")");
    auto includedHeaders = [&](const std::string& file) {
        std::vector<std::string> headers;
        const std::string source = readSource(root / file);
        const std::string folder = fs::path(file).parent_path().generic_string();
        std::istringstream lines(source);
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            if (!std::regex_search(line, match, includeLine)) continue;
            for (const std::string& header : {match[1].str(), folder + "/" + match[1].str()}) {
                const std::string normal = fs::path(header).lexically_normal().generic_string();
                if (code.count(normal) != 0) headers.push_back(normal);
            }
        }
        return headers;
    };
    std::vector<BareId> found;
    for (const auto& [file, text] : code) {
        const std::vector<std::string> headers = includedHeaders(file);
        // The engine lays out the spaces of picture ids (PictureCache.h: where each pack starts).
        if (!isIn(file, skippedForPictures) && !isIn(file, {"engine"})) {
            MessageFunctions functions = knownPictureFunctions();
            auto take = [&](const MessageFunctions& more) {
                for (const auto& [name, places] : more) {
                    const auto [known, added] = functions.emplace(name, places);
                    if (!added && known->second != places) known->second.clear();
                }
            };
            take(declaredPictures[file]);
            for (const std::string& header : headers) take(declaredPictures[header]);
            const std::vector<BareId> pictures = findBarePictureIds(text, file, functions);
            found.insert(found.end(), pictures.begin(), pictures.end());
        }
        if (isIn(file, skipped)) continue;
        MessageFunctions functions = knownMessageFunctions();
        auto take = [&](const MessageFunctions& more) {
            for (const auto& [name, places] : more) functions[name].insert(places.begin(), places.end());
        };
        take(declared[file]);
        for (const std::string& header : headers) take(declared[header]);
        const std::vector<BareId> bare = findBareIds(text, file, functions);
        found.insert(found.end(), bare.begin(), bare.end());
    }
    return found;
}

std::string describe(const BareId& id) {
    return id.file + ":" + std::to_string(id.line) + ": " + id.what +
           (id.picture
                ? ": a bare picture number (name it in its table under data/pictures and write pic::Name)"
                : ": a bare message number (name the message on its @ line in data/messages and write msg::Name)");
}

}  // namespace qvtest
