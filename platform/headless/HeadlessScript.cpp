// Reading the headless driver's scripts: one command a line, '#' starts a comment.
#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/Cp932.h"
#include "platform/Headless.h"

namespace plat {
namespace {

using Kind = ScriptCommand::Kind;

// Upper bound in milliseconds for both wait and until ... within: 24 × 3600 × 1000 = 86,400,000,
// one day.
constexpr std::uint64_t kLongestWait = 24ull * 3600 * 1000;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes of UTF-8 text.
std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Succeeds only when the whole of s is one decimal number. std::from_chars accepts a leading '-'
// but no '+', spaces or hex prefix, and reports overflow through ec. With "12x" it stops at the x,
// so ptr differs from end and the result is false although out already holds 12: callers must not
// use out after a failure.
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
    // words and quoted grow together, one entry each per word, so the same index serves both. A
    // closing quote ends its word even with no space after it: "a"b gives a quoted a and then an
    // unquoted b.
    std::size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        // Tested only where a word begins, so a#b stays one word and a '#' within quotes is
        // ordinary text.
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
                // A backslash that is the very last character has nothing to escape; it is kept as
                // text, and the line then fails as unterminated. Besides the quote and the
                // backslash, \n gives a line feed, and any other escape is refused.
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

// One spelling of a key and its virtual key code; several spellings may share a code.
struct NamedKey {
    const char* name;
    int code;
};

// Searched with the name already in lower case, so entries must be lower case too. No entry may
// have the code 0, since headlessKeyCode returns that for an unknown name. A name holding '+'
// after its first character could not be reached from a script, as parseKey splits there.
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

// Collects the codes of all names, joined by '+' or given as separate words, then picks one as the
// key and turns the others into modifier flags. ctrl+shift+a gives the key A with ctrl and shift
// set; "key ctrl shift a" gives the same.
bool parseKey(const std::vector<std::string>& words, ScriptCommand& c, std::string& error) {
    std::vector<int> codes;
    for (std::size_t w = 1; w < words.size(); ++w) {
        std::string_view rest = words[w];
        while (!rest.empty()) {
            // The search starts at 1 so that a part is never empty: a '+' at the front becomes
            // part of a name and is looked up like one.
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
    // 0 stands for no key found yet, which works because codes of 0 were refused above.
    int key = 0;
    for (int code : codes) {
        if (isModifier(code)) continue;
        if (key != 0) {
            error = "key takes one key besides shift, ctrl and alt";
            return false;
        }
        key = code;
    }
    // With modifiers alone the last one is the key: ctrl+shift presses shift while ctrl is held.
    if (key == 0) key = codes.back();  // a modifier pressed on its own
    // Only the first occurrence of the key is passed over, so the key does not also count as its
    // own modifier. The codes left are modifiers, as a second ordinary key was refused above.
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

// Cuts the text at each 'x', lower case only: 800x600x16 gives 800, then 600, then the remaining
// 16. The last round takes all that is left, so a fourth part such as 16x2 fails in toInt. Each
// value must lie in 1 to 65535, and the outputs are written only once all three are good.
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

// With no slash, backslash or colon allowed and no dot in front, a name cannot lead to another
// directory. The limit of 100 characters applies before readFrameCommand adds an extension.
bool validFrameName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.';
    });
}

// One line of a script split into words, and what the commands read of them.
struct ScriptLine {
    // words[0] is the command itself, so the arguments are words[1] to words[args]; quoted runs
    // parallel to words.
    std::vector<std::string> words;
    std::vector<bool> quoted;
    std::string verb;  // the first word in lower case
    // Number of words after the command. The readers check it before they index words directly.
    std::size_t args = 0;

    // Word i as a whole number from lo to hi.
    bool number(std::size_t i, long long lo, long long hi, long long& out) const {
        // Quoted digits are not a number here, so wait "5" is refused. out may have been changed
        // even when the result is false, for instance by a value outside lo to hi.
        return i < words.size() && !quoted[i] && toInt(words[i], out) && out >= lo && out <= hi;
    }
    // Word i as a quoted text that is not empty.
    bool quotedText(std::size_t i) const { return i < words.size() && quoted[i] && !words[i].empty(); }
    // Word i as the unquoted keyword, in any case.
    bool keyword(std::size_t i, std::string_view word) const {
        // word must be given in lower case, since only the script's word is converted.
        return i < words.size() && !quoted[i] && lower(words[i]) == word;
    }
};

// What the reading keeps from line to line: the script so far and the repeats waiting for
// their end.
struct ScriptReader {
    // Steps are appended by readScriptLine after a command's reader has succeeded; while the
    // reader runs, steps.size() is therefore the index its command is about to get.
    HeadlessScript& script;
    // Indices into script.steps of the repeats not yet ended, outermost first. Indices remain
    // valid while steps grows, where pointers to the elements might not.
    std::vector<std::size_t> open;

    // The index of a text among the watched ones, added when new.
    int watchOf(const std::string& wanted) {
        // Commands waiting for the same text share one index, so equal texts are stored once.
        // Indices stay good because texts are only appended during a reading.
        const auto found = std::find(script.watched.begin(), script.watched.end(), wanted);
        if (found != script.watched.end()) return static_cast<int>(found - script.watched.begin());
        script.watched.push_back(wanted);
        return static_cast<int>(script.watched.size() - 1);
    }
};

// Always returns false, so a reader can set its message and fail in a single return statement.
bool refuseLine(std::string& why, std::string message) {
    why = std::move(message);
    return false;
}

// --- The readers of the commands: each fills the command from its line, or says in why what
// is wrong with the line.

bool readWaitCommand(const ScriptLine& line, ScriptReader&, ScriptCommand& c, std::string& why) {
    // 0 is a valid wait; the upper end is kLongestWait.
    long long ms = 0;
    if (line.args != 1 || !line.number(1, 0, static_cast<long long>(kLongestWait), ms))
        return refuseLine(why, "wait needs a number of milliseconds");
    c.ms = static_cast<std::uint64_t>(ms);
    return true;
}

bool readRepeatCommand(const ScriptLine& line, ScriptReader& reader, ScriptCommand& c, std::string& why) {
    long long rounds = 0;
    // args is tested first: only with three arguments do words 2 and 3 exist, which the later use
    // of words[3] relies on.
    const bool withUntil = line.args == 3 && line.keyword(2, "until");
    if ((line.args != 1 && !withUntil) || !line.number(1, 1, kHeadlessMostRounds, rounds))
        return refuseLine(why, "repeat needs a number of rounds (1-" + std::to_string(kHeadlessMostRounds) +
                                   "), then optionally until \"TEXT\"");
    if (withUntil && !line.quotedText(3)) return refuseLine(why, "repeat ... until needs a quoted text of the log");
    // Nested repeats multiply: bounded as a whole, a script cannot keep the run busy.
    std::uint64_t nested = static_cast<std::uint64_t>(rounds);
    // Only repeats still open count: a repeat of 10 inside one of 20 makes 200, while one that has
    // already ended was removed from open and adds nothing. The product of the outer ones was
    // checked when they were read.
    for (const std::size_t outer : reader.open) nested *= reader.script.steps[outer].rounds;
    if (nested > kHeadlessMostRounds)
        return refuseLine(why, "the repeats around this one and it run more than " +
                                   std::to_string(kHeadlessMostRounds) + " rounds together");
    c.rounds = static_cast<std::uint32_t>(rounds);
    // Done after all checks, so a refused line adds no text to the watched ones.
    if (withUntil) c.watch = reader.watchOf(line.words[3]);
    // The index this repeat will have once readScriptLine appends it; readEndCommand uses it to
    // link the pair.
    reader.open.push_back(reader.script.steps.size());
    return true;
}

bool readEndCommand(const ScriptLine& line, ScriptReader& reader, ScriptCommand& c, std::string& why) {
    if (line.args != 0) return refuseLine(why, "end takes nothing");
    if (reader.open.empty()) return refuseLine(why, "end without a repeat");
    // The two commands point at each other. With repeat at step 2 and end at step 4, the end gets
    // jump 2 and the repeat gets jump 4, the size of steps before the end is appended. Closing the
    // last opened repeat first makes the pairs nest.
    c.jump = reader.open.back();
    reader.script.steps[reader.open.back()].jump = reader.script.steps.size();
    reader.open.pop_back();
    return true;
}

bool readUntilCommand(const ScriptLine& line, ScriptReader& reader, ScriptCommand& c, std::string& why) {
    // The limit that applies when the line has no within part; number overwrites it otherwise.
    long long ms = static_cast<long long>(kHeadlessUntilLimit);
    const bool within = line.args == 3 && line.keyword(2, "within");
    if ((line.args != 1 && !within) || !line.quotedText(1))
        return refuseLine(why, "until needs a quoted text of the log, then optionally within MS");
    if (within && !line.number(3, 1, static_cast<long long>(kLongestWait), ms))
        return refuseLine(why, "until ... within needs a number of milliseconds");
    c.watch = reader.watchOf(line.words[1]);
    c.ms = static_cast<std::uint64_t>(ms);
    return true;
}

// click, rclick, tap, press, release and move: X Y.
bool readPointCommand(const ScriptLine& line, ScriptReader&, ScriptCommand& c, std::string& why) {
    long long x = 0, y = 0;
    // The range is that of a signed 16-bit coordinate, so negative positions are accepted.
    if (line.args != 2 || !line.number(1, -32768, 32767, x) || !line.number(2, -32768, 32767, y))
        return refuseLine(why, line.verb + " needs X Y");
    c.x = static_cast<int>(x);
    c.y = static_cast<int>(y);
    return true;
}

bool readWheelCommand(const ScriptLine& line, ScriptReader&, ScriptCommand& c, std::string& why) {
    long long notches = 0;
    if (line.args != 1 || !line.number(1, -100, 100, notches) || notches == 0)
        return refuseLine(why, "wheel needs a non-zero number of notches");
    // The signed number of notches travels in x, as the command has no position of its own.
    c.x = static_cast<int>(notches);
    return true;
}

bool readKeyCommand(const ScriptLine& line, ScriptReader&, ScriptCommand& c, std::string& why) {
    return parseKey(line.words, c, why);
}

bool readTextCommand(const ScriptLine& line, ScriptReader&, ScriptCommand& c, std::string& why) {
    // Quotes are required even for a single word, but the text between them may be empty as far as
    // this check goes.
    if (line.args != 1 || !line.quoted[1]) return refuseLine(why, "text needs one quoted text");
    if (!utf8ToCp932(line.words[1], c.text)) return refuseLine(why, "text holds a character CP932 cannot hold");
    return true;
}

bool readComposeCommand(const ScriptLine& line, ScriptReader&, ScriptCommand& c, std::string& why) {
    if (line.args != 1 || !line.quoted[1])
        return refuseLine(why, "compose needs one quoted text (\"\" drops the composition)");
    // Kept in the script's own encoding, unlike the text command, which converts to CP932.
    c.text = line.words[1];
    return true;
}

bool readAnswerCommand(const ScriptLine& line, ScriptReader&, ScriptCommand& c, std::string& why) {
    // A wrong number of arguments becomes an empty word, which matches no answer and ends in the
    // same refusal.
    const std::string a = line.args == 1 ? lower(line.words[1]) : std::string();
    if (a == "ok") {
        c.answer = kIdOk;
    } else if (a == "cancel") {
        c.answer = kIdCancel;
    } else if (a == "retry") {
        c.answer = kIdRetry;
    } else {
        return refuseLine(why, "answer needs ok, cancel or retry");
    }
    return true;
}

bool readMenuCommand(const ScriptLine& line, ScriptReader&, ScriptCommand& c, std::string& why) {
    long long command = 0;
    // The message spells out the range as digits, so it has to be changed along with kCommandAbout
    // and kCommandGlossary. The number accepted is stored in x.
    if (line.args != 1 || !line.number(1, kCommandAbout, kCommandGlossary, command))
        return refuseLine(why, "menu needs a command of the menu (40006-40011)");
    c.x = static_cast<int>(command);
    return true;
}

bool readFrameCommand(const ScriptLine& line, ScriptReader&, ScriptCommand& c, std::string& why) {
    // The count is tested before words[1] is read, since a bare frame has no such word. The
    // optional second word goes to window as written.
    if ((line.args != 1 && line.args != 2) || !validFrameName(line.words[1]))
        return refuseLine(why, "frame needs a name of letters, digits, '_', '-' and '.'");
    c.text = line.words[1];
    if (line.args == 2) c.window = line.words[2];
    // The size test comes first because size() - 4 would wrap around for a shorter name. shot
    // becomes shot.png, shot.v2 becomes shot.v2.png, and shot.PNG stays as it is.
    if (c.text.size() < 4 || lower(c.text.substr(c.text.size() - 4)) != ".png") c.text += ".png";
    return true;
}

bool readDisplayCommand(const ScriptLine& line, ScriptReader&, ScriptCommand& c, std::string& why) {
    // The width lands in x, the height in y and the colour depth in bits.
    if (line.args != 1 || !parseDisplay(line.words[1], c.x, c.y, c.bits))
        return refuseLine(why, "display needs WxHxBPP");
    return true;
}

bool readActivateCommand(const ScriptLine& line, ScriptReader&, ScriptCommand& c, std::string& why) {
    if (line.args != 1) return refuseLine(why, "activate needs a window title (quoted when it has spaces) or main");
    // The title keeps its case and main is not treated specially here; both arrive as plain text.
    c.text = line.words[1];
    return true;
}

// close, quit, minimise (minimize) and restore: nothing more.
bool readBareCommand(const ScriptLine& line, ScriptReader&, ScriptCommand&, std::string& why) {
    if (line.args != 0) return refuseLine(why, line.verb + " takes nothing");
    return true;
}

using CommandReader = bool (*)(const ScriptLine& line, ScriptReader& reader, ScriptCommand& c, std::string& why);

// Ties a command's spelling to its kind and to the function that checks its arguments. Several
// spellings may share a reader, which then uses line.verb to name the command in its message.
struct ScriptVerb {
    std::string_view verb;
    Kind kind;
    CommandReader read;
};

// A new command needs a row here, spelled in lower case because the lookup compares with the
// lowered first word. The two spellings of minimise give the same kind.
constexpr ScriptVerb kScriptVerbs[] = {
    {"wait", Kind::Wait, readWaitCommand},
    {"repeat", Kind::Repeat, readRepeatCommand},
    {"end", Kind::End, readEndCommand},
    {"until", Kind::Until, readUntilCommand},
    {"click", Kind::Click, readPointCommand},
    {"rclick", Kind::RightClick, readPointCommand},
    {"tap", Kind::Tap, readPointCommand},
    {"press", Kind::Press, readPointCommand},
    {"release", Kind::Release, readPointCommand},
    {"move", Kind::Move, readPointCommand},
    {"wheel", Kind::Wheel, readWheelCommand},
    {"key", Kind::Key, readKeyCommand},
    {"text", Kind::Text, readTextCommand},
    {"compose", Kind::Compose, readComposeCommand},
    {"answer", Kind::Answer, readAnswerCommand},
    {"menu", Kind::Menu, readMenuCommand},
    {"frame", Kind::Frame, readFrameCommand},
    {"display", Kind::Display, readDisplayCommand},
    {"activate", Kind::Activate, readActivateCommand},
    {"close", Kind::Close, readBareCommand},
    {"quit", Kind::Quit, readBareCommand},
    {"minimise", Kind::Minimise, readBareCommand},
    {"minimize", Kind::Minimise, readBareCommand},
    {"restore", Kind::Restore, readBareCommand},
};

// Reads one line into the script; a blank line or a comment adds nothing.
bool readScriptLine(std::string_view text, int lineNo, ScriptReader& reader, std::string& why) {
    ScriptLine line;
    if (!splitWords(text, line.words, line.quoted, why)) return false;
    // Must come before words[0] is read and before args is computed, as size() - 1 would wrap
    // around for an empty line.
    if (line.words.empty()) return true;
    line.verb = lower(line.words[0]);
    line.args = line.words.size() - 1;
    const auto verb = std::find_if(std::begin(kScriptVerbs), std::end(kScriptVerbs),
                                   [&](const ScriptVerb& v) { return v.verb == line.verb; });
    if (verb == std::end(kScriptVerbs)) return refuseLine(why, "unknown command '" + line.words[0] + "'");
    ScriptCommand c;
    c.kind = verb->kind;
    c.line = lineNo;
    // The line as written, including a trailing comment, less its leading blanks.
    c.source = std::string(text);
    while (!c.source.empty() && std::isspace(static_cast<unsigned char>(c.source.front()))) c.source.erase(0, 1);
    // The reader runs before the append: repeat and end take steps.size() as the index of this
    // very command, and a refused line must leave no step behind.
    if (!verb->read(line, reader, c, why)) return false;
    reader.script.steps.push_back(std::move(c));
    return true;
}

}  // namespace

// Tries single letters and digits, then function keys, keypad digits and the table, ignoring case.
// Returns 0 when nothing matches, which parseKey reports as an unknown key.
int headlessKeyCode(std::string_view name) {
    const std::string n = lower(name);
    // Virtual key codes of letters and digits equal their upper-case ASCII characters, so a gives
    // 'A'. This also settles a lone f before the function key test.
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return n[0] - 'a' + 'A';
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return n[0];
    long long number = 0;
    // f5 gives VK_F1 + 5 - 1, which is VK_F5. f13 is out of range and falls through to the table,
    // where it is not found.
    if (n.size() >= 2 && n[0] == 'f' && toInt(std::string_view(n).substr(1), number) && number >= 1 && number <= 12)
        return VK_F1 + static_cast<int>(number) - 1;
    for (const char* prefix : {"num", "kp"}) {
        const std::string_view p(prefix);
        // Exactly one digit may follow the prefix: num7 and kp7 both give VK_NUMPAD0 + 7.
        if (n.size() == p.size() + 1 && n.compare(0, p.size(), p) == 0 && n.back() >= '0' && n.back() <= '9')
            return VK_NUMPAD0 + (n.back() - '0');
    }
    for (const NamedKey& k : kKeys) {
        if (n == k.name) return k.code;
    }
    return 0;
}

// Replaces what script held, then feeds it line by line through one ScriptReader, which carries
// the open repeats across lines. It stops at the first bad line, with its number in error. After a
// false result script still holds the steps read up to then, so it must not be run.
bool parseHeadlessScript(std::string_view text, HeadlessScript& script, std::string& error) {
    script.steps.clear();
    script.watched.clear();
    ScriptReader reader{script, {}};
    int lineNo = 0;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // A last line without a line feed leaves text empty, which ends the loop; a final line
        // feed adds no extra line.
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        // Blank lines and comments count too, so the numbers in messages match the file.
        ++lineNo;
        // Lines may end in CR LF; left in place, the carriage return would stay in the command's
        // source.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string why;
        if (!readScriptLine(line, lineNo, reader, why)) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
    }
    // Can only be judged after the last line. With several repeats left open, the innermost one is
    // named.
    if (!reader.open.empty()) {
        error = "line " + std::to_string(script.steps[reader.open.back()].line) + ": repeat without an end";
        return false;
    }
    return true;
}

}  // namespace plat
