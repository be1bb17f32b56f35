// The secretary's comments on the week's entries, given when the player confirms them: a
// debut, a first graded or ＧⅠ start, a triple-crown attempt, a defending champion, a rival
// that won the trial, siblings meeting in a ＧⅠ, form on heavy going, a hint about race gear,
// the last big race not yet won. Each of the 25 topics is a check over the player's listed
// horses and the week's entry lists; a check that applies prints its messages in the
// secretary's window and applies again next time. Only the placeholder topic 2 reports that
// it fired, so it is the one bit the saved set ever gains.
#include <algorithm>
#include <array>
#include <vector>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "game/world/GameState.h"
#include "news/EntryTopics.h"
#include "news/Services.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RacePriorities.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/CareerChain.h"
#include "world/CareerFigures.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/StableSlots.h"

namespace qv {

using namespace plat::literals;

namespace {

// Four words hold 128 bits, enough for the 25 topics. commitEntryTopicFlags writes all 16 bytes,
// so the saved set must be at least that long.
constexpr std::uint32_t kTopicWords = 4;
constexpr std::uint32_t kMaxListed = 64;
constexpr std::uint32_t kRunnersPerRace = 16;
constexpr std::uint32_t kStartsOfAVeteran = 30;
constexpr std::uint32_t kFillySex = 1;
constexpr std::uint32_t kLastHomeArea = 2;

// State shared by the checks and the functions at the end. The month and week are what
// isTopicWeekKey compares with, and firedThisWeek collects bits until commitEntryTopicFlags merges
// them into the saved set.
struct EntryTopicManager {
    std::uint8_t* saved = nullptr;
    std::array<std::uint32_t, kTopicWords> firedThisWeek{};
    std::uint32_t shown = 0;
    std::uint32_t month = 0;
    std::uint32_t week = 0;
};
EntryTopicManager manager;

// Falls back to entryTopicSet() while initEntryTopics has not run, so the flag functions never go
// through a null pointer held by the manager.
std::uint8_t* savedSet() { return manager.saved != nullptr ? manager.saved : entryTopicSet(); }

RaceKey nextKey(std::uint32_t horse) { return horseNextRace(horse); }
// A horse's next key carries a year. Dropping it lets headsFor compare the key with the race_key
// constants.
RaceKey nextKeyWithoutYear(std::uint32_t horse) { return nextKey(horse).withoutYear(); }
RaceId nextRaceId(std::uint32_t horse) { return raceOfKey(nextKey(horse)); }
bool nextRaceIsG1(std::uint32_t horse) { return isRealRaceKey(nextKey(horse)) && isG1Race(nextRaceId(horse)); }
// The arguments after the key are the place, 0 being the winner, and the years back, 0 being this
// year.
std::uint32_t thisYearsWinner(RaceKey key) { return resultHorseAt(key, 0, 0); }
bool isPlayersOrClubs(std::uint32_t horse) { return isPlayersHorse(horse) || isClubOwnedHorse(horse); }
// The owner the message names: a horse with a record of its own has one, any other none.
std::uint32_t namedOwner(std::uint32_t horse) { return isMainHorseId(horse) ? horseOwner(horse) : kNoOwner; }

// Showing a topic: the secretary's window opens at the first message of the run.
void showTopicText(const char* text) {
    // Later messages go into the window that is already open. runEntryTopicChecks relies on this:
    // a window still open after the last check means that something was shown, and it closes the
    // window there.
    if (!gameMessageWindow().isMessageWindowOpen()) {
        openMessageWindow(currentSecretaryPortrait(), nullptr, mainWindowHandle());
    }
    printMessage(text, ClearFirst::Yes, WaitClick::Yes);
}
void showTopic(MessageNumber message) { showTopicText(messageText(message).c_str()); }
// The message text itself is the format string, so the arguments must match its placeholders in
// number, order and type.
template <class... Args>
void showTopicFormat(MessageNumber message, const Args&... args) {
    char text[512];
    showTopicText(formatString(text, messageText(message).c_str(), args...));
}

// The listed horses the player keeps entered, in list order.
std::vector<std::uint32_t> selectedHorses(const EntryTopicArgs& a) {
    std::vector<std::uint32_t> out;
    // The list ends at the first invalid id or after 64 entries, whichever comes first. The
    // selection is read at the same index as the horse.
    for (std::uint32_t i = 0; i < kMaxListed && isValidHorseId(a.horses[i]); ++i) {
        if (a.selection[i] != 0) out.push_back(a.horses[i]);
    }
    return out;
}
bool isSelected(const EntryTopicArgs& a, std::uint32_t horse) {
    for (std::uint32_t i = 0; i < kMaxListed && isValidHorseId(a.horses[i]); ++i) {
        if (a.horses[i] == horse) return a.selection[i] != 0;
    }
    return false;
}
// Not the opposite of isSelected: a horse that is not on the list gets false from both.
// siblingsTopic needs that difference to keep a player's horse that was never listed.
bool isListedUnselected(const EntryTopicArgs& a, std::uint32_t horse) {
    for (std::uint32_t i = 0; i < kMaxListed && isValidHorseId(a.horses[i]); ++i) {
        if (a.horses[i] == horse) return a.selection[i] == 0;
    }
    return false;
}
bool runs(const EntryTopicArgs& a, std::uint32_t horse) { return horseRunsThisWeek(horse, a.raceIndex, a.runners); }

// The horse's career: its number of starts and whether it ran in a race of the grade or above.
struct CareerSummary {
    std::uint32_t starts = 0;
    bool ranAtGrade = false;
};
CareerSummary careerAtGrade(std::uint32_t horse, std::uint32_t grade) {
    CareerSummary s;
    walkCareerChain(horse, false, [&](const CareerResult& r) {
        // The walk never stops early, so the number of starts covers the whole chain even after a
        // race of the grade was found.
        ++s.starts;
        if (raceGradeAtLeast(raceOfKey(r.key), grade)) s.ranAtGrade = true;
        return true;
    });
    return s;
}
bool isVeteranWithoutStartAt(std::uint32_t horse, std::uint32_t grade) {
    const CareerSummary s = careerAtGrade(horse, grade);
    // Holds for a horse with at most 29 starts, none of them at the grade or above. A horse that
    // has not started at all passes too.
    return s.starts < kStartsOfAVeteran && !s.ranAtGrade;
}
bool wonEveryRace(std::uint32_t horse) {
    bool all = true;
    walkCareerChain(horse, false, [&](const CareerResult& r) {
        // The walk stops at the first race not won. An empty career leaves the answer true, so
        // callers must know that the horse has run.
        all = r.place == 0;
        return all;
    });
    return all;
}

// --- Topics 0-2 ------------------------------------------------------------------------------

int debutTopic(const EntryTopicArgs& a) {
    for (const std::uint32_t p : selectedHorses(a)) {
        // A horse without a latest result has not raced yet. The loop goes on after a message, so
        // two debutants in one week get one message each.
        if (!isRaceKeyNone(horseLatestResult(p)) || !runs(a, p)) continue;
        // The message slots must be filled before showTopic, since the text is built and printed
        // in that call. The other topics follow the same order.
        setMessageHorse(p, 0);
        setMessageStallion(horseSire(p), 0);
        setMessageBroodmare(horseDam(p), 0);
        showTopic(msg::EntryTopicDebut);
    }
    return 0;
}

int firstGradedStartTopic(const EntryTopicArgs& a) {
    for (const std::uint32_t p : selectedHorses(a)) {
        if (horseAge(p) < 5 || hasGradedWin(p)) continue;
        const RaceId race = nextRaceId(p);
        if (!isRealRaceKey(nextKey(p)) || (!isG2Race(race) && !isG3Race(race))) continue;
        // The career test counts G3 and everything above it, so an earlier start in a ＧⅠ rules the
        // horse out as well. It walks the whole career and therefore comes after the cheaper
        // tests.
        if (!isVeteranWithoutStartAt(p, kGradeG3) || !runs(a, p)) continue;
        setMessageHorse(p, 0);
        setMessageRace(race, 0);
        showTopic(msg::EntryTopicFirstGradedTry);
    }
    return 0;
}

// Shows nothing and reports that it fired, which sets bit 2 of the week's set. Once
// commitEntryTopicFlags has saved the bit, isEntryTopicDone skips the topic.
int consumedTopic(const EntryTopicArgs&) { return 1; }

// --- Topics 3-5: the series ---------------------------------------------------------------------

struct RaceSeries {
    // The final leg picks the series and is the race still to be run. The other two only have to
    // share a winner, so their order has no effect on the result.
    RaceKey finalLeg;
    RaceKey secondLeg;
    RaceKey thirdLeg;
};
// The order matters: seriesRivalTopic searches the first two entries alone and takes index 0 for
// the colts' wording and index 1 for the fillies'. A further series belongs behind them.
constexpr std::array<RaceSeries, 5> kSeries = {
    {{race_key::ColtsFinalLeg, race_key::ColtsSecondLeg, race_key::ColtsFirstLeg},
     {race_key::FilliesFinalLeg, race_key::FilliesSecondLeg, race_key::FilliesFirstLeg},
     {race_key::Arc, race_key::EpsomDerby, race_key::KingGeorge},
     {race_key::Belmont, race_key::KentuckyDerby, race_key::Preakness},
     {race_key::DerbyGrandPrix, race_key::UnicornStakes, race_key::SuperDirtDerby}}};

// The first of the series whose final leg is run in the stored week; the count when none.
std::uint32_t seriesOfTheWeek(std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
        // Uses the date stored by storeEntryTopicDate, which must have run first. If two final
        // legs fell in the same week, the earlier entry would win.
        if (isTopicWeekKey(kSeries[i].finalLeg)) return i;
    }
    return count;
}
std::uint32_t winnerOfBothLegs(const RaceSeries& s) {
    const std::uint32_t h = thisYearsWinner(s.secondLeg);
    // Gives the horse only if it is valid and won both legs this year. Any other case ends as
    // kNoHorse, which the callers turn away with isValidHorseId.
    return isValidHorseId(h) && thisYearsWinner(s.thirdLeg) == h ? h : kNoHorse;
}
bool headsFor(std::uint32_t horse, RaceKey key) { return nextKeyWithoutYear(horse) == key; }

int seriesAttemptTopic(const EntryTopicArgs& a) {
    const std::uint32_t i = seriesOfTheWeek(kSeries.size());
    if (i == kSeries.size()) return 0;
    const RaceSeries& s = kSeries[i];
    const std::uint32_t h = winnerOfBothLegs(s);
    if (!isValidHorseId(h) || !isPlayersOrClubs(h) || !headsFor(h, s.finalLeg)) return 0;
    // A club horse is held to the same rule as the player's own: it must be on the list and kept
    // selected, because isSelected is false for a horse that is not listed.
    if (!isSelected(a, h) || !runs(a, h)) return 0;
    setMessageHorse(h, 0);
    setMessageRace(raceOfKey(s.finalLeg), 0);
    showTopic(msg::EntryTopicSeriesSweepBid);
    // Up to three messages follow one another here and use the horse and race set above. The last
    // is kept for a filly in the colts' series, the first entry of kSeries.
    if (wonEveryRace(h)) showTopic(msg::EntryTopicSeriesSweepUnbeaten);
    if (s.finalLeg == race_key::ColtsFinalLeg && horseSex(h) == kFillySex) showTopic(msg::EntryTopicSeriesFilly);
    return 0;
}

int seriesRivalTopic(const EntryTopicArgs& a) {
    // A count of 2 limits the search to the colts' and fillies' series, and the same 2 is then the
    // answer for none.
    const std::uint32_t i = seriesOfTheWeek(2);
    if (i == 2) return 0;
    const RaceSeries& s = kSeries[i];
    const std::uint32_t h = winnerOfBothLegs(s);
    if (!isValidHorseId(h) || isPlayersOrClubs(h) || !headsFor(h, s.finalLeg)) return 0;
    for (const std::uint32_t p : selectedHorses(a)) {
        if (!headsFor(p, s.finalLeg) || !runs(a, p)) continue;
        setMessageHorse(p, 0);
        setMessageHorse(h, 1);
        setMessageOwner(namedOwner(h), 0);
        showTopicFormat(msg::EntryTopicRivalCrownBid, i == 0 ? "三冠"_sj.c_str() : "牝馬三冠"_sj.c_str());
        // One message is enough: the first selected horse in list order that meets the rival is
        // named and the rest are not looked at.
        return 0;
    }
    return 0;
}

struct TrialGroups {
    // A horse qualifies by winning the trial and at least one race of each group. For the colts
    // that is AobaSho, then YayoiSho or SpringStakes, then one of KobeShimbunHai, StLiteKinen and
    // KyotoShimbunHai.
    RaceKey finalLeg;
    RaceKey trial;
    RaceId raceId;
    std::array<RaceKey, 3> groups[2];  // kNoRaceKey fills a group of two
};
// clang-format off
constexpr std::array<TrialGroups, 2> kTrialGroups = {{
    {race_key::ColtsFinalLeg, race_key::AobaSho, race_id::AobaSho,
     {{race_key::YayoiSho, race_key::SpringStakes, kNoRaceKey},
      {race_key::KobeShimbunHai, race_key::StLiteKinen, race_key::KyotoShimbunHai}}},
    {race_key::FilliesFinalLeg, race_key::SankeiSportsFillies, race_id::SankeiSportsFillies,
     {{race_key::TulipSho, race_key::HochiHaiFillies, kNoRaceKey},
      {race_key::RoseStakes, race_key::QueenStakes, kNoRaceKey}}},
}};
// clang-format on

// The race of the group the horse won this year; kNoRace when it won none.
RaceId wonRaceOfGroup(std::uint32_t horse, const std::array<RaceKey, 3>& group) {
    for (const RaceKey key : group) {
        // The filler key is skipped before any result is looked up. A horse that won two races of
        // the group is credited with the one that stands first in the array.
        if (key != kNoRaceKey && thisYearsWinner(key) == horse) return raceOfKey(key);
    }
    return kNoRace;
}

int trialsAndFinalTopic(const EntryTopicArgs& a) {
    const TrialGroups* t = nullptr;
    for (const TrialGroups& g : kTrialGroups) {
        if (isTopicWeekKey(g.finalLeg)) {
            t = &g;
            break;
        }
    }
    if (t == nullptr) return 0;
    const std::uint32_t h = thisYearsWinner(t->trial);
    if (!isValidHorseId(h) || !isPlayersOrClubs(h)) return 0;
    const RaceId first = wonRaceOfGroup(h, t->groups[0]);
    const RaceId second = wonRaceOfGroup(h, t->groups[1]);
    if (first == kNoRace || second == kNoRace) return 0;
    for (const std::uint32_t p : selectedHorses(a)) {
        // The loop is how the trial winner is checked against the list: only when it is itself
        // among the selected horses can a message follow, and then just one.
        if (p != h || !headsFor(p, t->finalLeg) || !runs(a, p)) continue;
        setMessageRace(t->raceId, 0);
        setMessageRace(first, 1);
        setMessageRace(second, 2);
        setMessageHorse(h, 0);
        showTopicFormat(msg::EntryTopicSeriesFinalLeg, raceName(raceOfKey(t->finalLeg)));
        return 0;
    }
    return 0;
}

// --- Topics 6-11: the trial winners -------------------------------------------------------------

template <const RaceKey& Target, const RaceKey& Trial, const MessageNumber& Message>
int trialWinnerTopic(const EntryTopicArgs& a) {
    if (!isRaceKeyThisWeek(Target)) return 0;
    std::uint32_t w = ownTrialWinnerFor(a.selection, a.horses, Target, Trial);
    if (!isValidHorseId(w) || !runs(a, w)) {
        // ownTrialWinnerFor accepts only the player's horses, so a club horse gets its chance
        // here. It must head for the target and run, but it need not be listed or selected.
        w = thisYearsWinner(Trial);
        if (!isClubOwnedHorse(w) || !headsFor(w, Target) || !runs(a, w)) return 0;
    }
    setMessageHorse(w, 0);
    showTopic(Message);
    return 0;
}

// The keys and the message are template arguments, so every pairing becomes a function of its own
// with the plain signature that the table of checks holds.
template <const RaceKey& Target, const RaceKey& Trial, const MessageNumber& Message>
int trialRivalTopic(const EntryTopicArgs& a) {
    if (!isRaceKeyThisWeek(Target)) return 0;
    const TrialPair pair = rivalTrialWinnerAgainstOwn(a.selection, a.horses, Target, Trial);
    // The pair names the first selected horse heading for the target. If that one does not get a
    // run, no other of the player's horses is tried.
    if (!isValidHorseId(pair.own) || !runs(a, pair.own) || !runs(a, pair.rival)) return 0;
    setMessageHorse(pair.own, 0);
    setMessageHorse(pair.rival, 1);
    showTopic(Message);
    return 0;
}

// --- Topics 12-16: the ＧⅠ records --------------------------------------------------------------

int defendingChampionTopic(const EntryTopicArgs& a) {
    // Several of the player's horses may be entered in one race. Remembering the club champions
    // already named keeps the same one from being announced once for each of them.
    std::vector<std::uint32_t> shownChampions;
    for (const std::uint32_t p : selectedHorses(a)) {
        if (!nextRaceIsG1(p) || !runs(a, p)) continue;
        const RaceKey key = nextKey(p);
        std::uint32_t shown = p;
        std::uint32_t n = consecutiveYearsAtPlace(p, key, 0);
        if (n == 0) {
            // When the player's horse is no defending champion, last year's winner of the race is
            // tried in its place, provided that it belongs to the club and heads for the same
            // race.
            const std::uint32_t h = resultHorseAt(key, 0, 1);
            // Age 3 is refused because consecutiveYearsAtPlace limits such a horse to 0 years, and
            // the message would then speak of a first win in a row.
            const bool eligible = isClubOwnedHorse(h) && horseAge(h) != 3 && isRealRaceKey(nextKey(h)) &&
                                  nextRaceId(h) == raceOfKey(key) &&
                                  std::find(shownChampions.begin(), shownChampions.end(), h) == shownChampions.end();
            if (!eligible) continue;
            shownChampions.push_back(h);
            shown = h;
            n = consecutiveYearsAtPlace(h, key, 0);
        }
        setMessageHorse(shown, 0);
        setMessageRace(raceOfKey(key), 0);
        // The count covers past years only, so the coming race adds one: a winner of the last two
        // years is shown as going for 3.
        showTopicFormat(msg::EntryTopicRepeatBid, n + 1);
    }
    return 0;
}

int rivalChampionTopic(const EntryTopicArgs& a) {
    bool homeRaceExamined = false;
    for (const std::uint32_t p : selectedHorses(a)) {
        if (!nextRaceIsG1(p)) continue;
        const RaceKey key = nextKey(p);
        // Of the races with race days only the first such horse's race is looked at.
        if (key.area() <= kLastHomeArea) {
            if (homeRaceExamined) continue;
            // The flag is set before a rival is known, so a first home race without a rival
            // champion still ends the search among home races. Races of an area above 2 are
            // examined for each horse.
            homeRaceExamined = true;
        }
        const std::uint32_t h = resultHorseAt(key, 0, 1);
        // Both keys lose their year before they are compared, so the rival matches when it is
        // heading for the same race.
        if (!isValidHorseId(h) || isPlayersOrClubs(h) || nextKeyWithoutYear(h) != key.withoutYear()) continue;
        const std::uint32_t n = consecutiveYearsAtPlace(h, key, 0);
        if (n < 1 || !runs(a, h)) continue;
        setMessageHorse(p, 0);
        setMessageHorse(h, 1);
        setMessageOwner(namedOwner(h), 0);
        setMessageRace(raceOfKey(key), 0);
        showTopicFormat(msg::EntryTopicRivalRepeatBid, n + 1);
    }
    return 0;
}

int lateG1StartTopic(const EntryTopicArgs& a) {
    // From stored month 8 on a horse of five is old enough, before that it must be six. The month
    // is the one kept by storeEntryTopicDate.
    const std::uint32_t minimumAge = manager.month >= 8 ? 5 : 6;
    for (const std::uint32_t p : selectedHorses(a)) {
        if (!nextRaceIsG1(p) || isG1Winner(p) || horseAge(p) < minimumAge) continue;
        if (!isVeteranWithoutStartAt(p, kGradeG1) || !runs(a, p)) continue;
        setMessageHorse(p, 0);
        setMessageRace(nextRaceId(p), 0);
        showTopic(msg::EntryTopicFirstG1Try);
    }
    return 0;
}

int repeatedPlaceTopic(const EntryTopicArgs& a) {
    for (const std::uint32_t p : selectedHorses(a)) {
        if (!nextRaceIsG1(p)) continue;
        const RaceKey key = nextKey(p);
        for (std::uint32_t k = 1; k <= 2; ++k) {
            // k is a stored place counted from 0, so 1 and 2 stand for second and third. Two years
            // in a row are the least worth a message.
            const std::uint32_t n = consecutiveYearsAtPlace(p, key, k);
            if (n < 2) continue;
            if (runs(a, p)) {
                setMessageHorse(p, 0);
                setMessageRace(raceOfKey(key), 0);
                showTopicFormat(msg::EntryTopicSamePlaceYears, n, k + 1, k + 1);
            }
            // A horse that held one place in the race last year cannot have held the other, so the
            // remaining place needs no look.
            break;
        }
    }
    return 0;
}

int sameG1PlaceTopic(const EntryTopicArgs& a) {
    for (const std::uint32_t p : selectedHorses(a)) {
        if (!nextRaceIsG1(p) || !runs(a, p)) continue;
        // The two most recent ＧⅠ starts, the newest first.
        std::array<CareerResult, 2> g1{};
        std::uint32_t found = 0;
        walkCareerChain(p, false, [&](const CareerResult& r) {
            if (isG1Race(raceOfKey(r.key))) g1[found++] = r;
            // Stopping at two does more than save time: it keeps the index in the line above
            // inside the array of two.
            return found < 2;
        });
        if (found < 2 || g1[0].place != g1[1].place || (g1[0].place != 1 && g1[0].place != 2)) continue;
        setMessageHorse(p, 0);
        setMessageRace(nextRaceId(p), 0);
        // The newest start is g1[0], so race slots 1 and 2 are filled in order of time, the older
        // race first.
        setMessageRace(raceOfKey(g1[1].key), 1);
        setMessageRace(raceOfKey(g1[0].key), 2);
        showTopicFormat(msg::EntryTopicSamePlaceRuns, g1[0].place + 1);
    }
    return 0;
}

// --- Topic 17: siblings in a ＧⅠ ------------------------------------------------------------------

int siblingsTopic(const EntryTopicArgs& a) {
    for (std::uint32_t slot = 0; isRaceGroupIndex(slot); ++slot) {
        const RaceId race = raceOfKey(weeklySlotRaceKey(slot));
        if (!isG1Race(race)) continue;
        std::vector<std::uint32_t> winners;
        // The runners of a slot reach up to the start of the next slot, so raceIndex needs one
        // entry more than there are slots.
        for (std::uint32_t e = a.raceIndex[slot]; e < a.raceIndex[slot + 1]; ++e) {
            const std::uint32_t h = a.runners[e];
            // Horses without a known dam must stay out, or they would all share the value kNoMare
            // and be grouped as siblings.
            if (!isValidHorseId(h) || !isG1Winner(h) || horseDam(h) == kNoMare) continue;
            if (isPlayersHorse(h) && isListedUnselected(a, h)) continue;
            winners.push_back(h);
        }
        // By dam and by age, both descending; equal keys keep the entry order.
        std::stable_sort(winners.begin(), winners.end(), [](std::uint32_t x, std::uint32_t y) {
            if (horseDam(x) != horseDam(y)) return horseDam(x) > horseDam(y);
            return horseAge(x) > horseAge(y);
        });
        // Each pass handles one run of equal dams, from i up to but not including end. With dams
        // 40, 40, 12 the first pass covers the two 40s, then i is 2 and the loop ends. Adding to i
        // rather than subtracting from size() avoids a wrap when the list is empty.
        for (std::size_t i = 0; i + 1 < winners.size();) {
            std::size_t end = i + 1;
            while (end < winners.size() && horseDam(winners[end]) == horseDam(winners[i])) ++end;
            // Only neighbours in age order are paired, and the break below leaves it at one pair
            // for each dam. A pair without a player's horse, or with one that does not run, is
            // passed over.
            for (std::size_t j = i; j + 1 < end; ++j) {
                const std::uint32_t elder = winners[j];
                const std::uint32_t younger = winners[j + 1];
                const bool elderOwn = isPlayersHorse(elder);
                const bool youngerOwn = isPlayersHorse(younger);
                if ((!elderOwn && !youngerOwn) || !runs(a, elder) || !runs(a, younger)) continue;
                setMessageHorse(elder, 0);
                setMessageHorse(younger, 1);
                setMessageRace(race, 0);
                showTopic(msg::EntryTopicSiblingsMeet);
                if (elderOwn) {
                    showTopic(youngerOwn ? msg::EntryTopicSiblingsBothOwn : msg::EntryTopicSiblingRival);
                } else {
                    // The rival message expects the player's horse in slot 0. The younger one is
                    // the player's in this branch, so the two horses change places.
                    setMessageHorse(younger, 0);
                    setMessageHorse(elder, 1);
                    showTopic(msg::EntryTopicSiblingRival);
                }
                break;
            }
            i = end;
        }
    }
    return 0;
}

// --- Topics 18-21 ----------------------------------------------------------------------------

struct HeavyRecord {
    std::uint32_t starts = 0;
    std::uint32_t topTwo = 0;
    std::uint32_t fifthOrWorse = 0;
};
HeavyRecord heavyGoingRecord(std::uint32_t horse) {
    HeavyRecord r;
    walkCareerChain(horse, false, [&](const CareerResult& c) {
        // The going is looked up for the year of the start, not for this year's running. Values 2
        // and 3 count as heavy here.
        const std::uint32_t going = resultGoing(c.key, c.yearsAgo);
        if (going == 2 || going == 3) {
            ++r.starts;
            // Places count from 0, so this takes first and second, and the next line takes fifth
            // and below. A third or fourth place adds to the starts alone.
            if (c.place <= 1) ++r.topTwo;
            if (c.place >= 4) ++r.fifthOrWorse;
        }
        return true;
    });
    return r;
}

int poorOnHeavyTopic(const EntryTopicArgs& a) {
    for (const std::uint32_t p : selectedHorses(a)) {
        // An aptitude below 2 belongs to this topic and one of 2 or more to goodOnHeavyTopic, so
        // no horse can get both messages.
        if (horseHeavyTrackAptitude(p) >= 2 || !nextRaceIsG1(p)) continue;
        const HeavyRecord r = heavyGoingRecord(p);
        if (r.topTwo != 0 || r.fifthOrWorse < 3 || !runs(a, p)) continue;
        setMessageHorse(p, 0);
        showTopic(msg::EntryTopicDislikesHeavyGoing);
    }
    return 0;
}

int goodOnHeavyTopic(const EntryTopicArgs& a) {
    for (const std::uint32_t p : selectedHorses(a)) {
        if (horseHeavyTrackAptitude(p) < 2 || !nextRaceIsG1(p)) continue;
        const HeavyRecord r = heavyGoingRecord(p);
        // The test for three starts comes first and also keeps the division away from zero. The
        // percentage is cut to a whole number: 4 of 5 gives 80 and passes, 3 of 4 gives 75 and
        // does not.
        if (r.starts < 3 || r.topTwo * 100 / r.starts < 80 || !runs(a, p)) continue;
        setMessageHorse(p, 0);
        showTopic(msg::EntryTopicLikesHeavyGoing);
    }
    return 0;
}

constexpr std::uint32_t kTopPriorityRaces = 20;

int lastBigRaceTopic(const EntryTopicArgs& a) {
    RaceId unwon = kNoRace;
    std::uint32_t unwonCount = 0;
    for (std::uint32_t rank = 0; rank < kTopPriorityRaces; ++rank) {
        if (raceWinsAtRank(rank) != 0) continue;
        ++unwonCount;
        unwon = racePriorityEntry(rank);
    }
    // unwon holds the last race without a win that the loop met, so it identifies the missing race
    // only when the count is exactly one.
    if (unwonCount != 1) return 0;
    for (const std::uint32_t p : selectedHorses(a)) {
        if (!isRealRaceKey(nextKey(p)) || nextRaceId(p) != unwon || !runs(a, p)) continue;
        setMessageHorse(p, 0);
        setMessageRace(unwon, 0);
        showTopic(msg::EntryTopicLastBigRaceToWin);
        return 0;
    }
    return 0;
}

int topEarnerTopic(const EntryTopicArgs& a) {
    std::uint32_t best = kNoHorse;
    for (const std::uint32_t p : selectedHorses(a)) {
        if (!nextRaceIsG1(p)) continue;
        // With equal earnings the horse later in the list wins. The test for kNoHorse comes first
        // so that earnings are never asked for a horse that does not exist.
        if (best == kNoHorse || horseEffectiveClassEarnings(p) >= horseEffectiveClassEarnings(best)) best = p;
    }
    // If the top earner does not get a run the topic stays silent. The next best horse is not
    // tried.
    if (best == kNoHorse || !runs(a, best)) return 0;
    setMessageHorse(best, 0);
    setMessageRace(nextRaceId(best), 0);
    showTopic(msg::EntryTopicTopEarnerRuns);
    return 0;
}

// --- Topics 22-24: temperament and race gear -------------------------------------------------------

bool hasRaceGear(std::uint32_t horse) {
    const std::uint32_t slot = ownHorseSlotOf(horse);
    return ownHorseGear1(slot) != 0 || ownHorseGear4(slot) != 0 || ownHorseGear5(slot) != 0;
}
bool isHotTempered(std::uint32_t horse) { return horseTemperament(horse) == 2 || horseTemperament(horse) == 3; }

// Races since the last win (all of them when it never won) and the place of the latest.
struct RecentForm {
    std::uint32_t sinceWin = 0;
    // 16 lies just outside the places 0 to 15 of a full field and marks a horse that has not
    // raced. gearHintTopic excludes it by asking for less than kRunnersPerRace.
    std::uint32_t latestPlace = kRunnersPerRace;
};
RecentForm recentForm(std::uint32_t horse) {
    RecentForm f;
    bool first = true;
    walkCareerChain(horse, false, [&](const CareerResult& r) {
        // The latest place is taken before the test for a win, so it is right even when the newest
        // race was won. Places 10, 4, 0 from the newest back give latestPlace 10 and sinceWin 2.
        if (first) f.latestPlace = r.place;
        first = false;
        if (r.place == 0) return false;
        ++f.sinceWin;
        return true;
    });
    return f;
}

int gearHintTopic(const EntryTopicArgs& a) {
    for (const std::uint32_t p : selectedHorses(a)) {
        if (!isHotTempered(p) || hasRaceGear(p) || horseGrit(p) >= 3) continue;
        const RecentForm f = recentForm(p);
        // Poor form is tenth or worse last time out, or at least three races since the last win. A
        // horse that never won counts all its races, so three starts are enough.
        const bool poor = (f.latestPlace >= 9 && f.latestPlace < kRunnersPerRace) || f.sinceWin >= 3;
        if (!poor || !runs(a, p)) continue;
        setMessageHorse(p, 0);
        showTopic(msg::EntryTopicTemperamentHurts);
    }
    return 0;
}

int calmWithGearTopic(const EntryTopicArgs& a) {
    for (const std::uint32_t p : selectedHorses(a)) {
        if (horseClass(p) < 2 || !hasRaceGear(p)) continue;
        const std::int32_t t = loweredTemperament(p);
        // Exactly 0 is wanted: a temperament lowered past it comes back as -1 and gives no
        // message.
        if (t != 0 || !runs(a, p)) continue;
        setMessageHorse(p, 0);
        showTopic(msg::EntryTopicGearNoLongerNeeded);
    }
    return 0;
}

int settlingWithGearTopic(const EntryTopicArgs& a) {
    for (const std::uint32_t p : selectedHorses(a)) {
        if (!isHotTempered(p) || !hasRaceGear(p)) continue;
        const std::int32_t t = loweredTemperament(p);
        // Accepts 1 as well as 0. A hot-tempered horse of class 2 or more that has come down to 0
        // therefore gets this message and that of calmWithGearTopic in the same run.
        if ((t != 0 && t != 1) || !runs(a, p)) continue;
        setMessageHorse(p, 0);
        showTopic(msg::EntryTopicGearHelps);
    }
    return 0;
}

// clang-format off
constexpr std::array<EntryTopicCheck, kEntryTopicCount> kEntryTopicChecks = {
    debutTopic,             firstGradedStartTopic,
    consumedTopic,          seriesAttemptTopic,
    seriesRivalTopic,       trialsAndFinalTopic,
    trialWinnerTopic<race_key::AutumnShield, race_key::SpringShield, msg::EntryTopicShieldTrialWinner>,
    trialRivalTopic<race_key::AutumnShield, race_key::SpringShield, msg::EntryTopicShieldTrialRival>,
    trialWinnerTopic<race_key::AutumnMile, race_key::SpringMile, msg::EntryTopicMileTrialWinner>,
    trialRivalTopic<race_key::AutumnMile, race_key::SpringMile, msg::EntryTopicMileTrialRival>,
    trialWinnerTopic<race_key::WinterSprint, race_key::SpringSprint, msg::EntryTopicSprintTrialWinner>,
    trialRivalTopic<race_key::WinterSprint, race_key::SpringSprint, msg::EntryTopicSprintTrialRival>,
    defendingChampionTopic, rivalChampionTopic,
    lateG1StartTopic,       repeatedPlaceTopic,
    sameG1PlaceTopic,       siblingsTopic,
    poorOnHeavyTopic,       goodOnHeavyTopic,
    lastBigRaceTopic,       topEarnerTopic,
    gearHintTopic,          calmWithGearTopic,
    settlingWithGearTopic};
// clang-format on

}  // namespace

// --- The manager -------------------------------------------------------------------------------

void initEntryTopics() { manager.saved = entryTopicSet(); }

bool isEntryTopicDone(std::uint32_t i) {
    // An index out of range counts as done, so a caller that asks first never runs or marks it.
    if (i >= kEntryTopicCount) return true;
    return (savedSet()[i / 8] & (1u << (i % 8))) != 0;
}

void markEntryTopicFired(std::uint32_t i) {
    // Marks the week's set only. The saved set, which isEntryTopicDone reads, changes when
    // commitEntryTopicFlags is called.
    if (i < kEntryTopicCount) manager.firedThisWeek[i / 32] |= 1u << (i % 32);
}

void commitEntryTopicFlags() {
    std::uint8_t* saved = savedSet();
    for (std::uint32_t w = 0; w < kTopicWords; ++w) {
        for (std::uint32_t b = 0; b < 4; ++b) {
            // Shifting puts the low byte first on any machine, as isEntryTopicDone expects. Topic
            // 10 is 0x400 in word 0, so b = 1 yields 0x04 for saved[1], which is byte 10 / 8, bit
            // 10 % 8. OR keeps the bits saved earlier, and the commit must come before the next
            // run clears the week's set.
            saved[w * 4 + b] |= static_cast<std::uint8_t>(manager.firedThisWeek[w] >> (8 * b));
        }
    }
}

bool entryTopicsShown() { return manager.shown != 0; }

void storeEntryTopicDate() {
    manager.month = currentMonth();
    manager.week = currentWeek();
}

// Compares with the stored date and ignores the year, so storeEntryTopicDate must have run for the
// week in question.
bool isTopicWeekKey(RaceKey k) { return k.month() == manager.month && k.week() == manager.week; }

bool horseRunsThisWeek(std::uint32_t horse, const std::uint16_t* raceIndex, const std::uint16_t* runners) {
    const RaceKey key = nextKey(horse);
    if (!isRealRaceKey(key) || key.month() != currentMonth() || key.week() != currentWeek()) return false;
    const std::uint32_t slot = raceSlotThisWeek(key);
    if (!isRaceGroupIndex(slot)) return false;
    const std::uint32_t begin = raceIndex[slot];
    const std::uint32_t end = raceIndex[slot + 1];
    // A field of at most 16 has room for every entry, so the horse runs without being searched
    // for. In a larger field only the first 16 entries run: a horse listed seventeenth gets false.
    if (end <= begin + kRunnersPerRace) return true;
    for (std::uint32_t e = begin; e < begin + kRunnersPerRace; ++e) {
        if (runners[e] == horse) return true;
    }
    return false;
}

std::uint32_t consecutiveYearsAtPlace(std::uint32_t horse, RaceKey key, std::uint32_t place) {
    // Counts back from last year, stops at the first year when another horse held the place, and
    // looks at four years at most.
    std::uint32_t n = 0;
    while (n < 4 && resultHorseAt(key, place, n + 1) == horse) ++n;
    const std::uint32_t age = horseAge(horse);
    // A horse is credited with no more years than it has lived beyond age 3. At age 5 the limit is
    // 2, even if the history shows its id three years running.
    const std::uint32_t seasons = age > 3 ? age - 3 : 0;
    return std::min(n, seasons);
}

std::uint32_t ownTrialWinnerFor(const std::uint8_t* selection, const std::uint16_t* horses, RaceKey target,
                                RaceKey trial) {
    if (!isTopicWeekKey(target)) return kNoHorse;
    const std::uint32_t w = thisYearsWinner(trial);
    if (!isPlayersHorse(w) || !headsFor(w, target)) return kNoHorse;
    for (std::uint32_t i = 0; i < kMaxListed && isValidHorseId(horses[i]); ++i) {
        // The first entry with the winner's id decides. A winner that is listed but not selected,
        // or not listed at all, gives kNoHorse.
        if (horses[i] == w) return selection[i] != 0 ? w : kNoHorse;
    }
    return kNoHorse;
}

TrialPair rivalTrialWinnerAgainstOwn(const std::uint8_t* selection, const std::uint16_t* horses, RaceKey target,
                                     RaceKey trial) {
    if (!isTopicWeekKey(target)) return {};
    const std::uint32_t w = thisYearsWinner(trial);
    if (!isValidHorseId(w) || isPlayersOrClubs(w) || !headsFor(w, target)) return {};
    for (std::uint32_t i = 0; i < kMaxListed && isValidHorseId(horses[i]); ++i) {
        // The first selected horse in list order that heads for the target stands for the player.
        // Whether it gets a run is left to the caller.
        if (selection[i] != 0 && headsFor(horses[i], target)) return {horses[i], w};
    }
    return {};
}

std::int32_t loweredTemperament(std::uint32_t horse) {
    const std::uint32_t results = tallyHorseResults(horse, nullptr, nullptr, nullptr, nullptr, nullptr);
    const std::uint32_t grit = horseGrit(horse);
    // With a grit below 2 a single result is enough to bring the temperament under 0.
    if (grit < 2 && results > 0) return -1;
    // A grit below 2 gets here only without results, and the test keeps grit - 2 from wrapping.
    // Grit 4 with 25 results gives 2 * 25 / 20 = 2, so a temperament of 3 drops to 1, while grit 2
    // changes nothing.
    const std::uint32_t k = grit < 2 ? 0 : (grit - 2) * results / 20;
    const std::uint32_t temperament = horseTemperament(horse);
    // The values are unsigned, so the comparison must come before the subtraction. -1 stands for
    // anything below 0.
    return k > temperament ? -1 : static_cast<std::int32_t>(temperament - k);
}

void runEntryTopicChecks(const std::uint8_t* selection, const std::uint16_t* horses, const std::uint16_t* raceIndex,
                         const std::uint16_t* runners) {
    manager.shown = 0;
    manager.firedThisWeek.fill(0);
    // The date must be stored before the first check, because the series and trial topics compare
    // their races with it through isTopicWeekKey.
    storeEntryTopicDate();
    const EntryTopicArgs args{selection, horses, raceIndex, runners};
    for (std::uint32_t i = 0; i < kEntryTopicCount; ++i) {
        // Topics run in index order, which is also the order of their messages. A check that
        // returns 0 leaves no mark, even when it has shown something.
        if (!isEntryTopicDone(i) && kEntryTopicChecks[i](args) != 0) markEntryTopicFired(i);
    }
    if (gameMessageWindow().isMessageWindowOpen()) {
        // The open window is the only sign that a topic spoke, so it has to be noted for
        // entryTopicsShown before the window is closed.
        manager.shown = 1;
        closeMessageWindow();
    }
}

}  // namespace qv
