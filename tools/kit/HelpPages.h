// The help pages: data/help/NNN.txt become help/NNN.html in the program folder, with a
// contents page and a keyword index, opened by the game's help menu.
#pragma once

#include <string>
#include <vector>

namespace kit {

struct HelpPage {
    int context = 0;
    std::string title;
    std::vector<std::string> keywords;
    std::vector<std::string> body;  // the lines after the blank line
};

// Reads one page source; false with a message naming the file and line when it is malformed.
bool readHelpPage(const std::string& path, int context, HelpPage& page, std::string& error);
std::string helpPageHtml(const HelpPage& page);
std::string helpContentsHtml(const std::vector<HelpPage>& pages);
std::string helpSearchHtml(const std::vector<HelpPage>& pages);

// Writes the folder outPath (help/) from dataFolder/help/*.txt.
bool writeHelpPages(const std::string& dataFolder, const std::string& outPath);

}  // namespace kit
