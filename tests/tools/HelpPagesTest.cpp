#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/support/TempFolder.h"
#include "tools/kit/HelpPages.h"

namespace {

namespace fs = std::filesystem;

fs::path writeSource(const qvtest::TempFolder& folder, const std::string& name, const std::string& text) {
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(HelpPages, APageBecomesHtmlWithItsSectionsListsAndEscapes) {
    const qvtest::TempFolder folder("help");
    const fs::path source = writeSource(folder, "ok.txt",
                                        "title: 馬券 & オッズ\nkeywords: 単勝, 複勝 ,\n\n"
                                        "一行目\n続き<b>\n\n## 券種\n- 単勝\n- 複勝\n後の段落\n");
    kit::HelpPage page;
    std::string error;
    ASSERT_TRUE(kit::readHelpPage(source.string(), 535, page, error)) << error;
    EXPECT_EQ(page.title, "馬券 & オッズ");
    EXPECT_EQ(page.keywords, (std::vector<std::string>{"単勝", "複勝"}));
    const std::string html = kit::helpPageHtml(page);
    EXPECT_NE(html.find("<h1>馬券 &amp; オッズ</h1>"), std::string::npos);
    EXPECT_NE(html.find("<p>一行目続き&lt;b&gt;</p>"), std::string::npos);
    EXPECT_NE(html.find("<h2>券種</h2>\n<ul>\n<li>単勝</li>\n<li>複勝</li>\n</ul>\n<p>後の段落</p>"),
              std::string::npos);
}

TEST(HelpPages, MalformedSourcesAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"keywords: a\n\nbody\n", "no title"},
        {"title: t\nsomething else\n", ":2: expected"},
    };
    const qvtest::TempFolder folder("help");
    for (const Case& c : cases) {
        const fs::path source = writeSource(folder, "bad.txt", c.text);
        kit::HelpPage page;
        std::string error;
        EXPECT_FALSE(kit::readHelpPage(source.string(), 1, page, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(HelpPages, TheKitWritesEveryPageTheMenuOpens) {
    // The build's kit run filled the program folder.
    const fs::path help = fs::path(QV_PROGRAM_DIR) / "help";
    for (const char* page : {"index.html", "search.html", "501.html", "502.html", "503.html", "504.html",
                             "535.html", "1001.html"}) {
        EXPECT_TRUE(fs::is_regular_file(help / page)) << page;
    }
    std::ifstream search(help / "search.html");
    const std::string text((std::istreambuf_iterator<char>(search)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<dt>単勝</dt>"), std::string::npos);
    EXPECT_NE(text.find("href=\"535.html\""), std::string::npos);
}

}  // namespace
