/*
 * Resets broodmare records, turns their stored codes into names for display, and decides whether a
 * file image may become the mare table. Both loaders pass areMaresUsable to the shared loading
 * code, so one set of rules covers a named file and an already open one.
 */
#include "world/Mares.h"

#include <vector>

#include "platform/SjisLiteral.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "world/Ancestors.h"
#include "world/BaseHorses.h"
#include "world/Breeders.h"
#include "world/EnumerationNames.h"
#include "world/Sires.h"

namespace qv {

using namespace plat::literals;

// The setters cover all 12 bytes, so nothing of the old record survives. With value 0 the emptied
// slot also reads as retired.
void initMareRecord(std::uint32_t id) {
    if (!isValidMareId(id)) return;
    setMareBaseIndex(id, kNoBaseHorse);
    setMareMainWinNameId(id, 0xFFFF);
    setMareAncestor(id, kUnknownAncestor);
    setMareMatingSire(id, kNoSire);
    setMareFarm(id, kNoBreeder);
    setMareValue(id, 0);
    setMarePregnancy(id, 0);
    setMareBuild(id, 1);
    setMareBodySize(id, 1);
    setMareCountry(id, 0);
    setMareStarts(id, 0);
    setMareWins(id, 0);
}

const char* mareMainWinName(std::uint32_t id) {
    const std::uint32_t name = mareMainWinNameId(id);
    return isValidRaceNameId(name) ? raceLongName(name) : "なし"_sj.c_str();
}

const char* marePregnancyName(std::uint32_t id) { return pregnancyName(marePregnancy(id)); }
std::uint32_t mareBodySizeClass(std::uint32_t id) { return bodySizeClass(mareBodySize(id)); }
const char* mareCountryName(std::uint32_t id) { return originCountryName(mareCountry(id)); }

// The mare table's own ancestor column has no range, so a local one limits it to 0 up to
// kUnknownAncestor.
bool areMaresUsable(const std::uint8_t* image) {
    namespace c = mare_columns;
    using MareAncestorRange = Column<MareTable, mare_fields::Ancestor, kUnknownAncestor, 0, kUnknownAncestor>;
    std::vector<bool> bases(kNoBaseHorse, false);
    for (std::uint32_t m = 0; m < MareTable::count; ++m) {
        const std::uint8_t* record = image + static_cast<std::size_t>(m) * MareTable::recordSize;
        if (!areFieldsInRange<c::BaseHorse, c::MatingSire, c::Farm, c::Build, MareAncestorRange>(record)) return false;
        // One base record belongs to one animal; the none value marks an empty slot.
        const std::uint32_t base = c::BaseHorse::getIn(record);
        // This skip must follow the range check and precede the lookup: kNoBaseHorse passes the
        // range but lies one past the last flag. Many empty slots may share it.
        if (base == kNoBaseHorse) continue;
        if (bases[base]) return false;
        bases[base] = true;
    }
    return true;
}

bool loadMareFile(const char* name) { return loadMasterFile<MareTable>(name, areMaresUsable); }
bool loadMareFileFrom(DataFile& file) { return loadTableFrom<MareTable>(file, areMaresUsable); }

}  // namespace qv
