#include "tools/kit/HelpPages.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "tools/kit/DataReader.h"
#include "tools/kit/OutputFile.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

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

std::string trimHelpText(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string pageStart(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
           escapeHtml(title) +
           " - Quorvel ヘルプ</title>\n<style>\nbody { font-family: sans-serif; max-width: 44em; "
           "margin: 2em auto; line-height: 1.7; color: #222; background: #fbf8ef; }\nh1 { color: "
           "#1d4d2b; border-bottom: 2px solid #b08d3c; }\nh2 { color: #1d4d2b; }\na { color: "
           "#1d4d2b; }\nnav { font-size: 0.9em; margin-bottom: 1em; }\n</style>\n</head>\n<body>\n"
           "<nav><a href=\"index.html\">目次</a> | <a href=\"search.html\">キーワード</a> | "
           "<a href=\"1001.html\">競馬用語事典</a></nav>\n";
}

const char* kPageEnd = "</body>\n</html>\n";

}  // namespace

bool readHelpPage(const std::string& path, int context, HelpPage& page, std::string& error) {
    DataLines source;
    if (!source.read(path, error)) return false;
    page = HelpPage{};
    page.context = context;
    bool inBody = false;
    // The page's paragraphs are separated by blank lines, so they are kept.
    for (const DataLine& line : source.linesWithBlanks()) {
        if (inBody) {
            page.body.push_back(line.text);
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

std::string helpPageHtml(const HelpPage& page) {
    std::string html = pageStart(page.title) + "<h1>" + escapeHtml(page.title) + "</h1>\n";
    bool inList = false;
    std::string paragraph;
    auto flushParagraph = [&] {
        if (!paragraph.empty()) html += "<p>" + escapeHtml(paragraph) + "</p>\n";
        paragraph.clear();
    };
    auto closeList = [&] {
        if (inList) html += "</ul>\n";
        inList = false;
    };
    for (const std::string& raw : page.body) {
        const std::string line = trimHelpText(raw);
        if (line.rfind("- ", 0) == 0) {
            flushParagraph();
            if (!inList) html += "<ul>\n";
            inList = true;
            html += "<li>" + escapeHtml(line.substr(2)) + "</li>\n";
        } else if (line.rfind("## ", 0) == 0) {
            flushParagraph();
            closeList();
            html += "<h2>" + escapeHtml(line.substr(3)) + "</h2>\n";
        } else if (line.empty()) {
            flushParagraph();
            closeList();
        } else {
            closeList();
            paragraph += line;
        }
    }
    flushParagraph();
    closeList();
    return html + kPageEnd;
}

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
    for (const auto& entry : fs::directory_iterator(source, ec)) {
        const fs::path& path = entry.path();
        if (path.extension() != ".txt") continue;
        const std::string stem = path.stem().string();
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
    if (ec) {
        std::fprintf(stderr, "qv-kit: %s: %s\n", source.c_str(), ec.message().c_str());
        return false;
    }
    std::sort(pages.begin(), pages.end(),
              [](const HelpPage& a, const HelpPage& b) { return a.context < b.context; });
    const fs::path out(outPath);
    fs::create_directories(out, ec);
    if (ec) return false;
    for (const HelpPage& page : pages) {
        if (!writeOutputFile((out / (std::to_string(page.context) + ".html")).string(), helpPageHtml(page))) {
            return false;
        }
    }
    return writeOutputFile((out / "index.html").string(), helpContentsHtml(pages)) &&
           writeOutputFile((out / "search.html").string(), helpSearchHtml(pages));
}

}  // namespace kit
