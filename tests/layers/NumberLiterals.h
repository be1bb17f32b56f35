// Numbers written in the game's code where their names belong:
// - an id made of a literal: a number becomes an id (a race key, a race, a face, a message, a
//   picture) only through fromData, for a number read from data, so a literal given to fromData,
//   one compared with an id's word or (three digits or more) with its number, or a race's
//   switch value made of a literal, is an id written as a number where its generated name
//   (RaceKeys.h, PictureIds.h, ...) or its fields (makeRaceKey) belong; a race compared with a
//   number does not compile;
// - a case label of three digits or more, or an event's code compared with one: a window's
//   command (a scroll bar's code among them), a race or a script's selector, each of which has
//   its name (a window's enum class of commands, kScrollLineUp, race_id::, ...). The number is
//   read in every way C++ writes one: decimal (100 or more), hex, octal or binary (above a
//   byte: a byte so written is a key's, a control byte's or a character's code), with digit
//   separators and suffixes. A case label that is a two-byte CP932 character's code in hex
//   (0x8141, the ideographic comma) is that character; a character literal is a character;
// - a text printed with the column limit 0xFFFF, which is kNoTextLimit;
// - a racetrack compared with a number: the tracks' regions (isHomeTrack, kLocalTracks, ...) and
//   the tracks rules single out (kTokyoTrack) have their names beside the tracks.
// The game's code is every folder of the table of layers but those of tools/ (the kit builds
// keys from its own tables); the race key's own header, which writes the none and rest words,
// and the tracks' own, which names the regions, are left out, and the tracks of the engine and
// the platform are the music's.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/layers/IncludeLayers.h"

namespace qvtest {

enum class LiteralKind { Id, CaseLabel, EventCode, TextLimit, Track };

struct NumberLiteral {
    LiteralKind kind = LiteralKind::Id;
    std::string file;  // path from the root
    int line = 0;      // where the statement starts
    std::string text;  // the line, trimmed
};

std::vector<NumberLiteral> findNumberLiterals(const std::filesystem::path& root, const std::vector<Layer>& layers);

}  // namespace qvtest
