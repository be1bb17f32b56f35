// The checks of the racing calendar: every id, key, racetrack, group size and condition that the
// game's code relies on. Each broken rule gives one line naming the rule and the row.
#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "engine/TextCanvas.h"
#include "platform/Cp932.h"
#include "programme/world/NationalRecordEntry.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/RecordTimes.h"
#include "tools/kit/RaceCalendar.h"
#include "world/HorseNames.h"

namespace kit {

namespace {

using qv::RaceKey;

// Grades are compared as numbers, so their order matters: a grade below kG3 counts as ungraded,
// and kG1 minus the grade gives the band used by checkGraded and checkPriorities, 0 for GI (10 -
// 10), 1 for GII and 2 for GIII (10 - 8).
constexpr std::uint32_t kG3 = 8;
constexpr std::uint32_t kG2 = 9;
constexpr std::uint32_t kG1 = 10;
// Used as a lower bound: a pin with this minGrade accepts grades 7 to 10, so a race may be raised
// to a graded one without breaking the pin.
constexpr std::uint32_t kCalendarOpen = 7;
// Stands in the venue table for a month without a meeting. It lies one past the last track id, 60,
// so a race's own track cannot equal it by accident.
constexpr std::uint32_t kNoTrack = 61;

// Age-condition sets.
constexpr std::uint8_t k3 = 1;       // ３歳
// Each set value is 1 shifted left by CalendarRace::age, which lets the checks test membership
// with ages & (1u << r.age). Age 2 gives 4, which is k4Up; k4Up | k5Up is 12 and accepts ages 2
// and 3 while rejecting age 1.
constexpr std::uint8_t k4 = 2;       // ４歳
constexpr std::uint8_t k4Up = 4;     // ４歳以上
constexpr std::uint8_t k5Up = 8;     // ５歳以上

// What a race the code names by id must be.
struct PinnedRace {
    // Looked up among the rows by race id. One id may have several entries in the table, as 886
    // has; each entry is tested on its own, so the race must satisfy them all.
    std::uint16_t id;
    // A key set here asks for two things: the race stands at this position, and its id appears at
    // no other one. Without a key the race may run at several positions.
    std::uint16_t key = 0xFFFF;     // 0xFFFF: anywhere
    std::uint8_t minGrade = 0;
    std::uint8_t maxGrade = 10;
    std::uint8_t ages = 0;          // 0: any
    // Compared with CalendarRace::sex for equality when it is 0, 1 or 2. The value 3 is no sex
    // code of a race; it only excludes 2, so open races and colts' races both pass.
    std::int8_t sex = -1;           // -1: any; 3: any but fillies only
    std::int8_t surface = -1;
    std::int16_t track = -1;
    std::int16_t nameId = -1;
    // Both ends are inclusive, so an exact distance is pinned by giving the same figure twice, as
    // 1200 and 1200 for race 876. A maximum of 1799 admits anything shorter than 1800 m.
    std::uint16_t minMetres = 0;
    std::uint16_t maxMetres = 9999;
    // The bit is 1 shifted left by the row's area number, 0 to 5, the same numbering that
    // kAreaNames follows.
    std::uint8_t areas = 0;         // bit per area; 0: any
    bool foreign = false;           // admits foreign horses (entry kind 1, 3 or 5)
    bool mixed = false;
    bool noRight = false;
    // Satisfied by weight rule 0 or 1. Unlike the rule field, which demands one exact value, this
    // leaves the calendar a choice between the two.
    bool openRule = false;          // 定量 or 別定
    std::int8_t rule = -1;
    std::int8_t entry = -1;
    std::int16_t notTrack = -1;
    const char* name = nullptr;     // the exact long name
};

// Areas 0, 1 and 2 give 1 | 2 | 4 = 7. The next area numbers continue the same way: 3 gives 8, 4
// gives 16 and 5 gives 32, so a renumbering of the areas must be carried into all of these masks.
constexpr std::uint8_t kHome = 0x07;
constexpr std::uint8_t kUsa = 0x08;
constexpr std::uint8_t kEurope = 0x10;
constexpr std::uint8_t kOverseas = kUsa | kEurope;
constexpr std::uint8_t kLocal = 0x20;

// Every race the code names by id, with what it must be. A static table: built from calls and
// closures instead, it took minutes to compile under the sanitizers.
constexpr PinnedRace kPinnedRaces[] = {
    // The twenty home GI.
    {.id = 637, .key = 0x1340, .minGrade = kG1, .ages = k4Up, .surface = 1},
    {.id = 761, .key = 0x3B48, .minGrade = kG1, .ages = k4, .sex = 2, .nameId = 1168, .maxMetres = 1799},
    {.id = 774, .key = 0x3F40, .minGrade = kG1, .ages = k4, .sex = 0, .nameId = 887},
    {.id = 822, .key = 0x4748, .minGrade = kG1, .ages = k4Up | k5Up, .nameId = 586, .minMetres = 3000},
    {.id = 858, .key = 0x4F40, .minGrade = kG1, .ages = k4, .nameId = 1197, .mixed = true},
    {.id = 876, .key = 0x5348, .minGrade = kG1, .ages = k4Up, .minMetres = 1200, .maxMetres = 1200, .rule = 1},
    {.id = 890, .key = 0x5740, .minGrade = kG1, .ages = k4, .sex = 2, .track = 4, .nameId = 1182},
    {.id = 905, .key = 0x5B40, .minGrade = kG1, .ages = k4, .sex = 0, .track = 4, .nameId = 496},
    {.id = 919,
     .key = 0x5F40,
     .minGrade = kG1,
     .ages = k4Up,
     .minMetres = 1600,
     .maxMetres = 1600,
     .foreign = true,
     .rule = 1},
    {.id = 1000, .key = 0x6F48, .minGrade = kG1, .ages = k4Up, .foreign = true, .rule = 1, .name = "宝塚記念"},
    {.id = 1184, .key = 0x9B48, .minGrade = kG1, .ages = k4, .sex = 2, .nameId = 808},
    {.id = 1200, .key = 0x9F40, .minGrade = kG1, .ages = k4Up, .nameId = 587},
    {.id = 1224, .key = 0xA348, .minGrade = kG1, .ages = k4, .sex = 0, .nameId = 1063, .minMetres = 3000},
    {.id = 1242, .key = 0xA748, .minGrade = kG1, .ages = k4Up, .sex = 2},
    {.id = 1263, .key = 0xAB48, .minGrade = kG1, .ages = k4Up, .minMetres = 1600, .maxMetres = 1600, .foreign = true},
    {.id = 1280, .key = 0xAF40, .minGrade = kG1, .ages = k4Up, .entry = 3, .name = "ジャパンカップ"},
    {.id = 1310, .key = 0xB348, .minGrade = kG1, .ages = k3, .sex = 2, .nameId = 429},
    {.id = 1325, .key = 0xB740, .minGrade = kG1, .ages = k3, .nameId = 1331},
    {.id = 1341, .key = 0xBB40, .minGrade = kG1, .ages = k4Up, .maxMetres = 1600, .foreign = true},
    {.id = 1357, .key = 0xBF40, .minGrade = kG1, .ages = k4Up, .name = "有馬記念"},
    // Other home races of the code.
    {.id = 538, .minGrade = kCalendarOpen, .areas = kHome},
    {.id = 542, .minGrade = kCalendarOpen, .areas = kHome},
    {.id = 619, .minGrade = kCalendarOpen, .areas = kHome},
    {.id = 683, .minGrade = kCalendarOpen, .areas = kHome},
    {.id = 701, .minGrade = kCalendarOpen, .areas = kHome},
    {.id = 720, .minGrade = kCalendarOpen, .areas = kHome},
    {.id = 733, .minGrade = kCalendarOpen, .areas = kHome},
    {.id = 748, .minGrade = kCalendarOpen, .areas = kHome},
    {.id = 886, .minGrade = kCalendarOpen, .areas = kHome},
    {.id = 911, .minGrade = kCalendarOpen, .areas = kHome},
    {.id = 1147, .minGrade = kCalendarOpen, .areas = kHome},
    {.id = 1301, .minGrade = kCalendarOpen, .areas = kHome},
    {.id = 1104, .minGrade = kCalendarOpen, .areas = kHome},
    {.id = 1209, .minGrade = kCalendarOpen, .areas = kHome},
    {.id = 1293, .minGrade = kCalendarOpen, .areas = kHome},
    {.id = 1344, .minGrade = kCalendarOpen, .areas = kHome},
    {.id = 1331, .minGrade = kCalendarOpen, .areas = kHome},
    {.id = 1143, .minGrade = kCalendarOpen, .areas = kHome, .foreign = true},
    {.id = 674, .minGrade = kCalendarOpen, .ages = k4, .areas = kHome},
    {.id = 680, .minGrade = kCalendarOpen, .ages = k4, .areas = kHome},
    {.id = 712, .minGrade = kCalendarOpen, .ages = k4, .areas = kHome},
    {.id = 717, .minGrade = kCalendarOpen, .ages = k4, .areas = kHome},
    {.id = 727, .minGrade = kCalendarOpen, .ages = k4, .areas = kHome},
    {.id = 836, .minGrade = kCalendarOpen, .ages = k4, .areas = kHome},
    {.id = 1103, .minGrade = kCalendarOpen, .ages = k4, .areas = kHome},
    {.id = 1113, .minGrade = kCalendarOpen, .ages = k4, .areas = kHome},
    {.id = 1166, .minGrade = kCalendarOpen, .ages = k4, .areas = kHome},
    {.id = 703, .key = 0x2B48, .minGrade = kCalendarOpen, .ages = k4, .sex = 2},
    {.id = 746, .ages = k4, .areas = kHome},
    {.id = 794, .minGrade = kCalendarOpen, .ages = k4, .areas = kHome, .mixed = true},
    {.id = 808, .key = 0x4540, .minGrade = kCalendarOpen, .ages = k4, .sex = 2},
    {.id = 828, .key = 0x4940, .minGrade = kCalendarOpen, .ages = k4},
    {.id = 839, .ages = k4, .areas = kHome, .mixed = true, .noRight = true},
    {.id = 845, .minGrade = kCalendarOpen, .ages = k4, .sex = 3, .areas = kHome},
    {.id = 846, .key = 0x4D40, .minGrade = kCalendarOpen, .ages = k4Up | k5Up, .foreign = true},
    {.id = 866, .minGrade = kCalendarOpen, .ages = k4Up, .areas = kHome, .openRule = true},
    {.id = 898, .minGrade = kCalendarOpen, .ages = k4Up, .areas = kHome, .openRule = true},
    {.id = 961, .minGrade = kCalendarOpen, .ages = k4Up, .areas = kHome, .openRule = true},
    {.id = 886, .minGrade = kCalendarOpen, .ages = k4Up, .areas = kHome, .openRule = true},
    {.id = 943, .minGrade = kCalendarOpen, .ages = k4Up, .areas = kHome, .openRule = true},
    {.id = 981, .minGrade = kCalendarOpen, .ages = k4Up, .areas = kHome, .openRule = true},
    {.id = 1003, .minGrade = kCalendarOpen, .ages = k4Up, .areas = kHome, .openRule = true},
    {.id = 1060, .minGrade = kCalendarOpen, .ages = k4Up, .areas = kHome, .openRule = true},
    {.id = 938, .key = 0x6348, .minGrade = kCalendarOpen, .ages = k4Up, .foreign = true, .openRule = true},
    {.id = 1080, .surface = 1, .areas = kHome},
    {.id = 1098, .key = 0x8740},
    {.id = 1135, .key = 0x8D40, .minGrade = kG3, .ages = k4, .surface = 1},
    {.id = 1176, .minGrade = kCalendarOpen, .ages = k3, .areas = kHome},
    {.id = 1228, .minGrade = kCalendarOpen, .ages = k3, .areas = kHome},
    {.id = 1214, .minGrade = kCalendarOpen, .ages = k3, .areas = kHome},
    {.id = 1239, .minGrade = kCalendarOpen, .ages = k3, .areas = kHome},
    {.id = 1249, .minGrade = kCalendarOpen, .ages = k3, .areas = kHome},
    {.id = 1193, .key = 0x9D48, .minGrade = kCalendarOpen, .foreign = true},
    {.id = 1270, .key = 0xAD40, .minGrade = kCalendarOpen, .foreign = true},
    {.id = 1353, .key = 0xBD48, .ages = k3},
    {.id = 5},
    // Local races.
    {.id = 1479, .key = 0x0C28, .minGrade = kG1, .areas = kLocal},
    {.id = 1489, .key = 0x5828, .minGrade = kG1, .track = 49},
    {.id = 1500, .key = 0x9428, .minGrade = kG1, .minMetres = 1600, .maxMetres = 1600, .notTrack = 49},
    {.id = 1502, .key = 0xA828, .minGrade = kG1, .ages = k4, .nameId = 745},
    {.id = 1504, .key = 0xA028, .minGrade = kG2, .maxGrade = kG2, .ages = k4, .nameId = 644},
    {.id = 1508, .key = 0xB828, .minGrade = kG1, .areas = kLocal},
    {.id = 1493, .track = 49, .areas = kLocal},
    {.id = 1494, .track = 49, .areas = kLocal},
    {.id = 1496, .track = 49, .areas = kLocal},
    {.id = 1498, .track = 49, .areas = kLocal},
    {.id = 1488, .areas = kLocal},
    {.id = 1499, .areas = kLocal},
    {.id = 1505, .areas = kLocal},
    {.id = 1507, .areas = kLocal},
    {.id = 1509, .areas = kLocal},
    // Overseas races.
    {.id = 175,
     .key = 0x30A0,
     .minGrade = kG1,
     .ages = k4Up,
     .surface = 1,
     .track = 46,
     .minMetres = 2000,
     .maxMetres = 2000},
    {.id = 280, .key = 0x4098, .minGrade = kG1, .ages = k4, .nameId = 959},
    {.id = 296, .key = 0x4898, .minGrade = kG1, .ages = k4, .nameId = 276},
    {.id = 314, .key = 0x5058, .minGrade = kG1, .ages = k4, .nameId = 259},
    {.id = 278, .minGrade = kG1, .ages = k4, .sex = 2, .areas = kUsa},
    {.id = 433, .key = 0xA558, .minGrade = kG1},
    {.id = 434, .key = 0xA518, .minGrade = kG1},
    {.id = 435, .key = 0xA458, .minGrade = kG1},
    {.id = 436, .key = 0xA4D8, .minGrade = kG1},
    {.id = 437, .key = 0xA498, .minGrade = kG1},
    {.id = 1539, .key = 0xA418, .minGrade = kG1, .ages = k4Up, .sex = 2},
    {.id = 105, .key = 0x50E0, .minGrade = kG1, .ages = k4, .nameId = 1271},
    {.id = 131, .key = 0x6C20, .minGrade = kG1, .ages = k4Up, .nameId = 1043},
    {.id = 61, .key = 0x9160, .minGrade = kG1, .ages = k4Up, .nameId = 1084},
    {.id = 23, .minGrade = kG1, .areas = kOverseas},
    {.id = 51, .minGrade = kG1, .areas = kOverseas},
    {.id = 84, .minGrade = kG1, .areas = kOverseas},
    {.id = 122, .minGrade = kG1, .areas = kOverseas},
    {.id = 43, .minGrade = kG1, .areas = kOverseas},
    {.id = 44, .minGrade = kG1, .areas = kOverseas},
    {.id = 135, .minGrade = kG1, .areas = kOverseas},
    {.id = 153, .minGrade = kG1, .areas = kOverseas},
    {.id = 86, .minGrade = kG1, .areas = kOverseas},
    {.id = 101, .minGrade = kG1, .areas = kOverseas},
    {.id = 404, .minGrade = kG1, .areas = kOverseas},
    {.id = 11, .areas = kEurope},
    {.id = 12, .areas = kEurope},
    {.id = 28, .areas = kEurope},
    {.id = 97, .areas = kEurope},
    {.id = 98, .areas = kEurope},
    {.id = 132, .areas = kEurope},
    {.id = 151, .areas = kEurope},
    {.id = 156, .areas = kEurope},
    {.id = 158, .areas = kEurope},
    {.id = 395, .areas = kUsa},
    {.id = 396, .areas = kUsa},
    {.id = 407, .areas = kUsa},
};

// Race name ids the code names, and the race each belongs to.
const std::vector<std::pair<std::uint16_t, std::uint16_t>> kPinnedNames = {
    {887, 774}, {496, 905}, {1063, 1224}, {1168, 761}, {1182, 890}, {808, 1184}, {1197, 858},
    {959, 280}, {276, 296}, {259, 314}, {1271, 105}, {1043, 131}, {1084, 61}, {95, 1135},
    {644, 1504}, {745, 1502}, {586, 822}, {587, 1200}, {429, 1310}, {1331, 1325},
};
// These names need no race in the calendar. checkPinnedNames asks that names.tsv holds them, and
// checkPriorities that each one has a place among the name-only positions from 622 on.
const std::vector<std::uint16_t> kTitleNames = {1369, 1370, 1371, 1372, 1373, 1374, 1443, 1444, 1445, 1446, 1447,
                                                1448, 1449, 1450, 1451, 1452, 1453, 1454, 1455};

// Keys the code names: each must hold a race; some say what race.
struct KeyRole {
    // A position in the calendar, given as a data key. It is looked up through at(), which drops
    // the year before searching.
    std::uint16_t key;
    // A set of the same bits as PinnedRace::ages; 0 leaves the age condition open.
    std::uint8_t ages = 0;
    std::int8_t sex = -1;  // 2 fillies only; 3 not fillies only
    bool mixed = false;
    // Asks for two things of the row at the key: area 5 and grade kG1.
    bool localG1 = false;
    // Met by race 1098 itself, by entry kind 2, 3 or 4, or by a graded dirt race. checkKeys holds
    // the test.
    bool admitsLocal = false;
};
// An entry with only a key asks that some race stands there. {0x8F48, k4 | k4Up, 3}, for example,
// has the age set 2 | 4 = 6, so the race must be of age code 1 or 2 and must not be for fillies
// only.
const std::vector<KeyRole> kKeyRoles = {
    {0x0540}, {0x0C28, 0, -1, false, true}, {0x1340}, {0x2548, k4, 2}, {0x2740, k4}, {0x2B48, k4, 2},
    {0x2F40, k4}, {0x2F48}, {0x30A0}, {0x3340}, {0x3748}, {0x3B48}, {0x3F40}, {0x4018, k4}, {0x4098},
    {0x40A0, k4}, {0x4120, k4}, {0x4340}, {0x4348}, {0x4540}, {0x4748}, {0x4898}, {0x4940},
    {0x4B40, k4, 2}, {0x4B48, k4, -1, true}, {0x4D00, k4, 3}, {0x4D40}, {0x4F40}, {0x5020, k4}, {0x5058},
    {0x50E0}, {0x5348}, {0x5740}, {0x5828, 0, -1, false, true}, {0x5B40}, {0x5F40}, {0x6348}, {0x6C20},
    {0x6F48}, {0x8740, 0, -1, false, false, true}, {0x8748, k4}, {0x8B40, k4}, {0x8B48, k4, 2}, {0x8C98},
    {0x8D40}, {0x8F40, k4, 2}, {0x8F48, k4 | k4Up, 3}, {0x9160}, {0x9340, k4 | k4Up, 3}, {0x9348},
    {0x9428, 0, -1, false, true}, {0x9748, k4}, {0x9B48}, {0x9D48}, {0x9F40}, {0xA028}, {0xA348},
    {0xA418}, {0xA458}, {0xA498}, {0xA4D8}, {0xA518}, {0xA558}, {0xA748}, {0xA828}, {0xAB48}, {0xAD40},
    {0xAF40}, {0xB348}, {0xB740}, {0xB828, 0, -1, false, true}, {0xBB40}, {0xBD48, k3, 3}, {0xBF40},
};
// The same twenty positions that the home GI entries of kPinnedRaces carry. checkKeys wants a GI
// at each of them and checkPriorities wants each of those races in the first twenty ranks, so
// moving a home GI means changing the pin and this list together.
const std::vector<std::uint16_t> kHomeG1Keys = {0x1340, 0x3B48, 0x3F40, 0x4748, 0x4F40, 0x5348, 0x5740,
                                                0x5B40, 0x5F40, 0x6F48, 0x9B48, 0x9F40, 0xA348, 0xA748,
                                                0xAB48, 0xAF40, 0xB348, 0xB740, 0xBB40, 0xBF40};
// Joined with the other lists in checkKeys, where each key must hold a race that is not a
// handicap. No grade is asked for through this list; kPinnedRaces and kKeyRoles do that for their
// own entries.
const std::vector<std::uint16_t> kBigRaceExtraKeys = {0x50E0, 0x4098, 0x9160, 0x6C20, 0x30A0, 0xA558, 0xA518, 0xA458,
                                                      0xA4D8, 0xA498, 0xA418, 0x0C28, 0x5828, 0x9428, 0xA828, 0xB828};
// Not a list of GI races only: 0xA028 is pinned as a GII, and 0x8D40 may be anything from GIII up.
// Keys here may also stand in kHomeG1Keys or kBigRaceExtraKeys.
const std::vector<std::uint16_t> kCrownKeys = {0x3F40, 0x5B40, 0xA348, 0x3B48, 0x5740, 0x9B48, 0x50E0, 0x6C20,
                                               0x9160, 0x4098, 0x4898, 0x5058, 0x8D40, 0xA028, 0xA828};
const std::vector<std::uint16_t> kVersusKeys = {0xA518, 0xAF40, 0x30A0, 0x5828, 0xA558, 0x5F40, 0x9428, 0xA4D8, 0x5348,
                                                0xA458, 0xBB40, 0xA498, 0xA748, 0xA418, 0x6F48, 0xAB48, 0xBF40};
// checkKeys passes over a key here that holds no race, because each of these five also stands in
// kKeyRoles, where the empty position is reported.
const std::vector<std::uint16_t> kTopJockeyKeys = {0x4D40, 0x6348, 0x9D48, 0xAD40, 0xAB48};

// Each priority-right code: the list it fills, the week of its target race and the list's room.
struct RightCode {
    // Serves the problem text only. Codes 1, 2 and 3 name the same list, yet their places are
    // counted separately, each against its own room.
    std::uint32_t list;
    // Counted as weekOf counts, month * 4 + week with both starting at zero. Code 1 has 15 = 3 * 4
    // + 3, the fourth week of April; code 2 has 22 = 5 * 4 + 2, the third week of June.
    std::uint32_t targetWeek;
    std::uint32_t room;
};
// Holds codes 1 to 7. Code 0 means no right and is skipped before the lookup; checkRights reads
// the map with at(), which throws for a code outside it, so a new code needs its entry here first.
const std::map<std::uint32_t, RightCode> kRightCodes = {
    {1, {0, 15, 9}}, {2, {0, 22, 9}}, {3, {0, 40, 9}}, {4, {1, 14, 9}}, {5, {1, 21, 9}}, {6, {1, 38, 9}}, {7, {2, 19, 3}},
};

// Indexed by the area number of a row. The texts appear in the problem lines and are compared with
// nothing, unlike the two track name tables below.
const char* const kAreaNames[] = {"関東", "関西", "ローカル", "アメリカ", "ヨーロッパ", "地方"};
// Indexed directly by track id 0 to 9. checkTracks compares these texts with tracks.tsv, so the
// order here fixes which racetrack each home id stands for.
const char* const kFixedTrackNames[] = {"京都", "小倉", "札幌", "中京", "東京", "中山", "新潟", "函館", "阪神", "福島"};
// Indexed by the track id less the first local id, so 旭川 at index 0 is the first local track. The
// table needs one name for each id that qv::isLocalTrack accepts.
const char* const kLocalTrackNames[] = {"旭川", "浦和", "大井", "笠松", "金沢", "川崎", "高知",
                                        "佐賀", "高崎", "名古屋", "船橋", "水沢", "盛岡", "門別"};

// Collects problems instead of stopping at the first. The constructor builds lookup maps that
// point into the calendar, and the check methods share them and append to problems_. The calendar
// must therefore outlive the object and stay unchanged while it is in use.
class Checker {
public:
    // Duplicates are treated differently by the maps: emplace keeps the first row at a key, while
    // assignment keeps the last track or name of an id. The duplicates themselves are reported by
    // checkPositions, checkTracks and checkNames. rowsOfId_ keeps all the rows of an id in
    // calendar order, so its front() is the first of them.
    explicit Checker(const RaceCalendar& c) : c_(c) {
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            const CalendarRow& row = c.rows[i];
            byKey_.emplace(row.key().word(), &row);
            rowsOfId_[row.race.id].push_back(&row);
        }
        for (const CalendarTrack& track : c.tracks) tracks_[track.id] = &track;
        for (const CalendarName& name : c.names) names_[name.id] = &name;
    }

    // The checks run in turn whether or not earlier ones found problems, so one build shows the
    // broken rules together. They do not rely on each other's success: lookups that find nothing
    // are skipped or reported where they happen. The order decides only the order of the lines. A
    // second call on the same object would append the same problems again.
    std::vector<std::string> run() {
        checkTracks();
        checkVenues();
        checkNames();
        checkPositions();
        checkRecords();
        checkHomeDays();
        checkOverseasNumbers();
        checkLocal();
        checkCourses();
        checkGraded();
        checkPinnedRaces();
        checkPinnedNames();
        checkKeys();
        checkNamedKeys();
        checkRights();
        checkAges();
        checkPriorities();
        checkClassics();
        checkCourseRecords();
        return problems_;
    }

private:
    // Built by appending: GCC 12 warns wrongly (-Warray-bounds) on the chain of + when this is
    // inlined beside many other files.
    void fail(const char* rule, const std::string& text) {
        std::string problem = "rule ";
        problem += rule;
        problem += ": ";
        problem += text;
        problems_.push_back(std::move(problem));
    }

    // Month, week and race number count from zero in a row and are printed from one, so month 10,
    // week 1, number 0 reads 11月2週 and 1R. The day is given only for areas 0 to 2, the ones with a
    // Saturday and a Sunday card.
    static std::string describe(const CalendarRow& row) {
        std::ostringstream s;
        s << "calendar.tsv:" << row.line << " (" << row.month + 1 << "月" << row.week + 1 << "週 "
          << kAreaNames[row.area < 6 ? row.area : 0];
        if (row.area <= 2) s << (row.day == 0 ? " 土" : " 日");
        s << " " << row.number + 1 << "R, race " << row.race.id << " " << row.race.name << ")";
        return s.str();
    }
    // The buffer of eight holds the six characters of a key such as 0x0C28 and the closing zero.
    static std::string keyText(std::uint16_t key) {
        char text[8];
        std::snprintf(text, sizeof text, "0x%04X", key);
        return text;
    }
    // Drops the year so that a key written in a table or a named key finds the calendar position
    // it stands for. Gives nullptr where no race is held, which callers must test; where two rows
    // claim the position it gives the first.
    const CalendarRow* at(std::uint16_t key) const {
        auto found = byKey_.find(qv::RaceKey::fromData(key).withoutYear().word());
        return found == byKey_.end() ? nullptr : found->second;
    }
    // Gives nullptr for an id that tracks.tsv does not list. Callers skip the course tests for
    // such a track, since there is nothing to compare with.
    const CalendarTrack* track(std::uint32_t id) const {
        auto found = tracks_.find(id);
        return found == tracks_.end() ? nullptr : found->second;
    }
    // Goes from the track's condition group to its country, from there to a row of the record
    // times, and reads that row by surface and distance index. An unlisted track and a distance
    // outside the table give qv::kNoReferenceTime too, so callers need to test for that one value
    // only.
    std::uint32_t referenceTime(std::uint32_t trackId, std::uint32_t surface, std::uint32_t metres) const {
        const CalendarTrack* t = track(trackId);
        const std::uint32_t index = qv::distanceIndexOfMetres(metres);
        if (t == nullptr || index >= qv::kDistanceCount) return qv::kNoReferenceTime;
        const auto region = static_cast<std::int32_t>(qv::recordTimeRow(qv::countryOfConditionGroup(t->group)));
        return qv::recordTime(region, surface, index, nullptr);
    }
    // Surface 0 reads the turf list and any other value the dirt list; the distance must match to
    // the metre.
    static bool hasCourse(const CalendarTrack& t, std::uint32_t surface, std::uint32_t metres) {
        const std::vector<std::uint32_t>& list = surface == 0 ? t.turf : t.dirt;
        return std::find(list.begin(), list.end(), metres) != list.end();
    }
    // Numbers the weeks of the year from 0 to 47, four to each month. Priority-right target weeks
    // are written on the same scale, so both must keep counting from zero.
    static std::uint32_t weekOf(const CalendarRow& row) { return row.month * 4 + row.week; }
    static bool admitsForeign(const CalendarRace& race) { return race.entry == 1 || race.entry == 3 || race.entry == 5; }

    // Ties each id to what the rest of the programme takes for granted about it: a fixed name for
    // home and local tracks, a condition group of the right country, and a reference time for each
    // listed course, including courses on which no race of the calendar is run.
    void checkTracks() {
        // Does two jobs: a failed insert shows a repeated id, and the size at the end counts
        // distinct ids, so a track listed twice cannot make up for one that is left out.
        std::set<std::uint32_t> seen;
        for (const CalendarTrack& t : c_.tracks) {
            const std::string where = "tracks.tsv:" + std::to_string(t.line) + " (" + t.name + ")";
            if (!seen.insert(t.id).second) fail("tracks", where + ": track " + std::to_string(t.id) + " is listed twice");
            // The range test comes first because it guards the index: kFixedTrackNames has ten
            // entries, and an overseas id would read past its end.
            if (qv::isHomeTrack(t.id) && t.name != kFixedTrackNames[t.id]) {
                fail("tracks", where + ": home track " + std::to_string(t.id) + " must be " + kFixedTrackNames[t.id]);
            }
            // Unsigned, so an id below the first local track wraps to a huge number. That does no
            // harm because the index is used only after isLocalTrack has accepted the id; the test
            // has to stay in front.
            const std::uint32_t local = t.id - qv::kLocalTracks.first;
            if (qv::isLocalTrack(t.id) && t.name != kLocalTrackNames[local]) {
                fail("tracks", where + ": local track " + std::to_string(t.id) + " must be " + kLocalTrackNames[local]);
            }
            // The starting value judges tracks that fall in none of the ranges below, for which
            // only group 14 will do. For the others it is overwritten: home and local tracks share
            // 0 to 5, European ones take 6 to 9 and North American ones 10 to 13. The group also
            // picks the country in referenceTime, so a wrong one would compare with another
            // country's times.
            bool groupFits = t.group == 14;  // the overseas cup's track
            if (qv::isHomeTrack(t.id) || qv::isLocalTrack(t.id)) {
                groupFits = t.group <= 5;
            } else if (qv::isNorthAmericanTrack(t.id)) {
                groupFits = t.group >= 10 && t.group <= 13;
            } else if (qv::isEuropeanTrack(t.id)) {
                groupFits = t.group >= 6 && t.group <= 9;
            }
            if (!groupFits) fail("tracks", where + ": condition group " + std::to_string(t.group) + " does not fit the track's country");
            for (std::uint32_t surface = 0; surface < 2; ++surface) {
                for (std::uint32_t metres : surface == 0 ? t.turf : t.dirt) {
                    if (referenceTime(t.id, surface, metres) == qv::kNoReferenceTime) {
                        fail("tracks", where + ": the course " + std::string(surface == 0 ? "芝" : "ダ") +
                                           std::to_string(metres) + " has no reference time in its country");
                    }
                }
            }
        }
        // Compares distinct ids with the full count. This also covers a missing track 4, which the
        // course test after it passes over.
        if (seen.size() != qv::kTrackCount) fail("tracks", "tracks.tsv lists " + std::to_string(seen.size()) + " of the 61 racetracks");
        const CalendarTrack* tokyo = track(qv::kTokyoTrack);
        if (tokyo != nullptr && !hasCourse(*tokyo, 0, 2400)) fail("tracks", "track 4 needs turf 2400 m (the versus default course)");
    }

    // Areas 0 and 1 may not use the no-meeting value, area 2 may. For area 0, venue 61 gives one
    // line, as it is no home track but is exempt from the second test; venue 12 gives two lines,
    // because it fails both.
    void checkVenues() {
        for (std::uint32_t area = 0; area < 3; ++area) {
            for (std::uint32_t month = 0; month < 12; ++month) {
                const std::uint32_t venue = c_.venues[area][month];
                const std::string where = std::string("venues.tsv ") + kAreaNames[area] + " " + std::to_string(month + 1) + "月";
                if (area <= 1 && !qv::isHomeTrack(venue)) {
                    fail("venues", where + ": areas 0 and 1 meet every month at a home track");
                }
                if (venue != kNoTrack && !qv::isHomeTrack(venue)) {
                    fail("venues", where + ": a meeting is held at a home track 0-9");
                }
            }
        }
    }

    // Works in two passes: first the names themselves, then the rows, which carry both a name id
    // and the long name as text. The two must agree, so renaming a race means changing names.tsv
    // and each row that uses the name.
    void checkNames() {
        std::set<std::uint32_t> seen;
        for (const CalendarName& n : c_.names) {
            const std::string where = "names.tsv:" + std::to_string(n.line);
            if (!seen.insert(n.id).second) fail("names", where + ": name " + std::to_string(n.id) + " is listed twice");
            std::string shortText;
            // The length is judged on the CP932 text, where a full-width character takes two
            // bytes. The limit of 16 bytes below is thus eight full-width characters; in UTF-8 the
            // same text would measure longer.
            plat::utf8ToCp932(n.shortName, shortText);
            if (n.longName.empty() || n.shortName.empty()) fail("names", where + ": a name needs a short and a long form");
            if (shortText.size() > 16) fail("names", where + ": the short name '" + n.shortName + "' is longer than 8 characters");
            // Where the long name does not fit a race-name column, the column prints the short one.
            if (qv::fittedTextCells(shortText.c_str(), qv::kRaceNameColumnBytes) > qv::kRaceNameColumnBytes) {
                fail("names", where + ": the short name '" + n.shortName + "' is wider than a race-name column of " +
                                  std::to_string(qv::kRaceNameColumnBytes) + " half-width cells");
            }
        }
        for (const CalendarRow& row : c_.rows) {
            // Compares with the long form only; the short form is not repeated in the rows. If
            // names.tsv lists an id twice, names_ holds the later entry and the row is compared
            // with that one.
            auto found = names_.find(row.race.nameId);
            if (found == names_.end()) {
                fail("names", describe(row) + ": name " + std::to_string(row.race.nameId) + " is not in names.tsv");
            } else if (found->second->longName != row.race.name) {
                fail("names", describe(row) + ": name " + std::to_string(row.race.nameId) + " is '" +
                                  found->second->longName + "' in names.tsv");
            }
        }
    }

    void checkPositions() {
        std::map<std::uint16_t, const CalendarRow*> seen;
        for (const CalendarRow& row : c_.rows) {
            // Seven races for the home areas, fourteen for USA and Europe and one for the local
            // area. Numbers count from zero, so 6 is the last valid one at home and 0 the only one
            // in area 5. A row beyond its limit is reported once and left out of the
            // taken-position test.
            const std::uint32_t numbers = row.area <= 2 ? 7 : (row.area <= 4 ? 14 : 1);
            if (row.number >= numbers) {
                fail("positions", describe(row) + ": race number beyond the area's " + std::to_string(numbers));
                continue;
            }
            const std::uint16_t key = row.key().word();
            // The first row at a key stays in the map, so the later row is the one reported and
            // the text names the earlier one. byKey_ keeps the first row as well, and so the other
            // checks look at the same row.
            if (!seen.emplace(key, &row).second) {
                fail("positions", describe(row) + ": the position is taken by " + describe(*seen[key]));
            }
        }
        // A race record shared by several positions is one race: every column agrees.
        for (const auto& entry : rowsOfId_) {
            const CalendarRace& first = entry.second.front()->race;
            for (const CalendarRow* row : entry.second) {
                const CalendarRace& r = row->race;
                // Lists the columns of CalendarRace one by one. A column added there must be added
                // here too, or rows of one id could differ in it without being reported. The
                // position is left out on purpose, since that is what may differ.
                const bool same = r.nameId == first.nameId && r.name == first.name && r.grade == first.grade &&
                                  r.age == first.age && r.sex == first.sex && r.surface == first.surface &&
                                  r.metres == first.metres && r.track == first.track && r.rule == first.rule &&
                                  r.weight == first.weight && r.detail == first.detail && r.mixed == first.mixed &&
                                  r.entry == first.entry && r.right == first.right && r.prize == first.prize &&
                                  r.skipFillies == first.skipFillies;
                if (!same) fail("shared-record", describe(*row) + ": differs from " + describe(*entry.second.front()));
            }
        }
        if (rowsOfId_.find(0) == rowsOfId_.end()) fail("record-zero", "race 0 (read for every invalid id) must be a race of the calendar");
    }

    void checkRecords() {
        for (const CalendarRow& row : c_.rows) {
            // The lookup answers with kDistanceCount or more for a distance it does not know. Such
            // a race on a listed track also draws a reference-time line from checkCourses, because
            // referenceTime fails on the same index.
            if (qv::distanceIndexOfMetres(row.race.metres) >= qv::kDistanceCount) {
                fail("distances", describe(row) + ": " + std::to_string(row.race.metres) + " m is not in the distance table");
            }
        }
    }

    // Walks all 12 * 4 * 3 * 2 * 7 = 2016 home positions rather than the rows, because an empty
    // position has no row that could report it.
    void checkHomeDays() {
        for (std::uint32_t month = 0; month < 12; ++month) {
            for (std::uint32_t week = 0; week < 4; ++week) {
                for (std::uint32_t area = 0; area < 3; ++area) {
                    // Areas 0 and 1 meet in each week of the year. Area 2 meets in the months that
                    // have a venue, except in the fourth week of December (month 11, week 3), when
                    // its card must be empty even if December has a venue.
                    const bool meets = area <= 1 || (c_.venues[area][month] != kNoTrack && !(month == 11 && week == 3));
                    for (std::uint32_t day = 0; day < 2; ++day) {
                        for (std::uint32_t number = 0; number < 7; ++number) {
                            const CalendarRow* row = at(qv::makeRaceKey(month, week, day, area, number, 0).word());
                            const std::string where = std::to_string(month + 1) + "月" + std::to_string(week + 1) + "週 " +
                                                      kAreaNames[area] + (day == 0 ? " 土 " : " 日 ") + std::to_string(number + 1) + "R";
                            if (meets && row == nullptr) fail("home-days", where + " holds no race: a meeting runs 1R-7R on both days");
                            if (!meets && row != nullptr) fail("home-days", describe(*row) + ": the area holds no meeting that week");
                            // Tested whether or not the area meets. In a month without a venue the
                            // expected track is 61, so a stray race there draws a venue-track line
                            // in addition to the home-days line.
                            if (row != nullptr && row->race.track != c_.venues[area][month]) {
                                fail("venue-track", describe(*row) + ": the race's track must be the month's venue");
                            }
                        }
                    }
                }
            }
        }
        for (const CalendarRow& row : c_.rows) {
            // Number 5 is 6R. The rule works in one direction only: a GI must be 6R of area 0 or
            // 1, while a 6R may have any grade. Area 2 may hold no GI at all.
            if (row.area <= 2 && row.race.grade == kG1 && (row.area == 2 || row.number != 5)) {
                fail("home-g1", describe(row) + ": a home GI runs only as 6R of areas 関東 and 関西");
            }
        }
    }

    // Covers three things for the overseas areas: week cards without holes, the fixed card of the
    // November race day, and tracks that lie in the right part of the world. The last loop also
    // asks that local races be graded.
    void checkOverseasNumbers() {
        for (std::uint32_t month = 0; month < 12; ++month) {
            for (std::uint32_t week = 0; week < 4; ++week) {
                for (std::uint32_t area = 3; area <= 4; ++area) {
                    // Set at the first empty number and kept for the rest of the week. With races
                    // at 1R, 2R, 4R and 5R, the hole at 3R makes both 4R and 5R be reported. A
                    // week without any race is accepted.
                    bool gap = false;
                    for (std::uint32_t number = 0; number < 14; ++number) {
                        const CalendarRow* row = at(qv::makeRaceKey(month, week, 0, area, number, 0).word());
                        if (row == nullptr) {
                            gap = true;
                        } else if (gap) {
                            fail("contiguous", describe(*row) + ": race numbers of a week run from 1R without a gap");
                        }
                    }
                }
            }
        }
        // The November USA race day.
        const std::uint16_t day[6] = {1539, 435, 437, 436, 434, 433};
        // Goes through all fourteen numbers so that a seventh race is caught as well as a wrong or
        // missing one among the first six. kPinnedRaces pins the same six races to keys 0xA418 to
        // 0xA558 in this order, so a change of the card has to be made in both tables.
        for (std::uint32_t number = 0; number < 14; ++number) {
            const CalendarRow* row = at(qv::makeRaceKey(10, 1, 0, 3, number, 0).word());
            if (number < 6 && (row == nullptr || row->race.id != day[number])) {
                fail("bc-day", "11月2週 アメリカ " + std::to_string(number + 1) + "R must be race " + std::to_string(day[number]));
            }
            if (number >= 6 && row != nullptr) fail("bc-day", describe(*row) + ": the November race day holds exactly six races");
        }
        for (const CalendarRow& row : c_.rows) {
            if (row.area == 3 && !qv::isNorthAmericanTrack(row.race.track)) {
                fail("overseas-track", describe(row) + ": a USA race runs at tracks 10-27");
            }
            // The overseas cup's track counts with Europe.
            if (row.area == 4 && !qv::isEuropeanTrack(row.race.track) && !qv::isOverseasCupTrack(row.race.track)) {
                fail("overseas-track", describe(row) + ": a European race runs at tracks 28-46");
            }
            // Area 5 is included here, so checkGraded counts the local races in full and their
            // three group counts add up to the whole local schedule.
            if (row.area >= 3 && row.race.grade < kG3) fail("overseas-graded", describe(row) + ": every overseas and local race is graded");
        }
    }

    // Looks at area 5 only. The track test turns away the first local track although isLocalTrack
    // accepts it, which leaves the thirteen ids from 48 to 60.
    void checkLocal() {
        std::uint32_t count = 0;
        for (const CalendarRow& row : c_.rows) {
            if (row.area != 5) continue;
            ++count;
            if (row.race.surface != 1) fail("local", describe(row) + ": local races are shown as dirt and must be dirt");
            // Not at 旭川, the first local track, which the graded races' regions count as home.
            if (!qv::isLocalTrack(row.race.track) || row.race.track == qv::kAsahikawaTrack) {
                fail("local", describe(row) + ": a local race runs at tracks 48-60");
            }
        }
        // An upper limit only. The exact number follows from checkGraded, whose local counts are 5
        // GI, 9 GII and 20 GIII, together 34; a shorter list is reported there.
        if (count > 34) fail("local", std::to_string(count) + " local races: the schedule and its key list hold 34");
    }

    // Makes two separate tests of a race's course: the track's own list must hold it, and the
    // country must have a reference time for it. A course added to tracks.tsv alone can pass the
    // first and still fail the second.
    void checkCourses() {
        for (const CalendarRow& row : c_.rows) {
            const CalendarTrack* t = track(row.race.track);
            // Without the track's entry there is no course list and no country to judge by.
            // checkTracks compares the number of listed tracks with the full count.
            if (t == nullptr) continue;
            const std::string course = std::string(row.race.surface == 0 ? "芝" : "ダ") + std::to_string(row.race.metres);
            if (!hasCourse(*t, row.race.surface, row.race.metres)) {
                fail("course", describe(row) + ": " + t->name + " has no course " + course);
            }
            if (referenceTime(row.race.track, row.race.surface, row.race.metres) == qv::kNoReferenceTime) {
                fail("reference-time", describe(row) + ": " + course + " has no reference time in " + t->name + "'s country");
            }
        }
    }

    void checkGraded() {
        // Group counts of the plan lists: grade band by area group.
        static const std::uint32_t kCounts[3][4] = {{20, 73, 47, 5}, {33, 120, 46, 9}, {64, 106, 79, 20}};
        static const char* const kBands[3] = {"GI", "GII", "GIII"};
        static const char* const kGroups[4] = {"home", "USA", "Europe", "local"};
        // Rows of bands GI, GII, GIII and columns home, USA, Europe, local, laid out like kCounts.
        // Indexing relies on grades of at most 10 and areas of at most 5, the ranges of the two
        // columns.
        std::uint32_t counts[3][4] = {};
        std::map<std::uint32_t, const CalendarRow*> gradedNames;
        for (const CalendarRow& row : c_.rows) {
            if (row.race.grade < kG3) continue;
            // The priority table finds a graded race by its name.
            auto named = gradedNames.emplace(row.race.nameId, &row);
            // Names must be unique among graded races because a rank is tied to a race through its
            // name; ungraded races may share names freely. The emplace keeps the first holder,
            // which the text then points to.
            if (!named.second) fail("graded-unique", describe(row) + ": shares its name with " + describe(*named.first->second));
            const std::uint32_t band = kG1 - row.race.grade;
            // Folds the three home areas into group 0 and shifts the rest: area 3 becomes 1, area
            // 4 becomes 2 and area 5 becomes 3. checkPriorities uses the same folding, so both
            // must change together.
            const std::uint32_t group = row.area <= 2 ? 0 : row.area - 2;
            ++counts[band][group];
            // The constructor entered each row under its id, so the subscript finds an existing
            // list and adds nothing to the map.
            if (rowsOfId_[row.race.id].size() != 1) fail("graded-unique", describe(row) + ": a graded race has its own id at one position");
        }
        for (std::uint32_t band = 0; band < 3; ++band) {
            for (std::uint32_t group = 0; group < 4; ++group) {
                // The counts must match exactly, so a race cannot be promoted, demoted or added on
                // its own. The twelve numbers add up to 622, and summed from list to list they
                // give the start positions in checkPriorities; a change to one table needs the
                // same change in the other.
                if (counts[band][group] != kCounts[band][group]) {
                    fail("group-counts", std::string(kBands[band]) + " " + kGroups[group] + ": " +
                                             std::to_string(counts[band][group]) + " races, the plan list holds exactly " +
                                             std::to_string(kCounts[band][group]));
                }
            }
        }
    }

    // Runs through the static pin table and applies the conditions that each entry sets; a field
    // left at its default asks for nothing. The conditions are tested independently, so one race
    // may give several lines.
    void checkPinnedRaces() {
        for (const PinnedRace& pin : kPinnedRaces) {
            auto found = rowsOfId_.find(pin.id);
            const std::string who = "race " + std::to_string(pin.id);
            if (found == rowsOfId_.end()) {
                fail("pinned-races", who + " is not in the calendar");
                continue;
            }
            // Judges the first row of the id. Other positions of the same id have equal race
            // columns by the shared-record rule, but the area test below sees this first position
            // only.
            const CalendarRow& row = *found->second.front();
            const CalendarRace& r = row.race;
            auto broken = [&](const std::string& what) { fail("pinned-races", describe(row) + ": " + what); };
            // Race 637, pinned to 0x1340, fails here when it stands at another key and also when
            // it stands at 0x1340 and a second time elsewhere.
            if (pin.key != 0xFFFF && (found->second.size() != 1 || row.key().word() != pin.key)) {
                broken(who + " must run once, at key " + keyText(pin.key));
            }
            if (r.grade < pin.minGrade || r.grade > pin.maxGrade) broken("the grade does not fit what the code expects of " + who);
            // For race 822 the set is k4Up | k5Up = 12. Age code 2 gives bit 4, which is in the
            // set; age code 1 gives bit 2, which is not, and the line is reported.
            if (pin.ages != 0 && (pin.ages & (1u << r.age)) == 0) broken("the age condition does not fit " + who);
            // Splits on the special value first: with 3 only a fillies' race is wrong. Otherwise a
            // value of 0 or more must match exactly, and -1 makes the second branch false, so
            // nothing is asked. Comparing 3 directly with r.sex would reject every race, as the
            // codes end at 2.
            if (pin.sex == 3 ? r.sex == 2 : (pin.sex >= 0 && r.sex != static_cast<std::uint32_t>(pin.sex))) {
                broken("the sex condition does not fit " + who);
            }
            if (pin.surface >= 0 && r.surface != static_cast<std::uint32_t>(pin.surface)) broken("the surface does not fit " + who);
            if (pin.track >= 0 && r.track != static_cast<std::uint32_t>(pin.track)) broken(who + " runs at track " + std::to_string(pin.track));
            if (pin.notTrack >= 0 && r.track == static_cast<std::uint32_t>(pin.notTrack)) broken(who + " must not run at track " + std::to_string(pin.notTrack));
            if (pin.nameId >= 0 && r.nameId != static_cast<std::uint32_t>(pin.nameId)) broken(who + " has name " + std::to_string(pin.nameId));
            if (r.metres < pin.minMetres || r.metres > pin.maxMetres) broken("the distance does not fit " + who);
            if (pin.areas != 0 && (pin.areas & (1u << row.area)) == 0) broken(who + " runs in another area");
            if (pin.foreign && !admitsForeign(r)) broken(who + " must admit foreign horses (entry kind 1, 3 or 5)");
            if (pin.mixed && !r.mixed) broken(who + " must be a mixed race");
            if (pin.noRight && r.right != 0) broken(who + " carries no priority-right code");
            if (pin.openRule && r.rule != 0 && r.rule != 1) broken(who + " must be 定量 or 別定");
            if (pin.rule >= 0 && r.rule != static_cast<std::uint32_t>(pin.rule)) broken("the weight rule does not fit " + who);
            if (pin.entry >= 0 && r.entry != static_cast<std::uint32_t>(pin.entry)) broken("the entry kind does not fit " + who);
            if (pin.name != nullptr && r.name != pin.name) broken(who + " must be named " + pin.name);
        }
    }

    void checkPinnedNames() {
        // The pairs hold the name first and the race second. A race that is not in the calendar is
        // passed over here, because each of these ids also has a pin and checkPinnedRaces reports
        // it as missing.
        for (const auto& [nameId, raceId] : kPinnedNames) {
            auto found = rowsOfId_.find(raceId);
            if (found != rowsOfId_.end() && found->second.front()->race.nameId != nameId) {
                fail("pinned-names", describe(*found->second.front()) + ": must carry name " + std::to_string(nameId));
            }
        }
        for (std::uint16_t nameId : kTitleNames) {
            if (names_.find(nameId) == names_.end()) fail("pinned-names", "names.tsv needs the title or Oceania name " + std::to_string(nameId));
        }
        // For these two names it does not matter which race carries them or at what grade; one row
        // anywhere in the calendar is enough.
        for (std::uint16_t nameId : {499, 830}) {
            bool used = false;
            for (const CalendarRow& row : c_.rows) used = used || row.race.nameId == nameId;
            if (!used) fail("pinned-names", "name " + std::to_string(nameId) + " (a featured horse's main win) must name a race");
        }
    }

    // Each key code names (keys.tsv) holds the race its name is given for.
    void checkNamedKeys() {
        // Sets the names given to keys in keys.tsv against the calendar. Each entry states both a
        // key and the race it is meant for, so moving a race without changing its named key shows
        // up here, reported with the entry's own source position.
        for (const NamedRaceKey& named : c_.keyNames) {
            const CalendarRow* row = at(named.key);
            if (row == nullptr) {
                fail("named-keys", named.where + ": " + named.name + " names " + keyText(named.key) +
                                       ", where the calendar holds no race");
            } else if (row->race.id != named.race) {
                fail("named-keys", named.where + ": " + named.name + " is given for race " +
                                       std::to_string(named.race) + ", but " + describe(*row) + " holds the place");
            }
        }
    }

    // Works through the key tables in three steps: the roles of single positions, then the joined
    // lists with their ban on handicaps, and finally the grades and entry kinds of the home GI and
    // top-jockey keys. The later steps skip empty positions, since those were reported before.
    void checkKeys() {
        for (const KeyRole& role : kKeyRoles) {
            const CalendarRow* row = at(role.key);
            if (row == nullptr) {
                fail("keys", "key " + keyText(role.key) + " holds no race");
                // The role tests below read the row, so an empty position ends here with a single
                // line.
                continue;
            }
            const CalendarRace& r = row->race;
            if (role.ages != 0 && (role.ages & (1u << r.age)) == 0) fail("keys", describe(*row) + ": the age condition does not fit key " + keyText(role.key));
            if (role.sex == 2 && r.sex != 2) fail("keys", describe(*row) + ": key " + keyText(role.key) + " is a fillies' race");
            if (role.sex == 3 && r.sex == 2) fail("keys", describe(*row) + ": key " + keyText(role.key) + " is not for fillies only");
            if (role.mixed && !r.mixed) fail("keys", describe(*row) + ": key " + keyText(role.key) + " is a mixed race");
            if (role.localG1 && (row->area != 5 || r.grade != kG1)) fail("keys", describe(*row) + ": key " + keyText(role.key) + " is a local GI");
            // At 0x8740 the id test alone is enough for race 1098, which kPinnedRaces puts at that
            // key. Any other race there must qualify by its entry kind, 2, 3 or 4, or by being
            // dirt and at least GIII; a turf race of entry kind 1 would be reported.
            if (role.admitsLocal && !(r.id == 1098 || r.entry == 2 || r.entry == 3 || r.entry == 4 || (r.surface == 1 && r.grade >= kG3))) {
                fail("keys", describe(*row) + ": key " + keyText(role.key) + " admits local-track horses");
            }
        }
        // Joins the four lists without removing repeats, so a key that stands in two of them, such
        // as 0xAF40, is tested once for each and gives two lines if it is at fault.
        std::vector<std::uint16_t> listed = kHomeG1Keys;
        listed.insert(listed.end(), kBigRaceExtraKeys.begin(), kBigRaceExtraKeys.end());
        listed.insert(listed.end(), kCrownKeys.begin(), kCrownKeys.end());
        listed.insert(listed.end(), kVersusKeys.begin(), kVersusKeys.end());
        for (std::uint16_t key : listed) {
            const CalendarRow* row = at(key);
            if (row == nullptr) {
                fail("key-lists", "key " + keyText(key) + " of the code's race lists holds no race");
            } else if (row->race.rule == 3) {
                fail("key-lists", describe(*row) + ": the big races of the code's lists (versus series) are no handicaps");
            }
        }
        for (std::uint16_t key : kHomeG1Keys) {
            const CalendarRow* row = at(key);
            // An empty position was reported in the loop before. For a race that is there, the
            // grade must be GI itself, while the joined lists ask only that it is no handicap.
            if (row != nullptr && row->race.grade != kG1) fail("key-lists", describe(*row) + ": key " + keyText(key) + " is a home GI");
        }
        for (std::uint16_t key : kTopJockeyKeys) {
            const CalendarRow* row = at(key);
            // Both conditions are needed: a grade of 7 or higher and an entry kind that admits
            // foreign horses. One line covers a failure of either.
            if (row != nullptr && (!admitsForeign(row->race) || row->race.grade < kCalendarOpen)) {
                fail("key-lists", describe(*row) + ": a top-jockey race is an open race that admits foreign horses");
            }
        }
    }

    // Adds up the places each code hands out over the year and compares them with the room of its
    // list. The area and week tests report a row but do not take it out of the sum.
    void checkRights() {
        std::map<std::uint32_t, std::uint32_t> places;
        for (const CalendarRow& row : c_.rows) {
            const CalendarRace& r = row.race;
            if (r.right == 0) continue;
            const RightCode& code = kRightCodes.at(r.right);
            if (row.area > 2) fail("rights", describe(row) + ": priority rights are given by home races");
            // A race in the target week itself is accepted; only a later week is wrong. For code 1
            // that means any week number up to 15.
            if (weekOf(row) > code.targetWeek) fail("rights", describe(row) + ": the right is earned after its target race");
            // A GI gives four places, a GII or GIII three and a lower race two. Under code 1 with
            // room for 9, a GI, a GII and an open race give 4 + 3 + 2 and just fit. Under code 7
            // with room for 3, a single GII fills the list and any second race overflows it. A
            // race held at two positions counts twice.
            places[r.right] += r.grade == kG1 ? 4 : (r.grade == kG2 || r.grade == kG3) ? 3 : 2;
        }
        for (const auto& [code, count] : places) {
            const RightCode& right = kRightCodes.at(code);
            if (count > right.room) {
                fail("rights", "code " + std::to_string(code) + " gives " + std::to_string(count) + " places, list " +
                                   std::to_string(right.list) + " holds " + std::to_string(right.room));
            }
        }
    }

    void checkAges() {
        for (const CalendarRow& row : c_.rows) {
            if (row.race.age != 0) continue;
            // Months count from zero, so 6 is July. Local races of this age are bound by the same
            // months but, unlike overseas ones, are allowed.
            if (row.month < 6) fail("ages", describe(row) + ": ３歳 races run from July to December");
            if (row.area == 3 || row.area == 4) fail("ages", describe(row) + ": no ３歳 race runs overseas");
        }
    }

    // The ranking has two parts: positions below 622 each belong to a race of a fixed grade and
    // area group, and those from 622 on carry names without a race. The table is sorted by
    // position first, so the file may list its rows in any order.
    void checkPriorities() {
        std::map<std::uint32_t, const CalendarPriority*> byPosition;
        for (const CalendarPriority& p : c_.priorities) {
            // The first row at a position stays in the map and a repeat is only reported, so the
            // repeated row takes no part in the tests that follow.
            if (!byPosition.emplace(p.position, &p).second) {
                fail("priorities", "priorities.tsv:" + std::to_string(p.line) + ": position " + std::to_string(p.position) + " is listed twice");
            }
            if (names_.find(p.nameId) == names_.end()) {
                fail("priorities", "priorities.tsv:" + std::to_string(p.line) + ": name " + std::to_string(p.nameId) + " is not in names.tsv");
            }
        }
        if (byPosition.size() != 744) fail("priorities", "priorities.tsv has " + std::to_string(byPosition.size()) + " of the 744 positions");
        // Start positions of the twelve lists, grade by grade and within each grade home, USA,
        // Europe, local. They are running sums of kCounts in checkGraded: 20, then 20 + 73 = 93,
        // then 93 + 47 = 140, up to 622. The thirteenth value closes the last list.
        static const std::uint32_t kStarts[13] = {0, 20, 93, 140, 145, 178, 298, 344, 353, 417, 523, 602, 622};
        std::set<std::uint32_t> listedRaces;
        for (const auto& [position, p] : byPosition) {
            const std::string where = "priorities.tsv:" + std::to_string(p->line);
            // This branch must leave the loop turn before the list search below: for a position of
            // 622 or more the search would not stop at the last boundary and would read past the
            // end of kStarts.
            if (position >= 622) {
                if (p->raceId != qv::kNoRace.number())
                    fail("priorities", where + ": positions from 622 rank names only");
                continue;
            }
            auto found = rowsOfId_.find(p->raceId);
            if (found == rowsOfId_.end()) {
                fail("priorities", where + ": race " + std::to_string(p->raceId) + " is not in the calendar");
                continue;
            }
            const CalendarRow& row = *found->second.front();
            // Steps forward while the position reaches the next list's start. Position 150 passes
            // 20, 93, 140 and 145 but not 178, so it ends at list 4; 4 / 4 = 1 is the GII band and
            // 4 % 4 = 0 the home group.
            std::uint32_t list = 0;
            while (position >= kStarts[list + 1]) ++list;
            const std::uint32_t band = list / 4;
            const std::uint32_t group = list % 4;
            if (row.race.grade != kG1 - band || (row.area <= 2 ? 0 : row.area - 2) != group) {
                fail("priorities", where + ": " + describe(row) + " does not belong to the group of position " + std::to_string(position));
            }
            if (p->nameId != row.race.nameId) fail("priorities", where + ": the name of position " + std::to_string(position) + " is its race's name");
            // With one position per race, and list lengths equal to the counts that checkGraded
            // demands, a filled table ranks each graded race exactly once.
            if (!listedRaces.insert(p->raceId).second) fail("priorities", where + ": race " + std::to_string(p->raceId) + " is listed twice");
        }
        for (std::uint16_t nameId : kTitleNames) {
            bool ranked = false;
            // Only positions from 622 on count here, so a title name that appears among the race
            // ranks does not satisfy the rule.
            for (const auto& [position, p] : byPosition) ranked = ranked || (position >= 622 && p->nameId == nameId);
            if (!ranked) fail("priorities", "name " + std::to_string(nameId) + " (a title or Oceania race) needs a rank among positions 622-743");
        }
        // Checks only that each of these races stands somewhere in the first twenty places; their
        // order among themselves is free. The comparison is by race id.
        for (std::uint16_t key : kHomeG1Keys) {
            const CalendarRow* row = at(key);
            if (row == nullptr) continue;
            bool top = false;
            for (std::uint32_t position = 0; position < 20; ++position) {
                auto found = byPosition.find(position);
                top = top || (found != byPosition.end() && found->second->raceId == row->race.id);
            }
            if (!top) fail("priorities", describe(*row) + ": the twenty home GI hold ranks 0-19");
        }
    }

    // A classic repeats facts of a calendar race and finds that race through its name id. Once
    // found, date, track, sex, prize and name must agree, so moving such a race means editing
    // classics.tsv as well.
    void checkClassics() {
        std::set<std::uint32_t> indexes;
        for (const CalendarClassic& classic : c_.classics) {
            const std::string where = "classics.tsv:" + std::to_string(classic.line) + " (" + classic.name + ")";
            if (!indexes.insert(classic.index).second) fail("classics", where + ": index " + std::to_string(classic.index) + " is listed twice");
            const CalendarRow* race = nullptr;
            for (const CalendarRow& row : c_.rows) {
                // Keeps going after a match, so with several rows of one name the last one is
                // taken. Graded races have unique names, and for them there is just one candidate.
                if (row.race.nameId == classic.nameId) race = &row;
            }
            if (race == nullptr) {
                fail("classics", where + ": name " + std::to_string(classic.nameId) + " names no race of the calendar");
                continue;
            }
            // The two files code the sex condition differently: fillies are 2 in a race and 1 in a
            // classic. Each side is therefore turned into a fillies-or-not answer before
            // comparing, and a colts' race, code 1, agrees with a classic of sex 0.
            const bool fits = race->month == classic.month && race->week == classic.week && race->race.track == classic.track &&
                              (race->race.sex == 2) == (classic.sex == 1) && race->race.prize == classic.prize &&
                              race->race.name == classic.name;
            if (!fits) fail("classics", where + ": date, track, sex condition, prize and name follow " + describe(*race));
            const CalendarTrack* t = track(classic.track);
            // Groups 0 to 5 are the ones checkTracks allows for home and local tracks. The
            // European and North American groups 6 to 13 pass, and so does 14 of the overseas cup.
            if (t != nullptr && (t->group <= 5 || t->group == 15)) {
                fail("classics", where + ": a classic of the abroad horses runs in the USA or Europe");
            }
        }
        if (indexes.size() != 25) fail("classics", "classics.tsv has " + std::to_string(indexes.size()) + " of the 25 classics");
    }

    // Matches each record to a place in the fixed list of record courses, then asks that the track
    // really has the course, that no other record claims it, and that the holder's name can be
    // written in the game's katakana code.
    void checkCourseRecords() {
        std::set<std::pair<std::uint32_t, std::uint32_t>> seen;
        for (const CalendarRecord& record : c_.records) {
            const std::string where = "records.tsv:" + std::to_string(record.line);
            if (!qv::isHomeTrack(record.track)) {
                fail("records", where + ": course records are kept for the ten home tracks");
            }
            // Starts at the count, which is no valid index and so means that no course was found.
            std::uint32_t course = qv::kNationalRecordCourses;
            for (std::uint32_t c = 0; c < qv::kNationalRecordCourses; ++c) {
                // Turf courses come before kFirstDirtRecordCourse and dirt courses from it on. The
                // distance alone would not settle the match, so the half of the table in which the
                // entry lies must also agree with the record's surface.
                if (qv::kRecordCourseMetres[c] == record.metres && (c >= qv::kFirstDirtRecordCourse) == (record.surface == 1)) course = c;
            }
            if (course == qv::kNationalRecordCourses) fail("records", where + ": no record is kept for that course");
            const CalendarTrack* t = track(record.track);
            if (t != nullptr && !hasCourse(*t, record.surface, record.metres)) fail("records", where + ": the track has no such course");
            if (!seen.emplace(record.track, course).second) fail("records", where + ": the course has two records");
            std::string holder;
            // The name goes from UTF-8 to CP932 first, because the katakana encoder is given CP932
            // text here.
            plat::utf8ToCp932(record.holder, holder);
            std::uint8_t code[qv::kRecordHolderNameSize + 8] = {};
            const std::uint32_t length = qv::encodeKatakanaName(holder.c_str(), code, sizeof code);
            // An empty or overlong name is refused by its length before the codes are looked at.
            // After that, a single code of 255 among them is enough to fail the name.
            bool kana = length > 0 && length <= 13;
            for (std::uint32_t i = 0; i < length; ++i) kana = kana && code[i] != 255;
            if (!kana) fail("records", where + ": the holder's name is 1-13 katakana");
        }
    }

    // A reference, not a copy; the maps below hold pointers into the same calendar, so copying or
    // resizing its vectors during a check would leave them pointing at the wrong place.
    const RaceCalendar& c_;
    // One row per position, the first in calendar order. at() reads it.
    std::map<std::uint16_t, const CalendarRow*> byKey_;
    // All the rows of each race id. The list of a known id has at least one row, so front() may be
    // taken without a test once the id is found.
    std::map<std::uint32_t, std::vector<const CalendarRow*>> rowsOfId_;
    std::map<std::uint32_t, const CalendarTrack*> tracks_;
    std::map<std::uint32_t, const CalendarName*> names_;
    std::vector<std::string> problems_;
};

}  // namespace

// The checker lives only for this call, so the pointers it keeps into the calendar end with it;
// the caller receives a list of texts that no longer depends on the calendar.
std::vector<std::string> checkRaceCalendar(const RaceCalendar& calendar) { return Checker(calendar).run(); }

}  // namespace kit
