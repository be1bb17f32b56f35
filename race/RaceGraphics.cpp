#include "race/RaceGraphics.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "engine/Application.h"
#include "engine/FatalError.h"
#include "engine/GlobalBlocks.h"
#include "engine/PackFile.h"
#include "events/world/EventFlags.h"
#include "platform/Platform.h"
#include "programme/world/RaceData.h"
#include "race/RaceGraphicsThread.h"
#include "race/rules/CourseLayout.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerDress.h"
#include "race/rules/RunnerSprite.h"
#include "race/rules/RunnerTable.h"
#include "race/rules/ScrollLayer.h"
#include "race/rules/SpriteCanvas.h"

namespace qv {

namespace {

RaceGraphicsPlan plan;
std::uint32_t entriesRead = 0;
std::array<std::uint8_t, kTurnEndPartBytes> turnEndPart{};

constexpr std::uint32_t kWalkBytes = 102'400;
constexpr std::uint32_t kFiveBytes = 51'200;
constexpr std::uint32_t kStripBytes = 12'800;
constexpr std::uint32_t kTurnBodyBytes = 112'140;
constexpr int kMoodBaseA[4] = {0, 25, 67, 46};
constexpr int kMoodBaseB[4] = {13, 36, 79, 57};

bool stopped() { return isGraphicsThreadStopRequested() != 0; }

// Decodes entry into a place of capacity bytes; a refused entry leaves the place as it was.
std::uint32_t readInto(PackFile& pack, int entry, std::uint8_t* place, std::uint32_t capacity) {
    ++entriesRead;
    return pack.readPackEntry(entry, place, capacity);
}

std::uint8_t* graphicsGraph(std::uint32_t offset) { return memoryBlockPointer(GraphMem, offset); }

// The pictures of side B that the archive holds once, for side A: each row reversed.
void mirrorRows(std::uint8_t* pixels, std::int32_t w, std::int32_t h) {
    for (std::int32_t y = 0; y < h; ++y) std::reverse(pixels + y * w, pixels + (y + 1) * w);
}

// One frame set of every runner: the runner's entry is read into its place, or copied from the
// place of an earlier runner with the same entry.
struct RunnerSet {
    const MemoryBlock& block;
    std::uint32_t base;
    std::uint32_t stride;
    std::uint32_t bytes;
};

bool loadRunnerSet(PackFile& pack, const RunnerSet& set, const int* entries) {
    for (std::uint32_t i = 0; i < plan.runners; ++i) {
        if (stopped()) return false;
        std::uint8_t* place = memoryBlockPointer(set.block, set.base + i * set.stride);
        std::uint32_t earlier = i;
        for (std::uint32_t k = 0; k < i; ++k) {
            if (entries[k] == entries[i]) {
                earlier = k;
                break;
            }
        }
        if (earlier < i) {
            std::memcpy(place, memoryBlockPointer(set.block, set.base + earlier * set.stride), set.bytes);
        } else {
            std::memset(place, 0, set.bytes);
            readInto(pack, entries[i], place, set.bytes);
        }
    }
    return true;
}

void clearRiders() {
    // The riders sit in the body frames of our pictures: their own places stay empty rather
    // than showing what TempMem held before.
    std::memset(memoryBlockPointer(TempMem, 0), 0, RunnerFramePlaces::kStripNumbers);
    std::memset(memoryBlockPointer(TempMem, RunnerFramePlaces::kTurnRider), 0, 16 * 48'000);
}

void paintSilks(std::uint32_t i, const MemoryBlock& block, std::uint32_t offset, std::uint32_t bytes) {
    applySilkColours(memoryBlockPointer(block, offset), bytes, plan.colour1[i], plan.colour2[i], plan.bracket[i]);
}

// The dress sheets are read into the scratch space of GraphMem that the home-turn picture
// takes over once the runners are dressed.
constexpr std::uint32_t kDressScratch = race_pictures::kTurn;
constexpr std::uint32_t kDressScratchBytes = race_pictures::kGate - race_pictures::kTurn;

DressTable dressTable;

void loadDressTable(PackFile& pack) {
    std::vector<std::uint8_t> bytes(kDressTableBytes, 0);
    dressTable = DressTable{};
    if (readInto(pack, kDressTableEntry, bytes.data(), kDressTableBytes) == kDressTableBytes) {
        readDressTable(bytes.data(), kDressTableBytes, dressTable);
    }
}

// One frame set of every runner: count frames of w x h from base + i x stride of the block.
struct FrameSet {
    const MemoryBlock& block;
    std::uint32_t base;
    std::uint32_t stride;
    std::int32_t w, h, count;
};

// Reads a sheet entry and dresses every runner's frames of the sets (a turn's six sizes read
// one entry, one set after another); false when stopped.
bool dressRunners(PackFile& pack, int entry, const FrameSet* sets, const int* dressSets, int setCount) {
    if (stopped()) return false;
    std::uint8_t* sheet = graphicsGraph(kDressScratch);
    const std::uint32_t bytes = readInto(pack, entry, sheet, kDressScratchBytes);
    for (std::uint32_t i = 0; i < plan.runners; ++i) {
        if (stopped()) return false;
        std::uint32_t at = 0;
        for (int k = 0; k < setCount; ++k) {
            const FrameSet& set = sets[k];
            const DressPlace* places = dressTable.places[dressSets[k]];
            const std::uint32_t setBytes = dressSheetBytes(places, set.count);
            if (at <= bytes) {
                dressRunnerFrames(memoryBlockPointer(set.block, set.base + i * set.stride), set.w, set.h, set.count,
                                  sheet + at, bytes - at, places, plan.dress[i]);
            }
            at += setBytes;
        }
    }
    return true;
}

}  // namespace

std::uint8_t* turnEndPartPixels() { return turnEndPart.data(); }
RaceGraphicsPlan& raceGraphicsPlan() { return plan; }
std::uint32_t raceGraphicsEntriesRead() { return entriesRead; }
void clearRaceGraphicsEntriesRead() { entriesRead = 0; }

void planRaceGraphics(std::int32_t announcer, std::int32_t commentator, std::uint32_t courseFlagA) {
    const std::uint32_t preloaded = plan.preloaded;
    plan = RaceGraphicsPlan{};
    plan.preloaded = preloaded;
    plan.runners = std::min<std::uint32_t>(raceRunnerCount(), 16);
    for (std::uint32_t i = 0; i < plan.runners; ++i) {
        plan.coat[i] = std::min<std::uint32_t>(runnerCoatGroup(i), 4);
        // The ceremonies' horses walk calmly, whatever their last paddock.
        const std::uint32_t mood = isCeremonyRunning() ? 0 : runnerPaddockMood(i);
        plan.mood[i] = mood > 3 ? 0 : mood;
        plan.colour1[i] = runnerColour(i, 1);
        plan.colour2[i] = runnerColour(i, 2);
        plan.bracket[i] = runnerGate(i);
        plan.dress[i] = runnerDressOf(i);
    }
    plan.sideA = courseFlagA;
    plan.turf = currentRaceSurface() == 0 ? 1 : 0;
    plan.track = currentRaceTrack();
    const std::uint32_t going = currentRaceGoing();
    plan.going = isAlternateSceneRace(currentRaceId()) ? 2 : std::min<std::uint32_t>(going, 2);
    plan.sceneKind = sceneryKind(plan.track, plan.turf, currentRaceId());
    plan.announcer = announcer;
    plan.commentator = commentator;
}

void loadCourseGraphics(PackFile& pack) {
    using namespace race_pictures;
    if (stopped()) return;
    const std::uint32_t kind = plan.sceneKind;
    readInto(pack, static_cast<int>((plan.turf != 0 ? kTurfGround : kDirtGround) + plan.going), graphicsGraph(kGround),
             256'000);
    if (stopped()) return;
    readInto(pack, static_cast<int>(sceneryPicture(kind, 1)), graphicsGraph(kRail), 800 * 32);
    readInto(pack, static_cast<int>(sceneryPicture(kind, 6) + plan.going), graphicsGraph(kStand), 800 * 96);
    readInto(pack, static_cast<int>(sceneryPicture(kind, 3)), graphicsGraph(kPanel), 800 * 30);
    if (stopped()) return;
    SpriteCanvas stand;
    initSpriteCanvas(stand, 800, 96, graphicsGraph(kStand), -1, 0, 0, 0);
    blitSprite(stand, 0, 25, 800, 30, graphicsGraph(kPanel));
    if (stopped()) return;
    readInto(pack, static_cast<int>(trackPictureB(plan.track, plan.sideA)), graphicsGraph(kCourseMap), 240 * 112);
    readInto(pack, kAnnouncers + std::clamp(plan.announcer, 0, 1), graphicsGraph(kAnnouncer), kSpeakerBytes);
    if (plan.commentator >= 0 && plan.commentator < 3) {
        readInto(pack, kCommentators + plan.commentator, graphicsGraph(kCommentator), kSpeakerBytes);
    }
    readInto(pack, kMarkerIcons, graphicsGraph(kMarkers), 3'840);
    readInto(pack, kPanelEntry, graphicsGraph(kPanel), kPanelBytes);
}

void loadParadeSprites(PackFile& pack, int forParade) {
    using namespace race_pictures;
    int entries[16];
    const bool a = plan.sideA != 0;
    for (std::uint32_t i = 0; i < plan.runners; ++i) {
        entries[i] = (a ? kMoodBaseA : kMoodBaseB)[plan.mood[i]] + static_cast<int>(plan.coat[i]);
    }
    if (!loadRunnerSet(pack, {WindowMem, 0, kWalkBytes, kWalkBytes}, entries)) return;
    // The back stretch runs the other way from the home straight: its bodies are the straight's
    // running set of the other side (entries 90-94 hold the workout's own frames).
    for (std::uint32_t i = 0; i < plan.runners; ++i) {
        entries[i] = (a ? kStraightBodyB : kStraightBodyA) + static_cast<int>(plan.coat[i]);
    }
    if (!loadRunnerSet(pack, {WindowMem, RunnerFramePlaces::kFiveBody, kFiveBytes, kFiveBytes}, entries)) return;
    clearRiders();
    // Each runner's gear, markings, silk patterns and number, then its colours.
    loadDressTable(pack);
    const FrameSet walk{WindowMem, 0, kWalkBytes, 128, 80, 10};
    const int walkSet = a ? kDressWalkA : kDressWalkB;
    if (!dressRunners(pack, a ? kDressWalkSheetA : kDressWalkSheetB, &walk, &walkSet, 1)) return;
    const FrameSet five{WindowMem, RunnerFramePlaces::kFiveBody, kFiveBytes, 128, 80, 5};
    const int fiveSet = a ? kDressRunLeft : kDressRunRight;
    if (!dressRunners(pack, a ? kDressRunSheetLeft : kDressRunSheetRight, &five, &fiveSet, 1)) return;
    for (std::uint32_t i = 0; i < plan.runners; ++i) {
        if (stopped()) return;
        paintSilks(i, WindowMem, i * kWalkBytes, kWalkBytes);
        paintSilks(i, WindowMem, RunnerFramePlaces::kFiveBody + i * kFiveBytes, kFiveBytes);
    }
    if (forParade != 0 && !stopped()) {
        // The lead horses' outriders sit in their horses' frames, as the jockeys do.
        std::memset(graphicsGraph(RunnerFramePlaces::kLeadHorses), 0, kWalkBytes);
        readInto(pack, a ? kLeadHorsesA : kLeadHorsesB, graphicsGraph(RunnerFramePlaces::kLeadHorses), kWalkBytes);
        std::memset(graphicsGraph(RunnerFramePlaces::kLeadRiders), 0, 10 * 1'624);
    }
}

void loadRaceSprites(PackFile& pack) {
    using namespace race_pictures;
    int entries[16];
    const bool a = plan.sideA != 0;
    const auto byCoat = [&](int first) {
        for (std::uint32_t i = 0; i < plan.runners; ++i) entries[i] = first + static_cast<int>(plan.coat[i]);
    };
    byCoat(a ? kStraightBodyA : kStraightBodyB);
    if (!loadRunnerSet(pack, {WindowMem, RunnerFramePlaces::kStraightBody, kFiveBytes, kFiveBytes}, entries)) return;
    byCoat(a ? kStripBodyA : kStripBodyB);
    if (!loadRunnerSet(pack, {WindowMem, RunnerFramePlaces::kStripBody, kStripBytes, kStripBytes}, entries)) return;
    byCoat(a ? kTurnBodyA : kTurnBodyB);
    if (!loadRunnerSet(pack, {WindowMem, RunnerFramePlaces::kTurnBody, kTurnBodyBytes, kTurnBodyBytes}, entries))
        return;
    // Every runner dressed, then in its own silks with the bracket colour on the cap.
    loadDressTable(pack);
    const FrameSet straight{WindowMem, RunnerFramePlaces::kStraightBody, kFiveBytes, 128, 80, 5};
    const int straightSet = a ? kDressRunRight : kDressRunLeft;
    if (!dressRunners(pack, a ? kDressRunSheetRight : kDressRunSheetLeft, &straight, &straightSet, 1)) return;
    FrameSet turn[6] = {
        {WindowMem, 0, kTurnBodyBytes, 0, 0, 5}, {WindowMem, 0, kTurnBodyBytes, 0, 0, 5},
        {WindowMem, 0, kTurnBodyBytes, 0, 0, 5}, {WindowMem, 0, kTurnBodyBytes, 0, 0, 5},
        {WindowMem, 0, kTurnBodyBytes, 0, 0, 5}, {WindowMem, 0, kTurnBodyBytes, 0, 0, 5},
    };
    int turnSets[6];
    for (int scale = 0; scale < 6; ++scale) {
        turn[scale].base = RunnerFramePlaces::kTurnBody + static_cast<std::uint32_t>(turnBodyFrameOffset(scale));
        turn[scale].w = turnSpriteWidth(scale);
        turn[scale].h = turnSpriteHeight(scale);
        turnSets[scale] = (a ? kDressTurnA : kDressTurnB) + scale;
    }
    if (!dressRunners(pack, a ? kDressTurnSheetA : kDressTurnSheetB, turn, turnSets, 6)) return;
    for (std::uint32_t i = 0; i < plan.runners; ++i) {
        if (stopped()) return;
        paintSilks(i, WindowMem, RunnerFramePlaces::kStraightBody + i * kFiveBytes, kFiveBytes);
        paintSilks(i, WindowMem, RunnerFramePlaces::kStripBody + i * kStripBytes, kStripBytes);
        paintSilks(i, WindowMem, RunnerFramePlaces::kTurnBody + i * kTurnBodyBytes, kTurnBodyBytes);
    }
    // The upper strip's number plates: runner i's plate in every frame of its three states.
    std::vector<std::uint8_t> plates(16 * kPlateBytes, 0);
    readInto(pack, a ? kStripNumbersA : kStripNumbersB, plates.data(), static_cast<std::uint32_t>(plates.size()));
    for (std::uint32_t i = 0; i < plan.runners; ++i) {
        std::uint8_t* place = memoryBlockPointer(TempMem, RunnerFramePlaces::kStripNumbers + i * 10'200);
        for (int f = 0; f < 15; ++f) std::memcpy(place + f * kPlateBytes, plates.data() + i * kPlateBytes, kPlateBytes);
    }
    if (stopped()) return;
    const std::uint32_t kind = plan.sceneKind;
    readInto(pack, a ? kGateA : kGateB, graphicsGraph(kGate), 192 * 320);
    readInto(pack, static_cast<int>(sceneryPicture(kind, 4)), graphicsGraph(kStripCourse), 6 * 36'000);
    readInto(pack, static_cast<int>(sceneryPicture(kind, 2)), graphicsGraph(kStripRail), 800 * 18);
    if (stopped()) return;
    readInto(pack, kTurnPictures + static_cast<int>(kind), graphicsGraph(kTurn), kTurnBytes);
    // The end part of the turn's surface; an archive without it leaves the picture's own corner.
    if (readInto(pack, turnEndPartEntry(kind), turnEndPart.data(), kTurnEndPartBytes) != kTurnEndPartBytes) {
        for (std::int32_t y = 0; y < kTurnEndPartH; ++y) {
            std::memcpy(turnEndPart.data() + y * kTurnEndPartW,
                        graphicsGraph(kTurn + static_cast<std::uint32_t>((kTurnEndPartY + y) * kTurnPictureWidth +
                                                                         kTurnEndPartX)),
                        kTurnEndPartW);
        }
    }
    if (!a) {
        // The turn runs the other way round on side B: the runners' points are mirrored in the
        // picture's width, and so are the picture and its end part.
        mirrorRows(graphicsGraph(kTurn), kTurnPictureWidth, kTurnPictureHeight);
        mirrorRows(turnEndPart.data(), kTurnEndPartW, kTurnEndPartH);
    }
    // The scenery over the turn; each run of entries has room for so many kinds.
    const auto byKind = [kind](int first, int kinds) {
        return first + static_cast<int>(std::min<std::uint32_t>(kind, kinds - 1));
    };
    const struct {
        int entry;
        std::uint32_t place;
        std::int32_t w, h;
    } scenery[4] = {{byKind(kStandsPictures, 21), kStands, kTurnStandsW, kTurnStandsH},
                    {byKind(kHedgePictures, 63), kTile1, kTurnHedgeW, kTurnHedgeH},
                    {byKind(kTreesPictures, 27), kTile2, kTurnTreesW, kTurnTreesH},
                    {byKind(kTerracePictures, 6), kTile3, kTurnTerraceW, kTurnTerraceH}};
    for (const auto& picture : scenery) {
        const std::uint32_t bytes = static_cast<std::uint32_t>(picture.w * picture.h);
        std::memset(graphicsGraph(picture.place), 0, bytes);
        readInto(pack, picture.entry, graphicsGraph(picture.place), bytes);
        if (!a) mirrorRows(graphicsGraph(picture.place), picture.w, picture.h);
    }
    if (stopped()) return;
    // The distance markers and the finish area of the track come as one entry.
    std::vector<std::uint8_t> markers(kDistanceMarkerBytes + kFinishBytes, 0);
    const std::uint32_t bytes = readInto(pack, static_cast<int>(trackPictureC(plan.track, 1)), markers.data(),
                                         static_cast<std::uint32_t>(markers.size()));
    if (bytes == markers.size()) {
        std::memcpy(graphicsGraph(kDistanceMarkers), markers.data(), kDistanceMarkerBytes);
        std::memcpy(graphicsGraph(kFinish), markers.data() + kDistanceMarkerBytes, kFinishBytes);
    }
}

void loadWinnerGraphics(PackFile& pack, std::uint32_t runner) {
    using namespace race_pictures;
    const bool a = plan.sideA != 0;
    const std::uint32_t i = std::min<std::uint32_t>(runner, 15);
    // The entry holds the five frames of every coat group: read whole into the race's spent
    // frames, the winner's coat copied out.
    constexpr std::uint32_t kFrames = 5 * kCloseUpFrameBytes;
    constexpr std::uint32_t kScratch = 3'000'000;
    std::uint8_t* all = memoryBlockPointer(WindowMem, kScratch);
    std::memset(all, 0, 5 * kFrames);
    readInto(pack, a ? kCloseUpRunnerA : kCloseUpRunnerB, all, 5 * kFrames);
    std::uint8_t* frames = memoryBlockPointer(TempMem, RunnerFramePlaces::kCloseUpBody);
    std::memcpy(frames, all + plan.coat[i] * kFrames, kFrames);
    applySilkColours(frames, kFrames, plan.colour1[i], plan.colour2[i], plan.bracket[i]);
    // Side B has no dirt picture: both surfaces use the turf's.
    const int ground = a ? kCloseUpGroundA + 3 * (plan.turf != 0 ? 0 : 1) + static_cast<int>(plan.going)
                         : kCloseUpGroundB + static_cast<int>(plan.going);
    readInto(pack, ground, memoryBlockPointer(WindowMem, kCloseUpGround), 800 * kCloseUpGroundRows);
}

int loadRaceGraphics() {
    PackFile pack;
    if (!pack.openWholePackFile("RACEGRP.QVL")) return 0;
    if (plan.preloaded == 0) {
        loadCourseGraphics(pack);
        if (!stopped()) loadParadeSprites(pack, 0);
    }
    if (!stopped()) loadRaceSprites(pack);
    pack.closePackFile();
    return 1;
}

namespace {

void workerBody() {
    if (loadRaceGraphics() == 0) reportGraphicsThreadFailure("RACEGRP.QVL", FileFault::Damaged);
}

}  // namespace

void loadRaceGraphicsWhilePumping(void (*meanwhile)()) {
    requestGraphicsThreadStop(0);
    if (plat::backend().allowsWorkerThreads() && startGraphicsThread(&workerBody)) {
        if (meanwhile != nullptr) meanwhile();
        while (graphicsThreadDone() == 0) {
            pumpOneMessage();
            checkGraphicsThreadFailure();
        }
        checkGraphicsThreadFailure();
        stopGraphicsThread();
        return;
    }
    if (meanwhile != nullptr) meanwhile();
    if (loadRaceGraphics() == 0) fatalFileError("RACEGRP.QVL", FileFault::Damaged);
}

}  // namespace qv
