/*
 * Maps a slot's kind and an attribute code to a function that reads the value from the world.
 * Templates wrap the accessors into two plain shapes, id to number and id to text, so that
 * accessors with different parameter and result types fit the same constant tables. slotAttributes
 * picks the table by kind, findSlotAttribute finds the entry by code, and the entry's non-null
 * pointer is then called with the id. The base-horse attributes need one step more: slotBaseIndex
 * gives the function that turns the slot's id into the base index their accessors take.
 */
#include "ui/views/MessageSlotAttributes.h"

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

#include "game/world/GameState.h"
#include "honours/world/Memorial.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "screens/world/WeekRules.h"
#include "ui/views/MemorialTitles.h"
#include "world/BaseHorses.h"
#include "world/Breeders.h"
#include "world/EnumerationNames.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseId.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace qv {
namespace {

// The id a slot holds as the accessor F takes it: a race's accessors take the race it names.
template <typename Result, typename Id>
Id idTypeOf(Result (*)(Id));
// idTypeOf has no body and needs none, since it appears only inside decltype to deduce F's
// parameter type. It matches functions of exactly one parameter; accessors called with an extra
// index or with nothing, such as sireMainWinName and playerMoney, are therefore wrapped in lambdas
// in the tables.
template <auto F>
decltype(idTypeOf(F)) idOf(std::uint32_t slotId) {
    if constexpr (std::is_same_v<decltype(idTypeOf(F)), RaceId>) {
        return RaceId::fromData(slotId);
    } else {
        return slotId;
    }
}

// One column of a table, from any accessor of one id.
// A face goes to the script as its number, which the script gives back to the window.
template <auto F>
std::uint32_t number(std::uint32_t id) {
    // The test is made at compile time, so the cast below is never compiled for a FaceKey. In the
    // other branch a bool becomes 0 or 1, and a negative result wraps: -1 reads as 4294967295.
    if constexpr (std::is_same_v<decltype(F(idOf<F>(id))), FaceKey>) {
        return F(idOf<F>(id)).number();
    } else {
        return static_cast<std::uint32_t>(F(idOf<F>(id)));
    }
}
// A text of its own (a memorial title, itself a message formatted inside the running one) is
// kept until the operand has copied it.
template <auto F>
const char* text(std::uint32_t id) {
    if constexpr (std::is_same_v<decltype(F(idOf<F>(id))), std::string>) {
        // Without the static, the returned pointer would refer to a string destroyed on return.
        // There is one such string per accessor F, so two different accessors do not disturb each
        // other, but a second call through the same one replaces the text of the first.
        static std::string kept;
        kept = F(idOf<F>(id));
        return kept.c_str();
    } else {
        return F(idOf<F>(id));
    }
}
// Exactly one of the two pointers is set in an entry, here and in the three builders below; that
// is how a reader tells a number from a text.
template <auto F>
constexpr SlotAttribute num(std::uint8_t code) {
    return {code, &number<F>, nullptr};
}
template <auto F>
constexpr SlotAttribute txt(std::uint8_t code) {
    return {code, nullptr, &text<F>};
}
// Takes a function that already has the table's shape, or a lambda without captures, which
// converts to one. A lambda whose body yields a bool must spell out its std::uint32_t result, or
// the conversion does not compile.
constexpr SlotAttribute numFn(std::uint8_t code, std::uint32_t (*f)(std::uint32_t)) {
    return {code, f, nullptr};
}
constexpr SlotAttribute txtFn(std::uint8_t code, const char* (*f)(std::uint32_t)) {
    return {code, nullptr, f};
}

// Makes the slot's own id readable as an attribute, so a script can tell which record the slot
// holds.
std::uint32_t theId(std::uint32_t id) { return id; }

// Countries 0, 1 and 2-7 form the origin groups 0, 1 and 2; any other country is group 0.
std::uint32_t originGroup(std::uint32_t country) {
    if (country == 1) return 1;
    if (country >= 2 && country <= 7) return 2;
    return 0;
}

// --- Horse -------------------------------------------------------------------------------

const SlotAttribute kHorse[] = {
    num<horseClassEarnings>(100),
    num<horsePrizeMoney>(101),
    num<horseGrowthFactor>(102),
    num<horseOriginClass>(103),
    num<horseStatus>(104),
    num<horseClass>(105),
    num<horseCondition>(106),
    num<isHorseConditionFalling>(107),
    num<horseBodyWeight>(108),
    num<horseIdealBodyWeight>(109),
    num<horseVitality>(110),
    numFn(111, [](std::uint32_t id) -> std::uint32_t { return horseSex(id) == 0; }),
    numFn(112, [](std::uint32_t id) -> std::uint32_t { return horseSex(id) == 1; }),
    num<horseJockey>(113),
    num<isAbroadHorseId>(114),
    num<isOceaniaHorseId>(115),
    num<isPublicHorseId>(116),
    num<horseFatigue>(117),
    num<horseRegion>(118),
    num<isPlayersHorse>(119),
    num<isClubOwnedHorse>(120),
    numFn(121, [](std::uint32_t id) -> std::uint32_t {
        // Reads 1 exactly when codes 119 and 120 both read 0.
        return !isPlayersHorse(id) && !isClubOwnedHorse(id);
    }),
    num<isHorseResting>(122),
    num<isForeignBredHorse>(123),
    txt<horseName>(200),
    txt<horseBloodLineName>(201),
    txtFn(202, [](std::uint32_t id) { return regionLongName(horseRegion(id)); }),
};

// --- Breeding stock ----------------------------------------------------------------------

const SlotAttribute kStallion[] = {
    num<sireFee>(100),
    num<sireProgenyEarnings>(101),
    numFn(102, [](std::uint32_t id) { return originGroup(sireOriginCountry(id)); }),
    txt<sireName>(200),
    txt<sireBloodLineName>(201),
    txtFn(202, [](std::uint32_t id) { return sireMainWinName(id, 0); }),
    txtFn(203, [](std::uint32_t id) { return sireMainWinName(id, 1); }),
    txtFn(204, [](std::uint32_t id) { return sireMainWinName(id, 2); }),
    txtFn(205, [](std::uint32_t id) { return sireMainWinName(id, 3); }),
};

// A code has a meaning only within its kind: the origin group is 101 here, 102 for a stallion and
// 103 for a foal.
const SlotAttribute kBroodmare[] = {
    num<marePrice>(100),
    numFn(101, [](std::uint32_t id) { return originGroup(mareCountry(id)); }),
    txt<mareName>(200),
    txt<mareBloodLineName>(201),
};

// Codes 100 and 101 are two separate tests of the sex, for 0 and for 1; any other value would make
// both read 0.
const SlotAttribute kFoal[] = {
    numFn(100, [](std::uint32_t id) -> std::uint32_t { return ponySex(id) == 0; }),
    numFn(101, [](std::uint32_t id) -> std::uint32_t { return ponySex(id) == 1; }),
    num<ponyPrice>(102),
    numFn(103, [](std::uint32_t id) { return originGroup(ponyCountry(id)); }),
    num<isPlayersPony>(104),
    num<ponyAge>(105),
    txt<ponyDisplayName>(200),
    txt<ponyProvisionalName>(201),
    txt<ponyBloodLineName>(202),
};

const SlotAttribute kMemorialHorse[] = {
    numFn(100, [](std::uint32_t id) {
        // The total of all four result counts: 5 firsts, 3 seconds, 2 thirds and 7 unplaced read
        // as 17. Code 101 gives the firsts alone.
        return memorialFirstPlaces(id) + memorialSecondPlaces(id) + memorialThirdPlaces(id) +
               memorialUnplacedCount(id);
    }),
    num<memorialFirstPlaces>(101),
    num<hasMemorialTitle>(102),
    num<memorialTitleNumber>(103),
    txt<memorialHorseName>(200),
    txt<memorialHorseTitle>(201),
};

// --- People ------------------------------------------------------------------------------

const SlotAttribute kJockey[] = {
    numFn(100, [](std::uint32_t id) -> std::uint32_t {
        // The groups are 0 and 1 for main jockeys by region, 2 for foreign and 3 for local ones.
        if (isMainJockeyId(id)) return jockeyRegion(id) == 1 ? 1 : 0;  // 関西
        if (isForeignJockeyId(id)) return 2;
        if (isLocalJockeyId(id)) return 3;
        // An id in none of the three groups reads like a main jockey outside region 1; code 105
        // tells the two apart.
        return 0;
    }),
    numFn(101, [](std::uint32_t id) -> std::uint32_t { return jockeySex(id) == 0; }),
    numFn(102, [](std::uint32_t id) -> std::uint32_t { return jockeySex(id) == 1; }),
    num<jockeyAge>(103),
    numFn(104, theId),
    num<isValidJockeyId>(105),
    num<jockeyFaceId>(106),
    num<jockeyCareerWins>(107),
    num<jockeyCareerG1Wins>(108),
    num<jockeyFriendship>(109),
    num<jockeyRidingSkill1>(110),
    num<jockeyRidingSkill2>(111),
    num<jockeyRidingSkill3>(112),
    num<jockeyFrontGrade>(113),
    num<jockeyMiddleGrade>(114),
    num<jockeyRearGrade>(115),
    num<hasJockeyTalent1>(116),
    num<hasJockeyTalent2>(117),
    num<hasJockeyTalent3>(118),
    num<hasJockeyTalent4>(119),
    num<hasJockeyTalent5>(120),
    num<isJockeyRetired>(121),
    txt<jockeyFamilyName>(200),
    txt<jockeyGivenName>(201),
    txt<jockeyName>(202),
};

const SlotAttribute kSecretary[] = {
    num<isSecretaryFlagSet>(100),
    numFn(101, theId),
    num<isValidSecretaryIndex>(102),
    num<secretaryPortrait>(103),
    txt<secretaryFamilyName>(200),
    txt<secretaryGivenName>(201),
    txt<secretaryName>(202),
};

// The sex and the names 200-202 are those of the breeder's manager; only 203 is the breeder's own
// name.
const SlotAttribute kBreeder[] = {
    numFn(100, [](std::uint32_t id) -> std::uint32_t { return breederManagerSex(id) == 0; }),
    numFn(101, [](std::uint32_t id) -> std::uint32_t { return breederManagerSex(id) == 1; }),
    num<breederSizeClass>(102),
    numFn(103, theId),
    num<isValidBreederId>(104),
    num<breederFaceId>(105),
    num<breederRating>(106),
    txt<breederManagerFamilyName>(200),
    txt<breederManagerGivenName>(201),
    txt<breederManagerName>(202),
    txt<breederName>(203),
};

const SlotAttribute kTrainer[] = {
    numFn(100, [](std::uint32_t id) -> std::uint32_t {
        // Domestic and foreign trainers are grouped as the jockeys are. The rest fall through to
        // their specialty, so for them codes 100 and 101 read the same.
        if (isDomesticTrainer(id)) return trainerRegion(id) == 1 ? 1 : 0;  // 関西
        if (isForeignTrainer(id)) return 2;
        return trainerSpecialty(id);
    }),
    num<trainerSpecialty>(101),
    numFn(102, [](std::uint32_t id) -> std::uint32_t { return trainerSex(id) == 0; }),
    numFn(103, [](std::uint32_t id) -> std::uint32_t { return trainerSex(id) == 1; }),
    num<trainerStableJockey>(104),
    numFn(105, theId),
    num<isValidTrainerId>(106),
    num<trainerFaceId>(107),
    num<trainerTrust>(108),
    txt<trainerFamilyName>(200),
    txt<trainerGivenName>(201),
    txt<trainerFullName>(202),
};

// Code 109 ignores the id and gives the same value whichever owner the slot holds.
const SlotAttribute kOwner[] = {
    num<ownerRegion>(100),
    numFn(101, [](std::uint32_t id) -> std::uint32_t { return ownerSex(id) == 0; }),
    numFn(102, [](std::uint32_t id) -> std::uint32_t { return ownerSex(id) == 1; }),
    numFn(103, theId),
    num<isValidOwnerId>(104),
    num<ownerFaceId>(105),
    num<ownerG1Wins>(106),
    num<ownerPrizeMoney>(107),
    num<ownerFriendship>(108),
    numFn(109, [](std::uint32_t) { return clubOwnerFriend(); }),
    num<isCompanyOwner>(110),
    num<ownerFame>(111),
    txt<ownerFamilyName>(200),
    txt<ownerGivenName>(201),
    txt<ownerPersonName>(202),
    txtFn(203, [](std::uint32_t id) {
        // For an owner who is no company, code 203 repeats code 202, so a script can use 203 for
        // either sort.
        return isCompanyOwner(id) ? ownerCompanyName(id) : ownerPersonName(id);
    }),
};

// The friend's one-bit flag (bit 10 of the record's third word) is what the world calls
// the friend's sex.
const SlotAttribute kFriend[] = {
    numFn(100, [](std::uint32_t id) -> std::uint32_t { return friendSex(id) != 1; }),
    numFn(101, [](std::uint32_t id) -> std::uint32_t { return friendSex(id) == 1; }),
    numFn(102, theId),
    num<isFriendIndex>(103),
    num<friendFaceId>(104),
    num<friendStage>(105),
    txt<friendFamilyName>(200),
    txt<friendGivenName>(201),
    txt<friendName>(202),
};

// The slot holds a race as a plain number. The num and txt entries convert it through idOf where
// the accessor takes a RaceId.
const SlotAttribute kRace[] = {
    num<raceAgeCondition>(100),
    num<raceSurface>(101),
    num<raceDistance>(102),
    num<raceGrade>(103),
    numFn(104,
          [](std::uint32_t id) -> std::uint32_t {
              // A lambda gets the raw number and bypasses idOf, so it has to make the RaceId
              // itself.
              const RaceId race = RaceId::fromData(id);
              return isHomeRegionRace(race) || isLocalGradedRace(race);
          }),
    num<isAbroadGradedRace>(105),
    txt<raceName>(200),
    txt<raceShortNameOf>(201),
};

// --- Base horse and player ---------------------------------------------------------------

const SlotAttribute kBaseHorse[] = {
    num<baseHorseAge>(150),
    num<baseHorseCoatColour>(151),
    num<baseHorseAbility>(152),
    num<baseHorseSpeed>(153),
    num<baseHorseStamina>(154),
    num<baseHorseEarlySpeed>(155),
    num<baseHorseVitalityCap>(156),
    num<baseHorseGrowthType>(157),
    num<baseHorseTemperament>(158),
    num<baseHorseHeavyTrackAptitude>(159),
    num<baseHorseDirtAptitude>(160),
    num<baseHorseTurfAptitude>(161),
    num<baseHorseFaceMarking>(162),
    num<baseHorseBloodLine>(163),
    num<baseHorseGrit>(164),
    num<baseHorseTravelTolerance>(165),
    num<baseHorseFinishKick>(166),
    num<baseHorseRunningStyle>(167),
    // The flag is read as its bit in the record's third word: 0 or 64.
    numFn(168, [](std::uint32_t base) -> std::uint32_t { return baseHorseCarriesWeightWell(base) != 0 ? 64 : 0; }),
};

// These entries ignore the id they are given. Code 111 is the owner table's fame under the same
// code, read for the player's own owner id.
const SlotAttribute kPlayer[] = {
    numFn(100, [](std::uint32_t) { return playerMoney(); }),
    numFn(111, [](std::uint32_t) { return ownerFame(kPlayerOwnerId); }),
    txtFn(200, [](std::uint32_t) { return playerAddressForm(); }),
    txtFn(201, [](std::uint32_t) { return playerFamilyName(); }),
    txtFn(202, [](std::uint32_t) { return playerGivenName(); }),
    txtFn(203, [](std::uint32_t) { return playerFullName(); }),
};

// Indexed by the value of MessageSlotKind, so the order must follow the enum. A kind counted but
// not listed would get an empty span, in which every lookup fails. The spans point at the constant
// arrays above and stay valid for the whole run.
const std::array<std::span<const SlotAttribute>, kMessageSlotKindCount> kKindTables = {
    kHorse, kStallion, kBroodmare, kFoal, kMemorialHorse, kJockey,
    kSecretary, kBreeder, kTrainer, kOwner, kFriend, kRace,
};

// In the same order as kKindTables. The first four kinds have a base horse; the eight nulls mark
// those that have none.
const std::array<BaseIndexOf, kMessageSlotKindCount> kBaseIndexes = {
    &number<horseBaseIndex>, &number<sireBaseHorse>, &number<mareBaseIndex>,
    &number<ponyBaseIndex>, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr,
};

}  // namespace

// The index is not checked: kind must be below kMessageSlotKindCount.
std::span<const SlotAttribute> slotAttributes(MessageSlotKind kind) {
    return kKindTables[static_cast<std::size_t>(kind)];
}

// The result must be tested for null before it is called. Where it is set, the call's result is
// the id for the entries of baseHorseAttributes.
BaseIndexOf slotBaseIndex(MessageSlotKind kind) {
    return kBaseIndexes[static_cast<std::size_t>(kind)];
}

std::span<const SlotAttribute> baseHorseAttributes() { return kBaseHorse; }
std::span<const SlotAttribute> playerAttributes() { return kPlayer; }

// The switch has no default, which lets a compiler warn when a new GameValue is not handled. A
// number outside the enum's names reads as 0.
std::uint32_t slotGameValue(GameValue value) {
    switch (value) {
        case GameValue::Year: return currentYearMod10000();
        case GameValue::Month: return currentMonth();
        case GameValue::Week: return currentWeek();
        case GameValue::Phase: return currentDayPhase();
        case GameValue::YearCounter: return currentYear();
        case GameValue::BirthMonth: return playerBirthMonth();
        case GameValue::BirthDay: return playerBirthDay();
    }
    return 0;
}

// The first match wins, so codes must be unique within a table. The wider code is compared as it
// is and not cut to a byte: 300 matches nothing, where a cut would have made it 44. The pointer
// returned refers into the table itself.
const SlotAttribute* findSlotAttribute(std::span<const SlotAttribute> table, std::uint32_t code) {
    for (const SlotAttribute& attribute : table) {
        if (attribute.code == code) return &attribute;
    }
    return nullptr;
}

}  // namespace qv
