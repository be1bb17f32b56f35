// The topic rules of October to December: the autumn's big races week by week, the overseas
// autumn races, the year's rankings of jockeys, owners and earners, and the dirt series.
#include "MessageIds.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"
#include "news/rules/LineChoosers.h"
#include "news/rules/RankedList.h"
#include "news/rules/TopicRules.h"
#include "news/rules/WeekSchedule.h"
#include "programme/world/ResultHistory.h"
#include "world/CareerFigures.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Owners.h"

namespace qv {

namespace {

constexpr RaceKey kEuropeAutumn = 37216;
constexpr RaceKey kEuropeJune = 20704;
constexpr RaceKey kEuropeSummer = 27680;
constexpr RaceKey kUsaAutumn = 42328;

// --- Results ----------------------------------------------------------------------------------

std::int32_t result39752(TopicRecord& r) {
    return raceResultRule(r, 39752,
                          {[](std::uint32_t w, RaceKey race) -> MessageNumber {
                               const std::uint32_t set = bigRaceWinSet(w, true);
                               if ((set & 0x38u) == 0x38u) {
                                   const std::int32_t margin = raceMarginTenths(race, 0);
                                   return isUnbeaten(w) ? msg::LeadFilliesFinalLegUnbeatenTriple
                                          : margin >= 6 ? msg::LeadFilliesFinalLegWideTriple
                                          : margin <= 2 ? msg::LeadFilliesFinalLegNarrowTriple
                                                        : msg::LeadFilliesFinalLegTriple;
                               }
                               return (set & 0x18u) != 0 ? msg::LeadFilliesFinalLegAutumnStar : kNoMessage;
                           },
                           [](std::uint32_t, RaceKey race) {
                               return winnerPopularity(race) >= 9 ? msg::LeadFilliesFinalLegAutumnStar : kNoMessage;
                           }});
}
std::int32_t result40768(TopicRecord& r) {
    return raceResultRule(
        r, 40768,
        {[](std::uint32_t w, RaceKey) { return crownFirstWinLead(w, 7); },
         [](std::uint32_t w, RaceKey) {
             return wonLastYear(w, 18248) ? msg::LeadAutumnShieldAfterSpringShield : kNoMessage;
         },
         [](std::uint32_t w, RaceKey race) { return wonLastYear(w, race) ? msg::LeadAutumnShieldRepeat : kNoMessage; },
         [](std::uint32_t w, RaceKey) { return isTopEarner(w) ? msg::LeadAutumnShieldTopEarner : kNoMessage; },
         [](std::uint32_t w, RaceKey) { return careerG1Wins(w) >= 3 ? msg::LeadAutumnShieldManyG1Wins : kNoMessage; },
         [](std::uint32_t w, RaceKey race) -> MessageNumber {
             if (raceMarginTenths(race, 0) < 4) return kNoMessage;
             const std::uint32_t age = horseAge(w);
             for (std::uint32_t ago = 0; age >= 4 && ago <= age - 4; ++ago) {
                 if (wonRaceYearsAgo(w, 24384, ago)) return msg::LeadAutumnShieldSpringMileWinner;
             }
             return kNoMessage;
         },
         [](std::uint32_t, RaceKey race) {
             return winnerPopularity(race) == 0 ? msg::LeadAutumnShieldFavourite : kNoMessage;
         }});
}
std::int32_t result41800(TopicRecord& r) {
    return raceResultRule(
        r, 41800,
        {[](std::uint32_t w, RaceKey race) -> MessageNumber {
             const std::uint32_t set = bigRaceWinSet(w, true);
             if ((set & 7u) == 7u) {
                 return isUnbeaten(w)                    ? msg::LeadColtsFinalLegUnbeatenTriple
                        : raceMarginTenths(race, 0) >= 6 ? msg::LeadColtsFinalLegWideTriple
                                                         : msg::LeadColtsFinalLegTriple;
             }
             return (set & 3u) != 0 ? msg::LeadColtsFinalLegSecondCrown : kNoMessage;
         },
         [](std::uint32_t w, RaceKey) -> MessageNumber {
             const std::uint32_t a = resultPlaceOf(16192, w, 0);
             const std::uint32_t b = resultPlaceOf(23360, w, 0);
             return (a >= 1 && a <= 15) || (b >= 1 && b <= 15) ? msg::LeadColtsFinalLegRevenge : kNoMessage;
         },
         [](std::uint32_t w, RaceKey race) {
             return winnerPopularity(race) >= 4 && careerG1Wins(w) == 1 ? msg::LeadColtsFinalLegOutsiderFirstG1
                                                                        : kNoMessage;
         }});
}
std::int32_t result42824(TopicRecord& r) {
    return raceResultRule(
        r, 42824,
        {[](std::uint32_t w, RaceKey) -> MessageNumber {
             const std::uint32_t set = bigRaceWinSet(w, false);
             if ((set & 0x38u) != 0x38u) return kNoMessage;
             return (set & 0x800u) == 0 ? msg::LeadMaresAutumnCupTripleTiara : msg::LeadMaresAutumnCupTripleTiaraAgain;
         },
         [](std::uint32_t w, RaceKey) { return isUnbeaten(w) ? msg::LeadMaresAutumnCupUnbeaten : kNoMessage; },
         [](std::uint32_t w, RaceKey race) {
             return wonLastYear(w, race) ? msg::LeadMaresAutumnCupRepeat : kNoMessage;
         },
         [](std::uint32_t w, RaceKey) {
             return horseTopTwoRate(w) <= 4000 ? msg::LeadMaresAutumnCupBreakthrough : kNoMessage;
         },
         [](std::uint32_t w, RaceKey) -> MessageNumber {
             if ((horseAbility(w) & 1u) == 0) return kNoMessage;
             return horseAge(w) == 4 ? msg::LeadMaresAutumnCupFourYearOld : msg::LeadMaresAutumnCupClassWins;
         }});
}
std::int32_t result43848(TopicRecord& r) {
    return raceResultRule(
        r, 43848,
        {[](std::uint32_t w, RaceKey race) { return wonLastYear(w, race) ? msg::LeadAutumnMileRepeat : kNoMessage; },
         [](std::uint32_t w, RaceKey) { return isTopEarner(w) ? msg::LeadAutumnMileTopEarner : kNoMessage; },
         [](std::uint32_t, RaceKey race) { return ranInRain(race) ? msg::LeadAutumnMileInRain : kNoMessage; },
         [](std::uint32_t w, RaceKey) { return horseAge(w) == 4 ? msg::LeadAutumnMileFourYearOld : kNoMessage; }});
}
std::int32_t result44864(TopicRecord& r) {
    return raceResultRule(r, 44864,
                          {[](std::uint32_t w, RaceKey) { return crownFirstWinLead(w, 9); },
                           [](std::uint32_t w, RaceKey race) {
                               return wonLastYear(w, race) ? msg::LeadInternationalCupRepeat : kNoMessage;
                           },
                           [](std::uint32_t w, RaceKey) -> MessageNumber {
                               switch (horseRegion(w)) {
                                   case 2: return msg::LeadInternationalCupVisitorBeatsHome;
                                   case 4: return msg::LeadInternationalCupTravellerWins;
                                   case 5: return msg::LeadInternationalCupRaiderWins;
                                   default: return kNoMessage;
                               }
                           },
                           [](std::uint32_t w, RaceKey) {
                               return anyHorseResult(w, wonOverseasG1Filter) != 0 ? msg::LeadInternationalCupWorldClass
                                                                                  : kNoMessage;
                           },
                           [](std::uint32_t w, RaceKey) {
                               return horseSex(w) == 1 ? msg::LeadInternationalCupMareBeatsColts : kNoMessage;
                           },
                           [](std::uint32_t w, RaceKey) {
                               return (horseAbility(w) & 1u) != 0 ? msg::LeadInternationalCupBeatsTheWorld : kNoMessage;
                           }});
}
std::int32_t result45896(TopicRecord& r) {
    return raceResultRule(
        r, 45896,
        {[](std::uint32_t w, RaceKey) { return isUnbeaten(w) ? msg::LeadJuvenileFilliesUnbeaten : kNoMessage; },
         [](std::uint32_t, RaceKey race) {
             return winnerPopularity(race) == 0 ? msg::LeadJuvenileFilliesFavourite : kNoMessage;
         },
         [](std::uint32_t, RaceKey race) {
             return winnerPopularity(race) >= 4 ? msg::LeadJuvenileFilliesOutsider : kNoMessage;
         }});
}
std::int32_t result46912(TopicRecord& r) {
    return raceResultRule(
        r, 46912,
        {[](std::uint32_t w, RaceKey) { return isUnbeaten(w) ? msg::LeadJuvenileColtsUnbeaten : kNoMessage; },
         [](std::uint32_t, RaceKey race) {
             return winnerPopularity(race) == 0 ? msg::LeadJuvenileColtsFavourite : kNoMessage;
         },
         [](std::uint32_t, RaceKey race) {
             return winnerPopularity(race) >= 4 ? msg::LeadJuvenileColtsOutsider : kNoMessage;
         }});
}
std::int32_t result47936(TopicRecord& r) {
    return raceResultRule(
        r, 47936,
        {[](std::uint32_t w, RaceKey race) { return wonLastYear(w, race) ? msg::LeadWinterSprintRepeat : kNoMessage; },
         [](std::uint32_t w, RaceKey) { return isTopEarner(w) ? msg::LeadWinterSprintTopEarner : kNoMessage; },
         [](std::uint32_t w, RaceKey) { return horseAge(w) == 6 ? msg::LeadWinterSprintSixYearOld : kNoMessage; },
         [](std::uint32_t w, RaceKey) { return horseAge(w) == 4 ? msg::LeadWinterSprintFourYearOld : kNoMessage; }});
}

// --- Previews ---------------------------------------------------------------------------------

MessageNumber repeatPreview(std::uint32_t e, RaceKey race, MessageNumber message) {
    return wonLastYear(e, race) ? message : kNoMessage;
}
std::int32_t preview39752(TopicRecord& r) {
    return racePreviewRule(r, 39752, [](std::uint32_t e, RaceKey) {
        return wonThisYear(e, 15176) && wonThisYear(e, 22336) ? msg::PreviewLeadFilliesFinalLegTripleBid : kNoMessage;
    });
}
std::int32_t preview40768(TopicRecord& r) {
    return racePreviewRule(r, 40768, [](std::uint32_t e, RaceKey race) {
        return wonThisYear(e, 18248) ? msg::PreviewLeadAutumnShieldAfterSpring
                                     : repeatPreview(e, race, msg::PreviewLeadAutumnShieldRepeat);
    });
}
std::int32_t preview41800(TopicRecord& r) {
    return racePreviewRule(r, 41800, [](std::uint32_t e, RaceKey) {
        return wonThisYear(e, 16192) && wonThisYear(e, 23360) ? msg::PreviewLeadColtsFinalLegTripleBid : kNoMessage;
    });
}
std::int32_t preview42824(TopicRecord& r) {
    return racePreviewRule(r, 42824, [](std::uint32_t e, RaceKey race) {
        return repeatPreview(e, race, msg::PreviewLeadMaresAutumnCupRepeat);
    });
}
std::int32_t preview43848(TopicRecord& r) {
    return racePreviewRule(r, 43848, [](std::uint32_t e, RaceKey race) {
        return repeatPreview(e, race, msg::PreviewLeadAutumnMileRepeat);
    });
}
std::int32_t preview44864(TopicRecord& r) {
    return racePreviewRule(r, 44864, [](std::uint32_t e, RaceKey race) {
        return repeatPreview(e, race, msg::PreviewLeadInternationalCupRepeat);
    });
}
std::int32_t preview45896(TopicRecord& r) { return racePreviewRule(r, 45896, nullptr); }
std::int32_t preview46912(TopicRecord& r) { return racePreviewRule(r, 46912, nullptr); }
std::int32_t preview47936(TopicRecord& r) {
    return racePreviewRule(r, 47936, [](std::uint32_t e, RaceKey race) {
        return repeatPreview(e, race, msg::PreviewLeadWinterSprintRepeat);
    });
}
std::int32_t preview48960(TopicRecord& r) {
    return racePreviewRule(r, 48960, [](std::uint32_t e, RaceKey race) {
        return repeatPreview(e, race, msg::PreviewLeadGrandPrixRepeat);
    });
}

// --- Overseas ---------------------------------------------------------------------------------

// The winner of both European races of the summer, when it is a home horse; else none.
std::uint32_t europeDoubleWinner() {
    const std::uint32_t h = raceWinner(kEuropeJune, 0);
    return isValidHorseId(h) && raceWinner(kEuropeSummer, 0) == h ? h : kNoHorse;
}

std::int32_t overseasPreview37216(TopicRecord& record) {
    return overseasPreviewRule(record.overseasPreview, kEuropeAutumn, europeDoubleWinner(),
                               msg::OverseasPreviewEuropeDoubleBid);
}

std::int32_t overseasPreview42328(TopicRecord& record) {
    return overseasPreviewRule(record.overseasPreview, kUsaAutumn);
}

std::int32_t overseasResult37216(TopicRecord& record) {
    if (isResultEmpty(kEuropeAutumn, 0)) return 0;
    return overseasResultRule(record.overseasResult, kEuropeAutumn, msg::OverseasRaceTitle, europeDoubleWinner(),
                              msg::OverseasLeadWorldSummit, msg::OverseasLeadEuropeSweep);
}

std::int32_t overseasResult42328(TopicRecord& record) {
    if (finisherCount(kUsaAutumn) < 5) return 0;
    return overseasResultRule(record.overseasResult, kUsaAutumn, msg::OverseasRaceTitle);
}

// --- Reports ----------------------------------------------------------------------------------

std::int32_t report36672(TopicRecord& r) { return raceReportRule(r, kRaceReportA, 36672, msg::ReportClosingPlaces); }
std::int32_t report37696(TopicRecord& r) { return raceReportRule(r, kRaceReportA, 37696, msg::ReportClosingPlaces); }
std::int32_t report37704(TopicRecord& r) {
    return raceReportRule(r, kRaceReportB, 37704, msg::ReportClosingWatchTopHorses);
}
std::int32_t report40264(TopicRecord& r) { return raceReportRule(r, kRaceReportA, 40264, msg::ReportClosingPlaces); }

// --- Rankings and the dirt series -------------------------------------------------------------

std::int32_t leadingJockeys(TopicRecord& record) {
    std::uint16_t jockeys[kMainJockeyCount + 1];
    std::uint32_t values[kMainJockeyCount + 1];
    const std::uint32_t n = rankJockeysThisYear(jockeys, values);
    for (std::uint32_t i = 0; i < 10; ++i) {
        record.jockeyWinsRanking.jockeys[i] = static_cast<std::uint16_t>(i < n ? jockeys[i] : kNoJockey);
    }
    return 1;
}

std::int32_t ownersByPrizeMoney(TopicRecord& record) {
    RankedList<std::uint32_t> list;
    for (std::uint32_t id = 0; isValidOwnerId(id) && id < 40; ++id) list.add(id, ownerPrizeMoney(id));
    list.sortDescending();
    OwnerRankingTopic& slot = record.ownerPrizeRanking;
    list.takeFirst(slot.owners, 10, kNoOwner);
    for (std::uint16_t& horse : slot.bestHorses) horse = static_cast<std::uint16_t>(kNoHorse);
    if (isPlayerOwner(slot.owners[0])) setEventDone(kFlagTopOwnerRemark, 1);
    return 1;
}

std::int32_t dirtSeriesWinner(TopicRecord& record) {
    const std::uint32_t w = raceWinner(36160, 0);
    if (!isMainHorseId(w)) return 0;
    if (!wonThisYear(w, 43048) || !wonThisYear(w, 41000)) return 0;
    record.seriesWinner.horse = static_cast<std::uint16_t>(w);
    if (isPlayersHorse(w)) {
        setEventDone(kFlagDirtSeriesRemark, 1);
        setStateShort(0, static_cast<std::int32_t>(w));
    }
    return 1;
}

std::int32_t topEarners(TopicRecord& record) {
    RankedList<std::uint32_t> list;
    for (std::uint32_t id = 0; id < kMainHorseCount; ++id) {
        if (isHorseAtStud(id) == 0 && horseAbility(id) >= 48) list.add(id, horseEarningsThisYear(id));
    }
    list.sortDescending();
    HorseRankingTopic& slot = record.horseOfTheYear;
    list.takeFirst(slot.horses, 10, kNoHorse);
    for (std::uint32_t i = 0; i < 10; ++i) slot.prizeThisYear[i] = i < list.size() ? list.keys[i] : 0;
    return 1;
}

}  // namespace

// clang-format off
const WeekRules kAutumnWeekRules[12] = {
    {{{overseasPreview37216, 3}, {injuredStarRule, 14}, {report36672, 4}, {topicAlwaysTrue, 12}, {jockeyMilestoneRule, 15}}, 5},
    {{{overseasResult37216, 2}, {injuredStarRule, 14}, {report37696, 4}, {jockeyMilestoneRule, 15}, {report37704, 5}}, 5},
    {{{preview39752, 1}, {injuredStarRule, 14}, {leadingJockeys, 23}, {jockeyMilestoneRule, 15}}, 4},
    {{{result39752, 0}, {preview40768, 1}, {injuredStarRule, 14}, {jockeyMilestoneRule, 15}, {ownersByPrizeMoney, 24}}, 5},
    {{{result40768, 0}, {preview41800, 1}, {injuredStarRule, 14}, {jockeyMilestoneRule, 15}, {report40264, 4}}, 5},
    {{{result41800, 0}, {preview42824, 1}, {overseasPreview42328, 3}, {injuredStarRule, 14}, {jockeyMilestoneRule, 15}}, 5},
    {{{result42824, 0}, {preview43848, 1}, {overseasResult42328, 2}, {injuredStarRule, 14}, {jockeyMilestoneRule, 15}}, 5},
    {{{result43848, 0}, {preview44864, 1}, {dirtSeriesWinner, 6}, {injuredStarRule, 14}, {jockeyMilestoneRule, 15}}, 5},
    {{{result44864, 0}, {preview45896, 1}, {injuredStarRule, 14}, {grandPrixVoteRule, 22}, {jockeyMilestoneRule, 15}}, 5},
    {{{result45896, 0}, {preview46912, 1}, {injuredStarRule, 14}, {jockeyMilestoneRule, 15}, {topEarners, 25}}, 5},
    {{{result46912, 0}, {preview47936, 1}, {injuredStarRule, 14}, {jockeyMilestoneRule, 15}}, 4},
    {{{result47936, 0}, {preview48960, 1}, {injuredStarRule, 14}, {jockeyMilestoneRule, 15}}, 4},
};
// clang-format on

}  // namespace qv
