/*
 * Packs a runner profile into 27 bytes, writes them as 72 bytes of password text, and reads such
 * text back. Encoding fills the record from the name and the field table, adds a permutation
 * number, stores the check, then scrambles the bytes and writes them in base 66. Decoding undoes
 * these steps in reverse and gives up at the first unknown character, wrong check bit or value out
 * of range. Both directions depend on the shared versusTables() and on one field layout, so a
 * change to either makes existing passwords unreadable.
 */
#include "versus/rules/HorsePassword.h"

#include <cstring>

#include "engine/Random.h"
#include "race/rules/RunnerProfile.h"
#include "race/rules/RunnerTable.h"

namespace qv {

namespace pf = profile_fields;

namespace {

// One profile value in the packed record: its byte, its bits, and the range a decoded value
// must lie in. Body weights are stored as (weight - 370) / 2.
struct PackedField {
    std::uint8_t byte;
    std::uint8_t shift;
    // Shift plus width is at most 8 in the table, so no field crosses a byte boundary.
    std::uint8_t width;
    std::uint32_t (*get)(const RunnerProfile&);
    void (*set)(RunnerProfile&, std::uint32_t);
    // Both ends are allowed. For weights they apply to the unpacked weight, not to the stored half
    // steps.
    std::uint32_t lowest;
    std::uint32_t highest;
    bool halfWeight;
};

// Turns a field class, whose get and set are resolved at compile time, into plain functions, so
// that fields of different types can share one table of function pointers.
template <class F>
std::uint32_t getField(const RunnerProfile& p) {
    return F::get(p.bytes);
}
template <class F>
void setField(RunnerProfile& p, std::uint32_t v) {
    F::set(p.bytes, static_cast<typename F::WordType>(v));
}
template <class F>
constexpr PackedField packed(std::uint8_t byte, std::uint8_t shift, std::uint8_t width, std::uint32_t lowest,
                             std::uint32_t highest, bool halfWeight = false) {
    return {byte, shift, width, &getField<F>, &setField<F>, lowest, highest, halfWeight};
}

constexpr std::uint32_t kWeightBase = 370;

// Fields that share a byte occupy separate bits. In byte 19, coat group 2, class 5 and face
// marking 1 give 2 + (5 << 3) + (1 << 6) = 106, and (106 >> 3) & 7 gives the 5 back. The ranges
// matter because the bits can hold more than is valid: three bits hold 0 to 7, but a class code
// above 6 is refused.
const PackedField kPackedFields[] = {
    packed<pf::Form>(10, 0, 8, 0, 200),
    packed<pf::Ability>(11, 0, 7, 0, 100),
    packed<pf::InnateFlag>(11, 7, 1, 0, 1),
    packed<pf::Condition>(12, 0, 5, 0, 31),
    packed<pf::Age>(12, 5, 3, 0, 7),
    packed<pf::Sex>(13, 0, 1, 0, 1),
    packed<pf::EarlySpeed>(13, 1, 3, 0, 7),
    packed<pf::FinishKick>(13, 4, 3, 0, 7),
    packed<pf::Gear5>(13, 7, 1, 0, 1),
    packed<pf::Temperament>(14, 0, 2, 0, 3),
    packed<pf::HeavyAptitude>(14, 2, 2, 0, 3),
    packed<pf::DirtAptitude>(14, 4, 2, 0, 3),
    packed<pf::TurfAptitude>(14, 6, 2, 0, 3),
    packed<pf::Speed>(15, 0, 7, 1, 100),
    packed<pf::Leg0>(15, 7, 1, 0, 1),
    packed<pf::Stamina>(16, 0, 7, 1, 100),
    packed<pf::Leg1>(16, 7, 1, 0, 1),
    packed<pf::Grit>(17, 0, 3, 0, 7),
    packed<pf::TravelTolerance>(17, 3, 3, 0, 7),
    packed<pf::PlayersHorse>(17, 6, 1, 0, 1),
    packed<pf::ResultCount>(18, 0, 8, 0, 255),
    packed<pf::CoatGroup>(19, 0, 3, 0, 4),
    packed<pf::ClassCode>(19, 3, 3, 0, 6),
    packed<pf::FaceMarking>(19, 6, 2, 0, 2),
    packed<pf::BodyWeight>(20, 0, 7, 370, 600, true),
    packed<pf::Leg2>(20, 7, 1, 0, 1),
    packed<pf::IdealWeight>(21, 0, 7, 400, 570, true),
    packed<pf::Leg3>(21, 7, 1, 0, 1),
    packed<pf::Gear1>(22, 0, 4, 0, 8),
    packed<pf::Gear2>(22, 4, 4, 0, 8),
    packed<pf::Gear3>(23, 0, 4, 0, 8),
    packed<pf::Gear4>(23, 4, 4, 0, 8),
    packed<pf::Colour1>(24, 0, 4, 0, 12),
    packed<pf::Colour2>(24, 4, 4, 0, 12),
    packed<pf::Colour4>(25, 0, 4, 0, 12),
    packed<pf::Colour3>(25, 4, 4, 0, 12),
    packed<pf::Pattern2Picture>(26, 0, 4, 0, 11),
    packed<pf::Pattern1Picture>(26, 4, 4, 0, 11),
};

constexpr std::uint32_t kNameChars = 9;
constexpr std::uint32_t kBase = 66;

// Linear search over byte pairs. The result equals count when the pair is absent, so callers
// compare with the table size.
std::uint32_t tableIndex(const std::uint8_t* table, std::uint32_t count, std::uint8_t first, std::uint8_t second) {
    for (std::uint32_t i = 0; i < count; ++i) {
        if (table[2 * i] == first && table[2 * i + 1] == second) return i;
    }
    return count;
}

// Spreads the 9 check bits over bit 7 of the nine name bytes, bit i into byte i. The sum leaves
// those bits out, so storing them does not change the check. Any other change to the record must
// come before this call.
void storeCheck(std::uint8_t* record) {
    const std::uint32_t check = packedRecordCheck(record);
    for (std::uint32_t i = 0; i < kNameChars; ++i) {
        record[i] = static_cast<std::uint8_t>((record[i] & 0x7F) | (((check >> i) & 1) << 7));
    }
}

}  // namespace

std::uint32_t passwordTextCharIndex(std::uint8_t first, std::uint8_t second) {
    return tableIndex(versusTables().textChars, kPasswordTextCharCount, first, second);
}

std::uint32_t nameCharIndex(std::uint8_t first, std::uint8_t second) {
    return tableIndex(versusTables().nameChars, kPasswordNameCharCount, first, second);
}

std::uint32_t packedRecordCheck(const std::uint8_t* record) {
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < kPackedHorseRecordSize; ++i) sum += i < kNameChars ? (record[i] & 0x7Fu) : record[i];
    return sum % 512;
}

// Each byte is XORed with its position and moved to the place the chosen permutation gives it. The
// reader needs the permutation number before it can undo any move, so every permutation must leave
// kPermutationByte where it is.
void packedRecordToPassword(const std::uint8_t* record, char* text) {
    const VersusTables& tables = versusTables();
    const std::uint32_t k = record[kPermutationByte] & 0x0F;
    std::uint8_t scrambled[kPackedHorseRecordSize];
    for (std::uint32_t p = 0; p < kPackedHorseRecordSize; ++p) {
        // The permutation tables are checked when loaded: every entry is below 27.
        scrambled[tables.permutations[k][p]] = static_cast<std::uint8_t>(record[p] ^ p);
    }
    std::uint32_t symbols[kPasswordCharacters];
    // Three bytes become four symbols: the three remainders by 66, then the three quotients packed
    // two bits each. A quotient is at most 255 / 66 = 3, so the fourth symbol is at most 63 and
    // also fits the alphabet. Bytes 200, 70, 5 give 2, 4, 5 and 3 + 4 * 1 + 16 * 0 = 7.
    for (std::uint32_t g = 0; g < kPackedHorseRecordSize / 3; ++g) {
        const std::uint32_t b0 = scrambled[3 * g];
        const std::uint32_t b1 = scrambled[3 * g + 1];
        const std::uint32_t b2 = scrambled[3 * g + 2];
        symbols[4 * g] = b0 % kBase;
        symbols[4 * g + 1] = b1 % kBase;
        symbols[4 * g + 2] = b2 % kBase;
        symbols[4 * g + 3] = b0 / kBase + 4 * (b1 / kBase) + 16 * (b2 / kBase);
    }
    for (std::uint32_t s = 0; s < kPasswordCharacters; ++s) {
        text[2 * s] = static_cast<char>(tables.textChars[2 * symbols[s]]);
        text[2 * s + 1] = static_cast<char>(tables.textChars[2 * symbols[s] + 1]);
    }
    text[kHorsePasswordLength] = 0;
}

// Looks up all 36 characters before writing anything, so a refused text leaves the record
// untouched.
int passwordToPackedRecord(const char* text, std::uint8_t* record) {
    std::uint32_t symbols[kPasswordCharacters];
    for (std::uint32_t s = 0; s < kPasswordCharacters; ++s) {
        const auto first = static_cast<std::uint8_t>(text[2 * s]);
        // A text that ends early fails here, before anything past its zero is read.
        if (first == 0) return 0;
        symbols[s] = passwordTextCharIndex(first, static_cast<std::uint8_t>(text[2 * s + 1]));
        if (symbols[s] >= kPasswordTextCharCount) return 0;
    }
    std::uint8_t scrambled[kPackedHorseRecordSize];
    for (std::uint32_t g = 0; g < kPackedHorseRecordSize / 3; ++g) {
        for (std::uint32_t j = 0; j < 3; ++j) {
            // Takes back the quotient of byte j: a fourth symbol of 7 holds 3 for the first byte
            // and 1 for the second, giving 2 + 66 * 3 = 200 and 4 + 66 * 1 = 70.
            const std::uint32_t high = (symbols[4 * g + 3] >> (2 * j)) & 3;
            scrambled[3 * g + j] = static_cast<std::uint8_t>((symbols[4 * g + j] + kBase * high) & 0xFF);
        }
    }
    // Undoes the position XOR on the one byte that has not moved, which yields the permutation
    // number for the loop below.
    const std::uint32_t k = (scrambled[kPermutationByte] ^ kPermutationByte) & 0x0F;
    const VersusTables& tables = versusTables();
    for (std::uint32_t p = 0; p < kPackedHorseRecordSize; ++p) {
        record[p] = static_cast<std::uint8_t>(scrambled[tables.permutations[k][p]] ^ p);
    }
    return 1;
}

void encodeHorsePassword(const RunnerProfile& profile, char* text) {
    std::uint8_t record[kPackedHorseRecordSize] = {};
    std::uint8_t name[kRunnerNameSize + 1] = {};
    std::memcpy(name, profile.bytes, kRunnerNameSize);
    name[kRunnerNameSize - 1] = 0;
    // A place without a character from the table gets index 85, which still fits in the seven bits
    // left beside the check bit.
    for (std::uint32_t i = 0; i < kNameChars; ++i) {
        record[i] = static_cast<std::uint8_t>(nameCharIndex(name[2 * i], name[2 * i + 1]));
    }
    for (const PackedField& f : kPackedFields) {
        std::uint32_t value = f.get(profile);
        // Half steps drop odd units: 455 is stored as 42 and comes back as 454. Anything below 370
        // is stored as 0, which keeps the unsigned subtraction from wrapping.
        if (f.halfWeight) value = value < kWeightBase ? 0 : (value - kWeightBase) / 2;
        const std::uint32_t mask = (1u << f.width) - 1;
        record[f.byte] = static_cast<std::uint8_t>(record[f.byte] | ((value & mask) << f.shift));
    }
    // Must be set before the check is stored, since the sum covers this byte too.
    record[kPermutationByte] = static_cast<std::uint8_t>(randomBelow(kPasswordPermutationCount));
    storeCheck(record);
    packedRecordToPassword(record, text);
}

// The seed is set before the profile is filled and is not put back afterwards, so later random
// draws continue from the horse id. The scratch profile is left holding the horse's data.
void encodeHorsePasswordOfHorse(std::uint32_t horse, RunnerProfile& scratch, char* text) {
    setRandomSeed(horse);
    fillRunnerProfile(scratch, horse);
    encodeHorsePassword(scratch, text);
}

// Builds the result in a local profile and copies it out only after every test has passed. A null
// profile turns the call into a pure validity test.
int decodeHorsePassword(RunnerProfile* profile, const char* text) {
    if (text == nullptr) return 0;
    std::uint8_t record[kPackedHorseRecordSize];
    if (passwordToPackedRecord(text, record) == 0) return 0;
    const std::uint32_t check = packedRecordCheck(record);
    for (std::uint32_t i = 0; i < kNameChars; ++i) {
        if (((record[i] >> 7) & 1) != ((check >> i) & 1)) return 0;
    }
    RunnerProfile decoded{};
    char name[kRunnerNameSize] = {};
    const VersusTables& tables = versusTables();
    for (std::uint32_t i = 0; i < kNameChars; ++i) {
        const std::uint32_t c = record[i] & 0x7F;
        // Index 85 and above stand for no character, and the two name bytes stay zero.
        if (c >= kPasswordNameCharCount) continue;
        name[2 * i] = static_cast<char>(tables.nameChars[2 * c]);
        name[2 * i + 1] = static_cast<char>(tables.nameChars[2 * c + 1]);
    }
    setProfileName(decoded, name);
    for (const PackedField& f : kPackedFields) {
        std::uint32_t value = (record[f.byte] >> f.shift) & ((1u << f.width) - 1);
        if (f.halfWeight) value = kWeightBase + 2 * value;
        if (value < f.lowest || value > f.highest) return 0;
        f.set(decoded, value);
    }
    if (profile != nullptr) *profile = decoded;
    return 1;
}

}  // namespace qv
