// Stand-in until music and wave sound land (listed in docs/stand-ins.md): the manager keeps
// its two switches and plays nothing.
#include "engine/SoundManager.h"

namespace qv {

SoundManager& soundManager() {
    static SoundManager manager;
    return manager;
}

void enableMusic(std::int32_t on) { soundManager().musicOn = on != 0 ? 1 : 0; }

}  // namespace qv
