// The player's first horse: five fillies offered by the partner owner at the start of a new
// game, each out of one of the most valuable broodmares of Japan by a well-paid stallion. The
// rules here build the candidates and write the chosen one into a horse record of the world;
// the scene that offers them is giveFirstHorse (events/OpeningScenario.h).
#pragma once

#include <array>
#include <cstdint>

namespace qv {

inline constexpr std::uint32_t kFirstHorseCandidateCount = 5;

struct FirstHorseCandidate {
    std::uint16_t dam = 2466;
    std::uint16_t sire = 360;
    std::uint8_t speed = 0;
    std::uint8_t stamina = 0;
    std::uint8_t coatColour = 0;
    std::uint8_t build = 0;
    std::uint32_t finishKick = 0;
    std::uint32_t bodyWeight = 0;  // kg
    std::uint8_t faceMarking = 0;
    std::array<std::uint32_t, 4> legMarkings{};
    std::uint32_t price = 0;  // units of 10,000 yen
};

// Candidate n of the scene's table; candidate 0 for n not below 5.
FirstHorseCandidate& firstHorseCandidate(std::uint32_t n);

// The dams and sires of the five candidates. The dams are the most valuable broodmares of
// Japan aged 8 to 15 with no 3-year-old racing; each sire a Japanese stallion of at least 8
// among the 51 best-paid, not too inbred with the dam and of another line. Where the world
// has too few of them the conditions are dropped one by one, so every candidate has a real
// dam and sire as long as Japan has any broodmare and stallion; false when it has none.
bool pickCandidateParents();
// The values and price of every candidate from its dam and sire.
void buildFirstHorseCandidates();
// One candidate's values (the dam and sire are already set).
void buildFirstHorseCandidate(FirstHorseCandidate& c);

// The ability a foal of the dam and sire gets: ((3 sire + 2 dam) / 5 x 15 / 18 + 165) / 4.
std::uint32_t inheritedAbility(std::uint32_t dam, std::uint32_t sire);
// A candidate whose speed and stamina add up to at most 110 gets half the shortfall on each
// (at most 100).
void topUpSpeedStamina(std::uint32_t& speed, std::uint32_t& stamina);
// The build of a candidate by its speed and stamina: 0, 1 or 2.
std::uint32_t candidateBuild(std::uint32_t speed, std::uint32_t stamina);
// The candidate's weight chance in percent by the parents' body sizes (3 counts as 2).
std::uint32_t heavyWeightChance(std::uint32_t damSize, std::uint32_t sireSize);
// When both the early speed and the finish kick are at most 2, the early speed becomes 3.
std::uint32_t firstHorseEarlySpeed(std::uint32_t earlySpeed, std::uint32_t finishKick);

// The horse record the first horse is written into: the highest main-table 3-year-old filly
// not bred abroad (then any 3-year-old filly, then any 3-year-old not of the player); kNoHorse
// when the world has none.
std::uint32_t firstHorseSlot();
// Writes the candidate into the horse: the name, the values, the partner farm as breeder and
// rest farm, a stable slot of the player, the trainer as home trainer with one more trust.
void buildFirstHorse(std::uint32_t horse, const char* name, std::uint32_t farm, std::uint32_t trainer,
                     const FirstHorseCandidate& c);

}  // namespace qv
