/*
 * Closes the month that has just been played, with the home screen open behind it. The month index
 * is stored first, because the result lists and the growth curve both read it from a shared
 * variable. Fees are judged on the money held before payment, and a player who cannot pay sees the
 * sale messages and gets the game-over flag, which ends the sequence early. Otherwise control goes
 * on to class regrading, growth adjustment, events, stable counters and the farm penalty. The
 * result lists are built by walking saved results backwards from a horse's latest run.
 */
#include "game/MonthEnd.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "MessageIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/IntMath.h"
#include "engine/MergeSorter.h"
#include "engine/Random.h"
#include "engine/SoundManager.h"
#include "events/Services.h"
#include "game/rules/ClassRegrade.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/ResultHistory.h"
#include "screens/Services.h"
#include "stable/Services.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

// Set by runMonthEnd before anything reads it; calling the result or growth functions on their own
// uses whatever month was left here.
std::uint32_t MonthEndMonth = 0;

namespace {

constexpr std::uint32_t kSalesAtMost = 3;
constexpr std::uint32_t kMonthEndCardButtons = 59;
constexpr std::uint32_t kMonthEndCardMode = 2;

plat::WindowHandle screenWindow() { return mainWindowHandle(); }

// The one-shot box over a list, and the list run modally while it is shown.
void showListWithMessage(MonthResultList& list, FaceKey face, MessageNumber message) {
    // The three arrays are parallel, one run per index, so the horses and keys go in with the
    // values and must move with them.
    MergeSorter<std::uint32_t, std::uint16_t, RaceKey>::sort(0, list.count, compareUnsigned, list.values, list.horses,
                                                             list.keys);
    MonthResultsWindow window;
    window.showMonthRaceResults(list.count, list.horses, list.keys, list.values);
    showMessageOnce(face, messageText(message).c_str(), screenWindow());
    // The list can already be closed when the message returns, so the modal loop is entered only
    // while it is still open.
    if (window.isWindowOpen()) runModal(screenWindow());
    window.closeMonthResults();
}

// Opens the window only when none is up, so two fees in a row, and the verdict after a sale, can
// share one.
void openSecretaryWindow() {
    if (!gameMessageWindow().isMessageWindowOpen()) {
        openMessageWindow(currentSecretaryPortrait(), nullptr, screenWindow());
    }
}

// The fee leaves the money as the secretary says it is paid, so the plate shows what is left
// while she says so (nothing below 0: the outcome is judged on the whole month).
void payFee(const char* item, std::uint32_t amount) {
    setPlayerMoney(subtractToZero(playerMoney(), amount));
    char text[512];
    formatString(text, messageText(msg::MonthPaymentMade).c_str(), item, amount);
    openSecretaryWindow();
    printMessage(text, ClearFirst::Yes, WaitClick::Yes);
}

void closeMonthEndMessageWindow() {
    if (gameMessageWindow().isMessageWindowOpen()) closeMessageWindow();
}

// The horses the player must sell, each to another owner, before the game ends.
void forcedSale() {
    std::array<std::uint16_t, kStableSlotCount + 1> horses{};
    const std::uint32_t n = findStableHorses(0, nullptr, horses.data());
    if (n == 0) return;
    closeMonthEndMessageWindow();
    std::array<bool, kOwnerCount> buyerUsed{};
    // Marks the player as used from the start, so that the draw below never picks them as a buyer.
    buyerUsed[kPlayerOwner] = true;
    std::array<bool, kStableSlotCount> sold{};
    ActiveHorseCardWindow card;
    // With n at least 1 the count never exceeds n (1 to 9 horses give 1, 10 give 2, 20 give 3), so
    // the redraw for an unsold horse always has one left to find.
    const std::uint32_t sales = forcedSaleCount(n);
    for (std::uint32_t s = 0; s < sales; ++s) {
        std::uint32_t pick = randomBelow(n);
        while (sold[pick]) pick = randomBelow(n);
        sold[pick] = true;
        // Draws again for owner numbers from 40 up and for an owner who has already bought in this
        // sale.
        std::uint32_t buyer = randomBelow(kOwnerCount);
        while (buyer >= 40 || buyerUsed[buyer]) buyer = randomBelow(kOwnerCount);
        buyerUsed[buyer] = true;
        const std::uint32_t horse = horses[pick];
        card.openActiveHorseCard(horse, kMonthEndCardButtons, kMonthEndCardMode);
        setMessageHorse(horse, 0);
        setMessageOwner(buyer, 0);
        showMessageOnce(ownerFaceId(buyer),
                        messageText(buyer == kClubOwner ? msg::ClubTakesHorse : msg::BuyerTakesHorse).c_str(),
                        screenWindow());
        if (card.isWindowOpen()) runModal(screenWindow());
        card.closeActiveHorseCard();
    }
    // The window was closed above to make room for the cards, and the caller prints its next
    // message straight after this returns. The early return for an empty stable leaves the window
    // open instead.
    openSecretaryWindow();
}

}  // namespace

// The order matters: the month is stored before the results and growth steps read it, and the fees
// come before the game-over test because settling them is what can set that flag. After a game
// over only the home screen is closed, and the remaining monthly updates are skipped.
void runMonthEnd() {
    playMusic(0, 1, 0);
    MonthEndMonth = currentMonth();
    openHomeScreen(homeBase());
    if (optionFlag24() != 0) showMonthResults();
    settleMonthlyFees();
    if (isGameOver() != 0) {
        closeHomeScreen(1);
        return;
    }
    regradeHorseClasses(MonthEndMonth);
    updateGrowthAdjustments();
    runEventRow(kMonthEndEvents, 0);
    advanceStableCounters();
    crowdedFarmPenalty();
    closeHomeScreen(1);
}

// --- Results of the month ---------------------------------------------------------------

std::uint32_t monthResultSortValue(RaceKey key, std::uint32_t place) {
    const RaceId race = raceOfKey(key);
    const std::uint32_t prize = racePrize(race, place) * 80 / 100;
    // Place weighs most, then grade, then prize, with the key's low byte last. Place 0, grade 2
    // and a prize of 1000 give 0xF0000000 + 0x02000000 + (800 << 8) = 0xF2032000 before the key
    // byte. The parts are added, so a grade above 15 or a reduced prize above 65535 would carry
    // into the part above it. The place must not exceed 15.
    return (((15 - place) << 28) + (raceGrade(race) << 24) + (prize << 8)) | (key.word() & 0xFFu);
}

// Walks from the latest run to older ones and appends to the list, so several horses can share one
// list. Runs left out by stableRules are still followed to the one before.
void collectHorseMonthResults(std::uint32_t horse, MonthResultList& list, bool stableRules) {
    const std::uint32_t age = horseAge(horse);
    RaceKey key = horseLatestResult(horse);
    // A saved chain is outside input: the walk ends at the first key that does not hold, and
    // never runs longer than the history can.
    for (std::uint32_t step = 0; step < kMaxChainResults; ++step) {
        if (!isValidRaceKey(key) || list.count >= kMonthResultCapacity) return;
        // A negative distance means the run lies before the settled month. The chain goes back in
        // time, so the walk can stop here.
        if (weeksFromDate(MonthEndMonth, 0, age, key) < 0) return;
        const std::uint32_t keyYear = key.year();
        // Both values are unsigned, so without this test the subtraction below would wrap to a
        // huge number of years.
        if (keyYear > age) return;
        const std::uint32_t yearsAgo = age - keyYear;
        // The place is needed twice, for the sort value and to find the link to the previous run;
        // without a usable one the chain cannot be followed.
        const std::uint32_t place = resultPlaceOf(key, horse, yearsAgo);
        if (place >= kResultPlaces) return;
        // Only in month 0 of year 0 does the week matter; at other times each run reached here is
        // listed.
        const bool listed = !stableRules || currentYear() != 0 || MonthEndMonth != 0 || key.week() == 3;
        if (listed) {
            list.horses[list.count] = static_cast<std::uint16_t>(horse);
            list.keys[list.count] = key;
            list.values[list.count] = monthResultSortValue(key, place);
            ++list.count;
        }
        key = resultPreviousRaceAt(key, place, yearsAgo);
    }
}

// Scans ids from 0 up to the first invalid one. Ownership by the player is tested first, so a
// horse lands in one list at most. Unlike collectStableResults, it does not leave out retired
// horses or those at stud.
void collectClubAndPlayerResults(MonthResultList& players, MonthResultList& club) {
    for (std::uint32_t horse = 0; isValidHorseId(horse); ++horse) {
        if (isPlayersHorse(horse)) {
            collectHorseMonthResults(horse, players, false);
        } else if (isClubOwnedHorse(horse)) {
            collectHorseMonthResults(horse, club, false);
        }
    }
}

void collectStableResults(MonthResultList& players) {
    for (std::uint32_t slot = 0; slot < kStableSlotCount; ++slot) {
        const std::uint32_t horse = ownHorseId(slot);
        if (!isValidHorseId(horse) || isHorseRetired(horse) != 0 || isHorseAtStud(horse) != 0) continue;
        collectHorseMonthResults(horse, players, true);
    }
}

// An active club changes both the source of the player's list and whether a second list follows.
// An empty list is replaced by a message.
void showMonthResults() {
    MonthResultList players;
    MonthResultList club;
    const bool clubActive = isClubActive();
    if (clubActive) {
        collectClubAndPlayerResults(players, club);
    } else {
        collectStableResults(players);
    }
    if (players.count != 0) {
        showListWithMessage(players, currentSecretaryPortrait(), msg::MonthPlayerResults);
    } else {
        showMessageOnce(currentSecretaryPortrait(), messageText(msg::MonthNoPlayerRuns).c_str(), screenWindow());
    }
    if (!clubActive) return;
    if (club.count != 0) {
        showListWithMessage(club, ownerFaceId(kClubOwner), msg::MonthClubResults);
    } else {
        showMessageOnce(ownerFaceId(kClubOwner), messageText(msg::MonthNoClubRuns).c_str(), screenWindow());
    }
}

// --- Fees -------------------------------------------------------------------------------

MonthlyFees monthlyFees() {
    MonthlyFees fees;
    // The finders get no buffer here because only their counts are wanted. Twelve stable horses
    // cost 12 x 50 = 600.
    fees.boarding = kBoardingFeePerHorse * findStableHorsesByFlags(0, nullptr);
    const std::uint32_t animals = findOwnerPoniesByFlags(0, kPlayerOwner, nullptr) +
                                  findFarmMaresByFlags(0, kPlayerFarm, nullptr) +
                                  findFarmSiresByFlags(0, kPlayerFarm, nullptr);
    // A farm of size class 1 with 10 animals costs 500 + 300 = 800; at size class 0 only the
    // animals cost anything.
    fees.farm = kFarmExpensePerSizeClass * breederSizeClass(kPlayerFarm) + kFarmExpensePerAnimal * animals;
    return fees;
}

// Nothing to pay never bankrupts a player, even one without money.
FeeOutcome feeOutcome(std::uint32_t money, std::uint32_t total) {
    // This test also keeps the subtraction below from wrapping, since past it the total is either
    // 0 or less than the money. With fees of 600, money of 600 is Bankrupt, 1500 leaves 900 and is
    // LowMoney, and 1600 leaves exactly 1000 and is Paid.
    if (total != 0 && total >= money) return FeeOutcome::Bankrupt;
    return money - total < kLowMoneyWarning ? FeeOutcome::LowMoney : FeeOutcome::Paid;
}

std::uint32_t forcedSaleCount(std::uint32_t stableHorses) { return std::min(kSalesAtMost, stableHorses / 10 + 1); }

void settleMonthlyFees() {
    // Read before payFee lowers the player's money; read afterwards, the fees would count twice in
    // the outcome.
    const std::uint32_t money = playerMoney();
    const MonthlyFees fees = monthlyFees();
    if (fees.boarding != 0) payFee("預託料"_sj.c_str(), fees.boarding);
    if (fees.farm != 0) payFee("牧場経費"_sj.c_str(), fees.farm);
    closeMonthEndMessageWindow();

    switch (feeOutcome(money, fees.total())) {
        case FeeOutcome::Paid:
            break;
        case FeeOutcome::LowMoney:
            openSecretaryWindow();
            printMessage(messageText(msg::FundsRunningLow).c_str(), ClearFirst::Yes, WaitClick::Yes);
            break;
        case FeeOutcome::Bankrupt:
            openSecretaryWindow();
            printMessage(messageText(msg::MonthCannotPay).c_str(), ClearFirst::Yes, WaitClick::Yes);
            forcedSale();
            printMessage(messageText(msg::OwnerCareerOver).c_str(), ClearFirst::Yes, WaitClick::Yes);
            // Set after the last message; runMonthEnd checks this flag as soon as the settlement
            // returns.
            setGameOver(1);
            break;
    }
    closeMonthEndMessageWindow();
}

// --- Growth ------------------------------------------------------------------------------

std::int32_t trainerGrowthEffect(std::uint32_t horse) {
    const std::uint32_t trainer = horseTrainer(horse);
    const std::uint32_t skill = trainerSkill(trainer);
    const std::uint32_t up = skill + 8;
    const std::uint32_t down = subtractToZero(15, skill);
    const auto rise = [up](std::uint32_t n) { return randomBelow(n) < up; };
    const auto fall = [down](std::uint32_t n) { return randomBelow(n) < down; };
    const std::uint32_t growth = horseGrowthType(horse);
    switch (trainerSpecialty(trainer)) {
        case 0:
            return rise(40) ? 1 : 0;
        case 1:
            // The second roll is drawn only if the first fails. At skill 4 the chances 12/24 and
            // 12/32 combine to about 69%.
            return rise(24) || rise(32) ? 1 : 0;
        case 2:
            // This specialty can only raise a horse aged 3 and only lower one of another age;
            // growth types 0 and 1 get two rolls either way instead of one.
            if (horseAge(horse) == 3) {
                if (growth <= 1) return rise(24) || rise(32) ? 1 : 0;
                return rise(32) ? 1 : 0;
            }
            if (growth <= 1) return fall(32) || fall(24) ? -1 : 0;
            return fall(24) ? -1 : 0;
        case 3:
            return rise(48) ? 1 : 0;
        case 4:
        case 5: {
            // The two specialties share one rule on different abilities. A value of 90 or more
            // gets two chances to rise and 80 to 89 one; below 10 there are two chances to fall
            // and from 10 to 19 one. Values from 20 to 79 never change.
            const std::uint32_t v = trainerSpecialty(trainer) == 4 ? horseSpeed(horse) : horseStamina(horse);
            if (v >= 90 && rise(24)) return 1;
            if (v >= 80 && rise(32)) return 1;
            if (v < 10 && fall(24)) return -1;
            if (v < 20 && fall(32)) return -1;
            return 0;
        }
        default:
            return 0;
    }
}

namespace {

// One table's horses (the main or the abroad table, Columns its record layout) in id order,
// each record found once: its flags, base record and adjustment read and written in place
// instead of through the horse-level accessors, each of which finds the record again.
template <class Columns, class Table>
void updateTableGrowthAdjustments(std::uint32_t firstId, std::uint32_t count) {
    for (std::uint32_t index = 0; index < count; ++index) {
        const std::uint32_t horse = firstId + index;
        std::uint8_t* record = Table::record(index);
        if (Columns::Retired::getIn(record) != 0 || Columns::AtStud::getIn(record) != 0) continue;
        const std::uint32_t base = Columns::BaseIndex::getIn(record);
        assert(baseHorseAge(base) == horseAge(horse) && baseHorseGrowthType(base) == horseGrowthType(horse));
        // One curve step per month, starting at 1 for age 3 in month 0 and reaching 60 for age 7
        // in month 11. Age 2 in month 0 gives -11, which is clamped to 0, and older horses stay at
        // 60. The age is made signed first so that this can go negative.
        const std::int32_t curveIndex =
            (static_cast<std::int32_t>(baseHorseAge(base)) - 3) * 12 + static_cast<std::int32_t>(MonthEndMonth) + 1;
        const std::int32_t curve = static_cast<std::int32_t>(
            growthCurveValue(baseHorseGrowthType(base), static_cast<std::uint32_t>(std::clamp(curveIndex, 0, 60))));
        // The byte holds a signed value, so a stored 0xFB means -5 and must be widened through
        // int8_t.
        std::int32_t adjustment = static_cast<std::int8_t>(Columns::GrowthAdjustment::get(record));
        assert(adjustment == horseGrowthAdjustment(horse));
        // Trainers act only in months with an even index, so six times a year; the limits below
        // are applied every month because the curve moves.
        if (MonthEndMonth % 2 == 0) adjustment += trainerGrowthEffect(horse);
        // Keeps curve plus adjustment within 0 to 200: a curve of 60 with -61 becomes -60, and one
        // of 198 with 3 becomes 2. The final clamp to 100 either way applies to the adjustment
        // alone.
        if (curve + adjustment < 0) adjustment = -curve;
        if (curve + adjustment > 200) adjustment = 200 - curve;
        Columns::GrowthAdjustment::set(record, static_cast<std::uint8_t>(std::clamp(adjustment, -100, 100)));
    }
}

}  // namespace

void updateGrowthAdjustments() {
    // Main horses, then abroad horses: the ids' order, which the trainers' draws follow.
    updateTableGrowthAdjustments<HorseRecord, HorseTable>(0, kMainHorseCount);
    updateTableGrowthAdjustments<AbroadHorseRecord, AbroadHorseTable>(kFirstAbroadHorseId, kAbroadHorseCount);
}

// --- Stable and farm ----------------------------------------------------------------------

void advanceStableCounters() {
    for (std::uint32_t slot = 0; slot < kStableSlotCount; ++slot) {
        const std::uint32_t horse = ownHorseId(slot);
        if (!isValidHorseId(horse) || isHorseRetired(horse) != 0 || isHorseAtStud(horse) != 0) continue;
        // A counter at 0 is not running and stays 0; a running one goes up by 1 a month and stops
        // at 3. While counter B runs, counter A is left as it is.
        if (ownHorseMonthCounterB(slot) != 0) {
            setOwnHorseMonthCounterB(slot, std::min(3u, ownHorseMonthCounterB(slot) + 1));
        } else if (ownHorseMonthCounterA(slot) != 0) {
            setOwnHorseMonthCounterA(slot, std::min(3u, ownHorseMonthCounterA(slot) + 1));
        }
    }
}

void crowdedFarmPenalty() {
    if (currentMonth() != 2 || breederSizeClass(kPlayerFarm) != 0) return;
    std::array<std::uint16_t, kPonyCount + 1> ponies{};
    const std::uint32_t n = findFarmPoniesByFlags(kJapaneseFarms | kPoniesOfAgeTwo, kPlayerFarm, ponies.data());
    if (n < 10) return;
    // The return above guarantees n is at least 10, so this cannot wrap and k is at least 1: 10 to
    // 12 ponies give 1, 13 give 2. The whole group is lowered by k, not just the ponies over the
    // limit.
    const std::uint32_t k = (n - 7) / 3;
    for (std::uint32_t i = 0; i < n; ++i) lowerPonyVitalityCap(ponies[i], k);
}

}  // namespace qv
