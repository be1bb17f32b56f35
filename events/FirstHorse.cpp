/*
 * Builds the candidate horses of a new game and writes the chosen one into a horse record.
 * pickCandidateParents fills the shared table offeredFirstHorses with dams and sires,
 * buildFirstHorseCandidates then draws each candidate's values from those parents, and
 * buildFirstHorse copies one candidate into the record and draws the remaining traits from the
 * same two parents. The steps must run in that order, since each reads what the one before it
 * stored. The finder filters read their limits from file-level variables, so those have to be set
 * before a search starts. Many values begin as a blend of three parts sire to two parts dam, which
 * random draws then spread.
 */
#include "events/FirstHorse.h"

#include "events/Services.h"

#include <algorithm>
#include <vector>

#include "breeding/rules/FoalInheritance.h"
#include "breeding/rules/MatingTests.h"
#include "engine/Random.h"
#include "world/BaseHorses.h"
#include "world/Finders.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/PlayerRecord.h"
#include "world/Sires.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

namespace {

std::array<FirstHorseCandidate, kFirstHorseCandidateCount> offeredFirstHorses;

constexpr FindFlags kHorsesOfAgeThree = 1u << 23;
// An index counted from zero into the fees sorted from high to low, so 50 picks the 51st highest.
constexpr std::uint32_t kFeeFloorPosition = 50;
constexpr std::uint32_t kInbreedingLimit = 2000;

// The division drops the remainder: a sire of 70 and a dam of 50 give 310 / 5 = 62.
std::uint32_t blend(std::uint32_t sireValue, std::uint32_t damValue) { return (3 * sireValue + 2 * damValue) / 5; }
// (m + two draws below m) / 2, at most cap: the spread of a blended value.
std::uint32_t spread(std::uint32_t m, std::uint32_t cap) {
    const std::uint32_t r1 = randomBelow(m);
    const std::uint32_t r2 = randomBelow(m);
    // The result runs from half of m to just under one and a half times m before the cap: m = 4
    // gives 2 at the lowest draws and (4 + 3 + 3) / 2 = 5 at the highest.
    return std::min((m + r1 + r2) / 2, cap);
}
// Like spread, but with a factor of 9/20 and a cap of 100: m = 60 gives 27 with both draws at 0
// and 178 * 9 / 20 = 80 with both at 59.
std::uint32_t spreadPercent(std::uint32_t m) {
    const std::uint32_t r1 = randomBelow(m);
    const std::uint32_t r2 = randomBelow(m);
    return std::min<std::uint32_t>((m + r1 + r2) * 9 / 20, 100);
}

std::vector<std::uint16_t> idList(std::uint32_t capacity) { return std::vector<std::uint16_t>(capacity + 1); }

// The filters' context: the finders take plain functions.
std::vector<bool> damOfThreeYearOld;
// pickCandidateParents sets the fee floor once for all candidates; drawSire sets the dam and the
// relaxation level for each draw. isOfferableSire reads all three.
std::uint32_t sireFeeFloor = 0;
std::uint32_t sireDam = kNoMare;
int sireRelaxation = 0;

// Looks the mare up in damOfThreeYearOld, so pickDams has to size and fill that table before the
// search runs.
std::uint32_t isOfferableDam(std::uint32_t mare) {
    const std::uint32_t age = mareAge(mare);
    return age >= 8 && age <= 15 && !damOfThreeYearOld[mare] ? 1 : 0;
}
std::uint32_t isDamOfAnyAge(std::uint32_t mare) { return !damOfThreeYearOld[mare] ? 1 : 0; }

// The sire conditions, the first `sireRelaxation` of them dropped: blood line, inbreeding,
// fee floor, age.
std::uint32_t isOfferableSire(std::uint32_t sire) {
    if (sireRelaxation < 1 && sireBloodLine(sire) == mareBloodLine(sireDam)) return 0;
    if (sireRelaxation < 2 && maxInbreeding(sireDam, sire) >= kInbreedingLimit) return 0;
    // A fee equal to the floor passes, so stallions tied at the floor are all admitted.
    if (sireRelaxation < 3 && sireFee(sire) < sireFeeFloor) return 0;
    if (sireRelaxation < 4 && sireAge(sire) < 8) return 0;
    return 1;
}

// Appends the found mares to dams, dearest first, until the candidate count is reached. Mares of
// an earlier call stay in front, and the stable sort keeps the finder's order among equal prices.
void addByPrice(std::vector<std::uint16_t>& dams, const std::uint16_t* found, std::uint32_t n) {
    std::vector<std::uint16_t> more(found, found + n);
    std::stable_sort(more.begin(), more.end(),
                     [](std::uint16_t a, std::uint16_t b) { return marePrice(a) > marePrice(b); });
    for (std::uint16_t mare : more) {
        if (dams.size() >= kFirstHorseCandidateCount) return;
        // A looser search finds the mares of the stricter one again, so those already listed are
        // skipped.
        if (std::find(dams.begin(), dams.end(), mare) == dams.end()) dams.push_back(mare);
    }
}

std::vector<std::uint16_t> pickDams() {
    std::vector<std::uint16_t> horses = idList(kHorseIdCount);
    const std::uint32_t h = findHorsesByFlags(kHomeRegionHorses | kHorsesOfAgeThree, horses.data());
    damOfThreeYearOld.assign(kMareCount + 1, false);
    for (std::uint32_t i = 0; i < h; ++i) {
        const std::uint32_t dam = horseDam(horses[i]);
        // The dam's id is the index into the table, so one outside the mare range must not reach
        // it.
        if (isValidMareId(dam)) damOfThreeYearOld[dam] = true;
    }
    std::vector<std::uint16_t> dams;
    std::vector<std::uint16_t> found = idList(kMareCount);
    // Each pass is looser than the last: aged 8 to 15 without a three-year-old, then any age
    // without one, then the flags alone, which the null filter stands for. The loop stops once
    // enough dams are listed.
    for (FinderFilter filter : {isOfferableDam, isDamOfAnyAge, static_cast<FinderFilter>(nullptr)}) {
        if (dams.size() >= kFirstHorseCandidateCount) break;
        const std::uint32_t n = filter != nullptr ? findMares(kJapaneseFarms, filter, found.data())
                                                  : findMaresByFlags(kJapaneseFarms, found.data());
        addByPrice(dams, found.data(), n);
    }
    if (dams.empty()) {
        // The last resort searches with no flag set. The search runs before addByPrice reads the
        // buffer, whichever argument is evaluated first.
        addByPrice(dams, found.data(), findMaresByFlags(0, found.data()));
    }
    return dams;
}

// Returns a random stallion from the strictest level that admits any. Level 0 applies all four
// conditions and level 4 none, so the search with no flag set is reached only when the Japanese
// farms have no stallion; kNoSire means that one was empty too.
std::uint32_t drawSire(std::uint32_t dam) {
    std::vector<std::uint16_t> found = idList(kSireCount);
    sireDam = dam;
    for (sireRelaxation = 0; sireRelaxation <= 4; ++sireRelaxation) {
        const std::uint32_t n = findSires(kJapaneseFarms, isOfferableSire, found.data());
        if (n > 0) return found[randomBelow(n)];
    }
    const std::uint32_t n = findSiresByFlags(0, found.data());
    return n > 0 ? found[randomBelow(n)] : kNoSire;
}

}  // namespace

// The reference leads into the shared table, so a new pick or build changes what it shows.
// giveFirstHorse takes a copy for that reason.
FirstHorseCandidate& firstHorseCandidate(std::uint32_t n) {
    return offeredFirstHorses[n < kFirstHorseCandidateCount ? n : 0];
}

// Only the low 16 bits count here and in the two name functions: 0x10002 is candidate 2 for them,
// while firstHorseCandidate would return candidate 0 for it.
bool isFirstHorseCandidate(std::uint32_t n) { return (n & 0xFFFF) < kFirstHorseCandidateCount; }

const char* firstHorseCandidateDamName(std::uint32_t n) {
    return isFirstHorseCandidate(n) ? mareName(offeredFirstHorses[n & 0xFFFF].dam) : "";
}

const char* firstHorseCandidateSireName(std::uint32_t n) {
    return isFirstHorseCandidate(n) ? sireName(offeredFirstHorses[n & 0xFFFF].sire) : "";
}

// Clears the table before picking, so nothing of an earlier offer remains. When it returns false
// after a failed sire draw, the candidates before that one are already filled.
bool pickCandidateParents() {
    for (FirstHorseCandidate& c : offeredFirstHorses) c = FirstHorseCandidate{};
    const std::vector<std::uint16_t> dams = pickDams();
    if (dams.empty()) return false;

    std::vector<std::uint16_t> sires = idList(kSireCount);
    const std::uint32_t n = findSiresByFlags(kJapaneseFarms, sires.data());
    std::vector<std::uint32_t> fees;
    for (std::uint32_t i = 0; i < n; ++i) fees.push_back(sireFee(sires[i]));
    std::sort(fees.begin(), fees.end(), std::greater<>());
    // With fewer stallions than the floor's position there is no floor.
    sireFeeFloor = fees.size() > kFeeFloorPosition ? fees[kFeeFloorPosition] : 0;

    for (std::uint32_t i = 0; i < kFirstHorseCandidateCount; ++i) {
        // A world of fewer broodmares offers some of them twice.
        const std::uint32_t dam = dams[i % dams.size()];
        // Each draw is independent, so two candidates can have the same sire.
        const std::uint32_t sire = drawSire(dam);
        if (!isValidSireId(sire)) return false;
        offeredFirstHorses[i].dam = static_cast<std::uint16_t>(dam);
        offeredFirstHorses[i].sire = static_cast<std::uint16_t>(sire);
    }
    return true;
}

// For a sire of 70 and a dam of 50 the blend is 62, 62 * 15 / 18 = 51, and (51 + 165) / 4 = 54. No
// draw is involved, so the price and the horse record work from the same figure.
std::uint32_t inheritedAbility(std::uint32_t dam, std::uint32_t sire) {
    return (blend(sireAbility(sire), mareAbility(dam)) * 15 / 18 + 165) / 4;
}

void topUpSpeedStamina(std::uint32_t& speed, std::uint32_t& stamina) {
    if (speed + stamina > 110) return;
    // The early return above keeps this unsigned subtraction from wrapping. Speed 40 and stamina
    // 50 each gain 10; an odd shortfall loses one point, as 40 and 51 become 49 and 60.
    const std::uint32_t more = (110 - speed - stamina) / 2;
    speed = std::min<std::uint32_t>(speed + more, 100);
    stamina = std::min<std::uint32_t>(stamina + more, 100);
}

std::uint32_t candidateBuild(std::uint32_t speed, std::uint32_t stamina) {
    // The outcome depends on stamina minus speed: 40 or more below gives build 0, 40 or more above
    // gives 2. Speed 70 and stamina 50 give (30 + 50) * 10 + 1000 = 1800, build 1. The test on
    // speed keeps the unsigned subtraction from wrapping.
    const std::uint32_t v = ((speed < 100 ? 100 - speed : 0) + stamina) * 10 + 1000;
    if (v <= 1600) return 0;
    if (v >= 2400) return 2;
    return 1;
}

std::uint32_t heavyWeightChance(std::uint32_t damSize, std::uint32_t sireSize) {
    const std::uint32_t a = std::min<std::uint32_t>(damSize, 2);
    const std::uint32_t b = std::min<std::uint32_t>(sireSize, 2);
    const std::uint32_t large = std::max(a, b);
    const std::uint32_t small = std::min(a, b);
    if (large == 2) return small == 2 ? 90 : small == 1 ? 70 : 50;
    if (large == 1) return small == 1 ? 50 : 30;
    return 10;
}

std::uint32_t firstHorseEarlySpeed(std::uint32_t earlySpeed, std::uint32_t finishKick) {
    return earlySpeed <= 2 && finishKick <= 2 ? 3 : earlySpeed;
}

void buildFirstHorseCandidate(FirstHorseCandidate& c) {
    const std::uint32_t d = c.dam;
    const std::uint32_t s = c.sire;
    std::uint32_t speed = spreadPercent(blend(sireSpeed(s), mareSpeed(d)));
    std::uint32_t stamina = spreadPercent(blend(sireStamina(s), mareStamina(d)));
    // Must come before the values are stored, because both the fields and the build are taken from
    // the topped-up figures.
    topUpSpeedStamina(speed, stamina);
    c.speed = static_cast<std::uint8_t>(speed);
    c.stamina = static_cast<std::uint8_t>(stamina);
    c.coatColour = static_cast<std::uint8_t>(inheritCoatColour(sireCoatColour(s), mareCoatColour(d)));
    c.build = static_cast<std::uint8_t>(candidateBuild(speed, stamina));
    c.finishKick = spread(blend(sireFinishKick(s), mareFinishKick(d)), 7);
    const bool heavy = chancePercent(heavyWeightChance(mareBodySize(d), sireBodySize(s))) != 0;
    const std::uint32_t offset = 2 * randomBelow(40);
    // The offset is an even number from 0 to 78. A heavy filly weighs 450 to 528; a light one
    // would go down to 372, which the clamp lifts to 400.
    c.bodyWeight = std::clamp<std::uint32_t>(heavy ? 450 + offset : 450 - offset, 400, 570);
    c.faceMarking = static_cast<std::uint8_t>(inheritFaceMarking(sireBaseHorse(s), mareBaseIndex(d)));
    for (std::uint32_t leg = 0; leg < 4; ++leg) {
        const bool marked = sireLegMarking(s, leg) != 0 || mareLegMarking(d, leg) != 0;
        c.legMarkings[leg] = marked && chancePercent(50) ? 1 : 0;
    }
    const std::uint32_t a = inheritedAbility(d, s);
    // With a dam price and sire fee totalling 8000, x is 800 and the base 3200. The first draw
    // adds up to 799 and the second a few points from the ability, and the sum is then rounded
    // down to a multiple of 500.
    const std::uint32_t x = (marePrice(d) + sireFee(s)) / 10;
    const std::uint32_t r1 = randomBelow(x);
    const std::uint32_t r2 = randomBelow(a / 5);
    const std::uint32_t price = std::clamp<std::uint32_t>(x * 4 + r1 + r2, 500, 31500);
    c.price = price / 500 * 500;
}

void buildFirstHorseCandidates() {
    for (FirstHorseCandidate& c : offeredFirstHorses) buildFirstHorseCandidate(c);
}

std::uint32_t firstHorseSlot() {
    auto search = [](auto admits) -> std::uint32_t {
        // The decrement inside the test lets an unsigned counter run from the last main-table id
        // down to 0.
        for (std::uint32_t id = kMainHorseCount; id-- > 0;) {
            if (horseAge(id) == 3 && admits(id)) return id;
        }
        return kNoHorse;
    };
    std::uint32_t horse = search([](std::uint32_t id) { return horseSex(id) == 1 && !isForeignBredHorse(id); });
    if (horse == kNoHorse) horse = search([](std::uint32_t id) { return horseSex(id) == 1; });
    if (horse == kNoHorse) horse = search([](std::uint32_t id) { return horseOwner(id) != kPlayerOwner; });
    return horse;
}

// Overwrites an existing record. Age and sex are not written, so they stay as firstHorseSlot found
// them.
void buildFirstHorse(std::uint32_t h, const char* name, std::uint32_t farm, std::uint32_t trainer,
                     const FirstHorseCandidate& c) {
    const std::uint32_t d = c.dam;
    const std::uint32_t s = c.sire;
    const std::uint32_t nameId = registerUserHorseName(name);
    // With every slot of the player's names taken the filly keeps the name she had.
    if (nameId != kNoNamePart) {
        setHorseNameId(h, 0, nameId);
        setHorseNameId(h, 1, kNoNamePart);
    }
    setHorseSire(h, s);
    setHorseDam(h, d);
    setHorseAbility(h, inheritedAbility(d, s));
    setHorseSpeed(h, c.speed);
    setHorseStamina(h, c.stamina);

    const std::uint32_t m = blend(sireVitalityCap(s), mareVitalityCap(d));
    const std::uint32_t r1 = randomBelow(m);
    const std::uint32_t r2 = randomBelow(m);
    // With m = 150 the cap falls between 450 / 4 = 112 and 748 / 4 = 187 before the clamp.
    const std::uint32_t cap = std::clamp<std::uint32_t>((3 * m + r1 + r2) / 4, 100, 200);
    setHorseVitalityCap(h, cap);
    setHorseVitality(h, cap - randomBelow(5));

    const std::uint32_t early = spread(blend(sireEarlySpeed(s), mareEarlySpeed(d)), 7);
    // Uses the candidate's stored finish kick and not a new draw, so the horse keeps the value
    // that was offered.
    setHorseEarlySpeed(h, firstHorseEarlySpeed(early, c.finishKick));
    setHorseFinishKick(h, c.finishKick);
    setHorseGrit(h, spread(blend(sireGrit(s), mareGrit(d)), 7));
    setHorseTravelTolerance(h, spread(blend(sireTravelTolerance(s), mareTravelTolerance(d)), 7));

    const std::uint32_t sb = sireBaseHorse(s);
    const std::uint32_t db = mareBaseIndex(d);
    setHorseCarriesWeightWell(h, inheritBaseFlag(sb, db));
    setHorseTemperament(h, inheritTemperament(sb, db));
    setHorseHeavyTrackAptitude(h, inheritHeavyTrackAptitude(sb, db));
    std::uint32_t dirt = inheritDirtAptitude(sb, db);
    std::uint32_t turf = inheritTurfAptitude(sb, db);
    // At least one surface must reach 2; when neither does, an even chance decides which is
    // raised.
    if (dirt < 2 && turf < 2) {
        if (chancePercent(50) != 0) {
            dirt = 2;
        } else {
            turf = 2;
        }
    }
    setHorseDirtAptitude(h, dirt);
    setHorseTurfAptitude(h, turf);

    setHorseCoatColour(h, c.coatColour);
    setHorseFaceMarking(h, c.faceMarking);
    for (std::uint32_t leg = 0; leg < 4; ++leg) setHorseLegMarking(h, leg, c.legMarkings[leg]);

    setHorseBreeder(h, farm);
    setHorseGrowthType(h, inheritGrowthType(sb, db));
    setHorseRestFarm(h, farm);
    setHorseBloodLine(h, sireBloodLine(s));
    setHorseIdealBodyWeight(h, c.bodyWeight);
    setHorseBodyWeight(h, c.bodyWeight);
    setHorseBuild(h, c.build);

    const std::uint32_t slot = addOwnHorse(h);
    if (isValidStableSlot(slot)) {
        const std::uint32_t condition = horseCondition(h);
        const std::uint32_t fatigue = horseFatigue(h);
        auto below = [](std::uint32_t value, std::uint32_t less) { return value > less ? value - less : 0; };
        // Entry 1 lies one or two points below the present value and entry 2 none or one: a
        // condition of 80 gives 78 or 79, then 79 or 80. The helper stops at 0 where the unsigned
        // subtraction would wrap.
        setOwnHorseHistoryCondition(slot, 1, below(condition, 1 + randomBelow(2)));
        setOwnHorseHistoryCondition(slot, 2, below(condition, randomBelow(2)));
        setOwnHorseHistoryFatigue(slot, 1, below(fatigue, 1 + randomBelow(2)));
        setOwnHorseHistoryFatigue(slot, 2, below(fatigue, randomBelow(2)));
    }
    setHorseTrainer(h, trainer);
    setHomeTrainer(trainer);
    clearHorseNextRace(h);
    if (isValidStableSlot(slot)) clearRacePlanQueue(slot);
    addTrainerTrust(trainer, 1);
}

}  // namespace qv
