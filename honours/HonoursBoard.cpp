/*
 * Keeps one packed table with the picture, position and count of every honour, and answers lookups
 * from it. layoutHonoursBoard fills it: titles take their counts from titleCount, races from
 * playerWinsInRace, and two parallel arrays give each cell its race and its cup. The getters read
 * back what was last written, so layoutHonoursBoard must run before them, and again once other
 * code has used those bytes of TempMem. A getter given the wrong kind of index returns a fixed
 * fallback.
 */
#include "honours/HonoursBoard.h"

#include <array>

#include "PictureIds.h"
#include "RaceKeys.h"
#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceKey.h"
#include "world/PlayerRecord.h"

namespace qv {

using namespace plat::literals;

namespace {

// An entry: picture, x, y (32-bit each) and the count (16-bit), packed in 14 bytes.
constexpr std::uint32_t kEntrySize = 14;
using EntryPicture = Field32<0>;
using EntryX = Field32<4>;
using EntryY = Field32<8>;
using EntryCount = Field16<12>;

constexpr PictureId kHonoursTitlePicture = pic::HonoursTitleCup;
// 46 entries less 9 titles leave 37 cells. Both arrays below are indexed by cell minus 9 and must
// keep the same order: cell 17 is place 8 in each, ColtsFirstLeg with cup 4.
constexpr std::uint32_t kCells = kHonourEntries - kHonourTitles;

// clang-format off
constexpr std::array<RaceId, kCells> kHonourRaces = {
    // row 1
    race_id::KentuckyDerby, race_id::Belmont, race_id::Preakness, race_id::BreedersCupClassic,
    race_id::BreedersCupTurf, race_id::BreedersCupMile, race_id::BreedersCupSprint, race_id::BreedersCupDistaff,
    // row 2
    race_id::ColtsFirstLeg, race_id::ColtsSecondLeg, race_id::SpringMile, race_id::AutumnMile,
    race_id::InternationalCup, race_id::JulyGrandPrix, race_id::DecemberGrandPrix,
    // row 3
    race_id::ColtsFinalLeg, race_id::FilliesFirstLeg, race_id::FilliesSecondLeg, race_id::FilliesFinalLeg,
    race_id::MaresAutumn, race_id::SpringShield, race_id::AutumnShield, race_id::ClassicMile,
    // row 4
    race_id::SpringSprint, race_id::WinterSprint, race_id::WinterDirt, race_id::JuvenileColts,
    race_id::JuvenileFillies, race_id::FrenchDerby, race_id::IrishDerby,
    // row 5
    race_id::TwoThousandGuineas, race_id::EpsomDerby, race_id::KingGeorge, race_id::Arc, race_id::MoulinDeLongchamp,
    race_id::OverseasCup, race_id::BreedersCupFillyAndMareTurf,
};
// Each race's cup, by its place in the run of cups.
constexpr std::array<std::uint8_t, kCells> kHonourCellCups = {
    0,  1,  2,  3,  3,  3,  3,  3,
    4,  5,  7,  10, 9,  8,  18,
    11, 12, 13, 16, 14, 6,  6,  15,
    20, 19, 21, 22, 23, 24, 25,
    26, 27, 28, 29, 30, 31, 32,
};
// clang-format on
constexpr std::array<std::int32_t, 5> kRowOffsets = {0, 75, 145, 217, 287};

const char* titleName(std::uint32_t index) {
    static const char* const kNames[kHonourTitles] = {
        "日本牡馬三冠"_sj,   "日本牝馬三冠"_sj, "欧州三冠"_sj,      "米国三冠"_sj,      "最優秀馬主賞"_sj,
        "最優秀生産者賞"_sj, "ダート三冠"_sj,   "中央ＧⅠ全制覇"_sj, "海外ＧⅠ全制覇"_sj,
    };
    return kNames[index];
}

// Entry 17 starts at byte 1246 + 17 * 14 = 1484. When TempMem is not allocated or ends before byte
// 1890, all indices share one scratch record, so a read then returns whatever entry was written
// last.
std::uint8_t* entryBytes(std::uint32_t index) {
    if (!TempMem.isAllocated() || TempMem.size() < kHonourBoardOffset + kHonourEntries * kEntrySize) {
        static std::array<std::uint8_t, kEntrySize> scratch{};
        return scratch.data();
    }
    // An index past 45 lands on entry 0, which keeps the address inside the table; the public
    // getters check the index before they get here.
    return TempMem.data() + kHonourBoardOffset + (isHonourEntry(index) ? index : 0) * kEntrySize;
}

void setEntry(std::uint32_t index, PictureId picture, std::int32_t x, std::int32_t y, std::uint32_t count) {
    std::uint8_t* e = entryBytes(index);
    EntryPicture::set(e, static_cast<std::uint32_t>(picture.number()));
    EntryX::set(e, static_cast<std::uint32_t>(x));
    EntryY::set(e, static_cast<std::uint32_t>(y));
    // The field holds 16 bits, so counts have to stay below 65536.
    EntryCount::set(e, static_cast<std::uint16_t>(count));
}

Point entryPoint(std::uint32_t index) {
    const std::uint8_t* e = entryBytes(index);
    return Point{static_cast<std::int32_t>(EntryX::get(e)), static_cast<std::int32_t>(EntryY::get(e))};
}

// Titles 0 to 6 are counted in the player's record. Titles 7 and 8 are all-or-nothing: 1 when no
// race is left unwon, 0 when even one is.
std::uint32_t titleCount(std::uint32_t title) {
    if (title < 7) return playerTitleCount(title);
    // Only the number of unwon races matters.
    std::uint16_t unwon[120];
    return (title == 7 ? unwonCentralG1Races(unwon) : unwonOverseasG1Races(unwon)) == 0 ? 1 : 0;
}

}  // namespace

bool isHonourTitle(std::uint32_t index) { return index < kHonourTitles; }
bool isHonourCell(std::uint32_t index) { return index >= kHonourTitles && index < kHonourEntries; }
bool isHonourEntry(std::uint32_t index) { return index < kHonourEntries; }

bool isHonourRace(RaceId race) { return honourCellOfRace(race) != kNoHonour; }

std::uint32_t honourCellOfRace(RaceId race) {
    for (std::uint32_t i = 0; i < kCells; ++i) {
        // The argument goes through addressedRace before it is compared. A match at place 8
        // returns 9 + 8 = 17.
        if (kHonourRaces[i] == addressedRace(race)) return kHonourTitles + i;
    }
    return kNoHonour;
}

RaceId honourCellRace(std::uint32_t index) {
    return isHonourCell(index) ? kHonourRaces[index - kHonourTitles] : kNoRace;
}

// Each count getter gives 0 for the other kind, so code that walks all entries has to choose by
// isHonourTitle.
std::uint32_t honourCount(std::uint32_t index) { return isHonourTitle(index) ? EntryCount::get(entryBytes(index)) : 0; }
std::uint32_t honourCellCount(std::uint32_t index) {
    return isHonourCell(index) ? EntryCount::get(entryBytes(index)) : 0;
}
PictureId honourPicture(std::uint32_t index) {
    return isHonourEntry(index) ? PictureId::fromData(EntryPicture::get(entryBytes(index))) : kHonoursTitlePicture;
}

Point honourTitlePoint(std::uint32_t index) { return isHonourTitle(index) ? entryPoint(index) : Point{}; }
Point honourCellPoint(std::uint32_t index) { return isHonourCell(index) ? entryPoint(index) : Point{}; }
std::int32_t honourTitleX(std::uint32_t index) { return honourTitlePoint(index).x; }
std::int32_t honourTitleY(std::uint32_t index) { return honourTitlePoint(index).y; }
std::int32_t honourCellX(std::uint32_t index) { return honourCellPoint(index).x; }
std::int32_t honourCellY(std::uint32_t index) { return honourCellPoint(index).y; }
Point honourEntryPoint(std::uint32_t index) { return isHonourEntry(index) ? entryPoint(index) : Point{}; }

const char* honourTitleName(std::uint32_t index) { return isHonourTitle(index) ? titleName(index) : ""; }

void layoutHonoursBoard() {
    for (std::uint32_t i = 0; i < kHonourTitles; ++i) {
        setEntry(i, kHonoursTitlePicture, 108 + 68 * static_cast<std::int32_t>(i), 32, titleCount(i));
    }
    // Five rows of cups: the even rows hold 8 and the odd ones 7, half a step further right.
    std::uint32_t cell = kHonourTitles;
    // Rows of 8, 7, 8, 7 and 8 would need 38 cells, one more than there are; the isHonourCell
    // tests end the last row after 7.
    for (std::uint32_t row = 0; row < kRowOffsets.size() && isHonourCell(cell); ++row) {
        const bool odd = (row & 1) != 0;
        const std::uint32_t columns = odd ? 7 : 8;
        for (std::uint32_t column = 0; column < columns && isHonourCell(cell); ++column, ++cell) {
            // Cell 17 opens row 1, an odd row: x = 124 + 0 + 37 = 161, y = 123 + 75 = 198.
            const std::int32_t x = 124 + 74 * static_cast<std::int32_t>(column) + (odd ? 37 : 0);
            setEntry(cell, pic::HonoursCups + kHonourCellCups[cell - kHonourTitles], x, 123 + kRowOffsets[row],
                     playerWinsInRace(honourCellRace(cell)));
        }
    }
}

}  // namespace qv
