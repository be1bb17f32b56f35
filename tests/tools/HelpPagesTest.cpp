/*
 * Tests the help kit in two ways: on small sources written to a temporary folder, and on the
 * finished pages in the program folder. The small sources go through the kit's own order of calls:
 * a text is read into a page, the glossary page yields the anchors, and page and anchors together
 * give the HTML. Later tests run the whole writer on a folder that lacks pages, then follow the
 * links of the built help, so that last test needs the program folder filled beforehand.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <type_traits>

#include "engine/HelpContexts.h"
#include "engine/ProcessStart.h"
#include "tests/support/TempFolder.h"
#include "tools/kit/HelpPages.h"

namespace {

namespace fs = std::filesystem;

// Screens name their contexts: a plain number pushes nothing, so kHelpContexts is every
// context the game can push.
static_assert(!std::is_invocable_v<decltype(&qv::pushHelpContext), int>);

// Binary mode keeps the newlines as given. The temporary stream closes at the end of its
// statement, so the file is complete before the path is returned.
fs::path writeHelpSource(const fs::path& folder, const std::string& name, const std::string& text) {
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// A file that can't be opened reads as an empty string, so a missing page shows up as a failed
// search in the caller.
std::string readHelpFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The file is named after the context, as in 535.txt. EXPECT is used because ASSERT can't return
// from a function that has a result.
kit::HelpPage readHelpSource(const fs::path& folder, int context, const std::string& text) {
    kit::HelpPage page;
    std::string error;
    EXPECT_TRUE(kit::readHelpPage(writeHelpSource(folder, std::to_string(context) + ".txt", text).string(), context,
                                  page, error))
        << error;
    return page;
}

TEST(HelpPages, APageBecomesHtmlWithItsSectionsListsLinksAndEscapes) {
    const qvtest::TempFolder folder("help");
    // 単勝 stands here twice: the first gets g1, 複勝 gets g2, and the repeat gets no anchor.
    const kit::HelpPage glossary = readHelpSource(
        folder.path(), 1001, "title: 事典\n\n## 馬券\n- 単勝: 一着を当てる。\n- 複勝: 三着まで。\n- 単勝: 二度目\n");
    const kit::GlossaryAnchors anchors = kit::glossaryAnchors(glossary);
    EXPECT_EQ(anchors, (kit::GlossaryAnchors{{"単勝", "g1"}, {"複勝", "g2"}}));

    // The source packs in edge cases: a trailing comma in the keywords, a paragraph broken over
    // two lines, and a paragraph right after a list without a blank line. In [[三着まで|複勝]] the part
    // before the bar is shown and the part after it is looked up.
    const kit::HelpPage page =
        readHelpSource(folder.path(), 535,
                       "title: 馬券 & オッズ\nkeywords: 単勝, 複勝 ,\n\n"
                       "一行目\n続き<b>\n\n## 券種\n- [[単勝]]\n- [[三着まで|複勝]]の馬券\n後の段落\n");
    EXPECT_EQ(page.title, "馬券 & オッズ");
    EXPECT_EQ(page.keywords, (std::vector<std::string>{"単勝", "複勝"}));
    std::string html, error;
    ASSERT_TRUE(kit::helpPageHtml(page, anchors, html, error)) << error;
    EXPECT_NE(html.find("<h1>馬券 &amp; オッズ</h1>"), std::string::npos);
    EXPECT_NE(html.find("<link rel=\"stylesheet\" href=\"help.css\">"), std::string::npos);
    EXPECT_NE(html.find("<p>一行目続き&lt;b&gt;</p>"), std::string::npos);
    EXPECT_NE(html.find("<h2>券種</h2>\n<ul>\n<li><a href=\"1001.html#g1\">単勝</a></li>\n"
                        "<li><a href=\"1001.html#g2\">三着まで</a>の馬券</li>\n</ul>\n<p>後の段落</p>"),
              std::string::npos)
        << html;

    // The glossary's own items carry the anchors, each term once.
    ASSERT_TRUE(kit::helpPageHtml(glossary, anchors, html, error)) << error;
    EXPECT_NE(html.find("<li id=\"g1\"><b>単勝</b>: 一着を当てる。</li>\n<li id=\"g2\"><b>複勝</b>: 三着まで。</li>\n"
                        "<li>単勝: 二度目</li>"),
              std::string::npos)
        << html;
}

TEST(HelpPages, MalformedSourcesAndUnknownTermsAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        // False means the reader itself must refuse the text; true means it reads and the HTML
        // step must refuse it.
        bool reads;
        const char* message;
    } cases[] = {
        {"keywords: a\n\nbody\n", false, "no title"},
        {"title: t\nsomething else\n", false, ":2: expected"},
        {"title: t\n\n段落\n- [[ワイド]]の馬券\n", true, "7.txt:4: [[ワイド]] is no term of the glossary"},
    };
    const qvtest::TempFolder folder("help");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case overwrites the same file, and the last expected message contains this name.
        const fs::path source = writeHelpSource(folder.path(), "7.txt", c.text);
        kit::HelpPage page;
        std::string html, error;
        const bool read = kit::readHelpPage(source.string(), 7, page, error);
        EXPECT_EQ(read, c.reads);
        if (read) {
            EXPECT_FALSE(kit::helpPageHtml(page, {{"単勝", "g1"}}, html, error));
        }
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(HelpPages, TheKitStopsWhenAContextOfTheGameHasNoPage) {
    const qvtest::TempFolder data("help-data");
    fs::create_directories(data / "help");
    writeHelpSource(data / "help", "1001.txt", "title: 事典\n\n- 単勝: 一着を当てる。\n");
    EXPECT_FALSE(kit::writeHelpPages(data.path().string(), (data / "out").string()));
    // A refused run must also leave no contents page behind.
    EXPECT_FALSE(fs::exists(data / "out" / "index.html"));
}

// Every context the game names has its page in the program folder the build's kit filled, the
// contents list every page, and every link of every page reaches a page and an anchor there.
TEST(HelpPages, EveryHelpContextOfTheGameHasItsPageAndEveryLinkArrives) {
    const fs::path help = fs::path(QV_PROGRAM_DIR) / "help";
    const std::string contents = readHelpFile(help / "index.html");
    for (qv::HelpContext context : qv::kHelpContexts) {
        const std::string page = std::to_string(qv::helpContextNumber(context)) + ".html";
        SCOPED_TRACE(page);
        const std::string html = readHelpFile(help / page);
        EXPECT_NE(html.find("<h1>"), std::string::npos) << "no page";
        // The quotes on both sides keep a number from matching the tail of a longer one.
        EXPECT_NE(contents.find("href=\"" + page + "\""), std::string::npos) << "not in the contents";
    }
    EXPECT_TRUE(fs::is_regular_file(help / "help.css"));
    EXPECT_NE(readHelpFile(help / "search.html").find("<dt>単勝</dt>"), std::string::npos);

    // Group 1 is the file and group 3 the anchor without its #: 1001.html#g1 gives 1001.html and
    // g1. Without an anchor, group 3 is empty.
    const std::regex link("href=\"([^\"#]+)(#([^\"]+))?\"");
    int links = 0;
    for (const auto& entry : fs::directory_iterator(help)) {
        if (entry.path().extension() != ".html") continue;
        // The string needs a name because the regex iterators point into it throughout the loop.
        const std::string html = readHelpFile(entry.path());
        for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it) {
            const std::string target = (*it)[1], anchor = (*it)[3];
            SCOPED_TRACE(entry.path().filename().string() + " -> " + target + "#" + anchor);
            ++links;
            ASSERT_TRUE(fs::is_regular_file(help / target));
            if (!anchor.empty()) {
                EXPECT_NE(readHelpFile(help / target).find("id=\"" + anchor + "\""), std::string::npos);
            }
        }
    }
    // Keeps the loop from passing merely because few or no links were matched.
    EXPECT_GT(links, 200);
}

}  // namespace
