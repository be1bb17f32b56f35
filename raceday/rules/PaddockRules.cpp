/*
 * Holds the paddock's layout, number formats, walking animation and choice of comment, apart from
 * any drawing. The parts are independent of each other, except that buttons and bracket labels
 * share the 24-pixel row grid of paddockRowY. PaddockWalk keeps its own frame and scroll between
 * steps, and choosePaddockComment works only from the facts it is handed. bodyWeightChange is the
 * one function here that looks into the horse and result records.
 */
#include "raceday/rules/PaddockRules.h"

#include "MessageIds.h"
#include "engine/Format.h"
#include "engine/Random.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceKey.h"
#include "programme/world/ResultHistory.h"
#include "world/CareerChain.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint32_t kScrollSteps = 400;
constexpr std::uint32_t kCycleFrames = 10;
constexpr std::uint32_t kCycleAChance = 60;

}  // namespace

const ColourTable& paddockColourTable() { return raceColourTable(0); }

// Both forms end at x 456. Above 8 runners the button gives up its left half, and fields of 9 to
// 16 then get bracket labels.
Rect paddockRunnerButtonRect(std::uint32_t runner, std::uint32_t n) {
    const int y = paddockRowY(runner);
    return n <= 8 ? Rect{408, y, 48, 24} : Rect{432, y, 24, 24};
}

Rect paddockMarkerButtonRect(std::uint32_t runner) { return Rect{680, paddockRowY(runner), 40, 24}; }

std::uint32_t paddockBracketLabels(std::uint32_t n, std::array<BracketLabel, 8>& out) {
    // The upper limit also keeps 16 - n below from wrapping around.
    if (n <= 8 || n > 16) return 0;
    // Brackets 1 to 16 - n hold one runner each, the rest two: the last runner's bracket
    // closes the list.
    const std::uint32_t singles = 16 - n;
    const std::uint32_t last = singles + (n - 1 - singles) / 2 + 1;
    std::uint32_t count = 0;
    for (std::uint32_t b = 1; b <= singles; ++b) out[count++] = BracketLabel{b, 116 + 24 * static_cast<int>(b - 1)};
    // A bracket of two takes two rows, so its label sits 16 below the first row's top and the next
    // one is 48 further down. With 10 runners, singles is 6 and last is 8, giving labels at y 272
    // and 320.
    int y = 120 + 24 * static_cast<int>(singles) + 8;
    for (std::uint32_t b = singles + 1; b <= last && count < out.size(); ++b, y += 48)
        out[count++] = BracketLabel{b, y};
    return count;
}

void formatPaddockOdds(std::uint32_t odds, char* out, std::size_t capacity) {
    if (odds < 1000) {
        formatString(out, capacity, "%d.%d", odds / 10, odds % 10);
    } else {
        formatString(out, capacity, "%d", odds / 10);
    }
}

// The plus sign has to be written out, because %d prints a sign only for negative numbers.
void formatBodyWeightChange(std::int32_t change, char* out, std::size_t capacity) {
    if (change > 0) {
        formatString(out, capacity, "+%d", change);
    } else if (change < 0) {
        formatString(out, capacity, "%d", change);
    } else {
        formatString(out, capacity, "%s", "±0"_sj.c_str());
    }
}

// On false, *change is left untouched, so the caller must test the result first.
bool bodyWeightChange(std::uint32_t horse, std::uint32_t bodyWeight, std::int32_t* change) {
    if (!isValidHorseId(horse) || isPublicHorseId(horse) || isOceaniaHorseId(horse)) return false;
    const RaceKey key = horseLatestResult(horse);
    if (!isCareerRaceKey(key)) return false;
    const std::uint32_t age = horseAge(horse);
    const std::uint32_t year = key.year();
    // The first test keeps age - year from wrapping, the second keeps the result within the stored
    // seasons. Age 5 with a result of year 3 looks two years back.
    if (year > age || age - year >= kHistorySeasons) return false;
    const std::uint32_t yearsAgo = age - year;
    // A result that no longer names the horse has no weight of it (place 16 is "not found").
    const std::uint32_t place = resultPlaceOf(key, horse, yearsAgo);
    if (place >= kResultPlaces) return false;
    *change =
        static_cast<std::int32_t>(bodyWeight) - static_cast<std::int32_t>(resultBodyWeightAt(key, place, yearsAgo));
    return true;
}

void PaddockWalk::setFrame(std::uint32_t f) {
    // Frames 0, 10 and 20 each draw a cycle anew, so a walk passing 9 or 19 goes on at 0 or 10 and
    // 20 is never stored.
    if (f % kCycleFrames == 0) f = chancePercent(kCycleAChance) != 0 ? 0 : kCycleFrames;
    frame = f;
}

void PaddockWalk::step(std::uint32_t t) {
    // The frame moves on only when t falls in the first 50 ms of each 150 ms, while the scroll
    // moves on every call.
    if ((t / 50) % 3 == 0) setFrame(frame + 1);
    scroll = (scroll + 1) % kScrollSteps;
}

PaddockCommentChoice choosePaddockComment(const PaddockCommentFacts& f) {
    PaddockCommentChoice c{kNoMessage, PaddockSpeaker::Secretary, false, false, false};
    // The tests run from the most particular case down, and the first match decides. A horse
    // outside the main table gets its region text even when the player is attending.
    if (!f.mainTableHorse) {
        c.message = msg::PaddockVisitorHorse;
        c.withRegion = true;
        return c;
    }
    if (!f.attending) {
        static constexpr MessageNumber kByMood[5] = {msg::PaddockLooksUsual, msg::PaddockLooksKeen,
                                                     msg::PaddockLooksKeyedUp, msg::PaddockLooksDull,
                                                     msg::PaddockLooksCalm};
        c.message = f.playersHorse ? msg::PaddockOwnHorseOnTelevision : kByMood[f.mood < 5 ? f.mood : 0];
        return c;
    }
    c.speaker = PaddockSpeaker::Trainer;
    const bool top = f.popularity <= 3;
    if (f.g1Race && f.playersHorse && top && f.ownerG1Wins == 0) {
        c.message = msg::PaddockTrainerFirstG1Chance;
        return c;
    }
    // True at 9, 19, 29 and so on, when one more win makes a round ten.
    if (f.g1Race && f.playersHorse && top && f.ownerG1Wins % 10 == 9) {
        c.message = msg::PaddockTrainerNextG1Win;
        c.withNextG1Win = true;
        return c;
    }
    // Columns: the top three, the upper half of the betting, the others.
    static constexpr MessageNumber kByMoodAndPlace[5][3] = {
        {msg::PaddockTrainerUsualFancied, msg::PaddockTrainerUsualMidField, msg::PaddockTrainerUsualOutsider},
        {msg::PaddockTrainerKeenFancied, msg::PaddockTrainerKeenMidField, msg::PaddockTrainerKeenOutsider},
        {msg::PaddockTrainerKeyedUpFancied, msg::PaddockTrainerKeyedUp, msg::PaddockTrainerKeyedUp},
        {msg::PaddockTrainerDullFancied, msg::PaddockTrainerDull, msg::PaddockTrainerDull},
        {msg::PaddockTrainerCalmFancied, msg::PaddockTrainerCalmMidField, msg::PaddockTrainerCalmOutsider}};
    // The division truncates: with 9 runners, popularity 4 is in the middle column and 5 in the
    // last. With 6 or 7 runners the top three already cover the upper half, so the middle column
    // is not reached.
    const std::uint32_t column = top ? 0 : f.popularity <= f.runners / 2 ? 1 : 2;
    const std::uint32_t mood = f.mood < 5 ? f.mood : 0;
    c.message = kByMoodAndPlace[mood][column];
    c.withPopularity = mood == 1;
    return c;
}

}  // namespace qv
