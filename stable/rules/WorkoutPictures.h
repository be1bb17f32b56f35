// Where the workout's pictures lie in RACEGRP.QVL and how a horse's white markings go onto its
// running frames. The kit writes the entries in these numbers and layouts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv {

inline constexpr int kWorkoutFrameWidth = 128;
inline constexpr int kWorkoutBodyHeight = 80;  // the rows of a body frame in the file
inline constexpr int kWorkoutFrames = 5;
inline constexpr std::size_t kWorkoutBodyFrameBytes = static_cast<std::size_t>(kWorkoutFrameWidth) * kWorkoutBodyHeight;
inline constexpr std::size_t kWorkoutBodyBytes = kWorkoutBodyFrameBytes * kWorkoutFrames;

// Entries: the five body frames of coat group c at 90 + c, the course at 612, the markings at
// 613.
inline constexpr int kWorkoutFirstBodyEntry = 90;
inline constexpr int kWorkoutCourseEntry = 612;
inline constexpr int kWorkoutMarkingEntry = 613;

// The markings entry: one set of five frames per marking, each in the body frames' layout and 0
// where the marking does not show.
inline constexpr std::size_t kWorkoutStarSet = 0;       // face marking 1
inline constexpr std::size_t kWorkoutBlazeSet = 1;      // face marking 2
inline constexpr std::size_t kWorkoutFirstSockSet = 2;  // legs 0-3
inline constexpr std::size_t kWorkoutMarkingSets = kWorkoutFirstSockSet + 4;
inline constexpr std::size_t kWorkoutMarkingBytes = kWorkoutBodyBytes * kWorkoutMarkingSets;

// Stamps a horse's face marking (1 a star, 2 a blaze, anything else none) and the white socks
// of its legs (bit i for leg i) from the markings entry onto its five body frames.
void stampWorkoutMarkings(std::uint8_t* bodies, const std::uint8_t* markings, std::uint32_t face, std::uint32_t legs);

}  // namespace qv
