#include "race/RaceTitleCard.h"

#include <cstring>

#include "engine/Application.h"
#include "engine/Fonts.h"
#include "engine/Format.h"
#include "engine/GroupPictureFile.h"
#include "engine/Screen.h"
#include "engine/SoundManager.h"
#include "platform/SjisLiteral.h"
#include "programme/RaceData.h"
#include "race/RaceViewer.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerTable.h"
#include "world/EnumerationNames.h"

namespace qv {

using namespace plat::literals;

namespace {

std::uint32_t cardStart = 0;

int sceneKindOfCard() {
    const std::uint32_t race = currentRaceId();
    const std::uint32_t track = currentRaceTrack();
    RaceConditions* c = runnerRaceObject();
    if (isProgrammeRace() && c != nullptr) {
        if (c->raceIsLocalTrack() != 0 && isAlternateSceneRace(race)) return 1;
        if (race == 175) return 3;
        if (c->raceIsOverseas() != 0) return 4;
        return 0;
    }
    if (isAlternateSceneRace(race)) return 1;
    if (race == 175 || track == 46) return 3;
    if (track >= 47) return 0;
    if (track >= 28) return 4;
    if (track < 10) return 0;
    return 2;
}

}  // namespace

// The outline at the eight neighbours, then the face.
void printOutlined(RaceViewer& canvas, int x, int y, const char* text) {
    static constexpr int kAround[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    canvas.setTextColour(4, 0x0421, 0);
    for (const auto& d : kAround) canvas.printText(x + d[0], y + d[1], text, 0xFFFF);
    canvas.setTextColour(4, 0x7FFF, 0);
    canvas.printText(x, y, text, 0xFFFF);
}

std::int32_t chooseRaceMusic() {
    const std::uint32_t race = currentRaceId();
    const std::uint32_t track = currentRaceTrack();
    RaceConditions* c = runnerRaceObject();
    if (isProgrammeRace() && c != nullptr) {
        const std::int32_t notG1 = c->currentRaceIsG1() != 0 ? 0 : 1;
        if (c->raceIsOverseas() != 0) {
            if (race == 175) return 27;
            if (race == 61) return 26;
            return 22 + notG1;
        }
        if (c->raceIsLocalTrack() != 0) return (track == 49 ? 30 : 28) + notG1;
        if (notG1 == 0) return 14;
        if (c->raceIsG2() != 0) return track == 1 || track == 3 ? 17 : 16;
        return c->raceIsGraded() != 0 ? 18 : 19;
    }
    switch (race) {
        case 61: return 26;
        case 105:
        case 131: return 22;
        case 175: return 27;
        case 280:
        case 296:
        case 314:
        case 433:
        case 434:
        case 435:
        case 436:
        case 437:
        case 1539: return 20;
        case 761:
        case 876:
        case 1000:
        case 1224:
        case 1242:
        case 1263: return 15;
        case 774:
        case 890:
        case 905:
        case 919:
        case 1280:
        case 1341:
        case 1357: return 14;
        case 1489: return 30;
        case 1500: return 28;
        default: break;
    }
    if (track == 0 || track == 1 || track == 3 || track == 8) return 15;
    if (track <= 9) return 14;
    if (track <= 27) return 20;
    if (track <= 40) return 22;
    if (track <= 45) return 24;
    if (track == 46) return 27;
    if (track == 49) return 30;
    return 28;
}

void drawRaceTitleCard() {
    RaceViewer& canvas = raceViewer();
    static constexpr GroupPictureKey kBackgrounds[5] = {104, 105, 102, 106, 103};
    beginDraw(canvas);
    canvas.fillRect(0, 0, 800, 512, 0, kRasterCopy, 0);
    mainWindowGroup.drawGroupPicture(kBackgrounds[sceneKindOfCard()], 0, 0, kRasterCopy, canvas);
    RaceConditions* c = runnerRaceObject();
    const char* name = c != nullptr ? c->raceTitle() : "";
    const std::int32_t bytes = static_cast<std::int32_t>(std::strlen(name));
    struct Size {
        int font, height;
    };
    const Size size = bytes <= 19 ? Size{12, 88} : bytes <= 23 ? Size{11, 72} : bytes <= 31 ? Size{7, 56} : Size{4, 40};
    // A byte is half the font's height wide.
    const int textW = fontTableEntry(size.font).height / 2 * bytes;
    const int textH = size.height - 8;
    const int x = (792 - textW) / 2;
    const int y = 176 - textH / 2;
    canvas.fillRect(x - 4, y - 4, textW + 8, size.height, 0, kRasterCopy, 0);
    selectFont(size.font);
    printOutlined(canvas, x, y, name);
    restoreFont();
    char line[128];
    const std::uint32_t number = currentRaceNumber();
    const bool away = c != nullptr && (c->raceIsOverseas() != 0 || c->raceIsLocalTrack() != 0);
    if (number > 6 || away) {
        formatString(line, sizeof line, "%s競馬場"_sj.c_str(), raceTrackName());
    } else {
        formatString(line, sizeof line, "%s競馬場 第%wＲ"_sj.c_str(), raceTrackName(), number + 1);
    }
    selectFont(4);
    printOutlined(canvas, (800 - fontTableEntry(4).height / 2 * static_cast<int>(std::strlen(line))) / 2, y - 4 - 64,
                  line);
    if (isProgrammeRace()) {
        formatString(line, sizeof line, "%s %s%dm:%s", raceGradeNameOf(currentRaceId()),
                     surfaceName(currentRaceSurface()), currentRaceDistance(), goingName(currentRaceGoing()));
    } else {
        formatString(line, sizeof line, "%s%dm:%s", surfaceName(currentRaceSurface()), currentRaceDistance(),
                     goingName(currentRaceGoing()));
    }
    printOutlined(canvas, (800 - fontTableEntry(4).height / 2 * static_cast<int>(std::strlen(line))) / 2,
                  y - 4 + size.height + 32, line);
    restoreFont();
    endDraw(canvas);
    startMusic(chooseRaceMusic(), 0, 0);
    cardStart = currentTickCount();
}

void waitRaceTitleCard() {
    for (;;) {
        pumpOneMessage();
        Screen* screen = screenOfWindow(mainWindowHandle());
        if (screen != nullptr && (screen->isLeftButtonDown() != 0 || screen->isRightButtonDown() != 0)) break;
        if (isMusicPlaying() == 0 && currentTickCount() - cardStart >= 2000) break;
    }
    stopMusic();
}

}  // namespace qv
