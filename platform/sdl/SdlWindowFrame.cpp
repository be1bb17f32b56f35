#include "SdlWindowFrame.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(QV_HAVE_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#define QV_FRAME_ON_X11 1
#endif

namespace plat {
namespace {

#if defined(QV_FRAME_ON_X11)

// The Motif window manager hints, which most window managers read for the functions and the
// parts of a window's frame: five longs, the first saying which of the next two are given.
constexpr long kMotifFunctionsGiven = 1L << 0;
constexpr long kMotifDecorationsGiven = 1L << 1;
constexpr long kMotifMove = 1L << 2;
constexpr long kMotifMinimise = 1L << 3;
constexpr long kMotifClose = 1L << 5;
constexpr long kMotifBorder = 1L << 1;
constexpr long kMotifTitle = 1L << 3;
constexpr long kMotifMenu = 1L << 4;
constexpr long kMotifMinimiseBox = 1L << 5;

bool x11WindowOf(SDL_Window* window, Display*& display, Window& xwindow) {
    if (window == nullptr) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return display != nullptr && xwindow != 0;
}

int ignoreXError(Display*, XErrorEvent*) { return 0; }

// The name the running window manager gives itself, empty when it gives none. Its check window
// may be gone (a window manager that ended): the error that asking it raises is ignored.
std::string windowManagerName(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XSync(display, False);
    const auto previous = XSetErrorHandler(ignoreXError);
    std::string result;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && type == XA_WINDOW && format == 32 && count == 1) {
        const Window manager = *reinterpret_cast<Window*>(data);
        XFree(data);
        data = nullptr;
        if (XGetWindowProperty(display, manager, name, 0, 64, False, utf8, &type, &format, &count, &after, &data) ==
                Success &&
            data != nullptr && format == 8) {
            result.assign(reinterpret_cast<const char*>(data), count);
        }
    }
    if (data != nullptr) XFree(data);
    XSync(display, False);
    XSetErrorHandler(previous);
    return result;
}

void setWindowType(Display* display, Window xwindow, const char* typeName) {
    const Atom property = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    Atom type = XInternAtom(display, typeName, False);
    XChangeProperty(display, xwindow, property, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&type),
                    1);
}

#endif

}  // namespace

void frameNativeWindow(SDL_Window* window, SDL_Window* owner, bool minimiseBox) {
#if defined(QV_FRAME_ON_X11)
    Display* display = nullptr;
    Window xwindow = 0;
    if (!x11WindowOf(window, display, xwindow)) return;
    long motif[5] = {kMotifFunctionsGiven | kMotifDecorationsGiven, kMotifMove | kMotifClose,
                     kMotifBorder | kMotifTitle | kMotifMenu, 0, 0};
    if (minimiseBox) {
        motif[1] |= kMotifMinimise;
        motif[2] |= kMotifMinimiseBox;
    }
    const Atom motifHints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, xwindow, motifHints, motifHints, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(motif), 5);
    Display* ownerDisplay = nullptr;
    Window ownerWindow = 0;
    if (x11WindowOf(owner, ownerDisplay, ownerWindow)) {
        // Kept in front of its owner, and, modeless, not modal for it (SDL_SetWindowModalFor
        // would say modal too in newer SDL).
        XSetTransientForHint(display, xwindow, ownerWindow);
        // A persistent window the player works in beside the main window: a utility window.
        // Openbox draws the minimise box on every window but a toolbar and a menu, whatever the
        // Motif hints say, and treats a toolbar as it treats a utility window otherwise.
        setWindowType(
            display, xwindow,
            windowManagerName(display) == "Openbox" ? "_NET_WM_WINDOW_TYPE_TOOLBAR" : "_NET_WM_WINDOW_TYPE_UTILITY");
    }
    XFlush(display);
#else
    (void)window;
    (void)owner;
    (void)minimiseBox;
#endif
}

void showPopupWindow(SDL_Window* window) {
#if defined(QV_FRAME_ON_X11)
    Display* display = nullptr;
    Window xwindow = 0;
    if (x11WindowOf(window, display, xwindow)) {
        XMapRaised(display, xwindow);
        XFlush(display);
        return;
    }
#endif
    if (window != nullptr) SDL_ShowWindow(window);
}

void hidePopupWindow(SDL_Window* window) {
#if defined(QV_FRAME_ON_X11)
    Display* display = nullptr;
    Window xwindow = 0;
    if (x11WindowOf(window, display, xwindow)) {
        XUnmapWindow(display, xwindow);
        XFlush(display);
        return;
    }
#endif
    if (window != nullptr) SDL_HideWindow(window);
}

}  // namespace plat
