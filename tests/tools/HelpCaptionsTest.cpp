// A help page names only what its screen shows: every text a page quotes in 「」 is a caption or
// a text of the screens it describes, read where the kit and the game write it. The table
// data/help/screens.tsv gives each screen its pages and its sources (data/help/README.md):
// the picture buttons whose captions the kit draws from data/pictures/buttons.tsv, the
// messages of data/messages, and the source files whose texts the game prints or the kit
// paints into the screen's pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/HelpContexts.h"
#include "tests/support/TempFolder.h"
#include "tools/kit/DataReader.h"
#include "tools/kit/HelpPages.h"
#include "tools/kit/IdNames.h"

namespace {
namespace QV_UNITY_ID {

namespace fs = std::filesystem;

// --- Text as the screen shows it ---------------------------------------------------------------

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
        for (std::size_t k = 1; k < n && i + k < text.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out += c;
        i += n;
    }
    return out;
}

// The half-width forms U+FF61-U+FF9F as full-width ones: the game's fonts draw ｷｬﾝｾﾙ narrow, and a
// page writes the same word in full width (キャンセル).
constexpr std::u32string_view kFullWidthOfHalf =
    U"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリ"
    U"ルレロワン゛゜";

std::string foldWidth(std::string_view text) {
    static constexpr std::u32string_view kVoiced = U"カキクケコサシスセソタチツテトハヒフヘホ";
    std::u32string folded;
    for (char32_t c : decodeUtf8(text)) {
        if (c >= 0xFF61 && c <= 0xFF9F) c = kFullWidthOfHalf[c - 0xFF61];
        // A voiced or semi-voiced mark joins the kana before it into one letter.
        const char32_t last = folded.empty() ? 0 : folded.back();
        if (c == U'゛' && last == U'ウ') {
            folded.back() = U'ヴ';
        } else if (c == U'゛' && last != 0 && kVoiced.find(last) != std::u32string_view::npos) {
            folded.back() = last + 1;
        } else if (c == U'゜' && last >= U'ハ' && last <= U'ホ' && (last - U'ハ') % 3 == 0) {
            folded.back() = last + 2;
        } else {
            folded += c;
        }
    }
    std::string out;
    for (char32_t c : folded) appendUtf8(out, c);
    return out;
}

// A text as it is compared: in full width, without the spaces that set a caption out ("体　重").
std::string screenForm(std::string_view text) {
    static const std::regex spaces("( |　)+");
    return std::regex_replace(foldWidth(text), spaces, "");
}

// Cuts spaces of either width round a phrase, and the comma of a clause left at its end.
std::string trimPhrase(std::string phrase) {
    static const std::regex edges("^(\\s|　)+|(\\s|　|、)+$");
    return std::regex_replace(phrase, edges, "");
}

// The phrases a text shows: its pieces between the places where a caller or the message window
// puts something else (a message command, a printf conversion, a line break), each sentence
// with and without its closing mark. A page may quote any of them.
std::set<std::string> shownPhrases(const std::string& text) {
    static const std::regex breaks(R"(\{[^{}]*\}|%[-+0 #=]*[0-9]*(\.[0-9]*)?[A-Za-z]|\n|\t)");
    static const std::regex sentenceEnds("(。|！|？)");
    std::set<std::string> phrases;
    const std::string whole = std::regex_replace(text, breaks, "\n");
    std::stringstream pieces(std::regex_replace(whole, sentenceEnds, "$1\n"));
    for (std::string piece; std::getline(pieces, piece);) {
        for (std::string p : {piece, std::regex_replace(piece, sentenceEnds, "")}) {
            p = trimPhrase(p);
            if (!p.empty()) phrases.insert(screenForm(p));
        }
    }
    return phrases;
}

// A menu's caption as its bar shows it: "&H" underlines the H and "&&" is an ampersand; the
// words alone count too, without their "(&H)".
std::vector<std::string> menuCaptionForms(const std::string& literal) {
    if (literal.find('&') == std::string::npos) return {literal};
    std::string shown;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] == '&' && i + 1 < literal.size()) ++i;
        shown += literal[i];
    }
    static const std::regex mnemonic(R"(\(&.\))");
    return {shown, std::regex_replace(literal, mnemonic, "")};
}

// The string literals of a C++ source, escapes read ("\n" a line break), comments skipped.
std::vector<std::string> sourceLiterals(const std::string& code) {
    std::vector<std::string> literals;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code.compare(i, 2, "//") == 0) {
            i = code.find('\n', i);
            if (i == std::string::npos) break;
        } else if (code.compare(i, 2, "/*") == 0) {
            i = code.find("*/", i);
            if (i == std::string::npos) break;
            ++i;
        } else if (code[i] == '\'' && i + 2 < code.size()) {
            // A character literal (a digit separator stands between digits and is skipped alike).
            i = code[i + 1] == '\\' ? code.find('\'', i + 3) : i + 2;
            if (i == std::string::npos) break;
        } else if (code.compare(i, 2, "R\"") == 0) {
            // A raw literal R"delimiter( ... )delimiter", read as it stands.
            const std::size_t open = code.find('(', i);
            if (open == std::string::npos) break;
            const std::string close = ")" + code.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = code.find(close, open);
            if (end == std::string::npos) break;
            literals.push_back(code.substr(open + 1, end - open - 1));
            i = end + close.size() - 1;
        } else if (code[i] == '"') {
            std::string literal;
            for (++i; i < code.size() && code[i] != '"'; ++i) {
                if (code[i] == '\\' && i + 1 < code.size()) {
                    ++i;
                    literal += code[i] == 'n' ? '\n' : code[i] == 't' ? '\t' : code[i];
                } else {
                    literal += code[i];
                }
            }
            literals.push_back(literal);
        }
    }
    return literals;
}

// --- What a screen shows, by its sources ----------------------------------------------------------

std::string readWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> cellList(const std::string& cell) {
    std::vector<std::string> items;
    if (cell == "-") return items;
    std::stringstream list(cell);
    for (std::string item; std::getline(list, item, ',');) items.push_back(item);
    return items;
}

// The sources under a data folder that captions come from: the picture names, the buttons'
// captions by picture, the messages by number and name.
class CaptionSources {
public:
    bool read(const fs::path& data, std::string& error) {
        std::vector<kit::IdGroup> groups;
        if (!kit::readPictureNames(data.string(), groups, error)) return false;
        for (const kit::IdGroup& group : groups) {
            if (!group.nameSpace.empty()) continue;
            for (const kit::NamedId& id : group.names) pictures_[id.name] = id.number;
        }
        kit::DataTable buttons;
        if (!buttons.read((data / "pictures" / "buttons.tsv").string(), error)) return false;
        const std::size_t normal = buttons.columnIndex("normal"), pressed = buttons.columnIndex("pressed"),
                          caption = buttons.columnIndex("caption");
        for (const kit::DataTable::Row& row : buttons.rows()) {
            for (std::size_t column : {normal, pressed}) {
                captions_[static_cast<std::uint32_t>(std::stoul(row.cells[column]))] = row.cells[caption];
            }
        }
        std::vector<kit::NamedId> names;
        if (!kit::readMessageNames(data.string(), names, error)) return false;
        for (const kit::NamedId& id : names) messageNumbers_[id.name] = id.number;
        std::map<std::uint32_t, std::string> files;
        if (!kit::messageSourceFiles(data.string(), files, error)) return false;
        for (const auto& [section, path] : files) {
            kit::DataLines source;
            if (!source.read(path, error)) return false;
            std::uint32_t number = 0;
            for (const kit::DataLine& line : source.lines()) {
                // A message's lines are trimmed and joined; "{sp}", a space at a line's end, is a
                // command and so a break between phrases like the others.
                const auto first = line.text.find_first_not_of(" \t");
                const auto last = line.text.find_last_not_of(" \t\r");
                const std::string text = first == std::string::npos ? "" : line.text.substr(first, last - first + 1);
                kit::MessageHead head;
                std::string problem;
                if (!text.empty() && text[0] == '@' && kit::parseMessageHead(text, head, problem)) {
                    number = head.number;
                    messages_[number];
                } else {
                    messages_[number] += text;
                }
            }
        }
        return true;
    }

    // A button's caption: "Name" the button of that picture, "Name+N" also the N pictures after
    // it (a run that code reads as its first picture and an offset).
    bool addPictureCaptions(const std::string& item, std::set<std::string>& shown, std::string& error) const {
        const auto plus = item.find('+');
        const auto picture = pictures_.find(item.substr(0, plus));
        if (picture == pictures_.end()) {
            error = "no picture is named " + item.substr(0, plus);
            return false;
        }
        const std::uint32_t more =
            plus == std::string::npos ? 0 : static_cast<std::uint32_t>(std::stoul(item.substr(plus + 1)));
        bool any = false;
        for (std::uint32_t id = picture->second; id <= picture->second + more; ++id) {
            const auto caption = captions_.find(id);
            if (caption == captions_.end()) continue;
            shown.insert(screenForm(caption->second));
            any = true;
        }
        if (!any) error = item + " is no picture of data/pictures/buttons.tsv";
        return any;
    }

    // Messages by name, number or range of numbers ("5240-5263").
    bool addMessageTexts(const std::string& item, std::set<std::string>& shown, std::string& error) const {
        std::uint32_t first = 0, last = 0;
        if (const auto named = messageNumbers_.find(item); named != messageNumbers_.end()) {
            first = last = named->second;
        } else if (std::smatch m; std::regex_match(item, m, std::regex(R"((\d+)(-(\d+))?)"))) {
            first = static_cast<std::uint32_t>(std::stoul(m[1]));
            last = m[3].matched ? static_cast<std::uint32_t>(std::stoul(m[3])) : first;
        } else {
            error = "no message is named " + item;
            return false;
        }
        bool any = false;
        for (auto it = messages_.lower_bound(first); it != messages_.end() && it->first <= last; ++it) {
            const std::set<std::string> phrases = shownPhrases(it->second);
            shown.insert(phrases.begin(), phrases.end());
            any = true;
        }
        if (!any) error = "no message has the number " + item;
        return any;
    }

private:
    std::map<std::string, std::uint32_t> pictures_;
    std::map<std::uint32_t, std::string> captions_;
    std::map<std::string, std::uint32_t> messageNumbers_;
    std::map<std::uint32_t, std::string> messages_;
};

// The part of a source that defines name: from the name where an initializer follows it ("=",
// "{", "[") to the end of that statement; empty when the file defines no such name.
std::string definitionOf(const std::string& code, const std::string& name) {
    const std::regex defined("\\b" + name + "\\s*(=|\\{|\\[)");
    std::smatch m;
    if (!std::regex_search(code, m, defined)) return {};
    const std::size_t first = static_cast<std::size_t>(m.position(0));
    int depth = 0;
    for (std::size_t i = first; i < code.size(); ++i) {
        if (code[i] == '{') ++depth;
        if (code[i] == '}') --depth;
        if (code[i] == ';' && depth == 0) return code.substr(first, i - first);
    }
    return code.substr(first);
}

// The texts of a source file of the repository that the game prints or the kit paints:
// "file" all its literals, "file:name" those of the table or constant name that it defines.
bool addCodeTexts(const fs::path& repository, const std::string& item, std::set<std::string>& shown,
                  std::string& error) {
    const auto colon = item.find(':');
    const std::string file = item.substr(0, colon);
    if (!fs::is_regular_file(repository / file)) {
        error = "no source file " + file;
        return false;
    }
    std::string code = readWholeFile(repository / file);
    if (colon != std::string::npos) {
        code = definitionOf(code, item.substr(colon + 1));
        if (code.empty()) {
            error = file + " defines no " + item.substr(colon + 1);
            return false;
        }
    }
    for (const std::string& literal : sourceLiterals(code)) {
        for (const std::string& form : menuCaptionForms(literal)) {
            const std::set<std::string> phrases = shownPhrases(form);
            shown.insert(phrases.begin(), phrases.end());
        }
    }
    return true;
}

const fs::path& sourceFolder() {
    static const fs::path folder(QV_SOURCE_DIR);
    return folder;
}

struct ScreenOfPages {
    std::string name;
    std::set<int> pages;
    std::set<std::string> shown;
};

// The screens of a table of screens (data/help/screens.tsv) with what each shows; false with
// the row's fault.
bool readHelpScreens(const CaptionSources& sources, const fs::path& tablePath, std::vector<ScreenOfPages>& screens,
                     std::string& error) {
    kit::DataTable table;
    if (!table.read(tablePath.string(), error) ||
        !table.expectColumns({"screen", "pages", "pictures", "messages", "code"}, error)) {
        return false;
    }
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        kit::TableRow row = table.row(r, error);
        ScreenOfPages screen;
        screen.name = row.text("screen");
        for (std::uint32_t page : row.list("pages", 999999)) screen.pages.insert(static_cast<int>(page));
        std::string fault;
        for (const std::string& item : cellList(row.text("pictures"))) {
            if (!fault.empty() || !sources.addPictureCaptions(item, screen.shown, fault)) break;
        }
        for (const std::string& item : cellList(row.text("messages"))) {
            if (!fault.empty() || !sources.addMessageTexts(item, screen.shown, fault)) break;
        }
        for (const std::string& file : cellList(row.text("code"))) {
            if (!fault.empty() || !addCodeTexts(sourceFolder(), file, screen.shown, fault)) break;
        }
        if (!row.ok()) return false;
        if (!fault.empty()) {
            error = table.path() + ":" + std::to_string(row.line()) + ": " + fault;
            return false;
        }
        screens.push_back(std::move(screen));
    }
    return true;
}

struct Quote {
    std::uint32_t line;
    std::string text;
};

// The texts a page quotes in 「」, as the reader sees them: a glossary link reads as its shown
// words.
std::vector<Quote> pageQuotes(const kit::HelpPage& page) {
    static const std::regex link(R"(\[\[([^\]|]*)(\|[^\]]*)?\]\])");
    static const std::string open = "「", close = "」";
    std::vector<Quote> quotes;
    for (const kit::DataLine& line : page.body) {
        const std::string text = std::regex_replace(line.text, link, "$1");
        for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
            const std::size_t end = text.find(close, at);
            if (end == std::string::npos) break;
            quotes.push_back({line.number, text.substr(at + open.size(), end - at - open.size())});
        }
    }
    return quotes;
}

// "file:line: 「text」" for every quote of the page that none of its screens shows.
std::vector<std::string> unshownQuotes(const kit::HelpPage& page, const std::vector<ScreenOfPages>& screens) {
    std::vector<std::string> unshown;
    for (const Quote& quote : pageQuotes(page)) {
        const bool shown = std::any_of(screens.begin(), screens.end(), [&](const ScreenOfPages& s) {
            return s.pages.count(page.context) != 0 && s.shown.count(screenForm(quote.text)) != 0;
        });
        if (!shown) unshown.push_back(page.source + ":" + std::to_string(quote.line) + ": 「" + quote.text + "」");
    }
    return unshown;
}

// The sources of the repository's data folder, read once for the tests that need them.
const CaptionSources& dataCaptionSources() {
    static const CaptionSources sources = [] {
        CaptionSources read;
        std::string error;
        EXPECT_TRUE(read.read(sourceFolder() / "data", error)) << error;
        return read;
    }();
    return sources;
}

kit::HelpPage pageOfText(const std::string& name, int context, const std::string& text) {
    kit::HelpPage page;
    page.context = context;
    page.source = name;
    std::uint32_t number = 0;
    std::stringstream lines(text);
    for (std::string line; std::getline(lines, line);) page.body.push_back({++number, line});
    return page;
}

}  // namespace QV_UNITY_ID
}  // namespace

using namespace QV_UNITY_ID;

TEST(HelpCaptions, TextsAreComparedAsTheScreenShowsThem) {
    struct Case {
        const char* what;
        std::string got;
        std::string expected;
    } cases[] = {
        {"half-width katakana read as full width", foldWidth("ｷｬﾝｾﾙ"), "キャンセル"},
        {"a voiced mark joins its kana", foldWidth("ﾊﾞｰｼﾞｮﾝ ﾍﾟｰｼﾞ ｳﾞ"), "バージョン ページ ヴ"},
        {"a mark after a kana without that form stays", foldWidth("ｱﾞ"), "ア゛"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.expected);
    }
    EXPECT_EQ(shownPhrases("{window 3}{say 1}調子を上げますか？{n}%sの次走は%yです。"),
              (std::set<std::string>{"調子を上げますか", "調子を上げますか？", "の次走は", "です", "です。"}));
    EXPECT_EQ(menuCaptionForms("ﾍﾙﾌﾟ(&H)"), (std::vector<std::string>{"ﾍﾙﾌﾟ(H)", "ﾍﾙﾌﾟ"}));
    EXPECT_EQ(sourceLiterals("f('\"', \"A\\\"B\"_sj); // \"no\"\n/* \"no\" */ g(\"行\\n二\", R\"x(a\"b)x\");"),
              (std::vector<std::string>{"A\"B", "行\n二", "a\"b"}));
}

// Every page but the glossary describes screens of the table, and each text it quotes in 「」
// is one that those screens show.
TEST(HelpCaptions, EveryCaptionAPageQuotesIsShownByItsScreens) {
    std::vector<ScreenOfPages> screens;
    std::string error;
    ASSERT_TRUE(readHelpScreens(dataCaptionSources(), sourceFolder() / "data" / "help" / "screens.tsv", screens, error))
        << error;
    int quotes = 0;
    for (qv::HelpContext context : qv::kHelpContexts) {
        const int number = qv::helpContextNumber(context);
        if (context == qv::HelpContext::Glossary) continue;  // a dictionary of terms, no screen's
        SCOPED_TRACE(number);
        kit::HelpPage page;
        const fs::path source = sourceFolder() / "data" / "help" / (std::to_string(number) + ".txt");
        ASSERT_TRUE(kit::readHelpPage(source.string(), number, page, error)) << error;
        EXPECT_TRUE(std::any_of(screens.begin(), screens.end(), [&](const ScreenOfPages& s) {
            return s.pages.count(number) != 0;
        })) << "data/help/screens.tsv gives the page no screen";
        for (const std::string& unshown : unshownQuotes(page, screens)) {
            ADD_FAILURE() << unshown << " is no caption or text of the page's screens";
        }
        quotes += static_cast<int>(pageQuotes(page).size());
    }
    EXPECT_GT(quotes, 100);
    // A screen names pages that exist.
    for (const ScreenOfPages& screen : screens) {
        for (int page : screen.pages) {
            EXPECT_TRUE(fs::is_regular_file(sourceFolder() / "data" / "help" / (std::to_string(page) + ".txt")))
                << screen.name << " names page " << page;
        }
    }
}

// The check finds a button the screen lacks: the versus course's regions as a page once named
// them, beside the ones it shows.
TEST(HelpCaptions, AButtonTheScreenLacksIsFound) {
    std::vector<ScreenOfPages> screens;
    std::string error;
    ASSERT_TRUE(readHelpScreens(dataCaptionSources(), sourceFolder() / "data" / "help" / "screens.tsv", screens, error))
        << error;
    const int course = qv::helpContextNumber(qv::HelpContext::VersusCustomRace);
    const kit::HelpPage page = pageOfText("course.txt", course,
                                          "左の「関東」「関西」「地方」「海外」「他」で地域を選びます。\n"
                                          "「中央」「米国」「欧州」「ドバイ」の競馬場、「芝」「ダ」の距離。\n");
    EXPECT_EQ(unshownQuotes(page, screens),
              (std::vector<std::string>{"course.txt:1: 「関東」", "course.txt:1: 「関西」", "course.txt:1: 「海外」",
                                        "course.txt:1: 「他」"}));
}

// A fault of the table is named with its row: a picture no table names, a file that is not there.
TEST(HelpCaptions, AScreenRowNamingNothingKnownIsRefused) {
    struct Case {
        const char* row;
        const char* message;
    } cases[] = {
        {"course\t539\tCentralTrackButtons\t-\t-", "screens.tsv:2: no picture is named CentralTrackButtons"},
        {"course\t539\tCloseButtonPressed+0\t-\tversus/Nowhere.cpp",
         "screens.tsv:2: no source file versus/Nowhere.cpp"},
        {"course\t539\t-\tNoSuchMessageName\t-", "screens.tsv:2: no message is named NoSuchMessageName"},
        {"course\t539\t-\t-\tworld/EnumerationNames.cpp:kNoSuchNames", "EnumerationNames.cpp defines no kNoSuchNames"},
    };
    const qvtest::TempFolder folder("help-screens");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        std::ofstream(folder / "screens.tsv") << "screen\tpages\tpictures\tmessages\tcode\n" << c.row << "\n";
        std::vector<ScreenOfPages> screens;
        std::string error;
        EXPECT_FALSE(readHelpScreens(dataCaptionSources(), folder / "screens.tsv", screens, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}
