// The static frame of the world (farms, owners, trainers, jockeys, blood lines) and the
// founders its history starts from: the stallions standing and the broodmares in service when
// the first simulated season begins, each with a named sire and dam of an older generation.
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "breeding/rules/FoalOffer.h"
#include "breeding/rules/MatingTests.h"
#include "engine/DataFile.h"
#include "engine/GlobalBlocks.h"
#include "engine/Random.h"
#include "game/rules/RacehorseRetirement.h"
#include "game/rules/Yearlings.h"
#include "game/world/GameState.h"
#include "programme/world/ResultHistory.h"
#include "tools/kit/BreedingFiles.h"
#include "tools/kit/PeopleWriters.h"
#include "tools/kit/WorldHistory.h"
#include "tools/kit/WorldShape.h"
#include "world/Ancestors.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/ExtraJockeys.h"
#include "world/HorseId.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/Ponies.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace kit {

namespace {

std::uint32_t rangeOf(std::uint32_t low, std::uint32_t high) { return low + qv::randomBelow(high - low + 1); }

}  // namespace

WorldHistory::WorldHistory(const WorldInputs& inputs, const RaceCatalogue& races)
    : in_(inputs), races_(races), careers_(qv::kMainHorseCount + qv::kAbroadHorseCount) {}

void WorldHistory::installFrame() {
    using namespace qv;
    HorseTable::allocate();
    BaseHorseTable::allocate();
    AbroadHorseTable::allocate();
    OceaniaHorseTable::allocate();
    PublicHorseTable::allocate();
    SireTable::allocate();
    MareTable::allocate();
    PonyTable::allocate();
    AncestorTable::allocate();
    BloodLineTable::allocate();
    BloodRuleRateTable::allocate();
    OwnerTable::allocate();
    TrainerTable::allocate();
    JockeyTable::allocate();
    ExtraJockeyTable::allocate();
    BreederTable::allocate();
    if (!TempMem.isAllocated()) TempMem.allocate(kTempMemSize);
    // The result history, which the seasons the game keeps are written into.
    if (!ResultMem.isAllocated()) ResultMem.allocate(kResultMemSize);
    for (std::uint32_t plane = 0; plane < kResultPlaneCount; ++plane) clearResultPlane(plane);

    DataFile dictionary;
    dictionary.openMemory(in_.horseNameImage);
    setUpHorseNameDictionaryFrom(dictionary);
    dictionary.closeDataFile();

    newGameState();
    setCurrentDate(0, 0, 0);
    setRandomSeed(in_.settings.seed);
    // The ready-made names are kept for the horses of the player's years.
    for (std::uint32_t i = 0; i < kReadyMadeNames; ++i) setReservedNameUsed(i, 1);

    for (std::uint32_t b = 0; b <= kBaseHorseCount; ++b) initBaseHorse(b);
    for (std::uint32_t h = 0; h < kHorseIdCount; ++h) initHorseRecord(h);
    for (std::uint32_t h = 0; h < kMainHorseCount + kAbroadHorseCount; ++h) setHorseAtStud(h, 1);
    for (std::uint32_t s = 0; s <= kSireCount; ++s) resetSireRecord(s);
    for (std::uint32_t m = 0; m <= kMareCount; ++m) initMareRecord(m);
    for (std::uint32_t p = 0; p <= kPonyCount; ++p) initPonyRecord(p);
    for (std::uint32_t a = 0; a <= kAncestorCount; ++a) initAncestor(a);
    installPeople();
    installBloodLines();
}

void WorldHistory::installPeople() {
    using namespace qv;
    std::vector<OwnerFixture> owners;
    for (const OwnerEntry& o : in_.owners) {
        OwnerFixture f;
        f.id = o.id;
        f.familyName = o.family;
        f.givenName = o.given;
        assignArray(f.crownNames, {o.crowns[0], o.crowns[1]});
        assignArray(f.companyNames, {o.company[0], o.company[1]});
        f.face = o.face;
        f.sex = o.sex;
        f.region = o.region;
        f.namingStyle = o.style;
        f.anyRegionTrainers = o.anyRegion != 0;
        assignArray(f.trainers, {o.trainers[0], o.trainers[1]});
        f.farm = o.farm;
        f.state = o.state;
        assignArray(f.colours, {o.colours[0], o.colours[1], o.colours[2], o.colours[3]});
        assignArray(f.patterns, {o.patterns[0], o.patterns[1]});
        assignArray(f.crownPositions, {o.crownPositions[0], o.crownPositions[1]});
        f.crownRule = o.crownRule;
        f.fame = o.fame;
        owners.push_back(f);
    }
    const std::vector<std::uint8_t> ownerImage = ownerFileImage(owners);
    fillTableFromImage<OwnerTable>(ownerImage.data(), ownerImage.size());

    // A trainer who shares his family name with another trainer or an active jockey prints
    // with the first character of his given name.
    std::map<std::uint32_t, std::uint32_t> familyUse;
    for (const JockeyEntry& j : in_.jockeys) {
        if (j.retired == 0) ++familyUse[j.family];
    }
    for (const TrainerEntry& t : in_.trainers) ++familyUse[t.family];
    std::vector<TrainerFixture> trainers;
    for (const TrainerEntry& t : in_.trainers) {
        TrainerFixture f;
        f.id = t.id;
        f.familyName = t.family;
        f.givenName = t.given;
        f.face = t.face;
        f.skill = t.skill;
        f.specialty = t.specialty;
        f.region = t.region;
        f.racePolicy = t.policy;
        f.sex = t.sex;
        f.initial = familyUse[t.family] > 1;
        trainers.push_back(f);
    }
    const std::vector<std::uint8_t> trainerImage = trainerFileImage(trainers);
    fillTableFromImage<TrainerTable>(trainerImage.data(), trainerImage.size());

    std::vector<BreederFixture> farms;
    for (const FarmEntry& e : in_.farms) {
        BreederFixture f;
        f.id = e.id;
        f.managerFamilyName = e.managerFamily;
        f.managerGivenName = e.managerGiven;
        assignArray(f.nameWords, {e.words[0], e.words[1]});
        f.face = e.face;
        f.region = e.region;
        f.sizeClass = e.size;
        f.kind = e.kind;
        f.managerSex = e.managerSex;
        farms.push_back(f);
    }
    const std::vector<std::uint8_t> farmImage = breederFileImage(farms);
    fillTableFromImage<BreederTable>(farmImage.data(), farmImage.size());

    // The jockeys ride from the start: the foreign ones are handed to the yearlings that
    // go abroad.
    installJockeys();
}

void WorldHistory::installBloodLines() {
    using namespace qv;
    std::vector<BloodLineFixture> lines;
    for (const LineEntry& l : in_.lines) {
        BloodLineFixture f;
        f.line = l.line;
        f.codedName = l.codedName;
        f.root = l.root;
        f.flagA = l.flagA != 0;
        f.speedStaminaBias = l.bias;
        f.flagB = l.flagB != 0;
        f.surfaceBias = l.surface;
        f.growthBias = l.growth;
        f.temperFlag = l.temper != 0;
        f.finishKickFlag = l.kick != 0;
        f.travelFlag = l.travel != 0;
        f.earlySpeedFlag = l.early != 0;
        f.nicks = l.nicks;
        lines.push_back(f);
    }
    const std::vector<std::uint8_t> image = bloodLineFileImage(lines);
    fillTableFromImage<BloodLineTable>(image.data(), image.size());
    clearBloodRuleRates();
}

std::uint32_t WorldHistory::newAncestor(std::uint32_t sire, std::uint32_t dam, std::uint32_t line,
                                        const std::array<std::uint32_t, 2>& name) {
    using namespace qv;
    for (std::uint32_t a = 0; a < kAncestorCount; ++a) {
        if (!isUnnamedAncestor(a)) continue;
        initAncestor(a);
        setAncestorNameId(a, 0, name[0]);
        setAncestorNameId(a, 1, name[1]);
        setAncestorSireLink(a, sire);
        setAncestorDamLink(a, dam);
        setAncestorBloodLine(a, line);
        return a;
    }
    return kUnknownAncestor;
}

// A name drawn the way the game names a new horse of that owner, sex and coat: the horse is
// set up for a moment in a free record of its table.
// The index of names in use takes a few thousand new names a pass; past that the world's
// names are indexed afresh (every name given so far is stored in the tables by then).
void WorldHistory::ensureNameRoom() {
    using namespace qv;
    if (newNameCount() >= 4000) indexNames();
}

// The names the world holds, and the ready-made names, which stay free for the horses of
// the game's own years.
void WorldHistory::indexNames() {
    using namespace qv;
    buildUsedNameIndex();
    char text[64];
    for (std::uint32_t i = 0; i < kReadyMadeNames; ++i) {
        HorseNamePair pair;
        readyMadeNamePair(i, &pair);
        decodeNameToText(pair, text, sizeof text);
        addNewName(text);
    }
    for (const std::string& holder : races_.recordHolders) addNewName(holder.c_str());
}

std::array<std::uint32_t, 2> WorldHistory::composeName(std::uint32_t base, std::uint32_t sex,
                                                       std::uint32_t owner, bool abroad) {
    using namespace qv;
    ensureNameRoom();
    const std::uint32_t horse = abroad ? kMainHorseCount + kAbroadHorseCount - 1 : kMainHorseCount - 1;
    const bool wasFree = isHorseAtStud(horse) != 0;
    std::uint8_t keep[32];
    std::uint8_t* record = abroad ? AbroadHorseTable::record(horse - kMainHorseCount) : HorseTable::record(horse);
    const std::uint32_t size = abroad ? AbroadHorseTable::recordSize : HorseTable::recordSize;
    std::memcpy(keep, record, size);
    clearHorseAtStud(horse);
    setHorseBaseIndex(horse, base);
    setHorseOwner(horse, owner);
    setHorseSex(horse, sex);
    HorseNamePair pair;
    composeRandomName(horse, &pair);
    char text[64];
    decodeNameToText(pair, text, sizeof text);
    addNewName(text);
    std::memcpy(record, keep, size);
    if (wasFree) setHorseAtStud(horse, 1);
    return {pair.first, pair.second};
}

// Innate values of a founder, on the breeding scale of a stallion or a broodmare.
void WorldHistory::drawFounderValues(std::uint32_t base, std::uint32_t line, std::uint32_t age,
                                     bool stallion) {
    using namespace qv;
    const LineEntry& l = in_.lines[line];
    const std::uint32_t ability = stallion ? rangeOf(45, 78) : rangeOf(28, 66);
    std::uint32_t speed = rangeOf(45, 80);
    std::uint32_t stamina = 120 + randomBelow(35) - std::min<std::uint32_t>(speed, 120);
    if (l.bias == 1) speed = std::min<std::uint32_t>(speed + 8, 100);
    if (l.bias == 2) stamina = std::min<std::uint32_t>(stamina + 8, 100);
    stamina = std::min<std::uint32_t>(stamina, 100);
    if (stamina > speed + 79) stamina = speed + 79;
    setBaseHorseAbility(base, ability);
    setBaseHorseSpeed(base, speed);
    setBaseHorseStamina(base, stamina);
    setBaseHorseVitalityCapCode(base, rangeOf(18, 45));
    setBaseHorseAge(base, age);
    setBaseHorseBloodLine(base, line);
    const std::uint32_t c = randomBelow(100);
    std::uint32_t coat = c < 8 ? 1 : c < 54 ? 2 : c < 70 ? 3 : c < 73 ? 4 : c < 75 ? 5 : c < 97 ? 6 : 7;
    setBaseHorseCoatColour(base, coat);
    setBaseHorseEarlySpeed(base, rangeOf(1, 6));
    std::uint32_t growth = randomBelow(8);
    if (l.growth == 1 && growth > 0) --growth;
    if (l.growth == 2 && growth < 7) ++growth;
    setBaseHorseGrowthType(base, growth);
    setBaseHorseGrit(base, rangeOf(1, 6));
    setBaseHorseTravelTolerance(base, rangeOf(1, 6));
    setBaseHorseFinishKick(base, rangeOf(1, 6));
    setBaseHorseTemperament(base, randomBelow(10) < 7 ? randomBelow(2) : 2 + randomBelow(2));
    setBaseHorseHeavyTrackAptitude(base, randomBelow(4));
    std::uint32_t turf = randomBelow(4);
    std::uint32_t dirt = randomBelow(4);
    if (l.surface == 1) turf = std::max<std::uint32_t>(turf, 2);
    if (l.surface == 2) dirt = std::max<std::uint32_t>(dirt, 2);
    if (turf < 2 && dirt < 2) (randomBelow(2) == 0 ? turf : dirt) = 2;
    setBaseHorseTurfAptitude(base, turf);
    setBaseHorseDirtAptitude(base, dirt);
    setBaseHorseFaceMarking(base, randomBelow(3));
    for (std::uint32_t leg = 0; leg < 4; ++leg) setBaseHorseLegMarking(base, leg, randomBelow(4) == 0 ? 1 : 0);
    setBaseHorseCarriesWeightWell(base, randomBelow(2));
}

// The older generations' sires of each line and their crowd of dams, the founders' parents.
struct FounderAncestry {
    std::vector<std::vector<std::uint32_t>> sires;  // by line
    std::vector<std::uint32_t> dams;
};

// Three older generations, known by name only, so that every founder has a complete
// pedigree: the game's matings read an unknown ancestor as one shared by everybody. Each line
// has its own sires in each generation; the dams are a crowd of every line.
FounderAncestry WorldHistory::foundOlderGenerations(std::uint32_t scratchBase) {
    using namespace qv;
    const std::uint32_t lineCount = static_cast<std::uint32_t>(in_.lines.size());
    auto olderHorse = [&](std::uint32_t line, std::uint32_t sex, std::uint32_t sire, std::uint32_t dam) {
        drawFounderValues(scratchBase, line, 10, sex == 0);
        const bool abroad = in_.lines[line].founders[0] == 0 || randomBelow(3) == 0;
        const auto name = composeName(scratchBase, sex, abroad ? 40 + randomBelow(10) : randomBelow(38), abroad);
        return newAncestor(sire, dam, line, name);
    };
    static constexpr std::uint32_t kSiresPerLine[3] = {2, 3, 5};     // great-grand-, grand-, parents
    static constexpr std::uint32_t kDamsOfGeneration[3] = {200, 400, 800};
    FounderAncestry ancestry;
    std::vector<std::vector<std::uint32_t>>& sires = ancestry.sires;
    std::vector<std::uint32_t>& dams = ancestry.dams;
    sires.resize(lineCount);
    for (std::uint32_t generation = 0; generation < 3; ++generation) {
        std::vector<std::vector<std::uint32_t>> nextSires(lineCount);
        std::vector<std::uint32_t> nextDams;
        auto pickDam = [&]() { return dams.empty() ? kUnknownAncestor : dams[randomBelow(static_cast<std::uint32_t>(dams.size()))]; };
        auto pickSire = [&](std::uint32_t l) {
            return sires[l].empty() ? kUnknownAncestor : sires[l][randomBelow(static_cast<std::uint32_t>(sires[l].size()))];
        };
        for (std::uint32_t l = 0; l < lineCount; ++l) {
            for (std::uint32_t k = 0; k < kSiresPerLine[generation]; ++k) {
                // One draw to a statement: the order of a call's arguments is the compiler's.
                const std::uint32_t dam = pickDam();
                nextSires[l].push_back(olderHorse(l, 0, pickSire(l), dam));
            }
        }
        for (std::uint32_t k = 0; k < kDamsOfGeneration[generation]; ++k) {
            const std::uint32_t l = randomBelow(lineCount);
            const std::uint32_t dam = pickDam();
            nextDams.push_back(olderHorse(l, 1, pickSire(l), dam));
        }
        sires.swap(nextSires);
        dams.swap(nextDams);
    }
    return ancestry;
}

// A line by its share of the region group's founders.
std::uint32_t WorldHistory::pickFounderLine(std::uint32_t group) const {
    using namespace qv;
    const std::uint32_t lineCount = static_cast<std::uint32_t>(in_.lines.size());
    std::uint32_t total = 0;
    for (const LineEntry& l : in_.lines) total += l.founders[group];
    if (total == 0) return randomBelow(lineCount);
    std::uint32_t r = randomBelow(total);
    for (std::uint32_t l = 0; l < lineCount; ++l) {
        if (r < in_.lines[l].founders[group]) return l;
        r -= in_.lines[l].founders[group];
    }
    return lineCount - 1;
}

// Stallions: about 95 at stud in Japan and 40 in each area abroad, every line present where
// its founders stand.
void WorldHistory::foundStallions(const FounderAncestry& old, std::uint32_t& nextBase) {
    using namespace qv;
    const std::uint32_t lineCount = static_cast<std::uint32_t>(in_.lines.size());
    static constexpr std::uint32_t kJapanStations[] = {15, 28, 29, 19, 2, 5, 15, 28, 19, 29};
    static constexpr std::uint32_t kStallionsAt[3] = {95, 40, 40};
    std::uint32_t slot = 0;
    for (std::uint32_t group = 0; group < 3; ++group) {
        std::vector<std::uint32_t> lines;
        for (std::uint32_t l = 0; l < lineCount; ++l) {
            for (std::uint32_t k = 0; k < in_.lines[l].founders[group]; ++k) lines.push_back(l);
        }
        while (lines.size() < kStallionsAt[group]) lines.push_back(pickFounderLine(group));
        for (std::uint32_t l : lines) {
            const std::uint32_t base = nextBase++;
            const std::uint32_t age = rangeOf(5, group == 0 ? 20 : 16);
            drawFounderValues(base, l, age, true);
            std::uint32_t farm = 0;
            std::uint32_t owner = randomBelow(38);
            if (group == 0) {
                farm = kJapanStations[randomBelow(10)];
            } else if (group == 1) {
                farm = 40 + randomBelow(5);
                owner = 40 + randomBelow(4);
            } else {
                farm = 45 + randomBelow(5);
                owner = 44 + randomBelow(6);
            }
            const auto name = composeName(base, 0, owner, group != 0);
            // One draw to a statement: the order of a call's arguments is the compiler's.
            const std::uint32_t dam = old.dams[randomBelow(static_cast<std::uint32_t>(old.dams.size()))];
            const std::uint32_t sire = old.sires[l][randomBelow(static_cast<std::uint32_t>(old.sires[l].size()))];
            const std::uint32_t a = newAncestor(sire, dam, l, name);
            resetSireRecord(slot);
            setSireBaseHorse(slot, base);
            setSireAncestor(slot, a);
            setSireFarm(slot, farm);
            setSireFeeUnits(slot, 6 + (baseHorseAbility(base) - 40) / 2 + randomBelow(8));
            setSireBuild(slot, (baseHorseSpeed(base) < 50 ? 1 : 0) + (baseHorseStamina(base) > 50 ? 1 : 0));
            setSireBodySize(slot, randomBelow(4));
            setSireOriginCountry(slot, breederCountryCode(farm));
            setSireStarts(slot, rangeOf(8, 24));
            setSireWins(slot, rangeOf(3, 8));
            ++slot;
        }
    }
}

// Broodmares: every slot in use, with the ages the yearly intake keeps.
void WorldHistory::foundBroodmares(const FounderAncestry& old, std::uint32_t& nextBase) {
    using namespace qv;
    std::vector<std::uint32_t> japanFarms;
    for (const FarmEntry& f : in_.farms) {
        if (f.id >= kPlayerFarm || f.kind > 1) continue;
        // Large farms keep more mares.
        const std::uint32_t weight = 2 + 2 * f.size + (f.id == 2 || f.id == 3 || f.id == 4 || f.id == 16 ? 4 : 0);
        for (std::uint32_t k = 0; k < weight; ++k) japanFarms.push_back(f.id);
    }
    std::uint32_t mare = 0;
    for (std::uint32_t group = 0; group < 3; ++group) {
        for (std::uint32_t age = youngestStudAge(); age <= oldestBroodmareAge(); ++age) {
            for (std::uint32_t k = 0; k < broodmaresOfAge(group, age); ++k) {
                const std::uint32_t base = nextBase++;
                const std::uint32_t sireLine = pickFounderLine(group);
                drawFounderValues(base, sireLine, age, false);
                std::uint32_t farm = 0;
                if (group == 0) {
                    farm = japanFarms[randomBelow(static_cast<std::uint32_t>(japanFarms.size()))];
                } else {
                    farm = group == 1 ? 40 + randomBelow(5) : 45 + randomBelow(5);
                }
                const std::uint32_t owner = group == 0 ? randomBelow(38) : group == 1 ? 40 : 44 + randomBelow(6);
                const auto name = composeName(base, 1, owner, group != 0);
                const std::uint32_t dam = old.dams[randomBelow(static_cast<std::uint32_t>(old.dams.size()))];
                const std::uint32_t sire =
                    old.sires[sireLine][randomBelow(static_cast<std::uint32_t>(old.sires[sireLine].size()))];
                const std::uint32_t a = newAncestor(sire, dam, sireLine, name);
                initMareRecord(mare);
                setMareBaseIndex(mare, base);
                setMareAncestor(mare, a);
                setMareFarm(mare, farm);
                setMareValue(mare, age >= 16 ? 0 : 1 + baseHorseAbility(base) / 9 + randomBelow(4));
                setMareBuild(mare, (baseHorseSpeed(base) < 50 ? 1 : 0) + (baseHorseStamina(base) > 50 ? 1 : 0));
                setMareBodySize(mare, randomBelow(4));
                setMareCountry(mare, breederCountryCode(farm));
                setMareStarts(mare, rangeOf(4, 20));
                setMareWins(mare, rangeOf(0, 4));
                ++mare;
            }
        }
    }
}

void WorldHistory::foundHistory() {
    using namespace qv;
    indexNames();
    const std::uint32_t scratchBase = kBaseHorseCount - 1;
    const FounderAncestry old = foundOlderGenerations(scratchBase);
    initBaseHorse(scratchBase);
    std::uint32_t nextBase = 0;
    foundStallions(old, nextBase);
    foundBroodmares(old, nextBase);
    foundRacehorsesAndFoals();
    makeLocalHorses();
    // The founders' sire branches are numbered as a new game numbers them, so that the new
    // years' rules renumber them as they do in the game; the freeze clears the numbers again.
    numberSireLines();
}

// The founders at stud and in service, by region group, and the draws of a young horse's
// parents from them.
struct FoundingStock {
    struct Group {
        std::vector<std::uint32_t> sires;  // at stud
        std::vector<std::uint32_t> mares;  // in service
    };
    std::array<Group, 3> groups;

    FoundingStock() {
        using namespace qv;
        for (std::uint32_t s = 0; s < kSireCount; ++s) {
            if (!isSireSlotEmpty(s)) groups[breederRegionGroup(sireFarm(s))].sires.push_back(s);
        }
        for (std::uint32_t m = 0; m < kMareCount; ++m) {
            if (!isMareSlotEmpty(m)) groups[breederRegionGroup(mareFarm(m))].mares.push_back(m);
        }
    }

    // A dam old enough to have foaled a horse of this age and still in the table.
    std::uint32_t pickDam(std::uint32_t group, std::uint32_t age) const {
        const auto& mares = groups[group].mares;
        for (std::uint32_t tries = 0; tries < 4000; ++tries) {
            const std::uint32_t m = mares[qv::randomBelow(static_cast<std::uint32_t>(mares.size()))];
            const std::uint32_t at = qv::mareAge(m);
            if (at >= age + 5 && at <= age + 14) return m;
        }
        return mares[0];
    }

    // A sire who stood when a horse of this age was conceived.
    std::uint32_t pickSire(std::uint32_t group, std::uint32_t age) const {
        const auto& sires = groups[group].sires;
        for (std::uint32_t tries = 0; tries < 4000; ++tries) {
            const std::uint32_t s = sires[qv::randomBelow(static_cast<std::uint32_t>(sires.size()))];
            if (qv::sireAge(s) >= age + 4) return s;
        }
        return sires[0];
    }
};

namespace {

std::uint32_t nextFreeFounderBase() {
    for (std::uint32_t b = 0; b < qv::kBaseHorseCount; ++b) {
        if (qv::isBaseHorseFree(b)) return b;
    }
    return qv::kNoBaseHorse;
}

// This season's mares in foal, as many as a crop: mated last May, before they were too old,
// and a year in service by then.
void foundMaresInFoal(const FoundingStock& stock) {
    using namespace qv;
    for (std::uint32_t group = 0; group < 3; ++group) {
        std::vector<std::uint32_t> candidates;
        for (std::uint32_t m : stock.groups[group].mares) {
            const std::uint32_t age = mareAge(m);
            if (!isMareRetired(m) && age > youngestStudAge() && age <= kMatingAgeLimit) candidates.push_back(m);
        }
        shuffleIds32(candidates.data(), static_cast<std::uint32_t>(candidates.size()),
                     static_cast<std::uint32_t>(candidates.size()));
        const std::uint32_t wanted = cropOfGroup(group);
        const auto& sires = stock.groups[group].sires;
        for (std::uint32_t i = 0; i < wanted && i < candidates.size(); ++i) {
            setMarePregnancy(candidates[i], 1);
            setMareMatingSire(candidates[i], sires[randomBelow(static_cast<std::uint32_t>(sires.size()))]);
        }
    }
}

}  // namespace

// Innate values of a young horse of its sire's line, around the crop's mean.
void WorldHistory::drawYoungValues(std::uint32_t base, std::uint32_t line, std::uint32_t age, std::uint32_t mean) {
    using namespace qv;
    drawFounderValues(base, line, age, false);
    const std::int32_t a = static_cast<std::int32_t>(mean) + static_cast<std::int32_t>(randomBelow(25)) - 12 +
                           static_cast<std::int32_t>(randomBelow(13)) - 6;
    setBaseHorseAbility(base, static_cast<std::uint32_t>(std::clamp(a, 5, 95)));
}

// Racehorse h of the group, with its parents, innate values and body; returns its dam.
std::uint32_t WorldHistory::setUpFoundingRacehorse(const FoundingStock& stock, std::uint32_t h, std::uint32_t group,
                                                   std::uint32_t age, std::uint32_t sex, bool foreignBred) {
    using namespace qv;
    const std::uint32_t damGroup = foreignBred ? 1 + randomBelow(2) : group;
    const std::uint32_t dam = stock.pickDam(damGroup, age);
    const std::uint32_t sire = stock.pickSire(damGroup, age);
    const std::uint32_t base = nextFreeFounderBase();
    drawYoungValues(base, sireBloodLine(sire), age, group == 0 ? 47 : 54);
    initHorseRecord(h);
    setHorseBaseIndex(h, base);
    setHorseSire(h, sire);
    setHorseDam(h, dam);
    setHorseBreeder(h, mareFarm(dam));
    setHorseSex(h, sex);
    const std::uint32_t ideal = newHorseIdealWeightCode(sire, dam);
    setHorseIdealWeightCode(h, ideal);
    setHorseBodyWeightCode(h, ideal + 5 + randomBelow(10));
    setHorseBuild(h, buildClassFromBase(base));
    return dam;
}

// What a home racehorse of four or more has won so far, by its ability among its age, and the
// class the rules give it for that at last year's end.
void WorldHistory::settleFoundingCareer(std::uint32_t h, std::uint32_t age) {
    using namespace qv;
    const std::uint32_t a = horseAbility(h);
    const std::uint32_t years = age - 3;
    const std::uint32_t earnings = a < 35 ? randomBelow(2) * 40 : (a - 30) * (a - 30) * years / 4 + randomBelow(200);
    setHorseClassEarningsStored(h, earnings / 10);
    setHorsePrizeMoneyStored(h, std::min<std::uint32_t>(earnings * 2 + a * years * 20, 655350) / 10);
    setCurrentDate(11, 3, 0);
    setBaseHorseAge(horseBaseIndex(h), age - 1);
    if (earnings == 0) {
        setHorseClass(h, randomBelow(3) == 0 ? 0 : 2);
    } else {
        setHorseClass(h, 3);
        setHorseClassByEarnings(h);
    }
    setBaseHorseAge(horseBaseIndex(h), age);
    careers_[h].starts = 4 * years + randomBelow(6);
    careers_[h].wins = earnings / 400;
}

// The home racehorses, by age and sex as the yearly rules keep them; the first of each age and
// sex bred abroad, as the foal offers bring them.
void WorldHistory::foundHomeRacehorses(const FoundingStock& stock) {
    using namespace qv;
    std::uint32_t h = 0;
    for (std::uint32_t age = kYearlingAge; age <= kRacehorseRetirementAge; ++age) {
        for (std::uint32_t sex = 0; sex < 2; ++sex) {
            for (std::uint32_t k = 0; k < homeRacehorses(age, sex); ++k, ++h) {
                const bool foreignBred = k < offeredForeignFoals();
                const std::uint32_t dam = setUpFoundingRacehorse(stock, h, 0, age, sex, foreignBred);
                std::uint32_t owner = randomBelow(38);
                for (std::uint32_t o = 0; o < 38; ++o) {
                    if (ownerFarm(o) == mareFarm(dam) && chancePercent(60)) owner = o;
                }
                if (foreignBred) {
                    while (owner == kNoOfferOwner) owner = randomBelow(38);
                }
                setHorseOwner(h, owner);
                setHorseRestFarm(h, foreignBred ? kOfferFallbackFarms[randomBelow(4)] : mareFarm(dam));
                setHorseOriginClass(h, foreignBred ? 2 : 0);
                std::uint32_t trainer = ownerTrainer(owner, randomBelow(2));
                if (horseAbility(h) < 45 || chancePercent(40)) trainer = (ownerRegion(owner) == 0 ? 0 : 40) + randomBelow(40);
                setHorseTrainer(h, trainer);
                setHorseVitality(h, horseVitalityCap(h));
                clearHorseAtStud(h);
                nameHorse(h);
                if (age >= 4) settleFoundingCareer(h, age);
            }
        }
    }
    setCurrentDate(0, 0, 0);
}

// Abroad: owners and trainers of the area, jockeys of its lists.
void WorldHistory::foundAbroadRacehorses(const FoundingStock& stock) {
    using namespace qv;
    std::uint32_t a = kMainHorseCount;
    for (std::uint32_t group = 1; group <= 2; ++group) {
        std::vector<std::uint32_t> owners;
        for (std::uint32_t o = 40; o < 50; ++o) {
            if ((ownerRegion(o) == 2) == (group == 1)) owners.push_back(o);
        }
        for (std::uint32_t age = kYearlingAge; age <= kRacehorseRetirementAge; ++age) {
            for (std::uint32_t sex = 0; sex < 2; ++sex) {
                for (std::uint32_t k = 0; k < abroadRacehorses(group, age, sex); ++k, ++a) {
                    setUpFoundingRacehorse(stock, a, group, age, sex, false);
                    const std::uint32_t owner = owners[randomBelow(static_cast<std::uint32_t>(owners.size()))];
                    setHorseOwner(a, owner);
                    setHorseTrainer(a, ownerTrainer(owner, randomBelow(2)));
                    clearHorseAtStud(a);
                    nameHorse(a);
                    if (age >= 4) {
                        const std::uint32_t ability = horseAbility(a);
                        setHorsePrizeMoneyStored(a, (ability * ability * (age - 3) / 6 + randomBelow(300)) / 10);
                        careers_[a].starts = 5 * (age - 3);
                        careers_[a].wins = ability / 20 * (age - 3);
                    }
                }
            }
        }
    }
}

// One crop of foals, two years old; its owners found as the sales would have.
void WorldHistory::foundFoalCrop(const FoundingStock& stock) {
    using namespace qv;
    std::uint32_t pony = 0;
    for (std::uint32_t group = 0; group < 3; ++group) {
        const std::uint32_t born = cropOfGroup(group);
        for (std::uint32_t k = 0; k < born; ++k, ++pony) {
            const std::uint32_t sex = k % 2;
            const std::uint32_t dam = stock.pickDam(group, 2);
            const std::uint32_t sire = stock.pickSire(group, 2);
            const std::uint32_t base = nextFreeFounderBase();
            drawYoungValues(base, sireBloodLine(sire), 2, group == 0 ? 47 : 54);
            initPonyRecord(pony);
            setPonyBaseIndex(pony, base);
            setPonyDam(pony, dam);
            setPonySire(pony, sire);
            setPonyBreeder(pony, mareFarm(dam));
            setPonyFarm(pony, mareFarm(dam));
            setPonyCountry(pony, breederCountryCode(mareFarm(dam)));
            setPonySex(pony, sex);
            setPonyValue(pony, std::min<std::uint32_t>(std::max<std::uint32_t>((mareValue(dam) + sireFeeUnits(sire)) / 2 * 4 / 5, 1), 63));
            if (group == 0) {
                setPonyOwner(pony, randomBelow(38));
            } else if (k < 2 * kOfferGroupSize) {
                // The December offer's leftovers: Japanese owners and farms.
                std::uint32_t owner = randomBelow(38);
                while (owner == kNoOfferOwner) owner = randomBelow(38);
                setPonyOwner(pony, owner);
                const std::uint32_t farm = ownerFarm(owner);
                setPonyFarm(pony, isValidBreederId(farm) ? farm : kOfferFallbackFarms[randomBelow(4)]);
            } else {
                std::uint32_t owner = 40;
                do {
                    owner = 40 + randomBelow(10);
                } while ((ownerRegion(owner) == 2) != (group == 1));
                setPonyOwner(pony, owner);
            }
        }
    }
}

// The racing world at the start of the history, already in its steady shape: every
// racehorse table full by the ages and sexes the yearly rules keep, one crop of foals of
// age 2, and this season's mares in foal. Their parents are the founders.
void WorldHistory::foundRacehorsesAndFoals() {
    const FoundingStock stock;
    foundHomeRacehorses(stock);
    foundAbroadRacehorses(stock);
    foundFoalCrop(stock);
    foundMaresInFoal(stock);
}

}  // namespace kit
