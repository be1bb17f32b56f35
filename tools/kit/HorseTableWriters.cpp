/*
 * Builds complete horse table images in memory from short lists of fixtures. Each public function
 * gives buildHorseTableImage a table type, a lambda that takes the record number out of a fixture,
 * and the writer for one record's fields. The builder fills the table with defaults first and then
 * runs the same writer again over the described records, so the writers rely on a record that
 * already holds sound values. Fields are set through horsePut, which skips a value out of range,
 * or putSigned, which clamps it.
 */
#include "tools/kit/HorseTableWriters.h"

#include "world/HorseRecords.h"

namespace kit {

namespace {

// No bounds check here: the caller keeps index at or below Table::count. The pointer goes straight
// into the vector's storage, so the image must not be resized while it is in use.
template <class Table>
std::uint8_t* horseRecordIn(std::vector<std::uint8_t>& image, std::uint32_t index) {
    return image.data() + static_cast<std::size_t>(index) * Table::recordSize;
}

// The column's field, when the value lies in the range its setter accepts.
template <class Col>
void horsePut(std::uint8_t* record, std::uint32_t value) {
    // A refused value leaves the field as it stands, which in the second pass is normally the
    // default from the first. The test is on the full 32 bits, before the cast narrows the value:
    // cast first, 65536 would turn into 0 in a 16-bit word and could pass.
    if (value < Col::low || value > Col::high) return;
    Col::Field::set(record, static_cast<typename Col::Word>(value));
}

// Unlike horsePut, this pulls an outlying value to the nearest limit, so 150 is stored as 100. The
// cast keeps the low eight bits, so a negative number is stored in two's complement: -5 as 251,
// -100 as 156.
template <class F>
void putSigned(std::uint8_t* record, std::int32_t value) {
    const std::int32_t clamped = value < -100 ? -100 : (value > 100 ? 100 : value);
    F::set(record, static_cast<std::uint8_t>(clamped));
}

// Every record, the spare included, gets the default fixture; then the described ones.
template <class Table, class Fixture, class Key, class Write>
std::vector<std::uint8_t> buildHorseTableImage(const std::vector<Fixture>& fixtures, Key key, Write write) {
    // The block must have room for Table::count + 1 records, as the loop below also writes the one
    // at index count. Bytes that no writer sets stay 0.
    std::vector<std::uint8_t> image(Table::blockSize, 0);
    const Fixture defaults{};
    // This pass has to come before the described records, since a value that horsePut refuses
    // there falls back on what was written here.
    for (std::uint32_t i = 0; i <= Table::count; ++i) write(horseRecordIn<Table>(image, i), defaults);
    for (const Fixture& fixture : fixtures) {
        const std::uint32_t index = key(fixture);
        // The bound is strict, so a fixture can't reach the spare record at index count. When two
        // fixtures share an index the later one is written over the earlier, field by field, and a
        // value refused in the later one leaves the earlier one's in place.
        if (index < Table::count) write(horseRecordIn<Table>(image, index), fixture);
    }
    return image;
}

// The fixture's id isn't stored; it only chose which record r points to. Flags are passed as 1 or
// 0 because horsePut takes a number.
void writeHorse(std::uint8_t* r, const HorseFixture& h) {
    using namespace qv;
    using R = HorseRecord;
    horsePut<R::BaseIndex>(r, h.baseHorse);
    horsePut<R::NamePart0>(r, h.name[0]);
    horsePut<R::NamePart1>(r, h.name[1]);
    horsePut<R::ClassEarningsStored>(r, h.classEarningsStored);
    horsePut<R::PrizeMoneyStored>(r, h.prizeMoneyStored);
    horsePut<R::Dam>(r, h.dam);
    horsePut<R::Sire>(r, h.sire);
    horsePut<R::WeeksAtPasture>(r, h.weeksAtPasture);
    horsePut<R::Fatigue>(r, h.fatigue);
    horsePut<R::BodyWeightCode>(r, h.bodyWeightCode);
    horsePut<R::IdealWeightCode>(r, h.idealWeightCode);
    horsePut<R::Breeder>(r, h.breeder);
    horsePut<R::Class>(r, h.horseClass);
    horsePut<R::BestGradeOlder>(r, h.bestGradeOlder);
    horsePut<R::BestGradeAt3>(r, h.bestGradeAt3);
    horsePut<R::LayoffReason>(r, h.layoffReason);
    horsePut<R::OriginClass>(r, h.originClass);
    horsePut<R::RestFarm>(r, h.restFarm);
    horsePut<R::Owner>(r, h.owner);
    horsePut<R::Trainer>(r, h.trainer);
    horsePut<R::Condition>(r, h.condition);
    horsePut<R::Status>(r, h.status);
    horsePut<R::Build>(r, h.build);
    horsePut<R::Retired>(r, h.retired ? 1 : 0);
    horsePut<R::NextRace>(r, h.nextRace);
    horsePut<R::LatestResult>(r, h.latestResult);
    horsePut<R::AtStud>(r, h.atStud ? 1 : 0);
    horsePut<R::ConditionFalling>(r, h.conditionFalling ? 1 : 0);
    horsePut<R::Sex>(r, h.sex);
    // The adjustment can be negative, so it can't go through horsePut: its unsigned parameter
    // would receive -5 as 4294967291.
    putSigned<R::GrowthAdjustment>(r, h.growthAdjustment);
    horsePut<R::Jockey>(r, h.jockey);
    horsePut<R::Vitality>(r, h.vitality);
}

void writeBaseHorse(std::uint8_t* r, const BaseHorseFixture& b) {
    using namespace qv;
    using R = BaseHorseRecord;
    horsePut<R::Ability>(r, b.ability);
    horsePut<R::Speed>(r, b.speed);
    horsePut<R::Stamina>(r, b.stamina);
    horsePut<R::VitalityCapCode>(r, b.vitalityCapCode);
    horsePut<R::Age>(r, b.age);
    horsePut<R::BloodLine>(r, b.bloodLine);
    horsePut<R::CoatColour>(r, b.coatColour);
    horsePut<R::EarlySpeed>(r, b.earlySpeed);
    horsePut<R::GrowthType>(r, b.growthType);
    horsePut<R::Grit>(r, b.grit);
    horsePut<R::TravelTolerance>(r, b.travelTolerance);
    horsePut<R::FinishKick>(r, b.finishKick);
    horsePut<R::Temperament>(r, b.temperament);
    horsePut<R::HeavyTrackAptitude>(r, b.heavyTrackAptitude);
    horsePut<R::DirtAptitude>(r, b.dirtAptitude);
    horsePut<R::TurfAptitude>(r, b.turfAptitude);
    horsePut<R::FaceMarking>(r, b.faceMarking);
    // The marking's index is a template argument and must be a compile-time constant, so the four
    // legs are written out instead of looped over.
    horsePut<R::LegMarking<0>>(r, b.legMarkings[0] ? 1 : 0);
    horsePut<R::LegMarking<1>>(r, b.legMarkings[1] ? 1 : 0);
    horsePut<R::LegMarking<2>>(r, b.legMarkings[2] ? 1 : 0);
    horsePut<R::LegMarking<3>>(r, b.legMarkings[3] ? 1 : 0);
    horsePut<R::CarriesWeightWell>(r, b.carriesWeightWell ? 1 : 0);
}

void writeAbroadHorse(std::uint8_t* r, const AbroadHorseFixture& a) {
    using namespace qv;
    using R = AbroadHorseRecord;
    horsePut<R::BaseIndex>(r, a.baseHorse);
    horsePut<R::NamePart0>(r, a.name[0]);
    horsePut<R::NamePart1>(r, a.name[1]);
    horsePut<R::PrizeMoneyStored>(r, a.prizeMoneyStored);
    horsePut<R::Breeder>(r, a.breeder);
    horsePut<R::BodyWeightCode>(r, a.bodyWeightCode);
    horsePut<R::IdealWeightCode>(r, a.idealWeightCode);
    horsePut<R::Condition>(r, a.condition);
    horsePut<R::Fatigue>(r, a.fatigue);
    horsePut<R::AtStud>(r, a.atStud ? 1 : 0);
    horsePut<R::Dam>(r, a.dam);
    horsePut<R::Sire>(r, a.sire);
    horsePut<R::Trainer>(r, a.trainer);
    horsePut<R::Build>(r, a.build);
    horsePut<R::Sex>(r, a.sex);
    horsePut<R::ConditionFalling>(r, a.conditionFalling ? 1 : 0);
    horsePut<R::Owner>(r, a.owner);
    horsePut<R::Retired>(r, a.retired ? 1 : 0);
    horsePut<R::BestGrade>(r, a.bestGrade);
    horsePut<R::NextRace>(r, a.nextRace);
    horsePut<R::LatestResult>(r, a.latestResult);
    putSigned<R::GrowthAdjustment>(r, a.growthAdjustment);
    horsePut<R::Jockey>(r, a.jockey);
}

void writeOceaniaHorse(std::uint8_t* r, const OceaniaHorseFixture& o) {
    using namespace qv;
    using R = OceaniaHorseRecord;
    horsePut<R::BaseIndex>(r, o.baseHorse);
    horsePut<R::NamePart0>(r, o.name[0]);
    horsePut<R::NamePart1>(r, o.name[1]);
    horsePut<R::IdealWeightCode>(r, o.idealWeightCode);
    horsePut<R::Sex>(r, o.sex);
    // The record holds the region as an offset from 6, so 6 is stored as 0 and 7 as 1. The test
    // comes before the subtraction because the type is unsigned: region 5 would wrap to
    // 4294967295. Another region leaves the field untouched.
    if (o.region == 6 || o.region == 7) horsePut<R::Region>(r, o.region - 6);
    horsePut<R::NextRace>(r, o.nextRace);
    horsePut<R::Win<0>>(r, o.wins[0]);
    horsePut<R::Win<1>>(r, o.wins[1]);
    horsePut<R::Jockey>(r, o.jockey);
}

void writePublicHorse(std::uint8_t* r, const PublicHorseFixture& p) {
    using namespace qv;
    using R = PublicHorseRecord;
    horsePut<R::BaseIndex>(r, p.baseHorse);
    horsePut<R::NamePart0>(r, p.name[0]);
    horsePut<R::NamePart1>(r, p.name[1]);
    horsePut<R::IdealWeightCode>(r, p.idealWeightCode);
    horsePut<R::Condition>(r, p.condition);
    // Same scheme as for Oceania with a base of 8: regions 8 to 21 are stored as 0 to 13.
    if (p.region >= 8 && p.region <= 21) horsePut<R::Region>(r, p.region - 8);
    horsePut<R::BodyWeightCode>(r, p.bodyWeightCode);
    horsePut<R::Sex>(r, p.sex);
    horsePut<R::Jockey>(r, p.jockey);
    horsePut<R::NextRace>(r, p.nextRace);
    horsePut<R::Win<0>>(r, p.wins[0]);
    horsePut<R::Win<1>>(r, p.wins[1]);
    horsePut<R::Win<2>>(r, p.wins[2]);
    horsePut<R::Win<3>>(r, p.wins[3]);
    horsePut<R::Win<4>>(r, p.wins[4]);
}

}  // namespace

// An empty list is valid and gives a table of default records. Only the table type is spelled out
// in the call; the fixture, key and writer types are deduced from the arguments.
std::vector<std::uint8_t> horseFileImage(const std::vector<HorseFixture>& horses) {
    using namespace qv;
    return buildHorseTableImage<HorseTable>(
        horses, [](const HorseFixture& h) { return h.id; }, writeHorse);
}

std::vector<std::uint8_t> baseHorseFileImage(const std::vector<BaseHorseFixture>& horses) {
    using namespace qv;
    return buildHorseTableImage<BaseHorseTable>(
        horses, [](const BaseHorseFixture& b) { return b.index; }, writeBaseHorse);
}

std::vector<std::uint8_t> abroadHorseFileImage(const std::vector<AbroadHorseFixture>& horses) {
    using namespace qv;
    return buildHorseTableImage<AbroadHorseTable>(
        horses, [](const AbroadHorseFixture& a) { return a.index; }, writeAbroadHorse);
}

std::vector<std::uint8_t> oceaniaHorseFileImage(const std::vector<OceaniaHorseFixture>& horses) {
    using namespace qv;
    return buildHorseTableImage<OceaniaHorseTable>(
        horses, [](const OceaniaHorseFixture& o) { return o.index; }, writeOceaniaHorse);
}

std::vector<std::uint8_t> publicHorseFileImage(const std::vector<PublicHorseFixture>& horses) {
    using namespace qv;
    return buildHorseTableImage<PublicHorseTable>(
        horses, [](const PublicHorseFixture& p) { return p.index; }, writePublicHorse);
}
}  // namespace kit
