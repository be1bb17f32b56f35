/*
 * Builds the byte images of five breeding tables (sires, mares, ponies, ancestors and blood lines)
 * from lists of fixtures. An image starts as zeros; all but the blood lines then get a default
 * fixture in every record, the spare one too, before the listed fixtures go over their own
 * records. Numbers and flags pass through put, which refuses what does not fit, so the order
 * matters: where a value is refused, the record keeps what it held before. Blood lines take a
 * second pass that links nick partners. The images are returned, not written to disk.
 */
#include "tools/kit/BreedingFiles.h"

#include <cstring>

#include "world/Ancestors.h"
#include "world/BloodLines.h"
#include "world/Mares.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace kit {

namespace {

// Bits that no writer sets stay zero. blockSize must have room for count + 1 records, because the
// default pass also writes the spare.
template <class Table>
std::vector<std::uint8_t> blankImage() {
    return std::vector<std::uint8_t>(Table::blockSize, 0);
}

// Does no bounds check: index may go up to count, the spare record, and the callers test listed
// ids before coming here.
template <class Table>
std::uint8_t* recordIn(std::vector<std::uint8_t>& image, std::uint32_t index) {
    return image.data() + static_cast<std::size_t>(index) * Table::recordSize;
}

// Every record of the table, the spare included, through one writer.
template <class Table, class Write>
void forEachRecord(std::vector<std::uint8_t>& image, Write write) {
    for (std::uint32_t i = 0; i <= Table::count; ++i) write(recordIn<Table>(image, i));
}

// Stores a value the game's setter would accept (at most max, and within the field);
// anything else leaves the default in place.
template <class F>
void put(std::uint8_t* record, std::uint32_t value, std::uint32_t max = qv::fieldMax<F>) {
    using namespace qv;
    // A farm of 50 against a limit of 50 is stored; 51 is dropped without any sign to the caller.
    if (value <= max && value <= fieldMax<F>) F::set(record, static_cast<typename F::WordType>(value));
}

// Writes the whole fixture, members left at their defaults included. Fields given no limit of
// their own are bounded only by their width.
void writeSire(std::uint8_t* r, const SireFixture& s) {
    using namespace qv;
    namespace f = sire_fields;
    // Using the marker itself as the limit lets it through along with the numbers below it.
    put<f::BaseHorse>(r, s.baseHorse, kNoBaseHorse);
    put<f::ProgenyEarnings>(r, s.progenyEarnings);
    put<f::MainWin0>(r, s.mainWins[0]);
    put<f::MainWin1>(r, s.mainWins[1]);
    put<f::MainWin2>(r, s.mainWins[2]);
    put<f::MainWin3>(r, s.mainWins[3]);
    put<f::OffspringName0>(r, s.offspringName[0]);
    put<f::OffspringName1>(r, s.offspringName[1]);
    put<f::OffspringRace>(r, s.offspringRace);
    put<f::Ancestor>(r, s.ancestor);
    put<f::Farm>(r, s.farm, 50);
    put<f::FeeUnits>(r, s.feeUnits, 127);
    put<f::Build>(r, s.build, 2);
    put<f::BodySize>(r, s.bodySize, 3);
    put<f::OriginCountry>(r, s.originCountry, 7);
    put<f::BookFull>(r, s.bookFull ? 1 : 0);
    put<f::RetiredYears>(r, s.retiredYears, 7);
    put<f::Starts>(r, s.starts);
    put<f::Wins>(r, s.wins);
}

void writeMare(std::uint8_t* r, const MareFixture& m) {
    using namespace qv;
    namespace f = mare_fields;
    put<f::BaseHorse>(r, m.baseHorse, kNoBaseHorse);
    put<f::MainWin>(r, m.mainWin);
    put<f::Ancestor>(r, m.ancestor);
    put<f::MatingSire>(r, m.matingSire, kNoSire);
    put<f::Farm>(r, m.farm, 50);
    put<f::Value>(r, m.value, 127);
    put<f::Pregnancy>(r, m.pregnancy, 3);
    put<f::Build>(r, m.build, 2);
    put<f::BodySize>(r, m.bodySize, 3);
    put<f::Country>(r, m.country, 7);
    put<f::Starts>(r, m.starts);
    put<f::Wins>(r, m.wins);
}

// Base horse, dam and sire are only checked for range; nothing here makes sure that the records
// they refer to are filled in the other images.
void writePony(std::uint8_t* r, const PonyFixture& p) {
    using namespace qv;
    namespace f = pony_fields;
    put<f::BaseHorse>(r, p.baseHorse, kNoBaseHorse);
    put<f::Dam>(r, p.dam, kNoMare);
    put<f::Breeder>(r, p.breeder, 50);
    put<f::Farm>(r, p.farm, 50);
    put<f::Value>(r, p.value, 63);
    put<f::Sire>(r, p.sire, kNoSire);
    put<f::Owner>(r, p.owner, 50);
    put<f::Country>(r, p.country, 7);
    put<f::Sex>(r, p.sex, 1);
}

// The links are plain indices, so an ancestor may name a sire or dam that comes later in the list.
void writeAncestor(std::uint8_t* r, const AncestorFixture& a) {
    using namespace qv;
    namespace f = ancestor_fields;
    put<f::NamePart0>(r, a.name[0]);
    put<f::NamePart1>(r, a.name[1]);
    put<f::SireLink>(r, a.sire, kUnknownAncestor);
    put<f::DamLink>(r, a.dam, kUnknownAncestor);
    put<f::BloodLine>(r, a.bloodLine, 62);
    put<f::Flag>(r, a.flag ? 1 : 0);
    put<f::Number>(r, a.number, 511);
}

void writeBloodLine(std::uint8_t* r, const BloodLineFixture& l) {
    using namespace qv;
    namespace f = blood_line_fields;
    // Cleared first, so that a short name leaves no bytes from an earlier fixture for the same
    // line. A name of kBloodLineNameBytes or more is cut to fit and has no zero after it.
    std::memset(r + f::kNameOffset, 0, kBloodLineNameBytes);
    std::memcpy(r + f::kNameOffset, l.codedName.data(),
                l.codedName.size() < kBloodLineNameBytes ? l.codedName.size() : kBloodLineNameBytes);
    put<f::Factors>(r, 0);
    put<f::Root>(r, l.root);
    put<f::FlagA>(r, l.flagA ? 1 : 0);
    put<f::SpeedStaminaBias>(r, l.speedStaminaBias, 2);
    put<f::FlagB>(r, l.flagB ? 1 : 0);
    put<f::SurfaceBias>(r, l.surfaceBias, 2);
    put<f::GrowthBias>(r, l.growthBias, 2);
    put<f::TemperFlag>(r, l.temperFlag ? 1 : 0);
    put<f::FinishKickFlag>(r, l.finishKickFlag ? 1 : 0);
    put<f::TravelFlag>(r, l.travelFlag ? 1 : 0);
    put<f::EarlySpeedFlag>(r, l.earlySpeedFlag ? 1 : 0);
}

// Partners are one bit each, split over two fields: partner 5 sets bit 5 of the low one, partner
// 40 sets bit 40 - 32 = 8 of the high one. The old bits are read back and kept. The shift needs a
// partner below 64; the caller only holds it under the table's count.
void addNick(std::uint8_t* record, std::uint32_t partner) {
    using namespace qv;
    namespace f = blood_line_fields;
    if (partner < 32) {
        put<f::NicksLow>(record, f::NicksLow::get(record) | (1u << partner));
    } else {
        put<f::NicksHigh>(record, f::NicksHigh::get(record) | (1u << (partner - 32)));
    }
}

}  // namespace

std::vector<std::uint8_t> sireFileImage(const std::vector<SireFixture>& sires) {
    using namespace qv;
    auto image = blankImage<SireTable>();
    forEachRecord<SireTable>(image, [](std::uint8_t* r) { writeSire(r, SireFixture{}); });
    for (const SireFixture& sire : sires) {
        // The strict test also shuts out the spare record at count, which keeps its defaults. Ids
        // past the table are ignored.
        if (sire.id < SireTable::count) writeSire(recordIn<SireTable>(image, sire.id), sire);
    }
    return image;
}

std::vector<std::uint8_t> mareFileImage(const std::vector<MareFixture>& mares) {
    using namespace qv;
    auto image = blankImage<MareTable>();
    forEachRecord<MareTable>(image, [](std::uint8_t* r) { writeMare(r, MareFixture{}); });
    for (const MareFixture& mare : mares) {
        // When two fixtures share an id the later one wins, except in fields where put refuses its
        // value and the earlier one stays.
        if (mare.id < MareTable::count) writeMare(recordIn<MareTable>(image, mare.id), mare);
    }
    return image;
}

std::vector<std::uint8_t> ponyFileImage(const std::vector<PonyFixture>& ponies) {
    using namespace qv;
    auto image = blankImage<PonyTable>();
    forEachRecord<PonyTable>(image, [](std::uint8_t* r) { writePony(r, PonyFixture{}); });
    for (const PonyFixture& pony : ponies) {
        if (pony.id < PonyTable::count) writePony(recordIn<PonyTable>(image, pony.id), pony);
    }
    return image;
}

std::vector<std::uint8_t> ancestorFileImage(const std::vector<AncestorFixture>& ancestors) {
    using namespace qv;
    auto image = blankImage<AncestorTable>();
    forEachRecord<AncestorTable>(image, [](std::uint8_t* r) { writeAncestor(r, AncestorFixture{}); });
    for (const AncestorFixture& ancestor : ancestors) {
        if (ancestor.index < AncestorTable::count) {
            writeAncestor(recordIn<AncestorTable>(image, ancestor.index), ancestor);
        }
    }
    return image;
}

std::vector<std::uint8_t> bloodLineFileImage(const std::vector<BloodLineFixture>& lines) {
    using namespace qv;
    // There is no default pass here: a line without a fixture stays zero, apart from nick bits
    // that a partner gives it.
    auto image = blankImage<BloodLineTable>();
    for (const BloodLineFixture& line : lines) {
        if (line.line < BloodLineTable::count) writeBloodLine(recordIn<BloodLineTable>(image, line.line), line);
    }
    // Nicks go both ways, whichever line named them.
    for (const BloodLineFixture& line : lines) {
        if (line.line >= BloodLineTable::count) continue;
        for (std::uint32_t partner : line.nicks) {
            if (partner >= BloodLineTable::count) continue;
            addNick(recordIn<BloodLineTable>(image, line.line), partner);
            addNick(recordIn<BloodLineTable>(image, partner), line.line);
        }
    }
    return image;
}
}  // namespace kit
