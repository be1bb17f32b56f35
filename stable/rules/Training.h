// The week's final workouts of the player's horses that race this week: one training record
// per stable slot with the trainer's recommendations (how hard, alone or with a partner, which
// partner), the workout times and the workout's effect on the horse.
#pragma once

#include <cstdint>

#include "engine/NumberedId.h"
#include "programme/world/RaceTracks.h"
#include "world/IdTests.h"

namespace qv {

// Not saved: the records live while the training command runs and are prepared afresh by it.
struct TrainingRecord {
    std::uint16_t horse = kNoHorse;
    std::int32_t score = 0;       // 8-34; -1 once the trainer has given his recommendation
    std::uint32_t intensity = 0;  // 1 馬なり, 2 強め, 3 一杯; 0 only when cleared
    std::uint32_t kind = 0;       // 0 単走, 1 併せ馬
    std::uint16_t partner = kNoHorse;
    std::uint32_t effort = 0;
    std::uint32_t time1F = 0;  // tenths of a second: the last 200 m, 600 m, the whole 1000 m
    std::uint32_t time3F = 0;
    std::uint32_t time5F = 0;
    std::uint32_t done = 0;
};

inline constexpr std::uint32_t kTrainingRecordCount = 30;

// A slot of the player's stable: the index, taken as 16 bits, below 30.
constexpr bool isStableSlot(std::uint32_t index) { return (index & 0xFFFFu) < 30; }
// A horse id or the none value kNoHorse, taken as 16 bits.
constexpr bool isHorseIdOrNone(std::uint32_t id) { return (id & 0xFFFFu) <= kNoHorse; }

// The record of a stable slot; an invalid slot gives a spare record that no slot reads.
TrainingRecord& trainingRecord(std::uint32_t slot);
void clearTrainingRecord(TrainingRecord& record);
void clearAllTrainingRecords();
void copyTrainingRecord(TrainingRecord& destination, const TrainingRecord& source);

// Setters that keep the field rules: a valid horse, intensity 1-3, kind below 3, a partner
// that is a horse or none. Anything else leaves the field as it was.
void setTrainingHorse(TrainingRecord& record, std::uint32_t horse);
void setTrainingIntensity(TrainingRecord& record, std::uint32_t intensity);
void setTrainingKind(TrainingRecord& record, std::uint32_t kind);
void setTrainingPartner(TrainingRecord& record, std::uint32_t partner);

// The trainer's recommendations. The intensity of a score: 一杯 from 25, 強め from 17.
constexpr std::uint32_t intensityOfScore(std::int32_t score) { return score >= 25 ? 3 : score >= 17 ? 2 : 1; }
void recommendIntensity(TrainingRecord& record);
void recommendWorkoutKind(TrainingRecord& record);
void choosePartnerAutomatically(TrainingRecord& record);
void prepareTrainingRecord(TrainingRecord& record, std::uint32_t horse);
// A computer horse working out beside one of the player's horses.
void preparePartnerRecord(TrainingRecord& record, std::uint32_t partner, const TrainingRecord& main);
// The partner's name, or "なし" for a horse working alone.
const char* partnerNameText(const TrainingRecord& record);

// The horses racing at any of these tracks train together at home.
constexpr bool isHomeTrainingTrack(std::uint32_t track) {
    return track == kKyotoTrack || track == kTokyoTrack || track == kNakayamaTrack || track == kHanshinTrack;
}

// The partner search of the manual choice (the automatic one runs the same tests and skips
// horses that already partner another record): stores the searching horse, then the filter
// scores candidates; 0 rejects.
void setPartnerSearch(std::uint32_t horse);
std::uint32_t manualPartnerFilter(std::uint32_t candidate);

// Effort and the three times of one record; draws from the random generator in a fixed order.
void computeWorkoutTimes(TrainingRecord& record);
// The growth factor the time formula uses: a three- or four-year-old is still growing.
std::uint32_t workoutGrowthFactor(std::uint32_t growth, std::uint32_t age, std::uint32_t month);
// Condition, fatigue and body weight after a workout of that effort (the player's horses).
void applyWorkoutEffect(std::uint32_t horse, std::uint32_t effort);

// The trainer's words after a workout: the first message (WorkoutConditionRising or WorkoutConditionFalling and its
// level), and the second (WorkoutWeightFine to WorkoutVeryTired, kNoMessage none) with its connective "ただ" or
// "それに".
struct WorkoutComment {
    MessageNumber first;
    MessageNumber second;
    const char* connective;
};
WorkoutComment workoutComment(std::uint32_t horse);

}  // namespace qv
