#include "programme/JockeyTalks.h"

#include <algorithm>

#include "MessageIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/MergeSorter.h"
#include "engine/SoundManager.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "screens/Services.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {
// The jockey list: every column, sorted by name; the choose wrapper makes it a single choice.
constexpr std::uint32_t kTalksJockeyColumns = 0x7FE;
constexpr std::uint32_t kJockeyListFlags = 0;

// Where a jockey rides on the race's day: the track of a venue, or America or Europe.
const char* placeOfBooking(std::uint32_t area, RaceKey race) {
    if (area <= 2 || area == 5) {
        // A venue of areas 0-2 does not depend on the day, so a dayless race looks at day 0.
        const std::uint32_t day = isDaylessRaceKey(race) ? 0 : race.day();
        return trackName(raceTrackAt(area, race.month(), race.week(), day, 0));
    }
    if (area == 3) return "米国"_sj.c_str();
    return "欧州"_sj.c_str();
}

// The first runner of the race other than the horse that the jockey rides.
std::uint32_t otherRunnerOf(const WeeklyRunners& runners, std::uint32_t slot, std::uint32_t horse, std::uint32_t jockey) {
    for (std::uint32_t i = runners.slotBegin(slot); i < runners.slotEnd(slot); ++i) {
        if (runners.horses[i] != horse && runners.jockeys[i] == jockey) return runners.horses[i];
    }
    return kNoHorse;
}

// A call's ring and chime hold the game until they end (a click cuts them short): the caller's
// window opens as his call begins, so that the screen shows whose call the player hears instead
// of standing still through the sounds.
void openCall(FaceKey face) {
    openMessageWindow(face, nullptr, mainWindowHandle());
    playTalkStartSound1();
    playTalkStartSound2();
}

void lostJockeySpeaks(const BookingTable& table, const WeeklyRunners& runners, std::uint32_t horse, std::uint8_t code,
                      std::uint32_t jockey) {
    const auto race = horseNextRace(horse);
    const std::uint32_t slot = raceSlotThisWeek(race);
    if (!isRaceGroupIndex(slot) || !isValidJockeyId(jockey)) return;
    setMessageJockey(jockey, 0);
    setMessageHorse(horse, 0);
    setMessageRace(raceOfKey(race), 0);
    openCall(jockeyFaceId(jockey));
    if (code == 1) {
        char text[512];
        formatString(text, messageText(msg::RidesElsewhere).c_str(),
                     placeOfBooking(table[jockey].bytes[dayByteIndex(slot)], race));
        printMessage(text, ClearFirst::Yes, WaitClick::Yes);
    } else {
        setMessageHorse(otherRunnerOf(runners, slot, horse, jockey), 1);
        printMessage(messageText(msg::RidesOtherRunner).c_str(), ClearFirst::Yes, WaitClick::Yes);
    }
    closeMessageWindow();
    playTalkEndSound();
}

// The jockeys free for the race: his day at that venue or free, and not in the race yet.
std::uint32_t listFreeJockeys(const BookingTable& table, const AvailableJockeys& available, std::uint32_t slot,
                              std::uint16_t* out) {
    std::uint32_t n = 0;
    for (std::uint32_t i = 0; i < available.count; ++i) {
        if (isFreeForRace(table[available.ids[i]], slot)) out[n++] = available.ids[i];
    }
    out[n] = static_cast<std::uint16_t>(kNoJockey);
    return n;
}

// The trainer's proposal: his regular jockeys, then his stable jockey, then skill.
std::uint32_t proposeJockey(std::uint32_t trainer, std::uint16_t* candidates, std::uint32_t count) {
    std::array<std::uint32_t, kBookedJockeys + 1> scores{};
    for (std::uint32_t i = 0; i < count; ++i) scores[i] = trainersJockeyScore(trainer, candidates[i]);
    MergeSorter<std::uint32_t, std::uint16_t, std::uint8_t>::sort(0, count, compareUnsigned, scores.data(), candidates,
                                                                  nullptr);
    return candidates[0];
}

// Asks until the player takes a proposal. A pick he cancels leaves the proposal as it was and
// the trainer asks it again: the runner never goes to its race without a jockey. The list
// sorts the candidates in place.
std::uint32_t agreeOnJockey(std::uint32_t trainer, std::uint32_t proposal, std::uint16_t* candidates) {
    for (;;) {
        setMessageJockey(proposal, 0);
        openMessageWindow(trainerFaceId(trainer), nullptr, mainWindowHandle());
        if (askInMessageWindow(messageText(msg::ProposeJockey).c_str(), ClearFirst::Yes) == 1) {
            printMessage(messageText(msg::ProposalTaken).c_str(), ClearFirst::Yes, WaitClick::Yes);
            closeMessageWindow();
            return proposal;
        }
        printMessage(messageText(msg::PlayerPicksJockey).c_str(), ClearFirst::Yes, WaitClick::Yes);
        closeMessageWindow();
        const std::uint32_t picked = chooseJockey({.ids = candidates,
                                                   .columnMask = kTalksJockeyColumns,
                                                   .flags = kJockeyListFlags,
                                                   .sortColumn = kJockeyColumnName,
                                                   .showMessage = true,
                                                   .face = trainerFaceId(trainer),
                                                   .message = messageText(msg::PickJockeyForHorse)});
        if (isValidJockeyId(picked)) proposal = picked;
    }
}

std::uint32_t runnerIndexOf(const WeeklyRunners& runners, std::uint32_t slot, std::uint32_t horse) {
    for (std::uint32_t i = runners.slotBegin(slot); i < runners.slotEnd(slot); ++i) {
        if (runners.horses[i] == horse) return i;
    }
    return kMaxWeekRunners;
}

}  // namespace

void talkAboutDroppedRunner(std::uint32_t horse, RaceKey dropped, DropOutcome outcome) {
    const std::uint32_t trainer = horseTrainer(horse);
    playTalkStartSound1();
    playTalkStartSound2();
    setMessageHorse(horse, 0);
    setMessageTrainer(trainer, 0);
    setMessageRace(raceOfKey(dropped), 0);
    openMessageWindow(trainerFaceId(trainer), nullptr, mainWindowHandle());
    printMessage(messageText(msg::LeftOutOfField).c_str(), ClearFirst::Yes, WaitClick::Yes);
    switch (outcome) {
        case DropOutcome::Rest:
            printMessage(messageText(msg::RestsAtFarm).c_str(), ClearFirst::Yes, WaitClick::Yes);
            break;
        case DropOutcome::NoRace:
            printMessage(messageText(msg::NoRacePlanned).c_str(), ClearFirst::Yes, WaitClick::Yes);
            break;
        case DropOutcome::NextRace:
            setMessageRace(raceOfKey(horseNextRace(horse)), 0);
            printMessage(messageText(msg::AimsAtNextRace).c_str(), ClearFirst::Yes, WaitClick::Yes);
            break;
    }
    closeMessageWindow();
    playTalkEndSound();
}

void talkAboutLostJockeys(BookingTable& table, WeeklyRunners& runners, const AvailableJockeys& available,
                          const PlayersRunners& players, const LostJockeys& lost) {
    const std::uint32_t count = std::min(players.count, kMaxPlayersRunners);
    std::array<std::uint16_t, kBookedJockeys + 1> candidates{};
    for (std::uint32_t first = 0; first < count;) {
        const std::uint32_t trainer = players.reviewKeys[first] >> 24;
        std::uint32_t end = first;
        while (end < count && players.reviewKeys[end] >> 24 == trainer) ++end;
        for (std::uint32_t r = first; r < end; ++r) {
            const std::uint32_t stableSlot = findOwnHorse(players.horses[r]);
            if (stableSlot < kMaxPlayersRunners && lost.codes[stableSlot] != 0) {
                lostJockeySpeaks(table, runners, players.horses[r], lost.codes[stableSlot], lost.jockeys[stableSlot]);
            }
        }
        bool spoke = false;
        for (std::uint32_t r = first; r < end; ++r) {
            const std::uint32_t horse = players.horses[r];
            const std::uint32_t stableSlot = findOwnHorse(horse);
            if (stableSlot >= kMaxPlayersRunners || lost.codes[stableSlot] == 0) continue;
            const auto race = horseNextRace(horse);
            const std::uint32_t slot = raceSlotThisWeek(race);
            if (!isRaceGroupIndex(slot)) continue;
            const std::uint32_t n = listFreeJockeys(table, available, slot, candidates.data());
            if (n == 0) continue;
            if (!spoke) {
                openCall(trainerFaceId(trainer));
                spoke = true;
            }
            setMessageTrainer(trainer, 0);
            setMessageHorse(horse, 0);
            setMessageRace(raceOfKey(race), 0);
            const std::uint32_t jockey = agreeOnJockey(trainer, proposeJockey(trainer, candidates.data(), n), candidates.data());
            const std::uint32_t index = runnerIndexOf(runners, slot, horse);
            if (!isValidJockeyId(jockey) || index == kMaxWeekRunners) continue;
            table[jockey].bytes[dayByteIndex(slot)] = static_cast<std::uint8_t>(weeklySlotArea(slot));
            table[jockey].bytes[raceByteIndex(slot)] = 0;
            runners.jockeys[index] = static_cast<std::uint16_t>(jockey);
        }
        if (spoke) playTalkEndSound();
        first = end;
    }
}

}  // namespace qv
