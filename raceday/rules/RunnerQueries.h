// Questions about the field of the race being run, read from the programme runner table:
// which pairs the field can take, how many rivals share a running style, whether a horse has
// never raced, and an owner's best-backed runner. Runners and brackets are 0-based.
#pragma once

#include <cstdint>

namespace qv {

// The pair tests of the current field (the odds board's, with the field's runner count).
bool isValidBetPair(std::uint32_t a, std::uint32_t b);
bool isValidRunnerPair(std::uint32_t a, std::uint32_t b);
// The runners other than runner whose horse runs in the style.
std::uint32_t countRunnersWithStyle(std::uint32_t style, std::uint32_t runner);
// A horse without a race result yet: a debutant.
bool hasNoRaceRecord(std::uint32_t horse);
// The horse of the owner's best-backed runner among the main table's horses of the field (the
// first of equal popularity), kNoHorse when he has none; runner (when given) receives its index,
// 0 when none.
std::uint32_t bestRunnerOfOwner(std::uint32_t owner, std::uint32_t* runner);

}  // namespace qv
