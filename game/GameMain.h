// The game's main routine: the start-up, the title menu that leads to a new game, a saved
// game or versus mode and back, and the shutdown when the player quits. The registration of
// the game's entry points and hooks with the engine, registerGame, is in game/Services.h.
#pragma once

#include <array>

namespace qv {

// What the title menu's choice list gives; -1 when it ended without a choice.
enum TitleMenuChoice : int {
    kTitleNewGame = 0,   // 最初から
    kTitleContinue = 1,  // 続きから
    kTitleVersus = 2,    // 対戦レース
    kTitleQuit = 3,      // 終了
    kTitleNoChoice = -1,
};

// The four texts of the title menu, in the order of TitleMenuChoice.
const std::array<const char*, 4>& titleMenuTexts();

// Runs the start-up, the title menu and the shutdown; never returns.
void gameMain();
// Returns when the player picks 終了.
void titleMenuLoop();
// 1 when a save slot was chosen, confirmed and loaded, else 0.
int continueGame();
// Ends the program in order with exit code 1; never returns.
void shutdownGame();

}  // namespace qv
