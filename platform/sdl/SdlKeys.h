// SDL keys to the game's virtual-key codes and back.
#pragma once

#include <SDL.h>

#include "platform/WindowSystem.h"

namespace plat {

// The virtual key of an SDL key (0: a key the game has no code for). The keypad gives
// digits with Num Lock on and the movement keys with it off, as it always did.
int virtualKeyOf(const SDL_Keysym& key);
KeyModifiers modifiersOf(Uint16 mod);
// For "is this key held": the scancode of a virtual key (SDL_SCANCODE_UNKNOWN: none).
SDL_Scancode scancodeOfVirtualKey(int virtualKey);

}  // namespace plat
