// The name dictionaries of the kit: HRNAME.QVL and HNATTR.QVL (horse-name parts with their
// attributes and the 248 ready-made names) and HUNAME.QVL (people's name words), built from
// the readable lists under data/names at every build. The images are also the tests' fixtures.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// One dictionary entry: its text (CP932 katakana) and its NameAttributes word.
struct HorseNamePart {
    std::string text;
    std::uint16_t attributes = 0;
};

struct ReadyMadeName {
    std::uint16_t first = 0xFFFF;
    std::uint16_t second = 0xFFFF;
};

struct HorseNameDictionary {
    std::vector<HorseNamePart> parts;
    std::array<ReadyMadeName, 248> readyMade{};
    // The id of the part with this CP932 text, 0xFFFF when there is none.
    std::uint32_t find(const std::string& text) const;
};

// One list of name words of HUNAME.QVL: its name and the ids it occupies.
struct HumanNameList {
    std::string name;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

struct HumanNameTable {
    std::vector<std::string> words;     // CP932, ids 0..M-1
    std::string defaultWord;            // entry M
    std::vector<HumanNameList> lists;   // "family" first, then the lists of name-words.txt
    std::vector<std::string> familyReadings;  // UTF-8 hiragana, one per family name
    // The list of that name, or null.
    const HumanNameList* list(const std::string& name) const;
};

// Readers of data/names: false with a message naming the file and line of the first fault
// (a character the dictionary cannot hold, a part too long or listed twice, a ready-made name
// too long or missing, a word above three full-width characters ...).
bool readHorseNameDictionary(const std::string& dataDir, HorseNameDictionary& out,
                             std::string& error);
bool readHumanNameTable(const std::string& dataDir, HumanNameTable& out, std::string& error);

// File images, byte for byte as the game reads them.
std::vector<std::uint8_t> horseNameFileImage(const std::vector<HorseNamePart>& parts);
std::vector<std::uint8_t> nameAttributeFileImage(const std::vector<HorseNamePart>& parts,
                                                 const std::array<ReadyMadeName, 248>& readyMade);
std::vector<std::uint8_t> humanNameFileImage(const std::vector<std::string>& words,
                                             const std::string& defaultWord);

// The kit's writers: read data/names under dataDir and write one file at outPath.
bool writeHorseNameFile(const std::string& dataDir, const std::string& outPath);
bool writeNameAttributeFile(const std::string& dataDir, const std::string& outPath);
bool writeHumanNameFile(const std::string& dataDir, const std::string& outPath);

}  // namespace kit
