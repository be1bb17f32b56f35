// Writers of the breeding master files (SIRE.QVL, MARE.QVL, PONY.QVL, ANCESTOR.QVL and
// BLDATA.QVL) for fixtures: a few described records over a table whose every other record, the
// spare included, holds the empty values; exact record layouts and sizes, set through the
// game's own field definitions. A described value outside its field's accepted range is left at
// the empty value, as the game's setter would refuse it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

struct SireFixture {
    std::uint32_t id = 0;
    std::uint32_t baseHorse = 8966;
    std::uint32_t progenyEarnings = 0;
    std::uint16_t mainWins[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    std::uint16_t offspringName[2] = {0xFFFF, 0xFFFF};
    std::uint32_t offspringRace = 0xFFFF;
    std::uint32_t ancestor = 25600;
    std::uint32_t farm = 50;
    std::uint32_t feeUnits = 0;
    std::uint32_t build = 1;
    std::uint32_t bodySize = 1;
    std::uint32_t originCountry = 0;
    bool bookFull = false;
    std::uint32_t retiredYears = 0;
    std::uint32_t starts = 0;
    std::uint32_t wins = 0;
};

struct MareFixture {
    std::uint32_t id = 0;
    std::uint32_t baseHorse = 8966;
    std::uint32_t mainWin = 0xFFFF;
    std::uint32_t ancestor = 25600;
    std::uint32_t matingSire = 360;
    std::uint32_t farm = 50;
    std::uint32_t value = 0;
    std::uint32_t pregnancy = 0;
    std::uint32_t build = 1;
    std::uint32_t bodySize = 1;
    std::uint32_t country = 0;
    std::uint32_t starts = 0;
    std::uint32_t wins = 0;
};

struct PonyFixture {
    std::uint32_t id = 0;
    std::uint32_t baseHorse = 8966;
    std::uint32_t dam = 2466;
    std::uint32_t breeder = 50;
    std::uint32_t farm = 50;
    std::uint32_t value = 0;
    std::uint32_t sire = 360;
    std::uint32_t owner = 50;
    std::uint32_t country = 0;
    std::uint32_t sex = 0;
};

struct AncestorFixture {
    std::uint32_t index = 0;
    std::uint16_t name[2] = {0xFFFF, 0xFFFF};
    std::uint32_t sire = 25600;
    std::uint32_t dam = 25600;
    std::uint32_t bloodLine = 0;
    bool flag = false;
    std::uint32_t number = 0;
};

struct BloodLineFixture {
    std::uint32_t line = 0;
    std::string codedName;  // KanaNameCode bytes, at most 16 (16 leave no terminator)
    std::uint32_t root = 0;
    bool flagA = false;
    std::uint32_t speedStaminaBias = 0;
    bool flagB = false;
    std::uint32_t surfaceBias = 0;
    std::uint32_t growthBias = 0;
    bool temperFlag = false;
    bool finishKickFlag = false;
    bool travelFlag = false;
    bool earlySpeedFlag = false;
    std::vector<std::uint32_t> nicks;  // partner lines; both halves of each pair are written
};

// The whole file image, spare record included; records not described are empty. A record
// whose id is out of the table's range is left out.
std::vector<std::uint8_t> sireFileImage(const std::vector<SireFixture>& sires);
std::vector<std::uint8_t> mareFileImage(const std::vector<MareFixture>& mares);
std::vector<std::uint8_t> ponyFileImage(const std::vector<PonyFixture>& ponies);
std::vector<std::uint8_t> ancestorFileImage(const std::vector<AncestorFixture>& ancestors);
std::vector<std::uint8_t> bloodLineFileImage(const std::vector<BloodLineFixture>& lines);

}  // namespace kit
