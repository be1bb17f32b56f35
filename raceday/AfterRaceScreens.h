// The screens and talks after a race, as the race run and the race books call them: the
// winner scene and the jockeys' comments after the result board, then the result report, the
// payouts and the plan talks once the race is booked. The race day's own header.
#pragma once

#include <cstdint>

#include "PictureIds.h"
#include "engine/Geometry.h"
#include "engine/GroupPictureFile.h"
#include "engine/SoundManager.h"
#include "programme/world/RaceKey.h"

namespace qv {

struct BookOutcome;

// The secretary's report on the race (runners, records, the breeder's thanks) over the list
// of the finish order; nothing for a race abroad or at a local track.
void showResultReport();
// Where the result list of the last race stands on the screen.
Rect resultListRect();

// The payouts of the player's tickets; nothing without tickets.
void showPayouts();

// The scene after the player's horse won a race at the racecourse he attends.
void showWinnerScene();
// The pictures and music of the scene by the race's kind.
struct WinnerSceneLook {
    std::uint32_t kind = 0;
    MainWindowKey talkBackground = pic::mainwin::RacecourseBackdrop;
    MainWindowKey portraitBackground = pic::mainwin::WinnerBackdrop;
    MusicNumber music = 9;
    bool badge = false;
};
WinnerSceneLook winnerSceneLook(RaceId race, std::uint32_t abroad, std::uint32_t local, std::uint32_t area);
// The horse's name plate: its width and where it slides into place.
Rect namePlateRect(const char* name);
// The layers of the winner's portrait in drawing order (RCWINGRP keys and places).
struct PortraitLayer {
    RaceWindowKey key;
    int x, y;
};
std::uint32_t winnerPortraitLayers(std::uint32_t horse, std::uint32_t bracket, bool badge, PortraitLayer* out);
inline constexpr std::uint32_t kMaxPortraitLayers = 20;

// The jockeys' comments on the player's beaten runners.
void showRunnerComments();

// The talks about the plan after the race, as the books deliver their outcome.
void showAfterRacePlanTalks(const BookOutcome& outcome);

}  // namespace qv
