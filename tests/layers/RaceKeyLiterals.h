// Race keys written as numbers in the game's code. A number becomes a key only through
// RaceKey::fromData, for a word read from data, so a literal given to it, or one compared with a
// key's word, is a key written as a number where its name (RaceKeys.h) or its fields
// (makeRaceKey) belong. The game's code is every folder of the table of layers but those of
// tools/ (the kit builds keys from its own tables); the key's own header, which writes the none
// and rest words, is left out.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/layers/IncludeLayers.h"

namespace qvtest {

struct RaceKeyLiteral {
    std::string file;  // path from the root
    int line = 0;
    std::string text;  // the line, trimmed
};

std::vector<RaceKeyLiteral> findRaceKeyLiterals(const std::filesystem::path& root, const std::vector<Layer>& layers);

}  // namespace qvtest
