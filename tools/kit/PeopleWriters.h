// Writers of the people files (JCDATA.QVL, EJCDATA.QVL, NJDATA.QVL, TRDATA.QVL, OWDATA.QVL,
// BRDATA.QVL, FRDATA.QVL and SCDATA.QVL) for fixtures: a few described records over a table
// whose other records, the spare included, hold the fixture defaults; exact layouts and sizes,
// set through the game's own field definitions. A described value outside the range its
// field accepts is left at the default, as the game's setter would refuse it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

inline constexpr std::uint32_t kNoNameWord = 0xFFFF;  // reads as the default name entry

struct JockeyFixture {
    std::uint32_t id = 0;
    std::uint32_t familyName = kNoNameWord;
    std::uint32_t givenName = kNoNameWord;
    std::uint32_t placings[4] = {0, 0, 0, 0};
    std::uint32_t prize = 0;
    std::uint32_t careerWins = 0;
    std::uint32_t careerG1Wins = 0;
    std::uint32_t friendship = 0;
    std::uint32_t ageField = 0;
    std::uint32_t prestige = 0;
    std::uint32_t bookings[3] = {6, 6, 6};
    std::uint32_t ridingSkills[3] = {0, 0, 0};
    std::uint32_t region = 0;
    bool retired = false;
    bool talents[5] = {false, false, false, false, false};
    std::uint32_t face = 1023;
    std::uint32_t sortKey = 460;
    bool showInitial = false;
    bool winMilestone = false;
    std::uint32_t grades[3] = {0, 0, 0};  // front, middle, rear
    bool pose = false;
    std::uint32_t sex = 0;
    std::uint32_t skills[3] = {0, 0, 0};  // front, middle, rear
};

struct ExtraJockeyFixture {
    std::uint32_t index = 0;  // jockey id - 116
    std::uint32_t familyName = kNoNameWord;
    std::uint32_t givenName = kNoNameWord;
    std::uint32_t placings[4] = {0, 0, 0, 0};
    std::uint32_t prize = 0;
    std::uint32_t region = 2;  // Region 2-21
    std::uint32_t bookings[3] = {6, 6, 6};
    std::uint32_t grades[3] = {0, 0, 0};
    bool pose = false;
    std::uint32_t sex = 0;
    std::uint32_t face = 1023;
    bool present = false;
    std::uint32_t friendship = 0;
    std::uint32_t sortKey = 460;
    bool showInitial = false;
};

struct NewJockeyFixture {
    std::uint32_t record = 0;  // 0-219
    std::uint32_t familyName = kNoNameWord;
    std::uint32_t givenName = kNoNameWord;
    std::uint32_t ridingSkills[3] = {0, 0, 0};
    std::uint32_t region = 0;
    bool talents[5] = {false, false, false, false, false};
    std::uint32_t face = 1023;
    std::uint32_t sortKey = 460;
    bool showInitial = false;
    std::uint32_t grades[3] = {0, 0, 0};
    bool pose = false;
    std::uint32_t sex = 0;
};

struct TrainerFixture {
    std::uint32_t id = 0;
    std::uint32_t familyName = kNoNameWord;
    std::uint32_t givenName = kNoNameWord;
    std::uint32_t placeCounts[4] = {0, 0, 0, 0};
    std::uint32_t earnings = 0;
    std::uint32_t face = 1023;
    std::uint32_t trust = 0;
    std::uint32_t skill = 0;
    std::uint32_t specialty = 0;
    std::uint32_t region = 0;
    std::uint32_t racePolicy = 0;
    std::uint32_t sex = 0;
    bool initial = false;
    std::uint32_t regularJockeys[2] = {240, 240};
    std::uint32_t stableJockey = 240;
};

struct OwnerFixture {
    std::uint32_t id = 0;
    std::uint32_t familyName = kNoNameWord;
    std::uint32_t givenName = kNoNameWord;
    std::uint32_t crownNames[2] = {0xFFFF, 0xFFFF};
    std::uint32_t companyNames[2] = {0xFFFF, 0xFFFF};
    std::uint32_t prizeMoney = 0;
    std::uint32_t face = 0;
    std::uint32_t friendship = 0;
    std::uint32_t sex = 0;
    std::uint32_t region = 0;
    std::uint32_t namingStyle = 2;
    bool anyRegionTrainers = false;
    std::uint32_t g1Wins = 0;
    std::uint32_t trainers[2] = {90, 90};
    std::uint32_t farm = 50;
    std::uint32_t state = 0;
    std::uint32_t colours[4] = {0, 0, 0, 0};
    std::uint32_t patterns[2] = {0, 0};
    std::uint32_t crownPositions[2] = {0, 0};
    std::uint32_t crownRule = 0;
    std::uint32_t fame = 0;
};

struct BreederFixture {
    std::uint32_t id = 0;
    std::uint32_t managerFamilyName = kNoNameWord;
    std::uint32_t managerGivenName = kNoNameWord;
    std::uint32_t nameWords[2] = {kNoNameWord, kNoNameWord};
    std::uint32_t prizeMoney = 0;
    std::uint32_t face = 0;
    std::uint32_t rating = 0;
    std::uint32_t region = 0;
    std::uint32_t sizeClass = 0;
    std::uint32_t kind = 0;
    std::uint32_t managerSex = 0;
};

struct FriendFixture {
    std::uint32_t index = 0;  // 0-3
    std::uint32_t familyName = kNoNameWord;
    std::uint32_t givenName = kNoNameWord;
    std::uint32_t face = 0;
    std::uint32_t sex = 0;
    std::uint32_t stage = 0;
};

struct SecretaryFixture {
    std::uint32_t index = 0;  // 0-1
    std::uint32_t familyName = kNoNameWord;
    std::uint32_t givenName = kNoNameWord;
    std::uint32_t pictureBase = 0;
    bool flag = false;
};

// Whole file images (spare records included where the table has one). A fixture whose id or
// index lies outside its table is left out.
std::vector<std::uint8_t> jockeyFileImage(const std::vector<JockeyFixture>& jockeys);
std::vector<std::uint8_t> extraJockeyFileImage(const std::vector<ExtraJockeyFixture>& jockeys);
std::vector<std::uint8_t> newJockeyFileImage(const std::vector<NewJockeyFixture>& rookies);
std::vector<std::uint8_t> trainerFileImage(const std::vector<TrainerFixture>& trainers);
std::vector<std::uint8_t> ownerFileImage(const std::vector<OwnerFixture>& owners);
std::vector<std::uint8_t> breederFileImage(const std::vector<BreederFixture>& breeders);
std::vector<std::uint8_t> friendFileImage(const std::vector<FriendFixture>& friends);
std::vector<std::uint8_t> secretaryFileImage(const std::vector<SecretaryFixture>& secretaries);

}  // namespace kit
