// Stand-in until the stable and farm management subsystem lands (listed in
// docs/stand-ins.md): a horse goes to pasture as every rest does, for four weeks of 休養, and
// the picker shows nothing.
#include "stable/Services.h"

#include "world/HorseRecords.h"

namespace qv {

void sendToPasture(std::uint32_t horse) {
    if (!isValidHorseId(horse)) return;
    sendHorseToFarm(horse, 4, 0);
}

void pickAndBrowseHorses(std::uint32_t count, const std::uint16_t* horses, std::uint32_t cardFlags) {
    (void)count;
    (void)horses;
    (void)cardFlags;
}

}  // namespace qv
