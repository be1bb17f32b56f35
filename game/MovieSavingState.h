// A movie played with the music and sound options kept: the music stops for the movie and
// comes back afterwards, and the options are put back as they were.
#pragma once

namespace qv {

// Returns what playMusic returns when the remembered music starts again.
int playMovieSavingState(int movie, int loop, int skippable);

}  // namespace qv
