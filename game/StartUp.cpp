#include "game/StartUp.h"

#include <initializer_list>

#include "engine/Application.h"
#include "engine/CursorManager.h"
#include "engine/DataFile.h"
#include "engine/FatalError.h"
#include "engine/Fonts.h"
#include "engine/GlobalBlocks.h"
#include "engine/GroupPictureFile.h"
#include "engine/PictureCache.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/SoundManager.h"
#include "engine/TextCanvas.h"
#include "events/Services.h"
#include "game/GameMain.h"
#include "game/MovieSavingState.h"
#include "game/NewGame.h"
#include "game/Services.h"
#include "game/rules/NewJockeys.h"
#include "honours/world/HallOfFame.h"
#include "news/Services.h"
#include "programme/world/ClassicRaces.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RacePriorities.h"
#include "programme/world/RaceTableFile.h"
#include "programme/world/RaceTables.h"
#include "programme/world/RaceTracks.h"
#include "raceday/Services.h"
#include "ui/InputWaits.h"
#include "ui/views/GameMessageReader.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseNames.h"
#include "world/HumanNames.h"

namespace qv {

const std::array<Colour, 8> kStartupTextColours = {
    kWhite, 0x0000, kPlayersRed, kRoyalBlue, kGold, kDarkGreen, kAmber, 0x5D33,
};

const std::array<Colour, 256> kStartupColourTable = {
    0x7c1f, 0x7fff, 0x7bd8, 0x7f91, 0x730c, 0x7aa2, 0x45ea, 0x2d03, 0x1480, 0x6758, 0x6338, 0x4b19, 0x3ed7, 0x3a95, 0x3653, 0x5b52,
    0x2e8b, 0x2a69, 0x2247, 0x1a26, 0x0621, 0x15a5, 0x1184, 0x0947, 0x633f, 0x4e9f, 0x465f, 0x423f, 0x2d9d, 0x0c8f, 0x03e0, 0x4eb3,
    0x3e0e, 0x5ef7, 0x14a5, 0x6400, 0x1979, 0x66c6, 0x0da4, 0x3524, 0x5933, 0x029b, 0x206f, 0x49bb, 0x39ce, 0x2807, 0x7962, 0x2529,
    0x2d6b, 0x35ad, 0x3def, 0x4210, 0x4a52, 0x5294, 0x56b5, 0x5ad6, 0x5ef7, 0x0020, 0x1080, 0x14a0, 0x18e0, 0x1ce3, 0x1d02, 0x1d05,
    0x2125, 0x2548, 0x2949, 0x28c0, 0x2cc0, 0x30e0, 0x3503, 0x3d00, 0x4120, 0x4123, 0x4540, 0x4540, 0x4960, 0x3502, 0x3d43, 0x4564,
    0x4984, 0x51a7, 0x51c5, 0x55e4, 0x5a08, 0x5e09, 0x624a, 0x4a0e, 0x5671, 0x5eb3, 0x66f5, 0x6b17, 0x7359, 0x739a, 0x77bc, 0x7bdc,
    0x7bde, 0x1840, 0x20a0, 0x28c0, 0x4545, 0x4da8, 0x55eb, 0x5ad6, 0x6739, 0x739c, 0x0400, 0x0c41, 0x1083, 0x14a4, 0x1060, 0x1cc5,
    0x20e2, 0x1ca0, 0x24c0, 0x2106, 0x2d00, 0x3502, 0x3d42, 0x4585, 0x4da7, 0x55ec, 0x18a1, 0x24e2, 0x3143, 0x3984, 0x41a4, 0x4a05,
    0x5a66, 0x66ca, 0x6f0f, 0x7352, 0x7796, 0x7bdc, 0x41a9, 0x49cb, 0x520c, 0x562d, 0x5a4d, 0x5e6e, 0x6690, 0x66b1, 0x6ad2, 0x6f14,
    0x7335, 0x7777, 0x7b99, 0x7b9a, 0x7fdc, 0x34c6, 0x5929, 0x694b, 0x75ae, 0x7694, 0x2ab9, 0x15da, 0x1176, 0x475e, 0x29f8, 0x110d,
    0x3658, 0x42ba, 0x2e0e, 0x2e0b, 0x1524, 0x25a9, 0x3a8c, 0x3208, 0x3a4c, 0x4ef2, 0x4ecf, 0x2dc8, 0x35ea, 0x5af2, 0x256e, 0x2df0,
    0x571b, 0x218a, 0x1d46, 0x2d8d, 0x14c4, 0x2108, 0x2d49, 0x35aa, 0x39cd, 0x635b, 0x4ed2, 0x4e72, 0x4e73, 0x6339, 0x6738, 0x737a,
    0x7bdd, 0x20e5, 0x3167, 0x24e4, 0x45cc, 0x52d0, 0x5ef4, 0x4a0c, 0x6f56, 0x398a, 0x7779, 0x7336, 0x773b, 0x3145, 0x3125, 0x3d66,
    0x4de9, 0x46ac, 0x4a4d, 0x524c, 0x7354, 0x628f, 0x5e29, 0x560a, 0x3508, 0x6f14, 0x5e4d, 0x4987, 0x7ef4, 0x6a77, 0x4d28, 0x766e,
    0x7e6e, 0x50c5, 0x7e0a, 0x6929, 0x6063, 0x7800, 0x7fff, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
};

namespace {

constexpr std::uint32_t kMessageCodeBytes = 0x8000;

// The size the block table gives a fixed-size block.
std::uint32_t fixedSizeOf(const MemoryBlock& block) {
    for (const GlobalBlockInfo& info : fixedSizeBlocks) {
        if (info.block == &block) return info.size;
    }
    return 0;
}

void allocateBlock(MemoryBlock& block, std::uint32_t bytes) {
    // Every block starts out cleared, so that a table whose file is missing reads as zeros.
    if (allocateMemoryBlock(block, bytes) != 1) fatalMemoryError();
}

void allocateFixed(std::initializer_list<MemoryBlock*> blocks) {
    for (MemoryBlock* block : blocks) allocateBlock(*block, fixedSizeOf(*block));
}

// The 16-bit count at the start of a name file and the file's size; the fatal file message
// when the file cannot be opened or is too short to hold its count.
std::uint32_t readNameCount(const char* name, std::int64_t& size) {
    DataFile file;
    if (!file.openFileForRead(name)) fatalFileError(name, FileFault::Missing);
    std::uint8_t bytes[2] = {};
    const std::uint32_t got = file.readDataFile(bytes, 2);
    size = file.dataFileSize();
    file.closeDataFile();
    if (got != 2) fatalFileError(name, FileFault::WrongSize);
    return static_cast<std::uint32_t>(bytes[0] | bytes[1] << 8);
}

// A missing file leaves the secretaries unread; one the game cannot use ends it.
void readSecretaries() {
    if (readSecretaryFile() != MasterFileResult::Refused) return;
    DataFile file;
    const bool whole = file.openFileForRead("SCDATA.QVL") && file.dataFileSize() >= kSecretaryMemSize;
    file.closeDataFile();
    fatalFileError("SCDATA.QVL", whole ? FileFault::Damaged : FileFault::WrongSize);
}

// Every other file the start-up reads whole, looked at as the master files are. Their loaders
// pass over a missing file (the glyphs' one over a short one too), which would leave blank
// glyphs, no secretaries, no calendar or no rookies, and read a zero-filled one as it is:
// either ends the game before the title instead. A size or content a loader refuses has ended
// it already. The name attributes, read at every new year, are looked at here too, as the
// rookies' file is: a fault of theirs ends the game now, not after a year of play.
void checkStartupFiles() {
    static constexpr DataFileCheck kStartupFiles[] = {
        {"FONT.QVL", kFontFileSize, nullptr}, {"SCDATA.QVL", 0, nullptr},
        {kRaceDataFileName, 0, nullptr},      {kRaceNameFileName, 0, nullptr},
        {kRaceOpenFileName, 0, nullptr},      {kRacePriorityFileName, 0, nullptr},
        {kClassicRaceFileName, 0, nullptr},   {kTrackNameFileName, 0, nullptr},
        {kTrackDataFileName, 0, nullptr},     {"NJDATA.QVL", kNewJockeyFileBytes, nullptr},
        {"HNATTR.QVL", 0, nullptr},
    };
    for (const DataFileCheck& file : kStartupFiles) checkDataFile(file);
    FileFault fault = FileFault::Damaged;
    if (!loadHorseNameAttributes("HNATTR.QVL", &fault)) fatalFileError("HNATTR.QVL", fault);
    freeNameAttributes();
    // The process start loaded the cursors; one that did not load would hide the pointer
    // wherever its kind applies.
    for (int kind = 1; kind < kCursorKindCount; ++kind) {
        if (cursorManager.handles[static_cast<std::size_t>(kind)] == 0) {
            fatalFileError(kCursorFileNames[kind], FileFault::Damaged);
        }
    }
}

// The pictures and texts of every screen: a file that cannot be opened or is not whole ends
// the game (the fatal message tells the two apart), as none of its screens could be used.
void openPicturesAndTexts() {
    if (initPictureCache(mainPictureCache, GraphMem.data(), GraphMem.size()) == 0) {
        fatalFileError(mainPictureCache.failedPack(), FileFault::Damaged);
    }
    if (initFaceCache() == 0) fatalFileError("FACEGRP.QVL", FileFault::Damaged);
    static constexpr struct {
        GroupPictureFile* group;
        const char* name;
    } kGroups[] = {
        {&mainWindowGroup, "MAINWIN.QVL"}, {&horseGroup, "HORSEGRP.QVL"}, {&raceWindowGroup, "RCWINGRP.QVL"}};
    for (const auto& g : kGroups) {
        if (!g.group->openGroupFile(g.name, PackMem.data(), PackMem.size())) fatalFileError(g.name, FileFault::Damaged);
    }
    if (gameMessageReader.openMessageFile(kMessageCodeBytes) == 0 || !gameMessageReader.isMessageFileWhole()) {
        fatalFileError("MESSAGE.QVL", FileFault::Damaged);
    }
}

}  // namespace

void setStandardPalette() { setStandardPaletteOf(mainWindowHandle()); }
void setStandardPaletteOf(plat::WindowHandle window) { setPalette(kStartupColourTable.data(), window); }

void allocateMemoryBlocks() {
    std::int64_t horseFileSize = 0;
    const std::uint32_t horseNames = readNameCount("HRNAME.QVL", horseFileSize);
    const std::int64_t headerBytes = 4 * static_cast<std::int64_t>(horseNames) + 2;
    // A file shorter than its own offset table is damaged.
    if (horseFileSize < headerBytes) fatalFileError("HRNAME.QVL", FileFault::WrongSize);
    setHorseNameCount(horseNames);
    allocateBlock(HorseNameOffsetMem, 4 * horseNames + 4);
    setHorseNameOffsets(&HorseNameOffsetMem);
    allocateBlock(HorseNameMem, static_cast<std::uint32_t>(horseFileSize - headerBytes));
    setHorseNamePool(&HorseNameMem);

    allocateFixed({&UserHorseNameMem, &BaseHorseMem, &HorseMem, &AbroadHorseMem, &PublicHorseMem,
                   &OceaniaHorseMem, &SireMem, &MareMem, &PonyMem, &AncestorMem, &BloodMem,
                   &BloodRuleRateMem, &MemoraiHorseMem, &UserHorseMem, &UserPonyMem, &RaceRightMem,
                   &CommendationMem});

    std::int64_t humanFileSize = 0;
    const std::uint32_t humanNames = readNameCount("HUNAME.QVL", humanFileSize);
    // A file of another size than its count's words (a zero-filled one counts none) is damaged;
    // read on, the secretaries' names would be refused as if SCDATA.QVL were.
    if (humanFileSize != humanNameFileSize(humanNames)) fatalFileError("HUNAME.QVL", FileFault::WrongSize);
    setHumanNameCount(humanNames);
    allocateBlock(HumanNameMem, 6 * (humanNames + 1));
    setHumanNameTable(&HumanNameMem);

    allocateFixed({&JockeyMem, &ExtraJockeyMem, &TrainerMem, &BreederMem, &OwnerMem, &SecretaryMem,
                   &FriendMem, &RaceNameOffs, &RaceDataMem, &RaceOpen, &RacePriority, &ResultMem,
                   &RaceEntryMem, &ThreeAgeGradeMem, &ThreeAgeWinHorseMem, &RacePlanMem,
                   &RaceTrackNameOffsMem, &RaceTrackMem, &JapanRecordDataMem, &ChronologicalDataMem,
                   &TempMem, &WindowMem, &GraphMem, &AnimeMem, &PackMem, &SortMem, &FontMem});
}

void installTextColours() {
    for (std::size_t i = 0; i < kStartupTextColours.size(); ++i) {
        setPaletteColour(static_cast<int>(i), kStartupTextColours[i]);
    }
}

void loadStartupTables() {
    readSecretaries();
    loadHorseNameDictionary();
    loadHumanNames();
    static constexpr struct {
        TableLoad (*load)();
        const char* file;
    } kTables[] = {
        {loadRaceData, kRaceDataFileName},        {loadRaceNames, kRaceNameFileName},
        {loadRaceOpenTable, kRaceOpenFileName},   {loadRacePriorityTable, kRacePriorityFileName},
        {loadClassicRaces, kClassicRaceFileName}, {loadClassicWinners, kClassicWinnerFileName},
        {loadTrackNames, kTrackNameFileName},     {loadTrackData, kTrackDataFileName},
    };
    const char* refused = nullptr;
    for (const auto& table : kTables) {
        if (table.load() == TableLoad::Refused && refused == nullptr) refused = table.file;
    }
    buildRacePlanLists();
    // A damaged race table, or a calendar that runs a race where the track data has no
    // reference time, would break every race later on.
    if (refused != nullptr) fatalFileError(refused, FileFault::Damaged);
    if (!isRaceKeyNone(firstRaceWithoutReferenceTime())) fatalFileError(kTrackDataFileName, FileFault::Damaged);
    // The rookies' file is read a record at a time at every new year; one the game cannot use
    // ends it here, not after a year of play. A missing one debuts nobody.
    if (checkNewJockeyFile() == MasterFileResult::Refused) {
        fatalFileError("NJDATA.QVL", refusedFileFault("NJDATA.QVL", kNewJockeyFileBytes));
    }
}

void startUp() {
    setRandomStir(1);
    allocateMemoryBlocks();
    loadCustomGlyphs();
    installTextColours();
    loadStartupTables();
    checkStartupFiles();
    checkMasterFiles();
    initHallOfFame();
    const plat::WindowHandle main = mainWindowHandle();
    MainCanvas.attachCanvas(main, nullptr);
    openPicturesAndTexts();
    createFonts();
    initEventTable();
    initEntryTopics();
    showScreenWindow(main);
    createTicketWindow();
    clearCanvas(MainCanvas);
    setStandardPalette();
    initSoundManager(0, 0, 0);
    if (waitForGameDisc() == 0) shutdownGame();
    playMovieSavingState(0, 0, 1);
    pumpAllMessages();
    // The Screen's buttons follow the messages, which the movie passes on: forgetting them
    // first would let a button held at the end of the movie go unnoticed. So the wait comes
    // first and the clearing drops whatever is left of the movie's input after it.
    waitNoInput(main);
    if (Screen* screen = screenOfWindow(main)) screen->clearMouseButtons();
}

}  // namespace qv
