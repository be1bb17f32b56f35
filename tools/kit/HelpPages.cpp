/*
 * Turns the numbered text sources into linked HTML pages. writeHelpPages reads all sources before
 * it writes anything, because the links on any page need the anchors gathered from the glossary
 * page, and the contents and keyword pages need the full sorted list. Each body then passes line
 * by line through helpPageHtml, which resolves links with linkedText. Malformed input, a missing
 * page or an unknown term stops the run with false, and the message goes to stderr.
 */
#include "tools/kit/HelpPages.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "engine/HelpContexts.h"
#include "tools/kit/DataReader.h"
#include "tools/kit/OutputFile.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

// Works in a single pass, so an ampersand it has just written is not escaped again; callers must
// likewise escape a text only once. The bytes of multi-byte UTF-8 characters never equal these
// ASCII characters and pass through unchanged.
std::string escapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c; break;
        }
    }
    return out;
}

// Text of nothing but blanks gives an empty string, which callers use as the test for a blank
// line. The carriage return is trimmed too, so a CRLF ending leaves nothing behind.
std::string trimHelpText(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The file names linked here are the ones writeHelpPages gives its output, so they must change
// together. The links are relative, which keeps all pages in one folder.
std::string pageStart(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + escapeHtml(title) +
           " - Quorvel ヘルプ</title>\n<link rel=\"stylesheet\" href=\"help.css\">\n</head>\n<body>\n"
           "<nav><a href=\"index.html\">目次</a> | <a href=\"search.html\">キーワード</a> | "
           "<a href=\"" +
           std::to_string(qv::helpContextNumber(qv::HelpContext::Glossary)) + ".html\">競馬用語事典</a></nav>\n";
}

const char* kPageEnd = "</body>\n</html>\n";

// The term of a glossary item "term: text", or empty.
std::string glossaryTerm(const std::string& item) {
    // The colon must be followed by a space; a colon directly before other text does not end a
    // term.
    const auto colon = item.find(": ");
    return colon == std::string::npos ? std::string() : trimHelpText(item.substr(0, colon));
}

// A line's text with its [[term]] and [[shown|term]] links to the glossary.
bool linkedText(const std::string& text, const GlossaryAnchors& glossary, std::string& html, std::string& term) {
    // Appends to html and leaves in term the last term looked up, so that after false the caller
    // can name the one that is missing. The html is then only partly filled.
    const std::string glossaryPage = std::to_string(qv::helpContextNumber(qv::HelpContext::Glossary)) + ".html";
    std::size_t at = 0;
    for (;;) {
        const auto open = text.find("[[", at);
        const auto close = open == std::string::npos ? std::string::npos : text.find("]]", open);
        // An opening [[ with no ]] after it is no link: the loop ends and the rest of the line is
        // kept as plain text.
        if (close == std::string::npos) break;
        html += escapeHtml(text.substr(at, open - at));
        const std::string link = text.substr(open + 2, close - open - 2);
        // For [[the odds|odds]] the bar is at 8, so "the odds" is shown and "odds" is looked up.
        // Without a bar, substr up to npos takes the whole link, which then serves as both.
        const auto bar = link.find('|');
        const std::string shown = link.substr(0, bar);
        term = bar == std::string::npos ? link : link.substr(bar + 1);
        const auto anchor = glossary.find(term);
        if (anchor == glossary.end()) return false;
        html += "<a href=\"" + glossaryPage + "#" + anchor->second + "\">" + escapeHtml(shown) + "</a>";
        at = close + 2;
    }
    html += escapeHtml(text.substr(at));
    return true;
}

}  // namespace

// The header lines run up to the first blank line, which is itself not stored; everything after it
// is body, even a line that begins with "title:". The prefixes must stand at the very start of the
// line. A second title line replaces the first, while keywords from several lines add up.
bool readHelpPage(const std::string& path, int context, HelpPage& page, std::string& error) {
    DataLines source;
    if (!source.read(path, error)) return false;
    page = HelpPage{};
    page.context = context;
    page.source = path;
    bool inBody = false;
    // The page's paragraphs are separated by blank lines, so they are kept.
    for (const DataLine& line : source.linesWithBlanks()) {
        if (inBody) {
            page.body.push_back(line);
        } else if (line.text.rfind("title:", 0) == 0) {
            page.title = trimHelpText(line.text.substr(6));
        } else if (line.text.rfind("keywords:", 0) == 0) {
            std::stringstream words(line.text.substr(9));
            std::string word;
            while (std::getline(words, word, ',')) {
                word = trimHelpText(word);
                if (!word.empty()) page.keywords.push_back(word);
            }
        } else if (trimHelpText(line.text).empty()) {
            inBody = true;
        } else {
            error = source.where(line.number) + "expected 'title:', 'keywords:' or a blank line";
            return false;
        }
    }
    if (page.title.empty()) {
        error = path + ": the page has no title";
        return false;
    }
    return true;
}

GlossaryAnchors glossaryAnchors(const HelpPage& glossary) {
    GlossaryAnchors anchors;
    for (const DataLine& raw : glossary.body) {
        const std::string line = trimHelpText(raw.text);
        if (line.rfind("- ", 0) != 0) continue;
        const std::string term = glossaryTerm(line.substr(2));
        // emplace ignores a term already present, so a repeated term keeps its first anchor and
        // uses up no number: the items A, B, A, C give g1, g2 and g3.
        if (!term.empty()) anchors.emplace(term, "g" + std::to_string(anchors.size() + 1));
    }
    return anchors;
}

bool helpPageHtml(const HelpPage& page, const GlossaryAnchors& glossary, std::string& html, std::string& error) {
    const bool isGlossary = page.context == qv::helpContextNumber(qv::HelpContext::Glossary);
    html = pageStart(page.title) + "<h1>" + escapeHtml(page.title) + "</h1>\n";
    bool inList = false;
    std::string paragraph;
    std::set<std::string> anchored;  // the glossary's terms given their anchor, each once
    // Paragraphs and lists are held open across source lines. These two close whatever is pending
    // and do nothing when nothing is, so they can be called at every change of block and once more
    // at the end.
    auto flushParagraph = [&] {
        if (!paragraph.empty()) html += "<p>" + paragraph + "</p>\n";
        paragraph.clear();
    };
    auto closeList = [&] {
        if (inList) html += "</ul>\n";
        inList = false;
    };
    for (const DataLine& raw : page.body) {
        const std::string line = trimHelpText(raw.text);
        std::string text, term;
        const bool item = line.rfind("- ", 0) == 0, heading = line.rfind("## ", 0) == 0;
        // The marker is cut off before the links are resolved: 2 bytes for "- ", 3 for "## ".
        if (!linkedText(line.substr(item ? 2 : heading ? 3 : 0), glossary, text, term)) {
            error = page.source + ":" + std::to_string(raw.number) + ": [[" + term + "]] is no term of the glossary";
            return false;
        }
        if (item) {
            flushParagraph();
            if (!inList) html += "<ul>\n";
            inList = true;
            // On other pages the term stays empty, and glossaryAnchors stores no empty term, so
            // their items never get an anchor.
            const std::string itemTerm = isGlossary ? glossaryTerm(line.substr(2)) : std::string();
            const auto anchor = glossary.find(itemTerm);
            // insert reports false for a term seen before, so a repeated term becomes a plain item
            // and each id appears once in the page.
            if (anchor != glossary.end() && anchored.insert(itemTerm).second) {
                // The text is already escaped, so the cut is made at the escaped length: the term
                // A&B takes 7 bytes there, not 3.
                html += "<li id=\"" + anchor->second + "\"><b>" + escapeHtml(itemTerm) + "</b>" +
                        text.substr(escapeHtml(itemTerm).size()) + "</li>\n";
            } else {
                html += "<li>" + text + "</li>\n";
            }
        } else if (heading) {
            flushParagraph();
            closeList();
            html += "<h2>" + text + "</h2>\n";
        } else if (line.empty()) {
            flushParagraph();
            closeList();
        } else {
            closeList();
            // Successive source lines are joined without a space between them, as suits Japanese
            // text.
            paragraph += text;
        }
    }
    flushParagraph();
    closeList();
    html += kPageEnd;
    return true;
}

std::string helpStylesheet() {
    // The IPA fonts by name first: a browser that does not fall back to another font for
    // Japanese (as Xft-based ones do not) still finds them.
    return "@charset \"utf-8\";\n"
           "body { font-family: \"IPA Pゴシック\", \"IPAPGothic\", sans-serif; max-width: 44em; margin: 2em auto; "
           "line-height: 1.7; color: #222; background: #fbf8ef; }\n"
           "h1 { color: #1d4d2b; border-bottom: 2px solid #b08d3c; }\nh2 { color: #1d4d2b; }\na { color: #1d4d2b; }\n"
           "nav { font-size: 0.9em; margin-bottom: 1em; }\n";
}

// Lists the pages in the order given; writeHelpPages has sorted them by context number.
std::string helpContentsHtml(const std::vector<HelpPage>& pages) {
    std::string html = pageStart("目次") + "<h1>Quorvel ヘルプ 目次</h1>\n<ul>\n";
    for (const HelpPage& page : pages) {
        html += "<li><a href=\"" + std::to_string(page.context) + ".html\">" +
                escapeHtml(page.title) + "</a></li>\n";
    }
    return html + "</ul>\n" + kPageEnd;
}

std::string helpSearchHtml(const std::vector<HelpPage>& pages) {
    // Keyword to the pages that name it, sorted by the keyword's bytes (kana sort together).
    std::map<std::string, std::vector<const HelpPage*>> index;
    for (const HelpPage& page : pages) {
        // The index points into pages, which must stay unchanged until the HTML is built.
        for (const std::string& word : page.keywords) index[word].push_back(&page);
    }
    std::string html = pageStart("キーワード") + "<h1>キーワードで検索</h1>\n<dl>\n";
    for (const auto& [word, where] : index) {
        html += "<dt>" + escapeHtml(word) + "</dt>\n";
        for (const HelpPage* page : where) {
            html += "<dd><a href=\"" + std::to_string(page->context) + ".html\">" +
                    escapeHtml(page->title) + "</a></dd>\n";
        }
    }
    return html + "</dl>\n" + kPageEnd;
}

bool writeHelpPages(const std::string& dataFolder, const std::string& outPath) {
    const fs::path source = fs::path(dataFolder) / "help";
    std::vector<HelpPage> pages;
    std::error_code ec;
    noteSourceRead(source.string());
    for (const auto& entry : fs::directory_iterator(source, ec)) {
        const fs::path& path = entry.path();
        if (path.extension() != ".txt") continue;
        const std::string stem = path.stem().string();
        // At most six digits keeps std::stoi within the range of int. Leading zeros are dropped
        // with the conversion, so 012.txt is written as 12.html, the same form the links use.
        // Files with another extension are passed over, but a .txt with a wrong name stops the
        // run.
        if (stem.empty() || !std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            stem.size() > 6) {
            std::fprintf(stderr, "qv-kit: %s: a help page is named by its context number\n", path.c_str());
            return false;
        }
        HelpPage page;
        std::string error;
        if (!readHelpPage(path.string(), std::stoi(stem), page, error)) {
            std::fprintf(stderr, "qv-kit: %s\n", error.c_str());
            return false;
        }
        pages.push_back(std::move(page));
    }
    // When the folder cannot be opened, the iterator starts at its end, so the loop does not run
    // and the error is reported here.
    if (ec) {
        std::fprintf(stderr, "qv-kit: %s: %s\n", source.c_str(), ec.message().c_str());
        return false;
    }
    // A directory is read in no particular order; sorting makes the contents page and the links
    // under each keyword come out the same every time.
    std::sort(pages.begin(), pages.end(),
              [](const HelpPage& a, const HelpPage& b) { return a.context < b.context; });
    // Every context the game can open has its page.
    const auto pageOf = [&](qv::HelpContext context) {
        // The result points into pages, so nothing may be added or moved once this is in use.
        const auto it = std::find_if(pages.begin(), pages.end(),
                                     [&](const HelpPage& p) { return p.context == qv::helpContextNumber(context); });
        return it == pages.end() ? nullptr : &*it;
    };
    for (qv::HelpContext context : qv::kHelpContexts) {
        if (pageOf(context) == nullptr) {
            std::fprintf(stderr, "qv-kit: %s: no page %d.txt for the help context %d\n", source.c_str(),
                         qv::helpContextNumber(context), qv::helpContextNumber(context));
            return false;
        }
    }
    // The dereference relies on the check above, and so on the glossary being one of
    // kHelpContexts.
    const GlossaryAnchors glossary = glossaryAnchors(*pageOf(qv::HelpContext::Glossary));
    const fs::path out(outPath);
    fs::create_directories(out, ec);
    if (ec) return false;
    // Pages are written as they are converted, so a bad link in a later page leaves the earlier
    // ones already on disk.
    for (const HelpPage& page : pages) {
        std::string html, error;
        if (!helpPageHtml(page, glossary, html, error)) {
            std::fprintf(stderr, "qv-kit: %s\n", error.c_str());
            return false;
        }
        if (!writeOutputFile((out / (std::to_string(page.context) + ".html")).string(), html)) return false;
    }
    // The first write that fails ends the chain, and the files after it are not attempted.
    return writeOutputFile((out / "help.css").string(), helpStylesheet()) &&
           writeOutputFile((out / "index.html").string(), helpContentsHtml(pages)) &&
           writeOutputFile((out / "search.html").string(), helpSearchHtml(pages));
}

}  // namespace kit
