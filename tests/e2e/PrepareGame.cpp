// Writes a saved game for an end-to-end script that needs more than a new game gives: the
// script's .expect names it (`prepare NAME`), and the driver then loads it from slot 1.
//
//   qv-e2e-prepare NAME USERDATA PROGRAM
//
// "stable": a new game of the kit's world in which the player owns two four-year-olds of the
// 関東 stables: the first runs in this week's races, the second five weeks from now.
// "stable_talks": the same in the last week of January, when the horse cards offer the talks
// with the trainer.
// "entries": the same world in which the player owns one four-year-old of the 関東 stables,
// planned for a Sunday race of next week that no other horse plans, so that its entry is
// confirmed in that week and the secretary warns that the race may not be held.
// "entryday": as "entries", with ten racehorses of its age that may enter the race planned for
// it too (and no other), so that the race keeps its field and the horse runs on the race day
// after its entry.
// "raceday": the same world in which the player's four-year-old stands among twelve entrants
// of this week's Sunday race, so that the race day has a race of his to follow.
// "workout": as "raceday", the rivals all of the player's horse's stables, so that the final
// workout of the week finds partners among them.
// "firstwin": as "raceday", with the player's horse far the ablest of a field of the least able
// racehorses of its age, so that it wins and the secretary's first-win scene follows.
// "racescene": as "raceday", the rivals of as many owners as the horses of its age give, so
// that the race shows many racing colours.
// "grade1": the week of the first home grade-1 race of the calendar open to the player's
// four-year-old of the 関東 stables (the February dirt race), the horse far the ablest among
// eleven of the least able racehorses of its age entered in it, so that the race day shows the
// parade, the race and the winner's close-up.
// "monthend": the last week of February of a new game in which the player owns a four-year-old
// of the 関東 stables with eleven results in the month's races, so that the week's end shows the
// month's results, a page and a scroll bar.
// "newspaper": a new game at the second week of May whose last week has results in its home
// graded races, its local race and its overseas races, so that every page of the weekly
// newspaper has something to show.
// "memorial": a new game with four horses of the world in the memorial hall (two pages, one
// career long enough to scroll) and a few honours won: two titles and four big races.
// "ceremony": "memorial" in which the first memorial horse is this new year's honour, ridden
// by the jockey of its races and named with its first race, so that the first Saturday
// holds its retirement ceremony before 4R.
// "story": a new game in which the third friend has reached her second stage, so that the first
// friend can be met at a farm of Hokkaido's district 1 (where every farm of Hokkaido is put),
// and in which the ending has been seen, so that the system menu offers the staff roll.
// "year_end": a new game in the last week of December whose year has results: a winner and a
// second for every GI of the calendar (the player's four-year-old among the winners) with their
// jockeys, counters and prize money, and a chronicle of two dozen entries.
// "auction": a new game in the last week of September with money to spare, so that the next
// week opens the October broodmare auction and the player can buy a mare for his farm.
// "abroad": a new game in which the player owns two four-year-olds of the 関東 stables: the
// first is abroad, registered with its jockey for an overseas grade-1 race of next week, the
// second plans an overseas race four weeks from this one, so that the end of this week opens
// the second's registration, next week's update confirms the first's entry and next week's
// Saturday offers the trip to its race.
// "two_mares": a new game in the last week of December whose farm holds two broodmares, so that
// the new year's list of their values has two rows (the opening gives one mare).
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "RaceKeys.h"
#include "engine/GlobalBlocks.h"
#include "events/world/EventFlags.h"
#include "game/NewGame.h"
#include "game/SaveFile.h"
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
#include "raceday/rules/ResultBook.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/PlayerRecord.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

using namespace plat::literals;

namespace {

// The first Sunday race of the 関東 venue in the week that many weeks ahead.
qv::RaceKey sundayRaceIn(std::uint32_t weeksAhead, std::uint32_t age) {
    const std::uint32_t at = qv::currentMonth() * 4 + qv::currentWeek() + weeksAhead;
    const std::uint32_t month = (at / 4) % 12;
    const std::uint32_t week = at % 4;
    for (std::uint32_t number = 5; number < 7; --number) {
        if (qv::raceOpenAt(0, month, week, 1, number) < qv::kNoRace) {
            return qv::makeRaceKey(month, week, 1, 0, number, age);
        }
    }
    return qv::kNoRaceKey;
}

// The player's horses, one for each of the weeks ahead given.
bool givePlayerHorses(const std::vector<std::uint32_t>& weeksAhead) {
    std::vector<std::uint16_t> horses(qv::kNoHorse + 1);
    // 関東 horses of four, as the finder's groups read.
    const std::uint32_t count = qv::findHorsesByFlags(0x80000000u | 0x00400000u, horses.data());
    std::uint32_t made = 0;
    for (std::uint32_t i = 0; i < count && made < weeksAhead.size(); ++i) {
        const std::uint32_t h = horses[i];
        if (!qv::isMainHorseId(h) || qv::isHorseResting(h) || qv::isHorseRetired(h) != 0) continue;
        const qv::RaceKey key = sundayRaceIn(weeksAhead[made], qv::horseAge(h));
        if (!qv::isValidRaceKey(key)) continue;
        qv::setHorseOwner(h, qv::kPlayerOwner);
        const std::uint32_t slot = qv::addOwnHorse(h);
        if (!qv::isValidStableSlot(slot)) return false;
        // Stored as it stands: the game's entry rules are not what this save is about.
        qv::HorseRecord::NextRace::set(h, key.word());
        qv::setHorseCondition(h, 20);
        qv::setHorseFatigue(h, 6);
        ++made;
    }
    return made == weeksAhead.size();
}

// Which racehorses of its age a prepared race takes beside the player's horse.
enum class PreparedField {
    FirstFound,  // in the order of the horse table
    Weakest,     // the least able first, the player's horse made far the ablest
    ManyOwners,  // in the order of the horse table, each owner's first before anyone's second
    SameRegion,  // in the order of the horse table, of the player's horse's stables only
};

// Twelve entrants for the race of the player's first horse this week: his horse first, then
// racehorses of its age as the field asks, each with a jockey of the main table.
bool fillPlayersRace(PreparedField field = PreparedField::FirstFound) {
    const std::uint32_t horse = qv::ownHorseId(0);
    const auto key = static_cast<qv::RaceKey>(qv::horseNextRace(horse));
    const std::uint32_t slot = qv::raceSlotThisWeek(key);
    if (!qv::isRaceGroupIndex(slot)) return false;
    qv::clearWeeklyEntry(slot);
    std::uint32_t count = 0;
    std::uint32_t jockey = 0;
    const auto enter = [&](std::uint32_t h) {
        while (jockey < qv::kMainJockeyCount && qv::isJockeyRetired(jockey) != 0) ++jockey;
        qv::setWeeklyEntrantAt(slot, count, h);
        qv::setWeeklyEntrantJockey(slot, count, jockey++);
        qv::HorseRecord::NextRace::set(h, key.word());
        ++count;
    };
    enter(horse);
    std::vector<std::uint32_t> rivals;
    for (std::uint32_t h = 0; h < qv::kMainHorseCount; ++h) {
        if (h == horse || qv::horseAge(h) != qv::horseAge(horse) || qv::isPlayersHorse(h)) continue;
        if (qv::isHorseAtStud(h) != 0 || qv::isHorseRetired(h) != 0 || qv::isHorseResting(h)) continue;
        if (field == PreparedField::SameRegion && qv::horseRegion(h) != qv::horseRegion(horse)) continue;
        rivals.push_back(h);
    }
    if (field == PreparedField::Weakest) {
        std::stable_sort(rivals.begin(), rivals.end(),
                         [](std::uint32_t a, std::uint32_t b) { return qv::horseAbility(a) < qv::horseAbility(b); });
        qv::setHorseAbility(horse, 100);
        qv::setHorseSpeed(horse, 100);
        qv::setHorseStamina(horse, 100);
    }
    if (field == PreparedField::ManyOwners) {
        // Each rival's round: how many horses of its owner come before it.
        std::vector<std::uint32_t> seen(qv::kNoOwner + 1);
        std::vector<std::pair<std::uint32_t, std::uint32_t>> rounds;
        for (const std::uint32_t h : rivals) {
            const std::uint32_t owner = std::min<std::uint32_t>(qv::horseOwner(h), qv::kNoOwner);
            rounds.emplace_back(seen[owner]++, h);
        }
        std::stable_sort(rounds.begin(), rounds.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < rivals.size(); ++i) rivals[i] = rounds[i].second;
    }
    for (std::size_t i = 0; i < rivals.size() && count < 12; ++i) enter(rivals[i]);
    // The week's end keeps a race only with its planned entrants counted.
    qv::setPlannedEntrantCount(key, count);
    return count == 12;
}

// The week of the first home grade-1 race of the calendar open to the player's horse: the
// calendar moved there, the horse planned for it and entered among eleven of the least able
// racehorses of its age.
bool prepareGradeOne() {
    if (!givePlayerHorses({0})) return false;
    const std::uint32_t horse = qv::ownHorseId(0);
    for (std::uint32_t month = 0; month < 12; ++month) {
        for (std::uint32_t week = 0; week < 4; ++week) {
            for (std::uint32_t day = 0; day < 2; ++day) {
                for (std::uint32_t area = 0; area < 2; ++area) {
                    for (std::uint32_t number = 0; number < 12; ++number) {
                        const qv::RaceKey key = qv::makeRaceKey(month, week, day, area, number, qv::horseAge(horse));
                        const std::uint32_t race = qv::raceOfKey(key);
                        if (!qv::isG1Race(race)) continue;
                        qv::setCurrentDate(month, week, 0);
                        qv::HorseRecord::NextRace::set(horse, key.word());
                        return fillPlayersRace(PreparedField::Weakest);
                    }
                }
            }
        }
    }
    return false;
}

// Entries for a race of next week that keeps its field: the player's first horse plans the first
// Sunday race of 関東 it may enter for which ten racehorses of its age may enter too, and they
// plan it as well, their counters kept by the planner's own setter.
// The horses of the world that plan the race, but for the one given, plan none.
void clearOtherPlans(qv::RaceKey key, std::uint32_t kept) {
    for (std::uint32_t h = 0; qv::isValidHorseId(h); ++h) {
        const qv::RaceKey next = qv::horseNextRace(h);
        if (h != kept && qv::isRealRaceKey(next) && next.withoutYear() == key.withoutYear()) qv::clearHorseNextRace(h);
    }
}

// The race of the player's first horse, which no other horse plans.
bool emptyPlayersNextRace() {
    const std::uint32_t horse = qv::ownHorseId(0);
    const qv::RaceKey key = qv::horseNextRace(horse);
    clearOtherPlans(key, horse);
    return qv::isRealRaceKey(key);
}

bool fillPlayersNextRace() {
    const std::uint32_t horse = qv::ownHorseId(0);
    const std::uint32_t at = qv::currentMonth() * 4 + qv::currentWeek() + 1;
    for (std::uint32_t number = 0; number < 7; ++number) {
        if (qv::raceOpenAt(0, (at / 4) % 12, at % 4, 1, number) >= qv::kNoRace) continue;
        const qv::RaceKey key = qv::makeRaceKey((at / 4) % 12, at % 4, 1, 0, number, qv::horseAge(horse));
        std::vector<std::uint32_t> rivals;
        for (std::uint32_t h = 0; h < qv::kMainHorseCount && rivals.size() < 10; ++h) {
            if (h == horse || qv::horseAge(h) != qv::horseAge(horse) || qv::isPlayersHorse(h)) continue;
            if (qv::isHorseAtStud(h) != 0 || qv::isHorseRetired(h) != 0 || qv::isHorseResting(h)) continue;
            if (qv::canEnterRace(key, h) != 0) rivals.push_back(h);
        }
        if (qv::canEnterRace(key, horse) == 0 || rivals.size() < 10) continue;
        clearOtherPlans(key, horse);
        qv::setHorseNextRace(horse, key, 0);
        for (const std::uint32_t h : rivals) qv::setHorseNextRace(h, key, 0);
        return qv::horseNextRace(horse) == key;
    }
    return false;
}

// Eleven results of the player's horse in February's first three weeks, each linked to the one
// before, in places 1 to 11; the calendar at February's last week.
bool giveMonthResults() {
    qv::setCurrentDate(1, 3, 0);
    std::vector<std::uint16_t> horses(qv::kNoHorse + 1);
    const std::uint32_t count = qv::findHorsesByFlags(0x80000000u | 0x00400000u, horses.data());
    std::uint32_t horse = qv::kNoHorse;
    for (std::uint32_t i = 0; i < count && horse == qv::kNoHorse; ++i) {
        const std::uint32_t h = horses[i];
        if (qv::isMainHorseId(h) && !qv::isHorseResting(h) && qv::isHorseRetired(h) == 0) horse = h;
    }
    if (horse == qv::kNoHorse) return false;
    qv::setHorseOwner(horse, qv::kPlayerOwner);
    if (!qv::isValidStableSlot(qv::addOwnHorse(horse))) return false;
    qv::clearHorseLatestResult(horse);
    std::uint32_t given = 0;
    for (std::uint32_t week = 0; week < 3; ++week) {
        for (std::uint32_t day = 0; day < 2; ++day) {
            for (std::uint32_t number = 0; number < 12 && given < 11; number += 3) {
                if (qv::raceOpenAt(0, 1, week, day, number) >= qv::kNoRace) continue;
                const qv::RaceKey key = qv::makeRaceKey(1, week, day, 0, number, qv::horseAge(horse));
                qv::setResultHorseAt(key, given, horse, 0);
                qv::setResultJockeyAt(key, given, given, 0);
                qv::setResultPreviousRaceAt(key, given, qv::horseLatestResult(horse), 0);
                qv::setHorseLatestResult(horse, key);
                ++given;
            }
        }
    }
    return given == 11;
}

// A horse of the world in a memorial slot with a made-up career of starts graded races (the
// new game's result history is empty): wins first, then seconds, thirds and the rest.
void admitToMemorial(std::uint32_t horse, std::uint32_t slot, std::uint32_t starts, std::uint32_t title,
                     std::uint32_t medal) {
    std::vector<qv::RaceKey> keys(700);
    const std::uint32_t n = qv::findPlanRacesByFlags(0x80000000u | 0x02000000u, keys.data());
    std::uint32_t counts[4] = {};
    for (std::uint32_t e = 0; e < starts && n > 0; ++e) {
        qv::RaceKey key = keys[(slot * 7 + e * 3) % n];
        key.setYear(3 + (starts - 1 - e) / 8);
        const std::uint32_t place = e < starts / 2 ? 0 : e % 5;
        qv::setMemorialEntryRaceKey(slot, e, key);
        qv::setMemorialEntryPlace(slot, e, place);
        qv::setMemorialEntryPopularity(slot, e, place == 0 ? 0 : e % 4);
        qv::setMemorialEntryRunnerCount(slot, e, 12 + e % 5);
        qv::setMemorialEntryYear(slot, e, 99 - (e / 8));
        qv::setMemorialEntryBodyWeight(slot, e, 470 + 2 * (e % 9));
        qv::setMemorialEntryWeightCarried(slot, e, 55 + e % 4);
        qv::setMemorialEntryTimeOffset(slot, e, 3 + e % 11);
        qv::setMemorialEntryGoing(slot, e, e % 3 == 2 ? 1 : 0);
        qv::setMemorialEntryJockey(slot, e, slot * 3 + 1);
        qv::setMemorialEntryUsed(slot, e, 1);
        ++counts[place < 3 ? place : 3];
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
    for (const std::uint32_t race : {280u, 433u, 175u, 1539u}) qv::addPlayerWinInRace(race);
    return slot == 4;
}

bool prepareCeremony() {
    if (!fillMemorial()) return false;
    // Slot 0's races were ridden by jockey 1 (admitToMemorial).
    qv::setNewYearHonour(0, 1, qv::raceOfKey(qv::memorialEntryRaceKey(0, 0)));
    return qv::newYearHonourHorse() == 0;
}

bool prepareStory() {
    qv::setFriendStage(2, 2);
    for (std::uint32_t farm = 0; farm < qv::kBreederCount; ++farm) {
        if (!qv::isPlayerFarm(farm) && qv::breederRegion(farm) <= 7) qv::setBreederRegion(farm, 1);
    }
    qv::setEventDone(qv::kFlagEndingSeen, 1);
    return true;
}

// The prize money of a place as a race's books give it: the horse's (with its class and its
// sire's progeny earnings), its jockey's, trainer's, breeder's and owner's (the player's money
// too when the horse is his).
void bookPreparedPrize(std::uint32_t race, std::uint32_t horse, std::uint32_t place, std::uint32_t jockey,
                       bool overseas) {
    const std::uint32_t prize = qv::bookPlacePrize(race, horse, place);
    qv::addJockeyPrize(jockey, prize);
    qv::addTrainerEarnings(qv::horseTrainer(horse), prize);
    qv::bookBreederResult(qv::horseBreeder(horse), prize);
    qv::bookOwnerResult(qv::horseOwner(horse), race, place, prize, overseas ? 1 : 0);
}

// Each GI of the year won by a horse of its area (a three-year-old where the race is for
// them), the runners-up likewise; the chains of results run in calendar order.
bool fillYearOfResults() {
    std::vector<qv::RaceKey> keys(qv::kRaceSlotCount + 1);
    const std::uint32_t n = qv::findRacesByFlags(0, keys.data());
    const auto pool = [](qv::FindFlags flags, bool three) {
        std::vector<std::uint16_t> all(qv::kNoHorse + 1);
        all.resize(qv::findHorsesByFlags(flags, all.data()));
        std::vector<std::uint16_t> kept;
        for (std::uint16_t h : all) {
            if ((qv::horseAge(h) == 3) == three && qv::isHorseRetired(h) == 0) kept.push_back(h);
        }
        return kept;
    };
    const std::vector<std::uint16_t> home = pool(qv::kHomeRegionHorses, false);
    const std::vector<std::uint16_t> young = pool(qv::kHomeRegionHorses, true);
    const std::vector<std::uint16_t> usa = pool(qv::kUsaHorses, false);
    const std::vector<std::uint16_t> europe = pool(qv::kEuropeanHorses, false);
    if (home.size() < 20 || young.empty() || usa.empty() || europe.empty()) return false;
    const std::uint32_t player = home[3];
    qv::setHorseOwner(player, qv::kPlayerOwner);
    if (!qv::isValidStableSlot(qv::addOwnHorse(player))) return false;
    std::uint32_t g1 = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const qv::RaceKey key = keys[i];
        const std::uint32_t race = qv::raceOfKey(key);
        if (!qv::isG1Race(race)) continue;
        const std::uint32_t area = key.area();
        const bool forThree = key == race_key::JuvenileColts || key == race_key::JuvenileFillies;
        const std::vector<std::uint16_t>& from = forThree ? young : area == 3 ? usa : area == 4 ? europe : home;
        for (std::uint32_t place = 0; place < 2; ++place) {
            std::uint32_t h = from[(g1 * 5 + place * 7) % std::min<std::size_t>(from.size(), 12)];
            if (place == 0 && area <= 2 && !forThree && g1 % 4 == 1) h = player;
            if (place == 1 && h == qv::resultHorseAt(key, 0, 0)) h = from[(g1 + 1) % from.size()];
            qv::RaceKey run = key;
            run.setYear(qv::horseAge(h));
            const std::uint32_t jockey = (g1 * 3 + place) % 40;
            qv::setResultHorseAt(key, place, h, 0);
            qv::setResultJockeyAt(key, place, jockey, 0);
            qv::setResultPreviousRaceAt(key, place, qv::horseLatestResult(h), 0);
            qv::setResultRunnerCount(key, 14, 0);
            qv::setHorseLatestResult(h, run);
            bookPreparedPrize(race, h, place, jockey, area >= 3);
        }
        qv::addJockeyPlacing((g1 * 3) % 40, 0);
        ++g1;
    }
    for (std::uint32_t j = 0; j < 40; ++j) {
        qv::setJockeyPlacingsThisYear(j, 0, 20 + (j * 37) % 120);
        qv::setJockeyPlacingsThisYear(j, 1, 15 + (j * 23) % 90);
        qv::setJockeyPlacingsThisYear(j, 2, 10 + (j * 11) % 80);
    }
    const char* const texts[] = {"山田花子が北海道に牧場を開場"_sj.c_str(), "初めての仔馬が誕生"_sj.c_str(),
                                 "所有馬が初勝利"_sj.c_str(), "所有馬がＧⅠ初制覇"_sj.c_str()};
    for (std::uint32_t e = 0; e < 24; ++e) {
        char text[80];
        std::snprintf(text, sizeof text, "%s", texts[e % 4]);
        qv::addChronicleEntry(0, e / 2, text);
    }
    qv::setCurrentDate(11, 3, 0);
    return g1 > 20;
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

bool prepareAbroad() {
    if (!givePlayerHorses({0, 0})) return false;
    const std::uint32_t abroad = qv::ownHorseId(0);
    const std::uint32_t planning = qv::ownHorseId(1);
    for (std::uint32_t at = 1; at + 3 < 48; ++at) {
        const qv::RaceKey first = overseasRaceAt(at, abroad, true);
        const qv::RaceKey second = overseasRaceAt(at + 3, planning, false);
        if (first == qv::kNoRaceKey || second == qv::kNoRaceKey) continue;
        // Ten racehorses of the race's area plan it too, and no other, so that it keeps its field.
        std::vector<std::uint16_t> locals(qv::kNoHorse + 1);
        locals.resize(qv::findHorsesByFlags(first.area() == 3 ? qv::kUsaHorses : qv::kEuropeanHorses, locals.data()));
        std::vector<std::uint32_t> rivals;
        for (const std::uint32_t h : locals) {
            if (rivals.size() == 10) break;
            if (qv::isHorseRetired(h) == 0 && qv::overseasEligibility(first, h, qv::horseAge(h))) rivals.push_back(h);
        }
        if (rivals.size() < 10) continue;
        qv::setCurrentDate((at - 1) / 4, (at - 1) % 4, 0);
        clearOtherPlans(first, abroad);
        qv::setHorseNextRace(abroad, first, 0);
        for (const std::uint32_t h : rivals) qv::setHorseNextRace(h, first, 0);
        qv::setHorseStatus(abroad, qv::HorseStatus::Abroad);
        qv::setOwnHorseEntryJockey(0, 0);
        qv::setHorseNextRace(planning, second, 0);
        return qv::horseNextRace(abroad) == first && qv::horseNextRace(planning) == second;
    }
    return false;
}

bool prepareAuction() {
    qv::setCurrentDate(8, 3, 0);
    qv::setPlayerMoney(1000000);
    return true;
}

bool prepareTwoMares() {
    qv::setCurrentDate(11, 3, 0);
    std::vector<std::uint16_t> mares(qv::kMareCount + 1);
    if (qv::findMaresByFlags(qv::kJapaneseFarms, mares.data()) < 2) return false;
    for (std::size_t i = 0; i < 2; ++i) qv::setMareFarm(mares[i], qv::kPlayerFarm);
    return true;
}

// Ten runners of the world's racehorses finish the race of the key in order.
void writeResult(qv::RaceKey key, std::uint32_t& next) {
    const std::uint32_t runners = 10;
    qv::clearResultRecord(key, 0);
    qv::setResultRunnerCount(key, runners, 0);
    qv::setResultWeather(key, (next / 10) % 3, 0);
    qv::setResultGoing(key, (next / 10) % 2, 0);
    qv::setResultWinnerMargin(key, 3 + next % 10, 0);
    for (std::uint32_t place = 0; place < runners; ++place) {
        while (qv::isHorseAtStud(next) != 0 || qv::isHorseRetired(next) != 0 || qv::horseAge(next) < 3) ++next;
        const std::uint32_t horse = next++;
        qv::setResultHorseAt(key, place, horse, 0);
        qv::setResultJockeyAt(key, place, place * 7 % qv::kMainJockeyCount, 0);
        qv::setResultTimeOffsetAt(key, place, 20 + 3 * place, 0);
        qv::setResultWeightCarriedAt(key, place, 55 + place % 3, 0);
        qv::setResultRunClassAt(key, place, place % 4, 0);
        qv::setResultHorseNumberAt(key, place, (place * 3) % runners, 0);
        qv::setResultPopularityAt(key, place, (place + 2) % runners, 0);
        qv::RaceKey chain = key;
        chain.setYear(qv::horseAge(horse));
        qv::setResultPreviousRaceAt(key, place, qv::horseLatestResult(horse), 0);
        qv::setHorseLatestResult(horse, chain);
    }
}

bool fillLastWeek() {
    qv::setCurrentDate(4, 1, 0);
    std::uint32_t next = 0;
    std::uint32_t written = 0;
    for (std::uint32_t area = 0; area < 6; ++area) {
        for (std::uint32_t day = 0; day < 2; ++day) {
            for (std::uint32_t number = 0; number < 14; ++number) {
                const qv::RaceKey key = qv::raceKeyAt(area, 4, 0, day, number);
                if (key == qv::kNoRaceKey || (area >= 3 && day > 0)) continue;
                if (area < 3 && qv::raceGrade(qv::raceOfKey(key)) < 8) continue;
                writeResult(key, next);
                ++written;
            }
        }
    }
    return written > 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: qv-e2e-prepare NAME USERDATA PROGRAM\n");
        return 2;
    }
    const std::string name = argv[1];
    plat::setUserDataFolder(argv[2]);
    plat::setProgramFolder(argv[3]);
    plat::HeadlessOptions options;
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
    bool ok = false;
    if (name == "stable") ok = givePlayerHorses({0, 5});
    if (name == "stable_talks") {
        // Past the first weeks, whose horse cards offer no talks with the trainer.
        qv::setCurrentDate(0, 3, 0);
        ok = givePlayerHorses({0, 5});
    }
    if (name == "entries") ok = givePlayerHorses({1}) && emptyPlayersNextRace();
    if (name == "entryday") ok = givePlayerHorses({1}) && fillPlayersNextRace();
    if (name == "raceday") ok = givePlayerHorses({0}) && fillPlayersRace();
    if (name == "racescene") ok = givePlayerHorses({0}) && fillPlayersRace(PreparedField::ManyOwners);
    if (name == "workout") ok = givePlayerHorses({0}) && fillPlayersRace(PreparedField::SameRegion);
    if (name == "firstwin") ok = givePlayerHorses({0}) && fillPlayersRace(PreparedField::Weakest);
    if (name == "grade1") ok = prepareGradeOne();
    if (name == "memorial") ok = fillMemorial();
    if (name == "ceremony") ok = prepareCeremony();
    if (name == "story") ok = prepareStory();
    if (name == "monthend") ok = giveMonthResults();
    if (name == "year_end") ok = fillYearOfResults();
    if (name == "newspaper") ok = fillLastWeek();
    if (name == "auction") ok = prepareAuction();
    if (name == "abroad") ok = prepareAbroad();
    if (name == "two_mares") ok = prepareTwoMares();
    if (!ok) {
        std::fprintf(stderr, "qv-e2e-prepare: cannot prepare \"%s\"\n", name.c_str());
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
