#include "engine/Movie.h"

// Stand-in until the movie player lands (listed in docs/stand-ins.md): no movie window ever
// exists, so there is nothing to centre, notify or close.
namespace qv {

void centreMovieWindow() {}
void onMovieNotify(std::uintptr_t, std::intptr_t) {}
void closeMovie(plat::WindowHandle) {}

}  // namespace qv
