/*
 * Holds the stallion operations that take more than one column access: choosing a numbered win or
 * name part at run time, a saturating earnings sum, a ranking and a sale price. Fields are reached
 * through the columns, which refuse an invalid id or answer it with a fixed value. The ranking
 * searches the table anew at each call, so it follows the earnings as they stand. The only
 * changing state owned here is the ring of text buffers for offspring names.
 */
#include "world/Sires.h"

#include <array>

#include "platform/SjisLiteral.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "world/Ancestors.h"
#include "world/BaseHorses.h"
#include "world/Breeders.h"
#include "world/EnumerationNames.h"
#include "world/Finders.h"
#include "world/HorseNames.h"

namespace qv {

using namespace plat::literals;

namespace {
namespace sire_cols = sire_columns;
}  // namespace

void resetSireRecord(std::uint32_t id) {
    if (!isValidSireId(id)) return;
    // A slot without a valid base horse counts as empty, so this write is what frees it.
    setSireBaseHorse(id, kNoBaseHorse);
    setSireProgenyEarnings(id, 0);
    for (std::uint32_t i = 0; i < 4; ++i) setSireMainWin(id, i, 0xFFFF);
    setSireNotableOffspringNameId(id, 0, 0xFFFF);
    setSireNotableOffspringNameId(id, 1, 0xFFFF);
    setSireNotableOffspringRace(id, 0xFFFF);
    setSireAncestor(id, kUnknownAncestor);
    setSireFarm(id, kNoBreeder);
    // The floor of 1 in this column binds only subtraction, so a plain set may store 0.
    setSireFeeUnits(id, 0);
    setSireBuild(id, 1);
    setSireBodySize(id, 1);
    setSireOriginCountry(id, 0);
    setSireBookFull(id, 0);
    clearSireRetiredYears(id);
    setSireStarts(id, 0);
    setSireWins(id, 0);
}

std::uint32_t addSireProgenyEarnings(std::uint32_t id, std::uint32_t v) {
    if (!isValidSireId(id)) return 0;
    // Added in 64 bits so that an overflow can be seen: 0xFFFFFFF0 + 0x20 gives 0x100000010, which
    // is stored as 0xFFFFFFFF.
    const std::uint64_t sum = static_cast<std::uint64_t>(sireProgenyEarnings(id)) + v;
    const std::uint32_t earnings = sum > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(sum);
    setSireProgenyEarnings(id, earnings);
    return earnings;
}

std::uint32_t sireMainWin(std::uint32_t id, std::uint32_t i) {
    switch (i) {
        case 0: return sire_cols::MainWin0::get(id);
        case 1: return sire_cols::MainWin1::get(id);
        case 2: return sire_cols::MainWin2::get(id);
        case 3: return sire_cols::MainWin3::get(id);
        // The same answer the columns give for an invalid id, so a bad position and a bad id read
        // alike.
        default: return 1462;
    }
}

// Any 16-bit value is stored, 0xFFFF standing for none; whether it is a valid race name is tested
// on reading, in sireMainWinName. Positions above 3 are ignored.
void setSireMainWin(std::uint32_t id, std::uint32_t i, std::uint32_t raceNameId) {
    switch (i) {
        case 0: sire_cols::MainWin0::set(id, raceNameId); break;
        case 1: sire_cols::MainWin1::set(id, raceNameId); break;
        case 2: sire_cols::MainWin2::set(id, raceNameId); break;
        case 3: sire_cols::MainWin3::set(id, raceNameId); break;
        default: break;
    }
}

const char* sireMainWinName(std::uint32_t id, std::uint32_t i) {
    const std::uint32_t name = sireMainWin(id, i);
    return isValidRaceNameId(name) ? raceLongName(name) : "なし"_sj.c_str();
}

std::uint32_t sireNotableOffspringNameId(std::uint32_t id, std::uint32_t i) {
    switch (i) {
        case 0: return sire_cols::OffspringName0::get(id);
        case 1: return sire_cols::OffspringName1::get(id);
        default: return 0;
    }
}

void setSireNotableOffspringNameId(std::uint32_t id, std::uint32_t i, std::uint32_t nameId) {
    // Unlike the main wins, name parts are tested before storing; a refused one leaves the old
    // part in place.
    if (!isNameIdOrNone(nameId)) return;
    switch (i) {
        case 0: sire_cols::OffspringName0::set(id, nameId); break;
        case 1: sire_cols::OffspringName1::set(id, nameId); break;
        default: break;
    }
}

const char* sireNotableOffspringName(std::uint32_t id) {
    static TextRing<5, 25> ring;
    // Taken before the id is tested, so an invalid id also uses up a buffer. The sixth call
    // overwrites the text of the first.
    char* text = ring.next();
    if (!isValidSireId(id)) return text;
    return decodeNameToText(sireNotableOffspringNameId(id, 0), sireNotableOffspringNameId(id, 1),
                            text, ring.capacity);
}

const char* sireNotableOffspringRaceName(std::uint32_t id) {
    return raceLongName(sireNotableOffspringRace(id));
}

const char* sireOriginCountryName(std::uint32_t id) { return originCountryName(sireOriginCountry(id)); }

std::uint32_t bodySizeClass(std::uint32_t size) {
    switch (size) {
        case 0: return 0;
        case 1: return 1;
        case 2:
        case 3: return 2;
        default: return 1;
    }
}

std::uint32_t sireEarningsRank(std::uint32_t id, std::uint32_t group) {
    if (!isValidSireId(id)) return 0;
    static constexpr std::array<std::uint32_t, 5> kGroupFlags = {
        kJapaneseFarms, kUsaFarms, kEuropeanFarms, kUsaFarms | kEuropeanFarms,
        kJapaneseFarms | kUsaFarms | kEuropeanFarms};
    // A group of 5 or more passes no farm flags to the finder.
    const std::uint32_t flags = group < kGroupFlags.size() ? kGroupFlags[group] : 0;
    // Sized by the table and not by the group, so a list of all stallions fits.
    std::array<std::uint16_t, kSireCount + 1> sires{};
    const std::uint32_t count = findSires(flags, nullptr, sires.data());
    const std::uint32_t own = sireProgenyEarnings(id);
    std::uint32_t rank = 0;
    for (std::uint32_t n = 0; n < count; ++n) {
        // Strictly greater, so he never counts himself and equal earners share a rank. With
        // earnings of 900, 500, 500 and 100 the ranks are 0, 1, 1 and 3.
        if (sireProgenyEarnings(sires[n]) > own) ++rank;
    }
    return rank;
}

std::uint32_t sireSalePrice(std::uint32_t id) {
    const std::uint32_t age = sireAge(id);
    // Ages are unsigned, so without the test an age above 30 would wrap to a huge bonus. A
    // stallion of 12 with 10 fee units has a fee of 500 and sells for 50000 + 18000 = 68000.
    const std::uint32_t youth = age < 30 ? 30 - age : 0;
    return sireFee(id) * 100 + youth * 1000;
}

// With 360 stallions and the spare record at 28 bytes each, the file must be 10108 bytes long.
bool loadSireFile(const char* name) { return loadMasterFile<SireTable>(name); }

}  // namespace qv
