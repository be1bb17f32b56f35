// Numbers written in the game's code where their names belong:
// - an id made of a literal: a number becomes an id (a race key, a face, a message, a picture)
//   only through fromData, for a number read from data, so a literal given to fromData, or one
//   compared with a race key's word, is an id written as a number where its generated name
//   (RaceKeys.h, PictureIds.h, ...) or its fields (makeRaceKey) belong;
// - a case label of three digits or more: a window's command, a race or a script's selector,
//   each of which has its name (a window's enum class of commands, race_id::, ...);
// - a text printed with the column limit 0xFFFF, which is kNoTextLimit.
// The game's code is every folder of the table of layers but those of tools/ (the kit builds
// keys from its own tables); the race key's own header, which writes the none and rest words,
// is left out.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/layers/IncludeLayers.h"

namespace qvtest {

enum class LiteralKind { Id, CaseLabel, TextLimit };

struct NumberLiteral {
    LiteralKind kind = LiteralKind::Id;
    std::string file;  // path from the root
    int line = 0;      // where the statement starts
    std::string text;  // the line, trimmed
};

std::vector<NumberLiteral> findNumberLiterals(const std::filesystem::path& root, const std::vector<Layer>& layers);

}  // namespace qvtest
