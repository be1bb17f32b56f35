/*
 * Gives the event scenes their window, secretary messages, calendar tests and conversation music.
 * The main window handle doubles as the switch for showing anything at all.
 */
#include "events/Scenes.h"

#include "engine/Application.h"
#include "engine/SoundManager.h"
#include "game/world/GameState.h"
#include "programme/world/RaceKey.h"
#include "ui/MessageWindow.h"
#include "world/PlayerRecord.h"

namespace qv {

plat::WindowHandle sceneWindow() { return mainWindowHandle(); }
bool canShowScenes() { return sceneWindow() != 0; }
FaceKey secretaryFace() { return currentSecretaryPortrait(); }

void showSecretaryMessage(MessageNumber message) {
    if (canShowScenes()) showMessageOnce(secretaryFace(), messageText(message).c_str(), sceneWindow());
}

void printSceneMessage(MessageNumber message) {
    printMessage(messageText(message).c_str(), ClearFirst::Yes, WaitClick::Yes);
}

bool openSecretaryWindow() {
    if (gameMessageWindow().isMessageWindowOpen()) return false;
    openMessageWindow(secretaryFace(), nullptr, sceneWindow());
    return true;
}

bool isWeek(std::uint32_t month, std::uint32_t week) { return currentMonth() == month && currentWeek() == week; }

// A race run one week ago comes round again in 47 weeks, one short of a 48-week year.
bool ranLastWeek(RaceKey race) { return isValidRaceKey(race) && weeksUntilRaceKey(race) == 47; }

// The current track is saved in the initialiser, before playMusic replaces it.
SceneMusic::SceneMusic() : saved_(currentMusic()) { playMusic(6); }
SceneMusic::~SceneMusic() { playMusic(saved_); }

char* sceneText() {
    static char text[512];
    return text;
}

}  // namespace qv
