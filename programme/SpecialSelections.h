// The yearly selections of the four races whose fields the game chooses: the overseas cup
// (one Japanese horse recommended, March), the July and December grand prix (fan votes) and
// the international cup (foreign invitations, then Japanese runners, November). The week's
// event row starts them through runSpecialRaceSelection (Services.h).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "programme/world/RaceKey.h"

namespace qv {

inline constexpr std::uint32_t kSelectedRunnerCount = 16;
inline constexpr std::uint32_t kInvitationPlaces = 10;

// A ranking of horses with its scores, best first.
struct HorseRanking {
    std::vector<std::uint16_t> ids;
    std::vector<std::uint32_t> scores;
    std::uint32_t count() const { return static_cast<std::uint32_t>(ids.size()); }
};

// The state of one selection: the horses confirmed so far, and the six most able horses of
// Japan (the invitational rule's strength test).
struct SelectionState {
    std::array<std::uint16_t, kSelectedRunnerCount> selected{};
    std::uint32_t selectedCount = 0;
    std::vector<std::uint16_t> mostAble;
};
void resetSelectionState();

// The acceptance rules: 1 when the horse goes, 0 when it declines (a chance test draws only
// when it is reached).
std::uint32_t acceptsDecemberGrandPrix(std::uint32_t horse);
std::uint32_t acceptsJulyGrandPrix(std::uint32_t horse);
std::uint32_t acceptsInvitationalCup(std::uint32_t horse);

// The Japanese horses aged 4 or more with a graded win, scored by this year's and their class
// earnings (the votes), best first; the filter may leave horses out.
HorseRanking rankJapaneseHorses(std::uint32_t (*keep)(std::uint32_t horse));
// The fan vote's places for July: 16 less the foreign horses planned for the race before it and
// 0 or 1 at random; a difference below 0 gives 16.
std::uint32_t julyGrandPrixPlaces();
// The first ten of the ranking into the game state's list that the week's news reads, then
// kNoHorse (also for the places a short ranking leaves empty).
void storeFanVoteTopTen(const HorseRanking& ranking);
// Japanese horses aged 4 or more with a graded win: the fan votes' field.
std::uint32_t isFanVoteCandidate(std::uint32_t horse);
void runFanVoteSelection(std::uint32_t month);
// The invited foreign and local-track horses (kInvitationPlaces entries, kNoHorse past the
// last); their number.
std::uint32_t chooseInvitedForeigners(std::array<std::uint16_t, kInvitationPlaces>& invited);
std::uint32_t inviteForeignRunners();
void selectInvitationalDomesticRunners(std::uint32_t places);
void runOverseasCupSelection();
std::uint32_t askPlayerAboutSpecialRace(std::uint32_t horse, RaceId raceId, RaceKey& cancelKey, std::uint32_t advice,
                                        RaceKey raceKey, std::uint32_t rank);
void bookSpecialRaceRunner(std::uint32_t horse, RaceKey raceKey, RaceKey cancelKey, std::uint32_t isPlayers);
void replanUnselectedHorses(RaceKey raceKey);

void showFanVoteResult(const HorseRanking& ranking, RaceId raceId);
void showInvitationList(const std::uint16_t* horses, std::uint32_t count);
void showOverseasCupSelection(const std::uint16_t* candidates);

}  // namespace qv
