/*
 * Lays white markings over a horse's body frames by copying the non-zero bytes of each chosen set,
 * so the coat shows through elsewhere. The face goes first, and a later leg set wins where sets
 * overlap.
 */
#include "stable/rules/WorkoutPictures.h"

namespace qv {

namespace {

void stampSet(std::uint8_t* bodies, const std::uint8_t* markings, std::size_t set) {
    const std::uint8_t* from = markings + set * kWorkoutBodyBytes;
    for (std::size_t i = 0; i < kWorkoutBodyBytes; ++i) {
        if (from[i] != 0) bodies[i] = from[i];
    }
}

}  // namespace

void stampWorkoutMarkings(std::uint8_t* bodies, const std::uint8_t* markings, std::uint32_t face, std::uint32_t legs) {
    if (face == 1) stampSet(bodies, markings, kWorkoutStarSet);
    if (face == 2) stampSet(bodies, markings, kWorkoutBlazeSet);
    for (std::size_t leg = 0; leg < 4; ++leg) {
        if ((legs >> leg & 1) != 0) stampSet(bodies, markings, kWorkoutFirstSockSet + leg);
    }
}

}  // namespace qv
