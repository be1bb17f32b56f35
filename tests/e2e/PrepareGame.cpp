// Writes a saved game for an end-to-end script that needs more than a new game gives: the
// script's .expect names it (`prepare NAME`), and the driver then loads it from slot 1.
//
//   qv-e2e-prepare NAME USERDATA PROGRAM
//
// Each saved game is a world a player reaches: a new game of the kit's world played week by week
// from its first weekday by the season's own steps (the weekly update with the week's entries
// and jockey bookings, the weekly stable step, both race days with every race run and booked by
// the race day's own result book, the month ends), unwatched and without greetings, up to the
// weekday of the saved week, whose weekly update has made the week's fields; a loaded game
// resumes that week. Only then is the player given what the script needs: racehorses of the world
// that the weeks entered or booked as the script wants them, the plans he could make for them,
// money, broodmares, memorial horses, honours or the ending seen. Before the save the world must
// keep what the kit's world check and the season's invariants hold of every world of play
// (preparedWorldFaults); a broken one fails the preparation, naming what is wrong.
//
// "stable": the first week, in which the player owns two four-year-olds of the 関東 stables: the
// first planned for a Sunday race five weeks from now, the second entered in this week's races.
// "stable_talks": the same in the last week of January, when the horse cards offer the talks
// with the trainer.
// "entries": the first week, in which the player owns one four-year-old of the 関東 stables,
// planned for a Sunday race of next week, so that its entry is confirmed in that week.
// "entryday": as "entries", with ten racehorses of its age that may enter the race planned for
// it too (and no other), so that the race keeps its field and the horse runs on the race day
// after its entry.
// "raceday": the first week, in which the player's horse of the 関東 stables is entered in the
// main race of the 関東 venue's Sunday (or the race nearest before it that enters one) in a field
// of more than eight, the least able of those it enters, so that the race day has a race of his
// to follow, with every kind of ticket sold, which he loses.
// "firstwin": as "raceday" in a field of any size, the player's horse the ablest of those and
// made far the ablest of its field, so that it wins and the secretary's first-win scene follows.
// "racescene": as "raceday", in the Sunday race of the 関東 venue whose field has the most owners,
// so that the race shows many racing colours.
// "grade1": the week of the first home grade-1 race of the calendar for four-year-olds alone (a
// spring classic), in which the player owns the ablest horse its field enters, made far the
// ablest, so that the race day shows the parade, the race and the winner's close-up.
// "monthend": the last week of February, in which the player owns racehorses with eleven results
// in the month's races and none entered this week, so that the week's end shows the month's
// results, a page and a scroll bar.
// "newspaper": the second week of May, whose last week has results in its home graded races, its
// local race and its overseas races, so that every page of the weekly newspaper has something to
// show.
// "memorial": the first week, with four horses of the world in the memorial hall (two pages, one
// career long enough to scroll) and a few honours won: two titles and four big races.
// "ceremony": "memorial" in which the first memorial horse is this new year's honour, ridden
// by the jockey of its races and named with its first race, so that the first Saturday
// holds its retirement ceremony before 4R.
// "story": the first week of a game in which the ending has been seen, so that the system menu
// offers the staff roll.
// "year_end": the last week of December, in which the player owns a racehorse that won a home
// graded race of the year, with a chronicle of two dozen entries.
// "auction": the last week of September with money to spare, so that the next week opens the
// October broodmare auction and the player can buy a mare for his farm.
// "abroad": the week before an overseas grade-1 race, in which the player owns two four-year-olds
// of the 関東 stables: the first is abroad, registered with its jockey for that race, the second
// plans an overseas race four weeks from this one, so that the end of this week opens the
// second's registration, next week's update confirms the first's entry and next week's Saturday
// offers the trip to its race.
// "two_mares": the last week of December, in which the player's farm holds two broodmares, so
// that the new year's list of their values has two rows (the opening gives one mare).
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "RaceKeys.h"
#include "engine/GlobalBlocks.h"
#include "events/world/EventFlags.h"
#include "game/NewGame.h"
#include "game/SaveFile.h"
#include "game/Services.h"
#include "game/StartUp.h"
#include "game/world/GameState.h"
#include "honours/world/Chronicle.h"
#include "honours/world/Memorial.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceEligibility.h"
#include "programme/world/RaceFinder.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "race/rules/RunnerTable.h"
#include "tests/game/BreedingStockChecks.h"
#include "tests/game/SeasonChecks.h"
#include "tests/game/SeasonWeeks.h"
#include "tools/kit/WorldChecks.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/Mares.h"
#include "world/PlayerRecord.h"
#include "world/StableSlots.h"

using namespace plat::literals;

namespace {

// --- The weeks played ----------------------------------------------------------------------

// The played weeks run without a player: no greetings to click through and the race days
// unwatched. The options are given back before the save, so that the script meets a new game's.
class UnwatchedWeeks {
public:
    UnwatchedWeeks()
        : greetings_(qv::optionFlag10()), programmeWindow_(qv::optionFlag11()), mode_(qv::raceProgramMode()) {
        for (std::uint32_t k = 0; k < 3; ++k) flags_[k] = qv::raceProgramFlag(k);
        qv::setOptionFlag10(0);
        qvtest::watchNoRaces();
    }
    ~UnwatchedWeeks() {
        qv::setOptionFlag10(greetings_);
        qv::setOptionFlag11(programmeWindow_);
        qv::setRaceProgramMode(mode_);
        for (std::uint32_t k = 0; k < 3; ++k) qv::setRaceProgramFlag(k, flags_[k]);
    }
    UnwatchedWeeks(const UnwatchedWeeks&) = delete;
    UnwatchedWeeks& operator=(const UnwatchedWeeks&) = delete;

private:
    int greetings_;
    int programmeWindow_;
    std::uint32_t mode_;
    int flags_[3] = {};
};

// The week of the first year as one number, 0 for January's first.
std::uint32_t weekOfYear(std::uint32_t month, std::uint32_t week) { return month * 4 + week; }
std::uint32_t currentWeekOfYear() { return weekOfYear(qv::currentMonth(), qv::currentWeek()); }

// The weekday of that week of a new game's first year as a player reaches it: the weeks before
// it played whole, then its own weekly update, which enters the week's fields.
bool playToWeekday(std::uint32_t month, std::uint32_t week) {
    const std::uint32_t target = weekOfYear(month, week);
    if (currentWeekOfYear() > target) return false;
    const UnwatchedWeeks unwatched;
    qv::countPlannedRaces();
    while (currentWeekOfYear() < target && qv::isGameOver() == 0) qvtest::runSeasonWeek([] {});
    qv::runWeeklyUpdate();
    return currentWeekOfYear() == target && qv::isGameOver() == 0;
}

// --- What the player is given ------------------------------------------------------------

// A racehorse of the world in training that the player may be given.
bool isGivenHorse(std::uint32_t h) {
    if (!qv::isMainHorseId(h) || qv::isPlayersHorse(h) || qv::isHorseResting(h)) return false;
    return qv::isHorseRetired(h) == 0 && qv::isHorseAtStud(h) == 0;
}
bool isKantoHorse(std::uint32_t h) { return qv::horseRegion(h) == 0; }
// One of the 関東 stables, four years old.
bool isKantoFourYearOld(std::uint32_t h) { return isGivenHorse(h) && isKantoHorse(h) && qv::horseAge(h) == 4; }

// The slot of this week's race the horse is entered for; kNoWeeklySlot when none.
std::uint32_t enteredSlot(std::uint32_t h) {
    const std::uint32_t slot = qv::raceSlotThisWeek(qv::horseNextRace(h));
    if (!qv::isRaceGroupIndex(slot)) return qv::kNoWeeklySlot;
    return qv::findWeeklyEntrant(slot, h) < qv::kEntrantPositions ? slot : qv::kNoWeeklySlot;
}

// Whether the horse plans a race of this week (entered or not: the week's race days run it or
// take its plan away).
bool plansThisWeek(std::uint32_t h) { return qv::isRaceGroupIndex(qv::raceSlotThisWeek(qv::horseNextRace(h))); }

bool giveToPlayer(std::uint32_t h) {
    qv::setHorseOwner(h, qv::kPlayerOwner);
    return qv::isValidStableSlot(qv::addOwnHorse(h));
}

// The player's horse made far the ablest of any field, so that it wins its race.
void makeFarTheAblest(std::uint32_t h) {
    qv::setHorseAbility(h, 100);
    qv::setHorseSpeed(h, 100);
    qv::setHorseStamina(h, 100);
}

// The key of a Sunday race of the 関東 venue that many weeks ahead, for a horse of that age.
qv::RaceKey kantoSundayKey(std::uint32_t weeksAhead, std::uint32_t number, std::uint32_t age) {
    const std::uint32_t at = currentWeekOfYear() + weeksAhead;
    return qv::makeRaceKey((at / 4) % 12, at % 4, 1, 0, number, age);
}

// A race of the horse's own class, as its trainer's planners choose them: no graded race for a
// maiden, nor a maiden race for a winner.
constexpr std::uint32_t kOwnClassFit = 1;

// The horse's plan as the player makes it in the rotation: the main Sunday race of the 関東
// venue that many weeks ahead of its own class (or the nearest race before it that is).
bool planKantoSundayRace(std::uint32_t h, std::uint32_t weeksAhead) {
    const std::uint32_t at = currentWeekOfYear() + weeksAhead;
    for (std::uint32_t number = 6; number-- > 0;) {
        if (qv::raceOpenAt(0, (at / 4) % 12, at % 4, 1, number) >= qv::kNoRace) continue;
        const qv::RaceKey key = kantoSundayKey(weeksAhead, number, qv::horseAge(h));
        if (qv::canEnterRace(key, h) != kOwnClassFit) continue;
        qv::setHorseNextRace(h, key, 0);
        return qv::horseNextRace(h) == key;
    }
    return false;
}

// Four-year-olds of the 関東 stables for the player, one for each of the weeks ahead given: for
// this week (0) one the week's fields enter, for a later week one this week does not enter,
// planned for a Sunday race of that week. None is of a higher class than those given before it,
// so that the player's list of them (by class, the highest first, a class in the order given)
// shows them in the order given.
bool givePlayerHorses(const std::vector<std::uint32_t>& weeksAhead) {
    std::vector<std::uint32_t> given;
    for (std::uint32_t h = 0; h < qv::kMainHorseCount && given.size() < weeksAhead.size(); ++h) {
        if (!isKantoFourYearOld(h)) continue;
        if (!given.empty() && qv::horseClass(h) > qv::horseClass(given.back())) continue;
        const std::uint32_t ahead = weeksAhead[given.size()];
        if (ahead == 0 ? enteredSlot(h) == qv::kNoWeeklySlot : plansThisWeek(h)) continue;
        if (ahead != 0 && !planKantoSundayRace(h, ahead)) continue;
        if (!giveToPlayer(h)) return false;
        given.push_back(h);
    }
    return given.size() == weeksAhead.size();
}

// The horses of the world that plan the race, but for the one given, plan none.
void clearOtherPlans(qv::RaceKey key, std::uint32_t kept) {
    for (std::uint32_t h = 0; qv::isValidHorseId(h); ++h) {
        const qv::RaceKey next = qv::horseNextRace(h);
        if (h != kept && qv::isRealRaceKey(next) && next.withoutYear() == key.withoutYear()) qv::clearHorseNextRace(h);
    }
}

// Entries for a race of next week that keeps its field: the player's first horse plans the first
// Sunday race of 関東 of its own class for which ten racehorses of its age and class, none
// entered this week, may enter too, and they plan it as well, their counters kept by the
// planner's own setter.
bool fillPlayersNextRace() {
    const std::uint32_t horse = qv::ownHorseId(0);
    const std::uint32_t at = currentWeekOfYear() + 1;
    for (std::uint32_t number = 0; number < 7; ++number) {
        if (qv::raceOpenAt(0, (at / 4) % 12, at % 4, 1, number) >= qv::kNoRace) continue;
        const qv::RaceKey key = kantoSundayKey(1, number, qv::horseAge(horse));
        std::vector<std::uint32_t> rivals;
        for (std::uint32_t h = 0; h < qv::kMainHorseCount && rivals.size() < 10; ++h) {
            if (h == horse || qv::horseAge(h) != qv::horseAge(horse) || !isGivenHorse(h)) continue;
            if (!plansThisWeek(h) && qv::canEnterRace(key, h) == kOwnClassFit) rivals.push_back(h);
        }
        if (qv::canEnterRace(key, horse) != kOwnClassFit || rivals.size() < 10) continue;
        clearOtherPlans(key, horse);
        qv::setHorseNextRace(horse, key, 0);
        for (const std::uint32_t h : rivals) qv::setHorseNextRace(h, key, 0);
        return qv::horseNextRace(horse) == key;
    }
    return false;
}

// Which of this week's races the player's horse is found in, and which of its entrants it is.
enum class PreparedRace {
    MainRace,    // the main Sunday race of the 関東 venue, or the nearest before it with one
    LargeField,  // the same of more than eight entrants: its odds board has the runner pairs too
    ManyOwners,  // the Sunday race of the 関東 venue whose field has the most owners
};
enum class PreparedEntrant {
    LeastAble,  // likely beaten
    Ablest,
};

// The entrant of the 関東 stables of one of this week's Sunday races of the 関東 venue that the
// player may be given, the least able or the ablest of those; kNoHorse when the race is not
// held or enters none. runners and owners count the field and its owners.
std::uint32_t kantoSundayEntrant(std::uint32_t number, PreparedEntrant which, std::uint32_t& runners,
                                 std::size_t& owners) {
    std::uint16_t horses[qv::kEntrantPositions];
    runners = qv::copyWeeklyEntrants(qv::weekSlotIndex(0, 1, number), horses, nullptr);
    std::set<std::uint32_t> ownersOfField;
    std::uint32_t entrant = qv::kNoHorse;
    for (std::uint32_t p = 0; p < runners; ++p) {
        const std::uint32_t h = horses[p];
        ownersOfField.insert(qv::horseOwner(h));
        if (!isGivenHorse(h) || !isKantoHorse(h)) continue;
        const bool better = entrant == qv::kNoHorse ||
                            (which == PreparedEntrant::Ablest ? qv::horseAbility(h) > qv::horseAbility(entrant)
                                                              : qv::horseAbility(h) < qv::horseAbility(entrant));
        if (better) entrant = h;
    }
    owners = ownersOfField.size();
    return runners >= qv::kMinRunnersToHold ? entrant : qv::kNoHorse;
}

// The player's horse of the 関東 stables among the entrants of one of this week's Sunday races of
// the 関東 venue, entered there as the week's fields entered it.
std::uint32_t givePlayerAnEntrant(PreparedRace race, PreparedEntrant which) {
    // The main race is the 6R; the 7R closes the day.
    constexpr std::uint32_t kMainRaceNumber = 5;
    // A field above eight runners sells the runner pairs.
    constexpr std::uint32_t kLargeFieldAbove = 8;
    std::uint32_t chosen = qv::kNoHorse;
    std::size_t most = 0;
    for (std::uint32_t number = 0; number < 7; ++number) {
        std::uint32_t runners = 0;
        std::size_t owners = 0;
        if (race != PreparedRace::ManyOwners) {
            if (number > kMainRaceNumber) break;
            chosen = kantoSundayEntrant(kMainRaceNumber - number, which, runners, owners);
            if (race == PreparedRace::LargeField && runners <= kLargeFieldAbove) chosen = qv::kNoHorse;
            if (chosen != qv::kNoHorse) break;
            continue;
        }
        const std::uint32_t entrant = kantoSundayEntrant(number, which, runners, owners);
        if (entrant != qv::kNoHorse && owners > most) {
            chosen = entrant;
            most = owners;
        }
    }
    return chosen != qv::kNoHorse && giveToPlayer(chosen) ? chosen : qv::kNoHorse;
}

// The week of the first home grade-1 race of the calendar for four-year-olds alone, played to,
// and the player's horse the ablest entrant of its field, made far the ablest.
bool prepareGradeOne() {
    for (std::uint32_t at = 0; at < 48; ++at) {
        for (std::uint32_t day = 0; day < 2; ++day) {
            for (std::uint32_t area = 0; area < 3; ++area) {
                for (std::uint32_t number = 0; number < 7; ++number) {
                    const qv::RaceKey key = qv::raceKeyAt(area, at / 4, at % 4, day, number);
                    const qv::RaceId race = qv::raceOfKey(key);
                    if (key == qv::kNoRaceKey || !qv::isG1Race(race)) continue;
                    if (!qv::raceAgeFits(race, 4) || qv::raceAgeFits(race, 5)) continue;
                    if (!playToWeekday(at / 4, at % 4)) return false;
                    std::uint16_t horses[qv::kEntrantPositions];
                    const std::uint32_t count = qv::copyWeeklyEntrants(qv::raceSlotThisWeek(key), horses, nullptr);
                    std::uint32_t horse = qv::kNoHorse;
                    for (std::uint32_t p = 0; p < count; ++p) {
                        if (!isGivenHorse(horses[p])) continue;
                        if (horse == qv::kNoHorse || qv::horseAbility(horses[p]) > qv::horseAbility(horse))
                            horse = horses[p];
                    }
                    if (horse == qv::kNoHorse || !giveToPlayer(horse)) return false;
                    makeFarTheAblest(horse);
                    return true;
                }
            }
        }
    }
    return false;
}

// This season's starts of the horse in the month.
std::uint32_t startsInMonth(std::uint32_t h, std::uint32_t month) {
    std::uint32_t starts = 0;
    qv::RaceKey key = qv::horseLatestResult(h);
    for (std::uint32_t step = 0; step < qv::kMaxChainResults && qv::isCareerRaceKey(key); ++step) {
        if (key.year() != qv::horseAge(h)) break;
        const std::uint32_t place = qv::resultPlaceOf(key, h, 0);
        if (place >= qv::kResultPlaces) break;
        if (key.month() == month) ++starts;
        key = qv::resultPreviousRaceAt(key, place, 0);
    }
    return starts;
}

// February's last week, and racehorses of the player whose starts in February's first three
// weeks number eleven; none of them plans a race of this week (the month's list keeps eleven
// rows) or of the next (March's first update asks nothing of the player).
bool giveMonthResults() {
    constexpr std::uint32_t kFebruary = 1;
    constexpr std::uint32_t kListed = 11;
    if (!playToWeekday(kFebruary, 3)) return false;
    std::uint32_t listed = 0;
    for (std::uint32_t h = 0; h < qv::kMainHorseCount && listed < kListed; ++h) {
        if (!isGivenHorse(h) || plansThisWeek(h)) continue;
        const qv::RaceKey next = qv::horseNextRace(h);
        if (qv::isRealRaceKey(next) && qv::weeksUntilRaceKey(next) <= 1) continue;
        const std::uint32_t starts = startsInMonth(h, kFebruary);
        if (starts == 0 || listed + starts > kListed) continue;
        if (!giveToPlayer(h)) return false;
        listed += starts;
    }
    return listed == kListed;
}

// A horse of the world in a memorial slot with a made-up career, kept as the honours scan keeps
// one (the memorial holds a career whole, past the seasons of the result history): the latest
// start first, eight starts a season back to its first season at three, each in a graded race
// whose conditions take its age and sex that season; wins first, then seconds, thirds and the
// rest.
void admitToMemorial(std::uint32_t horse, std::uint32_t slot, std::uint32_t starts, std::uint32_t title,
                     std::uint32_t medal) {
    constexpr std::uint32_t kStartsASeason = 8;
    std::vector<qv::RaceKey> keys(700);
    const std::uint32_t n = qv::findPlanRacesByFlags(0x80000000u | 0x02000000u, keys.data());
    const std::uint32_t seasons = (starts + kStartsASeason - 1) / kStartsASeason;
    std::uint32_t counts[4] = {};
    std::uint32_t next = slot * 7;
    std::uint32_t e = 0;
    for (std::uint32_t season = 0; season < seasons && n > 0; ++season) {
        const std::uint32_t age = 3 + seasons - 1 - season;
        // The season's races, the next of the finder's list its conditions take, the latest first.
        std::vector<qv::RaceKey> races;
        const std::uint32_t wanted = std::min(kStartsASeason, starts - season * kStartsASeason);
        for (std::uint32_t tried = 0; tried < n && races.size() < wanted; ++tried) {
            const qv::RaceKey candidate = keys[next++ % n];
            const qv::RaceId race = qv::raceOfKey(candidate);
            if (!qv::raceAgeFits(race, age) || !qv::raceSexFits(race, qv::horseSex(horse))) continue;
            races.push_back(candidate);
            next += 2;
        }
        std::sort(races.begin(), races.end(), [](qv::RaceKey a, qv::RaceKey b) {
            return weekOfYear(a.month(), a.week()) > weekOfYear(b.month(), b.week());
        });
        for (qv::RaceKey key : races) {
            key.setYear(age);
            const std::uint32_t place = e < starts / 2 ? 0 : e % 5;
            qv::setMemorialEntryRaceKey(slot, e, key);
            qv::setMemorialEntryPlace(slot, e, place);
            qv::setMemorialEntryPopularity(slot, e, place == 0 ? 0 : e % 4);
            qv::setMemorialEntryRunnerCount(slot, e, 12 + e % 5);
            qv::setMemorialEntryYear(slot, e, 99 - season);
            qv::setMemorialEntryBodyWeight(slot, e, 470 + 2 * (e % 9));
            qv::setMemorialEntryWeightCarried(slot, e, 55 + e % 4);
            qv::setMemorialEntryTimeOffset(slot, e, 3 + e % 11);
            qv::setMemorialEntryGoing(slot, e, e % 3 == 2 ? 1 : 0);
            qv::setMemorialEntryJockey(slot, e, slot * 3 + 1);
            qv::setMemorialEntryUsed(slot, e, 1);
            ++counts[place < 3 ? place : 3];
            ++e;
        }
    }
    qv::setMemorialPlaceCounts(slot, counts[0], counts[1], counts[2], counts[3]);
    qv::setMemorialSex(slot, qv::horseSex(horse));
    qv::setMemorialCoatColour(slot, qv::horseCoatColour(horse));
    qv::copyMemorialIdentity(horse, slot);
    qv::setMemorialTitleNumber(slot, title);
    qv::setMemorialMedal(slot, medal);
    qv::setMemorialSlotUsed(slot, 1);
}

bool fillMemorial() {
    struct Admission {
        std::uint32_t starts, title, medal;
    };
    const Admission admissions[4] = {{18, 0, 2}, {9, 40, 1}, {11, 12, 0}, {14, 5, 2}};
    std::uint32_t slot = 0;
    for (std::uint32_t h = 0; h < qv::kMainHorseCount && slot < 4; ++h) {
        if (!qv::isGradedWinner(h) || qv::horseAge(h) < 4) continue;
        const Admission& a = admissions[slot];
        admitToMemorial(h, slot++, a.starts, a.title, a.medal);
    }
    qv::setPlayerTitleCount(0, 1);
    qv::setPlayerTitleCount(4, 2);
    for (const qv::RaceId race : {race_id::KentuckyDerby, race_id::BreedersCupClassic, race_id::OverseasCup,
                                  race_id::BreedersCupFillyAndMareTurf}) {
        qv::addPlayerWinInRace(race);
    }
    return slot == 4;
}

bool prepareCeremony() {
    if (!fillMemorial()) return false;
    // Slot 0's races were ridden by jockey 1 (admitToMemorial).
    qv::setNewYearHonour(0, 1, qv::raceOfKey(qv::memorialEntryRaceKey(0, 0)));
    return qv::newYearHonourHorse() == 0;
}

bool prepareStory() {
    qv::setEventDone(qv::kFlagEndingSeen, 1);
    return true;
}

// December's last week of a year whose races the weeks have run and booked, the player's horse
// one that won one of its home graded races (a GI where one will do) and runs neither this
// month nor this week (the month's end has no list of his results), with a chronicle of two
// dozen entries.
bool prepareYearEnd() {
    if (!playToWeekday(11, 3)) return false;
    std::uint32_t winner = qv::kNoHorse;
    for (std::uint32_t grade = qv::kGradeG1; grade >= qv::kGradeG3 && winner == qv::kNoHorse; --grade) {
        for (const qv::RaceKey key : qvtest::everyRaceSlotKey()) {
            const qv::RaceId race = qv::raceOfKey(key);
            if (key.area() > 2 || !qv::isValidRaceId(race) || qv::raceGrade(race) != grade) continue;
            if (qv::isResultEmpty(key, 0)) continue;
            const std::uint32_t h = qv::resultHorseAt(key, 0, 0);
            if (isGivenHorse(h) && !plansThisWeek(h) && startsInMonth(h, 11) == 0) {
                winner = h;
                break;
            }
        }
    }
    if (winner == qv::kNoHorse || !giveToPlayer(winner)) return false;
    const char* const texts[] = {"山田花子が北海道に牧場を開場"_sj.c_str(), "初めての仔馬が誕生"_sj.c_str(),
                                 "所有馬が初勝利"_sj.c_str(), "所有馬がＧⅠ初制覇"_sj.c_str()};
    for (std::uint32_t e = 0; e < 24; ++e) {
        char text[80];
        std::snprintf(text, sizeof text, "%s", texts[e % 4]);
        qv::addChronicleEntry(0, e / 2, text);
    }
    return true;
}

// The first overseas race of the week (a grade-1 race when asked for) that the horse may enter;
// none when there is none.
qv::RaceKey overseasRaceAt(std::uint32_t at, std::uint32_t horse, bool gradeOne) {
    for (std::uint32_t area = 3; area <= 4; ++area) {
        for (std::uint32_t number = 0; number < 14; ++number) {
            qv::RaceKey key = qv::raceKeyAt(area, at / 4, at % 4, 0, number);
            if (key == qv::kNoRaceKey) continue;
            key.setYear(qv::horseAge(horse));
            if (gradeOne && !qv::isG1Race(qv::raceOfKey(key))) continue;
            if (qv::overseasEligibility(key, horse, qv::horseAge(horse))) return key;
        }
    }
    return qv::kNoRaceKey;
}

// The player's two horses, the first registered for the overseas grade-1 race of week at (with
// ten racehorses of the race's area that this week does not enter planning it too, and no
// other), the second planning an overseas race three weeks after it. False when the week has
// no such races.
bool registerAbroad(std::uint32_t at, std::uint32_t abroad, std::uint32_t planning) {
    const qv::RaceKey first = overseasRaceAt(at, abroad, true);
    const qv::RaceKey second = overseasRaceAt(at + 3, planning, false);
    if (first == qv::kNoRaceKey || second == qv::kNoRaceKey) return false;
    std::vector<std::uint16_t> locals(qv::kNoHorse + 1);
    locals.resize(qv::findHorsesByFlags(first.area() == 3 ? qv::kUsaHorses : qv::kEuropeanHorses, locals.data()));
    std::vector<std::uint32_t> rivals;
    for (const std::uint32_t h : locals) {
        if (rivals.size() == 10) break;
        if (qv::isHorseRetired(h) == 0 && !plansThisWeek(h) && qv::overseasEligibility(first, h, qv::horseAge(h)))
            rivals.push_back(h);
    }
    if (rivals.size() < 10) return false;
    clearOtherPlans(first, abroad);
    qv::setHorseNextRace(abroad, first, 0);
    for (const std::uint32_t h : rivals) qv::setHorseNextRace(h, first, 0);
    qv::setHorseStatus(abroad, qv::HorseStatus::Abroad);
    qv::setOwnHorseEntryJockey(qv::findOwnHorse(abroad), 0);
    qv::setHorseNextRace(planning, second, 0);
    return qv::horseNextRace(abroad) == first && qv::horseNextRace(planning) == second;
}

// The first week whose next week holds an overseas grade-1 race for a four-year-old of the 関東
// stables, found in the new game's world and played to. The horses sent are of the highest
// classes, as an owner sends his best abroad.
bool prepareAbroad() {
    std::vector<std::uint16_t> horses(qv::kNoHorse + 1);
    horses.resize(qv::findHorsesByFlags(qv::kKantoHorses | qv::kHorsesOfAgeFour, horses.data()));
    std::stable_sort(horses.begin(), horses.end(),
                     [](std::uint32_t a, std::uint32_t b) { return qv::horseClass(a) > qv::horseClass(b); });
    for (std::uint32_t at = 1; at + 3 < 48; ++at) {
        bool open = false;
        for (std::size_t i = 0; i < horses.size() && !open; ++i) {
            open = overseasRaceAt(at, horses[i], true) != qv::kNoRaceKey;
        }
        if (!open) continue;
        if (!playToWeekday((at - 1) / 4, (at - 1) % 4)) return false;
        // The player's two horses, of those this week does not enter, the first one the race takes.
        std::vector<std::uint32_t> given;
        for (const std::uint32_t h : horses) {
            if (given.size() == 2) break;
            if (!isKantoFourYearOld(h) || plansThisWeek(h)) continue;
            if (given.empty() && overseasRaceAt(at, h, true) == qv::kNoRaceKey) continue;
            given.push_back(h);
        }
        if (given.size() < 2 || !giveToPlayer(given[0]) || !giveToPlayer(given[1])) return false;
        return registerAbroad(at, given[0], given[1]);
    }
    return false;
}

bool prepareAuction() {
    if (!playToWeekday(8, 3)) return false;
    qv::setPlayerMoney(1000000);
    return true;
}

bool prepareTwoMares() {
    if (!playToWeekday(11, 3)) return false;
    std::vector<std::uint16_t> mares(qv::kMareCount + 1);
    if (qv::findMaresByFlags(qv::kJapaneseFarms, mares.data()) < 2) return false;
    for (std::size_t i = 0; i < 2; ++i) qv::setMareFarm(mares[i], qv::kPlayerFarm);
    return true;
}

// --- The check of the world saved --------------------------------------------------------------

// The kit's checks that hold only of the world it writes, before a week is played, and which a
// world of play leaves behind: the bits a new world leaves zero, the sire lines before the new
// game numbers them, the race names (which need the kit's race tables), January's empty figures
// and bookings, the first season without results, the wins listed from the kept seasons alone
// (a win of this season is listed as it is booked), this year's progeny earnings, the starting
// friendships, milestones, conditions and story stages, the free base records, foals and barren
// mares the April foaling needs, the opening's offers, home racehorses none of which is the
// player's, and farms unrated, the player's small and without a stallion.
// clang-format off
const char* const kNewWorldChecks[] = {
    "record layout", "pedigrees", "race names and keys", "January state", "careers", "listed wins", "stallions",
    "jockeys", "owners", "innate values and classes", "friends and secretaries", "base records", "foals",
    "broodmares", "opening", "home racehorses", "starting farms",
};
// clang-format on

// The faults of the world about to be saved: the kit's checks that hold of every world of play
// and the season's invariants (tests/game/SeasonChecks.h, tests/game/BreedingStockChecks.h).
std::string preparedWorldFaults() {
    std::string faults;
    for (const kit::WorldCheck& check : kit::worldChecks()) {
        const auto skipped = std::find_if(std::begin(kNewWorldChecks), std::end(kNewWorldChecks),
                                          [&](const char* name) { return check.name == std::string(name); });
        if (skipped != std::end(kNewWorldChecks)) continue;
        std::string error;
        if (!kit::runWorldCheck(check.name, kit::WorldCheckContext{}, error)) faults += error + "\n";
    }
    for (void (*check)(qvtest::FaultList&) : {qvtest::addPlannedCounterFaults, qvtest::addWeekEntryFaults,
                                              qvtest::addSeasonResultFaults, qvtest::addBreedingStockFaults}) {
        qvtest::FaultList found;
        check(found);
        faults += found.text();
    }
    return faults;
}

// --- The preparations ------------------------------------------------------------------------

struct Preparation {
    const char* name;
    bool (*prepare)();
};

// clang-format off
const Preparation kPreparations[] = {
    {"stable", [] { return playToWeekday(0, 0) && givePlayerHorses({5, 0}); }},
    // Past the first weeks, whose horse cards offer no talks with the trainer.
    {"stable_talks", [] { return playToWeekday(0, 3) && givePlayerHorses({5, 0}); }},
    {"entries", [] { return playToWeekday(0, 0) && givePlayerHorses({1}); }},
    {"entryday", [] { return playToWeekday(0, 0) && givePlayerHorses({1}) && fillPlayersNextRace(); }},
    {"raceday", [] { return playToWeekday(0, 0) && givePlayerAnEntrant(PreparedRace::LargeField, PreparedEntrant::LeastAble) != qv::kNoHorse; }},
    {"racescene", [] { return playToWeekday(0, 0) && givePlayerAnEntrant(PreparedRace::ManyOwners, PreparedEntrant::LeastAble) != qv::kNoHorse; }},
    {"firstwin", [] {
        if (!playToWeekday(0, 0)) return false;
        const std::uint32_t horse = givePlayerAnEntrant(PreparedRace::MainRace, PreparedEntrant::Ablest);
        if (horse != qv::kNoHorse) makeFarTheAblest(horse);
        return horse != qv::kNoHorse;
    }},
    {"grade1", prepareGradeOne},
    {"monthend", giveMonthResults},
    {"newspaper", [] { return playToWeekday(4, 1); }},
    {"memorial", [] { return playToWeekday(0, 0) && fillMemorial(); }},
    {"ceremony", [] { return playToWeekday(0, 0) && prepareCeremony(); }},
    {"story", [] { return playToWeekday(0, 0) && prepareStory(); }},
    {"year_end", prepareYearEnd},
    {"auction", prepareAuction},
    {"abroad", prepareAbroad},
    {"two_mares", prepareTwoMares},
};
// clang-format on

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: qv-e2e-prepare NAME USERDATA PROGRAM\n");
        return 2;
    }
    const std::string name = argv[1];
    const auto preparation = std::find_if(std::begin(kPreparations), std::end(kPreparations),
                                          [&](const Preparation& p) { return name == p.name; });
    if (preparation == std::end(kPreparations)) {
        std::fprintf(stderr, "qv-e2e-prepare: no saved game \"%s\"\n", name.c_str());
        return 2;
    }
    plat::setUserDataFolder(argv[2]);
    plat::setProgramFolder(argv[3]);
    plat::HeadlessOptions options;
    // The weeks' sorts and race days keep the window alive, which is time on the headless clock:
    // the script lasts longer than the weeks played.
    for (int day = 0; day < 40; ++day) options.script += "wait 86400000\n";
    std::string error;
    auto backend = plat::makeHeadlessBackend(options, error);
    if (!backend) {
        std::fprintf(stderr, "qv-e2e-prepare: %s\n", error.c_str());
        return 1;
    }
    plat::setBackend(std::move(backend));
    qv::allocateMemoryBlocks();
    qv::loadStartupTables();
    qv::resetWorld();
    // A prepared game stands for one past its opening: the opening's scenes are done.
    for (std::uint32_t column : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}) {
        qv::setEventDone(qv::kWeekBeforeEntriesEvents, column, 1);
    }
    // So are the words of its first weeks: the race programme's buttons explained and the
    // secretary's wish for the year.
    qv::setEventDone(qv::kSingleEvents, 12, 1);
    qv::setEventDone(qv::kWeekAfterEntriesEvents, 30, 1);
    if (!preparation->prepare()) {
        std::fprintf(stderr, "qv-e2e-prepare: cannot prepare \"%s\"\n", name.c_str());
        return 1;
    }
    const std::string faults = preparedWorldFaults();
    if (!faults.empty()) {
        std::fprintf(stderr, "qv-e2e-prepare: \"%s\" is no world of play:\n%s", name.c_str(), faults.c_str());
        return 1;
    }
    qv::setPlayerFamilyName("山田"_sj.c_str());
    qv::setPlayerGivenName("花子"_sj.c_str());
    // The profile's form of address, as a new game asks it (the secretary's and the staff's
    // lines begin with it).
    qv::setPlayerAddressForm("社長"_sj.c_str());
    if (qv::saveSlot(0) != 1) {
        std::fprintf(stderr, "qv-e2e-prepare: the save failed\n");
        return 1;
    }
    return 0;
}
