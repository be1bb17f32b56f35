/*
 * Supplies the weekly racing articles with their subjects and lead lines, and the figures those
 * rest on. A filler copies a race's horses from the stored results or from this week's entrants
 * into a slot and answers 1 if that already settles the article. On 0 the caller goes on to a
 * chooser, which reads the same slot, so the filler has to run first. Previews pass the sorted
 * scores from the rating of the field on to the choice by margins. The rest ranks jockeys and
 * horses and searches past results for big wins. Nothing is kept here between calls: state lives
 * in the world records, the slots and the caller's arrays.
 */
#include "news/rules/LineChoosers.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "engine/Random.h"
#include "game/world/GameState.h"
#include "news/rules/RankedList.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "world/CareerChain.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"

namespace qv {

namespace {

// clang-format off
constexpr RaceKey kBigRaceKeys[kBigRaceKeyCount] = {
    race_key::WinterDirt,       race_key::FilliesFirstLeg,  race_key::ColtsFirstLeg,     race_key::SpringShield,
    race_key::ClassicMile,      race_key::SpringSprint,     race_key::FilliesSecondLeg,  race_key::ColtsSecondLeg,
    race_key::SpringMile,       race_key::JulyGrandPrix,    race_key::FilliesFinalLeg,   race_key::AutumnShield,
    race_key::ColtsFinalLeg,    race_key::MaresAutumn,      race_key::AutumnMile,        race_key::InternationalCup,
    race_key::JuvenileFillies,  race_key::JuvenileColts,    race_key::WinterSprint,      race_key::DecemberGrandPrix,
};
// The order is the bit order of bigRaceWinSet: entry i sets bit i. The colts' first leg must stay
// first, because bigRaceWinScore tests bit 0.
constexpr RaceKey kClassicSetKeys[6] = {race_key::ColtsFirstLeg,   race_key::ColtsSecondLeg,   race_key::ColtsFinalLeg,
                                        race_key::FilliesFirstLeg, race_key::FilliesSecondLeg, race_key::FilliesFinalLeg};
// Entry i sets bit i + 6 in bigRaceWinSet. The mares' race stands last, at bit 11, just outside
// the mask that bigRaceWinScore counts.
constexpr RaceKey kBigSetKeys[6] = {race_key::SpringShield,     race_key::AutumnShield,      race_key::JulyGrandPrix,
                                    race_key::InternationalCup, race_key::DecemberGrandPrix, race_key::MaresAutumn};
// Order has no meaning here: hasWonListedG1 stops at the first race the horse has won.
constexpr RaceKey kListedG1Keys[7] = {race_key::WinterDirt,      race_key::FilliesFirstLeg, race_key::SpringMile,
                                      race_key::AutumnMile,      race_key::JuvenileFillies, race_key::JuvenileColts,
                                      race_key::ClassicMile};

// A report's winner on its way from the reported race to the next one it is known to aim at.
struct NextRaceLine {
    // Both ids must match for the message to be used, so one reported race could have several rows
    // with different targets.
    RaceId reported, next;
    MessageNumber message;
};
// Searched from the top, and the first matching pair wins. A pair that is not listed leaves the
// choice to the caller's other lines.
constexpr NextRaceLine kNextRaceLines[] = {
    {race_id::NakayamaFourYearOld500, race_id::WinterDirt, msg::ReportLeadNextRaceBigStage},
    {race_id::KyodoTsushinHai, race_id::ColtsFirstLeg, msg::ReportLeadNextRaceBigOne},
    {race_id::KisaragiSho, race_id::FilliesFirstLeg, msg::ReportLeadNextRaceBoost},
    {race_id::HochiHaiFillies, race_id::FilliesFirstLeg, msg::ReportLeadNextRaceClearView},
    {race_id::SpringStakes, race_id::ColtsFirstLeg, msg::ReportLeadNextRaceChallenge},
    {race_id::MilersCup, race_id::SpringShield, msg::ReportLeadNextRaceAutumn},
    {race_id::SankeiOsakaHai, race_id::SpringShield, msg::ReportLeadNextRaceContender},
    {race_id::RokkoStakes, race_id::SpringShield, msg::ReportLeadNextRaceMomentum},
    {race_id::NewZealandTrophy, race_id::ClassicMile, msg::ReportLeadNextRaceHopes},
    {race_id::AntaresStakes, race_id::SpringSprint, msg::ReportLeadNextRaceBigRaces},
    {race_id::SankeiSportsFillies, race_id::FilliesSecondLeg, msg::ReportLeadNextRaceYearEnd},
    {race_id::AobaSho, race_id::ColtsSecondLeg, msg::ReportLeadNextRaceStage},
    {race_id::KeioHaiSpringCup, race_id::SpringMile, msg::ReportLeadNextRaceBoostAgain},
    {race_id::AllComers, race_id::AutumnShield, msg::ReportLeadNextRaceClassics},
    {race_id::KobeShimbunHai, race_id::ColtsFinalLeg, msg::ReportLeadNextRaceClassicsStep},
    {race_id::StLiteKinen, race_id::ColtsFinalLeg, msg::ReportLeadNextRaceClassicsContender},
    {race_id::RoseStakes, race_id::FilliesFinalLeg, msg::ReportLeadNextRaceFirstLeg},
    {race_id::QueenStakes, race_id::FilliesFinalLeg, msg::ReportLeadNextRaceFirstLegContender},
    {race_id::MainichiOkan, race_id::AutumnShield, msg::ReportLeadNextRaceClassicsTrail},
    {race_id::KyotoDaishoten, race_id::AutumnShield, msg::ReportLeadNextRaceBigStageStep},
    {race_id::SwanStakes, race_id::AutumnMile, msg::ReportLeadNextRaceAutumnStage},
};
// clang-format on

constexpr std::uint32_t kAptitudeBonus[4] = {0, 12, 18, 30};
// Points per step of going, by heavy-track aptitude. Aptitude 3 on going 2 gives 10 * 2 = 20,
// while going 0 gives nothing to any horse.
constexpr std::uint32_t kHeavyGoingFactor[4] = {0, 4, 6, 10};

// Keeps a grade inside the four-entry tables and inside the runs of four message numbers that are
// indexed with it.
std::uint32_t clamp3(std::uint32_t v) { return v > 3 ? 3 : v; }

// A career key's year is counted on the scale of the horse's age, so the difference is how many
// seasons back the race lies: a horse aged 5 with a key of year 4 ran it 1 season ago. A negative
// answer means the key does not fit the horse's age, and callers must test for it before casting
// to unsigned.
std::int32_t ageYearsAgo(std::uint32_t horse, RaceKey key) {
    return static_cast<std::int32_t>(horseAge(horse)) - static_cast<std::int32_t>(key.year());
}

}  // namespace

RaceKey bigRaceKey(std::uint32_t i) { return i < kBigRaceKeyCount ? kBigRaceKeys[i] : kNoRaceKey; }

// The year is stripped before comparing, so a December grand prix key of any year reads last
// season's plane.
std::uint32_t topicYearsAgo(RaceKey key) { return key.withoutYear() == race_key::DecemberGrandPrix ? 1u : 0u; }

std::uint32_t raceWinner(RaceKey key, std::uint32_t yearsAgo) { return resultHorseAt(key, 0, yearsAgo); }

std::int32_t raceMarginTenths(RaceKey key, std::uint32_t yearsAgo) {
    return resultTimeOffsetAt(key, 1, yearsAgo) - resultTimeOffsetAt(key, 0, yearsAgo);
}

bool isPublicOrOceaniaHorse(std::uint32_t horse) { return isPublicHorseId(horse) || isOceaniaHorseId(horse); }

// The validity test comes first so that an absent horse cannot match the absent winner of a race
// without a result.
bool wonRaceYearsAgo(std::uint32_t horse, RaceKey key, std::uint32_t yearsAgo) {
    return isValidHorseId(horse) && raceWinner(key, yearsAgo) == horse;
}

// --- Race results -----------------------------------------------------------------------------

std::uint32_t fillRaceResultTopic(RaceResultTopic& slot, RaceKey key) {
    slot.race = key;
    const std::uint32_t ago = topicYearsAgo(key);
    // With no result only the race and the two messages are written. The winner, second and
    // favourite keep what the slot held before.
    if (isResultEmpty(key, ago)) {
        slot.titleMessage = msg::BigRaceNotRunTitle;
        slot.leadMessage = msg::BigRaceNotRunLead;
        return 1;
    }
    slot.titleMessage = msg::BigRaceResultTitle;
    slot.winner = static_cast<std::uint16_t>(resultHorseAt(key, 0, ago));
    slot.second = static_cast<std::uint16_t>(resultHorseAt(key, 1, ago));
    // A record fresh from its reset holds 0 here, a real horse: no favourite reads as none.
    slot.favourite = static_cast<std::uint16_t>(kNoHorse);
    // A winner of these id ranges, or one with no earlier career race on record, gets the plain
    // winner line at once. The favourite then stays at none, since the search below is skipped.
    if (isPublicOrOceaniaHorse(slot.winner) || !isCareerRaceKey(resultPreviousRaceAt(key, 0, ago))) {
        slot.leadMessage = msg::LeadWinner;
        return 1;
    }
    // Popularity counts from 0, so the favourite is the runner with 0. The validity test skips
    // empty places, whose popularity could also read 0.
    for (std::uint32_t place = 0; place < kResultPlaces; ++place) {
        const std::uint32_t horse = resultHorseAt(key, place, ago);
        if (isValidHorseId(horse) && resultPopularityAt(key, place, ago) == 0) {
            slot.favourite = static_cast<std::uint16_t>(horse);
            break;
        }
    }
    return 0;
}

std::uint32_t careerWinStreak(std::uint32_t horse, std::uint32_t& count) {
    // The walk starts at the latest result and stops at the first place other than 0. A horse with
    // no results gives count 0 yet answers 1, so callers test the count before they trust the
    // unbeaten answer.
    count = 0;
    bool unbeaten = true;
    walkCareerChain(horse, false, [&](const CareerResult& result) {
        if (result.place != 0) {
            unbeaten = false;
            return false;
        }
        ++count;
        return true;
    });
    return unbeaten ? 1u : 0u;
}

std::uint32_t chooseRaceResultLine(RaceResultTopic& slot) {
    const RaceKey key = slot.race;
    const std::uint32_t ago = topicYearsAgo(key);
    std::uint32_t streak = 0;
    // The order of the tests is the order of news value: the favourite's story goes before the
    // winner's streak, and the lines drawn from the race itself come last.
    if (isPublicOrOceaniaHorse(slot.favourite)) {
        slot.leadMessage = msg::LeadWinner;
    } else if (slot.favourite == slot.winner) {
        slot.leadMessage = msg::LeadFavouriteWins;
    } else if (isValidHorseId(slot.favourite) && (careerWinStreak(slot.favourite, streak), streak >= 3)) {
        // The call in the condition was made for its count. This second one is made for its
        // answer, whether the whole career is unbeaten.
        slot.leadMessage = careerWinStreak(slot.favourite, streak) != 0 ? msg::LeadUnbeatenFavouriteBeaten
                                                                        : msg::LeadFavouriteStreakEnded;
    } else if (isPublicOrOceaniaHorse(slot.winner)) {
        slot.leadMessage = msg::LeadWinner;
    } else if (careerWinStreak(slot.winner, streak), streak >= 3) {
        slot.leadMessage =
            careerWinStreak(slot.winner, streak) != 0 ? msg::LeadUnbeatenWinnerStreak : msg::LeadWinnerStreak;
    } else {
        // The lowest bit of the winning time serves as a coin that falls the same way each time
        // for the same result. Only an even time goes on to the random choice below.
        const std::int32_t t0 = resultTimeOffsetAt(key, 0, ago);
        if ((t0 & 1) != 0) {
            slot.leadMessage = msg::LeadWinner;
        } else if (randomBelow(2) != 0) {
            const std::uint32_t gap = static_cast<std::uint32_t>(resultTimeOffsetAt(key, 1, ago) - t0);
            // A gap of 0 gives the dead-heat line, 1 to 3 the narrow win, and 4 or more the clear
            // win.
            slot.leadMessage = gap == 0 ? msg::LeadDeadHeatTime : gap <= 3 ? msg::LeadNarrowWin : msg::LeadClearWin;
        } else {
            // Needs four consecutive message numbers from LeadsByRunClass on; run classes above 3
            // share the last one.
            slot.leadMessage = msg::LeadsByRunClass + clamp3(resultRunClassAt(key, 0, ago));
        }
    }
    return 1;
}

// --- Race previews ----------------------------------------------------------------------------

std::uint32_t jockeyRating(std::uint32_t jockey) {
    // An invalid jockey counts 0, so the entrant is still rated on the horse alone.
    if (!isValidJockeyId(jockey)) return 0;
    // Six grades of equal weight, each worth 5 points per step.
    return 5 * (jockeyFrontGrade(jockey) + jockeyMiddleGrade(jockey) + jockeyRearGrade(jockey) +
                jockeyRidingSkill1(jockey) + jockeyRidingSkill2(jockey) + jockeyRidingSkill3(jockey));
}

// Adds up ability, growth, speed and stamina for the distance, surface, going and condition. The
// staminas must cover the whole field, n entries, because the stamina part depends on the rivals.
std::uint32_t rateEntrant(std::uint32_t horse, RaceKey key, std::uint32_t n, const std::uint32_t* staminas) {
    const RaceId race = raceOfKey(key);
    const std::int32_t d = static_cast<std::int32_t>(raceDistance(race));
    // Growth counts only above 80, at three quarters of a point: a factor of 120 adds 40 * 3 / 4 =
    // 30, and 80 or less adds nothing.
    std::int32_t r = 2 * static_cast<std::int32_t>(horseAbility(horse)) +
                     (static_cast<std::int32_t>(std::max<std::uint32_t>(horseGrowthFactor(horse), 80)) - 80) * 3 / 4;
    const std::int32_t speed = static_cast<std::int32_t>(horseSpeed(horse));
    // Shorter races ask for more speed: 1600 needs 70 and 2400 needs 30. Meeting the need gives
    // 50, and each point short costs one, so speed 60 at 1600 gives 40.
    const std::int32_t speedNeed = (3000 - d) / 20;
    r += speed >= speedNeed ? 50 : std::max(0, (100 - 2 * (speedNeed - speed)) / 2);
    const std::int32_t stamina = static_cast<std::int32_t>(horseStamina(horse));
    // The mirror of the speed need: 1600 asks for 30 and 2400 for 70.
    const std::int32_t staminaNeed = (d - 1000) / 20;
    bool fieldHasStayer = false;
    std::int32_t most = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::int32_t s = static_cast<std::int32_t>(staminas[i]);
        if (s >= staminaNeed) fieldHasStayer = true;
        most = std::max(most, s);
    }
    // If at least one runner can stay the distance, each is measured against the need itself,
    // losing 2 points per point short. Otherwise the strongest runner sets the scale.
    if (fieldHasStayer) {
        r += stamina >= staminaNeed ? 50 : std::max(0, 50 - 2 * (staminaNeed - stamina));
    } else if (most > 0) {
        // The best stamina in the field is stretched to the full need and earns 45. With a need of
        // 70 and a best of 50, a horse of 40 counts as 56 and gets 45 - 2 * 14 = 17. The test for
        // most > 0 also keeps the division from a zero divisor.
        r += std::max(0, 45 - 2 * (staminaNeed - stamina * staminaNeed / most));
    }
    const std::uint32_t group = trackConditionGroup(raceTrackId(race));
    // Day 0 stands for a key without a day, so real days move up by one.
    const std::uint32_t day = isDaylessRaceKey(key) ? 0 : key.day() + 1;
    const std::uint32_t surface = isDirtRace(race) ? 1 : 0;
    r += static_cast<std::int32_t>(
        kAptitudeBonus[clamp3(surface == 0 ? horseTurfAptitude(horse) : horseDirtAptitude(horse))]);
    const std::uint32_t going = groupGoing(group, day, surface);
    r += static_cast<std::int32_t>(kHeavyGoingFactor[clamp3(horseHeavyTrackAptitude(horse))] * going);
    r += 3 * static_cast<std::int32_t>(horseCondition(horse));
    // The lower bound matters for the cast: a negative sum would turn into a huge unsigned rating.
    return static_cast<std::uint32_t>(std::clamp(r, 0, 530));
}

std::uint32_t formRating(std::uint32_t horse, RaceKey key) {
    (void)key;
    const std::uint32_t earnings = horseClassEarnings(horse);
    // Main horses need twice the earnings for the same points: 12,000 gives them 60, while another
    // horse reaches the cap of 100.
    std::uint32_t b = std::min<std::uint32_t>(100, isMainHorseId(horse) ? earnings / 200 : earnings / 100);
    // Horses outside the main and abroad ranges get a flat 30 in place of the points for recent
    // results.
    if (!isMainHorseId(horse) && !isAbroadHorseId(horse)) return b + 30;
    RaceKey latest = horseLatestResult(horse);
    // Looks at no more than the two latest results, and ends early where the chain ends or a key
    // does not fit the horse's age.
    for (std::uint32_t step = 0; step < 2 && isCareerRaceKey(latest); ++step) {
        const std::int32_t ago = ageYearsAgo(horse, latest);
        if (ago < 0) break;
        const std::uint32_t place = resultPlaceOf(latest, horse, static_cast<std::uint32_t>(ago));
        if (place < 5) {
            const std::uint32_t first = prizeOfClass(racePrizeClass(raceOfKey(latest)));
            // Overseas places count double and the older race half. For a first prize of 10,000, a
            // home win last time gives 10,000 * 5 / 500 = 100, a second place 80, and the same win
            // one race earlier 50.
            const std::uint32_t divisor = (isOverseasRaceKey(latest) ? 250u : 500u) * (step + 1);
            b += first * (5 - place) / divisor;
        }
        // Each place of a result keeps the key of that horse's race before it, so the step back
        // needs the place and season just found.
        latest = resultPreviousRaceAt(latest, place, static_cast<std::uint32_t>(ago));
    }
    return b;
}

std::int32_t weightPenalty(std::uint32_t horse, RaceKey key) {
    const std::int32_t w = std::abs(static_cast<std::int32_t>(horseBodyWeight(horse)) -
                                    static_cast<std::int32_t>(horseIdealBodyWeight(horse)));
    const std::uint32_t area = key.area();
    const std::uint32_t region = horseRegion(horse);
    // Only a trip between areas 0 and 1 brings in travel tolerance. A horse 4 off its ideal weight
    // loses 8 at home; away with tolerance 5 it loses 2 * (4 - 5 + 7) = 12, and tolerance 7
    // cancels the trip.
    if ((area == 0 && region == 1) || (area == 1 && region == 0)) {
        return 2 * (w - static_cast<std::int32_t>(horseTravelTolerance(horse)) + 7);
    }
    return 2 * w;
}

std::uint32_t rateRaceEntrants(RaceKey key, std::uint32_t* scores, std::uint16_t* horses) {
    const std::uint32_t slot = raceSlotThisWeek(key);
    std::uint32_t staminas[kResultPlaces] = {};
    std::uint32_t jockeys[kResultPlaces] = {};
    std::uint32_t n = 0;
    for (; n < kResultPlaces; ++n) {
        const std::uint32_t horse = weeklyEntrantAt(slot, n);
        // Stored before the test on purpose of order: the invalid id that ends the field stays in
        // horses[n] as an end mark. A full field has no such mark, so callers should rely on the
        // returned number.
        horses[n] = static_cast<std::uint16_t>(horse);
        if (!isValidHorseId(horse)) break;
        staminas[n] = horseStamina(horse);
        jockeys[n] = weeklyEntrantJockeyAt(slot, n);
    }
    // A second pass is needed because rateEntrant compares each horse with the staminas of the
    // complete field.
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::int32_t score = static_cast<std::int32_t>(rateEntrant(horses[i], key, n, staminas) +
                                                             jockeyRating(jockeys[i]) + formRating(horses[i], key)) -
                                   weightPenalty(horses[i], key);
        // Floored at 0 before the cast, since a large weight penalty could outweigh the ratings.
        scores[i] = static_cast<std::uint32_t>(std::max(0, score));
    }
    RankedList<std::uint32_t> list;
    // Ids and scores are sorted as pairs, then written back over the same arrays, so horses[i]
    // still belongs to scores[i].
    for (std::uint32_t i = 0; i < n; ++i) list.add(horses[i], scores[i]);
    list.sortDescending();
    std::copy(list.ids.begin(), list.ids.end(), horses);
    std::copy(list.keys.begin(), list.keys.end(), scores);
    return n;
}

std::uint32_t fillRacePreviewTopic(RacePreviewTopic& slot, RaceKey key, std::uint32_t* scores, std::uint16_t* horses) {
    slot.race = key;
    const std::uint32_t n = rateRaceEntrants(key, scores, horses);
    // Below five runners the contender list could not be filled, and chooseMarginLine would have
    // too few scores. The answer 1 keeps the caller from going on to it.
    if (n < 5) {
        slot.titleMessage = msg::PreviewNotEnoughRunnersTitle;
        slot.leadMessage = msg::PreviewLeadSmallField;
        return 1;
    }
    slot.titleMessage = msg::PreviewTitle;
    std::copy(horses, horses + 5, slot.contenders);
    return 0;
}

// Needs at least four scores, sorted best first; in any other order the unsigned differences would
// wrap to huge gaps. Scores 400, 380, 270, 260 give gaps 20, 110, 10 and so a two-horse race; 350,
// 340, 330, 170 give 10, 10, 160 and a three-horse race.
std::uint32_t chooseMarginLine(RacePreviewTopic& slot, const std::uint32_t* scores) {
    const std::uint32_t d1 = scores[0] - scores[1];
    const std::uint32_t d2 = scores[1] - scores[2];
    const std::uint32_t d3 = scores[2] - scores[3];
    if (d1 >= 100) {
        slot.leadMessage = msg::PreviewLeadOneStandsOut;
    } else if (d1 < 30 && d2 >= 100) {
        slot.leadMessage = msg::PreviewLeadTwoHorseRace;
    } else if (d1 < 30 && d2 < 30 && d3 >= 150) {
        slot.leadMessage = msg::PreviewLeadThreeHorseRace;
    } else {
        // Also takes the cases in between, such as a leader 30 to 99 points clear.
        slot.leadMessage = msg::PreviewLeadOpenRace;
    }
    return 1;
}

// --- Overseas races ---------------------------------------------------------------------------

void fillOverseasResultTopic(OverseasResultTopic& slot, RaceKey key) {
    slot.race = key;
    slot.winner = static_cast<std::uint16_t>(resultHorseAt(key, 0, 0));
    slot.second = static_cast<std::uint16_t>(resultHorseAt(key, 1, 0));
    // A win by a main horse is the story whatever the margin, so the bands below are for other
    // winners.
    if (isMainHorseId(slot.winner)) {
        slot.leadVariant = 0;
        slot.leadMessage = msg::OverseasLeadHomeHorseWins;
        return;
    }
    const std::uint32_t margin = resultWinnerMargin(key, 0);
    // Margins of 0 to 4, 5 to 14 and 15 or more make bands 0, 1 and 2. Each band moves the message
    // number by 2 from its base, so a margin of 10 takes base + 2.
    const std::uint32_t band = margin <= 4 ? 0 : margin <= 14 ? 1 : 2;
    const bool odd = (horseGrowthFactor(slot.winner) & 1u) != 0;
    slot.leadVariant = odd ? 0 : 1;
    slot.leadMessage = (odd ? msg::OverseasLeadsByMargin : msg::OverseasLeadsByMarginWithGap) + 2 * band;
}

std::uint32_t fillOverseasPreviewTopic(OverseasPreviewTopic& slot, RaceKey key) {
    // Cleared first because it doubles as the "not found yet" mark in the loop; an old id in the
    // slot would block the search.
    slot.horse = static_cast<std::uint16_t>(kNoHorse);
    const std::uint32_t raceSlot = raceSlotThisWeek(key);
    std::uint32_t n = 0;
    for (; n < kResultPlaces; ++n) {
        const std::uint32_t horse = weeklyEntrantAt(raceSlot, n);
        if (!isValidHorseId(horse)) break;
        // Takes the first main horse in entry order. The loop still runs on, as the full number of
        // runners is needed at the end.
        if (!isValidHorseId(slot.horse) && isMainHorseId(horse)) {
            slot.horse = static_cast<std::uint16_t>(horse);
            slot.race = key;
        }
    }
    // A topic needs five or more runners and a main horse among them. On 0 the slot may already
    // hold a horse and race, so the answer must be checked.
    return n > 4 && isValidHorseId(slot.horse) ? 1u : 0u;
}

// --- Race reports -----------------------------------------------------------------------------

std::uint32_t fillTopicHorseAndRace(RaceReportTopic& slot, RaceKey key) {
    slot.race = key;
    slot.winner = static_cast<std::uint16_t>(resultHorseAt(key, 0, 0));
    // Without a valid winner there is nothing to report: 1 ends the choice, and neither the second
    // nor a message has been written.
    if (!isValidHorseId(slot.winner)) return 1;
    slot.second = static_cast<std::uint16_t>(resultHorseAt(key, 1, 0));
    return 0;
}

std::uint32_t chooseNextRaceLine(RaceReportTopic& slot) {
    const RaceKey next = horseNextRace(slot.winner);
    // Most of the choice rests on a planned race that really exists, so the key is checked before
    // its race id is compared. On 0 the slot's message is untouched.
    if (!isRealRaceKey(next) || !isValidRaceId(raceOfKey(next))) return 0;
    const RaceId reported = raceOfKey(slot.race);
    const RaceId nextRace = raceOfKey(next);
    for (const NextRaceLine& line : kNextRaceLines) {
        if (line.reported == reported && line.next == nextRace) {
            slot.leadMessage = line.message;
            return 1;
        }
    }
    return 0;
}

std::uint32_t chooseCareerLine(RaceReportTopic& slot) {
    const std::uint32_t margin = resultWinnerMargin(slot.race, topicYearsAgo(slot.race));
    // Classes cover margins 0 to 4, 5 to 13, 14 to 18, and 19 or more.
    const std::uint32_t marginClass = margin <= 4 ? 0 : margin <= 13 ? 1 : margin <= 18 ? 2 : 3;
    const std::uint32_t p = horseGrowthFactor(slot.winner) & 1u;
    // The lower three classes have two wordings each, picked by the growth factor's lowest bit:
    // margin 10 with an odd factor gives base + 2 + 1. A runaway win has a single wording.
    slot.leadMessage = marginClass == 3 ? msg::ReportLeadRunaway : msg::ReportLeadsByMargin + 2 * marginClass + p;
    slot.leadVariant = marginClass == 3 || p == 1 ? 2 : 0;
    return 1;
}

std::uint32_t chooseRecentRaceLine(RaceReportTopic& slot) {
    const std::uint32_t winner = slot.winner;
    std::uint32_t index = 0;
    // Starts at a value other than 0, so a horse with one race is not taken to have won the race
    // before.
    std::uint32_t previousPlace = 16;
    std::uint32_t run = 0;
    std::uint32_t gradedWins = 0;
    bool unbeaten = true;
    // Goes through the whole career, unlike careerWinStreak, because graded wins must be counted
    // beyond the first defeat. The run stops growing there. Index 0 is the latest race, so index 1
    // is the one before it.
    walkCareerChain(winner, false, [&](const CareerResult& result) {
        if (index == 1) previousPlace = result.place;
        ++index;
        if (result.place == 0) {
            if (raceGradeAtLeast(raceOfKey(result.key), 8)) ++gradedWins;
            if (unbeaten) ++run;
        } else {
            unbeaten = false;
        }
        return true;
    });
    slot.leadVariant = 0;
    // The slot's count is one byte wide; a longer run is held at 255 instead of wrapping.
    slot.leadCount = static_cast<std::uint8_t>(std::min<std::uint32_t>(run, 255));
    const std::uint32_t ago = topicYearsAgo(slot.race);
    // Tested before the streak, so an unbeaten horse with a single graded win gets a first-graded
    // or unbeaten-run line even after three or more wins.
    if (gradedWins == 1) {
        if (unbeaten) {
            if (randomBelow(2) != 0) {
                slot.leadMessage = msg::ReportLeadUnbeatenFirstGraded;
            } else {
                slot.leadMessage = msg::ReportLeadUnbeatenRun;
                slot.leadVariant = 1;
            }
        } else {
            slot.leadMessage = previousPlace == 0 ? msg::ReportLeadStreakFirstGraded : msg::ReportLeadFirstGraded;
        }
    } else if (run >= 3) {
        slot.leadVariant = 1;
        slot.leadMessage = unbeaten ? msg::ReportLeadUnbeatenStreak : msg::ReportLeadStreak;
    } else if (!isForeignBredHorse(winner) && (resultTimeOffsetAt(slot.race, 0, ago) & 1) == 0 &&
               chooseNextRaceLine(slot) != 0) {
        // The line naming the next race stands.
    } else if ((horseCondition(winner) & 1u) != 0) {
        // Replaces the variant set to 0 above with its own, 0 or 2.
        chooseCareerLine(slot);
    } else {
        slot.leadMessage = msg::ReportLeadsByRunClass + clamp3(resultRunClassAt(slot.race, 0, ago));
    }
    return 1;
}

// --- Rankings ---------------------------------------------------------------------------------

std::uint32_t rankJockeysThisYear(std::uint16_t* jockeys, std::uint32_t* values) {
    RankedList<std::uint32_t> list;
    for (std::uint32_t id = 0; id < kMainJockeyCount; ++id) {
        // Packs wins above seconds so that one comparison ranks both: 12 wins and 30 seconds make
        // 12 * 65536 + 30 = 786,462.
        if (isJockeyRetired(id) == 0)
            list.add(id, jockeyPlacingsThisYear(id, 0) * 65536u + jockeyPlacingsThisYear(id, 1));
    }
    list.sortDescending();
    const std::uint32_t n = list.size();
    std::copy(list.ids.begin(), list.ids.end(), jockeys);
    std::copy(list.keys.begin(), list.keys.end(), values);
    // The end mark takes one entry past the last jockey, which is why the arrays need room for one
    // more than the number of main jockeys.
    jockeys[n] = static_cast<std::uint16_t>(kNoJockey);
    // Ties are broken only for groups that start within the first ten, but such a group is sorted
    // to its end even when it reaches further down.
    for (std::uint32_t pos = 0; pos < 10 && pos < n;) {
        std::uint32_t end = pos + 1;
        while (end < n && values[end] == values[pos]) ++end;
        for (std::uint32_t i = pos; i < end; ++i) {
            // Thirds lead, and fewer unplaced runs give a higher value: 5 thirds and 40 unplaced
            // make 327,680 + 65,495. This overwrites the wins and seconds, also for a group of
            // one, so callers cannot read wins from these values afterwards. The group's end must
            // be found first, while the old values still stand.
            values[i] = jockeyPlacingsThisYear(jockeys[i], 2) * 65536u - jockeyPlacingsThisYear(jockeys[i], 3) + 65535u;
        }
        for (std::uint32_t i = pos; i + 1 < end; ++i) {
            for (std::uint32_t j = i + 1; j < end; ++j) {
                if (values[i] < values[j]) {
                    std::swap(values[i], values[j]);
                    std::swap(jockeys[i], jockeys[j]);
                }
            }
        }
        pos = end;
    }
    return n;
}

void tallyG1Placings(std::uint32_t* table, RaceId excludedRace, RaceId exceptionRace, bool longRaces,
                     bool overseasOnly) {
    // Clears one entry more than the number of horse ids, so the caller's table must have that
    // size.
    std::fill(table, table + kHorseIdCount + 1, 0u);
    // Weeks since the start of the year at four per month. The loop stops before this one, so the
    // current week's races are left out.
    const std::uint32_t now = currentMonth() * 4 + currentWeek();
    auto count = [&](RaceKey key) {
        const RaceId race = raceOfKey(key);
        if (!isG1Race(race) || race == excludedRace) return;
        const bool isLong = raceDistance(race) >= 1800;
        // The exception race counts whenever it is under 1800, even in the long tally, and never
        // when it is 1800 or more. All others are split at 1800 by longRaces.
        const bool counts = race == exceptionRace ? !isLong : (longRaces ? isLong : !isLong);
        if (!counts) return;
        // One byte each for wins, seconds and thirds, so plain comparison ranks wins first: 2
        // wins, 1 second and 3 thirds make 33,620,736. The order holds while no horse has more
        // than 255 seconds or thirds.
        constexpr std::uint32_t kPoints[3] = {16777216u, 65536u, 256u};
        for (std::uint32_t place = 0; place < 3; ++place) {
            const std::uint32_t horse = resultHorseAt(key, place, 0);
            if (isValidHorseId(horse)) table[idBits(horse)] += kPoints[place];
        }
    };
    for (std::uint32_t w = 0; w < now; ++w) {
        const std::uint32_t month = w / 4;
        const std::uint32_t week = w % 4;
        for (std::uint32_t area = 3; area <= 4; ++area) {
            for (std::uint32_t number = 0; number < 14; ++number) count(makeRaceKey(month, week, 0, area, number, 0));
        }
        // Must stay after areas 3 and 4 and before the others, as this is what limits the tally to
        // overseas races.
        if (overseasOnly) continue;
        for (std::uint32_t day = 0; day < 2; ++day) {
            for (std::uint32_t area = 0; area < 3; ++area) count(makeRaceKey(month, week, day, area, 5, 0));
        }
        count(makeRaceKey(month, week, 0, 5, 0, 0));
    }
}

// --- Career checks ----------------------------------------------------------------------------

std::uint32_t bigRaceWinSet(std::uint32_t horse, bool includeLatest) {
    const std::uint32_t age = horseAge(horse);
    // Besides ruling out horses too young for these races, this keeps age - 4 below from wrapping
    // around.
    if (!isValidHorseId(horse) || age <= 3) return 0;
    const RaceKey latest = horseLatestResult(horse);
    // Without a career race the value is -1, which equals no season, so nothing is left out.
    const std::int32_t latestAgo = isCareerRaceKey(latest) ? ageYearsAgo(horse, latest) : -1;
    auto won = [&](RaceKey key, std::uint32_t ago) {
        if (ago >= kHistorySeasons) return false;
        // Leaves out only the latest race itself. Comparing the sets with and without it shows
        // whether that race added a new win.
        if (!includeLatest && latestAgo == static_cast<std::int32_t>(ago) && latest.withoutYear() == key) {
            return false;
        }
        return raceWinner(key, ago) == horse;
    };
    std::uint32_t set = 0;
    for (std::uint32_t bit = 0; bit < 6; ++bit) {
        // A classic leg counts only in the season the horse was 4: at age 6 that is 2 seasons ago.
        if (won(kClassicSetKeys[bit], age - 4)) set |= 1u << bit;
    }
    for (std::uint32_t bit = 0; bit < 6; ++bit) {
        // These races count in any season from age 4 on, so at age 6 the seasons 0, 1 and 2 are
        // searched; one win is enough for the bit.
        for (std::uint32_t ago = 0; ago <= age - 4; ++ago) {
            if (won(kBigSetKeys[bit], ago)) {
                set |= 1u << (bit + 6);
                break;
            }
        }
    }
    return set;
}

std::uint32_t bigRaceWinScore(std::uint32_t set) {
    if ((set & 1u) == 0) return 0;
    // The mask covers bits 6 to 10, so the other classic legs and the mares' race add nothing.
    // Bits 0, 6 and 8 give 3 + 2 = 5, and the highest score is 8.
    return 3 + static_cast<std::uint32_t>(std::popcount(set & 0x7C0u));
}

std::uint32_t bigRaceJockeyWins(std::uint32_t jockey, std::uint32_t& mask) {
    mask = 0;
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < kBigRaceKeyCount; ++i) {
        const RaceKey key = kBigRaceKeys[i];
        // Races still to come are skipped, as are those without a valid winner, whose jockey entry
        // says nothing.
        if (!isRaceKeyPast(key) || !isValidHorseId(raceWinner(key, 0))) continue;
        if (resultJockeyAt(key, 0, 0) == jockey) {
            mask |= 1u << i;
            ++count;
        }
    }
    return count;
}

void horseCareerTotals(std::uint32_t horse, std::uint32_t& prize, std::uint32_t& starts, std::uint32_t& wins) {
    prize = starts = wins = 0;
    walkCareerChain(horse, false, [&](const CareerResult& result) {
        ++starts;
        // Summed from the prize for each place in the chain, not from a stored total. A horse with
        // no results leaves all three at 0.
        prize += racePrize(raceOfKey(result.key), result.place);
        if (result.place == 0) ++wins;
        return true;
    });
}

bool hasWonListedG1(std::uint32_t horse) {
    const std::uint32_t age = horseAge(horse);
    // The age test also keeps age - 3 from wrapping. The search goes back to the season the horse
    // was 3, so at age 5 it covers seasons 0 to 2, within the kept history.
    if (!isValidHorseId(horse) || age < 3) return false;
    for (RaceKey key : kListedG1Keys) {
        for (std::uint32_t ago = 0; ago <= age - 3 && ago < kHistorySeasons; ++ago) {
            if (raceWinner(key, ago) == horse) return true;
        }
    }
    return false;
}

// --- Career-walk filters ----------------------------------------------------------------------

std::uint32_t wonRaceFilter(std::uint32_t, RaceKey, std::uint32_t place, std::uint32_t) { return place == 0 ? 1u : 0u; }
// The filters share one signature so that a career walk can take any of them; parameters a filter
// does not need stay unnamed. Place 0 is the win.
std::uint32_t wonG1RaceFilter(std::uint32_t, RaceKey key, std::uint32_t place, std::uint32_t) {
    return place == 0 && isG1Race(raceOfKey(key)) ? 1u : 0u;
}
std::uint32_t wonOverseasG1Filter(std::uint32_t horse, RaceKey key, std::uint32_t place, std::uint32_t ago) {
    return wonG1RaceFilter(horse, key, place, ago) != 0 && isOverseasRaceKey(key) ? 1u : 0u;
}
std::uint32_t wonHomeG1Filter(std::uint32_t horse, RaceKey key, std::uint32_t place, std::uint32_t ago) {
    return wonG1RaceFilter(horse, key, place, ago) != 0 && !isOverseasRaceKey(key) ? 1u : 0u;
}
std::uint32_t wonHomeTurfG1Filter(std::uint32_t horse, RaceKey key, std::uint32_t place, std::uint32_t ago) {
    return wonHomeG1Filter(horse, key, place, ago) != 0 && isTurfRace(raceOfKey(key)) ? 1u : 0u;
}
// Uses the same grade limit as the graded wins in chooseRecentRaceLine; the two should change
// together.
std::uint32_t wonGradedRaceFilter(std::uint32_t, RaceKey key, std::uint32_t place, std::uint32_t) {
    return place == 0 && raceGradeAtLeast(raceOfKey(key), 8) ? 1u : 0u;
}
// Takes any place, unlike the other filters, because having run abroad is enough.
std::uint32_t overseasRunFilter(std::uint32_t, RaceKey key, std::uint32_t, std::uint32_t) {
    return isOverseasRaceKey(key) ? 1u : 0u;
}
// The limit is a distance index, not a length. Indexes 8 to 21 pass neither this filter nor
// wonLongG1Filter.
std::uint32_t wonShortG1Filter(std::uint32_t horse, RaceKey key, std::uint32_t place, std::uint32_t ago) {
    return wonG1RaceFilter(horse, key, place, ago) != 0 && raceDistanceIndexOf(raceOfKey(key)) <= 7 ? 1u : 0u;
}
std::uint32_t wonLongG1Filter(std::uint32_t horse, RaceKey key, std::uint32_t place, std::uint32_t ago) {
    return wonG1RaceFilter(horse, key, place, ago) != 0 && raceDistanceIndexOf(raceOfKey(key)) >= 22 ? 1u : 0u;
}

}  // namespace qv
