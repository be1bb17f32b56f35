/*
 * Builds and reads the two file formats of versus mode and makes their default names. A horse file
 * is a readable comment line followed by a password, and only the password is used when it is
 * read. A replay record holds the race's conditions and seed, each runner's settings and one
 * password per runner, all masked with a random byte and followed by a sum. Reading a replay tests
 * the whole record and rebuilds a separate roster first, and only then changes the stand-alone
 * race conditions and the caller's roster.
 */
#include "versus/rules/VersusFiles.h"

#include <cstring>

#include "RaceKeys.h"
#include "engine/Format.h"
#include "engine/Random.h"
#include "engine/ShiftJis.h"
#include "platform/Cp932.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceTracks.h"
#include "race/rules/RaceConditions.h"
#include "versus/rules/HorsePassword.h"
#include "world/EnumerationNames.h"

namespace qv {

using namespace plat::literals;
namespace pf = profile_fields;

namespace {

// Offsets of the replay record.
constexpr std::uint32_t kRunnerCountAt = 0;
constexpr std::uint32_t kNameAt = 1;
constexpr std::uint32_t kTrackAt = 50;
constexpr std::uint32_t kSurfaceAt = 51;
constexpr std::uint32_t kGoingAt = 52;
constexpr std::uint32_t kWeatherAt = 53;
constexpr std::uint32_t kNumberAt = 54;
// Two bytes, low byte first, so the distance follows at 57.
constexpr std::uint32_t kRaceIdAt = 55;
constexpr std::uint32_t kDistanceAt = 57;
constexpr std::uint32_t kSeedAt = 58;
// The first of four arrays with one byte for each of the 16 roster places, which is why the
// offsets step by 16. Places beyond the runner count stay zero.
constexpr std::uint32_t kRaceIndexAt = 62;
constexpr std::uint32_t kJockeyAt = 78;
constexpr std::uint32_t kWeightAt = 94;
constexpr std::uint32_t kIdentificationAt = 110;
// Room for 16 passwords of 72 bytes without terminators: 126 + 16 * 72 = 1278, where the mask byte
// sits.
constexpr std::uint32_t kPasswordAt = 126;
constexpr std::uint32_t kMaskAt = 1278;
constexpr std::uint32_t kSumAt = 1279;

constexpr std::uint32_t kDistanceCount = 28;
// Jockeys 0 to 239 and weights 48 to 79 pass. The values the roster reports for an empty place,
// 240 and 80, lie just outside.
constexpr std::uint32_t kJockeyLimit = 240;
constexpr std::uint32_t kLightestWeight = 48;
constexpr std::uint32_t kHeaviestWeight = 79;

// The upper bytes are widened before shifting; as plain int, a top byte of 128 or more would be
// shifted into the sign bit.
std::uint32_t little32(const std::uint8_t* p) {
    return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
void putLittle32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t sumOf(const std::uint8_t* bytes) {
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < kReplaySummedBytes; ++i) sum += bytes[i];
    return sum;
}

// The unmasked record's fields, all checked, before anything is restored.
bool replayFieldsSound(const std::uint8_t* r) {
    const std::uint32_t n = r[kRunnerCountAt];
    // Comes first because n bounds the loop below and the index into slotTaken.
    if (n > kRosterSize) return false;
    // The name is later handed over as a C string, so it must end within its own field.
    if (std::memchr(r + kNameAt, 0, kReplayNameSize) == nullptr) return false;
    const std::uint32_t track = r[kTrackAt];
    const std::uint32_t distance = r[kDistanceAt];
    // The range tests stand before trackHasCourse, so it is only asked about indexes within their
    // limits.
    if (track >= kTrackCount || r[kSurfaceAt] > 1 || distance >= kDistanceCount ||
        !trackHasCourse(track, r[kSurfaceAt], distance)) {
        return false;
    }
    if (r[kGoingAt] > 3 || r[kWeatherAt] > 3) return false;
    if (RaceId::fromData(r[kRaceIdAt] | (std::uint32_t{r[kRaceIdAt + 1]} << 8)) > kCustomRaceId) return false;
    bool slotTaken[kRosterSize] = {};
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t slot = r[kRaceIndexAt + i];
        // The race indexes must be a permutation of 0 to n - 1. For three runners 2, 0, 1 passes,
        // while 2, 0, 2 repeats a slot and 0, 1, 3 goes past the end.
        if (slot >= n || slotTaken[slot]) return false;
        slotTaken[slot] = true;
        if (r[kJockeyAt + i] >= kJockeyLimit) return false;
        if (r[kWeightAt + i] < kLightestWeight || r[kWeightAt + i] > kHeaviestWeight) return false;
    }
    return true;
}

}  // namespace

// --- Horse files ------------------------------------------------------------------------------

void buildVersusFileImage(const RunnerProfile& profile, const char* password, std::uint32_t month,
                          std::uint32_t week, std::uint8_t* out) {
    char comment[kVersusCommentSize + 8];
    formatString(comment, "/* %-26s %y%s %y月%y週 */\r\n"_sj, profileName(profile), pf::Age::get(profile.bytes),
                 sexName(pf::Sex::get(profile.bytes)), month, week);
    // The comment is 48 bytes for every name, age, month and week; padded or cut to be sure.
    std::memset(out, ' ', kVersusCommentSize);
    const std::size_t length = std::strlen(comment);
    std::memcpy(out, comment, length < kVersusCommentSize ? length : kVersusCommentSize);
    // Written after the copy, so the line break stands at the end of the comment even when the
    // text was cut, and the password starts at a fixed offset.
    out[kVersusCommentSize - 2] = '\r';
    out[kVersusCommentSize - 1] = '\n';
    std::memcpy(out + kVersusCommentSize, password, kHorsePasswordLength);
    out[kVersusFileSize - 2] = '\r';
    out[kVersusFileSize - 1] = '\n';
}

VersusFileCheck addHorseFromVersusFile(Roster& roster, std::span<const std::uint8_t> bytes) {
    // The password is found by position alone, so the size must match exactly. The comment's text
    // is not examined, and Refused covers both a full roster and a password that does not decode.
    if (bytes.size() != kVersusFileSize) return VersusFileCheck::WrongSize;
    char password[kHorsePasswordBufferSize] = {};
    std::memcpy(password, bytes.data() + kVersusCommentSize, kHorsePasswordLength);
    return roster.addRosterHorseFromPassword(password) != 0 ? VersusFileCheck::Added : VersusFileCheck::Refused;
}

// --- Replay files -----------------------------------------------------------------------------

void buildReplayRecord(const Roster& roster, std::uint8_t* out) {
    std::memset(out, 0, kReplayFileSize);
    out[kRunnerCountAt] = static_cast<std::uint8_t>(roster.rosterCount());
    // The limit of one less than the field, on top of the cleared buffer, keeps a zero at the end
    // of the name, which the reader insists on.
    copyStringLimited(reinterpret_cast<char*>(out + kNameAt), standAloneRaceConditions().raceNameText(),
                      kReplayNameSize - 1);
    out[kTrackAt] = static_cast<std::uint8_t>(currentRaceTrack());
    out[kSurfaceAt] = static_cast<std::uint8_t>(currentRaceSurface());
    out[kGoingAt] = static_cast<std::uint8_t>(currentRaceGoing());
    out[kWeatherAt] = static_cast<std::uint8_t>(currentRaceWeather());
    out[kNumberAt] = static_cast<std::uint8_t>(currentRaceNumber());
    out[kRaceIdAt] = static_cast<std::uint8_t>(currentRaceId().number());
    out[kRaceIdAt + 1] = static_cast<std::uint8_t>(currentRaceId().number() >> 8);
    out[kDistanceAt] = static_cast<std::uint8_t>(currentRaceDistanceIndex());
    putLittle32(out + kSeedAt, currentRaceSeed());
    for (std::uint32_t i = 0; i < roster.rosterCount(); ++i) {
        out[kRaceIndexAt + i] = static_cast<std::uint8_t>(roster.raceIndex(i));
        out[kJockeyAt + i] = static_cast<std::uint8_t>(roster.jockey(i));
        out[kWeightAt + i] = static_cast<std::uint8_t>(roster.weight(i));
        out[kIdentificationAt + i] = static_cast<std::uint8_t>(roster.identification(i));
        char password[kHorsePasswordBufferSize];
        // Each call draws a new permutation number, so the same roster can give different
        // passwords from one replay to the next.
        encodeHorsePassword(roster.rosterEntry(i)->profile, password);
        std::memcpy(out + kPasswordAt + kHorsePasswordLength * i, password, kHorsePasswordLength);
    }
    // The sum is taken over the plain bytes, before masking, because the reader unmasks first and
    // then compares. The mask byte and the sum themselves are stored unmasked.
    const std::uint32_t sum = sumOf(out);
    const auto mask = static_cast<std::uint8_t>(randomBelow(256));
    for (std::uint32_t i = 0; i < kReplaySummedBytes; ++i) out[i] ^= mask;
    out[kMaskAt] = mask;
    putLittle32(out + kSumAt, sum);
}

int applyReplayRecord(std::span<const std::uint8_t> bytes, Roster& replayRoster) {
    if (bytes.size() != kReplayFileSize) return 0;
    std::uint8_t r[kReplayFileSize];
    for (std::uint32_t i = 0; i < kReplayFileSize; ++i) {
        // XOR with the same byte undoes the mask: 0x0A under mask 0x5A is stored as 0x50, and 0x50
        // ^ 0x5A is 0x0A again.
        r[i] = i < kReplaySummedBytes ? static_cast<std::uint8_t>(bytes[i] ^ bytes[kMaskAt]) : bytes[i];
    }
    if (sumOf(r) != little32(r + kSumAt) || !replayFieldsSound(r)) return 0;
    const std::uint32_t n = r[kRunnerCountAt];
    Roster restored;
    for (std::uint32_t i = 0; i < n; ++i) {
        char password[kHorsePasswordBufferSize] = {};
        std::memcpy(password, r + kPasswordAt + kHorsePasswordLength * i, kHorsePasswordLength);
        if (restored.addRosterHorseFromPassword(password) == 0) return 0;
        // The settings come after the add, which resets jockey, weight and identification to
        // defaults. The roster started empty and every add so far succeeded, so the new horse is
        // at index i.
        restored.setRaceIndex(i, r[kRaceIndexAt + i]);
        restored.setJockey(i, r[kJockeyAt + i]);
        restored.setWeight(i, r[kWeightAt + i]);
        restored.setIdentification(i, r[kIdentificationAt + i]);
    }
    // Nothing outside this function has changed up to here, so a refused record leaves the current
    // race and roster as they were.
    RaceConditions& race = standAloneRaceConditions();
    race.setRaceName(reinterpret_cast<const char*>(r + kNameAt));
    race.setRaceTrack(r[kTrackAt]);
    race.setRaceSurface(r[kSurfaceAt]);
    race.setRaceGoing(r[kGoingAt]);
    race.setRaceWeather(r[kWeatherAt]);
    race.setRaceNumber(r[kNumberAt]);
    race.setRaceId(RaceId::fromData(r[kRaceIdAt] | (std::uint32_t{r[kRaceIdAt + 1]} << 8)));
    race.setRaceDistanceIndex(r[kDistanceAt]);
    race.setRaceSeed(little32(r + kSeedAt));
    replayRoster = restored;
    return 1;
}

// --- File names -------------------------------------------------------------------------------

std::string safeFileName(const char* cp932Text) {
    // Converted before the characters are tested because in CP932 the second byte of a two-byte
    // character can equal a backslash. In UTF-8 every byte of a multi-byte character is 0x80 or
    // more, so the byte tests below hit only real ASCII characters.
    const std::string utf8 = plat::cp932ToUtf8(cp932Text == nullptr ? "" : cp932Text);
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F || c == ':') {
            out.push_back('_');
        } else {
            out.push_back(c);
        }
    }
    // No name that is, or starts like, "." or "..": a leading dot would also hide the file.
    for (char& c : out) {
        // Stops at the first other character: "..a" becomes "__a", while dots further in are kept.
        if (c != '.') break;
        c = '_';
    }
    if (out.empty()) out.push_back('_');
    return out;
}

std::string defaultVersusFileName(const RunnerProfile& profile, std::uint32_t month) {
    char name[96];
    // The month counts from 0 here, so 0 is written as 1.
    formatString(name, "%s_%y%s_%0d", profileName(profile), pf::Age::get(profile.bytes),
                 sexName(pf::Sex::get(profile.bytes)), month + 1);
    // The extension is added after the clean-up, so its dot is not touched even if the name is a
    // lone underscore.
    return safeFileName(name) + ".VS";
}

std::string defaultReplayFileName() {
    // This race gets a fixed name, while the others use their title; both are CP932 text and take
    // the same conversion.
    if (currentRaceId() == race_id::KingGeorge) return safeFileName("ＫＧ＆ＱＥＳ"_sj) + ".VTR";
    return safeFileName(standAloneRaceConditions().raceTitle()) + ".VTR";
}

}  // namespace qv
