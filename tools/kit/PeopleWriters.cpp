/*
 * Turns lists of fixtures into the byte images of the people tables. Each public function passes
 * its table's sizes, a function that picks the record index and a record writer to
 * buildPeopleImage, which writes defaults into every record and then the given fixtures over them.
 * The writers store values through peoplePut or putField, and both silently drop a value that does
 * not fit. A dropped value therefore shows up as the default left in the record, not as an error.
 */
#include "tools/kit/PeopleWriters.h"

#include <utility>

#include "world/Breeders.h"
#include "world/ExtraJockeys.h"
#include "world/FriendsAndSecretaries.h"
#include "world/Jockeys.h"
#include "world/Owners.h"
#include "world/Trainers.h"

namespace kit {

namespace {

// The column's field, when the value lies in the range its setter accepts.
template <class Col>
void peoplePut(std::uint8_t* record, std::uint32_t value) {
    // A rejected value leaves the bits as they were: zero during the default pass, the earlier
    // written value afterwards. A negative number arrives here as a huge unsigned one, -1 as
    // 4294967295, and is dropped by any column whose high is below that.
    if (value < Col::low || value > Col::high) return;
    Col::Field::set(record, static_cast<typename Col::Word>(value));
}

// A field without a setter of its own: any value its bits hold.
template <class F>
void putField(std::uint8_t* record, std::uint32_t value) {
    using namespace qv;
    // No lower bound is needed, since the value is unsigned. Testing before the cast matters: a
    // value too wide for the field would otherwise lose its upper bits and be stored as a
    // different number.
    if (value > fieldMax<F>) return;
    F::set(record, static_cast<typename F::WordType>(value));
}

// Every record, the spare included when the table has one, gets the default fixture; then the
// described ones.
template <class Fixture, class Key, class Write>
std::vector<std::uint8_t> buildPeopleImage(std::uint32_t records, std::uint32_t recordSize, std::uint32_t count,
                                           const std::vector<Fixture>& fixtures, Key key, Write write) {
    // The cast comes before the multiplication so that the size is computed in size_t. Starting
    // from zeros means that bits no writer touches stay 0.
    std::vector<std::uint8_t> image(static_cast<std::size_t>(records) * recordSize, 0);
    const Fixture defaults{};
    // This runs over records, not count, so a spare record at the end holds defaults too rather
    // than bare zeros.
    for (std::uint32_t i = 0; i < records; ++i) write(image.data() + i * recordSize, defaults);
    // Fixtures are applied in list order without clearing the record first. If two have the same
    // index, the later one wins, except where one of its values is dropped; there the earlier
    // fixture's value remains.
    for (const Fixture& fixture : fixtures) {
        const std::uint32_t index = key(fixture);
        // An index of count or more is ignored. With count + 1 records, the spare at index count
        // can therefore never be described by a fixture.
        if (index < count) write(image.data() + index * recordSize, fixture);
    }
    return image;
}

// Calls f once for each index, from 0 upwards. The index is passed as an integral_constant, so its
// value is part of the type and a generic lambda can use its parameter as a template argument, as
// in Placings<p>, which a plain loop variable could not do.
template <std::size_t... I, class F>
void forEach(std::index_sequence<I...>, F f) {
    using namespace qv;
    (f(std::integral_constant<std::size_t, I>{}), ...);
}

// Fills one jockey record; r must point to the record's first byte. Names go through putField and
// are limited only by their bit width, while the other values must lie in the range of their
// column.
void writeJockey(std::uint8_t* r, const JockeyFixture& j) {
    using namespace qv;
    namespace f = jockey_fields;
    namespace c = jockey_columns;
    putField<f::FamilyName>(r, j.familyName);
    putField<f::GivenName>(r, j.givenName);
    forEach(std::make_index_sequence<4>{}, [&](auto p) { peoplePut<c::Placings<p>>(r, j.placings[p]); });
    peoplePut<c::Prize>(r, j.prize);
    peoplePut<c::CareerWins>(r, j.careerWins);
    peoplePut<c::CareerG1Wins>(r, j.careerG1Wins);
    peoplePut<c::Friendship>(r, j.friendship);
    peoplePut<c::AgeField>(r, j.ageField);
    peoplePut<c::Prestige>(r, j.prestige);
    forEach(std::make_index_sequence<3>{}, [&](auto d) { peoplePut<c::Booking<d>>(r, j.bookings[d]); });
    // These columns have separate names instead of an index parameter, so forEach cannot reach
    // them and each is written out. The names count from 1 and the array from 0.
    peoplePut<c::RidingSkill1>(r, j.ridingSkills[0]);
    peoplePut<c::RidingSkill2>(r, j.ridingSkills[1]);
    peoplePut<c::RidingSkill3>(r, j.ridingSkills[2]);
    peoplePut<c::Region>(r, j.region);
    peoplePut<c::Retired>(r, j.retired ? 1 : 0);
    // Talents are numbered from 1 but stored from 0: t = 0 writes Talent<1> and t = 4 writes
    // Talent<5>.
    forEach(std::make_index_sequence<5>{}, [&](auto t) { peoplePut<c::Talent<t + 1>>(r, j.talents[t] ? 1 : 0); });
    peoplePut<c::Face>(r, j.face);
    peoplePut<c::SortKey>(r, j.sortKey);
    peoplePut<c::Initial>(r, j.showInitial ? 1 : 0);
    peoplePut<c::WinMilestone>(r, j.winMilestone ? 1 : 0);
    // The order front, middle, rear is fixed by position, both for the grades here and for the
    // skills below. Swapping entries in a fixture moves the values to another running position
    // without any error.
    peoplePut<c::FrontGrade>(r, j.grades[0]);
    peoplePut<c::MiddleGrade>(r, j.grades[1]);
    peoplePut<c::RearGrade>(r, j.grades[2]);
    peoplePut<c::Pose>(r, j.pose ? 1 : 0);
    peoplePut<c::Sex>(r, j.sex);
    peoplePut<c::FrontSkill>(r, j.skills[0]);
    peoplePut<c::MiddleSkill>(r, j.skills[1]);
    peoplePut<c::RearSkill>(r, j.skills[2]);
}

// Follows writeJockey for the shared values, but with this table's own columns; it has no talents,
// riding skills or career totals to write.
void writeExtraJockey(std::uint8_t* r, const ExtraJockeyFixture& j) {
    using namespace qv;
    namespace f = extra_jockey_fields;
    namespace c = extra_jockey_columns;
    putField<f::FamilyName>(r, j.familyName);
    putField<f::GivenName>(r, j.givenName);
    forEach(std::make_index_sequence<4>{}, [&](auto p) { peoplePut<c::Placings<p>>(r, j.placings[p]); });
    peoplePut<c::Prize>(r, j.prize);
    // The record holds the region less 2, so region 2 is stored as 0 and region 5 as 3. Regions 0
    // and 1 have no code here; the test keeps the subtraction from going below zero and leaves the
    // default's code in place.
    if (j.region >= 2) peoplePut<c::RegionCode>(r, j.region - 2);
    forEach(std::make_index_sequence<3>{}, [&](auto d) { peoplePut<c::Booking<d>>(r, j.bookings[d]); });
    peoplePut<c::FrontGrade>(r, j.grades[0]);
    peoplePut<c::MiddleGrade>(r, j.grades[1]);
    peoplePut<c::RearGrade>(r, j.grades[2]);
    peoplePut<c::Pose>(r, j.pose ? 1 : 0);
    peoplePut<c::Sex>(r, j.sex);
    peoplePut<c::Face>(r, j.face);
    peoplePut<c::Present>(r, j.present ? 1 : 0);
    peoplePut<c::Friendship>(r, j.friendship);
    peoplePut<c::SortKey>(r, j.sortKey);
    peoplePut<c::Initial>(r, j.showInitial ? 1 : 0);
}

// Every value goes through putField, so the only check is whether it fits its bits. A number that
// fits but has no meaning is stored as it is.
void writeNewJockey(std::uint8_t* r, const NewJockeyFixture& j) {
    using namespace qv;
    namespace f = new_jockey_fields;
    putField<f::FamilyName>(r, j.familyName);
    putField<f::GivenName>(r, j.givenName);
    putField<f::RidingSkill1>(r, j.ridingSkills[0]);
    putField<f::RidingSkill2>(r, j.ridingSkills[1]);
    putField<f::RidingSkill3>(r, j.ridingSkills[2]);
    putField<f::Region>(r, j.region);
    // The same shift by one as in writeJockey, here on plain fields.
    forEach(std::make_index_sequence<5>{},
            [&](auto t) { putField<f::Talent<t + 1>>(r, j.talents[t] ? 1 : 0); });
    putField<f::Face>(r, j.face);
    putField<f::SortKey>(r, j.sortKey);
    putField<f::Initial>(r, j.showInitial ? 1 : 0);
    putField<f::FrontGrade>(r, j.grades[0]);
    putField<f::MiddleGrade>(r, j.grades[1]);
    putField<f::RearGrade>(r, j.grades[2]);
    putField<f::Pose>(r, j.pose ? 1 : 0);
    putField<f::Sex>(r, j.sex);
}

// Fills one trainer record. Two values have a tighter limit written out below, on top of the range
// test in peoplePut.
void writeTrainer(std::uint8_t* r, const TrainerFixture& t) {
    using namespace qv;
    namespace f = trainer_fields;
    namespace c = trainer_columns;
    putField<f::FamilyName>(r, t.familyName);
    putField<f::GivenName>(r, t.givenName);
    forEach(std::make_index_sequence<4>{}, [&](auto i) { peoplePut<c::PlaceCount<i>>(r, t.placeCounts[i]); });
    peoplePut<c::Earnings>(r, t.earnings);
    peoplePut<c::Face>(r, t.face);
    peoplePut<c::Trust>(r, t.trust);
    peoplePut<c::Skill>(r, t.skill);
    // Only 0 to 5 is passed on; a larger value leaves the specialty from the default pass.
    if (t.specialty <= 5) peoplePut<c::Specialty>(r, t.specialty);
    peoplePut<c::Region>(r, t.region);
    // Likewise limited, here to 0, 1 and 2.
    if (t.racePolicy <= 2) peoplePut<c::RacePolicy>(r, t.racePolicy);
    peoplePut<c::Sex>(r, t.sex);
    peoplePut<c::Initial>(r, t.initial ? 1 : 0);
    // The two regular jockeys keep their order, and the stable jockey is a separate column;
    // nothing checks that the three differ.
    peoplePut<c::RegularJockey0>(r, t.regularJockeys[0]);
    peoplePut<c::RegularJockey1>(r, t.regularJockeys[1]);
    peoplePut<c::StableJockey>(r, t.stableJockey);
}

// Fills one owner record. Personal and company names are both written whatever the owner's state,
// so a fixture has to leave the unwanted ones at their defaults.
void writeOwner(std::uint8_t* r, const OwnerFixture& o) {
    using namespace qv;
    namespace f = owner_fields;
    namespace c = owner_columns;
    putField<f::FamilyName>(r, o.familyName);
    putField<f::GivenName>(r, o.givenName);
    putField<f::CrownName0>(r, o.crownNames[0]);
    putField<f::CrownName1>(r, o.crownNames[1]);
    putField<f::CompanyName0>(r, o.companyNames[0]);
    putField<f::CompanyName1>(r, o.companyNames[1]);
    peoplePut<c::PrizeMoney>(r, o.prizeMoney);
    peoplePut<c::Face>(r, o.face);
    peoplePut<c::Friendship>(r, o.friendship);
    peoplePut<c::Sex>(r, o.sex);
    peoplePut<c::Region>(r, o.region);
    peoplePut<c::NamingStyle>(r, o.namingStyle);
    peoplePut<c::AnyRegionTrainers>(r, o.anyRegionTrainers ? 1 : 0);
    peoplePut<c::G1Wins>(r, o.g1Wins);
    peoplePut<c::Trainer0>(r, o.trainers[0]);
    peoplePut<c::Trainer1>(r, o.trainers[1]);
    peoplePut<c::Farm>(r, o.farm);
    peoplePut<c::State>(r, o.state);
    // Colours and patterns count from 1 in the column names and from 0 in the arrays, whereas
    // crown names, trainers and crown positions count from 0 in both.
    peoplePut<c::Colour1>(r, o.colours[0]);
    peoplePut<c::Colour2>(r, o.colours[1]);
    peoplePut<c::Colour3>(r, o.colours[2]);
    peoplePut<c::Colour4>(r, o.colours[3]);
    peoplePut<c::Pattern1>(r, o.patterns[0]);
    peoplePut<c::Pattern2>(r, o.patterns[1]);
    peoplePut<c::CrownPosition0>(r, o.crownPositions[0]);
    peoplePut<c::CrownPosition1>(r, o.crownPositions[1]);
    peoplePut<c::CrownRule>(r, o.crownRule);
    peoplePut<c::Fame>(r, o.fame);
}

// Fills one breeder record: the manager's name and the two words of the farm's name by bit width,
// the rest by column range.
void writeBreeder(std::uint8_t* r, const BreederFixture& b) {
    using namespace qv;
    namespace f = breeder_fields;
    namespace c = breeder_columns;
    putField<f::ManagerFamilyName>(r, b.managerFamilyName);
    putField<f::ManagerGivenName>(r, b.managerGivenName);
    putField<f::NameWord0>(r, b.nameWords[0]);
    putField<f::NameWord1>(r, b.nameWords[1]);
    peoplePut<c::PrizeMoney>(r, b.prizeMoney);
    peoplePut<c::Face>(r, b.face);
    peoplePut<c::Rating>(r, b.rating);
    peoplePut<c::Region>(r, b.region);
    peoplePut<c::SizeClass>(r, b.sizeClass);
    peoplePut<c::Kind>(r, b.kind);
    peoplePut<c::ManagerSex>(r, b.managerSex);
}

// The friend's values are all plain fields, so a value is dropped only when it needs more bits
// than its field has.
void writeFriend(std::uint8_t* r, const FriendFixture& fr) {
    using namespace qv;
    namespace f = friend_fields;
    putField<f::FamilyName>(r, fr.familyName);
    putField<f::GivenName>(r, fr.givenName);
    putField<f::Face>(r, fr.face);
    putField<f::Sex>(r, fr.sex);
    putField<f::Stage>(r, fr.stage);
}

// Like writeFriend, limited by bit width alone; the flag is turned into 1 or 0 first.
void writeSecretary(std::uint8_t* r, const SecretaryFixture& s) {
    using namespace qv;
    namespace f = secretary_fields;
    putField<f::FamilyName>(r, s.familyName);
    putField<f::GivenName>(r, s.givenName);
    putField<f::PictureBase>(r, s.pictureBase);
    putField<f::Flag>(r, s.flag ? 1 : 0);
}

}  // namespace

// The id is used directly as the record index, so id 0 is the first record. The image is one
// record longer than the table's count, and that spare keeps the defaults.
std::vector<std::uint8_t> jockeyFileImage(const std::vector<JockeyFixture>& jockeys) {
    using namespace qv;
    return buildPeopleImage(
        JockeyTable::count + 1, JockeyTable::recordSize, JockeyTable::count, jockeys,
        [](const JockeyFixture& j) { return j.id; }, writeJockey);
}

// Placed by the fixture's index within this table; the size again includes one spare record.
std::vector<std::uint8_t> extraJockeyFileImage(const std::vector<ExtraJockeyFixture>& jockeys) {
    using namespace qv;
    return buildPeopleImage(
        ExtraJockeyTable::count + 1, ExtraJockeyTable::recordSize, ExtraJockeyTable::count, jockeys,
        [](const ExtraJockeyFixture& j) { return j.index; }, writeExtraJockey);
}

// No spare here: both counts are the same, so every record of the image can be described.
std::vector<std::uint8_t> newJockeyFileImage(const std::vector<NewJockeyFixture>& rookies) {
    using namespace qv;
    namespace f = new_jockey_fields;
    return buildPeopleImage(
        f::kRecordCount, f::kRecordBytes, f::kRecordCount, rookies, [](const NewJockeyFixture& j) { return j.record; },
        writeNewJockey);
}

// Also count + 1 records, placed by id; a trainer whose id is the count or above is left out
// without notice.
std::vector<std::uint8_t> trainerFileImage(const std::vector<TrainerFixture>& trainers) {
    using namespace qv;
    return buildPeopleImage(
        TrainerTable::count + 1, TrainerTable::recordSize, TrainerTable::count, trainers,
        [](const TrainerFixture& t) { return t.id; }, writeTrainer);
}

std::vector<std::uint8_t> ownerFileImage(const std::vector<OwnerFixture>& owners) {
    using namespace qv;
    return buildPeopleImage(
        OwnerTable::count + 1, OwnerTable::recordSize, OwnerTable::count, owners,
        [](const OwnerFixture& o) { return o.id; }, writeOwner);
}

// Breeders are laid out the same way, with the spare last.
std::vector<std::uint8_t> breederFileImage(const std::vector<BreederFixture>& breeders) {
    using namespace qv;
    return buildPeopleImage(
        BreederTable::count + 1, BreederTable::recordSize, BreederTable::count, breeders,
        [](const BreederFixture& b) { return b.id; }, writeBreeder);
}

// The friends' table has no spare record, so the image is exactly kFriendCount records long.
std::vector<std::uint8_t> friendFileImage(const std::vector<FriendFixture>& friends) {
    using namespace qv;
    return buildPeopleImage(
        kFriendCount, kFriendRecordBytes, kFriendCount, friends, [](const FriendFixture& f) { return f.index; },
        writeFriend);
}

// As for the friends, every record can be described; an empty list gives an image made of defaults
// alone.
std::vector<std::uint8_t> secretaryFileImage(const std::vector<SecretaryFixture>& secretaries) {
    using namespace qv;
    return buildPeopleImage(
        kSecretaryCount, kSecretaryRecordBytes, kSecretaryCount, secretaries,
        [](const SecretaryFixture& s) { return s.index; }, writeSecretary);
}
}  // namespace kit
