/*
 * Turns the world's memory blocks into copies of their bytes and compares two such copies record
 * by record, naming what differs by field. One builder function per table lays out the record's
 * fields, and a single list pairs the builders with the blocks. Taking an image walks that list
 * and copies; describing the changes walks it again and meets the copies by index, so both depend
 * on its order. The blocks have to be allocated first, and the same races must be given to both
 * images and to the description.
 */
#include "tests/game/WorldChanges.h"

#include <cstdio>
#include <span>

#include "engine/GlobalBlocks.h"
#include "engine/Random.h"
#include "game/world/GameState.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "tests/support/RecordChanges.h"
#include "world/AbroadHorses.h"
#include "world/BaseHorses.h"
#include "world/HorseRecords.h"
#include "world/OceaniaHorses.h"
#include "world/PublicHorses.h"
#include "world/StableSlots.h"

namespace qv::test {
namespace {

using qvtest::DumpField;
using qvtest::DumpTable;
using qvtest::dumpField;

// The dumped key fields are words.
std::string showRaceKeyValue(std::uint32_t word) {
    // A field's value reaches its formatter as 32 bits, while a race key is made from 16, hence
    // the narrowing.
    return showRaceKey(RaceKey::fromData(static_cast<std::uint16_t>(word)));
}

// The cast reads the low byte as signed, so a stored 0xFF, extracted as 255, prints as -1.
// std::to_string promotes the narrow type to int and so prints a number, not a character.
std::string showSigned8(std::uint32_t value) { return std::to_string(static_cast<std::int8_t>(value)); }
std::string showSigned16(std::uint32_t value) { return std::to_string(static_cast<std::int16_t>(value)); }

std::string showHex(std::uint32_t value) {
    // The 0x, eight digits and the closing null take 11 of the 16 chars, and a 32-bit value cannot
    // need more digits.
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// The values before the fields are the table's name, the record size in bytes and the number of
// the first record. Home horses start at 0, so the number in the dump is the record's index.
DumpTable horseTable() {
    using R = HorseRecord;
    return {"horse", HorseTable::recordSize, 0,
            {dumpField<R::BaseIndex>("BaseIndex"), dumpField<R::NamePart0>("NamePart0"),
             dumpField<R::NamePart1>("NamePart1"), dumpField<R::ClassEarningsStored>("ClassEarningsStored"),
             dumpField<R::PrizeMoneyStored>("PrizeMoneyStored"), dumpField<R::Dam>("Dam"), dumpField<R::Sire>("Sire"),
             dumpField<R::WeeksAtPasture>("WeeksAtPasture"), dumpField<R::Fatigue>("Fatigue"),
             dumpField<R::BodyWeightCode>("BodyWeightCode"), dumpField<R::IdealWeightCode>("IdealWeightCode"),
             dumpField<R::Breeder>("Breeder"), dumpField<R::Class>("Class"),
             dumpField<R::BestGradeOlder>("BestGradeOlder"), dumpField<R::BestGradeAt3>("BestGradeAt3"),
             dumpField<R::LayoffReason>("LayoffReason"), dumpField<R::OriginClass>("OriginClass"),
             dumpField<R::RestFarm>("RestFarm"), dumpField<R::Owner>("Owner"), dumpField<R::Trainer>("Trainer"),
             dumpField<R::Condition>("Condition"), dumpField<R::Status>("Status"), dumpField<R::Build>("Build"),
             dumpField<R::Reserved>("Reserved"), dumpField<R::Retired>("Retired"),
             dumpField<R::NextRace>("NextRace", showRaceKeyValue),
             dumpField<R::LatestResult>("LatestResult", showRaceKeyValue), dumpField<R::AtStud>("AtStud"),
             dumpField<R::ConditionFalling>("ConditionFalling"), dumpField<R::Sex>("Sex"),
             dumpField<R::RaceRight<0>>("RaceRight0"), dumpField<R::RaceRight<1>>("RaceRight1"),
             dumpField<R::RaceRight<2>>("RaceRight2"), dumpField<R::RaceRight<3>>("RaceRight3"),
             dumpField<R::RaceRight<4>>("RaceRight4"), dumpField<R::GrowthAdjustment>("GrowthAdjustment", showSigned8),
             dumpField<R::Jockey>("Jockey"), dumpField<R::Vitality>("Vitality")}};
}

// Numbering starts at 2400, as abroad horses follow the home horses in one run of numbers: record
// 5 of this table is dumped as "foreign horse 2405".
DumpTable abroadHorseTable() {
    using A = AbroadHorseRecord;
    return {"foreign horse", AbroadHorseTable::recordSize, 2400,
            {dumpField<A::BaseIndex>("BaseIndex"), dumpField<A::NamePart0>("NamePart0"),
             dumpField<A::NamePart1>("NamePart1"), dumpField<A::PrizeMoneyStored>("PrizeMoneyStored"),
             dumpField<A::Breeder>("Breeder"), dumpField<A::BodyWeightCode>("BodyWeightCode"),
             dumpField<A::IdealWeightCode>("IdealWeightCode"), dumpField<A::Condition>("Condition"),
             dumpField<A::Fatigue>("Fatigue"), dumpField<A::AtStud>("AtStud"), dumpField<A::Dam>("Dam"),
             dumpField<A::Sire>("Sire"), dumpField<A::Trainer>("Trainer"), dumpField<A::Build>("Build"),
             dumpField<A::Sex>("Sex"), dumpField<A::ConditionFalling>("ConditionFalling"),
             dumpField<A::Owner>("Owner"), dumpField<A::Retired>("Retired"), dumpField<A::BestGrade>("BestGrade"),
             dumpField<A::NextRace>("NextRace", showRaceKeyValue),
             dumpField<A::LatestResult>("LatestResult", showRaceKeyValue),
             dumpField<A::GrowthAdjustment>("GrowthAdjustment", showSigned8), dumpField<A::Jockey>("Jockey")}};
}

// Numbered from 3700, which leaves the four numbers 3700 to 3703 before the next table's start at
// 3704.
DumpTable oceaniaHorseTable() {
    using O = OceaniaHorseRecord;
    return {
        "oceania horse",
        OceaniaHorseTable::recordSize,
        3700,
        {dumpField<O::BaseIndex>("BaseIndex"), dumpField<O::NamePart0>("NamePart0"),
         dumpField<O::NamePart1>("NamePart1"), dumpField<O::IdealWeightCode>("IdealWeightCode"),
         dumpField<O::Sex>("Sex"), dumpField<O::Region>("Region"), dumpField<O::NextRace>("NextRace", showRaceKeyValue),
         dumpField<O::Win<0>>("Win0"), dumpField<O::Win<1>>("Win1"), dumpField<O::Jockey>("Jockey")}};
}

DumpTable publicHorseTable() {
    using P = PublicHorseRecord;
    DumpTable table{"local horse", PublicHorseTable::recordSize, 3704,
                    {dumpField<P::BaseIndex>("BaseIndex"), dumpField<P::NamePart0>("NamePart0"),
                     dumpField<P::NamePart1>("NamePart1"), dumpField<P::IdealWeightCode>("IdealWeightCode"),
                     dumpField<P::Condition>("Condition"), dumpField<P::Region>("Region"),
                     dumpField<P::BodyWeightCode>("BodyWeightCode"), dumpField<P::Sex>("Sex"),
                     dumpField<P::Jockey>("Jockey"), dumpField<P::NextRace>("NextRace", showRaceKeyValue)}};
    // Win<0> serves as the pattern, repeated kPublicWinPositions times and 2 bytes further on each
    // time. The dump then reads Win[0], Win[1] and so on, unlike the Win0 and Win1 of the Oceania
    // table.
    qvtest::addRepeatedField(table.fields, dumpField<P::Win<0>>("Win"), kPublicWinPositions, 2);
    return table;
}

DumpTable baseHorseTable() {
    using B = BaseHorseRecord;
    DumpTable table{
        "base record",
        BaseHorseTable::recordSize,
        0,
        {dumpField<B::Ability>("Ability"), dumpField<B::Speed>("Speed"), dumpField<B::Stamina>("Stamina"),
         dumpField<B::VitalityCapCode>("VitalityCapCode"), dumpField<B::Age>("Age"),
         dumpField<B::BloodLine>("BloodLine"), dumpField<B::CoatColour>("CoatColour"),
         dumpField<B::EarlySpeed>("EarlySpeed"), dumpField<B::GrowthType>("GrowthType"), dumpField<B::Grit>("Grit"),
         dumpField<B::TravelTolerance>("TravelTolerance"), dumpField<B::FinishKick>("FinishKick"),
         dumpField<B::Temperament>("Temperament"), dumpField<B::HeavyTrackAptitude>("HeavyTrackAptitude"),
         dumpField<B::DirtAptitude>("DirtAptitude"), dumpField<B::TurfAptitude>("TurfAptitude"),
         dumpField<B::FaceMarking>("FaceMarking"), dumpField<B::CarriesWeightWell>("CarriesWeightWell")}};
    const DumpField leg = dumpField<B::LegMarking<0>>("LegMarking");
    for (std::uint32_t i = 0; i < 4; ++i) {
        // A fresh copy on each turn, so the shift below counts from the first marking and does not
        // add up from turn to turn.
        DumpField field = leg;
        field.name += std::to_string(i);
        // The four markings share one offset and lie one bit apart: a first mask of 0x01 would
        // give 0x01, 0x02, 0x04 and 0x08. addRepeatedField steps the byte offset instead, so it
        // cannot lay them out.
        field.mask <<= i;
        table.fields.push_back(field);
    }
    return table;
}

DumpTable stableSlotTable() {
    namespace f = stable_slot_fields;
    DumpTable table{"stable slot", StableSlotTable::recordSize, 0,
                    {dumpField<f::Horse>("Horse"), dumpField<f::ConditionPlan>("ConditionPlan"),
                     dumpField<f::Gear1>("Gear1"), dumpField<f::Gear2>("Gear2"), dumpField<f::Gear3>("Gear3"),
                     dumpField<f::Gear4>("Gear4"), dumpField<f::ReservedFlag>("ReservedFlag"),
                     dumpField<f::Gear5>("Gear5"), dumpField<f::CounterA>("CounterA"),
                     dumpField<f::CounterB>("CounterB"), dumpField<f::EntryJockey>("EntryJockey")}};
    for (std::size_t week = 1; week <= kHistoryWeeks; ++week) {
        // Weeks count from 1 and take 2 bytes each: week 1 lies at kHistoryOffset itself, week 3
        // lies 4 bytes on.
        const std::size_t at = f::kHistoryOffset + 2 * (week - 1);
        const std::string name = "History" + std::to_string(week);
        // The history fields are declared relative to one week's word and moved to their week
        // below. They are taken by value because the elements of an initializer list are const.
        for (DumpField field : {dumpField<f::HistoryCondition>(name + "Condition"),
                                dumpField<f::HistoryFatigue>(name + "Fatigue"),
                                dumpField<f::HistoryVitality>(name + "Vitality")}) {
            field.offset += at;
            table.fields.push_back(field);
        }
    }
    // Plan positions are named from 1, and Plan1 is the word at kPlanOffset itself, so Plan3 lies
    // 4 bytes on. The loop adds kRacePlanPositions - 1 words.
    for (std::size_t i = 1; i < kRacePlanPositions; ++i) {
        table.fields.push_back({"Plan" + std::to_string(i), f::kPlanOffset + 2 * (i - 1), 2, 0xFFFF, showRaceKeyValue});
    }
    // The jockey bytes are indexed from 0 and number kRacePlanPositions, one more than the Plan
    // words above.
    qvtest::addRepeatedField(table.fields, {"PlanJockey", f::kPlanJockeyOffset, 1, 0xFF}, kRacePlanPositions, 1);
    return table;
}

DumpTable raceRightTable() {
    // A record is one 16-bit horse number, so the number in the dump is the place's index in the
    // block.
    return {"race right place", 2, 0, {{"Horse", 0, 2, 0xFFFF}}};
}

DumpTable weeklyEntryTable() {
    DumpTable table{"weekly entries slot", kRaceEntryRecordSize, 0, {}};
    qvtest::addRepeatedField(table.fields, {"Horse", 0, 2, 0xFFFF}, kEntrantPositions, 2);
    // The horse words begin at byte 0 and the jockeys at byte 32, which leaves room for 16 horses;
    // a larger kEntrantPositions would make the two ranges overlap.
    qvtest::addRepeatedField(table.fields, {"Jockey", 32, 1, 0xFF}, kEntrantPositions, 1);
    return table;
}

DumpTable gameStateTable() {
    using L = GameStateLayout;
    using D = DateWord;
    // The closing false marks a table of one record: its lines begin with "game state" and carry
    // no record number. The single fields are listed here, the repeated ones are appended below.
    DumpTable table{"game state", GameStateRecord::kSize, 0,
                    {dumpField<L::YearCounter>("YearCounter"), dumpField<D::Month>("Month"), dumpField<D::Week>("Week"),
                     dumpField<D::Phase>("Phase"), dumpField<D::MusicOn>("MusicOn"), dumpField<D::SoundOn>("SoundOn"),
                     dumpField<D::SeasonGreetings>("SeasonGreetings"), dumpField<D::RaceProgramWindow>("RaceProgramWindow"),
                     dumpField<D::RaceProgramMode>("RaceProgramMode"),
                     dumpField<D::RaceProgramFlags>("RaceProgramFlags"), dumpField<D::GameOver>("GameOver"),
                     dumpField<D::ResumedThisWeek>("ResumedThisWeek"), dumpField<D::RaceDayView>("RaceDayView"),
                     dumpField<D::RaceScheduleMode>("RaceScheduleMode"), dumpField<D::RaceReports>("RaceReports"),
                     dumpField<L::SavedSeed>("SavedSeed", showHex), dumpField<L::EventFoal>("EventFoal"),
                     dumpField<L::HorseOfTheWeek>("HorseOfTheWeek"),
                     dumpField<L::GrandPrixWinnerOwner>("GrandPrixWinnerOwner"),
                     dumpField<L::RecordEarnings>("RecordEarnings")},
                    false};
    using T = TrackConditionGrid;
    for (std::uint32_t day = 0; day < T::kDays; ++day) {
        for (std::uint32_t group = 0; group < T::kGroups; ++group) {
            const std::string cell = "Track d" + std::to_string(day) + " g" + std::to_string(group) + " ";
            for (DumpField field : {dumpField<T::Weather>(cell + "Weather"), dumpField<T::Extra>(cell + "Extra"),
                                    dumpField<T::TurfGoing>(cell + "TurfGoing"),
                                    dumpField<T::DirtGoing>(cell + "DirtGoing")}) {
                // A day spans 16 bytes and a group steps by one: day 1, group 3 is byte 19 of the
                // grid. More than 16 groups would run into the next day's bytes.
                field.offset += L::kTrackGrid + 16 * day + group;
                table.fields.push_back(field);
            }
        }
    }
    // The set is cut into 4-byte words and shown in hex, where single bits are easier to find. If
    // its size were no multiple of 4, the bytes left over would have no name here and would show
    // as raw bytes.
    for (std::size_t i = 0; i < L::kEventDoneSetSize / 4; ++i) {
        table.fields.push_back({"EventDone" + std::to_string(i), L::kEventDoneSet + 4 * i, 4, 0xFFFFFFFFu, showHex});
    }
    // Shown as signed, so 0xFFFF reads as -1 and not as 65535.
    qvtest::addRepeatedField(table.fields, {"TopicId", L::kTopicIds, 2, 0xFFFF, showSigned16}, L::kTopicIdCount, 2);
    qvtest::addRepeatedField(table.fields, {"TopicMemo", L::kTopicMemo, 2, 0xFFFF, showSigned16}, L::kTopicMemoCount,
                             2);
    return table;
}

// The dump's tables and the blocks they are taken from, in one order.
struct Source {
    // A function and not a finished table: listing the sources builds no field lists, and
    // describeWorldChanges calls it when it needs the layout.
    DumpTable (*table)();
    // Null for the game state, whose bytes takeWorldImage reads through gameState(); the size
    // below is then required.
    const MemoryBlock* block;
    std::size_t size;  // 0: the block's own size
};

// Built on first use and kept. It holds the blocks' addresses, not their data pointers, so a block
// freed and allocated again between tests is read where it lies at that time. A row's position is
// its index in WorldImage::tables.
const std::vector<Source>& sources() {
    static const std::vector<Source> all = {
        {gameStateTable, nullptr, GameStateRecord::kSize},
        {horseTable, &HorseMem, 0},
        {abroadHorseTable, &AbroadHorseMem, 0},
        {oceaniaHorseTable, &OceaniaHorseMem, 0},
        {publicHorseTable, &PublicHorseMem, 0},
        {baseHorseTable, &BaseHorseMem, 0},
        {stableSlotTable, &UserHorseMem, 0},
        {raceRightTable, &RaceRightMem, 0},
        {weeklyEntryTable, &RaceEntryMem, 0},
    };
    return all;
}

}  // namespace

std::string showRaceKey(RaceKey k) {
    // The two special keys are tested first, since the printing below would show them as if they
    // were places in the calendar.
    if (k == kNoRaceKey) return "none";
    if (k == kPastureRestKey) return "rest";
    // For example, 0x4AEE holds month 4, week 2, day 1, number 3, area 5 and year 6 and prints as
    // "m4 w2 d1 a5 n3 y6". The area is printed before the number although it lies in lower bits.
    return "m" + std::to_string(RaceKeyMonthBits::get(k)) + " w" + std::to_string(RaceKeyWeekBits::get(k)) + " d" +
           std::to_string(RaceKeyDayBit::get(k)) + " a" + std::to_string(RaceKeyAreaBits::get(k)) + " n" +
           std::to_string(RaceKeyNumberBits::get(k)) + " y" + std::to_string(RaceKeyYearBits::get(k));
}

WorldImage takeWorldImage(const std::vector<RaceKey>& races) {
    WorldImage image;
    for (const Source& source : sources()) {
        const std::uint8_t* bytes = source.block != nullptr ? source.block->data() : gameState().bytes;
        const std::size_t size = source.block != nullptr ? source.block->size() : source.size;
        // Copies the bytes, so the image keeps its state while the game goes on writing to the
        // block.
        image.tables.emplace_back(bytes, bytes + size);
    }
    image.seed = randomSeed();
    // The counts are asked for now and stored in the order of the races given. The image does not
    // keep the keys themselves.
    for (const RaceKey key : races) image.plannedEntrants.push_back(plannedEntrantCount(key));
    return image;
}

std::string describeWorldChanges(const WorldImage& before, const WorldImage& after,
                                 const std::vector<RaceKey>& races) {
    std::string out;
    // Stops at the shortest of the three lists, so an image left empty adds no table lines instead
    // of being indexed past its end.
    for (std::size_t i = 0; i < sources().size() && i < before.tables.size() && i < after.tables.size(); ++i) {
        qvtest::describeRecordChanges(sources()[i].table(), before.tables[i], after.tables[i], out);
    }
    if (before.seed != after.seed) out += "random seed: " + showHex(before.seed) + " -> " + showHex(after.seed) + "\n";
    // Keys and counts are joined by index alone. Races given in another order than for the images
    // would put a count under the wrong key.
    for (std::size_t i = 0; i < races.size() && i < before.plannedEntrants.size() && i < after.plannedEntrants.size();
         ++i) {
        if (before.plannedEntrants[i] == after.plannedEntrants[i]) continue;
        out += "planned entrants of " + showRaceKey(races[i]) + ": " + std::to_string(before.plannedEntrants[i]) +
               " -> " + std::to_string(after.plannedEntrants[i]) + "\n";
    }
    return out;
}

}  // namespace qv::test
