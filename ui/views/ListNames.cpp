/*
 * Turns a record's two name ids into display text or into a fixed-length sort key. The public
 * functions differ only in the validity test and the accessors they pass to listName or nameKey.
 * Texts go into one static buffer, so a result must be used or copied before the next name is
 * asked for; keys go into the caller's 16 bytes.
 */
#include "ui/views/ListNames.h"

#include <algorithm>

#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Sires.h"

namespace qv {

namespace {

char gListName[32];

const char* listName(bool valid, std::uint32_t first, std::uint32_t second) {
    gListName[0] = '\0';
    if (valid) decodeNameToText(first, second, gListName, sizeof gListName);
    return gListName;
}

// The zeroed array supplies the padding after a short name and the whole key of an invalid id.
// Names that agree in their first 16 codes get equal keys.
void nameKey(bool valid, std::uint32_t first, std::uint32_t second, std::uint8_t* key) {
    std::uint8_t codes[2 * kMaxNamePartCodes + 2] = {};
    if (valid) joinNamePair(first, second, codes, sizeof codes);
    std::copy(codes, codes + kListNameKeyBytes, key);
}

}  // namespace

const char* listHorseName(std::uint32_t horseId) {
    return listName(isValidHorseId(horseId), horseNameId(horseId, 0), horseNameId(horseId, 1));
}

const char* listSireName(std::uint32_t sireId) {
    return listName(isValidSireId(sireId), sireNameId(sireId, 0), sireNameId(sireId, 1));
}

const char* listMareName(std::uint32_t mareId) {
    return listName(isValidMareId(mareId), mareNameId(mareId, 0), mareNameId(mareId, 1));
}

void listHorseNameKey(std::uint32_t horseId, std::uint8_t* key) {
    nameKey(isValidHorseId(horseId), horseNameId(horseId, 0), horseNameId(horseId, 1), key);
}

void listSireNameKey(std::uint32_t sireId, std::uint8_t* key) {
    nameKey(isValidSireId(sireId), sireNameId(sireId, 0), sireNameId(sireId, 1), key);
}

void listMareNameKey(std::uint32_t mareId, std::uint8_t* key) {
    nameKey(isValidMareId(mareId), mareNameId(mareId, 0), mareNameId(mareId, 1), key);
}

void listTextKey(const char* text, std::uint8_t* key) {
    std::uint8_t codes[kListNameKeyBytes + 1] = {};
    encodeKatakanaName(text, codes);
    std::copy(codes, codes + kListNameKeyBytes, key);
}

}  // namespace qv
