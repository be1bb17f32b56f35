// The rules several weeks share, the race-topic families and the tests and lists the
// quarters' rules have in common.
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "MessageIds.h"
#include "engine/Random.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"
#include "news/rules/LineChoosers.h"
#include "news/rules/RankedList.h"
#include "news/rules/TopicRules.h"
#include "news/rules/WeekSchedule.h"
#include "programme/world/RaceData.h"
#include "programme/world/RacePriorities.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace qv {

// --- Shared rules -----------------------------------------------------------------------------

std::int32_t topicAlwaysTrue(TopicRecord&) { return 1; }

std::int32_t injuredStarRule(TopicRecord& record) {
    const std::uint32_t horse = horseOfTheWeek();
    // Without a valid horse the rule answers 0 before it has written anything to the record.
    if (!isValidHorseId(horse)) return 0;
    CareerTally tally;
    tallyHorseCareer(horse, tally);
    StarInjuryTopic& slot = record.starInjury;
    slot.prizeThisYear = tally.prizeThisYear;
    std::copy(tally.placesThisYear, tally.placesThisYear + 4, slot.placesThisYear);
    slot.careerWins = tally.careerPlaces[0];
    const std::uint32_t starts =
        tally.careerPlaces[0] + tally.careerPlaces[1] + tally.careerPlaces[2] + tally.careerPlaces[3];
    slot.careerStarts = static_cast<std::uint16_t>(starts);
    // The rate is in thousandths, rounded down, and the test for no starts avoids a division by
    // zero.
    slot.topTwoRate =
        static_cast<std::uint16_t>(starts == 0 ? 0 : (tally.careerPlaces[0] + tally.careerPlaces[1]) * 1000u / starts);
    slot.careerG1Wins = tally.careerG1Wins;
    slot.titleMessage = msg::StarInjuryTitle;
    slot.leadMessage = msg::StarInjuryLead;
    return 1;
}

// Whole hundreds are compared, so wins made since the mark was passed do not matter. The first
// hundred counts, then each multiple of 500: 142, 523 and 1042 pass, while 250 and 650 do not.
bool isReportedWinMilestone(std::uint32_t wins) {
    // A mark without the wins behind it (fewer than 100) is no milestone.
    return wins >= 100 && (wins / 100 == 1 || wins % 500 < 100);
}

std::int32_t jockeyMilestoneRule(TopicRecord& record) {
    std::uint32_t bestKey = 0;
    std::uint32_t best = kNoJockey;
    for (std::uint32_t id = 0; id < kMainJockeyCount; ++id) {
        if (isJockeyRetired(id) != 0 || hasJockeyWinMilestone(id) == 0) continue;
        const std::uint32_t wins = jockeyCareerWins(id);
        if (!isReportedWinMilestone(wins)) continue;
        // Packs three criteria into one number: wins decide first, then age, then id, so the older
        // jockey and then the higher id win a tie. With 100 wins, age 25 and id 7 the key is
        // 6553600 + 6400 + 7 = 6560007. Age must stay below 256 or it would spill into the wins.
        const std::uint32_t key = wins * 65536u + jockeyAge(id) * 256u + id % 256u;
        if (key >= bestKey) {
            bestKey = key;
            best = id;
        }
    }
    // No active jockey has a milestone to report, and the record is left untouched.
    if (best == kNoJockey) return 0;
    JockeyMilestoneTopic& slot = record.jockeyMilestone;
    slot.jockey = static_cast<std::uint16_t>(best);
    slot.titleMessage = msg::JockeyMilestoneTitle;
    slot.leadMessage = msg::JockeyMilestoneLead;
    return 1;
}

std::int32_t rookieJockeysRule(TopicRecord& record) {
    record.rookieJockeys.titleMessage = msg::RookieJockeysTitle;
    record.rookieJockeys.leadMessage = msg::RookieJockeysLead;
    return 1;
}

std::int32_t promisingFoalsRule(TopicRecord& record) {
    // Month 3 takes sex 0 and any other month sex 1, so the same rule serves two different
    // reports.
    const std::uint32_t sex = currentMonth() == 3 ? 0 : 1;
    RankedList<std::uint16_t> list;
    for (std::uint32_t id = 0; id < kPonyCount; ++id) {
        if (ponySex(id) != sex || ponyAge(id) != 1 || !isPonyAtDomesticFarm(id)) continue;
        // The pony's value decides and its sire's fee units break ties: value 60 with 12 units
        // gives 15360 + 12 = 15372. The key has 16 bits, so both parts must fit in a byte for this
        // order to hold.
        list.add(id, static_cast<std::uint16_t>(ponyValue(id) * 256u + sireFeeUnits(ponySire(id))));
    }
    list.sortDescending();
    // Places without a foal get kNoPony. The rule holds even when no foal was found.
    list.takeFirst(record.promisingFoals.ids, 3, kNoPony);
    return 1;
}

// Scores the mares by their own value and their offspring's big wins, then walks them from the
// best down and takes the first three foals of age 3 and of the wanted sex.
std::int32_t youngHorsesFromTopMaresRule(TopicRecord& record) {
    const std::uint32_t sex = currentWeek() == 1 ? 0 : 1;
    std::vector<std::uint32_t> scores(kMareCount, 0);
    auto isActiveMare = [](std::uint32_t mare) { return !isMareRetired(mare) && !isMareSlotEmpty(mare); };
    // Inactive mares start at 0 and get no bonus later, but they stay in the list, at the bottom
    // with any others of score 0.
    for (std::uint32_t mare = 0; mare < kMareCount; ++mare) scores[mare] = isActiveMare(mare) ? mareValue(mare) : 0;
    for (std::uint32_t i = 0; i < kBigRaceKeyCount; ++i) {
        const RaceKey key = bigRaceKey(i);
        // A big race that is still to come is skipped, so wins count from the races already past.
        if (!isRaceKeyPast(key)) continue;
        const std::uint32_t winner = raceWinner(key, 0);
        if (!isValidHorseId(winner) || !isMainHorseId(winner)) continue;
        const std::uint32_t dam = horseDam(winner);
        if (dam >= kMareCount || !isActiveMare(dam)) continue;
        // Capping the rank at kPriorityRankCount keeps the subtraction below from going under zero
        // and wrapping to a huge bonus.
        const std::uint32_t rank = std::min<std::uint32_t>(racePriorityRankOf(raceOfKey(key)), kPriorityRankCount);
        // A win adds multiples of 65536, so one step of race rank outweighs any mare value below
        // that. A race at the capped rank adds nothing.
        scores[dam] += (kPriorityRankCount - rank) * 65536u;
    }
    RankedList<std::uint32_t> mares;
    for (std::uint32_t mare = 0; mare < kMareCount; ++mare) mares.add(mare, scores[mare]);
    mares.sortDescending();
    // Indexed by mare, with 0xFFFF for no foal, which the validity test further down has to
    // reject. The extra place takes a dam id equal to kMareCount and is not read later, as the
    // listed mares all lie below it.
    std::vector<std::uint16_t> foalOf(kMareCount + 1, 0xFFFF);
    for (std::uint32_t horse = 0; horse < kHorseIdCount; ++horse) {
        if (!isMainHorseId(horse) || horseAge(horse) != 3 || isForeignBredHorse(horse)) continue;
        const std::uint32_t dam = horseDam(horse);
        // If two horses share a dam, the one with the higher id replaces the other.
        if (dam <= kMareCount) foalOf[dam] = static_cast<std::uint16_t>(horse);
    }
    RankedList<std::uint32_t> found;
    for (std::uint32_t i = 0; i < mares.size() && found.size() < 3; ++i) {
        const std::uint32_t horse = foalOf[mares.ids[i]];
        // Sex is tested here and not when foalOf is filled, so a mare whose recorded foal is of
        // the other sex is passed over. The key is 0 because the order of finding is already the
        // final order.
        if (isValidHorseId(horse) && horseSex(horse) == sex) found.add(horse, 0);
    }
    found.takeFirst(record.youngHorses.horses, 3, kNoHorse);
    return 1;
}

std::int32_t grandPrixVoteRule(TopicRecord&) {
    const std::int32_t first = topicListId(0);
    // The sign is tested before the cast, which would turn a negative id into a very large one.
    return first >= 0 && isValidHorseId(static_cast<std::uint32_t>(first)) ? 1 : 0;
}

// --- Tests ------------------------------------------------------------------------------------

bool wonLastYear(std::uint32_t horse, RaceKey race) { return wonRaceYearsAgo(horse, race, 1); }
bool wonThisYear(std::uint32_t horse, RaceKey race) { return wonRaceYearsAgo(horse, race, 0); }

bool isTopEarner(std::uint32_t horse) {
    const std::uint32_t prize = horsePrizeMoneyStored(horse);
    for (std::uint32_t id = 0; id < kMainHorseCount; ++id) {
        if (isHorseRetired(id) == 0 && horsePrizeMoneyStored(id) >= prize) return false;
    }
    return true;
}

bool ranInRain(RaceKey race) { return resultWeather(race, 0) == 2; }
std::uint32_t winnerPopularity(RaceKey race) { return resultPopularityAt(race, 0, topicYearsAgo(race)); }
bool isUnbeaten(std::uint32_t horse) { return walkHorseResults(horse, wonRaceFilter) != 0; }
std::uint32_t careerG1Wins(std::uint32_t horse) { return countHorseResults(horse, wonG1RaceFilter); }

// Gives a lead for a horse that holds all three wins of bits 0 to 2 and does not yet have the win
// of raceBit; otherwise kNoMessage.
MessageNumber crownFirstWinLead(std::uint32_t horse, std::uint32_t raceBit) {
    const std::uint32_t set = bigRaceWinSet(horse, false);
    if ((set >> raceBit & 1u) != 0 || (set & 7u) != 7u) return kNoMessage;
    // Counts the wins in bits 6 to 10 and uses the count as an offset, so these leads must have
    // consecutive message numbers. A set of 0x47 with raceBit 7 passes the test and picks the
    // second lead, as bit 6 alone is counted.
    return msg::LeadsCrownWinnerFirstWin + std::popcount(set & 0x7C0u);
}

// --- Families ---------------------------------------------------------------------------------

void noteBigRaceWinner(std::uint32_t horse) {
    // The flag and the memo horse are set together, and for the player's horses alone. This remark
    // uses memo place 2 and the overseas one place 1, so neither overwrites the other's horse.
    if (!isPlayersHorse(horse)) return;
    setEventDone(kFlagBigRaceWinRemark, 1);
    setTopicMemoHorse(2, static_cast<std::int32_t>(horse));
}

void noteOverseasWinner(std::uint32_t horse) {
    if (!isPlayersHorse(horse)) return;
    setEventDone(kFlagOverseasWinRemark, 1);
    setTopicMemoHorse(1, static_cast<std::int32_t>(horse));
}

std::int32_t overseasPreviewRule(OverseasPreviewTopic& slot, RaceKey race, std::uint32_t horse, MessageNumber lead) {
    // The fill comes first, because the horse and lead set below must replace whatever it has put
    // there. Its 0 makes the rule fail.
    if (fillOverseasPreviewTopic(slot, race) == 0) return 0;
    slot.titleMessage = msg::OverseasRaceTitle;
    // The special lead needs a main horse that is really entered this week; otherwise the general
    // preview lead is used.
    if (isMainHorseId(horse) && isEnteredThisWeek(horse, race)) {
        slot.horse = static_cast<std::uint16_t>(horse);
        slot.leadMessage = lead;
    } else {
        slot.leadMessage = msg::OverseasPreviewLead;
    }
    return 1;
}

std::int32_t overseasResultRule(OverseasResultTopic& slot, RaceKey race, MessageNumber title,
                                std::uint32_t seriesWinner, MessageNumber homeLead, MessageNumber foreignLead) {
    slot.titleMessage = title;
    // When the series winner has also won this race, the slot is filled by hand so that the
    // caller's home or foreign lead is used. In all other cases the common fill takes over.
    if (isValidHorseId(seriesWinner) && raceWinner(race, 0) == seriesWinner) {
        slot.race = race;
        slot.winner = static_cast<std::uint16_t>(seriesWinner);
        slot.second = static_cast<std::uint16_t>(resultHorseAt(race, 1, 0));
        slot.leadMessage = isMainHorseId(seriesWinner) ? homeLead : foreignLead;
    } else {
        fillOverseasResultTopic(slot, race);
    }
    // Runs after both branches, since slot.winner is known only then.
    noteOverseasWinner(slot.winner);
    return 1;
}

std::int32_t raceResultRule(TopicRecord& record, RaceKey race, std::initializer_list<ResultTest> tests) {
    RaceResultTopic& slot = record.raceResult;
    // A result other than 0 ends the rule at once with 1, before a winner is noted or a test is
    // run.
    if (fillRaceResultTopic(slot, race) != 0) return 1;
    noteBigRaceWinner(slot.winner);
    // The tests run in the caller's order and the first message wins, so the more special tests
    // belong at the front. If none answers, chooseRaceResultLine decides.
    for (ResultTest test : tests) {
        const MessageNumber message = test(slot.winner, race);
        if (message != kNoMessage) {
            slot.leadMessage = message;
            return 1;
        }
    }
    return static_cast<std::int32_t>(chooseRaceResultLine(slot));
}

std::int32_t racePreviewRule(TopicRecord& record, RaceKey race, PreviewTest test) {
    RacePreviewTopic& slot = record.racePreview;
    std::uint32_t scores[kResultPlaces + 1] = {};
    std::uint16_t horses[kResultPlaces + 1] = {};
    if (fillRacePreviewTopic(slot, race, scores, horses) != 0) return 1;
    // The test is optional; null goes straight on to the margin line, which is chosen from the
    // scores gathered by the fill.
    const MessageNumber message = test != nullptr ? test(horses[0], race) : kNoMessage;
    if (message != kNoMessage) {
        slot.leadMessage = message;
        return 1;
    }
    return static_cast<std::int32_t>(chooseMarginLine(slot, scores));
}

std::int32_t raceReportRule(TopicRecord& record, std::uint32_t kind, RaceKey race, MessageNumber closing) {
    RaceReportTopic& slot = kind == kRaceReportA ? record.reportA : record.reportB;
    // Here a fill result other than 0 means no report, unlike in raceResultRule and
    // racePreviewRule, which then return 1.
    if (fillTopicHorseAndRace(slot, race) != 0) return 0;
    slot.titleMessage = kind == kRaceReportA ? msg::RaceReportTitleA : msg::RaceReportTitleB;
    slot.closingMessage = closing;
    return static_cast<std::int32_t>(isPublicHorseId(slot.winner) ? chooseCareerLine(slot)
                                                                  : chooseRecentRaceLine(slot));
}

// --- Lists ------------------------------------------------------------------------------------

std::uint32_t firstHomeEntrant(RaceKey race, std::uint32_t* entrants) {
    const std::uint32_t slot = raceSlotThisWeek(race);
    std::uint32_t first = kNoHorse;
    std::uint32_t n = 0;
    // Goes on after the first home horse is found, because n must end as the size of the whole
    // field. The first invalid entry closes the field.
    for (; n < kResultPlaces; ++n) {
        const std::uint32_t horse = weeklyEntrantAt(slot, n);
        if (!isValidHorseId(horse)) break;
        if (first == kNoHorse && isMainHorseId(horse)) first = horse;
    }
    // Callers that do not need the field size may pass null.
    if (entrants != nullptr) *entrants = n;
    return first;
}

bool isEnteredThisWeek(std::uint32_t horse, RaceKey race) {
    if (!isValidHorseId(horse)) return false;
    const std::uint32_t slot = raceSlotThisWeek(race);
    for (std::uint32_t n = 0; n < kResultPlaces; ++n) {
        const std::uint32_t entrant = weeklyEntrantAt(slot, n);
        // Entrants are expected without gaps, so the first invalid entry ends the search.
        if (!isValidHorseId(entrant)) break;
        if (entrant == horse) return true;
    }
    return false;
}

// Walks the places from the winner down and returns the best placed home horse, or kNoHorse if the
// stored finishers include none.
std::uint32_t firstHomeFinisher(RaceKey race) {
    for (std::uint32_t place = 0; place < kResultPlaces; ++place) {
        const std::uint32_t horse = resultHorseAt(race, place, 0);
        if (!isValidHorseId(horse)) break;
        if (isMainHorseId(horse)) return horse;
    }
    return kNoHorse;
}

std::uint32_t finisherCount(RaceKey race) {
    std::uint32_t n = 0;
    while (n < kResultPlaces && isValidHorseId(resultHorseAt(race, n, 0))) ++n;
    return n;
}

bool isWatchListCandidate(std::uint32_t horse, std::uint32_t minAge, std::uint32_t maxAge) {
    const std::uint32_t age = horseAge(horse);
    return isHorseRetired(horse) == 0 && isMainHorseId(horse) && age >= minAge && age <= maxAge &&
           horseClass(horse) == 6;
}

// Selects in two stages: the first key decides which n horses stay in, the second key puts those
// in order. With n = 20, twenty horses compete for the ten places of the slot, and places left
// over get kNoHorse.
std::int32_t watchListRule(HorseRankingTopic& slot, std::uint32_t minAge, std::uint32_t maxAge, HorseKey first,
                           std::uint32_t n, SecondKey second) {
    RankedList<std::uint32_t> list;
    // Runs until the first invalid id, so valid ids must follow one another from 0.
    for (std::uint32_t horse = 0; isValidHorseId(horse); ++horse) {
        if (isWatchListCandidate(horse, minAge, maxAge)) list.add(horse, first(horse));
    }
    list.sortDescending();
    list.truncate(n);
    // Replaces the first keys in place. A second key that draws random numbers draws them in the
    // order of the first ranking, so a change to that sort also changes the draws.
    for (std::uint32_t i = 0; i < list.size(); ++i) list.keys[i] = second(list.ids[i], list.keys[i]);
    list.sortDescending();
    list.takeFirst(slot.horses, 10, kNoHorse);
    return 1;
}

// The draw stays below 256, so it can only part horses of equal earnings: 300 gives a key from
// 76800 to 77054. Each call uses up a random number, so calling it twice for one horse can give
// two different keys.
std::uint32_t earningsAndDraw(std::uint32_t horse) { return horseClassEarningsStored(horse) * 256u + randomBelow(255); }

std::uint32_t g1WinnerOverFirstKey(std::uint32_t horse, std::uint32_t firstKey) {
    // The top bit puts G1 winners ahead of the rest, as long as the other keys stay below
    // 0x80000000. If firstKey came from earningsAndDraw for the same horse, its earnings bits are
    // the same and the OR leaves them unchanged, mixing just the two draws in the low byte.
    return firstKey | (isG1Winner(horse) ? 0x80000000u : 0u) | earningsAndDraw(horse);
}

}  // namespace qv
