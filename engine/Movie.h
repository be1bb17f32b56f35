// Movie playback: the opening movie OP.AVI, read by the AVI reader and shown frame by frame
// in an area of the main window centred on its client area, with its sound track. The player
// drives the movie from its own wait loop (as a media driver would), and the end of play
// reaches the main window as MM_MCINOTIFY. A key or a click ends a skippable movie.
// playMovieSavingState, which also keeps the music and sound options, lives with the game's
// options (game/MovieSavingState.h).
#pragma once

#include <cstdint>

#include "engine/AviReader.h"
#include "platform/Platform.h"

namespace qv {

// The wParam of the end notice after a play that ran to its end.
constexpr std::uintptr_t MCI_NOTIFY_SUCCESSFUL = 0x0001;

struct MovieState {
    std::int32_t open = 0;
    std::uint16_t deviceId = 0;
    plat::WindowHandle owner = 0;  // the window the movie is shown in
    std::int32_t hookInstalled = 0;
    std::int32_t playing = 0;      // set when play starts, cleared by the end notice
    std::int32_t skip = 0;         // set by a click on the movie
    std::int32_t skippable = 0;
    std::int32_t visible = 0;      // hidden until play starts and while minimised
    // The movie's placement in client coordinates: left, top, right, bottom (exclusive).
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

MovieState& movieState();
// The open movie (empty while none is open).
const AviMovie& openedMovie();

int playMovieIfEnabled(int movie, int loop, int skippable);
// 1 when the movie was played (from the program folder or else from the game disc); shows
// "動画ファイルが開けません" when neither opens. The wave player is off meanwhile.
int playMovie(int movie, int loop, int skippable);
// 0 when the movie did not open, else 1 after it has been closed. pauseTenths waits between
// the passes of a looped movie.
int playMovieLoop(const char* path, int loop, int skippable, int pauseTenths);
int openMovie(plat::WindowHandle window, const char* path);
void startMoviePlay(plat::WindowHandle window);
// Always 1.
int closeMovie(plat::WindowHandle window);
int canPlayMovies();
// Keeps the movie centred in the window's client area; hides it while the window is
// minimised. Called by the main window on WM_WINDOWPOSCHANGED.
void centreMovieWindow(plat::WindowHandle window);
// 1 when the notice is the end of the open movie's play (the main window calls it on
// MM_MCINOTIFY).
int onMovieNotify(std::uintptr_t wParam, std::intptr_t lParam);
// Sees each message the movie's wait takes while a movie is open: a left click on the movie
// sets the skip flag of a skippable movie; any other movie plays on.
void movieClickHook(const plat::Message& message);
// Shows the frame due now and posts the end notice once the last frame's time has passed.
void advanceMovie();

}  // namespace qv
