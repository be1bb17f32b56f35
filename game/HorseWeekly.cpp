/*
 * Carries out one week in the horses' lives: weeklyHorseChanges moves weight, vitality, condition
 * and fatigue, returnHorsesFromRest advances the horses at the farms, and weeklyAilments rolls for
 * injuries and exhaustion. The step templates take their facts from a HorseWeek and write through
 * one of two field classes, one going by horse id and one straight to the record. Ailments pass
 * from ailmentFilter to rollAilment, which settles other owners' horses at once and queues the
 * player's in the shared reports, shown afterwards trainer by trainer.
 */
#include "game/HorseWeekly.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>
#include <span>
#include <type_traits>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/MergeSorter.h"
#include "engine/Random.h"
#include "engine/SoundManager.h"
#include "events/world/EventFlags.h"
#include "game/Services.h"
#include "game/world/GameState.h"
#include "programme/world/NextRaceChoice.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceFinder.h"
#include "programme/world/RaceKey.h"
#include "programme/world/ResultHistory.h"
#include "screens/Services.h"
#include "stable/Services.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/PlayerRecord.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

namespace {

constexpr std::int32_t kLightestKg = 370;
constexpr std::int32_t kHeaviestKg = 600;
constexpr std::uint32_t kReturnCardFlags = 0x13F3B;
constexpr std::uint32_t kReportCardButtons = 59;
constexpr std::uint32_t kReportCardMode = 2;
// The fatigue from which a home horse may be struck by an ailment in the week.
constexpr std::uint32_t kAilingFatigue = 30;

std::int32_t draw(std::uint32_t n) { return static_cast<std::int32_t>(randomBelow(n)); }

// r(a) - r(b), the first drawn first.
std::int32_t drawDifference(std::uint32_t a, std::uint32_t b) {
    // The first draw has its own statement because C++ does not fix the order in which the
    // operands of a subtraction are evaluated. drawDifference(3, 3) gives -2 to 2.
    const std::int32_t first = draw(a);
    return first - draw(b);
}

std::int32_t weightOf(std::uint32_t horse) { return static_cast<std::int32_t>(horseBodyWeight(horse)); }
std::int32_t idealOf(std::uint32_t horse) { return static_cast<std::int32_t>(horseIdealBodyWeight(horse)); }

// Every weight stored here is held between 370 and 600 kg.
void storeWeight(std::uint32_t horse, std::int32_t kg) {
    setHorseBodyWeight(horse, static_cast<std::uint32_t>(std::clamp(kg, kLightestKg, kHeaviestKg)));
}

// --- The week's ailment reports -------------------------------------------------------------

struct AilmentReports {
    // The arrays run in parallel: entry i of each belongs to the same horse, and only the first
    // count entries are filled.
    std::uint32_t count = 0;
    std::array<std::uint32_t, kStableSlotCount> trainers{};
    std::array<std::uint16_t, kStableSlotCount> horses{};
    std::array<std::uint16_t, kStableSlotCount> kinds{};
};

// Filled by rollAilment, then sorted and shown by weeklyAilments, which also empties it before
// each week's rolls.
AilmentReports reports;
// Rank of the most notable injury so far this week and the horse it belongs to; rollAilment
// explains how the rank is built.
std::uint32_t notableInjuryKey = 0;
std::uint32_t notableInjuredHorse = kNoHorse;
// Set by returnHorsesFromRest before it walks the resting horses and read by restAtFarmStep for
// each of them.
bool septemberWeek0 = false;

// Indexed by the ailment kind, 0 to 6; only the first three kinds give a layoff reason other than
// 0.
constexpr std::array<std::uint32_t, 7> kAilmentReason = {2, 3, 1, 0, 0, 0, 0};

// Counts one result for countHorseResults. Places start at 0, so 0 is a win.
std::uint32_t countG1Win(std::uint32_t, RaceKey key, std::uint32_t place, std::uint32_t) {
    return place == 0 && isG1Race(raceOfKey(key)) ? 1 : 0;
}

void printFormattedMonths(MessageNumber message, std::uint32_t months) {
    char text[512];
    formatString(text, messageText(message).c_str(), months);
    printMessage(text, ClearFirst::Yes, WaitClick::Yes);
}

// The horse stays in training after its trouble: its plan gives up the coming weeks.
void keepTraining(std::uint32_t horse, std::uint32_t weeks) {
    // The condition drops to a random 0 to 9 but is never raised by this.
    setHorseCondition(horse, std::min<std::uint32_t>(randomBelow(10), horseCondition(horse)));
    // 80 is the vitality from which ailmentFilter finds no ailment; a horse with a lower cap stays
    // at its cap.
    setHorseVitality(horse, std::min<std::uint32_t>(80, horseVitalityCap(horse)));
    // The plan must be cut before the next race is read below, or the message could name a race
    // just given up.
    dropPlannedRacesBefore(findOwnHorse(horse), static_cast<std::int32_t>(weeks));
    // rollAilment stored the length of a rest here; the horse is not going, so it is cleared.
    setHorseWeeksAtPasture(horse, 0);
    const RaceKey next = horseNextRace(horse);
    if (!isRealRaceKey(next)) {
        printMessage(messageText(msg::NoRacePlanned).c_str(), ClearFirst::Yes, WaitClick::Yes);
    } else {
        setMessageRace(raceOfKey(next), 0);
        printMessage(messageText(msg::NextTargetRace).c_str(), ClearFirst::Yes, WaitClick::Yes);
    }
}

void reportAilment(std::uint32_t horse, std::uint32_t kind, std::uint32_t trainer) {
    // rollAilment left the weeks in the horse's record. A rest of 1 or 2 weeks is raised to 4
    // here.
    const std::uint32_t weeks = std::max<std::uint32_t>(horseWeeksAtPasture(horse), 4);
    // Weeks are rounded to months of four weeks: 24 weeks give 26 / 4 = 6 months, 4 weeks give 6 /
    // 4 = 1.
    const std::uint32_t months = (weeks + 2) / 4;
    setMessageHorse(horse, 0);
    setMessageBreeder(horseRestFarm(horse), 0);
    setMessageTrainer(trainer, 0);
    playTalkStartSound1();
    playTalkStartSound2();
    ActiveHorseCardWindow card;
    card.openActiveHorseCard(horse, kReportCardButtons, kReportCardMode);
    openMessageWindow(trainerFaceId(trainer), nullptr, mainWindowHandle());
    printMessage(messageText(msg::TrainerHasNews).c_str(), ClearFirst::Yes, WaitClick::Yes);
    switch (kind) {
        case 0:
        case 1:
        case 2:
            // The kind is added to the message number, so the messages of kinds 0 to 2 must stay
            // consecutive and in this order. These kinds leave the player no choice: the horse
            // goes to the farm.
            printFormattedMonths(msg::InjuryBowedTendon + kind, months);
            setHorseCondition(horse, 0);
            sendHorseToFarm(horse, weeks, kAilmentReason[kind]);
            break;
        case 3:
        case 4:
        // For these kinds the player decides between the farm and further training.
        case 6: {
            char text[512];
            if (kind == 3) {
                formatString(text, messageText(msg::FatigueRestMonths).c_str(), months);
            } else {
                formatString(text, "%s",
                             messageText(kind == 4 ? msg::FatigueShortRest : msg::RaceFatigueLingers).c_str());
            }
            if (askInMessageWindow(text, ClearFirst::Yes) != 0) {
                printMessage(messageText(msg::HorseSentToPasture).c_str(), ClearFirst::Yes, WaitClick::Yes);
                // The short rest of kind 4 leaves up to 9 of the condition, while kinds 3 and 6
                // take all of it.
                if (kind == 4) {
                    setHorseCondition(horse, std::min<std::uint32_t>(randomBelow(10), horseCondition(horse)));
                } else {
                    setHorseCondition(horse, 0);
                }
                sendHorseToFarm(horse, weeks, 0);
            } else {
                printMessage(messageText(msg::TrainingGoesOn).c_str(), ClearFirst::Yes, WaitClick::Yes);
                keepTraining(horse, weeks);
            }
            break;
        }
        // Kind 5 comes here: the player is told of it without being asked, and the horse stays in
        // training.
        default:
            printFormattedMonths(msg::LegWorryRestMonths, months);
            keepTraining(horse, weeks);
            break;
    }
    if (gameMessageWindow().isMessageWindowOpen()) closeMessageWindow();
    card.closeActiveHorseCard();
    playTalkEndSound();
}

// What the weekly steps of one horse ask of its dates, its trainer, its owner, its condition and
// its fatigue, none of which the body weight and vitality steps change: read once for the three
// steps instead of once in each (its age, asked for each of its dates, is worked out of its base
// record).
struct HorseWeek {
    std::uint32_t trainer = kNoTrainer;
    std::uint32_t specialty = 0;
    bool keepsCondition = false;  // its trainer's specialty is condition
    bool players = false;
    RaceKey next = kNoRaceKey;
    std::int32_t condition = 0;
    std::int32_t fatigue = 0;
    bool hasNext = false;         // a real next race, weeksToNext weeks from now
    std::int32_t weeksToNext = 0;
    bool hasLatest = false;  // a latest result, weeksToLatest (negative) weeks from now
    std::int32_t weeksToLatest = 0;

    // weeksToLatest means something only together with hasLatest, since it is 0 when there is no
    // result.
    bool ranTwoWeeksBack() const { return hasLatest && weeksToLatest == -2; }
};

// Where the weekly steps read and write a horse's own fields: through the horse-level accessors,
// for any id.
struct FieldsByAccessors {
    std::uint32_t horse;
    std::uint32_t vitality() const { return horseVitality(horse); }
    void setVitality(std::uint32_t v) const { setHorseVitality(horse, v); }
    void setConditionFalling(std::uint32_t v) const { setHorseConditionFalling(horse, v); }
    void setCondition(std::uint32_t v) const { setHorseCondition(horse, v); }
    void setFatigue(std::uint32_t v) const { setHorseFatigue(horse, v); }
    std::uint32_t trainer() const { return horseTrainer(horse); }
    bool players() const { return isPlayersHorse(horse); }
    std::uint32_t condition() const { return horseCondition(horse); }
    std::uint32_t fatigue() const { return horseFatigue(horse); }
    RaceKey nextRace() const { return horseNextRace(horse); }
    RaceKey latestResult() const { return horseLatestResult(horse); }
    std::uint32_t age() const { return horseAge(horse); }
    std::int32_t bodyWeight() const { return weightOf(horse); }
    std::int32_t idealWeight() const { return idealOf(horse); }
    void setBodyWeight(std::int32_t kg) const { storeWeight(horse, kg); }
};

// The same fields read and written in the horse's record, found once, in the weekly walk of the
// main or the abroad table (Columns is its record layout), instead of through the horse-level
// accessors, each of which finds the horse's table and record again. Only a main horse can be
// the player's, and only a main horse has a vitality.
template <class Columns, class Table>
struct FieldsInRecord {
    // Points into the table itself, so each setter changes the stored horse at once.
    std::uint8_t* record;
    explicit FieldsInRecord(std::uint32_t index) : record(Table::record(index)) {}
    bool isAtStudOrRetired() const {
        return Columns::AtStud::getIn(record) != 0 || Columns::Retired::getIn(record) != 0;
    }
    std::uint32_t trainer() const { return Columns::Trainer::getIn(record); }
    bool players() const {
        if constexpr (std::is_same_v<Columns, HorseRecord>) return Columns::Owner::getIn(record) == kPlayerOwner;
        return false;
    }
    std::uint32_t condition() const { return Columns::Condition::getIn(record); }
    std::uint32_t fatigue() const { return Columns::Fatigue::getIn(record); }
    RaceKey nextRace() const { return RaceKey::fromData(Columns::NextRace::Field::get(record)); }
    RaceKey latestResult() const { return RaceKey::fromData(Columns::LatestResult::Field::get(record)); }
    // Member functions of a class template are compiled only when used, so the abroad layout needs
    // no vitality as long as vitalityStep is not called for it.
    std::uint32_t vitality() const { return Columns::Vitality::getIn(record); }
    void setVitality(std::uint32_t v) const { Columns::Vitality::setIn(record, v); }
    void setConditionFalling(std::uint32_t v) const { Columns::ConditionFalling::setIn(record, v); }
    void setCondition(std::uint32_t v) const { Columns::Condition::setIn(record, v); }
    void setFatigue(std::uint32_t v) const { Columns::Fatigue::setIn(record, v); }
    // The age from the horse's base record, as horseAge reads it.
    std::uint32_t age() const { return BaseHorseRecord::Age::get(Columns::BaseIndex::getIn(record)); }
    // The weights in kg, as horseBodyWeight, horseIdealBodyWeight and storeWeight read and
    // write them.
    std::int32_t bodyWeight() const {
        return static_cast<std::int32_t>(weightKgOfCode(Columns::BodyWeightCode::getIn(record)));
    }
    std::int32_t idealWeight() const {
        return static_cast<std::int32_t>(weightKgOfCode(Columns::IdealWeightCode::getIn(record)));
    }
    void setBodyWeight(std::int32_t kg) const {
        // The limits are those of storeWeight; the two must agree, or the weekly walk and the
        // single steps would store different weights.
        Columns::BodyWeightCode::setIn(
            record, weightCodeOfKg(static_cast<std::uint32_t>(std::clamp(kg, kLightestKg, kHeaviestKg))));
    }
};

// Gathers the facts for the three steps through either field class, so both ways of reaching a
// horse follow the same rules.
template <class Fields>
HorseWeek readHorseWeekFrom(const Fields& fields) {
    HorseWeek week;
    week.trainer = fields.trainer();
    week.specialty = trainerSpecialty(week.trainer);
    week.keepsCondition = week.specialty == 0;
    week.players = fields.players();
    week.condition = static_cast<std::int32_t>(fields.condition());
    week.fatigue = static_cast<std::int32_t>(fields.fatigue());
    const RaceKey next = fields.nextRace();
    week.next = next;
    const RaceKey latest = fields.latestResult();
    week.hasNext = isRealRaceKey(next);
    week.hasLatest = isValidRaceKey(latest);
    // The calendar and the age are needed only to turn a race key into a distance in weeks, so a
    // horse with neither race skips them.
    if (week.hasNext || week.hasLatest) {
        const std::uint32_t month = currentMonth();
        const std::uint32_t thisWeek = currentWeek();
        const std::uint32_t age = fields.age();
        if (week.hasNext) week.weeksToNext = weeksFromDate(month, thisWeek, age, next);
        if (week.hasLatest) week.weeksToLatest = weeksFromDate(month, thisWeek, age, latest);
    }
    return week;
}

HorseWeek readHorseWeek(std::uint32_t horse) { return readHorseWeekFrom(FieldsByAccessors{horse}); }

// Declared ahead because weeklyHorseChanges uses the step templates before their definitions
// further down.
template <class Fields>
void bodyWeightStep(const HorseWeek& week, const Fields& fields);
template <class Fields>
void vitalityStep(std::uint32_t horse, const HorseWeek& week, const Fields& fields);
template <class Fields>
void conditionStep(std::uint32_t horse, const HorseWeek& week, const Fields& fields);

}  // namespace

// --- Weekly changes -------------------------------------------------------------------------

void weeklyHorseChanges() {
    // Ids of main horses serve directly as table indices, while abroad ids are converted by
    // abroadHorseIndex.
    for (std::uint32_t horse = 0; horse < kFirstAbroadHorseId; ++horse) {
        const FieldsInRecord<HorseRecord, HorseTable> fields(horse);
        if (fields.isAtStudOrRetired() || HorseRecord::Status::getIn(fields.record) == 1) continue;
        // Read once before the steps: the weight step works with the condition and fatigue from
        // the start of the week, and conditionStep writes the new ones last.
        const HorseWeek week = readHorseWeekFrom(fields);
        bodyWeightStep(week, fields);
        vitalityStep(horse, week, fields);
        conditionStep(horse, week, fields);
    }
    // Abroad horses get no vitality step, and the walk stops before the Oceania ids.
    for (std::uint32_t horse = kFirstAbroadHorseId; horse < kFirstOceaniaHorseId; ++horse) {
        const FieldsInRecord<AbroadHorseRecord, AbroadHorseTable> fields(abroadHorseIndex(horse));
        if (fields.isAtStudOrRetired()) continue;
        const HorseWeek week = readHorseWeekFrom(fields);
        bodyWeightStep(week, fields);
        conditionStep(horse, week, fields);
    }
}

void weeklyBodyWeightStep(std::uint32_t horse) { bodyWeightStep(readHorseWeek(horse), FieldsByAccessors{horse}); }

void weeklyVitalityStep(std::uint32_t horse) { vitalityStep(horse, readHorseWeek(horse), FieldsByAccessors{horse}); }

void weeklyConditionStep(std::uint32_t horse) { conditionStep(horse, readHorseWeek(horse), FieldsByAccessors{horse}); }

namespace {

// Moves the weight in random steps of 2 kg. A run two weeks ago and a race this week can both act
// in the same week; the ordinary drift applies only when neither did.
template <class Fields>
void bodyWeightStep(const HorseWeek& week, const Fields& fields) {
    const bool s0 = week.keepsCondition;
    const std::int32_t ideal = fields.idealWeight();
    const std::int32_t c = week.condition;
    const std::int32_t f = week.fatigue;
    // The gap between condition and fatigue widens the draw: 25 against 5 gives a spread of 2.
    const std::uint32_t spread = static_cast<std::uint32_t>(std::abs(c - f) / 10);
    std::int32_t w = fields.bodyWeight();
    bool changed = false;
    if (week.ranTwoWeeksBack()) {
        // The better the condition, the more is regained: at 25 the draw is 0 to 4, so the horse
        // gains 2 to 10 kg.
        w = std::min(w + 2 + 2 * draw(static_cast<std::uint32_t>(c / 5)), kHeaviestKg);
        changed = true;
    }
    if (week.hasNext && week.weeksToNext == 0) {
        // In a race week the weight is drawn towards the ideal. More than 10 kg off it moves
        // freely; closer, it hits the ideal outright by a 70 or 50 percent chance, or else
        // approaches it without crossing.
        if (w < ideal - 10) {
            w = std::min(w + 2 * draw(s0 ? 7 : 5), kHeaviestKg);
        } else if (w > ideal + 10) {
            w = std::max(w - 2 * draw(s0 ? 5 : 7), kLightestKg);
        } else if (chancePercent(s0 ? 70 : 50) != 0) {
            w = ideal;
        } else if (w < ideal) {
            w = std::min(ideal, w + 2 * draw(spread + (s0 ? 10 : 5)));
        } else {
            w = std::max(ideal, w - 2 * draw(spread + (s0 ? 5 : 10)));
        }
        changed = true;
    }
    if (!changed) {
        // The further from the ideal, the larger the possible step: at 440 kg with an ideal of 480
        // this is 40 / 10 + 5 = 9, a gain of 0 to 16 kg.
        const std::uint32_t off = static_cast<std::uint32_t>(std::abs(ideal - w) / 10 + 5);
        if (w < ideal - 14) {
            w = std::min(w + 2 * draw(off), kHeaviestKg);
        } else if (w > ideal + 14) {
            w = std::max(w - 2 * draw(off), kLightestKg);
        } else {
            // Near the ideal, condition adds weight and fatigue takes it off. With condition 28,
            // fatigue 14 and divisor 7 the horse gains 0 to 6 kg, then loses 0 or 2.
            const std::int32_t divisor = s0 ? 10 : 7;
            w = std::min(w + 2 * draw(static_cast<std::uint32_t>(c / divisor)), kHeaviestKg);
            w = std::max(w - 2 * draw(static_cast<std::uint32_t>(f / divisor)), kLightestKg);
        }
    }
    fields.setBodyWeight(w);
}

// Vitality recovers by 1 to 4 a week, 1 to 6 under a trainer who keeps condition, or 5 to 12 if
// the latest run was two weeks ago, and ends no higher than the horse's cap.
template <class Fields>
void vitalityStep(std::uint32_t horse, const HorseWeek& week, const Fields& fields) {
    const std::uint32_t cap = horseVitalityCap(horse);
    std::uint32_t v = fields.vitality();
    if (week.ranTwoWeeksBack()) {
        v += 5 + randomBelow(8);
    } else {
        v += 1 + randomBelow(week.keepsCondition ? 6 : 4);
    }
    fields.setVitality(std::min(v, cap));
}

// Picks the first of four cases that fits: a fall from peak or exhaustion, a hover around the
// present level, a late surge before a G1 race, or a steady build-up towards a target. The fatigue
// is then worked out from the condition's change. The tests themselves draw random numbers, so
// their order matters.
template <class Fields>
void conditionStep(std::uint32_t horse, const HorseWeek& week, const Fields& fields) {
    const std::uint32_t trainer = week.trainer;
    const bool s0 = week.keepsCondition;
    const bool players = week.players;
    const RaceKey next = week.next;
    // 0 stands both for a race this week and for no race at all, which is why raceNow asks hasNext
    // as well.
    const std::int32_t wk = week.hasNext ? week.weeksToNext : 0;
    const bool raceNow = week.hasNext && wk == 0;
    // 0 means no plan, and horses of other owners have none. Plans aim at 3 * plan + 10, so plan 5
    // aims at 25.
    const std::int32_t plan = players ? static_cast<std::int32_t>(ownHorseConditionPlan(findOwnHorse(horse))) : 0;
    const std::int32_t c0 = week.condition;
    const std::int32_t f = week.fatigue;
    std::int32_t c = c0;

    // Outside a race week, 31 in either value forces a fall. From fatigue 26 it is a matter of
    // chance: 10 percent at 26, 50 percent at 30.
    if (!raceNow && (c == 31 || f == 31 || (f >= 26 && chancePercent(static_cast<std::uint32_t>((f - 25) * 10)) != 0))) {
        // Fatigue 31 resets the condition to 13 to 17; otherwise it loses 1 or 2.
        c = f == 31 ? 15 + drawDifference(3, 3) : std::max(c - 1 - draw(2), 0);
    } else if ((players && plan != 0 && c == 3 * plan + 10) ||
               (!raceNow && (f >= 20 || (c >= 21 && (s0 || chancePercent(50) != 0))))) {
        // The condition wavers by up to 2 either way. The cap of 30 keeps this from reaching 31,
        // which would force a fall.
        c = std::clamp(c + drawDifference(3, 3), 0, 30);
    } else if (raceNow && !players && c >= 25 && chancePercent(10) != 0 && !isG1Winner(horse) &&
               isG1Race(raceOfKey(next))) {
        // One in ten of the fit computer-owned horses without a G1 win gains 2 to 6 for a G1 race
        // this week.
        c = std::min(c + 2 + draw(5), 31);
    } else {
        // A next race already past counts as this week's, so that the steps never divide by 0.
        const std::int32_t weeks = std::max(wk, 0) + 1;
        // Without a plan, low fatigue allows a higher target. The division comes before the
        // multiplication: with condition 12, fatigue 15 and 3 weeks the target is 12 + 1 * 3 = 15,
        // or 18 for a trainer of specialty 1.
        std::int32_t target = plan != 0 ? 3 * plan + 10 : c + ((week.specialty == 1 ? 36 : 31) - f) / 10 * weeks;
        target = std::max(target, 10);
        // The distance to the target is spread over the weeks left, at most 5 a week: from 19 to
        // 25 in 3 weeks gives 2.
        std::int32_t d = std::min(std::max(target - c, 0) / weeks, 5);
        // The chance of falling short shrinks with the trainer's skill: skill 4 gives 20 percent,
        // or 30 once the condition is 20 or more. The shortfall can make d negative, so the
        // condition may even drop by 1.
        std::int32_t p = std::max(40 - 5 * static_cast<std::int32_t>(trainerSkill(trainer)), 0);
        if (c >= 20) p = 3 * p / 2;
        if (chancePercent(static_cast<std::uint32_t>(p)) != 0) {
            d -= d == 5 && chancePercent(50) != 0 ? 2 : 1;
        }
        c = d >= 0 ? std::min(c + d, 31) : std::max(c + d, 0);
    }
    // An unchanged condition also counts as falling.
    fields.setConditionFalling(c <= c0 ? 1 : 0);
    fields.setCondition(static_cast<std::uint32_t>(c));

    const std::int32_t delta = c - c0;
    const bool raceSoon = wk >= 0 && wk <= 3;
    std::int32_t fatigue = f;
    // Only a rise of 3 or more tires the horse: a rise of 5 adds 10 / 3 = 3.
    if (delta > 2) fatigue += 2 * delta / 3;
    if (c > 24) fatigue += draw(3);
    if (raceSoon) fatigue += 1;
    // A low condition rests the horse: at 10 the fatigue falls by 15 / 5 = 3, at 14 by 2.
    if (c < 15) fatigue -= (25 - c) / 5;
    if (delta <= 0) fatigue -= draw(2);
    if (raceSoon || !week.hasLatest || week.weeksToLatest <= -2) fatigue -= draw(3);
    // The upper limit equals kAilingFatigue, so a horse leaves this step open to ailments only
    // when it is at the limit.
    fields.setFatigue(static_cast<std::uint32_t>(std::clamp(fatigue, 0, 30)));
}

}  // namespace

// --- Rest at the farms ----------------------------------------------------------------------

void returnHorsesFromRest() {
    septemberWeek0 = currentMonth() == 8 && currentWeek() == 0;
    std::array<std::uint16_t, kHorseIdCount + 1> back{};
    std::uint32_t count = 0;
    {
        // The horses back in training plan their next races over the same weeks.
        const CalendarUnchanged calendar;
        // restAtFarmStep is passed as the filter, but it also does each horse's week of rest. It
        // accepts only the player's horses that have just come back, so count leaves out the
        // others.
        count = findHorsesOfStatus(kHomeRegionHorses, HorseStatus::Resting, restAtFarmStep, back.data());
    }
    if (count == 0) return;
    showMessageOnce(currentSecretaryPortrait(), messageText(msg::BackFromFarm).c_str(), mainWindowHandle());
    if (count == 1) {
        showHorseCard(back[0], kReturnCardFlags, nullptr);
    } else {
        pickAndBrowseHorses(count, back.data(), kReturnCardFlags);
    }
}

// One week at the farm: fatigue falls, vitality and condition recover and the weight drifts. When
// the weeks run out the horse returns to training with a next race. Returns 1 only for a returning
// horse of the player.
std::uint32_t restAtFarmStep(std::uint32_t horse) {
    if (!isHorseResting(horse)) return 0;
    reduceHorseFatigue(horse, 5);
    setHorseVitality(horse, std::min(horseVitality(horse) + 10 + randomBelow(6), horseVitalityCap(horse)));
    // Rest brings the condition up to 10 at most; a horse that arrived above 10 is lowered to it.
    setHorseCondition(horse, std::min<std::uint32_t>(horseCondition(horse) + 1 + randomBelow(2), 10));

    const std::int32_t w = weightOf(horse);
    std::int32_t change = 0;
    if (w >= idealOf(horse) + 30) {
        // 30 kg or more above the ideal the change is -4 to 2 kg, so the horse tends to slim;
        // otherwise it gains 2 to 10 kg.
        change = 2 * drawDifference(2, 3);
    } else {
        change = 2 + 2 * draw(5);
    }
    storeWeight(horse, w + change);

    // While weeks remain the horse stays, and the rest of the step waits.
    if (countDownHorseWeeksAtPasture(horse) != 0) return 0;
    setHorseStatus(horse, HorseStatus::InTraining);
    // weeklyAilments counts horses with a layoff reason, so a returned horse must lose its own.
    setHorseLayoffReason(horse, 0);
    if (isPlayersHorse(horse)) {
        const std::uint32_t slot = findOwnHorse(horse);
        // A valid race in entry 1 of the player's plan is followed; only without one is a race
        // chosen for him.
        if (isValidRaceKey(ownHorsePlannedRace(slot, 1))) {
            advanceRacePlan(slot);
        } else {
            chooseNextRace(horse, 4);
            if (raceOfKey(horseNextRace(horse)) == race_id::SpringShield && currentMonth() == 1 && currentWeek() == 0) {
                // In week 0 of month 1 a Spring Shield pick is replaced by a second choice, made
                // with 2 instead of 4.
                chooseNextRace(horse, 2);
            }
        }
        return 1;
    }
    // The race key is compared without its year, so a July Grand Prix run at any age counts.
    const bool autumnTrial = septemberWeek0 && horseLatestResult(horse).withoutYear() == race_key::JulyGrandPrix;
    chooseNextRace(horse, autumnTrial ? 2 : 4);
    return 0;
}

// --- Ailments -------------------------------------------------------------------------------

void weeklyAilments() {
    // The home horses are found once for the count of those laid off and for the rolls: a roll
    // changes only its own horse, never which horses are home horses.
    static std::array<std::uint16_t, kHorseIdCount + 1> home;
    const std::uint32_t homeCount = findHorsesByFlags(kHomeRegionHorses, home.data());
    const std::span<const std::uint16_t> homeHorses(home.data(), homeCount);
    // The home horses are main horses: what is asked of each of them, its layoff reason and its
    // fatigue, is read from its record, not through an accessor called for each.
    const auto laidOff = std::count_if(homeHorses.begin(), homeHorses.end(), [](std::uint32_t horse) {
        assert(isMainHorseId(horse));
        return HorseRecord::LayoffReason::getIn(HorseTable::record(horse)) != 0;
    });
    // With too many home horses already laid off the week passes without any rolls or reports, and
    // the horse of the week is not touched.
    if (static_cast<std::uint32_t>(laidOff) > kLayoffLimit) return;
    notableInjuryKey = 0;
    notableInjuredHorse = kNoHorse;
    reports = AilmentReports{};
    {
        // The horses that keep racing after their trouble plan over the same weeks.
        const CalendarUnchanged calendar;
        for (const std::uint32_t horse : homeHorses) {
            // Read at the horse's turn: the rolls before it changed their own horses only.
            if (HorseRecord::Fatigue::getIn(HorseTable::record(horse)) >= kAilingFatigue) ailmentFilter(horse);
        }
    }
    // Set even when no injury qualified, in which case it receives kNoHorse.
    setHorseOfTheWeek(notableInjuredHorse);
    // The trainers are the sort keys and the other two arrays move with them, so each trainer's
    // reports come one after another.
    MergeSorter<std::uint32_t, std::uint16_t, std::uint16_t>::sort(1, reports.count, compareUnsigned,
                                                                  reports.trainers.data(), reports.horses.data(),
                                                                  reports.kinds.data());
    // The reports are shown from a copy, so nothing that happens during the dialogs can alter the
    // list being walked.
    const AilmentReports sorted = reports;
    for (std::uint32_t i = 0; i < sorted.count; ++i) reportAilment(sorted.horses[i], sorted.kinds[i], sorted.trainers[i]);
}

// Chooses the ailment by vitality, lower bands being graver, and sets its odds and length for
// rollAilment. Returns 1 only if a horse of the player was struck.
std::uint32_t ailmentFilter(std::uint32_t horse) {
    // Full fatigue, which few horses have, is asked first: the tests only read the record.
    const std::uint32_t f = horseFatigue(horse);
    if (f < kAilingFatigue) return 0;
    if (horseStatus(horse) != HorseStatus::InTraining) return 0;
    // Horses of other owners are at risk only in class 6.
    if (!isPlayersHorse(horse) && horseClass(horse) != 6) return 0;
    const std::uint32_t v = horseVitality(horse);
    // At least 1, since fatigue below 30 has already returned.
    const std::uint32_t tired = f - 29;
    std::uint32_t kind = 0;
    std::uint32_t range = 0;
    std::uint32_t threshold = 5;
    std::uint32_t weeks = 0;
    if (v < 45) {
        kind = 0;
        // Here ability sets the odds instead of fatigue: below 70 the range is 13 and the chance 2
        // in 13, at 80 it is 20 and 9 in 20.
        range = horseAbility(horse) < 70 ? 13 : horseAbility(horse) / 4;
        threshold = 10;
        // 24 to 48 weeks in steps of four.
        weeks = 24 + 4 * randomBelow(7);
    } else if (v < 50) {
        kind = 1;
        range = (60 - v) * tired;
        weeks = 12 + 4 * randomBelow(10);
    } else if (v < 60 && horseAge(horse) <= 4) {
        // A horse older than 4 fails this test and falls through to kind 3. At vitality 55 and
        // fatigue 30 the range is 11 for a young horse and 16 for an older one.
        kind = 2;
        range = (66 - v) * tired;
        weeks = 4 + 4 * randomBelow(3);
    } else if (v < 65) {
        kind = 3;
        range = (71 - v) * tired;
        weeks = 4 + 4 * randomBelow(2);
    } else if (v < 70) {
        kind = 4;
        range = (76 - v) * tired;
        weeks = 1 + randomBelow(2);
    } else if (v < 75) {
        kind = 5;
        range = (81 - v) * tired;
        weeks = 1 + randomBelow(2);
    } else if (v < 80) {
        kind = 6;
        range = (86 - v) * tired;
        // At fatigue 30 the range is 7 to 11, so a threshold of 10 can never be exceeded and
        // horses without a graded win are spared.
        threshold = isG1Winner(horse) ? 5 : isGradedWinner(horse) ? 6 : 10;
        weeks = 4;
    } else {
        return 0;
    }
    return rollAilment(horse, kind, range, threshold, weeks) != 0 ? 1 : 0;
}

// Strikes when a draw below oddsRange exceeds the threshold: range 20 with threshold 5 gives 14
// chances in 20. The player's horses are only noted for the report, while others are dealt with
// here. Returns 1 for a struck horse of the player, else 0.
std::uint32_t rollAilment(std::uint32_t horse, std::uint32_t kind, std::uint32_t oddsRange,
                          std::uint32_t threshold, std::uint32_t weeks) {
    if (randomBelow(oddsRange) <= threshold) return 0;
    const bool players = isPlayersHorse(horse);
    if (kind <= 1) {
        const std::uint32_t g1Wins = countHorseResults(horse, countG1Win);
        if (g1Wins > 0) {
            // G1 wins decide first, then youth: two wins at age 4 give 512 + 251 = 763, at age 6
            // only 761, and one win at age 3 gives 508. Limiting the age to 255 keeps it from
            // eating into the wins.
            const std::uint32_t key = g1Wins * 256 + (255 - std::min<std::uint32_t>(horseAge(horse), 255));
            // On an equal key a horse of the player displaces the one found before; otherwise the
            // earlier one stands.
            if (key > notableInjuryKey || (key == notableInjuryKey && players)) {
                notableInjuryKey = key;
                notableInjuredHorse = horse;
            }
        }
    }
    if (players) {
        if (reports.count < reports.horses.size()) {
            reports.horses[reports.count] = static_cast<std::uint16_t>(horse);
            reports.kinds[reports.count] = static_cast<std::uint16_t>(kind);
            reports.trainers[reports.count] = horseTrainer(horse);
            ++reports.count;
        }
        // Kept in the record for reportAilment, which decides whether the horse really goes to the
        // farm.
        setHorseWeeksAtPasture(horse, weeks);
        return 1;
    }
    // Kinds 0 to 2 always mean the farm, kind 3 only under a trainer of specialty 0, and kind 6 by
    // chance for graded winners. In the remaining cases the horse just gets a new next race.
    bool toFarm = kind <= 2;
    if (kind == 3) toFarm = trainerSpecialty(horseTrainer(horse)) == 0;
    if (kind == 6) {
        if (isG1Winner(horse)) {
            toFarm = chancePercent(50) != 0;
        } else if (isGradedWinner(horse)) {
            toFarm = chancePercent(30) != 0;
        }
    }
    if (toFarm) {
        sendHorseToFarm(horse, weeks, kAilmentReason[kind % kAilmentReason.size()]);
    } else {
        chooseNextRace(horse, weeks);
    }
    return 0;
}

// --- The secretary's words --------------------------------------------------------------------

void showSeasonGreeting(std::uint32_t flag) {
    if (optionFlag10() == 0) return;
    char text[512];
    // The year is counted from 0 but shown from 1.
    formatString(text, messageText(msg::WeekGreeting).c_str(), currentYear() % 10000 + 1);
    openMessageWindow(currentSecretaryPortrait(), text, mainWindowHandle());
    waitForClick(mainWindowHandle());
    static constexpr std::array<MessageNumber, 4> kQuarterGreeting = {
        msg::QuarterGreetingWinter, msg::QuarterGreetingSpring, msg::QuarterGreetingSummer, msg::QuarterGreetingAutumn};
    // Three months share a greeting: months 0 to 2 give the first, month 8 the third.
    printMessage(messageText(kQuarterGreeting[(currentMonth() % 12) / 3]).c_str(), ClearFirst::Yes, WaitClick::Yes);
    if (flag == 0) printMessage(messageText(msg::WeekNoRuns).c_str(), ClearFirst::Yes, WaitClick::Yes);
    closeMessageWindow();
}

void remarkOnStoryHorse() {
    // Goes on in one call out of five, and not at all once the attempt is marked as made.
    if (chanceOutOf(1, 5) == 0 || isEventDone(kFlagWeeklyRemarkTried) != 0) return;
    // In this order; the k-th flag's horse is remark horse k of the game state.
    static constexpr std::array<EventId, 4> kRemarkFlags = {kFlagDirtSeriesRemark, kFlagOverseasWinRemark,
                                                            kFlagBigRaceWinRemark, kFlagTopOwnerRemark};
    static constexpr std::array<MessageNumber, 4> kRemarks = {msg::DirtSeriesRemark, msg::OverseasWinRemark,
                                                              msg::BigRaceWinRemark, msg::TopOwnerRemark};
    for (std::uint32_t k = 0; k < kRemarkFlags.size(); ++k) {
        // Only the first flag found set is remarked on; the break below leaves later ones
        // unspoken.
        if (isEventDone(kRemarkFlags[k]) == 0) continue;
        const std::int32_t horse = topicMemoHorse(k);
        // A negative number means no horse, so it is tested before the conversion to unsigned. The
        // remark is shown either way.
        if (horse >= 0 && isValidHorseId(static_cast<std::uint32_t>(horse))) {
            setMessageHorse(static_cast<std::uint32_t>(horse), 0);
        }
        showMessageOnce(currentSecretaryPortrait(), messageText(kRemarks[k]).c_str(), mainWindowHandle());
        break;
    }
    // Marked even when none of the flags was set, so the attempt is used up without a remark.
    setEventDone(kFlagWeeklyRemarkTried, 1);
}

}  // namespace qv
