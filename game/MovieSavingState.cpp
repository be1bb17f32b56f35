#include "game/MovieSavingState.h"

#include "engine/Movie.h"
#include "engine/SoundManager.h"
#include "game/world/GameState.h"

namespace qv {

int playMovieSavingState(int movie, int loop, int skippable) {
    const MusicNumber music = currentMusic();
    const int soundOn = isSoundOn();
    const int musicOn = isMusicOn();
    stopMusic(0);
    playMovieIfEnabled(movie, loop, skippable);
    // The movie restarted the wave player: the sound option decides again whether it plays.
    setSoundOn(static_cast<std::uint32_t>(soundOn));
    setMusicOn(static_cast<std::uint32_t>(musicOn));
    return playMusic(music, 1, 0);
}

}  // namespace qv
