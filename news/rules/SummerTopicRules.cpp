// The topic rules of July to September: the summer's big races, the European races, the
// watch lists of the four-year-olds, the G1 placing trios, the stallions and the reports.
#include <vector>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "engine/Random.h"
#include "news/rules/LineChoosers.h"
#include "news/rules/RankedList.h"
#include "news/rules/TopicRules.h"
#include "news/rules/WeekSchedule.h"
#include "programme/world/ResultHistory.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Sires.h"

namespace qv {

namespace {
// Builds the summer news topics under the same contract as the spring rules: fill a member of the
// TopicRecord and return 1, or return 0 with nothing to tell. Race topics go to the shared rules
// with their lead tests. The trio and sire rankings give each entry one integer key, sort
// downwards and take the head, so the key alone decides the order. The G1 trios share
// rankPlacingTrio and differ in the PlacingTrio they pass. A table at the end assigns the rules to
// twelve rows.
constexpr RaceId kTrioExcludedRace = race_id::FilliesFirstLeg;

// An outsider starts at a popularity of 4 here, against 9 in resultSpringSprint: a value of 5
// gives the lead in this race but not in that one.
std::int32_t resultSpringMile(TopicRecord& r) {
    return raceResultRule(
        r, race_key::SpringMile,
        {[](std::uint32_t w, RaceKey race) { return wonLastYear(w, race) ? msg::LeadSpringMileRepeat : kNoMessage; },
         [](std::uint32_t w, RaceKey) { return isTopEarner(w) ? msg::LeadSpringMileTopEarner : kNoMessage; },
         [](std::uint32_t, RaceKey race) { return ranInRain(race) ? msg::LeadSpringMileInRain : kNoMessage; },
         [](std::uint32_t, RaceKey race) {
             return winnerPopularity(race) >= 4 ? msg::LeadSpringMileOutsider : kNoMessage;
         }});
}
// The SpringMile test relies on this year's result being on record; it is reported in the first
// row of the table and this race in the fifth. The age tests cover 4 and 6, so a winner aged 5
// gets neither lead.
std::int32_t resultJulyGrandPrix(TopicRecord& r) {
    return raceResultRule(
        r, race_key::JulyGrandPrix,
        {[](std::uint32_t w, RaceKey) { return crownFirstWinLead(w, 8); },
         [](std::uint32_t w, RaceKey race) {
             return wonLastYear(w, race) ? msg::LeadSummerGrandPrixRepeat : kNoMessage;
         },
         [](std::uint32_t w, RaceKey) {
             return wonThisYear(w, race_key::SpringMile) ? msg::LeadSummerGrandPrixAfterSpringMile : kNoMessage;
         },
         [](std::uint32_t w, RaceKey) { return horseAge(w) == 6 ? msg::LeadSummerGrandPrixSixYearOld : kNoMessage; },
         [](std::uint32_t w, RaceKey) { return horseAge(w) == 4 ? msg::LeadSummerGrandPrixFourYearOld : kNoMessage; },
         [](std::uint32_t, RaceKey race) { return ranInRain(race) ? msg::LeadSummerGrandPrixInRain : kNoMessage; }});
}
std::int32_t previewJulyGrandPrix(TopicRecord& r) {
    return racePreviewRule(r, race_key::JulyGrandPrix, [](std::uint32_t e, RaceKey race) {
        return wonLastYear(e, race) ? msg::PreviewLeadSummerGrandPrixRepeat : kNoMessage;
    });
}

std::int32_t overseasPreviewKingGeorge(TopicRecord& record) {
    return overseasPreviewRule(record.overseasPreview, race_key::KingGeorge, raceWinner(race_key::EpsomDerby, 0),
                               msg::OverseasPreviewEuropeSecondWin);
}

std::int32_t overseasResultKingGeorge(TopicRecord& record) {
    // The home finisher is required first, so a second win by the EpsomDerby winner does not make
    // a topic by itself.
    if (!isValidHorseId(firstHomeFinisher(race_key::KingGeorge))) return 0;
    return overseasResultRule(record.overseasResult, race_key::KingGeorge, msg::OverseasRaceTitle,
                              raceWinner(race_key::EpsomDerby, 0), msg::OverseasLeadEuropeDouble,
                              msg::OverseasLeadEuropeDoubleVisitor);
}

std::int32_t reportAllComers(TopicRecord& r) {
    return raceReportRule(r, kRaceReportA, race_key::AllComers, msg::ReportClosingPlaces);
}
std::int32_t reportKobeShimbunHai(TopicRecord& r) {
    return raceReportRule(r, kRaceReportB, race_key::KobeShimbunHai, msg::ReportClosingAutumnStage);
}
std::int32_t reportStLiteKinen(TopicRecord& r) {
    return raceReportRule(r, kRaceReportA, race_key::StLiteKinen, msg::ReportClosingPlaces);
}
std::int32_t reportRoseStakes(TopicRecord& r) {
    return raceReportRule(r, kRaceReportB, race_key::RoseStakes, msg::ReportClosingAutumnHopes);
}

// Watch lists of the four-year-olds.
std::uint32_t drawAfterFirst(std::uint32_t horse, std::uint32_t) { return earningsAndDraw(horse); }
// drawAfterFirst ignores the first key and ranks by earningsAndDraw; its unnamed parameter is
// there so that it fits the place g1WinnerOverFirstKey takes in lists C and D.
std::int32_t watchListA(TopicRecord& r) {
    return watchListRule(
        r.horseRanking, 4, 4,
        [](std::uint32_t h) {
            // Winners of these three races get the largest 32-bit value in place of their speed,
            // which sets them apart from the horses judged on speed. No real speed may reach that
            // value.
            return wonThisYear(h, race_key::ColtsFirstLeg) || wonThisYear(h, race_key::FilliesFirstLeg) ||
                           wonThisYear(h, race_key::ClassicMile)
                       ? 0xFFFFFFFFu
                       : horseSpeed(h);
        },
        30, drawAfterFirst);
}
// Built like watchListA, but keyed on stamina, with the winners of the two second legs set apart
// and 25 passed where the other lists pass 30.
std::int32_t watchListB(TopicRecord& r) {
    return watchListRule(
        r.horseRanking, 4, 4,
        [](std::uint32_t h) {
            return wonThisYear(h, race_key::ColtsSecondLeg) || wonThisYear(h, race_key::FilliesSecondLeg)
                       ? 0xFFFFFFFFu
                       : horseStamina(h);
        },
        25, drawAfterFirst);
}
std::int32_t watchListC(TopicRecord& r) {
    return watchListRule(r.horseRanking, 4, 4, horseEarlySpeed, 30, g1WinnerOverFirstKey);
}
std::int32_t watchListD(TopicRecord& r) {
    return watchListRule(r.horseRanking, 4, 4, horseGrit, 30, g1WinnerOverFirstKey);
}

// A G1 placing trio of this year: points by the instance's races, candidates by its filter.
struct PlacingTrio {
    // Instances are written as positional lists, so field order matters: swapping the two flags or
    // the two race ids still compiles but changes what is tallied.
    bool longRaces;
    bool overseasOnly;
    RaceId excludedRace;
    RaceId exceptionRace;
    bool (*candidate)(std::uint32_t horse);
    bool (*keyless)(std::uint32_t horse);  // the candidate stays in the list with key 0
};

void rankPlacingTrio(const PlacingTrio& trio, std::uint16_t* out) {
    // Indexed by horse id and started at zero, so a horse without placings has 0 points. The extra
    // element makes index kHorseIdCount valid as well. The tally has to run before the loop reads
    // the points.
    std::vector<std::uint32_t> points(kHorseIdCount + 1);
    tallyG1Placings(points.data(), trio.excludedRace, trio.exceptionRace, trio.longRaces, trio.overseasOnly);
    RankedList<std::uint32_t> list;
    for (std::uint32_t horse = 0; isValidHorseId(horse); ++horse) {
        if (isHorseRetired(horse) != 0 || !trio.candidate(horse)) continue;
        // The OR ranks by points and then by ability only while the two use separate bits, with
        // ability in the lower ones; overlapping bits would blur both. A keyless horse stays in
        // with 0, so it can still fill the trio: with two keyed candidates, it may take the third
        // place.
        list.add(horse, trio.keyless(horse) ? 0u : points[horse] | horseAbility(horse));
    }
    list.sortDescending();
    list.takeFirst(out, 3, kNoHorse);
}

bool notAged4(std::uint32_t h) { return horseAge(h) != 4; }
bool onLayoff(std::uint32_t h) { return horseLayoffReason(h) != 0; }

// The filter admits abroad horses of every age and notAged4 only drops the others to key 0, so
// they serve to fill up places behind four-year-olds with points.
std::int32_t overseasFourYearOldsLongG1Trio(TopicRecord& r) {
    rankPlacingTrio({true, true, kNoRace, kNoRace, [](std::uint32_t h) { return isAbroadHorseId(h); }, notAged4},
                    r.overseasTrio.horses);
    return 1;
}
std::int32_t overseasOlderShortG1Trio(TopicRecord& r) {
    rankPlacingTrio({false, true, kNoRace, kNoRace, [](std::uint32_t h) { return isAbroadHorseId(h); },
                     [](std::uint32_t h) { return horseAge(h) == 3; }},
                    r.overseasTrio.horses);
    return 1;
}
// Ages up to 4 get key 0 here, while the short-race trio above does this to age 3 alone; a
// four-year-old thus keeps its points there but not here.
std::int32_t overseasOlderLongG1Trio(TopicRecord& r) {
    rankPlacingTrio({true, true, kNoRace, kNoRace, [](std::uint32_t h) { return isAbroadHorseId(h); },
                     [](std::uint32_t h) { return horseAge(h) <= 4; }},
                    r.overseasTrio.horses);
    return 1;
}

// The default lead is set after the ranking. The colts' and fillies' long trios may replace it, so
// they have to call this first.
std::int32_t homeTrio(TopicRecord& record, const PlacingTrio& trio) {
    rankPlacingTrio(trio, record.horseTrio.horses);
    record.horseTrio.leadMessage = msg::LeadingHorsesByDistanceLead;
    return 1;
}
std::int32_t homeShortG1Trio(TopicRecord& r) {
    // For home trios, age belongs to the filter, so a horse of the wrong age never appears, while
    // one on a layoff stays with key 0. kTrioExcludedRace is the excluded race here but the
    // exception race in homeFilliesLongG1Trio.
    return homeTrio(r, {false, false, kTrioExcludedRace, kNoRace,
                        [](std::uint32_t h) { return isMainHorseId(h) && horseAge(h) >= 4; }, onLayoff});
}
std::int32_t homeOlderLongG1Trio(TopicRecord& r) {
    return homeTrio(r, {true, false, kNoRace, kNoRace,
                        [](std::uint32_t h) { return isMainHorseId(h) && horseAge(h) >= 5; }, onLayoff});
}
std::int32_t homeColtsLongG1Trio(TopicRecord& r) {
    homeTrio(r, {true, false, kNoRace, kNoRace,
                 [](std::uint32_t h) {
                     return isMainHorseId(h) && !isForeignBredHorse(h) && horseSex(h) == 0 && horseAge(h) == 4;
                 },
                 onLayoff});
    // The lead depends on the top horse alone, so it can be chosen only now that homeTrio has
    // filled the list.
    const std::uint32_t first = r.horseTrio.horses[0];
    if (wonThisYear(first, race_key::ColtsFirstLeg) && wonThisYear(first, race_key::ColtsSecondLeg)) {
        r.horseTrio.leadMessage = msg::LeadingHorsesColtsDoubleLead;
    } else if (wonThisYear(first, race_key::FilliesFirstLeg) && wonThisYear(first, race_key::FilliesSecondLeg)) {
        r.horseTrio.leadMessage = msg::LeadingHorsesFilliesDoubleLead;
    }
    return 1;
}
std::int32_t homeFilliesLongG1Trio(TopicRecord& r) {
    homeTrio(r, {true, false, kNoRace, kTrioExcludedRace,
                 [](std::uint32_t h) { return isMainHorseId(h) && horseSex(h) == 1 && horseAge(h) == 4; }, onLayoff});
    const std::uint32_t first = r.horseTrio.horses[0];
    if (wonThisYear(first, race_key::ColtsFirstLeg) && wonThisYear(first, race_key::ColtsSecondLeg))
        r.horseTrio.leadMessage = msg::LeadingHorsesColtsDoubleLead;
    return 1;
}

std::int32_t foreignSires(TopicRecord& record) {
    RankedList<std::uint32_t> list;
    for (std::uint32_t id = 0; id < kSireCount; ++id) {
        if (isSireRetired(id) || isSireSlotEmpty(id) || !isSireAbroad(id)) continue;
        const std::uint32_t age = sireAge(id);
        // Ages up to 8 rank oldest first, and older sires follow, youngest first: age 5 gives 133,
        // 8 gives 136, 9 gives 119 and 20 gives 108. The inner test keeps the unsigned subtraction
        // from wrapping at ages above 128.
        const std::uint32_t high = age <= 8 ? 128 + age : (age < 128 ? 128 - age : 0);
        // The fee only breaks ties between equal ages, provided it stays below 65536. Age 8 with a
        // fee of 500 gives 136 * 65536 + 500 = 8913396.
        list.add(id, high * 65536u + sireFeeUnits(id));
    }
    list.sortDescending();
    list.takeFirst(record.foreignSires.sires, 3, kNoSire);
    return 1;
}

// Age fills the bits from 24 up and progeny earnings those below, so the oldest sire wins and
// earnings decide between equals. Age 20 without earnings gives 335544320, ahead of age 19 at
// 318767104 plus earnings, as long as earnings stay below 16777216.
std::int32_t featuredSire(TopicRecord& record) {
    RankedList<std::uint32_t> list;
    for (std::uint32_t id = 0; id < kSireCount; ++id) {
        if (!isSireRetired(id) && !isSireSlotEmpty(id))
            list.add(id, sireAge(id) * (1u << 24) + sireProgenyEarnings(id));
    }
    list.sortDescending();
    list.takeFirst(&record.featuredSire.sire, 1, kNoSire);
    return 1;
}

}  // namespace

// clang-format off
const WeekRules kSummerWeekRules[12] = {
    {{{resultSpringMile, 0}, {injuredStarRule, 14}, {grandPrixVoteRule, 22}, {jockeyMilestoneRule, 15}}, 4},
    {{{injuredStarRule, 14}, {youngHorsesFromTopMaresRule, 10}, {watchListA, 20}, {jockeyMilestoneRule, 15}}, 4},
    {{{injuredStarRule, 14}, {youngHorsesFromTopMaresRule, 10}, {watchListB, 20}, {jockeyMilestoneRule, 15}}, 4},
    {{{previewJulyGrandPrix, 1}, {overseasPreviewKingGeorge, 3}, {injuredStarRule, 14}, {watchListC, 20},
      {jockeyMilestoneRule, 15}}, 5},
    {{{resultJulyGrandPrix, 0}, {overseasResultKingGeorge, 2}, {injuredStarRule, 14}, {topicAlwaysTrue, 11},
      {jockeyMilestoneRule, 15}}, 5},
    {{{injuredStarRule, 14}, {overseasFourYearOldsLongG1Trio, 17}, {watchListD, 20}, {jockeyMilestoneRule, 15}}, 4},
    {{{injuredStarRule, 14}, {homeShortG1Trio, 16}, {overseasOlderShortG1Trio, 17}, {jockeyMilestoneRule, 15}}, 4},
    {{{injuredStarRule, 14}, {homeOlderLongG1Trio, 16}, {overseasOlderLongG1Trio, 17}, {jockeyMilestoneRule, 15}}, 4},
    {{{injuredStarRule, 14}, {homeColtsLongG1Trio, 16}, {foreignSires, 18}, {jockeyMilestoneRule, 15}}, 4},
    {{{injuredStarRule, 14}, {homeFilliesLongG1Trio, 16}, {featuredSire, 13}, {jockeyMilestoneRule, 15}}, 4},
    {{{injuredStarRule, 14}, {reportAllComers, 4}, {reportKobeShimbunHai, 5}, {jockeyMilestoneRule, 15}}, 4},
    {{{injuredStarRule, 14}, {reportStLiteKinen, 4}, {reportRoseStakes, 5}, {jockeyMilestoneRule, 15}}, 4},
};
// clang-format on

}  // namespace qv
