// How the window manager frames a window of the game. SDL makes every window a plain top-level
// window with every button of the caption; the game's windows have a caption with a close box
// and, the main window only, a minimise box, and a window with an owner lies in front of it.
#pragma once

struct SDL_Window;

namespace plat {

// Asks for the window's frame before it is first shown: owner is the SDL window of its owner
// (null for none). On X11 the window manager reads it from the window's properties; elsewhere
// nothing is asked beyond what SDL's own flags say.
void frameNativeWindow(SDL_Window* window, SDL_Window* owner, bool minimiseBox);

// A window made with SDL_WINDOW_POPUP_MENU (the menu's drop-down or a system box, which on X11 no
// window manager frames or stacks) shown above every other window, or raised there again when it
// is shown, and hidden. The keyboard stays where it is: on X11 the server maps the window itself,
// as SDL gives every window it shows the keyboard's focus while no window manager runs, which
// would take it from the window whose menu is open. Elsewhere SDL shows and hides it.
void showPopupWindow(SDL_Window* window);
void hidePopupWindow(SDL_Window* window);

}  // namespace plat
