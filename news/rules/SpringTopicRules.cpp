// The topic rules of April to June: the spring classics' previews and results, the overseas
// spring races with the American series, and last year's leading earners.
#include "MessageIds.h"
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

constexpr RaceKey kUsaFirstLeg = 16536;
constexpr RaceKey kUsaSecondLeg = 18584;
constexpr RaceKey kUsaFinal = 20568;
constexpr RaceKey kSpringEuropeJune = 20704;

std::uint32_t wonAtAge(std::uint32_t horse, RaceKey race, std::uint32_t age) {
    const std::uint32_t now = horseAge(horse);
    return now >= age && wonRaceYearsAgo(horse, race, now - age);
}

// --- Previews ---------------------------------------------------------------------------------

std::int32_t preview15176(TopicRecord& r) { return racePreviewRule(r, 15176, nullptr); }
std::int32_t preview16192(TopicRecord& r) { return racePreviewRule(r, 16192, nullptr); }
std::int32_t preview18248(TopicRecord& r) {
    return racePreviewRule(r, 18248, [](std::uint32_t e, RaceKey race) {
        return wonLastYear(e, 40768)  ? msg::PreviewLeadSpringShieldAfterAutumn
               : wonLastYear(e, race) ? msg::PreviewLeadSpringShieldRepeat
                                      : kNoMessage;
    });
}
std::int32_t preview20288(TopicRecord& r) { return racePreviewRule(r, 20288, nullptr); }
std::int32_t preview21320(TopicRecord& r) {
    return racePreviewRule(r, 21320, [](std::uint32_t e, RaceKey race) {
        return wonLastYear(e, race) ? msg::PreviewLeadSpringSprintRepeat : kNoMessage;
    });
}
std::int32_t preview22336(TopicRecord& r) {
    return racePreviewRule(r, 22336, [](std::uint32_t e, RaceKey) {
        return wonThisYear(e, 15176) ? msg::PreviewLeadFilliesSecondLegDoubleBid : kNoMessage;
    });
}
std::int32_t preview23360(TopicRecord& r) {
    return racePreviewRule(r, 23360, [](std::uint32_t e, RaceKey) {
        return wonThisYear(e, 16192) ? msg::PreviewLeadColtsSecondLegDoubleBid : kNoMessage;
    });
}
std::int32_t preview24384(TopicRecord& r) {
    return racePreviewRule(r, 24384, [](std::uint32_t e, RaceKey race) {
        return wonLastYear(e, race) ? msg::PreviewLeadSpringMileRepeat : kNoMessage;
    });
}

// --- Results ----------------------------------------------------------------------------------

MessageNumber unbeatenTest(MessageNumber message, std::uint32_t w) { return isUnbeaten(w) ? message : kNoMessage; }

std::int32_t result15176(TopicRecord& r) {
    return raceResultRule(r, 15176,
                          {[](std::uint32_t w, RaceKey) { return unbeatenTest(msg::LeadFilliesFirstLegUnbeaten, w); },
                           [](std::uint32_t w, RaceKey) {
                               return wonLastYear(w, 45896) ? msg::LeadFilliesFirstLegJuvenileQueen : kNoMessage;
                           }});
}
std::int32_t result16192(TopicRecord& r) {
    return raceResultRule(r, 16192,
                          {[](std::uint32_t w, RaceKey) { return unbeatenTest(msg::LeadColtsFirstLegUnbeaten, w); },
                           [](std::uint32_t w, RaceKey) {
                               return wonLastYear(w, 46912) ? msg::LeadColtsFirstLegJuvenileChampion : kNoMessage;
                           }});
}
std::int32_t result18248(TopicRecord& r) {
    return raceResultRule(
        r, 18248,
        {[](std::uint32_t w, RaceKey) { return crownFirstWinLead(w, 6); },
         [](std::uint32_t w, RaceKey) {
             return wonLastYear(w, 40768) ? msg::LeadSpringShieldAfterAutumnShield : kNoMessage;
         },
         [](std::uint32_t w, RaceKey race) { return wonLastYear(w, race) ? msg::LeadSpringShieldRepeat : kNoMessage; },
         [](std::uint32_t w, RaceKey) { return isTopEarner(w) ? msg::LeadSpringShieldTopEarner : kNoMessage; },
         [](std::uint32_t w, RaceKey) { return careerG1Wins(w) >= 3 ? msg::LeadSpringShieldManyG1Wins : kNoMessage; },
         [](std::uint32_t w, RaceKey) {
             return careerG1Wins(w) == 1 && horseAge(w) == 6 ? msg::LeadSpringShieldLateFirstG1 : kNoMessage;
         },
         [](std::uint32_t w, RaceKey) { return hasWonListedG1(w) != 0 ? msg::LeadSpringShieldG1Winner : kNoMessage; }});
}
std::int32_t result20288(TopicRecord& r) {
    return raceResultRule(r, 20288,
                          {[](std::uint32_t w, RaceKey) {
                               return wonAtAge(w, 16192, 4) ? msg::LeadClassicMileColtsLegWinner : kNoMessage;
                           },
                           [](std::uint32_t w, RaceKey) {
                               return wonAtAge(w, 15176, 4) ? msg::LeadClassicMileFilliesLegWinner : kNoMessage;
                           },
                           [](std::uint32_t w, RaceKey) {
                               return wonAtAge(w, 46912, 3) ? msg::LeadClassicMileJuvenileChampion : kNoMessage;
                           },
                           [](std::uint32_t w, RaceKey) {
                               return wonAtAge(w, 45896, 3) ? msg::LeadClassicMileJuvenileQueen : kNoMessage;
                           }});
}
std::int32_t result21320(TopicRecord& r) {
    return raceResultRule(
        r, 21320,
        {[](std::uint32_t w, RaceKey race) { return wonLastYear(w, race) ? msg::LeadSpringSprintRepeat : kNoMessage; },
         [](std::uint32_t w, RaceKey) { return horseAge(w) == 4 ? msg::LeadSpringSprintFourYearOld : kNoMessage; },
         [](std::uint32_t, RaceKey race) {
             return winnerPopularity(race) >= 9 ? msg::LeadSpringSprintOutsider : kNoMessage;
         },
         [](std::uint32_t w, RaceKey) { return careerG1Wins(w) == 1 ? msg::LeadSpringSprintFirstG1 : kNoMessage; }});
}
std::int32_t result22336(TopicRecord& r) {
    return raceResultRule(r, 22336, {[](std::uint32_t w, RaceKey race) -> MessageNumber {
                              if (!wonThisYear(w, 15176)) return kNoMessage;
                              const std::int32_t margin = raceMarginTenths(race, 0);
                              return isUnbeaten(w) ? msg::LeadFilliesSecondLegUnbeatenDouble
                                     : margin >= 5 ? msg::LeadFilliesSecondLegWideDouble
                                     : margin <= 2 ? msg::LeadFilliesSecondLegNarrowDouble
                                                   : msg::LeadFilliesSecondLegDouble;
                          }});
}
std::int32_t result23360(TopicRecord& r) {
    return raceResultRule(r, 23360, {[](std::uint32_t w, RaceKey race) -> MessageNumber {
                              if (wonThisYear(w, 16192)) {
                                  const std::int32_t margin = raceMarginTenths(race, 0);
                                  return margin >= 5   ? msg::LeadColtsSecondLegWideDouble
                                         : margin <= 2 ? msg::LeadColtsSecondLegNarrowDouble
                                                       : msg::LeadColtsSecondLegDouble;
                              }
                              const std::uint32_t place = resultPlaceOf(16192, w, 0);
                              return place >= 1 && place <= 15 ? msg::LeadColtsSecondLegRevenge : kNoMessage;
                          }});
}

// --- Reports ----------------------------------------------------------------------------------

std::int32_t report12096(TopicRecord& r) { return raceReportRule(r, kRaceReportA, 12096, msg::ReportClosingPlaces); }
std::int32_t report12104(TopicRecord& r) {
    return raceReportRule(r, kRaceReportB, 12104, msg::ReportClosingSpringStage);
}
std::int32_t report13120(TopicRecord& r) { return raceReportRule(r, kRaceReportA, 13120, msg::ReportClosingPlaces); }
std::int32_t report14152(TopicRecord& r) { return raceReportRule(r, kRaceReportA, 14152, msg::ReportClosingPlaces); }
std::int32_t report17216(TopicRecord& r) { return raceReportRule(r, kRaceReportA, 17216, msg::ReportClosingPlaces); }
std::int32_t report17224(TopicRecord& r) {
    return raceReportRule(r, kRaceReportB, 17224, msg::ReportClosingContenders);
}
std::int32_t report17728(TopicRecord& r) { return raceReportRule(r, kRaceReportA, 17728, msg::ReportClosingPlaces); }
std::int32_t report18752(TopicRecord& r) { return raceReportRule(r, kRaceReportA, 18752, msg::ReportClosingPlaces); }
std::int32_t report19776(TopicRecord& r) { return raceReportRule(r, kRaceReportA, 19776, msg::ReportClosingPlaces); }

// --- Overseas previews ------------------------------------------------------------------------

std::int32_t overseasPreview12448(TopicRecord& r) { return overseasPreviewRule(r.overseasPreview, 12448); }
std::int32_t overseasPreview16536(TopicRecord& r) { return overseasPreviewRule(r.overseasPreview, kUsaFirstLeg); }
std::int32_t overseasPreview18584(TopicRecord& r) {
    return overseasPreviewRule(r.overseasPreview, kUsaSecondLeg, raceWinner(kUsaFirstLeg, 0),
                               msg::OverseasPreviewUsSecondLeg);
}

// The winner of both American legs this year, when it is a home horse; else none.
std::uint32_t usaDoubleWinner() {
    const std::uint32_t first = raceWinner(kUsaFirstLeg, 0);
    return isMainHorseId(first) && raceWinner(kUsaSecondLeg, 0) == first ? first : kNoHorse;
}

std::int32_t overseasPreviewJune(TopicRecord& record) {
    OverseasPreviewTopic& slot = record.overseasPreview;
    std::uint32_t finalEntrants = 0;
    const std::uint32_t finalHome = firstHomeEntrant(kUsaFinal, &finalEntrants);
    const std::uint32_t h = usaDoubleWinner();
    if (finalEntrants >= 5 && isValidHorseId(h) && isEnteredThisWeek(h, kUsaFinal)) {
        slot.race = kUsaFinal;
        slot.horse = static_cast<std::uint16_t>(h);
        slot.titleMessage = msg::UsFinalLegTitle;
        slot.leadMessage = msg::OverseasPreviewUsTripleBid;
        return 1;
    }
    std::uint32_t europeEntrants = 0;
    const std::uint32_t europeHome = firstHomeEntrant(kSpringEuropeJune, &europeEntrants);
    if (europeEntrants >= 5 && isValidHorseId(europeHome)) {
        slot.race = kSpringEuropeJune;
        slot.horse = static_cast<std::uint16_t>(europeHome);
        slot.titleMessage = msg::OverseasRaceTitle;
        slot.leadMessage = msg::OverseasPreviewLead;
        return 1;
    }
    if (finalEntrants >= 5 && isValidHorseId(finalHome)) {
        slot.race = kUsaFinal;
        slot.horse = static_cast<std::uint16_t>(finalHome);
        slot.titleMessage = msg::UsFinalLegTitle;
        slot.leadMessage = msg::OverseasPreviewLead;
        return 1;
    }
    return 0;
}

// --- Overseas results -------------------------------------------------------------------------

std::int32_t overseasResult12448(TopicRecord& record) {
    if (finisherCount(12448) < 5) return 0;
    return overseasResultRule(record.overseasResult, 12448, msg::OverseasRaceTitle);
}

std::int32_t overseasResult16536(TopicRecord& record) {
    if (!isValidHorseId(firstHomeFinisher(kUsaFirstLeg))) return 0;
    return overseasResultRule(record.overseasResult, kUsaFirstLeg, msg::OverseasRaceTitle);
}

std::int32_t overseasResult18584(TopicRecord& record) {
    if (!isValidHorseId(firstHomeFinisher(kUsaSecondLeg))) return 0;
    return overseasResultRule(record.overseasResult, kUsaSecondLeg, msg::OverseasRaceTitle, raceWinner(kUsaFirstLeg, 0),
                              msg::OverseasLeadUsDouble, msg::OverseasLeadUsDoubleVisitor);
}

std::int32_t overseasResultJune(TopicRecord& record) {
    OverseasResultTopic& slot = record.overseasResult;
    const bool finalRun = !isResultEmpty(kUsaFinal, 0);
    const std::uint32_t first = raceWinner(kUsaFirstLeg, 0);
    const std::uint32_t h = isValidHorseId(first) && raceWinner(kUsaSecondLeg, 0) == first ? first : kNoHorse;
    if (finalRun && isMainHorseId(h) && resultPlaceOf(kUsaFinal, h, 0) < finisherCount(kUsaFinal)) {
        return overseasResultRule(slot, kUsaFinal, msg::UsFinalLegResultTitle, h, msg::OverseasLeadUsTriple,
                                  msg::OverseasLeadUsTriple);
    }
    if (isValidHorseId(firstHomeFinisher(kSpringEuropeJune)))
        return overseasResultRule(slot, kSpringEuropeJune, msg::OverseasRaceTitle);
    if (finalRun && isValidHorseId(firstHomeFinisher(kUsaFinal))) {
        return overseasResultRule(slot, kUsaFinal, msg::UsFinalLegResultTitle, h, msg::OverseasLeadUsFinalWinner,
                                  msg::OverseasLeadUsFinalWinner);
    }
    return 0;
}

// --- Last year's leaders ----------------------------------------------------------------------

std::int32_t lastYearLeaders(TopicRecord& record) {
    RankedList<std::uint16_t> colts;
    RankedList<std::uint16_t> fillies;
    for (std::uint32_t id = 0; id < kMainHorseCount; ++id) {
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
    for (std::uint32_t id = 0; isValidJockeyId(id); ++id) {
        if (isMainJockeyId(id) && isJockeyRetired(id) == 0) jockeys.add(id, jockeyPrizeThisYear(id));
    }
    jockeys.sortDescending();
    std::uint16_t* ids = record.lastYearLeaders.ids;
    colts.takeFirst(ids, 1, kNoHorse);
    fillies.takeFirst(ids + 1, 1, kNoHorse);
    jockeys.takeFirst(ids + 2, 1, kNoJockey);
    return 1;
}

}  // namespace

// clang-format off
const WeekRules kSpringWeekRules[12] = {
    {{{overseasPreview12448, 3}, {lastYearLeaders, 27}, {injuredStarRule, 14}, {report12096, 4}, {jockeyMilestoneRule, 15}, {report12104, 5}}, 6},
    {{{overseasResult12448, 2}, {injuredStarRule, 14}, {report13120, 4}, {jockeyMilestoneRule, 15}, {promisingFoalsRule, 9}}, 5},
    {{{preview15176, 1}, {injuredStarRule, 14}, {report14152, 4}, {jockeyMilestoneRule, 15}}, 4},
    {{{result15176, 0}, {preview16192, 1}, {injuredStarRule, 14}, {jockeyMilestoneRule, 15}}, 4},
    {{{result16192, 0}, {overseasPreview16536, 3}, {injuredStarRule, 14}, {promisingFoalsRule, 9}, {jockeyMilestoneRule, 15}}, 5},
    {{{preview18248, 1}, {overseasResult16536, 2}, {injuredStarRule, 14}, {report17216, 4}, {jockeyMilestoneRule, 15}, {report17224, 5}}, 6},
    {{{result18248, 0}, {overseasPreview18584, 3}, {injuredStarRule, 14}, {report17728, 4}, {jockeyMilestoneRule, 15}}, 5},
    {{{preview20288, 1}, {overseasResult18584, 2}, {injuredStarRule, 14}, {report18752, 4}, {jockeyMilestoneRule, 15}}, 5},
    {{{result20288, 0}, {overseasPreviewJune, 3}, {preview21320, 1}, {injuredStarRule, 14}, {jockeyMilestoneRule, 15}, {report19776, 4}}, 6},
    {{{result21320, 0}, {preview22336, 1}, {overseasResultJune, 2}, {injuredStarRule, 14}, {jockeyMilestoneRule, 15}}, 5},
    {{{result22336, 0}, {preview23360, 1}, {injuredStarRule, 14}, {jockeyMilestoneRule, 15}}, 4},
    {{{result23360, 0}, {preview24384, 1}, {injuredStarRule, 14}, {jockeyMilestoneRule, 15}}, 4},
};
// clang-format on

}  // namespace qv
