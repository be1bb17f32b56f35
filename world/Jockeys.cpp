/*
 * Answers the jockey questions that take more than one table column: finishes by place, bookings
 * by day phase, rates, style marks, rookie slots and name texts. A run-time place or day picks a
 * main-table column through arrays of function pointers, while extra ids go to the extra table's
 * functions under their own index. The rates are built on the place counts and the marks on skill
 * and grade. Name texts of main jockeys live in static ring buffers, so a returned pointer holds
 * only until its getter's ring comes round again.
 */
#include "world/Jockeys.h"

#include <algorithm>

#include "game/world/GameState.h"
#include "world/EnumerationNames.h"
#include "world/Trainers.h"

namespace qv {

namespace {

namespace jc = jockey_columns;

using JockeyGetter = std::uint32_t (*)(std::uint32_t index);
using JockeySetter = void (*)(std::uint32_t index, std::uint32_t v);
// The place is a template argument of the column, so a run-time place needs this table. Entry p
// must be place p, and callers check p <= 3 before indexing.
constexpr JockeyGetter kJockeyPlacingGet[4] = {jc::Placings<0>::get, jc::Placings<1>::get, jc::Placings<2>::get,
                                               jc::Placings<3>::get};
constexpr JockeySetter kJockeyPlacingSet[4] = {jc::Placings<0>::set, jc::Placings<1>::set, jc::Placings<2>::set,
                                               jc::Placings<3>::set};
constexpr JockeyGetter kJockeyBookingGet[3] = {jc::Booking<0>::get, jc::Booking<1>::get, jc::Booking<2>::get};
constexpr JockeySetter kJockeyBookingSet[3] = {jc::Booking<0>::set, jc::Booking<1>::set, jc::Booking<2>::set};

// The same limit as in jockey_columns::Placings; the two must change together.
constexpr std::uint32_t kMaxPlacings = 999;
constexpr std::uint32_t kMaxFriendship = 100;
// Four slots a year use up the 116 main records in 29 years, after which the same slots come round
// again.
constexpr std::uint32_t kRookiesPerYear = 4;

// With a main jockey's two-bit grade the cap is 2 to 5, so only grade 0 lowers a mark: skill 180
// at grade 0 gives min(3, 2) = 2.
std::uint32_t mark(std::uint32_t skill, std::uint32_t grade) {
    return std::min(styleSkillMark(skill), grade + 2);
}

}  // namespace

bool loadJockeyFile(const char* name) { return loadTableFile<JockeyTable>(name); }

std::uint32_t jockeyPlacingsThisYear(std::uint32_t id, std::uint32_t p) {
    if (p > 3) return 0;
    if (isMainJockeyId(id)) return kJockeyPlacingGet[p](id);
    if (isExtraJockeyId(id)) return extraJockeyPlacingsThisYear(extraJockeyIndex(id), p);
    return 0;
}

std::uint32_t jockeyDayBooking(std::uint32_t id, std::uint32_t d) {
    if (d > 2) return 0;
    if (isMainJockeyId(id)) return kJockeyBookingGet[d](id);
    if (isExtraJockeyId(id)) return extraJockeyDayBooking(extraJockeyIndex(id), d);
    return 0;
}

std::uint32_t jockeyRidesThisYear(std::uint32_t id) {
    std::uint32_t rides = 0;
    for (std::uint32_t p = 0; p < 4; ++p) rides += jockeyPlacingsThisYear(id, p);
    return rides;
}

// Integer division drops the rest: 7 wins in 52 rides give 7000 / 52 = 134.
std::uint32_t jockeyWinRateThisYear(std::uint32_t id) {
    const std::uint32_t rides = jockeyRidesThisYear(id);
    return rides == 0 ? 0 : jockeyPlacingsThisYear(id, 0) * 1000 / rides;
}

std::uint32_t jockeyTopTwoRateThisYear(std::uint32_t id) {
    const std::uint32_t rides = jockeyRidesThisYear(id);
    if (rides == 0) return 0;
    return (jockeyPlacingsThisYear(id, 0) + jockeyPlacingsThisYear(id, 1)) * 1000 / rides;
}

std::uint32_t jockeyStyleSkillAverage(std::uint32_t id) {
    return (jockeyFrontSkill(id) + jockeyMiddleSkill(id) + jockeyRearSkill(id)) / 3;
}

// The edges are 33 to 0, 34 to 1, 103 to 1, 104 to 2, 173 to 2 and 174 to 3.
std::uint32_t styleSkillMark(std::uint32_t skill) {
    if (skill < 34) return 0;
    if (skill < 104) return 1;
    if (skill > 173) return 3;
    return 2;
}

std::uint32_t jockeyFrontMark(std::uint32_t id) { return mark(jockeyFrontSkill(id), jockeyFrontGrade(id)); }
std::uint32_t jockeyMiddleMark(std::uint32_t id) { return mark(jockeyMiddleSkill(id), jockeyMiddleGrade(id)); }
std::uint32_t jockeyRearMark(std::uint32_t id) { return mark(jockeyRearSkill(id), jockeyRearGrade(id)); }
const char* jockeyFrontMarkText(std::uint32_t id) { return markWorstFirst(jockeyFrontMark(id)); }
const char* jockeyMiddleMarkText(std::uint32_t id) { return markWorstFirst(jockeyMiddleMark(id)); }
const char* jockeyRearMarkText(std::uint32_t id) { return markWorstFirst(jockeyRearMark(id)); }
const char* jockeyRegionName(std::uint32_t id) { return regionName(jockeyRegion(id)); }
const char* jockeySexName(std::uint32_t id) { return personSexName(jockeySex(id)); }

// Scans upwards and stops at the first match, so the lowest trainer wins if two name the same
// jockey.
std::uint32_t jockeyStableTrainer(std::uint32_t id) {
    for (std::uint32_t trainer = 0; isValidTrainerId(trainer); ++trainer) {
        if (trainerStableJockey(trainer) == idBits(id)) return trainer;
    }
    return kNoTrainer;
}

std::uint32_t rookieJockeySlot(std::uint32_t i) {
    if (i >= kRookiesPerYear) i = 0;
    // The year counter has already moved on: (y + 115) mod 116 is the year that ended.
    const std::uint32_t endedYear = (currentYear() % kMainJockeyCount + kMainJockeyCount - 1) % kMainJockeyCount;
    // In year 5 the ended year is 4 and the slots are 16-19. In year 0 it is 115, and 460 mod 116
    // gives 112-115; adding 115 instead of subtracting 1 keeps the unsigned value from wrapping.
    const std::uint32_t start = (endedYear * kRookiesPerYear) % kMainJockeyCount;
    return (start + i) % kMainJockeyCount;
}

void setJockeyPlacingsThisYear(std::uint32_t id, std::uint32_t p, std::uint32_t v) {
    if (p > 3) return;
    if (isMainJockeyId(id)) kJockeyPlacingSet[p](id, v);
    if (isExtraJockeyId(id)) setExtraJockeyPlacingsThisYear(extraJockeyIndex(id), p, v);
}

std::uint32_t addJockeyPlacing(std::uint32_t id, std::uint32_t p) {
    if (p > 3 || idBits(id) >= kNoJockey) return 0;
    const std::uint32_t count = addCapped(jockeyPlacingsThisYear(id, p), 1, kMaxPlacings);
    setJockeyPlacingsThisYear(id, p, count);
    // Reads the count back, so the caller gets what the table now holds, not what was meant to be
    // stored.
    return jockeyPlacingsThisYear(id, p);
}

std::uint32_t addJockeyFriendship(std::uint32_t id, std::uint32_t n) {
    if (isMainJockeyId(id) && n > kMaxFriendship) return 0;
    return jockey_routes::Friendship::add(id, n);
}

std::uint32_t advanceJockeyAge(std::uint32_t id) {
    // The result is dropped because it belongs to the age field, which counts from 18; jockeyAge
    // gives years, so a field going from 5 to 6 returns 24.
    ageJockey(id);
    return jockeyAge(id);
}

void setJockeyDayBooking(std::uint32_t id, std::uint32_t d, std::uint32_t v) {
    if (d > 2) return;
    if (isMainJockeyId(id)) kJockeyBookingSet[d](id, v);
    if (isExtraJockeyId(id)) setExtraJockeyDayBooking(extraJockeyIndex(id), d, v);
}

const char* jockeyFamilyName(std::uint32_t id) {
    if (isExtraJockeyId(id)) return extraJockeyFamilyName(extraJockeyIndex(id));
    static TextRing<3, kNameWordBuffer> ring;
    // Ids of 240 and above get name id M and so show the default word.
    return humanName(jockeyFamilyNameId(id), ring.next(), ring.capacity);
}

const char* jockeyGivenName(std::uint32_t id) {
    if (isExtraJockeyId(id)) return extraJockeyGivenName(extraJockeyIndex(id));
    static TextRing<3, kNameWordBuffer> ring;
    return humanName(jockeyGivenNameId(id), ring.next(), ring.capacity);
}

const char* jockeyName(std::uint32_t id) {
    if (isExtraJockeyId(id)) return extraJockeyFullName(extraJockeyIndex(id));
    static TextRing<3, kFullNameBuffer> ring;
    // Here an id of 240 and above gives the empty text, because humanFullName rejects M as a
    // family id.
    return humanFullName(jockeyFamilyNameId(id), jockeyGivenNameId(id), ring.next(), ring.capacity);
}

const char* jockeyShortName(std::uint32_t id) {
    if (isExtraJockeyId(id)) return extraJockeyShortName(extraJockeyIndex(id));
    // Nine bytes hold a six-byte family word, a two-byte initial and the terminator.
    static TextRing<3, 9> ring;
    return humanShortName(jockeyFamilyNameId(id), jockeyGivenNameId(id), jockeyShowsInitial(id),
                          ring.next(), ring.capacity);
}

}  // namespace qv
