// The four advisers of the sales (the farm manager, the secretary, the home trainer and the
// club owner) and the lot each recommends: each orders the lots by its own keys (the next
// adviser works on the list as the last one left it, the row marks moving with their lots)
// and picks one. The farm manager, the secretary and the club owner draw one of three
// strategies; the trainer follows his specialty.
#pragma once

#include <cstdint>
#include <vector>

#include "programme/world/RaceKey.h"

namespace qv {

enum class Adviser : std::uint32_t { FarmManager = 0, Secretary = 1, Trainer = 2, ClubOwner = 3 };

// The strategy 0-2 of an adviser: 50 %, 40 % and 10 %; the trainer's is his specialty (0-5).
std::uint32_t drawAdviserStrategy(Adviser adviser, std::uint32_t trainer);

// No pick.
inline constexpr std::uint32_t kNoAdviserPick = 0xFFFFFFFFu;

// Orders the broodmares on offer (with their marks) by the adviser's strategy and returns the
// position of its pick, within the list, or kNoAdviserPick for an empty list.
std::uint32_t adviseBroodmares(Adviser adviser, std::uint32_t strategy, std::vector<std::uint16_t>& mares,
                               std::vector<std::uint16_t>& marks);

// The same for young horses. A lot qualifies when the player may still hold one of its age
// (`roomForAge`(1 or 2)) or, at the foal offer, when its trial time is below 113. A pick of k
// chooses at random among the qualifying lots of the first k; kNoAdviserPick when none does.
using AgeRoom = bool (*)(std::uint32_t age);
std::uint32_t advisePonies(Adviser adviser, std::uint32_t strategy, std::vector<std::uint16_t>& ponies,
                           std::vector<std::uint16_t>& marks, bool foalOffer, AgeRoom roomForAge);

// A racing offspring of a mare that won a graded race, with the key of its best win.
struct OffspringWin {
    std::uint32_t horse;
    RaceKey win;
};

// The mare's home racehorses with a graded win, the best win first (by the win's priority rank,
// ties in id order). Empty when the first of them (in id order) has no best win to name.
std::vector<OffspringWin> gradedOffspring(std::uint32_t mare);

// One of the mare's home racehorses that the trainer trains, drawn at random; kNoHorse when he
// trains none.
std::uint32_t randomOffspringOfTrainer(std::uint32_t trainer, std::uint32_t mare);

}  // namespace qv
