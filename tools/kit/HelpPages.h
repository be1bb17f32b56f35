// The help pages: data/help/NNN.txt become help/NNN.html in the program folder, with a
// contents page, a keyword index and their shared stylesheet, opened by the game's help menu.
// A page exists for every help context the game names (engine/HelpContexts.h).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/kit/DataReader.h"

namespace kit {

struct HelpPage {
    int context = 0;
    std::string source;  // the source file, for messages
    std::string title;
    std::vector<std::string> keywords;
    std::vector<DataLine> body;  // the lines after the blank line
};

// The glossary's terms and their anchors in its page: each list item "term: text" of the
// glossary is one term. Pages link a term with [[term]], or [[shown text|term]].
using GlossaryAnchors = std::map<std::string, std::string>;

// Reads one page source; false with a message naming the file and line when it is malformed.
bool readHelpPage(const std::string& path, int context, HelpPage& page, std::string& error);
GlossaryAnchors glossaryAnchors(const HelpPage& glossary);
// False with a message naming the file and line when a link names no term of the glossary.
bool helpPageHtml(const HelpPage& page, const GlossaryAnchors& glossary, std::string& html, std::string& error);
std::string helpContentsHtml(const std::vector<HelpPage>& pages);
std::string helpSearchHtml(const std::vector<HelpPage>& pages);
std::string helpStylesheet();

// Writes the folder outPath (help/) from dataFolder/help/*.txt; refuses when a help context of
// the game has no page.
bool writeHelpPages(const std::string& dataFolder, const std::string& outPath);

}  // namespace kit
