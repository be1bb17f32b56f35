// The readable tables the world generator starts from (data/world): farms, owners with their
// racing colours, trainers, jockeys, rookies, foreign and local jockeys, friends, secretaries,
// blood lines and the settings (seed, years of history), with every name resolved to its id
// in the name dictionaries built from data/names. A person changes the world by editing them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/kit/NameDictionary.h"

namespace kit {

struct WorldSettings {
    std::uint32_t seed = 1;
    std::uint32_t historyYears = 50;  // simulated breeding seasons before the first year
};

struct FarmEntry {
    std::uint32_t id = 0;
    std::array<std::uint32_t, 2> words{};  // HumanNameIds; the empty word when absent
    std::uint32_t kind = 0;
    std::uint32_t region = 0;
    std::uint32_t size = 0;
    std::uint32_t managerFamily = 0;
    std::uint32_t managerGiven = 0;
    std::uint32_t managerSex = 0;
    std::uint32_t face = 0;
};

struct OwnerEntry {
    std::uint32_t id = 0;
    std::uint32_t family = 0;
    std::uint32_t given = 0;
    std::array<std::uint32_t, 2> company{0xFFFF, 0xFFFF};
    std::uint32_t sex = 0;
    std::uint32_t region = 0;
    std::uint32_t style = 2;
    std::uint32_t anyRegion = 0;
    std::array<std::uint32_t, 2> trainers{90, 90};
    std::uint32_t farm = 50;
    std::uint32_t state = 0;
    std::uint32_t fame = 0;
    std::array<std::uint32_t, 4> colours{};
    std::array<std::uint32_t, 2> patterns{};
    std::array<std::uint32_t, 2> crowns{0xFFFF, 0xFFFF};  // HorseNameIds
    std::array<std::uint32_t, 2> crownPositions{};
    std::uint32_t crownRule = 0;
    std::uint32_t face = 0;
};

struct TrainerEntry {
    std::uint32_t id = 0;
    std::uint32_t family = 0;
    std::uint32_t given = 0;
    std::uint32_t sex = 0;
    std::uint32_t region = 0;
    std::uint32_t skill = 0;
    std::uint32_t specialty = 0;
    std::uint32_t policy = 0;
    std::uint32_t face = 0;
};

struct JockeyEntry {
    std::uint32_t slot = 0;
    std::uint32_t family = 0;
    std::uint32_t given = 0;
    std::uint32_t sex = 0;
    std::uint32_t centre = 0;
    std::uint32_t retired = 0;
    std::uint32_t tier = 0;  // 1 journeyman ... 5 star
    std::uint32_t face = 1023;
    std::array<std::uint32_t, 3> grades{};
    std::array<std::uint32_t, 3> riding{};
    std::array<bool, 5> talents{};
    std::uint32_t pose = 0;
};

struct ExtraJockeyEntry {
    std::uint32_t id = 0;  // jockey id 116-239
    std::uint32_t family = 0;
    std::uint32_t given = 0;
    std::uint32_t sex = 0;
    std::uint32_t region = 2;
    std::uint32_t face = 1023;
    std::array<std::uint32_t, 3> grades{};
    std::uint32_t pose = 0;
};

struct RookieEntry {
    std::uint32_t record = 0;
    std::uint32_t family = 0;
    std::uint32_t given = 0;
    std::uint32_t sex = 0;
    std::uint32_t centre = 0;
    std::uint32_t face = 1023;
    std::array<std::uint32_t, 3> grades{};
    std::array<std::uint32_t, 3> riding{};
    std::array<bool, 5> talents{};
    std::uint32_t pose = 0;
};

struct LineEntry {
    std::uint32_t line = 0;
    std::string name;         // CP932
    std::string codedName;    // KanaNameCode bytes
    std::uint32_t root = 0;
    std::uint32_t flagA = 0;
    std::uint32_t bias = 0;
    std::uint32_t flagB = 0;
    std::uint32_t surface = 0;
    std::uint32_t growth = 0;
    std::uint32_t temper = 0;
    std::uint32_t kick = 0;
    std::uint32_t travel = 0;
    std::uint32_t early = 0;
    std::vector<std::uint32_t> nicks;
    std::array<std::uint32_t, 3> founders{};  // shares by region group: Japan, USA, Europe
};

struct FriendEntry {
    std::uint32_t index = 0;
    std::uint32_t family = 0;
    std::uint32_t given = 0;
    std::uint32_t sex = 0;
    std::uint32_t face = 0;
};

struct SecretaryEntry {
    std::uint32_t index = 0;
    std::uint32_t family = 0;
    std::uint32_t given = 0;
    std::uint32_t portraits = 0;
    std::uint32_t flag = 0;
};

struct WorldInputs {
    WorldSettings settings;
    std::vector<FarmEntry> farms;           // 50, by id
    std::vector<OwnerEntry> owners;         // 50, by id
    std::vector<TrainerEntry> trainers;     // 90, by id
    std::vector<JockeyEntry> jockeys;       // 116, by slot
    std::vector<ExtraJockeyEntry> extras;   // 124, ids 116-239
    std::vector<RookieEntry> rookies;       // 220, in debut order
    std::vector<LineEntry> lines;           // lines 0..n-1
    std::vector<FriendEntry> friends;       // 4
    std::vector<SecretaryEntry> secretaries;  // 2
    HumanNameTable people;
    HorseNameDictionary horseNames;
    // The jockey-list order key (0-511) of every family name id, by its reading.
    std::vector<std::uint32_t> familySortKeys;
    // The three dictionary images the world is named from.
    std::vector<std::uint8_t> horseNameImage;
    std::vector<std::uint8_t> nameAttributeImage;
    std::vector<std::uint8_t> humanNameImage;

    // The none value of people's names (the default entry M).
    std::uint32_t noName() const { return static_cast<std::uint32_t>(people.words.size()); }
};

// Reads data/world and data/names under dataDir. False with a message naming the file, the
// line and the fault (an unknown name, a value out of range, a missing or repeated id ...).
bool readWorldInputs(const std::string& dataDir, WorldInputs& out, std::string& error);

}  // namespace kit
