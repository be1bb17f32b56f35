// The music and sound options: bits of the date word that also switch the sound manager, so
// that a loaded game sounds as it was saved.
#include "engine/SoundManager.h"
#include "game/world/GameState.h"

namespace qv {

bool isMusicOn() { return DateWord::MusicOn::get(gameState().bytes) != 0; }

void setMusicOn(std::uint32_t on) {
    const std::uint32_t flag = on != 0 ? 1u : 0u;
    enableMusic(static_cast<std::int32_t>(flag));
    DateWord::MusicOn::set(gameState().bytes, flag);
}

bool isSoundOn() { return DateWord::SoundOn::get(gameState().bytes) != 0; }

void setSoundOn(std::uint32_t on) {
    const std::uint32_t flag = on != 0 ? 1u : 0u;
    soundManager().effectsOn = static_cast<std::int32_t>(flag);
    DateWord::SoundOn::set(gameState().bytes, flag);
}

}  // namespace qv
