// The steady shape the yearly rules keep the world in, worked out from the rules' own figures:
// each year's crop (the conceptions the settlement allows, half colts), the December offer that
// brings foreign-bred foals to Japan, the racehorses' retirements by quota and age, and the
// broodmares' yearly intake and retirement. The founders of the world's history are laid out in
// this shape, and the checks hold the frozen world to it.
#pragma once

#include <cstdint>

namespace kit {

// Racehorses of a table by age (the yearling age to the retirement age) and sex: the home
// table, and the abroad table of one region group (1 USA, 2 Europe).
std::uint32_t homeRacehorses(std::uint32_t age, std::uint32_t sex);
std::uint32_t abroadRacehorses(std::uint32_t regionGroup, std::uint32_t age, std::uint32_t sex);
// The foreign-bred foals of each sex that come to Japan with the December offer.
std::uint32_t offeredForeignFoals();

// Broodmares of a region group by January age; the youngest January age of a broodmare or a
// stallion (the year after the first retirements), the oldest of a broodmare.
std::uint32_t broodmaresOfAge(std::uint32_t regionGroup, std::uint32_t age);
std::uint32_t youngestStudAge();
std::uint32_t oldestBroodmareAge();

// One crop of a region group, and its foals of each sex.
std::uint32_t cropOfGroup(std::uint32_t regionGroup);
std::uint32_t cropFoalsOfSex(std::uint32_t regionGroup);
// Every region group's crop.
std::uint32_t wholeCrop();

}  // namespace kit
