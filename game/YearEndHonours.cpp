// The year-end honours of the player's retired horses: a horse with a great career enters the
// memorial with its honour title and a statue whose medal the player pays for, and may become
// the horse honoured on the first race day of the new year.
#include "game/YearEndHonours.h"
#include "MessageIds.h"

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/Random.h"
#include "game/BreedingStockTurnover.h"
#include "game/rules/CareerStatistics.h"
#include "game/rules/HonourStats.h"
#include "honours/Services.h"
#include "honours/world/Chronicle.h"
#include "honours/world/Memorial.h"
#include "programme/world/RaceData.h"
#include "programme/world/RacePriorities.h"
#include "programme/world/ResultHistory.h"
#include "stable/Services.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "ui/views/MemorialTitles.h"
#include "world/CareerChain.h"
#include "world/Finders.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/PlayerRecord.h"

namespace qv {

namespace {

constexpr FindFlags kYearEndRetiredIncluded = 1u << 10;
constexpr FindFlags kG1Winners = 1u << 20;
constexpr std::uint32_t kTitleTextBytes = 51;
constexpr std::uint32_t kFlagMemorialInUse = 1u << 31;

plat::WindowHandle yearEndScreen() { return mainWindowHandle(); }
FaceKey yearEndSecretary() { return currentSecretaryPortrait(); }

void sayAtYearEnd(const char* text) { printMessage(text, ClearFirst::Yes, WaitClick::Yes); }

// Reduces the retired state to 0 or 1 for findStableHorses, which is to list only retired horses
// for the honours.
std::uint32_t retiredFilter(std::uint32_t horse) { return isHorseRetired(horse) != 0 ? 1 : 0; }

}  // namespace

// All refusals come before the clearing, so a record in use is never overwritten. When the scan
// finds the career unworthy, the slot is left cleared and not marked as used.
std::uint32_t recordHonours(std::uint32_t horse, std::uint32_t slot) {
    if (!isValidHorseId(horse) || slot >= kMemorialSlots || isMemorialSlotUsed(slot)) return 0;
    clearMemorialRecord(slot);
    if (scanCareer(slot, horse) == 0) return 0;
    copyMemorialIdentity(horse, slot);
    // chooseHonourTitle is given neither horse nor slot, so it has to stay behind the scanCareer
    // call for this horse.
    setMemorialTitleNumber(slot, chooseHonourTitle());
    setMemorialSlotUsed(slot, 1);
    return 1;
}

std::uint32_t askReplaceMemorial(std::uint32_t newSlot) {
    // The new horse's slot is taken out of use first, so that the search for slots in use does not
    // offer the newcomer as the one to leave. When an older horse goes, processHorseHonours marks
    // the slot as used again.
    setMemorialSlotUsed(newSlot, 0);
    std::vector<std::uint16_t> ids(kMemorialSlots + 1);
    findMemorialHorsesByFlags(kFlagMemorialInUse, ids.data());
    std::uint32_t flags = 0x80;
    std::uint32_t picked = kNoMemorialHorse;
    // Only a confirmed answer ends the loop: either a chosen horse may leave, or the new one is
    // given up. Saying no to either question shows the list again, with flag 0x02 added from the
    // second round on.
    for (;;) {
        sayAtYearEnd(messageText(msg::MemorialHallFull).c_str());
        closeMessageWindow();
        const std::int32_t position = chooseMemorialHorse(ids.data(), 6, flags, 1, nullptr, 0xFFFF);
        openMessageWindow(yearEndSecretary(), nullptr, yearEndScreen());
        if (position >= 0) {
            const std::uint32_t candidate = ids[static_cast<std::size_t>(position)];
            if (askInMessageWindow(
                    formatMessage(msg::AskLeaveMemorialHall, std::string(memorialHorseName(candidate)).c_str()).c_str(),
                    ClearFirst::Yes) != 0) {
                picked = candidate;
                break;
            }
        } else if (askInMessageWindow(messageText(msg::AskGiveUpMemorial).c_str(), ClearFirst::Yes) != 0) {
            clearMemorialRecord(newSlot);
            closeMessageWindow();
            closeMemorialList();
            return 1;
        }
        flags |= 0x02;
    }
    clearMemorialRecord(picked);
    closeMessageWindow();
    closeMemorialList();
    // The window is opened again because the caller goes straight on to speak about the statue.
    openMessageWindow(yearEndSecretary(), nullptr, yearEndScreen());
    return 0;
}

// A lower rank is better, and the strict comparison keeps the first race met among equals. Each
// better win overwrites the honour set before it. If no win qualifies, setNewYearHonour is not
// called and the earlier honour stands.
void pickNewYearHonourRace(std::uint32_t slot, std::uint32_t horse) {
    std::uint32_t best = kPriorityRankCount;
    std::uint32_t walked = 0;
    walkCareerChain(horse, false, [&](const CareerResult& r) {
        const RaceId race = raceOfKey(r.key);
        if (r.place == 0 && r.key.year() != 3 && isG1Race(race)) {
            const std::uint32_t rank = racePriorityRankOf(race);
            if (isValidPriorityRank(rank) && (rank < best || !isValidPriorityRank(best))) {
                best = rank;
                setNewYearHonour(slot, resultJockeyAt(r.key, 0, r.yearsAgo), race);
            }
        }
        // Every result walked counts towards the limit, including those that were no win or no G1
        // race.
        return ++walked < kHonourScanRaces;
    });
}

// Title comes first: with two titled horses the smaller number wins, so title 2 replaces title 4,
// while equal numbers keep the current horse. A titled horse beats an untitled one. Two untitled
// horses are compared by medal, then by prize money.
bool takesNewYearHonour(std::uint32_t current, std::uint32_t slot) {
    if (!isValidMemorialIndex(current)) return true;
    const bool currentTitled = hasMemorialTitle(current);
    const bool newTitled = hasMemorialTitle(slot);
    if (currentTitled && newTitled) return memorialTitleNumber(current) > memorialTitleNumber(slot);
    if (newTitled) return true;
    if (currentTitled) return false;
    const std::uint32_t cm = memorialMedal(current);
    const std::uint32_t nm = memorialMedal(slot);
    const std::uint32_t cp = memorialPrizeMoney(current);
    const std::uint32_t np = memorialPrizeMoney(slot);
    // The random draw happens only when medal and prize money are both equal; evaluating it
    // earlier would use up a number of the generator in other cases.
    return cm < nm || (cm == nm && (cp < np || (cp == np && randomBelow(2) != 0)));
}

void chooseNewYearHonour(std::uint32_t horse, std::uint32_t slot) {
    if (takesNewYearHonour(newYearHonourHorse(), slot)) pickNewYearHonourRace(slot, horse);
}

// Takes one horse from the career scan to the paid medal. A horse that does not qualify leaves
// without a message. An untitled one skips the title text and the dialog but still gets its
// statue.
void processHorseHonours(std::uint32_t horse, std::uint32_t slot) {
    if (recordHonours(horse, slot) == 0) return;
    setMessageHorse(horse, 0);
    openMessageWindow(yearEndSecretary(), nullptr, yearEndScreen());
    sayAtYearEnd(messageText(msg::MemorialHallInvite).c_str());
    FamousHorseDialog dialog;
    const std::uint32_t title = memorialTitleNumber(slot);
    if (title < kNoMemorialTitle) {
        std::string titleText = memorialTitleText(title);
        if (titleText.size() > kTitleTextBytes) titleText.resize(kTitleTextBytes);
        chronicleHonourTitle(horse, titleText.c_str());
        sayAtYearEnd(formatMessage(msg::MemorialTitleAwarded, titleText.c_str()).c_str());
        closeMessageWindow();
        const std::uint16_t ids[2] = {static_cast<std::uint16_t>(slot), static_cast<std::uint16_t>(kNoMemorialHorse)};
        dialog.openFamousHorseDialog(1, 0, ids, 0);
        waitForClick(yearEndScreen());
        setMessageHorse(horse, 0);
        openMessageWindow(yearEndSecretary(), nullptr, yearEndScreen());
        // The race is set before the tribute is formatted, for title 6 only. The tributes are
        // addressed by title, so title 2 uses MemorialLegendTribute + 2.
        if (title == 6) setMessageRace(RaceId::fromData(honourStats().marginWinRace), 0);
        sayAtYearEnd(formatMessage(msg::MemorialLegendTribute + title).c_str());
    }
    const std::uint32_t money = playerMoney();
    // recordHonours has already marked this slot as used, so the test asks for a further free one.
    // A horse that fills the last slot therefore makes the player choose who leaves.
    if (hasFreeMemorialSlot() || askReplaceMemorial(slot) == 0) {
        const std::uint32_t max = maxMedalFor(title);
        const std::uint32_t medal = affordableMedal(max, money);
        // The regret is spoken when the money does not reach the best medal the title allows.
        sayAtYearEnd(
            formatMessage(medal == max ? msg::StatueMaterial : msg::StatueBudgetRegret, medalText(medal)).c_str());
        closeMessageWindow();
        dialog.closeFamousHorseDialog();
        setMemorialSlotUsed(slot, 1);
        setMemorialMedal(slot, medal);
        payMedalFee(medal);
        // Must follow setMemorialMedal, because takesNewYearHonour compares the medal stored in
        // this slot.
        chooseNewYearHonour(horse, slot);
        drawStatusHeader();
    } else {
        dialog.closeFamousHorseDialog();
    }
}

void runHonours() {
    // Without a window nobody could watch or choose: a run without one leaves the hall as it is.
    if (yearEndScreen() == 0) return;
    std::vector<std::uint16_t> horses(kHorseIdCount + 1);
    const std::uint32_t n = findStableHorses(kYearEndRetiredIncluded | kG1Winners, retiredFilter, horses.data());
    // The free slot is looked up again for each horse, since the one before may have filled or
    // emptied a slot.
    for (std::uint32_t i = 0; i < n; ++i) processHorseHonours(horses[i], firstFreeMemorialSlot());
}

}  // namespace qv
