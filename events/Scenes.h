// What the event scenes share: the main window they talk on, the secretary's face, and a
// buffer for a line of names.
#pragma once

#include <cstdint>

#include "engine/Format.h"
#include "engine/NumberedId.h"
#include "platform/Platform.h"
#include "programme/world/RaceKey.h"
#include "ui/views/GameMessageReader.h"

namespace qv {

plat::WindowHandle sceneWindow();
// False in a run without a window (the world's own tests and long checks): nobody could follow
// a scene or answer its questions, so each event changes the world as it does with a window
// for a player who declines its questions, and shows nothing.
bool canShowScenes();
FaceKey secretaryFace();
// The secretary says the message in a window of its own and the click is awaited.
void showSecretaryMessage(MessageNumber message);
// Prints into the open window, cleared first, and waits for the click.
void printSceneMessage(MessageNumber message);
// Opens the game's window with the secretary's face when it is not open; true when it opened.
bool openSecretaryWindow();

// The week that is starting (or, at the month end, ending) is (month, week).
bool isWeek(std::uint32_t month, std::uint32_t week);
// The race of the key (any year field) was run in the week before this one.
bool ranLastWeek(RaceKey key);

// A conversation's music (6) while the object lives; the music that played before comes back
// at its end.
class SceneMusic {
public:
    SceneMusic();
    ~SceneMusic();
    SceneMusic(const SceneMusic&) = delete;
    SceneMusic& operator=(const SceneMusic&) = delete;

private:
    std::uint32_t saved_;
};

// A line of names for a list or a panel, in one buffer that the next call reuses.
char* sceneText();

}  // namespace qv
