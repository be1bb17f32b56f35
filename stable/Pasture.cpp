// Rest at pasture: sending a horse to a farm for four weeks, and the trainers' rest proposals
// after the big races of the calendar (event row 2), which rest the computer owners' horses at
// once and ask the player about his tired ones on the horse's card.
#include <algorithm>
#include <vector>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "engine/Application.h"
#include "engine/MergeSorter.h"
#include "engine/Random.h"
#include "programme/Services.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceRightHolders.h"
#include "programme/world/ResultHistory.h"
#include "screens/Services.h"
#include "stable/Services.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/HorseRecords.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

namespace {

// Chooses the horses that rest after the big races and puts them out to pasture. The proposal
// functions filter the finishers of a race, or the whole horse table, by earnings, race plans and
// chance. A computer owner's horse that passes goes straight to sendToPasture; the player's horse
// goes through proposeRestOnCard, which calls sendToPasture only if he agrees. Two of the
// functions first collect the player's horses and hand them over as a list ended by kNoHorse. Race
// names used by a message must be in their slots before the card is opened.
constexpr std::uint32_t kPlaces = 16;
constexpr std::uint32_t kProposalCardOptions = 0x43007;
// The modal result that proposeRestOnCard takes as the player's consent; other results lead to its
// question.
constexpr std::uint32_t kAcceptResult = 11;

// One sign is enough: vitality 99 with fatigue 0 is tired, vitality 100 with fatigue 19 is not.
bool isTired(std::uint32_t horse) { return horseVitality(horse) < 100 || horseFatigue(horse) >= 20; }

// Below 2000 never; 2000-2999 passed over half the time; from 3000 always considered.
bool passesEarningsRule(std::uint32_t horse) {
    // Only the middle band draws a random number, so a second call for the same horse may answer
    // differently; callers ask once per horse and keep to that answer.
    const std::uint32_t earnings = horseClassEarnings(horse);
    if (earnings < 2000) return false;
    if (earnings < 3000 && chancePercent(50) != 0) return false;
    return true;
}

// A horse without a real next race is not held back by this test; the plan must be a real race and
// also lack a day.
bool runsSoonAbroadOrLocal(std::uint32_t horse) {
    const RaceKey next = horseNextRace(horse);
    return isRealRaceKey(next) && isDaylessRaceKey(next);
}

// Places count from 0, so place 0 is the winner.
std::uint32_t finisherAt(RaceKey key, std::uint32_t place) { return resultHorseAt(key, place, 0); }

// The card with its accept button, the trainer's proposal m, and the player's answer; an
// accepted rest is carried out. Race slots are set by the caller.
void proposeRestOnCard(ActiveHorseCardWindow& card, std::uint32_t horse, MessageNumber message) {
    card.openActiveHorseCard(horse, kProposalCardOptions, 2);
    const std::uint32_t trainer = horseTrainer(horse);
    const FaceKey face = trainerFaceId(trainer);
    // The horse, trainer and farm slots are filled before the first text is fetched; the breeder
    // slot carries the farm where the horse would rest.
    setMessageHorse(horse, 0);
    setMessageTrainer(trainer, 0);
    setMessageBreeder(horseRestFarm(horse), 0);
    showMessageOnce(face, messageText(message).c_str(), mainWindowHandle());
    bool accepted = false;
    // With the card shown, the loop ends on the accept button or on a yes to keeping the horse in
    // training; a no leads back to the card. Without the card one pass is enough, since either
    // answer leaves the loop.
    for (;;) {
        // Should the card not be open, the question alone decides.
        const bool cardShown = card.isWindowOpen();
        // -1 can't equal kAcceptResult, so without a card control falls through to the question.
        const int result = cardShown ? runModal(mainWindowHandle()) : -1;
        if (result == static_cast<int>(kAcceptResult)) {
            showMessageOnce(face, messageText(msg::HorseSentToPasture).c_str(), mainWindowHandle());
            accepted = true;
            break;
        }
        openMessageWindow(face, nullptr, mainWindowHandle());
        if (askInMessageWindow(messageText(msg::AskKeepTrainingInstead).c_str(), ClearFirst::Yes) != 0) {
            printMessage(messageText(msg::TrainingGoesOn).c_str(), ClearFirst::Yes, WaitClick::Yes);
            closeMessageWindow();
            break;
        }
        closeMessageWindow();
        // Without a card there is no accept button, so refusing to go on training counts as
        // consent to the rest.
        if (!cardShown) {
            showMessageOnce(face, messageText(msg::HorseSentToPasture).c_str(), mainWindowHandle());
            accepted = true;
            break;
        }
    }
    // Closed on every way out of the loop, so that a caller can open the same card object for its
    // next horse.
    card.closeActiveHorseCard();
    if (accepted) sendToPasture(horse);
}

// Keeps the first occurrence and the order of arrival.
void appendOnce(std::vector<std::uint16_t>& list, std::uint32_t horse) {
    if (std::find(list.begin(), list.end(), horse) == list.end()) list.push_back(static_cast<std::uint16_t>(horse));
}

// More than two horses are proposed together in one dialog.
void proposeRestForCollected(std::vector<std::uint16_t>& list) {
    // Counted before the end mark goes in: two horses give count 2 and three entries. An empty
    // list holds just the mark and opens no card.
    const std::uint32_t count = static_cast<std::uint32_t>(list.size());
    // proposeRestForList stops at this mark. The push may move the storage, so data() is taken
    // only afterwards.
    list.push_back(static_cast<std::uint16_t>(kNoHorse));
    if (count > 2) {
        showRestProposalDialog(count, list.data());
    } else {
        proposeRestForList(list.data());
    }
}

}  // namespace

void sendToPasture(std::uint32_t horse) {
    if (!isValidHorseId(horse)) return;
    // Condition can only fall here: with condition 7 a draw of 4 gives 4, while a draw of 9 leaves
    // 7.
    setHorseCondition(horse, std::min<std::uint32_t>(horseCondition(horse), randomBelow(10)));
    setHorseLayoffReason(horse, 0);
    setHorseWeeksAtPasture(horse, 4);
    setHorseStatus(horse, HorseStatus::Resting);
    // The player's horse has a plan kept by stable slot, which is adjusted for the rest; another
    // owner's horse simply has its next race replaced by the rest key.
    if (isPlayersHorse(horse)) {
        planRestAtFarm(findOwnHorse(horse), 8);
    } else {
        setHorseNextRace(horse, kPastureRestKey, 0);
    }
}

// Looks at the winner alone. No chance or earnings test applies, and the player is asked even if
// the horse isn't tired.
void proposeRest(RaceKey race) {
    const std::uint32_t h = finisherAt(race, 0);
    if (!isValidHorseId(h) || isHorseResting(h)) return;
    if (!isPlayersHorse(h)) {
        sendToPasture(h);
        return;
    }
    setMessageRace(raceOfKey(race), 0);
    // Foreign breeding is tested before sex, so a foreign-bred colt gets the Classic Mile and not
    // the colts' first leg.
    setMessageRace(isForeignBredHorse(h) ? race_id::ClassicMile
                   : horseSex(h) == 0    ? race_id::ColtsFirstLeg
                                         : race_id::FilliesFirstLeg,
                   1);
    ActiveHorseCardWindow card;
    proposeRestOnCard(
        card, h,
        isPastureRestKey(horseNextRace(h)) ? msg::RestProposalPlannedAfterRace : msg::RestProposalTiredAfterRace);
}

void proposeRestForFinishers() {
    ActiveHorseCardWindow card;
    for (std::uint32_t i = 0; i < kPlaces; ++i) {
        const std::uint32_t h = finisherAt(race_key::ClassicMile, i);
        if (!isValidHorseId(h)) break;
        if (isHorseResting(h)) continue;
        // The chance drops 5 points a place: 95 % for the winner, 70 % for i = 5 and 20 % for the
        // last, i = 15.
        if (chancePercent(95 - 5 * i) == 0) continue;
        if (inRaceRightList(kColtsClassicsRight, h) || inRaceRightList(kFilliesClassicsRight, h)) continue;
        if (!passesEarningsRule(h) || runsSoonAbroadOrLocal(h)) continue;
        if (!isPlayersHorse(h)) {
            sendToPasture(h);
        } else if (isTired(h)) {
            // Only the winner's message is chosen together with a race name, so the slot is left
            // alone for other places.
            if (i == 0) setMessageRace(raceOfKey(race_key::ClassicMile), 0);
            proposeRestOnCard(card, h, i == 0 ? msg::RestProposalAfterWin : msg::RestProposalTired);
        }
    }
}

void proposeRestForGroup(RaceKey race) {
    // The year is dropped for the comparison. Any race but the colts' second leg is handled as the
    // fillies' case, with sex 1.
    const bool colts = race.withoutYear() == race_key::ColtsSecondLeg;
    const RaceKey earlier = colts ? race_key::ColtsFirstLeg : race_key::FilliesFirstLeg;
    const std::uint32_t sex = colts ? 0 : 1;
    // The winner of the earlier leg decides the wording below; if there is no valid one, nobody is
    // rested.
    const std::uint32_t w = finisherAt(earlier, 0);
    if (!isValidHorseId(w)) return;
    ActiveHorseCardWindow card;
    for (std::uint32_t i = 0; i < kPlaces; ++i) {
        const std::uint32_t h = finisherAt(race, i);
        if (!isValidHorseId(h)) break;
        if (isHorseResting(h) || horseSex(h) != sex || isForeignBredHorse(h)) continue;
        if (!passesEarningsRule(h) || runsSoonAbroadOrLocal(h)) continue;
        if (!isPlayersHorse(h)) {
            sendToPasture(h);
            continue;
        }
        if (!isTired(h)) continue;
        MessageNumber message = msg::RestProposalTired;
        // A tired winner of both legs gets the double crown text. The earlier winner finishing at
        // i = 3 is praised for the earlier leg, a new winner for this race, and the rest get the
        // plain text.
        if (h == w && i == 0) {
            message = msg::RestProposalAfterDoubleCrown;
        } else if (h == w) {
            message = msg::RestProposalAfterWin;
            setMessageRace(raceOfKey(earlier), 0);
        } else if (i == 0) {
            message = msg::RestProposalAfterWin;
            setMessageRace(raceOfKey(race), 0);
        }
        proposeRestOnCard(card, h, message);
    }
}

void proposeRestForGradedWinners(RaceKey key) {
    const bool june = key.withoutYear() == race_key::SpringMile;
    std::vector<std::uint16_t> candidates;
    std::vector<std::uint32_t> vitality;
    std::vector<std::uint16_t> proposals;
    for (std::uint32_t h = 0; isValidHorseId(h); ++h) {
        if (!isMainHorseId(h) || isHorseRetired(h) != 0 || isHorseAtStud(h) != 0 || isHorseResting(h)) continue;
        if (horseAge(h) < 5 || runsSoonAbroadOrLocal(h)) continue;
        if (june && inRaceRightList(kSelectedFieldRight, h)) continue;
        // Both vectors grow together, so entry n of each belongs to the same horse when they are
        // sorted.
        if (hasGradedWin(h)) {
            candidates.push_back(static_cast<std::uint16_t>(h));
            vitality.push_back(horseVitality(h));
        }
        // Independent of the test above: a horse can become a candidate and also be rested or
        // proposed here.
        if (isG1Winner(h) && horseClassEarnings(h) >= 10000) {
            if (isPlayersHorse(h)) {
                if (isTired(h)) proposals.push_back(static_cast<std::uint16_t>(h));
            } else if (chancePercent(80) != 0) {
                sendToPasture(h);
            }
        }
    }
    // Sorts by vitality and carries the ids along, as the next loop takes only the first ten.
    MergeSorter<std::uint32_t, std::uint16_t, std::uint8_t>::sort(1, static_cast<std::uint32_t>(candidates.size()),
                                                                  compareUnsigned, vitality.data(),
                                                                  candidates.data(), nullptr);
    for (std::size_t i = 0; i < candidates.size() && i < 10; ++i) {
        const std::uint32_t h = candidates[i];
        // Horses sent off in the scan above still use up their place: with three of them among the
        // first ten, seven remain to be considered.
        if (isHorseResting(h)) continue;
        if (!isPlayersHorse(h)) {
            sendToPasture(h);
        } else if (isTired(h)) {
            proposals.push_back(static_cast<std::uint16_t>(h));
        }
    }
    // Both passes may propose the same horse: 12, 40, 12 becomes 12, 40, so he is asked about
    // once.
    std::vector<std::uint16_t> unique;
    for (std::uint16_t h : proposals) appendOnce(unique, h);
    proposeRestForCollected(unique);
}

void proposeRestForG1Finishers() {
    std::vector<std::uint16_t> proposals;
    for (std::uint32_t i = 0; i < kPlaces; ++i) {
        const std::uint32_t h = finisherAt(race_key::JulyGrandPrix, i);
        if (!isValidHorseId(h)) break;
        if (!isMainHorseId(h) || !isG1Winner(h) || horseClassEarnings(h) < 10000 || isHorseResting(h)) continue;
        const RaceKey next = horseNextRace(h);
        // A real race without a day, or one in month 8, keeps the horse in training.
        if (isRealRaceKey(next) && (isDaylessRaceKey(next) || next.month() == 8)) continue;
        if (isPlayersHorse(h)) {
            if (isTired(h)) appendOnce(proposals, h);
        } else if (chancePercent(50) != 0) {
            sendToPasture(h);
        }
    }
    proposeRestForCollected(proposals);
}

void proposeRestForList(const std::uint16_t* list) {
    ActiveHorseCardWindow card;
    // A null list does nothing, and the bound on i ends the walk even if no end mark turns up.
    // Tiredness isn't tested here; the lists built in proposeRestForGradedWinners and
    // proposeRestForG1Finishers hold tired horses only.
    for (std::size_t i = 0; list != nullptr && list[i] != kNoHorse && i < kNoHorse; ++i) {
        if (isValidHorseId(list[i])) proposeRestOnCard(card, list[i], msg::RestProposalAfterBigRaces);
    }
}

void proposeRestForForeignBred() {
    ActiveHorseCardWindow card;
    for (std::uint32_t h = 0; isMainHorseId(h); ++h) {
        if (!isForeignBredHorse(h) || isHorseRetired(h) != 0 || isHorseAtStud(h) != 0 || isHorseResting(h)) continue;
        if (horseAge(h) != 4 || !passesEarningsRule(h)) continue;
        const RaceKey latest = horseLatestResult(h);
        if (!isRaceKeyNone(latest)) {
            const std::uint32_t year = latest.year();
            if (raceOfKey(latest) == race_id::ClassicMile && year == 4) continue;
            // The age is 4 here, so a result of year 3 is one year ago. The min keeps a later year
            // from wrapping the unsigned difference and gives 0.
            const std::uint32_t yearsAgo = horseAge(h) - std::min(year, horseAge(h));
            // Absent from that result (place 16) still leaves a 20 % chance.
            const std::uint32_t place = resultPlaceOf(latest, h, yearsAgo);
            // First place gives 100 %, place index 5 gives 75 %. The cap at 20 stops the
            // subtraction at 0.
            if (chancePercent(100 - 5 * std::min<std::uint32_t>(place, 20)) == 0) continue;
        }
        const RaceKey next = horseNextRace(h);
        if (isRealRaceKey(next) && isOverseasRaceKey(next)) continue;
        if (!isPlayersHorse(h)) {
            sendToPasture(h);
        } else if (isTired(h)) {
            proposeRestOnCard(card, h, msg::RestProposalTired);
        }
    }
}

}  // namespace qv
