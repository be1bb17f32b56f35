/*
 * Draws the card that introduces a watched race and holds it while the music plays.
 * drawRaceTitleCard composes the card on black, copies its pixels to GraphMem, paints the
 * racecourse, builds the two text lines and starts the music; waitRaceTitleCard then reveals the
 * card from the saved pixels, prints the lines and waits. The rectangle, the lines and the start
 * tick pass between them in file state, so the calls must come in that order and the saved pixels
 * must survive in between. Scene, music and conditions line are chosen differently for programme
 * races and calendar races.
 */
#include "race/RaceTitleCard.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "PictureIds.h"
#include "RaceKeys.h"
#include "engine/Application.h"
#include "engine/Fonts.h"
#include "engine/Format.h"
#include "engine/Geometry.h"
#include "engine/GlobalBlocks.h"
#include "engine/GroupPictureFile.h"
#include "engine/Screen.h"
#include "engine/SoundManager.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceTracks.h"
#include "race/RaceViewer.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerTable.h"
#include "race/rules/SpriteCanvas.h"
#include "world/EnumerationNames.h"

namespace qv {

using namespace plat::literals;

namespace {

std::uint32_t cardStart = 0;
// The card's rectangle and its two lines, from the drawing to the reveal.
Rect card{};
bool cardIsLogo = false;
char nameLine[128] = {};
char conditionsLine[128] = {};

// The saved card and the background under it (16-bit, rows card.w apart) in GraphMem.
constexpr std::uint32_t kSavedCard = 0;
// A logo card may run past this offset, as 728 by 400 pixels of two bytes take 582,400, but then
// no background is saved, so the two areas do not clash.
constexpr std::uint32_t kSavedBackground = 340'000;
// The European tracks from this one on are France's, whose races have music of their own.
constexpr std::uint32_t kFirstFrenchTrack = 41;

Colour* cardPixels(std::uint32_t offset) { return reinterpret_cast<Colour*>(memoryBlockPointer(GraphMem, offset)); }

// The result is an index into kBackgrounds and has to stay within 0 to 4. The alternate scene is
// asked for first, then the cup, then the region, so the special cases win over the general ones.
int sceneKindOfCard() {
    const RaceId race = currentRaceId();
    const std::uint32_t track = currentRaceTrack();
    RaceConditions* c = runnerRaceObject();
    if (isProgrammeRace() && c != nullptr) {
        if (c->raceIsLocalTrack() != 0 && isAlternateSceneRace(race)) return 1;
        if (race == race_id::OverseasCup) return 3;
        if (c->raceIsOverseas() != 0) return 4;
        return 0;
    }
    if (isAlternateSceneRace(race)) return 1;
    if (race == race_id::OverseasCup || isOverseasCupTrack(track)) return 3;
    if (isEuropeanTrack(track)) return 4;
    if (isNorthAmericanTrack(track)) return 2;
    return 0;  // home and local tracks
}

}  // namespace

// The outline at the eight neighbours, then the face.
void printOutlined(RaceViewer& canvas, int x, int y, const char* text) {
    static constexpr int kAround[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    // Eight shifted prints give an outline one pixel wide; the face has to come last because it
    // goes over their middle. The text colour is left white.
    canvas.setTextColour(4, kNearBlack, 0);
    for (const auto& d : kAround) canvas.printText(x + d[0], y + d[1], text, kNoTextLimit);
    canvas.setTextColour(4, kWhite, 0);
    canvas.printText(x, y, text, kNoTextLimit);
}

// A programme race takes its music from its conditions. A calendar race takes it from the race
// itself if the switch knows it, and from the track if not.
std::int32_t chooseRaceMusic() {
    const RaceId race = currentRaceId();
    const std::uint32_t track = currentRaceTrack();
    RaceConditions* c = runnerRaceObject();
    if (isProgrammeRace() && c != nullptr) {
        // Added to a piece's number, this picks the following one for a race that is no G1: a
        // local race at kOiTrack plays 30 as a G1 and 31 otherwise.
        const std::int32_t notG1 = c->currentRaceIsG1() != 0 ? 0 : 1;
        if (c->raceIsOverseas() != 0) {
            if (race == race_id::OverseasCup) return 27;
            if (race == race_id::Arc) return 26;
            return 22 + notG1;
        }
        if (c->raceIsLocalTrack() != 0) return (track == kOiTrack ? 30 : 28) + notG1;
        // Home tracks from here on: 14 for a G1, 16 or 17 by track for a G2, 18 for other graded
        // races and 19 for the rest.
        if (notG1 == 0) return 14;
        if (c->raceIsG2() != 0) return track == kKokuraTrack || track == kChukyoTrack ? 17 : 16;
        return c->raceIsGraded() != 0 ? 18 : 19;
    }
    switch (race) {
        case race_id::Arc: return 26;
        case race_id::EpsomDerby:
        case race_id::KingGeorge: return 22;
        case race_id::OverseasCup: return 27;
        case race_id::KentuckyDerby:
        case race_id::Preakness:
        case race_id::Belmont:
        case race_id::BreedersCupClassic:
        case race_id::BreedersCupTurf:
        case race_id::BreedersCupSprint:
        case race_id::BreedersCupMile:
        case race_id::BreedersCupDistaff:
        case race_id::BreedersCupFillyAndMareTurf: return 20;
        case race_id::FilliesFirstLeg:
        case race_id::SpringSprint:
        case race_id::JulyGrandPrix:
        case race_id::ColtsFinalLeg:
        case race_id::MaresAutumn:
        case race_id::AutumnMile: return 15;
        case race_id::ColtsFirstLeg:
        case race_id::FilliesSecondLeg:
        case race_id::ColtsSecondLeg:
        case race_id::SpringMile:
        case race_id::InternationalCup:
        case race_id::WinterSprint:
        case race_id::DecemberGrandPrix: return 14;
        case race_id::TeioSho: return 30;
        case race_id::NambuHai: return 28;
        default: break;
    }
    if (track == kKyotoTrack || track == kKokuraTrack || track == kChukyoTrack || track == kHanshinTrack) return 15;
    if (isHomeTrack(track)) return 14;
    if (isNorthAmericanTrack(track)) return 20;
    if (isEuropeanTrack(track)) return track < kFirstFrenchTrack ? 22 : 24;
    if (isOverseasCupTrack(track)) return 27;
    if (track == kOiTrack) return 30;
    return 28;
}

// The key is computed from a race's place in its array, so the order of the arrays is data too:
// moving or inserting an entry changes the logos of those after it.
std::optional<MainWindowKey> raceLogoKey(RaceId race) {
    // The races with a logo, run by run in the order of their logos: a race's logo is the first
    // of its run and its place in it.
    static constexpr RaceId kHomeRaces[] = {
        race_id::WinterDirt,    race_id::FilliesFirstLeg, race_id::ColtsFirstLeg,    race_id::SpringShield,
        race_id::ClassicMile,   race_id::SpringSprint,    race_id::FilliesSecondLeg, race_id::ColtsSecondLeg,
        race_id::SpringMile,    race_id::JulyGrandPrix,   race_id::FilliesFinalLeg,  race_id::AutumnShield,
        race_id::ColtsFinalLeg, race_id::MaresAutumn,     race_id::AutumnMile,       race_id::InternationalCup,
        race_id::JuvenileColts, race_id::JuvenileFillies, race_id::WinterSprint,     race_id::DecemberGrandPrix};
    static constexpr RaceId kLocalRaces[] = {race_id::TeioSho,  race_id::KawasakiKinen,  race_id::DerbyGrandPrix,
                                             race_id::NambuHai, race_id::TokyoDaishoten, race_id::SuperDirtDerby};
    static constexpr RaceId kForeignRaces[] = {race_id::KentuckyDerby,
                                               race_id::Belmont,
                                               race_id::Preakness,
                                               race_id::BreedersCupClassic,
                                               race_id::BreedersCupTurf,
                                               race_id::BreedersCupMile,
                                               race_id::BreedersCupSprint,
                                               race_id::BreedersCupDistaff,
                                               race_id::BreedersCupFillyAndMareTurf,
                                               race_id::OverseasCup,
                                               race_id::TwoThousandGuineas,
                                               race_id::EpsomDerby,
                                               race_id::KingGeorge,
                                               race_id::Arc,
                                               race_id::FrenchDerby,
                                               race_id::MoulinDeLongchamp,
                                               race_id::IrishDerby};
    struct LogoRun {
        MainWindowKey first;
        std::span<const RaceId> races;
    };
    static constexpr LogoRun kRuns[] = {
        {pic::mainwin::HomeRaceLogos, kHomeRaces},
        {pic::mainwin::LocalRaceLogos, kLocalRaces},
        {pic::mainwin::ForeignRaceLogos, kForeignRaces},
    };
    for (const LogoRun& run : kRuns) {
        const auto it = std::find(run.races.begin(), run.races.end(), race);
        // ClassicMile, at index 4 of the home races, gets HomeRaceLogos + 4.
        if (it != run.races.end()) return run.first + (it - run.races.begin());
    }
    return std::nullopt;
}

void drawRaceTitleCard() {
    RaceViewer& canvas = raceViewer();
    static constexpr MainWindowKey kBackgrounds[5] = {
        pic::mainwin::RaceTitleCardScenes + 2, pic::mainwin::RaceTitleCardScenes + 3, pic::mainwin::RaceTitleCardScenes,
        pic::mainwin::RaceTitleCardScenes + 4, pic::mainwin::RaceTitleCardScenes + 1};
    beginDraw(canvas);
    // The card on black first, kept; then the racecourse over the whole screen, and for a text
    // card the racecourse under the card kept too, so that the card can rise over it.
    canvas.fillRect(0, 0, 800, 512, 0, kRasterCopy, 0);
    RaceConditions* c = runnerRaceObject();
    const std::optional<MainWindowKey> logo = raceLogoKey(currentRaceId());
    cardIsLogo = logo.has_value();
    if (cardIsLogo) {
        std::int32_t w = 0, h = 0;
        mainWindowGroup.groupPictureSize(*logo, w, h);
        // Clamped so that reading the card back stays within the 800 by 512 window: from this
        // corner that leaves at most 728 by 400.
        card = {72, 112, std::clamp(w, 0, 800 - 72), std::clamp(h, 0, 512 - 112)};
        mainWindowGroup.drawGroupPicture(*logo, card.x, card.y, kRasterCopy, canvas);
    } else {
        const char* name = c != nullptr ? c->raceTitle() : "";
        const std::int32_t bytes = static_cast<std::int32_t>(std::strlen(name));
        struct Size {
            int font, height;
        };
        // A longer name gets a smaller font and a lower box: 20 bytes take font 11 in a box 72
        // high.
        const Size size = bytes <= 19   ? Size{12, 88}
                          : bytes <= 23 ? Size{11, 72}
                          : bytes <= 31 ? Size{7, 56}
                                        : Size{4, 40};
        // A byte is half the font's height wide.
        const int textW = fontTableEntry(size.font).height / 2 * bytes;
        const int textH = size.height - 8;
        const int x = (792 - textW) / 2;
        // Centres the box on row 176: at a height of 72 the text is 64 high and starts at 144, and
        // the box runs from 140 to 212.
        const int y = 176 - textH / 2;
        card = {x - 4, y - 4, textW + 8, size.height};
        // The box in a black that is not the transparent 0.
        canvas.fillRect(card.x, card.y, card.w, card.h, 0, kRasterCopy, 0x0001);
        selectFont(size.font);
        printOutlined(canvas, x, y, name);
        restoreFont();
    }
    // Has to be read before the racecourse is drawn, which covers the card. The window then shows
    // the bare racecourse until the reveal.
    canvas.readPixels(card.x, card.y, card.w, card.h, cardPixels(kSavedCard));
    mainWindowGroup.drawGroupPicture(kBackgrounds[sceneKindOfCard()], 0, 0, kRasterCopy, canvas);
    // The wipe takes the pixels under the box as well; the dissolve is given the card alone.
    if (!cardIsLogo) canvas.readPixels(card.x, card.y, card.w, card.h, cardPixels(kSavedBackground));
    const std::uint32_t number = currentRaceNumber();
    const bool away = c != nullptr && (c->raceIsOverseas() != 0 || c->raceIsLocalTrack() != 0);
    // Race numbers count from zero and are shown one higher, for 0 to 6 on home tracks. The 10
    // that setUpTestEntryRace sets gives the track's name without a number.
    if (number > 6 || away) {
        formatString(nameLine, sizeof nameLine, "%s競馬場"_sj.c_str(), raceTrackName());
    } else {
        formatString(nameLine, sizeof nameLine, "%s競馬場 第%wＲ"_sj.c_str(), raceTrackName(), number + 1);
    }
    if (isProgrammeRace()) {
        formatString(conditionsLine, sizeof conditionsLine, "%s %s%dm:%s", raceGradeNameOf(currentRaceId()),
                     surfaceName(currentRaceSurface()), currentRaceDistance(), goingName(currentRaceGoing()));
    } else {
        formatString(conditionsLine, sizeof conditionsLine, "%s%dm:%s", surfaceName(currentRaceSurface()),
                     currentRaceDistance(), goingName(currentRaceGoing()));
    }
    endDraw(canvas);
    startMusic(chooseRaceMusic(), 0, 0);
    // The least time the card stays, two seconds, counts from here, so the reveal and any loading
    // meanwhile are part of it.
    cardStart = currentTickCount();
}

// Takes no arguments and works from the file's state, so that watchRace can pass it as a plain
// function to the loader of the race graphics.
void waitRaceTitleCard() {
    // A logo dissolves in, a text card rises over the racecourse; a click shows either at once
    // and ends the wait.
    SpriteCanvas screen;
    initScreenCanvas(screen, card.x, card.y, card.w, card.h);
    // A nonzero result means that the reveal was cut short. The lines are printed in that case
    // too, but the waiting loop is not entered.
    const bool cut = (cardIsLogo ? dissolveIn(screen, card.x, card.y, card.w, card.h, cardPixels(kSavedCard))
                                 : wipeUp(screen, card.x, card.y, card.w, card.h, cardPixels(kSavedCard),
                                          cardPixels(kSavedBackground))) != 0;
    RaceViewer& canvas = raceViewer();
    beginDraw(canvas);
    selectFont(4);
    const auto centred = [](const char* line) {
        return (800 - fontTableEntry(4).height / 2 * static_cast<int>(std::strlen(line))) / 2;
    };
    // The lines are placed from the card's edges, 64 pixels above its top and 32 below its bottom,
    // and so follow its size.
    printOutlined(canvas, centred(nameLine), card.y - 64, nameLine);
    printOutlined(canvas, centred(conditionsLine), card.y + card.h + 32, conditionsLine);
    restoreFont();
    endDraw(canvas);
    while (!cut) {
        pumpOneMessage();
        Screen* s = screenOfWindow(mainWindowHandle());
        if (s != nullptr && (s->isLeftButtonDown() != 0 || s->isRightButtonDown() != 0)) break;
        // Both conditions must hold: silence does not end the card before two seconds are over,
        // and longer music holds it beyond them. The unsigned difference stays right when the tick
        // counter wraps.
        if (isMusicPlaying() == 0 && currentTickCount() - cardStart >= 2000) break;
    }
    stopMusic();
}

}  // namespace qv
