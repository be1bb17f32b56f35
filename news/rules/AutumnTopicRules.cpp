// The topic rules of October to December: the autumn's big races week by week, the overseas
// autumn races, the year's rankings of jockeys, owners and earners, and the dirt series.
#include "MessageIds.h"
#include "RaceKeys.h"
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

// --- Results ----------------------------------------------------------------------------------

std::int32_t resultFilliesFinalLeg(TopicRecord& r) {
    // Two separate tests lead to the AutumnStar line: a bit of 0x18 in the winner's win set, or a
    // popularity value of 9 or more. The triple leads need all three bits of 0x38.
    return raceResultRule(r, race_key::FilliesFinalLeg,
                          {[](std::uint32_t w, RaceKey race) -> MessageNumber {
                               const std::uint32_t set = bigRaceWinSet(w, true);
                               // All three bits are compared, not just tested for non-zero, so
                               // 0x28 does not count as a triple while 0x38 does, whatever other
                               // bits are set.
                               if ((set & 0x38u) == 0x38u) {
                                   // The unbeaten line goes before the margin. For a beaten horse
                                   // a margin of 6 or more gives the wide line, 2 or less the
                                   // narrow one, and 3 to 5 the plain triple.
                                   const std::int32_t margin = raceMarginTenths(race, 0);
                                   return isUnbeaten(w) ? msg::LeadFilliesFinalLegUnbeatenTriple
                                          : margin >= 6 ? msg::LeadFilliesFinalLegWideTriple
                                          : margin <= 2 ? msg::LeadFilliesFinalLegNarrowTriple
                                                        : msg::LeadFilliesFinalLegTriple;
                               }
                               // Reached only without the full triple, so at most two bits of 0x38
                               // are set here. A set of 0x28 still has 0x08 and gets the line;
                               // 0x20 alone has neither bit of 0x18 and gets none.
                               return (set & 0x18u) != 0 ? msg::LeadFilliesFinalLegAutumnStar : kNoMessage;
                           },
                           [](std::uint32_t, RaceKey race) {
                               // Popularity counts from 0, the value that the favourite leads
                               // further down test for, so higher values mean a less fancied
                               // winner.
                               return winnerPopularity(race) >= 9 ? msg::LeadFilliesFinalLegAutumnStar : kNoMessage;
                           }});
}
// The conditions overlap, since a horse can be last year's winner, the top earner and the
// favourite at once. Each chooser answers kNoMessage when its own condition fails, so the order of
// the list is part of the rule and should be kept when a chooser is added.
std::int32_t resultAutumnShield(TopicRecord& r) {
    return raceResultRule(
        r, race_key::AutumnShield,
        {[](std::uint32_t w, RaceKey) { return crownFirstWinLead(w, 7); },
         [](std::uint32_t w, RaceKey) {
             return wonLastYear(w, race_key::SpringShield) ? msg::LeadAutumnShieldAfterSpringShield : kNoMessage;
         },
         [](std::uint32_t w, RaceKey race) { return wonLastYear(w, race) ? msg::LeadAutumnShieldRepeat : kNoMessage; },
         [](std::uint32_t w, RaceKey) { return isTopEarner(w) ? msg::LeadAutumnShieldTopEarner : kNoMessage; },
         [](std::uint32_t w, RaceKey) { return careerG1Wins(w) >= 3 ? msg::LeadAutumnShieldManyG1Wins : kNoMessage; },
         [](std::uint32_t w, RaceKey race) -> MessageNumber {
             // This line needs both a margin of at least 4 and an earlier win in the spring mile;
             // the cheap margin test spares the search through past years.
             if (raceMarginTenths(race, 0) < 4) return kNoMessage;
             const std::uint32_t age = horseAge(w);
             // Looks back over the seasons in which the horse was four or older. A six-year-old is
             // checked for 0, 1 and 2 years ago, that is at six, five and four. The age test must
             // stay in front: ages are unsigned, so for a three-year-old age - 4 would wrap to a
             // huge limit.
             for (std::uint32_t ago = 0; age >= 4 && ago <= age - 4; ++ago) {
                 if (wonRaceYearsAgo(w, race_key::SpringMile, ago)) return msg::LeadAutumnShieldSpringMileWinner;
             }
             return kNoMessage;
         },
         [](std::uint32_t, RaceKey race) {
             return winnerPopularity(race) == 0 ? msg::LeadAutumnShieldFavourite : kNoMessage;
         }});
}
// The three choosers look at what the winner did in the first two legs, then at how little it was
// fancied. The triple needs bits 0 to 2 of the win set, and only here does the margin matter.
std::int32_t resultColtsFinalLeg(TopicRecord& r) {
    return raceResultRule(
        r, race_key::ColtsFinalLeg,
        {[](std::uint32_t w, RaceKey race) -> MessageNumber {
             const std::uint32_t set = bigRaceWinSet(w, true);
             // An unbeaten triple winner gets its own line whatever the margin. Otherwise 6 or
             // more gives the wide line and 5 or less the plain one; there is no narrow line as in
             // the fillies' race.
             if ((set & 7u) == 7u) {
                 return isUnbeaten(w)                    ? msg::LeadColtsFinalLegUnbeatenTriple
                        : raceMarginTenths(race, 0) >= 6 ? msg::LeadColtsFinalLegWideTriple
                                                         : msg::LeadColtsFinalLegTriple;
             }
             // One of the two low bits is enough. A set of 5 lacks bit 1, so it fails the triple
             // test but still gets this line through bit 0.
             return (set & 3u) != 0 ? msg::LeadColtsFinalLegSecondCrown : kNoMessage;
         },
         [](std::uint32_t w, RaceKey) -> MessageNumber {
             // The places are taken from this year's two earlier legs, and one beaten run in
             // either is enough. Only 1 to 15 counts: 0 and anything above 15 are left out, so a =
             // 0 with b = 3 qualifies through b alone.
             const std::uint32_t a = resultPlaceOf(race_key::ColtsFirstLeg, w, 0);
             const std::uint32_t b = resultPlaceOf(race_key::ColtsSecondLeg, w, 0);
             return (a >= 1 && a <= 15) || (b >= 1 && b <= 15) ? msg::LeadColtsFinalLegRevenge : kNoMessage;
         },
         [](std::uint32_t w, RaceKey race) {
             // Both parts are needed: a popularity value of 4 or more and exactly one career G1
             // win. A lightly fancied horse with two such wins gets no line here.
             return winnerPopularity(race) >= 4 && careerG1Wins(w) == 1 ? msg::LeadColtsFinalLegOutsiderFirstG1
                                                                        : kNoMessage;
         }});
}
// Starts from the winner's older record and ends with a chooser that depends on the parity of its
// ability, so two winners with alike careers can get different leads.
std::int32_t resultMaresAutumn(TopicRecord& r) {
    return raceResultRule(
        r, race_key::MaresAutumn,
        {[](std::uint32_t w, RaceKey) -> MessageNumber {
             const std::uint32_t set = bigRaceWinSet(w, false);
             // The bits of 0x38 are required together; 0x800 only decides between the two
             // wordings. A set of 0x38 gives the first line, 0x838 the "Again" line, and 0x830
             // none because 0x08 is absent.
             if ((set & 0x38u) != 0x38u) return kNoMessage;
             return (set & 0x800u) == 0 ? msg::LeadMaresAutumnCupTripleTiara : msg::LeadMaresAutumnCupTripleTiaraAgain;
         },
         [](std::uint32_t w, RaceKey) { return isUnbeaten(w) ? msg::LeadMaresAutumnCupUnbeaten : kNoMessage; },
         [](std::uint32_t w, RaceKey race) {
             return wonLastYear(w, race) ? msg::LeadMaresAutumnCupRepeat : kNoMessage;
         },
         [](std::uint32_t w, RaceKey) {
             // The limit is inclusive: a rate of 4000 still gets the line, 4001 does not.
             return horseTopTwoRate(w) <= 4000 ? msg::LeadMaresAutumnCupBreakthrough : kNoMessage;
         },
         [](std::uint32_t w, RaceKey) -> MessageNumber {
             // Only the lowest bit of the ability is read, so this is a split between odd and even
             // values and not a test of strength: 51 goes on to the age choice, 50 gets no line.
             // The same horse gets the same answer as long as its ability stays the same.
             if ((horseAbility(w) & 1u) == 0) return kNoMessage;
             return horseAge(w) == 4 ? msg::LeadMaresAutumnCupFourYearOld : msg::LeadMaresAutumnCupClassWins;
         }});
}
// The four conditions are independent of each other: last year's win, earnings, the weather of the
// race and the winner's age. A five-year-old without the first three gets no line from this list.
std::int32_t resultAutumnMile(TopicRecord& r) {
    return raceResultRule(
        r, race_key::AutumnMile,
        {[](std::uint32_t w, RaceKey race) { return wonLastYear(w, race) ? msg::LeadAutumnMileRepeat : kNoMessage; },
         [](std::uint32_t w, RaceKey) { return isTopEarner(w) ? msg::LeadAutumnMileTopEarner : kNoMessage; },
         [](std::uint32_t, RaceKey race) { return ranInRain(race) ? msg::LeadAutumnMileInRain : kNoMessage; },
         [](std::uint32_t w, RaceKey) { return horseAge(w) == 4 ? msg::LeadAutumnMileFourYearOld : kNoMessage; }});
}
// Besides the usual record tests this race looks at where the winner comes from, its sex and its
// overseas results, as the field can hold horses of several regions.
std::int32_t resultInternationalCup(TopicRecord& r) {
    return raceResultRule(r, race_key::InternationalCup,
                          {[](std::uint32_t w, RaceKey) { return crownFirstWinLead(w, 9); },
                           [](std::uint32_t w, RaceKey race) {
                               return wonLastYear(w, race) ? msg::LeadInternationalCupRepeat : kNoMessage;
                           },
                           [](std::uint32_t w, RaceKey) -> MessageNumber {
                               // Only regions 2, 4 and 5 have a line. The default must stay, since
                               // winners of other regions pass through here too and have to leave
                               // with kNoMessage.
                               switch (horseRegion(w)) {
                                   case 2: return msg::LeadInternationalCupVisitorBeatsHome;
                                   case 4: return msg::LeadInternationalCupTravellerWins;
                                   case 5: return msg::LeadInternationalCupRaiderWins;
                                   default: return kNoMessage;
                               }
                           },
                           [](std::uint32_t w, RaceKey) {
                               // The filter is handed to the search over the winner's own results,
                               // and a non-zero answer means that at least one of them passed it.
                               return anyHorseResult(w, wonOverseasG1Filter) != 0 ? msg::LeadInternationalCupWorldClass
                                                                                  : kNoMessage;
                           },
                           [](std::uint32_t w, RaceKey) {
                               return horseSex(w) == 1 ? msg::LeadInternationalCupMareBeatsColts : kNoMessage;
                           },
                           [](std::uint32_t w, RaceKey) {
                               // Odd or even ability decides again, as in resultMaresAutumn: an
                               // ability of 61 gets the line, 60 does not.
                               return (horseAbility(w) & 1u) != 0 ? msg::LeadInternationalCupBeatsTheWorld : kNoMessage;
                           }});
}
// The popularity tests leave a gap on purpose of wording: 0 gives the favourite's line, 4 and
// above the outsider's, while 1, 2 and 3 give neither.
std::int32_t resultJuvenileFillies(TopicRecord& r) {
    return raceResultRule(
        r, race_key::JuvenileFillies,
        {[](std::uint32_t w, RaceKey) { return isUnbeaten(w) ? msg::LeadJuvenileFilliesUnbeaten : kNoMessage; },
         [](std::uint32_t, RaceKey race) {
             return winnerPopularity(race) == 0 ? msg::LeadJuvenileFilliesFavourite : kNoMessage;
         },
         [](std::uint32_t, RaceKey race) {
             return winnerPopularity(race) >= 4 ? msg::LeadJuvenileFilliesOutsider : kNoMessage;
         }});
}
// Uses the same three conditions and limits as resultJuvenileFillies with its own messages; a
// change to one limit usually belongs in both.
std::int32_t resultJuvenileColts(TopicRecord& r) {
    return raceResultRule(
        r, race_key::JuvenileColts,
        {[](std::uint32_t w, RaceKey) { return isUnbeaten(w) ? msg::LeadJuvenileColtsUnbeaten : kNoMessage; },
         [](std::uint32_t, RaceKey race) {
             return winnerPopularity(race) == 0 ? msg::LeadJuvenileColtsFavourite : kNoMessage;
         },
         [](std::uint32_t, RaceKey race) {
             return winnerPopularity(race) >= 4 ? msg::LeadJuvenileColtsOutsider : kNoMessage;
         }});
}
// Ages 4 and 6 have lines of their own. A winner aged 5 gets one only through last year's win or
// its earnings.
std::int32_t resultWinterSprint(TopicRecord& r) {
    return raceResultRule(
        r, race_key::WinterSprint,
        {[](std::uint32_t w, RaceKey race) { return wonLastYear(w, race) ? msg::LeadWinterSprintRepeat : kNoMessage; },
         [](std::uint32_t w, RaceKey) { return isTopEarner(w) ? msg::LeadWinterSprintTopEarner : kNoMessage; },
         [](std::uint32_t w, RaceKey) { return horseAge(w) == 6 ? msg::LeadWinterSprintSixYearOld : kNoMessage; },
         [](std::uint32_t w, RaceKey) { return horseAge(w) == 4 ? msg::LeadWinterSprintFourYearOld : kNoMessage; }});
}

// --- Previews ---------------------------------------------------------------------------------

MessageNumber repeatPreview(std::uint32_t e, RaceKey race, MessageNumber message) {
    // The shared test of the repeat previews. The caller passes the race being previewed, so the
    // question is whether entrant e won that same race a year ago.
    return wonLastYear(e, race) ? message : kNoMessage;
}
std::int32_t previewFilliesFinalLeg(TopicRecord& r) {
    return racePreviewRule(r, race_key::FilliesFinalLeg, [](std::uint32_t e, RaceKey) {
        // Both earlier legs must have been won this year, as only then can the final leg complete
        // the triple. One win out of two gives no special lead.
        return wonThisYear(e, race_key::FilliesFirstLeg) && wonThisYear(e, race_key::FilliesSecondLeg)
                   ? msg::PreviewLeadFilliesFinalLegTripleBid
                   : kNoMessage;
    });
}
std::int32_t previewAutumnShield(TopicRecord& r) {
    return racePreviewRule(r, race_key::AutumnShield, [](std::uint32_t e, RaceKey race) {
        // This year's spring win goes before last year's win of the same race. An entrant with
        // both gets the spring line, and repeatPreview is asked only when the spring win is
        // missing.
        return wonThisYear(e, race_key::SpringShield) ? msg::PreviewLeadAutumnShieldAfterSpring
                                                      : repeatPreview(e, race, msg::PreviewLeadAutumnShieldRepeat);
    });
}
std::int32_t previewColtsFinalLeg(TopicRecord& r) {
    return racePreviewRule(r, race_key::ColtsFinalLeg, [](std::uint32_t e, RaceKey) {
        // The colts' counterpart of previewFilliesFinalLeg: an entrant with just one of the two
        // legs is passed over.
        return wonThisYear(e, race_key::ColtsFirstLeg) && wonThisYear(e, race_key::ColtsSecondLeg)
                   ? msg::PreviewLeadColtsFinalLegTripleBid
                   : kNoMessage;
    });
}
// From here on the previews that pass a chooser look at nothing but last year's win of the same
// race.
std::int32_t previewMaresAutumn(TopicRecord& r) {
    return racePreviewRule(r, race_key::MaresAutumn, [](std::uint32_t e, RaceKey race) {
        return repeatPreview(e, race, msg::PreviewLeadMaresAutumnCupRepeat);
    });
}
std::int32_t previewAutumnMile(TopicRecord& r) {
    return racePreviewRule(r, race_key::AutumnMile, [](std::uint32_t e, RaceKey race) {
        return repeatPreview(e, race, msg::PreviewLeadAutumnMileRepeat);
    });
}
std::int32_t previewInternationalCup(TopicRecord& r) {
    return racePreviewRule(r, race_key::InternationalCup, [](std::uint32_t e, RaceKey race) {
        return repeatPreview(e, race, msg::PreviewLeadInternationalCupRepeat);
    });
}
// No chooser is passed for the two juvenile races, so neither entrants' earlier wins nor last
// year's result is looked at here.
std::int32_t previewJuvenileFillies(TopicRecord& r) { return racePreviewRule(r, race_key::JuvenileFillies, nullptr); }
std::int32_t previewJuvenileColts(TopicRecord& r) { return racePreviewRule(r, race_key::JuvenileColts, nullptr); }
std::int32_t previewWinterSprint(TopicRecord& r) {
    return racePreviewRule(r, race_key::WinterSprint, [](std::uint32_t e, RaceKey race) {
        return repeatPreview(e, race, msg::PreviewLeadWinterSprintRepeat);
    });
}
// Belongs to the last week of the table, next to the result of the winter sprint. The result of
// this race itself is handled in GrandPrixRecord.cpp and not by a rule of this table.
std::int32_t previewDecemberGrandPrix(TopicRecord& r) {
    return racePreviewRule(r, race_key::DecemberGrandPrix, [](std::uint32_t e, RaceKey race) {
        return repeatPreview(e, race, msg::PreviewLeadGrandPrixRepeat);
    });
}

// --- Overseas ---------------------------------------------------------------------------------

// The winner of both European races of the summer, when it is a home horse; else none.
std::uint32_t europeDoubleWinner() {
    const std::uint32_t h = raceWinner(race_key::EpsomDerby, 0);
    // Equal ids alone are not enough: the validity test keeps an invalid id that both races happen
    // to share from being passed on as a horse.
    return isValidHorseId(h) && raceWinner(race_key::KingGeorge, 0) == h ? h : kNoHorse;
}

std::int32_t overseasPreviewArc(TopicRecord& record) {
    // When nobody won both races the rule receives kNoHorse together with the message for the
    // double bid.
    return overseasPreviewRule(record.overseasPreview, race_key::Arc, europeDoubleWinner(),
                               msg::OverseasPreviewEuropeDoubleBid);
}

std::int32_t overseasPreviewBreedersCupClassic(TopicRecord& record) {
    return overseasPreviewRule(record.overseasPreview, race_key::BreedersCupClassic);
}

std::int32_t overseasResultArc(TopicRecord& record) {
    // An empty result ends the rule with 0 before the record is touched, so the slot is not filled
    // from a race without finishers.
    if (isResultEmpty(race_key::Arc, 0)) return 0;
    // The double winner is worked out afresh here, not carried over from the preview a week
    // earlier. The last message is the one for a winner of all three races.
    return overseasResultRule(record.overseasResult, race_key::Arc, msg::OverseasRaceTitle, europeDoubleWinner(),
                              msg::OverseasLeadWorldSummit, msg::OverseasLeadEuropeSweep);
}

std::int32_t overseasResultBreedersCupClassic(TopicRecord& record) {
    // At least five finishers are needed: with four the rule returns 0 and leaves the slot alone,
    // with five it goes on.
    if (finisherCount(race_key::BreedersCupClassic) < 5) return 0;
    return overseasResultRule(record.overseasResult, race_key::BreedersCupClassic, msg::OverseasRaceTitle);
}

// --- Reports ----------------------------------------------------------------------------------

std::int32_t reportQueenStakes(TopicRecord& r) {
    // Report rules that use slot A are listed under kind 4 in the week table. The slot and the
    // kind have to be changed together.
    return raceReportRule(r, kRaceReportA, race_key::QueenStakes, msg::ReportClosingPlaces);
}
std::int32_t reportMainichiOkan(TopicRecord& r) {
    return raceReportRule(r, kRaceReportA, race_key::MainichiOkan, msg::ReportClosingPlaces);
}
std::int32_t reportKyotoDaishoten(TopicRecord& r) {
    // Uses slot B and kind 5 because the second week also lists reportMainichiOkan, which fills
    // slot A under kind 4. With one shared slot the later report would overwrite the earlier one.
    return raceReportRule(r, kRaceReportB, race_key::KyotoDaishoten, msg::ReportClosingWatchTopHorses);
}
std::int32_t reportSwanStakes(TopicRecord& r) {
    return raceReportRule(r, kRaceReportA, race_key::SwanStakes, msg::ReportClosingPlaces);
}

// --- Rankings and the dirt series -------------------------------------------------------------

std::int32_t leadingJockeys(TopicRecord& record) {
    // Neither array is initialised, so only the first n entries may be read after the call. The
    // win counts are needed for the call alone; the record keeps just the order.
    std::uint16_t jockeys[kMainJockeyCount + 1];
    std::uint32_t values[kMainJockeyCount + 1];
    const std::uint32_t n = rankJockeysThisYear(jockeys, values);
    for (std::uint32_t i = 0; i < 10; ++i) {
        // Unused places are filled with kNoJockey. With n = 7 the places 0 to 6 hold jockeys and 7
        // to 9 the filler, which also clears ids left from an earlier ranking.
        record.jockeyWinsRanking.jockeys[i] = static_cast<std::uint16_t>(i < n ? jockeys[i] : kNoJockey);
    }
    return 1;
}

std::int32_t ownersByPrizeMoney(TopicRecord& record) {
    RankedList<std::uint32_t> list;
    // The scan ends at the first invalid id or after id 39, so it relies on the valid owner ids
    // being contiguous from 0.
    for (std::uint32_t id = 0; isValidOwnerId(id) && id < 40; ++id) list.add(id, ownerPrizeMoney(id));
    list.sortDescending();
    OwnerRankingTopic& slot = record.ownerPrizeRanking;
    // Takes the top ten after the sort; with fewer owners in the list, kNoOwner is the filler.
    list.takeFirst(slot.owners, 10, kNoOwner);
    // This rule ranks owners only, so the horse column is emptied to keep old ids from staying
    // beside the new owners.
    for (std::uint16_t& horse : slot.bestHorses) horse = static_cast<std::uint16_t>(kNoHorse);
    // Only first place raises the flag; a player's owner ranked second leaves it as it was.
    if (isPlayerOwner(slot.owners[0])) setEventDone(kFlagTopOwnerRemark, 1);
    return 1;
}

std::int32_t dirtSeriesWinner(TopicRecord& record) {
    const std::uint32_t w = raceWinner(race_key::UnicornStakes, 0);
    // A winner outside the main horse ids, or no winner at all, ends the rule before the id is
    // used for further lookups.
    if (!isMainHorseId(w)) return 0;
    // All three races are needed in the same year. Winning the first and only one of the other two
    // returns 0 with the record unchanged.
    if (!wonThisYear(w, race_key::DerbyGrandPrix) || !wonThisYear(w, race_key::SuperDirtDerby)) return 0;
    record.seriesWinner.horse = static_cast<std::uint16_t>(w);
    // The flag and the remembered horse go together: the flag says that a remark is due, and memo
    // slot 0 holds the horse it is about.
    if (isPlayersHorse(w)) {
        setEventDone(kFlagDirtSeriesRemark, 1);
        setTopicMemoHorse(0, static_cast<std::int32_t>(w));
    }
    return 1;
}

std::int32_t topEarners(TopicRecord& record) {
    RankedList<std::uint32_t> list;
    for (std::uint32_t id = 0; id < kMainHorseCount; ++id) {
        // Both conditions come before the money: a horse at stud, or one with an ability of 47, is
        // left out however much it earned.
        if (isHorseAtStud(id) == 0 && horseAbility(id) >= 48) list.add(id, horseEarningsThisYear(id));
    }
    list.sortDescending();
    HorseRankingTopic& slot = record.horseOfTheYear;
    list.takeFirst(slot.horses, 10, kNoHorse);
    // The sort has to come first, because keys[i] must be the earnings of the horse that takeFirst
    // put in place i. With six horses listed, places 6 to 9 get 0 beside kNoHorse.
    for (std::uint32_t i = 0; i < 10; ++i) slot.prizeThisYear[i] = i < list.size() ? list.keys[i] : 0;
    return 1;
}

}  // namespace

// clang-format off
const WeekRules kAutumnWeekRules[12] = {
    {{{overseasPreviewArc, 3}, {injuredStarRule, 14}, {reportQueenStakes, 4}, {topicAlwaysTrue, 12},
      {jockeyMilestoneRule, 15}}, 5},
    {{{overseasResultArc, 2}, {injuredStarRule, 14}, {reportMainichiOkan, 4}, {jockeyMilestoneRule, 15},
      {reportKyotoDaishoten, 5}}, 5},
    {{{previewFilliesFinalLeg, 1}, {injuredStarRule, 14}, {leadingJockeys, 23}, {jockeyMilestoneRule, 15}}, 4},
    {{{resultFilliesFinalLeg, 0}, {previewAutumnShield, 1}, {injuredStarRule, 14}, {jockeyMilestoneRule, 15},
      {ownersByPrizeMoney, 24}}, 5},
    {{{resultAutumnShield, 0}, {previewColtsFinalLeg, 1}, {injuredStarRule, 14}, {jockeyMilestoneRule, 15},
      {reportSwanStakes, 4}}, 5},
    {{{resultColtsFinalLeg, 0}, {previewMaresAutumn, 1}, {overseasPreviewBreedersCupClassic, 3}, {injuredStarRule, 14},
      {jockeyMilestoneRule, 15}}, 5},
    {{{resultMaresAutumn, 0}, {previewAutumnMile, 1}, {overseasResultBreedersCupClassic, 2}, {injuredStarRule, 14},
      {jockeyMilestoneRule, 15}}, 5},
    {{{resultAutumnMile, 0}, {previewInternationalCup, 1}, {dirtSeriesWinner, 6}, {injuredStarRule, 14},
      {jockeyMilestoneRule, 15}}, 5},
    {{{resultInternationalCup, 0}, {previewJuvenileFillies, 1}, {injuredStarRule, 14}, {grandPrixVoteRule, 22},
      {jockeyMilestoneRule, 15}}, 5},
    {{{resultJuvenileFillies, 0}, {previewJuvenileColts, 1}, {injuredStarRule, 14}, {jockeyMilestoneRule, 15},
      {topEarners, 25}}, 5},
    {{{resultJuvenileColts, 0}, {previewWinterSprint, 1}, {injuredStarRule, 14}, {jockeyMilestoneRule, 15}}, 4},
    {{{resultWinterSprint, 0}, {previewDecemberGrandPrix, 1}, {injuredStarRule, 14}, {jockeyMilestoneRule, 15}}, 4},
};
// clang-format on

}  // namespace qv
