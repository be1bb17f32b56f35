// The two featured horses of the game state and the name of the prize-money record holder:
// names are kept as 9 bytes of kana name code.
#include <cstring>

#include "game/world/GameState.h"
#include "programme/world/RaceKey.h"
#include "world/HorseNames.h"
#include "world/IdTests.h"
#include "world/Owners.h"

namespace qv {

namespace {

inline constexpr std::uint32_t kKanaNameSize = 9;
// Room for two bytes for each of the nine characters and one for the end of the text.
inline constexpr std::uint32_t kNameTextSize = 2 * kKanaNameSize + 1;

bool isFeaturedIndex(std::uint32_t i) { return i < 2; }

// Points straight into the game state, so writing through it changes the state. It does not check
// the index; callers test isFeaturedIndex first.
std::uint8_t* featuredEntry(std::uint32_t i) {
    return gameState().bytes + GameStateLayout::kFeaturedHorses + FeaturedHorseEntry::kSize * i;
}

// Packs a text into the 9 code bytes at `at`: at most nine characters, a name of nine
// filling them without an end mark.
void packKanaName(std::uint8_t* at, const char* text) {
    // The extra byte leaves room for the end mark after a nine-character name, and only the first
    // nine are copied out. A null text is packed as an empty name.
    std::uint8_t code[kKanaNameSize + 1] = {};
    encodeKatakanaName(text != nullptr ? text : "", code);
    std::memcpy(at, code, kKanaNameSize);
}

}  // namespace

// The text lives in one of five static buffers used in turn, so up to five results can be held at
// once. The fifth later call with a valid index overwrites it, and a caller who needs it longer
// must copy it.
const char* featuredHorseName(std::uint32_t i) {
    static char buffers[5][kNameTextSize];
    static std::uint32_t next = 0;
    if (!isFeaturedIndex(i)) return "";
    char* text = buffers[next];
    next = (next + 1) % 5;
    // The stored nine bytes may have no end mark, so the zeroed tenth byte ends the name for the
    // decoder.
    std::uint8_t code[kKanaNameSize + 1] = {};
    std::memcpy(code, featuredEntry(i) + FeaturedHorseEntry::kName, kKanaNameSize);
    decodeKatakanaName(code, text, kNameTextSize);
    return text;
}

// An index other than 0 or 1 gives 0xFFFF, the same value the setter accepts in place of a race
// name id.
std::uint32_t featuredHorseMainWin(std::uint32_t i) {
    return isFeaturedIndex(i) ? FeaturedHorseEntry::MainWin::get(featuredEntry(i)) : 0xFFFFu;
}
std::uint32_t featuredHorseStarts(std::uint32_t i) {
    return isFeaturedIndex(i) ? FeaturedHorseEntry::Starts::get(featuredEntry(i)) : 0u;
}
std::uint32_t featuredHorseWins(std::uint32_t i) {
    return isFeaturedIndex(i) ? FeaturedHorseEntry::Wins::get(featuredEntry(i)) : 0u;
}
std::uint32_t featuredHorseOwner(std::uint32_t i) {
    return isFeaturedIndex(i) ? FeaturedHorseEntry::Owner::get(featuredEntry(i)) : kNoOwner;
}
bool isFeaturedHorsePlayers(std::uint32_t i) { return isPlayerOwner(featuredHorseOwner(i)); }

void setFeaturedHorseName(std::uint32_t i, const char* name) {
    if (isFeaturedIndex(i)) packKanaName(featuredEntry(i) + FeaturedHorseEntry::kName, name);
}
// Anything that is neither a valid race name id nor 0xFFFF is ignored, and the old entry stays.
void setFeaturedHorseMainWin(std::uint32_t i, std::uint32_t raceNameId) {
    if (!isFeaturedIndex(i) || (!isValidRaceNameId(raceNameId) && raceNameId != 0xFFFFu)) return;
    FeaturedHorseEntry::MainWin::set(featuredEntry(i), static_cast<std::uint16_t>(raceNameId));
}
void setFeaturedHorseStarts(std::uint32_t i, std::uint32_t starts) {
    // The field is one byte. A count of 256 or more leaves the old value in place; cut to a byte,
    // 300 would be stored as 44.
    if (isFeaturedIndex(i) && starts < 256) {
        FeaturedHorseEntry::Starts::set(featuredEntry(i), static_cast<std::uint8_t>(starts));
    }
}
void setFeaturedHorseWins(std::uint32_t i, std::uint32_t wins) {
    if (isFeaturedIndex(i) && wins < 256) {
        FeaturedHorseEntry::Wins::set(featuredEntry(i), static_cast<std::uint8_t>(wins));
    }
}
// An invalid owner id leaves the entry unchanged; a valid one is reduced by idBits to the byte
// that is stored.
void setFeaturedHorseOwner(std::uint32_t i, std::uint32_t owner) {
    if (isFeaturedIndex(i) && isValidOwnerId(owner)) {
        FeaturedHorseEntry::Owner::set(featuredEntry(i), static_cast<std::uint8_t>(idBits(owner)));
    }
}

void setRecordEarnerName(const char* name) {
    packKanaName(gameState().bytes + GameStateLayout::kRecordEarnerName, name);
}

// Gives the raw code inside the game state, not a copy. A name of nine characters has no end mark,
// so a reader must stop after nine bytes, and a later setRecordEarnerName changes what the pointer
// shows.
const std::uint8_t* recordEarnerNameCode() {
    return gameState().bytes + GameStateLayout::kRecordEarnerName;
}

}  // namespace qv
