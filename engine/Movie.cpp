#include "engine/Movie.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/MainWindowInput.h"
#include "engine/Screen.h"
#include "engine/SoundManager.h"
#include "engine/Surface.h"
#include "platform/Audio.h"
#include "platform/Messages.h"
#include "platform/SjisLiteral.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr int kOpenAttempts = 5;

struct Player {
    AviMovie movie;
    std::string name;                 // for the log
    // The owner's client area, bottom-up, as presented: made for a movie that does not fill
    // the area exactly (one that does is presented straight from its own picture). Only the
    // movie's area of it is ever written and presented, so it is not cleared first.
    std::unique_ptr<std::uint16_t[]> canvas;
    int canvasWidth = 0;
    int canvasHeight = 0;
    std::uint32_t startTick = 0;
    int shownFrame = -1;
    // Where the frame shown last went, and the count of the Surfaces' blits then: while both
    // stay, the window still shows that frame and the next needs only the rows it changed.
    int shownLeft = 0, shownTop = 0;
    std::uint64_t blitsThen = 0;
    bool endPosted = false;
};

MovieState gState;
Player gPlayer;
std::uint16_t gNextDevice = 1;

void logLine(const std::string& line) {
    if (plat::hasBackend()) plat::backend().log(line);
}

// The file of a movie: a name of the game ("OP.AVI", in the program folder), or a path of
// this system (a file on the game disc), which the game's names never look like.
std::unique_ptr<AviSource> openMovieFile(const char* path) {
    if (path == nullptr || path[0] == '\0') return nullptr;
    const std::string name = path;
    return fileAviSource(name, name.find('/') == std::string::npos);
}

void repaintOwner(plat::WindowHandle window) {
    if (Screen* screen = plat::hasBackend() ? screenOfWindow(window) : nullptr) screen->screenPaint();
}

// Puts the frame due now into the movie's area of the owner's client area; whole, or only
// the rows that differ from the frame shown last when the window still shows that.
void presentFrame(int index, bool whole) {
    Player& p = gPlayer;
    if (!gState.open || !gState.visible || !plat::hasBackend() || p.canvasWidth <= 0 || p.canvasHeight <= 0) return;
    AviRows changed;
    const std::uint16_t* picture = p.movie.framePicture(index, &changed);
    if (picture == nullptr) return;
    const int w = p.movie.width;
    const int h = p.movie.height;
    const plat::PixelRect area{gState.left, gState.top, w, h};
    if (p.movie.rowsBottomUp() && gState.left == 0 && gState.top == 0 && w == p.canvasWidth && h == p.canvasHeight) {
        // The movie fills the client area, its rows bottom-up as presenting takes them.
        const bool stillShown = !whole && p.shownFrame >= 0 && p.shownLeft == gState.left && p.shownTop == gState.top &&
                                p.blitsThen == surfaceBlitCount();
        if (!stillShown) changed = AviRows{0, h};
        if (changed.end > changed.first) {
            plat::backend().presentPixels(gState.owner, picture, w, h,
                                          plat::PixelRect{0, h - changed.end, w, changed.end - changed.first});
        }
        p.shownFrame = index;
        p.shownLeft = gState.left;
        p.shownTop = gState.top;
        p.blitsThen = surfaceBlitCount();
        return;
    }
    if (p.canvas == nullptr) {
        p.canvas = std::make_unique_for_overwrite<std::uint16_t[]>(static_cast<std::size_t>(p.canvasWidth) *
                                                                   static_cast<std::size_t>(p.canvasHeight));
    }
    // The part of each row inside the client area.
    const int x0 = std::max(0, -gState.left);
    const int x1 = std::min(w, p.canvasWidth - gState.left);
    for (int y = 0; y < h && x0 < x1; ++y) {
        const int cy = gState.top + y;
        if (cy < 0 || cy >= p.canvasHeight) continue;
        std::uint16_t* row = p.canvas.get() + static_cast<std::size_t>(p.canvasHeight - 1 - cy) *
                                                  static_cast<std::size_t>(p.canvasWidth);
        const int stored = p.movie.rowsBottomUp() ? h - 1 - y : y;
        std::memcpy(row + gState.left + x0, picture + static_cast<std::size_t>(stored) * static_cast<std::size_t>(w) + x0,
                    static_cast<std::size_t>(x1 - x0) * sizeof(std::uint16_t));
    }
    plat::backend().presentPixels(gState.owner, p.canvas.get(), p.canvasWidth, p.canvasHeight, area);
    p.shownFrame = index;
    p.shownLeft = gState.left;
    p.shownTop = gState.top;
    p.blitsThen = surfaceBlitCount();
}

// One message of the movie's wait, seen by the click hook while a movie is open.
void pumpMovieMessage() {
    if (!plat::hasBackend()) return;
    plat::Message message;
    if (!plat::backend().peekMessage(message)) return;
    if (gState.hookInstalled) movieClickHook(message);
    plat::dispatchMessage(message);
}

bool movieKeyTaken() {
    pumpMovieMessage();
    Screen* screen = plat::hasBackend() ? screenOfWindow(mainWindowHandle()) : nullptr;
    std::int16_t code = 0;
    return screen != nullptr && screen->keyQueue().pop(code) != 0;
}

bool movieButtonDown() {
    pumpMovieMessage();
    Screen* screen = plat::hasBackend() ? screenOfWindow(mainWindowHandle()) : nullptr;
    if (screen == nullptr) return false;
    const MouseButtons buttons = screen->takeRecordedButtons();
    return buttons.left != 0 || buttons.right != 0;
}

}  // namespace

MovieState& movieState() { return gState; }
const AviMovie& openedMovie() { return gPlayer.movie; }

int canPlayMovies() { return plat::hasBackend() ? 1 : 0; }

int playMovieIfEnabled(int movie, int loop, int skippable) {
    const SoundManager& m = soundManager();
    if (m.movieOn == 0 || m.noMovie != 0) return 0;
    return playMovie(movie, loop, skippable);
}

int playMovie(int movie, int loop, int skippable) {
    terminateEffectPlayer();
    canPlayMovies();
    const char* name = movieFileName(movie);
    int result = 0;
    if (name != nullptr) {
        result = playMovieLoop(name, loop, skippable, 0);
        if (result == 0) {
            // Then from the game disc; without an open disc there is no place to look.
            const int disc = soundManager().disc;
            const std::string folder = plat::hasBackend() && disc >= 0 ? plat::backend().cdAudioFolder(disc) : std::string();
            const std::string onDisc = plat::discFilePath(folder, name);
            result = playMovieLoop(onDisc.c_str(), loop, skippable, 0);
        }
    }
    if (result == 0 && plat::hasBackend()) {
        plat::backend().messageBox(mainWindowHandle(), "動画ファイルが開けません"_sj.c_str(), "", plat::BoxButtons::Ok,
                                   plat::BoxIcon::Warning);
    }
    initEffectPlayer();
    return result;
}

int playMovieLoop(const char* path, int loop, int skippable, int pauseTenths) {
    const plat::WindowHandle main = mainWindowHandle();
    if (openMovie(main, path) == 0) return 0;
    gState.skip = 0;
    gState.skippable = skippable;
    bool ended = false;
    do {
        startMoviePlay(main);
        while (gState.playing != 0) {
            advanceMovie();
            const bool key = movieKeyTaken();
            const bool button = movieButtonDown();
            if ((key || button || gState.skip != 0) && skippable != 0) {
                ended = true;
                logLine("movie skipped");
                break;
            }
        }
        if (!ended && loop != 0 && waitMainInputOrTenths(pauseTenths) != 0 && skippable != 0) ended = true;
    } while (!ended && loop != 0);
    closeMovie(main);
    return 1;
}

int openMovie(plat::WindowHandle window, const char* path) {
    if (gState.open != 0) closeMovie(window);
    bool read = false;
    std::string problem;
    for (int attempt = 0; attempt < kOpenAttempts && !read; ++attempt) {
        std::unique_ptr<AviSource> source = openMovieFile(path);
        read = source != nullptr && openAvi(std::move(source), gPlayer.movie, &problem);
    }
    if (!read) {
        gState.open = 0;
        if (!problem.empty()) logLine(std::string("movie ") + path + " refused: " + problem);
        return 0;
    }
    Player& p = gPlayer;
    const std::string full = path;
    p.name = full.substr(full.find_last_of('/') + 1);
    const Screen* screen = plat::hasBackend() ? screenOfWindow(window) : nullptr;
    p.canvasWidth = screen != nullptr ? screen->clientWidth() : 0;
    p.canvasHeight = screen != nullptr ? screen->clientHeight() : 0;
    p.canvas = nullptr;
    p.shownFrame = -1;
    p.endPosted = false;
    gState.deviceId = gNextDevice++;
    if (gNextDevice == 0) gNextDevice = 1;
    gState.owner = window;
    gState.open = 1;
    gState.visible = 0;  // shown when play starts
    logLine("movie open " + p.name + " " + std::to_string(p.movie.width) + "x" + std::to_string(p.movie.height) + " " +
            std::to_string(p.movie.frameCount()) + " frames " + std::to_string(p.movie.lengthMs()) + " ms");
    repaintOwner(window);
    gState.hookInstalled = 1;
    return 1;
}

void startMoviePlay(plat::WindowHandle) {
    if (gState.open == 0) return;
    gState.playing = 1;
    gState.visible = 1;
    centreMovieWindow(mainWindowHandle());
    Player& p = gPlayer;
    p.startTick = currentTickCount();
    p.shownFrame = -1;
    p.endPosted = false;
    if (plat::hasBackend()) {
        const std::vector<std::uint8_t>& sound = p.movie.soundWaveImage();
        if (!sound.empty()) plat::backend().movieSoundPlay(sound);
    }
    logLine("movie play " + p.name);
    advanceMovie();
}

void advanceMovie() {
    Player& p = gPlayer;
    if (gState.open == 0 || gState.playing == 0 || p.endPosted) return;
    const std::uint64_t elapsed = currentTickCount() - p.startTick;
    const std::uint64_t index = elapsed * 1000 / p.movie.microsecondsPerFrame;
    if (index >= static_cast<std::uint64_t>(p.movie.frameCount())) {
        p.endPosted = true;
        if (plat::hasBackend()) {
            plat::postMessage(mainWindowHandle(), plat::MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL,
                              static_cast<std::intptr_t>(gState.deviceId));
        }
        return;
    }
    if (static_cast<int>(index) == p.shownFrame) return;
    // The movie follows its window: hidden while it is minimised, shown again after.
    centreMovieWindow(gState.owner);
    presentFrame(static_cast<int>(index), false);
}

int onMovieNotify(std::uintptr_t wParam, std::intptr_t lParam) {
    if (gState.open == 0 || lParam != static_cast<std::intptr_t>(gState.deviceId) || wParam != MCI_NOTIFY_SUCCESSFUL) {
        return 0;
    }
    gState.playing = 0;
    logLine("movie end " + gPlayer.name);
    return 1;
}

void movieClickHook(const plat::Message& message) {
    if (message.message != plat::WM_LBUTTONDOWN || gState.open == 0 || message.window != gState.owner) return;
    const int x = plat::pointParamX(message.lParam);
    const int y = plat::pointParamY(message.lParam);
    if (gState.visible == 0 || x < gState.left || x >= gState.right || y < gState.top || y >= gState.bottom) return;
    // A movie that may not be skipped plays on to its end notice.
    if (gState.skippable != 0) gState.skip = 1;
}

void centreMovieWindow(plat::WindowHandle window) {
    if (gState.open == 0 || !plat::hasBackend()) return;
    const Screen* screen = screenOfWindow(window);
    const int clientWidth = screen != nullptr ? screen->clientWidth() : 0;
    const int clientHeight = screen != nullptr ? screen->clientHeight() : 0;
    const int width = gPlayer.movie.width;
    const int height = gPlayer.movie.height;
    gState.left = clientWidth / 2 - width / 2;
    gState.top = clientHeight / 2 - height / 2;
    gState.right = gState.left + width;
    gState.bottom = gState.top + height;
    if (plat::backend().isWindowMinimised(window)) {
        gState.visible = 0;
        return;
    }
    if (gState.playing != 0 && gState.visible == 0) {
        gState.visible = 1;
        if (gPlayer.shownFrame >= 0) presentFrame(gPlayer.shownFrame, true);
    }
}

int closeMovie(plat::WindowHandle window) {
    if (gState.open != 0) {
        gState.hookInstalled = 0;
        if (plat::hasBackend()) plat::backend().movieSoundStop();
        gState.playing = 0;
        gState.open = 0;
        gState.visible = 0;
        logLine("movie closed " + gPlayer.name);
        gPlayer = Player{};
        repaintOwner(window);
    }
    return 1;
}

}  // namespace qv
