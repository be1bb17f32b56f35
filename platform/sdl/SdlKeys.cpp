// SDL keys to the game's virtual-key codes.
#include "SdlKeys.h"

namespace plat {

// Translates key events between SDL's numbering and Windows-style virtual-key codes, in both
// directions, without keeping any state. Going in, a key is matched by the character its layout
// gives, then by its place on the board, then by a table of named keys, and the first match wins.
// Going back, a code yields one scancode, so keys that share a code on the way in cannot be told
// apart.
int virtualKeyOf(const SDL_Keysym& key) {
    const SDL_Keycode sym = key.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + static_cast<int>(sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + static_cast<int>(sym - SDLK_0);
    // Layouts without Latin letters still give the letter of the key's place.
    if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
        return 'A' + static_cast<int>(key.scancode - SDL_SCANCODE_A);
    // A French layout gives '&' on the first key of the digit row, so the keycode test misses it,
    // but its scancode still yields '1'.
    if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9)
        return '1' + static_cast<int>(key.scancode - SDL_SCANCODE_1);
    // SDL numbers the 0 key after 9, so it falls outside the range above and needs its own test.
    if (key.scancode == SDL_SCANCODE_0) return '0';
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return VK_F1 + static_cast<int>(sym - SDLK_F1);

    const bool numLock = (key.mod & KMOD_NUM) != 0;
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) {
        if (numLock) return VK_NUMPAD0 + 1 + static_cast<int>(sym - SDLK_KP_1);
        // Indexed from keypad 1, so the order must follow the keypad digits: keypad 7 is index 6,
        // VK_HOME.
        static constexpr int kNavigation[] = {VK_END, VK_DOWN, VK_NEXT, VK_LEFT, 0x0C,
                                              VK_RIGHT, VK_HOME, VK_UP, VK_PRIOR};
        return kNavigation[sym - SDLK_KP_1];
    }
    switch (sym) {
        case SDLK_KP_0: return numLock ? VK_NUMPAD0 : VK_INSERT;
        case SDLK_KP_PERIOD: return numLock ? VK_DECIMAL : VK_DELETE;
        case SDLK_KP_ENTER: return VK_RETURN;
        case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
        case SDLK_KP_PLUS: return VK_ADD;
        case SDLK_KP_MINUS: return VK_SUBTRACT;
        case SDLK_KP_DIVIDE: return VK_DIVIDE;
        case SDLK_RETURN: return VK_RETURN;
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_TAB: return VK_TAB;
        case SDLK_SPACE: return VK_SPACE;
        case SDLK_PAGEUP: return VK_PRIOR;
        case SDLK_PAGEDOWN: return VK_NEXT;
        case SDLK_HOME: return VK_HOME;
        case SDLK_END: return VK_END;
        case SDLK_INSERT: return VK_INSERT;
        case SDLK_DELETE: return VK_DELETE;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_UP: return VK_UP;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_PAUSE: return VK_PAUSE;
        // Left and right keys fold into one code here, so a caller can't tell the sides apart.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return VK_CONTROL;
        case SDLK_LALT:
        case SDLK_RALT: return VK_MENU;
        case SDLK_SEMICOLON: return 0xBA;
        case SDLK_EQUALS: return 0xBB;
        case SDLK_COMMA: return 0xBC;
        case SDLK_MINUS: return 0xBD;
        case SDLK_PERIOD: return 0xBE;
        case SDLK_SLASH: return 0xBF;
        case SDLK_BACKQUOTE: return 0xC0;
        case SDLK_LEFTBRACKET: return 0xDB;
        case SDLK_BACKSLASH: return 0xDC;
        case SDLK_RIGHTBRACKET: return 0xDD;
        case SDLK_QUOTE: return 0xDE;
        default: return 0;
    }
}

// Each SDL mask covers the left and right key, so either one sets the flag. Caps Lock reports the
// lock's state, not whether its key is down.
KeyModifiers modifiersOf(Uint16 mod) {
    KeyModifiers m;
    m.shift = (mod & KMOD_SHIFT) != 0;
    m.ctrl = (mod & KMOD_CTRL) != 0;
    m.alt = (mod & KMOD_ALT) != 0;
    m.capsLock = (mod & KMOD_CAPS) != 0;
    return m;
}

SDL_Scancode scancodeOfVirtualKey(int vk) {
    // Letters and digits go through the current layout: on a French one, 'A' gives the scancode of
    // the place where a US board has Q.
    if (vk >= 'A' && vk <= 'Z') return SDL_GetScancodeFromKey(SDLK_a + (vk - 'A'));
    if (vk >= '0' && vk <= '9') return SDL_GetScancodeFromKey(SDLK_0 + (vk - '0'));
    if (vk >= VK_F1 && vk <= VK_F12) return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (vk - VK_F1));
    // Keypad 0 follows 9 in SDL's scancodes, so only 1 to 9 can be computed: VK_NUMPAD0 + 7 gives
    // offset 6, keypad 7.
    if (vk >= VK_NUMPAD0 + 1 && vk <= VK_NUMPAD0 + 9)
        return static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + (vk - VK_NUMPAD0 - 1));
    switch (vk) {
        case VK_NUMPAD0: return SDL_SCANCODE_KP_0;
        // The main Enter key is the one returned, although keypad Enter produces VK_RETURN too.
        case VK_RETURN: return SDL_SCANCODE_RETURN;
        case VK_ESCAPE: return SDL_SCANCODE_ESCAPE;
        case VK_BACK: return SDL_SCANCODE_BACKSPACE;
        case VK_TAB: return SDL_SCANCODE_TAB;
        case VK_SPACE: return SDL_SCANCODE_SPACE;
        case VK_PRIOR: return SDL_SCANCODE_PAGEUP;
        case VK_NEXT: return SDL_SCANCODE_PAGEDOWN;
        case VK_HOME: return SDL_SCANCODE_HOME;
        case VK_END: return SDL_SCANCODE_END;
        case VK_INSERT: return SDL_SCANCODE_INSERT;
        case VK_DELETE: return SDL_SCANCODE_DELETE;
        case VK_LEFT: return SDL_SCANCODE_LEFT;
        case VK_RIGHT: return SDL_SCANCODE_RIGHT;
        case VK_UP: return SDL_SCANCODE_UP;
        case VK_DOWN: return SDL_SCANCODE_DOWN;
        case VK_PAUSE: return SDL_SCANCODE_PAUSE;
        default: return SDL_SCANCODE_UNKNOWN;
    }
}

}  // namespace plat
