// The scene after the player's horse won a race at the racecourse he attends: the winner's
// music, the jockey's and the trainer's words over the racecourse (the secretary first after a
// race abroad or at a local track), the events a win may start, and the portrait of the
// winner in its racing colours with its name plate rising into place, the race name and the
// credits, until the player clicks.
#include <cstdint>
#include <cstdio>

#include "PictureIds.h"
#include "RaceKeys.h"
#include "engine/Application.h"
#include "engine/Fonts.h"
#include "engine/Format.h"
#include "engine/GlobalBlocks.h"
#include "engine/ShiftJis.h"
#include "engine/TextCanvas.h"
#include "platform/Platform.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "race/rules/LastRaceResult.h"
#include "raceday/AfterRaceScreens.h"
#include "raceday/AfterRaceTalk.h"
#include "raceday/WinnerTalks.h"
#include "raceday/rules/AfterRaceQueries.h"
#include "ui/DrawingFunctions.h"
#include "ui/InputWaits.h"
#include "ui/views/GameMessageReader.h"
#include "world/Breeders.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint32_t kAmericaArea = 3;
constexpr RaceId kAmericaSceneRace = race_id::OverseasCup;
constexpr int kPlateHeight = 72;
constexpr int kPlateY = 80;
constexpr int kWinnerScreenWidth = 800;

struct SceneKind {
    MainWindowKey talk, portrait;
};
constexpr SceneKind kSceneKinds[] = {
    {pic::mainwin::RacecourseBackdrop, pic::mainwin::WinnerBackdrop},
    {pic::mainwin::AlternateRacecourseBackdrop, pic::mainwin::AlternateWinnerBackdrop},
    {pic::mainwin::AmericaRaceBackdrop, pic::mainwin::AmericaWinnerBackdrop},
    {pic::mainwin::AmericaSceneRaceBackdrop, pic::mainwin::AmericaSceneRaceWinnerBackdrop},
    {pic::mainwin::OverseasRaceBackdrop, pic::mainwin::OverseasWinnerBackdrop},
};

// Text in the face colour on a one-pixel outline, as on the race scene's cards.
void drawOutlinedText(TextCanvas& canvas, int x, int y, const char* text, Colour face) {
    canvas.setTextColour(kRasterTransparent, kNearBlack, 0);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx != 0 || dy != 0) canvas.printText(x + dx, y + dy, text, kNoTextLimit);
        }
    }
    canvas.setTextColour(kRasterTransparent, face, 0);
    canvas.printText(x, y, text, kNoTextLimit);
}

void winnerLogLine(const char* line) {
    if (plat::hasBackend()) plat::backend().log(line);
}

void sayHomeWinTalks(RaceId race, std::uint32_t horse, std::uint32_t jockey, std::uint32_t trainer,
                     std::uint32_t runner) {
    openTalk(jockeyFaceId(jockey));
    if (sayWinnerJockeyTalk(race, horse, jockey) == 0) sayWinnerJockeyRaceTalk(race, horse, jockey, trainer, runner);
    sayWinCountTalk(horse);
    setTalkFace(trainerFaceId(trainer));
    sayWinnerTrainerTalk(race, horse, jockey);
    offerJockeyChange(race, horse, jockey, trainer);
    closeTalk();
    runWinnerEvents();
}

void sayAwayWinTalks(RaceId race, RaceKey key, std::uint32_t horse, std::uint32_t jockey, std::uint32_t trainer,
                     std::uint32_t abroad) {
    openTalk(currentSecretaryPortrait());
    sayAbroadWinSecretaryTalk(race);
    setTalkFace(jockeyFaceId(jockey));
    if (sayAbroadWinJockeyRaceTalk(race, horse) == 0) sayAbroadWinJockeyTalk(race, key, horse, abroad);
    setTalkFace(trainerFaceId(trainer));
    if (sayAbroadWinTrainerRaceTalk(race, horse) == 0) sayAbroadWinTrainerTalk(race, key, horse, abroad);
    closeTalk();
}

// The name in font 11 on black, read back as the plate that rises into place.
Colour* drawNamePlate(TextCanvas& canvas, const char* name, int width) {
    canvas.fillRect(0, 0, width, kPlateHeight, 0, kRasterCopy, 0);
    selectFont(11);
    drawOutlinedText(canvas, 4, 4, name, kWhite);
    restoreFont();
    Colour* plate = reinterpret_cast<Colour*>(TempMem.data());
    canvas.readPixels(0, 0, width, kPlateHeight, plate);
    return plate;
}

void drawRaceName(TextCanvas& canvas, RaceId race) {
    const char* name = raceShortNameOf(race);
    const int n = static_cast<int>(stringLength(name));
    const bool small = n >= 50;
    const int width = small ? 12 * n : 16 * n;
    const int x = (kWinnerScreenWidth - width) / 6 > 16 ? (kWinnerScreenWidth - width) / 6 : 16;
    selectFont(small ? 9 : 4);
    drawOutlinedText(canvas, x, small ? 40 : 36, name, kWhite);
    restoreFont();
}

void drawCredits(TextCanvas& canvas, std::uint32_t horse, std::uint32_t jockey, std::uint32_t trainer) {
    shadeWithNearBlack(canvas, 544, 416, 240, 80);
    char line[160];
    formatString(line, "騎乗騎手：%s"_sj.c_str(), jockeyName(jockey));
    drawOutlinedText(canvas, 552, 418, line, kGold);
    formatString(line, "所属厩舎：%s厩舎"_sj.c_str(), trainerFullName(trainer));
    drawOutlinedText(canvas, 552, 438, line, kGold);
    formatString(line, "生産牧場：%s"_sj.c_str(), breederNameHalfWidth(horseBreeder(horse)));
    drawOutlinedText(canvas, 552, 458, line, kGold);
    formatString(line, "所有者　：%s"_sj.c_str(), ownerPersonName(horseOwner(horse)));
    drawOutlinedText(canvas, 552, 478, line, kGold);
}

// The plate rises out of its own bottom edge, 2 pixels every 100 ms; a button shows it whole.
void raiseNamePlate(TextCanvas& canvas, const Colour* plate, const Rect& r) {
    Colour* background = reinterpret_cast<Colour*>(TempMem.data()) + r.w * r.h;
    canvas.readPixels(r.x, r.y, r.w, r.h, background);
    for (int shown = 2; shown <= r.h; shown += 2) {
        beginDraw(canvas);
        canvas.drawPixels(r.x, r.y, r.w, r.h, kRasterCopy, background);
        canvas.drawPixels(r.x, r.y + r.h - shown, r.w, shown, kRasterCopy, plate);
        endDraw(canvas);
        if (isMouseButtonDown(mainWindowHandle()) != 0 || waitInputOrTenths(1, mainWindowHandle()) != 0) {
            // The click that cut the slide short is not the one that ends the scene.
            takeInput(mainWindowHandle());
            break;
        }
    }
    beginDraw(canvas);
    canvas.drawPixels(r.x, r.y, r.w, r.h, kRasterCopy, plate);
    endDraw(canvas);
}

}  // namespace

WinnerSceneLook winnerSceneLook(RaceId race, std::uint32_t abroad, std::uint32_t local, std::uint32_t area) {
    WinnerSceneLook look;
    if (abroad != 0) look.kind = area == kAmericaArea ? 2 : race == kAmericaSceneRace ? 3 : 4;
    else if (local != 0 && isAlternateSceneRace(race)) look.kind = 1;
    look.talkBackground = kSceneKinds[look.kind].talk;
    look.portraitBackground = kSceneKinds[look.kind].portrait;
    look.music = abroad != 0 || local != 0 ? 11 : isG1Race(race) ? 10 : 9;
    look.badge = abroad == 0 && local == 0 && isG1Race(race);
    return look;
}

Rect namePlateRect(const char* name) {
    const int w = 32 * static_cast<int>(stringLength(name)) + 8;
    return Rect{(kWinnerScreenWidth - w) / 2, kPlateY, w, kPlateHeight};
}

std::uint32_t winnerPortraitLayers(std::uint32_t horse, std::uint32_t bracket, bool badge, PortraitLayer* out) {
    std::uint32_t n = 0;
    auto add = [&](RaceWindowKey key, int x, int y) { out[n++] = PortraitLayer{key, x, y}; };
    namespace w = pic::rcwingrp;
    add(w::WinnerCoats + horseCoatGroup(horse), 296, 168);
    if (const std::uint32_t marking = horseFaceMarking(horse); marking != 0) {
        // The run holds marking 2's picture, then the other's.
        add(w::WinnerFaceMarkings + (marking == 2 ? 0 : 1), marking == 2 ? 325 : 301, 183);
    }
    // A worn gear's variant 1-8 in its run of eight.
    if (const std::uint32_t gear = horseGear1(horse); gear != 0) add(w::WinnerHoods + gear - 1, 313, 167);
    if (const std::uint32_t gear = horseGear4(horse); gear != 0) add(w::WinnerBlinkers + gear - 1, 301, 195);
    if (horseLegMarking(horse, 1) != 0) add(w::WinnerForeSock, 389, 371);
    if (horseLegMarking(horse, 3) != 0) add(w::WinnerNearHindSock, 503, 379);
    if (horseLegMarking(horse, 2) != 0) add(w::WinnerFarHindSock, 543, 363);
    if (const std::uint32_t g = horseGear2(horse); g != 0) {
        add(w::WinnerForeWraps + g - 1, 396, 366);
        add(w::WinnerNearHindWraps + g - 1, 513, 363);
        add(w::WinnerFarHindWraps + g - 1, 547, 361);
    }
    add(w::WinnerCaps + bracket, 438, 138);
    add(w::WinnerJacketColours + horseColour1(horse), 448, 166);
    add(w::WinnerSleeveColours + horseColour2(horse), 432, 178);
    // The patterns: 16 of the jacket and 14 of the sleeves for each colour, pattern 6 (all over)
    // in a run of its own, and patterns 11 and 12 of the sleeves the pictures of 9 and 10.
    const std::uint32_t p2 = horsePattern2(horse);
    if (p2 == 6) add(w::WinnerAllOverPatterns + horseColour4(horse), 432, 166);
    else if (p2 != 0) add(w::WinnerJacketPatterns + horseColour4(horse) * 16 + (p2 < 7 ? p2 - 1 : p2 - 2), 448, 166);
    const std::uint32_t p1 = horsePattern1(horse);
    if (p1 != 0 && p1 != 6) {
        add(w::WinnerSleevePatterns + horseColour3(horse) * 14 + (p1 < 7 ? p1 - 1 : p1 <= 10 ? p1 - 2 : p1 - 4), 432,
            178);
    }
    if (badge) add(w::WinnerGradeOneBadge, 188, 164);
    return n;
}

void showWinnerScene() {
    const LastRaceResult& result = lastRaceResult();
    const std::uint32_t runner = result.resultRunnerAtPlace(0);
    const std::uint32_t horse = result.resultHorseAtPlaceOf(0);
    if (!isPlayersHorse(horse)) return;
    const RaceId race = result.resultRaceId();
    const RaceKey key = result.resultRaceKey();
    const std::uint32_t jockey = resultWinnerJockey();
    const std::uint32_t trainer = horseTrainer(horse);
    const std::uint32_t abroad = resultRaceIsOverseas();
    const std::uint32_t local = resultRaceIsLocal();
    const WinnerSceneLook look = winnerSceneLook(race, abroad, local, result.resultRaceKind());
    char line[96];
    std::snprintf(line, sizeof line, "winner scene kind %u music %d badge %d", static_cast<unsigned>(look.kind), static_cast<int>(look.music), look.badge ? 1 : 0);
    winnerLogLine(line);

    waitRelease(mainWindowHandle());
    startMusic(look.music, 1, 0);
    TextCanvas& canvas = MainCanvas;
    beginDraw(canvas);
    mainWindowGroup.drawGroupPicture(look.talkBackground, 0, 0, kRasterCopy, canvas);
    endDraw(canvas);
    setMessageHorse(horse, 0);
    setMessageJockey(jockey, 0);
    setMessageTrainer(trainer, 0);
    setMessageRace(race, 0);
    if (abroad != 0 || local != 0) sayAwayWinTalks(race, key, horse, jockey, trainer, abroad);
    else sayHomeWinTalks(race, horse, jockey, trainer, runner);

    const char* name = horseName(horse);
    const Rect plateRect = namePlateRect(name);
    // The plate is drawn on its own black ground and read back; the portrait's backdrop then
    // covers the whole client area, so nothing of the talk's picture is left to clear first.
    beginDraw(canvas);
    const Colour* plate = drawNamePlate(canvas, name, plateRect.w);
    mainWindowGroup.drawGroupPicture(look.portraitBackground, 0, 0, kRasterCopy, canvas);
    PortraitLayer layers[kMaxPortraitLayers];
    const std::uint32_t count = winnerPortraitLayers(horse, resultRunnerBracket(runner), look.badge, layers);
    for (std::uint32_t i = 0; i < count; ++i) {
        raceWindowGroup.drawGroupPicture(layers[i].key, layers[i].x, layers[i].y, kRasterTransparent, canvas);
    }
    drawRaceName(canvas, race);
    drawCredits(canvas, horse, jockey, trainer);
    endDraw(canvas);
    std::snprintf(line, sizeof line, "winner plate x %d width %d", plateRect.x, plateRect.w);
    winnerLogLine(line);
    raiseNamePlate(canvas, plate, plateRect);
    waitForClick(mainWindowHandle());
    stopMusic();
}

}  // namespace qv
