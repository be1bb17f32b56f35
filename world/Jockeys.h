// Jockeys: one id space of 240 jockeys. Main jockeys 0-115 have full records in JockeyMem (the
// image of JCDATA.QVL); foreign (116-199) and local-track (200-239) jockeys live in
// ExtraJockeyMem. Every accessor here takes any JockeyId: a main id reads JockeyMem, an extra id
// is forwarded to world/ExtraJockeys.h where that table keeps the field, and any other id (240
// and above) gets a fixed answer. Callers never need to know which table holds a jockey.
#pragma once

#include <cstdint>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "engine/NumberedId.h"
#include "world/ExtraJockeys.h"
#include "world/HorseId.h"
#include "world/HumanNames.h"
#include "world/IdTests.h"
#include "world/RecordTable.h"

namespace qv {

// Must stay equal to kFirstExtraJockey: the routes below send ids from this count upwards to the
// extra table and subtract kFirstExtraJockey, so a smaller count here would make that index wrap.
inline constexpr std::uint32_t kMainJockeyCount = 116;
// Splits the extra ids into 84 foreign (116-199) and 40 local ones (200-239), together the 124 of
// kExtraJockeyCount.
inline constexpr std::uint32_t kFirstLocalJockeyId = 200;
// The age field counts years from here. It is also the age given for every extra jockey and for
// ids of 240 and above.
inline constexpr std::uint32_t kRookieAge = 18;
// The limit handed to the three style-skill columns, lower than the 255 that a whole byte could
// hold.
inline constexpr std::uint32_t kMaxStyleSkill = 200;
inline constexpr std::uint32_t kFacelessFrom = 408;  // face ids from here on have no picture

using JockeyTable = RecordTable<JockeyMem, kMainJockeyCount, 32>;

// JockeyRecord, 32 bytes (also the layout of JCDATA.QVL).
namespace jockey_fields {
using FamilyName = Field16<0>;
using GivenName = Field16<2>;
// P runs from 0 to 3 and gives bytes 4, 6, 8 and 10. Nothing checks it here, and P = 4 would land
// on Prize at byte 12.
template <std::size_t P>
using Placings = Field16<4 + 2 * P>;      // 1st, 2nd, 3rd, worse
using Prize = Field32<12>;
using CareerWins = Field16<16>;
using CareerG1Wins = Field16<18>;
using Friendship = Field32<20, 0x0000007F>;
using AgeField = Field32<20, 0x00001F80>;  // age - 18
using Prestige = Field32<20, 0x0001E000>;
// D runs from 0 to 2 and gives bits 17-19, 20-22 and 23-25, between Prestige (bits 13-16) and
// RidingSkill1 (bits 26-27). D = 3 would overlap the riding skills.
template <std::size_t D>
using Booking = Field32<20, (0x7u << (17 + 3 * D))>;
using RidingSkill1 = Field32<20, 0x0C000000>;
using RidingSkill2 = Field32<20, 0x30000000>;
using RidingSkill3 = Field32<20, 0xC0000000>;
using Region = Field32<24, 0x00000001>;    // 0 関東, 1 関西
using Retired = Field32<24, 0x00000002>;
// T counts from 1, so talents 1-5 are bits 2-6. T = 0 would hit bit 1, the Retired flag, and T = 6
// the lowest bit of Face.
template <std::size_t T>                   // talents 1-5: female runners, dirt, turf, G1, outsiders
using Talent = Field32<24, (0x1u << (1 + T))>;
using Face = Field32<24, 0x0001FF80>;
using SortKey = Field32<24, 0x03FE0000>;
using Initial = Field32<24, 0x04000000>;
using WinMilestone = Field32<24, 0x08000000>;
using FrontGrade = Field8<28, 0x03>;
using MiddleGrade = Field8<28, 0x0C>;
using RearGrade = Field8<28, 0x30>;
using Pose = Field8<28, 0x40>;
using Sex = Field8<28, 0x80>;
using FrontSkill = Field8<29>;
using MiddleSkill = Field8<30>;
using RearSkill = Field8<31>;
}  // namespace jockey_fields

// NewJockeyRecord, 10 bytes: record r of NJDATA.QVL at byte 10 r, no header.
namespace new_jockey_fields {
// The fields fill the record exactly: two 16-bit name ids, a 32-bit word at byte 4 and a 16-bit
// word at byte 8.
inline constexpr std::uint32_t kRecordBytes = 10;
// Records run from 0 to 219, so the last one starts at byte 2190 and the data ends at byte 2200.
inline constexpr std::uint32_t kRecordCount = 220;
using FamilyName = Field16<0>;
using GivenName = Field16<2>;
using RidingSkill1 = Field32<4, 0x00000003>;
using RidingSkill2 = Field32<4, 0x0000000C>;
using RidingSkill3 = Field32<4, 0x00000030>;
using Region = Field32<4, 0x00000040>;
// T counts from 1 here too, but talents 1-5 are bits 7-11 and T = 0 would hit Region. Face and
// SortKey keep the widths they have in JockeyRecord (10 and 9 bits) at other positions, so a new
// jockey has to be carried over field by field, not by copying this word.
template <std::size_t T>
using Talent = Field32<4, (0x1u << (6 + T))>;
using Face = Field32<4, 0x003FF000>;
using SortKey = Field32<4, 0x7FC00000>;
using Initial = Field32<4, 0x80000000>;
using FrontGrade = Field16<8, 0x0003>;
using MiddleGrade = Field16<8, 0x000C>;
using RearGrade = Field16<8, 0x0030>;
using Pose = Field16<8, 0x0040>;
using Sex = Field16<8, 0x0080>;
}  // namespace new_jockey_fields

namespace jockey_columns {
namespace f = jockey_fields;
using FamilyName = HumanNameColumn<JockeyTable, f::FamilyName>;
using GivenName = HumanNameColumn<JockeyTable, f::GivenName>;
// P must be known at compile time; Jockeys.cpp keeps pointer tables for a place chosen at run
// time. The 999 is also the cap used by addJockeyPlacing.
template <std::size_t P>
using Placings = Column<JockeyTable, f::Placings<P>, 0, 0, 999>;
using Prize = Column<JockeyTable, f::Prize, 0, 0, kMaxJockeyMoney>;
using CareerWins = Column<JockeyTable, f::CareerWins>;
using CareerG1Wins = Column<JockeyTable, f::CareerG1Wins>;
using Friendship = Column<JockeyTable, f::Friendship, 0, 0, 100>;
using AgeField = Column<JockeyTable, f::AgeField>;
using Prestige = Column<JockeyTable, f::Prestige>;
// The limit is 6, the value for not booked, although the three bits could hold 7.
template <std::size_t D>
using Booking = Column<JockeyTable, f::Booking<D>, 0, 0, 6>;
using RidingSkill1 = Column<JockeyTable, f::RidingSkill1>;
using RidingSkill2 = Column<JockeyTable, f::RidingSkill2>;
using RidingSkill3 = Column<JockeyTable, f::RidingSkill3>;
using Region = Column<JockeyTable, f::Region>;
using Retired = Column<JockeyTable, f::Retired>;
// Takes the same T of 1-5 as the field and does not check it either.
template <std::size_t T>
using Talent = Column<JockeyTable, f::Talent<T>>;
using Face = Column<JockeyTable, f::Face>;
using SortKey = Column<JockeyTable, f::SortKey, kNoJockeySortKey>;
using Initial = Column<JockeyTable, f::Initial>;
using WinMilestone = Column<JockeyTable, f::WinMilestone>;
using FrontGrade = Column<JockeyTable, f::FrontGrade>;
using MiddleGrade = Column<JockeyTable, f::MiddleGrade>;
using RearGrade = Column<JockeyTable, f::RearGrade>;
using Pose = Column<JockeyTable, f::Pose>;
using Sex = Column<JockeyTable, f::Sex>;
using FrontSkill = Column<JockeyTable, f::FrontSkill, 0, 0, kMaxStyleSkill>;
using MiddleSkill = Column<JockeyTable, f::MiddleSkill, 0, 0, kMaxStyleSkill>;
using RearSkill = Column<JockeyTable, f::RearSkill, 0, 0, kMaxStyleSkill>;
}  // namespace jockey_columns

// Routes a jockey id: main ids to a column of JockeyMem, extra ids (as indexes) to the extra
// table's answer, any other id to Other; setters of other ids do nothing, adds give 0.
template <class Main, class Extra, std::uint32_t Other>
struct JockeyColumn {
    // Only the low 16 bits count, so 0x10005 reads jockey 5. Id 205 becomes extra index 89, and
    // 240 gives Other. A member of a class template is compiled only when it is used, so Main and
    // Extra need just the functions that are really called: HumanNameColumn has no add, and
    // calling add on a name route would not compile.
    static std::uint32_t get(std::uint32_t id) {
        id = idBits(id);
        if (id < kMainJockeyCount) return Main::get(id);
        if (id < kNoJockey) return Extra::get(id - kFirstExtraJockey);
        return Other;
    }
    // The value is passed on untouched. Range checks are left to Main and Extra, so the two tables
    // may accept different values for the same field.
    static void set(std::uint32_t id, std::uint32_t value) {
        id = idBits(id);
        if (id < kMainJockeyCount) Main::set(id, value);
        else if (id < kNoJockey) Extra::set(id - kFirstExtraJockey, value);
    }
    // Routes like set but calls the column's setFlag; the setters for retirement, talents, the
    // initial and the win milestone come this way.
    static void setFlag(std::uint32_t id, std::uint32_t value) {
        id = idBits(id);
        if (id < kMainJockeyCount) Main::setFlag(id, value);
        else if (id < kNoJockey) Extra::setFlag(id - kFirstExtraJockey, value);
    }
    // Routes like set but calls the column's store. Of the setters below, those for the face id
    // and the name sort key use it.
    static void store(std::uint32_t id, std::uint32_t value) {
        id = idBits(id);
        if (id < kMainJockeyCount) Main::store(id, value);
        else if (id < kNoJockey) Extra::store(id - kFirstExtraJockey, value);
    }
    // The result comes from the table that did the add. The 0 for an id of 240 and above cannot be
    // told from a real result of 0.
    static std::uint32_t add(std::uint32_t id, std::uint32_t n) {
        id = idBits(id);
        if (id < kMainJockeyCount) return Main::add(id, n);
        if (id < kNoJockey) return Extra::add(id - kFirstExtraJockey, n);
        return 0;
    }
};

// Where the extra table answers for a jockey field.
namespace jockey_routes {
namespace jc = jockey_columns;
namespace xc = extra_jockey_columns;
// Stands in where extra jockeys have no such field: career wins, for instance, read 0 for them.
template <std::uint32_t V>
using Fixed = FixedAnswer<V>;
// Wraps a function as the extra side of a route. Get receives the extra index 0-123, not the
// jockey id; a function expecting an id would read the wrong jockey.
template <std::uint32_t (*Get)(std::uint32_t)>
using Derived = DerivedAnswer<Get>;
// The extra region keeps region - 2 and accepts only regions 2-21.
struct ExtraRegion : FixedAnswer<0> {
    // This get and set hide those inherited from FixedAnswer<0>, which still supplies the rest.
    // Main regions are 0 and 1 and extra ones start at 2, so the two groups share one numbering
    // without overlap.
    static std::uint32_t get(std::uint32_t index) { return extraJockeyRegion(index); }
    static void set(std::uint32_t index, std::uint32_t v) { setExtraJockeyRegion(index, v); }
};
// The record holds years above 18: a field of 7 reads as age 25.
inline std::uint32_t mainAge(std::uint32_t i) { return jc::AgeField::get(i) + kRookieAge; }
// The index is ignored, since each extra jockey has the same fixed age.
inline std::uint32_t extraAge(std::uint32_t) { return kRookieAge; }

using FamilyName = JockeyColumn<jc::FamilyName, Derived<extraJockeyFamilyNameId>, 0>;
using GivenName = JockeyColumn<jc::GivenName, Derived<extraJockeyGivenNameId>, 0>;
using Prize = JockeyColumn<jc::Prize, xc::Prize, 0>;
using CareerWins = JockeyColumn<jc::CareerWins, Fixed<0>, 0>;
using CareerG1Wins = JockeyColumn<jc::CareerG1Wins, Fixed<0>, 0>;
using Friendship = JockeyColumn<jc::Friendship, xc::Friendship, 0>;
using AgeField = JockeyColumn<jc::AgeField, Fixed<0>, 0>;
using Age = JockeyColumn<Derived<mainAge>, Derived<extraAge>, kRookieAge>;
using Prestige = JockeyColumn<jc::Prestige, Derived<extraJockeyPrestige>, 0>;
using RidingSkill1 = JockeyColumn<jc::RidingSkill1, Derived<extraJockeyRidingSkill>, 0>;
using RidingSkill2 = JockeyColumn<jc::RidingSkill2, Derived<extraJockeyRidingSkill>, 0>;
using RidingSkill3 = JockeyColumn<jc::RidingSkill3, Derived<extraJockeyRidingSkill>, 0>;
using Region = JockeyColumn<jc::Region, ExtraRegion, 0>;
using Retired = JockeyColumn<jc::Retired, Fixed<0>, 0>;
// Extra jockeys read 0 for each talent, whatever T is.
template <std::size_t T>
using Talent = JockeyColumn<jc::Talent<T>, Fixed<0>, 0>;
using Face = JockeyColumn<jc::Face, Derived<extraJockeyFaceId>, 0>;
using SortKey = JockeyColumn<jc::SortKey, Derived<extraJockeyNameSortKey>, kNoJockeySortKey>;
using Initial = JockeyColumn<jc::Initial, Derived<extraJockeyShowsInitial>, 0>;
using WinMilestone = JockeyColumn<jc::WinMilestone, Fixed<0>, 0>;
using FrontGrade = JockeyColumn<jc::FrontGrade, xc::FrontGrade, 0>;
using MiddleGrade = JockeyColumn<jc::MiddleGrade, xc::MiddleGrade, 0>;
using RearGrade = JockeyColumn<jc::RearGrade, xc::RearGrade, 0>;
using Pose = JockeyColumn<jc::Pose, xc::Pose, 0>;
using Sex = JockeyColumn<jc::Sex, Derived<extraJockeySex>, 0>;
using FrontSkill = JockeyColumn<jc::FrontSkill, Derived<extraJockeyStyleSkill>, 0>;
using MiddleSkill = JockeyColumn<jc::MiddleSkill, Derived<extraJockeyStyleSkill>, 0>;
using RearSkill = JockeyColumn<jc::RearSkill, Derived<extraJockeyStyleSkill>, 0>;
}  // namespace jockey_routes

// --- Ids ---------------------------------------------------------------------------------

inline bool isMainJockeyId(std::uint32_t id) { return idBits(id) < kMainJockeyCount; }
// These ids become extra indexes 0-83.
inline bool isForeignJockeyId(std::uint32_t id) {
    return idBits(id) >= kFirstExtraJockey && idBits(id) < kFirstLocalJockeyId;
}
// These ids become extra indexes 84-123.
inline bool isLocalJockeyId(std::uint32_t id) {
    return idBits(id) >= kFirstLocalJockeyId && idBits(id) < kNoJockey;
}
// The two ranges meet at 200, so together they cover 116-239 without a gap.
inline bool isExtraJockeyId(std::uint32_t id) { return isForeignJockeyId(id) || isLocalJockeyId(id); }
// Does not check its argument: id 200 gives 84, but an id below 116 wraps to a huge index. Test
// isExtraJockeyId first.
inline std::uint32_t extraJockeyIndex(std::uint32_t id) { return idBits(id) - kFirstExtraJockey; }
// The record of a main id, the spare record 116 for every other id.
inline std::uint8_t* jockeyRecord(std::uint32_t id) { return JockeyTable::record(id); }

// Reads JCDATA.QVL whole into JockeyMem; false (block unchanged) for a missing file or one of
// another size.
bool loadJockeyFile(const char* name = "JCDATA.QVL");

// --- Getters -----------------------------------------------------------------------------

inline std::uint32_t jockeyFamilyNameId(std::uint32_t id) {
    // The route alone would answer 0 for an id of 240 and above, and 0 is a real name id. The none
    // value M is known only at run time and cannot be a template argument, so it is supplied here.
    return idBits(id) < kNoJockey ? jockey_routes::FamilyName::get(id) : humanNameCount();
}
// Needs the same range test as the family name, for the same reason.
inline std::uint32_t jockeyGivenNameId(std::uint32_t id) {
    return idBits(id) < kNoJockey ? jockey_routes::GivenName::get(id) : humanNameCount();
}
// Finishes this year of place p: 0 1st, 1 2nd, 2 3rd, 3 worse; 0 for p > 3.
std::uint32_t jockeyPlacingsThisYear(std::uint32_t id, std::uint32_t p);
inline std::uint32_t jockeyPrizeThisYear(std::uint32_t id) { return jockey_routes::Prize::get(id); }
// Extra jockeys read 0, as only the main record has this field; the same goes for G1 wins.
inline std::uint32_t jockeyCareerWins(std::uint32_t id) { return jockey_routes::CareerWins::get(id); }
inline std::uint32_t jockeyCareerG1Wins(std::uint32_t id) { return jockey_routes::CareerG1Wins::get(id); }
inline std::uint32_t jockeyFriendship(std::uint32_t id) { return jockey_routes::Friendship::get(id); }
// Years above 18, not the age itself; extra jockeys read 0. Use jockeyAge for years.
inline std::uint32_t jockeyAgeField(std::uint32_t id) { return jockey_routes::AgeField::get(id); }
inline std::uint32_t jockeyAge(std::uint32_t id) { return jockey_routes::Age::get(id); }
// Four bits in a main record, so 0-15; for an extra jockey the value comes from a function of the
// extra table.
inline std::uint32_t jockeyPrestige(std::uint32_t id) { return jockey_routes::Prestige::get(id); }
// The RaceArea the jockey rides in day phase d, 6 when not booked; 0 for d > 2.
std::uint32_t jockeyDayBooking(std::uint32_t id, std::uint32_t d);
// For an extra jockey all three riding skills come from the same function and so are read from one
// source.
inline std::uint32_t jockeyRidingSkill1(std::uint32_t id) { return jockey_routes::RidingSkill1::get(id); }
inline std::uint32_t jockeyRidingSkill2(std::uint32_t id) { return jockey_routes::RidingSkill2::get(id); }
inline std::uint32_t jockeyRidingSkill3(std::uint32_t id) { return jockey_routes::RidingSkill3::get(id); }
// An id of 240 and above reads 0, which is also a real region, so check the id first where that
// matters.
inline std::uint32_t jockeyRegion(std::uint32_t id) { return jockey_routes::Region::get(id); }
// False for every extra jockey as well as for ids of 240 and above.
inline bool isJockeyRetired(std::uint32_t id) { return jockey_routes::Retired::get(id) != 0; }
inline bool hasJockeyTalent1(std::uint32_t id) { return jockey_routes::Talent<1>::get(id) != 0; }
inline bool hasJockeyTalent2(std::uint32_t id) { return jockey_routes::Talent<2>::get(id) != 0; }
inline bool hasJockeyTalent3(std::uint32_t id) { return jockey_routes::Talent<3>::get(id) != 0; }
inline bool hasJockeyTalent4(std::uint32_t id) { return jockey_routes::Talent<4>::get(id) != 0; }
inline bool hasJockeyTalent5(std::uint32_t id) { return jockey_routes::Talent<5>::get(id) != 0; }
inline FaceKey jockeyFaceId(std::uint32_t id) { return FaceKey::fromData(jockey_routes::Face::get(id)); }
// Ids of 240 and above get kNoJockeySortKey here, not 0 as with most other fields.
inline std::uint32_t jockeyNameSortKey(std::uint32_t id) { return jockey_routes::SortKey::get(id); }
inline std::uint32_t jockeyShowsInitial(std::uint32_t id) { return jockey_routes::Initial::get(id); }
inline bool hasJockeyWinMilestone(std::uint32_t id) { return jockey_routes::WinMilestone::get(id) != 0; }
// Main grades take two bits each, so 0-3. The grade limits the style's mark to grade + 2.
inline std::uint32_t jockeyFrontGrade(std::uint32_t id) { return jockey_routes::FrontGrade::get(id); }
inline std::uint32_t jockeyMiddleGrade(std::uint32_t id) { return jockey_routes::MiddleGrade::get(id); }
inline std::uint32_t jockeyRearGrade(std::uint32_t id) { return jockey_routes::RearGrade::get(id); }
inline std::uint32_t jockeyPoseFlag(std::uint32_t id) { return jockey_routes::Pose::get(id); }
inline std::uint32_t jockeySex(std::uint32_t id) { return jockey_routes::Sex::get(id); }
// An extra jockey has one style skill that answers for front, middle and rear alike.
inline std::uint32_t jockeyFrontSkill(std::uint32_t id) { return jockey_routes::FrontSkill::get(id); }
inline std::uint32_t jockeyMiddleSkill(std::uint32_t id) { return jockey_routes::MiddleSkill::get(id); }
inline std::uint32_t jockeyRearSkill(std::uint32_t id) { return jockey_routes::RearSkill::get(id); }

// A main jockey's region is a single bit and cannot be 6 or 7, so this can be true only for extra
// ids.
inline bool isOceaniaJockey(std::uint32_t id) { return jockeyRegion(id) == 6 || jockeyRegion(id) == 7; }
// The main-id test is essential: jockeyAge also gives 18 for extra jockeys and for ids of 240 and
// above, which would otherwise all pass as rookies.
inline bool isRookieJockey(std::uint32_t id) { return isMainJockeyId(id) && jockeyAge(id) == kRookieAge; }
// The foreign test comes first, so the extra table is asked only about indexes 0-83 and a local
// jockey gives false at once.
inline bool isForeignJockeyInJapan(std::uint32_t id) {
    return isForeignJockeyId(id) && isExtraJockeyPresent(extraJockeyIndex(id)) != 0;
}

// --- Derived values ----------------------------------------------------------------------

std::uint32_t jockeyRidesThisYear(std::uint32_t id);
// Per thousand rides; 0 without rides.
std::uint32_t jockeyWinRateThisYear(std::uint32_t id);
// First and second places per thousand rides, cut to a whole number: 7 and 5 in 52 rides give
// 12000 / 52 = 230. Gives 0 without rides.
std::uint32_t jockeyTopTwoRateThisYear(std::uint32_t id);
// The sum of the three style skills divided by 3, with the rest dropped: 100, 101 and 101 give
// 100.
std::uint32_t jockeyStyleSkillAverage(std::uint32_t id);
// 0 (×) below 34, 1 (△) below 104, 2 (○) up to 173, 3 (◎) above.
std::uint32_t styleSkillMark(std::uint32_t skill);
// A style's mark, capped at the style's grade + 2.
std::uint32_t jockeyFrontMark(std::uint32_t id);
// Skill and grade must belong to the same style; a high skill at grade 0 still shows no better
// than mark 2.
std::uint32_t jockeyMiddleMark(std::uint32_t id);
std::uint32_t jockeyRearMark(std::uint32_t id);
const char* jockeyFrontMarkText(std::uint32_t id);
const char* jockeyMiddleMarkText(std::uint32_t id);
const char* jockeyRearMarkText(std::uint32_t id);
const char* jockeyRegionName(std::uint32_t id);
const char* jockeySexName(std::uint32_t id);
// Compares the key's number, not the raw field, which has ten bits and can hold values well above
// the limit.
inline bool hasJockeyFace(std::uint32_t id) { return jockeyFaceId(id).number() < kFacelessFrom; }
// The lowest trainer id whose stable jockey he is; 90 when none.
std::uint32_t jockeyStableTrainer(std::uint32_t id);
// Main id of the i-th of the four jockeys who debuted at the last new year (i of 4 or more
// reads as 0).
std::uint32_t rookieJockeySlot(std::uint32_t i);

// --- Setters and adds ------------------------------------------------------------------------

inline void setJockeyFamilyNameId(std::uint32_t id, std::uint32_t v) { jockey_columns::FamilyName::set(id, v); }
// This and the family-name setter write straight to the main column, not through the routes, so
// extra ids change nothing. Name ids above 0xFFFF are ignored too, while M itself can be stored.
inline void setJockeyGivenNameId(std::uint32_t id, std::uint32_t v) { jockey_columns::GivenName::set(id, v); }
// Does nothing for p > 3 or an id of 240 and above; extra ids are written to their own table.
void setJockeyPlacingsThisYear(std::uint32_t id, std::uint32_t p, std::uint32_t v);
// Adds one finish of place p (0-3), capped at 999; returns the new count, 0 for p > 3.
std::uint32_t addJockeyPlacing(std::uint32_t id, std::uint32_t p);
inline void setJockeyPrizeThisYear(std::uint32_t id, std::uint32_t v) { jockey_routes::Prize::set(id, v); }
// The returned value is the answer of whichever table holds the jockey.
inline std::uint32_t addJockeyPrize(std::uint32_t id, std::uint32_t n) { return jockey_routes::Prize::add(id, n); }
inline void setJockeyCareerWins(std::uint32_t id, std::uint32_t v) { jockey_routes::CareerWins::set(id, v); }
inline void setJockeyCareerG1Wins(std::uint32_t id, std::uint32_t v) { jockey_routes::CareerG1Wins::set(id, v); }
inline std::uint32_t addJockeyCareerWin(std::uint32_t id) { return jockey_routes::CareerWins::add(id, 1); }
inline std::uint32_t addJockeyCareerG1Win(std::uint32_t id) { return jockey_routes::CareerG1Wins::add(id, 1); }
inline void setJockeyFriendship(std::uint32_t id, std::uint32_t v) { jockey_routes::Friendship::set(id, v); }
// Main: n above 100 changes nothing and returns 0; extra: the extra table's own add.
std::uint32_t addJockeyFriendship(std::uint32_t id, std::uint32_t n);
inline void setJockeyAgeField(std::uint32_t id, std::uint32_t v) { jockey_routes::AgeField::set(id, v); }
// Returns the result for the age field, which counts from 18, so it must not be shown as an age;
// advanceJockeyAge gives years.
inline std::uint32_t ageJockey(std::uint32_t id) { return jockey_routes::AgeField::add(id, 1); }
// ageJockey, then the new age in years.
std::uint32_t advanceJockeyAge(std::uint32_t id);
inline void setJockeyPrestige(std::uint32_t id, std::uint32_t v) { jockey_routes::Prestige::set(id, v); }
inline std::uint32_t addJockeyPrestige(std::uint32_t id, std::uint32_t n) { return jockey_routes::Prestige::add(id, n); }
// Day phases are 0-2 and others are ignored. To clear a booking, store 6, since 0 is a real
// RaceArea.
void setJockeyDayBooking(std::uint32_t id, std::uint32_t d, std::uint32_t v);
inline void setJockeyRidingSkill1(std::uint32_t id, std::uint32_t v) { jockey_routes::RidingSkill1::set(id, v); }
inline void setJockeyRidingSkill2(std::uint32_t id, std::uint32_t v) { jockey_routes::RidingSkill2::set(id, v); }
inline void setJockeyRidingSkill3(std::uint32_t id, std::uint32_t v) { jockey_routes::RidingSkill3::set(id, v); }
inline void setJockeyRegion(std::uint32_t id, std::uint32_t v) { jockey_routes::Region::set(id, v); }
// The flag setters below have the same route: main ids reach the bit in the record, and extra ids
// go to whatever stands in for the field there.
inline void setJockeyRetired(std::uint32_t id, std::uint32_t flag) { jockey_routes::Retired::setFlag(id, flag); }
inline void setJockeyTalent1(std::uint32_t id, std::uint32_t flag) { jockey_routes::Talent<1>::setFlag(id, flag); }
inline void setJockeyTalent2(std::uint32_t id, std::uint32_t flag) { jockey_routes::Talent<2>::setFlag(id, flag); }
inline void setJockeyTalent3(std::uint32_t id, std::uint32_t flag) { jockey_routes::Talent<3>::setFlag(id, flag); }
inline void setJockeyTalent4(std::uint32_t id, std::uint32_t flag) { jockey_routes::Talent<4>::setFlag(id, flag); }
inline void setJockeyTalent5(std::uint32_t id, std::uint32_t flag) { jockey_routes::Talent<5>::setFlag(id, flag); }
inline void setJockeyShowsInitial(std::uint32_t id, std::uint32_t flag) { jockey_routes::Initial::setFlag(id, flag); }
inline void setJockeyWinMilestone(std::uint32_t id, std::uint32_t flag) { jockey_routes::WinMilestone::setFlag(id, flag); }
// The main field has two bits, and raising a grade from 0 to 1 is what lets its style reach mark
// 3.
inline void setJockeyFrontGrade(std::uint32_t id, std::uint32_t v) { jockey_routes::FrontGrade::set(id, v); }
inline void setJockeyMiddleGrade(std::uint32_t id, std::uint32_t v) { jockey_routes::MiddleGrade::set(id, v); }
inline void setJockeyRearGrade(std::uint32_t id, std::uint32_t v) { jockey_routes::RearGrade::set(id, v); }
inline void setJockeyPoseFlag(std::uint32_t id, std::uint32_t v) { jockey_routes::Pose::set(id, v); }
inline void setJockeySex(std::uint32_t id, std::uint32_t v) { jockey_routes::Sex::set(id, v); }
// Goes through store, not set, and takes the raw number, whereas jockeyFaceId returns a FaceKey.
inline void setJockeyFaceId(std::uint32_t id, std::uint32_t v) { jockey_routes::Face::store(id, v); }
inline void setJockeyNameSortKey(std::uint32_t id, std::uint32_t v) { jockey_routes::SortKey::store(id, v); }
// The three style skills are separate for a main jockey, each limited by kMaxStyleSkill, so a
// change to all of them takes three calls.
inline void setJockeyFrontSkill(std::uint32_t id, std::uint32_t v) { jockey_routes::FrontSkill::set(id, v); }
inline void setJockeyMiddleSkill(std::uint32_t id, std::uint32_t v) { jockey_routes::MiddleSkill::set(id, v); }
inline void setJockeyRearSkill(std::uint32_t id, std::uint32_t v) { jockey_routes::RearSkill::set(id, v); }
inline std::uint32_t addJockeyFrontSkill(std::uint32_t id, std::uint32_t n) { return jockey_routes::FrontSkill::add(id, n); }
inline std::uint32_t addJockeyMiddleSkill(std::uint32_t id, std::uint32_t n) { return jockey_routes::MiddleSkill::add(id, n); }
inline std::uint32_t addJockeyRearSkill(std::uint32_t id, std::uint32_t n) { return jockey_routes::RearSkill::add(id, n); }

// --- Name texts (each getter has its own ring of three buffers) ------------------------------

const char* jockeyFamilyName(std::uint32_t id);
// Has its own ring, so fetching a given name does not overwrite a family name still in use.
const char* jockeyGivenName(std::uint32_t id);
// Ids of 240 and above give the empty text here, while the family, given and short name getters
// show the default word. Copy a text that must outlast further calls.
const char* jockeyName(std::uint32_t id);
// The family name, with the first character of the given name when the show-initial flag is set.
const char* jockeyShortName(std::uint32_t id);

}  // namespace qv
