// The paddock's pictures from the race graphics file (RACEGRP.QVL, numbered as the race scene
// numbers it): a runner's twenty walking frames in its silks and paddock mood, and the
// markers' icons. All 8-bit, indexing the paddock colour table; index 0 is transparent.
#pragma once

#include <cstdint>

namespace qv {

class PackFile;

inline constexpr int kPaddockFrameWidth = 128;
inline constexpr int kPaddockFrameHeight = 91;
inline constexpr std::uint32_t kPaddockFrameBytes = kPaddockFrameWidth * kPaddockFrameHeight;  // 11,648
inline constexpr std::uint32_t kPaddockFrames = 20;
inline constexpr int kMarkerIconSide = 16;
inline constexpr std::uint32_t kMarkerIconBytes = 15 * kMarkerIconSide * kMarkerIconSide;  // 3,840

// Frames 0-9 in the runner's mood, 10-19 in its calmer walk (mood 2 walks as mood 0); frames
// holds kPaddockFrames frames. A missing RACEGRP.QVL ends the game with the fatal file
// message. Returns 1.
int loadPaddockFrames(std::uint32_t runner, std::uint8_t* frames);
// Ten frames of the runner walking in a mood (4 walks as 0).
void composeWalkingFrames(PackFile& pack, std::uint32_t runner, std::uint32_t mood, std::uint8_t* frames);
// The 15 marker icons (3,840 bytes); 0 when the file cannot be opened.
int loadPaddockMarkerIcons(std::uint8_t* buffer);

}  // namespace qv
