/*
 * Turns the result of the December grand prix into the data of the grand prix card: six message
 * numbers, the placed runners and the winner's owner. recordGrandPrixResult drives it and stores
 * the headline as card value 0 before anything else, because the career line reads that value back
 * to match its wording. The other choosers work from the winner's record, and the card values are
 * the state they share. If the race has no result, only the headline is written.
 */
#include "news/rules/GrandPrixRecord.h"

#include <bit>
#include <cstring>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"
#include "news/rules/LineChoosers.h"
#include "news/rules/TopicRules.h"
#include "programme/world/NationalRecords.h"
#include "programme/world/RaceData.h"
#include "programme/world/ResultHistory.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"

namespace qv {

namespace {

std::uint32_t grandPrixWinner() { return resultHorseAt(race_key::DecemberGrandPrix, 0, 0); }

}  // namespace

MessageNumber chooseGrandPrixLead() {
    // Must come first, since everything below needs a winner.
    if (isResultEmpty(race_key::DecemberGrandPrix, 0)) return msg::BigRaceNotRunTitle;
    const std::uint32_t winner = grandPrixWinner();
    if (isPlayersHorse(winner)) setTopicMemoHorse(2, static_cast<std::int32_t>(winner));
    const std::uint32_t set = bigRaceWinSet(winner, false);
    const bool classicLegs = (set & 7u) == 7u;
    // Counts the bits of 0x780, giving 0 to 4. A set of 0x187 has the three low bits, lacks 0x40
    // and has two bits of 0x780, so the headline is the first one plus 2.
    if (classicLegs && (set & 0x40u) == 0)
        return msg::GrandPrixHeadlinesTripleCrownG1Count + std::popcount(set & 0x780u);
    if (wonLastYear(winner, race_key::DecemberGrandPrix)) return msg::GrandPrixHeadlineRepeat;
    // With the three legs won, this point is reached only if 0x40 is set.
    if (horseAge(winner) == 4 && classicLegs) return msg::GrandPrixHeadlineTripleCrown;
    if (isTopEarner(winner)) return msg::GrandPrixHeadlineTopEarner;
    if ((set & 0x100u) != 0) return msg::GrandPrixHeadlineAfterAutumnG1;
    const std::uint32_t runClass = resultRunClassAt(race_key::DecemberGrandPrix, 0, 0);
    // Classes above 3 share the last of four headlines.
    return msg::GrandPrixHeadlinesByRunClass + (runClass > 3 ? 3 : runClass);
}

MessageNumber chooseGrandPrixCareerLine() {
    const MessageNumber lead = grandPrixCardValue(0);
    // The triple crown winner's headlines (0 to 4 further big wins) each have their career line.
    if (lead >= msg::GrandPrixHeadlinesTripleCrownG1Count && lead <= msg::GrandPrixHeadlinesTripleCrownG1Count + 4)
        return msg::GrandPrixCardTripleCrownLines + (lead - msg::GrandPrixHeadlinesTripleCrownG1Count);
    const std::uint32_t winner = grandPrixWinner();
    if (wonLastYear(winner, race_key::DecemberGrandPrix)) return msg::GrandPrixCardRepeat;
    const std::uint32_t wins = careerG1Wins(winner);
    // Two to four wins index the counted lines, so 3 wins give the second one.
    return wins <= 1  ? msg::GrandPrixCardFirstG1
           : wins > 4 ? msg::GrandPrixCardMoreG1Wins
                      : msg::GrandPrixCardG1Counts + (wins - 2);
}

MessageNumber chooseGrandPrixFutureLine() {
    const std::uint32_t winner = grandPrixWinner();
    if (horseAge(winner) == 7) return msg::GrandPrixCardRetiring;
    // The layoff is looked up for main horses only, so the id test must stay in front.
    if (isMainHorseId(winner) && horseLayoffReason(winner) != 0) return msg::GrandPrixCardGoesToRest;
    return msg::GrandPrixCardNextYear;
}

void chooseGrandPrixLines() {
    setGrandPrixCardValue(1, msg::GrandPrixCardOpening);
    setGrandPrixCardValue(2, currentYear() % 2 == 1 ? msg::GrandPrixCardOwnersWin : msg::GrandPrixCardWinner);
    const std::uint32_t winner = grandPrixWinner();
    const RaceId race = raceOfKey(race_key::DecemberGrandPrix);
    const std::uint32_t record = recordIndexOf(0, raceDistance(race), raceSurface(race));
    MessageNumber line3;
    // The index is checked before it is used. An equal time is not enough: the holder's name must
    // match too, or equalling another horse's record would count.
    if (record != kNoRecordIndex && nationalRecordTime(record) == resultTimeAt(race_key::DecemberGrandPrix, 0, 0) &&
        std::strcmp(nationalRecordHolderName(record), horseName(winner)) == 0) {
        line3 = msg::GrandPrixCardRecordTime;
    } else {
        const std::uint32_t margin = resultWinnerMargin(race_key::DecemberGrandPrix, 0);
        // Both limits are inclusive: 12 is narrow, 18 clear, 19 a runaway.
        line3 = margin <= 12   ? msg::GrandPrixCardNarrowMargin
                : margin <= 18 ? msg::GrandPrixCardClearMargin
                               : msg::GrandPrixCardRunaway;
    }
    setGrandPrixCardValue(3, line3);
    setGrandPrixCardValue(4, chooseGrandPrixCareerLine());
    setGrandPrixCardValue(5, chooseGrandPrixFutureLine());
}

void recordGrandPrixResult() {
    setGrandPrixCardValue(0, chooseGrandPrixLead());
    if (isResultEmpty(race_key::DecemberGrandPrix, 0)) return;
    chooseGrandPrixLines();
    for (std::uint32_t place = 0; place < kResultPlaces; ++place) {
        const std::uint32_t horse = resultHorseAt(race_key::DecemberGrandPrix, place, 0);
        // Stops at the first empty place, so later places are not written.
        if (!isValidHorseId(horse)) break;
        setGrandPrixRunnerName(place, horseName(horse));
        setGrandPrixRunnerAge(place, horseAge(horse));
        setGrandPrixRunnerSex(place, horseSex(horse));
        setGrandPrixRunnerForeign(place, isForeignBredHorse(horse) ? 1 : 0);
    }
    setGrandPrixWinnerOwner(horseOwner(grandPrixWinner()));
    setEventDone(kFlagBestFortuneShown, 0);
}

}  // namespace qv
