/*
 * Works out how a horse should train, with whom, and what the workout does to it. Preparing a
 * record settles horse, intensity, kind and partner in that order, because each later step reads
 * what an earlier one stored. The time calculation then reads horse, intensity and kind, and fills
 * in the effort and times. The file-scope partner search describes the horse being matched, so it
 * must be filled before a filter scores candidates.
 */
#include "stable/rules/Training.h"

#include <algorithm>

#include "MessageIds.h"
#include "engine/Random.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceOpenTable.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/StableSlots.h"

namespace qv {

using namespace plat::literals;

namespace {

// The extra last element is the spare for invalid slots; the partner scan stops before it, so
// nothing written there can block a candidate.
TrainingRecord records[kTrainingRecordCount + 1];

// The horse looking for a partner, as the finder's filters see it.
struct PartnerSearch {
    std::uint32_t horse = kNoHorse;
    std::uint32_t region = 0;
    std::uint32_t track = 61;
    std::uint32_t strength = 0;
    std::uint32_t horseClass = 0;
};
PartnerSearch search;

std::uint32_t strengthOf(std::uint32_t horse) { return horseAbility(horse) * horseGrowthFactor(horse); }

// The tests both choices share; true when the candidate may work out with the horse.
bool isPossiblePartner(std::uint32_t candidate) {
    if (candidate == search.horse) return false;
    const RaceKey next = horseNextRace(candidate);
    if (!isValidRaceKey(next) || weeksUntilRaceKey(next) != 0) return false;
    const std::uint32_t track = raceKeyTrack(next);
    // The home tracks count as one place, but only for horses of the same region; a horse bound
    // for another track needs a partner bound for exactly that track.
    if (isHomeTrainingTrack(search.track)) {
        if (!isHomeTrainingTrack(track) || horseRegion(candidate) != search.region) return false;
    } else if (track != search.track) {
        return false;
    }
    if (isPlayersHorse(candidate)) return false;
    return horseClass(candidate) <= search.horseClass + 1;
}

// The closest strength scores highest.
std::uint32_t closeness(std::uint32_t candidate) {
    const std::uint32_t s = strengthOf(candidate);
    const std::uint32_t gap = s > search.strength ? s - search.strength : search.strength - s;
    // Inverting turns the smallest gap into the highest score: gap 0 gives 0xFFFFFFFF and gap 5
    // gives 0xFFFFFFFA, well away from the 0 that means rejection.
    return ~gap;
}

bool isPartnerOfAnyRecord(std::uint32_t candidate) {
    for (std::uint32_t i = 0; i < kTrainingRecordCount; ++i) {
        if (records[i].partner == candidate) return true;
    }
    return false;
}

std::uint32_t automaticPartnerFilter(std::uint32_t candidate) {
    if (!isPossiblePartner(candidate) || isPartnerOfAnyRecord(candidate)) return 0;
    return closeness(candidate);
}

}  // namespace

// Only the low 16 bits pick the record, so 0x10005 gives record 5. All invalid slots share the
// spare, which is reset at each such request.
TrainingRecord& trainingRecord(std::uint32_t slot) {
    if (!isStableSlot(slot)) {
        records[kTrainingRecordCount] = TrainingRecord{};
        return records[kTrainingRecordCount];
    }
    return records[slot & 0xFFFFu];
}

void clearTrainingRecord(TrainingRecord& record) { record = TrainingRecord{}; }

void clearAllTrainingRecords() {
    for (TrainingRecord& r : records) clearTrainingRecord(r);
}

void copyTrainingRecord(TrainingRecord& destination, const TrainingRecord& source) { destination = source; }

void setTrainingHorse(TrainingRecord& record, std::uint32_t horse) {
    if (isValidHorseId(horse)) record.horse = static_cast<std::uint16_t>(horse);
}

void setTrainingIntensity(TrainingRecord& record, std::uint32_t intensity) {
    if (intensity >= 1 && intensity <= 3) record.intensity = intensity;
}

void setTrainingKind(TrainingRecord& record, std::uint32_t kind) {
    if (kind < 3) record.kind = kind;
}

void setTrainingPartner(TrainingRecord& record, std::uint32_t partner) {
    if (isHorseIdOrNone(partner)) record.partner = static_cast<std::uint16_t>(partner & 0xFFFFu);
}

void recommendIntensity(TrainingRecord& record) {
    const std::uint32_t horse = record.horse;
    const std::uint32_t c = horseCondition(horse);
    const std::uint32_t p = ownHorseConditionPlan(findOwnHorse(horse));
    const std::uint32_t f = horseFatigue(horse);
    const std::uint32_t w = horseBodyWeight(horse);
    const std::uint32_t ideal = horseIdealBodyWeight(horse);
    // Condition is judged against the plan: with a plan of 5, a condition of 27 or more adds 3, 25
    // or 26 adds 7, and 24 or less adds 11.
    std::int32_t h = c > 2 * p + 16 ? 3 : c > 2 * p + 14 ? 7 : 11;
    h += f >= 25 ? 3 : f >= 15 ? 7 : 11;
    // Extra weight asks for harder work: the ideal weight adds 8, 5 to 10 over adds 10, and 5 to
    // 10 under adds 4. The unsigned weights are compared by sums, since a difference could wrap.
    if (w >= ideal) {
        h += w > ideal + 10 ? 12 : w > ideal + 4 ? 10 : 8;
    } else {
        h += ideal <= w + 4 ? 6 : ideal <= w + 10 ? 4 : 2;
    }
    record.score = h;
    setTrainingIntensity(record, intensityOfScore(h));
}

void recommendWorkoutKind(TrainingRecord& record) {
    const std::int32_t temperament = static_cast<std::int32_t>(horseTemperament(record.horse));
    // This amounts to a score above 8 + 8 * temperament: at temperament 1 a score of 17 is enough
    // for a partner. The left side can fall below zero, hence the signed temperament.
    setTrainingKind(record, record.score - 8 * temperament + 32 > 40 ? 1 : 0);
}

void setPartnerSearch(std::uint32_t horse) {
    search.horse = horse;
    search.region = horseRegion(horse);
    search.track = raceKeyTrack(horseNextRace(horse));
    search.strength = strengthOf(horse);
    search.horseClass = horseClass(horse);
}

std::uint32_t manualPartnerFilter(std::uint32_t candidate) {
    return isPossiblePartner(candidate) ? closeness(candidate) : 0;
}

void choosePartnerAutomatically(TrainingRecord& record) {
    if (record.kind == 0) {
        setTrainingPartner(record, kNoHorse);
        return;
    }
    setPartnerSearch(record.horse);
    // The pick comes back through lastFoundHorse, so it must be read before another search runs.
    findHorses(kHomeRegionHorses | kKeepBestPick, automaticPartnerFilter, nullptr);
    setTrainingPartner(record, lastFoundHorse);
}

void prepareTrainingRecord(TrainingRecord& record, std::uint32_t horse) {
    setTrainingHorse(record, horse);
    recommendIntensity(record);
    recommendWorkoutKind(record);
    choosePartnerAutomatically(record);
    record.done = 0;
}

void preparePartnerRecord(TrainingRecord& record, std::uint32_t partner, const TrainingRecord& main) {
    setTrainingHorse(record, partner);
    setTrainingIntensity(record, main.intensity);
    setTrainingKind(record, 1);
    setTrainingPartner(record, main.horse);
    record.done = 0;
}

const char* partnerNameText(const TrainingRecord& record) {
    return record.kind != 0 ? horseName(record.partner) : "なし"_sj.c_str();
}

std::uint32_t workoutGrowthFactor(std::uint32_t growth, std::uint32_t age, std::uint32_t month) {
    const std::int32_t g = static_cast<std::int32_t>(growth);
    // The loss shrinks by 3 a month and runs on smoothly over the new year: 33 in month 12 at age
    // 3, then 30 in month 1 at age 4.
    const std::int32_t left = 3 * (11 - static_cast<std::int32_t>(month));
    if (age == 3) return static_cast<std::uint32_t>(std::max(g - (left + 36), 0));
    if (age == 4) return static_cast<std::uint32_t>(std::max(g - left, 0));
    return growth;
}

void computeWorkoutTimes(TrainingRecord& record) {
    const std::uint32_t horse = record.horse;
    const std::uint32_t t = horseTemperament(horse);
    std::int32_t base = record.intensity == 1 ? 3 : record.intensity == 2 ? 7 : 11;
    if (record.kind == 1) {
        base += static_cast<std::int32_t>(horseEarlySpeed(horse) / 2) + 1 - randomBelow(t);
    }
    const std::int32_t a = randomBelow(t);
    const std::int32_t b = randomBelow(t);
    // The clamp comes before the conversion, as a negative effort would turn into a huge unsigned
    // one.
    const std::int32_t effort = std::max(base - (a + b) / 2, 0);
    record.effort = static_cast<std::uint32_t>(effort);

    const std::int32_t g = static_cast<std::int32_t>(
        workoutGrowthFactor(horseGrowthFactor(horse), horseAge(horse), currentMonth()));
    const std::int32_t ability = static_cast<std::int32_t>(horseAbility(horse));
    const std::int32_t condition = static_cast<std::int32_t>(horseCondition(horse));
    // Ability 60, growth 45, condition 20 and effort 10 give 800 - (300 / 5 + 50) = 690, which is
    // 69.0 seconds.
    const std::int32_t t5 = std::max(800 - ((ability * g / 45 + 12 * condition) / 5 + 5 * effort), 0);
    const std::int32_t r1 = static_cast<std::int32_t>(randomBelow(5)) - 2;
    const std::int32_t r3 = static_cast<std::int32_t>(randomBelow(11)) - 5;
    // Style changes the last 1F and 3F but not the whole time: from 690, style 3 with both draws
    // at zero gives 128 and 404.
    static constexpr std::int32_t kStyleShift[4] = {5, 0, -5, -10};
    const std::int32_t s = kStyleShift[std::min<std::uint32_t>(horseRunningStyle(horse), 3)];
    record.time5F = static_cast<std::uint32_t>(t5);
    record.time1F = static_cast<std::uint32_t>(std::max(t5 / 5 + r1 + s, 0));
    record.time3F = static_cast<std::uint32_t>(std::max(t5 * 3 / 5 + r3 + s, 0));
}

void applyWorkoutEffect(std::uint32_t horse, std::uint32_t effort) {
    const std::uint32_t raise =
        isHorseConditionFalling(horse) == 0 ? (effort + horseGrit(horse)) / 4 : randomBelow(effort) / 8u;
    setHorseCondition(horse, std::min<std::uint32_t>(horseCondition(horse) + raise, 31));
    const std::uint32_t fatigue = std::min<std::uint32_t>(horseFatigue(horse) + effort / 4, 31);
    setHorseFatigue(horse, fatigue);
    // The fatigue here already includes this workout. Fatigue 8 and effort 6 give 4, a gain of 2;
    // fatigue 20 and effort 16 give 10, a loss of 4. Halving before doubling keeps the change
    // even, so 5 and 6 change nothing.
    const std::uint32_t w = (fatigue + 2 * effort) / 5;
    if (w <= 5) {
        gainHorseBodyWeight(horse, 2 * ((6 - w) / 2));
    } else {
        loseHorseBodyWeight(horse, 2 * ((w - 5) / 2));
    }
}

WorkoutComment workoutComment(std::uint32_t horse) {
    const std::uint32_t level = horseConditionLevel(horse);
    WorkoutComment c{};
    c.first =
        (isHorseConditionFalling(horse) == 0 ? msg::WorkoutConditionRising : msg::WorkoutConditionFalling) + level;
    const std::uint32_t w = horseBodyWeight(horse);
    const std::uint32_t ideal = horseIdealBodyWeight(horse);
    // The first match wins, so a weight remark hides tiredness. The limits add 10 to one side
    // instead of subtracting, which keeps the unsigned weights from wrapping.
    if (level == 3 && w == ideal) {
        c.second = msg::WorkoutWeightFine;
    } else if (w > ideal + 10) {
        c.second = msg::WorkoutTooHeavy;
    } else if (w + 10 < ideal) {
        c.second = msg::WorkoutTooLight;
    } else if (horseFatigue(horse) >= 26) {
        c.second = msg::WorkoutVeryTired;
    }
    c.connective = level >= 2 ? "ただ"_sj.c_str() : "それに"_sj.c_str();
    return c;
}

}  // namespace qv
