// The opening of a new game: ten scenes of the weekly calendar's row in the first five months
// that settle the player in a breeding region with a partner farm and owner, give him his
// first horse and its trainer, sell him horses of the partner owner, found and name his farm
// and give it its first broodmare. Each scene plays once; its done bit is saved with the game.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/NumberedId.h"

namespace qv {

// --- The scenes (each plays its part of the opening; the row's actions call them) ----------
void openingGreeting();
void giveFirstHorse();
void introduceHomeTrainer();
void introduceJockeys();
void namePlayerFarm();
void visitPartnerFarm();
void giveFirstBroodmare();
void openingAprilTalk();
void openingMayTalk();
void firstRaceWeekTalk();

// --- The rules they rest on ----------------------------------------------------------------

// One row of the region question: the farm it names (and a second for the region with two),
// and the farm the player then visits and settles beside.
struct RegionChoice {
    MessageNumber question;
    std::uint32_t namedFarm;
    std::uint32_t secondFarm;  // 50: none
    std::uint32_t chosenFarm;
};
inline constexpr std::uint32_t kRegionChoiceCount = 8;
const RegionChoice& regionChoice(std::uint32_t choice);

// The partner owner: the first owner of the two Japanese regions at friendship 100, owner 2
// when there is none. The partner farm: farm 4 when the player's farm lies in region 2, else
// the partner owner's farm.
std::uint32_t openingPartnerOwner();
std::uint32_t openingPartnerFarm();
// The first owner linked to the farm (farm 4 counts as farm 2); 50 when none is.
std::uint32_t ownerOfFarm(std::uint32_t farm);
// The greeting's settlement: 30,000 paid, the farms of the region rated 10 and the chosen one
// 100, its owner a friend at 100, the player's farm moved into the region.
void setUpPlayerRegion(std::uint32_t farm);
// "<family name>さん", or "オーナー" when the player's form of address is exactly that.
const char* openingAddressForm();

// The partner owner's horses in the home trainer's stable offered to the player, best first,
// at most five.
std::vector<std::uint16_t> offerablePartnerHorses();
// (stud fee of the sire + half the dam's price, 3,000 for none + prize money) / (4 x age) x 10.
std::uint32_t partnerHorsePrice(std::uint32_t horse);
// The purchase: the horse joins the player's stable a little improved and is paid for.
void buyPartnerHorse(std::uint32_t horse, std::uint32_t price);

// Up to three broodmares of the partner farm (else of any Japanese farm) offered as the
// player's first, oldest first.
std::vector<std::uint16_t> firstBroodmareCandidates();

// The suggestions for the player's farm name that apply (family name, given name, form of
// address when shorter than 13 bytes, the crown names in use).
std::vector<const char*> farmNameSuggestions();

// Whether a horse of the player has its next race this week, and which one runs first (kNoHorse
// when none does).
bool isFirstRaceWeek();
std::uint32_t firstRaceWeekHorse();

}  // namespace qv
