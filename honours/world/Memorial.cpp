/*
 * Keeps a fixed table of memorial horses in MemoraiHorseMem, where a record holds packed identity
 * and career fields, four encoded names and a run of race entries. Columns reach the packed fields
 * by record index, while names and race entries go through small helpers that check the index
 * themselves. To fill a record, take a slot from firstFreeMemorialSlot, copy the horse with
 * copyMemorialIdentity, add races with writeMemorialRaceEntry and mark the slot with
 * setMemorialSlotUsed, which neither copying function does. Clearing resets only the used flags,
 * so the flags must be tested before the other fields mean anything.
 */
#include "honours/world/Memorial.h"

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceKey.h"
#include "programme/world/ResultHistory.h"
#include "screens/world/WeekRules.h"
#include "world/BaseHorses.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/EnumerationNames.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/HumanNames.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/PlayerRecord.h"
#include "world/RecordTable.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

using MemorialTable = RecordTable<MemoraiHorseMem, kMemorialSlots, kMemorialRecordSize>;
// The slots and record size must multiply to the declared block size, which entryBytes also uses
// to test the allocated block; changing one alone stops the build.
static_assert(MemorialTable::blockSize == kMemorialBlockSize);

namespace col {
// clang-format off
using PrizeMoney      = Column<MemorialTable, Field16<0>, 0xFFFF>;
using TotalPrizeMoney = Column<MemorialTable, Field16<2>, 0xFFFF>;
using Trainer    = Column<MemorialTable, Field32<4, 0x0000007Fu>, kNoTrainer>;
using LegMark0   = Column<MemorialTable, Field32<4, 0x00001000u>, 0>;
using LegMark1   = Column<MemorialTable, Field32<4, 0x00002000u>, 0>;
using LegMark2   = Column<MemorialTable, Field32<4, 0x00004000u>, 0>;
using LegMark3   = Column<MemorialTable, Field32<4, 0x00008000u>, 0>;
using FaceMark   = Column<MemorialTable, Field32<4, 0x00030000u>, 0, 0, 2>;
using Build      = Column<MemorialTable, Field32<4, 0x000C0000u>, 2, 0, 2>;
using Medal      = Column<MemorialTable, Field32<4, 0x00300000u>, kNoMedal, 0, 2>;
using Sex        = Column<MemorialTable, Field32<4, 0x00400000u>, 2>;
using Used       = Column<MemorialTable, Field32<4, 0x00800000u>, 0>;
using Title      = Column<MemorialTable, Field32<4, 0xFF000000u>, kNoMemorialTitle, 0, kNoMemorialTitle>;
using Coat       = Column<MemorialTable, Field32<8, 0x00000007u>, 0>;
using HighKick   = Column<MemorialTable, Field32<8, 0x00000008u>, 2>;
using Breeder    = Column<MemorialTable, Field32<8, 0x000003F0u>, kNoBreeder>;
using Firsts     = Column<MemorialTable, Field32<12, 0x0000007Fu>, 100, 0, 99>;
using Seconds    = Column<MemorialTable, Field32<12, 0x00003F80u>, 100, 0, 99>;
using Thirds     = Column<MemorialTable, Field32<12, 0x001FC000u>, 100, 0, 99>;
using Unplaced   = Column<MemorialTable, Field32<12, 0x0FE00000u>, 100, 0, 99>;
// clang-format on
}  // namespace col

// The name fields: offset and size, each zero-terminated.
struct NameField {
    // Counted in bytes from the start of the record.
    std::uint32_t offset;
    // Includes the terminating zero, so a field of 14 holds at most 13 codes.
    std::uint32_t size;
};
// The four fields lie back to back: 16 to 29, 30 to 43, 44 to 57 and 58 to 67. Widening one means
// moving those after it and the race entries too.
constexpr NameField kSireName{16, 14};
constexpr NameField kDamName{30, 14};
constexpr NameField kLineName{44, 14};
constexpr NameField kHorseName{58, 10};

// The first byte after the horse name, 58 + 10.
constexpr std::uint32_t kMemorialEntriesOffset = 68;
// The last field of an entry is the 16-bit word at offset 10, which ends at byte 12.
constexpr std::uint32_t kEntrySize = 12;

// The fields of a race entry, relative to the entry.
namespace entry_field {
using BodyWeight = Field8<0>;
using TimeOffset = Field8<1>;
using Key = Field16<2>;
using Year = Field32<4, 0x0000007Fu>;
using WeightCarried = Field32<4, 0x00000F80u>;
using Runners = Field32<4, 0x0000F000u>;
using Popularity = Field32<4, 0x000F0000u>;
using Place = Field32<4, 0x00F00000u>;
using Going = Field32<4, 0x03000000u>;
using Used = Field32<4, 0x40000000u>;
using JockeyFamily = Field16<8>;
using JockeyGiven = Field16<10>;
}  // namespace entry_field

// The entry of a valid pair; null otherwise (and before the block exists).
std::uint8_t* entryBytes(std::uint32_t index, std::uint32_t entry) {
    // The pair is checked before an address is formed, and the block must be allocated at full
    // size, so the readers and writers built on this need only test for null.
    if (!isValidMemorialEntry(index, entry) || !MemoraiHorseMem.isAllocated() ||
        MemoraiHorseMem.size() < kMemorialBlockSize)
        return nullptr;
    // Entry 2, for example, starts at byte 68 + 2 * 12 = 92 of its record.
    return MemorialTable::record(index) + kMemorialEntriesOffset + entry * kEntrySize;
}

template <class F>
typename F::WordType readEntry(std::uint32_t index, std::uint32_t entry, typename F::WordType fixed) {
    const std::uint8_t* bytes = entryBytes(index, entry);
    // The substitute is a raw field value, so a getter that adds a base adds it to the substitute
    // too. Getters that need another answer for an invalid pair test the pair themselves.
    return bytes != nullptr ? F::get(bytes) : fixed;
}

// An invalid pair is ignored without notice. The value is not checked against the width of the
// field here; the setters below do that before they call.
template <class F>
void writeEntry(std::uint32_t index, std::uint32_t entry, std::uint32_t value) {
    if (std::uint8_t* bytes = entryBytes(index, entry)) F::set(bytes, static_cast<typename F::WordType>(value));
}

// Fills the caller's buffer and returns it. An invalid index gives an empty string, since the
// buffer is emptied before the test.
const char* readName(std::uint32_t index, NameField field, char* out, std::size_t capacity) {
    out[0] = '\0';
    if (!isValidMemorialIndex(index)) return out;
    std::uint8_t code[16] = {};
    const std::uint8_t* stored = MemorialTable::record(index) + field.offset;
    // Stops one short of the field size, so the last code stays zero even if the stored bytes have
    // no terminator: for a field of 14, 13 codes are copied and code[13] remains 0.
    for (std::uint32_t i = 0; i + 1 < field.size; ++i) code[i] = stored[i];
    return decodeKatakanaName(code, out, capacity);
}

// A null text or an invalid index leaves the stored name as it is.
void writeName(std::uint32_t index, NameField field, const char* text) {
    if (!isValidMemorialIndex(index) || text == nullptr) return;
    std::uint8_t code[16] = {};
    encodeKatakanaName(text, code, field.size);
    std::uint8_t* stored = MemorialTable::record(index) + field.offset;
    // Copies the whole field and not just the name, so the zeros behind a short name overwrite the
    // end of a longer one stored before.
    for (std::uint32_t i = 0; i < field.size; ++i) stored[i] = code[i];
}

// A name of 13 codes decodes to at most 26 bytes of text.
constexpr std::size_t kNameText = 32;

}  // namespace

bool isValidMemorialEntryIndex(std::uint32_t entry) { return entry < kMemorialRaceEntries; }
// The test behind all access to race entries: both the record and the entry number must be in
// range.
bool isValidMemorialEntry(std::uint32_t index, std::uint32_t entry) {
    return isValidMemorialIndex(index) && isValidMemorialEntryIndex(entry);
}

std::uint32_t memorialPrizeMoneyStored(std::uint32_t index) { return col::PrizeMoney::get(index); }
std::uint32_t memorialTotalPrizeMoneyStored(std::uint32_t index) { return col::TotalPrizeMoney::get(index); }
// Money is kept in tens, so the stored number is multiplied back. The 0xFFFF for an invalid index
// cannot be mistaken for an amount, as 65535 is not a multiple of 10.
std::uint32_t memorialPrizeMoney(std::uint32_t index) {
    return isValidMemorialIndex(index) ? memorialPrizeMoneyStored(index) * 10 : 0xFFFF;
}
std::uint32_t memorialTotalPrizeMoney(std::uint32_t index) {
    return isValidMemorialIndex(index) ? memorialTotalPrizeMoneyStored(index) * 10 : 0xFFFF;
}
void setMemorialPrizeMoneyStored(std::uint32_t index, std::uint32_t stored) { col::PrizeMoney::set(index, stored); }
void setMemorialTotalPrizeMoneyStored(std::uint32_t index, std::uint32_t stored) {
    col::TotalPrizeMoney::set(index, stored);
}
// The last digit is lost: 12345 is stored as 1234 and reads back as 12340. The field has 16 bits,
// so 655350 is the largest amount that can be read back.
void setMemorialPrizeMoney(std::uint32_t index, std::uint32_t money) { setMemorialPrizeMoneyStored(index, money / 10); }
void setMemorialTotalPrizeMoney(std::uint32_t index, std::uint32_t money) {
    setMemorialTotalPrizeMoneyStored(index, money / 10);
}

std::uint32_t memorialTrainer(std::uint32_t index) { return col::Trainer::get(index); }
// Only the trainer's number is stored, so the name is looked up at the time of the call, unlike
// the sire, dam and line names, which are kept as text.
const char* memorialTrainerName(std::uint32_t index) { return trainerFullName(memorialTrainer(index)); }
void setMemorialTrainer(std::uint32_t index, std::uint32_t trainer) {
    // An invalid number leaves the previous trainer in place, which matters when a slot is used
    // again.
    if (isValidTrainerId(trainer)) col::Trainer::set(index, idBits(trainer));
}
std::uint32_t memorialBreeder(std::uint32_t index) { return col::Breeder::get(index); }
const char* memorialBreederName(std::uint32_t index) { return breederName(memorialBreeder(index)); }
void setMemorialBreeder(std::uint32_t index, std::uint32_t breeder) {
    // As with the trainer, an invalid number keeps the old value.
    if (isValidBreederId(breeder)) col::Breeder::set(index, idBits(breeder));
}

std::uint32_t memorialLegMark0(std::uint32_t index) { return col::LegMark0::get(index); }
std::uint32_t memorialLegMark1(std::uint32_t index) { return col::LegMark1::get(index); }
std::uint32_t memorialLegMark2(std::uint32_t index) { return col::LegMark2::get(index); }
std::uint32_t memorialLegMark3(std::uint32_t index) { return col::LegMark3::get(index); }
void setMemorialLegMark0(std::uint32_t index, std::uint32_t flag) { col::LegMark0::setFlag(index, flag); }
void setMemorialLegMark1(std::uint32_t index, std::uint32_t flag) { col::LegMark1::setFlag(index, flag); }
void setMemorialLegMark2(std::uint32_t index, std::uint32_t flag) { col::LegMark2::setFlag(index, flag); }
void setMemorialLegMark3(std::uint32_t index, std::uint32_t flag) { col::LegMark3::setFlag(index, flag); }
void setMemorialLegMark(std::uint32_t index, std::uint32_t leg, std::uint32_t flag) {
    using Setter = void (*)(std::uint32_t, std::uint32_t);
    // The position in the table is the leg number, in the same order that copyMemorialIdentity
    // passes to horseLegMarking.
    constexpr Setter kSetters[4] = {setMemorialLegMark0, setMemorialLegMark1, setMemorialLegMark2, setMemorialLegMark3};
    // A leg of 4 or more is ignored.
    if (leg < 4) kSetters[leg](index, flag);
}
std::uint32_t memorialFaceMark(std::uint32_t index) { return col::FaceMark::get(index); }
void setMemorialFaceMark(std::uint32_t index, std::uint32_t mark) { col::FaceMark::set(index, mark); }
std::uint32_t memorialBuild(std::uint32_t index) { return col::Build::get(index); }
void setMemorialBuild(std::uint32_t index, std::uint32_t build) { col::Build::set(index, build); }
std::uint32_t memorialMedal(std::uint32_t index) { return col::Medal::get(index); }
void setMemorialMedal(std::uint32_t index, std::uint32_t medal) { col::Medal::set(index, medal); }
std::uint32_t memorialSex(std::uint32_t index) { return col::Sex::get(index); }
const char* memorialSexName(std::uint32_t index) {
    return isValidMemorialIndex(index) ? sexName(memorialSex(index)) : emptyText();
}
void setMemorialSex(std::uint32_t index, std::uint32_t sex) { col::Sex::set(index, sex); }
// This flag alone decides whether firstFreeMemorialSlot may hand the slot out again.
bool isMemorialSlotUsed(std::uint32_t index) { return col::Used::get(index) != 0; }
void setMemorialSlotUsed(std::uint32_t index, std::uint32_t flag) { col::Used::setFlag(index, flag); }
std::uint32_t memorialTitleNumber(std::uint32_t index) { return col::Title::get(index); }
bool hasMemorialTitle(std::uint32_t index) {
    // The index is tested as well, so an invalid one never counts as having a title.
    return isValidMemorialIndex(index) && memorialTitleNumber(index) != kNoMemorialTitle;
}
void setMemorialTitleNumber(std::uint32_t index, std::uint32_t title) { col::Title::set(index, title); }
std::uint32_t memorialCoatColour(std::uint32_t index) { return col::Coat::get(index); }
const char* memorialCoatColourName(std::uint32_t index) { return coatColourName(memorialCoatColour(index)); }
std::uint32_t memorialCoatColourClass(std::uint32_t index) { return coatGroup(memorialCoatColour(index)); }
void setMemorialCoatColour(std::uint32_t index, std::uint32_t colour) { col::Coat::set(index, colour); }
std::uint32_t hasMemorialHighFinishKick(std::uint32_t index) { return col::HighKick::get(index); }
// Written with set and not setFlag as the leg marks are, so pass 0 or 1; copyMemorialIdentity
// converts its bool first.
void setMemorialHighFinishKick(std::uint32_t index, std::uint32_t flag) { col::HighKick::set(index, flag); }

std::uint32_t memorialFirstPlaces(std::uint32_t index) { return col::Firsts::get(index); }
std::uint32_t memorialSecondPlaces(std::uint32_t index) { return col::Seconds::get(index); }
std::uint32_t memorialThirdPlaces(std::uint32_t index) { return col::Thirds::get(index); }
std::uint32_t memorialUnplacedCount(std::uint32_t index) { return col::Unplaced::get(index); }
std::uint32_t memorialStarts(std::uint32_t index) {
    // Tested here because the sum would otherwise add up whatever the four columns return for an
    // invalid index.
    if (!isValidMemorialIndex(index)) return 0;
    return memorialFirstPlaces(index) + memorialSecondPlaces(index) + memorialThirdPlaces(index) +
           memorialUnplacedCount(index);
}
void setMemorialFirstPlaces(std::uint32_t index, std::uint32_t count) { col::Firsts::set(index, count); }
void setMemorialSecondPlaces(std::uint32_t index, std::uint32_t count) { col::Seconds::set(index, count); }
void setMemorialThirdPlaces(std::uint32_t index, std::uint32_t count) { col::Thirds::set(index, count); }
void setMemorialUnplacedCount(std::uint32_t index, std::uint32_t count) { col::Unplaced::set(index, count); }
void setMemorialPlaceCounts(std::uint32_t index, std::uint32_t first, std::uint32_t second, std::uint32_t third,
                            std::uint32_t unplaced) {
    setMemorialFirstPlaces(index, first);
    setMemorialSecondPlaces(index, second);
    setMemorialThirdPlaces(index, third);
    setMemorialUnplacedCount(index, unplaced);
}

const char* memorialSireName(std::uint32_t index) {
    // The four name getters have a buffer each, so a sire name and a dam name can be used
    // together. A second call of the same getter overwrites its earlier result.
    static char text[kNameText];
    return readName(index, kSireName, text, sizeof text);
}
const char* memorialDamName(std::uint32_t index) {
    static char text[kNameText];
    return readName(index, kDamName, text, sizeof text);
}
const char* memorialLineName(std::uint32_t index) {
    static char text[kNameText];
    return readName(index, kLineName, text, sizeof text);
}
const char* memorialHorseName(std::uint32_t index) {
    static char text[kNameText];
    return readName(index, kHorseName, text, sizeof text);
}
void setMemorialSireName(std::uint32_t index, const char* text) { writeName(index, kSireName, text); }
void setMemorialDamName(std::uint32_t index, const char* text) { writeName(index, kDamName, text); }
void setMemorialLineName(std::uint32_t index, const char* text) { writeName(index, kLineName, text); }
void setMemorialHorseName(std::uint32_t index, const char* text) { writeName(index, kHorseName, text); }
// Points straight at the encoded bytes in the record, so a later setMemorialHorseName changes what
// the pointer shows. Null for an invalid index.
const std::uint8_t* memorialHorseNameCode(std::uint32_t index) {
    return isValidMemorialIndex(index) ? MemorialTable::record(index) + kHorseName.offset : nullptr;
}

std::uint32_t memorialEntryBodyWeight(std::uint32_t index, std::uint32_t entry) {
    // The byte holds kilograms above 370, so 110 means 480. An invalid pair reads as 370, the same
    // as a stored 0.
    return readEntry<entry_field::BodyWeight>(index, entry, 0) + 370;
}
std::uint32_t memorialEntryTimeOffset(std::uint32_t index, std::uint32_t entry) {
    return readEntry<entry_field::TimeOffset>(index, entry, 0);
}
RaceKey memorialEntryRaceKey(std::uint32_t index, std::uint32_t entry) {
    return RaceKey::fromData(readEntry<entry_field::Key>(index, entry, kNoRaceKey.word()));
}
std::uint32_t memorialEntryYear(std::uint32_t index, std::uint32_t entry) {
    // Seven bits can hold up to 127, so the remainder keeps the result to two digits. The 2000 for
    // an invalid pair lies outside that range.
    return isValidMemorialEntry(index, entry) ? readEntry<entry_field::Year>(index, entry, 0) % 100 : 2000;
}
std::uint32_t memorialEntryWeightCarried(std::uint32_t index, std::uint32_t entry) {
    // Five bits above a base of 48 cover 48 to 79; an invalid pair reads as 48.
    return readEntry<entry_field::WeightCarried>(index, entry, 0) + 48;
}
std::uint32_t memorialEntryRunnerCount(std::uint32_t index, std::uint32_t entry) {
    // The pair is tested first so that an invalid one gives 0 and not the base of 5.
    return isValidMemorialEntry(index, entry) ? readEntry<entry_field::Runners>(index, entry, 0) + 5 : 0;
}
std::uint32_t memorialEntryPopularity(std::uint32_t index, std::uint32_t entry) {
    // Stored from 0 and returned from 1, while the setter takes the number from 0: setting 0 reads
    // back as 1. That leaves 0 free for an invalid pair.
    return isValidMemorialEntry(index, entry) ? readEntry<entry_field::Popularity>(index, entry, 0) + 1 : 0;
}
std::uint32_t memorialEntryPlace(std::uint32_t index, std::uint32_t entry) {
    // Uses the same shift as the popularity: the winner is written as 0 and read as 1.
    return isValidMemorialEntry(index, entry) ? readEntry<entry_field::Place>(index, entry, 0) + 1 : 0;
}
std::uint32_t memorialEntryGoing(std::uint32_t index, std::uint32_t entry) {
    // The field has two bits, so 4 cannot be a stored going and marks an invalid pair.
    return readEntry<entry_field::Going>(index, entry, 4);
}
bool isMemorialEntryUsed(std::uint32_t index, std::uint32_t entry) {
    return readEntry<entry_field::Used>(index, entry, 0) != 0;
}
const char* memorialEntryJockeyName(std::uint32_t index, std::uint32_t entry) {
    // Buffers are handed out in turn, so a result is not overwritten by the very next call.
    static TextRing<3, 13> ring;
    char* out = ring.next();
    const std::uint8_t* bytes = entryBytes(index, entry);
    if (bytes == nullptr) return out;
    // The entry holds the numbers of the family and given names and not the jockey's, so the name
    // does not depend on the jockey table afterwards.
    return humanFullName(entry_field::JockeyFamily::get(bytes), entry_field::JockeyGiven::get(bytes), out,
                         decltype(ring)::capacity);
}

void setMemorialEntryBodyWeight(std::uint32_t index, std::uint32_t entry, std::uint32_t kg) {
    // The accepted range is exactly what a byte can hold above 370, 0 to 255. A weight outside it
    // is dropped and the old value stays.
    if (kg >= 370 && kg <= 625) writeEntry<entry_field::BodyWeight>(index, entry, kg - 370);
}
void setMemorialEntryTimeOffset(std::uint32_t index, std::uint32_t entry, std::uint32_t tenths) {
    // Also refuses negative offsets, which become very large once converted to unsigned: -1
    // arrives as 4294967295.
    if (tenths < 255) writeEntry<entry_field::TimeOffset>(index, entry, tenths);
}
void setMemorialEntryRaceKey(std::uint32_t index, std::uint32_t entry, RaceKey key) {
    if (isValidRaceKey(key)) writeEntry<entry_field::Key>(index, entry, key.word());
}
void setMemorialEntryYear(std::uint32_t index, std::uint32_t entry, std::uint32_t year) {
    // Only the last two digits are kept, so 1998 becomes 98 and the century is lost.
    writeEntry<entry_field::Year>(index, entry, year % 100);
}
void setMemorialEntryWeightCarried(std::uint32_t index, std::uint32_t entry, std::uint32_t kg) {
    // A weight of 57, for example, is stored as 9.
    if (kg >= 48 && kg <= 79) writeEntry<entry_field::WeightCarried>(index, entry, kg - 48);
}
void setMemorialEntryRunnerCount(std::uint32_t index, std::uint32_t entry, std::uint32_t runners) {
    // Fields of 5 to 16 runners are stored as 0 to 11; other counts leave the entry unchanged.
    if (runners >= 5 && runners <= 16) writeEntry<entry_field::Runners>(index, entry, runners - 5);
}
void setMemorialEntryPopularity(std::uint32_t index, std::uint32_t entry, std::uint32_t rank) {
    if (rank <= 15) writeEntry<entry_field::Popularity>(index, entry, rank);
}
void setMemorialEntryPlace(std::uint32_t index, std::uint32_t entry, std::uint32_t place) {
    // Counts from 0, as the places of the result history do, so 0 is the winner.
    if (place <= 15) writeEntry<entry_field::Place>(index, entry, place);
}
void setMemorialEntryGoing(std::uint32_t index, std::uint32_t entry, std::uint32_t going) {
    if (going <= 3) writeEntry<entry_field::Going>(index, entry, going);
}
void setMemorialEntryUsed(std::uint32_t index, std::uint32_t entry, std::uint32_t flag) {
    // Reduces a nonzero flag to 1, since the field is a single bit.
    writeEntry<entry_field::Used>(index, entry, flag != 0 ? 1 : 0);
}
void setMemorialEntryJockey(std::uint32_t index, std::uint32_t entry, std::uint32_t jockey) {
    // Tested before either half is written, so an invalid jockey leaves the old name complete and
    // not half replaced.
    if (!isValidJockeyId(jockey)) return;
    writeEntry<entry_field::JockeyFamily>(index, entry, jockeyFamilyNameId(jockey));
    writeEntry<entry_field::JockeyGiven>(index, entry, jockeyGivenNameId(jockey));
}

// Copies what is taken straight from the horse. Sex, coat colour, medal, title, place counts and
// the used flag are not touched, so a caller reusing a slot has to set them or they keep their
// former values.
void copyMemorialIdentity(std::uint32_t horse, std::uint32_t index) {
    // The two amounts have different sources: the first is the class earnings, the second the full
    // prize money.
    setMemorialPrizeMoney(index, horseClassEarnings(horse));
    setMemorialTotalPrizeMoney(index, horsePrizeMoney(horse));
    setMemorialTrainer(index, horseTrainer(horse));
    setMemorialBreeder(index, horseBreeder(horse));
    for (std::uint32_t leg = 0; leg < 4; ++leg) setMemorialLegMark(index, leg, horseLegMarking(horse, leg));
    setMemorialFaceMark(index, horseFaceMarking(horse));
    setMemorialBuild(index, horseBuild(horse));
    setMemorialHighFinishKick(index, hasStrongFinishKick(horse) ? 1 : 0);
    // Sire, dam and line are stored as text, so the record keeps the names without referring back
    // to those tables.
    setMemorialSireName(index, sireName(horseSire(horse)));
    setMemorialDamName(index, mareName(horseDam(horse)));
    setMemorialLineName(index, bloodLineName(horseBloodLine(horse)));
    setMemorialHorseName(index, horseName(horse));
}

// Copies one result from the history, found by race key, place counted from 0 and years back. The
// setters silently drop values out of range, so in a reused entry such a field keeps its earlier
// content.
void writeMemorialRaceEntry(std::uint32_t index, std::uint32_t entry, std::uint32_t place, std::uint32_t yearsAgo,
                            RaceKey key) {
    setMemorialEntryJockey(index, entry, resultJockeyAt(key, place, yearsAgo));
    setMemorialEntryBodyWeight(index, entry, resultBodyWeightAt(key, place, yearsAgo));
    setMemorialEntryTimeOffset(index, entry, static_cast<std::uint32_t>(resultTimeOffsetAt(key, place, yearsAgo)));
    setMemorialEntryRaceKey(index, entry, key);
    // Adding 100 before subtracting avoids an unsigned wrap when the year is smaller than
    // yearsAgo: for year 0 and one year back, (0 + 100 - 1) % 100 gives 99.
    setMemorialEntryYear(index, entry, (currentYearMod10000() + 100 - yearsAgo) % 100);
    setMemorialEntryWeightCarried(index, entry, resultWeightCarriedAt(key, place, yearsAgo));
    setMemorialEntryRunnerCount(index, entry, resultRunnerCount(key, yearsAgo));
    setMemorialEntryPopularity(index, entry, resultPopularityAt(key, place, yearsAgo));
    setMemorialEntryPlace(index, entry, place);
    setMemorialEntryGoing(index, entry, resultGoing(key, yearsAgo));
    // Set last, after the fields it vouches for.
    setMemorialEntryUsed(index, entry, 1);
}

void clearMemorialEntryFlags(std::uint32_t index, std::uint32_t last) {
    // Includes last itself and counts down to 0: for last = 2 it visits 2, 1 and 0. Testing before
    // the decrement lets the unsigned counter end at 0.
    for (std::uint32_t e = last + 1; e-- > 0;) setMemorialEntryUsed(index, e, 0);
}

// Resets flags only. Names, title and race data stay in the record until something overwrites
// them.
void clearMemorialRecord(std::uint32_t index) {
    setMemorialSlotUsed(index, 0);
    clearMemorialEntryFlags(index, kMemorialRaceEntries - 1);
}

void clearAllMemorialRecords() {
    for (std::uint32_t i = 0; i < kMemorialSlots; ++i) clearMemorialRecord(i);
}

// Gives the lowest unused slot, so a cleared slot is filled before later ones. It does not reserve
// it: until the used flag is set, another call returns the same number.
std::uint32_t firstFreeMemorialSlot() {
    for (std::uint32_t i = 0; i < kMemorialSlots; ++i) {
        if (!isMemorialSlotUsed(i)) return i;
    }
    return kNoMemorialHorse;
}

bool hasFreeMemorialSlot() { return firstFreeMemorialSlot() != kNoMemorialHorse; }

bool isHonourTitleHeld(std::uint32_t title) {
    // kNoMemorialTitle is the value of an untitled record, so without this test asking for it
    // would report such records as holding a title.
    if (title >= kNoMemorialTitle) return false;
    for (std::uint32_t i = 0; i < kMemorialSlots; ++i) {
        // The used flag is needed because clearMemorialRecord leaves the title number behind.
        if (isMemorialSlotUsed(i) && memorialTitleNumber(i) == title) return true;
    }
    return false;
}

const char* medalText(std::uint32_t medal) {
    // Bronze, silver and gold, in the order of the medal numbers 0 to 2.
    static const char* const kTexts[3] = {"銅"_sj, "銀"_sj, "金"_sj};
    return medal < 3 ? kTexts[medal] : emptyText();
}

// Silver costs 10000 and gold 20000. Bronze and any other number cost nothing.
void payMedalFee(std::uint32_t medal) {
    if (medal == 1) spendPlayerMoney(10000);
    if (medal == 2) spendPlayerMoney(20000);
}

}  // namespace qv
