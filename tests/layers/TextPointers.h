// Pointers taken out of a text a call returns. A text the game hands out is the caller's own (a
// message's text above all: the reader formats every message into one buffer and gives out a
// copy), and it lives until the end of the expression that called for it. Its c_str() is
// therefore passed on as an argument of a call, where it lives as long as the call; taken
// anywhere else (kept in a variable or a member, returned, put in a braced list) it points into
// a text that is already gone. The game's code is every folder of the table of layers.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/layers/IncludeLayers.h"

namespace qvtest {

struct TextPointer {
    std::string file;  // path from the root
    int line = 0;
    std::string text;  // the line, trimmed
};

std::vector<TextPointer> findKeptTextPointers(const std::filesystem::path& root, const std::vector<Layer>& layers);

// The same over the text of one file (comments and literals are not code).
std::vector<int> keptTextPointerLines(const std::string& source);

}  // namespace qvtest
