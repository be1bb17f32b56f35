// The finders: counts, filters and best picks, and the flag groups of each kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "BreedingFixture.h"
#include "engine/Random.h"
#include "world/Breeders.h"
#include "world/ExtraJockeys.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"
#include "world/Owners.h"
#include "world/Trainers.h"

namespace qv::test {
namespace {

class Finders : public BreedingTest {
protected:
    void SetUp() override {
        BreedingTest::SetUp();
        ASSERT_TRUE(TrainerTable::allocate());
        ASSERT_TRUE(BreederTable::allocate());
        ASSERT_TRUE(OwnerTable::allocate());
        ASSERT_TRUE(JockeyTable::allocate());
        ASSERT_TRUE(ExtraJockeyTable::allocate());
    }

    static std::vector<std::uint16_t> listed(const std::vector<std::uint16_t>& out, std::uint32_t count) {
        return std::vector<std::uint16_t>(out.begin(), out.begin() + count);
    }
};

TEST_F(Finders, NoFlagsCountsEveryHorseNeitherAtStudNorRetired) {
    setHorseAtStud(5, 1);
    setHorseRetired(6, 1);
    setHorseAtStud(2500, 1);
    lastFoundHorse = 7;
    EXPECT_EQ(findHorses(0, nullptr, nullptr), kHorseIdCount - 3);
    EXPECT_EQ(lastFoundHorse, kNoHorse);
}

std::uint32_t favourSeven(std::uint32_t id) { return (id & 0xFFFF) == 7 ? 5 : 3; }
std::uint32_t favourSevenAndNine(std::uint32_t id) {
    return (id & 0xFFFF) == 7 || (id & 0xFFFF) == 9 ? 5 : 3;
}
std::uint32_t rejectAll(std::uint32_t) { return 0; }

TEST_F(Finders, TheBestScoreIsPickedAndATieReplacesItByChance) {
    std::set<std::uint16_t> picks;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        setRandomSeed(seed);
        findHorses(0xC0000001u, favourSeven, nullptr);
        EXPECT_EQ(lastFoundHorse, 7);
        findHorses(0xC0000001u, favourSevenAndNine, nullptr);
        picks.insert(lastFoundHorse);
    }
    EXPECT_EQ(picks, (std::set<std::uint16_t>{7, 9}));
}

TEST_F(Finders, AFilterThatRejectsEverythingLeavesOnlyTheEndMark) {
    std::vector<std::uint16_t> out(kHorseIdCount + 1, 0xAAAA);
    EXPECT_EQ(findHorses(0x00000001u, rejectAll, out.data()), 0u);
    EXPECT_EQ(out[0], kNoHorse);
    EXPECT_EQ(out[1], 0xAAAA);
    EXPECT_EQ(lastFoundHorse, kNoHorse);
}

TEST_F(Finders, RetiredHorsesNeedBitTen) {
    setHorseRetired(11, 1);
    std::vector<std::uint16_t> out(kHorseIdCount + 1);
    const std::uint32_t without = findHorsesByFlags(0x80000000u, out.data());
    EXPECT_EQ(std::count(out.begin(), out.begin() + without, 11), 0);
    const std::uint32_t with = findHorsesByFlags(0x80000400u, out.data());
    EXPECT_EQ(with, without + 1);
    EXPECT_EQ(out[11], 11);
}

TEST_F(Finders, BitTwentySevenAloneWalksTheOceaniaHorses) {
    std::vector<std::uint16_t> out(kHorseIdCount + 1);
    const std::uint32_t count = findHorsesByFlags(0x08000000u, out.data());
    EXPECT_EQ(listed(out, count), (std::vector<std::uint16_t>{3700, 3701, 3702, 3703}));
    EXPECT_EQ(out[count], kNoHorse);
}

TEST_F(Finders, HorseGroupsCombineBitsOfOneGroupByOrAndGroupsByAnd) {
    trainer_fields::Region::set(trainerRecord(3), 1);  // 関西
    for (std::uint32_t id : {20u, 21u, 22u}) setHorseTrainer(id, 3);
    setHorseSex(21, 1);
    giveBase(20, 600, 3);
    giveBase(21, 601, 4);
    giveBase(22, 602, 6);
    std::vector<std::uint16_t> out(kHorseIdCount + 1);
    // 関西, fillies or colts, aged 3 or 5 and older.
    const std::uint32_t count = findHorsesByFlags(0x43A00000u, out.data());
    EXPECT_EQ(listed(out, count), (std::vector<std::uint16_t>{20, 22}));
    setHorseClass(22, 6);
    setHorseBestGradeOlder(22, 2);
    EXPECT_EQ(findHorsesByFlags(0x40020000u, out.data()), 1u);  // 関西, open class
    EXPECT_EQ(findHorsesByFlags(0x40100000u, out.data()), 0u);  // 関西, G1 winners
    EXPECT_EQ(findHorsesByFlags(0x40080000u, out.data()), 1u);  // 関西, G2 or better
    EXPECT_EQ(findTrainerHorses(0x40000000u, 3, nullptr, out.data()), 3u);
    EXPECT_EQ(findOwnerHorsesByFlags(0, 38, out.data()), 0u);
}

// The sex, age, best-grade and class groups of a walk of the main or the abroad table, read
// from each horse's record, pick the horses that the same groups read through the horse-level
// accessors pick: the best grade of a main horse the better of its two, an abroad horse's its
// own, and the class and grades asked of main horses only.
TEST_F(Finders, TheGroupsOfATableWalkPickAsTheAccessorsOfEachHorseDo) {
    const struct {
        std::uint32_t horse, base, age, sex, olderGrade, gradeAt3, cls;
    } horses[] = {
        {30, 630, 3, 0, 0, 2, 6}, {31, 631, 4, 1, 3, 0, 6},   {32, 632, 5, 0, 1, 1, 4},   {33, 633, 6, 1, 0, 0, 2},
        {34, 634, 4, 0, 2, 3, 6}, {2630, 730, 3, 1, 3, 0, 0}, {2631, 731, 5, 0, 1, 0, 0}, {2632, 732, 4, 1, 0, 0, 0},
    };
    for (const auto& h : horses) {
        giveBase(h.horse, h.base, h.age);
        setHorseSex(h.horse, h.sex);
        if (isMainHorseId(h.horse)) {
            setHorseBestGradeOlder(h.horse, h.olderGrade);
            setHorseBestGradeAt3(h.horse, h.gradeAt3);
            setHorseClass(h.horse, h.cls);
        } else {
            AbroadHorseRecord::BestGrade::set(h.horse - kFirstAbroadHorseId, h.olderGrade);
        }
    }
    trainer_fields::Region::set(trainerRecord(12), 2);  // USA
    for (const std::uint32_t horse : {2630u, 2631u, 2632u}) setHorseTrainer(horse, 12);
    const auto bit = [](std::uint32_t n) { return FindFlags{1} << n; };
    const FindFlags groups[] = {bit(25),
                                bit(24) | bit(22),
                                bit(21),
                                bit(23) | bit(21),
                                bit(20),
                                bit(19) | bit(24),
                                bit(18),
                                horseClassFlag(6),
                                horseClassFlag(4) | horseClassFlag(2),
                                horseClassFlag(6) | bit(19)};
    std::vector<std::uint16_t> out(kHorseIdCount + 1);
    for (const FindFlags tables : {kHomeRegionHorses, kUsaHorses | kEuropeanHorses}) {
        for (const FindFlags group : groups) {
            const FindFlags flags = tables | group;
            std::vector<std::uint16_t> expected;
            for (std::uint32_t horse = 0; horse < kHorseIdCount; ++horse) {
                // The table of the words, its horses of trainers of 関東, 関西 or the USA.
                const FindFlags table = isMainHorseId(horse) ? kHomeRegionHorses : kUsaHorses | kEuropeanHorses;
                if (!isMainOrAbroadHorseId(horse) || (tables & table) == 0 || horseRegion(horse) > 2) continue;
                const FindFlags regionBit = FindFlags{1} << (31 - horseRegion(horse));
                if ((tables & regionBit) == 0 || isHorseAtStud(horse) != 0 || isHorseRetired(horse) != 0) continue;
                if ((group & (bit(25) | bit(24))) != 0 && (group & (horseSex(horse) == 0 ? bit(25) : bit(24))) == 0)
                    continue;
                const std::uint32_t age = horseAge(horse);
                const FindFlags ageBit = age == 3 ? bit(23) : age == 4 ? bit(22) : age >= 5 ? bit(21) : 0;
                if ((group & (bit(23) | bit(22) | bit(21))) != 0 && (group & ageBit) == 0) continue;
                if (isMainHorseId(horse)) {
                    const std::uint32_t grade = horseBestGrade(horse);
                    const FindFlags gradeBits =
                        (grade >= 3 ? bit(20) : 0) | (grade >= 2 ? bit(19) : 0) | (grade >= 1 ? bit(18) : 0);
                    if ((group & 0x001C0000u) != 0 && (group & gradeBits) == 0) continue;
                    if ((group & 0x0003F800u) != 0 && (group & horseClassFlag(horseClass(horse))) == 0) continue;
                }
                expected.push_back(static_cast<std::uint16_t>(horse));
            }
            const std::uint32_t count = findHorsesByFlags(flags, out.data());
            EXPECT_EQ(listed(out, count), expected) << std::hex << flags;
        }
    }
}

// The walk over the tables of the region bits asked for (main: 関東 or 関西, abroad: USA or
// Europe, Oceania, local tracks) finds, in id order, each horse neither at stud nor (without
// bit 10) retired whose region, its trainer's for a main or abroad horse, is of a region bit
// asked for: main and abroad horses at stud, retired, of trainers of every region class and of no
// trainer, under region words alone and with bit 10.
TEST_F(Finders, TheRegionWordsAndBitTenPickTheSameHorsesInEveryTable) {
    for (std::uint32_t t = 0; t < 8; ++t) trainer_fields::Region::set(trainerRecord(10 + t), t);
    for (std::uint32_t i = 0; i < 10; ++i) {
        for (const std::uint32_t horse : {100 + i, 2600 + i}) {
            if (i < 8) setHorseTrainer(horse, 10 + i);
            if (i == 8) setHorseAtStud(horse, 1);
            if (i % 3 == 1 || i == 9) setHorseRetired(horse, 1);
        }
    }
    setHorseTrainer(2609, kNoTrainer);
    const auto regionBitOf = [](std::uint32_t region) -> FindFlags {
        if (region <= 2) return 1u << (31 - region);
        if (region <= 5) return kEuropeanHorses;
        if (region <= 7) return kOceaniaHorses;
        return region <= 21 ? kLocalTrackHorses : 0;
    };
    const FindFlags cases[] = {0,
                               kKantoHorses,
                               kKansaiHorses | 0x400u,
                               kUsaHorses,
                               kEuropeanHorses | 0x400u,
                               kOceaniaHorses | kLocalTrackHorses,
                               kHomeRegionHorses | kUsaHorses | kEuropeanHorses | 0x400u};
    std::vector<std::uint16_t> out(kHorseIdCount + 1);
    for (const FindFlags flags : cases) {
        const FindFlags regions = (flags & 0xFC000000u) != 0 ? flags & 0xFC000000u : 0xFC000000u;
        const auto tableWalked = [regions](std::uint32_t horse) {
            const FindFlags table = isMainHorseId(horse)      ? kHomeRegionHorses
                                    : isAbroadHorseId(horse)  ? kUsaHorses | kEuropeanHorses
                                    : isOceaniaHorseId(horse) ? kOceaniaHorses
                                                              : kLocalTrackHorses;
            return (regions & table) != 0;
        };
        std::vector<std::uint16_t> expected;
        for (std::uint32_t horse = 0; horse < kHorseIdCount; ++horse) {
            if (!tableWalked(horse)) continue;
            if (isHorseAtStud(horse) != 0 || (isHorseRetired(horse) != 0 && (flags & 0x400u) == 0)) continue;
            if ((regionBitOf(horseRegion(horse)) & regions) != 0) expected.push_back(static_cast<std::uint16_t>(horse));
        }
        const std::uint32_t count = findHorsesByFlags(flags, out.data());
        EXPECT_EQ(listed(out, count), expected) << std::hex << flags;
    }
}

// A person argument narrows the walk to that farm, owner or trainer (its id read from the low
// 16 bits); the none value or beyond admits everyone, whatever the horses hold.
TEST_F(Finders, PersonArgumentsNarrowTheWalkAndTheNoneValueAdmitsEveryone) {
    setHorseOwner(40, 5);
    setHorseTrainer(40, 7);
    setHorseRestFarm(40, 9);
    setHorseOwner(41, 5);
    setHorseRestFarm(41, 9);
    setHorseTrainer(42, 7);
    struct Case {
        std::uint32_t farm, owner, trainer;
        std::vector<std::uint16_t> found;
    };
    const Case cases[] = {
        {9, kAnyOwner, kAnyTrainer, {40, 41}},
        {kAnyFarm, 5, kAnyTrainer, {40, 41}},
        {kAnyFarm, kAnyOwner, 7, {40, 42}},
        {9, 5, 7, {40}},
        {0x10009u, 0x20005u, kAnyTrainer, {40, 41}},
        {kNoBreeder + 3, kNoOwner + 1, 7, {40, 42}},
        {9, 5, kNoTrainer + 0x10000u, {40, 41}},
    };
    std::vector<std::uint16_t> out(kHorseIdCount + 1);
    for (const Case& c : cases) {
        const std::uint32_t count = findHorsesBy(kKantoHorses, c.farm, c.owner, c.trainer, nullptr, out.data());
        EXPECT_EQ(listed(out, count), c.found) << c.farm << " " << c.owner << " " << c.trainer;
        EXPECT_EQ(out[count], kNoHorse);
    }
}

// A walk of a whole table reads each horse's record at once: the main and the abroad tables keep
// at stud, retired and the trainer (whose region places the horse) in fields of their own.
TEST_F(Finders, EachTableIsWalkedByItsOwnStudRetiredAndTrainerFields) {
    trainer_fields::Region::set(trainerRecord(3), 1);  // 関西
    trainer_fields::Region::set(trainerRecord(4), 2);  // USA
    trainer_fields::Region::set(trainerRecord(5), 3);  // Europe
    for (std::uint32_t id : {50u, 51u, 52u}) setHorseTrainer(id, 3);
    setHorseAtStud(50, 1);
    setHorseRetired(51, 1);
    for (std::uint32_t id : {2450u, 2451u, 2452u}) setHorseTrainer(id, 4);
    setHorseTrainer(2453, 5);
    setHorseAtStud(2450, 1);
    setHorseRetired(2451, 1);
    setHorseSex(2452, 1);
    struct Case {
        const char* what;
        FindFlags flags;
        std::vector<std::uint16_t> found;
    };
    const Case cases[] = {
        {"関西", kKansaiHorses, {52}},
        {"関西 with the retired", kKansaiHorses | 0x400u, {51, 52}},
        {"USA", kUsaHorses, {2452}},
        {"USA with the retired", kUsaHorses | 0x400u, {2451, 2452}},
        {"USA fillies", kUsaHorses | 0x01000000u, {2452}},
        {"USA colts with the retired", kUsaHorses | 0x02000000u | 0x400u, {2451}},
        {"Europe", kEuropeanHorses, {2453}},
    };
    std::vector<std::uint16_t> out(kHorseIdCount + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint32_t count = findHorsesByFlags(c.flags, out.data());
        EXPECT_EQ(listed(out, count), c.found);
    }
}

// The walk that hands each horse its next race offers the horses findHorses(0, ...) offers, in
// the same order, each with the next race its own table keeps (the main and abroad ones read
// from the record the walk reads already), and lists those its filter takes.
std::vector<std::pair<std::uint32_t, RaceKey>> offeredWithRace;
std::uint32_t noteNextRace(std::uint32_t horse, RaceKey nextRace) {
    offeredWithRace.emplace_back(horse, nextRace);
    return nextRace != kNoRaceKey ? 1 : 0;
}

TEST_F(Finders, TheNextRaceWalkGivesEachHorseTheNextRaceOfItsOwnTable) {
    const std::uint32_t given[][2] = {{40, 0x1230},   {41, 0x2340},   {42, 0x3450},  {2460, 0x4560},
                                      {2461, 0x5670}, {3701, 0x6780}, {3710, 0x7890}};
    for (const auto& g : given) horse_columns::NextRace::set(g[0], g[1]);
    for (std::uint32_t i = 0; i < std::size(given); ++i) ASSERT_EQ(horseNextRace(given[i][0]).word(), given[i][1]) << i;
    setHorseAtStud(41, 1);
    setHorseRetired(2461, 1);

    std::vector<std::uint16_t> all(kHorseIdCount + 1);
    const std::uint32_t count = findHorses(0, nullptr, all.data());
    offeredWithRace.clear();
    std::vector<std::uint16_t> out(kHorseIdCount + 1, 0xAAAA);
    lastFoundHorse = 7;
    const std::uint32_t taken = findHorsesWithNextRace(noteNextRace, out.data());

    ASSERT_EQ(offeredWithRace.size(), count);
    std::vector<std::uint16_t> withRace;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto [horse, nextRace] = offeredWithRace[i];
        EXPECT_EQ(horse, all[i]) << i;
        EXPECT_EQ(nextRace, horseNextRace(horse)) << "horse " << horse;
        if (nextRace != kNoRaceKey) withRace.push_back(static_cast<std::uint16_t>(horse));
    }
    EXPECT_EQ(withRace, (std::vector<std::uint16_t>{40, 42, 2460, 3701, 3710}));
    EXPECT_EQ(listed(out, taken), withRace);
    EXPECT_EQ(out[taken], kNoHorse);
    EXPECT_EQ(lastFoundHorse, kNoHorse);
}

std::vector<std::uint32_t> statusWalkOffered;
std::uint32_t noteStatusWalkHorse(std::uint32_t horse) {
    statusWalkOffered.push_back(horse);
    return horse % 3 == 0 ? 0 : 1 + horse % 5;
}
HorseStatus statusWalkWanted = HorseStatus::InTraining;
std::uint32_t statusWalkByAccessor(std::uint32_t horse) {
    return horseStatus(horse) == statusWalkWanted ? noteStatusWalkHorse(horse) : 0;
}

// The walk of one status offers its filter the horses of that status only, and lists and picks
// what the plain walk with a filter asking the status first does, in every table (only the main
// table keeps a status: the other tables' horses have status 0).
TEST_F(Finders, TheStatusWalkOffersOnlyTheHorsesOfTheStatus) {
    // 3 is no status the game gives, but the record's two bits hold it.
    const HorseStatus kSpareStatus = static_cast<HorseStatus>(3);
    const std::pair<std::uint32_t, HorseStatus> statuses[] = {
        {40, HorseStatus::Resting}, {41, HorseStatus::Resting},    {42, HorseStatus::Abroad},
        {43, HorseStatus::Resting}, {44, HorseStatus::InTraining}, {45, HorseStatus::Resting},
        {46, kSpareStatus}};
    for (const auto& [horse, status] : statuses) setHorseStatus(horse, status);
    setHorseAtStud(41, 1);
    setHorseRetired(43, 1);
    trainer_fields::Region::set(trainerRecord(3), 1);  // 関西
    trainer_fields::Region::set(trainerRecord(4), 3);  // abroad: outside the home region words
    setHorseTrainer(44, 3);
    setHorseTrainer(45, 4);
    const FindFlags flagSets[] = {0, kHomeRegionHorses, kKansaiHorses, kKeepBestPick | kHomeRegionHorses | (1u << 10),
                                  kUsaHorses | kEuropeanHorses | kOceaniaHorses | kLocalTrackHorses};
    for (const FindFlags flags : flagSets) {
        for (const HorseStatus status :
             {HorseStatus::InTraining, HorseStatus::Resting, HorseStatus::Abroad, kSpareStatus}) {
            SCOPED_TRACE(testing::Message()
                         << "flags " << std::hex << flags << " status " << static_cast<unsigned>(status));
            statusWalkWanted = status;
            statusWalkOffered.clear();
            std::vector<std::uint16_t> plain(kHorseIdCount + 1, 0xAAAA);
            setRandomSeed(5);
            const std::uint32_t plainCount = findHorses(flags, statusWalkByAccessor, plain.data());
            const std::uint16_t plainBest = lastFoundHorse;
            const std::vector<std::uint32_t> plainOffered = statusWalkOffered;

            statusWalkOffered.clear();
            std::vector<std::uint16_t> out(kHorseIdCount + 1, 0xAAAA);
            setRandomSeed(5);
            lastFoundHorse = 7;
            const std::uint32_t count = findHorsesOfStatus(flags, status, noteStatusWalkHorse, out.data());
            EXPECT_EQ(statusWalkOffered, plainOffered);
            for (const std::uint32_t horse : statusWalkOffered) EXPECT_EQ(horseStatus(horse), status) << horse;
            EXPECT_EQ(listed(out, count), listed(plain, plainCount));
            EXPECT_EQ(out[count], kNoHorse);
            EXPECT_EQ(lastFoundHorse, plainBest);
        }
    }
    // The resting horses of the home region: 40 alone (41 at stud, 43 retired, 45 trained abroad).
    statusWalkOffered.clear();
    std::vector<std::uint16_t> out(kHorseIdCount + 1);
    findHorsesOfStatus(kHomeRegionHorses, HorseStatus::Resting, noteStatusWalkHorse, out.data());
    EXPECT_EQ(statusWalkOffered, (std::vector<std::uint32_t>{40}));
}

TEST_F(Finders, TheStableListsNoHorseAtStud) {
    setHorseOwner(30, 38);
    setHorseOwner(31, 38);
    addOwnHorse(30);
    addOwnHorse(31);
    setHorseAtStud(31, 1);
    std::vector<std::uint16_t> out(kStableSlotCount + 1);
    const std::uint32_t count = findStableHorsesByFlags(0, out.data());
    EXPECT_EQ(listed(out, count), (std::vector<std::uint16_t>{30}));
}

TEST_F(Finders, StallionsWithABookBothFullAndOpenAreNone) {
    for (std::uint32_t id = 0; id < 3; ++id) setSireBaseHorse(id, 700 + id);
    setSireBookFull(1, 1);
    advanceSireRetiredYears(2);
    EXPECT_EQ(findSiresByFlags(0, nullptr), 2u);
    EXPECT_EQ(findSiresByFlags(0x10000000u, nullptr), 1u);
    EXPECT_EQ(findSiresByFlags(0x08000000u, nullptr), 1u);
    EXPECT_EQ(findSiresByFlags(0x18000001u, nullptr), 0u);
    EXPECT_EQ(lastFoundSire, kNoSire);
    setSireFarm(0, 7);
    setBreederRegion(7, 8);
    EXPECT_EQ(findFarmSiresByFlags(0, 7, nullptr), 1u);
    EXPECT_EQ(findSiresByFlags(0x40000000u, nullptr), 1u);  // USA
}

TEST_F(Finders, MaresByPregnancyAndFoalsByAge) {
    for (std::uint32_t id = 0; id < 4; ++id) {
        setMareBaseIndex(id, 800 + id);
        setMareValue(id, 3);
        setMarePregnancy(id, id);
    }
    retireMare(0);
    std::vector<std::uint16_t> out(kMareCount + 1);
    EXPECT_EQ(findMaresByFlags(0, out.data()), 3u);
    // Not in foal or in foal; state 3 (unconfirmed) has no bit.
    const std::uint32_t count = findMaresByFlags(0x18000000u, out.data());
    EXPECT_EQ(listed(out, count), (std::vector<std::uint16_t>{1}));

    setPonyBaseIndex(0, 900);
    setPonyBaseIndex(1, 901);
    setBaseHorseAge(900, 1);
    setBaseHorseAge(901, 2);
    setPonyOwner(1, 38);
    EXPECT_EQ(findPoniesByFlags(0x10000000u, out.data()), 1u);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(findOwnerPoniesByFlags(0, 38, out.data()), 1u);
    EXPECT_EQ(out[0], 1);
}

TEST_F(Finders, OwnersWithoutThePlayerAndTheClub) {
    std::vector<std::uint16_t> out(kOwnerCount + 1);
    const std::uint32_t computers = findOwnersByFlags(0x00C00000u, out.data());
    EXPECT_EQ(computers, 48u);
    EXPECT_EQ(std::count(out.begin(), out.begin() + computers, 38), 0);
    EXPECT_EQ(std::count(out.begin(), out.begin() + computers, 39), 0);
    // Without bit 22 the club owner is listed only while the club is in play.
    EXPECT_EQ(findOwnersByFlags(0x00800000u, nullptr), 48u);
    setOwnerState(39, 3);
    EXPECT_EQ(findOwnersByFlags(0x00800000u, nullptr), 49u);
}

TEST_F(Finders, RidingInJapanAddsTheForeignRegions) {
    // Main jockeys of 関東 and 関西; one foreign jockey of the USA present, one away.
    setJockeyRegion(0, 0);
    setJockeyRegion(1, 1);
    for (std::uint32_t id = 2; id < 116; ++id) setJockeyRetired(id, 1);
    for (std::uint32_t index = 0; index < 84; ++index) setExtraJockeyRegion(index, 3);  // away
    for (std::uint32_t index = 84; index < 124; ++index) setExtraJockeyRegion(index, 8);
    setExtraJockeyRegion(0, 2);
    setExtraJockeyPresent(0, 1);
    std::vector<std::uint16_t> out(kJockeyCount + 1);
    std::uint32_t count = findJockeysByFlags(0x00800000u, out.data());
    EXPECT_EQ(listed(out, count), (std::vector<std::uint16_t>{116}));
    count = findJockeysByFlags(0xC0800000u, out.data());
    EXPECT_EQ(listed(out, count), (std::vector<std::uint16_t>{0, 1, 116}));
}

}  // namespace
}  // namespace qv::test
