// The topic rules of January to March: the new-year articles, the watch lists of the older
// horses, the career G1 trios, the jockey and owner rankings and the broodmares.
#include "MessageIds.h"
#include "RaceKeys.h"
#include "engine/Random.h"
#include "news/rules/LineChoosers.h"
#include "news/rules/RankedList.h"
#include "news/rules/TopicRules.h"
#include "news/rules/WeekSchedule.h"
#include "programme/world/RaceData.h"
#include "programme/world/ResultHistory.h"
#include "world/BaseHorses.h"
#include "world/CareerChain.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/Owners.h"

namespace qv {

namespace {

// The chooser names a lead only for a horse that won this race last year; for the others it
// answers kNoMessage.
std::int32_t previewWinterDirt(TopicRecord& record) {
    return racePreviewRule(record, race_key::WinterDirt, [](std::uint32_t e, RaceKey r) {
        return wonLastYear(e, r) ? msg::PreviewLeadWinterDirtRepeat : kNoMessage;
    });
}

// A turf horse: more races on turf than elsewhere and never a G1 race won on turf.
std::uint32_t turfRaces = 0;
// countSurface has no parameter for a running total, so both tallies live here and keep their
// values between walks.
std::uint32_t otherRaces = 0;
// Place 0 is a win. A turf G1 win answers 0 before it is counted, and resultWinterDirt wants a
// non-zero answer from the walk as well as more turf races than others.
std::uint32_t countSurface(std::uint32_t, RaceKey key, std::uint32_t place, std::uint32_t) {
    const RaceId race = raceOfKey(key);
    if (isTurfRace(race)) {
        if (place == 0 && isG1Race(race)) return 0;
        ++turfRaces;
    } else {
        ++otherRaces;
    }
    return 1;
}

std::int32_t resultWinterDirt(TopicRecord& record) {
    return raceResultRule(
        record, race_key::WinterDirt,
        {[](std::uint32_t w, RaceKey r) { return wonLastYear(w, r) ? msg::LeadWinterDirtRepeat : kNoMessage; },
         [](std::uint32_t w, RaceKey) {
             // Without this reset the races of the horse examined before would be added to this
             // one's. With 5 turf races and 4 others the horse passes; with 4 and 4 it does not.
             turfRaces = otherRaces = 0;
             return walkHorseResults(w, countSurface) != 0 && turfRaces > otherRaces ? msg::LeadWinterDirtTurfHorse
                                                                                     : kNoMessage;
         }});
}

std::int32_t reportFairyStakes(TopicRecord& r) {
    return raceReportRule(r, kRaceReportA, race_key::FairyStakes, msg::ReportClosingPlaces);
}
std::int32_t reportYayoiSho(TopicRecord& r) {
    return raceReportRule(r, kRaceReportA, race_key::YayoiSho, msg::ReportClosingPlaces);
}
// Differs from the other reports in its layout, kRaceReportB, and its closing. The schedule gives
// it kind 5 instead of 4, and it shares a week with reportYayoiSho.
std::int32_t reportTulipSho(TopicRecord& r) {
    return raceReportRule(r, kRaceReportB, race_key::TulipSho, msg::ReportClosingPriorityRights);
}
std::int32_t reportHochiHaiFillies(TopicRecord& r) {
    return raceReportRule(r, kRaceReportA, race_key::HochiHaiFillies, msg::ReportClosingPlaces);
}

// Bit 31 lifts a horse with a matching result above those without one, whatever their other
// points. That holds only while the value added to it stays below 2^31, as a larger one would
// carry out of the top bit.
std::uint32_t g1Bit(std::uint32_t horse, ResultCallback filter) {
    return anyHorseResult(horse, filter) != 0 ? 0x80000000u : 0u;
}

// Speed is the measured ability here, and a win accepted by wonShortG1Filter outranks what
// earningsAndDraw adds. watchListS is the same list for stamina and the long G1.
std::int32_t watchListJ(TopicRecord& r) {
    return watchListRule(r.horseRanking, 5, 255, horseSpeed, 80, [](std::uint32_t h, std::uint32_t) {
        return g1Bit(h, wonShortG1Filter) + earningsAndDraw(h);
    });
}
std::int32_t watchListS(TopicRecord& r) {
    return watchListRule(r.horseRanking, 5, 255, horseStamina, 40,
                         [](std::uint32_t h, std::uint32_t) { return g1Bit(h, wonLongG1Filter) + earningsAndDraw(h); });
}
std::int32_t watchListE(TopicRecord& r) {
    return watchListRule(r.horseRanking, 5, 255, horseEarlySpeed, 30, g1WinnerOverFirstKey);
}
std::int32_t watchListT(TopicRecord& r) {
    return watchListRule(r.horseRanking, 5, 255, horseGrit, 30, g1WinnerOverFirstKey);
}

// Packs four criteria into one number so that a single sort ranks them in turn: temperament, then
// low travel tolerance, then low grit, then class earnings. Returns 1 even for an empty list, so
// the kind is appended whenever the rule is reached.
std::int32_t temperamentList(TopicRecord& record) {
    RankedList<std::uint32_t> list;
    for (std::uint32_t horse = 0; isValidHorseId(horse); ++horse) {
        if (!isWatchListCandidate(horse, 4, 255)) continue;
        const std::uint32_t base = horseBaseIndex(horse);
        // Temperament 2, tolerance 1 and grit 3 give 2 * 2^22 + 6 * 2^19 + 4 * 2^16 = 11796480,
        // plus the earnings. The order of the criteria holds while tolerance and grit stay within
        // 0 to 7 and the earnings below 65536; a larger value spills into the field above it.
        list.add(horse, baseHorseTemperament(base) * (1u << 22) + (7u - horseTravelTolerance(horse)) * (1u << 19) +
                            (7u - horseGrit(horse)) * (1u << 16) + horseClassEarningsStored(horse));
    }
    list.sortDescending();
    list.takeFirst(record.horseRanking.horses, 10, kNoHorse);
    return 1;
}

// A career trio: G1 or graded placings of the horse's whole career, by the trio's races.
struct TrioSpec {
    // Narrows the field further; careerTrio asks it last, after its own tests on retirement,
    // ability and layoff.
    bool (*candidate)(std::uint32_t horse);
    // Decides which races add to the places; the others leave the key unchanged.
    bool (*counts)(RaceId race);
    std::uint32_t shift;    // 24: places at 2^24, 2^16, 2^8; 23: at 2^23, 2^15, 2^7
    RaceKey lastYearBonus;  // the winner of this race one year ago ranks first
};

// Ranks the candidates by wins, then seconds, then thirds, then ability, all packed into one key,
// and stores the best three. It scans the horse ids up to the first invalid one, and the four trio
// rules differ only in the spec they pass.
std::int32_t careerTrio(TopicRecord& record, const TrioSpec& spec) {
    RankedList<std::uint32_t> list;
    for (std::uint32_t horse = 0; isValidHorseId(horse); ++horse) {
        if (isHorseRetired(horse) != 0 || !isMainHorseId(horse) || horseAbility(horse) <= 47 ||
            horseLayoffReason(horse) != 0 || !spec.candidate(horse)) {
            continue;
        }
        std::uint32_t places[3] = {};
        walkCareerChain(horse, false, [&](const CareerResult& result) {
            // Places count from 0, so the test admits the first three and also keeps the index
            // inside the array.
            if (result.place < 3 && spec.counts(raceOfKey(result.key))) ++places[result.place];
            // True for each result, as the whole career is to be counted.
            return true;
        });
        // With shift 24, two wins, one second and ability 60 give 33554432 + 65536 + 60 =
        // 33620028. Each count must stay below 256 to keep out of the next field. With shift 23
        // the thirds start at 128, so ability has to stay below that to be a mere tie-breaker.
        std::uint32_t key = (places[0] << spec.shift) + (places[1] << (spec.shift - 8)) +
                            (places[2] << (spec.shift - 16)) + horseAbility(horse);
        // Shift 23 keeps bit 31 free for up to 255 wins, so the bonus cannot be confused with a
        // count. Last year's winner with one graded win therefore ranks above a rival with five.
        if (spec.lastYearBonus != kNoRaceKey && wonLastYear(horse, spec.lastYearBonus)) key |= 0x80000000u;
        list.add(horse, key);
    }
    list.sortDescending();
    list.takeFirst(record.horseTrio.horses, 3, kNoHorse);
    record.horseTrio.leadMessage = msg::LeadingHorsesByDistanceLead;
    // There is no minimum number of horses, unlike in broodmares: the topic holds even when fewer
    // than three qualified.
    return 1;
}

// Together with longG1 this splits the G1 races without overlap; a race of exactly 1800 m counts
// as long.
bool shortG1(RaceId race) { return isG1Race(race) && raceDistance(race) < 1800; }
bool longG1(RaceId race) { return isG1Race(race) && raceDistance(race) >= 1800; }
bool graded(RaceId race) { return raceGradeAtLeast(race, 8); }

// The winter's trios: horses of 5 and up by their places in the G1 under 1800 m, every horse by
// its places in the longer G1, and the home-bred fillies and colts of the classic year by their
// graded places, last year's juvenile champion of their sex first.
std::int32_t olderShortG1Trio(TopicRecord& r) {
    // kNoRaceKey switches the bonus off, which leaves the full 32 bits to the places and allows
    // shift 24.
    return careerTrio(r, {[](std::uint32_t h) { return horseAge(h) >= 5; }, shortG1, 24, kNoRaceKey});
}
std::int32_t longG1Trio(TopicRecord& r) {
    return careerTrio(r, {[](std::uint32_t) { return true; }, longG1, 24, kNoRaceKey});
}
std::int32_t classicFilliesTrio(TopicRecord& r) {
    return careerTrio(
        r, {[](std::uint32_t h) { return horseSex(h) == 1 && !isForeignBredHorse(h) && horseAge(h) == 4; }, graded, 23,
            race_key::JuvenileFillies});
}
std::int32_t classicColtsTrio(TopicRecord& r) {
    return careerTrio(
        r, {[](std::uint32_t h) { return horseSex(h) == 0 && !isForeignBredHorse(h) && horseAge(h) == 4; }, graded, 23,
            race_key::JuvenileColts});
}

// Ranks the active main jockeys by the sum of skills, G1 wins and prestige in relation to age, so
// of two jockeys with equal sums the younger stands higher.
std::int32_t jockeyRanking(TopicRecord& record) {
    RankedList<std::uint32_t> list;
    for (std::uint32_t id = 0; isValidJockeyId(id); ++id) {
        if (!isMainJockeyId(id) || isJockeyRetired(id) != 0) continue;
        const std::uint32_t sum = jockeyFrontSkill(id) + jockeyMiddleSkill(id) + jockeyRearSkill(id) +
                                  jockeyRidingSkill1(id) + jockeyRidingSkill2(id) + jockeyRidingSkill3(id) +
                                  jockeyCareerG1Wins(id) + jockeyPrestige(id);
        const std::uint32_t age = jockeyAge(id);
        // The factor 10 keeps one more digit through the integer division: a sum of 700 gives 200
        // at age 35 and 350 at age 20. Age 0 is handled apart because it would divide by zero.
        list.add(id, age == 0 ? sum * 10 : sum * 10 / age);
    }
    list.sortDescending();
    list.takeFirst(record.jockeyRanking.jockeys, 10, kNoJockey);
    return 1;
}

std::int32_t ownerRanking(TopicRecord& record) {
    RankedList<std::uint32_t> list;
    // Stops at id 40 even if higher ids are valid. Fame 50 with prize money 1230 scores 50 + 123 =
    // 173.
    for (std::uint32_t id = 0; isValidOwnerId(id) && id < 40; ++id)
        list.add(id, ownerFame(id) + ownerPrizeMoney(id) / 10);
    list.sortDescending();
    list.takeFirst(record.ownerRanking.owners, 10, kNoOwner);
    // This ranking shows owners without horses, so the horse fields are set to none instead of
    // keeping what an earlier topic left there.
    for (std::uint16_t& horse : record.ownerRanking.bestHorses) horse = static_cast<std::uint16_t>(kNoHorse);
    return 1;
}

// Considers only mares aged 8 at a domestic farm. A valid name for the main win counts first, then
// value, then the number of wins.
std::int32_t broodmares(TopicRecord& record) {
    RankedList<std::uint32_t> list;
    for (std::uint32_t id = 0; isValidMareId(id); ++id) {
        if (isMareRetired(id) || isMareSlotEmpty(id) || !isMareAtDomesticFarm(id) || mareAge(id) != 8) continue;
        // A named main win, value 100 and 5 wins give 65536 + 25600 + 5 = 91141. The fields stay
        // apart while value and wins are each below 256.
        list.add(id, (isValidRaceNameId(mareMainWinNameId(id)) ? 65536u : 0u) + mareValue(id) * 256u + mareWins(id));
    }
    // Leaves before the record is written; the 0 makes runTopicList pass over this kind.
    if (list.size() < 3) return 0;
    list.sortDescending();
    list.takeFirst(record.broodmares.ids, 3, kNoMare);
    return 1;
}

}  // namespace

// clang-format off
const WeekRules kWinterWeekRules[12] = {
    {{}, 0},
    {{{injuredStarRule, 14}, {rookieJockeysRule, 7}, {topicAlwaysTrue, 26}, {jockeyMilestoneRule, 15}}, 4},
    {{{injuredStarRule, 14}, {reportFairyStakes, 4}, {rookieJockeysRule, 7}, {jockeyMilestoneRule, 15}}, 4},
    {{{injuredStarRule, 14}, {topicAlwaysTrue, 28}, {watchListJ, 20}, {jockeyMilestoneRule, 15}}, 4},
    {{{previewWinterDirt, 1}, {injuredStarRule, 14}, {watchListS, 20}, {jockeyMilestoneRule, 15}}, 4},
    {{{resultWinterDirt, 0}, {injuredStarRule, 14}, {jockeyRanking, 19}, {jockeyMilestoneRule, 15}}, 4},
    {{{injuredStarRule, 14}, {olderShortG1Trio, 16}, {ownerRanking, 21}, {jockeyMilestoneRule, 15}}, 4},
    {{{injuredStarRule, 14}, {longG1Trio, 16}, {watchListE, 20}, {jockeyMilestoneRule, 15}}, 4},
    {{{injuredStarRule, 14}, {classicFilliesTrio, 16}, {watchListT, 20}, {jockeyMilestoneRule, 15}}, 4},
    {{{injuredStarRule, 14}, {classicColtsTrio, 16}, {temperamentList, 20}, {jockeyMilestoneRule, 15}}, 4},
    {{{injuredStarRule, 14}, {reportYayoiSho, 4}, {reportTulipSho, 5}, {jockeyMilestoneRule, 15}}, 4},
    {{{injuredStarRule, 14}, {reportHochiHaiFillies, 4}, {broodmares, 8}, {jockeyMilestoneRule, 15}}, 4},
};
// clang-format on

}  // namespace qv
