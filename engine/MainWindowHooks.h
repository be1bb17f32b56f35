// What the main window's procedure hands to the parts of the game that live above the
// engine: the text entry field (keys, characters, caret, composition window) and the game's
// main routine with its shutdown. Each part registers itself; nothing registered means
// nothing to do (no field is active, for instance).
#pragma once

namespace qv {

struct TextEntryHooks {
    void (*measureFont)() = nullptr;             // the window was created
    void (*resetCompositionWindow)() = nullptr;  // composition window back to its default place
    bool (*isTextEntryActive)() = nullptr;
    void (*placeCaret)() = nullptr;
    void (*destroyCaret)() = nullptr;            // hidden and destroyed
    void (*onKey)(int virtualKey) = nullptr;
    void (*onChar)(int character) = nullptr;
};

void setTextEntryHooks(const TextEntryHooks& hooks);

struct GameEntryPoints {
    void (*gameMain)() = nullptr;      // the game's main routine; ends the process itself
    void (*shutdownGame)() = nullptr;  // orderly shutdown after a confirmed quit
};

void setGameEntryPoints(const GameEntryPoints& entries);
const GameEntryPoints& gameEntryPoints();

}  // namespace qv
