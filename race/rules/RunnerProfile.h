// The 62 packed bytes of a runner that the race reads instead of the horse's records. The
// versus mode stores and reads whole profiles in its files, so the layout is fixed.
#pragma once

#include <cstdint>

#include "engine/BitFields.h"

namespace qv {

inline constexpr std::uint32_t kRunnerProfileSize = 62;
inline constexpr std::uint32_t kRunnerNameSize = 25;  // 24 bytes of text and its zero

struct RunnerProfile {
    std::uint8_t bytes[kRunnerProfileSize];
};

namespace profile_fields {
using Form = Field8<25>;
using Ability = Field8<26>;
using Condition = Field8<27>;
using Age = Field8<28>;
using Sex = Field8<29>;
using EarlySpeed = Field8<30>;
using FinishKick = Field8<31>;
using Temperament = Field8<32>;
using Speed = Field8<33>;
using Stamina = Field8<34>;
using Grit = Field8<35>;
using TravelTolerance = Field8<36>;
using ResultCount = Field8<37>;
using InnateFlag = Field8<38>;
using HeavyAptitude = Field8<39>;
using DirtAptitude = Field8<40>;
using TurfAptitude = Field8<41>;
using CoatGroup = Field8<42>;
using ClassCode = Field8<43>;
using PlayersHorse = Field8<44>;
using BodyWeight = Field32<46>;
using IdealWeight = Field32<50>;
using Gear1 = Field32<54, 0x0000000F>;
using Gear2 = Field32<54, 0x000000F0>;
using Gear3 = Field32<54, 0x00000F00>;
using Gear4 = Field32<54, 0x0000F000>;
using Gear5 = Field32<54, 0x00010000>;
using FaceMarking = Field32<54, 0x00060000>;
using Leg0 = Field32<54, 0x00100000>;
using Leg1 = Field32<54, 0x00200000>;
using Leg2 = Field32<54, 0x00400000>;
using Leg3 = Field32<54, 0x00800000>;
using Colour1 = Field32<58, 0x0000000F>;
using Colour2 = Field32<58, 0x000000F0>;
using Colour4 = Field32<58, 0x00000F00>;
using Colour3 = Field32<58, 0x0000F000>;
using Pattern2Picture = Field32<58, 0x000F0000>;
using Pattern1Picture = Field32<58, 0x00F00000>;
}  // namespace profile_fields

// Stores the value capped at the field's highest value; true when it was in range.
template <class F>
bool setCappedProfileField(RunnerProfile& profile, std::uint32_t value, std::uint32_t highest,
                           std::uint32_t lowest = 0) {
    const std::uint32_t stored = value > highest ? highest : (value < lowest ? lowest : value);
    F::set(profile.bytes, static_cast<typename F::WordType>(stored));
    return stored == value;
}

// Copies the name without splitting a double-byte character; false when it was cut.
bool setProfileName(RunnerProfile& profile, const char* name);
const char* profileName(const RunnerProfile& profile);

}  // namespace qv
