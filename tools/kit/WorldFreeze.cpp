// The freeze at January of year 1: the people's figures, the horses of the Oceania field,
// the racehorses' January state, the requirements the game's story holds fixed (the legend
// horse 288, the player's first horse 2399, the opening's partner farms, ...), and the tables
// laid out compactly, every record's base index beside its id.
#include <algorithm>
#include <map>
#include <numeric>

#include "engine/Random.h"
#include "game/rules/JockeyTurnover.h"
#include "game/rules/NewJockeys.h"
#include "game/rules/RacingWorldRenewal.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceKey.h"
#include "tools/kit/BreedingFiles.h"
#include "tools/kit/HorseTableWriters.h"
#include "tools/kit/PeopleWriters.h"
#include "tools/kit/WorldHistory.h"
#include "world/Ancestors.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/ExtraJockeys.h"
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

using namespace plat::literals;

std::uint32_t freezeRangeOf(std::uint32_t low, std::uint32_t high) { return low + qv::randomBelow(high - low + 1); }

// The style skill a grade stands for, with the jockey's years of experience.
std::uint32_t styleSkill(std::uint32_t grade, std::uint32_t years) {
    using namespace qv;
    const std::uint32_t skill =
        styleSkillOfGrade(std::min<std::uint32_t>(grade, 3)) + std::min<std::uint32_t>(years * 2, 28) + randomBelow(6);
    return std::min<std::uint32_t>(skill, 200);
}

// The first main jockey slot that rides on after the first year: the slots below are vacant or
// retire at its end.
std::uint32_t ridesOnFrom() { return qv::retiringJockeySlot(0, 0) + qv::kJockeysPerYear; }

std::uint32_t freeBase() {
    using namespace qv;
    for (std::uint32_t b = 0; b < kBaseHorseCount; ++b) {
        if (isBaseHorseFree(b)) return b;
    }
    return kNoBaseHorse;
}

}  // namespace

void WorldHistory::installJockeys() {
    using namespace qv;
    // Which family names two active people share: they print with an initial.
    std::map<std::uint32_t, std::uint32_t> familyUse;
    for (const JockeyEntry& j : in_.jockeys) {
        if (j.retired == 0) ++familyUse[j.family];
    }
    for (const TrainerEntry& t : in_.trainers) ++familyUse[t.family];
    auto sortKey = [&](std::uint32_t family) {
        return family < in_.familySortKeys.size() ? in_.familySortKeys[family] : 511u;
    };

    std::vector<JockeyFixture> mains;
    for (const JockeyEntry& j : in_.jockeys) {
        JockeyFixture f;
        f.id = j.slot;
        f.familyName = j.family;
        f.givenName = j.given;
        // Four slots retire a year, the youngest age group's last: a slot's age group makes its
        // age (the vacant slots' former riders were older still).
        const std::uint32_t group = j.slot / kJockeysPerYear;
        const std::uint32_t youngestGroup = kMainJockeyCount / kJockeysPerYear - 1;
        const std::uint32_t age = kRookieAge + youngestGroup - group + (j.retired != 0 ? 5 : 0);
        f.ageField = age - kRookieAge;
        const std::uint32_t years = age - kRookieAge + 1;
        static constexpr std::uint32_t kPerYear[6][2] = {{8, 20}, {10, 25}, {15, 35}, {25, 45}, {35, 60}, {45, 75}};
        const std::uint32_t tier = std::min<std::uint32_t>(j.retired != 0 ? 3 : j.tier, 5);
        f.careerWins = freezeRangeOf(kPerYear[tier][0], kPerYear[tier][1]) * years;
        if (j.face == 82 && f.careerWins < 820) f.careerWins = 820 + randomBelow(120);
        f.careerG1Wins = f.careerWins * (tier >= 4 ? freezeRangeOf(15, 35) : freezeRangeOf(0, 8)) / 1000;
        f.prestige = std::min<std::uint32_t>(f.careerWins / 100 + tier, 15);
        if (j.face == 82) f.prestige = 15;
        f.retired = j.retired != 0;
        f.region = j.centre;
        assignArray(f.ridingSkills, {j.riding[0], j.riding[1], j.riding[2]});
        for (std::uint32_t t = 0; t < 5; ++t) f.talents[t] = j.talents[t];
        f.face = j.face;
        f.sortKey = sortKey(j.family);
        f.showInitial = familyUse[j.family] > 1;
        assignArray(f.grades, {j.grades[0], j.grades[1], j.grades[2]});
        f.pose = j.pose != 0;
        f.sex = j.sex;
        for (std::uint32_t k = 0; k < 3; ++k) f.skills[k] = styleSkill(j.grades[k], age - kRookieAge);
        mains.push_back(f);
    }
    const std::vector<std::uint8_t> mainImage = jockeyFileImage(mains);
    fillTableFromImage<JockeyTable>(mainImage.data(), mainImage.size());

    std::vector<ExtraJockeyFixture> extras;
    for (const ExtraJockeyEntry& j : in_.extras) {
        ExtraJockeyFixture f;
        f.index = j.id - kFirstExtraJockey;
        f.familyName = j.family;
        f.givenName = j.given;
        f.region = j.region;
        assignArray(f.grades, {j.grades[0], j.grades[1], j.grades[2]});
        f.pose = j.pose != 0;
        f.sex = j.sex;
        f.face = j.face;
        f.sortKey = sortKey(j.family);
        extras.push_back(f);
    }
    const std::vector<std::uint8_t> extraImage = extraJockeyFileImage(extras);
    fillTableFromImage<ExtraJockeyTable>(extraImage.data(), extraImage.size());

    // Stable jockeys for about eighteen trainers of each centre, regular riders for all; the
    // stars ride freelance.
    for (std::uint32_t centre = 0; centre < 2; ++centre) {
        std::vector<std::uint32_t> riders;
        std::vector<std::uint32_t> stableCandidates;
        for (const JockeyEntry& j : in_.jockeys) {
            if (j.retired != 0 || j.centre != centre || j.slot < ridesOnFrom()) continue;
            riders.push_back(j.slot);
            if (j.tier <= 3 && j.face != 82) stableCandidates.push_back(j.slot);
        }
        std::vector<std::uint32_t> trainers;
        for (const TrainerEntry& t : in_.trainers) {
            if (t.region == centre && t.id < 80) trainers.push_back(t.id);
        }
        shuffleIds32(stableCandidates.data(), static_cast<std::uint32_t>(stableCandidates.size()),
                     static_cast<std::uint32_t>(stableCandidates.size()));
        shuffleIds32(trainers.data(), static_cast<std::uint32_t>(trainers.size()), static_cast<std::uint32_t>(trainers.size()));
        const std::uint32_t stables = std::min<std::uint32_t>(18, static_cast<std::uint32_t>(stableCandidates.size()));
        for (std::size_t i = 0; i < trainers.size(); ++i) {
            const std::uint32_t t = trainers[i];
            std::uint32_t first = riders[randomBelow(static_cast<std::uint32_t>(riders.size()))];
            std::uint32_t second = riders[randomBelow(static_cast<std::uint32_t>(riders.size()))];
            if (i < stables) {
                setTrainerStableJockey(t, stableCandidates[i]);
                first = stableCandidates[i];
            } else {
                setTrainerStableJockey(t, kNoJockey);
            }
            while (second == first && riders.size() > 1) second = riders[randomBelow(static_cast<std::uint32_t>(riders.size()))];
            setTrainerRegularJockey(t, 0, first);
            setTrainerRegularJockey(t, 1, second);
        }
    }
}

void WorldHistory::settleRacehorsesForJanuary() {
    using namespace qv;
    setCurrentDate(0, 0, 0);
    std::array<std::vector<std::uint32_t>, 2> ridersOf;
    for (std::uint32_t j = ridesOnFrom(); j < kMainJockeyCount; ++j) {
        if (isJockeyRetired(j) == 0) ridersOf[jockeyRegion(j)].push_back(j);
    }
    std::vector<std::uint32_t> laidOff;
    for (std::uint32_t h = 0; h < kMainHorseCount + kAbroadHorseCount; ++h) {
        if (isHorseAtStud(h) != 0) continue;
        setHorseCondition(h, freezeRangeOf(10, 25));
        setHorseFatigue(h, randomBelow(11));
        setHorseConditionFalling(h, randomBelow(2));
        resetHorseGrowthAdjustment(h);
        const std::uint32_t ideal = horseIdealWeightCode(h);
        if (horseAge(h) >= 4) setHorseBodyWeightCode(h, std::min<std::uint32_t>(std::max<std::uint32_t>(ideal + randomBelow(7), 2) - 2, 115));
        if (isMainHorseId(h)) {
            for (std::uint32_t k = 0; k < 4; ++k) setHorseRaceRight(h, k, 0);
            setHorseVitality(h, std::min<std::uint32_t>(horseVitalityCap(h), 200));
            // Unraced juveniles have no jockey yet; the others ride with a jockey of their
            // trainer's centre, most often his own.
            const std::uint32_t trainer = horseTrainer(h);
            std::uint32_t jockey = kNoJockey;
            if (horseClass(h) != 0 || horseAge(h) > 3) {
                const std::uint32_t centre = trainerRegion(trainer) == 1 ? 1 : 0;
                const std::uint32_t r = randomBelow(10);
                const std::uint32_t stable = trainerStableJockey(trainer);
                if (r < 4 && isValidJockeyId(stable)) {
                    jockey = stable;
                } else if (r < 7) {
                    jockey = trainerRegularJockey(trainer, randomBelow(2));
                }
                if (!isValidJockeyId(jockey) || isJockeyRetired(jockey) != 0 || jockeyRegion(jockey) != centre) {
                    const auto& list = ridersOf[centre];
                    jockey = list[randomBelow(static_cast<std::uint32_t>(list.size()))];
                }
            }
            setHorseJockey(h, jockey);
            if (horseAge(h) >= 4 && laidOff.size() < 24 && chanceOutOf(1, 60)) laidOff.push_back(h);
        } else {
            const std::uint32_t region = horseRegion(h);
            if (jockeyRegion(horseJockey(h)) != region) {
                std::vector<std::uint32_t> list;
                for (std::uint32_t j = kFirstExtraJockey; j < kFirstLocalJockeyId; ++j) {
                    if (jockeyRegion(j) == region) list.push_back(j);
                }
                if (!list.empty()) setHorseJockey(h, list[randomBelow(static_cast<std::uint32_t>(list.size()))]);
            }
        }
    }
    for (std::uint32_t h : laidOff) {
        setHorseLayoffReason(h, randomBelow(4));
        setHorseWeeksAtPasture(h, freezeRangeOf(4, 30));
        setHorseStatus(h, HorseStatus::Resting);
        HorseRecord::NextRace::set(h, kPastureRestKey.word());
    }
    // This year's figures start at nothing.
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        setSireProgenyEarnings(s, 0);
        setSireBookFull(s, 0);
    }
}

namespace {

// A fresh record at a free base record, for the renewal to fill.
void freshVisitingHorse(std::uint32_t horse) {
    using namespace qv;
    const std::uint32_t base = freeBase();
    initBaseHorse(base);
    initHorseRecord(horse);
    setHorseBaseIndex(horse, base);
}

}  // namespace

// The local-track horses, made at the founding of the history as the game's renewal makes
// them, ten or nine a track, aged inside the track's window; from then on each new year renews
// them as the game's does, and they race in the local tracks' races of the history.
void WorldHistory::makeLocalHorses() {
    using namespace qv;
    ensureNameRoom();
    const LocalRenewal local = startLocalRenewal();
    std::uint32_t index = 0;
    for (std::uint32_t t = 0; t < kLocalTrackCount; ++t) {
        const std::uint32_t count = t < 10 ? 10 : 9;
        const std::uint32_t region = kFirstLocalRegion + t;
        for (std::uint32_t k = 0; k < count && index < kPublicHorseCount; ++k, ++index) {
            const std::uint32_t horse = kFirstPublicHorseId + index;
            freshVisitingHorse(horse);
            setHorseSex(horse, randomBelow(3) == 0 ? 1 : 0);
            setPublicHorseRegion(index, region);
            const std::uint32_t start = localStartingAge(region);
            renewLocalHorse(horse, local, start);
            setHorseAge(horse, freezeRangeOf(start, localRetirementAge(region) - 1));
        }
    }
}

// The Oceania horses: two Australian and two New Zealand horses, of the renewal's starting age
// and the year after it. They race in their own countries, outside the calendar the history
// keeps: they list no won race, as the history holds none of theirs.
void WorldHistory::makeOceaniaHorses() {
    using namespace qv;
    ensureNameRoom();
    const OceaniaRenewal oceania = startOceaniaRenewal();
    for (std::uint32_t i = 0; i < kOceaniaHorseCount; ++i) {
        const std::uint32_t horse = kFirstOceaniaHorseId + i;
        freshVisitingHorse(horse);
        renewOceaniaHorse(horse, oceania, kAustraliaRegion + i / 2);
        clearOceaniaHorseWins(i);
        setHorseAge(horse, kOceaniaStartingAge + i % 2);
    }
}

void WorldHistory::stampRequirements() {
    using namespace qv;
    auto swapHorses = [&](std::uint32_t a, std::uint32_t b) {
        if (a == b) return;
        std::uint8_t* ra = HorseTable::record(a);
        std::uint8_t* rb = HorseTable::record(b);
        std::array<std::uint8_t, HorseTable::recordSize> keep;
        std::copy(ra, ra + HorseTable::recordSize, keep.begin());
        std::copy(rb, rb + HorseTable::recordSize, ra);
        std::copy(keep.begin(), keep.end(), rb);
        std::swap(careers_[a], careers_[b]);
        SeasonResults::swapHorses(a, b);
    };
    // The legend: the best seven-year-old colt of the home table, a winner of GI races after
    // three where there is one (his best graded wins are those his history holds), a grey of
    // owner 15 named ダークレジェンド, ridden by the jockey of face 82.
    std::uint32_t legend = kNoHorse;
    for (std::uint32_t h = 0; h < kMainHorseCount; ++h) {
        if (isHorseAtStud(h) != 0 || horseAge(h) != 7 || horseSex(h) != 0 || isForeignBreeder(horseBreeder(h))) continue;
        auto key = [&](std::uint32_t x) {
            return (horseBestGradeOlder(x) == 3 ? 10000000u : 0u) +
                   std::min<std::uint32_t>(careers_[x].totalG1(), 2) * 1000000 + horseAbility(x) * 10000 +
                   std::min<std::uint32_t>(horsePrizeMoneyStored(x), 9999);
        };
        if (legend == kNoHorse || key(h) > key(legend)) legend = h;
    }
    if (legend != kNoHorse) {
        swapHorses(legend, 288);
        setHorseOwner(288, 15);
        setHorseCoatColour(288, 1);
        setHorseFaceMarking(288, 0);
        for (std::uint32_t leg = 0; leg < 4; ++leg) setHorseLegMarking(288, leg, 0);
        setHorseNameId(288, 0, in_.horseNames.find(std::string("ダーク"_sj.c_str())));
        setHorseNameId(288, 1, in_.horseNames.find(std::string("レジェンド"_sj.c_str())));
        setHorseClass(288, 6);
        if (trainerRegion(horseTrainer(288)) != 0) setHorseTrainer(288, ownerTrainer(15, 0));
        for (std::uint32_t j = 0; j < kMainJockeyCount; ++j) {
            if (jockeyFaceId(j).number() == 82) {
                setHorseJockey(288, j);
                break;
            }
        }
        setHorseStatus(288, HorseStatus::InTraining);
        setHorseLayoffReason(288, 0);
        setHorseWeeksAtPasture(288, 0);
        // Back in training: a rest is no plan (the first week's collection plans him).
        if (isPastureRestKey(horseNextRace(288))) HorseRecord::NextRace::set(288, kNoRaceKey.word());
    }
    // The player's first horse: a three-year-old filly bred in Japan at the last id.
    for (std::uint32_t h = kMainHorseCount; h-- > 0;) {
        if (isHorseAtStud(h) == 0 && horseAge(h) == 3 && horseSex(h) == 1 && !isForeignBreeder(horseBreeder(h)) && h != 288) {
            swapHorses(h, kMainHorseCount - 1);
            break;
        }
    }
    setHorseJockey(kMainHorseCount - 1, kNoJockey);

    // Friend 1's farms keep valuable young mares.
    for (std::uint32_t farm : {2u, 3u, 4u}) {
        std::vector<std::uint32_t> mares;
        for (std::uint32_t m = 0; m < kMareCount; ++m) {
            if (mareFarm(m) == farm && !isMareRetired(m) && mareAge(m) < 15) mares.push_back(m);
        }
        std::stable_sort(mares.begin(), mares.end(), [](std::uint32_t a, std::uint32_t b) { return marePrice(a) > marePrice(b); });
        for (std::size_t i = 0; i < mares.size() && i < 5; ++i) {
            if (marePrice(mares[i]) < 3000) setMareValue(mares[i], 6 + randomBelow(3));
        }
    }
    // Each partner farm offers first broodmares: in foal, aged 10-14, of ability below 55,
    // priced above the farm's median and below its best. A farm short of them gets a mare's
    // pregnancy from a farm outside the opening (the year's conceptions stay as they are),
    // or a mare of that age from the largest farm, and prices inside that band.
    static constexpr std::uint32_t kPartnerFarms[8] = {9, 12, 2, 6, 18, 25, 17, 4};
    auto isPartner = [](std::uint32_t farm) {
        return std::find(std::begin(kPartnerFarms), std::end(kPartnerFarms), farm) != std::end(kPartnerFarms) || farm == 3;
    };
    auto fits = [](std::uint32_t m, std::uint32_t farm) {
        return mareFarm(m) == farm && !isMareRetired(m) && mareAge(m) >= 10 && mareAge(m) <= 14 && mareAbility(m) < 55;
    };
    for (std::uint32_t farm : kPartnerFarms) {
        for (std::uint32_t round = 0; round < 12; ++round) {
            std::vector<std::uint32_t> prices;
            std::uint32_t highest = 0;
            std::uint32_t best = kNoMare;
            for (std::uint32_t m = 0; m < kMareCount; ++m) {
                if (mareFarm(m) != farm || isMareRetired(m)) continue;
                prices.push_back(marePrice(m));
                if (best == kNoMare || marePrice(m) > highest) {
                    highest = marePrice(m);
                    best = m;
                }
            }
            std::sort(prices.begin(), prices.end());
            const std::uint32_t median = prices.empty() ? 0 : prices[prices.size() / 2];
            std::uint32_t offered = 0;
            std::uint32_t candidate = kNoMare;
            for (std::uint32_t m = 0; m < kMareCount; ++m) {
                if (!fits(m, farm)) continue;
                if (marePregnancy(m) == 1 && marePrice(m) > median && marePrice(m) < highest) {
                    ++offered;
                } else if (candidate == kNoMare && m != best) {
                    candidate = m;
                }
            }
            if (offered >= 3) break;
            if (candidate == kNoMare) {
                // A mare of the right age from the farm holding the most mares.
                std::array<std::uint32_t, 50> counts{};
                for (std::uint32_t m = 0; m < kMareCount; ++m) {
                    if (!isMareRetired(m) && mareFarm(m) < kPlayerFarm) ++counts[mareFarm(m)];
                }
                std::uint32_t largest = kNoBreeder;
                for (std::uint32_t f = 0; f < kPlayerFarm; ++f) {
                    if (!isPartner(f) && breederKind(f) <= 1 && (largest == kNoBreeder || counts[f] > counts[largest])) largest = f;
                }
                for (std::uint32_t m = 0; m < kMareCount && candidate == kNoMare; ++m) {
                    if (fits(m, largest)) candidate = m;
                }
                if (candidate == kNoMare) break;
                setMareFarm(candidate, farm);
            }
            if (marePregnancy(candidate) != 1) {
                for (std::uint32_t m = 0; m < kMareCount; ++m) {
                    if (marePregnancy(m) != 1 || !isMareAtDomesticFarm(m) || isPartner(mareFarm(m))) continue;
                    setMarePregnancy(candidate, 1);
                    setMareMatingSire(candidate, mareMatingSire(m));
                    setMarePregnancy(m, 0);
                    setMareMatingSire(m, kNoSire);
                    break;
                }
            }
            setMareValue(candidate, std::min<std::uint32_t>(median / 500 + 1, 125));
            if (marePrice(candidate) >= highest && isValidMareId(best)) setMareValue(best, mareValue(candidate) + 1);
        }
    }
}

// The tables laid out compactly: stallion slots, foals and pedigree records from the front,
// and every base record at a place given by its holder.
void WorldHistory::compactTables() {
    using namespace qv;
    // Stallion slots.
    std::vector<std::uint32_t> sireMap(kSireCount + 1, kNoSire);
    std::vector<std::vector<std::uint8_t>> sires;
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s)) continue;
        sireMap[s] = static_cast<std::uint32_t>(sires.size());
        sires.emplace_back(SireTable::record(s), SireTable::record(s) + SireTable::recordSize);
    }
    for (std::uint32_t s = 0; s < kSireCount; ++s) resetSireRecord(s);
    for (std::size_t i = 0; i < sires.size(); ++i) std::copy(sires[i].begin(), sires[i].end(), SireTable::record(static_cast<std::uint32_t>(i)));
    auto mapSire = [&](std::uint32_t s) { return s < kSireCount ? sireMap[s] : kNoSire; };
    for (std::uint32_t h = 0; h < kMainHorseCount + kAbroadHorseCount; ++h) {
        if (isHorseAtStud(h) == 0) setHorseSire(h, mapSire(horseSire(h)));
    }
    for (std::uint32_t m = 0; m < kMareCount; ++m) setMareMatingSire(m, mapSire(mareMatingSire(m)));

    // Foals.
    std::vector<std::vector<std::uint8_t>> ponies;
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (!isPonySlotEmpty(p)) ponies.emplace_back(PonyTable::record(p), PonyTable::record(p) + PonyTable::recordSize);
    }
    for (std::uint32_t p = 0; p < kPonyCount; ++p) initPonyRecord(p);
    for (std::size_t i = 0; i < ponies.size(); ++i) std::copy(ponies[i].begin(), ponies[i].end(), PonyTable::record(static_cast<std::uint32_t>(i)));
    for (std::uint32_t p = 0; p < ponies.size(); ++p) setPonySire(p, mapSire(ponySire(p)));

    // Pedigree records.
    std::vector<std::uint32_t> ancestorMap(kAncestorCount + 1, kUnknownAncestor);
    std::vector<std::vector<std::uint8_t>> ancestors;
    for (std::uint32_t a = 0; a < kAncestorCount; ++a) {
        if (isUnnamedAncestor(a)) continue;
        ancestorMap[a] = static_cast<std::uint32_t>(ancestors.size());
        ancestors.emplace_back(AncestorTable::record(a), AncestorTable::record(a) + AncestorTable::recordSize);
    }
    for (std::uint32_t a = 0; a <= kAncestorCount; ++a) initAncestor(a);
    // The sire branches' numbers are the new game's to give.
    for (std::size_t i = 0; i < ancestors.size(); ++i) {
        std::copy(ancestors[i].begin(), ancestors[i].end(), AncestorTable::record(static_cast<std::uint32_t>(i)));
        setAncestorNumber(static_cast<std::uint32_t>(i), 0);
    }
    auto mapAncestor = [&](std::uint32_t a) { return a < kAncestorCount ? ancestorMap[a] : kUnknownAncestor; };
    for (std::uint32_t i = 0; i < ancestors.size(); ++i) {
        setAncestorSireLink(i, mapAncestor(ancestorSireLink(i)));
        setAncestorDamLink(i, mapAncestor(ancestorDamLink(i)));
    }
    for (std::uint32_t s = 0; s < sires.size(); ++s) setSireAncestor(s, mapAncestor(sireAncestor(s)));
    for (std::uint32_t m = 0; m < kMareCount; ++m) setMareAncestor(m, mapAncestor(mareAncestor(m)));

    // Base records beside their holders.
    std::vector<std::vector<std::uint8_t>> bases(kBaseHorseCount);
    std::vector<std::uint32_t> moved;
    auto take = [&](std::uint32_t from, std::uint32_t to) {
        if (!isValidBaseHorse(from)) return kNoBaseHorse;
        bases[to].assign(BaseHorseTable::record(from), BaseHorseTable::record(from) + BaseHorseTable::recordSize);
        return to;
    };
    std::vector<std::uint32_t> horseBase(kHorseIdCount, kNoBaseHorse);
    for (std::uint32_t h = 0; h < kHorseIdCount; ++h) {
        const bool live = isMainOrAbroadHorseId(h) ? isHorseAtStud(h) == 0 : isValidBaseHorse(horseBaseIndex(h));
        if (live) horseBase[h] = take(horseBaseIndex(h), h);
    }
    std::vector<std::uint32_t> mareBase(kMareCount, kNoBaseHorse);
    for (std::uint32_t m = 0; m < kMareCount; ++m) mareBase[m] = take(mareBaseIndex(m), 3840 + m);
    std::vector<std::uint32_t> sireBase(kSireCount, kNoBaseHorse);
    for (std::uint32_t s = 0; s < sires.size(); ++s) sireBase[s] = take(sireBaseHorse(s), 6306 + s);
    std::vector<std::uint32_t> ponyBase(kPonyCount, kNoBaseHorse);
    for (std::uint32_t p = 0; p < ponies.size() && 6666 + p < kBaseHorseCount; ++p) ponyBase[p] = take(ponyBaseIndex(p), 6666 + p);
    for (std::uint32_t b = 0; b < kBaseHorseCount; ++b) {
        initBaseHorse(b);
        if (!bases[b].empty()) std::copy(bases[b].begin(), bases[b].end(), BaseHorseTable::record(b));
    }
    for (std::uint32_t h = 0; h < kHorseIdCount; ++h) {
        if (horseBase[h] != kNoBaseHorse) setHorseBaseIndex(h, horseBase[h]);
    }
    for (std::uint32_t m = 0; m < kMareCount; ++m) setMareBaseIndex(m, mareBase[m]);
    for (std::uint32_t s = 0; s < sires.size(); ++s) setSireBaseHorse(s, sireBase[s]);
    for (std::uint32_t p = 0; p < ponies.size(); ++p) setPonyBaseIndex(p, ponyBase[p]);
}

namespace {

// The spare record after the last one holds the empty record the writers make.
template <class Table>
void clearSpare(const std::vector<std::uint8_t>& emptyImage) {
    const std::size_t at = static_cast<std::size_t>(Table::count) * Table::recordSize;
    std::copy(emptyImage.begin() + static_cast<std::ptrdiff_t>(at),
              emptyImage.begin() + static_cast<std::ptrdiff_t>(at + Table::recordSize), Table::record(Table::count));
}

}  // namespace

void WorldHistory::freeze() {
    using namespace qv;
    settleRacehorsesForJanuary();
    makeOceaniaHorses();
    stampRequirements();
    compactTables();
    clearSpare<BaseHorseTable>(baseHorseFileImage({}));
    clearSpare<HorseTable>(horseFileImage({}));
    clearSpare<AbroadHorseTable>(abroadHorseFileImage({}));
    clearSpare<OceaniaHorseTable>(oceaniaHorseFileImage({}));
    clearSpare<PublicHorseTable>(publicHorseFileImage({}));
    clearSpare<SireTable>(sireFileImage({}));
    clearSpare<MareTable>(mareFileImage({}));
    clearSpare<PonyTable>(ponyFileImage({}));
    clearSpare<AncestorTable>(ancestorFileImage({}));
}

}  // namespace kit
