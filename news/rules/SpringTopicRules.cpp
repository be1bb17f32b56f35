// The topic rules of April to June: the spring classics' previews and results, the overseas
// spring races with the American series, and last year's leading earners.
#include "MessageIds.h"
#include "RaceKeys.h"
#include "news/rules/LineChoosers.h"
#include "news/rules/RankedList.h"
#include "news/rules/TopicRules.h"
#include "news/rules/WeekSchedule.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"

namespace qv {

namespace {

// Supplies the spring news topics and a table that lists, for each of twelve rows, the rules with
// a number beside them. A rule gets the TopicRecord, fills the member that suits its kind of topic
// and returns 1, or returns 0 when entries or results give it nothing to tell. Home races go to
// shared preview, result and report rules, with small tests that pick a lead message or
// kNoMessage. A race's preview stands one row before its result, so the rows must keep their
// order; the SpringMile, previewed in the last row, is reported in the first summer row.
std::uint32_t wonAtAge(std::uint32_t horse, RaceKey race, std::uint32_t age) {
    const std::uint32_t now = horseAge(horse);
    // The age comparison has to come first: both values are unsigned, so now - age would wrap to a
    // huge number for a horse younger than the asked age. For a horse now 5, asking about age 4
    // looks 1 year back; for a horse now 4 it looks 0 years back, at the current year.
    return now >= age && wonRaceYearsAgo(horse, race, now - age);
}

// --- Previews ---------------------------------------------------------------------------------

std::int32_t previewFilliesFirstLeg(TopicRecord& r) { return racePreviewRule(r, race_key::FilliesFirstLeg, nullptr); }
std::int32_t previewColtsFirstLeg(TopicRecord& r) { return racePreviewRule(r, race_key::ColtsFirstLeg, nullptr); }
std::int32_t previewSpringShield(TopicRecord& r) {
    return racePreviewRule(r, race_key::SpringShield, [](std::uint32_t e, RaceKey race) {
        // A horse that won both the AutumnShield and this race last year gets the AfterAutumn
        // lead, because that test comes first in the chain.
        return wonLastYear(e, race_key::AutumnShield) ? msg::PreviewLeadSpringShieldAfterAutumn
               : wonLastYear(e, race)                 ? msg::PreviewLeadSpringShieldRepeat
                                                      : kNoMessage;
    });
}
std::int32_t previewClassicMile(TopicRecord& r) { return racePreviewRule(r, race_key::ClassicMile, nullptr); }
std::int32_t previewSpringSprint(TopicRecord& r) {
    return racePreviewRule(r, race_key::SpringSprint, [](std::uint32_t e, RaceKey race) {
        return wonLastYear(e, race) ? msg::PreviewLeadSpringSprintRepeat : kNoMessage;
    });
}
// The double bid needs this year's FilliesFirstLeg to be on record already. Its result stands in
// the fourth row of the week table and this preview in the tenth; the colts' legs keep the same
// distance.
std::int32_t previewFilliesSecondLeg(TopicRecord& r) {
    return racePreviewRule(r, race_key::FilliesSecondLeg, [](std::uint32_t e, RaceKey) {
        return wonThisYear(e, race_key::FilliesFirstLeg) ? msg::PreviewLeadFilliesSecondLegDoubleBid : kNoMessage;
    });
}
std::int32_t previewColtsSecondLeg(TopicRecord& r) {
    return racePreviewRule(r, race_key::ColtsSecondLeg, [](std::uint32_t e, RaceKey) {
        return wonThisYear(e, race_key::ColtsFirstLeg) ? msg::PreviewLeadColtsSecondLegDoubleBid : kNoMessage;
    });
}
std::int32_t previewSpringMile(TopicRecord& r) {
    return racePreviewRule(r, race_key::SpringMile, [](std::uint32_t e, RaceKey race) {
        return wonLastYear(e, race) ? msg::PreviewLeadSpringMileRepeat : kNoMessage;
    });
}

// --- Results ----------------------------------------------------------------------------------

MessageNumber unbeatenTest(MessageNumber message, std::uint32_t w) { return isUnbeaten(w) ? message : kNoMessage; }

// The juvenile race belongs to the season before: resultClassicMile places it at age 3 and this
// leg at age 4, so wonLastYear is the lookup that fits. The colts' rule below works the same way.
std::int32_t resultFilliesFirstLeg(TopicRecord& r) {
    return raceResultRule(r, race_key::FilliesFirstLeg,
                          {[](std::uint32_t w, RaceKey) { return unbeatenTest(msg::LeadFilliesFirstLegUnbeaten, w); },
                           [](std::uint32_t w, RaceKey) {
                               return wonLastYear(w, race_key::JuvenileFillies) ? msg::LeadFilliesFirstLegJuvenileQueen
                                                                                : kNoMessage;
                           }});
}
std::int32_t resultColtsFirstLeg(TopicRecord& r) {
    return raceResultRule(r, race_key::ColtsFirstLeg,
                          {[](std::uint32_t w, RaceKey) { return unbeatenTest(msg::LeadColtsFirstLegUnbeaten, w); },
                           [](std::uint32_t w, RaceKey) {
                               return wonLastYear(w, race_key::JuvenileColts) ? msg::LeadColtsFirstLegJuvenileChampion
                                                                              : kNoMessage;
                           }});
}
// Several of these tests can hold for one winner, for example a top earner with three G1 wins, so
// treat their order as significant when adding or moving one.
std::int32_t resultSpringShield(TopicRecord& r) {
    return raceResultRule(
        r, race_key::SpringShield,
        {[](std::uint32_t w, RaceKey) { return crownFirstWinLead(w, 6); },
         [](std::uint32_t w, RaceKey) {
             return wonLastYear(w, race_key::AutumnShield) ? msg::LeadSpringShieldAfterAutumnShield : kNoMessage;
         },
         [](std::uint32_t w, RaceKey race) { return wonLastYear(w, race) ? msg::LeadSpringShieldRepeat : kNoMessage; },
         [](std::uint32_t w, RaceKey) { return isTopEarner(w) ? msg::LeadSpringShieldTopEarner : kNoMessage; },
         [](std::uint32_t w, RaceKey) { return careerG1Wins(w) >= 3 ? msg::LeadSpringShieldManyG1Wins : kNoMessage; },
         [](std::uint32_t w, RaceKey) {
             // Both conditions must hold. A six-year-old with two G1 wins gets no lead here, nor
             // from the test above, which starts at three.
             return careerG1Wins(w) == 1 && horseAge(w) == 6 ? msg::LeadSpringShieldLateFirstG1 : kNoMessage;
         },
         [](std::uint32_t w, RaceKey) { return hasWonListedG1(w) != 0 ? msg::LeadSpringShieldG1Winner : kNoMessage; }});
}
// wonAtAge ties each earlier win to the age at which it was gained, so older winners qualify too.
// A winner aged 4 is checked for the first legs this year and for the juvenile races last year; a
// winner aged 6 is checked two and three years back.
std::int32_t resultClassicMile(TopicRecord& r) {
    return raceResultRule(
        r, race_key::ClassicMile,
        {[](std::uint32_t w, RaceKey) {
             return wonAtAge(w, race_key::ColtsFirstLeg, 4) ? msg::LeadClassicMileColtsLegWinner : kNoMessage;
         },
         [](std::uint32_t w, RaceKey) {
             return wonAtAge(w, race_key::FilliesFirstLeg, 4) ? msg::LeadClassicMileFilliesLegWinner : kNoMessage;
         },
         [](std::uint32_t w, RaceKey) {
             return wonAtAge(w, race_key::JuvenileColts, 3) ? msg::LeadClassicMileJuvenileChampion : kNoMessage;
         },
         [](std::uint32_t w, RaceKey) {
             return wonAtAge(w, race_key::JuvenileFillies, 3) ? msg::LeadClassicMileJuvenileQueen : kNoMessage;
         }});
}
std::int32_t resultSpringSprint(TopicRecord& r) {
    return raceResultRule(
        r, race_key::SpringSprint,
        {[](std::uint32_t w, RaceKey race) { return wonLastYear(w, race) ? msg::LeadSpringSprintRepeat : kNoMessage; },
         [](std::uint32_t w, RaceKey) { return horseAge(w) == 4 ? msg::LeadSpringSprintFourYearOld : kNoMessage; },
         [](std::uint32_t, RaceKey race) {
             // Popularity is looked up by race, so the winner's id is left unnamed. A value of 8
             // gives no lead, 9 does.
             return winnerPopularity(race) >= 9 ? msg::LeadSpringSprintOutsider : kNoMessage;
         },
         [](std::uint32_t w, RaceKey) { return careerG1Wins(w) == 1 ? msg::LeadSpringSprintFirstG1 : kNoMessage; }});
}
std::int32_t resultFilliesSecondLeg(TopicRecord& r) {
    // The return type is spelled out because the lambda has more than one return statement;
    // without it, each of them would have to deduce exactly the same type.
    return raceResultRule(r, race_key::FilliesSecondLeg, {[](std::uint32_t w, RaceKey race) -> MessageNumber {
                              if (!wonThisYear(w, race_key::FilliesFirstLeg)) return kNoMessage;
                              const std::int32_t margin = raceMarginTenths(race, 0);
                              // An unbeaten record outranks the margin, so an unbeaten double
                              // winner gets that lead even with a margin of 8. For the others, 5
                              // and up is wide, 2 and below is narrow, and 3 or 4 falls through to
                              // the plain double.
                              return isUnbeaten(w) ? msg::LeadFilliesSecondLegUnbeatenDouble
                                     : margin >= 5 ? msg::LeadFilliesSecondLegWideDouble
                                     : margin <= 2 ? msg::LeadFilliesSecondLegNarrowDouble
                                                   : msg::LeadFilliesSecondLegDouble;
                          }});
}
std::int32_t resultColtsSecondLeg(TopicRecord& r) {
    return raceResultRule(r, race_key::ColtsSecondLeg, {[](std::uint32_t w, RaceKey race) -> MessageNumber {
                              // The double is settled before the place lookup below, which would
                              // otherwise accept the first leg's winner too, since place 1 lies in
                              // its range.
                              if (wonThisYear(w, race_key::ColtsFirstLeg)) {
                                  const std::int32_t margin = raceMarginTenths(race, 0);
                                  return margin >= 5   ? msg::LeadColtsSecondLegWideDouble
                                         : margin <= 2 ? msg::LeadColtsSecondLegNarrowDouble
                                                       : msg::LeadColtsSecondLegDouble;
                              }
                              const std::uint32_t place = resultPlaceOf(race_key::ColtsFirstLeg, w, 0);
                              // Only a place from 1 to 15 in the first leg earns the revenge lead:
                              // third there gives it, while 0 or 16 gives kNoMessage.
                              return place >= 1 && place <= 15 ? msg::LeadColtsSecondLegRevenge : kNoMessage;
                          }});
}

// --- Reports ----------------------------------------------------------------------------------

std::int32_t reportSpringStakes(TopicRecord& r) {
    // Reports made with kRaceReportA carry the number 4 in the week table and those made with
    // kRaceReportB the number 5, so change the two together. A row can then hold one report of
    // each kind, as the first and sixth rows do.
    return raceReportRule(r, kRaceReportA, race_key::SpringStakes, msg::ReportClosingPlaces);
}
std::int32_t reportHanshinDaishoten(TopicRecord& r) {
    return raceReportRule(r, kRaceReportB, race_key::HanshinDaishoten, msg::ReportClosingSpringStage);
}
std::int32_t reportNikkeiSho(TopicRecord& r) {
    return raceReportRule(r, kRaceReportA, race_key::NikkeiSho, msg::ReportClosingPlaces);
}
std::int32_t reportSankeiOsakaHai(TopicRecord& r) {
    return raceReportRule(r, kRaceReportA, race_key::SankeiOsakaHai, msg::ReportClosingPlaces);
}
std::int32_t reportNewZealandTrophy(TopicRecord& r) {
    return raceReportRule(r, kRaceReportA, race_key::NewZealandTrophy, msg::ReportClosingPlaces);
}
std::int32_t reportKeihanHai(TopicRecord& r) {
    return raceReportRule(r, kRaceReportB, race_key::KeihanHai, msg::ReportClosingContenders);
}
std::int32_t reportSankeiSportsFillies(TopicRecord& r) {
    return raceReportRule(r, kRaceReportA, race_key::SankeiSportsFillies, msg::ReportClosingPlaces);
}
std::int32_t reportAobaSho(TopicRecord& r) {
    return raceReportRule(r, kRaceReportA, race_key::AobaSho, msg::ReportClosingPlaces);
}
std::int32_t reportKeioHaiSpringCup(TopicRecord& r) {
    return raceReportRule(r, kRaceReportA, race_key::KeioHaiSpringCup, msg::ReportClosingPlaces);
}

// --- Overseas previews ------------------------------------------------------------------------

std::int32_t overseasPreviewOverseasCup(TopicRecord& r) {
    return overseasPreviewRule(r.overseasPreview, race_key::OverseasCup);
}
std::int32_t overseasPreviewKentuckyDerby(TopicRecord& r) {
    return overseasPreviewRule(r.overseasPreview, race_key::KentuckyDerby);
}
std::int32_t overseasPreviewPreakness(TopicRecord& r) {
    // This year's KentuckyDerby winner goes along with a lead message of its own, for a second leg
    // that could continue the series. That race's result row comes just before this preview's row,
    // so the winner can be read here.
    return overseasPreviewRule(r.overseasPreview, race_key::Preakness, raceWinner(race_key::KentuckyDerby, 0),
                               msg::OverseasPreviewUsSecondLeg);
}

// The winner of both American legs this year, when it is a home horse; else none.
std::uint32_t usaDoubleWinner() {
    const std::uint32_t first = raceWinner(race_key::KentuckyDerby, 0);
    // Equal winners are not enough: the id must also belong to a main horse. A visitor who wins
    // both legs therefore yields kNoHorse, which overseasPreviewJune screens out with
    // isValidHorseId.
    return isMainHorseId(first) && raceWinner(race_key::Preakness, 0) == first ? first : kNoHorse;
}

// Tries three stories in a fixed order and keeps the first that fits: a home double winner entered
// in the Belmont, a home entrant in the EpsomDerby, then a home entrant in the Belmont. With 8
// Belmont entrants, no double winner and 4 entrants in the EpsomDerby, the first two fail and the
// third is taken if a home horse runs. The slot is written only after a case has passed its tests,
// so returning 0 leaves it as it was.
std::int32_t overseasPreviewJune(TopicRecord& record) {
    OverseasPreviewTopic& slot = record.overseasPreview;
    std::uint32_t finalEntrants = 0;
    // The entrant count and the first home entrant are fetched together and kept, because the
    // first and the third case both need the count.
    const std::uint32_t finalHome = firstHomeEntrant(race_key::Belmont, &finalEntrants);
    const std::uint32_t h = usaDoubleWinner();
    // The validity test stands before isEnteredThisWeek, so an empty answer from usaDoubleWinner
    // is not looked up among the entries.
    if (finalEntrants >= 5 && isValidHorseId(h) && isEnteredThisWeek(h, race_key::Belmont)) {
        slot.race = race_key::Belmont;
        // The record keeps the id in 16 bits. Horse ids have to stay below 65536, since the cast
        // drops higher bits silently.
        slot.horse = static_cast<std::uint16_t>(h);
        slot.titleMessage = msg::UsFinalLegTitle;
        slot.leadMessage = msg::OverseasPreviewUsTripleBid;
        return 1;
    }
    std::uint32_t europeEntrants = 0;
    const std::uint32_t europeHome = firstHomeEntrant(race_key::EpsomDerby, &europeEntrants);
    if (europeEntrants >= 5 && isValidHorseId(europeHome)) {
        slot.race = race_key::EpsomDerby;
        slot.horse = static_cast<std::uint16_t>(europeHome);
        slot.titleMessage = msg::OverseasRaceTitle;
        slot.leadMessage = msg::OverseasPreviewLead;
        return 1;
    }
    if (finalEntrants >= 5 && isValidHorseId(finalHome)) {
        slot.race = race_key::Belmont;
        slot.horse = static_cast<std::uint16_t>(finalHome);
        slot.titleMessage = msg::UsFinalLegTitle;
        slot.leadMessage = msg::OverseasPreviewLead;
        return 1;
    }
    return 0;
}

// --- Overseas results -------------------------------------------------------------------------

std::int32_t overseasResultOverseasCup(TopicRecord& record) {
    // This race is gated by the size of the field, where the other overseas results ask for a home
    // finisher: 4 finishers give no topic, 5 do.
    if (finisherCount(race_key::OverseasCup) < 5) return 0;
    return overseasResultRule(record.overseasResult, race_key::OverseasCup, msg::OverseasRaceTitle);
}

std::int32_t overseasResultKentuckyDerby(TopicRecord& record) {
    if (!isValidHorseId(firstHomeFinisher(race_key::KentuckyDerby))) return 0;
    return overseasResultRule(record.overseasResult, race_key::KentuckyDerby, msg::OverseasRaceTitle);
}

std::int32_t overseasResultPreakness(TopicRecord& record) {
    // Without a home finisher there is no story, so the rule leaves before the record is handed
    // on, even if the KentuckyDerby winner has won again.
    if (!isValidHorseId(firstHomeFinisher(race_key::Preakness))) return 0;
    return overseasResultRule(record.overseasResult, race_key::Preakness, msg::OverseasRaceTitle,
                              raceWinner(race_key::KentuckyDerby, 0), msg::OverseasLeadUsDouble,
                              msg::OverseasLeadUsDoubleVisitor);
}

// Follows the order of overseasPreviewJune: the Belmont of a home double winner, then the
// EpsomDerby, then the Belmont for other home finishers. If home horses finished in both races and
// none had won both earlier legs, the EpsomDerby is the one reported.
std::int32_t overseasResultJune(TopicRecord& record) {
    OverseasResultTopic& slot = record.overseasResult;
    // Settled once because both Belmont branches depend on it; without a Belmont result this year,
    // only the EpsomDerby can supply the topic.
    const bool finalRun = !isResultEmpty(race_key::Belmont, 0);
    const std::uint32_t first = raceWinner(race_key::KentuckyDerby, 0);
    // Unlike usaDoubleWinner, this accepts every valid id, visitors included, which is why the
    // next branch adds isMainHorseId. The last branch passes h on unfiltered, and it is kNoHorse
    // there when no horse took both legs.
    const std::uint32_t h = isValidHorseId(first) && raceWinner(race_key::Preakness, 0) == first ? first : kNoHorse;
    if (finalRun && isMainHorseId(h) && resultPlaceOf(race_key::Belmont, h, 0) < finisherCount(race_key::Belmont)) {
        return overseasResultRule(slot, race_key::Belmont, msg::UsFinalLegResultTitle, h, msg::OverseasLeadUsTriple,
                                  msg::OverseasLeadUsTriple);
    }
    if (isValidHorseId(firstHomeFinisher(race_key::EpsomDerby)))
        return overseasResultRule(slot, race_key::EpsomDerby, msg::OverseasRaceTitle);
    // Reached only when the EpsomDerby had no home finisher. The same lead fills both message
    // places, so the choice between them makes no difference here.
    if (finalRun && isValidHorseId(firstHomeFinisher(race_key::Belmont))) {
        return overseasResultRule(slot, race_key::Belmont, msg::UsFinalLegResultTitle, h,
                                  msg::OverseasLeadUsFinalWinner, msg::OverseasLeadUsFinalWinner);
    }
    return 0;
}

// --- Last year's leaders ----------------------------------------------------------------------

std::int32_t lastYearLeaders(TopicRecord& record) {
    RankedList<std::uint16_t> colts;
    RankedList<std::uint16_t> fillies;
    // No age is tested, so the colts list takes every male main horse and the fillies list all the
    // others.
    for (std::uint32_t id = 0; id < kMainHorseCount; ++id) {
        // The key is 16 bits wide, so the ranking is right only while stored prizes stay at or
        // below 65535; the cast would drop anything higher.
        const auto prize = static_cast<std::uint16_t>(horsePrizeMoneyStored(id));
        if (isMaleHorse(id)) {
            colts.add(id, prize);
        } else {
            fillies.add(id, prize);
        }
    }
    colts.sortDescending();
    fillies.sortDescending();
    RankedList<std::uint32_t> jockeys;
    // The loop stops at the first id that isValidJockeyId turns down, so it relies on valid ids
    // running from 0 without gaps. Ids outside the main jockeys and retired jockeys are passed
    // over without ending it.
    for (std::uint32_t id = 0; isValidJockeyId(id); ++id) {
        if (isMainJockeyId(id) && isJockeyRetired(id) == 0) jockeys.add(id, jockeyPrizeThisYear(id));
    }
    jockeys.sortDescending();
    std::uint16_t* ids = record.lastYearLeaders.ids;
    // Sorting must be done by now, as just the head of each list is taken. The places in ids are
    // fixed: 0 for the male horse, 1 for the other horse, 2 for the jockey, which is why the last
    // call passes kNoJockey instead of kNoHorse.
    colts.takeFirst(ids, 1, kNoHorse);
    fillies.takeFirst(ids + 1, 1, kNoHorse);
    jockeys.takeFirst(ids + 2, 1, kNoJockey);
    return 1;
}

}  // namespace

// clang-format off
const WeekRules kSpringWeekRules[12] = {
    {{{overseasPreviewOverseasCup, 3}, {lastYearLeaders, 27}, {injuredStarRule, 14}, {reportSpringStakes, 4},
      {jockeyMilestoneRule, 15}, {reportHanshinDaishoten, 5}}, 6},
    {{{overseasResultOverseasCup, 2}, {injuredStarRule, 14}, {reportNikkeiSho, 4}, {jockeyMilestoneRule, 15},
      {promisingFoalsRule, 9}}, 5},
    {{{previewFilliesFirstLeg, 1}, {injuredStarRule, 14}, {reportSankeiOsakaHai, 4}, {jockeyMilestoneRule, 15}}, 4},
    {{{resultFilliesFirstLeg, 0}, {previewColtsFirstLeg, 1}, {injuredStarRule, 14}, {jockeyMilestoneRule, 15}}, 4},
    {{{resultColtsFirstLeg, 0}, {overseasPreviewKentuckyDerby, 3}, {injuredStarRule, 14}, {promisingFoalsRule, 9},
      {jockeyMilestoneRule, 15}}, 5},
    {{{previewSpringShield, 1}, {overseasResultKentuckyDerby, 2}, {injuredStarRule, 14}, {reportNewZealandTrophy, 4},
      {jockeyMilestoneRule, 15}, {reportKeihanHai, 5}}, 6},
    {{{resultSpringShield, 0}, {overseasPreviewPreakness, 3}, {injuredStarRule, 14}, {reportSankeiSportsFillies, 4},
      {jockeyMilestoneRule, 15}}, 5},
    {{{previewClassicMile, 1}, {overseasResultPreakness, 2}, {injuredStarRule, 14}, {reportAobaSho, 4},
      {jockeyMilestoneRule, 15}}, 5},
    {{{resultClassicMile, 0}, {overseasPreviewJune, 3}, {previewSpringSprint, 1}, {injuredStarRule, 14},
      {jockeyMilestoneRule, 15}, {reportKeioHaiSpringCup, 4}}, 6},
    {{{resultSpringSprint, 0}, {previewFilliesSecondLeg, 1}, {overseasResultJune, 2}, {injuredStarRule, 14},
      {jockeyMilestoneRule, 15}}, 5},
    {{{resultFilliesSecondLeg, 0}, {previewColtsSecondLeg, 1}, {injuredStarRule, 14}, {jockeyMilestoneRule, 15}}, 4},
    {{{resultColtsSecondLeg, 0}, {previewSpringMile, 1}, {injuredStarRule, 14}, {jockeyMilestoneRule, 15}}, 4},
};
// clang-format on

}  // namespace qv
