/*
 * Fills in the detail fields of a news topic: which message each line uses, and the races, horses,
 * places and counts those messages name. prepareTopicDetails switches on the topic's kind and
 * calls one prepare function, which works on the member of TopicRecord that belongs to that kind.
 * Most of these functions start from fields already present in the record, such as the race, the
 * winner, the contenders or the lead message, so those must be set beforehand; a few take their
 * subject from the topic list or from the horse of the week. Results, careers and the calendar are
 * read from the game state, and the choices go back into the same record. Small helpers in the
 * unnamed namespaces pick a horse's most important races, test series wins and tally the rankings.
 */
#include "news/rules/TopicDetails.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "game/world/GameState.h"
#include "news/rules/LineChoosers.h"
#include "news/rules/NewspaperData.h"
#include "news/rules/RankedList.h"
#include "news/rules/TopicRules.h"
#include "programme/world/NationalRecords.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RacePriorities.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "world/CareerChain.h"
#include "world/CareerFigures.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace qv {

namespace {

// Topic fields hold races as 16-bit words, so "no race" is needed in that form too; a RaceId is
// compared with kNoRace instead.
constexpr std::uint16_t kNoRaceId = kNoRace.word();
// Value of a farm field that names no farm.
constexpr std::uint16_t kNoFarm = 50;

// Keys carry a year, and the race_key constants are year-0 keys, so the year has to be dropped
// before a key is compared with one of them.
RaceKey yearless(RaceKey key) { return key.withoutYear(); }

bool fullRecord(std::uint32_t horse) { return isMainOrAbroadHorseId(horse); }

// Works for each topic type that has prizeTotal, starts and wins. For a horse outside the main and
// abroad id ranges the three fields keep the values they had, so the caller must not count on them
// being reset.
template <class Slot>
void storeTotals(Slot& slot, std::uint32_t horse) {
    if (!fullRecord(horse)) return;
    std::uint32_t prize = 0, starts = 0, wins = 0;
    horseCareerTotals(horse, prize, starts, wins);
    slot.prizeTotal = prize;
    slot.starts = static_cast<std::uint8_t>(starts);
    slot.wins = static_cast<std::uint8_t>(wins);
}

// The winner's time equals the national record of the race's distance and surface, held
// under the winner's name.
bool setsNationalRecord(RaceKey key, std::uint32_t winner, std::uint32_t yearsAgo) {
    const RaceId race = raceOfKey(key);
    const std::uint32_t record = recordIndexOf(0, raceDistance(race), raceSurface(race));
    // The index is tested first so that the record table is not read with kNoRecordIndex. The
    // table identifies its holder by name, hence the string comparison. Equality of times, not a
    // lower time, is the right test because the table must already hold this result for the winner
    // to be its holder.
    return record != kNoRecordIndex && nationalRecordTime(record) == resultTimeAt(key, 0, yearsAgo) &&
           std::strcmp(nationalRecordHolderName(record), horseName(winner)) == 0;
}

// The races accepted by the filter, most important first: their number and the first two.
std::uint32_t racesBy(std::uint32_t horse, ResultCallback filter, bool includeLatest, bool thisSeason,
                      std::uint16_t first[2]) {
    std::uint16_t races[kMaxChainResults + 1];
    const std::uint32_t n = horseRacesByPriority(horse, races, filter, includeLatest, thisSeason);
    // Missing races are padded with kNoRaceId, so callers can look at first[1] without checking
    // the count.
    first[0] = n > 0 ? races[0] : kNoRaceId;
    first[1] = n > 1 ? races[1] : kNoRaceId;
    return n;
}

// Gives the most important race the filter accepts, or kNoRaceId if there is none. The latest
// result takes part. The optional count receives the number of all accepted races, not just the
// one returned.
std::uint16_t firstRaceBy(std::uint32_t horse, ResultCallback filter, bool thisSeason, std::uint32_t* count = nullptr) {
    std::uint16_t first[2];
    const std::uint32_t n = racesBy(horse, filter, true, thisSeason, first);
    if (count != nullptr) *count = n;
    return first[0];
}

// The layoff reason is read for main horses alone, so an abroad or public horse counts as not laid
// off whatever its state.
bool isLaidOff(std::uint32_t horse) { return isMainHorseId(horse) && horseLayoffReason(horse) != 0; }

// The second argument of raceWinner counts seasons back: 0 is the current one, and
// prepareBigRaceResult passes ago + 1 for the running before the reported one.
std::uint32_t thisYearsWinner(RaceKey key) { return raceWinner(key, 0); }

// The best race of the main races run this year whose winner passes the test: the smallest
// priority rank below 744, the earlier race on equal ranks.
template <class Test>
RaceId bestBigRace(Test test, std::uint32_t& horse) {
    // Starting from kNoPriorityRank with a strict comparison means that an unranked race cannot be
    // chosen. The caller may therefore get kNoRace and kNoHorse even though some winner passed the
    // test.
    std::uint32_t bestRank = kNoPriorityRank;
    RaceId best = kNoRace;
    horse = kNoHorse;
    for (std::uint32_t i = 0; i < kBigRaceKeyCount; ++i) {
        const RaceKey key = bigRaceKey(i);
        if (!isRaceKeyPast(key)) continue;
        const std::uint32_t winner = thisYearsWinner(key);
        // The order matters: the tests passed in read the winner's dam or sire, so invalid ids and
        // public or Oceania horses are dropped before the test runs.
        if (!isValidHorseId(winner) || isPublicOrOceaniaHorse(winner) || !test(winner)) continue;
        const RaceId race = raceOfKey(key);
        const std::uint32_t rank = racePriorityRankOf(race);
        if (rank < bestRank) {
            bestRank = rank;
            best = race;
            horse = winner;
        }
    }
    return best;
}

// All three legs of a series (the year-0 keys) won by the horse that many seasons ago.
bool wonSeries(std::uint32_t horse, const RaceKey (&legs)[3], std::uint32_t yearsAgo, std::uint32_t needed = 3) {
    // The legs are tested from the first on, and the first one not won ends the search. A needed
    // value of 2 would ask for the first two legs; it must not exceed 3, the length of the array.
    for (std::uint32_t i = 0; i < needed; ++i) {
        if (!wonRaceYearsAgo(horse, legs[i], yearsAgo)) return false;
    }
    return true;
}

constexpr RaceKey kColtLegs[3] = {race_key::ColtsFirstLeg, race_key::ColtsSecondLeg, race_key::ColtsFinalLeg};
constexpr RaceKey kFillyLegs[3] = {race_key::FilliesFirstLeg, race_key::FilliesSecondLeg, race_key::FilliesFinalLeg};

std::uint32_t classicYearsAgo(std::uint32_t horse) {
    const std::uint32_t age = horseAge(horse);
    // Counts the seasons back to the one in which the horse's age value was 4: age 4 gives 0, age
    // 5 gives 1, age 7 gives 3. A younger horse gets 5, which is further back than its career
    // reaches, so the series tests fail for it.
    return age >= 4 ? age - 4 : 5;
}

// ---- Form summaries of the preview ----

struct FormSummary {
    // noForm marks a horse whose career is not looked at; defending marks the winner of last
    // season's running of the same race.
    bool noForm = false, defending = false;
    // Each pair holds distinct races with the more important one first, and kNoRaceId fills the
    // free places. A G1 win appears in g1Wins and in g1Runs as well, while gradedWins takes no G1
    // race.
    std::uint16_t g1Wins[2] = {kNoRaceId, kNoRaceId};
    std::uint16_t g1Runs[2] = {kNoRaceId, kNoRaceId};
    std::uint16_t gradedWins[2] = {kNoRaceId, kNoRaceId};
};

void addByPriority(std::uint16_t (&list)[2], RaceId race) {
    // A race run several times must not fill both places, so one that is already listed is
    // ignored.
    if (list[0] == race.word() || list[1] == race.word()) return;
    const std::uint32_t rank = findPriorityRank(race);
    // A smaller rank is more important. With ranks 40 and 90 held, a race of rank 60 replaces the
    // 90, and a race of rank 10 moves the 40 to second place and pushes the 90 out.
    if (list[0] == kNoRaceId || rank < findPriorityRank(RaceId::fromData(list[0]))) {
        list[1] = list[0];
        list[0] = race.word();
    } else if (list[1] == kNoRaceId || rank < findPriorityRank(RaceId::fromData(list[1]))) {
        list[1] = race.word();
    }
}

FormSummary summariseForm(std::uint32_t horse, RaceKey race) {
    FormSummary f;
    // This check comes before horseAge and the career walk, so neither is called for an invalid
    // id.
    if (!isValidHorseId(horse) || isPublicOrOceaniaHorse(horse)) {
        f.noForm = true;
        return f;
    }
    const std::uint32_t age = horseAge(horse);
    walkCareerChain(horse, false, [&](const CareerResult& r) {
        const RaceId id = raceOfKey(r.key);
        const bool won = r.place == 0;
        if (isG1Race(id)) {
            addByPriority(f.g1Runs, id);
            // Reached only by races that are not G1, which keeps the two win lists apart.
            if (won) addByPriority(f.g1Wins, id);
        } else if (won && raceGrade(id) >= 8) {
            addByPriority(f.gradedWins, id);
        }
        // In career keys the year is the horse's age in that season, so last season is age - 1:
        // for a horse of age 5, a win with year 4 in the same race counts. The test age > 0 keeps
        // the unsigned subtraction from wrapping.
        if (won && yearless(r.key) == yearless(race) && age > 0 && r.key.year() == age - 1) f.defending = true;
        return true;
    });
    return f;
}

void formLine(const FormSummary& f, MessageNumber m0, MessageNumber& message, std::uint16_t (&races)[2]) {
    // Both races are cleared first, because the no-form, defending and fallback lines name none
    // and prepareBigRacePreview compares these fields later.
    races[0] = races[1] = kNoRaceId;
    // Needs six consecutive messages from m0, tested in this order: m0 for a defending winner, m0
    // + 1 for two G1 wins, m0 + 2 for one, m0 + 3 for two G1 runs, m0 + 4 for two other graded
    // wins, m0 + 5 for the rest. A horse with one G1 win and three G1 runs gets m0 + 2 and one
    // race. A single G1 run is not enough for m0 + 3 and falls through to the graded wins.
    if (f.noForm) {
        message = m0 + 5;
    } else if (f.defending) {
        message = m0;
    } else if (f.g1Wins[0] != kNoRaceId) {
        races[0] = f.g1Wins[0];
        races[1] = f.g1Wins[1];
        message = f.g1Wins[1] != kNoRaceId ? m0 + 1 : m0 + 2;
    } else if (f.g1Runs[1] != kNoRaceId) {
        races[0] = f.g1Runs[0];
        races[1] = f.g1Runs[1];
        message = m0 + 3;
    } else if (f.gradedWins[1] != kNoRaceId) {
        races[0] = f.gradedWins[0];
        races[1] = f.gradedWins[1];
        message = m0 + 4;
    } else {
        message = m0 + 5;
    }
}

std::uint32_t bookedJockey(RaceKey race, std::uint32_t horse) {
    // Looks for the horse among the 18 entrant places of the race's slot this week. A horse that
    // is not found there gets its usual jockey, so the preview then speaks of the regular rider.
    const std::uint32_t slot = raceSlotThisWeek(race);
    for (std::uint32_t p = 0; p < 18; ++p) {
        if (weeklyEntrantAt(slot, p) == horse) return weeklyEntrantJockeyAt(slot, p);
    }
    return horseJockey(horse);
}

}  // namespace

// ---- The race topics ----

void prepareBigRaceResult(TopicRecord& record) {
    RaceResultTopic& t = record.raceResult;
    const RaceKey key = t.race;
    // The result lookups below pass ago, so this one race is read from last season's results and
    // the others from the current season's. The key itself keeps its year, hence the comparison
    // without it.
    const std::uint32_t ago = yearless(key) == race_key::DecemberGrandPrix ? 1 : 0;
    const std::uint32_t winner = t.winner;
    storeTotals(t, winner);
    t.line1Message = msg::ResultLineStrongWin;
    const RaceKey previous = resultPreviousRaceAt(key, 0, ago);
    if (isPublicOrOceaniaHorse(winner) || !isRealRaceKey(previous)) {
        t.line2Message = msg::ResultLinePulledAway;
        t.line2Race = kNoRaceId;
    } else {
        t.line2Race = raceOfKey(previous).word();
        const std::uint32_t margin = resultWinnerMargin(key, ago);
        // A national record outranks the margin. Otherwise a margin up to 12 is a close finish, 13
        // to 18 a clear one, and 19 or more a runaway win.
        t.line2Message = setsNationalRecord(key, winner, ago) ? msg::ResultLineNationalRecord
                         : margin < 13                        ? msg::ResultLineCloseFinish
                         : margin <= 18                       ? msg::ResultLineClearMargin
                                                              : msg::ResultLineRunaway;
    }
    t.line3HorseA = t.line3HorseB = static_cast<std::uint16_t>(kNoHorse);
    t.line3Race = raceOfKey(key).word();
    // The position in this table is added to ResultLinesAfterStoryLeads, so the entries must stay
    // in the order of those messages: a lead found at index 2 gives the third of them.
    static constexpr MessageNumber kLeads[6] = {msg::LeadMaresAutumnCupTripleTiara, msg::LeadsCrownWinnerFirstWin,
                                                msg::LeadsCrownWinnerFirstWin + 1,  msg::LeadsCrownWinnerFirstWin + 2,
                                                msg::LeadsCrownWinnerFirstWin + 3,  msg::LeadsCrownWinnerFirstWin + 4};
    const MessageNumber* lead = std::find(std::begin(kLeads), std::end(kLeads), t.leadMessage);
    const RaceKey plain = yearless(key);
    // The visitor test stands ahead of the rest so that the branches that count the winner's
    // career results are not reached for a public or Oceania horse.
    if (isPublicOrOceaniaHorse(winner)) {
        t.line3Message = msg::ResultLineVisitorWins;
    } else if (lead != std::end(kLeads)) {
        t.line3Message = msg::ResultLinesAfterStoryLeads + (lead - kLeads);
    } else if (plain == race_key::ColtsFirstLeg || plain == race_key::FilliesFirstLeg) {
        t.line3Message = msg::ResultLineFirstClassicLeg;
    } else if (plain == race_key::ColtsSecondLeg || plain == race_key::FilliesSecondLeg) {
        // For a second leg, the winner of the same series' first leg decides: the same horse gives
        // the double, a different one gives the other message.
        const RaceKey first = plain == race_key::ColtsSecondLeg ? race_key::ColtsFirstLeg : race_key::FilliesFirstLeg;
        t.line3Message =
            thisYearsWinner(first) == winner ? msg::ResultLineClassicDouble : msg::ResultLineFirstLegAvenged;
    } else if (plain == race_key::ColtsFinalLeg || plain == race_key::FilliesFinalLeg) {
        // For a final leg, three cases follow: the winner also took both earlier legs, exactly one
        // of them, or neither. With exactly one, line3Race is switched to that earlier leg; with
        // neither, the message depends on the series.
        const bool colts = plain == race_key::ColtsFinalLeg;
        const std::uint32_t w1 = thisYearsWinner(colts ? race_key::ColtsFirstLeg : race_key::FilliesFirstLeg);
        const std::uint32_t w2 = thisYearsWinner(colts ? race_key::ColtsSecondLeg : race_key::FilliesSecondLeg);
        if (w1 == winner && w2 == winner) {
            t.line3Message = msg::ResultLineTripleCrown;
        } else if (w1 == winner) {
            t.line3Message = msg::ResultLineDoubleMissedTriple;
            t.line3Race = (colts ? race_id::ColtsFirstLeg : race_id::FilliesFirstLeg).word();
        } else if (w2 == winner) {
            t.line3Message = msg::ResultLineDoubleMissedTriple;
            t.line3Race = (colts ? race_id::ColtsSecondLeg : race_id::FilliesSecondLeg).word();
        } else {
            t.line3Message = colts ? msg::ResultLineColtsFinalLeg : msg::ResultLineFilliesFinalLeg;
        }
    } else {
        // For other races the beaten horses are ranked by what they have won, to see whether two
        // of them can be named beside the winner.
        RankedList<std::uint32_t> list;
        for (std::uint32_t place = 1; place < 16; ++place) {
            const std::uint32_t horse = resultHorseAt(key, place, ago);
            // An invalid id ends the list of finishers, whereas a public or Oceania horse is
            // merely passed over.
            if (!isValidHorseId(horse)) break;
            if (isPublicOrOceaniaHorse(horse)) continue;
            // G1 wins count in steps of 16777216, so they decide before prize money as long as the
            // stored prize stays below that. Two wins with a prize of 500 give 33554932, which
            // beats one win with a prize of 9000000 at 25777216.
            list.add(horse, countHorseResults(horse, wonG1RaceFilter) * (1u << 24) + horsePrizeMoneyStored(horse));
        }
        list.sortDescending();
        if (list.size() >= 2) {
            t.line3HorseA = list.ids[0];
            t.line3HorseB = list.ids[1];
            t.line3Message = msg::ResultLineBeatProvenRivals;
        } else {
            // With fewer than two horses to name, the line turns to the winner's own record.
            // Exactly one G1 win makes it the first; otherwise a horse that also won the running
            // before, at ago + 1, is a repeat winner; for the rest the number of G1 wins is
            // stored.
            const std::uint32_t n = countHorseResults(winner, wonG1RaceFilter);
            if (n == 1) {
                t.line3Message = msg::ResultLineFirstG1;
            } else if (horseAge(winner) > 3 && raceWinner(plain, ago + 1) == winner) {
                t.line3Message = msg::ResultLineRepeatWin;
            } else {
                t.line3Message = msg::ResultLineG1Count;
                t.line3Count = static_cast<std::uint16_t>(n);
            }
        }
    }
    t.line4Race = kNoRaceId;
    t.line4Farm = kNoFarm;
    const RaceKey next = horseNextRace(winner);
    // A layoff is tested before the next race, so a resting horse is reported as resting even if a
    // next race is set for it. The farm is filled in this branch alone.
    if (isLaidOff(winner)) {
        t.line4Message = msg::ResultLineGoesToRest;
        t.line4Farm = static_cast<std::uint16_t>(horseRestFarm(winner));
    } else if (isMainOrAbroadHorseId(winner) && isRealRaceKey(next)) {
        t.line4Message = msg::ResultLineNextRace;
        t.line4Race = raceOfKey(next).word();
    } else {
        // Without a layoff or a next race, a horse of age 7 gets its own line.
        t.line4Message = horseAge(winner) == 7 ? msg::ResultLineSevenYearOld : msg::ResultLineNoNextRace;
    }
    const std::uint32_t favouritePlace = resultPlaceOf(key, t.favourite, ago);
    // Places count from 0, so the favourite is mentioned from third place (2) down to place 15.
    // For a favourite that won, came second or has no place below 16, the line is switched off
    // with place 16 and kNoMessage.
    if (favouritePlace >= 16 || favouritePlace <= 1) {
        t.line5Place = 16;
        t.line5Message = kNoMessage;
    } else {
        t.line5Place = static_cast<std::uint8_t>(favouritePlace);
        t.line5Message = msg::ResultLineFavouriteBeaten;
    }
    // Stored before the face test because the test reads the field, and the jockey is needed in
    // both branches.
    t.winnerJockey = static_cast<std::uint16_t>(resultJockeyAt(key, 0, ago));
    if (!hasJockeyFace(t.winnerJockey)) {
        t.line6Message = msg::ResultLineJockeyPleased;
    } else {
        const std::int32_t d = resultTimeOffsetAt(key, 1, ago) - resultTimeOffsetAt(key, 0, ago);
        // The gap between the first two falls into three bands: none, 1 to 6, and 7 or more.
        const std::uint32_t band = d <= 0 ? 0 : d <= 6 ? 1 : 2;
        // Twelve consecutive messages, three bands for each of four run classes; higher classes
        // share the last group. Run class 2 with a gap of 4 gives 3 * 2 + 1, the message at offset
        // 7.
        t.line6Message = msg::ResultLinesJockeyQuotes + 3 * std::min(resultRunClassAt(key, 0, ago), 3u) + band;
    }
}

void prepareBigRacePreview(TopicRecord& record) {
    RacePreviewTopic& t = record.racePreview;
    const RaceKey key = t.race;
    t.introMessage = raceOfKey(key) == race_id::Belmont ? msg::OverseasIntroWorldStage : msg::PreviewIntro;
    // The contenders must already be in order: the first is treated as the favourite, the second
    // as the rival.
    const std::uint32_t favourite = t.contenders[0];
    // Must run before the last-run line below, which checks the races stored here so that it can
    // tell whether its race has been named already.
    formLine(summariseForm(favourite, key), msg::PreviewFavouriteFormLines, t.favouriteFormMessage,
             t.favouriteFormRaces);
    t.jockeyLineMessage = msg::PreviewFavouriteJockey;
    const RaceKey last = horseLatestResult(favourite);
    // Without a career race to look back on, the message for a first run is used and no race is
    // named.
    if (isPublicOrOceaniaHorse(favourite) || !isCareerRaceKey(last)) {
        t.lastRunMessage = msg::PreviewFavouriteFirstRunBack;
        t.lastRunRace = kNoRaceId;
    } else {
        const RaceId race = raceOfKey(last);
        t.lastRunRace = race.word();
        // If the form line has named the last race already, a separate variant of each of the
        // three messages is used.
        const bool mentioned = t.favouriteFormRaces[0] == race.word() || t.favouriteFormRaces[1] == race.word();
        const std::uint32_t age = horseAge(favourite);
        // The difference between age and the key's year is the number of seasons back: age 5 and a
        // key of year 4 read last season's result.
        const std::uint32_t place = resultPlaceOf(last, favourite, age - last.year());
        if (place == 0) {
            // Places count from 0: 0 is a win, 1 to 3 a near miss, and 4 or more, fifth or worse,
            // a beaten run.
            t.lastRunMessage = mentioned ? msg::PreviewFavouriteWonLastMentioned : msg::PreviewFavouriteWonLast;
        } else if (place >= 4) {
            t.lastRunMessage = mentioned ? msg::PreviewFavouriteBeatenMentioned : msg::PreviewFavouriteBeaten;
        } else {
            t.lastRunMessage = mentioned ? msg::PreviewFavouriteNearMissMentioned : msg::PreviewFavouriteNearMiss;
        }
    }
    t.favouriteBookedJockey = static_cast<std::uint16_t>(bookedJockey(key, favourite));
    // bookedJockey falls back to the horse's own jockey, so the new-jockey message needs an entry
    // this week with a different rider.
    t.favouriteJockeyMessage = t.favouriteBookedJockey == horseJockey(favourite) ? msg::PreviewFavouriteRegularJockey
                                                                                 : msg::PreviewFavouriteNewJockey;
    t.favouriteJockey = t.favouriteBookedJockey;
    const std::uint32_t rival = t.contenders[1];
    formLine(summariseForm(rival, key), msg::PreviewRivalFormLines, t.rivalFormMessage, t.rivalFormRaces);
    t.rivalBookedJockey = static_cast<std::uint16_t>(bookedJockey(key, rival));
    t.rivalJockeyMessage =
        t.rivalBookedJockey == horseJockey(rival) ? msg::PreviewRivalRegularJockey : msg::PreviewRivalNewJockey;
    t.closingMessage = msg::PreviewClosing;
    // The weights are made signed before the subtraction, since a horse below its ideal weight
    // would otherwise give a huge unsigned value.
    const std::int32_t diff = static_cast<std::int32_t>(horseBodyWeight(favourite)) -
                              static_cast<std::int32_t>(horseIdealBodyWeight(favourite));
    // The bands are symmetric: 6 or more above the ideal is up, 6 or more below is down, and -5 to
    // 5 counts as right.
    t.weightMessage = diff >= 6 ? msg::PreviewWeightUp : diff < -5 ? msg::PreviewWeightDown : msg::PreviewWeightRight;
}

void prepareOverseasResult(TopicRecord& record) {
    OverseasResultTopic& t = record.overseasResult;
    const RaceKey key = t.race;
    const std::uint32_t winner = t.winner;
    storeTotals(t, winner);
    t.introMessage = raceOfKey(key) == race_id::Belmont ? msg::OverseasResultIntroBigRace : msg::OverseasResultIntro;
    // Four consecutive messages, one for each weather value from 0 to 3; higher values use the
    // last.
    t.weatherMessage = msg::OverseasResultWeather + std::min(resultWeather(key, 0), 3u);
    const std::uint32_t margin = resultWinnerMargin(key, 0);
    // Margins of 0 to 4, 5 to 12, 13 to 18 and 19 or more each have a message. marginClass does
    // not rise with the margin: the values are 1, 1, 0 and 2, so it cannot be used as a measure of
    // size.
    if (margin < 5) {
        t.marginMessage = msg::OverseasResultNarrowWin;
        t.marginClass = 1;
    } else if (margin <= 12) {
        t.marginMessage = msg::OverseasResultClearWin;
        t.marginClass = 1;
    } else if (margin <= 18) {
        t.marginMessage = msg::OverseasResultWideWin;
        t.marginClass = 0;
    } else {
        t.marginMessage = msg::OverseasResultRunaway;
        t.marginClass = 2;
    }
    // Finishing places of the favourite (popularity 0) and the second favourite (popularity 1).
    // The value 16 means not found, and the search stops at the first invalid id.
    std::uint32_t i = 16, j = 16;
    for (std::uint32_t p = 0; p < 16; ++p) {
        if (!isValidHorseId(resultHorseAt(key, p, 0))) break;
        const std::uint32_t rank = resultPopularityAt(key, p, 0);
        if (rank == 0 && i == 16) i = p;
        if (rank == 1 && j == 16) j = p;
    }
    // The bound is checked first so that the "not found" value 16 is not looked up as a finishing
    // place.
    const auto homeAt = [&](std::uint32_t p) { return p < 16 && isMainHorseId(resultHorseAt(key, p, 0)); };
    t.favouriteShown = 0;
    // When a main horse was one of the two most popular, a general message is used and no
    // favourite is shown. Otherwise the line depends on how popular the winner was.
    if (homeAt(i) || homeAt(j)) {
        t.favouriteMessage = msg::OverseasResultHomeHorseFavoured;
    } else {
        const std::uint32_t popularity = resultPopularityAt(key, 0, 0);
        t.favouriteShown = 1;
        if (popularity != 0) {
            // The winner was not the favourite, so the line is about the beaten favourite and
            // where it finished.
            t.favouriteHorse = static_cast<std::uint16_t>(resultHorseAt(key, i, 0));
            t.favouritePlace = static_cast<std::uint8_t>(i);
            // If the second favourite won, the favourite's place picks among second, third to
            // fifth, and lower. For a less popular winner there are two messages, split at the
            // same point: i > 4 means sixth or worse.
            if (popularity == 1) {
                t.favouriteMessage = i == 1  ? msg::OverseasResultFavouriteSecond
                                     : i > 4 ? msg::OverseasResultFavouriteBeaten
                                             : msg::OverseasResultFavouritePlaced;
                // Horse and place stay stored, but the flag is cleared because this message is the
                // one for a favourite in second place.
                if (i == 1) t.favouriteShown = 0;
            } else {
                t.favouriteMessage = i > 4 ? msg::OverseasResultFavouriteBigUpset : msg::OverseasResultFavouriteUpset;
            }
        } else {
            // The favourite won, so the same two fields now hold the second favourite and its
            // place, with the same bands: second, third to fifth, lower.
            t.favouriteHorse = static_cast<std::uint16_t>(resultHorseAt(key, j, 0));
            t.favouritePlace = static_cast<std::uint8_t>(j);
            t.favouriteMessage = j == 1  ? msg::OverseasResultSecondFavouriteSecond
                                 : j < 5 ? msg::OverseasResultSecondFavouritePlaced
                                         : msg::OverseasResultSecondFavouriteBeaten;
            if (j == 1) t.favouriteShown = 0;
        }
    }
    // The distance of the lead from OverseasLeadUsDouble is carried over to the story lines, so
    // both groups of messages must keep the same order. A lead outside the range gets the career
    // line.
    t.followUpMessage = t.leadMessage >= msg::OverseasLeadUsDouble && t.leadMessage <= msg::OverseasLeadEuropeSweep
                            ? msg::OverseasResultStoryLines + (t.leadMessage - msg::OverseasLeadUsDouble)
                            : msg::OverseasResultCareerLine;
    const RaceKey next = horseNextRace(winner);
    if (isLaidOff(winner)) {
        t.nextStepMessage = msg::OverseasResultGoesToRest;
    } else if (isMainOrAbroadHorseId(winner) && isRealRaceKey(next)) {
        t.nextStepMessage = msg::OverseasResultNextRace;
    } else {
        t.nextStepMessage = horseAge(winner) == 7 ? msg::OverseasResultSevenYearOld : msg::OverseasResultNoNextRace;
    }
    // Defaults for a race without a main horse; homeHorsePlace is not written in that case, and
    // the cleared flag tells that it does not apply.
    t.homeHorse = static_cast<std::uint16_t>(kNoHorse);
    t.homeHorsePlaceShown = 0;
    t.homeHorseMessage = msg::OverseasResultNoHomeHorse;
    for (std::uint32_t p = 0; p < 16; ++p) {
        const std::uint32_t horse = resultHorseAt(key, p, 0);
        if (!isValidHorseId(horse)) break;
        // Finishers are visited from the winner down and the loop ends at the first main horse, so
        // the best placed one is reported.
        if (!isMainHorseId(horse)) continue;
        t.homeHorse = static_cast<std::uint16_t>(horse);
        t.homeHorsePlace = static_cast<std::uint8_t>(p);
        t.homeHorseMessage = p == 0   ? msg::OverseasResultHomeHorseWon
                             : p == 1 ? msg::OverseasResultHomeHorseSecond
                             : p <= 4 ? msg::OverseasResultHomeHorsePlaced
                                      : msg::OverseasResultHomeHorseBeaten;
        // The place number is flagged for display from third place on; a win and a second place
        // have messages of their own.
        t.homeHorsePlaceShown = p >= 2 ? 1 : 0;
        break;
    }
}

void prepareOverseasPreview(TopicRecord& record) {
    OverseasPreviewTopic& t = record.overseasPreview;
    storeTotals(t, t.horse);
    std::uint32_t scores[17];
    std::uint16_t horses[17];
    const std::uint32_t n = rateRaceEntrants(t.race, scores, horses);
    std::uint32_t found = 0;
    // Takes up to three entrants that are not main horses, in the order rateRaceEntrants returns
    // them.
    for (std::uint32_t i = 0; i < n && found < 3; ++i) {
        if (!isMainHorseId(horses[i])) t.rivals[found++] = horses[i];
    }
    // Unused rival places are filled with kNoHorse, so the three entries are defined even for a
    // small field.
    for (; found < 3; ++found) t.rivals[found] = static_cast<std::uint16_t>(kNoHorse);
    t.introMessage = raceOfKey(t.race) == race_id::Belmont ? msg::OverseasIntroWorldStage : msg::OverseasPreviewIntro;
    t.line1Message = msg::OverseasPreviewPreparation;
    // For leads in the bid range the big-win and overseas-run fields below are not written at all,
    // so for those the record keeps what it held.
    if (t.leadMessage < msg::OverseasPreviewUsTripleBid || t.leadMessage > msg::OverseasPreviewEuropeDoubleBid) {
        std::uint16_t wins[2];
        const std::uint32_t count = racesBy(t.horse, wonGradedRaceFilter, true, false, wins);
        t.bigWinRaces[0] = wins[0];
        t.bigWinRaces[1] = wins[1];
        t.bigWinsMessage = count >= 2 ? msg::OverseasPreviewBigRacesWinner : msg::OverseasPreviewBigRaceWinner;
        const std::uint32_t abroad = countHorseResults(t.horse, overseasRunFilter);
        t.overseasRunsShown = abroad > 0 ? 1 : 0;
        // The coming race is counted as well: two earlier runs abroad give 3. With no earlier run
        // the count is 0, the flag is cleared and the first-trip message is used.
        t.overseasRunCount = static_cast<std::uint8_t>(abroad > 0 ? abroad + 1 : 0);
        t.overseasRunsMessage = abroad > 0 ? msg::OverseasPreviewTripCount : msg::OverseasPreviewFirstTrip;
    }
    std::uint32_t rivalWins = 0;
    // Accepts a win of whatever grade over the rival's whole career, where the big-win test above
    // asks for graded races.
    t.rivalWinRace = firstRaceBy(t.rivals[0], wonRaceFilter, false, &rivalWins);
    t.rivalWinMessage = rivalWins > 0 ? msg::OverseasPreviewRivalWinner : msg::OverseasPreviewRival;
    t.line5Message = msg::OverseasPreviewSecondRival;
    t.line6Message = msg::OverseasPreviewDarkHorse;
    t.line7Message = msg::OverseasPreviewClosing;
}

void prepareRaceReport(TopicRecord& record, std::uint32_t kind) {
    // The two report kinds share one type but have separate places in the record, so the kind
    // decides which one is filled; a value other than kRaceReportA selects reportB.
    RaceReportTopic& t = kind == kRaceReportA ? record.reportA : record.reportB;
    const std::uint32_t winner = t.winner;
    storeTotals(t, winner);
    // Four consecutive messages by the winner's run class, with classes above 3 sharing the last.
    t.runMessage = msg::ReportRunLines + std::min(resultRunClassAt(t.race, 0, 0), 3u);
    t.bigWinRaces[0] = t.bigWinRaces[1] = kNoRaceId;
    t.bigWinFarm = kNoFarm;
    if (isLaidOff(winner)) {
        t.bigWinsMessage = msg::ReportWinsGoesToRest;
    } else if (isPublicOrOceaniaHorse(winner)) {
        t.bigWinsMessage = msg::ReportWinsLocalPride;
    } else {
        std::uint16_t wins[2];
        // The latest result is left out here, so the count covers the wins before the reported
        // race. That is why 0 leads to the first-graded message and 2 to the "after two" one.
        const std::uint32_t n = racesBy(winner, wonGradedRaceFilter, false, false, wins);
        t.bigWinRaces[0] = wins[0];
        t.bigWinRaces[1] = wins[1];
        if (n == 0) {
            // The remaining choices look at the two most important earlier wins: if the first is
            // not G1, the count picks between one and two or more; if it is, the second decides
            // whether two G1 wins are mentioned.
            t.bigWinsMessage = msg::ReportWinsFirstGraded;
        } else if (!isG1Race(RaceId::fromData(wins[0]))) {
            t.bigWinsMessage = n >= 2 ? msg::ReportWinsGradedAfterTwo : msg::ReportWinsGradedAfterOne;
        } else {
            t.bigWinsMessage =
                n >= 2 && isG1Race(RaceId::fromData(wins[1])) ? msg::ReportWinsG1AfterTwoG1 : msg::ReportWinsG1Winner;
        }
    }
    // The tests below run from strongest to weakest claim: layoff, national record, odd ability
    // value, next race, then the age. An earlier one hides the later ones, so a record winner is
    // not asked for its next race.
    const RaceKey next = horseNextRace(winner);
    if (isLaidOff(winner)) {
        t.nextStepMessage = horseAge(winner) == 7 ? msg::ReportNextSevenYearOldRest : msg::ReportNextRestThenBigRace;
    } else if (setsNationalRecord(t.race, winner, 0)) {
        // Popularity counts from 0, so values below 3 are the three most popular runners.
        t.nextStepMessage = resultPopularityAt(t.race, 0, 0) < 3 ? msg::ReportNextNationalRecordFavourite
                                                                 : msg::ReportNextNationalRecord;
    } else if (horseAbility(winner) % 2 == 1) {
        // The parity of the ability value serves as the choice here, so a horse keeps the same
        // outcome while that value is unchanged, even when it has a next race.
        t.nextStepMessage = msg::ReportNextUntested;
    } else if (isMainOrAbroadHorseId(winner) && isRealRaceKey(next)) {
        t.nextStepMessage = msg::ReportNextRace;
    } else {
        t.nextStepMessage = horseAge(winner) == 7 ? msg::ReportNextSevenYearOld : msg::ReportNextUndecided;
    }
}

// ---- The other kinds ----

void prepareSeriesWinner(TopicRecord& record) {
    SeriesWinnerTopic& t = record.seriesWinner;
    std::uint32_t starts = 0, wins = 0;
    // Starts and wins are counted directly from the career chain, so unlike storeTotals this
    // always writes both fields.
    walkCareerChain(t.horse, false, [&](const CareerResult& r) {
        ++starts;
        if (r.place == 0) ++wins;
        return true;
    });
    t.starts = static_cast<std::uint8_t>(starts);
    t.wins = static_cast<std::uint8_t>(wins);
    std::uint32_t n = 0;
    // Both searches are limited to this season. An overseas G1 win ends the function at once; a
    // home turf G1 win is asked for after that, and without either no race is named.
    std::uint16_t race = firstRaceBy(t.horse, wonOverseasG1Filter, true, &n);
    if (n > 0) {
        t.lineMessage = msg::SeriesWinnerOverseasG1;
        t.bestRace = race;
        return;
    }
    race = firstRaceBy(t.horse, wonHomeTurfG1Filter, true, &n);
    t.lineMessage = n > 0 ? msg::SeriesWinnerTurfG1 : msg::SeriesWinnerConsistent;
    t.bestRace = n > 0 ? race : kNoRaceId;
}

void prepareRookieJockeys(TopicRecord& record) {
    RookieJockeyTopic& t = record.rookieJockeys;
    // Region 0 is taken in week 1 of month 0 and region 1 at all other times; jockeys of the other
    // region are passed over.
    const std::uint32_t region = currentMonth() == 0 && currentWeek() == 1 ? 0 : 1;
    std::uint32_t found = 0;
    for (std::uint32_t slot = 0; slot < 4 && found < 2; ++slot) {
        const std::uint32_t jockey = rookieJockeySlot(slot);
        if (!isValidJockeyId(jockey) || jockeyRegion(jockey) != region) continue;
        // The sum of three grades and three riding skills splits the messages at 10: values of 1,
        // 2, 1, 2, 1 and 2 add up to 9 and give the raw line, one point more gives the skilled
        // line.
        const std::uint32_t skill = jockeyFrontGrade(jockey) + jockeyMiddleGrade(jockey) + jockeyRearGrade(jockey) +
                                    jockeyRidingSkill1(jockey) + jockeyRidingSkill2(jockey) +
                                    jockeyRidingSkill3(jockey);
        if (found == 0) {
            t.firstJockey = static_cast<std::uint16_t>(jockey);
            t.firstLineMessage = skill < 10 ? msg::RookieJockeyRaw : msg::RookieJockeySkilled;
        } else {
            t.secondJockey = static_cast<std::uint16_t>(jockey);
            t.secondLineMessage = skill < 10 ? msg::RookieJockeySecondRaw : msg::RookieJockeySecondSkilled;
        }
        // Counts the jockeys accepted, not the slots visited, so an empty slot does not use up the
        // first place. If fewer than two are found, the fields of the missing ones are not
        // written.
        ++found;
    }
}

void prepareYoungHorses(TopicRecord& record) {
    YoungHorseTopic& t = record.youngHorses;
    // The two dams are used to find this year's big-race winners born of the same mares.
    const std::uint32_t a = horseDam(t.horses[0]);
    const std::uint32_t b = horseDam(t.horses[1]);
    std::uint32_t horse = kNoHorse;
    const RaceId raceA = bestBigRace([&](std::uint32_t w) { return horseDam(w) == a; }, horse);
    t.siblingA = static_cast<std::uint16_t>(horse);
    t.siblingARace = raceA.word();
    // Winners from the first dam are excluded, so if both young horses share a dam the second
    // sibling stays kNoHorse instead of repeating the first. bestBigRace resets horse on entry,
    // which makes reusing the variable possible.
    bestBigRace([&](std::uint32_t w) { return horseDam(w) != a && horseDam(w) == b; }, horse);
    t.siblingB = static_cast<std::uint16_t>(horse);
}

namespace {

void familyWin(FamilyWinTopic& t, std::uint32_t dam) {
    std::uint32_t horse = kNoHorse;
    // Without a matching winner, the horse becomes kNoHorse and the race the word for no race.
    const RaceId race = bestBigRace([&](std::uint32_t w) { return horseDam(w) == dam; }, horse);
    t.horse = static_cast<std::uint16_t>(horse);
    t.race = race.word();
}

}  // namespace

void prepareYearlingSaleTopSale(TopicRecord& record) {
    // The first id of the topic list is a pony here, so its dam has to be looked up; the list must
    // be filled before this call.
    familyWin(record.yearlingSale, ponyDam(static_cast<std::uint16_t>(topicListId(0))));
}

void prepareMareAuctionTopSale(TopicRecord& record) {
    // Here the list holds the mare herself, so her id is used as the dam directly.
    familyWin(record.mareAuction, static_cast<std::uint16_t>(topicListId(0)));
}

void prepareFeaturedSire(TopicRecord& record) {
    FeaturedSireTopic& t = record.featuredSire;
    std::uint32_t active = 0, wins = 0;
    // Goes through the main horses, retired ones included. Retirement affects the active count
    // alone: wins of a horse that retired this year still go into winsThisYear.
    for (std::uint32_t horse = 0; horse < kMainHorseCount; ++horse) {
        if (horseSire(horse) != t.sire) continue;
        if (isHorseRetired(horse) == 0) ++active;
        const std::uint32_t age = horseAge(horse);
        walkCareerChain(horse, false, [&](const CareerResult& r) {
            // A key's year equals the horse's age for this season, so the first result of another
            // year ends the walk. This relies on the chain giving this season's results before
            // older ones.
            if (r.key.year() != age) return false;
            if (r.place == 0) ++wins;
            return true;
        });
    }
    t.activeOffspring = static_cast<std::uint16_t>(active);
    t.winsThisYear = static_cast<std::uint16_t>(wins);
    // The sire's first main win decides whether there is a race to speak of. If there is,
    // offspring that won big races this year are looked for, and the sire's own record is the
    // fallback; if not, the steady line is used without that search.
    if (isValidRaceNameId(sireMainWin(t.sire, 0))) {
        std::uint32_t horse = kNoHorse;
        const RaceId race = bestBigRace([&](std::uint32_t w) { return horseSire(w) == t.sire; }, horse);
        t.bestHorse = static_cast<std::uint16_t>(horse);
        t.bestRace = race.word();
        t.lineMessage = race != kNoRace ? msg::FeaturedSireOffspringWon : msg::FeaturedSireRaceWinner;
    } else {
        t.lineMessage = msg::FeaturedSireSteady;
        t.bestRace = kNoRaceId;
        t.bestHorse = static_cast<std::uint16_t>(kNoHorse);
    }
}

void prepareStarInjury(TopicRecord& record) {
    StarInjuryTopic& t = record.starInjury;
    // The horse is taken from horseOfTheWeek and not from the record, so that choice must be made
    // before this runs.
    const std::uint32_t horse = horseOfTheWeek();
    t.line1Message = msg::StarInjuryLayoff;
    const std::uint32_t a = horseAge(horse);
    // Counts 48 weeks a year and 4 a month, plus the weeks at pasture. Age 7 in month 11, week 3
    // gives 288 + 44 + 3 = 335, still young enough; two weeks at pasture make it 337, past the
    // limit of 336. Age 0 is kept from wrapping.
    const std::uint32_t weeks =
        (a > 0 ? a - 1 : 0) * 48 + currentMonth() * 4 + currentWeek() + horseWeeksAtPasture(horse);
    t.ageMessage = weeks <= 336 ? msg::StarInjuryYoungEnough : msg::StarInjuryMayRetire;
    t.bigWinRace = kNoRaceId;
    t.bigWinCountShown = 0;
    const std::uint32_t overseas = countHorseResults(horse, wonOverseasG1Filter);
    // Two or more overseas G1 wins outrank everything and return early. Exactly one is weaker than
    // either full series, so it is tested again after those.
    if (overseas > 1) {
        t.bigWinsMessage = msg::StarInjuryOverseasG1Wins;
        t.bigWinCount = static_cast<std::uint8_t>(overseas);
        t.bigWinCountShown = 1;
        return;
    }
    const std::uint32_t set = bigRaceWinSet(horse, true);
    // Bits 0 to 2 of the set stand for the one series and bits 3 to 5 for the other; all three
    // bits of a group must be set.
    if ((set & 7u) == 7u) {
        t.bigWinsMessage = msg::StarInjuryTripleCrown;
    } else if ((set & 0x38u) == 0x38u) {
        t.bigWinsMessage = msg::StarInjuryTripleTiara;
    } else if (overseas == 1) {
        t.bigWinsMessage = msg::StarInjuryOverseasG1;
    } else {
        std::uint32_t m = 0;
        const std::uint16_t first = firstRaceBy(horse, wonHomeG1Filter, false, &m);
        // The count is shown from two home G1 wins on. With one the race itself is named, and with
        // none no race is given.
        if (m > 1) {
            t.bigWinsMessage = msg::StarInjuryG1Wins;
            t.bigWinCount = static_cast<std::uint8_t>(m);
            t.bigWinCountShown = 1;
        } else {
            t.bigWinsMessage = msg::StarInjuryRaceWinner;
            t.bigWinRace = m == 1 ? first : kNoRaceId;
        }
    }
}

void prepareJockeyMilestone(TopicRecord& record) {
    JockeyMilestoneTopic& t = record.jockeyMilestone;
    // The wins total already includes last week. The function goes back through that week's races,
    // taking off one win at a time, until the total is a multiple of 100. With 201 wins, the first
    // win met lowers it to 200, and the next one met is the milestone.
    std::uint32_t w = jockeyCareerWins(t.jockey);
    std::uint32_t month = 0, week = 0;
    weekFromNow(-1, &month, &week);
    // Week 3 of month 11 is the last of the year, so when it was last week the season has changed
    // since and its results lie one season back.
    const std::uint32_t ago = month == 11 && week == 3 ? 1 : 0;
    t.lineMessage = msg::JockeyMilestoneLine;
    std::vector<RaceKey> keys;
    // The order of the keys decides which win is taken off first, so it must run from the latest
    // race to the earliest. The loops count down for this reason, and the form "x-- > 0" lets an
    // unsigned counter stop after 0.
    for (std::uint32_t day = 2; day-- > 0;) {
        for (std::uint32_t number = 7; number-- > 0;) {
            for (std::uint32_t area = 3; area-- > 0;) keys.push_back(raceKeyAt(area, month, week, day, number));
        }
    }
    keys.push_back(raceKeyAt(5, month, week, 0, 0));
    for (std::uint32_t area = 5; area-- > 3;) {
        for (std::uint32_t number = 14; number-- > 0;) keys.push_back(raceKeyAt(area, month, week, 0, number));
    }
    RaceKey last = kNoRaceKey;
    for (const RaceKey key : keys) {
        // Some combinations of area, day and number have no race and are skipped, so they cannot
        // become the fallback either.
        if (key == kNoRaceKey) continue;
        last = key;
        // An entry counts as a win if the jockey matches and a valid horse is stored as the
        // winner.
        if (resultJockeyAt(key, 0, ago) != t.jockey || !isValidHorseId(resultHorseAt(key, 0, ago))) continue;
        if (w % 100 == 0) {
            t.milestoneRace = raceOfKey(key).word();
            return;
        }
        if (w > 0) --w;
    }
    // If no win brought the total to a multiple of 100, the last existing key visited is used, or
    // the word for no race if there was none.
    t.milestoneRace = raceOfKey(last).word();
}

namespace {

// The first line by the horse's G1 wins: messages[0] with its first overseas G1 win,
// messages[1] with its first home G1 win, messages[2] with neither.
void g1FirstLine(HorseTrioTopic& t, std::uint32_t horse, bool thisSeason, const MessageNumber (&messages)[3]) {
    std::uint32_t n = 0;
    const std::uint16_t abroad = firstRaceBy(horse, wonOverseasG1Filter, thisSeason, &n);
    if (n > 0) {
        t.firstLineMessage = messages[0];
        t.firstLineRace = abroad;
        return;
    }
    const std::uint16_t home = firstRaceBy(horse, wonHomeG1Filter, thisSeason, &n);
    t.firstLineMessage = n > 0 ? messages[1] : messages[2];
    // The race is written on a win alone, so the caller has to set it to kNoRaceId first, as
    // prepareLeadingHorses does.
    if (n > 0) t.firstLineRace = home;
}

}  // namespace

void prepareLeadingHorses(TopicRecord& record) {
    HorseTrioTopic& t = record.horseTrio;
    const std::uint32_t m = currentMonth(), w = currentWeek();
    const std::uint32_t h0 = t.horses[0], h1 = t.horses[1];
    t.firstLineCountShown = 0;
    // These defaults are written at all times, but the messages are chosen in four windows only:
    // from week 2 of month 1, up to week 1 of month 2, from week 2 of month 7 and up to week 1 of
    // month 8. Outside them the two message fields stay as they were.
    t.firstLineRace = kNoRaceId;
    std::uint32_t n = 0;
    if (m == 1 && w >= 2) {
        // The series are tested in the season when the horse's age value was 4, which may lie
        // years back, because this window looks at the whole career.
        const std::uint32_t y = classicYearsAgo(h0);
        if (wonSeries(h0, kColtLegs, y)) {
            t.firstLineMessage = msg::LeadingWinterTripleCrown;
        } else if (wonSeries(h0, kFillyLegs, y)) {
            t.firstLineMessage = msg::LeadingWinterTripleTiara;
        } else if (countHorseResults(h0, wonOverseasG1Filter) > 0) {
            t.firstLineMessage = msg::LeadingWinterOverseasG1;
        } else if ((n = countHorseResults(h0, wonHomeG1Filter)) > 1) {
            // The count was stored in n by the condition above. A single home G1 win does not
            // reach this branch and gets the improving line.
            t.firstLineMessage = msg::LeadingWinterG1Wins;
            t.firstLineCount = static_cast<std::uint16_t>(n);
            t.firstLineCountShown = 1;
        } else {
            t.firstLineMessage = msg::LeadingWinterImproving;
        }
        t.secondLineMessage = countHorseResults(h1, wonHomeG1Filter) > 0 ? msg::LeadingWinterSecondG1Winner
                                                                         : msg::LeadingWinterSecondChallenger;
    } else if (m == 2 && w <= 1) {
        // One G1 win is enough here, while other graded wins need at least two before they are
        // counted in the line.
        if (countHorseResults(h0, wonG1RaceFilter) > 0) {
            t.firstLineMessage = msg::LeadingSpringG1Winner;
        } else if ((n = countHorseResults(h0, wonGradedRaceFilter)) >= 2) {
            t.firstLineMessage = msg::LeadingSpringGradedWins;
            t.firstLineCount = static_cast<std::uint16_t>(n);
            t.firstLineCountShown = 1;
        } else {
            t.firstLineMessage = msg::LeadingSpringConsistent;
        }
        t.secondLineMessage = countHorseResults(h1, wonGradedRaceFilter) > 0 ? msg::LeadingSpringSecondGradedWinner
                                                                             : msg::LeadingSpringSecondImproving;
    } else if (m == 7 && w >= 2) {
        // The first horse is judged by this season's wins, but the second by its whole career.
        g1FirstLine(t, h0, true,
                    {msg::LeadingSummerOverseasG1ThisYear, msg::LeadingSummerG1ThisYear, msg::LeadingSummerConsistent});
        t.secondLineMessage = countHorseResults(h1, wonG1RaceFilter) > 0 ? msg::LeadingSummerSecondG1Winner
                                                                         : msg::LeadingSummerSecondInForm;
    } else if (m == 8 && w <= 1) {
        // The final legs are not asked for: two legs won this season are enough. Otherwise G1 wins
        // from the whole career decide.
        if (wonRaceYearsAgo(h0, race_key::ColtsFirstLeg, 0) && wonRaceYearsAgo(h0, race_key::ColtsSecondLeg, 0)) {
            t.firstLineMessage = msg::LeadingAutumnColtsDouble;
        } else if (wonRaceYearsAgo(h0, race_key::FilliesFirstLeg, 0) &&
                   wonRaceYearsAgo(h0, race_key::FilliesSecondLeg, 0)) {
            t.firstLineMessage = msg::LeadingAutumnFilliesDouble;
        } else {
            g1FirstLine(t, h0, false,
                        {msg::LeadingAutumnOverseasG1Winner, msg::LeadingAutumnG1Winner, msg::LeadingAutumnProspect});
        }
        t.secondLineMessage = countHorseResults(h1, wonG1RaceFilter) > 0 ? msg::LeadingAutumnSecondG1Winner
                                                                         : msg::LeadingAutumnSecondChallenger;
    }
}

void prepareOverseasStars(TopicRecord& record) {
    OverseasTrioTopic& t = record.overseasTrio;
    // In other months the function returns before it writes anything.
    if (currentMonth() != 7) return;
    const std::uint32_t h0 = t.horses[0], h1 = t.horses[1];
    t.firstLineRace = kNoRaceId;
    t.firstLineCountShown = 0;
    std::uint32_t n = 0;
    // This season's overseas G1 wins are gathered once and serve both week branches below.
    const std::uint16_t first = firstRaceBy(h0, wonOverseasG1Filter, true, &n);
    std::uint32_t n1 = 0;
    if (currentWeek() == 1) {
        // The named series are tested before the plain count, since a horse that won them would
        // otherwise be reported merely by its number of overseas G1 wins.
        if (wonRaceYearsAgo(h0, race_key::KentuckyDerby, 0) && wonRaceYearsAgo(h0, race_key::Preakness, 0) &&
            wonRaceYearsAgo(h0, race_key::Belmont, 0)) {
            t.firstLineMessage = msg::OverseasStarUsTripleCrown;
        } else if (wonRaceYearsAgo(h0, race_key::EpsomDerby, 0) && wonRaceYearsAgo(h0, race_key::KingGeorge, 0)) {
            t.firstLineMessage = msg::OverseasStarEuropeDouble;
        } else if (n >= 2) {
            t.firstLineMessage = msg::OverseasStarOverseasG1Wins;
            t.firstLineRace = first;
            t.firstLineCount = static_cast<std::uint8_t>(n);
            t.firstLineCountShown = 1;
        } else {
            t.firstLineMessage = n == 1 ? msg::OverseasStarBigRaceWin : msg::OverseasStarNoticed;
            if (n == 1) t.firstLineRace = first;
        }
        // In week 1 the second horse's whole career counts; from week 2 on the same search is
        // limited to this season.
        t.secondLineRace = firstRaceBy(h1, wonG1RaceFilter, false, &n1);
        t.secondLineMessage = n1 > 0 ? msg::OverseasStarOthersRaceWinner : msg::OverseasStarOthersTalented;
    } else if (currentWeek() >= 2) {
        if (n >= 2) {
            t.firstLineMessage = msg::OverseasStarLateG1Wins;
            t.firstLineRace = first;
            t.firstLineCount = static_cast<std::uint8_t>(n);
            t.firstLineCountShown = 1;
        } else {
            t.firstLineMessage = n == 1 ? msg::OverseasStarLateBigRaceWin : msg::OverseasStarLateNoticed;
            if (n == 1) t.firstLineRace = first;
        }
        t.secondLineRace = firstRaceBy(h1, wonG1RaceFilter, true, &n1);
        t.secondLineMessage = n1 > 0 ? msg::OverseasStarLateOthersRaceWinner : msg::OverseasStarLateOthersPromising;
    }
}

void prepareForeignSires(TopicRecord& record) {
    SireTrioTopic& t = record.foreignSires;
    bool has1372 = false, has1371 = false;
    // The four main wins are searched for two particular race names wherever they stand, and 1372
    // takes precedence if both are there. The weaker tests on the first and second sire look at
    // the first main win alone.
    for (std::uint32_t i = 0; i < 4; ++i) {
        has1372 = has1372 || sireMainWin(t.sires[0], i) == 1372;
        has1371 = has1371 || sireMainWin(t.sires[0], i) == 1371;
    }
    t.firstLineMessage = has1372                                         ? msg::ForeignSireWonWorldsBest
                         : has1371                                       ? msg::ForeignSireWonEuropeanRace
                         : isValidRaceNameId(sireMainWin(t.sires[0], 0)) ? msg::ForeignSireWonBigRace
                                                                         : msg::ForeignSireWellBred;
    t.secondLineMessage = isValidRaceNameId(sireMainWin(t.sires[1], 0)) ? msg::ForeignSiresOthersProven
                                                                        : msg::ForeignSiresOthersPromising;
}

void prepareJockeyRanking(TopicRecord& record) {
    // The leader's G1 wins are those of the whole career, and one is enough.
    record.jockeyRanking.lineMessage = jockeyCareerG1Wins(record.jockeyRanking.jockeys[0]) > 0
                                           ? msg::JockeyRankingLeaderG1Winner
                                           : msg::JockeyRankingLeaderNoG1;
}

namespace {

void tallyRankedHorses(HorseRankingTopic& t, const std::uint16_t* horses) {
    // Reads ten ids from the pointer. The horses are passed separately because the vote takes them
    // from the topic list and not from the record.
    for (std::uint32_t i = 0; i < 10; ++i) {
        CareerTally tally;
        tallyHorseCareer(horses[i], tally);
        t.prizeThisYear[i] = tally.prizeThisYear;
        std::copy(std::begin(tally.placesThisYear), std::end(tally.placesThisYear), t.placesThisYear[i]);
        if (i == 0) {
            t.leaderCareerWins = tally.careerPlaces[0];
            // Career starts are the sum of the four place counters, which must therefore cover
            // every start between them: 5, 3, 2 and 4 give 14.
            t.leaderCareerStarts = static_cast<std::uint16_t>(tally.careerPlaces[0] + tally.careerPlaces[1] +
                                                              tally.careerPlaces[2] + tally.careerPlaces[3]);
            t.leaderCareerG1Wins = tally.careerG1Wins;
        }
    }
}

// The leader line of kinds 22 and 25 from the first horse: m0 the colts' series, m0 + 1 the
// fillies', m0 + 2 overseas G1 wins, m0 + 3 home G1 wins, m0 + 4 nothing of these.
void leaderLine(HorseRankingTopic& t, std::uint32_t horse, MessageNumber m0, bool thisSeason) {
    t.leaderRace = kNoRaceId;
    t.leaderRaceCountShown = 0;
    // For the current season both series are tested in this year's results; otherwise in the
    // season when the horse's age value was 4.
    const std::uint32_t y = thisSeason ? 0 : classicYearsAgo(horse);
    // The conditions below fill race and n through the comma operator before testing n, so the
    // home search runs only when the overseas one found nothing.
    std::uint32_t n = 0;
    std::uint16_t race = kNoRaceId;
    if (wonSeries(horse, kColtLegs, y)) {
        t.leaderLineMessage = m0;
    } else if (wonSeries(horse, kFillyLegs, y)) {
        t.leaderLineMessage = m0 + 1;
    } else if ((race = firstRaceBy(horse, wonOverseasG1Filter, thisSeason, &n)), n > 0) {
        t.leaderLineMessage = m0 + 2;
    } else if ((race = firstRaceBy(horse, wonHomeG1Filter, thisSeason, &n)), n > 0) {
        t.leaderLineMessage = m0 + 3;
    } else {
        t.leaderLineMessage = m0 + 4;
        return;
    }
    // The two series lines name no race. The last line has returned already, so this leaves the
    // two G1 lines, which store the most important race and the number of wins.
    if (t.leaderLineMessage >= m0 + 2) {
        t.leaderRace = race;
        t.leaderRaceCount = static_cast<std::uint8_t>(n);
        t.leaderRaceCountShown = 1;
    }
}

// Kinds 21 and 24: the leader's wins this year and the best horse of each owner.
void ownerTally(OwnerRankingTopic& t, std::vector<std::uint32_t>* leaderHorses) {
    t.leaderWinsThisYear = 0;
    // Starting at 0 with a strict comparison means that a horse without earnings is not chosen,
    // and on equal earnings the lower id stays.
    std::uint32_t best[10] = {};
    for (std::uint32_t i = 0; i < 10; ++i) t.bestHorses[i] = static_cast<std::uint16_t>(kNoHorse);
    for (std::uint32_t horse = 0; horse < kMainHorseCount; ++horse) {
        if (isHorseAtStud(horse) != 0) continue;
        const std::uint32_t owner = horseOwner(horse);
        // Horses of owners outside the ten listed are skipped; the position found is also the
        // index into best and bestHorses.
        const std::uint16_t* at = std::find(t.owners, t.owners + 10, static_cast<std::uint16_t>(owner));
        if (at == t.owners + 10) continue;
        const auto i = static_cast<std::uint32_t>(at - t.owners);
        if (i == 0) {
            // The counters start fresh for each horse, and places[0], its wins, is added to the
            // leader's total. The null pointers leave out the other figures.
            std::uint8_t places[4] = {};
            tallyHorseResultsThisYear(horse, places, nullptr, nullptr, nullptr, nullptr);
            t.leaderWinsThisYear = static_cast<std::uint16_t>(t.leaderWinsThisYear + places[0]);
            // Collects the leader's horses for prepareOwnerPrizeRanking; prepareOwnerRanking
            // passes null because it has no use for them.
            if (leaderHorses != nullptr) leaderHorses->push_back(horse);
        }
        const std::uint32_t earnings = horseEarningsThisYear(horse);
        if (earnings > best[i]) {
            best[i] = earnings;
            t.bestHorses[i] = static_cast<std::uint16_t>(horse);
        }
    }
}

}  // namespace

void prepareHorseRanking(TopicRecord& record) { tallyRankedHorses(record.horseRanking, record.horseRanking.horses); }

void prepareOwnerRanking(TopicRecord& record) { ownerTally(record.ownerRanking, nullptr); }

void prepareGrandPrixVote(TopicRecord& record) {
    std::uint16_t horses[10];
    // The voted horses stand in the topic list, so it must hold ten ids before this runs.
    for (std::uint32_t i = 0; i < 10; ++i) horses[i] = static_cast<std::uint16_t>(topicListId(i));
    tallyRankedHorses(record.grandPrixVote, horses);
    // Judges the leader by the whole career, unlike prepareEarningsRanking, which asks for this
    // season.
    leaderLine(record.grandPrixVote, horses[0], msg::GrandPrixVoteLeaderLines, false);
}

void prepareJockeyWinsRanking(TopicRecord& record) {
    JockeyWinsRankingTopic& t = record.jockeyWinsRanking;
    t.lineRace = kNoRaceId;
    t.lineCountShown = 0;
    std::uint32_t mask = 0;
    const std::uint32_t n = bigRaceJockeyWins(t.jockeys[0], mask);
    t.lineCount = static_cast<std::uint8_t>(n);
    // Bit i of the mask belongs to bigRaceKey(i), as the loop below shows. The first test needs
    // bits 2 and 7 together, the second bits 1 and 6.
    if ((mask & 0x84u) == 0x84u) {
        t.lineMessage = msg::JockeyWinsLeaderColtsDouble;
    } else if ((mask & 0x42u) == 0x42u) {
        t.lineMessage = msg::JockeyWinsLeaderFilliesDouble;
    } else if (n >= 2) {
        t.lineMessage = msg::JockeyWinsLeaderBigRaces;
        t.lineCountShown = 1;
    } else if (n == 1) {
        t.lineMessage = msg::JockeyWinsLeaderBigRace;
        // With a single win, the set bit leads back to the race. The shift requires
        // kBigRaceKeyCount to be no more than 32.
        for (std::uint32_t i = 0; i < kBigRaceKeyCount; ++i) {
            if ((mask & (1u << i)) != 0) t.lineRace = raceOfKey(bigRaceKey(i)).word();
        }
    } else {
        t.lineMessage = msg::JockeyWinsLeaderSteady;
    }
}

void prepareOwnerPrizeRanking(TopicRecord& record) {
    OwnerRankingTopic& t = record.ownerPrizeRanking;
    std::vector<std::uint32_t> horses;
    // Must run before the search at the end, because it fills the list of the leading owner's
    // horses.
    ownerTally(t, &horses);
    t.leaderLineHorse = static_cast<std::uint16_t>(kNoHorse);
    t.leaderLineRace = kNoRaceId;
    // The id is checked first, since a leg not yet run may have no valid winner whose owner could
    // be read.
    const auto owned = [&](std::uint32_t horse) { return isValidHorseId(horse) && horseOwner(horse) == t.owners[0]; };
    const std::uint32_t filly = thisYearsWinner(race_key::FilliesFirstLeg);
    const std::uint32_t colt = thisYearsWinner(race_key::ColtsFirstLeg);
    // The same horse must have won all three fillies' legs, so checking the owner of the first
    // winner is enough. For the colts below two legs suffice. Both cases return early and leave
    // the race empty.
    if (owned(filly) && thisYearsWinner(race_key::FilliesSecondLeg) == filly &&
        thisYearsWinner(race_key::FilliesFinalLeg) == filly) {
        t.leaderLineMessage = msg::OwnerPrizeLeaderTripleTiara;
        t.leaderLineHorse = static_cast<std::uint16_t>(filly);
        return;
    }
    if (owned(colt) && thisYearsWinner(race_key::ColtsSecondLeg) == colt) {
        t.leaderLineMessage = msg::OwnerPrizeLeaderColtsDouble;
        t.leaderLineHorse = static_cast<std::uint16_t>(colt);
        return;
    }
    std::uint32_t bestRank = kNoPriorityRank;
    for (const std::uint32_t horse : horses) {
        std::uint32_t n = 0;
        const std::uint16_t race = firstRaceBy(horse, wonG1RaceFilter, true, &n);
        if (n == 0) continue;
        const std::uint32_t rank = racePriorityRankOf(RaceId::fromData(race));
        // Unlike in bestBigRace, an equal rank is accepted: the later horse replaces the earlier
        // one, and a G1 race whose rank is no better than kNoPriorityRank can still be chosen.
        if (rank <= bestRank) {
            bestRank = rank;
            t.leaderLineHorse = static_cast<std::uint16_t>(horse);
            t.leaderLineRace = race;
        }
    }
    t.leaderLineMessage = t.leaderLineRace != kNoRaceId ? msg::OwnerPrizeLeaderBigRace : msg::OwnerPrizeLeaderSteady;
}

void prepareEarningsRanking(TopicRecord& record) {
    HorseRankingTopic& t = record.horseOfTheYear;
    tallyRankedHorses(t, t.horses);
    // The series and G1 wins of the leader are taken from this season alone.
    leaderLine(t, t.horses[0], msg::HorseOfTheYearLeaderLines, true);
}

void prepareTopicDetails(TopicRecord& record, std::uint32_t kind) {
    switch (kind) {
        case kBigRaceResult: prepareBigRaceResult(record); return;
        case kBigRacePreview: prepareBigRacePreview(record); return;
        case kOverseasRaceResult: prepareOverseasResult(record); return;
        case kOverseasRacePreview: prepareOverseasPreview(record); return;
        // Both report kinds use one function, which needs the kind to find its place in the
        // record.
        case kRaceReportA:
        case kRaceReportB: prepareRaceReport(record, kind); return;
        case kSeriesWinner: prepareSeriesWinner(record); return;
        case kRookieJockeys: prepareRookieJockeys(record); return;
        case kYoungHorsesFromTopMares: prepareYoungHorses(record); return;
        case kYearlingSaleTopSale: prepareYearlingSaleTopSale(record); return;
        case kMareAuctionTopSale: prepareMareAuctionTopSale(record); return;
        case kFeaturedSire: prepareFeaturedSire(record); return;
        case kStarHorseInjury: prepareStarInjury(record); return;
        case kJockeyMilestone: prepareJockeyMilestone(record); return;
        case kLeadingHorsesByDistance: prepareLeadingHorses(record); return;
        case kOverseasStarHorses: prepareOverseasStars(record); return;
        case kForeignSires: prepareForeignSires(record); return;
        case kJockeyRanking: prepareJockeyRanking(record); return;
        case kHorseRanking: prepareHorseRanking(record); return;
        case kOwnerRanking: prepareOwnerRanking(record); return;
        case kGrandPrixVote: prepareGrandPrixVote(record); return;
        case kJockeyWinsRanking: prepareJockeyWinsRanking(record); return;
        case kOwnerPrizeRanking: prepareOwnerPrizeRanking(record); return;
        case kHorseOfTheYearRace: prepareEarningsRanking(record); return;
        case kNewYearFortune: prepareFortune(record); return;
        // Kinds without details of this sort leave the record unchanged.
        default: return;
    }
}

}  // namespace qv
