// The race scene's pictures: where each one lives in GraphMem, WindowMem and TempMem while
// the scene runs, and the loaders that decode them from RACEGRP.QVL (on the worker thread
// where the back end allows one, else on the main thread). Every decode is bounded by its
// destination: an entry beyond the archive or larger than its place reads nothing and leaves
// the place as it was.
#pragma once

#include <cstdint>

#include "race/rules/RunnerDress.h"

namespace qv {

class PackFile;

namespace race_pictures {
// GraphMem
inline constexpr std::uint32_t kStrip = 256'000;
inline constexpr std::uint32_t kNameTag = 313'600;
inline constexpr std::uint32_t kTurn = 509'952;
inline constexpr std::uint32_t kTurnBytes = 1329 * 598;
inline constexpr std::uint32_t kStands = 1'304'694;
inline constexpr std::uint32_t kTile1 = 1'418'118;  // 208 x 84
inline constexpr std::uint32_t kTile2 = 1'435'590;  // 144 x 154
inline constexpr std::uint32_t kTile3 = 1'457'766;  // 200 x 376
inline constexpr std::uint32_t kGate = 1'532'966;
inline constexpr std::uint32_t kFinish = 1'594'406;
inline constexpr std::uint32_t kFinishBytes = 248 * 96;
inline constexpr std::uint32_t kGround = 1'618'214;
inline constexpr std::uint32_t kStraightGround = 1'695'014;
inline constexpr std::uint32_t kRail = 1'874'214;
inline constexpr std::uint32_t kStripRail = 1'899'814;
inline constexpr std::uint32_t kStripCourse = 1'914'214;
inline constexpr std::uint32_t kStand = 2'130'214;
inline constexpr std::uint32_t kAnnouncer = 2'207'014;
inline constexpr std::uint32_t kCommentator = 2'246'438;
inline constexpr std::uint32_t kSpeakerBytes = 39'424;
inline constexpr std::uint32_t kSpeakerPictureBytes = 96 * 128 * 2;
inline constexpr std::uint32_t kCourseMap = 2'285'862;
inline constexpr std::uint32_t kMarkers = 2'312'742;
inline constexpr std::uint32_t kPanel = 2'316'582;
inline constexpr std::uint32_t kPanelBytes = 121'088;
inline constexpr std::uint32_t kTopThreeIcons = 2'424'102;
inline constexpr std::uint32_t kHighlights = 2'433'318;
inline constexpr std::uint32_t kMapMarker = 2'436'198;
inline constexpr std::uint32_t kParticles = 2'436'262;
inline constexpr std::uint32_t kSpeakerMarker0 = 2'436'646;
inline constexpr std::uint32_t kSpeakerMarker1 = 2'437'158;
inline constexpr std::uint32_t kDistanceMarkers = 2'437'670;
inline constexpr std::uint32_t kDistanceMarkerBytes = 16'016;
inline constexpr std::uint32_t kMarker400 = 2'437'670;
inline constexpr std::uint32_t kMarker600 = 2'440'730;
inline constexpr std::uint32_t kTurnMarker1 = 2'443'790;
inline constexpr std::uint32_t kTurnMarker2 = 2'445'610;
inline constexpr std::uint32_t kMarker100 = 2'447'430;
inline constexpr std::uint32_t kMarker50 = 2'450'558;
inline constexpr std::uint32_t kMapMarkerBackground = 2'453'686;

// RACEGRP.QVL entries the scene reads beyond the tables of the course.
inline constexpr int kStraightBodyA = 112, kStraightBodyB = 122;
inline constexpr int kStripBodyA = 140, kStripBodyB = 132;
inline constexpr int kStripNumbersA = 145, kStripNumbersB = 137;
inline constexpr int kTurnBodyA = 159, kTurnBodyB = 148;
inline constexpr int kGateA = 218, kGateB = 219;
inline constexpr int kTurfGround = 220, kDirtGround = 223;
inline constexpr int kTurnPictures = 280;
inline constexpr int kStandsPictures = 343;
inline constexpr int kHedgePictures = 364, kTreesPictures = 427, kTerracePictures = 454;
inline constexpr int kAnnouncers = 592, kCommentators = 594;
inline constexpr int kMarkerIcons = 597;
inline constexpr int kPanelEntry = 598;
inline constexpr int kLeadHorsesA = 11, kLeadHorsesB = 24;
inline constexpr int kCloseUpRunnerA = 599, kCloseUpRunnerB = 600;
inline constexpr int kCloseUpGroundA = 603, kCloseUpGroundB = 609;
// WindowMem, after the race: the close-up's background (kCloseUpGroundRows of 800).
inline constexpr std::uint32_t kCloseUpGround = 2'457'600;
// One number plate of the upper strip, for runner numbers 1-16 one after another.
inline constexpr std::uint32_t kPlateBytes = 34 * 20;
}  // namespace race_pictures

// What the loaders need of the race: set by the scene before loading starts, read by the
// worker.
struct RaceGraphicsPlan {
    std::uint32_t runners = 0;
    std::uint32_t coat[16] = {};
    std::uint32_t mood[16] = {};
    std::uint32_t colour1[16] = {};
    std::uint32_t colour2[16] = {};
    std::uint32_t bracket[16] = {};
    RunnerDress dress[16] = {};
    std::uint32_t sideA = 1;
    std::uint32_t turf = 1;
    std::uint32_t going = 0;  // g: 0-2
    std::uint32_t track = 0;
    std::uint32_t sceneKind = 0;
    std::int32_t announcer = 0;
    std::int32_t commentator = 3;
    std::uint32_t preloaded = 0;
};

// The final turn's end part (kTurnEndPartW x kTurnEndPartH), which the view shows once it has
// scrolled to its end: a buffer of its own, as the three blocks have no room left for it while
// a race runs. Loaded with the turn picture, mirrored with it on the other side.
std::uint8_t* turnEndPartPixels();

RaceGraphicsPlan& raceGraphicsPlan();
// The plan of the race set up in the runner table and race conditions.
void planRaceGraphics(std::int32_t announcer, std::int32_t commentator, std::uint32_t courseFlagA);

// The loading work: 1 when the pictures are in place, 0 when RACEGRP.QVL cannot be opened or
// is not whole.
int loadRaceGraphics();
void loadCourseGraphics(PackFile& pack);
void loadParadeSprites(PackFile& pack, int forParade);
void loadRaceSprites(PackFile& pack);
// The winner's close-up: the runner's frames in its silks and the background of the course.
void loadWinnerGraphics(PackFile& pack, std::uint32_t runner);
// Entries decoded by the loaders since the count was last cleared (how often pictures that
// runners share are read).
std::uint32_t raceGraphicsEntriesRead();
void clearRaceGraphicsEntriesRead();

// Loads the race's pictures: on the worker thread while the main thread runs meanwhile (the
// title card) and then pumps messages, or on the main thread after meanwhile when the back end
// keeps no worker or none can be had. A missing or damaged RACEGRP.QVL ends the game with the
// fatal file message, once the worker has been joined.
void loadRaceGraphicsWhilePumping(void (*meanwhile)());

}  // namespace qv
