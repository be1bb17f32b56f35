// The secretary's weekly look back at last week's races: an unbeaten champion's first
// defeat, a rider who won a whole race day at one venue, a champion's comeback win, a triple
// crown and a repeat winner of a G1 race. They read the result history and the records each
// week and keep nothing; the only lasting change is the sweeping rider's prestige.
#include <array>
#include <initializer_list>
#include <vector>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "events/EventHandlers.h"
#include "events/Scenes.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/ResultHistory.h"
#include "ui/MessageWindow.h"
#include "world/EnumerationNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/StableSlots.h"

namespace qv {

using namespace plat::literals;

namespace {

// Turns last week's stored results into spoken messages. Some announcements go through the
// player's stable horse by horse, others start from the race calendar and look up who won. The
// stable checks and the repeat-winner check hand a small callback to a history walk; the callback
// leaves its counts in file-level variables, so these must be reset before every walk. Months,
// weeks, places and race numbers count from 0, and a result is found by a key together with how
// many years ago it was run.
constexpr std::uint32_t kWinner = 0;
constexpr std::uint32_t kNotSeen = 0xFFFF;
constexpr std::uint32_t kSaturday = 0;
constexpr std::uint32_t kSunday = 1;
constexpr std::uint32_t kLocalVenue = 2;
constexpr std::uint32_t kLocalTrackArea = 5;
constexpr std::uint32_t kHomeDayRaces = 7;
constexpr std::uint32_t kAbroadWeekRaces = 14;

struct LastWeek {
    // Month and week count from 0, so the last week of a year is month 11, week 3.
    std::uint32_t month;
    std::uint32_t week;
    std::uint32_t yearsAgo;  // 1 when the year has turned since
};

// Only the step back over New Year changes the year: from month 0, week 0 the week before is month
// 11, week 3, whose results now lie one year back. Any other week gives 0.
LastWeek lastWeek() {
    LastWeek last{};
    weekFromNow(-1, &last.month, &last.week);
    last.yearsAgo = last.month == 11 && last.week == 3 ? 1 : 0;
    return last;
}

// The horses of the player's stable that still race, in slot order.
template <class Visit>
void forEachRacingStableHorse(Visit visit) {
    // An empty or unsuitable slot is skipped, not taken as the end, so horses behind a gap are
    // still visited. A return inside the visitor ends the turn of that horse alone.
    for (std::uint32_t slot = 0; isValidStableSlot(slot); ++slot) {
        const std::uint32_t horse = ownHorseId(slot);
        if (!isValidHorseId(horse) || isHorseRetired(horse) != 0 || isHorseAtStud(horse) != 0) continue;
        visit(horse);
    }
}

// Messages about several horses share one opening of the message window.
class AnnouncementWindow {
public:
    // The window opens with the first horse that has something to tell, so a week without news
    // opens none. Horse and race are set before printing because the messages take their names
    // from them.
    void tell(std::uint32_t horse, RaceKey key, std::initializer_list<MessageNumber> messages) {
        if (!canShowScenes()) return;
        if (!opened_) opened_ = openSecretaryWindow();
        setMessageHorse(horse, 0);
        setMessageRace(raceOfKey(key), 0);
        for (const MessageNumber message : messages) printSceneMessage(message);
    }
    // Closes the window when the announcing function ends, by whichever path, and only if a
    // message opened it.
    ~AnnouncementWindow() {
        if (opened_) closeMessageWindow();
    }

private:
    bool opened_ = false;
};

// --- First defeat -----------------------------------------------------------------------------

std::uint32_t defeats = 0;
// Place of the first result the walk visits; kNotSeen marks that none has been visited yet.
std::uint32_t latestPlace = 0;

// Takes the first place visited as the latest one, so the walk has to begin with the newest
// result. The second defeat returns 0, which the caller reads as a horse beaten before. Places 2,
// 0, 0 leave latestPlace 2 and one defeat, which is news; 2, 0, 4 reach two defeats and return 0.
std::uint32_t countDefeats(std::uint32_t, RaceKey, std::uint32_t place, std::uint32_t) {
    if (defeats == 0 && latestPlace == kNotSeen) latestPlace = place;
    if (place != kWinner) ++defeats;
    return defeats < 2 ? 1 : 0;
}

// Age 4 counts only from month 8, the ninth month: a four-year-old G1 winner fails in month 7 and
// passes in month 8. From age 5 the month does not matter.
bool isOldEnoughChampion(std::uint32_t horse) {
    const std::uint32_t age = horseAge(horse);
    return isG1Winner(horse) && (age >= 5 || (age == 4 && currentMonth() >= 8));
}

// --- Comeback win -----------------------------------------------------------------------------

std::uint32_t g1Starts = 0;

// Counts G1 starts before it decides whether to keep the result, so lost G1 races are counted too.
// Only wins return 1 and go into the caller's list.
std::uint32_t countG1StartsKeepWins(std::uint32_t, RaceKey key, std::uint32_t place, std::uint32_t) {
    if (isG1Race(raceOfKey(key))) ++g1Starts;
    return place == kWinner ? 1 : 0;
}

// --- Triple crowns ----------------------------------------------------------------------------

struct TripleCrown {
    // The first entry decides in which week the crown is examined; the order of the other two has
    // no effect, as both are merely compared with its winner.
    std::array<RaceKey, 3> legs;  // the final leg first
    const char* name;
};

const std::array<TripleCrown, 5>& tripleCrowns() {
    static const std::array<TripleCrown, 5> crowns = {{
        {{race_key::ColtsFinalLeg, race_key::ColtsSecondLeg, race_key::ColtsFirstLeg}, "クラシック３冠"_sj.c_str()},
        {{race_key::FilliesFinalLeg, race_key::FilliesSecondLeg, race_key::FilliesFirstLeg}, "牝馬３冠"_sj.c_str()},
        {{race_key::Arc, race_key::EpsomDerby, race_key::KingGeorge}, "欧州３冠"_sj.c_str()},
        {{race_key::Belmont, race_key::KentuckyDerby, race_key::Preakness}, "米国３冠"_sj.c_str()},
        {{race_key::DerbyGrandPrix, race_key::UnicornStakes, race_key::SuperDirtDerby}, "４歳ダート３冠"_sj.c_str()},
    }};
    return crowns;
}

// --- Repeat winner ----------------------------------------------------------------------------

RaceKey examinedRace = kNoRaceKey;
// Doubles as the number of years to go back for the next expected win, so it must start at 0 for
// each horse.
std::uint32_t runningsWon = 0;
std::uint32_t firstRunningYearsAgo = 0;

// Results of other races pass with 1 and change nothing. For the examined race each win must lie
// exactly one year behind the one before: starting at 0 years ago, one win makes 1 year ago the
// next expected running. A defeat, or a win 2 years ago instead, returns 0.
std::uint32_t countConsecutiveRunnings(std::uint32_t, RaceKey key, std::uint32_t place, std::uint32_t yearsAgo) {
    if (key.withoutYear() != examinedRace) return 1;
    if (place != kWinner || yearsAgo != firstRunningYearsAgo + runningsWon) return 0;
    ++runningsWon;
    return 1;
}

// Races below G1 and races without a stored result are left out, so no horse is read from an empty
// record.
void addG1Winner(std::vector<std::uint16_t>& winners, RaceKey key, std::uint32_t yearsAgo) {
    if (!isG1Race(raceOfKey(key)) || isResultEmpty(key, yearsAgo)) return;
    winners.push_back(static_cast<std::uint16_t>(resultHorseAt(key, kWinner, yearsAgo)));
}

// Last week's G1 winners: the home venues by day, area and race number, then abroad, then
// the local track.
std::vector<std::uint16_t> lastWeekG1Winners(const LastWeek& last) {
    // The list can hold ids that are not valid horses; announceRepeatWinner tests each one before
    // use.
    std::vector<std::uint16_t> winners;
    const auto scan = [&](std::uint32_t area, std::uint32_t day, std::uint32_t races) {
        for (std::uint32_t number = 0; number < races; ++number) {
            // Race numbers are filled from 0 up, so the first one without a valid race ends this
            // area. The return leaves only the lambda, and the next area is still scanned.
            if (!isValidRaceId(raceOpenAt(area, last.month, last.week, day, number))) return;
            addG1Winner(winners, makeRaceKey(last.month, last.week, day, area, number, 0), last.yearsAgo);
        }
    };
    for (const std::uint32_t day : {kSaturday, kSunday}) {
        for (std::uint32_t area = 0; area <= kLocalVenue; ++area) scan(area, day, kHomeDayRaces);
    }
    // Areas 3 and 4 keep their whole week under day 0, hence the higher limit of 14 races and no
    // loop over the days.
    scan(3, 0, kAbroadWeekRaces);
    scan(4, 0, kAbroadWeekRaces);
    scan(kLocalTrackArea, 0, 1);
    return winners;
}

}  // namespace

void announceFirstDefeat() {
    AnnouncementWindow window;
    forEachRacingStableHorse([&](std::uint32_t horse) {
        if (!isOldEnoughChampion(horse)) return;
        const auto key = horseLatestResult(horse);
        if (!ranLastWeek(key)) return;
        // Both counters are shared by all horses, so what the previous horse left must be cleared
        // before this walk.
        defeats = 0;
        latestPlace = kNotSeen;
        // A walk that comes back 0 means two defeats or more. A latest place of 0 means the horse
        // won last week, so its one defeat, if it has one, is older and no longer news.
        if (walkHorseResults(horse, countDefeats) == 0 || latestPlace == kWinner) return;
        window.tell(horse, key, {msg::FirstDefeatNews, msg::FirstDefeatFirstLoss, msg::FirstDefeatComeBackStronger});
    });
}

int announceDaySweep() {
    const LastWeek last = lastWeek();
    // Saturday's first race stands for the whole local meeting: without it, area 2 is left out on
    // both days.
    const bool localVenue = isValidRaceId(raceOpenAt(kLocalVenue, last.month, last.week, kSaturday, 0));
    for (const std::uint32_t day : {kSaturday, kSunday}) {
        for (std::uint32_t area = 0; area <= (localVenue ? kLocalVenue : 1); ++area) {
            RaceKey key = makeRaceKey(last.month, last.week, day, area, 0, 0);
            const std::uint32_t jockey = resultJockeyAt(key, kWinner, last.yearsAgo);
            if (!isValidJockeyId(jockey)) continue;
            // The winner of race 0 sets the rider to match in races 1 to 6. A different winner in
            // race 4 breaks off with number at 4; only a full sweep brings number to 7.
            std::uint32_t number = 1;
            for (; number < kHomeDayRaces; ++number) {
                key.setNumber(number);
                if (resultJockeyAt(key, kWinner, last.yearsAgo) != jockey) break;
            }
            if (number < kHomeDayRaces) continue;
            setMessageJockey(jockey, 0);
            const std::uint32_t track = raceTrackAt(area, last.month, last.week, day, 0);
            if (canShowScenes()) {
                showMessageOnce(secretaryFace(),
                                formatMessage(msg::DaySweepNews, raceDayName(day), trackName(track)).c_str(),
                                sceneWindow());
            }
            // Stands outside the scene test, so the prestige is given even in a week when no
            // message may be shown. It is 3 at the local venue and 5 elsewhere, for main jockeys
            // only.
            if (isMainJockeyId(jockey)) addJockeyPrestige(jockey, area == kLocalVenue ? 3 : 5);
            // The first sweep found ends the search, so at most one is announced and rewarded a
            // week.
            return 0;
        }
    }
    return 0;
}

void announceComebackWin() {
    // In the first week of the year last week's result belongs to the year before.
    const std::uint32_t yearsAgo = currentMonth() == 0 && currentWeek() == 0 ? 1 : 0;
    AnnouncementWindow window;
    forEachRacingStableHorse([&](std::uint32_t horse) {
        const auto key = horseLatestResult(horse);
        if (!ranLastWeek(key) || !isG1Race(raceOfKey(key)) || key.area() == kLocalTrackArea) return;
        // The latest result may be a defeat; only the horse stored as winner goes on.
        if (resultHorseAt(key, kWinner, yearsAgo) != horse) return;
        std::array<RaceKey, kMaxChainResults> wins{};
        g1Starts = 0;
        const std::uint32_t count = collectHorseRaces(horse, wins.data(), countG1StartsKeepWins);
        // The list needs last week's win and an earlier one before wins[1] may be read, and the
        // career must hold at least five G1 starts, won or lost.
        if (count < 2 || g1Starts < 5) return;
        // A year has 48 weeks here, 12 months of 4. A gap of exactly 48 weeks is still too short;
        // 49 counts as a comeback.
        if (weeksBetweenRaceKeys(wins[1], key) <= 48) return;
        window.tell(horse, key, {msg::ComebackWinNews, msg::ComebackWinAfterLongWait, msg::ComebackWinApplause});
    });
}

void announceTripleCrown() {
    for (const TripleCrown& crown : tripleCrowns()) {
        // In a year of 48 weeks, a race run last week comes round again in 47.
        if (weeksUntilRaceKey(crown.legs[0]) != 47) continue;  // its final leg was not last week
        const std::uint32_t horse = resultHorseAt(crown.legs[0], kWinner, 0);
        // Once a crown's final leg was last week, that crown alone decides: a failed test from
        // here on ends the function instead of trying the next one.
        if (!isValidHorseId(horse)) return;
        if (resultHorseAt(crown.legs[1], kWinner, 0) != horse || resultHorseAt(crown.legs[2], kWinner, 0) != horse)
            return;
        if (!isPlayersHorse(horse) && !isClubOwnedHorse(horse)) return;
        if (!canShowScenes()) return;
        setMessageHorse(horse, 0);
        showMessageOnce(secretaryFace(), formatMessage(msg::TripleCrownNews, crown.name).c_str(), sceneWindow());
        return;
    }
}

int announceRepeatWinner() {
    const LastWeek last = lastWeek();
    for (const std::uint16_t horse : lastWeekG1Winners(last)) {
        if (!isValidHorseId(horse) || (!isPlayersHorse(horse) && !isClubOwnedHorse(horse))) continue;
        if (isHorseRetired(horse) != 0 || isHorseAtStud(horse) != 0 || horseAge(horse) == 3) continue;
        // The year is taken off so that every running of the race compares equal in the walk.
        examinedRace = horseLatestResult(horse).withoutYear();
        runningsWon = 0;
        // After New Year last week's running is already 1 year ago, so the count of consecutive
        // years starts there.
        firstRunningYearsAgo = last.yearsAgo;
        // One win is no repeat, so at least two runnings in a row are needed. Two wins at 0 and 1
        // years ago give runningsWon 2, the number the message speaks.
        if (walkHorseResults(horse, countConsecutiveRunnings) == 0 || runningsWon < 2) continue;
        if (!canShowScenes()) return 0;
        setMessageHorse(horse, 0);
        setMessageRace(raceOfKey(examinedRace), 0);
        showMessageOnce(secretaryFace(), formatMessage(msg::RepeatWinnerNews, runningsWon).c_str(), sceneWindow());
        // Only the first horse that qualifies is announced, in the order of the winner list.
        return 0;
    }
    return 0;
}

}  // namespace qv
