#include "events/Scenes.h"

#include "engine/Application.h"
#include "ui/MessageWindow.h"
#include "world/PlayerRecord.h"

namespace qv {

plat::WindowHandle sceneWindow() { return mainWindowHandle(); }
bool canShowScenes() { return sceneWindow() != 0; }
std::uint32_t secretaryFace() { return currentSecretaryPortrait(); }

void showSecretaryMessage(std::uint32_t message) {
    if (canShowScenes()) showMessageOnce(secretaryFace(), messageText(message), sceneWindow());
}

void printSceneMessage(std::uint32_t message) { printMessage(messageText(message), 1, 1); }

bool openSecretaryWindow() {
    if (gameMessageWindow().isMessageWindowOpen()) return false;
    openMessageWindow(secretaryFace(), nullptr, sceneWindow());
    return true;
}

char* sceneText() {
    static char text[512];
    return text;
}

}  // namespace qv
