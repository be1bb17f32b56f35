/*
 * Fills the fields of four special races: runSpecialRaceSelection looks at the month and starts
 * the overseas cup, a fan vote or the international cup. Each flow collects candidates through
 * finders, sorts them by a score, and then asks the player about his own horses while the others
 * follow acceptsRace or their place in the list. A chosen horse goes through
 * bookSpecialRaceRunner, which enters it under kSelectedFieldRight and sets its plan or next race.
 * replanUnselectedHorses comes last because it tells the chosen from the rest by that list. The
 * shared state holds the confirmed runners and the ability ranking, and is reset before each
 * selection.
 */
#include "programme/SpecialSelections.h"

#include <algorithm>
#include <cstring>

#include "MessageIds.h"
#include "PictureIds.h"
#include "RaceKeys.h"
#include "engine/Application.h"
#include "engine/Fonts.h"
#include "engine/Format.h"
#include "engine/GroupPictureFile.h"
#include "engine/MergeSorter.h"
#include "engine/Random.h"
#include "engine/TextCanvas.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "programme/Services.h"
#include "programme/world/NextRaceChoice.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RacePriorities.h"
#include "programme/world/RaceRightHolders.h"
#include "programme/world/RaceRights.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/ResultHistory.h"
#include "screens/Services.h"
#include "ui/DrawingFunctions.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/Panel.h"
#include "ui/views/GameMessageReader.h"
#include "world/Breeders.h"
#include "world/CareerChain.h"
#include "world/CareerFigures.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/OceaniaHorses.h"
#include "world/PlayerRecord.h"
#include "world/PublicHorses.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr RaceId kJulyRace = race_id::JulyGrandPrix;
constexpr RaceId kDecemberRace = race_id::DecemberGrandPrix;
constexpr RaceId kInternationalRace = race_id::InternationalCup;
constexpr RaceKey kEuropeanInvitationKeys[2] = {race_key::Arc, race_key::KingGeorge};
// The order counts: foreignCandidates chooses its test by the index in this array, so moving a key
// would give its horses another race's test and chance.
constexpr RaceKey kAmericanInvitationKeys[3] = {race_key::BreedersCupTurf, race_key::BreedersCupClassic,
                                                race_key::BreedersCupMile};
// The first two of these races in last year's results become candidates for the overseas cup, if
// the horse's own career chain confirms the place.
constexpr RaceKey kLastYearCupKeys[3] = {race_key::TeioSho, race_key::NambuHai, race_key::TokyoDaishoten};
// All sixteen places of this year's runnings are looked through for candidates, and cupScore gives
// a result in either race more than any other result of the same kind.
constexpr RaceKey kCupPrepKeys[2] = {race_key::KawasakiKinen, race_key::WinterDirt};
constexpr std::uint32_t kSelectionCardButtons = 0;
constexpr std::uint32_t kSelectionCardMode = 2;
// The rows stand on the dark panel of the result boards, in white.

SelectionState state;

RaceKey selectionNextRaceOf(std::uint32_t horse) { return horseNextRace(horse); }
// The race_key constants are compared without a year, while a horse's next race may carry one.
// Comparing the dated key with such a constant directly would miss the match. An invalid key is
// handed back untouched.
RaceKey nextRaceWithoutYear(std::uint32_t horse) {
    const RaceKey key = selectionNextRaceOf(horse);
    return isValidRaceKey(key) ? key.withoutYear() : key;
}

// The horse's latest race when it was run this year (its year field is the horse's age).
bool latestRaceThisYear(std::uint32_t horse, RaceKey& key, std::uint32_t& place) {
    // The key is written even when the function returns false, the place only on true, so a caller
    // has to look at the result before using either.
    key = horseLatestResult(horse);
    if (!isValidRaceKey(key) || key.year() != horseAge(horse)) return false;
    place = resultPlaceOf(key, horse, 0);
    return true;
}

// A next race at such a track keeps a horse from the selections: a track abroad, or 旭川, the
// first local track, which the selections count with them.
bool isTrackKeptAway(std::uint32_t track) { return isOverseasTrack(track) || track == kAsahikawaTrack; }

bool isOneOf(RaceId race, std::initializer_list<RaceId> races) {
    return std::find(races.begin(), races.end(), race) != races.end();
}

bool isAmongMostAble(std::uint32_t horse) {
    const auto& able = state.mostAble;
    // A ranking shorter than six is used whole. While rankMostAble has not run since the last
    // reset the list is empty and no horse counts as one of the most able.
    const std::size_t n = std::min<std::size_t>(able.size(), 6);
    return std::find(able.begin(), able.begin() + static_cast<std::ptrdiff_t>(n), horse) !=
           able.begin() + static_cast<std::ptrdiff_t>(n);
}

// Holds when no more than half of the horses confirmed so far are more able than this one.
bool upperHalfRuleHolds(std::uint32_t horse) {
    // With five horses confirmed the limit is 5 / 2 = 2: two more able ones still satisfy the
    // rule, three do not. With nobody confirmed yet 0 <= 0 holds. The answer therefore depends on
    // how far the walk has come.
    std::uint32_t stronger = 0;
    for (std::uint32_t i = 0; i < state.selectedCount; ++i) {
        if (horseAbility(state.selected[i]) > horseAbility(horse)) ++stronger;
    }
    return stronger <= state.selectedCount / 2;
}

// Which of the three rules a walk applies.
enum class Rule { December, July, Invitational };

// One row of limits for acceptsRace. The rows of kRuleTests are picked by the numeric value of
// Rule, so the table and the enum must keep the same order.
struct RuleTests {
    std::initializer_list<RaceId> placedRaces;  // test 1
    std::initializer_list<RaceId> tiredRaces;   // test 2
    std::uint32_t tiredLimit;
    RaceId surfaceRace;  // test 3; none for no race
    std::uint32_t staminaLimit;
};

// Runs the tests from top to bottom and returns 0 at the first one that refuses, 1 when none does.
// Two of the tests draw a random chance, so asking twice about the same horse can give two
// answers; walkRanking asks once and keeps the result.
std::uint32_t acceptsRace(std::uint32_t horse, Rule rule) {
    static const RuleTests kRuleTests[3] = {
        {{race_id::MaresAutumn, race_id::InternationalCup},
         {race_id::AutumnMile, race_id::WinterSprint},
         50,
         race_id::TokyoDaishoten,
         50},
        {{race_id::SpringMile}, {race_id::SpringMile}, 40, race_id::SantaAnitaTrophy, 40},
        {{race_id::AutumnShield}, {}, 0, kNoRace, 50},
    };
    const RuleTests& tests = kRuleTests[static_cast<int>(rule)];
    const bool invitational = rule == Rule::Invitational;
    const std::uint32_t trainer = horseTrainer(horse);
    RaceKey latest = kNoRaceKey;
    std::uint32_t place = 16;
    const bool ranThisYear = latestRaceThisYear(horse, latest, place);
    const RaceId latestRace = ranThisYear ? raceOfKey(latest) : kNoRace;
    if (ranThisYear && isOneOf(latestRace, tests.placedRaces) && place <= 4) {
        const std::uint32_t specialty = trainerSpecialty(trainer);
        // The better the last result, the likelier the refusal: a win (place 0) gives 70 percent,
        // place 4 gives 30. Trainers of other specialties do not draw at all.
        if ((specialty == 0 || specialty == 4) && chancePercent((7 - place) * 10) != 0) {
            // The drawn refusal stands at once for the invitational. For the two grand prix the
            // horse must also be tired, with fatigue of 25 or more and vitality under 100.
            if (invitational || (horseFatigue(horse) >= 25 && horseVitality(horse) < 100)) return 0;
        }
    }
    if (ranThisYear && isOneOf(latestRace, tests.tiredRaces) && horseStamina(horse) < tests.tiredLimit) return 0;
    const RaceKey next = invitational ? nextRaceWithoutYear(horse) : selectionNextRaceOf(horse);
    const bool hasNext = isValidRaceKey(next);
    const RaceId nextRace = hasNext ? raceOfKey(next) : kNoRace;
    // The invitational row has kNoRace here, which switches this test off. In the other rows a
    // horse already bound for that race is refused when its dirt aptitude is 2 or more or its turf
    // aptitude is 1 or less.
    if (hasNext && nextRace == tests.surfaceRace && tests.surfaceRace != kNoRace &&
        (horseDirtAptitude(horse) >= 2 || horseTurfAptitude(horse) <= 1)) {
        return 0;
    }
    // The six most able horses pass both tests. Outside them, a horse bound for MaresAutumn is
    // refused outright and one bound for AutumnMile only when its stamina is under 55. This needs
    // rankMostAble to have run before the walk.
    if (invitational && hasNext) {
        if (nextRace == race_id::MaresAutumn && !isAmongMostAble(horse)) return 0;
        if ((nextRace == race_id::MaresAutumn || nextRace == race_id::AutumnMile) && horseStamina(horse) < 55 &&
            !isAmongMostAble(horse))
            return 0;
    }
    // The invitational is left out because keepForInvitational has already dropped horses by their
    // overseas plans or the track of their next race before the ranking was made.
    if (!invitational && hasNext && isTrackKeptAway(raceKeyTrack(next))) return 0;
    if (trainerRacePolicy(trainer) == 2 && !isG1Race(nextRace) && !isG1Winner(horse) && upperHalfRuleHolds(horse)) {
        return 0;
    }
    if (horseStamina(horse) < tests.staminaLimit) return 0;
    if (horseCondition(horse) < 10 && horseFatigue(horse) > 26) return 0;
    // Resting horses do not reach this point in the invitational, as keepForInvitational filters
    // them out; the fan vote's filter looks at age and graded wins alone, so they have to be
    // caught here.
    if (!invitational && (isHorseResting(horse) || horseStatus(horse) == HorseStatus::Abroad)) return 0;
    // Four-year-olds seldom accept in July: nine in ten are refused here, eight in ten when
    // foreign-bred. Being the last test, it is drawn only for horses that passed the others.
    if (rule == Rule::July && horseAge(horse) == 4) {
        if (chancePercent(isForeignBredHorse(horse) ? 80 : 90) != 0) return 0;
    }
    return 1;
}

// Sorts from the highest score down and moves the ids along with their scores. Both vectors must
// have the same length, since the count comes from ids alone. Equal scores should keep their
// order: chooseInvitedForeigners sorts twice and relies on it.
void sortByScore(std::vector<std::uint16_t>& ids, std::vector<std::uint32_t>& scores) {
    MergeSorter<std::uint32_t, std::uint16_t, std::uint8_t>::sort(0, static_cast<std::uint32_t>(ids.size()),
                                                                    compareUnsigned, scores.data(), ids.data(),
                                                                    nullptr);
}

// The horses a finder lists, in a vector (the finder writes up to every horse and an end mark).
template <class Find>
std::vector<std::uint16_t> listed(Find find) {
    // The buffer is made for the largest possible result plus the end mark, because the finder
    // gets a bare pointer and no size. The resize below then cuts off the end mark and the unused
    // rest.
    std::vector<std::uint16_t> out(kHorseIdCount + 1, static_cast<std::uint16_t>(kNoHorse));
    const std::uint32_t n = find(out.data());
    out.resize(std::min<std::uint32_t>(n, kHorseIdCount));
    return out;
}


// The six most able Japanese horses aged 4 or more.
void rankMostAble() {
    std::vector<std::uint16_t> ids = listed([](std::uint16_t* out) {
        return findHorses(kHomeRegionHorses, [](std::uint32_t h) { return horseAge(h) >= 4 ? 1u : 0u; }, out);
    });
    std::vector<std::uint32_t> scores(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) scores[i] = horseAbility(ids[i]);
    sortByScore(ids, scores);
    // The full ranking is stored; the cut to six is made by isAmongMostAble when it reads the
    // list.
    state.mostAble = ids;
}

// A horse beyond the capacity is dropped silently, so the count never passes the end of the array.
void appendSelected(std::uint32_t horse) {
    if (state.selectedCount < kSelectedRunnerCount) state.selected[state.selectedCount++] = static_cast<std::uint16_t>(horse);
}

std::uint32_t adviceOf(Rule rule, std::uint32_t horse) {
    switch (rule) {
        case Rule::December: return acceptsDecemberGrandPrix(horse);
        case Rule::July: return acceptsJulyGrandPrix(horse);
        default: return acceptsInvitationalCup(horse);
    }
}

// An overseas race of the horse's plan 2 to 7 weeks ahead; none when there is no such race.
RaceKey plannedOverseasRaceWithin(std::uint32_t horse) {
    // Works on the plan rows of the player's stable, so the horse must be one of his. The first
    // matching row wins, which need not be the nearest race, and the key is returned as it stands
    // in the plan.
    const std::uint32_t slot = findOwnHorse(horse);
    for (std::uint32_t i = 0; i < kRacePlanPositions; ++i) {
        const RaceKey key = ownHorsePlannedRace(slot, i);
        if (!isValidRaceKey(key) || !isOverseasRaceKey(key)) continue;
        const std::int32_t w = weeksUntilRaceKey(key);
        if (w >= 2 && w <= 7) return key;
    }
    return kNoRaceKey;
}

// Planned races of the horse 0 to `weeks` weeks ahead.
std::uint32_t plannedRacesWithin(std::uint32_t horse, std::int32_t weeks) {
    const std::uint32_t slot = findOwnHorse(horse);
    std::uint32_t n = 0;
    for (std::uint32_t i = 0; i < kRacePlanPositions; ++i) {
        const RaceKey key = ownHorsePlannedRace(slot, i);
        // The answer includes the race under discussion when it is already in the plan. That is
        // why callers ask for more than 1, not more than 0, to detect other races.
        if (isValidRaceKey(key) && weeksUntilRaceKey(key) <= weeks) ++n;
    }
    return n;
}

// The walk of a fan vote or of the Japanese selection.
void walkRanking(const HorseRanking& ranking, Rule rule, RaceId raceId, RaceKey key, std::uint32_t places) {
    // Goes down the ranking until the places are filled or the ranking ends. A horse that refuses
    // takes no place, so the next one moves up. With 14 places and three refusals among the first
    // horses, the walk reaches at least rank 17 if it fills the field.
    for (std::uint32_t j = 0; j < ranking.count() && state.selectedCount < places; ++j) {
        const std::uint32_t h = ranking.ids[j];
        if (!isMainHorseId(h)) break;
        // The advice is drawn for the player's horses too, but there it only steers what the
        // trainer says: the player may run a horse against it or hold back one the trainer wants
        // to run.
        const std::uint32_t advice = adviceOf(rule, h);
        if (isPlayersHorse(h)) {
            RaceKey cancel = kNoRaceKey;
            // j is the position in the ranking counted from 0, and the dialog uses it to name the
            // horse's rank in the vote. cancel comes back filled only when the player agreed to
            // give up another race.
            if (askPlayerAboutSpecialRace(h, raceId, cancel, advice, key, j) == 1) {
                bookSpecialRaceRunner(h, key, cancel, 1);
                appendSelected(h);
            }
        } else if (advice == 1) {
            appendSelected(h);
            bookSpecialRaceRunner(h, key, kNoRaceKey, 0);
        } else if (rule == Rule::Invitational && nextRaceWithoutYear(h) == key) {
            chooseNextRace(h, 0);
        }
    }
}

// Reads a message with the current slots; the trainer's or secretary's face.
void sayOnSelections(MessageNumber message) {
    printMessage(messageText(message).c_str(), ClearFirst::Yes, WaitClick::Yes);
}
bool askOnSelections(MessageNumber message) {
    return askInMessageWindow(messageText(message).c_str(), ClearFirst::Yes) != 0;
}
// The formatted text must fit into 600 bytes including its end. Both values are passed on in
// either case; a message with one placeholder leaves b unused.
void sayFormatted(MessageNumber message, std::uint32_t a, std::uint32_t b = 0) {
    char text[600];
    formatString(text, messageText(message).c_str(), a, b);
    printMessage(text, ClearFirst::Yes, WaitClick::Yes);
}
void secretarySays(MessageNumber message) {
    showMessageOnce(currentSecretaryPortrait(), messageText(message).c_str(), mainWindowHandle());
}
void secretarySaysRank(MessageNumber message, std::uint32_t rank) {
    char text[600];
    formatString(text, messageText(message).c_str(), rank);
    showMessageOnce(currentSecretaryPortrait(), text, mainWindowHandle());
}
// Fills message slot 0 with the horse and its trainer and returns the trainer's face for the
// window. It has to come before the texts about this horse, which are read with the slots as they
// are at that moment.
FaceKey setHorseSlots(std::uint32_t horse) {
    const std::uint32_t trainer = horseTrainer(horse);
    setMessageHorse(horse, 0);
    setMessageTrainer(trainer, 0);
    return trainerFaceId(trainer);
}

// Twice-printed text: a dark copy one pixel right and down, the text over it.
void printTwice(TextCanvas& c, int x, int y, Colour colour, const char* text) {
    c.setTextColour(kRasterTransparent, kNearBlack, 0);
    c.printText(x + 1, y + 1, text, 255);
    c.setTextColour(kRasterTransparent, colour, 0);
    c.printText(x, y, text, 255);
}

struct Head {
    int x;
    const char* text;
};

// The ruled table of the result screens.
void drawTable(PanelWindow& panel, const Head* heads, std::size_t headCount, int right, int rows,
               const int* verticals, std::size_t verticalCount, int bottom) {
    beginDraw(panel);
    for (std::size_t i = 0; i < headCount; ++i) printTwice(panel, heads[i].x - 1, 40, kAmber, heads[i].text);
    // Rules are 24 pixels apart from y = 36, so the last lies at 36 + 24 * (rows - 1). Callers
    // must pass a matching bottom for the vertical lines: the fan vote has 12 rules and 36 + 264 =
    // 300, the cup 5 rules and 36 + 96 = 132.
    for (int i = 0; i < rows; ++i) panel.fillRect(12, 36 + 24 * i, right - 12, 1, 0, kRasterCopy, kAmber);
    for (std::size_t i = 0; i < verticalCount; ++i)
        panel.fillRect(verticals[i], 36, 1, bottom - 36, 0, kRasterCopy, kAmber);
    endDraw(panel);
}

// A row of a horse in the fan-vote and overseas-cup screens.
void drawHorseRow(PanelWindow& panel, int y, std::uint32_t rank, std::uint32_t horse) {
    panel.setTextColour(kRasterTransparent, kWhite, 0);
    panel.printAt(16, y, "%y", rank);
    drawTextAt(panel, 40, y, horseNameWithMark(horse, 1), 18);
    panel.printAt(208, y, "%y%s", horseAge(horse), horseSexName(horse));
    panel.printText(248, y, trainerShortName(horseTrainer(horse)), 255);
    panel.printText(304, y, breederNameHalfWidth(horseBreeder(horse)), 255);
    drawTextAt(panel, 440, y, horseBestWinName(horse), 14);
}

}  // namespace

// Returns 1 or 0 as a number because it is handed to the finder as its filter function.
std::uint32_t isFanVoteCandidate(std::uint32_t horse) { return horseAge(horse) >= 4 && hasGradedWin(horse) ? 1 : 0; }

// Without this the count of the last selection would still stand, and the next walk would take
// places as filled before it had confirmed a single horse.
void resetSelectionState() {
    state.selected.fill(static_cast<std::uint16_t>(kNoHorse));
    state.selectedCount = 0;
    state.mostAble.clear();
}

std::uint32_t acceptsDecemberGrandPrix(std::uint32_t horse) { return acceptsRace(horse, Rule::December); }
std::uint32_t acceptsJulyGrandPrix(std::uint32_t horse) { return acceptsRace(horse, Rule::July); }
std::uint32_t acceptsInvitationalCup(std::uint32_t horse) { return acceptsRace(horse, Rule::Invitational); }

HorseRanking rankJapaneseHorses(std::uint32_t (*keep)(std::uint32_t horse)) {
    HorseRanking r;
    r.ids = listed([keep](std::uint16_t* out) { return findHorses(kHomeRegionHorses, keep, out); });
    r.scores.resize(r.ids.size());
    for (std::size_t i = 0; i < r.ids.size(); ++i) {
        const std::uint32_t h = r.ids[i];
        // This year's earnings weigh twice as much as the class earnings. With 10000 and 5000 the
        // score is 40000 + 10000 plus a draw below 10, for example 50007. The draw mostly settles
        // ties, and it means a second call may rank level horses differently. The fan-vote screen
        // shows this number as the votes.
        r.scores[i] = 4 * horseEarningsThisYear(h) + 2 * horseEffectiveClassEarnings(h) + randomBelow(10);
    }
    sortByScore(r.ids, r.scores);
    return r;
}

std::uint32_t julyGrandPrixPlaces() {
    const std::vector<std::uint16_t> foreign = listed([](std::uint16_t* out) {
        return findHorses(
            kUsaHorses | kEuropeanHorses,
            [](std::uint32_t h) {
                // These foreign horses are expected in the July field, so each takes one place
                // away from the home runners.
                return horseAge(h) >= 4 && nextRaceWithoutYear(h) == race_key::HanshinInternational ? 1u : 0u;
            },
            out);
    });
    // Three foreign horses and a draw of 1 leave 16 - 3 - 1 = 12 places. The 64-bit signed type
    // lets the difference go below 0, where the check after it can see it, instead of wrapping
    // round to a huge count.
    const std::int64_t places = 16 - static_cast<std::int64_t>(foreign.size()) - randomBelow(2);
    // More foreign horses than places leave the field as it is: a difference below 0 counts as
    // a full field of 16.
    return places < 0 || places > 16 ? 16 : static_cast<std::uint32_t>(places);
}

void storeFanVoteTopTen(const HorseRanking& ranking) {
    // Writes eleven entries although ten are ranked: the last one is set to kNoHorse, and so are
    // the ranks a short ranking leaves empty, so nothing of an older list remains.
    for (std::uint32_t i = 0; i < 11; ++i) {
        const std::uint32_t id = i < 10 && i < ranking.count() ? ranking.ids[i] : kNoHorse;
        setTopicListId(i, static_cast<std::int32_t>(id));
    }
}

void runFanVoteSelection(std::uint32_t month) {
    const bool july = month == 6;
    const RaceKey key = july ? race_key::JulyGrandPrix : race_key::DecemberGrandPrix;
    const RaceId raceId = july ? kJulyRace : kDecemberRace;
    const std::uint32_t places = july ? julyGrandPrixPlaces() : 16;
    // The ranking is made once and then shown, stored and walked. A second one could differ by the
    // random part of the scores, and the field would no longer agree with the votes the player
    // saw.
    const HorseRanking ranking = rankJapaneseHorses(isFanVoteCandidate);
    showFanVoteResult(ranking, raceId);
    storeFanVoteTopTen(ranking);
    walkRanking(ranking, july ? Rule::July : Rule::December, raceId, key, places);
    replanUnselectedHorses(key);
}

namespace {

struct SelectionCandidate {
    std::uint16_t horse;
    std::uint32_t key;
};

// The three sources of foreignCandidates overlap, so this keeps a horse from being listed twice
// when it was placed in one race and is also bound for another.
bool isListed(const std::vector<SelectionCandidate>& list, std::uint32_t horse) {
    return std::any_of(list.begin(), list.end(), [horse](const SelectionCandidate& c) { return c.horse == horse; });
}

// A foreign candidate's key: its prize money over its racing years past 3 (at least one, so
// that a 3-year-old is keyed by its whole prize money).
std::uint32_t selectionPrizeKey(std::uint32_t horse) {
    // A horse of 6 with prize money of 30000 gets 30000 / 3 = 10000; at 4 the divisor is 1, as it
    // is at 3.
    const std::uint32_t age = horseAge(horse);
    return horsePrizeMoney(horse) / std::max<std::uint32_t>(age > 3 ? age - 3 : 1, 1);
}

bool isForeignActive(std::uint32_t horse) { return isAbroadHorseId(horse) && isHorseRetired(horse) == 0; }

// Collects in three rounds and sorts the result by key, highest first. A horse that loses its draw
// in one race may still come in through a later one, because it was not listed.
std::vector<SelectionCandidate> foreignCandidates() {
    std::vector<SelectionCandidate> list;
    for (const RaceKey key : kEuropeanInvitationKeys) {
        const std::uint32_t h = resultHorseAt(key, 0, 0);
        if (isForeignActive(h) && !isListed(list, h) && chancePercent(50) != 0) {
            // The largest possible key puts a winner of these races ahead of the candidates keyed
            // by prize money once the list is sorted.
            list.push_back({static_cast<std::uint16_t>(h), 0xFFFFFFFFu});
        }
    }
    for (const RaceKey key : kEuropeanInvitationKeys) {
        for (std::uint32_t place = 1; place <= 4; ++place) {
            const std::uint32_t h = resultHorseAt(key, place, 0);
            if (isForeignActive(h) && !isListed(list, h) && chancePercent(10) != 0) {
                list.push_back({static_cast<std::uint16_t>(h), selectionPrizeKey(h)});
            }
        }
    }
    // The inner lambda has no capture list, and a static variable can be read there without one.
    // It must be set before each search, as the filter reads it while the finder runs.
    static RaceKey planned = kNoRaceKey;
    for (std::uint32_t k = 0; k < 3; ++k) {
        planned = kAmericanInvitationKeys[k];
        std::vector<std::uint16_t> ids = listed([](std::uint16_t* out) {
            return findHorses(kUsaHorses | kEuropeanHorses,
                              [](std::uint32_t h) { return nextRaceWithoutYear(h) == planned ? 1u : 0u; }, out);
        });
        std::vector<std::uint32_t> ability(ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i) ability[i] = horseAbility(ids[i]);
        // Sorting by ability first matters because of the limit of 20: when the list fills up, it
        // is the less able horses that are left out.
        sortByScore(ids, ability);
        for (const std::uint16_t h : ids) {
            // The limit applies to this round. The rounds before it can add at most 2 winners and
            // 8 placed horses, so there is room left when it begins.
            if (list.size() >= 20) break;
            if (isListed(list, h) || !isForeignActive(h)) continue;
            bool take = false;
            // k is the position in kAmericanInvitationKeys. The first race has a 60 percent draw
            // and no condition on the horse; the other two need some turf aptitude or a stamina of
            // 50, and then draw at 20 percent.
            if (k == 0) take = chancePercent(60) != 0;
            if (k == 1) take = horseTurfAptitude(h) > 0 && chancePercent(20) != 0;
            if (k == 2) take = horseStamina(h) >= 50 && chancePercent(20) != 0;
            if (take) list.push_back({h, selectionPrizeKey(h)});
        }
    }
    std::vector<std::uint32_t> keys(list.size());
    std::vector<std::uint16_t> ids(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        keys[i] = list[i].key;
        ids[i] = list[i].horse;
    }
    sortByScore(ids, keys);
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = {ids[i], keys[i]};
    return list;
}

// Fills the places of one region: the candidates first, then four passes over the region's
// horses aged 4 or more, each less demanding.
void fillRegion(std::vector<std::uint16_t>& invited, const std::vector<SelectionCandidate>& candidates,
                bool (*inRegion)(std::uint32_t), FindFlags regionFlag, std::uint32_t places) {
    // Counts what this call adds, not the length of invited, which already holds horses of other
    // regions. The limit in places is thus for this region alone.
    std::uint32_t taken = 0;
    auto already = [&](std::uint32_t h) { return std::find(invited.begin(), invited.end(), h) != invited.end(); };
    for (const SelectionCandidate& c : candidates) {
        if (taken >= places) return;
        if (inRegion(c.horse) && !already(c.horse)) {
            invited.push_back(c.horse);
            ++taken;
        }
    }
    const std::vector<std::uint16_t> horses = listed([regionFlag](std::uint16_t* out) {
        return findHorsesByFlags(regionFlag | (1u << 22) | (1u << 21), out);
    });
    for (int pass = 1; pass <= 4 && taken < places; ++pass) {
        for (const std::uint16_t h : horses) {
            if (taken >= places) break;
            if (already(h)) continue;
            const bool graded = hasGradedWin(h) && horseStamina(h) >= 50;
            // Pass 1 wants turf aptitude, a graded win and stamina of 50; pass 2 drops the turf,
            // pass 3 also the graded win, and pass 4 takes whoever is left. A later pass runs only
            // while places are open, and a region with too few horses still ends short.
            const bool fits = pass == 1   ? horseTurfAptitude(h) > 0 && graded
                              : pass == 2 ? graded
                              : pass == 3 ? horseStamina(h) >= 50
                                          : true;
            if (!fits) continue;
            invited.push_back(h);
            ++taken;
        }
    }
}

bool isEuropeanHorseId(std::uint32_t h) { return isEuropeHorse(h); }
bool isAmericanHorseId(std::uint32_t h) { return isUsaHorse(h); }

}  // namespace

// Returns how many horses were chosen; the rest of the array is set to kNoHorse. The regions are
// balanced against each other: Europe gives up a place for each Oceania horse and America one for
// the local horse, so at most 6 + 4 = 10 are invited.
std::uint32_t chooseInvitedForeigners(std::array<std::uint16_t, kInvitationPlaces>& chosen) {
    std::vector<std::uint16_t> invited;
    // One local-track horse of the autumn's local race.
    std::uint32_t localCount = 0;
    for (std::uint32_t place = 0; place <= 4 && localCount == 0; ++place) {
        const std::uint32_t h = resultHorseAt(race_key::AllComers, place, 0);
        if (!isPublicHorseId(h) || isHorseRetired(h) != 0) continue;
        // The first two are taken without a draw. After them the chance is 40 percent for place 2,
        // 30 for place 3 and 20 for place 4, and the loop ends with the first horse taken. It may
        // end with none, and then America keeps all four places.
        if (place <= 1 || chancePercent((6 - place) * 10) != 0) {
            invited.push_back(static_cast<std::uint16_t>(h));
            localCount = 1;
        }
    }
    // One or two Oceania horses.
    std::vector<std::uint16_t> oceania = listed([](std::uint16_t* out) { return findHorsesByFlags(kOceaniaHorses, out); });
    std::uint32_t oceaniaCount = 0;
    if (!oceania.empty()) {
        // The shuffle makes the first two entries a random choice, so no further draw is needed to
        // pick the horses themselves.
        shuffleIds16(oceania.data(), static_cast<std::uint32_t>(oceania.size()),
                     10 * static_cast<std::uint32_t>(oceania.size()));
        invited.push_back(oceania[0]);
        oceaniaCount = 1;
        if (oceania.size() >= 2 && chancePercent(25) != 0) {
            invited.push_back(oceania[1]);
            oceaniaCount = 2;
        }
    }
    const std::vector<SelectionCandidate> candidates = foreignCandidates();
    fillRegion(invited, candidates, isEuropeanHorseId, kEuropeanHorses, 6 - oceaniaCount);
    fillRegion(invited, candidates, isAmericanHorseId, kUsaHorses, 4 - localCount);
    // Order: class earnings, then region (USA, Europe, Oceania, local), both highest first.
    std::vector<std::uint32_t> earnings(invited.size());
    std::vector<std::uint32_t> region(invited.size());
    for (std::size_t i = 0; i < invited.size(); ++i) earnings[i] = horseClassEarnings(invited[i]);
    // The less important key is sorted first. The second sort by region then keeps horses of the
    // same region in the order of their earnings; swapping the two would leave the list ordered by
    // earnings alone.
    sortByScore(invited, earnings);
    for (std::size_t i = 0; i < invited.size(); ++i) {
        const std::uint32_t h = invited[i];
        region[i] = isUsaHorse(h) ? 4 : isEuropeHorse(h) ? 3 : isOceaniaHorseId(h) ? 2 : 1;
    }
    sortByScore(invited, region);
    chosen.fill(static_cast<std::uint16_t>(kNoHorse));
    const std::uint32_t n = std::min<std::uint32_t>(static_cast<std::uint32_t>(invited.size()), kInvitationPlaces);
    for (std::uint32_t i = 0; i < n; ++i) chosen[i] = invited[i];
    return n;
}

std::uint32_t inviteForeignRunners() {
    std::array<std::uint16_t, kInvitationPlaces> invited{};
    const std::uint32_t n = chooseInvitedForeigners(invited);
    for (std::uint32_t i = 0; i < kInvitationPlaces; ++i) {
        const std::uint32_t h = invited[i];
        if (h == kNoHorse) continue;
        // The race right is given to each invited horse, including one whose next race is left
        // alone below. It also keeps the horse from being replanned at the end of the selection.
        addRaceRight(kSelectedFieldRight, h);
        const RaceKey next = nextRaceWithoutYear(h);
        // A horse still bound for one of the three American races keeps it as its next race; for
        // the others the cup becomes the next race at once.
        if (std::find(std::begin(kAmericanInvitationKeys), std::end(kAmericanInvitationKeys), next) ==
            std::end(kAmericanInvitationKeys)) {
            setHorseNextRace(h, race_key::InternationalCup, 0);
        }
    }
    showInvitationList(invited.data(), n);
    return n;
}

namespace {

// The filter for the home ranking. A player's horse is judged by its plan and drops out when that
// holds a race abroad 2 to 7 weeks ahead, while another horse is judged by the track of its next
// race.
std::uint32_t keepForInvitational(std::uint32_t h) {
    if (horseAge(h) < 4 || !hasGradedWin(h) || isHorseResting(h)) return 0;
    if (isPlayersHorse(h)) return plannedOverseasRaceWithin(h) == kNoRaceKey ? 1 : 0;
    const RaceKey next = selectionNextRaceOf(h);
    if (isValidRaceKey(next) && isTrackKeptAway(raceKeyTrack(next))) return 0;
    return 1;
}

}  // namespace

void selectInvitationalDomesticRunners(std::uint32_t places) {
    secretarySays(msg::JapanCupHomeSelection);
    const HorseRanking ranking = rankJapaneseHorses(keepForInvitational);
    // Has to come before the walk: acceptsRace looks up the most able horses for the invitational,
    // and an empty list would refuse horses that should be let through.
    rankMostAble();
    // places is what the invited horses left of the field. Those are not counted in state, so the
    // walk starts from 0 and compares with the home places only.
    walkRanking(ranking, Rule::Invitational, kInternationalRace, race_key::InternationalCup, places);
    replanUnselectedHorses(race_key::InternationalCup);
}

namespace {

// Whether the horse ran the race of the key last year at that place, by its own career chain.
bool ranRaceAtPlaceLastYear(std::uint32_t horse, RaceKey key, std::uint32_t place) {
    bool found = false;
    walkCareerChain(horse, false, [&](const CareerResult& r) {
        // Returning false ends the walk. Stopping at the first older result relies on the chain
        // running from the newest result backwards.
        if (r.yearsAgo > 1) return false;
        if (r.yearsAgo == 1 && r.key.withoutYear() == key && r.place == place) found = true;
        return !found;
    });
    return found;
}

// The cup's score of a candidate from its races of this year.
std::uint32_t cupScore(std::uint32_t horse) {
    // Adds up the year's results, so many starts can outweigh one big win. A win in a prep race
    // (50), a lost dirt G1 (10) and a turf G3 (5) make 65. Results outside these races and grades
    // add nothing.
    std::uint32_t score = 0;
    walkCareerChain(horse, false, [&](const CareerResult& r) {
        if (r.yearsAgo != 0) return false;
        const RaceKey plain = r.key.withoutYear();
        const RaceId race = raceOfKey(r.key);
        const bool win = r.place == 0;
        const bool dirt = isDirtRace(race);
        // Tested before the grades, so that a prep race counts once with its own points and not
        // with those of its grade.
        if (plain == kCupPrepKeys[0] || plain == kCupPrepKeys[1]) {
            score += win ? 50 : 20;
        } else if (isG1Race(race)) {
            score += dirt ? (win ? 30 : 10) : (win ? 25 : 5);
        } else if (isG2Race(race)) {
            score += dirt ? (win ? 20 : 5) : 15;
        } else if (isG3Race(race)) {
            score += dirt ? 10 : 5;
        }
        return true;
    });
    return score;
}

// Also rejects a horse that is already listed, which lets the caller offer the same horse from
// several sources without giving it two rows.
bool eligibleCupCandidate(std::uint32_t h, const std::vector<std::uint16_t>& list) {
    return isMainHorseId(h) && std::find(list.begin(), list.end(), h) == list.end() && isHorseRetired(h) == 0 &&
           horseAge(h) != 3 && hasGradedWin(h);
}

}  // namespace

void runOverseasCupSelection() {
    std::vector<std::uint16_t> candidates;
    std::vector<std::uint32_t> scores;
    // Horse and score are pushed together, so the two vectors stay in step for the sort below.
    auto add = [&](std::uint32_t h) {
        if (!eligibleCupCandidate(h, candidates)) return;
        candidates.push_back(static_cast<std::uint16_t>(h));
        scores.push_back(cupScore(h));
    };
    // These are the player's horses that already have the cup as their next race. The list is kept
    // to the end, where those passed over are told about it.
    std::vector<std::uint16_t> own = listed([](std::uint16_t* out) {
        return findStableHorses(
            kHomeRegionHorses,
            [](std::uint32_t h) { return nextRaceWithoutYear(h) == race_key::OverseasCup ? 1u : 0u; }, out);
    });
    std::vector<std::uint32_t> ability(own.size());
    for (std::size_t i = 0; i < own.size(); ++i) ability[i] = horseAbility(own[i]);
    sortByScore(own, ability);
    // Added before the other sources: at equal scores the sort keeps the order of entry, so these
    // come first, the more able ahead.
    for (const std::uint16_t h : own) add(h);
    for (const RaceKey key : kLastYearCupKeys) {
        for (std::uint32_t place = 0; place <= 1; ++place) {
            const std::uint32_t h = resultHorseAt(key, place, 1);
            // The result table names a horse, and the horse's own chain has to show the same race
            // and place a year ago before it is offered.
            if (isMainHorseId(h) && !isHorseResting(h) && ranRaceAtPlaceLastYear(h, key, place)) add(h);
        }
    }
    for (const RaceKey key : kCupPrepKeys) {
        for (std::uint32_t place = 0; place < 16; ++place) {
            const std::uint32_t h = resultHorseAt(key, place, 0);
            if (isMainHorseId(h) && !isHorseResting(h)) add(h);
        }
    }
    sortByScore(candidates, scores);

    // Three ranked candidates and a fourth place as a reserve. Unused places stay kNoHorse, and
    // the loops below stop at them.
    std::array<std::uint16_t, 4> chosenList{};
    chosenList.fill(static_cast<std::uint16_t>(kNoHorse));
    std::uint32_t taken = std::min<std::uint32_t>(static_cast<std::uint32_t>(candidates.size()), 3);
    for (std::uint32_t i = 0; i < taken; ++i) chosenList[i] = candidates[i];
    // If the player owned all three and declined each time, nobody would be left to send; in that
    // case a horse that is not his is put into the fourth place.
    const bool allPlayers = taken == 3 && isPlayersHorse(chosenList[0]) && isPlayersHorse(chosenList[1]) &&
                            isPlayersHorse(chosenList[2]);
    if (taken < 3 || allPlayers) {
        std::vector<std::uint16_t> rich = listed([](std::uint16_t* out) {
            return findHorses(
                kHomeRegionHorses, [](std::uint32_t h) { return !isPlayersHorse(h) && !isHorseResting(h) ? 1u : 0u; },
                out);
        });
        std::vector<std::uint32_t> earnings(rich.size());
        for (std::size_t i = 0; i < rich.size(); ++i) earnings[i] = horseClassEarnings(rich[i]);
        sortByScore(rich, earnings);
        // Fills from the first free place up to the fourth. With one candidate, places 1 to 3 get
        // the horses with the highest class earnings; with three horses of the player, only place
        // 3 is filled.
        for (std::uint32_t i = taken, r = 0; i < 4 && r < rich.size(); ++i, ++r) chosenList[i] = rich[r];
    }

    const std::uint32_t first = chosenList[0];
    setHorseSlots(first);
    setMessageRace(raceOfKey(race_key::OverseasCup), 0);
    // The first candidate is the choice until the player declines it. When it is not the player's
    // horse, the questions are skipped and it is booked as it stands.
    std::uint32_t chosen = first;
    std::array<std::uint16_t, 3> declined{};
    declined.fill(static_cast<std::uint16_t>(kNoHorse));
    std::uint32_t declinedCount = 0;
    if (isPlayersHorse(first)) {
        showOverseasCupSelection(chosenList.data());
        // Between two horses the main canvas is held, so that one card and window give way to
        // the next in a single step.
        bool held = false;
        // Goes on while the next candidate is also the player's. The first horse that is not his
        // ends the questions and is taken without one.
        for (std::uint32_t i = 0; i < 4 && isPlayersHorse(chosenList[i]); ++i) {
            const std::uint32_t h = chosenList[i];
            const FaceKey face = setHorseSlots(h);
            ActiveHorseCardWindow card;
            card.openActiveHorseCard(h, kSelectionCardButtons, kSelectionCardMode);
            openMessageWindow(face, nullptr, mainWindowHandle());
            // The new card and window are open by now, so the canvas can be released and the
            // change shows at once. Each held beginDraw must meet its endDraw.
            if (held) {
                endDraw(MainCanvas);
                held = false;
            }
            // The wording depends on whether the horse was already bound for the cup, then on
            // whether it is the first candidate or moves up because the one before it was
            // withdrawn.
            const MessageNumber question = nextRaceWithoutYear(h) == race_key::OverseasCup ? msg::AskIntlRaceAsPlanned
                                           : i == 0                                        ? msg::AskIntlRaceRecommended
                                                    : msg::AskIntlRaceAfterWithdrawal;
            if (askOnSelections(question)) {
                sayOnSelections(msg::IntlRaceAccepted);
                // Counts the cup runs the horse already has behind it, so one earlier run means
                // that this will be the second time.
                std::uint32_t runs = 0;
                walkCareerChain(h, false, [&](const CareerResult& r) {
                    if (raceOfKey(r.key) == raceOfKey(race_key::OverseasCup)) ++runs;
                    return true;
                });
                setMessageFace(currentSecretaryPortrait());
                sayOnSelections(runs == 1   ? msg::IntlRaceSecondTime
                                : runs == 2 ? msg::IntlRaceThirdTime
                                            : msg::IntlRaceFirstTime);
                chosen = h;
                closeMessageWindow();
                card.closeActiveHorseCard();
                break;
            }
            sayOnSelections(msg::IntlRaceDeclined);
            if (declinedCount < declined.size()) declined[declinedCount++] = static_cast<std::uint16_t>(h);
            // The choice passes to the next candidate with each refusal, or to nobody after the
            // last place.
            chosen = i + 1 < 4 ? chosenList[i + 1] : kNoHorse;
            if (i + 1 < 4 && isPlayersHorse(chosenList[i + 1])) {
                beginDraw(MainCanvas);
                held = true;
            }
            closeMessageWindow();
            card.closeActiveHorseCard();
        }
        if (held) endDraw(MainCanvas);
    }
    if (isValidHorseId(chosen) && !isPlayersHorse(chosen)) {
        setHorseSlots(chosen);
        openMessageWindow(currentSecretaryPortrait(), nullptr, mainWindowHandle());
        sayOnSelections(msg::SelectedForIntlRace);
        // When the first candidate was not the player's, he has been asked nothing. If a horse of
        // his stands second or third, the secretary at least mentions the better placed one.
        if (!isPlayersHorse(first)) {
            const std::uint32_t second = isPlayersHorse(chosenList[1]) ? chosenList[1]
                                         : isPlayersHorse(chosenList[2]) ? chosenList[2]
                                                                         : kNoHorse;
            if (second != kNoHorse) {
                setHorseSlots(second);
                sayOnSelections(msg::AlsoACandidate);
            }
        }
        closeMessageWindow();
    }
    // With no horse left nothing is booked, and the selection still goes on to the replanning
    // below.
    if (isValidHorseId(chosen))
        bookSpecialRaceRunner(chosen, race_key::OverseasCup, kNoRaceKey, isPlayersHorse(chosen) ? 1 : 0);
    // Must run before the replanning, which takes the cup out of the plans and would leave no
    // horse matching the next-race test. Horses that the player himself declined are not told
    // again.
    for (const std::uint16_t h : own) {
        if (inRaceRightList(kSelectedFieldRight, h)) continue;
        if (std::find(declined.begin(), declined.end(), h) != declined.end()) continue;
        if (nextRaceWithoutYear(h) != race_key::OverseasCup) continue;
        const FaceKey face = setHorseSlots(h);
        showMessageOnce(face, messageText(msg::NotSelectedForIntlRace).c_str(), mainWindowHandle());
    }
    replanUnselectedHorses(race_key::OverseasCup);
}

// Leads the whole talk about one horse and returns 1 when it is to run, 0 when not. cancelKey is
// written only when the player agrees to drop another race; otherwise it keeps the value the
// caller gave it. Nothing is booked here, that is left to the caller.
std::uint32_t askPlayerAboutSpecialRace(std::uint32_t horse, RaceId raceId, RaceKey& cancelKey, std::uint32_t advice,
                                        RaceKey raceKey, std::uint32_t rank) {
    const FaceKey face = setHorseSlots(horse);
    setMessageRace(raceId, 0);
    ActiveHorseCardWindow card;
    card.openActiveHorseCard(horse, kSelectionCardButtons, kSelectionCardMode);
    openMessageWindow(face, nullptr, mainWindowHandle());
    // Each way out goes through this, so that the message window and the horse card are closed
    // whatever the answer.
    auto leave = [&](std::uint32_t result) {
        closeMessageWindow();
        card.closeActiveHorseCard();
        return result;
    };
    if (raceId == kInternationalRace) {
        sayOnSelections(msg::SelectedForRace);
    } else {
        // The rank is named for the first ten, the ones shown on the result screen. It counts from
        // 0, so rank 0 is announced as 1.
        if (rank < 10) {
            sayFormatted(msg::FanVoteEntitled, rank + 1);
        } else {
            sayOnSelections(msg::SelectedForRace);
        }
        // This and the overseas test apply to the fan votes. For the invitational
        // keepForInvitational has removed such horses beforehand. In both cases the player is told
        // and not asked.
        if (isHorseResting(horse)) {
            sayOnSelections(msg::FanVoteButResting);
            return leave(0);
        }
        const RaceKey abroad = plannedOverseasRaceWithin(horse);
        if (abroad != kNoRaceKey) {
            setMessageRace(raceOfKey(abroad), 1);
            sayOnSelections(msg::FanVoteButOtherRace);
            return leave(0);
        }
    }
    RaceKey next = nextRaceWithoutYear(horse);
    // A horse already bound for this race has no other race to talk about, so the key is dropped
    // and the talk takes the free branch.
    if (isValidRaceKey(next) && next == raceKey) next = kNoRaceKey;
    if (isValidRaceKey(next)) setMessageRace(raceOfKey(next), 1);
    // 100 stands for no other race and lies outside the week ranges tested below, so those
    // branches are passed by.
    const std::int32_t w = isValidRaceKey(next) ? weeksUntilRaceKey(next) : 100;
    // More than one planned race within two weeks. The trainer then speaks of the full plan
    // instead of a single gap, and busy is tested ahead of clash.
    const bool busy = plannedRacesWithin(horse, 2) > 1;
    // A race this week, or a race abroad next week, cannot be moved aside by a question; after a
    // yes the player is simply told that the other one is dropped.
    const bool clash = w == 0 || (w == 1 && isOverseasRaceKey(next));
    if (advice == 1) {
        if (busy) {
            sayOnSelections(msg::TrainerRunWorries);
        } else if (clash) {
            sayOnSelections(msg::TrainerRaceClashes);
        } else if (w >= 1 && w <= 5) {
            // Month and week count from 0 in the key, so 1 is added for the text.
            sayFormatted(msg::TrainerKeenTightGap, next.month() + 1, next.week() + 1);
        } else if (isValidRaceKey(next)) {
            sayFormatted(msg::TrainerKeenWideGap, next.month() + 1, next.week() + 1);
        } else {
            sayOnSelections(msg::TrainerKeenFree);
        }
    } else if (busy) {
        sayOnSelections(msg::TrainerRaceRunTooLong);
    } else if (w == 0 || w == 1 || w == 2 || w == 4 || w == 5) {
        // Both tables are indexed by w, and the gap is measured to a race 3 weeks ahead. A race
        // this week (w = 0) lies three weeks before it, which leaves two free weeks; w = 2 and w =
        // 4 are one week away, so the horse would run in back-to-back weeks. Index 3 is not read,
        // since w == 3 goes to the next branch.
        static const char* const kWhen[6] = {"今週"_sj, "来週"_sj, "再来週"_sj, "", "４週後"_sj, "５週後"_sj};
        static const char* const kInterval[6] = {"中２週"_sj, "中１週"_sj, "連闘"_sj, "", "連闘"_sj, "中１週"_sj};
        char text[600];
        formatString(text, messageText(msg::TrainerInterval).c_str(), kWhen[w], kInterval[w]);
        printMessage(text, ClearFirst::Yes, WaitClick::Yes);
    } else if (w == 3 || w == 6 || w == 7) {
        sayOnSelections(msg::TrainerOtherRacePlanned);
    } else {
        sayOnSelections(msg::TrainerRaceUnsuited);
    }
    // Another race exactly 3 weeks ahead is named in the question.
    RaceKey threeAhead = kNoRaceKey;
    // The count covers all races up to 3 weeks ahead, this race included if it is planned; the
    // loop then looks for one of exactly that distance. With several matches the last row of the
    // plan is named.
    if (plannedRacesWithin(horse, 3) > 1) {
        const std::uint32_t slot = findOwnHorse(horse);
        for (std::uint32_t i = 0; i < kRacePlanPositions; ++i) {
            const RaceKey key = ownHorsePlannedRace(slot, i);
            if (isValidRaceKey(key) && weeksUntilRaceKey(key) == 3 && raceOfKey(key) != raceId) threeAhead = key;
        }
    }
    bool yes = false;
    if (threeAhead != kNoRaceKey) {
        setMessageRace(raceOfKey(threeAhead), 2);
        yes = askOnSelections(msg::AskRunDespitePlan);
    } else {
        yes = askOnSelections(msg::AskRunSelectedRace);
    }
    if (!yes) {
        sayOnSelections(advice == 1 ? msg::SkipRegretted : msg::SkipAgreed);
        return leave(0);
    }
    sayOnSelections(advice == 1 ? msg::RunAgreed : msg::RunReluctant);
    if (clash) {
        sayOnSelections(msg::OtherRaceDropped);
    } else if (busy) {
        // For a clash or a crowded plan there is no further question and cancelKey stays unset;
        // only a single race 1, 2, 4 or 5 weeks away is left to the player.
        sayOnSelections(msg::PlanRearranged);
    } else if (w == 1 || w == 2 || w == 4 || w == 5) {
        if (askOnSelections(msg::AskDropOtherPlan)) {
            sayOnSelections(msg::OtherPlanDropped);
            // This key has no year, which is how bookSpecialRaceRunner compares it with the plan.
            cancelKey = next;
        } else {
            sayOnSelections(msg::OtherPlanKept);
        }
    }
    return leave(1);
}

// Makes the choice take effect. The race right comes first and for both kinds of horse, because
// replanUnselectedHorses skips exactly the horses on that list. After that a player's horse has
// its plan changed, and another horse its next race.
void bookSpecialRaceRunner(std::uint32_t horse, RaceKey raceKey, RaceKey cancelKey, std::uint32_t isPlayers) {
    addRaceRight(kSelectedFieldRight, horse);
    RaceKey dated = raceKey;
    // The year field of a horse's race key holds the horse's age, so the same race gets a
    // different key for each age.
    dated.setYear(horseAge(horse));
    const bool cup = raceKey == race_key::OverseasCup;
    if (isPlayers != 0) {
        const std::uint32_t slot = findOwnHorse(horse);
        insertPlannedRace(slot, dated, 240);
        removePlannedRacesInRange(slot, 0, 3, 3);
        // The cup clears further ranges of the plan than the other races do, and it ignores
        // cancelKey, which its caller passes as none.
        if (cup) {
            removePlannedRacesInRange(slot, 0, 3, 1);
            removePlannedRacesInRange(slot, 3, 3, 2);
            removePlannedRacesInRange(slot, 5, 5, 1);
            removePlannedRacesInRange(slot, 5, 5, 2);
        } else if (isValidRaceKey(cancelKey)) {
            for (std::uint32_t i = 0; i < kRacePlanPositions; ++i) {
                const RaceKey key = ownHorsePlannedRace(slot, i);
                if (isValidRaceKey(key) && key.withoutYear() == cancelKey) {
                    removePlannedRace(slot, i);
                    // Only the first matching row goes. Leaving the loop here also avoids reading
                    // on by index in a plan that has just changed.
                    break;
                }
            }
        }
        return;
    }
    const RaceKey next = selectionNextRaceOf(horse);
    // Outside the cup, a horse that runs this week keeps that race as its next one, and a horse
    // without a next race is left without; both hold just the race right for now. The cup replaces
    // the next race in any case.
    if (cup || (isValidRaceKey(next) && !isRaceKeyThisWeek(next))) setHorseNextRace(horse, dated, 0);
    if (cup) setHorseStatus(horse, HorseStatus::Abroad);
}

// Takes the race away from the horses that were planned for it and not chosen. It must follow the
// bookings, as a horse not yet on the race right list would lose its place in the plan.
void replanUnselectedHorses(RaceKey raceKey) {
    const std::vector<std::uint16_t> horses = listed([](std::uint16_t* out) { return findHorsesByFlags(0, out); });
    for (const std::uint16_t h : horses) {
        if (inRaceRightList(kSelectedFieldRight, h)) continue;
        if (isPlayersHorse(h)) {
            const std::uint32_t slot = findOwnHorse(h);
            for (std::uint32_t i = 0; i < kRacePlanPositions; ++i) {
                const RaceKey key = ownHorsePlannedRace(slot, i);
                if (isValidRaceKey(key) && key.withoutYear() == raceKey) {
                    removePlannedRace(slot, i);
                    break;
                }
            }
            // A player's horse gets a new race only when its plan is now empty and no next race is
            // left. Otherwise his remaining plan stands as he made it.
            if (countOwnHorsePlannedRaces(slot) == 0 && !isValidRaceKey(selectionNextRaceOf(h))) chooseNextRace(h, 0);
        } else if (nextRaceWithoutYear(h) == raceKey) {
            chooseNextRace(h, 0);
        }
    }
}

void showFanVoteResult(const HorseRanking& ranking, RaceId raceId) {
    setMessageRace(raceId, 0);
    secretarySays(msg::FanVoteAnnounced);
    PanelWindow panel;
    panel.openPanel(40, 0, 720, 312, 0, 0, mainWindowHandle());
    beginDraw(panel);
    drawPanel(panel, 0, 0, 720, 312, 11);
    endDraw(panel);
    static const Head kHeads[] = {{105, "馬名"_sj},     {209, "齢性"_sj},       {257, "厩舎"_sj},
                                  {345, "生産者"_sj}, {497, "主な勝ち鞍"_sj}, {645, "得票数"_sj}};
    static const int kVerticals[] = {12, 36, 204, 244, 300, 436, 636, 700};
    drawTable(panel, kHeads, std::size(kHeads), 700, 12, kVerticals, std::size(kVerticals), 300);
    beginDraw(panel);
    char title[64];
    formatString(title, "%s  ファン投票結果"_sj.c_str(), raceId == kJulyRace ? "宝塚記念"_sj.c_str() : "有馬記念"_sj.c_str());
    printTwice(panel, 264, 16, kWhite, title);
    for (std::uint32_t i = 0; i < 10 && i < ranking.count(); ++i) {
        const int y = 64 + 24 * static_cast<int>(i);
        drawHorseRow(panel, y, i + 1, ranking.ids[i]);
        panel.setTextColour(kRasterTransparent, kWhite, 0);
        // Splits the score at the thousands: 45007 is shown as 45,007, with the last three digits
        // padded by zeros.
        panel.printAt(640, y, "%3d,%03d", ranking.scores[i] / 1000, ranking.scores[i] % 1000);
    }
    endDraw(panel);
    waitForClick(mainWindowHandle());
    // Ranks beyond the end of a short ranking read as kNoHorse, so the searches below can always
    // run over ten places.
    const auto top = [&](std::uint32_t i) { return i < ranking.count() ? ranking.ids[i] : kNoHorse; };
    // One remark at most is made. A first place counts before anything else, the player's ahead of
    // the club's; after that the best placed horse of the player is named, and a club horse only
    // when he has none in the first ten.
    if (isPlayersHorse(top(0))) {
        setMessageHorse(top(0), 0);
        secretarySays(msg::FanVoteFirstPlayers);
    } else if (isClubOwnedHorse(top(0))) {
        setMessageHorse(top(0), 0);
        secretarySays(msg::FanVoteFirstClub);
    } else {
        bool told = false;
        for (std::uint32_t i = 1; i < 10 && !told; ++i) {
            if (!isPlayersHorse(top(i))) continue;
            setMessageHorse(top(i), 0);
            secretarySaysRank(msg::FanVoteRankPlayers, i + 1);
            told = true;
        }
        for (std::uint32_t i = 1; i < 10 && !told; ++i) {
            if (!isClubOwnedHorse(top(i))) continue;
            setMessageHorse(top(i), 0);
            secretarySaysRank(msg::FanVoteRankClub, i + 1);
            told = true;
        }
    }
    panel.hide();
}

void showInvitationList(const std::uint16_t* horses, std::uint32_t count) {
    secretarySays(msg::JapanCupInvitesAnnounced);
    // Header and frame take 68 pixels and each horse 24. Ten horses make 308, and the table inside
    // ends 8 pixels above that, at 300.
    const int height = static_cast<int>(count) * 24 + 68;
    PanelWindow panel;
    panel.openPanel(116, 0, 568, height, 0, 0, mainWindowHandle());
    beginDraw(panel);
    drawPanel(panel, 0, 0, 568, height, 11);
    endDraw(panel);
    static const Head kHeads[] = {{121, "馬名"_sj}, {265, "齢性"_sj}, {313, "国名"_sj}, {425, "主な勝ち鞍"_sj}};
    static const int kVerticals[] = {12, 260, 300, 356, 556};
    drawTable(panel, kHeads, std::size(kHeads), 556, static_cast<int>(count) + 2, kVerticals, std::size(kVerticals),
              static_cast<int>(count) * 24 + 60);
    std::array<std::uint32_t, kInvitationPlaces> ranks{};
    std::array<std::uint16_t, kInvitationPlaces> rankHorses{};
    beginDraw(panel);
    printTwice(panel, 160, 16, kWhite, "ジャパンカップ　招待馬一覧"_sj.c_str());
    for (std::uint32_t i = 0; i < count && i < kInvitationPlaces; ++i) {
        const std::uint32_t h = horses[i];
        const int y = 64 + 24 * static_cast<int>(i);
        panel.setTextColour(kRasterTransparent, kWhite, 0);
        panel.printText(16, y, horseName(h), 255);
        panel.printAt(264, y, "%y%s", horseAge(h), horseSexName(h));
        panel.printAt(304, y, "%=*s", 6, horseRegionName(h));
        std::uint32_t win = 0xFFFF;
        // The main win comes from a different place for each kind of horse. All three branches
        // yield a race name id, and an invalid one means that there is no win to show.
        if (isOceaniaHorseId(h)) {
            win = oceaniaHorseSlot(oceaniaHorseIndex(h), 0);
        } else if (isPublicHorseId(h)) {
            win = publicHorseSlot(publicHorseIndex(h), 0);
        } else {
            std::uint16_t names[1] = {0xFFFF};
            horseMainWins(h, 1, names, nullptr, nullptr, false);
            win = names[0];
        }
        drawTextAt(panel, 360, y, isValidRaceNameId(win) ? raceLongName(win) : "なし"_sj.c_str(), 14);
        // A horse without a win is given kNoPriorityRank, which keeps its position in the array
        // but can never be turned into a race name.
        ranks[i] = isValidRaceNameId(win) ? racePriorityRank(win) : kNoPriorityRank;
        rankHorses[i] = static_cast<std::uint16_t>(h);
    }
    endDraw(panel);
    waitForClick(mainWindowHandle());
    const std::uint32_t n = std::min<std::uint32_t>(count, kInvitationPlaces);
    // Ranks and horses are sorted together, so after this rankHorses[0] is the horse that belongs
    // to ranks[0]. The rows on the panel are already drawn and keep their order.
    MergeSorter<std::uint32_t, std::uint16_t, std::uint8_t>::sort(1, n, compareUnsigned, ranks.data(),
                                                                    rankHorses.data(), nullptr);
    // Without a single ranked win among the guests no horse is singled out, and the list simply
    // closes.
    if (n > 0 && isValidPriorityRank(ranks[0])) {
        const std::uint32_t name = priorityNameIdAt(ranks[0]);
        if (isValidRaceNameId(name)) {
            setMessageHorse(rankHorses[0], 0);
            char horseOf[64];
            formatString(horseOf, "%s馬"_sj.c_str(), raceLongName(name));
            char text[600];
            formatString(text, messageText(msg::InvitedHorseNoted).c_str(), horseOf);
            showMessageOnce(currentSecretaryPortrait(), text, mainWindowHandle());
        }
    }
    panel.hide();
}

void showOverseasCupSelection(const std::uint16_t* candidates) {
    secretarySays(msg::IntlCandidatesAnnounced);
    PanelWindow panel;
    panel.openPanel(76, 0, 648, 144, 1, 0, mainWindowHandle());
    static const Head kHeads[] = {
        {105, "馬名"_sj}, {209, "齢性"_sj}, {257, "厩舎"_sj}, {345, "生産者"_sj}, {497, "主な勝ち鞍"_sj}};
    static const int kVerticals[] = {12, 36, 204, 244, 300, 436, 636};
    drawTable(panel, kHeads, std::size(kHeads), 636, 5, kVerticals, std::size(kVerticals), 132);
    beginDraw(panel);
    printTwice(panel, 184, 16, kWhite, "ドバイワールドカップ　選考結果"_sj.c_str());
    // Shows the three candidates; the reserve in the fourth place of the caller's array is not
    // drawn. Places without a horse stay blank.
    for (std::uint32_t i = 0; i < 3; ++i) {
        if (!isValidHorseId(candidates[i])) continue;
        drawHorseRow(panel, 64 + 24 * static_cast<int>(i), i + 1, candidates[i]);
    }
    endDraw(panel);
    waitForClick(mainWindowHandle());
    panel.hide();
}

// Does its work in week 0 of the months that have a caption. It keeps a backdrop over the main
// window while the selection runs and takes it away at the end.
void runSpecialRaceSelection() {
    static const char* const kCaptions[12] = {
        nullptr, nullptr, "ドバイワールドカップ推薦馬選出中"_sj, nullptr, nullptr, nullptr, "宝塚記念出走馬選出中"_sj,
        nullptr, nullptr, nullptr, "ジャパンカップ出走馬選出中"_sj, "有馬記念出走馬選出中"_sj};
    const std::uint32_t month = currentMonth();
    // The caption table also serves as the list of months: a null entry means no selection. Months
    // count from 0, so index 2 is March, and the range test protects the access to the table.
    if (month >= 12 || kCaptions[month] == nullptr || currentWeek() != 0) return;
    PanelWindow panel;
    panel.openPanel(0, 0, 800, 512, 0, 0, mainWindowHandle());
    beginDraw(panel);
    mainWindowGroup.drawGroupPicture(
        month == 10 ? pic::mainwin::JapanCupSelectionBackdrop : pic::mainwin::RaceSelectionBackdrop, 0, 0, kRasterCopy,
        panel);
    panel.setTextColour(kRasterTransparent, kNearBlack, kNearBlack);
    selectFont(7);
    // The length is in bytes, and a full-width character takes two, so each byte stands for 24
    // pixels. Ten characters are 20 bytes or 480 pixels, and the text starts at (800 - 480) / 2 =
    // 160.
    const int length = static_cast<int>(std::strlen(kCaptions[month]));
    panel.printText((800 - 24 * length) / 2, 184, kCaptions[month], 255);
    restoreFont();
    endDraw(panel);
    resetSelectionState();
    clearSelectedField();
    if (month == 2) {
        runOverseasCupSelection();
    } else if (month == 6 || month == 11) {
        runFanVoteSelection(month);
    } else {
        // The foreign horses are invited first because their number decides how many places are
        // left: with ten guests the home horses get 16 - 10 = 6.
        const std::uint32_t invited = inviteForeignRunners();
        selectInvitationalDomesticRunners(16 - invited);
    }
    panel.hide();
}

}  // namespace qv
