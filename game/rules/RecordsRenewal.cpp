/*
 * Closes the year's records. Retired horses are first reviewed, given a future and compared with
 * the prize-money record; then their records are emptied, the base horses age and the yearly
 * totals return to zero. The review, the featured horse and the record all read horse data that
 * purgeRetiredHorses resets, so they have to come before it. The purge also flags the names still
 * in use, on which releaseUnusedUserNames relies afterwards.
 */
#include "game/rules/RecordsRenewal.h"

#include <cstring>

#include "MessageIds.h"
#include "engine/Application.h"
#include "engine/Random.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"
#include "game/world/NewYearWorkAreas.h"
#include "honours/world/HallOfFame.h"
#include "platform/SjisLiteral.h"
#include "world/Ancestors.h"
#include "world/BaseHorses.h"
#include "world/Breeders.h"
#include "world/CareerFigures.h"
#include "world/Finders.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Sires.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint32_t kFeaturedEarnings = 3000;
constexpr std::uint32_t kWatchListHorses = 1;
constexpr std::uint32_t kLegendHorse = 288;
constexpr std::uint32_t kLegendEventRow = 11;
constexpr std::uint32_t kLegendEventColumn = 15;
constexpr std::uint32_t kHallOfFameRoom = 3840;

bool isRetiredNotAtStud(std::uint32_t horse) { return isHorseRetired(horse) != 0 && isHorseAtStud(horse) == 0; }

// The limits are exclusive: the player's horses are asked with 3 and 2, so grit from 4 and
// temperament 0 or 1; other horses with 4 and 1, so grit from 5 and temperament 0.
bool mayBeFeatured(std::uint32_t horse, std::uint32_t gritAbove, std::uint32_t temperamentBelow) {
    const std::uint32_t coat = horseCoatColour(horse);
    return horseSex(horse) == 0 && !isG1Winner(horse) && coat <= 1 &&
           horseEffectiveClassEarnings(horse) >= kFeaturedEarnings && horseGrit(horse) > gritAbove &&
           horseTemperament(horse) < temperamentBelow;
}

}  // namespace

// Walks the horses by id and fills one featured place for each of regions 0 and 1. A player's
// horse displaces another owner's horse, whatever its earnings; among the player's own, only
// higher earnings displace. Another owner's horse takes only an empty place, so the lowest id wins
// there.
RetiredHorseReview reviewRetiredHorses() {
    RetiredHorseReview review;
    for (std::uint32_t horse = 0; isMainHorseId(horse); ++horse) {
        if (!isRetiredNotAtStud(horse)) continue;
        const std::uint32_t slot = horseRegion(horse);
        const bool players = isPlayersHorse(horse);
        // Listed before the region test, so the player's retired horses of other regions are
        // included too.
        if (players) review.playersHorses.push_back(static_cast<std::uint16_t>(horse));
        if (slot > 1) continue;
        std::uint16_t& held = review.featured[slot];
        if (players) {
            if (!mayBeFeatured(horse, 3, 2)) continue;
            // Another of the player's horses keeps the slot with at least the same earnings.
            if (isValidHorseId(held) && isPlayersHorse(held) &&
                horseEffectiveClassEarnings(held) >= horseEffectiveClassEarnings(horse)) {
                continue;
            }
            held = static_cast<std::uint16_t>(horse);
        } else if (!isValidHorseId(held) && mayBeFeatured(horse, 4, 1)) {
            held = static_cast<std::uint16_t>(horse);
        }
    }
    return review;
}

// The tests run from the rarest future to the commonest and the first match decides. A horse of
// temperament 0, grit 5 and coat 0 gets kind 1 in 10 % of cases, otherwise 2. The chances are
// drawn anew on each call, so a caller should ask once per horse and keep the answer.
std::uint32_t retiredHorseFutureKind(std::uint32_t horse, const RetiredHorseReview& review) {
    if (review.featured[0] == horse || review.featured[1] == horse) return 0;
    const std::uint32_t temperament = horseTemperament(horse);
    const std::uint32_t trait = horseGrit(horse);
    // The 1 % chance is drawn only for a coat other than 0; most such horses fall through to the
    // tests below.
    if (temperament == 0 && trait >= 5 && (horseCoatColour(horse) == 0 || chancePercent(1) != 0)) {
        return chancePercent(10) != 0 ? 1 : 2;
    }
    if (temperament < 2 && horseIdealBodyWeight(horse) >= 550 && horseCarriesWeightWell(horse) != 0 &&
        chancePercent(10) != 0) {
        return 3;
    }
    if (temperament == 0 && chancePercent(10) != 0) return 4;
    return trait >= 5 ? 5 : 6;
}

MessageNumber retiredHorseFutureMessage(std::uint32_t kind) {
    // In the order of the kinds that retiredHorseFutureKind returns.
    static constexpr MessageNumber kMessages[7] = {
        msg::RetiredHorseFeaturedSire, msg::RetiredHorseToStud,    msg::RetiredHorseTeaser,   msg::RetiredHorseLeadPony,
        msg::RetiredHorseRidingClub,   msg::RetiredHorsePensioned, msg::RetiredHorseLocalFarm};
    return kind < 7 ? kMessages[kind] : kMessages[6];
}

void storeFeaturedHorse(std::uint32_t slot, std::uint32_t horse) {
    // Starts at 0xFFFF, which is what gets stored if horseMainWins enters no race.
    std::uint16_t mainWin[2] = {0xFFFF, 0xFFFF};
    std::uint32_t starts = 0;
    std::uint32_t g1Wins[3] = {};
    const std::uint32_t wins = horseMainWins(horse, 1, mainWin, &starts, g1Wins, false);
    setFeaturedHorseName(slot, horseName(horse));
    setFeaturedHorseMainWin(slot, mainWin[0]);
    setFeaturedHorseStarts(slot, starts);
    setFeaturedHorseWins(slot, wins);
    setFeaturedHorseOwner(slot, horseOwner(horse));
}

std::uint32_t bestRetiredEarner() {
    std::uint32_t best = kNoHorse;
    std::uint32_t bestValue = 0;
    for (std::uint32_t horse = 0; isMainHorseId(horse); ++horse) {
        if (isHorseRetired(horse) == 0) continue;
        // The units digit settles ties for the player: at prize money 5000 his horse scores 50001
        // against 50000, while 5001 for another owner gives 50010 and still wins. Between full
        // equals the lower id stays.
        const std::uint32_t value = horsePrizeMoney(horse) * 10 + (isPlayersHorse(horse) ? 1 : 0);
        if (best == kNoHorse || value > bestValue) {
            best = horse;
            bestValue = value;
        }
    }
    return best;
}

void noteLegendRetirement() {
    // Counts only in year 0. The id alone is not enough: the name is compared below, so a horse of
    // another name in this record does not set the event.
    if (currentYear() != 0 || isHorseRetired(kLegendHorse) == 0) return;
    if (std::strcmp(horseName(kLegendHorse), "ダークレジェンド"_sj.c_str()) == 0) {
        setEventDone(kLegendEventRow, kLegendEventColumn, 1);
    }
}

bool beatsPrizeMoneyRecord(std::uint32_t horse) {
    // The validity test comes first because bestRetiredEarner returns kNoHorse when nobody
    // retired. Equal prize money leaves the old record standing.
    return isValidHorseId(horse) && horsePrizeMoney(horse) > recordEarnings();
}

void setPrizeMoneyRecord(std::uint32_t horse) {
    setRecordEarnings(horsePrizeMoney(horse));
    setRecordEarnerName(horseName(horse));
}

// Empties the record of each retired horse and marks it with the at-stud flag. The watch list,
// hall of fame and home horse are checked against that flag afterwards, so the loop over the
// horses must finish first.
void purgeRetiredHorses() {
    for (std::uint32_t horse = 0; isMainOrAbroadHorseId(horse); ++horse) {
        if (isHorseRetired(horse) != 0) {
            if (isPlayersHorse(horse)) {
                const std::uint32_t slot = findOwnHorse(horse);
                if (slot < kStableSlotCount) removeOwnHorse(slot);
            }
            // A horse already at stud keeps its base horse. The flag and the base index must be
            // read before the record is reset and the flag set for everyone.
            if (isHorseAtStud(horse) == 0) initBaseHorse(horseBaseIndex(horse));
            initHorseRecord(horse);
            // Set after the reset, so that the reset cannot undo it.
            setHorseAtStud(horse, 1);
        } else if (isMainHorseId(horse) && isHorseAtStud(horse) == 0) {
            // A name has two parts, each with its own id; both are flagged so that
            // releaseUnusedUserNames keeps them.
            flagUserNameInUse(horseNameId(horse, 0));
            flagUserNameInUse(horseNameId(horse, 1));
        }
    }
    for (std::uint32_t slot = 0; slot < kWatchListSlots; ++slot) {
        if (watchListKind(slot) == kWatchListHorses && isHorseAtStud(watchListId(slot)) != 0) clearWatchListSlot(slot);
    }
    std::vector<std::uint16_t> famous(kHallOfFameRoom + 1);
    const std::uint32_t n = listHallOfFameHorses(famous.data());
    for (std::uint32_t i = 0; i < n && i < kHallOfFameRoom; ++i) {
        // The loop reads a copied list, so removing a horse does not shift the entries still to
        // come.
        if (isHorseAtStud(famous[i]) != 0) removeFromHallOfFame(famous[i]);
    }
    if (isValidHorseId(homeHorse()) && isHorseAtStud(homeHorse()) != 0) setHomeHorse(kNoHorse);
}

void ageBaseHorses() {
    for (std::uint32_t base = 0; isValidBaseHorse(base); ++base) {
        // Free entries are passed over, including those the purge has just reset if that leaves
        // them free.
        if (!isBaseHorseFree(base)) ageBaseHorse(base);
    }
}

void clearYearlyPrizeMoney() {
    std::vector<std::uint16_t> sires(kSireCount + 1);
    const std::uint32_t n = findSiresByFlags(0, sires.data());
    for (std::uint32_t i = 0; i < n; ++i) setSireProgenyEarnings(sires[i], 0);
    for (std::uint32_t owner = 0; isValidOwner(owner); ++owner) setOwnerPrizeMoney(owner, 0);
    for (std::uint32_t farm = 0; isValidBreederId(farm); ++farm) setBreederPrizeMoney(farm, 0);
    for (std::uint32_t trainer = 0; isValidTrainerId(trainer); ++trainer) {
        // The four place counts go with the earnings, so that both cover the same year.
        setTrainerEarnings(trainer, 0);
        for (std::uint32_t place = 0; place < 4; ++place) setTrainerPlaceCount(trainer, place, 0);
    }
}

std::uint32_t collectFreeAncestors() {
    std::uint32_t n = 0;
    for (std::uint32_t a = 0; a < kAncestorCount; ++a) {
        if (!isUnnamedAncestor(a)) continue;
        // Packs the free ids without gaps from entry 0, whatever their own numbers.
        setNewYearAreaShort(new_year_areas::kFreeAncestors, n++, a);
        // Twenty thousand records and more: a pump that idled a moment each would hold the
        // window still for as many milliseconds.
        pumpOneMessageWhileWorking();
    }
    // Ends the list; the count returned leaves this entry out. With no free ancestor it is entry
    // 0.
    setNewYearAreaShort(new_year_areas::kFreeAncestors, n, kUnknownAncestor);
    return n;
}

// Needs the flags set by purgeRetiredHorses: without them the names of horses still racing would
// be released.
void releaseUnusedUserNames() {
    for (std::uint32_t slot = 0; slot < kUserNameSlots; ++slot) {
        if (!isUserNameSlotInUse(slot)) releaseUserHorseName(kFirstUserNameId + slot);
    }
}

}  // namespace qv
