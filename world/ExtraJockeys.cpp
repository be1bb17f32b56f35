/*
 * Handles the parts of extra-jockey access that need a choice at run time: picking a templated
 * column by place or day, telling foreign from local indexes, and building the name texts. The
 * kind tests go through extraJockeyId, which turns a bad index into kNoJockey, so both tests fail
 * and the values fixed by kind come out as 0. The name functions look at versus mode before they
 * read a record, and each rotates its own static buffers.
 */
#include "world/ExtraJockeys.h"

#include <cstring>

#include "engine/ShiftJis.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"

namespace qv {

using namespace plat::literals;

namespace {

namespace xc = extra_jockey_columns;

constexpr std::uint32_t kFirstLocalJockey = 200;

using ExtraJockeyGetter = std::uint32_t (*)(std::uint32_t index);
using ExtraJockeySetter = void (*)(std::uint32_t index, std::uint32_t v);
// The place is a template argument of the column, so a run-time p can reach it only through a
// table; the functions that use these tables test the range first.
constexpr ExtraJockeyGetter kExtraPlacingGet[4] = {xc::Placings<0>::get, xc::Placings<1>::get, xc::Placings<2>::get,
                                                   xc::Placings<3>::get};
constexpr ExtraJockeySetter kExtraPlacingSet[4] = {xc::Placings<0>::set, xc::Placings<1>::set, xc::Placings<2>::set,
                                                   xc::Placings<3>::set};
constexpr ExtraJockeyGetter kExtraBookingGet[3] = {xc::Booking<0>::get, xc::Booking<1>::get, xc::Booking<2>::get};
constexpr ExtraJockeySetter kExtraBookingSet[3] = {xc::Booking<0>::set, xc::Booking<1>::set, xc::Booking<2>::set};

const char* versusNickname() { return "万能君"_sj; }

// The value of a fixed field by kind: foreign, local track, invalid index.
std::uint32_t byKind(std::uint32_t index, std::uint32_t foreign, std::uint32_t local) {
    if (isForeignExtraIndex(index)) return foreign;
    if (isLocalExtraIndex(index)) return local;
    return 0;
}

}  // namespace

bool isForeignExtraIndex(std::uint32_t index) {
    // Index 83 gives id 199 and is still foreign; 84 gives 200 and is local.
    const std::uint32_t id = extraJockeyId(index);
    return id >= kFirstExtraJockey && id < kFirstLocalJockey;
}

bool isLocalExtraIndex(std::uint32_t index) {
    const std::uint32_t id = extraJockeyId(index);
    // The upper bound turns away a bad index, whose id is kNoJockey.
    return id >= kFirstLocalJockey && id < kNoJockey;
}

bool loadExtraJockeyFile(const char* name) { return loadTableFile<ExtraJockeyTable>(name); }

std::uint32_t extraJockeyPlacingsThisYear(std::uint32_t index, std::uint32_t p) {
    return p < 4 ? kExtraPlacingGet[p](index) : 0;
}

std::uint32_t extraJockeyDayBooking(std::uint32_t index, std::uint32_t d) {
    return d < 3 ? kExtraBookingGet[d](index) : 0;
}

std::uint32_t extraJockeyStyleSkill(std::uint32_t index) {
    return byKind(index, kForeignJockeyStyleSkill, kLocalJockeyStyleSkill);
}
std::uint32_t extraJockeyPrestige(std::uint32_t index) { return byKind(index, 15, 0); }
std::uint32_t extraJockeyRidingSkill(std::uint32_t index) { return byKind(index, 2, 2); }

void setExtraJockeyPlacingsThisYear(std::uint32_t index, std::uint32_t p, std::uint32_t v) {
    if (p < 4) kExtraPlacingSet[p](index, v);
}

void setExtraJockeyRegion(std::uint32_t index, std::uint32_t region) {
    // The record keeps region - 2, so region 5 is stored as 3; a region outside 2-21 leaves the
    // record unchanged.
    if (region >= 2 && region <= 21) xc::RegionCode::set(index, region - 2);
}

void setExtraJockeyDayBooking(std::uint32_t index, std::uint32_t d, std::uint32_t v) {
    if (d < 3) kExtraBookingSet[d](index, v);
}

void initGenericExtraJockey() {
    setExtraJockeyRegion(0, 2);
    setExtraJockeyFrontGrade(0, 3);
    setExtraJockeyMiddleGrade(0, 3);
    setExtraJockeyRearGrade(0, 3);
    setExtraJockeyPoseFlag(0, 0);
    // 511 is the largest value the nine bits of the sort key hold. Names, placings, prize and
    // bookings of record 0 are not touched here.
    xc::SortKey::set(0, 511);
}

const char* extraJockeyFamilyName(std::uint32_t index) {
    static TextRing<3, kNameWordBuffer> ring;
    char* text = ring.next();
    if (versusModeActive() != 0) return copyString(text, versusNickname());
    return humanName(extraJockeyFamilyNameId(index), text, ring.capacity);
}

const char* extraJockeyGivenName(std::uint32_t index) {
    static TextRing<3, kNameWordBuffer> ring;
    char* text = ring.next();
    // The family name already gives the whole nickname, so nothing is added here; otherwise a
    // caller joining both parts would show it twice.
    if (versusModeActive() != 0) return text;
    return humanName(extraJockeyGivenNameId(index), text, ring.capacity);
}

const char* extraJockeyFullName(std::uint32_t index) {
    static TextRing<3, kFullNameBuffer> ring;
    char* text = ring.next();
    if (versusModeActive() != 0) return copyString(text, versusNickname());
    return humanFullName(extraJockeyFamilyNameId(index), extraJockeyGivenNameId(index), text,
                         ring.capacity);
}

const char* extraJockeyShortName(std::uint32_t index) {
    // Nine bytes hold four double-byte characters and the terminator; the three-character nickname
    // needs seven.
    static TextRing<3, 9> ring;
    char* text = ring.next();
    if (versusModeActive() != 0) return copyString(text, versusNickname());
    return humanShortName(extraJockeyFamilyNameId(index), extraJockeyGivenNameId(index),
                          extraJockeyShowsInitial(index), text, ring.capacity);
}

}  // namespace qv
