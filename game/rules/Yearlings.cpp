/*
 * Turns the foals of yearling age into racehorses. The foals are sorted by a packed key and the
 * reusable horse records collected into one run object, whose cursors move on as foals and records
 * are used. The player's placer gets that run first, and the computer's placement carries on from
 * where the cursor stands. Each foal placed there is copied into a horse record before a trainer
 * is chosen, since the choice reads the new horse, and its pony record is cleared last.
 */
#include "game/rules/Yearlings.h"

#include "engine/Application.h"
#include "engine/MergeSorter.h"
#include "engine/Random.h"
#include "world/BaseHorses.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace qv {

namespace {

constexpr std::uint32_t kStrongYearling = 45;
// Number of places the trainer search steps through in each list, whatever the list's real length.
constexpr std::uint32_t kTrainerListLength = 40;
constexpr FindFlags kKantoTrainers = 0x80000000u;
constexpr FindFlags kKansaiTrainers = 0x40000000u;
constexpr std::uint32_t kWatchListFoals = 4;
constexpr std::uint32_t kUsaRegion = 2;
constexpr std::uint32_t kFirstEuropeanRegion = 3;
constexpr std::uint32_t kLastEuropeanRegion = 5;

// The keys of the last listing, by pony id.
std::array<std::uint32_t, kPonyCount> yearlingKeys{};

// The foreign jockeys of America (list 0) and of Europe (list 1), each shuffled and taken in
// turn.
struct ForeignJockeys {
    std::array<std::vector<std::uint16_t>, 2> lists;
    std::array<std::size_t, 2> current{};

    // Hands out jockeys in rotation: a list of three gives its entries 0, 1, 2 and then 0 again.
    // An empty list gives kNoJockey, which also keeps the modulo from dividing by zero.
    std::uint32_t take(std::uint32_t list) {
        if (lists[list].empty()) return kNoJockey;
        const std::uint32_t jockey = lists[list][current[list]];
        current[list] = (current[list] + 1) % lists[list].size();
        return jockey;
    }
};

// Relies on the foreign jockey ids being consecutive from kFirstExtraJockey, since the loop ends
// at the first id that isn't one. Jockeys of regions outside 2-5 go into neither list.
ForeignJockeys listForeignJockeys() {
    ForeignJockeys out;
    for (std::uint32_t jockey = kFirstExtraJockey; isForeignJockeyId(jockey); ++jockey) {
        const std::uint32_t region = jockeyRegion(jockey);
        if (region == kUsaRegion) out.lists[0].push_back(static_cast<std::uint16_t>(jockey));
        if (region >= kFirstEuropeanRegion && region <= kLastEuropeanRegion) {
            out.lists[1].push_back(static_cast<std::uint16_t>(jockey));
        }
    }
    for (auto& list : out.lists) {
        const auto n = static_cast<std::uint32_t>(list.size());
        if (n > 0) shuffleIds16(list.data(), n, n);
    }
    return out;
}

}  // namespace

// As a filter it returns 1 to accept, but it also stores the key that listYearlings reads
// afterwards. Fame sits in the top 16 bits, the owner byte below it and a random number in the low
// 8. Fame 500, owner 20 and random 7 give 500 x 65536 + 21 x 256 + 7. The owner byte keeps owners
// of equal fame from mixing, and the player's 0xFFFF and 0xFF put his foals at the top.
std::uint32_t yearlingKey(std::uint32_t pony) {
    if (ponyAge(pony) != kYearlingAge) return 0;
    const std::uint32_t owner = ponyOwner(pony);
    const bool players = isPlayersPony(pony);
    const std::uint32_t fame = players ? 0xFFFF : ownerFame(owner) & 0xFFFF;
    const std::uint32_t ownerByte = players ? 0xFF : (owner + 1) & 0xFF;
    yearlingKeys[pony] = (fame << 16) | (ownerByte << 8) | randomBelow(255);
    return 1;
}

std::vector<std::uint16_t> listYearlings() {
    std::vector<std::uint16_t> ponies(kPonyCount + 1);
    const std::uint32_t n = findPonies(0, yearlingKey, ponies.data());
    // Cuts the list to the ponies found, so that it matches the keys collected from it one for
    // one.
    ponies.resize(n);
    std::vector<std::uint32_t> keys;
    for (std::uint16_t pony : ponies) keys.push_back(yearlingKeys[pony]);
    // The ponies are moved along with their keys. The keys are unsigned, and the player's have the
    // top bit set, so a signed comparison would put them last.
    MergeSorter<std::uint32_t, std::uint16_t, std::uint16_t>::sort(0, n, compareUnsigned, keys.data(), ponies.data(),
                                                                  nullptr);
    return ponies;
}

// Here the at-stud flag marks a record as reusable. One walk from id 0 covers both tables, and
// each id goes to the list of its own table.
void listFreeHorseSlots(std::vector<std::uint16_t>& mainSlots, std::vector<std::uint16_t>& abroadSlots) {
    mainSlots.clear();
    abroadSlots.clear();
    for (std::uint32_t horse = 0; isMainOrAbroadHorseId(horse); ++horse) {
        if (isHorseAtStud(horse) == 0) continue;
        (isMainHorseId(horse) ? mainSlots : abroadSlots).push_back(static_cast<std::uint16_t>(horse));
    }
}

std::uint32_t takeMainSlot(YearlingPromotion& run) {
    return run.nextMainSlot < run.mainSlots.size() ? run.mainSlots[run.nextMainSlot++] : kNoHorse;
}

std::uint32_t takeAbroadSlot(YearlingPromotion& run) {
    return run.nextAbroadSlot < run.abroadSlots.size() ? run.abroadSlots[run.nextAbroadSlot++] : kNoHorse;
}

bool hasFreeMainSlot(const YearlingPromotion& run) { return run.nextMainSlot < run.mainSlots.size(); }

// A trainer id outside the 80 counters is ignored. Stopping at 255 keeps the 8-bit counter from
// wrapping to 0, which would make a full trainer look free.
void countNewHorse(YearlingPromotion& run, std::uint32_t trainer) {
    if (trainer < run.trainerNewHorses.size() && run.trainerNewHorses[trainer] < 255) ++run.trainerNewHorses[trainer];
}

std::uint32_t newHorsesOfTrainer(const YearlingPromotion& run, std::uint32_t trainer) {
    return trainer < run.trainerNewHorses.size() ? run.trainerNewHorses[trainer] : 0;
}

// Low speed and high stamina give a larger class. Speed 70 and stamina 30 give (30 + 30) x 10 +
// 1000 = 1600, class 0; speed 60 and stamina 50 give 1900, class 1; speed 20 and stamina 60 give
// 2400, class 2. A speed of 100 or more adds nothing instead of wrapping below zero.
std::uint32_t buildClassFromBase(std::uint32_t base) {
    const std::uint32_t speed = baseHorseSpeed(base);
    const std::uint32_t v = ((speed < 100 ? 100 - speed : 0) + baseHorseStamina(base)) * 10 + 1000;
    if (v <= 1600) return 0;
    return v >= 2400 ? 2 : 1;
}

// Both parents' sizes count equally, with one random amount added and another taken off. Dam size
// 2 and sire size 1 give (50 + 25 + 40) / 2 = 57 in whole numbers; plus 10 and minus 5 that is 62.
// The result is held within 15-100, and the test against r + 15 comes before the subtraction so it
// cannot wrap.
std::uint32_t newHorseIdealWeightCode(std::uint32_t sire, std::uint32_t dam) {
    const std::uint32_t x = (mareBodySize(dam) * 25 + sireBodySize(sire) * 25 + 40) / 2 + randomBelow(20);
    const std::uint32_t r = randomBelow(20);
    const std::uint32_t g = x > r + 15 ? x - r : 15;
    return g < 100 ? g : 100;
}

void buildHorseFromPony(std::uint32_t pony, std::uint32_t horse) {
    // A free record is already at its defaults; clearing it again keeps nothing of a record
    // that a damaged save left behind.
    initHorseRecord(horse);
    setHorseBaseIndex(horse, ponyBaseIndex(pony));
    setHorseSire(horse, ponySire(pony));
    setHorseDam(horse, ponyDam(pony));
    setHorseBreeder(horse, ponyBreeder(pony));
    setHorseOwner(horse, ponyOwner(pony));
    setHorseSex(horse, ponySex(pony));
    // Takes the record out of the reusable ones: listFreeHorseSlots picks up only records with
    // this flag set.
    clearHorseAtStud(horse);
    setHorseBuild(horse, buildClassFromBase(ponyBaseIndex(pony)));
    const std::uint32_t ideal = newHorseIdealWeightCode(ponySire(pony), ponyDam(pony));
    setHorseIdealWeightCode(horse, ideal);
    // A new horse starts 5 to 14 codes above its ideal weight.
    setHorseBodyWeightCode(horse, ideal + 5 + randomBelow(10));
    // For a foal of any other farm these three fields keep what initHorseRecord left in them.
    if (isDomesticBreeder(ponyFarm(pony))) {
        setHorseRestFarm(horse, ponyFarm(pony));
        setHorseOriginClass(horse, ponyCountry(pony) != 0 ? 2 : 0);
        setHorseVitality(horse, baseHorseVitalityCap(ponyBaseIndex(pony)));
    }
}

// The vitality cap counts half: ability 50, speed 60, stamina 40 and cap 80 give (150 + 40) / 4 =
// 47.
std::uint32_t newHorseQuality(std::uint32_t horse) {
    return (horseAbility(horse) + horseSpeed(horse) + horseStamina(horse) + horseVitalityCap(horse) / 2) / 4;
}

// Both conditions must hold. At trust 50 he refuses from the sixth earlier new horse on, and then
// only horses of quality 45 or less.
bool trainerRefusesNewHorse(std::uint32_t trainer, std::uint32_t horse, std::uint32_t newHorsesThisYear) {
    const std::uint32_t trust = trainerTrust(trainer);
    return newHorsesThisYear > trust / 10 && newHorseQuality(horse) <= (100 - trust) / 2 + 20;
}

TrainerLists listHomeTrainers() {
    TrainerLists lists;
    std::array<std::uint16_t, kTrainerCount + 1> found{};
    for (std::uint32_t i = 0; i < 2; ++i) {
        const std::uint32_t n = findTrainersByFlags(i == 0 ? kKantoTrainers : kKansaiTrainers, found.data());
        // Copies one entry more than were found, to keep the end mark in the list. Readers must
        // therefore check each entry before using it as a trainer.
        lists[i].assign(found.begin(), found.begin() + n + 1);
    }
    return lists;
}

// Looks through the preferred list in full before turning to the other one. The random start,
// wrapping round at 40, spreads the horses over the trainers instead of filling the first ones.
std::uint32_t findTrainerWithRoom(const YearlingPromotion& run, const TrainerLists& lists, std::uint32_t firstList) {
    for (std::uint32_t k = 0; k < 2; ++k) {
        const std::vector<std::uint16_t>& list = lists[(firstList + k) % 2];
        const std::uint32_t start = randomBelow(kTrainerListLength);
        for (std::uint32_t i = 0; i < kTrainerListLength; ++i) {
            const std::uint32_t at = (start + i) % kTrainerListLength;
            // A list shorter than 40 has no trainer at the places past its end.
            if (at >= list.size() || !isDomesticTrainer(list[at])) continue;
            if (newHorsesOfTrainer(run, list[at]) < kMostNewHorsesPerTrainer) return list[at];
        }
    }
    // Reached only when neither list has a trainer with room. This choice ignores the limit of
    // ten, so a new horse still gets a trainer.
    return kFallbackTrainers[chancePercent(50) != 0 ? 0 : 1];
}

// Needs the horse record already built, because it reads the owner and ability from it.
std::uint32_t chooseTrainerForNewHorse(const YearlingPromotion& run, std::uint32_t horse, const TrainerLists& lists) {
    const std::uint32_t owner = horseOwner(horse);
    if (horseAbility(horse) >= kStrongYearling) {
        std::uint32_t best = kNoTrainer;
        for (std::uint32_t i = 0; i < 2; ++i) {
            const std::uint32_t trainer = ownerTrainer(owner, i);
            if (!isDomesticTrainer(trainer) || newHorsesOfTrainer(run, trainer) >= kMostNewHorsesPerTrainer) continue;
            // Only a strictly smaller count replaces the first choice, so on equal counts the
            // owner's trainer 0 wins.
            if (best == kNoTrainer || newHorsesOfTrainer(run, trainer) < newHorsesOfTrainer(run, best)) best = trainer;
        }
        if (best != kNoTrainer) return best;
    }
    std::uint32_t first = 0;
    // An owner open to any region gets a coin toss for the list to try first; the others start
    // with the list of their own region.
    if (hasOwnerAnyRegionTrainers(owner) != 0) {
        first = chancePercent(50) != 0 ? 0 : 1;
    } else {
        first = ownerRegion(owner) == 0 ? 0 : 1;
    }
    return findTrainerWithRoom(run, lists, first);
}

// The name is stored on the horse as two ids, while the index of names takes it as text, hence the
// decoding in between.
void giveRandomName(std::uint32_t horse) {
    HorseNamePair pair;
    composeRandomName(horse, &pair);
    char text[64];
    decodeNameToText(pair, text, sizeof text);
    addNewName(text);
    setHorseNameId(horse, 0, pair.first);
    setHorseNameId(horse, 1, pair.second);
}

void placeComputerYearlings(YearlingPromotion& run) {
    ForeignJockeys riders = listForeignJockeys();
    const TrainerLists trainers = listHomeTrainers();
    // Starts on a value past kNoOwner so that the first yearling counts as a change of owner and
    // favoured is drawn for it.
    std::uint32_t previousOwner = kNoOwner + 1;
    std::uint32_t favoured = 0;
    for (; run.nextYearling < run.yearlings.size(); ++run.nextYearling) {
        const std::uint32_t pony = run.yearlings[run.nextYearling];
        const std::uint32_t farm = ponyFarm(pony);
        const std::uint32_t owner = ponyOwner(pony);
        if (owner != previousOwner) {
            // Picks which of the owner's two trainers comes first for his foals abroad. It is
            // drawn once per owner, which works because the sorting keeps an owner's foals
            // together.
            favoured = randomBelow(2);
            pumpOneMessageWhileWorking();
        }
        previousOwner = owner;
        bool placed = false;
        if (isDomesticBreeder(farm)) {
            const std::uint32_t horse = takeMainSlot(run);
            if (isValidHorseId(horse)) {
                placed = true;
                buildHorseFromPony(pony, horse);
                const std::uint32_t trainer = chooseTrainerForNewHorse(run, horse, trainers);
                setHorseTrainer(horse, trainer);
                // Counted at once, so the choice for the next yearling already sees this horse.
                countNewHorse(run, trainer);
                giveRandomName(horse);
            }
        } else {
            const std::uint32_t horse = takeAbroadSlot(run);
            if (isValidHorseId(horse)) {
                placed = true;
                buildHorseFromPony(pony, horse);
                setHorseTrainer(horse, ownerTrainer(owner, favoured));
                giveRandomName(horse);
                setHorseJockey(horse, riders.take(isUsaFarm(farm) ? 0 : 1));
                // The owner's two trainers take turns: starting from 1 his foals abroad go to 1,
                // 0, 1 and so on. A foal left without a record doesn't use up a turn.
                favoured = 1 - favoured;
            }
        }
        // Without a racehorse record the foal's base record would be held by nobody.
        if (!placed) initBaseHorse(ponyBaseIndex(pony));
        // Has to come last, since the steps above still read the pony's parents, farm and base
        // record.
        initPonyRecord(pony);
    }
}

// The free records must be listed before anyone is placed, and the player's placer goes first so
// that he has first pick of them. The watch list is checked at the end, when the pony records of
// the placed foals have been cleared.
void promoteYearlings(const PlayerYearlingPlacer& placePlayers) {
    YearlingPromotion run;
    run.yearlings = listYearlings();
    listFreeHorseSlots(run.mainSlots, run.abroadSlots);
    if (placePlayers) placePlayers(run);
    placeComputerYearlings(run);
    for (std::uint32_t slot = 0; slot < kWatchListSlots; ++slot) {
        // Only entries of the foal kind are looked at, as the id of another kind doesn't refer to
        // a pony record.
        if (watchListKind(slot) == kWatchListFoals && isPonySlotEmpty(watchListId(slot))) clearWatchListSlot(slot);
    }
}

}  // namespace qv
