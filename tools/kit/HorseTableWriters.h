// Writers of the horse master files (HORSE.QVL, BHORSE.QVL, AHORSE.QVL, OHORSE.QVL and
// PHORSE.QVL) for fixtures: a few described records over a table whose every other record, the
// spare included, holds the initialiser's defaults; exact record layouts and sizes, set through
// the game's own field definitions. A described value outside its field's accepted range is
// left at the default, as the game's setter would refuse it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

struct HorseFixture {
    std::uint32_t id = 0;
    std::uint32_t baseHorse = 8966;
    std::uint16_t name[2] = {0xFFFF, 0xFFFF};
    std::uint32_t classEarningsStored = 0;
    std::uint32_t prizeMoneyStored = 0;
    std::uint32_t dam = 2466;
    std::uint32_t sire = 360;
    std::uint32_t weeksAtPasture = 0;
    std::uint32_t fatigue = 0;
    std::uint32_t bodyWeightCode = 0;
    std::uint32_t idealWeightCode = 15;
    std::uint32_t breeder = 50;
    std::uint32_t horseClass = 0;
    std::uint32_t bestGradeOlder = 0;
    std::uint32_t bestGradeAt3 = 0;
    std::uint32_t layoffReason = 0;
    std::uint32_t originClass = 0;
    std::uint32_t restFarm = 50;
    std::uint32_t owner = 50;
    std::uint32_t trainer = 90;
    std::uint32_t condition = 0;
    std::uint32_t status = 0;
    std::uint32_t build = 1;
    bool retired = false;
    std::uint32_t nextRace = 0xFFFF;
    std::uint32_t latestResult = 0xFFFF;
    bool atStud = false;
    bool conditionFalling = false;
    std::uint32_t sex = 0;
    std::int32_t growthAdjustment = 0;
    std::uint32_t jockey = 240;
    std::uint32_t vitality = 0;
};

// A base record; the defaults make a free record.
struct BaseHorseFixture {
    std::uint32_t index = 0;
    std::uint32_t ability = 0;
    std::uint32_t speed = 0;
    std::uint32_t stamina = 0;
    std::uint32_t vitalityCapCode = 0;
    std::uint32_t age = 0;
    std::uint32_t bloodLine = 0;
    std::uint32_t coatColour = 0;
    std::uint32_t earlySpeed = 0;
    std::uint32_t growthType = 0;
    std::uint32_t grit = 0;
    std::uint32_t travelTolerance = 0;
    std::uint32_t finishKick = 0;
    std::uint32_t temperament = 0;
    std::uint32_t heavyTrackAptitude = 0;
    std::uint32_t dirtAptitude = 0;
    std::uint32_t turfAptitude = 0;
    std::uint32_t faceMarking = 0;
    bool legMarkings[4] = {false, false, false, false};
    bool carriesWeightWell = false;
};

struct AbroadHorseFixture {
    std::uint32_t index = 0;
    std::uint32_t baseHorse = 8966;
    std::uint16_t name[2] = {0xFFFF, 0xFFFF};
    std::uint32_t prizeMoneyStored = 0;
    std::uint32_t breeder = 50;
    std::uint32_t bodyWeightCode = 0;
    std::uint32_t idealWeightCode = 15;
    std::uint32_t condition = 0;
    std::uint32_t fatigue = 0;
    bool atStud = false;
    std::uint32_t dam = 2466;
    std::uint32_t sire = 360;
    std::uint32_t trainer = 90;
    std::uint32_t build = 1;
    std::uint32_t sex = 0;
    bool conditionFalling = false;
    std::uint32_t owner = 50;
    bool retired = false;
    std::uint32_t bestGrade = 0;
    std::uint32_t nextRace = 0xFFFF;
    std::uint32_t latestResult = 0xFFFF;
    std::int32_t growthAdjustment = 0;
    std::uint32_t jockey = 240;
};

struct OceaniaHorseFixture {
    std::uint32_t index = 0;
    std::uint32_t baseHorse = 8966;
    std::uint16_t name[2] = {0xFFFF, 0xFFFF};
    std::uint32_t idealWeightCode = 15;
    std::uint32_t sex = 0;
    std::uint32_t region = 6;  // 6 or 7
    std::uint32_t nextRace = 0xFFFF;
    std::uint16_t wins[2] = {0xFFFF, 0xFFFF};
    std::uint32_t jockey = 240;
};

struct PublicHorseFixture {
    std::uint32_t index = 0;
    std::uint32_t baseHorse = 8966;
    std::uint16_t name[2] = {0xFFFF, 0xFFFF};
    std::uint32_t idealWeightCode = 15;
    std::uint32_t condition = 0;
    std::uint32_t region = 8;  // 8-21
    std::uint32_t bodyWeightCode = 0;
    std::uint32_t sex = 0;
    std::uint32_t jockey = 240;
    std::uint32_t nextRace = 0xFFFF;
    std::uint16_t wins[5] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
};

// The whole file image, spare record included. A record whose id or index is out of the
// table's range is left out.
std::vector<std::uint8_t> horseFileImage(const std::vector<HorseFixture>& horses);
std::vector<std::uint8_t> baseHorseFileImage(const std::vector<BaseHorseFixture>& horses);
std::vector<std::uint8_t> abroadHorseFileImage(const std::vector<AbroadHorseFixture>& horses);
std::vector<std::uint8_t> oceaniaHorseFileImage(const std::vector<OceaniaHorseFixture>& horses);
std::vector<std::uint8_t> publicHorseFileImage(const std::vector<PublicHorseFixture>& horses);

}  // namespace kit
