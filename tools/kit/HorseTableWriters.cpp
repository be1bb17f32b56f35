#include "tools/kit/HorseTableWriters.h"

#include "world/HorseRecords.h"

namespace kit {

namespace {

using namespace qv;

template <class Table>
std::uint8_t* recordIn(std::vector<std::uint8_t>& image, std::uint32_t index) {
    return image.data() + static_cast<std::size_t>(index) * Table::recordSize;
}

// The column's field, when the value lies in the range its setter accepts.
template <class Col>
void put(std::uint8_t* record, std::uint32_t value) {
    if (value < Col::low || value > Col::high) return;
    Col::Field::set(record, static_cast<typename Col::Word>(value));
}

template <class F>
void putSigned(std::uint8_t* record, std::int32_t value) {
    const std::int32_t clamped = value < -100 ? -100 : (value > 100 ? 100 : value);
    F::set(record, static_cast<std::uint8_t>(clamped));
}

// Every record, the spare included, gets the default fixture; then the described ones.
template <class Table, class Fixture, class Key, class Write>
std::vector<std::uint8_t> buildImage(const std::vector<Fixture>& fixtures, Key key, Write write) {
    std::vector<std::uint8_t> image(Table::blockSize, 0);
    const Fixture defaults{};
    for (std::uint32_t i = 0; i <= Table::count; ++i) write(recordIn<Table>(image, i), defaults);
    for (const Fixture& fixture : fixtures) {
        const std::uint32_t index = key(fixture);
        if (index < Table::count) write(recordIn<Table>(image, index), fixture);
    }
    return image;
}

void writeHorse(std::uint8_t* r, const HorseFixture& h) {
    using R = HorseRecord;
    put<R::BaseIndex>(r, h.baseHorse);
    put<R::NamePart0>(r, h.name[0]);
    put<R::NamePart1>(r, h.name[1]);
    put<R::ClassEarningsStored>(r, h.classEarningsStored);
    put<R::PrizeMoneyStored>(r, h.prizeMoneyStored);
    put<R::Dam>(r, h.dam);
    put<R::Sire>(r, h.sire);
    put<R::WeeksAtPasture>(r, h.weeksAtPasture);
    put<R::Fatigue>(r, h.fatigue);
    put<R::BodyWeightCode>(r, h.bodyWeightCode);
    put<R::IdealWeightCode>(r, h.idealWeightCode);
    put<R::Breeder>(r, h.breeder);
    put<R::Class>(r, h.horseClass);
    put<R::BestGradeOlder>(r, h.bestGradeOlder);
    put<R::BestGradeAt3>(r, h.bestGradeAt3);
    put<R::LayoffReason>(r, h.layoffReason);
    put<R::OriginClass>(r, h.originClass);
    put<R::RestFarm>(r, h.restFarm);
    put<R::Owner>(r, h.owner);
    put<R::Trainer>(r, h.trainer);
    put<R::Condition>(r, h.condition);
    put<R::Status>(r, h.status);
    put<R::Build>(r, h.build);
    put<R::Retired>(r, h.retired ? 1 : 0);
    put<R::NextRace>(r, h.nextRace);
    put<R::LatestResult>(r, h.latestResult);
    put<R::AtStud>(r, h.atStud ? 1 : 0);
    put<R::ConditionFalling>(r, h.conditionFalling ? 1 : 0);
    put<R::Sex>(r, h.sex);
    putSigned<R::GrowthAdjustment>(r, h.growthAdjustment);
    put<R::Jockey>(r, h.jockey);
    put<R::Vitality>(r, h.vitality);
}

void writeBaseHorse(std::uint8_t* r, const BaseHorseFixture& b) {
    using R = BaseHorseRecord;
    put<R::Ability>(r, b.ability);
    put<R::Speed>(r, b.speed);
    put<R::Stamina>(r, b.stamina);
    put<R::VitalityCapCode>(r, b.vitalityCapCode);
    put<R::Age>(r, b.age);
    put<R::BloodLine>(r, b.bloodLine);
    put<R::CoatColour>(r, b.coatColour);
    put<R::EarlySpeed>(r, b.earlySpeed);
    put<R::GrowthType>(r, b.growthType);
    put<R::TraitA>(r, b.traitA);
    put<R::TravelTolerance>(r, b.travelTolerance);
    put<R::FinishKick>(r, b.finishKick);
    put<R::Temperament>(r, b.temperament);
    put<R::HeavyTrackAptitude>(r, b.heavyTrackAptitude);
    put<R::DirtAptitude>(r, b.dirtAptitude);
    put<R::TurfAptitude>(r, b.turfAptitude);
    put<R::FaceMarking>(r, b.faceMarking);
    put<R::LegMarking<0>>(r, b.legMarkings[0] ? 1 : 0);
    put<R::LegMarking<1>>(r, b.legMarkings[1] ? 1 : 0);
    put<R::LegMarking<2>>(r, b.legMarkings[2] ? 1 : 0);
    put<R::LegMarking<3>>(r, b.legMarkings[3] ? 1 : 0);
    put<R::CarriesWeightWell>(r, b.carriesWeightWell ? 1 : 0);
}

void writeAbroadHorse(std::uint8_t* r, const AbroadHorseFixture& a) {
    using R = AbroadHorseRecord;
    put<R::BaseIndex>(r, a.baseHorse);
    put<R::NamePart0>(r, a.name[0]);
    put<R::NamePart1>(r, a.name[1]);
    put<R::PrizeMoneyStored>(r, a.prizeMoneyStored);
    put<R::Breeder>(r, a.breeder);
    put<R::BodyWeightCode>(r, a.bodyWeightCode);
    put<R::IdealWeightCode>(r, a.idealWeightCode);
    put<R::Condition>(r, a.condition);
    put<R::Fatigue>(r, a.fatigue);
    put<R::AtStud>(r, a.atStud ? 1 : 0);
    put<R::Dam>(r, a.dam);
    put<R::Sire>(r, a.sire);
    put<R::Trainer>(r, a.trainer);
    put<R::Build>(r, a.build);
    put<R::Sex>(r, a.sex);
    put<R::ConditionFalling>(r, a.conditionFalling ? 1 : 0);
    put<R::Owner>(r, a.owner);
    put<R::Retired>(r, a.retired ? 1 : 0);
    put<R::BestGrade>(r, a.bestGrade);
    put<R::NextRace>(r, a.nextRace);
    put<R::LatestResult>(r, a.latestResult);
    putSigned<R::GrowthAdjustment>(r, a.growthAdjustment);
    put<R::Jockey>(r, a.jockey);
}

void writeOceaniaHorse(std::uint8_t* r, const OceaniaHorseFixture& o) {
    using R = OceaniaHorseRecord;
    put<R::BaseIndex>(r, o.baseHorse);
    put<R::NamePart0>(r, o.name[0]);
    put<R::NamePart1>(r, o.name[1]);
    put<R::IdealWeightCode>(r, o.idealWeightCode);
    put<R::Sex>(r, o.sex);
    if (o.region == 6 || o.region == 7) put<R::Region>(r, o.region - 6);
    put<R::NextRace>(r, o.nextRace);
    put<R::Win0>(r, o.wins[0]);
    put<R::Win1>(r, o.wins[1]);
    put<R::Jockey>(r, o.jockey);
}

void writePublicHorse(std::uint8_t* r, const PublicHorseFixture& p) {
    using R = PublicHorseRecord;
    put<R::BaseIndex>(r, p.baseHorse);
    put<R::NamePart0>(r, p.name[0]);
    put<R::NamePart1>(r, p.name[1]);
    put<R::IdealWeightCode>(r, p.idealWeightCode);
    put<R::Condition>(r, p.condition);
    if (p.region >= 8 && p.region <= 21) put<R::Region>(r, p.region - 8);
    put<R::BodyWeightCode>(r, p.bodyWeightCode);
    put<R::Sex>(r, p.sex);
    put<R::Jockey>(r, p.jockey);
    put<R::NextRace>(r, p.nextRace);
    put<R::Win<0>>(r, p.wins[0]);
    put<R::Win<1>>(r, p.wins[1]);
    put<R::Win<2>>(r, p.wins[2]);
    put<R::Win<3>>(r, p.wins[3]);
    put<R::Win<4>>(r, p.wins[4]);
}

}  // namespace

std::vector<std::uint8_t> horseFileImage(const std::vector<HorseFixture>& horses) {
    return buildImage<HorseTable>(
        horses, [](const HorseFixture& h) { return h.id; }, writeHorse);
}

std::vector<std::uint8_t> baseHorseFileImage(const std::vector<BaseHorseFixture>& horses) {
    return buildImage<BaseHorseTable>(
        horses, [](const BaseHorseFixture& b) { return b.index; }, writeBaseHorse);
}

std::vector<std::uint8_t> abroadHorseFileImage(const std::vector<AbroadHorseFixture>& horses) {
    return buildImage<AbroadHorseTable>(
        horses, [](const AbroadHorseFixture& a) { return a.index; }, writeAbroadHorse);
}

std::vector<std::uint8_t> oceaniaHorseFileImage(const std::vector<OceaniaHorseFixture>& horses) {
    return buildImage<OceaniaHorseTable>(
        horses, [](const OceaniaHorseFixture& o) { return o.index; }, writeOceaniaHorse);
}

std::vector<std::uint8_t> publicHorseFileImage(const std::vector<PublicHorseFixture>& horses) {
    return buildImage<PublicHorseTable>(
        horses, [](const PublicHorseFixture& p) { return p.index; }, writePublicHorse);
}
}  // namespace kit
