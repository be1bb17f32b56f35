// Reading the headless driver's scripts: one command a line, '#' starts a comment.
#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/Cp932.h"
#include "platform/Headless.h"

namespace plat {
namespace {

using Kind = ScriptCommand::Kind;

constexpr std::uint64_t kLongestWait = 24ull * 3600 * 1000;

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool toInt(std::string_view s, long long& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits a line into words; a double-quoted word keeps its spaces, with \" and \\ inside.
// A '#' outside quotes at the start of a word ends the line.
bool splitWords(std::string_view line, std::vector<std::string>& words, std::vector<bool>& quoted,
                std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size()) {
                    const char e = line[i++];
                    if (e == 'n') {
                        word.push_back('\n');
                    } else if (e == '"' || e == '\\') {
                        word.push_back(e);
                    } else {
                        error = std::string("unknown escape \\") + e;
                        return false;
                    }
                    continue;
                }
                word.push_back(c);
            }
            if (!closed) {
                error = "unterminated quoted text";
                return false;
            }
            words.push_back(std::move(word));
            quoted.push_back(true);
            continue;
        }
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word.push_back(line[i++]);
        words.push_back(std::move(word));
        quoted.push_back(false);
    }
    return true;
}

struct NamedKey {
    const char* name;
    int code;
};

constexpr NamedKey kKeys[] = {
    {"enter", VK_RETURN}, {"return", VK_RETURN}, {"esc", VK_ESCAPE}, {"escape", VK_ESCAPE},
    {"space", VK_SPACE}, {"tab", VK_TAB}, {"backspace", VK_BACK}, {"bs", VK_BACK},
    {"up", VK_UP}, {"down", VK_DOWN}, {"left", VK_LEFT}, {"right", VK_RIGHT},
    {"pageup", VK_PRIOR}, {"pgup", VK_PRIOR}, {"pagedown", VK_NEXT}, {"pgdn", VK_NEXT},
    {"home", VK_HOME}, {"end", VK_END}, {"insert", VK_INSERT}, {"ins", VK_INSERT},
    {"delete", VK_DELETE}, {"del", VK_DELETE}, {"pause", VK_PAUSE},
    {"shift", VK_SHIFT}, {"ctrl", VK_CONTROL}, {"control", VK_CONTROL}, {"alt", VK_MENU},
    {"multiply", VK_MULTIPLY}, {"add", VK_ADD}, {"subtract", VK_SUBTRACT},
    {"decimal", VK_DECIMAL}, {"divide", VK_DIVIDE},
    {";", 0xBA}, {"=", 0xBB}, {",", 0xBC}, {"-", 0xBD}, {".", 0xBE}, {"/", 0xBF},
    {"`", 0xC0}, {"[", 0xDB}, {"\\", 0xDC}, {"]", 0xDD}, {"'", 0xDE},
};

bool isModifier(int code) { return code == VK_SHIFT || code == VK_CONTROL || code == VK_MENU; }

bool parseKey(const std::vector<std::string>& words, ScriptCommand& c, std::string& error) {
    std::vector<int> codes;
    for (std::size_t w = 1; w < words.size(); ++w) {
        std::string_view rest = words[w];
        while (!rest.empty()) {
            const std::size_t plus = rest.find('+', 1);
            const std::string_view part = rest.substr(0, plus);
            rest = plus == std::string_view::npos ? std::string_view{} : rest.substr(plus + 1);
            const int code = headlessKeyCode(part);
            if (code == 0) {
                error = "unknown key '" + std::string(part) + "'";
                return false;
            }
            codes.push_back(code);
        }
    }
    if (codes.empty()) {
        error = "key needs a key name";
        return false;
    }
    int key = 0;
    for (int code : codes) {
        if (isModifier(code)) continue;
        if (key != 0) {
            error = "key takes one key besides shift, ctrl and alt";
            return false;
        }
        key = code;
    }
    if (key == 0) key = codes.back();  // a modifier pressed on its own
    bool seenKey = false;
    for (int code : codes) {
        if (code == key && !seenKey) {
            seenKey = true;
            continue;
        }
        if (code == VK_SHIFT) c.modifiers.shift = true;
        if (code == VK_CONTROL) c.modifiers.ctrl = true;
        if (code == VK_MENU) c.modifiers.alt = true;
    }
    c.key = key;
    return true;
}

bool parseDisplay(std::string_view s, int& w, int& h, int& bits) {
    long long v[3];
    for (int i = 0; i < 3; ++i) {
        const std::size_t x = i < 2 ? s.find('x') : std::string_view::npos;
        if (i < 2 && x == std::string_view::npos) return false;
        if (!toInt(s.substr(0, x), v[i]) || v[i] <= 0 || v[i] > 65535) return false;
        s = i < 2 ? s.substr(x + 1) : std::string_view{};
    }
    w = static_cast<int>(v[0]);
    h = static_cast<int>(v[1]);
    bits = static_cast<int>(v[2]);
    return true;
}

bool validFrameName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.';
    });
}

}  // namespace

int headlessKeyCode(std::string_view name) {
    const std::string n = lower(name);
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return n[0] - 'a' + 'A';
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return n[0];
    long long number = 0;
    if (n.size() >= 2 && n[0] == 'f' && toInt(std::string_view(n).substr(1), number) && number >= 1 && number <= 12)
        return VK_F1 + static_cast<int>(number) - 1;
    for (const char* prefix : {"num", "kp"}) {
        const std::string_view p(prefix);
        if (n.size() == p.size() + 1 && n.compare(0, p.size(), p) == 0 && n.back() >= '0' && n.back() <= '9')
            return VK_NUMPAD0 + (n.back() - '0');
    }
    for (const NamedKey& k : kKeys) {
        if (n == k.name) return k.code;
    }
    return 0;
}

bool parseHeadlessScript(std::string_view text, HeadlessScript& script, std::string& error) {
    script.steps.clear();
    script.watched.clear();
    std::vector<std::size_t> open;  // the repeats waiting for their end
    int lineNo = 0;
    // The index of a text among the watched ones, added when new.
    const auto watchOf = [&](const std::string& wanted) {
        const auto found = std::find(script.watched.begin(), script.watched.end(), wanted);
        if (found != script.watched.end()) return static_cast<int>(found - script.watched.begin());
        script.watched.push_back(wanted);
        return static_cast<int>(script.watched.size() - 1);
    };
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        std::vector<std::string> words;
        std::vector<bool> quoted;
        std::string why;
        auto fail = [&](const std::string& message) {
            error = "line " + std::to_string(lineNo) + ": " + message;
            return false;
        };
        if (!splitWords(line, words, quoted, why)) return fail(why);
        if (words.empty()) continue;

        const std::string verb = lower(words[0]);
        const std::size_t args = words.size() - 1;
        ScriptCommand c;
        c.line = lineNo;
        c.source = std::string(line);
        while (!c.source.empty() && std::isspace(static_cast<unsigned char>(c.source.front()))) c.source.erase(0, 1);

        auto number = [&](std::size_t i, long long lo, long long hi, long long& out) {
            return i < words.size() && !quoted[i] && toInt(words[i], out) && out >= lo && out <= hi;
        };
        auto point = [&]() {
            long long x = 0, y = 0;
            if (args != 2 || !number(1, -32768, 32767, x) || !number(2, -32768, 32767, y)) return false;
            c.x = static_cast<int>(x);
            c.y = static_cast<int>(y);
            return true;
        };
        auto quotedText = [&](std::size_t i) { return i < words.size() && quoted[i] && !words[i].empty(); };

        if (verb == "wait") {
            long long ms = 0;
            if (args != 1 || !number(1, 0, static_cast<long long>(kLongestWait), ms))
                return fail("wait needs a number of milliseconds");
            c.kind = Kind::Wait;
            c.ms = static_cast<std::uint64_t>(ms);
        } else if (verb == "repeat") {
            long long rounds = 0;
            const bool withUntil = args == 3 && !quoted[2] && lower(words[2]) == "until";
            if ((args != 1 && !withUntil) || !number(1, 1, kHeadlessMostRounds, rounds))
                return fail("repeat needs a number of rounds (1-" + std::to_string(kHeadlessMostRounds) +
                            "), then optionally until \"TEXT\"");
            if (withUntil && !quotedText(3)) return fail("repeat ... until needs a quoted text of the log");
            // Nested repeats multiply: bounded as a whole, a script cannot keep the run busy.
            std::uint64_t nested = static_cast<std::uint64_t>(rounds);
            for (const std::size_t outer : open) nested *= script.steps[outer].rounds;
            if (nested > kHeadlessMostRounds)
                return fail("the repeats around this one and it run more than " +
                            std::to_string(kHeadlessMostRounds) + " rounds together");
            c.kind = Kind::Repeat;
            c.rounds = static_cast<std::uint32_t>(rounds);
            if (withUntil) c.watch = watchOf(words[3]);
            open.push_back(script.steps.size());
        } else if (verb == "end") {
            if (args != 0) return fail("end takes nothing");
            if (open.empty()) return fail("end without a repeat");
            c.kind = Kind::End;
            c.jump = open.back();
            script.steps[open.back()].jump = script.steps.size();
            open.pop_back();
        } else if (verb == "until") {
            long long ms = static_cast<long long>(kHeadlessUntilLimit);
            const bool within = args == 3 && !quoted[2] && lower(words[2]) == "within";
            if ((args != 1 && !within) || !quotedText(1))
                return fail("until needs a quoted text of the log, then optionally within MS");
            if (within && !number(3, 1, static_cast<long long>(kLongestWait), ms))
                return fail("until ... within needs a number of milliseconds");
            c.kind = Kind::Until;
            c.watch = watchOf(words[1]);
            c.ms = static_cast<std::uint64_t>(ms);
        } else if (verb == "click" || verb == "rclick" || verb == "press" || verb == "release" || verb == "move") {
            if (!point()) return fail(verb + " needs X Y");
            c.kind = verb == "click"     ? Kind::Click
                     : verb == "rclick"  ? Kind::RightClick
                     : verb == "press"   ? Kind::Press
                     : verb == "release" ? Kind::Release
                                         : Kind::Move;
        } else if (verb == "wheel") {
            long long notches = 0;
            if (args != 1 || !number(1, -100, 100, notches) || notches == 0)
                return fail("wheel needs a non-zero number of notches");
            c.kind = Kind::Wheel;
            c.x = static_cast<int>(notches);
        } else if (verb == "key") {
            c.kind = Kind::Key;
            if (!parseKey(words, c, why)) return fail(why);
        } else if (verb == "text") {
            if (args != 1 || !quoted[1]) return fail("text needs one quoted text");
            if (!utf8ToCp932(words[1], c.text)) return fail("text holds a character CP932 cannot hold");
            c.kind = Kind::Text;
        } else if (verb == "compose") {
            if (args != 1 || !quoted[1]) return fail("compose needs one quoted text (\"\" drops the composition)");
            c.kind = Kind::Compose;
            c.text = words[1];
        } else if (verb == "answer") {
            const std::string a = args == 1 ? lower(words[1]) : std::string();
            if (a == "ok") {
                c.answer = kIdOk;
            } else if (a == "cancel") {
                c.answer = kIdCancel;
            } else if (a == "retry") {
                c.answer = kIdRetry;
            } else {
                return fail("answer needs ok, cancel or retry");
            }
            c.kind = Kind::Answer;
        } else if (verb == "menu") {
            long long command = 0;
            if (args != 1 || !number(1, kCommandAbout, kCommandGlossary, command))
                return fail("menu needs a command of the menu (40006-40011)");
            c.kind = Kind::Menu;
            c.x = static_cast<int>(command);
        } else if (verb == "frame") {
            if ((args != 1 && args != 2) || !validFrameName(words[1]))
                return fail("frame needs a name of letters, digits, '_', '-' and '.'");
            c.kind = Kind::Frame;
            c.text = words[1];
            if (args == 2) c.window = words[2];
            if (c.text.size() < 4 || lower(c.text.substr(c.text.size() - 4)) != ".png") c.text += ".png";
        } else if (verb == "display") {
            if (args != 1 || !parseDisplay(words[1], c.x, c.y, c.bits)) return fail("display needs WxHxBPP");
            c.kind = Kind::Display;
        } else if (verb == "activate") {
            if (args != 1) return fail("activate needs a window title (quoted when it has spaces) or main");
            c.kind = Kind::Activate;
            c.text = words[1];
        } else if (verb == "close" || verb == "quit" || verb == "minimise" || verb == "minimize" ||
                   verb == "restore") {
            if (args != 0) return fail(verb + " takes nothing");
            c.kind = verb == "close"   ? Kind::Close
                     : verb == "quit"  ? Kind::Quit
                     : verb == "restore" ? Kind::Restore
                                       : Kind::Minimise;
        } else {
            return fail("unknown command '" + words[0] + "'");
        }
        script.steps.push_back(std::move(c));
    }
    if (!open.empty()) {
        error = "line " + std::to_string(script.steps[open.back()].line) + ": repeat without an end";
        return false;
    }
    return true;
}

}  // namespace plat
