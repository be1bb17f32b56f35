// The sound manager: music from the game disc and wave effects on eight channels.
#pragma once

#include <cstdint>

namespace qv {

struct SoundManager {
    std::int32_t musicOn = 0;    // music can play and the music option is on
    std::int32_t effectsOn = 0;  // effects can play and the sound option is on
};

SoundManager& soundManager();

// Switches music on or off (the music option); nothing when it already is.
void enableMusic(std::int32_t on);

}  // namespace qv
